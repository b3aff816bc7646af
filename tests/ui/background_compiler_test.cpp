// The compile-as-you-type loop: what one step compiles, the timer chain,
// and that a stop or a reload takes effect at once, even inside a step.
#include <QStringList>
#include <gtest/gtest.h>

#include "duduzod/ui/BackgroundCompiler.h"
#include "platform/Wait.h"

namespace {

using DuDuzod::BackgroundCompiler;
using Ruvududor::platform::Wait;
using Ruvududor::platform::WaitUntil;

class BackgroundCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.ProgramText = [this] { return program; };
        loop.SigmaText = [this] { return sigma; };
        loop.CompileProgram = [this](const QString& code) {
            compiled << "program:" + code;
            if (duringProgramCompile)
                duringProgramCompile();
        };
        loop.CompileSigma = [this](const QString& code) { compiled << "sigma:" + code; };
    }

    BackgroundCompiler loop;
    QString program, sigma;
    QStringList compiled;
    std::function<void()> duringProgramCompile;
};

TEST_F(BackgroundCompilerTest, ProgramOncePerChangeSigmaEveryStep)
{
    struct Step {
        const char* program;
        const char* sigma;
        QStringList compiled;
    };
    const Step steps[] = {
        {"", "", {}},
        {"PRINT 1", "", {"program:PRINT 1"}},
        {"PRINT 1", "=n", {"sigma:=n"}},
        {"PRINT 2", "=n", {"program:PRINT 2", "sigma:=n"}},
        {"PRINT 2", "=n*n", {"sigma:=n*n"}},
        {"", "", {}},
        // Back to the text compiled last: nothing new to compile.
        {"PRINT 2", "", {}},
    };
    for (const Step& s : steps) {
        program = s.program;
        sigma = s.sigma;
        compiled.clear();
        loop.Step();
        EXPECT_EQ(compiled, s.compiled) << s.program << " / " << s.sigma;
    }
}

TEST_F(BackgroundCompilerTest, AChangeAndBackBetweenStepsCompilesNothing)
{
    program = "A";
    loop.Step();
    program = "B";
    program = "A";
    compiled.clear();
    loop.Step();
    EXPECT_TRUE(compiled.isEmpty());
}

TEST_F(BackgroundCompilerTest, TimerChainRunsStepsUntilStopped)
{
    loop.FirstDelayMs = 20;
    loop.CycleMs = 5;
    program = "PRINT 1";
    sigma = "=n";
    loop.Start();
    EXPECT_TRUE(loop.IsRunning());
    EXPECT_TRUE(compiled.isEmpty()); // nothing before the first delay
    ASSERT_TRUE(WaitUntil([this] { return compiled.count("sigma:=n") >= 3; }, {}, 5000));
    EXPECT_EQ(compiled.count("program:PRINT 1"), 1);

    loop.Stop();
    EXPECT_FALSE(loop.IsRunning());
    const int after = int(compiled.size());
    Wait(40);
    EXPECT_EQ(compiled.size(), after);
}

TEST_F(BackgroundCompilerTest, StopInsideAStepEndsItAndTheLoop)
{
    loop.FirstDelayMs = 1;
    loop.CycleMs = 1;
    program = "PRINT 1";
    sigma = "=n";
    duringProgramCompile = [this] { loop.Stop(); };
    loop.Start();
    ASSERT_TRUE(WaitUntil([this] { return !compiled.isEmpty(); }, {}, 5000));
    Wait(30);
    EXPECT_EQ(compiled, QStringList{"program:PRINT 1"});
    EXPECT_FALSE(loop.IsRunning());
}

TEST_F(BackgroundCompilerTest, ReloadLeavesOneLoopThatStartsAfresh)
{
    loop.FirstDelayMs = 1;
    loop.CycleMs = 1;
    program = "PRINT 1";
    sigma = "=n";
    // A reload while the first loop is inside its step: the old step ends
    // there and schedules nothing; the new loop waits its own first delay.
    duringProgramCompile = [this] {
        duringProgramCompile = nullptr;
        loop.FirstDelayMs = 60000;
        loop.Start();
    };
    loop.Start();
    ASSERT_TRUE(WaitUntil([this] { return !compiled.isEmpty(); }, {}, 5000));
    Wait(30);
    EXPECT_EQ(compiled, QStringList{"program:PRINT 1"});
    EXPECT_TRUE(loop.IsRunning());

    // Two quick reloads are still one loop; it compiles the unchanged
    // program again, as a new loop has compiled nothing yet.
    loop.FirstDelayMs = 1;
    loop.CycleMs = 60000;
    const quint64 before = loop.Generation();
    loop.Start();
    loop.Start();
    EXPECT_GT(loop.Generation(), before);
    compiled.clear();
    ASSERT_TRUE(WaitUntil([this] { return compiled.size() >= 2; }, {}, 5000));
    Wait(30);
    EXPECT_EQ(compiled, (QStringList{"program:PRINT 1", "sigma:=n"}));
}

} // namespace
