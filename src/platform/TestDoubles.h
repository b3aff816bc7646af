#pragma once
// Recording stand-ins for the desktop services, for tests. Each installs
// itself while it lives and puts the previous one back when destroyed:
//   platform::RecordingClipboard clipboard;   // now Clipboard::Current()
#include "platform/Clipboard.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "platform/Share.h"
#include <QList>
#include <QUrl>
#include <deque>

namespace Ruvududor::platform {

class RecordingLauncher : public ILauncher
{
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    bool LaunchUriAsync(const QUrl& uri) override;
    bool LaunchFileAsync(const QString& path) override;

    QList<QUrl> Uris;
    QStringList Files;
    bool Result = true; // what the launches answer

private:
    ILauncher* previous_;
};

class RecordingClipboard : public IClipboard
{
public:
    RecordingClipboard();
    ~RecordingClipboard() override;
    QString GetText() override { return Text; }
    void SetText(const QString& text) override;

    QString Text;
    QStringList History; // every SetText, in order

private:
    IClipboard* previous_;
};

class RecordingShare : public IShareService
{
public:
    RecordingShare();
    ~RecordingShare() override;
    void ShareText(const QString& title, const QString& text) override;

    struct Item { QString Title, Text; };
    QList<Item> Items;

private:
    IShareService* previous_;
};

class RecordingMessageDialog : public IMessageDialog
{
public:
    RecordingMessageDialog();
    ~RecordingMessageDialog() override;
    int ShowAsync(const QString& title, const QString& text, const QStringList& buttons,
                  int defaultIndex, int cancelIndex) override;

    struct Shown { QString Title, Text; QStringList Buttons; int DefaultIndex, CancelIndex; };
    QList<Shown> Dialogs;
    // Answers in order; when empty the default index is answered.
    std::deque<int> Answers;

private:
    IMessageDialog* previous_;
};

} // namespace Ruvududor::platform
