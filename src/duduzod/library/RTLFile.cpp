/*
 * Gives programs access to files that the user picks. A picker method returns a new RTLFile that
 * holds the path and the way it may be used, and the read, write and append methods check that
 * type before they touch the disk. ActionCount tells a write object's first write, which replaces
 * the file, from later ones, which add to it. A cancelled picker or a wrong open type gives a
 * numbered error value and lets the program go on, a wrong argument count stops it, and a disk
 * failure throws QvRunError.
 */
#include "duduzod/library/RTLFile.h"

#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"
#include "platform/ApplicationData.h"
#include "platform/FilePicker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace DuDuzod {

namespace {

using Ruvududor::platform::FilePicker;
using Ruvududor::platform::FilePickerRequest;

// Each pick gets an object of its own, so the one whose picker was called keeps its path, open
// type and count.
QvValue NewFileValue(const QString& path, RTLFile::OpenType type)
{
    return QvValue(IObjectValuePtr(std::make_shared<RTLFile>(path, type)));
}

} // namespace

RTLFile::RTLFile() : RtlObject(QStringLiteral("File"), {QStringLiteral("Methods")})
{
    AddMethods();
}

// Both constructors register the same methods. Which of them work is decided at each call from the
// path and open type.
RTLFile::RTLFile(QString path, OpenType openType)
    : RtlObject(QStringLiteral("File"), {QStringLiteral("Methods")}), CurrFile(std::move(path)),
      CurrFileOpenType(openType)
{
    AddMethods();
}

// Makes one folder name from free text. Separators and control characters become underscores, so a
// name cannot add a level to the path: "a/b" gives "a_b".
QString RTLFile::SafeSegment(const QString& name)
{
    QString safe;
    for (QChar c : name)
        safe.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f
                        ? QLatin1Char('_')
                        : c);
    safe = safe.trimmed().left(100);
    // Checked after trimming, since " .. " becomes ".." only then. A dot name would lead to the
    // same or the parent folder, and an empty one would lose a level.
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("_");
    return safe;
}

QString RTLFile::SuggestedName(const QString& name)
{
    QString cut = name;
    cut.remove(QChar(0));
    // Cuts at the last slash of either kind, so a program can suggest a name but not a folder:
    // "docs\a.txt" gives "a.txt". Without a slash both searches give -1, and mid(0) keeps the
    // whole name.
    const qsizetype slash = std::max(cut.lastIndexOf(QLatin1Char('/')), cut.lastIndexOf(QLatin1Char('\\')));
    cut = cut.mid(slash + 1).trimmed();
    if (cut == QLatin1String(".") || cut == QLatin1String(".."))
        return {};
    return cut;
}

QString RTLFile::DataFolder(const QString& package, const QString& program)
{
    return Ruvududor::platform::ApplicationData::Current().RoamingFolder() + QStringLiteral("/files/") +
           SafeSegment(package) + QLatin1Char('/') + SafeSegment(program) + QLatin1Char('/');
}

// Without a connected package both names stay empty, and SafeSegment turns them into "files/_/_/".
// The folder is created here so that the picker has a place to start in.
QString RTLFile::FolderFor(QvRunContext& context) const
{
    QString package, program;
    if (context.ExternalConnections && context.ExternalConnections->Package) {
        package = context.ExternalConnections->Package->Name();
        program = context.ExternalConnections->Package->RunningProgramName(context);
    }
    const QString folder = DataFolder(package, program);
    QDir().mkpath(folder);
    return folder;
}

// A byte order mark selects the decoder and is cut off, or it could end up as the first character
// of the text. Without a mark the bytes are taken as UTF-8, where invalid sequences become
// replacement characters instead of an error.
QString RTLFile::DecodeFileText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes.mid(2));
    }
    return QString::fromUtf8(bytes);
}

// Empty lines inside the text stay, but a final line end adds none: "a\r\n\r\nb\n" gives "a", ""
// and "b", and an empty text gives an empty list.
QStringList RTLFile::SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString RTLFile::ReadText() const
{
    QFile file(CurrFile);
    if (!file.open(QIODevice::ReadOnly))
        throw QvRunError(QStringLiteral("Unable to read %1: %2").arg(CurrFile, file.errorString()));
    // A UTF-8 character takes at most three bytes per UTF-16 unit.
    if (file.size() > 3 * MaxTextLength)
        throw QvRunError(QStringLiteral("a text may hold at most %1 characters").arg(MaxTextLength));
    const QByteArray bytes = file.readAll();
    // readAll returns what it has got when a read breaks off, so this check is what keeps a
    // partial text from passing as the whole file.
    if (file.error() != QFileDevice::NoError)
        throw QvRunError(QStringLiteral("Unable to read %1: %2").arg(CurrFile, file.errorString()));
    QString text = DecodeFileText(bytes);
    // The size test before reading allows three bytes per unit, so a plain ASCII file of twice the
    // limit gets past it and is refused here.
    if (text.size() > MaxTextLength)
        throw QvRunError(QStringLiteral("a text may hold at most %1 characters").arg(MaxTextLength));
    return text;
}

