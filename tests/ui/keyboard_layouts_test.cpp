// Every keyboard page loaded offscreen, every key checked against the tag
// rules and the engine's command vocabulary, and every key pressed.
#include "keyboard_fixture.h"

#include "pages/KeyboardAdvancedControl.h"
#include "pages/KeyboardCalculatorControl.h"
#include "pages/KeyboardConstantsControl.h"
#include "pages/KeyboardFormatControl.h"
#include "pages/KeyboardFourPanelControls.h"
#include "pages/KeyboardProgrammerControl.h"
#include "pages/KeyGrid.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace Ruvududor;
using namespace KeyboardTestSupport;

namespace {

// Each list holds what may follow one command letter, without the letter: "aClearX" is looked up
// as "ClearX". A key with a new command needs an entry here too, or the layout test reports it.
const QStringList kActions = {"C",  "ClearAll", "ClearX",  "⌫",       "(", ")", "M+",
                              "M-", "→M",       "degrees", "radians", "☟", "☝"};
const QStringList kConstants = {"π", "e", "c", "gₙ", "Nₐ", "R", "∞", "-∞", "NaN", "RandDouble", "M→"};
const QStringList kFinals = {"=", "ClearAll"};
const QStringList kMonoOps = {"±",      "%",     "1/x",     "x**2",  "x**3",  "√",         "3√",    "x!",   "abs",
                              "floor",  "ceil",  "integer", "round", "frac",  "remainder", "log10", "log2", "logE",
                              "alog10", "alog2", "alogE",   "sin",   "cos",   "tan",       "asin",  "acos", "atan",
                              "d→r",    "r→d",   "RandN",   "not",   "comp2", "swab",      "b#"};
const QStringList kPartials = {"+",   "-",  "*",   "/",         "x**y",       "y√x",     "mod",
                               "and", "or", "xor", "shiftleft", "shiftright", "rotleft", "rotright"};
const QStringList kSpecifiers = {"std", "eng", "F", "E", "N", "G", "P", "base2", "base8", "base10", "base16"};
// What may follow "#KEY" in the first piece of a tag. The empty entry admits a bare "#KEY", which
// the programmer keyboard's digits use.
const QStringList kCategories = {"",        "base",    "clear",    "conmath",   "conphys",  "connum",
                                 "exp",     "4func",   "format",   "mathfloor", "mathbyte", "mathbit",
                                 "mathlog", "mathpow", "mathrand", "mathrot",   "mathtrig", "math",
                                 "mem",     "num",     "paren",    "prog"};

// Why a command piece is outside the engine's vocabulary ("" when inside).
QString CommandProblem(const QString& piece)
{
    // Two bars in a row or a bar at the end of a tag yield an empty piece. It has to be caught
    // before the first character is read.
    if (piece.isEmpty())
        return "empty command";
    const QChar letter = piece[0];
    const QString arg = piece.mid(1);
    // Accepts whole literals such as "12", "3.", ".5" or "6.02e23", but no leading sign and no
    // lone point. The anchors make the whole argument count.
    static const QRegularExpression number(R"(^(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$)");
    // Gives an empty string for a listed argument and a reason otherwise. The comparison is exact,
    // so case matters.
    auto in = [&](const QStringList& list) { return list.contains(arg) ? QString() : "unknown argument " + arg; };
    switch (letter.unicode()) {
    case 'a':
        return in(kActions);
    case 'b':
        // Exactly P1 to P5 pass; "P6" and "P12" are both refused.
        return QRegularExpression("^P[1-5]$").match(arg).hasMatch() ? QString() : "bad key " + arg;
    case 'c':
        return in(kConstants);
    case 'f':
        return in(kFinals);
    case 'o':
        return in(kMonoOps);
    case 'p':
        return in(kPartials);
    case 'n': {
        // A digit key enters one of these, hexadecimal digits included. Anything longer must be a
        // complete number, so that one key can enter a whole value.
        static const QStringList entry = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                          "A", "B", "C", "D", "E", "F", ".", "E", "EE"};
        return entry.contains(arg) || number.match(arg).hasMatch() ? QString() : "bad number " + arg;
    }
    default:
        return "unknown letter " + QString(letter);
    }
}

struct Page {
    const char* name;
    // A factory instead of a finished widget, so each page is created in its turn and destroyed
    // before the next one.
    std::function<QWidget*()> make;
    // Expected totals over all keyboards of the page, split by the handler that serves the key.
    // Adding or removing a key in a layout means changing the matching number.
    int commandKeys, formatKeys, precisionKeys, sizeKeys;
};

} // namespace

class KeyboardLayouts : public FreshRoot {};

