/*
 * Lists the files of one folder as buttons and shows the chosen one as plain text. InitFileList
 * fills the list through AddFile and shows the first entry; a click goes through OnShowCode to
 * DoShowCodeAsync, which records the name in lastFilename. Saving works from that name and reads
 * the file again, while copying takes whatever text is on screen, a failure notice included.
 * SourceFolder is read at each listing, showing and saving, so a replacement folder has to be set
 * before InitFileList runs.
 */
#include "shell/DisplaySourceCode.h"
#include "platform/ApplicationData.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialog.h"
#include "shell/Messages.h"
#include "ui_DisplaySourceCode.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace Ruvududor::Harborlight::UIControls {

using platform::ApplicationData;

namespace {
// Only plain names of files directly in the folder are shown or saved.
bool IsPlainName(const QString& name)
{
    // Both separators are refused on every platform, so "../a.txt" and "sub\a.txt" fail alike.
    // Without this test QDir::filePath would follow such a name out of SourceFolder, and it
    // returns an absolute path unchanged.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

DisplaySourceCode::DisplaySourceCode(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::DisplaySourceCode>())
{
    ui->setupUi(this);
    // These pointers refer to widgets that setupUi made under this widget; Qt's parent tree
    // deletes them, so nothing here may.
    uiFilenameList = ui->uiFilenameList;
    uiScroll = ui->uiScroll;
    uiTextContentA = ui->uiTextContentA;
    uiFileName = ui->uiFileName;
    fileListLayout = qobject_cast<QVBoxLayout*>(uiFilenameList->layout());
    // Left to itself a QLabel guesses the format from the content, and source text holding tags
    // could be laid out as markup.
    uiTextContentA->setTextFormat(Qt::PlainText);
    uiFileName->setTextFormat(Qt::PlainText);
    uiTextContentA->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ui->uiCopySourceCode, &QPushButton::clicked, this, &DisplaySourceCode::OnCopySourceCode);
    connect(ui->uiSaveSourceCode, &QPushButton::clicked, this, &DisplaySourceCode::OnSaveSourceCode);

    // A file "Tips.cpp" gives the filter "File (*.cpp)". A cancelled dialog returns an empty path,
    // which OnSaveSourceCode takes as no choice.
    SaveFilePicker = [this](const QString& suggested, const QString& typeName, const QString& extension) {
        const QString start = QDir(QDir::homePath()).filePath(suggested);
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save a copy"), start,
                                            QStringLiteral("%1 (*%2)").arg(typeName, extension));
    };
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
DisplaySourceCode::~DisplaySourceCode() = default;

void DisplaySourceCode::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 559 is narrow, 560 is not. The widgets are rearranged only when the width crosses that
    // limit, not at each step of a drag; narrowLayout starts false, so the form's own arrangement
    // stands until then.
    const bool narrow = width() < NarrowBelow;
    if (narrow != narrowLayout)
        Arrange(narrow);
}

