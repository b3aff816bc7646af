// The program editor's snippet popup, button by button: the tabs, the
// boxes, each button's place, caption, text, tooltip and name.
#include "duduzod/ui/CodeSnippetPopup.h"
#include "duduzod/ui/SnippetList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace DuDuzod;

namespace {

// One expected button. The text is also what its "tag" property and its tooltip must hold.
struct Button {
    const char* caption;
    const char* text; // nullptr: the button inserts its caption and has no tooltip
};

// One expected box: the title of its tab, its object name, its own title and its buttons. The
// order of the buttons gives their places in the grid.
struct Group {
    const char* tab;
    const char* name;
    const char* title;
    std::vector<Button> buttons;
};

// The popup as it has always been, six buttons to a row in each box.
const std::vector<Group>& Groups()
{
    // The order of this table is part of the check. Boxes stand in their tab in the order given
    // here, and buttons are numbered through the whole table, so moving or inserting a row renames
    // each button after it.
    static const std::vector<Group> groups = {
        {"Statements",
         "uiFlowGroup",
         "Flow",
         {
             {"IF", "IF x THEN"},
             {"ELSE", "ELSE"},
             {"END IF", "END IF"},
             {"FOR", "FOR i = 1 TO 10"},
             {"NEXT", "NEXT i"},
             {"FOREVER", "FOREVER"},
             {"GOTO", "GOTO 100"},
             {"GOSUB", "GOSUB 100"},
             {"RETURN", "RETURN"},
             {"FUNCTION", "FUNCTION Name(a)"},
             {"CALL", "CALL Name(1)"},
             {"IMPORT", "IMPORT FUNCTIONS FROM \"Program\""},
             {"GLOBAL", "GLOBAL x"},
             {"END", "END"},
             {"STOP", "STOP x"},
             {"ASSERT", "ASSERT (x = 1)"},
         }},
        {"Statements",
         "uiDataGroup",
         "Variables and data",
         {
             {"LET", "LET x = 1"},
             {"DIM", "DIM a(10)"},
             {"DATA", "DATA 1, 2, 3"},
             {"READ", "READ x"},
             {"RESTORE", nullptr},
             {"RAND", "RAND 42"},
             {"DUMP", nullptr},
             {"REM", "REM "},
         }},
        {"Statements",
         "uiConsoleGroup",
         "Screen and console",
         {
             {"PRINT", "PRINT x"},
             {"PRINT AT", "PRINT AT 1, 1 \"text\""},
             {"INPUT", "INPUT x"},
             {"INPUT PROMPT", "x = INPUT DEFAULT 5 PROMPT \"How many?\""},
             {"CLS", nullptr},
             {"PAPER", "PAPER YELLOW"},
             {"CONSOLE", "CONSOLE x"},
             {"PAUSE", "PAUSE 60"},
         }},
        {"Statements",
         "uiSoundGroup",
         "Sound and speech",
         {
             {"BEEP", "BEEP 0.25, 0"},
             {"PLAY", "PLAY \"CDEFG\""},
             {"PLAY WAIT", nullptr},
             {"PLAY STOP", nullptr},
             {"SPEAK", "SPEAK \"Hello\""},
         }},
        {"Functions",
         "uiClassicGroup",
         "Classic",
         {
             {"SQR", "SQR(x)"},        {"SQRT", "SQRT(x)"}, {"SIN", "SIN(x)"},   {"COS", "COS(x)"},
             {"TAN", "TAN(x)"},        {"ASN", "ASN(x)"},   {"ACS", "ACS(x)"},   {"ATN", "ATN(x)"},
             {"LN", "LN(x)"},          {"EXP", "EXP(x)"},   {"ABS", "ABS(x)"},   {"SGN", "SGN(x)"},
             {"INT", "INT(x)"},        {"LEN", "LEN(t$)"},  {"STR$", "STR$(x)"}, {"VAL", "VAL(\"x / 4\")"},
             {"RND", nullptr},         {"ACOS", "ACOS(x)"}, {"ASIN", "ASIN(x)"}, {"ATAN", "ATAN(x)"},
             {"ATAN2", "ATAN2(y, x)"},
         }},
        {"Functions",
         "uiTextGroup",
         "Text",
         {
             {"ASC", "ASC(t$)"},
             {"CODE", "CODE(t$)"},
             {"CHR", "CHR(72, 105)"},
             {"CHR$", "CHR$(65)"},
             {"LEFT", "LEFT(t$, 2)"},
             {"RIGHT", "RIGHT(t$, 2)"},
             {"MID", "MID(t$, 2, 3)"},
             {"SPC", "SPC(3)"},
             {"INKEY$", nullptr},
         }},
        {"Functions",
         "uiMathGroup",
         "Math",
         {
             {"Abs", "Math.Abs(x)"},
             {"Sign", "Math.Sign(x)"},
             {"Sqrt", "Math.Sqrt(x)"},
             {"Pow", "Math.Pow(b, e)"},
             {"Exp", "Math.Exp(x)"},
             {"Log", "Math.Log(x)"},
             {"Log10", "Math.Log10(x)"},
             {"Log2", "Math.Log2(x)"},
             {"Sin", "Math.Sin(x)"},
             {"Cos", "Math.Cos(x)"},
             {"Tan", "Math.Tan(x)"},
             {"Asin", "Math.Asin(x)"},
             {"Acos", "Math.Acos(x)"},
             {"Atan", "Math.Atan(x)"},
             {"Atan2", "Math.Atan2(y, x)"},
             {"Sinh", "Math.Sinh(x)"},
             {"Cosh", "Math.Cosh(x)"},
             {"Tanh", "Math.Tanh(x)"},
             {"Ceiling", "Math.Ceiling(x)"},
             {"Floor", "Math.Floor(x)"},
             {"Truncate", "Math.Truncate(x)"},
             {"Frac", "Math.Frac(x)"},
             {"Round", "Math.Round(x, 2)"},
             {"Max", "Math.Max(a, b)"},
             {"Min", "Math.Min(a, b)"},
             {"Mod", "Math.Mod(a, b)"},
             {"Factorial", "Math.Factorial(n)"},
             {"IsNaN", "Math.IsNaN(x)"},
             {"DtoR", "Math.DtoR(d)"},
             {"RtoD", "Math.RtoD(r)"},
             {"DMStoR", "Math.DMStoR(d, m, s)"},
             {"Sigma", "Math.Sigma(x)"},
             {"BitAnd", "Math.BitAnd(a, b)"},
             {"BitOr", "Math.BitOr(a, b)"},
             {"BitXor", "Math.BitXor(a, b)"},
             {"BitNot", "Math.BitNot(a)"},
             {"Fft", "Math.Fft(list)"},
             {"InverseFft", "Math.InverseFft(list)"},
         }},
    };
    return groups;
}

TEST(SnippetPopupButtons, EveryButtonKeepsItsBoxPlaceCaptionTextAndTip)
{
    CodeSnippetPopup popup;
    EXPECT_EQ(popup.windowTitle(), "Code snippets");
    auto* tabs = popup.findChild<QTabWidget*>("uiSnippetTabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->accessibleName(), "Snippets");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Statements");
    EXPECT_EQ(tabs->tabText(1), "Functions");
    EXPECT_EQ(tabs->widget(0)->objectName(), "uiStatementsTab");
    EXPECT_EQ(tabs->widget(1)->objectName(), "uiFunctionsTab");

    QList<QAbstractButton*> expected;
    // Counts the boxes seen so far in each tab. A tab not met before starts at 0, so the four
    // boxes of Statements are expected at 0 to 3 and those of Functions again from 0.
    QHash<QWidget*, int> boxesInTab;
    // Runs on across boxes and tabs. Flow has 16 buttons, so LET, the first of the next box, is
    // uiSnippet17.
    int number = 0;
    for (const Group& g : Groups()) {
        SCOPED_TRACE(g.name);
        auto* box = popup.findChild<QGroupBox*>(g.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), g.title);
        // In its tab, below the boxes before it.
        QWidget* tab = box->parentWidget();
        ASSERT_NE(tab, nullptr);
        // The box must be a direct child of the tab's page: for any other parent indexOf gives -1,
        // whose tab text is empty and matches no group.
        EXPECT_EQ(tabs->tabText(tabs->indexOf(tab)), g.tab);
        ASSERT_NE(tab->layout(), nullptr);
        EXPECT_EQ(tab->layout()->indexOf(box), boxesInTab[tab]++);
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        ASSERT_NE(grid, nullptr);
        // The loop below looks only at the expected places; this count catches a button too many
        // in the box.
        EXPECT_EQ(grid->count(), int(g.buttons.size()));
        for (int i = 0; i < int(g.buttons.size()); ++i) {
            const Button& b = g.buttons[i];
            SCOPED_TRACE(b.caption);
            // Six to a row: ASSERT, at index 15 of Flow, is expected in row 2, column 3, both
            // counted from 0.
            QLayoutItem* item = grid->itemAtPosition(i / 6, i % 6);
            ASSERT_NE(item, nullptr);
            auto* button = qobject_cast<QAbstractButton*>(item->widget());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->objectName(), QString("uiSnippet%1").arg(++number));
            EXPECT_EQ(button->text(), b.caption);
            // A button without a text of its own has an empty tag and tooltip, and the inserted
            // text falls back to the caption: RESTORE inserts "RESTORE".
            EXPECT_EQ(button->property("tag").toString(), b.text ? b.text : "");
            EXPECT_EQ(button->toolTip(), b.text ? b.text : "");
            // Nothing set: a screen reader says the caption.
            EXPECT_EQ(button->accessibleName(), "");
            // Without a focus policy a click leaves the keyboard focus where it was, so typing can
            // go on after a snippet is inserted.
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(CodeSnippetPopup::SnippetText(button), b.text ? b.text : b.caption);
            expected.append(button);
        }
    }
    // Statements has 16 + 8 + 8 + 5 = 37 buttons and Functions 21 + 9 + 38 = 68, together 105. The
    // number guards the table itself, so it changes with each row added or removed.
    EXPECT_EQ(number, 105);
    // The same buttons, whatever order the tabs keep their children in.
    QList<QAbstractButton*> found = popup.SnippetButtons();
    // Sorting by address gives an order without meaning, but the same one for both lists; the
    // comparison then fails on a missing, an extra or a repeated button.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(SnippetPopupButtons, TheDescriptionKeepsQuotedSpacesAndNamesItsFaults)
{
    // A good tab and group come first, then buttons for each way of writing the text, then four
    // faulty lines. The parser is expected to report each fault and carry on with the next line.
    const SnippetList list = ParseSnippets("# a comment\n"
                                           "tab uiA ; First; tab\n"
                                           "group uiB ; Box\n"
                                           "CLS\n"
                                           "REM ; \"REM \"\n"
                                           "PRINT ; PRINT a; b\n"
                                           "SAY ; \"\"Hi\"\"\n"
                                           "EMPTY ;\n"
                                           "tab ; No name\n"
                                           "group uiC\n"
                                           " ; no caption\n");
    // The faulty tab and group lines leave nothing behind: one tab with one box remains.
    ASSERT_EQ(list.tabs.size(), 1);
    EXPECT_EQ(list.tabs[0].name, "uiA");
    // Only the first semicolon separates; later ones belong to the title, as they do to the text
    // of PRINT below.
    EXPECT_EQ(list.tabs[0].title, "First; tab");
    ASSERT_EQ(list.tabs[0].boxes.size(), 1);
    const SnippetBox& box = list.tabs[0].boxes[0];
    EXPECT_EQ(box.name, "uiB");
    EXPECT_EQ(box.title, "Box");
    // CLS, REM, PRINT and SAY. EMPTY has a semicolon with nothing after it and is reported instead
    // of added.
    ASSERT_EQ(box.buttons.size(), 4);
    EXPECT_EQ(box.buttons[0].caption, "CLS");
    // A line without a semicolon is no fault: its text stays empty, which stands for inserting the
    // caption.
    EXPECT_EQ(box.buttons[0].text, "");
    // The quotes protect the space at the end and are themselves dropped.
    EXPECT_EQ(box.buttons[1].text, "REM ");
    EXPECT_EQ(box.buttons[2].text, "PRINT a; b");
    // Only the outer pair of quotes is taken off, so a text that needs quotes of its own is
    // written with two pairs.
    EXPECT_EQ(box.buttons[3].text, "\"Hi\"");
    EXPECT_EQ(list.errors,
              (QStringList{"line 8: 'EMPTY' has a ; but no text", "line 9: tab needs a name and a title",
                           "line 10: group needs a name and a title", "line 11: a button needs a caption"}));

    // A button needs a group and a group needs a tab before it. The second error shows that
    // parsing goes on after the first, and neither line creates a tab to hold it.
    const SnippetList orphans = ParseSnippets("IF ; IF x THEN\ngroup uiB ; Box\n");
    EXPECT_TRUE(orphans.tabs.isEmpty());
    EXPECT_EQ(orphans.errors,
              (QStringList{"line 1: 'IF' needs a group above it", "line 2: a group needs a tab above it"}));
}

} // namespace
