// Key sequences through DoButton: value, display text and message line, in
// an English and a German culture.
#include "CalculatorFixture.h"

#include "calculator/DoSaveMemory.h"
#include "calculator/ICalculatorConnection.h"
#include "calculator/IShare.h"

#include <stdexcept>

using namespace CalcTest;

namespace {

// One key sequence and the state it must leave. Commands are separated by a bar, and the first
// letter of each picks its kind: n types into the entry, p is a two-operand operator, o a
// one-operand function, c a constant, a an action, and f finishes the calculation. A row that
// names no message checks that the message line is empty, not that it is ignored.
struct KeyRow {
    const char* sequence;
    double value;
    const char* displayEn;
    const char* displayDe; // nullptr: same as English
    const char* message = "";
};

// Immediate execution, "=" repetition, parentheses, entry and messages.
const KeyRow kKeyRows[] = {
    {"aC|n2|p+|n3|p*|n4|f=", 20, "20", nullptr},
    {"aC|n5|p-|n1|f=|f=", 3, "3", nullptr},
    {"aC|n5|p-|n1|f=|f=|p/|n2|f=", 1.5, "1.5", "1,5"},
    {"aC|p-|n12|p/|n4|f=", -3, "-3", nullptr},
    {"aC|p-|n12|p/|p-|n4|f=", 3, "3", nullptr},
    {"aC|n72|p-|n20|o%", 14.4, "14.4", "14,4"},
    {"aC|n72|p-|n20|o%|p+|n5|o%|f=", 60.48, "60.48", "60,48"},
    {"aC|n12|p*|a(|a(|n5|p*|n9|a)|otan|a)|f=", 12, "12", nullptr},
    {"aC|n2|p+|p*|n3|f=", 12, "12", nullptr},    // two operators: (2 + 2) * 3
    {"aC|n5|p+|n3|ox**2|f=", 14, "14", nullptr}, // a function does not replace the operand
    {"aC|n5|p+|n3|ox**2|f=|f=", 19, "19", nullptr},
    {"aC|n4|p*|a(|n1|p+|n2|a)", 3, "3", nullptr},
    {"aC|n7|a)", 7, "7", nullptr},    // no open parenthesis: nothing
    {"aC|p-|aC|n5", 5, "5", nullptr}, // clear drops a leading minus
    {"aC|p-|aC|n5|p+|n1|f=", 6, "6", nullptr},
    {"aC|p-|aClearAll|n5", 5, "5", nullptr},
    // Roots: the real cube root, and odd roots of negative numbers.
    {"aC|n1000|o3√", 10, "10", nullptr},
    {"aC|n1000|o3√|ointeger", 10, "10", nullptr},
    {"aC|n-8|o3√", -2, "-2", nullptr},
    {"aC|n-1000|py√x|n3|f=", -10, "-10", nullptr},
    {"aC|n-32|py√x|n5|f=", -2, "-2", nullptr},
    {"aC|n16|py√x|n4|f=", 2, "2", nullptr},
    {"aC|n-16|py√x|n4|f=", NaN, "NaN", nullptr},
    {"aC|n-8|py√x|n2.5|f=", NaN, "NaN", nullptr},
    {"aC|n10|pmod|n4|f=", 2, "2", nullptr},
    {"aC|n-10|pmod|n4|f=", 2, "2", nullptr},
    {"aC|n1|n0|p/|n0|f=", Inf, "∞", nullptr}, // no message for division by zero
    {"aC|n0|p/|n0|f=", NaN, "NaN", nullptr},
    // Entry: the display shows exactly what was typed.
    {"aC|n1|nE|p-|n3", 0.001, "1E-3", nullptr},
    {"aC|n1|nEE|n5", 1e5, "1E5", nullptr},
    {"aC|n1|nE", 1, "1E", nullptr},
    {"aC|n.", 0, ".", nullptr},
    {"aC|n1,000", 1000, "1,000", nullptr}, // typed text is invariant: a comma groups three digits
    {"aC|n1,5", 0, "0", nullptr, "Invalid input"},
    {"aC|n1,2,3", 0, "0", nullptr, "Invalid input"},
    {"aC|n5|n.|f=", 5, "5", nullptr}, // "5." becomes "5" after "="
    {"aC|n1|n.|n.", 1, "1.", nullptr, "Invalid input"},
    {"aC|n123|a⌫", 12, "12", nullptr},
    {"aC|n1.55|a⌫", 1.5, "1.5", nullptr},
    {"aC|n5|aClearX|n7", 7, "7", nullptr},
    {"aC|n5|p+|n3|aClearX|n4|f=", 9, "9", nullptr},
    {"aC|cπ|aClearX|n1|n.|n5", 1.5, "1.5", nullptr}, // an emptied entry is typed text again
    // A digit after a constant or a negation extends the shown text.
    {"aC|cπ|n5", 3.14165, "3.14165", "3,14165"},
    {"aC|n12|o±|n3", -123, "-123", nullptr},
    {"aC|n1.5|o±|n3", -1.53, "-1.53", "-1,53"},
    {"aC|cNₐ", 6.02214076e23, "6.0221E+023", "6,0221E+023"},
    // Messages of the one-operand functions.
    {"aC|n0|ox!", 1, "1", nullptr},
    {"aC|n0.5|ox!", 1, "1", nullptr},
    {"aC|n4.45|ox!", 24, "24", nullptr},
    {"aC|n-4|ox!", NaN, "NaN", nullptr, "Can't do that with < 0"},
    {"aC|n-4|o√", NaN, "NaN", nullptr, "Can't do that with < 0"},
    {"aC|n-4|ox!|n5", 5, "5", nullptr, ""}, // the next command clears the message
    {"aC|cNaN|o√", NaN, "NaN", nullptr, "Can't do that with a NaN"},
    {"aC|cNaN|o±", NaN, "NaN", nullptr, "Can't do that with a NaN"},
    {"aC|n2|p+|n0|olog10", -Inf, "-∞", nullptr, "Value must be > 0"},
    {"aC|n-1|ologE", NaN, "NaN", nullptr, "Value must be > 0"},
    {"aC|n2|oasin", NaN, "NaN", nullptr, "Value must be between -1 and 1"},
    {"aC|n1|oasin", 90, "90", nullptr},
    {"aC|n1|oatan", 45, "45", nullptr},
    {"aC|n0|oRandN", NaN, "NaN", nullptr, "Can't do that with < 1"},
    {"aC|c-∞|oRandN", NaN, "NaN", nullptr, "Can't do that with < 1"},
    {"aC|c∞|oRandN", Inf, "∞", nullptr, "Can't do that with Infinity"},
    {"aC|n3000000000|oRandN", 0, "0", nullptr, "Can't do that with a value > 2147483647"},
    {"aC|n1|oRandN", 1, "1", nullptr},
    {"aC|n180|od→r", 3.141592653589793, "3.1416", "3,1416"},
    {"aC|cπ|or→d", 180, "180", nullptr},
    {"aC|aradians|n1|osin", 0.8414709848078965, "0.8415", "0,8415"},
    {"aC|n10.5|oround", 10, "10", nullptr},
    {"aC|n-10.8|ointeger", -10, "-10", nullptr},
    {"aC|n3|ox**3", 27, "27", nullptr},
    {"aC|n4|o1/x", 0.25, "0.25", "0,25"},
    {"aC|n3|oalogE", 20.085536923187668, "20.0855", "20,0855"},
    {"aC|n0|onot", 4294967295.0, "4294967295", nullptr}, // bit functions work outside the bases too
    // Memory cell 0 through the memory keys.
    {"aC|n5|aM+|aM+|aC|cM→", 10, "10", nullptr},
    {"aC|n2.5|a→M|aC|n1|aM-|aC|cM→", 1.5, "1.5", "1,5"},
    {"aC|n2.5|a→M|n1", 2.51, "2.51", nullptr}, // a memory key does not end the entry
};

// Runs all rows on one engine, so whatever aC leaves alone must be put back before each row.
// Operators are worked off from left to right: 2 + 3 * 4 gives 20. A percent is taken of the
// running value: in 72 - 20% + 5% the first step takes 14.4 from 72 and leaves 57.6, then 5% of
// that, 2.88, is added to give 60.48.
void RunRows(SimpleCalculator& calc, bool german)
{
    for (const KeyRow& row : kKeyRows) {
        calc.DoButton(QStringLiteral("aradians|adegrees")); // every row starts in degrees
        // Cell 0 outlives aC, and aM+ adds to what the cell holds, so a number left by an earlier
        // row would end up in the next row's sum.
        calc.Memory().Replace(0, QString());
        // The sequences hold signs such as π, √ and ⌫, so they must be decoded as UTF-8.
        calc.DoButton(QString::fromUtf8(row.sequence));
        const char* display = german && row.displayDe ? row.displayDe : row.displayEn;
        // The value is compared with a tolerance that also accepts NaN for NaN; the display text
        // and the message below must match exactly.
        EXPECT_TRUE(SameValue(row.value, calc.ResultDouble()))
            << row.sequence << ": value " << calc.ResultDouble() << " expected " << row.value;
        EXPECT_EQ(calc.ResultString().toStdString(), display) << row.sequence;
        EXPECT_EQ(calc.ErrorMessage().toStdString(), row.message) << row.sequence;
    }
}

} // namespace

