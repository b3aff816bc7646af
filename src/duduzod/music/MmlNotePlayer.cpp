/*
 * Plays queued music events one after another without blocking, as a state machine that timers
 * push along. AddNotes fills PlayingQueue and StartRun begins a run; Continue then moves it from
 * phase to phase until something must be waited for. WaitFor and AcquireSynth note the pending
 * step and return, and the timer or the synthesizer calls Resume, which enters Continue again. A
 * pending step carries a generation number, so one overtaken by a cancellation does nothing.
 * EndRun closes the run when the queue is empty or its token is cancelled. The run state has no
 * lock and relies on the UI thread.
 */
#include "duduzod/music/MmlNotePlayer.h"

#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/ProgramContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/statements/SoundStatements.h"
#include "platform/Dispatcher.h"

#include <cmath>

namespace DuDuzod {

using Ruvududor::platform::CancellationToken;

namespace {

// The token that is cancelled when the run of context ends.
CancellationToken RunEndOf(QvRunContext& context)
{
    return context.ProgramRunContext ? context.ProgramRunContext->RunEndToken() : context.ct();
}

} // namespace

MmlNotePlayer::MmlNotePlayer(const CancellationToken& ct, std::shared_ptr<IMusicScheduler> scheduler)
    : ct(ct), scheduler(scheduler ? std::move(scheduler) : std::make_shared<TimerMusicScheduler>())
{}

MmlNotePlayer::~MmlNotePlayer()
{
    if (cancelRegistration)
        playCt.Unregister(cancelRegistration);
}

void MmlNotePlayer::Install()
{
    ProgramContext::Default().MakeNotePlayer = [](const CancellationToken& token) {
        return std::make_shared<MmlNotePlayer>(token);
    };
}

void MmlNotePlayer::SetCancellationToken(const CancellationToken& token)
{
    ct = token;
}

void MmlNotePlayer::AddMmlString(const QString& mmlString)
{
    AddNotes(MmlNote::Parse(mmlString, MmlNote::MMLType::Modern));
}

void MmlNotePlayer::AddNotes(const QList<MmlNote>& notes, const SynthPtr& ms)
{
    // The first synthesizer given stays: a later ms is ignored once MS is set.
    if (!MS)
        MS = ms;
    for (const MmlNote& n : notes)
        PlayingQueue.push_back(n);
    // A run in progress finds the new events itself at its next EndCheck. A run must not start on
    // an empty queue, because the Take phase reads the front without asking; the flag is set
    // first, because Continue loops only while it is true.
    if (!PlayTaskRunning && !PlayingQueue.empty()) {
        PlayTaskRunning = true;
        StartRun();
    }
}

void MmlNotePlayer::SetFunction(QvRunContext* runContext, const QString& name)
{
    context = runContext;
    functionName = name;
    if (context) {
        // The player calls back into this context after the statement is done.
        context->KeepAliveForRun();
        // Kept as a copy, so QueueCallback can learn that the run is over without touching
        // context, which is a plain pointer.
        functionRunEnd = RunEndOf(*context);
    }
}

void MmlNotePlayer::SetRunContext(QvRunContext& runContext, const QString& statementName)
{
    warnConnections = runContext.ExternalConnections;
    warnRunEnd = RunEndOf(runContext);
    warnStatement = statementName;
}

void MmlNotePlayer::StartRun()
{
    playCt = ct;
    program = 0;
    instrumentPlayed = false;
    phase = Phase::Take;
    waiting = Waiting::No;
    std::weak_ptr<MmlNotePlayer> weak = weak_from_this();
    // Cancelling cuts the pending wait short: its next step runs at once.
    cancelRegistration = playCt.Register([weak] {
        auto cut = [weak] {
            if (auto self = weak.lock())
                self->OnCancelled();
        };
        // The token may be cancelled from another thread, so the cut is then posted to the UI
        // thread, where the run's steps are executed.
        if (Ruvududor::platform::Dispatcher::IsUiThread())
            cut();
        else
            Ruvududor::platform::Dispatcher::Post(cut);
    });
    Continue();
}

void MmlNotePlayer::OnCancelled()
{
    if (!PlayTaskRunning || waiting != Waiting::Timer)
        return; // a run waiting for the synthesizer goes on once it is made
    // Makes the step already scheduled stale, then goes on with the phase WaitFor stored. If a
    // note is sounding, that phase is NoteOff, so the note is still switched off.
    ++generation;
    waiting = Waiting::No;
    Continue();
}

void MmlNotePlayer::Resume(int stepGeneration)
{
    if (stepGeneration != generation || waiting == Waiting::No)
        return;
    waiting = Waiting::No;
    Continue();
}

bool MmlNotePlayer::WaitFor(int ms, Phase next)
{
    // Stored even when false is returned, so callers in Continue can ignore the result: the loop
    // either sees waiting set and stops, or goes straight on with next.
    phase = next;
    if (ms <= 0 || playCt.IsCancellationRequested())
        return false;
    waiting = Waiting::Timer;
    const int stepGeneration = ++generation;
    std::weak_ptr<MmlNotePlayer> weak = weak_from_this();
    scheduler->Schedule(ms, [weak, stepGeneration] {
        if (auto self = weak.lock())
            self->Resume(stepGeneration);
    });
    return true;
}

bool MmlNotePlayer::AcquireSynth(SynthPtr& synth)
{
    // The number is fixed before the call because the callback has to carry it, but it becomes
    // current only if the run really waits. The phase is left as it is, so after Resume the same
    // phase runs again and asks for the synthesizer a second time.
    const int stepGeneration = generation + 1;
    std::weak_ptr<MmlNotePlayer> weak = weak_from_this();
    if (Chimewell::MidiSynth::GetSynthesizerAsync(MS, synth, [weak, stepGeneration] {
            if (auto self = weak.lock())
                self->Resume(stepGeneration);
        }))
        return true;
    generation = stepGeneration;
    waiting = Waiting::Synth;
    return false;
}

void MmlNotePlayer::Continue()
{
    // A call that arrives from inside a step returns here; the loop below is still running and
    // reads phase and waiting afresh on each round.
    if (continuing)
        return;
    continuing = true;
    while (PlayTaskRunning && waiting == Waiting::No) {
        try {
            switch (phase) {
            case Phase::Take:
                note = PlayingQueue.front();
                PlayingQueue.pop_front();
                if (note.Pitch == QLatin1Char('I')) {
                    program = note.Instrument;
                    instrumentPlayed = true;
                    phase = Phase::ProgramChange;
                } else if (note.Pitch == QLatin1Char('R')) {
                    WaitFor(note.DurationInMilliseconds, Phase::EndCheck);
                } else {
                    const int duration = note.DurationInMilliseconds;
                    // SilencePercent is used as the sounding share. With 500 ms and 0.875 the
                    // product 437.5 is rounded up to 438 and silence gets the other 62, so both
                    // parts add up to the duration.
                    sound = static_cast<int>(std::ceil(duration * note.SilencePercent));
                    silence = duration - sound;
                    phase = Phase::EndCheck; // should the callback fail
                    QueueCallback(note);
                    phase = Phase::NoteOn;
                }
                break;
            case Phase::ProgramChange: {
                SynthPtr synth;
                if (!AcquireSynth(synth))
                    break;
                phase = Phase::EndCheck;
                const int byte = note.Instrument & 0xFF;
                if (synth) {
                    synth->ProgramChange(byte);
                } else {
                    Ruvududor::platform::MidiSynth::CheckRange(byte, "program");
                    WarnNoAudio();
                }
                break;
            }
            case Phase::NoteOn: {
                SynthPtr synth;
                if (!AcquireSynth(synth))
                    break;
                phase = Phase::EndCheck;
                try {
                    if (synth) {
                        synth->NoteOn(note.MidiNote(), note.Velocity);
                    } else {
                        // Without sound the run keeps the time it would take with it.
                        Ruvududor::platform::MidiSynth::CheckRange(note.MidiNote(), "key");
                        WarnNoAudio();
                    }
                } catch (...) {
                    // A note the synthesizer refuses is a rest of its length, so the rest of the tune keeps time.
                    ++nexception;
                    if (!playCt.IsCancellationRequested())
                        WaitFor(sound + silence, Phase::EndCheck);
                    break;
                }
                phase = Phase::Sounding;
                break;
            }
            case Phase::Sounding:
                phase = Phase::NoteOff;
                if (!playCt.IsCancellationRequested())
                    WaitFor(sound, Phase::NoteOff);
                break;
            case Phase::NoteOff: {
                SynthPtr synth;
                if (!AcquireSynth(synth))
                    break;
                phase = Phase::EndCheck;
                if (synth)
                    synth->NoteOff(note.MidiNote(), note.Velocity);
                phase = Phase::Silence;
                break;
            }
            case Phase::Silence:
                phase = Phase::EndCheck;
                if (silence > 0 && !playCt.IsCancellationRequested())
                    WaitFor(silence, Phase::EndCheck);
                break;
            case Phase::EndCheck:
                // Cancellation ends the run between events, not in the middle of one: a started
                // note still passes through NoteOff, with its waits skipped.
                if (PlayingQueue.empty() || playCt.IsCancellationRequested())
                    EndRun();
                else
                    phase = Phase::Take;
                break;
            }
        } catch (...) {
            // The rest of this event is skipped; nothing reaches the program.
            ++nexception;
            // Leaves the phase that threw; staying in it would make the loop try the same step
            // again and again.
            phase = Phase::EndCheck;
        }
    }
    continuing = false;
}

void MmlNotePlayer::EndRun()
{
    if (instrumentPlayed)
        SendClosingProgramChange();
    PlayTaskRunning = false;
    waiting = Waiting::No;
    if (cancelRegistration)
        playCt.Unregister(cancelRegistration);
    cancelRegistration = 0;
    // Asks ct and not the run's playCt: if SetCancellationToken has supplied a fresh token
    // meanwhile, the remaining events stay queued for the next run.
    if (ct.IsCancellationRequested())
        PlayingQueue.clear();
}

// Puts the synthesizer back to program 0 after a run that played an instrument event. While the
// synthesizer is still being made, the method hands itself over as the callback and returns, so
// EndRun does not wait for it.
void MmlNotePlayer::SendClosingProgramChange()
{
    SynthPtr synth;
    std::weak_ptr<MmlNotePlayer> weak = weak_from_this();
    if (!Chimewell::MidiSynth::GetSynthesizerAsync(MS, synth, [weak] {
            if (auto self = weak.lock())
                self->SendClosingProgramChange();
        }))
        return;
    if (!synth)
        return;
    try {
        synth->ProgramChange(0);
    } catch (...) {
        ++nexception;
    }
}

void MmlNotePlayer::QueueCallback(const MmlNote& played)
{
    if (functionName.isEmpty() || !context)
        return;
    if (functionRunEnd.IsCancellationRequested())
        return; // that run is over; its context is no longer ours to use
    if (!context->ProgramRunContext)
        return;
    auto data = std::make_shared<CallbackData>();
    data->Context = context;
    data->FunctionName = functionName;
    data->ArgList = {std::make_shared<NumericConstant>(static_cast<double>(played.MidiNote())),
                     std::make_shared<NumericConstant>(static_cast<double>(program)),
                     std::make_shared<NumericConstant>(static_cast<double>(played.DurationInMilliseconds)),
                     std::make_shared<StringConstant>(played.ToString())};
    data->AllowSuppression = CallbackData::Suppression::AllowSuppression;
    data->RunEnd = functionRunEnd;
    data->Source = callbackSource;
    context->ProgramRunContext->AddCallback(data);
}

void MmlNotePlayer::WarnNoAudio()
{
    const auto connections = warnConnections.lock();
    if (!connections || warnRunEnd.IsCancellationRequested())
        return;
    // A run is recognised by its token: the same token as at the last warning means this run has
    // been told already.
    if (warnedRun && *warnedRun == warnRunEnd)
        return;
    warnedRun = warnRunEnd;
    connections->WriteLine(QStringLiteral("Warning: ") + warnStatement +
                           QStringLiteral(": no audio device, the music is not heard"));
}

} // namespace DuDuzod
