/*
 * Fills a package from the contents of a file, either JSON or Markdown, chosen by the first
 * character. InitFromFile reads the bytes, drops a byte-order mark and passes the text to
 * InitFromJson or, split into lines, to InitFromMd. Text that cannot be read or parsed turns the
 * package into a placeholder named "UNABLE TO LOAD" whose description gives the reason. The
 * package's setters mark it as changed, so each way out ends by clearing the mark. The failedEntry
 * flag tells such a placeholder from a package that was read only in part, as both return false.
 */
#include "duduzod/library/QvPackageImport.h"

#include "duduzod/interpreter/CultureText.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvPackage.h"
#include "platform/BoundedFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace DuDuzod {

namespace {
// A member of the wrong type makes the whole file unreadable.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The member as text; nothing when missing; throws when it is no string.
std::optional<QString> StringMember(const QJsonObject& object, const QString& key)
{
    // Looked up with constFind to tell a missing member from a wrong one: a missing "Name" gives
    // nullopt, while "Name": null or "Name": 5 throws.
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return std::nullopt;
    if (!it->isString())
        throw JsonShapeError(QStringLiteral("\"%1\" is not a string").arg(key).toStdString());
    return it->toString();
}

// Comments are optional extras: another type is ignored.
QString OptionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString() : QString();
}

QString Compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Plain texts for one program, gathered before any QvProgram exists, so that a shape error later
// in the file leaves nothing half built.
struct ReadProgram {
    QString Name, Description, KeyName, Code, PostComment;
};
} // namespace