TEST_F(KeyboardLayouts, EveryKeyFollowsTheTagRulesAndReachesTheEngine)
{
    // The wide page carries two keyboards, hence 30 + 35 command keys. The programmer page adds 4
    // format and 3 size keys to its 35 command keys, 42 in all.
    const std::vector<Page> pages = {
        {"standard", [] { return new KeyboardCalculatorFourPanelControl; }, 35, 0, 0, 0},
        {"programmer", [] { return new KeyboardProgrammerFourPanelControl; }, 35, 4, 0, 3},
        {"advanced wide", [] { return new KeyboardAdvancedWideFourPanelControl; }, 30 + 35, 0, 0, 0},
        {"advanced narrow", [] { return new KeyboardAdvancedNarrowFourPanelControl; }, 30, 0, 0, 0},
        {"format", [] { return new KeyboardFormatFourPanelControl; }, 0, 6, 10, 0},
        {"constants", [] { return new KeyboardConstantsFourPanelControl; }, 8, 0, 0, 0},
    };
    SimpleCalculator calc;
    CalculatorLog log;
    CountingUpdate update;
    RecordingConnection connection;
    // The engine gets the connection as well as the pages, because a program key's press is
    // expected to end up in Runs.
    calc.CalculatorConnection = &connection;
    const int logStart = LogText().size();

    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<QWidget> page(p.make());
        // Some pages also take the button list, so the fuller interface is tried first. Neither
        // interface is a base of QWidget, which is why a dynamic cast is needed. Every page in the
        // table must implement one of the two.
        if (auto* withList = dynamic_cast<IInitializeCalculatorAndKeyboardAndButtonList*>(page.get()))
            withList->Initialize(&log, &calc, &update, &connection);
        else
            dynamic_cast<IInitializeCalculatorAndKeyboard*>(page.get())->Initialize(&log, &calc, &update);
        page->resize(800, 1000);
        // The page has no parent here, so showing it is what loads it and wires its keyboards. It
        // must come before the keys are pressed.
        page->show();

        int command = 0, format = 0, precision = 0, size = 0;
        // The search goes through all levels of children and so finds both keyboards of the wide
        // page.
        for (KeyboardControlBase* keyboard : page->findChildren<KeyboardControlBase*>()) {
            EXPECT_TRUE(keyboard->LayoutErrors().isEmpty()) << keyboard->LayoutErrors().join("\n").toStdString();
            // Fatal, because pressing the keys of an unwired keyboard would test nothing. It ends
            // the whole test, so later pages go unchecked.
            ASSERT_EQ(keyboard->simpleCalculator, &calc) << "keyboard not wired when its page was shown";
            for (QPushButton* key : keyboard->Keys()) {
                const QString tag = TagOf(key);
                SCOPED_TRACE(tag.toStdString());
                ASSERT_TRUE(tag.startsWith("#KEY"));
                const QStringList pieces = tag.split('|');
                // A tag needs its category and at least one command, since pieces[1] is read in
                // every branch below.
                ASSERT_GE(pieces.size(), 2);
                EXPECT_TRUE(kCategories.contains(pieces[0].mid(4))) << "category " << pieces[0].toStdString();

                const QString specBefore = calc.DisplaySpecifier();
                const QString precisionBefore = calc.DisplayPrecision();
                const int updatesBefore = update.Count;
                const int runsBefore = connection.Runs.size();
                // Emptied before each press, so any key data found afterwards comes from this key
                // and not from an earlier one.
                calc.ClearDebugKeyString();
                // The click runs the handler before it returns, so its effects can be checked
                // straight away.
                key->click();

                // The key itself names the handler that serves it. A key without one of the three
                // names below counts as a command key.
                const QString handler = key->property("keyHandler").toString();
                if (handler == "format") {
                    ++format;
                    EXPECT_TRUE(kSpecifiers.contains(pieces[1]));
                    EXPECT_EQ(calc.DisplaySpecifier(), pieces[1]);
                    // Exactly one recolouring per press: neither a missed request nor a doubled
                    // one passes.
                    EXPECT_EQ(update.Count, updatesBefore + 1);
                } else if (handler == "precision") {
                    ++precision;
                    EXPECT_TRUE(QRegularExpression("^\\d+$").match(pieces[1]).hasMatch());
                    EXPECT_EQ(calc.DisplayPrecision(), pieces[1]);
                } else if (handler == "size") {
                    ++size;
                    EXPECT_TRUE((QStringList{"1", "2", "4"}.contains(pieces[1])));
                    EXPECT_EQ(calc.DisplaySize(), pieces[1]);
                } else {
                    ++command;
                    // Every command in the tag is checked, so a sequence such as "n9|f=" counts as
                    // two pieces. The error text is compared with an empty one, so a failure
                    // prints the reason.
                    for (const QString& piece : pieces.mid(1))
                        EXPECT_EQ(CommandProblem(piece), QString()) << piece.toStdString();
                    const QChar letter = pieces[1][0];
                    // Decided by the first command alone. Actions are not required to leave key
                    // data, and program keys are checked through Runs instead.
                    if (QString("cfnop").contains(letter)) {
                        EXPECT_FALSE(calc.keyPressData().isEmpty()) << "the engine saw nothing";
                    }
                    if (letter == 'b') {
                        EXPECT_EQ(connection.Runs.size(), runsBefore + 1);
                    }
                    // A command key must leave the number format alone; only the display keys
                    // handled above may change it.
                    EXPECT_EQ(calc.DisplaySpecifier(), specBefore);
                    EXPECT_EQ(calc.DisplayPrecision(), precisionBefore);
                }
            }
        }
        EXPECT_EQ(command, p.commandKeys);
        EXPECT_EQ(format, p.formatKeys);
        EXPECT_EQ(precision, p.precisionKeys);
        EXPECT_EQ(size, p.sizeKeys);
        // All pages share one engine, so pending input and the last format pressed are reset
        // before the next page.
        calc.DoClearAll();
        calc.SetDisplaySpecifier("std");
    }
    const QString written = LogText().mid(logStart);
    EXPECT_FALSE(written.contains("ERROR:")) << written.toStdString();
    // The five program keys come up twice over the whole table, each time from P1 to P5. The
    // comparison is ordered, so it also depends on the order of the pages and of Keys().
    EXPECT_EQ(connection.Runs, (QStringList{"P1", "P2", "P3", "P4", "P5", "P1", "P2", "P3", "P4", "P5"}));
}

