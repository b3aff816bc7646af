// The MIDI seam refuses what lies outside 0..127 before any synthesizer
// sees it; FluidSynth is tried without an audio driver only.
#include "desktop/FluidSynth.h"
#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include "support/TestDoubles.h"

using namespace Ruvududor::platform;

namespace {

struct Message {
    const char* kind; // "on", "off", "program"
    int value;
    bool refused;
};

// Tests both sides of the allowed range: 0 and 127 pass, while -1, 128 and larger values are
// refused. The value is the key for notes and the program number for "program".
const Message messages[] = {
    {"on", 0, false},        {"on", 127, false},     {"on", 128, true},      {"on", 255, true},
    {"on", -1, true},        {"off", 60, false},     {"off", 132, true},     {"program", 0, false},
    {"program", 127, false}, {"program", 128, true}, {"program", 255, true}, {"program", -1, true},
};

// Notes go out with the fixed velocity 75, so that only the value of the message decides. A
// refusal leaves this function as an exception. Any kind other than "on" and "off" counts as a
// program change.
void Send(MidiSynth& synth, const Message& m)
{
    const QString kind = QString::fromLatin1(m.kind);
    if (kind == QLatin1String("on"))
        synth.NoteOn(m.value, 75);
    else if (kind == QLatin1String("off"))
        synth.NoteOff(m.value, 75);
    else
        synth.ProgramChange(m.value);
}

// Sets the sound font variable for one scope and puts the earlier state back at its end, so that
// no test changes what a later one sees.
class SoundFontEnv {
public:
    explicit SoundFontEnv(const QByteArray& value)
        : had(qEnvironmentVariableIsSet("RUVUDUDOR_SOUNDFONT")), old(qgetenv("RUVUDUDOR_SOUNDFONT"))
    {
        // A null array removes the variable, while an empty one that is not null would set it to
        // an empty text.
        if (value.isNull())
            qunsetenv("RUVUDUDOR_SOUNDFONT");
        else
            qputenv("RUVUDUDOR_SOUNDFONT", value);
    }
    ~SoundFontEnv()
    {
        if (had)
            qputenv("RUVUDUDOR_SOUNDFONT", old);
        else
            qunsetenv("RUVUDUDOR_SOUNDFONT");
    }

private:
    // Needed beside old so that a variable that was not set before is removed again and not left
    // behind empty.
    bool had;
    QByteArray old;
};

} // namespace

TEST(MidiSynth, TheSeamRefusesValuesOutside0To127AndSendsNothingForThem)
{
    RecordingMidiSynth synth;
    QStringList expected;
    // Only accepted messages are added to expected, so the comparison at the end also proves that
    // a refused one left no trace. "on" with 127 is recorded as "on 127 75", while "program" with
    // 127 has no velocity and becomes "program 127".
    for (const Message& m : messages) {
        if (m.refused) {
            EXPECT_THROW(Send(synth, m), MidiMessageRefused) << m.kind << " " << m.value;
        } else {
            EXPECT_NO_THROW(Send(synth, m)) << m.kind << " " << m.value;
            const QString kind = QString::fromLatin1(m.kind);
            expected.append(kind == QLatin1String("program") ? QStringLiteral("program %1").arg(m.value)
                                                             : QStringLiteral("%1 %2 75").arg(kind).arg(m.value));
        }
    }
    EXPECT_EQ(synth.Messages, expected);
    // The velocity has the same range as the key: 60 is a valid key, so it is the 128 that is
    // refused.
    EXPECT_THROW(synth.NoteOn(60, 128), MidiMessageRefused);
}

TEST(MidiSynth, SoundFontComesFromTheEnvironmentElseTheDebianDefault)
{
    {
        // Lives in a scope of its own, so the variable is restored before the second part removes
        // it.
        SoundFontEnv env("/somewhere/own.sf2");
        EXPECT_EQ(MidiSynth::SoundFontPath(), QStringLiteral("/somewhere/own.sf2"));
    }
    SoundFontEnv env(QByteArray{});
    const QString path = MidiSynth::SoundFontPath();
    // The default depends on what is installed. Without default-GM.sf2 the other path is returned,
    // whether or not that file exists, so the tests below check for the file before they use it.
    if (QFileInfo(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")).isFile())
        EXPECT_EQ(path, QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"));
    else
        EXPECT_EQ(path, QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"));
}

TEST(MidiSynth, FluidSynthWithoutSoundFontOrAudioDeviceIsNotMade)
{
    QString reason;
    // The false asks for a synthesizer without audio output, so the missing font is the only
    // reason left to fail.
    EXPECT_FALSE(Ruvududor::desktop::FluidSynth::Create(QStringLiteral("/no/such/font.sf2"), false, &reason));
    EXPECT_EQ(reason, QStringLiteral("no sound font at /no/such/font.sf2"));

    // The test binaries see no audio device, so an audio output is never opened.
    ASSERT_FALSE(HasAudioDevice());
    const QString font = MidiSynth::SoundFontPath();
    // Needs a real font, since otherwise the missing font could be the reason given and not the
    // missing device.
    if (QFileInfo(font).isFile()) {
        reason.clear();
        EXPECT_FALSE(Ruvududor::desktop::FluidSynth::Create(font, true, &reason));
        EXPECT_EQ(reason, QStringLiteral("no audio device"));
    }
}

TEST(MidiSynth, FluidSynthWithoutAudioDriverPlaysAndRefuses)
{
    const QString font = MidiSynth::SoundFontPath();
    if (!QFileInfo(font).isFile())
        GTEST_SKIP() << "no General MIDI sound font installed";
    QStringList logged;
    // The sink writes into the local list by reference, so it has to be taken away again before
    // the list is gone.
    Ruvududor::desktop::FluidSynth::SetLogSink([&logged](const QString& line) { logged.append(line); });
    QString reason;
    auto synth = Ruvududor::desktop::FluidSynth::Create(font, false, &reason);
    ASSERT_TRUE(synth) << reason.toStdString();
    for (const Message& m : messages) {
        if (m.refused)
            EXPECT_THROW(Send(*synth, m), MidiMessageRefused) << m.kind << " " << m.value;
        else
            EXPECT_NO_THROW(Send(*synth, m)) << m.kind << " " << m.value;
    }
    // The synthesizer goes first and the sink after it, so that lines logged while it shuts down
    // are still collected and checked below.
    synth.reset();
    Ruvududor::desktop::FluidSynth::SetLogSink({});
    for (const QString& line : logged)
        EXPECT_FALSE(line.startsWith(QStringLiteral("error")) || line.startsWith(QStringLiteral("panic")))
            << line.toStdString();
}
