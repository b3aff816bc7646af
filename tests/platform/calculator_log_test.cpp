#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace Ruvududor;
using Ruvududor::platform::ApplicationData;

namespace {

class CalculatorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationData::ReloadFrom(root.path());
        CalculatorLog::Restart();
        platform::Culture::SetCurrent(platform::Culture::EnUS());
    }
    void TearDown() override
    {
        CalculatorLog::Restart();
        platform::Culture::ResetCurrent();
        ApplicationData::Reload();
    }
    QString LogPath() const { return root.path() + "/local/appCalculator.log"; }
    QString ReadLog()
    {
        CalculatorLog::FlushNow();
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(CalculatorLogTest, WritesFormattedLinesInOrder)
{
    CalculatorLog log;
    CalculatorLog other; // every log object shares the one file
    log.Write("first {0}\r\n", {1.5});
    other.Write("second {0:F2} {1}\r\n", {2.0 / 3, QString("x")});
    log.Write("no line break");
    log.Write(" then {{braces}}\r\n");
    EXPECT_EQ(CalculatorLog::LogFilePath(), LogPath());
    EXPECT_EQ(ReadLog(), "first 1.5\r\nsecond 0.67 x\r\nno line break then {braces}\r\n");
}

TEST_F(CalculatorLogTest, TimedLineHasTheRoundTripTime)
{
    CalculatorLog log;
    log.WriteWithTime("Test: SimpleCalculator: sequence {0} expected {1} actual {2}\r\n", {QString("aC|n1"), 1.0, 2.0});
    const QString text = ReadLog();
    static const QRegularExpression line(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}[+-]\d\d:\d\d: Test: SimpleCalculator: sequence aC\|n1 expected 1 actual 2\r\n$)");
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();

    // The form itself, at a fixed instant and offset.
    QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::OffsetFromUTC, 3600);
    QString s = CalculatorLog::FormatRoundTripTime(t);
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.0890000[+-]\d\d:\d\d$)").match(s).hasMatch())
        << s.toStdString();
}

TEST_F(CalculatorLogTest, EachRunStartsWithANewFile)
{
    QDir().mkpath(root.path() + "/local");
    QFile old(LogPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous run\r\n");
    old.close();

    CalculatorLog().Write("new run\r\n");
    EXPECT_EQ(ReadLog(), "new run\r\n");
    CalculatorLog::Restart(); // as the next start of the program
    CalculatorLog().Write("third run\r\n");
    EXPECT_EQ(ReadLog(), "third run\r\n");
}

TEST_F(CalculatorLogTest, LinesFromTwoThreadsAllArrive)
{
    const int perThread = 5000;
    auto burst = [](char name, int count) {
        CalculatorLog log;
        for (int i = 0; i < count; ++i)
            log.Write("{0} {1}\n", {QString(QLatin1Char(name)), i});
    };
    std::thread a(burst, 'a', perThread);
    std::thread b(burst, 'b', perThread);
    a.join();
    b.join();
    const QStringList lines = ReadLog().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * perThread);
    int nextA = 0, nextB = 0;
    for (const QString& l : lines) {
        int n = l.mid(2).toInt();
        if (l.startsWith('a'))
            EXPECT_EQ(n, nextA++);
        else
            EXPECT_EQ(n, nextB++);
    }
    EXPECT_EQ(nextA, perThread);
    EXPECT_EQ(nextB, perThread);
}

TEST_F(CalculatorLogTest, LinesWaitWhileTheFileCannotBeCreated)
{
    // "local" is a plain file, so no log file can be made below it.
    QFile blocker(root.path() + "/local");
    QDir(root.path() + "/local").removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    CalculatorLog log;
    log.Write("one\r\n");
    log.Write("two\r\n");
    CalculatorLog::FlushNow();
    EXPECT_EQ(CalculatorLog::QueuedLineCount(), 2);

    // Once the folder can be used, the next line brings the waiting ones along.
    ASSERT_TRUE(QFile::remove(root.path() + "/local"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/local"));
    log.Write("three\r\n");
    EXPECT_EQ(ReadLog(), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(CalculatorLog::QueuedLineCount(), 0);
}

TEST_F(CalculatorLogTest, QueueIsBoundedWhileTheFileCannotBeCreated)
{
    QDir(root.path() + "/local").removeRecursively();
    QFile blocker(root.path() + "/local");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    CalculatorLog log;
    const int extra = 25;
    for (int i = 0; i < CalculatorLog::MaxQueuedLines + extra; ++i)
        log.Write("line {0}\n", {i});
    CalculatorLog::FlushNow();
    EXPECT_EQ(CalculatorLog::QueuedLineCount(), CalculatorLog::MaxQueuedLines);
    EXPECT_EQ(CalculatorLog::DroppedLineCount(), extra);

    // The oldest lines went; the newest are kept, in order.
    ASSERT_TRUE(QFile::remove(root.path() + "/local"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/local"));
    log.Write("last\n");
    QStringList lines = ReadLog().split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeLast(), "last");
    // "last" itself may have pushed out one more, depending on when the file opened.
    ASSERT_GE(lines.size(), CalculatorLog::MaxQueuedLines - 1);
    const int first = CalculatorLog::MaxQueuedLines + extra - int(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], QString("line %1").arg(first + i));
}

TEST_F(CalculatorLogTest, LinesQueuedAtExitAreWritten)
{
    // The child process writes while the disk refuses every write-out, so
    // the lines stay queued; the disk takes writes again and the process
    // exits at once: the queued lines must still reach the file.
    ASSERT_TRUE(QDir().mkpath(root.path() + "/local"));
    EXPECT_EXIT(
        {
            if (!QFile::link("/dev/full", LogPath()))
                std::exit(2);
            CalculatorLog log;
            for (int i = 0; i < 2000; ++i)
                log.Write("exit line {0}\n", {i});
            CalculatorLog::FlushNow();
            if (CalculatorLog::QueuedLineCount() != 2000)
                std::exit(3);
            QFile::remove(LogPath());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile f(LogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2000);
    EXPECT_EQ(lines.first(), "exit line 0");
    EXPECT_EQ(lines.last(), "exit line 1999");
}

TEST_F(CalculatorLogTest, AFailedWriteOutDoesNotStopLaterLines)
{
    // The log file points at a device that is always full: every write fails.
    ASSERT_TRUE(QDir().mkpath(root.path() + "/local"));
    ASSERT_TRUE(QFile::link("/dev/full", LogPath()));
    CalculatorLog log;
    log.Write("kept 1\n");
    CalculatorLog::FlushNow();
    log.Write("kept 2\n");
    CalculatorLog::FlushNow();
    EXPECT_EQ(CalculatorLog::QueuedLineCount(), 2); // nothing lost

    // Once writing works again, the next line brings the others along.
    ASSERT_TRUE(QFile::remove(LogPath()));
    log.Write("after\n");
    EXPECT_EQ(ReadLog(), "kept 1\nkept 2\nafter\n");
}
