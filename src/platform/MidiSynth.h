#pragma once
// A MIDI synthesizer on channel 0: note on, note off and program change.
// The seam refuses keys, velocities and programs outside 0..127 itself, so
// every implementation refuses the same messages. FluidSynth with a General
// MIDI sound font does the playing (desktop/FluidSynth.h); tests put a
// recording double in its place.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Ruvududor::platform {

// A message with a value outside 0..127.
class MidiMessageRefused : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class MidiSynth {
public:
    virtual ~MidiSynth() = default;

    // Each throws MidiMessageRefused for a value outside 0..127 and then
    // sends nothing.
    void NoteOn(int key, int velocity);
    void NoteOff(int key, int velocity);
    void ProgramChange(int program);
    // Throws MidiMessageRefused when value lies outside 0..127.
    static void CheckRange(int value, const char* what);

    // The sound font: $RUVUDUDOR_SOUNDFONT when set, else Debian's General
    // MIDI default, else FluidR3_GM.sf2 beside it.
    static QString SoundFontPath();

protected:
    virtual void SendNoteOn(int key, int velocity) = 0;
    virtual void SendNoteOff(int key, int velocity) = 0;
    virtual void SendProgramChange(int program) = 0;
};

} // namespace Ruvududor::platform