TEST_F(CalculatorTest, KeySequencesEnglish)
{
    RunRows(*calc, false);
}

TEST_F(CalculatorTest, KeySequencesGerman)
{
    // The same sequences serve both cultures because typed numbers use a point in each; only the
    // expected display texts differ.
    SetUpCulture("de-DE");
    RunRows(*calc, true);
}

TEST_F(CalculatorTest, CategoryPiecesAndEmptyPiecesAreSkipped)
{
    // Pieces that begin with # and the empty piece between two bars do nothing, which leaves 2 + 3
    // =.
    calc->DoButton("#KEYnum|n2|#KEY4func|p+|#anything|n3||f=");
    EXPECT_EQ(calc->ResultDouble(), 5);
    EXPECT_EQ(calc->ResultString(), "5");
    calc->DoButton("aC|n1|n2|n3");
    EXPECT_EQ(calc->ResultDouble(), 123);
    EXPECT_EQ(calc->ResultString(), "123");
    calc->DoButton(""); // nothing to do, and no failure
    EXPECT_EQ(calc->ResultDouble(), 123);
}

// The counter tells an operator from a sign: it grows with each operator pressed in a row and
// falls back to 0 when a number comes.
TEST_F(CalculatorTest, OperatorCounterSpansKeyPresses)
{
    calc->DoButton("aC|n12");
    calc->DoButton("#KEY4func|p/");
    EXPECT_EQ(calc->NPartialInARow(), 1);
    // After a division the minus is read as the sign of the next number, so it sets MustNegate and
    // does not replace the operator. This is how 12 / -4 can be typed.
    calc->DoButton("#KEY4func|p-");
    EXPECT_EQ(calc->NPartialInARow(), 2);
    EXPECT_TRUE(calc->MustNegate());
    // Another minus turns the pending negation off again.
    calc->DoButton("p-");
    EXPECT_FALSE(calc->MustNegate());
    calc->DoButton("n4");
    EXPECT_EQ(calc->NPartialInARow(), 0);
    // With a number in between, the minus is an operator once more and becomes the pending action.
    calc->DoButton("p-");
    EXPECT_EQ(calc->NPartialInARow(), 1);
    EXPECT_EQ(calc->PartialAction(), "-");
    // Direct calls (physical keyboard) leave the counter alone.
    calc->DoPartialButton("+");
    EXPECT_EQ(calc->NPartialInARow(), 1);
}