void RTLFile::WriteOut(const QString& text, bool replace)
{
    const QByteArray bytes = text.toUtf8();
    if (replace) {
        // The first write of a write object replaces the file whole or not at all.
        QSaveFile file(CurrFile);
        // The tests run from left to right, so commit is reached only when every byte was
        // accepted. Until commit succeeds, the old file stays in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw QvRunError(QStringLiteral("Unable to write %1: %2").arg(CurrFile, file.errorString()));
        return;
    }
    QFile file(CurrFile);
    // flush belongs to the test because write may just fill the buffer. A full disk would
    // otherwise show itself when the file closes, too late to be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush())
        throw QvRunError(QStringLiteral("Unable to write %1: %2").arg(CurrFile, file.errorString()));
}

// The lambdas hold this object by plain pointer, so they may be called only while it lives. The
// savePicker, reader and writer helpers each build several methods that differ in a few captured
// values.
void RTLFile::AddMethods()
{
    auto savePicker = [this](bool append) {
        return [this, append](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
            const QString name = append ? QStringLiteral("AppendPicker") : QStringLiteral("WritePicker");
            if (!QvObjectUtilities::CheckArgs(3, 3, name, args, Retval))
                return RunStatus::ErrorStop;
            FilePickerRequest request;
            request.PickMode = FilePickerRequest::Mode::Save;
            const QString description = ArgString(context, args, 0);
            const QString extension = ArgString(context, args, 1);
            request.FileTypes = {{description, {extension}}};
            if (append) {
                request.CommitButtonText = QStringLiteral("Append");
                // Appending keeps what the file holds, so there is no overwriting to confirm.
                request.ConfirmOverwrite = false;
            }
            request.SuggestedFileName = SuggestedName(ArgString(context, args, 2));
            request.StartFolder = FolderFor(context);
            const std::optional<QString> picked = FilePicker::Current().PickAsync(request);
            if (!picked) {
                if (append)
                    Retval.SetError(802, QStringLiteral("No file was selected for append"));
                else
                    Retval.SetError(807, QStringLiteral("No file was selected for write"));
                return RunStatus::OK;
            }
            // The new object does not open the file. A path that cannot be written shows up at its
            // first write, not here.
            Retval = NewFileValue(*picked, append ? OpenType::Append : OpenType::Write);
            return RunStatus::OK;
        };
    };
    AddMethod(QStringLiteral("AppendPicker"), savePicker(true));
    AddMethod(QStringLiteral("WritePicker"), savePicker(false));
    AddMethod(QStringLiteral("ReadPicker"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("ReadPicker"), args, Retval))
            return RunStatus::ErrorStop;
        FilePickerRequest request;
        request.PickMode = FilePickerRequest::Mode::Open;
        const QvValue filter = Arg(context, args, 0);
        QStringList extensions;
        // The argument may be one extension or a list of them. A null list entry is taken as an
        // empty string.
        if (std::shared_ptr<QvValueList> list = filter.AsArray()) {
            for (const QvValuePtr& entry : list->data())
                extensions.append(entry ? entry->AsString() : QString());
        } else {
            extensions.append(filter.AsString());
        }
        // This picker takes no description, so each extension serves as its own label.
        for (const QString& extension : extensions)
            request.FileTypes.append({extension, {extension}});
        request.StartFolder = FolderFor(context);
        const std::optional<QString> picked = FilePicker::Current().PickAsync(request);
        if (!picked) {
            Retval.SetError(805, QStringLiteral("No file was selected for read"));
            return RunStatus::OK;
        }
        Retval = NewFileValue(*picked, OpenType::Read);
        return RunStatus::OK;
    });
    auto reader = [this](bool lines) {
        return [this, lines](QvRunContext&, const QvArgList& args, QvValue& Retval) {
            if (!QvObjectUtilities::CheckArgs(0, 0, lines ? QStringLiteral("ReadLines") : QStringLiteral("ReadAll"),
                                              args, Retval))
                return RunStatus::ErrorStop;
            if (CurrFileOpenType != OpenType::Read || CurrFile.isEmpty()) {
                Retval.SetError(lines ? 804 : 803, QStringLiteral("File was not opened for reading"));
                return RunStatus::OK;
            }
            // Every call reads the whole file again from the start, so a second ReadAll does not
            // continue after the first. A failed read throws and leaves ActionCount as it was.
            const QString text = ReadText();
            ++ActionCount;
            if (!lines) {
                Retval = QvValue(text);
                return RunStatus::OK;
            }
            auto list = std::make_shared<QvValueList>();
            for (const QString& line : SplitLines(text))
                list->Append(std::make_shared<QvValue>(line));
            Retval = QvValue(IObjectValuePtr(list));
            return RunStatus::OK;
        };
    };
    AddMethod(QStringLiteral("ReadAll"), reader(false));
    AddMethod(QStringLiteral("ReadLines"), reader(true));
    auto writer = [this](const QString& name, OpenType needs, bool line) {
        return [this, name, needs, line](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
            if (!QvObjectUtilities::CheckArgs(1, 1, name, args, Retval))
                return RunStatus::ErrorStop;
            // The open type must match exactly: WriteText on an append object gives error 806, and
            // AppendText on a write object gives 801.
            if (CurrFileOpenType != needs || CurrFile.isEmpty()) {
                if (needs == OpenType::Append)
                    Retval.SetError(801, QStringLiteral("File was not opened for appending"));
                else
                    Retval.SetError(806, QStringLiteral("File was not opened for writing"));
                return RunStatus::OK;
            }
            QString text = ArgString(context, args, 0);
            if (line)
                text += QStringLiteral("\r\n");
            // On a new write object, WriteLine("a") replaces the file and WriteLine("b") then
            // appends, leaving "a\r\nb\r\n". A write that fails throws before the count goes up,
            // so a first write tried again still replaces. Append objects pass false from the
            // start.
            WriteOut(text, needs == OpenType::Write && ActionCount == 0);
            ++ActionCount;
            Retval = QvValue(QString());
            return RunStatus::OK;
        };
    };
    AddMethod(QStringLiteral("WriteText"), writer(QStringLiteral("WriteText"), OpenType::Write, false));
    AddMethod(QStringLiteral("WriteLine"), writer(QStringLiteral("WriteLine"), OpenType::Write, true));
    AddMethod(QStringLiteral("AppendText"), writer(QStringLiteral("AppendText"), OpenType::Append, false));
    AddMethod(QStringLiteral("AppendLine"), writer(QStringLiteral("AppendLine"), OpenType::Append, true));
    AddMethod(QStringLiteral("Size"), [this](QvRunContext&, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("Size"), args, Retval))
            return RunStatus::ErrorStop;
        if (CurrFile.isEmpty()) {
            Retval.SetError(806, QStringLiteral("File was not opened"));
            return RunStatus::OK;
        }
        const QFileInfo info(CurrFile);
        // A path picked for writing may have no file behind it yet, in which case Size gives error
        // 810.
        if (!info.exists() || !info.isFile()) {
            Retval.SetError(810, QStringLiteral("Unable to get size"));
            return RunStatus::OK;
        }
        // This is the size in bytes on disk, not in characters, and it is looked up at each call,
        // so it follows earlier writes.
        Retval = QvValue(double(info.size()));
        return RunStatus::OK;
    });
    AddProperty(QStringLiteral("Methods"), [this] {
        // The methods that can succeed on the file as it is open.
        QStringList group;
        switch (CurrFileOpenType) {
        case OpenType::Append:
            group = {QStringLiteral("Append"), QStringLiteral("Size")};
            break;
        case OpenType::Read:
            group = {QStringLiteral("Read"), QStringLiteral("Size")};
            break;
        case OpenType::Write:
            group = {QStringLiteral("Write"), QStringLiteral("Size")};
            break;
        case OpenType::None:
            // With no file open, the pickers are the methods worth listing.
            return Text(MethodsText([](const QString& name) { return name.endsWith(u"Picker"); }));
        }
        QStringList names =
            MethodsText([&group](const QString& name) {
                // Pickers are left out first because they share the prefixes: ReadPicker also
                // starts with "Read", yet an object open for reading should list ReadAll,
                // ReadLines and Size.
                return !name.endsWith(u"Picker") &&
                       std::any_of(group.begin(), group.end(), [&](const QString& g) { return name.startsWith(g); });
            }).split(QLatin1Char(','));
        // The open type's own methods first, then what every open file answers.
        names.move(names.indexOf(QStringLiteral("Size")), names.size() - 2);
        return Text(names.join(QLatin1Char(',')));
    });
}

} // namespace DuDuzod
