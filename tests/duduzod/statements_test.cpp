// Statements run from program text: BEEP's note text, PRINT spacing and
// positions, colours, INPUT, PAUSE length, PLAY's player and token, SPEAK's
// voice choice, and the statements' own texts.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/compiler/DuDuzodStatementAdapter.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/ConsoleStatements.h"
#include "duduzod/statements/DataStatements.h"
#include "duduzod/statements/SoundStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/graphics/ScreenColors.h"
#include "platform/NumberFormat.h"
#include "platform/Cancellation.h"
#include "platform/SpeechSynth.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include "support/TestDoubles.h"
#include "support/LanguageDoubles.h"

using namespace DuDuzod;

namespace {

// Records every PRINT call with its spacing and position.
class PrintRecorder : public TextConsole {
public:
    // One entry for each call, in the form spacing|text|row|column, with the spacing written as
    // its enum number. The texts printed here hold no percent markers, because the chained arg
    // calls would fill those in as well.
    QStringList Prints;
    void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) override
    {
        Prints.append(QStringLiteral("%1|%2|%3|%4").arg(static_cast<int>(pst)).arg(str).arg(row).arg(col));
        // The call still goes on to the base class, so that Lines(), which other tests read from
        // the same recorder, goes on working beside Prints.
        TextConsole::PrintAt(pst, str, row, col);
    }
};

// Compiles and runs a program in its constructor, so the results can be read as soon as the object
// exists. The connections hold a plain pointer to the console; since console is declared first it
// is destroyed last and outlives both the connections and the program.
struct ProgramRun {
    PrintRecorder console;
    std::shared_ptr<QvGlobalConnections> connections = std::make_shared<QvGlobalConnections>();
    std::shared_ptr<DuDuzodProgram> program;

    explicit ProgramRun(const QString& code, const QStringList& answers = {}, bool withConsole = true,
                        const ProgramContextPtr& context = nullptr)
    {
        // The answers have to be in place before the program runs, and that happens further down
        // in this same constructor.
        console.Answers = answers;
        if (withConsole)
            connections->DoConsole = &console;
        // Only the Program of the compile result is kept. It holds the context with the variables,
        // which is why Number and Text can still read them after the run.
        program = DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr, code).Program;
        program->RunAsync({}, false);
    }
    // The result is dereferenced at once, so ask only for variables that the program has given a
    // value, by assignment or INPUT.
    double Number(const char* name) { return program->QvContext().GetValue(QString::fromLatin1(name), 0)->AsDouble(); }
    QString Text(const char* name) { return program->QvContext().GetValue(QString::fromLatin1(name), 0)->AsString(); }
};

// A context of the test's own, starting from what the default holds (the compiler).
std::shared_ptr<ProgramContext> WithDefaults()
{
    // The hooks must be installed before the copy is made: the copy takes what the default holds
    // at that moment. Being a copy, it lets a test replace FindProgram, MakeNotePlayer or Compile
    // without touching the default that other tests use.
    DuDuzodCompiler::InstallHooks();
    return std::make_shared<ProgramContext>(ProgramContext::Default());
}

// A context whose note players are all the one given.
ProgramContextPtr PlayingOn(const std::shared_ptr<RecordingNotePlayer>& player)
{
    auto context = WithDefaults();
    // The factory ignores the token it is offered and hands out the same player each time, so what
    // the player records adds up over several runs on this context. The lambda's shared pointer
    // keeps the player alive as long as the context.
    context->MakeNotePlayer = [player](const Ruvududor::platform::CancellationToken&) { return player; };
    return context;
}

// Runs code in a package whose program "lib" holds lib; the console's lines.
QStringList RunWithLib(const QString& lib, const QString& code)
{
    // Only the address of this tag matters: it gives the package pointer a distinct value that is
    // not null. It must not be dereferenced as a package, and the empty deleter is needed because
    // static storage may not be freed.
    static int packageTag = 0;
    auto package = std::shared_ptr<QvPackage>(reinterpret_cast<QvPackage*>(&packageTag), [](QvPackage*) {});
    auto context = WithDefaults();
    // The library text is captured by value and so belongs to the look-up itself. The name is
    // compared exactly, case included, and any other name finds no program.
    context->FindProgram = [lib](QvPackage&, const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("lib"))
            return lib;
        return std::nullopt;
    };
    PrintRecorder console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    connections->Package = package;
    DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr, code).Program->RunAsync({}, false);
    return console.Lines();
}

using StatementsTest = DuDuzod::Testing::EnUSTest;

} // namespace

