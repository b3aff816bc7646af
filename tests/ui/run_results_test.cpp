// The result dialog of library-screen runs and the Sigma sum without its
// screen: bounds in the user's culture, totals, stop and the 32-bit end.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/ui/RunResultDialog.h"
#include "duduzod/ui/SigmaSum.h"
#include "duduzod/values/QvValue.h"
#include "platform/NumberFormat.h"
#include "support/TestDoubles.h"

namespace {

using DuDuzod::QvValue;
using DuDuzod::RunResult;
using DuDuzod::RunResultDialog;
using DuDuzod::RunStatus;
using DuDuzod::SigmaSum;
using Ruvududor::platform::CancellationTokenSource;
using Ruvududor::platform::Culture;
using Ruvududor::platform::RecordingClipboard;
using Ruvududor::platform::RecordingMessageDialog;

// Records what the dialog sends to the calculator. The starting values, -1 and "untouched", are
// ones the tests never send, so even a write of zero or an empty text would be seen.
class FakeCalculator : public DuDuzod::ICalculator {
public:
    double NumericValue() const override { return value; }
    void SetNumericValue(double v) override
    {
        value = v;
        // Counts writes as well as keeping the value, so a repeated write or one that changes
        // nothing is still noticed.
        ++numberSets;
    }
    QString MessageValue() const override { return message; }
    void SetMessageValue(const QString& v) override { message = v; }
    QString ChangedMessageValue() const override { return {}; }
    // This setter drops its text; a message sent this way instead of through SetMessageValue would
    // leave "untouched" in place and fail the tests.
    void SetChangedMessageValue(const QString&) override {}
    double value = -1;
    int numberSets = 0;
    QString message = "untouched";
};

// The current culture is shared by the whole process. It is set before each test and reset
// afterwards, so a table that ends in German does not affect the next test.
class CultureTest : public ::testing::Test {
protected:
    void SetUp() override { Culture::SetCurrent(Culture::EnUS()); }
    void TearDown() override { Culture::ResetCurrent(); }
};

// Builds a successful result and leaves its status at the default. The default message is a null
// QString, which the Sigma tests tell apart from an empty one.
RunResult Ok(const QvValue& value, const QString& message = {})
{
    RunResult r;
    r.Result = std::make_shared<QvValue>(value);
    r.Message = message;
    return r;
}

// Sets just the status and the error text; the tests change the status afterwards when they need
// the variant that goes on.
RunResult Failed(const QString& error)
{
    RunResult r;
    r.Status = RunStatus::ErrorStop;
    r.Error = error;
    return r;
}

// ---- the result dialog

using ResultDialogTest = CultureTest;

// The second button depends on whether there is a calculator to send to: with one it is the arrow
// key, without one it is Copy. Errors offer OK alone and have no title.
TEST_F(ResultDialogTest, TitlesTextsAndButtons)
{
    FakeCalculator calculator;
    RunResult silent = Ok(QvValue(5.0));
    // The result still has a value of 5, so it is the silent flag that keeps the dialog away.
    silent.IsSilent = true;
    RunResult errorContinue = Failed("Bad thing");
    errorContinue.Status = RunStatus::ErrorContinue;
    struct Case {
        const char* name;
        RunResult result;
        bool withCalculator;
        int dialogs;
        QString title, text;
        QStringList buttons;
    };
    const Case cases[] = {
        {"no message", Ok(QvValue(42.0)), true, 1, "Program Result", "42", {"OK", "→▣"}},
        {"a message as title", Ok(QvValue("hi"), "Greeting"), true, 1, "Greeting", "hi", {"OK", "→▣"}},
        {"no calculator", Ok(QvValue(42.0)), false, 1, "Program Result", "42", {"OK", "Copy"}},
        {"an error", Failed("Program did not compile"), true, 1, "", "Program did not compile", {"OK"}},
        {"error, go on", errorContinue, false, 1, "", "Bad thing", {"OK"}},
        {"STOP SILENT", silent, true, 0, "", "", {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case makes entry 0 that case's dialog.
        RecordingMessageDialog dialog;
        RunResultDialog::Show(c.result, c.withCalculator ? &calculator : nullptr);
        // Stops the test on a wrong count, since entry 0 is read next; the silent case expects no
        // entry and is skipped.
        ASSERT_EQ(dialog.Dialogs.size(), c.dialogs) << c.name;
        if (!c.dialogs)
            continue;
        EXPECT_EQ(dialog.Dialogs[0].Title, c.title) << c.name;
        EXPECT_EQ(dialog.Dialogs[0].Text, c.text) << c.name;
        EXPECT_EQ(dialog.Dialogs[0].Buttons, c.buttons) << c.name;
        // Neither a default nor a cancel button: Enter or Escape choose nothing.
        EXPECT_EQ(dialog.Dialogs[0].DefaultIndex, -1) << c.name;
        EXPECT_EQ(dialog.Dialogs[0].CancelIndex, -1) << c.name;
    }
    // No answer was queued for any case, so merely showing a result must not write to the
    // calculator.
    EXPECT_EQ(calculator.numberSets, 0);
    EXPECT_EQ(calculator.message, "untouched");
}

// A text result is read as a number in the current culture. If that works the number is sent,
// otherwise the text goes to the message line unchanged.
TEST_F(ResultDialogTest, ToTheCalculatorInTheUsersCulture)
{
    struct Case {
        const char* culture;
        QvValue value;
        double number; // NaN: the text goes to the message line
        const char* message;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    // "2,25" in German is 2.25, and "-1,234.5" in English is -1234.5 with the comma as a group
    // sign. "1.5e" only begins like a number, so it is sent as text.
    const Case cases[] = {
        {"en-US", QvValue(3.5), 3.5, "untouched"},
        {"de-DE", QvValue(3.5), 3.5, "untouched"},
        {"de-DE", QvValue("2,25"), 2.25, "untouched"},
        {"en-US", QvValue("-1,234.5"), -1234.5, "untouched"},
        {"en-US", QvValue("hello"), none, "hello"},
        {"de-DE", QvValue("1.5e"), none, "1.5e"},
        // Every digit of the value, not the fifteen the dialog shows.
        {"en-US", QvValue(1.0 / 3.0), 1.0 / 3.0, "untouched"},
        {"de-DE", QvValue(0.1 + 0.2), 0.1 + 0.2, "untouched"},
    };
    for (const Case& c : cases) {
        Culture::SetCurrent(Culture::FromName(c.culture));
        FakeCalculator calculator;
        RecordingMessageDialog dialog;
        // Answer 1 chooses the second button, which here sends the result to the calculator.
        dialog.Answers = {1};
        RunResultDialog::Show(Ok(c.value), &calculator);
        const QString label = QString("%1 %2").arg(c.culture, c.value.AsString());
        // NaN is not equal to itself, so the marker has to be tested with isnan.
        if (std::isnan(c.number)) {
            EXPECT_EQ(calculator.numberSets, 0) << label.toStdString();
        } else {
            EXPECT_EQ(calculator.numberSets, 1) << label.toStdString();
            // The comparison is exact on purpose. 0.1 + 0.2 is 0.30000000000000004, and a number
            // taken from the fifteen digits on display would be 0.3.
            EXPECT_EQ(calculator.value, c.number) << label.toStdString();
        }
        EXPECT_EQ(calculator.message, c.message) << label.toStdString();
    }
}

TEST_F(ResultDialogTest, CopyOkAndClosingTheDialog)
{
    // This recorder spans both blocks, so its final count covers the runs with a calculator too.
    RecordingClipboard clipboard;
    FakeCalculator calculator;
    {
        RecordingMessageDialog dialog;
        // Answers are used in order, one for each dialog: Copy, OK, then -1 for closing without a
        // choice. Of 12.5, 7 and 8, just the first reaches the clipboard.
        dialog.Answers = {1, 0, -1};
        RunResultDialog::Show(Ok(QvValue(12.5)), nullptr); // Copy
        RunResultDialog::Show(Ok(QvValue(7.0)), nullptr);  // OK
        RunResultDialog::Show(Ok(QvValue(8.0)), nullptr);  // closed
        EXPECT_EQ(dialog.Dialogs.size(), 3);
    }
    EXPECT_EQ(clipboard.History, QStringList{"12.5"});
    {
        // The first dialog recorder has gone with its block, so this one starts with its own
        // answers and an empty list.
        RecordingMessageDialog dialog;
        dialog.Answers = {0, -1};
        RunResultDialog::Show(Ok(QvValue(7.0)), &calculator);
        RunResultDialog::Show(Ok(QvValue(8.0)), &calculator);
    }
    EXPECT_EQ(calculator.numberSets, 0);
    EXPECT_EQ(calculator.message, "untouched");
    EXPECT_EQ(clipboard.History.size(), 1);
}

// ---- the Sigma sum

using SigmaSumTest = CultureTest;

// Bounds must be whole numbers that fit in 32 bits, read in the current culture.
TEST_F(SigmaSumTest, Bounds)
{
    struct Case {
        const char* culture;
        const char* start;
        const char* end;
        bool ok;
        int first, last;
        const char* error;
    };
    // Start is checked before End, so "x" and "y" report Start. Blanks around a number and a plus
    // sign are accepted. Group signs are not: the German "1.000" is refused rather than read as a
    // thousand. 2147483648 is one above the largest int and fails as well.
    const Case cases[] = {
        {"en-US", "1", "4", true, 1, 4, ""},
        {"en-US", " -2 ", "+3", true, -2, 3, ""},
        {"en-US", "1.5", "4", false, 0, 0, "Start must be a number"},
        {"en-US", "1", "4.5", false, 0, 0, "End must be a number"},
        {"en-US", "x", "y", false, 0, 0, "Start must be a number"},
        {"en-US", "", "", false, 0, 0, "Start must be a number"},
        {"en-US", "1", "2147483648", false, 0, 0, "End must be a number"},
        {"en-US", "-2147483648", "2147483647", true, -2147483648, 2147483647, ""},
        {"de-DE", "1,5", "4", false, 0, 0, "Start must be a number"},
        {"de-DE", "1", "1.000", false, 0, 0, "End must be a number"},
    };
    for (const Case& c : cases) {
        Culture::SetCurrent(Culture::FromName(c.culture));
        int first = 0, last = 0;
        QString error;
        const bool ok = SigmaSum::ReadBounds(c.start, c.end, first, last, error);
        const std::string label = std::string(c.culture) + " '" + c.start + "' '" + c.end + "'";
        EXPECT_EQ(ok, c.ok) << label;
        EXPECT_EQ(error, c.error) << label;
        // The bounds are compared only on success; callers get no promise about them when reading
        // fails.
        if (ok) {
            EXPECT_EQ(first, c.first) << label;
            EXPECT_EQ(last, c.last) << label;
        }
    }
}

// Covers how the total and the message are gathered over the terms: numbers are added, while the
// latest message that is not empty wins.
TEST_F(SigmaSumTest, TotalsMessagesAndNonNumbers)
{
    CancellationTokenSource cts;
    QList<int> ns;
    auto identity = [&](int n) -> std::optional<RunResult> {
        ns << n;
        // Gives "two" for 2, an empty text for 3 and a null one for 1 and 4, so both kinds of
        // blank follow the real message.
        return Ok(QvValue(double(n)), n == 2 ? "two" : (n == 3 ? "" : QString()));
    };
    RunResult r = SigmaSum::Sum(1, 4, cts.Token(), identity);
    EXPECT_EQ(r.Status, RunStatus::OK);
    EXPECT_EQ(r.ToString(), "10");
    EXPECT_EQ(r.Message, "two"); // an empty message later does not replace it
    EXPECT_EQ(ns, (QList<int>{1, 2, 3, 4}));

    // The lambda keeps a reference to this list, so it must be emptied before the next sum.
    ns.clear();
    // A start above the end is an empty range: no term runs and the total is 0, without an error.
    r = SigmaSum::Sum(4, 1, cts.Token(), identity);
    EXPECT_EQ(r.ToString(), "0");
    EXPECT_TRUE(ns.isEmpty());

    // The terms are texts, which are added by their number: "10" for 1, nothing for 2 and "30" for
    // 3, giving 40.
    r = SigmaSum::Sum(1, 3, cts.Token(), [](int n) -> std::optional<RunResult> {
        if (n == 2)
            return std::nullopt; // no result: adds nothing
        return Ok(QvValue(QString::number(n * 10)), n == 3 ? "last" : "first");
    });
    EXPECT_EQ(r.ToString(), "40");
    EXPECT_EQ(r.Message, "last");

    // A text that is no number counts as NaN, and once added it makes the whole total NaN.
    r = SigmaSum::Sum(1, 2, cts.Token(), [](int) -> std::optional<RunResult> { return Ok(QvValue("text")); });
    EXPECT_TRUE(std::isnan(r.Result->AsDouble()));
}

TEST_F(SigmaSumTest, StopMidSumKeepsThePartialTotal)
{
    CancellationTokenSource cts;
    QList<int> ns;
    // Cancelling does not discard the term in progress: its value is still added, giving 1 + 2 + 3
    // = 6, and the stop takes effect before n = 4. The status stays OK, so the partial total can
    // be shown like a full one.
    RunResult r = SigmaSum::Sum(1, 100, cts.Token(), [&](int n) -> std::optional<RunResult> {
        ns << n;
        if (n == 3)
            cts.Cancel(); // the stop icon while n = 3 runs
        return Ok(QvValue(double(n)));
    });
    EXPECT_EQ(ns, (QList<int>{1, 2, 3}));
    EXPECT_EQ(r.Status, RunStatus::OK);
    EXPECT_EQ(r.ToString(), "6");

    // Cancelled before it starts: nothing runs.
    ns.clear();
    // Uses the token cancelled above, so the very first check has to stop the sum.
    r = SigmaSum::Sum(1, 5, cts.Token(), [&](int n) -> std::optional<RunResult> {
        ns << n;
        return Ok(QvValue(1.0));
    });
    EXPECT_TRUE(ns.isEmpty());
    EXPECT_EQ(r.ToString(), "0");
}

// The loop must finish after the term for the largest int without stepping past it. Signed
// overflow is undefined in C++, and a counter that wrapped would never exceed the end.
TEST_F(SigmaSumTest, EndAtTheLargest32BitNumberEnds)
{
    CancellationTokenSource cts;
    QList<int> ns;
    const int max = std::numeric_limits<int>::max();
    RunResult r = SigmaSum::Sum(max - 2, max, cts.Token(), [&](int n) -> std::optional<RunResult> {
        ns << n;
        if (ns.size() > 3)
            cts.Cancel(); // guards the test against a counter that wraps
        return Ok(QvValue(1.0));
    });
    // Three terms, each worth 1, must run, including the last one at the limit itself.
    EXPECT_EQ(ns, (QList<int>{max - 2, max - 1, max}));
    EXPECT_EQ(r.ToString(), "3");
}

} // namespace
