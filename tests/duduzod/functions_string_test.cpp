// The text built-ins at their edges.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::Culture;

namespace {

using StringFunctions = EnUSHarnessTest;

// Calls each text function by name and compares the result as text, so numbers from CODE appear as
// strings. No row may print a message: an argument out of range gives an empty or shortened text.
TEST_F(StringFunctions, Table)
{
    struct Row {
        QString name;
        QvArgList args;
        QString expected;
    };
    // Positions count from 1: MID from 2 for 3 takes "ELL" out of HELLO, and from 4 for 10 it
    // stops at the end with "LO". Position 0 gives nothing and is not moved up to 1. CODE reads a
    // number as its text, so 5 is the character "5" with code 53. SPC rounds 2.5 up to three
    // spaces, where Math.Round would give 2.
    const Row rows[] = {
        {"CODE", {S("")}, "0"},
        {"CODE", {N(5)}, "53"},
        {"CODE", {V("unset.x")}, "48"},                                                  // the number 0 reads as "0"
        {"CODE", {std::make_shared<ObjectConstant>(std::make_shared<QvValue>())}, "40"}, // "(not set)"
        {"CHR", {N(72), N(105)}, "Hi"},
        {"CHR", {N(65.9)}, "A"},
        {"CHR$", {N(65)}, "A"},
        {"LEFT", {S("HELLO"), N(2)}, "HE"},
        {"LEFT", {S("HELLO"), N(-1)}, ""},
        {"LEFT", {S("HELLO"), N(99)}, "HELLO"},
        {"LEFT", {S("HELLO"), N(NaN)}, ""},
        {"RIGHT", {S("HELLO"), N(2)}, "LO"},
        {"RIGHT", {S("HELLO"), N(0)}, ""},
        {"MID", {S("HELLO"), N(2)}, "ELLO"},
        {"MID", {S("HELLO"), N(2), N(3)}, "ELL"},
        {"MID", {S("HELLO"), N(0)}, ""},
        {"MID", {S("HELLO"), N(6)}, ""},
        {"MID", {S("HELLO"), N(4), N(10)}, "LO"},
        {"MID", {S("HELLO"), N(NaN)}, ""},
        {"MID", {S("HELLO"), N(-1e300)}, ""},
        {"SPC", {N(0)}, ""},
        {"SPC", {N(-3)}, ""},
        {"SPC", {N(2.5)}, "   "},
        {"SPC", {N(NaN)}, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(h.Text(Call(row.name, row.args)), row.expected) << Call(row.name, row.args)->ToString().toStdString();
    EXPECT_TRUE(h.console.Lines.isEmpty());
}

TEST_F(StringFunctions, ChrBeyondOneUnit)
{
    EXPECT_EQ(h.Text(Call("CHR", {N(65535)})), QString(QChar(0xFFFF)));
    // A value of -1 ends up as the 16-bit unit with all bits set, the same as 65535.
    EXPECT_EQ(h.Text(Call("CHR", {N(-1)})), QString(QChar(0xFFFF)));
    // 65536 is the first code that needs two UTF-16 units, so the text has length 2 and starts the
    // surrogate ranges at D800 and DC00.
    const QString pair = h.Text(Call("CHR", {N(65536)}));
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(pair.at(0).unicode(), 0xD800);
    EXPECT_EQ(pair.at(1).unicode(), 0xDC00);
    EXPECT_EQ(h.Text(Call("CHR", {N(0x1F600)})), QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(h.Text(Call("CODE", {S(QString::fromUcs4(U"\U0001F600"))})), "55357") << "the high surrogate";
}

TEST_F(StringFunctions, HugeSpcIsAnErrorValue)
{
    // Infinity and 1e12 are beyond any text that could be built, and the call must return an error
    // value without trying.
    for (double v : {Inf, 1e12}) {
        const QvValue r = h.Eval(Call("SPC", {N(v)}));
        EXPECT_EQ(r.CurrentType(), QvValue::ValueType::IsError) << v;
    }
}

TEST_F(StringFunctions, PosAndReplace)
{
    QvRunContext& c = h.Context();
    struct Row {
        bool pos;
        QString s;
        QString second;
        double third;
        QString expected;
    };
    // POS returns a position in the whole text: from 3 it finds the second YZ at 5. A start of 0
    // acts as 1, and an empty search text returns the start itself. Replace overwrites from its
    // position and drops the rest, so XYZ at 4 turns HELLO into HELXYZ; past the end it appends.
    const Row rows[] = {
        {true, "XYZXYZ", "YZ", 1, "2"},
        {true, "XYZXYZ", "YZ", 3, "5"},
        {true, "XYZXYZ", "YZ", 0, "2"},
        {true, "XYZXYZ", "YZ", 99, "0"},
        {true, "XYZXYZ", "", 3, "3"},
        {true, "XYZXYZ", "yz", 1, "0"}, // case-sensitive
        {true, "", "a", 1, "0"},
        {false, "HELLO", "J", 1, "JELLO"},
        {false, "HELLO", "XYZ", 4, "HELXYZ"},
        {false, "HELLO", "C", 99, "HELLOC"},
        {false, "HELLO", "J", 0, "JELLO"},
        {false, "HELLO", "", 2, "HELLO"},
    };
    // The functions are called directly here and not by name, with a fresh result for each row.
    for (const Row& row : rows) {
        QvValue r;
        const QvArgList args{S(row.s), S(row.second), N(row.third)};
        if (row.pos)
            DuDuzodStringFunctions::POSAsync(c, args, r);
        else
            DuDuzodStringFunctions::ReplaceAsync(c, args, r);
        EXPECT_EQ(r.AsString(), row.expected) << (row.pos ? "POS " : "Replace ") << row.s.toStdString() << " "
                                              << row.second.toStdString() << " " << row.third;
    }
}

TEST_F(StringFunctions, OwnCountGuards)
{
    QvRunContext& c = h.Context();
    using F = bool (*)(QvRunContext&, const QvArgList&, QvValue&);
    // These calls bypass the built-in table and its count check, so the messages are the
    // functions' own, worded without the table's "2 to 2" form.
    const std::pair<F, const char*> guards[] = {
        {&DuDuzodStringFunctions::CODEAsync, "Error: CODE() must be called with 1 arguments"},
        {&DuDuzodStringFunctions::LeftAsync, "Error: LEFT() must be called with 2 arguments"},
        {&DuDuzodStringFunctions::RightAsync, "Error: RIGHT() must be called with 2 arguments"},
        {&DuDuzodStringFunctions::MidAsync, "Error: MID() must be called with 2 or 3 arguments"},
        {&DuDuzodStringFunctions::SPCAsync, "Error: SPC() must be called with 1 argument"},
        {&DuDuzodStringFunctions::POSAsync, "Error: POS() must be called with 3 arguments"},
        {&DuDuzodStringFunctions::ReplaceAsync, "Error: Replace() must be called with 3 arguments"},
    };
    // Four arguments exceed the limit of each function listed, the highest being three, so one
    // list trips every guard.
    const QvArgList fourArgs{S("a"), S("b"), S("c"), S("d")};
    for (const auto& [f, message] : guards) {
        h.console.Lines.clear();
        // Starts as a number, so IsNoValue afterwards proves that the guard cleared the result and
        // didn't merely leave it.
        QvValue r(5.0);
        f(c, fourArgs, r);
        EXPECT_EQ(r.CurrentType(), QvValue::ValueType::IsNoValue) << message;
        EXPECT_EQ(h.console.Lines, QStringList{QString::fromUtf8(message)});
    }
}

} // namespace