void DisplaySourceCode::Arrange(bool narrow)
{
    narrowLayout = narrow;
    ui->uiSourceLayout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Beside the text the list is held between 200 and 260 wide; above it the width is free and
    // the height stops at 140. QWIDGETSIZE_MAX lifts a limit set by the other arrangement.
    ui->uiFilenameScroll->setMinimumWidth(narrow ? 0 : 200);
    ui->uiFilenameScroll->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : 260);
    ui->uiFilenameScroll->setMaximumHeight(narrow ? 140 : QWIDGETSIZE_MAX);
    uiTextContentA->setWordWrap(narrow);
    // Narrow, the text takes the view's width; a word longer than a line is cut.
    uiTextContentA->setSizePolicy(narrow ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    uiScroll->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

QStringList DisplaySourceCode::DefaultPriority()
{
    return {QStringLiteral("Tips.cpp"),
            QStringLiteral("Tips.h"),
            QStringLiteral("Tip.cpp"),
            QStringLiteral("ColorPicker.cpp"),
            QStringLiteral("ColorPicker.h"),
            QStringLiteral("NetworkingFeedback.cpp"),
            QStringLiteral("NetworkingFeedback.h"),
            QStringLiteral("ShareAndClipboard.cpp"),
            QStringLiteral("DisplaySourceCode.cpp"),
            QStringLiteral("EnumValueConverter.h")};
}

QString DisplaySourceCode::GetSourceFolderAsync()
{
    return QDir(ApplicationData::InstalledFolder()).filePath(QStringLiteral("SourceCode"));
}

QList<QPushButton*> DisplaySourceCode::FileButtons() const
{
    QList<QPushButton*> buttons;
    for (int i = 0; fileListLayout && i < fileListLayout->count(); ++i) {
        if (auto* b = qobject_cast<QPushButton*>(fileListLayout->itemAt(i)->widget()))
            buttons.append(b);
    }
    return buttons;
}

void DisplaySourceCode::InitFileList(const QStringList& priority)
{
    const QStringList files = QDir(SourceFolder).entryList(QDir::Files | QDir::Readable, QDir::Name);
    QString first;
    // Priority names come first, in their own order, and those not in the folder are skipped. With
    // files A, B, C and the priority C, X the list reads C, A, B. A name given twice in the
    // priority would get two buttons.
    for (const QString& name : priority) {
        if (files.contains(name)) {
            AddFile(name);
            if (first.isNull())
                first = name;
        }
    }
    for (const QString& name : files) {
        if (priority.contains(name))
            continue;
        AddFile(name);
        if (first.isNull())
            first = name;
    }
    // With an empty or absent folder nothing is shown and lastFilename stays null, so saving does
    // nothing.
    if (!first.isNull())
        DoShowCodeAsync(first);
}

void DisplaySourceCode::AddFile(const QString& fileName)
{
    auto* button = new QPushButton(fileName, uiFilenameList);
    button->setProperty("tag", fileName);
    // No fixed width: the list scrolls sideways for long names rather than
    // crowding the text in a narrow window.
    connect(button, &QPushButton::clicked, this, [this, button] { OnShowCode(button); });
    fileListLayout->insertWidget(fileListLayout->count() - 1, button); // before the stretch
}

void DisplaySourceCode::OnShowCode(QObject* sender)
{
    if (sender)
        DoShowCodeAsync(sender->property("tag").toString());
}

void DisplaySourceCode::DoShowCodeAsync(const QString& name)
{
    // Recorded before the read, so a file that cannot be shown can still be saved under its name.
    lastFilename = name;
    // The notice is the starting value and gives way only when the name is plain, the file opens,
    // the read ends without error and the bytes are valid UTF-8.
    QString text = QStringLiteral("Unable to read file %1.  You can still Save As to save the file.").arg(name);
    if (IsPlainName(name)) {
        QFile file(QDir(SourceFolder).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QStringDecoder decoder(QStringDecoder::Utf8);
            QString decoded = decoder.decode(bytes);
            if (!decoder.hasError() && file.error() == QFileDevice::NoError)
                text = decoded;
        }
    }
    uiTextContentA->setText(text);
    uiFileName->setText(name);
}

void DisplaySourceCode::OnCopySourceCode()
{
    platform::Clipboard::Current().SetText(uiTextContentA->text());
}

QString DisplaySourceCode::SaveExtension(const QString& name)
{
    // "Tips.cpp" gives ".cpp" and "a.tar.gz" gives ".gz"; a name without a dot is returned whole,
    // so "Makefile" gets the filter "*Makefile".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot);
}

void DisplaySourceCode::OnSaveSourceCode()
{
    // Nothing shown yet: there is no file to copy.
    if (lastFilename.isNull())
        return;
    const QString name = lastFilename;
    const QString extension = SaveExtension(name);
    const QString target = SaveFilePicker ? SaveFilePicker(name, QStringLiteral("File"), extension) : QString();
    if (target.isEmpty()) {
        Messages::PopupSaveAsNoFileSpecified();
        return;
    }
    QFile source(QDir(SourceFolder).filePath(name));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves an existing target as it was. The checks below run left to right and stop
    // at the first that fails; commit() must stay last.
    QSaveFile out(target);
    // Byte for byte, so a file that cannot be shown as text still saves.
    const bool ok = IsPlainName(name) && source.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
                    out.write(source.readAll()) == source.size() && out.commit();
    if (!ok) {
        if (out.isOpen())
            out.cancelWriting();
        platform::MessageDialog::Current().ShowAsync(
            QString(), QStringLiteral("Unable to save the file %1 to %2.").arg(name, target));
    }
}

} // namespace Ruvududor::Harborlight::UIControls