TEST_F(KeyboardLayouts, NamedElementsAreWhereThePageHostLooks)
{
    // Never initialized or shown: the grid, the names and the keys must exist as soon as the
    // keyboard is constructed.
    KeyboardCalculatorControl standard;
    ASSERT_NE(standard.KeyGrid(), nullptr);
    EXPECT_EQ(standard.KeyGrid()->objectName(), "uiGrid");
    ASSERT_NE(standard.uiEqual1(), nullptr);
    EXPECT_EQ(TagOf(standard.uiEqual1()), "#KEY4func|f=");
    int programmable = 0;
    for (QPushButton* key : standard.Keys())
        if (TagOf(key).startsWith("#KEYprog|bP")) {
            ++programmable;
            // The grid must be the direct parent; a key nested in a further container would fail.
            EXPECT_EQ(key->parentWidget(), standard.KeyGrid());
        }
    EXPECT_EQ(programmable, 5);

    KeyboardProgrammerControl programmer;
    EXPECT_EQ(programmer.KeyGrid()->objectName(), "uiCalculatorProgrammerKeyboard");
    EXPECT_NE(programmer.KeyGrid()->findChild<QPushButton*>("uiEqual2"), nullptr);
    QStringList digits;
    for (QPushButton* key : programmer.Keys())
        if (TagOf(key).startsWith("#KEY|n"))
            digits.append(TagOf(key).mid(6));
    digits.sort();
    EXPECT_EQ(digits.join(""), "0123456789ABCDEF");
}

TEST(KeyGridDescription, UnreadableLinesAreReportedAndSkipped)
{
    // Fields are split by semicolons: position, caption, tag, options, spoken name. Four of the
    // lines are faulty: a column that is no number, a missing tag, an unknown option and an
    // incomplete grid line.
    const KeyGridLayout grid = ParseKeyGrid("# comment\n"
                                            "grid uiKeys 2 1\n"
                                            "0 0 ; 7 ; #KEYnum|n7\n"
                                            "0 1 1 2 ; = ; #KEY4func|f= ; name=uiEqual1 font=small ; Equals\n"
                                            "0 x ; bad ; #KEYnum|n1\n"
                                            "1 1 ; no tag\n"
                                            "1 2 ; odd ; #KEYnum|n2 ; shiny\n"
                                            "grid only-a-name\n");
    // Three keys, not two: the unknown option "shiny" is reported, but its key is kept. The check
    // is fatal because the entries are indexed below.
    ASSERT_EQ(grid.Keys.size(), 3);
    EXPECT_EQ(grid.GridName, "uiKeys");
    EXPECT_EQ(grid.Keys[1].Name, "uiEqual1");
    // The position "0 1 1 2" means row 0, column 1, one row high and two columns wide, so the key
    // ends at column 3.
    EXPECT_EQ(grid.Keys[1].ColSpan, 2);
    EXPECT_EQ(grid.Keys[1].Font, "small");
    EXPECT_EQ(grid.Keys[1].SpokenName, "Equals");
    EXPECT_TRUE(grid.Keys[0].SpokenName.isEmpty());
    EXPECT_EQ(grid.Columns, 3); // grown to hold the spanning key
    ASSERT_EQ(grid.Errors.size(), 4);
    EXPECT_TRUE(grid.Errors[0].contains("line 5"));
    EXPECT_TRUE(grid.Errors[2].contains("shiny"));
    // A layout that cannot be found comes back as a result with errors, so callers have to look at
    // Errors.
    EXPECT_FALSE(LoadKeyGrid("NoSuchKeyboard").Errors.isEmpty());
}
