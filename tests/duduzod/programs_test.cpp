// Program tests: every NAME.bas of the program folder runs with a text console
// and must give NAME.expected: the console text, then "=> " and the result.
// An optional NAME.input holds INPUT answers, one per line.
#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/statements/SoundStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/NumberFormat.h"
#include "platform/SpeechSynth.h"
#include "support/ThreadStack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include "support/TestDoubles.h"

using namespace DuDuzod;

namespace {

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString ProgramFolder()
{
    const QString named = qEnvironmentVariable("DUDUZOD_PROGRAMS");
    if (!named.isEmpty())
        return named;
    // The shared test main always names the source tree.
    return qEnvironmentVariable("RVD_TEST_SOURCE_DIR") + QStringLiteral("/tests/programs");
}

// The run's console text and result, as NAME.expected holds them. With
// objects, the run-time objects are registered and the error list is new.
QString RunProgram(const QString& code, const QStringList& answers, bool objects = false)
{
    TextConsole console;
    console.Answers = answers;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    if (objects) {
        RunTracing::ClearErrors();
        RegisterRunTimeObjects(*connections, nullptr);
    }
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    for (const auto& error : compiled.Errors)
        console.Console(QStringLiteral("ERROR: line %1 error %2").arg(error.line).arg(error.message));
    Ruvududor::platform::CancellationTokenSource source;
    compiled.Program->RunAsync(source.Token(), false);
    QStringList lines = console.Lines();
    lines.append(QStringLiteral("=> ") + compiled.Program->GetRunResult().ToString());
    return lines.join(QLatin1Char('\n'));
}

// Runs every program of the folder and reports each one that differs.
void RunFolder(const QString& path, bool objects);

} // namespace

TEST(ProgramTests, EveryProgramGivesItsExpectedRun)
{
    RunFolder(ProgramFolder(), false);
}

TEST(duduzod_programs, ObjectPrograms)
{
    // The runner keeps its recording note player: no program here plays sound.
    const NotePlayerFactory notePlayer = ProgramContext::Default().MakeNotePlayer;
    InstallRunTimeLibrary();
    ProgramContext::Default().MakeNotePlayer = notePlayer;
    RunFolder(ProgramFolder() + QStringLiteral("/objects"), true);
    QvProgramRunContext::TracingFactory = nullptr;
}

TEST(duduzod_programs, ObjectErrorsStopOrGiveTheirValue)
{
    // A method that stops ends the run where it is, with its own text; one
    // that goes on gives its error as the value; only a method the object
    // lacks is a missing function.
    const NotePlayerFactory notePlayer = ProgramContext::Default().MakeNotePlayer;
    InstallRunTimeLibrary();
    ProgramContext::Default().MakeNotePlayer = notePlayer;
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    const struct {
        const char* code;
        const char* run;
    } cases[] = {
        {"System.SetInterval(\"f\", 19, 1)",
         "ERROR: Unable to evaluate CALL System.SetInterval(f, 19, 1) because SetInterval milliseconds argument is 19 "
         "but must be >= 20"},
        {"Screen.ClearLine(0)",
         "ERROR: Unable to evaluate CALL Screen.ClearLine(0) because ClearLine row argument is 0 but must be >= 1"},
        {"x = DateTime.GetNow(1)",
         "ERROR: Unable to evaluate LET x=DateTime.GetNow(1) because GetNow requires 0 args, not 1."},
        {"x = String.Escape(\"JSON\", 1)",
         "ERROR: Unable to evaluate LET x=String.Escape(JSON, 1) because Unknown Escape kind JSON"},
        {"x = System.Trace(5)",
         "ERROR: Unable to evaluate LET x=System.Trace(5) because Trace traceLevel argument is 5 but must be <= 1"},
        {"x = Screen.RequestRelease()\nPRINT x.ErrorCode", "1\nafter"},
        {"x = DateTime.Nosuch(1)", "Warning: Unable to find function DateTime.Nosuch\nafter"},
    };
    for (const auto& c : cases) {
        const QString lines = RunProgram(QString::fromUtf8(c.code) + QStringLiteral("\nPRINT \"after\"\n"), {}, true);
        const QString run = lines.section(QLatin1Char('\n'), 0, -2);
        EXPECT_EQ(run, QString::fromUtf8(c.run)) << c.code;
        // A stopped run's result is its error line.
        if (run.startsWith(QStringLiteral("ERROR: "))) {
            EXPECT_EQ(lines.section(QLatin1Char('\n'), -1), QStringLiteral("=> ") + run.mid(7)) << c.code;
        }
    }
    Ruvududor::platform::Culture::ResetCurrent();
    QvProgramRunContext::TracingFactory = nullptr;
}

namespace {

void RunFolder(const QString& path, bool objects)
{
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    auto speech = std::make_shared<Ruvududor::platform::RecordingSpeechSynth>();
    speech->Voices = {{QStringLiteral("Test Voice One"), QStringLiteral("en")},
                      {QStringLiteral("Test Voice Two"), QStringLiteral("de")}};
    Ruvududor::platform::SpeechSynth::SetCurrent(speech);

    const QDir folder(path);
    const QStringList programs = folder.entryList({QStringLiteral("*.bas")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(programs.isEmpty()) << "no programs in " << folder.path().toStdString();
    int failures = 0;
    for (const QString& name : programs) {
        const QString base = folder.filePath(QFileInfo(name).completeBaseName());
        const QString expected = ReadText(base + QStringLiteral(".expected")).trimmed();
        QStringList answers;
        const QString input = ReadText(base + QStringLiteral(".input"));
        if (!input.isEmpty())
            answers = input.split(QLatin1Char('\n'));
        const QString code = ReadText(folder.filePath(name));
        QString actual;
        const auto run = [&] { actual = RunProgram(code, answers, objects).trimmed(); };
#if defined(RVD_CHECKED_BUILD)
        // Checked builds have frames several times as large: a program
        // recursing to the full call depth needs more than a main thread's
        // stack. The run-time objects work on the main thread only.
        if (!objects)
            RunWithStack(run, 64 * 1024 * 1024);
        else
            run();
#else
        run();
#endif
        // Only the result line is checked when that is all the file holds.
        const bool resultOnly = expected.startsWith(QStringLiteral("=> ")) && !expected.contains(QLatin1Char('\n'));
        const QString compared = resultOnly ? actual.section(QLatin1Char('\n'), -1) : actual;
        if (compared != expected) {
            ++failures;
            const QStringList want = expected.split(QLatin1Char('\n'));
            const QStringList got = compared.split(QLatin1Char('\n'));
            qsizetype at = 0;
            while (at < want.size() && at < got.size() && want.at(at) == got.at(at))
                ++at;
            ADD_FAILURE() << name.toStdString() << ": line " << at + 1 << ": expected \""
                          << want.value(at).toStdString() << "\" got \"" << got.value(at).toStdString()
                          << "\"\n--- expected\n"
                          << expected.toStdString() << "\n--- actual\n"
                          << compared.toStdString();
        }
    }
    Ruvududor::platform::SpeechSynth::SetCurrent(nullptr);
    Ruvududor::platform::Culture::ResetCurrent();
    EXPECT_EQ(failures, 0) << failures << " of " << programs.size() << " programs differ";
}

} // namespace
