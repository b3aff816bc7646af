#pragma once
// Plays music macro language text in the background while the program goes
// on: the events wait in a queue, and a run sends them one after another to
// the shared synthesizer, stepped by timers, never by waiting in place.
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/IMmlNotePlayer.h"
#include "duduzod/music/MidiSynth.h"
#include "duduzod/music/MmlNote.h"
#include "duduzod/music/MusicScheduler.h"
#include "platform/Cancellation.h"

#include <deque>
#include <optional>
#include <memory>

namespace DuDuzod {

class QvGlobalConnections;

// Make with std::make_shared: pending steps hold the player weakly.
class MmlNotePlayer : public IMmlNotePlayer, public std::enable_shared_from_this<MmlNotePlayer> {
public:
    using MmlNote = MusicMacroLanguage::MmlNote;
    using SynthPtr = Chimewell::MidiSynth::SynthPtr;

    // Without a scheduler the steps run on single-shot precise timers.
    explicit MmlNotePlayer(const Ruvududor::platform::CancellationToken& ct,
                           std::shared_ptr<IMusicScheduler> scheduler = nullptr);
    ~MmlNotePlayer() override;

    // A run already playing keeps the token it was started with.
    void SetCancellationToken(const Ruvududor::platform::CancellationToken& ct) override;
    void AddMmlString(const QString& mmlString) override;
    bool IsPlaying() override { return PlayTaskRunning; }
    // The function is called for the notes of this run only; an empty name stops the calls.
    void SetFunction(QvRunContext* context, const QString& functionName) override;
    void SetRunContext(QvRunContext& context, const QString& statementName) override;

    // Queues the events and starts a run when none is going; ms, when given,
    // becomes the player's (and the shared) synthesizer.
    void AddNotes(const QList<MmlNote>& notes, const SynthPtr& ms = nullptr);

    // Makes this the player of PLAY and BEEP.
    static void Install();

    Ruvududor::platform::CancellationToken ct;
    std::deque<MmlNote> PlayingQueue;
    bool PlayTaskRunning = false;
    SynthPtr MS;
    QString functionName;
    QvRunContext* context = nullptr;
    // Events that failed while playing (refused messages, failed callbacks).
    int nexception = 0;

private:
    enum class Phase { Take, ProgramChange, NoteOn, Sounding, NoteOff, Silence, EndCheck };
    enum class Waiting { No, Timer, Synth };

    void StartRun();
    void Continue();
    void EndRun();
    // Schedules the next phase ms from now; false (go straight on) for no time.
    bool WaitFor(int ms, Phase next);
    // The settled synthesizer; false while it is being made (the run then waits).
    bool AcquireSynth(SynthPtr& synth);
    void Resume(int generation);
    void OnCancelled();
    void QueueCallback(const MmlNote& note);
    void WarnNoAudio();
    void SendClosingProgramChange();

    std::shared_ptr<IMusicScheduler> scheduler;

    // The run in progress.
    Ruvududor::platform::CancellationToken playCt;
    int cancelRegistration = 0;
    int program = 0;
    bool instrumentPlayed = false;
    Phase phase = Phase::Take;
    MmlNote note;
    int sound = 0;
    int silence = 0;
    Waiting waiting = Waiting::No;
    int generation = 0; // of the pending step; older steps are stale
    bool continuing = false;

    // The note function's run: after it ends no call is queued.
    Ruvududor::platform::CancellationToken functionRunEnd;
    const quint64 callbackSource = CallbackData::NewSource();
    // Where the missing-sound warning goes, once per run.
    // Not owned: the player outlives runs, their objects must not.
    std::weak_ptr<QvGlobalConnections> warnConnections;
    Ruvududor::platform::CancellationToken warnRunEnd;
    QString warnStatement;
    std::optional<Ruvududor::platform::CancellationToken> warnedRun;
};

} // namespace DuDuzod
