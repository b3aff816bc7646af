/*
 * Checks MIDI messages before they reach a synthesizer: the public methods test their values, then
 * call the protected Send hooks that an implementation supplies.
 */
#include "platform/MidiSynth.h"

#include <QFileInfo>

namespace Ruvududor::platform {

void MidiSynth::CheckRange(int value, const char* what)
{
    if (value < 0 || value > 127)
        throw MidiMessageRefused(std::string("MIDI ") + what + " " + std::to_string(value) + " is outside 0..127");
}

void MidiSynth::NoteOn(int key, int velocity)
{
    // Both values are checked before anything is sent, so a refused velocity starts no note.
    CheckRange(key, "key");
    CheckRange(velocity, "velocity");
    SendNoteOn(key, velocity);
}

void MidiSynth::NoteOff(int key, int velocity)
{
    CheckRange(key, "key");
    CheckRange(velocity, "velocity");
    SendNoteOff(key, velocity);
}

void MidiSynth::ProgramChange(int program)
{
    CheckRange(program, "program");
    SendProgramChange(program);
}

QString MidiSynth::SoundFontPath()
{
    // A path from the environment is returned without a look at the disk, and so is the last
    // fallback; a caller must expect a missing file.
    const QString chosen = qEnvironmentVariable("RUVUDUDOR_SOUNDFONT");
    if (!chosen.isEmpty())
        return chosen;
    const QString standard = QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2");
    if (QFileInfo(standard).isFile())
        return standard;
    return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

} // namespace Ruvududor::platform