QStringList QvPackageImport::SplitLines(const QString& text)
{
    QString all = text;
    // Pairs must be replaced before single '\r' characters, or each "\r\n" would become two line
    // ends. "a\r\nb\r" becomes "a\nb\n" and then the lines "a" and "b".
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = all.split(QLatin1Char('\n'));
    // Drops just the empty piece after the final line end: "a\n\n" still yields "a" and one blank
    // line, and an empty text yields no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool QvPackageImport::InitFromFile(const QString& path, QvPackage& newPackage, bool* failedEntry)
{
    // Set up front so that the flag is also defined on the Markdown path, which never touches it.
    if (failedEntry)
        *failedEntry = false;
    const QString filename = QFileInfo(path).fileName();
    const Ruvududor::platform::BoundedRead read = Ruvududor::platform::ReadRegularFile(path, MaxPackageFileBytes);
    if (!read.ok) {
        // The caller learns through the flag to keep this entry read-only, so a save cannot
        // replace the file with the placeholder.
        InitUnreadablePackage(newPackage, filename, read.error);
        if (failedEntry)
            *failedEntry = true;
        return false;
    }
    QString text = QString::fromUtf8(read.bytes);
    // Editors may put a byte-order mark first; it is no part of the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The brace must be the very first character; text with a space or blank line before it is
    // read as Markdown.
    if (text.startsWith(QLatin1Char('{')))
        return InitFromJson(newPackage, filename, text, failedEntry);
    return InitFromMd(newPackage, filename, SplitLines(text));
}

// For a file whose bytes could not be obtained. The mark is cleared last because the calls before
// it set it.
void QvPackageImport::InitUnreadablePackage(QvPackage& package, const QString& filename, const QString& reason)
{
    package.ClearPrograms();
    package.SetName(QStringLiteral("UNABLE TO LOAD"));
    package.SetDescription(QStringLiteral("UNABLE TO LOAD %1: %2").arg(filename, reason));
    package.SetMustSave(false);
}

// The counterpart for text that was obtained but is not valid JSON of the expected shape; the
// message carries the parser's or the shape check's own words.
void QvPackageImport::InitFailedPackage(QvPackage& package, const QString& filename, const QString& message)
{
    package.ClearPrograms();
    package.SetName(QStringLiteral("UNABLE TO LOAD"));
    package.SetDescription(QStringLiteral("ERROR: unable to parse input file %1.  Error %2").arg(filename, message));
    package.SetMustSave(false);
}

bool QvPackageImport::InitFromJson(QvPackage& package, const QString& filename, const QString& contents,
                                   bool* failedEntry)
{
    if (failedEntry)
        *failedEntry = false;
    // Results are collected in locals, and the package is not changed until the whole text has
    // been checked. An exception can then go straight to InitFailedPackage.
    QString name, description, preComment;
    std::optional<QJsonArray> programsArray;
    QList<ReadProgram> programs;
    QString errorText;
    int nerror = 0;
    try {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(contents.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw JsonShapeError(parseError.errorString().toStdString());
        if (!document.isObject())
            throw JsonShapeError("the text is not a JSON object");
        const QJsonObject top = document.object();
        // The file name stands in only when "Name" is missing; a name written as "" stays empty.
        name = StringMember(top, QStringLiteral("Name")).value_or(filename);
        description = StringMember(top, QStringLiteral("Description")).value_or(QString());
        preComment = OptionalText(top, QStringLiteral("PackagePreComment"));
        const auto programsIt = top.constFind(QStringLiteral("Programs"));
        if (programsIt != top.constEnd()) {
            if (!programsIt->isArray())
                throw JsonShapeError("\"Programs\" is not an array");
            programsArray = programsIt->toArray();
        }
        if (programsArray) {
            for (int i = 0; i < programsArray->size(); ++i) {
                const QJsonValue element = programsArray->at(i);
                // Wrong types reject the whole file, while members that are merely missing are
                // filled in further down and spoil only their own program.
                if (!element.isObject())
                    throw JsonShapeError(QStringLiteral("program %1 is not an object").arg(i).toStdString());
                const QJsonObject p = element.toObject();
                const std::optional<QString> pname = StringMember(p, QStringLiteral("Name"));
                const std::optional<QString> pdescription = StringMember(p, QStringLiteral("Description"));
                const std::optional<QString> pkey = StringMember(p, QStringLiteral("KeyName"));
                std::optional<QString> pcode;
                const auto linesIt = p.constFind(QStringLiteral("CodeLines"));
                if (linesIt != p.constEnd()) {
                    if (!linesIt->isArray())
                        throw JsonShapeError("\"CodeLines\" is not an array");
                    QString code;
                    // Entries that are not strings are skipped. The lines "A" and "B" build
                    // "A\rB\r", and the chop below leaves "A\rB". With "A" and "", the result is
                    // "A\r", so a blank last line survives.
                    for (const QJsonValue line : linesIt->toArray())
                        if (line.isString())
                            code += line.toString() + QLatin1Char('\r');
                    code.chop(code.isEmpty() ? 0 : 1); // only the line end added here
                    pcode = code;
                } else {
                    // "Code", a single string, is looked at only when "CodeLines" is missing; if
                    // both are present, "CodeLines" wins.
                    pcode = StringMember(p, QStringLiteral("Code"));
                }
                ReadProgram read;
                read.PostComment = OptionalText(p, QStringLiteral("ProgramPostComment"));
                // Tests presence, not content: an empty description or empty code still counts as
                // read.
                if (pname && pdescription && pcode) {
                    read.Name = *pname;
                    read.Description = *pdescription;
                    // A missing label defaults to the program's name, while a label written as ""
                    // stays empty.
                    read.KeyName = pkey.value_or(*pname);
                    read.Code = *pcode;
                } else {
                    // Only what is missing is replaced; a key label written stays.
                    read.Name = pname.value_or(QStringLiteral("Program %1").arg(i));
                    read.Description = pdescription.value_or(QStringLiteral("Unable to read description"));
                    // The program's raw JSON goes into the code text, so what was in the file can
                    // still be seen in the package.
                    read.Code = pcode.value_or(QStringLiteral("Unable to read code; JSON is ") + Compact(p));
                    read.KeyName = pkey.value_or(QString());
                    errorText += QStringLiteral("Error reading program %1.  Name=%2 Description=%3 Code=%4\n\n")
                                     .arg(i)
                                     .arg(read.Name, read.Description, read.Code.left(40));
                    ++nerror;
                }
                programs.append(read);
            }
        }
    } catch (const JsonShapeError& e) {
        InitFailedPackage(package, filename, QString::fromStdString(e.what()));
        // Raised only for a file rejected as a whole; the two false returns further down leave it
        // false, so a package loaded from the user folder stays editable in those cases.
        if (failedEntry)
            *failedEntry = true;
        return false;
    }

    package.SetName(name);
    package.SetDescription(description);
    package.SetPackagePreComment(preComment);
    // Only a missing "Programs" member ends here; an empty array passes and gives a package with
    // no programs and a true result.
    if (!programsArray) {
        package.SetDescription(QStringLiteral("The package did not contain any programs"));
        package.SetMustSave(false);
        return false;
    }
    // Programs are ordered by name in the user's culture, and those with equal names keep their
    // order in the file.
    std::stable_sort(programs.begin(), programs.end(), [](const ReadProgram& a, const ReadProgram& b) {
        return CultureText::Compare(a.Name, b.Name) < 0;
    });
    package.ClearPrograms();
    for (const ReadProgram& read : programs) {
        auto program = std::make_shared<QvProgram>(read.Name, read.Description, read.KeyName, read.Code);
        program->SetProgramPostComment(read.PostComment);
        package.AddProgram(program);
    }
    const bool result = nerror == 0;
    if (!result)
        package.SetDescription(errorText);
    package.SetMustSave(false);
    return result;
}

// A state machine over the lines: text collects in buffer, and the line that opens the next
// section decides which property receives it. Programs are appended to the package's list, which
// is not cleared here, so the caller should pass a package without programs.
bool QvPackageImport::InitFromMd(QvPackage& package, const QString& filename, const QStringList& lines)
{
    static const QString packageHeading = QStringLiteral("## ");
    static const QString programHeading = QStringLiteral("### ");
    static const QString fence = QStringLiteral("```");
    static const QString defaultKey = QStringLiteral("**Default Key**:");

    QString buffer;
    MdState state = MdState::ReadingPackagePreComment;
    QvProgramPtr current;
    // Returns the collected text and empties the buffer in one step, so no text leaks from one
    // section into the next.
    const auto take = [&buffer] {
        QString text = buffer;
        buffer.clear();
        return text;
    };
    // The code without the line end reading added to its last line.
    const auto takeCode = [&take] {
        // "10 A\r\n20 B\r\n" becomes "10 A\r\n20 B". Only one line end goes, so a blank last line
        // of code is kept.
        QString code = take();
        if (code.endsWith(QStringLiteral("\r\n")))
            code.chop(2);
        return code;
    };
    // Starts a fresh object in current. A program already under way must be handed to the package
    // first, as the post-comment state does. The 4 is the length of "### ".
    const auto newProgram = [&current](const QString& line) {
        current = std::make_shared<QvProgram>();
        current->SetName(line.mid(4).trimmed());
    };

    for (const QString& line : lines) {
        // In the cases below, continue means the line has been used up, while break sends it on to
        // the shared code after the switch, which adds it to the buffer.
        switch (state) {
        case MdState::ReadingPackagePreComment:
            // A "### " line does not match "## ", since its third character is '#' and not a
            // space.
            if (line.startsWith(packageHeading)) {
                package.SetPackagePreComment(take());
                package.SetName(line.mid(3).trimmed());
                package.SetFilename(filename);
                state = MdState::ReadingPackageComment;
                continue;
            }
            break;
        case MdState::ReadingPackageComment:
            if (line.startsWith(programHeading)) {
                package.SetDescription(take());
                newProgram(line);
                state = MdState::ReadingProgramComment;
                continue;
            }
            break;
        case MdState::ReadingProgramComment:
            // Only the start of the line counts, so a fence followed by a language name opens the
            // code as well.
            if (line.startsWith(fence)) {
                current->SetDescription(take());
                state = MdState::ReadingProgramCode;
                continue;
            }
            // "**Default Key**: X" sets the label "X" and is kept out of the description.
            if (line.startsWith(defaultKey)) {
                current->SetKeyName(line.mid(defaultKey.size()).trimmed());
                continue;
            }
            break;
        case MdState::ReadingProgramCode:
            // Within code only a fence is special: a line starting with "### " is code here and
            // opens no new program.
            if (line.startsWith(fence)) {
                current->SetCode(takeCode());
                state = MdState::ReadingProgramPostComment;
                continue;
            }
            // Code keeps its blank lines and indentation.
            buffer += MdWriter::UnescapeLine(line, true) + QStringLiteral("\r\n");
            continue;
        case MdState::ReadingProgramPostComment:
            // A program joins the package only when its post-comment is complete, which the next
            // program heading shows.
            if (line.startsWith(programHeading)) {
                current->SetProgramPostComment(take());
                package.AddProgram(current);
                newProgram(line);
                state = MdState::ReadingProgramComment;
                continue;
            }
            break;
        }
        // Leading blank lines of a section are dropped.
        if (buffer.isEmpty() && line.trimmed().isEmpty())
            continue;
        buffer += MdWriter::UnescapeLine(line, false) + QStringLiteral("\r\n");
    }

    // The text has run out with no further heading to close the last section, so what is left in
    // the buffer goes to the property of the state reached. Text without any "## " line thus ends
    // up in the package's pre-comment, with the name left as it was.
    switch (state) {
    case MdState::ReadingPackagePreComment:
        package.SetPackagePreComment(take());
        break;
    case MdState::ReadingPackageComment:
        package.SetDescription(take());
        break;
    case MdState::ReadingProgramComment:
        current->SetDescription(take());
        break;
    case MdState::ReadingProgramCode:
        current->SetCode(takeCode());
        break;
    // No heading follows the last program, so it is handed to the package here.
    case MdState::ReadingProgramPostComment:
        current->SetProgramPostComment(take());
        package.AddProgram(current);
        break;
    }
    package.SetMustSave(false);
    // Markdown has no failing case, unlike JSON: any text fits one of the states.
    return true;
}

} // namespace DuDuzod
