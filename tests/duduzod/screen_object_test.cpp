/*
 * Checks the Screen object through a recording host and fake graphics windows, so no real display
 * is needed. Each test calls a method by name, then compares the status, the returned value and
 * the calls that reached the host or the window. The fixture installs a window maker that keeps
 * every window it makes, and its EndRun plays the end of a program's run. That end matters for the
 * full-screen window and the display requests, which last as long as the run.
 */
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/ScreenValues.h"
#include "platform/DisplayRequest.h"

#include "interpreter_fixtures.h"

#include <gtest/gtest.h>
#include "support/TestDoubles.h"
#include "support/LanguageDoubles.h"

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

// A window that records the methods the Screen object calls on it.
class FakeWindow : public IObjectValue, public IGraphics {
public:
    QStringList calls;
    QString PreferredName() const override { return QStringLiteral("Graphics"); }
    QvValuePtr GetValue(const QString&) override { return std::make_shared<QvValue>(); }
    void SetValue(const QString&, const QvValue&) override {}
    QStringList GetNames() override { return {}; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    // Notes the method name and its evaluated arguments, joined by spaces, as in "SetPosition 10
    // 20". It reports OK for any method, so a test has to look at the calls to find a wrong one.
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& args, QvValue&) override
    {
        QStringList parts{name};
        for (const auto& a : args)
            parts << a->EvalAsync(context).AsString();
        calls << parts.join(QLatin1Char(' '));
        return RunStatus::OK;
    }
    void SetAlignment() override {}
    void Update() override {}
};

// The order of the members matters: the screen holds the address of the host, so the host is
// declared first and destroyed last.
struct ScreenFixture : ::testing::Test {
    RecordingScreenHost host;
    ScreenValues screen{&host};
    std::shared_ptr<QvProgramRunContext> run = std::make_shared<QvProgramRunContext>();
    QvRunContext context;
    // Keeps each window alive for the whole test, so two windows cannot have the same address and
    // comparing pointers is meaningful.
    QList<std::shared_ptr<FakeWindow>> made;

    ScreenFixture()
    {
        context.ProgramRunContext = run;
        // The maker is static but captures this fixture. The destructor has to replace it with an
        // empty one, or a later call would use a fixture that is gone.
        ScreenValues::SetGraphicsWindowMaker([this](const std::optional<QvColor>&, const std::optional<QvColor>&) {
            auto w = std::make_shared<FakeWindow>();
            made << w;
            // The fake is both the program's object and the graphics interface, so the same window
            // fills both places.
            return GraphicsWindowParts{w, w.get(), nullptr};
        });
    }
    ~ScreenFixture() override { ScreenValues::SetGraphicsWindowMaker({}); }

    // Shorthand for calls whose arguments are all numbers. The result is copied out only when a
    // pointer is given.
    RunStatus Do(const QString& method, std::initializer_list<double> args, QvValue* out = nullptr)
    {
        QvArgList list;
        for (double a : args)
            list.push_back(N(a));
        QvValue r;
        const RunStatus s = screen.RunAsync(context, method, list, r);
        if (out)
            *out = r;
        return s;
    }
    // RunComplete alone does not end the run, since nested runs call it too; run->EndRun() is what
    // lets go of things held for the run. The renewal then opens a new run on the same object, so
    // a test can go on calling methods.
    void EndRun()
    {
        screen.RunComplete();
        run->EndRun();
        run->RenewRunEnd();
    }
};

} // namespace