// Checks the translation of a duration in seconds and a pitch in semitones into note text first,
// and then that the BEEP statement sends that same text to the player.
TEST_F(StatementsTest, BeepNoteText)
{
    struct Case {
        double duration, pitch;
        const char* mml;
    };
    // At T240 a whole note lasts one second, so the length is 1 / duration: 0.5 gives 2 and 0.1
    // gives 10. It is held between 1 and 16, so 0.01 gives 16, while 2, 0 and -1 give 1. Pitch 0
    // is C in octave 4 and 12 semitones make an octave, rounding down: -1 is B in octave 3. The
    // octave is held between 0 and 8 and the note within it kept: 200 is 16 * 12 + 8, hence O8 G+,
    // and -100 is -9 * 12 + 8, hence O0 G+.
    const Case cases[] = {
        {0.25, 0, "T240 I81 O4 C4"},  {0.5, 12, "T240 I81 O5 C2"}, {2, 0, "T240 I81 O4 C1"},
        {0.01, 0, "T240 I81 O4 C16"}, {1, 13, "T240 I81 O5 C+1"},  {0.1, -1, "T240 I81 O3 B10"},
        {1, 1, "T240 I81 O4 C+1"},    {0, 0, "T240 I81 O4 C1"},    {-1, 200, "T240 I81 O8 G+1"},
        {1, -100, "T240 I81 O0 G+1"}, {1, 3, "T240 I81 O4 D+1"},   {1, 6, "T240 I81 O4 F+1"},
        {1, 10, "T240 I81 O4 A+1"},   {1, -2, "T240 I81 O3 A+1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Beep::MmlFor(c.duration, c.pitch), QString::fromLatin1(c.mml)) << c.duration << " " << c.pitch;

    auto player = std::make_shared<RecordingNotePlayer>();
    // BEEP without arguments must give the same text as duration 0.25 and pitch 0, the first row
    // of the table.
    ProgramRun run(QStringLiteral("BEEP\nBEEP 0.5, 12\n"), {}, true, PlayingOn(player));
    EXPECT_EQ(player->Added, (QStringList{QStringLiteral("T240 I81 O4 C4"), QStringLiteral("T240 I81 O5 C2")}));
    // The run's end stops BEEP's notes too.
    EXPECT_FALSE(run.program->QvContext().ProgramRunContext->BeepNotes.Source);
}

TEST_F(StatementsTest, PrintSpacingCarriesFromOnePrintToTheNext)
{
    // The leading number tells how an item joins what came before: 2 starts a plain PRINT, 3
    // follows a semicolon, 4 follows a comma and 1 comes with AT. A separator at the end of a
    // statement is carried over, so the 3 of the second PRINT arrives with spacing 3 and the 5
    // with spacing 4. Positions count from 1 in the program and from 0 at the console.
    ProgramRun run(QStringLiteral("PRINT 1;2;\nPRINT 3\nPRINT 4,\nPRINT 5\nPRINT AT 1,1 \"x\"\nPRINT AT 0,0 \"y\"\n"
                                  "PRINT \"A\\nB\"\n"));
    // AT 0,0 arrives as -1|-1, the same as no position at all, and only its spacing 1 tells the
    // two apart. The backslash and n inside the program's string reach the console as a real line
    // break.
    EXPECT_EQ(run.console.Prints, (QStringList{
                                      QStringLiteral("2|1|-1|-1"),
                                      QStringLiteral("3|2|-1|-1"),
                                      QStringLiteral("3|3|-1|-1"),
                                      QStringLiteral("2|4|-1|-1"),
                                      QStringLiteral("4|5|-1|-1"),
                                      QStringLiteral("1|x|0|0"),
                                      QStringLiteral("1|y|-1|-1"),
                                      QStringLiteral("2|A\nB|-1|-1"),
                                  }));
}

TEST_F(StatementsTest, ClsAndPaperColours)
{
    // PAPER takes a number or a colour name. Number 10 comes out as colour 2, which is 10 modulo
    // 8.
    ProgramRun run(QStringLiteral("PAPER 10\nPAPER \"BLACK\"\nCLS 1 7\nCLS\n"));
    // The expected names go through the same ToQColor conversion as the statements, so the test
    // fixes which colour is chosen and not its exact shade. HexArgb includes the alpha part, so
    // colours that differ only in transparency do not compare equal.
    const QString red = ToQColor(QvColor(2)).name(QColor::HexArgb);
    const QString black = ToQColor(QvColor(0)).name(QColor::HexArgb);
    const QString blue = ToQColor(QvColor(1)).name(QColor::HexArgb);
    const QString white = ToQColor(QvColor(7)).name(QColor::HexArgb);
    // The colour of a default QvColor is what the console receives where no colour was given: the
    // second colour of PAPER, and both colours of a bare CLS.
    const QString none = ToQColor(QvColor()).name(QColor::HexArgb);
    EXPECT_EQ(run.console.Clears, (QStringList{
                                      QStringLiteral("PAPER %1 %2").arg(red, none),
                                      QStringLiteral("PAPER %1 %2").arg(black, none),
                                      QStringLiteral("CLS %1 %2").arg(blue, white),
                                      QStringLiteral("CLS %1 %2").arg(none, none),
                                  }));
}

TEST_F(StatementsTest, InputReadsTextAndNumbers)
{
    // Each INPUT takes the next answer in order. The $ at the end of the name makes it text;
    // without it the answer is read as a number, with outer spaces and thousands separators
    // accepted, so " 1,234.5 " gives 1234.5. An answer that is no number gives NaN and the run
    // goes on. Reading the comma this way relies on the en-US fixture.
    ProgramRun run(QStringLiteral("INPUT a$\nINPUT n\nINPUT bad\n"),
                   {QStringLiteral("hello"), QStringLiteral(" 1,234.5 "), QStringLiteral("abc")});
    EXPECT_EQ(run.Text("a$"), QStringLiteral("hello"));
    EXPECT_EQ(run.Number("n"), 1234.5);
    EXPECT_TRUE(std::isnan(run.Number("bad")));
    // Without a prompt of its own, INPUT shows the name of its variable.
    EXPECT_EQ(run.console.Prompts, (QStringList{QStringLiteral("a$"), QStringLiteral("n"), QStringLiteral("bad")}));

    // With no console to ask, INPUT does not wait or fail: the text variable is empty and the
    // number is NaN.
    ProgramRun silent(QStringLiteral("INPUT a$\nINPUT n\n"), {}, false);
    EXPECT_EQ(silent.Text("a$"), QString());
    EXPECT_TRUE(std::isnan(silent.Number("n")));
}

TEST_F(StatementsTest, PauseLength)
{
    // The argument counts sixtieths of a second and the result is rounded to whole milliseconds: 1
    // gives 16.67, hence 17, and 3 gives exactly 50.
    EXPECT_EQ(Pause::TotalMilliseconds(1), 17);
    EXPECT_EQ(Pause::TotalMilliseconds(3), 50);
    EXPECT_EQ(Pause::TotalMilliseconds(60), 1000);
    EXPECT_EQ(Pause::TotalMilliseconds(0), 0);
    // NaN passes through instead of turning into a length. It needs isnan, since NaN is not equal
    // even to itself.
    EXPECT_TRUE(std::isnan(Pause::TotalMilliseconds(std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(StatementsTest, PlayKindsAndTheRunEnd)
{
    auto player = std::make_shared<RecordingNotePlayer>();
    {
        // PLAY STOP comes first to show that it does no harm when nothing is playing. Neither it
        // nor ONNOTE adds notes, so "CDE" is the only text recorded, while ONNOTE hands its
        // function name to the player.
        ProgramRun run(QStringLiteral("PLAY STOP\nPLAY \"CDE\"\nPLAY ONNOTE \"Tick\"\n"), {}, true, PlayingOn(player));
        EXPECT_EQ(player->Added, QStringList{QStringLiteral("CDE")});
        EXPECT_EQ(player->FunctionName, QStringLiteral("Tick"));
        // Cancelled and dropped when the run ended.
        EXPECT_FALSE(run.program->QvContext().ProgramRunContext->PlayNotes.Source);
    }
    // The player will report that it is still playing for three polls. Finding the count at 0
    // afterwards shows that PLAY WAIT went on asking until the music was over.
    player->PlayingPolls = 3;
    ProgramRun wait(QStringLiteral("PLAY \"C\"\nPLAY WAIT\nPRINT \"played\"\n"), {}, true, PlayingOn(player));
    EXPECT_EQ(player->PlayingPolls, 0);
    // The trace counts one finished wait, so PLAY WAIT was completed and not merely entered.
    EXPECT_EQ(wait.program->QvContext().ProgramRunContext->Tracing->CurrCount.NPlayWait.End, 1);
    // A second run of the same program plays under a new token.
    const int tokens = player->TokensSet;
    wait.program->RunAsync({}, false);
    EXPECT_EQ(player->TokensSet, tokens + 1);
}

TEST_F(StatementsTest, SpeakKeepsItsVoiceUntilAnExactName)
{
    auto speech = std::make_shared<Ruvududor::platform::RecordingSpeechSynth>();
    speech->Voices = {{QStringLiteral("Alpha Voice"), QString()}, {QStringLiteral("Beta Voice"), QString()}};
    // The current synthesizer is shared by the whole process, and it has to be in place before a
    // SPEAK runs. It is taken out again at the end of the test.
    Ruvududor::platform::SpeechSynth::SetCurrent(speech);
    DuDuzodStatementAdapter adapter;
    const auto lines = adapter.Parse(QStringLiteral("SPEAK VOICE v$ \"hi\"\n"));
    // One Speak object serves all three runs below, because the chosen voice is remembered from
    // one run of the statement to the next. A freshly parsed statement for each name would not
    // show that.
    auto speak = std::dynamic_pointer_cast<Speak>(lines.at(0)->Statement);
    ASSERT_TRUE(speak);
    QvRunContext context;
    // "Alpha" is not a full name but still gets Alpha Voice on the first run. "Beta" is not a full
    // name either, and now the voice already in use stays. Only "Beta Voice", an exact match,
    // brings the change.
    for (const char* voice : {"Alpha", "Beta", "Beta Voice"}) {
        context.Set(QStringLiteral("v$"), std::make_shared<QvValue>(QString::fromLatin1(voice)));
        speak->RunAsync(context);
    }
    EXPECT_EQ(speech->Spoken, (QStringList{QStringLiteral("Alpha Voice|hi"), QStringLiteral("Alpha Voice|hi"),
                                           QStringLiteral("Beta Voice|hi")}));

    // Without an audio device the run is told and goes on.
    speech->HasAudio = false;
    ProgramRun run(QStringLiteral("SPEAK \"x\"\nPRINT \"on\"\n"));
    EXPECT_EQ(
        run.console.Lines(),
        (QStringList{QStringLiteral("Warning: SPEAK: no audio device, the text is not heard"), QStringLiteral("on")}));
    // Removes the recorder, so that tests run later in this process do not speak into it.
    Ruvududor::platform::SpeechSynth::SetCurrent(nullptr);
}

TEST_F(StatementsTest, StatementTexts)
{
    DuDuzodStatementAdapter adapter;
    // These texts are more than a debugging aid, since the message of a failed statement quotes
    // them after "Unable to evaluate".
    const auto lines = adapter.Parse(QStringLiteral(
        "x(1,2) = y\n100 GOTO 20\nGOSUB 30\nGLOBAL a, b, c\nFOREVER\nFOREVER STOP\nDIM A()\nDIM B(3)\n"
        "PAUSE 3\nRAND 7\nINPUT p, q\nPLAY \"C\"\nFOR i = 1 TO 2\nNEXT i\nCALL f(1)\nIF 1 THEN\nELSE\nEND IF\n"
        "STOP 5\nPRINT 1\nCONSOLE 1\nSPEAK LIST VOICES\nREM hi\n"));
    QStringList texts;
    for (const auto& line : lines)
        texts.append(line->ToString());
    // The texts are not a faithful copy of the source. LET is added and spaces around the equals
    // sign go, a bare FOREVER reads as FOREVER Wait, INPUT names only its first variable, and
    // STOP, PRINT and CONSOLE drop their arguments. REM keeps the space before its remark, which
    // gives two in a row.
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("LET x(1,2)=y"), QStringLiteral("100 GOTO 20"),
                         QStringLiteral("GOSUB 30"),     QStringLiteral("GLOBAL a, b, c"),
                         QStringLiteral("FOREVER Wait"), QStringLiteral("FOREVER Stop"),
                         QStringLiteral("DIM A()"),      QStringLiteral("DIM B(3)"),
                         QStringLiteral("PAUSE 3"),      QStringLiteral("RAND 7"),
                         QStringLiteral("INPUT p"),      QStringLiteral("PLAY C"),
                         QStringLiteral("FOR i"),        QStringLiteral("NEXT i"),
                         QStringLiteral("CALL f(1)"),    QStringLiteral("IF () THEN "),
                         QStringLiteral("ELSE"),         QStringLiteral("END IF"),
                         QStringLiteral("STOP"),         QStringLiteral("PRINT"),
                         QStringLiteral("CONSOLE"),      QStringLiteral("SPEAK LIST VOICES"),
                         QStringLiteral("REM  hi"),
                     }));
}

TEST_F(StatementsTest, ImportFunctionsFromAProgramOfThePackage)
{
    // The package itself is only passed through to the library's look-up.
    static int packageTag = 0;
    auto package = std::shared_ptr<QvPackage>(reinterpret_cast<QvPackage*>(&packageTag), [](QvPackage*) {});
    QStringList lookedUp;
    auto context = WithDefaults();
    // The look-up captures the test's locals by reference, so the context may only be used while
    // this test is running. It records each name before comparing it, so failed look-ups are
    // listed too.
    context->FindProgram = [&](QvPackage& p, const QString& name) -> std::optional<QString> {
        EXPECT_EQ(&p, package.get());
        lookedUp.append(name);
        // The library holds only functions and nothing to run at its top level, which is why its
        // summary reports 0 statements.
        if (name == QLatin1String("lib"))
            return QStringLiteral("FUNCTION F(x)\nRETURN x * 10\nFUNCTION G(y)\nRETURN y + 1\n");
        return std::nullopt;
    };

    PrintRecorder console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    connections->Package = package;
    // The program has an F of its own that returns 0. The import replaces it, so F(2) prints 20,
    // and it adds G, so G(1) prints 2.
    auto program =
        DuDuzodCompiler::CompileAsync(
            context, connections, nullptr, nullptr,
            QStringLiteral("FUNCTION F(x)\nRETURN 0\nIMPORT FUNCTIONS FROM \"lib\"\nPRINT F(2)\nPRINT G(1)\n"))
            .Program;
    program->RunAsync({}, false);
    // The imported program's compile summary goes to the run's console.
    EXPECT_EQ(console.Lines(),
              (QStringList{QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("20"), QStringLiteral("2")}));

    // Names are exact: "Lib" is not "lib", and the run ends with the reason.
    auto missing = DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr,
                                                 QStringLiteral("IMPORT FUNCTIONS FROM \"Lib\"\nPRINT \"never\"\n"))
                       .Program;
    missing->RunAsync({}, false);
    // The reason for the failure becomes the run's result, so a caller can read it without looking
    // at the console.
    EXPECT_EQ(missing->GetRunResult().ToString(),
              QStringLiteral(
                  "Unable to evaluate IMPORT FUNCTIONS FROM Lib because the package has no program named \"Lib\""));
    // Each import asks the package once, with the name spelled just as the program has it.
    EXPECT_EQ(lookedUp, (QStringList{QStringLiteral("lib"), QStringLiteral("Lib")}));
}

// UseLib(1) runs the import and returns F(1) = 10. UseLib(2) skips the IF, yet F(2) = 20 still
// works, so the import belongs to the function and not to a single call. At the top level F stays
// unknown: F(3) prints a warning and then NaN.
TEST_F(StatementsTest, ImportInAFunctionBodyStaysWithTheFunction)
{
    // Only the first call imports; the second still finds F, the program does not.
    EXPECT_EQ(RunWithLib(QStringLiteral("FUNCTION F(x)\nRETURN x * 10\n"),
                         QStringLiteral("FUNCTION UseLib(n)\nIF n = 1 THEN\n"
                                        "IMPORT FUNCTIONS FROM \"lib\"\nEND IF\n"
                                        "RETURN F(n)\nPRINT UseLib(1)\nPRINT UseLib(2)\n"
                                        "PRINT F(3)\n")),
              (QStringList{QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("10"), QStringLiteral("20"),
                           QStringLiteral("Warning: Unable to find function F"), QStringLiteral("NaN")}));
}

// In the loop Sum(3) = 6 and Sum(4) = 10, and the program's own i still prints as 1 and 2 although
// Sum counts with an i as well. The unset name adds nothing. Tally declares total GLOBAL and so
// raises the program's 100 to 105, which the last Sum leaves alone. After the loop i is 3, one
// step past its limit.
TEST_F(StatementsTest, ImportedFunctionsKeepTheirOwnNames)
{
    // The imported body was compiled apart from the program; its names are
    // still its call's own, or the program's where it says GLOBAL.
    EXPECT_EQ(
        RunWithLib(QStringLiteral("FUNCTION Sum(n)\ntotal = 0\nFOR i = 1 TO n\ntotal = total + i\nNEXT i\n"
                                  "RETURN total + unset\nFUNCTION Tally(k)\nGLOBAL total\ntotal = total + k\n"
                                  "RETURN total\n"),
                   QStringLiteral("IMPORT FUNCTIONS FROM \"lib\"\ntotal = 100\n"
                                  "FOR i = 1 TO 2\nPRINT Sum(i + 2); \" \"; i\n"
                                  "NEXT i\nPRINT Tally(5)\nPRINT Sum(4)\n"
                                  "PRINT total; \" \"; i\n")),
        (QStringList{QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("6 1"), QStringLiteral("10 2"),
                     QStringLiteral("105"), QStringLiteral("10"), QStringLiteral("105 3")}));
}

// In round 1 the list's own methods answer: Get(1) is 5, and Add(1) makes the list two long before
// the import. In round 2 the imported Get(1) gives 91, so s = 5 + 91 = 96, and the imported Add
// only prints, which leaves Count at 2.
TEST_F(StatementsTest, ImportedFunctionNamedLikeAListMethodTakesLaterCalls)
{
    // Call sites that found the list's own method before the import find
    // the imported FUNCTION after it, in statements and in expressions.
    EXPECT_EQ(RunWithLib(QStringLiteral("FUNCTION l.Get(i)\nRETURN 90 + i\nFUNCTION l.Add(x)\nPRINT \"imported \"; x\n"
                                        "RETURN x\n"),
                         QStringLiteral("DIM l()\nl.Add(5)\nFOR i = 1 TO 2\n"
                                        "s = s + l.Get(1)\nPRINT l.Get(1)\nl.Add(i)\n"
                                        "IF i = 1 THEN\nIMPORT FUNCTIONS FROM \"lib\"\n"
                                        "END IF\nNEXT i\nPRINT s; \" \"; l.Count\n")),
              (QStringList{QStringLiteral("5"), QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("91"),
                           QStringLiteral("imported 2"), QStringLiteral("96 2")}));
}

// Round 1 uses the program's F: s = 1, t = 1 and 1 + 1 * 2 = 3. After the import, round 2 has F(2)
// = 20, so s = 21, t = 20 and 1 + 20 * 2 = 41. Round 3 has F(3) = 30, which gives 51, 30 and 61.
TEST_F(StatementsTest, CallsInOperandsFindTheFunctionAnImportBroughtIn)
{
    // Each call site kept the FUNCTION it found; after the import it calls
    // the imported one, in an operand, as a line's value and in PRINT.
    EXPECT_EQ(RunWithLib(QStringLiteral("FUNCTION F(x)\nRETURN x * 10\n"),
                         QStringLiteral("FUNCTION F(x)\nRETURN x\ns = 0\nFOR i = 1 TO 3\ns = s + F(i)\nt = F(i)\n"
                                        "PRINT s; \" \"; t; \" \"; 1 + F(i) * 2\nIF i = 1 THEN\n"
                                        "IMPORT FUNCTIONS FROM \"lib\"\nEND IF\nNEXT i\n")),
              (QStringList{QStringLiteral("1 1 3"), QStringLiteral("PARSE: 0 errors 0 statements"),
                           QStringLiteral("21 20 41"), QStringLiteral("51 30 61")}));
}

TEST_F(StatementsTest, OversizedArraysAndTextsEndTheRunWithAMessage)
{
    // Each would otherwise take all the memory of the machine.
    const struct {
        const char* code;
        // The run's result is either the value given to STOP or the reason the run ended. A
        // statement that is refused ends the run before its STOP 1, so a limit that did not work
        // would show up here as 1. In the text case the length doubles from 2: round 25 makes
        // 67108864 characters, and round 26 would make 134217728, over the limit. Count gives the
        // rows only, hence 1000 for a million cells.
        const char* result;
    } cases[] = {
        {"DIM a(2000000000)\nSTOP 1\n",
         "Unable to evaluate DIM a(2000000000) because an array may hold at most 10000000 elements"},
        {"DIM m(3, 2000000000)\nSTOP 1\n",
         "Unable to evaluate DIM m(3) because an array may hold at most 10000000 elements"},
        {"s$ = \"ab\"\nFOR i = 1 TO 40\ns$ = s$ + s$\nNEXT i\nSTOP 1\n",
         "Unable to evaluate LET s$=s$+s$ because a text may hold at most 100000000 characters"},
        {"DIM ok(1000, 1000)\nSTOP ok.Count\n", "1000"},
        // Rows count even with no cells; a size is a whole number in range.
        {"DIM m(10000000, 0)\nSTOP 1\n",
         "Unable to evaluate DIM m(10000000) because an array may hold at most 10000000 elements"},
        {"DIM m(10000000, 1E15)\nSTOP 1\n",
         "Unable to evaluate DIM m(10000000) because an array may hold at most 10000000 elements"},
        {"DIM m(1E15)\nSTOP 1\n",
         "Unable to evaluate DIM m(1E+15) because an array may hold at most 10000000 elements"},
        {"DIM m(-1)\nSTOP 1\n", "Unable to evaluate DIM m(-1) because an array may hold at most 10000000 elements"},
        {"DIM m(2.5)\nSTOP 1\n", "Unable to evaluate DIM m(2.5) because an array may hold at most 10000000 elements"},
        {"DIM m(0 / 0)\nSTOP 1\n", "Unable to evaluate DIM m(0/0) because an array may hold at most 10000000 elements"},
        {"DIM m(3, 0)\nSTOP m.Count\n", "3"},
    };
    // Each case gets a console, context and program run of its own, so a refused statement leaves
    // nothing behind for the next case.
    for (const auto& c : cases) {
        ProgramRun run(QString::fromUtf8(c.code));
        EXPECT_EQ(run.program->GetRunResult().ToString(), QString::fromUtf8(c.result)) << c.code;
    }
}

TEST_F(StatementsTest, ElementWritesLeaveAHeldValueAlone)
{
    ProgramRun run(QStringLiteral("DIM m(2, 2)\nDIM a(2)\nm(1, 1) = 5\na(1) = 5\n"));
    QvRunContext& context = run.program->QvContext();
    // Returns a reference into the live array, so every call shows the entries as they are at that
    // moment. A matrix is an array of row arrays, and index 1 in the program is index 0 here.
    const auto cells = [&](const char* name) -> QList<QvValuePtr>& {
        return context.GetValue(QString::fromLatin1(name), 0)->AsArray()->data();
    };
    // Held elsewhere, as an object's property or a callback's argument may be.
    const QvValuePtr heldCell = cells("m")[0]->AsArray()->data()[0];
    // Copying the pointer shares the value object with the array. A write that changed the object
    // in place would therefore show through this copy.
    const QvValuePtr heldEntry = cells("a")[0];
    for (const char* name : {"m", "a"}) {
        // A null second index makes the target an element of a plain array; with both indexes
        // given it is a cell of a matrix.
        auto target = std::make_shared<VariableArrayValue>(QString::fromLatin1(name), Testing::N(1),
                                                           name[0] == 'm' ? Testing::N(1) : nullptr);
        Let(target, Testing::N(7)).RunAsync(context);
    }
    // Both held values are still 5, because LET puts a new value object in the slot and leaves the
    // old one as it was.
    EXPECT_EQ(heldCell->AsDouble(), 5);
    EXPECT_EQ(heldEntry->AsDouble(), 5);
    EXPECT_EQ(cells("m")[0]->AsArray()->data()[0]->AsDouble(), 7);
    EXPECT_EQ(cells("a")[0]->AsDouble(), 7);
    // The run's result is a value of its own: filling the array leaves it.
    cells("a")[0]->SetAsDouble(1);
    // The loop's last write was to the array a, so LastAssignment is 7. The line above changes the
    // array's entry in place, and the 7 survives only because the result is a separate object.
    EXPECT_EQ(context.LastAssignment->AsDouble(), 7);
}

TEST_F(StatementsTest, StopDuringPauseEndsTheRunBeforeTheNextStatement)
{
    PrintRecorder console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    // PAUSE 1500 lasts 25 seconds, far beyond the limit checked below, so a pause that ignored the
    // cancellation could not pass.
    auto program =
        DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, QStringLiteral("PAUSE 1500\nPRINT \"next\"\n"))
            .Program;
    Ruvududor::platform::CancellationTokenSource source;
    // The timer fires while RunAsync sits in its PAUSE, which has to keep handling events for this
    // to work. The source is captured by reference and is still alive then, since RunAsync has not
    // yet returned.
    QTimer::singleShot(50, [&source] { source.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    program->RunAsync(source.Token(), false);
    // The limit is generous for slow machines but still well below the full pause.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(console.Lines().contains(QStringLiteral("next")));
}

TEST_F(StatementsTest, TwoRunsAtOnceKeepTheirOwnMusicAndForeverStop)
{
    // A second program runs and ends while the first waits in its PAUSE:
    // the first's notes play on, its FOREVER STOP still ends its FOREVER WAIT.
    auto context = WithDefaults();
    QList<std::shared_ptr<RecordingNotePlayer>> players;
    QList<Ruvududor::platform::CancellationToken> tokens;
    // Every request gets a new player and its token is kept at the same index, so the two runs can
    // be told apart afterwards.
    context->MakeNotePlayer = [&](const Ruvududor::platform::CancellationToken& token) {
        players.append(std::make_shared<RecordingNotePlayer>());
        tokens.append(token);
        return players.last();
    };
    PrintRecorder console, secondConsole;
    const auto compile = [&](PrintRecorder& to, const QString& code) {
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &to;
        return DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr, code).Program;
    };
    // PAUSE 6 lasts 100 ms, long enough for the 20 ms timer below to start the second program in
    // the middle of it. FOREVER STOP comes before FOREVER WAIT, so the first run must remember its
    // own stop across the second run, or it would wait on.
    auto first = compile(console, QStringLiteral("PLAY \"C\"\nFOREVER STOP\nPAUSE 6\nFOREVER WAIT\nPRINT \"first\"\n"));
    auto second = compile(secondConsole, QStringLiteral("PLAY \"D\"\nFOREVER STOP\nPRINT \"second\"\n"));
    bool firstPlaysOn = false;
    QTimer::singleShot(20, [&] {
        second->RunAsync({}, false);
        // This has to be read here, between the end of the second run and the end of the first,
        // because the first token is cancelled once its own run is over.
        firstPlaysOn = !tokens.isEmpty() && !tokens.first().IsCancellationRequested();
    });
    // Should the first run wait for ever, it is stopped and the test fails.
    Ruvududor::platform::CancellationTokenSource safety;
    QTimer::singleShot(3000, [&safety] { safety.Cancel(); });
    first->RunAsync(safety.Token(), false);
    EXPECT_TRUE(firstPlaysOn);
    EXPECT_EQ(console.Lines(), QStringList{QStringLiteral("first")});
    EXPECT_EQ(secondConsole.Lines(), QStringList{QStringLiteral("second")});
    // An assertion and not an expectation, because the lines below index both players.
    ASSERT_EQ(players.size(), 2);
    EXPECT_EQ(players.at(0)->Added, QStringList{QStringLiteral("C")});
    EXPECT_EQ(players.at(1)->Added, QStringList{QStringLiteral("D")});
    EXPECT_TRUE(tokens.first().IsCancellationRequested()); // once its own run ended
}

TEST_F(StatementsTest, ARunInsideAnotherRunsCallKeepsBothCallsApart)
{
    // A second program runs its own calls (one ends in an error) while the
    // first waits in a PAUSE deep inside FUNCTIONs: each gets its own
    // parameters and results, and the first's calls afterwards still do.
    auto context = WithDefaults();
    PrintRecorder console, secondConsole;
    const auto compile = [&](PrintRecorder& to, const QString& code) {
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &to;
        return DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr, code).Program;
    };
    // The pause happens at n = 0, when w(3), w(2), w(1) and w(0) are all still open. The result is
    // 100 + 1 + 2 + 3 = 106, and the next line adds 103 and 101 to get 204, using calls made after
    // the second program has finished.
    auto first = compile(console, QStringLiteral("FUNCTION w(n)\nIF n = 0 THEN PAUSE 6\nIF n = 0 THEN RETURN 100\n"
                                                 "RETURN n + w(n - 1)\n\n"
                                                 "PRINT w(3)\nPRINT w(2) + w(1)\n"));
    // f(4, 10) adds 40 + 30 + 20 + 10 = 100. After that bad fails at DIM q(-1) in the middle of a
    // call, so this run ends without an orderly RETURN while the first program's calls are still
    // open.
    auto second = compile(secondConsole, QStringLiteral("FUNCTION f(a, b)\nIF a > 0 THEN RETURN a * b + f(a - 1, b)\n"
                                                        "RETURN 0\n\nFUNCTION bad(x)\nDIM q(-1)\nRETURN x\n\n"
                                                        "PRINT f(4, 10)\nPRINT bad(2)\n"));
    QTimer::singleShot(20, [&] { second->RunAsync({}, false); });
    first->RunAsync({}, false);
    EXPECT_EQ(console.Lines(), (QStringList{QStringLiteral("106"), QStringLiteral("204")}));
    ASSERT_FALSE(secondConsole.Lines().isEmpty());
    EXPECT_EQ(secondConsole.Lines().first(), QStringLiteral("100"));
    // The second program once more, with nothing around it.
    PrintRecorder again;
    // The inner g(5) gives 10 and the outer call 20, so one call's result serves as the parameter
    // of another even after the failed call before.
    auto third = compile(again, QStringLiteral("FUNCTION g(a)\nRETURN a * 2\n\nPRINT g(g(5))\n"));
    third->RunAsync({}, false);
    EXPECT_EQ(again.Lines(), QStringList{QStringLiteral("20")});
}

TEST_F(StatementsTest, ImportAndValInsideARunUseThatRunsContext)
{
    // Two programs of different contexts import "lib" from their own
    // package look-up, one during the other's run; the default look-up is
    // never asked, and VAL compiles under the run's context too.
    static int packageTag = 0;
    auto package = std::shared_ptr<QvPackage>(reinterpret_cast<QvPackage*>(&packageTag), [](QvPackage*) {});
    // Builds a context whose look-up answers any name with an F made from the given body, so the
    // value F returns reveals which context was used.
    const auto libOf = [](const QString& body) {
        auto context = WithDefaults();
        context->FindProgram = [body](QvPackage&, const QString&) -> std::optional<QString> {
            return QStringLiteral("FUNCTION F(x)\nRETURN ") + body + QStringLiteral("\n");
        };
        return context;
    };
    int defaultAsked = 0;
    // The default context is shared by the whole process, so its look-up is kept here and put back
    // once both runs are over.
    const auto savedFinder = ProgramContext::Default().FindProgram;
    // Contexts made from now on copy this counting look-up, but libOf replaces it in each of them.
    // A count above 0 would mean that an import went to the default itself.
    ProgramContext::Default().FindProgram = [&](QvPackage&, const QString&) -> std::optional<QString> {
        ++defaultAsked;
        return std::nullopt;
    };
    const auto run = [&](const ProgramContextPtr& context, const QString& code, PrintRecorder& console) {
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &console;
        connections->Package = package;
        auto program = DuDuzodCompiler::CompileAsync(context, connections, nullptr, nullptr, code).Program;
        program->RunAsync({}, false);
        return program;
    };
    PrintRecorder inner, outer;
    // The second import takes place during the outer program's PAUSE 6, after the outer import and
    // before its calls. If the two shared functions, the outer F(2) would print 3 and not 20.
    QTimer::singleShot(20, [&] {
        run(libOf(QStringLiteral("x + 1")), QStringLiteral("IMPORT FUNCTIONS FROM \"lib\"\nPRINT F(2)\n"), inner);
    });
    // VAL has to find the outer program's imported F as well: F(3) + 1 is 3 * 10 + 1 = 31.
    run(libOf(QStringLiteral("x * 10")),
        QStringLiteral("IMPORT FUNCTIONS FROM \"lib\"\nPAUSE 6\nPRINT F(2)\nPRINT VAL(\"F(3) + 1\")\n"), outer);
    ProgramContext::Default().FindProgram = savedFinder;
    EXPECT_EQ(inner.Lines(), (QStringList{QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("3")}));
    EXPECT_EQ(outer.Lines(), (QStringList{QStringLiteral("PARSE: 0 errors 0 statements"), QStringLiteral("20"),
                                          QStringLiteral("31")}));
    EXPECT_EQ(defaultAsked, 0);

    // A context that cannot compile leaves VAL without a compiler, whatever the default holds.
    auto without = WithDefaults();
    // Only this copy loses its compiler; the default still has one, so VAL could succeed only by
    // going to the default. Instead it warns, gives NaN and lets the run go on to the PRINT.
    without->Compile = nullptr;
    PrintRecorder none;
    run(without, QStringLiteral("x = VAL(\"1 + 2\")\nPRINT x\n"), none);
    EXPECT_EQ(none.Lines(), (QStringList{QStringLiteral("Warning: VAL failed with no compiler is available"),
                                         QStringLiteral("NaN")}));
}