// What an unknown command leaves behind depends on its kind. An unknown letter or action changes
// nothing and notifies nobody; an unknown final keeps the value but still counts as the last
// action; an unknown constant or function sets the value to 0, and an unknown operator makes the
// result 0 at the equals key.
TEST_F(CalculatorTest, UnrecognisedCommandsAreLoggedAndKeepTheirEffects)
{
    calc->DoButton("aC|n7");
    NameSpy spy(*calc);
    // The first letter is cut off before the rest is logged, so the log line starts at q. The {0}
    // must come out as typed, so the command text cannot itself be used as the log's format.
    calc->DoButton("zqx-unknown-letter{0}");
    calc->DoButton("anot-an-action");
    EXPECT_TRUE(spy.names.isEmpty());
    EXPECT_EQ(calc->ResultDouble(), 7);
    EXPECT_EQ(calc->LastAction(), SimpleCalculator::Actions::Numerical);

    calc->DoButton("fnot-final");
    EXPECT_EQ(calc->ResultDouble(), 7);
    EXPECT_EQ(calc->LastAction(), SimpleCalculator::Actions::Final);

    calc->DoButton("n7|cnot-a-constant");
    EXPECT_EQ(calc->ResultDouble(), 0);
    EXPECT_EQ(calc->LastAction(), SimpleCalculator::Actions::Numerical);

    calc->DoButton("n7|onot-a-function");
    EXPECT_EQ(calc->ResultDouble(), 0);
    EXPECT_EQ(calc->LastAction(), SimpleCalculator::Actions::MonoOp);

    calc->DoButton("aC|n7|pnot-an-operator|n2|f=");
    EXPECT_EQ(calc->ResultDouble(), 0);

    calc->DoButton("a|c|o"); // empty arguments count as unknown
    // A null specifier is logged and refused: the one in use stays.
    calc->SetDisplaySpecifier(QString());
    EXPECT_EQ(calc->DisplaySpecifier(), "std");

    // The log is one file for the whole run and may hold lines of other tests, so the checks look
    // for these unusual command names rather than compare the whole text.
    const QString log = LogText();
    EXPECT_TRUE(log.contains("ERROR: Button: unknown command qx-unknown-letter{0}"));
    EXPECT_TRUE(log.contains("ERROR: Action: unknown command not-an-action"));
    EXPECT_TRUE(log.contains("ERROR: Final: unknown command not-final"));
    EXPECT_TRUE(log.contains("ERROR: Constant: unknown constant not-a-constant"));
    EXPECT_TRUE(log.contains("ERROR: MonoOp: unknown command not-a-function"));
    EXPECT_TRUE(log.contains("ERROR: Partial: unknown command not-an-operator"));
    EXPECT_TRUE(log.contains("ERROR: SimpleCalculator: Set DisplaySpecifier: set is null\r\n"));
}

