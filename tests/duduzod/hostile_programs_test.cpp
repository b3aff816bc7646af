// Programs a hostile user might write: each shape far past the depth or
// length that once broke the process must end with a message, and the
// process must live on. The compile and run take place on a thread with a
// 1 MB stack (more in checked builds), so the limits are shown to hold on a
// small stack too.
#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/NumberFormat.h"
#include "support/ThreadStack.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>

using namespace DuDuzod;

namespace {

QString Repeat(const char* text, int count)
{
    return QString::fromUtf8(text).repeated(count);
}

// Console lines and the result, as the program runner shows them.
QString RunText(const QString& code)
{
    TextConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    for (const auto& error : compiled.Errors)
        console.Console(QStringLiteral("ERROR: line %1 error %2").arg(error.line).arg(error.message));
    Ruvududor::platform::CancellationTokenSource source;
    compiled.Program->RunAsync(source.Token(), false);
    QStringList lines = console.Lines();
    lines.append(QStringLiteral("=> ") + compiled.Program->GetRunResult().ToString());
    // The console lives on this thread's stack; nothing may write to it later.
    connections->DoConsole = nullptr;
    return lines.join(QLatin1Char('\n'));
}

#if defined(RVD_CHECKED_BUILD)
constexpr std::size_t SmallStack = 4 * 1024 * 1024; // checked builds have far larger frames
#else
constexpr std::size_t SmallStack = 1024 * 1024;
#endif

void OnSmallStack(const std::function<void()>& work, std::size_t stackBytes = SmallStack)
{
    RunWithStack(work, stackBytes);
}

class HostilePrograms : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }
};

} // namespace

TEST_F(HostilePrograms, EachShapeEndsWithAMessage)
{
    struct Case {
        const char* name;
        QString code;
        const char* message; // a line of the output holds this
    };
    const QString sum = QStringLiteral("x = 1") + Repeat("+1", 90000) + QStringLiteral("\nPRINT x\n");
    const QString power = QStringLiteral("x = 1") + Repeat("**1", 60000) + QStringLiteral("\nPRINT x\n");
    const Case cases[] = {
        {"parentheses", "x = " + Repeat("(", 25000) + "1" + Repeat(")", 25000), "expression nested too deeply"},
        {"call arguments", "FUNCTION f(a)\nRETURN a\nx = " + Repeat("f(", 20500) + "1" + Repeat(")", 20500),
         "expression nested too deeply"},
        {"element indexes", "DIM A(3)\nx = " + Repeat("A[", 20500) + "1" + Repeat("]", 20500),
         "expression nested too deeply"},
        {"signs", "x = " + Repeat("- ", 22000) + "1", "expression nested too deeply"},
        {"roots", "x = " + Repeat("√", 22000) + "4", "expression nested too deeply"},
        {"one-line IFs", Repeat("IF 1 THEN ", 5200) + "x = 1", "IF statements nested too deeply on one line"},
        {"one-line IFs, long", Repeat("IF 1 THEN ", 52000) + "x = 1", "line too long"},
        {"block IFs that run", Repeat("IF 1 THEN\n", 44000) + "x = 1\n" + Repeat("END IF\n", 44000),
         "IF blocks nested too deeply"},
        {"a long sum", sum, "90001"},
        {"a long power chain", power, "=> 1"},
        {"a 1 MB line", "x = 1" + Repeat("+1", 500000), "line too long"},
        {"a long sum made by VAL", "s$ = \"1\"\nFOR i = 1 TO 18\ns$ = s$ + \"+\" + s$\nNEXT i\nx = VAL(s$)\nPRINT x",
         "VAL error  line too long"},
        {"a deep text for VAL", "s$ = \"1\"\nFOR i = 1 TO 300\ns$ = \"(\" + s$ + \")\"\nNEXT i\nx = VAL(s$)\nPRINT x",
         "VAL error  expression nested too deeply"},
        {"continued lines", Repeat("x = 1 ↵\n", 100000), "line too long"},
        {"continued lines that fit", "x = 1" + Repeat(" + 1 ↵\n", 20000) + "\nPRINT x", "20001"},
        {"a chain of lists in lists",
         "DIM A(1)\nFOR i = 1 TO 200000\nDIM B(1)\nB(1) = A\nA = B\nNEXT i\nDIM A(1)\nDIM B(1)\nPRINT \"freed\"",
         "freed"},
        {"the text of a deep chain of long lists",
         "DIM A(6)\nFOR i = 1 TO 100000\nDIM B(6)\nB(6) = A\nA = B\nNEXT i\nPRINT LEN(STR$(A)) > 0", "1\n=> ["},
    };
    for (const Case& c : cases) {
        QString output;
        OnSmallStack([&] { output = RunText(c.code); });
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.message))) << c.name << ":\n" << output.left(600).toStdString();
    }
}