TEST_F(ScreenFixture, ClearsRowsWithTheRowTest)
{
    // Programs count rows from 1 and the host from 0, so row 25 arrives as 24. Fractions are cut
    // off before the rows are compared: 2.7 to 2.2 is row 2 to row 2 and clears one row. A range
    // that runs backwards, such as 5 to 3, is no error and clears nothing.
    struct Case {
        const char* method;
        std::vector<double> args;
        RunStatus status;
        const char* call;  // what the host was asked, or ""
        const char* error; // the message, or ""
    } cases[] = {
        {"ClearLine", {25}, RunStatus::OK, "ClearLine 24", ""},
        {"ClearLine", {0}, RunStatus::ErrorStop, "", "ClearLine row argument is 0 but must be >= 1"},
        {"ClearLine", {26}, RunStatus::ErrorStop, "", "ClearLine row argument is 26 but must be <= 25"},
        {"ClearLine", {1, 2}, RunStatus::ErrorStop, "", "ClearLine requires 1 args, not 2."},
        {"ClearLines", {5, 3}, RunStatus::OK, "", ""},
        {"ClearLines", {2, 4}, RunStatus::OK, "ClearLines 1 3", ""},
        {"ClearLines", {3, 26}, RunStatus::ErrorStop, "", "ClearLines row argument is 26 but must be <= 25"},
        {"ClearLine", {std::nan("")}, RunStatus::OK, "", ""}, // NaN passes the range test but clears nothing
        {"ClearLines", {std::nan(""), 3}, RunStatus::OK, "", ""},
        {"ClearLines", {2, std::nan("")}, RunStatus::OK, "", ""},
        {"ClearLines", {2.7, 3.2}, RunStatus::OK, "ClearLines 1 2", ""},
        {"ClearLines", {2.7, 2.2}, RunStatus::OK, "ClearLines 1 1", ""},
    };
    for (const Case& k : cases) {
        // The host goes on adding to its list, so it is emptied to let each case see its own
        // calls.
        host.calls.clear();
        QvArgList list;
        for (double a : k.args)
            list.push_back(N(a));
        QvValue r;
        EXPECT_EQ(screen.RunAsync(context, QString::fromLatin1(k.method), list, r), k.status) << k.method;
        EXPECT_EQ(host.calls.join(QLatin1Char('|')), QString::fromLatin1(k.call)) << k.method;
        if (*k.error) {
            EXPECT_EQ(r.StringValue, QString::fromLatin1(k.error));
        }
    }
}

TEST_F(ScreenFixture, GetAtCases)
{
    // Ten letters and seventy dots fill the 80 columns of the first row, which the program calls
    // row 1.
    host.buffer[0] = QStringLiteral("abcdefghij") + QString(70, QLatin1Char('.'));
    // The arguments are row, column and an optional length; without a length the rest of the row
    // is read. A length past the edge is cut: from column 78, ten characters leave just columns 78
    // to 80.
    struct Case {
        std::vector<double> args;
        QString expected;
    } cases[] = {
        {{1, 1}, host.buffer[0]},
        {{1, 78, 10}, QStringLiteral("...")},
        {{1, 2, 3}, QStringLiteral("bcd")},
        {{0, 1}, QString()},
        {{1, 1, 0}, QString()},
        {{26, 1}, QString()},
        {{-2147483648.0, 1}, QString()}, // the smallest integer must not wrap
        {{1, -2147483648.0}, QString()},
    };
    for (const Case& k : cases) {
        QvArgList list;
        for (double a : k.args)
            list.push_back(N(a));
        QvValue r;
        EXPECT_EQ(screen.RunAsync(context, QStringLiteral("GetAt"), list, r), RunStatus::OK);
        // A place off the screen is no error: the status is OK and the result is an empty text,
        // not a missing value.
        EXPECT_EQ(r.CurrentType(), QvValue::ValueType::IsString);
        EXPECT_EQ(r.AsString(), k.expected.isNull() ? QStringLiteral("") : k.expected) << k.args[0];
    }
    QvValue r;
    EXPECT_EQ(Do(QStringLiteral("GetAt"), {1}, &r), RunStatus::ErrorStop);
    EXPECT_EQ(r.StringValue, QStringLiteral("GetAt requires 2 to 3 args, not 1."));
}

