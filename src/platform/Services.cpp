// The small services' switches and the fallbacks they answer with until the
// desktop layer (desktop/DesktopServices.h) or a test installs its own.
#include "platform/Clipboard.h"
#include "platform/ContentDialog.h"
#include "platform/FilePicker.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "platform/Share.h"
#include "platform/Http.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>

namespace Ruvududor::platform {

namespace {

// Without the desktop layer installed there is no program to open anything with.
class NoLauncher : public ILauncher {
public:
    bool LaunchUriAsync(const QUrl& uri) override { return Refuse(uri.toString()); }
    bool LaunchFileAsync(const QString& path) override { return Refuse(path); }

private:
    static bool Refuse(const QString& target)
    {
        // The target and reason go to the handler set with SetNothingOpenedHandler, while the
        // caller learns only that the launch failed.
        Launcher::TellNothingOpened(target, QStringLiteral("there is no desktop to open it with"));
        return false;
    }
};

// Without the desktop layer: a clipboard of the program's own.
class OwnClipboard : public IClipboard {
public:
    QString GetText() override { return text; }
    void SetText(const QString& value) override { text = value; }

private:
    QString text;
};

// Shares by writing to whichever clipboard is current at the moment of the call, so an installed
// clipboard receives the text even while sharing itself still uses this fallback.
class ClipboardShare : public IShareService {
public:
    void ShareText(const QString& title, const QString& text) override
    {
        Clipboard::Current().SetText(Share::ClipboardText(title, text));
    }
};

// Without a widget dialog installed (see WidgetMessageDialog.h) nothing can
// be asked: the default button is the answer.
class UnattendedMessageDialog : public IMessageDialog {
public:
    int ShowAsync(const QString& title, const QString& text, const QStringList&, int defaultIndex, int) override
    {
        qWarning("Message without a dialog: %s: %s", qUtf8Printable(title), qUtf8Printable(text));
        return defaultIndex;
    }
};

// Without a widget dialog nobody can confirm a choice.
class UnattendedContentDialog : public IContentDialog {
public:
    std::optional<int> ShowChoiceAsync(const ContentDialogChoice& choice, const CancellationToken&) override
    {
        qWarning("Choice without a dialog: %s", qUtf8Printable(choice.Title));
        return std::nullopt;
    }
    void ShowTextAsync(const ContentDialogText& text) override
    {
        qWarning("Text without a dialog: %s: %s", qUtf8Printable(text.Title), qUtf8Printable(text.Text));
    }
};

// With nobody to choose a file, the answer is an empty optional, and the log keeps the title of
// the request.
class UnattendedFilePicker : public IFilePicker {
public:
    std::optional<QString> PickAsync(const FilePickerRequest& request) override
    {
        qWarning("File pick without a dialog: %s", qUtf8Printable(request.Title));
        return std::nullopt;
    }
};

// Holds one service: the installed implementation, or a built-in fallback of type D while none is
// installed. The installed pointer is not owned, so whoever installs an object must keep it alive
// until another pointer, or null, has taken its place.
template <typename I, typename D>
class Slot {
public:
    I& Current()
    {
        // Loaded once into a local, so a Set on another thread cannot turn the pointer null
        // between the test and its use.
        I* p = installed.load();
        return p ? *p : fallback;
    }
    // Returns the pointer it replaces, which is null when the fallback was in use. Handing that
    // value back to Set later therefore restores the earlier state in both cases, as long as
    // nested installs are undone in reverse order.
    I* Set(I* p) { return installed.exchange(p); }

private:
    D fallback;
    std::atomic<I*> installed{nullptr};
};

// This accessor and the ones below keep their slot as a function-local static: it is built on
// first use, so it is ready even when called while other statics are still being initialized.
Slot<ILauncher, NoLauncher>& LauncherSlot()
{
    static Slot<ILauncher, NoLauncher> s;
    return s;
}
Slot<IClipboard, OwnClipboard>& ClipboardSlot()
{
    static Slot<IClipboard, OwnClipboard> s;
    return s;
}
Slot<IShareService, ClipboardShare>& ShareSlot()
{
    static Slot<IShareService, ClipboardShare> s;
    return s;
}
Slot<IMessageDialog, UnattendedMessageDialog>& DialogSlot()
{
    static Slot<IMessageDialog, UnattendedMessageDialog> s;
    return s;
}
Slot<IContentDialog, UnattendedContentDialog>& ContentSlot()
{
    static Slot<IContentDialog, UnattendedContentDialog> s;
    return s;
}
Slot<IFilePicker, UnattendedFilePicker>& PickerSlot()
{
    static Slot<IFilePicker, UnattendedFilePicker> s;
    return s;
}

} // namespace

ILauncher& Launcher::Current()
{
    return LauncherSlot().Current();
}
ILauncher* Launcher::SetInstance(ILauncher* launcher)
{
    return LauncherSlot().Set(launcher);
}
namespace {
Launcher::NothingOpenedHandler& NothingOpened()
{
    static Launcher::NothingOpenedHandler handler;
    return handler;
}
} // namespace
void Launcher::SetNothingOpenedHandler(NothingOpenedHandler handler)
{
    NothingOpened() = std::move(handler);
}
void Launcher::TellNothingOpened(const QString& target, const QString& reason)
{
    // Without a handler the message is dropped.
    if (NothingOpened())
        NothingOpened()(target, reason);
}
IClipboard& Clipboard::Current()
{
    return ClipboardSlot().Current();
}
IClipboard* Clipboard::SetInstance(IClipboard* clipboard)
{
    return ClipboardSlot().Set(clipboard);
}
IShareService& Share::Current()
{
    return ShareSlot().Current();
}
IShareService* Share::SetInstance(IShareService* share)
{
    return ShareSlot().Set(share);
}
IMessageDialog& MessageDialog::Current()
{
    return DialogSlot().Current();
}
IMessageDialog* MessageDialog::SetInstance(IMessageDialog* dialog)
{
    return DialogSlot().Set(dialog);
}

IContentDialog& ContentDialog::Current()
{
    return ContentSlot().Current();
}
IContentDialog* ContentDialog::SetInstance(IContentDialog* dialog)
{
    return ContentSlot().Set(dialog);
}
IFilePicker& FilePicker::Current()
{
    return PickerSlot().Current();
}
IFilePicker* FilePicker::SetInstance(IFilePicker* picker)
{
    return PickerSlot().Set(picker);
}

// Builds one filter text per type: the description "Notes" with the extensions "md" and ".txt"
// gives "Notes (*.md *.txt)". A leading dot is added where it is missing, and "*" or ".*" becomes
// the plain pattern "*".
QStringList FilePicker::NameFilters(const QList<FilePickerFileType>& types)
{
    QStringList filters;
    for (const FilePickerFileType& type : types) {
        QStringList patterns;
        for (QString extension : type.Extensions) {
            extension = extension.trimmed();
            if (extension.isEmpty())
                continue;
            if (extension == QLatin1String("*") || extension == QLatin1String(".*"))
                patterns.append(QStringLiteral("*"));
            else
                patterns.append(QLatin1Char('*') +
                                (extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension));
        }
        // A type whose extensions are all blank gives no filter, so the result can be shorter than
        // types and positions in the two lists need not agree.
        if (patterns.isEmpty())
            continue;
        // A blank description is replaced by the patterns themselves, as in "*.md (*.md)".
        const QString description =
            type.Description.trimmed().isEmpty() ? patterns.join(QLatin1Char(' ')) : type.Description.trimmed();
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

namespace {
// Brings an extension to the form used for comparing and appending: "md" and " .md " both give
// ".md". Blank and wildcard entries give an empty string, which callers must skip, since every
// path ends with an empty string.
QString DottedExtension(QString extension)
{
    extension = extension.trimmed();
    if (extension.isEmpty() || extension == QLatin1String("*") || extension == QLatin1String(".*"))
        return {};
    return extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
}
} // namespace

int FilePicker::TypeOfPick(const QList<FilePickerFileType>& types, const FilePickerResult& picked)
{
    // What the user typed wins over the filter left showing: "pkg.md" under
    // the HTML filter is Markdown.
    for (int i = 0; i < types.size(); ++i)
        for (const QString& extension : types[i].Extensions) {
            // Types are tried in list order and the first match wins: if an earlier type has "gz"
            // and a later one "tar.gz", "a.tar.gz" belongs to the earlier.
            const QString dotted = DottedExtension(extension);
            if (!dotted.isEmpty() && picked.Path.endsWith(dotted, Qt::CaseInsensitive))
                return i;
        }
    // No extension matched, so the filter left showing decides, provided its index lies within the
    // list. Otherwise the first type is taken, and -1 comes back only for an empty list.
    if (picked.FileTypeIndex >= 0 && picked.FileTypeIndex < types.size())
        return picked.FileTypeIndex;
    return types.isEmpty() ? -1 : 0;
}

namespace {
// The folder of the last remembered pick, shared by all pickers in the process and held in memory
// only; empty until RememberPick gets a path.
QString& LastPickFolder()
{
    static QString folder;
    return folder;
}
} // namespace

// The request's own folder comes first, then the folder of the last pick, then the user's
// documents folder.
QString FilePicker::StartFolderFor(const FilePickerRequest& request)
{
    if (!request.StartFolder.isEmpty())
        return request.StartFolder;
    if (!LastPickFolder().isEmpty())
        return LastPickFolder();
    // Not the process's working folder, which means nothing to the user.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void FilePicker::RememberPick(const QString& path)
{
    // An empty path leaves the remembered folder as it was; "/data/a.txt" stores "/data".
    if (!path.isEmpty())
        LastPickFolder() = QFileInfo(path).absolutePath();
}

// Appends the type's first usable extension unless the path already ends with one of them,
// ignoring case. With "md" and "txt", "notes" becomes "notes.md" while "notes.TXT" stays as it is,
// which is why all extensions are checked before anything is appended.
QString FilePicker::WithExtension(const QString& path, const FilePickerFileType& type)
{
    QString first;
    for (const QString& extension : type.Extensions) {
        const QString dotted = DottedExtension(extension);
        if (dotted.isEmpty())
            continue;
        if (path.endsWith(dotted, Qt::CaseInsensitive))
            return path;
        if (first.isEmpty())
            first = dotted;
    }
    // For a type with only wildcard or blank extensions, first is still empty and the path comes
    // back unchanged.
    return path + first;
}

QString Share::ClipboardText(const QString& title, const QString& text)
{
    return title.isEmpty() ? text : title + QLatin1Char('\n') + text;
}

} // namespace Ruvududor::platform
