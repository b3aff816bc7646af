#include "duduzod/statements/SoundStatements.h"

#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/Callbacks.h"
#include "duduzod/values/QvValue.h"
#include "platform/Wait.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace DuDuzod {

using Ruvududor::platform::CancellationTokenSource;

std::shared_ptr<IMmlNotePlayer> Play::mml;
std::shared_ptr<CancellationTokenSource> Play::cts;
NotePlayerFactory Play::MakePlayer;
std::shared_ptr<IMmlNotePlayer> Beep::mml;
std::shared_ptr<CancellationTokenSource> Beep::cts;

namespace {

std::shared_ptr<IMmlNotePlayer> NewPlayer(const Ruvududor::platform::CancellationToken& token)
{
    if (Play::MakePlayer)
        if (auto player = Play::MakePlayer(token))
            return player;
    return std::make_shared<RecordingNotePlayer>();
}

// Shared by PLAY and BEEP, each with its own player and source.
bool EnsureSourceAndPlayer(std::shared_ptr<CancellationTokenSource>& source, std::shared_ptr<IMmlNotePlayer>& player)
{
    bool renewed = false;
    if (!source || source->IsCancellationRequested()) {
        source = std::make_shared<CancellationTokenSource>();
        renewed = true;
    }
    if (!player)
        player = NewPlayer(source->Token());
    else if (renewed)
        player->SetCancellationToken(source->Token());
    return renewed;
}

} // namespace

// ---- PLAY ----

bool Play::EnsureCtsAndMml()
{
    return EnsureSourceAndPlayer(cts, mml);
}

void Play::RunComplete()
{
    if (cts) {
        cts->Cancel();
        cts.reset();
    }
}

void Play::RunAsync(QvRunContext& context)
{
    switch (CommandType) {
    case PlayType::Play:
        EnsureCtsAndMml();
        if (Value) {
            const QString text = Value->EvalAsync(context).AsString();
            mml->SetRunContext(context, QStringLiteral("PLAY"));
            mml->AddMmlString(text);
        }
        break;
    case PlayType::Stop:
        if (cts)
            cts->Cancel();
        break;
    case PlayType::OnNote:
        EnsureCtsAndMml();
        mml->SetFunction(&context, Value ? Value->EvalAsync(context).AsString() : QString());
        break;
    case PlayType::Wait: {
        auto& shared = *context.ProgramRunContext;
        auto& counts = shared.Tracing->CurrCount;
        counts.NPlayWait.DoStart();
        while (mml && mml->IsPlaying() && !context.IsCancellationRequested()) {
            try {
                Ruvududor::platform::Wait(10, context.ct());
                if (context.ExternalConnections)
                    context.ExternalConnections->RunOnAll(context, QStringLiteral("Update"));
                if (shared.HaveCallbackToCall())
                    Callbacks::CallAllCallbacksAsync(shared);
            } catch (...) {
                // One failing pass does not end the wait.
            }
        }
        counts.NPlayWait.DoEnd();
        break;
    }
    }
}

// ---- BEEP ----

QString Beep::MmlFor(double duration, double pitchValue)
{
    const double pitchTrunc = std::trunc(pitchValue);
    const long long pitch = std::isfinite(pitchTrunc) ? static_cast<long long>(pitchTrunc) : 0;
    long long octave = static_cast<long long>(std::floor(static_cast<double>(pitch) / 12.0)) + 4;
    octave = std::clamp<long long>(octave, 0, 8);
    const int position = static_cast<int>(((pitch % 12) + 12) % 12);
    // The twelve semitones of an octave, sharps as the note player writes them.
    static const QStringList letters = {QStringLiteral("C"),  QStringLiteral("C+"), QStringLiteral("D"),
                                        QStringLiteral("D+"), QStringLiteral("E"),  QStringLiteral("F"),
                                        QStringLiteral("F+"), QStringLiteral("G"),  QStringLiteral("G+"),
                                        QStringLiteral("A"),  QStringLiteral("A+"), QStringLiteral("B")};
    const double inverse = 1.0 / duration;
    long long length = 1;
    if (std::isfinite(inverse) && inverse > 0)
        length = static_cast<long long>(std::min(std::trunc(inverse), 16.0));
    length = std::clamp<long long>(length, 1, 16);
    return QStringLiteral("T240 I81 O%1 %2%3").arg(octave).arg(letters.at(position)).arg(length);
}

void Beep::RunComplete()
{
    if (cts) {
        cts->Cancel();
        cts.reset();
    }
}

void Beep::RunAsync(QvRunContext& context)
{
    const double pitch = Pitch ? Pitch->EvalAsync(context).AsDouble() : 0;
    const double duration = Duration ? Duration->EvalAsync(context).AsDouble() : 0.25;
    EnsureSourceAndPlayer(cts, mml);
    mml->SetRunContext(context, QStringLiteral("BEEP"));
    mml->AddMmlString(MmlFor(duration, pitch));
}

// ---- SPEAK ----

void Speak::SetVoice(const QString& name)
{
    std::optional<Ruvududor::platform::VoiceInformation> partial;
    for (const auto& voice : Ruvududor::platform::SpeechSynth::Current().AllVoices()) {
        if (voice.DisplayName == name)
            preferredVoice = voice;
        if (voice.DisplayName.contains(name))
            partial = voice;
    }
    if (!preferredVoice)
        preferredVoice = partial;
}

void Speak::RunAsync(QvRunContext& context)
{
    if (Voice)
        SetVoice(Voice->EvalAsync(context).AsString());
    const QString text = Text ? Text->EvalAsync(context).AsString() : QString();
    QString error;
    if (!Ruvududor::platform::SpeechSynth::Current().Speak(
            text, preferredVoice ? preferredVoice->DisplayName : QString(), &error))
        context.WriteEvalError(QStringLiteral("SPEAK: ") + error + QStringLiteral(", the text is not heard"));
}

void SpeakListVoices::RunAsync(QvRunContext& context)
{
    for (const auto& voice : Ruvududor::platform::SpeechSynth::Current().AllVoices())
        if (context.ExternalConnections)
            context.ExternalConnections->PrintAt(PrintSpaceType::Newline, voice.DisplayName, -1, -1);
}

} // namespace DuDuzod
