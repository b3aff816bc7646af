#pragma once
// Recording stand-ins for the platform's services, for the tests and the
// benchmarks (never the program). Each service double installs itself while
// it lives and puts the previous one back when destroyed:
//   platform::RecordingClipboard clipboard;   // now Clipboard::Current()
#include "platform/Clipboard.h"
#include "platform/ContentDialog.h"
#include "platform/DisplayRequest.h"
#include "platform/FilePicker.h"
#include "platform/FileWriter.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "platform/MidiSynth.h"
#include "platform/Share.h"
#include "platform/SpeechSynth.h"
#include <QList>
#include <QUrl>
#include <deque>
#include <functional>

namespace Ruvududor::platform {

class RecordingLauncher : public ILauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    bool LaunchUriAsync(const QUrl& uri) override;
    bool LaunchFileAsync(const QString& path) override;

    QList<QUrl> Uris;
    QStringList Files;
    bool Result = true; // what the launches answer

private:
    ILauncher* previous;
};

class RecordingClipboard : public IClipboard {
public:
    RecordingClipboard();
    ~RecordingClipboard() override;
    QString GetText() override { return Text; }
    void SetText(const QString& text) override;

    QString Text;
    QStringList History; // every SetText, in order

private:
    IClipboard* previous;
};

class RecordingShare : public IShareService {
public:
    RecordingShare();
    ~RecordingShare() override;
    void ShareText(const QString& title, const QString& text) override;

    struct Item {
        QString Title, Text;
    };
    QList<Item> Items;

private:
    IShareService* previous;
};

class RecordingMessageDialog : public IMessageDialog {
public:
    RecordingMessageDialog();
    ~RecordingMessageDialog() override;
    int ShowAsync(const QString& title, const QString& text, const QStringList& buttons, int defaultIndex,
                  int cancelIndex) override;

    struct Shown {
        QString Title, Text;
        QStringList Buttons;
        int DefaultIndex, CancelIndex;
    };
    QList<Shown> Dialogs;
    // Answers in order; when empty the default index is answered.
    std::deque<int> Answers;

private:
    IMessageDialog* previous;
};

class RecordingContentDialog : public IContentDialog {
public:
    RecordingContentDialog();
    ~RecordingContentDialog() override;
    std::optional<int> ShowChoiceAsync(const ContentDialogChoice& choice, const CancellationToken& token) override;
    void ShowTextAsync(const ContentDialogText& text) override;

    QList<ContentDialogChoice> Choices; // every choice shown, in order
    QList<ContentDialogText> Texts;     // every text shown, in order
    // Answers in order; when empty the preselected index is answered. A
    // cancelled token answers nothing.
    std::deque<std::optional<int>> Answers;
    // Runs while the dialog is "open" (a test cancels the run from here).
    std::function<void()> WhileShown;

private:
    IContentDialog* previous;
};

class RecordingFilePicker : public IFilePicker {
public:
    RecordingFilePicker();
    ~RecordingFilePicker() override;
    std::optional<QString> PickAsync(const FilePickerRequest& request) override;
    std::optional<FilePickerResult> PickFileAsync(const FilePickerRequest& request) override;

    QList<FilePickerRequest> Requests;
    // Answers in order (a path, or nothing for a cancel); when empty: cancels.
    std::deque<std::optional<QString>> Answers;
    // The file types PickFileAsync reports, in order; when empty: -1.
    std::deque<int> AnswerFileTypes;

private:
    IFilePicker* previous;
};

class RecordingHttp : public IHttp {
public:
    RecordingHttp();
    ~RecordingHttp() override;
    std::unique_ptr<IHttpClient> CreateClient() override;

    int ClientsMade = 0;
    QList<HttpRequest> Requests;
    // Answers in order; when empty: 200 "OK" with an empty body.
    std::deque<HttpResponse> Answers;

private:
    IHttp* previous;
};

// Records the holds the display requests ask for.
class RecordingScreenSaverInhibitor : public IScreenSaverInhibitor {
public:
    RecordingScreenSaverInhibitor();
    ~RecordingScreenSaverInhibitor() override;
    void Inhibit(const QString& reason) override
    {
        Calls.append(QStringLiteral("Inhibit:") + reason);
        ++Held;
    }
    void UnInhibit() override
    {
        Calls.append(QStringLiteral("UnInhibit"));
        --Held;
    }

    QStringList Calls;
    int Held = 0;

private:
    IScreenSaverInhibitor* previous;
};

// Records what it was asked to say; its voices are set by the test.
class RecordingSpeechSynth : public SpeechSynth {
public:
    QList<VoiceInformation> Voices;
    QStringList Spoken; // "voice|text"
    bool HasAudio = true;

    QList<VoiceInformation> AllVoices() override { return Voices; }
    bool Speak(const QString& text, const QString& voiceName, QString* error) override
    {
        Spoken.append(voiceName + QLatin1Char('|') + text);
        if (!HasAudio && error)
            *error = QStringLiteral("no audio device");
        return HasAudio;
    }
};

// Records the messages it is sent: "on 60 75", "off 60 75", "program 80".
class RecordingMidiSynth : public MidiSynth {
public:
    // Where the messages are written; Messages unless the test points it elsewhere.
    QStringList* Log = &Messages;
    QStringList Messages;

protected:
    void SendNoteOn(int key, int velocity) override { Log->append(QStringLiteral("on %1 %2").arg(key).arg(velocity)); }
    void SendNoteOff(int key, int velocity) override
    {
        Log->append(QStringLiteral("off %1 %2").arg(key).arg(velocity));
    }
    void SendProgramChange(int program) override { Log->append(QStringLiteral("program %1").arg(program)); }
};

// A full disk: every write fails halfway. Half the bytes go to the new file,
// which is then dropped, so the old file stays as it was.
class FailingFileWriter : public IFileWriter {
public:
    FailingFileWriter();
    ~FailingFileWriter() override;
    bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) override;

private:
    IFileWriter* previous;
};

} // namespace Ruvududor::platform