TEST_F(CalculatorTest, KeyRecordsKeepTheLastTwenty)
{
    calc->ClearDebugKeyString();
    calc->DoButton("aC|n5|p+|cπ|osin|f=");
    // Each kind of key has its own notation: operators in round brackets, functions in square
    // ones, the equals key as a double sign. The aC at the start leaves no record.
    EXPECT_EQ(calc->GetDebugKeyString(), "5 (+) π [sin] ==");
    // Twenty more keys push out everything recorded above, so the oldest record is now "0"; the
    // next key drops that one too.
    for (int i = 0; i < 20; ++i)
        calc->DoButton(QStringLiteral("n%1").arg(i));
    EXPECT_EQ(calc->keyPressData().size(), 20);
    EXPECT_EQ(calc->keyPressData().first(), "0");
    calc->DoButton("n20");
    EXPECT_EQ(calc->keyPressData().first(), "1");
    EXPECT_EQ(calc->keyPressData().last(), "20");
}

// Random results can only be checked for range, hence the many rounds. For 6 the result must be a
// whole number from 1 to 6, both ends included, while RandDouble may give 0 but not 1.
TEST_F(CalculatorTest, RandomCommandsStayInRange)
{
    for (int i = 0; i < 200; ++i) {
        calc->DoButton("aC|n6|oRandN");
        const double v = calc->ResultDouble();
        EXPECT_TRUE(v >= 1 && v <= 6 && v == std::floor(v)) << v;
        calc->DoButton("aC|cRandDouble");
        EXPECT_TRUE(calc->ResultDouble() >= 0 && calc->ResultDouble() < 1);
    }
}

TEST_F(CalculatorTest, NotificationsAreRaisedOnlyForRealChanges)
{
    calc->DoButton("aC|n3");
    // Connected after the first keys, so their notifications are not in the list.
    NameSpy spy(*calc);
    calc->SetDisplaySpecifier("F");
    // Names and order are both fixed: the specifier first, then what is derived from it, with the
    // display text last.
    EXPECT_EQ(spy.names, QStringList({"DisplaySpecifier", "DisplaySpecifierUI", "DisplayFormat", "ResultString"}));
    EXPECT_EQ(calc->ResultString(), "3.0000");
    EXPECT_EQ(calc->DisplayFormat(), "{0:F4}");
    spy.names.clear();
    // These setters get the value already in force, or one they refuse, and must stay silent. This
    // also fixes the starting state: size 2, degrees and no rotation.
    calc->SetDisplaySpecifier("F");
    calc->SetDisplayPrecision("4");
    calc->SetDisplaySize("2");
    calc->SetStringTrigUnits("Degrees");
    calc->SetStringTrigUnits("Gradians"); // ignored
    calc->SetPreferredDisplayRotation(0);
    EXPECT_TRUE(spy.names.isEmpty()) << spy.names.join(',').toStdString();

    calc->SetDisplaySize("1");
    // A new size changes the format text but raises no ResultString while the specifier is F.
    EXPECT_EQ(spy.names, QStringList({"DisplaySize", "DisplaySizeUI", "DisplayFormat"}));
    spy.names.clear();
    calc->DoButton("aradians");
    EXPECT_EQ(spy.names, QStringList({"VisibleTrigUnits", "StringTrigUnits"}));
    EXPECT_EQ(calc->StringTrigUnits(), "Radians");
    spy.names.clear();
    calc->DoButton("a☟");
    EXPECT_EQ(calc->PreferredDisplayRotation(), 180);
    calc->DoButton("a☝");
    // The name appears twice because the second key changes the rotation again, away from 180.
    EXPECT_EQ(spy.names, QStringList({"PreferredDisplayRotation", "PreferredDisplayRotation"}));

    // The message line and its opacity move together.
    spy.names.clear();
    calc->DoButton("aC|n-1|o√");
    EXPECT_TRUE(spy.names.contains("ErrorMessage"));
    EXPECT_TRUE(spy.names.contains("ErrorOpacity"));
    EXPECT_EQ(calc->ErrorOpacity(), 1);
    calc->DoButton("aC");
    EXPECT_EQ(calc->ErrorOpacity(), 0);

    // After the first stored change every store notifies, also an equal value.
    spy.names.clear();
    // Unlike the setters above, storing a result does not compare it with the old one, so two
    // equal stores give two notifications.
    calc->SetResultDouble(0);
    calc->SetResultDouble(0);
    EXPECT_EQ(spy.names.count("ResultDouble"), 2);
    // Number entry stores silently.
    spy.names.clear();
    // A listener that waits for ResultDouble misses typed digits, although the value itself is
    // already up to date.
    calc->DoButton("n4");
    EXPECT_FALSE(spy.names.contains("ResultDouble"));
    EXPECT_EQ(calc->ResultDouble(), 4);
}