TEST_F(ScreenFixture, SizesAndNames)
{
    EXPECT_EQ(screen.GetValue(QStringLiteral("H"))->AsDouble(), 25);
    EXPECT_EQ(screen.GetValue(QStringLiteral("W"))->AsDouble(), 80);
    EXPECT_EQ(screen.GetValue(QStringLiteral("GH"))->AsDouble(), 300);
    // The height for graphics depends on whether the console is showing: 300 with it and 400
    // without.
    host.consoleVisible = false;
    EXPECT_EQ(screen.GetValue(QStringLiteral("GH"))->AsDouble(), 400);
    EXPECT_EQ(screen.GetValue(QStringLiteral("GW"))->AsDouble(), 600);
    EXPECT_EQ(screen.GetValue(QStringLiteral("Foo"))->DoubleValue, QvValue::NO_SUCH_PROPERTY);
    EXPECT_EQ(screen.GetNames(), (QStringList{"H", "W", "GH", "GW"}));
    QvValue r;
    EXPECT_EQ(Do(QStringLiteral("ToString"), {1, 2}, &r), RunStatus::OK);
    // ToString accepts arguments and ignores them.
    EXPECT_EQ(r.AsString(), QStringLiteral("Object Screen"));
}

TEST_F(ScreenFixture, GraphicsWithZeroToFourArguments)
{
    // Position and size are each applied as a pair. With one argument there is no y, so the window
    // is not moved; with three, the width without a height is left unused.
    struct Case {
        std::vector<double> args;
        const char* calls;
    } cases[] = {
        {{}, ""},
        {{10}, ""},
        {{10, 20}, "SetPosition 10 20"},
        {{10, 20, 100}, "SetPosition 10 20"},
        {{10, 20, 100, 300}, "SetPosition 10 20|SetSize 100 300"},
    };
    int n = 0;
    for (const Case& k : cases) {
        QvArgList list;
        for (double a : k.args)
            list.push_back(N(a));
        QvValue r;
        EXPECT_EQ(screen.RunAsync(context, QStringLiteral("Graphics"), list, r), RunStatus::OK);
        // Each call makes exactly one new window, unlike FullScreenGraphics, which hands back the
        // one it has.
        ASSERT_EQ(made.size(), ++n);
        EXPECT_EQ(r.ObjectValue, made.last());
        EXPECT_EQ(made.last()->calls.join(QLatin1Char('|')), QString::fromLatin1(k.calls));
    }
    EXPECT_EQ(host.graphics.size(), 5);
    QvValue r;
    // A fifth argument is refused and stops the program.
    EXPECT_EQ(Do(QStringLiteral("Graphics"), {1, 2, 3, 4, 5}, &r), RunStatus::ErrorStop);
}

TEST_F(ScreenFixture, FullScreenLastsForItsRun)
{
    QvValue first, second;
    Do(QStringLiteral("FullScreenGraphics"), {}, &first);
    Do(QStringLiteral("FullScreenGraphics"), {}, &second);
    // The second call in the same run returns the window that is already open and makes no other.
    EXPECT_EQ(first.ObjectValue, second.ObjectValue);
    EXPECT_EQ(made.size(), 1);

    // A nested run's end leaves the window alone.
    screen.RunComplete();
    EXPECT_EQ(host.fullScreen, made.first().get());

    EndRun();
    EXPECT_EQ(host.fullScreen, nullptr);
    QvValue next;
    Do(QStringLiteral("FullScreenGraphics"), {}, &next);
    // The window of the ended run is not used again; the next request makes a new one.
    EXPECT_NE(next.ObjectValue, first.ObjectValue);
    EXPECT_EQ(made.size(), 2);
}

TEST_F(ScreenFixture, DisplayRequestsReleasedAtTheEnd)
{
    // Stands in for the system's screen saver control and counts how many holds are in force.
    Ruvududor::platform::RecordingScreenSaverInhibitor saver;
    QvValue r;
    // A release without an earlier request is reported, but the program may go on.
    EXPECT_EQ(Do(QStringLiteral("RequestRelease"), {}, &r), RunStatus::ErrorContinue);
    EXPECT_EQ(r.StringValue, QStringLiteral("RequestRelease() is being called more than RequestActive()"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Do(QStringLiteral("RequestActive"), {}), RunStatus::OK);
    EXPECT_EQ(screen.NRequestActive(), 3);
    // The requests are counted, but the system is asked only once: three requests share a single
    // hold.
    EXPECT_EQ(saver.Held, 1);
    // The program made three requests and released none. The end of the run sets the count to 0
    // and gives up the hold, so the screen saver is not blocked after the program is over.
    EndRun();
    EXPECT_EQ(screen.NRequestActive(), 0);
    EXPECT_EQ(saver.Held, 0);
}
