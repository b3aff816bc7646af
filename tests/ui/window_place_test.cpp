// The window's size and place from one start to the next.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "mainpage_fixture.h"
#include "shell/App.h"

namespace RuvududorTest {
namespace {

using Ruvududor::App;

TEST(WindowPlace, AKeptPlaceIsMadeToFitTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect saved, expected;
    } cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},     // fits: kept as it was
        {{1500, 900, 800, 600}, {1120, 480, 800, 600}}, // off the bottom right: moved in
        {{-300, -40, 800, 600}, {0, 0, 800, 600}},      // off the top left (a screen now gone)
        {{50, 50, 3000, 2000}, {0, 0, 1920, 1080}},     // larger than the screen: shrunk
        {{5000, 3000, 400, 300}, {1520, 780, 400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::PlaceWithin(c.saved, screen), c.expected) << c.saved.x() << "," << c.saved.y();
    // A second screen to the right keeps its own origin.
    EXPECT_EQ(App::PlaceWithin({1900, 10, 500, 400}, {1920, 0, 1280, 1024}), QRect(1920, 10, 500, 400));
}

using WindowPlaceTest = MainPageTest;

TEST_F(WindowPlaceTest, TheSizeAndPlaceAreKeptInTheRoamingSettings)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(avail.x() + 20, avail.y() + 30, 300, 200);
    window.show();
    window.close(); // the application quits when its window has closed
    App::SaveWindowPlace(&window);
    auto& roaming = platform::ApplicationData::Current().RoamingSettings();
    EXPECT_EQ(roaming.Integer("WindowWidth"), 300);
    EXPECT_EQ(roaming.Integer("WindowHeight"), 200);

    platform::ApplicationData::ReloadFrom(root.path());
    QWidget next;
    App::RestoreWindowPlace(&next);
    EXPECT_EQ(next.geometry(), QRect(avail.x() + 20, avail.y() + 30, 300, 200));

    // A kept place that makes no sense (a hand-edited file) gives the launch size.
    platform::ApplicationData::Current().RoamingSettings().SetInteger("WindowWidth", -5);
    QWidget fresh;
    App::RestoreWindowPlace(&fresh);
    EXPECT_GT(fresh.width(), 0);
    EXPECT_LE(fresh.width(), avail.width());
    EXPECT_LE(fresh.height(), avail.height());
}

} // namespace
} // namespace RuvududorTest