namespace {
// Keeps each text it is given in order, so a test can see repeats and omissions as well as the
// last state.
struct RecordingShareTarget : Ruvududor::IShare {
    QString ShareTitle() const override { return title; }
    void SetShareTitle(const QString& v) override { title = v; }
    QString ShareString() const override { return text; }
    void SetShareString(const QString& v) override
    {
        text = v;
        texts.append(v);
    }
    QString title, text;
    QStringList texts;
};

// Counts the save requests and stores nothing.
struct RecordingSaver : Ruvududor::DoSaveMemory {
    void SaveMemory() override { ++saves; }
    int saves = 0;
};

// Records the tags of the programmable keys; its other methods do nothing.
struct RecordingConnection : DuDuzod::ICalculatorConnection {
    void DoProgramButton() override {}
    void DoRunButtonProgramAsync(const QString& tag) override { tags.append(tag); }
    DuDuzod::ButtonToProgramList* GetButtonToProgramList() override { return nullptr; }
    void SetDoStopProgram(DuDuzod::IDoStopProgram*) override {}
    QStringList tags;
};
} // namespace

TEST_F(CalculatorTest, ShareTargetGetsEveryNewDisplayText)
{
    RecordingShareTarget share;
    // The engine goes on using this pointer while share lives on the test's stack, so the display
    // must not change after the test body ends.
    calc->SetShare(&share);
    calc->DoButton("aC|n1|n2|p+|n3|f=");
    // Each digit sends the entry as it then stands, hence "1" and "12". Neither aC nor p+ adds a
    // text of its own here.
    EXPECT_EQ(share.texts, QStringList({"1", "12", "3", "15"}));
    EXPECT_EQ(share.title, "Ruvududor calculated value");
    share.texts.clear();
    calc->SetResultDouble(15); // same text again: not sent
    calc->SetResultDouble(16);
    EXPECT_EQ(share.texts, QStringList({"16"}));
}

TEST_F(CalculatorTest, ProgrammableKeysGoToTheConnection)
{
    // The press is dropped, not kept for later: P3 appears only once in the tags below. The
    // leading b is not part of the tag.
    calc->DoButton("#KEYprog|bP3"); // no connection: nothing
    RecordingConnection connection;
    calc->CalculatorConnection = &connection;
    calc->DoButton("#KEYprog|bP3");
    calc->DoButton("#KEYprog|bP5");
    EXPECT_EQ(connection.tags, QStringList({"P3", "P5"}));
}