// Right at the limits a program still compiles and runs, on a small stack.
TEST_F(HostilePrograms, ShapesAtTheLimitsStillRun)
{
    struct Case {
        const char* name;
        QString code;
        const char* result;
    };
    const Case cases[] = {
        // The statement's own expression is the first level.
        {"parentheses", "x = " + Repeat("(", 199) + "1" + Repeat(")", 199), "=> 1"},
        {"call arguments", "FUNCTION f(a)\nRETURN a + 1\nx = " + Repeat("f(", 199) + "1" + Repeat(")", 199), "=> 200"},
        {"signs", "x = " + Repeat("- ", 199) + "1", "=> -1"},
        {"one-line IFs", Repeat("IF 1 THEN ", 100) + "x = 7", "=> 7"},
        {"block IFs", Repeat("IF 1 THEN\n", 200) + "x = 8\n" + Repeat("END IF\n", 200), "=> 8"},
        {"deep expression in deep calls",
         "FUNCTION f(n)\nIF n > 0 THEN\nRETURN f(n - 1)\nEND IF\nRETURN " + Repeat("(", 150) + "5" + Repeat(")", 150) +
             "\nx = f(100)",
         "=> 5"},
    };
    for (const Case& c : cases) {
        QString output;
        OnSmallStack([&] { output = RunText(c.code); });
        EXPECT_EQ(output, QString::fromUtf8(c.result)) << c.name;
    }
}

TEST_F(HostilePrograms, DeepBlockThatNeverRunsIsTornDown)
{
    const QString code = Repeat("IF 0 THEN\n", 175000) + "x = 1\n" + Repeat("END IF\n", 175000);
    QString output;
    OnSmallStack([&] { output = RunText(code); });
    EXPECT_TRUE(output.startsWith(QStringLiteral("ERROR: line 201 error IF blocks nested too deeply")))
        << output.left(300).toStdString();
}

TEST_F(HostilePrograms, FailureInFunctionEndsTheRunWhereItHappens)
{
    const QString code = QStringLiteral("FUNCTION f(n)\n"
                                        "IF f(n + 1) > 0 THEN PRINT \"then\"\n"
                                        "PRINT \"level\"\n"
                                        "RETURN 1\n"
                                        "DIM A(0)\n"
                                        "A.Add(f(1))\n"
                                        "PRINT \"after\"\n");
    QString output;
    OnSmallStack([&] { output = RunText(code); });
    const QStringList lines = output.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << output.left(600).toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("ERROR: Unable to evaluate"))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("calls are nested too deeply"))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("=> Unable to evaluate")));
}

// A fixed-seed generator of random program text through the lexer, the
// parsers, the compiler and the run: no input may crash or hang. (No piece
// jumps back: "GOTO 20" has no line 20, so every run ends by itself.) An
// input that ever fails here is kept as a program test of its own.
TEST_F(HostilePrograms, RandomProgramTextNeverCrashes)
{
    static const char* const pieces[] = {
        "(",
        ")",
        "[",
        "]",
        ",",
        "+",
        "-",
        "*",
        "/",
        "**",
        "√",
        "²",
        "=",
        "<>",
        "<",
        ">=",
        " AND ",
        " OR ",
        " NOT ",
        "1",
        "2.5",
        "1E10",
        "x",
        "A",
        "s$",
        "\"t\"",
        "LEN ",
        "CHR$ ",
        "f(",
        "VAL(",
        "Math.Pow(",
        "IF ",
        " THEN ",
        " ELSE ",
        "END IF",
        "FOR i = 1 TO 3",
        "NEXT i",
        "PRINT ",
        "DIM A(3)",
        "A.Add(",
        "FUNCTION f(n)",
        "RETURN ",
        "GOSUB 10",
        "GOTO 20",
        "10 ",
        "REM ",
        "\n",
        "\n",
        "↵\n",
        " ",
        ":",
        ";",
        "INPUT ",
        "DATA 1,2",
        "READ x",
        "STOP",
        "GLOBAL x",
        "SPC(",
        "Math.Fft(A)",
        "A(1) = A",
        "'",
        "\"",
        "STR$ ",
        "CODE ",
        "x = ",
        "s$ = s$ + ",
        "A.Set(",
        "END",
        "PRINT A",
        "\t",
        "∞",
        "≅",
        "#",
    };
    QRandomGenerator random(20261227);
    int ran = 0;
    OnSmallStack([&] {
        for (int program = 0; program < 3000; ++program) {
            QString code;
            const int length = 1 + int(random.bounded(60));
            for (int i = 0; i < length; ++i)
                code += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
            // Now and then a long run of one piece: depth and length.
            if (random.bounded(8) == 0)
                code += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]).repeated(2000);
            RunText(code);
            ++ran;
        }
    });
    EXPECT_EQ(ran, 3000);
}
