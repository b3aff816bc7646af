#pragma once
// The one synthesizer the whole application shares. It is made at first
// need on a worker thread (loading the sound font takes a while), once:
// a request that comes while it is being made waits for the same making.
#include "platform/MidiSynth.h"

#include <QString>
#include <functional>
#include <memory>

namespace Chimewell {

class MidiSynth {
public:
    using SynthPtr = std::shared_ptr<Ruvududor::platform::MidiSynth>;
    // Makes the synthesizer; null, with a reason, when it cannot.
    using Maker = std::function<SynthPtr(QString* reason)>;

    // The shared synthesizer; null until made, and when it could not be made.
    static SynthPtr MS();

    // A non-null ms becomes the shared synthesizer. Answers true when the
    // synthesizer is settled: synth is then the shared one, or null when
    // there is none (no audio device or sound font). Otherwise starts the
    // making, unless it is under way, and answers false: whenMade then runs
    // on the UI thread once the making has ended. Call on the UI thread.
    static bool GetSynthesizerAsync(const SynthPtr& ms, SynthPtr& synth, std::function<void()> whenMade);

    // Why there is no synthesizer ("" while there is one or none was tried).
    static QString FailureReason();

    // The making at first need; FluidSynth playing to the audio device
    // unless replaced (an empty maker: FluidSynth). FluidSynth's messages go
    // to the app's log. A new maker waits for a making under way, then
    // forgets the synthesizer made before, its failure and the waiting
    // requests: the next need makes one with the new maker.
    static void SetMaker(Maker maker);
    static SynthPtr MakeFluidSynth(QString* reason);
};

} // namespace Chimewell
