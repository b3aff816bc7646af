/*
 * Runs the sound and speech statements. PLAY and BEEP evaluate their expressions into music text
 * and hand it to a note player; each of the two has its own stream (token source plus player) in
 * the run's shared context, so PLAY STOP and PLAY WAIT act on PlayNotes and leave BeepNotes alone.
 * EnsureSourceAndPlayer must come before a player is used, because it creates both parts on first
 * use and renews a cancelled source. SPEAK and SPEAK LIST VOICES bypass the streams and go
 * straight to the speech synthesizer.
 */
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

namespace {

// Stands in where no player is installed (no sound engine): the music is
// taken and nothing is heard.
class SilentNotePlayer : public IMmlNotePlayer {
public:
    void SetCancellationToken(const Ruvududor::platform::CancellationToken&) override {}
    void AddMmlString(const QString&) override {}
    // Never playing, so a PLAY WAIT on this player ends at once.
    bool IsPlaying() override { return false; }
    void SetFunction(QvRunContext*, const QString&) override {}
};

// The player and live token of one kind of the run's music. Without a
// factory the notes are not heard.
void EnsureSourceAndPlayer(QvRunContext& context, QvProgramRunContext::NoteStream& notes)
{
    bool renewed = false;
    // A cancelled source stays cancelled, so the first PLAY or BEEP after a stop needs a new one.
    if (!notes.Source || notes.Source->IsCancellationRequested()) {
        notes.Source = std::make_shared<CancellationTokenSource>();
        renewed = true;
    }
    if (!notes.Player) {
        const auto& make = context.ProgramRunContext->Context->MakeNotePlayer;
        if (make)
            notes.Player = make(notes.Source->Token());
        // Covers both a missing factory and one that returned null. Callers rely on this and use
        // notes.Player without a check.
        if (!notes.Player)
            notes.Player = std::make_shared<SilentNotePlayer>();
    } else if (renewed) {
        // A player kept from before still holds the cancelled token and has to be given the live
        // one.
        notes.Player->SetCancellationToken(notes.Source->Token());
    }
}

} // namespace

// ---- PLAY ----

void Play::RunAsync(QvRunContext& context)
{
    // The stream belongs to the run, not to this statement, so a STOP or WAIT elsewhere in the
    // program reaches music started here.
    auto& notes = context.ProgramRunContext->PlayNotes;
    switch (CommandType) {
    case PlayType::Play:
        EnsureSourceAndPlayer(context, notes);
        if (Value) {
            const QString text = Value->EvalAsync(context).AsString();
            notes.Player->SetRunContext(context, QStringLiteral("PLAY"));
            notes.Player->AddMmlString(text);
        }
        break;
    case PlayType::Stop:
        // Only the token is cancelled. Source and player stay in place until the next PLAY or
        // on-note statement renews the token.
        if (notes.Source)
            notes.Source->Cancel();
        break;
    case PlayType::OnNote:
        EnsureSourceAndPlayer(context, notes);
        notes.Player->SetFunction(&context, Value ? Value->EvalAsync(context).AsString() : QString());
        break;
    case PlayType::Wait: {
        auto& shared = *context.ProgramRunContext;
        auto& counts = shared.Tracing->CurrCount;
        counts.NPlayWait.DoStart();
        // No player is made here: without earlier music the loop is skipped.
        while (notes.Player && notes.Player->IsPlaying() && !context.IsCancellationRequested()) {
            try {
                Ruvududor::platform::Wait(10, context.ct());
                if (context.ExternalConnections)
                    context.ExternalConnections->RunOnAll(context, QStringLiteral("Update"));
                // Callbacks that become due while the music plays run here, between the short
                // waits, instead of being held until the wait is over.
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
    // Pitch 0 is C in octave 4. Rounding down puts negative pitches in the octave below: -1 gives
    // octave 3. The clamp limits the octave but keeps the letter, so pitch 60 (octave 9) sounds
    // like 48, both "O8 C".
    long long octave = static_cast<long long>(std::floor(static_cast<double>(pitch) / 12.0)) + 4;
    octave = std::clamp<long long>(octave, 0, 8);
    // The % operator keeps the sign of the pitch; adding 12 brings it into 0..11, so -1 becomes
    // 11, the letter B.
    const int position = static_cast<int>(((pitch % 12) + 12) % 12);
    // The twelve semitones of an octave, sharps as the note player writes them.
    static const QStringList letters = {QStringLiteral("C"),  QStringLiteral("C+"), QStringLiteral("D"),
                                        QStringLiteral("D+"), QStringLiteral("E"),  QStringLiteral("F"),
                                        QStringLiteral("F+"), QStringLiteral("G"),  QStringLiteral("G+"),
                                        QStringLiteral("A"),  QStringLiteral("A+"), QStringLiteral("B")};
    // The note length is the inverse of the duration, cut to a whole number in 1..16: 0.25 gives
    // 4, 0.3 gives 3, 2 gives 1 and 0.01 gives 16. Zero, negative and NaN durations give 1.
    const double inverse = 1.0 / duration;
    long long length = 1;
    if (std::isfinite(inverse) && inverse > 0)
        length = static_cast<long long>(std::min(std::trunc(inverse), 16.0));
    length = std::clamp<long long>(length, 1, 16);
    // MmlFor(0.25, 14) gives "T240 I81 O5 D4".
    return QStringLiteral("T240 I81 O%1 %2%3").arg(octave).arg(letters.at(position)).arg(length);
}

void Beep::RunAsync(QvRunContext& context)
{
    const double pitch = Pitch ? Pitch->EvalAsync(context).AsDouble() : 0;
    const double duration = Duration ? Duration->EvalAsync(context).AsDouble() : 0.25;
    auto& notes = context.ProgramRunContext->BeepNotes;
    EnsureSourceAndPlayer(context, notes);
    notes.Player->SetRunContext(context, QStringLiteral("BEEP"));
    notes.Player->AddMmlString(MmlFor(duration, pitch));
}

// ---- SPEAK ----

void Speak::SetVoice(const QString& name)
{
    // An exact name is taken at once; a voice that merely contains the name is held back, the last
    // such one winning.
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
    // Without a chosen voice an empty name is passed. A failure is written as an evaluation error
    // and the statement still returns normally.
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
