#pragma once
// The MIDI synthesizer of the desktop: FluidSynth with a General MIDI sound font.
#include "platform/MidiSynth.h"

#include <QString>
#include <functional>
#include <memory>

namespace Ruvududor::desktop {

class FluidSynth {
public:
    // Where FluidSynth's own messages go (the app's log); called from any thread.
    static void SetLogSink(std::function<void(const QString&)> sink);
    // FluidSynth with the sound font loaded and, withAudio, playing to the
    // sound device. Null, with the reason, when the sound font cannot be
    // loaded or (withAudio) there is no audio device. Takes a while (the
    // font is large): call it off the UI thread.
    static std::unique_ptr<platform::MidiSynth> Create(const QString& soundFont, bool withAudio, QString* reason);
};

} // namespace Ruvududor::desktop
