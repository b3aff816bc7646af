/*
 * Checks that display requests are counted, so that only the first request and the last release
 * reach the screen saver inhibitor, and that a missing session bus is logged once.
 */
#include "platform/DisplayRequest.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include "support/TestDoubles.h"

using namespace Ruvududor::platform;

TEST(DisplayRequests, CountedAndSentOnceEachWay)
{
    RecordingScreenSaverInhibitor saver;
    DisplayRequest request;
    EXPECT_FALSE(request.RequestRelease()); // nothing to release
    for (int i = 0; i < 3; ++i)
        request.RequestActive();
    EXPECT_EQ(request.Count(), 3);
    EXPECT_EQ(saver.Calls.size(), 1);
    EXPECT_TRUE(saver.Calls.first().startsWith(QStringLiteral("Inhibit:")));
    EXPECT_TRUE(request.RequestRelease());
    EXPECT_TRUE(request.RequestRelease());
    // Two of three requests are released, so the count is 1 and the screen saver stays inhibited.
    // The next release brings it to 0 and sends UnInhibit.
    EXPECT_EQ(saver.Held, 1);
    EXPECT_TRUE(request.RequestRelease());
    EXPECT_EQ(saver.Calls.last(), QStringLiteral("UnInhibit"));
    EXPECT_EQ(saver.Held, 0);
    EXPECT_FALSE(request.RequestRelease());
    // A count that has fallen to 0 can rise again, and the inhibitor is asked afresh.
    request.RequestActive();
    EXPECT_EQ(saver.Held, 1);
}

namespace {
int sessionBusLines = 0;
void CountLines(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QStringLiteral("No session bus")))
        ++sessionBusLines;
}
} // namespace

TEST(DisplayRequests, WithoutASessionBusOneLogLine)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rvd-no-bus");
    // The handler serves the whole process, so the previous one is put back below. The request
    // lives in an inner scope, so whatever its destructor logs is counted too.
    const QtMessageHandler previous = qInstallMessageHandler(CountLines);
    {
        DisplayRequest request;
        for (int round = 0; round < 3; ++round) {
            request.RequestActive();
            request.RequestRelease();
        }
    }
    qInstallMessageHandler(previous);
    // Each of the three rounds takes the count from 0 to 1 and back, yet the missing bus may be
    // reported only once.
    EXPECT_EQ(sessionBusLines, 1);
}
