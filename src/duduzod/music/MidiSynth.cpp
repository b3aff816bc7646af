/*
 * Makes the shared synthesizer on a worker thread and keeps it, or the reason for its absence, in
 * one Holder. The first request starts the thread, which works on copies and posts its result to
 * the dispatcher; Finish then stores it and runs the waiting callbacks. The Holder has no lock, so
 * its fields must be touched on the UI thread only.
 */
#include "duduzod/music/MidiSynth.h"

#include "desktop/FluidSynth.h"
#include "platform/Dispatcher.h"
#include "utilities/CalculatorLog.h"

#include <QElapsedTimer>
#include <QList>
#include <thread>

namespace Chimewell {

namespace {

// Made means settled, not successful: after a failure the state is Made with a null synth, and
// requests do not try again until SetMaker resets it.
enum class State { NotMade, Making, Made };

struct Holder {
    State state = State::NotMade;
    MidiSynth::SynthPtr synth;
    QString failure;
    MidiSynth::Maker maker = &MidiSynth::MakeFluidSynth;
    QList<std::function<void()>> waiting;
    std::thread worker;
    int generation = 0; // a reset makes a late result of the old making stale
};

// Never destroyed: a making may still be under way when the app exits, and
// the synthesizer lives as long as the app.
Holder& Shared()
{
    static Holder* holder = new Holder;
    return *holder;
}

void Finish(int generation, const MidiSynth::SynthPtr& made, const QString& reason, qint64 ms)
{
    Holder& h = Shared();
    // Must come before the join: after a reset, worker may already be the thread of a newer
    // making.
    if (generation != h.generation)
        return;
    // The thread must be joined before worker is assigned again, since assigning over a joinable
    // std::thread ends the process.
    if (h.worker.joinable())
        h.worker.join();
    h.state = State::Made;
    if (!h.synth) // one handed in meanwhile stays
        h.synth = made;
    h.failure = h.synth ? QString() : reason;
    Ruvududor::CalculatorLog log;
    if (made)
        log.WriteWithTime(QStringLiteral("MidiSynth: ready after {0} ms\r\n"), {ms});
    else
        log.WriteWithTime(QStringLiteral("MidiSynth: the music is not heard: {0}\r\n"), {reason});
    // Moved out first, because a callback may request the synthesizer or replace the maker, and
    // both change h.waiting.
    const QList<std::function<void()>> waiting = std::move(h.waiting);
    h.waiting.clear();
    for (const auto& whenMade : waiting)
        if (whenMade)
            whenMade();
}

} // namespace

MidiSynth::SynthPtr MidiSynth::MS()
{
    return Shared().synth;
}

QString MidiSynth::FailureReason()
{
    return Shared().failure;
}

bool MidiSynth::GetSynthesizerAsync(const SynthPtr& ms, SynthPtr& synth, std::function<void()> whenMade)
{
    Holder& h = Shared();
    if (ms) {
        h.synth = ms;
        h.failure.clear();
        // During a making the state stays, and Finish still joins the thread and serves those
        // waiting.
        if (h.state != State::Making)
            h.state = State::Made;
    }
    if (h.synth || h.state == State::Made) {
        // On this path whenMade is dropped uncalled; the caller goes on with synth itself.
        synth = h.synth;
        return true;
    }
    h.waiting.append(std::move(whenMade));
    if (h.state == State::Making)
        return false;
    h.state = State::Making;
    // Generation and maker are copied so that the thread never reads the Holder.
    const int generation = h.generation;
    Maker maker = h.maker;
    h.worker = std::thread([maker, generation] {
        QElapsedTimer clock;
        clock.start();
        QString reason;
        SynthPtr made;
        // An exception leaving a thread function would end the process, so it becomes the failure
        // reason.
        try {
            made = maker ? maker(&reason) : nullptr;
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
        if (!made && reason.isEmpty())
            reason = QStringLiteral("no synthesizer");
        const qint64 ms = clock.elapsed();
        Ruvududor::platform::Dispatcher::Post([generation, made, reason, ms] { Finish(generation, made, reason, ms); });
    });
    return false;
}

MidiSynth::SynthPtr MidiSynth::MakeFluidSynth(QString* reason)
{
    Ruvududor::desktop::FluidSynth::SetLogSink([](const QString& line) {
        Ruvududor::CalculatorLog().WriteWithTime(QStringLiteral("FluidSynth: {0}\r\n"), {line});
    });
    return Ruvududor::desktop::FluidSynth::Create(Ruvududor::platform::MidiSynth::SoundFontPath(), true, reason);
}

void MidiSynth::SetMaker(Maker maker)
{
    Holder& h = Shared();
    // The joined thread may already have posted its result; raising the generation makes Finish
    // ignore it.
    if (h.worker.joinable())
        h.worker.join();
    ++h.generation;
    h.state = State::NotMade;
    h.synth.reset();
    h.failure.clear();
    h.waiting.clear();
    h.maker = maker ? std::move(maker) : Maker(&MidiSynth::MakeFluidSynth);
}

} // namespace Chimewell
