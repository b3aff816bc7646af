/*
 * Puts test doubles in place of the platform services: a constructor hands itself to the service's
 * SetInstance and keeps what that returned, and the destructor hands it back. While installed, the
 * recording doubles write calls into public lists and answer from what the test set beforehand,
 * with a fixed fallback once a queue is empty. Since each double restores only the instance it
 * replaced, two doubles of one service must be destroyed in reverse order of creation. HTTP
 * clients share the lists of the double that made them.
 */
#include "support/TestDoubles.h"

#include <QSaveFile>

namespace Ruvududor::platform {

// previous is declared last, so Uris, Files and Result are already constructed when SetInstance
// makes this object reachable.
RecordingLauncher::RecordingLauncher() : previous(Launcher::SetInstance(this)) {}
RecordingLauncher::~RecordingLauncher()
{
    Launcher::SetInstance(previous);
}
bool RecordingLauncher::LaunchUriAsync(const QUrl& uri)
{
    Uris.append(uri);
    // The call is recorded before Result is looked at, so refused launches also show up in Uris.
    if (!Result)
        Launcher::TellNothingOpened(uri.toString(), QStringLiteral("refused"));
    return Result;
}
bool RecordingLauncher::LaunchFileAsync(const QString& path)
{
    Files.append(path);
    if (!Result)
        Launcher::TellNothingOpened(path, QStringLiteral("refused"));
    return Result;
}

RecordingClipboard::RecordingClipboard() : previous(Clipboard::SetInstance(this)) {}
RecordingClipboard::~RecordingClipboard()
{
    Clipboard::SetInstance(previous);
}
void RecordingClipboard::SetText(const QString& text)
{
    Text = text;
    History.append(text);
}

RecordingShare::RecordingShare() : previous(Share::SetInstance(this)) {}
RecordingShare::~RecordingShare()
{
    Share::SetInstance(previous);
}
void RecordingShare::ShareText(const QString& title, const QString& text)
{
    Items.append({title, text});
}

RecordingMessageDialog::RecordingMessageDialog() : previous(MessageDialog::SetInstance(this)) {}
RecordingMessageDialog::~RecordingMessageDialog()
{
    MessageDialog::SetInstance(previous);
}
int RecordingMessageDialog::ShowAsync(const QString& title, const QString& text, const QStringList& buttons,
                                      int defaultIndex, int cancelIndex)
{
    Dialogs.append({title, text, buttons, defaultIndex, cancelIndex});
    // Neither the default nor a queued answer is checked against buttons.
    if (Answers.empty())
        return defaultIndex;
    int answer = Answers.front();
    Answers.pop_front();
    return answer;
}

RecordingContentDialog::RecordingContentDialog() : previous(ContentDialog::SetInstance(this)) {}
RecordingContentDialog::~RecordingContentDialog()
{
    ContentDialog::SetInstance(previous);
}
std::optional<int> RecordingContentDialog::ShowChoiceAsync(const ContentDialogChoice& choice,
                                                           const CancellationToken& token)
{
    Choices.append(choice);
    // Runs before an answer is picked and before the token is read, so the callback can cancel
    // this very dialog or still queue its answer. Calling an empty std::function would throw,
    // hence the test.
    if (WhileShown)
        WhileShown();
    std::optional<int> answer;
    if (Answers.empty()) {
        // With three items, 0 to 2 are answered; -1 or 3 leaves no answer.
        if (choice.SelectedIndex >= 0 && choice.SelectedIndex < choice.Items.size())
            answer = choice.SelectedIndex;
    } else {
        answer = Answers.front();
        Answers.pop_front();
    }
    // Checked last, so a cancelled dialog still uses up its queued answer.
    if (token.IsCancellationRequested())
        return std::nullopt;
    return answer;
}

void RecordingContentDialog::ShowTextAsync(const ContentDialogText& text)
{
    Texts.append(text);
    if (WhileShown)
        WhileShown();
}

RecordingFilePicker::RecordingFilePicker() : previous(FilePicker::SetInstance(this)) {}
RecordingFilePicker::~RecordingFilePicker()
{
    FilePicker::SetInstance(previous);
}
std::optional<FilePickerResult> RecordingFilePicker::PickFileAsync(const FilePickerRequest& request)
{
    // Taken before the pick, so a cancelled pick also uses up one type and the two queues stay in
    // step.
    const int type = AnswerFileTypes.empty() ? -1 : AnswerFileTypes.front();
    if (!AnswerFileTypes.empty())
        AnswerFileTypes.pop_front();
    const std::optional<QString> path = PickAsync(request);
    if (!path)
        return std::nullopt;
    return FilePickerResult{*path, type};
}
std::optional<QString> RecordingFilePicker::PickAsync(const FilePickerRequest& request)
{
    Requests.append(request);
    if (Answers.empty())
        return std::nullopt;
    const bool picked = Answers.front().has_value();
    // Copied out first, because pop_front destroys the element.
    const QString path = picked ? *Answers.front() : QString();
    Answers.pop_front();
    if (!picked)
        return std::nullopt;
    return path;
}

namespace {
// Keeps a reference to its owner, so a client must not outlive the RecordingHttp that made it. The
// cancellation token is ignored.
class RecordingHttpClient : public IHttpClient {
public:
    explicit RecordingHttpClient(RecordingHttp& owner) : owner(owner) {}
    HttpResponse SendAsync(const HttpRequest& request, const CancellationToken&) override
    {
        owner.Requests.append(request);
        if (owner.Answers.empty()) {
            HttpResponse ok;
            ok.Received = true;
            ok.StatusCode = 200;
            ok.ReasonPhrase = QStringLiteral("OK");
            return ok;
        }
        HttpResponse answer = owner.Answers.front();
        owner.Answers.pop_front();
        return answer;
    }

private:
    RecordingHttp& owner;
};
} // namespace

RecordingHttp::RecordingHttp() : previous(Http::SetInstance(this)) {}
RecordingHttp::~RecordingHttp()
{
    Http::SetInstance(previous);
}
std::unique_ptr<IHttpClient> RecordingHttp::CreateClient()
{
    ++ClientsMade;
    return std::make_unique<RecordingHttpClient>(*this);
}

RecordingScreenSaverInhibitor::RecordingScreenSaverInhibitor() : previous(DisplayRequest::SetInstance(this)) {}
RecordingScreenSaverInhibitor::~RecordingScreenSaverInhibitor()
{
    DisplayRequest::SetInstance(previous);
}

FailingFileWriter::FailingFileWriter() : previous(FileWriter::SetInstance(this)) {}
FailingFileWriter::~FailingFileWriter()
{
    FileWriter::SetInstance(previous);
}
bool FailingFileWriter::WriteFile(const QString& path, const QByteArray& bytes, QString& error)
{
    // QSaveFile writes to a temporary file; after cancelWriting, commit discards it and leaves
    // path untouched. Of 5 bytes, 2 are written first.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes.left(bytes.size() / 2));
        file.cancelWriting();
        file.commit();
    }
    error = file.errorString();
    return false;
}

} // namespace Ruvududor::platform
