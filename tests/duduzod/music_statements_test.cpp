// PLAY and BEEP through the note player, from program text: the note
// function runs during PLAY WAIT, and a run without sound is told so.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/music/MidiSynth.h"
#include "duduzod/music/MmlNotePlayer.h"
#include "duduzod/statements/SoundStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/MidiSynth.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include "support/TestDoubles.h"

using namespace DuDuzod;

namespace {

// Runs program text with the real note player and real waiting, in contrast to a scheduler stepped
// by hand. The player factory and the synthesizer maker are shared by the whole process, so SetUp
// puts both into a known state and TearDown undoes it.
class MusicStatementsTest : public Testing::EnUSTest {
protected:
    void SetUp() override
    {
        Testing::EnUSTest::SetUp();
        Chimewell::MidiSynth::SetMaker({});
        // Saved before Install sets the note player's factory; in the other order TearDown would
        // put the wrong one back.
        savedFactory = ProgramContext::Default().MakeNotePlayer;
        MmlNotePlayer::Install();
    }
    void TearDown() override
    {
        ProgramContext::Default().MakeNotePlayer = savedFactory;
        Chimewell::MidiSynth::SetMaker({});
        Testing::EnUSTest::TearDown();
    }

    // Compiles and runs the code to its end and returns the printed lines. The connections hold a
    // plain pointer to the local console, so the lines are read before it goes out of scope.
    QStringList Run(const QString& code)
    {
        TextConsole console;
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &console;
        auto program = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code).Program;
        program->RunAsync({}, false);
        return console.Lines();
    }

    NotePlayerFactory savedFactory;
};

} // namespace

TEST_F(MusicStatementsTest, TheNoteFunctionRunsForEachNoteDuringPlayWait)
{
    // The test and the maker share this synthesizer, so its messages can still be read after the
    // run.
    auto synth = std::make_shared<Ruvududor::platform::RecordingMidiSynth>();
    Chimewell::MidiSynth::SetMaker([synth](QString*) { return synth; });
    QElapsedTimer clock;
    clock.start();
    const QStringList lines =
        Run(QStringLiteral("FUNCTION N(k, p, d, t)\nPRINT k\nRETURN 0\n"
                           "PLAY ONNOTE \"N\"\nPLAY \"T240 L16 CDE\"\nPLAY WAIT\nPRINT \"done\"\n"));
    // The keys are printed by N, which runs while PLAY WAIT is waiting. If the calls were left
    // until the program ended, "done" would come first.
    EXPECT_EQ(lines, (QStringList{"60", "62", "64", "done"}));
    // At T240 a quarter lasts 250 ms and a sixteenth 62.5, so three notes take 187.5 ms. The bound
    // rounds each note down to 62, giving 186.
    EXPECT_GE(clock.elapsed(), 3 * 62); // the wait lasts the tune
    EXPECT_EQ(synth->Messages,
              (QStringList{"on 60 75", "off 60 75", "on 62 75", "off 62 75", "on 64 75", "off 64 75"}));
}

TEST_F(MusicStatementsTest, PlayAndBeepWarnWhenTheMusicCannotBeHeard)
{
    Chimewell::MidiSynth::SetMaker([](QString* reason) {
        *reason = QStringLiteral("no audio device");
        return nullptr;
    });
    const QStringList lines =
        Run(QStringLiteral("PLAY \"T240 L16 C\"\nPLAY \"T240 L32 D\"\nBEEP 0.0625, 0\nPLAY WAIT\nPRINT \"done\"\n"));
    // The two PLAY statements share one warning, and BEEP gets its own because the warning names
    // the statement.
    EXPECT_EQ(lines, (QStringList{"Warning: PLAY: no audio device, the music is not heard",
                                  "Warning: BEEP: no audio device, the music is not heard", "done"}));
}

TEST_F(MusicStatementsTest, EveryRunOfAProgramIsToldOnce)
{
    Chimewell::MidiSynth::SetMaker([](QString* reason) {
        *reason = QStringLiteral("no audio device");
        return nullptr;
    });
    TextConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    // The program is compiled once and run twice, so the second warning can come only from the new
    // run and not from a new program.
    auto program = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr,
                                                 QStringLiteral("PLAY \"T240 L32 C\"\nPLAY WAIT\nPLAY \"T240 L32 D\"\n"
                                                                "PLAY WAIT\n"))
                       .Program;
    program->RunAsync({}, false);
    program->RunAsync({}, false);
    const QString warning = QStringLiteral("Warning: PLAY: no audio device, the music is not heard");
    // Each run has two PLAY statements with a wait between them and still gives one line; two runs
    // give two.
    EXPECT_EQ(console.Lines(), (QStringList{warning, warning}));
}
