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

class IFilePicker {
public:
    virtual ~IFilePicker() = default;
    // The chosen file's path, or nothing when the user cancelled.
    virtual std::optional<QString> PickAsync(const FilePickerRequest& request) = 0;
};

class FilePicker {
public:
    static IFilePicker& Current();
    // nullptr: the unattended one (cancels); returns the replaced one.
    static IFilePicker* SetInstance(IFilePicker* picker);
    // The name filter texts of a request, as a file dialog takes them:
    // "Text files (*.txt)". Empty for no file types.
    static QStringList NameFilters(const QList<FilePickerFileType>& types);
};

} // namespace Ruvududor::platform
