/*
 * Exports a library or package through one path: the public methods list the forms they offer, and
 * PickAndWrite shows the picker, settles the path, builds the text and writes it. The text is
 * built after the path is settled, so a cancelled pick costs no rendering. PickAndWrite reports a
 * failed write itself and returns an empty path; the caller reports success.
 */
#include "duduzod/library/LibraryExport.h"

#include "duduzod/library/HtmlWriter.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/RTFWriter.h"
#include "platform/FilePicker.h"
#include "platform/MessageDialog.h"

#include <QFileInfo>
#include <QSaveFile>
#include <functional>

namespace DuDuzod {

using Ruvududor::platform::FilePicker;
using Ruvududor::platform::FilePickerFileType;
using Ruvududor::platform::FilePickerRequest;
using Ruvududor::platform::FilePickerResult;
using Ruvududor::platform::MessageDialog;

namespace {

// The lambdas put into Text hold the library or package by reference, so a Form must not outlive
// the export call that made it.
struct Form {
    FilePickerFileType Type;
    std::function<QString()> Text;
};

// Picks, writes and reports; the written file's path, or "" when nothing
// was written.
QString PickAndWrite(const QString& title, const QString& suggested, const QList<Form>& forms)
{
    FilePickerRequest request;
    request.PickMode = FilePickerRequest::Mode::Save;
    request.Title = title;
    request.SuggestedFileName = suggested;
    for (const Form& form : forms)
        request.FileTypes.append(form.Type);
    const std::optional<FilePickerResult> picked = FilePicker::Current().PickFileAsync(request);
    if (!picked || picked->Path.isEmpty())
        return {};
    // The index counts for both lists, because the loop above filled request.FileTypes in the
    // order of forms. A negative index ends the export like a cancelled pick.
    const int type = FilePicker::TypeOfPick(request.FileTypes, *picked);
    if (type < 0)
        return {};
    const QString path = FilePicker::WithExtension(picked->Path, request.FileTypes[type]);
    // The dialog asked about the name as picked, not about this one.
    if (path != picked->Path && QFileInfo::exists(path)) {
        const int answer = MessageDialog::Current().ShowAsync(
            QStringLiteral("Replace file?"),
            QStringLiteral("%1 already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1);
        // Answer 0 is the Replace button; with any other answer the existing file stays.
        if (answer != 0)
            return {};
    }
    const QString error = LibraryExport::WriteUtf8(path, forms[type].Text());
    if (!error.isEmpty()) {
        MessageDialog::Current().ShowAsync(QStringLiteral("Unable to save"), error);
        return {};
    }
    return path;
}

} // namespace

bool LibraryExport::ExportLibrary(const QvLibrary& library)
{
    const QList<Form> forms = {
        {{QStringLiteral("HTML"), {QStringLiteral(".html")}}, [&] { return HtmlWriter::LibraryToHtml(library); }},
        {{QStringLiteral("WORD"), {QStringLiteral(".rtf")}}, [&] { return RTFWriter::LibraryToRtf(library); }},
    };
    if (PickAndWrite(QStringLiteral("Export the library"), QStringLiteral("Library.html"), forms).isEmpty())
        return false;
    MessageDialog::Current().ShowAsync(QStringLiteral("Saved files"),
                                       QStringLiteral("Saved DUDUZOD package files as documentation"));
    return true;
}

bool LibraryExport::ExportPackage(const QvPackage& package)
{
    const QList<Form> forms = {
        {{QStringLiteral("HTML"), {QStringLiteral(".html")}}, [&] { return HtmlWriter::PackageToHtml(package); }},
        {{QStringLiteral("Markdown"), {QStringLiteral(".md")}}, [&] { return MdWriter::PackageToMd(package); }},
        {{QStringLiteral("WORD"), {QStringLiteral(".rtf")}}, [&] { return RTFWriter::PackageToRtf(package); }},
    };
    if (PickAndWrite(QStringLiteral("Export the package"), SuggestedFileName(package), forms).isEmpty())
        return false;
    MessageDialog::Current().ShowAsync(QStringLiteral("Saved files"),
                                       QStringLiteral("Saved %1 DUDUZOD package files as documentation").arg(1));
    return true;
}

QString LibraryExport::SuggestedFileName(const QvPackage& package)
{
    // completeBaseName cuts just the last suffix: "tools.v2.md" leads to "tools.v2.html". Without
    // a file name, the stem is made of those characters of the package's name that a file name may
    // hold.
    QString stem = QFileInfo(package.Filename()).completeBaseName();
    if (stem.isEmpty()) {
        for (const QChar ch : package.Name())
            if (QvLibrary::charOkForFilename(ch))
                stem += ch;
    }
    // Never the hidden ".html".
    if (stem.isEmpty())
        stem = QStringLiteral("Package");
    return stem + QStringLiteral(".html");
}

QString LibraryExport::WriteUtf8(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and puts it in the target's place at commit. When open,
    // write or commit fails, the chain stops there and a file already at the path keeps its
    // contents. A short write counts as a failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Unable to save %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace DuDuzod
