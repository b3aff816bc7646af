#pragma once
// Choosing a file to open or to save. The pick is the user's: the path
// answered is used wherever it is.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Ruvududor::platform {

struct FilePickerFileType {
    QString Description;    // "Text files"
    QStringList Extensions; // ".txt"; ".*" or "*" for any file
};

struct FilePickerRequest {
    enum class Mode { Open, Save };
    Mode PickMode = Mode::Open;
    QString Title;
    QList<FilePickerFileType> FileTypes; // empty: any file
    QString StartFolder;                 // empty: the dialog's default
    QString SuggestedFileName;           // Save: the name offered
    QString CommitButtonText;            // empty: the dialog's own ("Open", "Save")
    bool ConfirmOverwrite = true;        // Save: ask before choosing an existing file
};

struct FilePickerResult {
    QString Path;
    int FileTypeIndex = -1; // the request's FileTypes entry chosen in the dialog; -1: not known
};

class IFilePicker {
public:
    virtual ~IFilePicker() = default;
    // The chosen file's path, or nothing when the user cancelled.
    virtual std::optional<QString> PickAsync(const FilePickerRequest& request) = 0;
    // The same pick, with the file type chosen beside the name where the
    // dialog tells it.
    virtual std::optional<FilePickerResult> PickFileAsync(const FilePickerRequest& request)
    {
        const std::optional<QString> path = PickAsync(request);
        if (!path)
            return std::nullopt;
        return FilePickerResult{*path, -1};
    }
};

class FilePicker {
public:
    static IFilePicker& Current();
    // nullptr: the unattended one (cancels); returns the replaced one.
    static IFilePicker* SetInstance(IFilePicker* picker);
    // The name filter texts of a request, as a file dialog takes them:
    // "Text files (*.txt)". Empty for no file types.
    static QStringList NameFilters(const QList<FilePickerFileType>& types);
    // The type of a picked file: the first whose extension the path ends in
    // (case ignored), else the one the dialog told when known, else the
    // first type; -1 when there are no types.
    static int TypeOfPick(const QList<FilePickerFileType>& types, const FilePickerResult& picked);
    // Where a picker opens: the request's folder, else the folder of the
    // last pick, else the user's documents folder (the first time).
    static QString StartFolderFor(const FilePickerRequest& request);
    static void RememberPick(const QString& path);
    // The path with the type's first extension added when it does not end
    // in one of the type's extensions (case ignored).
    static QString WithExtension(const QString& path, const FilePickerFileType& type);
};

} // namespace Ruvududor::platform