TEST_F(CalculatorTest, MemoryCells)
{
    ASSERT_EQ(calc->Memory().Count(), 20);
    ASSERT_EQ(calc->MemoryNames().Count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(calc->Memory()[i], "");
        EXPECT_EQ(calc->MemoryNames()[i], QStringLiteral("Memory%1").arg(i));
    }
    // This is the number of cells, not the last valid index, which is 19.
    EXPECT_EQ(calc->MemoryMaxIndex(), 20);
    RecordingSaver saver;
    calc->SetDoSaveMemoryObject(&saver);
    // Setting the saver does not itself cause a save.
    EXPECT_EQ(saver.saves, 0);

    // An empty cell counts as 0, so the first increment gives 2 and the next 2.5.
    EXPECT_EQ(calc->MemoryIncrement(3, 2), "2");
    EXPECT_EQ(calc->MemoryIncrement(3, 0.5), "2.5");
    EXPECT_EQ(calc->MemorySet(4, "abc"), "abc");
    // The text abc is no number: the increment returns an empty string, leaves the cell as it was
    // and saves nothing.
    EXPECT_EQ(calc->MemoryIncrement(4, 1), "");
    EXPECT_EQ(calc->Memory()[4], "abc");
    EXPECT_EQ(calc->MemorySet(5, 0.1), "0.1");
    calc->MemoryNames().Replace(5, "rate");
    EXPECT_EQ(calc->MemoryNameIndex("rate"), 5);
    EXPECT_EQ(calc->MemoryNameIndex("nope"), -1);
    // The five are two increments of cell 3, one set each of cells 4 and 5, and the new name.
    // Looking up a name does not save.
    EXPECT_EQ(saver.saves, 5); // every change of a cell or a name, the failed increment excepted

    EXPECT_EQ(calc->GetMemoryAt(3, "x"), "2.5");
    // Reading outside 0 to 19 gives the caller's default, while writing or incrementing there
    // throws, as does at() on the names.
    EXPECT_EQ(calc->GetMemoryAt(20, "x"), "x");
    EXPECT_EQ(calc->GetMemoryAt(-1, "x"), "x");
    EXPECT_THROW(calc->MemorySet(20, "1"), std::out_of_range);
    EXPECT_THROW(calc->MemorySet(-1, 1.0), std::out_of_range);
    EXPECT_THROW(calc->MemoryIncrement(99, 1.0), std::out_of_range);
    EXPECT_THROW(calc->Memory().Replace(20, "1"), std::out_of_range);
    EXPECT_THROW((void)calc->MemoryNames().at(-1), std::out_of_range);

    // The index is the number after the prefix "memory"; another prefix or a rest that is no
    // number gives -1.
    EXPECT_EQ(SimpleCalculator::MemoryIndex("memory3"), 3);
    EXPECT_EQ(SimpleCalculator::MemoryIndex("memory19"), 19);
    EXPECT_EQ(SimpleCalculator::MemoryIndex("memoryX"), -1);
    EXPECT_EQ(SimpleCalculator::MemoryIndex("cell3"), -1);
}

TEST_F(CalculatorTest, MemoryCellsUseTheUsersCulture)
{
    SetUpCulture("de-DE");
    // Cells keep numbers in a form every culture reads back alike.
    EXPECT_EQ(calc->MemorySet(0, 2.5), "2.5");
    // The cell's own text is read back here: taken as German, 2.5 would not lead to 3.5.
    EXPECT_EQ(calc->MemoryIncrement(0, 1), "3.5");
    calc->DoButton("aC|n1|p/|n4|f=|a→M");
    // The memory key writes the point form too, although a German display shows 0,25.
    EXPECT_EQ(calc->Memory()[0], "0.25");
    // A cell an older version wrote in the user's culture still reads.
    calc->Memory().Replace(0, "0,25");
    // The comma form is read because the current culture is German.
    calc->DoButton("aC|cM→");
    EXPECT_EQ(calc->ResultDouble(), 0.25);
    // Under English that text is no number, not 25.
    Culture::SetCurrent(Culture::EnUS());
    // The 7 typed first shows that the 0 comes from the failed read and is not simply what aC
    // left.
    calc->DoButton("aC|n7|cM→");
    EXPECT_EQ(calc->ResultDouble(), 0);
    calc->Memory().Replace(0, "0.25");
    calc->DoButton("aC|cM→");
    EXPECT_EQ(calc->ResultDouble(), 0.25);
    Culture::SetCurrent(Culture::DeDE());
    calc->Memory().Replace(0, "3.5");
    // Under German the point in 3.5 is still a decimal point, not a group sign: 3.5 + 1.5 gives 5,
    // where 35 would have given 36.5.
    calc->DoButton("aC|n1.5|aM+|aC|cM→");
    EXPECT_EQ(calc->ResultDouble(), 5);
    EXPECT_EQ(calc->Memory()[0], "5");
}
