#pragma once
// A viewer for the text files installed in the SourceCode folder: one
// button per file, the chosen file's text, copy and save-as.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace Ui {
class DisplaySourceCode;
}

namespace Ruvududor::Harborlight::UIControls {

class DisplaySourceCode : public QWidget {
    Q_OBJECT
public:
    explicit DisplaySourceCode(QWidget* parent = nullptr);
    ~DisplaySourceCode() override;

    // The ten names the page host lists first, in this order.
    static QStringList DefaultPriority();

    // The installed folder's SourceCode sub-folder.
    static QString GetSourceFolderAsync();
    // The folder this viewer shows (the installed one unless replaced).
    QString SourceFolder = GetSourceFolderAsync();

    void InitFileList(const QStringList& priority);
    void AddFile(const QString& fileName);
    void OnShowCode(QObject* sender);
    void DoShowCodeAsync(const QString& name);
    void OnCopySourceCode();
    void OnSaveSourceCode();

    // Asks where to save: (suggested name, file-type name, extension) ->
    // chosen path, or an empty text when the user chose nothing. Tests
    // replace it; the default is the desktop's save dialog.
    std::function<QString(const QString&, const QString&, const QString&)> SaveFilePicker;

    // The extension offered when saving a file of this name.
    static QString SaveExtension(const QString& name);

    QString lastFilename; // null until a file is shown
    QWidget* uiFilenameList = nullptr;
    QScrollArea* uiScroll = nullptr;
    QLabel* uiTextContentA = nullptr;
    QLabel* uiFileName = nullptr;

    // The list's buttons, in order.
    QList<QPushButton*> FileButtons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Narrow, the file list stands above the text, which wraps.
    void Arrange(bool narrow);
    bool narrowLayout = false;
    static constexpr int NarrowBelow = 560;

    std::unique_ptr<Ui::DisplaySourceCode> ui;
    QVBoxLayout* fileListLayout = nullptr;
};

} // namespace Ruvududor::Harborlight::UIControls

namespace Ruvududor {
using Harborlight::UIControls::DisplaySourceCode;
}
