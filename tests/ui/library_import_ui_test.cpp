// The import conflict dialog (comparison rows, the choice read from the
// radio buttons' tags) and the program editor's snippet popup.
#include "duduzod/interpreter/QvFunctionList.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/ui/CodeSnippetPopup.h"
#include "duduzod/ui/ImportConflictControl.h"
#include "editor_fixture.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using namespace DuDuzod;

namespace {

// Tests the conflict dialog and the snippet popup on their own, without the library screen.
// Package builds the two sides of a comparison, and Cells turns the dialog's grid into a plain
// list that can be checked by index. The choice test records each dismissal through the dialog's
// signal and compares the whole sequence at the end. The snippet tests use an editor fixture,
// where Click calls the popup's static functions in place of the screen's own wiring.
QvPackagePtr Package(const QString& name, const QString& description, int programs)
{
    auto package = std::make_shared<QvPackage>();
    package->SetName(name);
    package->SetDescription(description);
    package->SetFilename("f.duduzod");
    // Three programs are named P0, P1 and P2; a count of 0 leaves the package empty.
    for (int i = 0; i < programs; ++i)
        package->AddProgram(std::make_shared<QvProgram>(QString("P%1").arg(i), "", "", "STOP 1"));
    return package;
}

struct Cell {
    int row, column, columnSpan;
    QString text;
};

// Lists the grid's items in layout index order, so the tests check both the order and the position
// of each cell. An item that is not a label still gets an entry, with a text that stands out in a
// failure.
QList<Cell> Cells(QGridLayout* grid)
{
    QList<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
        cells.append({r, c, cs, label ? label->text() : QString("(no label)")});
    }
    return cells;
}

TEST(ImportConflictDialog, RowsOfTheComparison)
{
    ImportConflictControl dialog;
    dialog.DiffPackage(*Package("Sums", "mine", 3), *Package("Sums", "mine", 3));
    const QList<Cell> same = Cells(dialog.uiDiffGrid());
    // Four compared properties, each equal on both sides, give one label per row that spans both
    // columns.
    ASSERT_EQ(same.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(same[i].row, i);
        EXPECT_EQ(same[i].columnSpan, 2);
        EXPECT_TRUE(same[i].text.contains(" is the same for both (")) << same[i].text.toStdString();
    }

    // Filled again, the rows start from the top.
    dialog.DiffPackage(*Package("Sums", "mine", 3), *Package("Sums", "<b>theirs</b>", 2));
    const QList<Cell> cells = Cells(dialog.uiDiffGrid());
    // Two equal properties take one cell each and two different ones take two: 1 + 2 + 2 + 1 = 6.
    // Cells 1 and 2 are the descriptions, 3 and 4 the program counts, and cell 5 is the last
    // property, in row 3.
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells[0].text, "Name is the same for both (Sums)");
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].text, "Description is different\nmine");
    EXPECT_EQ(cells[2].column, 1);
    EXPECT_EQ(cells[2].text, "<b>theirs</b>");
    EXPECT_EQ(cells[3].text, "Number of programs is different\n3");
    EXPECT_EQ(cells[4].text, "2");
    EXPECT_EQ(cells[5].row, 3);
    // Item 2 is the imported description; as plain text its "<b>" is displayed and not
    // interpreted.
    auto* label = qobject_cast<QLabel*>(dialog.uiDiffGrid()->itemAt(2)->widget());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->font().pixelSize(), 16);
}

TEST(ImportConflictDialog, TheCheckedChoiceDecides)
{
    ImportConflictControl dialog;
    // Grows through the whole test, one entry for each closing of the dialog, and must match
    // "expected" in order: 1 + 5 + 1 + 1 + 2 = 10 entries. A dismissal signalled twice would
    // therefore fail the test.
    QList<ConflictResolution> dismissed;
    QObject::connect(&dialog, &ImportConflictControl::OnDialogDismiss, [&](QObject* sender, const DismissArgs& e) {
        EXPECT_EQ(sender, &dialog);
        dismissed.append(e.ConflictResolution);
    });
    auto* ok = dialog.findChild<QPushButton*>("uiOk");
    auto* cancel = dialog.findChild<QPushButton*>("uiCancel");
    const QList<QRadioButton*> radios = dialog.uiResolution()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 5);

    // Nothing checked: Cancel.
    dialog.open();
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    QList<ConflictResolution> expected{ConflictResolution::Cancel};

    QSet<int> seen;
    for (QRadioButton* radio : radios) {
        dialog.open();
        radio->setChecked(true);
        ok->click();
        const ConflictResolution r = ConflictResolutionFromString(radio->property("tag").toString());
        seen.insert(static_cast<int>(r));
        expected.append(r);
    }
    // The set drops repeats, so a size of 5 means that no two buttons share a resolution.
    EXPECT_EQ(seen.size(), 5); // every resolution has its button

    // A tag that is none of the names (wrong case) is Cancel.
    radios[0]->setProperty("tag", radios[0]->property("tag").toString().toLower());
    radios[0]->setChecked(true);
    dialog.open();
    ok->click();
    expected.append(ConflictResolution::Cancel);

    // A new comparison clears the last choice.
    radios[2]->setChecked(true);
    // The button checked just before must not count any more, or its resolution would be reported
    // here instead of Cancel.
    dialog.DiffPackage(*Package("A", "", 0), *Package("A", "", 1));
    dialog.open();
    ok->click();
    expected.append(ConflictResolution::Cancel);

    // The cancel button and Escape cancel, once each.
    radios[1]->setChecked(true);
    dialog.open();
    cancel->click();
    dialog.open();
    dialog.reject();
    expected << ConflictResolution::Cancel << ConflictResolution::Cancel;
    EXPECT_EQ(dismissed, expected);
}

class SnippetPopup : public editor_test::EditorTest {
protected:
    CodeSnippetPopup popup;

    // Needs the exact inserted text, "SQR(x)" and not "SQR"; gives null when no button has it.
    QAbstractButton* ButtonFor(const QString& snippet) const
    {
        for (QAbstractButton* b : popup.SnippetButtons())
            if (CodeSnippetPopup::SnippetText(b) == snippet)
                return b;
        return nullptr;
    }
    // What a click of the button does on the library screen.
    void Click(QAbstractButton* button)
    {
        // Insertion reads the button's snippet first; closing then finds the popup from the button
        // alone.
        CodeSnippetPopup::InsertSnippet(&editor, CodeSnippetPopup::SnippetText(button));
        CodeSnippetPopup::CloseEnclosingPopup(button);
    }
};

TEST_F(SnippetPopup, EveryBuiltInFunctionHasAButton)
{
    const QList<QAbstractButton*> buttons = popup.SnippetButtons();
    ASSERT_GT(buttons.size(), 60);
    QSet<QString> snippets;
    for (QAbstractButton* b : buttons) {
        const QString s = CodeSnippetPopup::SnippetText(b);
        EXPECT_FALSE(s.isEmpty()) << b->objectName().toStdString();
        // Duplicates are refused, so ButtonFor has just one button to find for a given text.
        EXPECT_FALSE(snippets.contains(s)) << s.toStdString();
        snippets.insert(s);
    }
    // Names listed here may lack a button of their own.
    const QSet<QString> aliases{"Math.IsNan"};
    for (const auto& entry : QvFunctionList::FunctionList()) {
        const QString& name = entry.first;
        if (aliases.contains(name))
            continue;
        // A function counts as covered by its bare name or by a call of it, as "Math.Sqrt(x)"
        // covers "Math.Sqrt". The bracket keeps a longer name with the same beginning from
        // counting.
        const bool found =
            snippets.contains(name) ||
            std::any_of(snippets.begin(), snippets.end(), [&](const QString& s) { return s.startsWith(name + "("); });
        EXPECT_TRUE(found) << name.toStdString();
    }
    for (const char* statement : {"PRINT", "FOR", "NEXT", "IF", "END IF", "GOSUB", "DIM", "DATA", "PLAY", "SPEAK",
                                  "INPUT", "FUNCTION", "RETURN", "STOP", "REM", "ASSERT", "CLS"})
        EXPECT_TRUE(std::any_of(snippets.begin(), snippets.end(), [&](const QString& s) {
            // The space does the same for statements: the word must stand alone or be followed by
            // more of the statement.
            return s == statement || s.startsWith(QString(statement) + " ");
        })) << statement;
}

TEST_F(SnippetPopup, InsertsAtTheCaretAndCloses)
{
    editor.SetText("PRINT \nSTOP\n");
    // Column 6 is the end of "PRINT ", so the row becomes "PRINT SQR(x)".
    Put(0, 6);
    popup.ShowBelow(&editor);
    ASSERT_TRUE(popup.isVisible());
    QAbstractButton* sqr = ButtonFor("SQR(x)");
    ASSERT_TRUE(sqr);
    Click(sqr);
    EXPECT_EQ(Rows(), QStringList({"PRINT SQR(x)", "STOP"}));
    EXPECT_FALSE(popup.isVisible());

    // A selection is replaced; a button without a tag inserts its caption.
    Put(1, 0, 4);
    QAbstractButton* cls = ButtonFor("CLS");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->property("tag").toString().isEmpty());
    popup.ShowBelow(&editor);
    Click(cls);
    EXPECT_EQ(Rows(), QStringList({"PRINT SQR(x)", "CLS"}));

    // No selected row: nothing is inserted, the popup still closes.
    editor.UnselectAll();
    popup.ShowBelow(&editor);
    Click(sqr);
    EXPECT_EQ(Rows(), QStringList({"PRINT SQR(x)", "CLS"}));
    EXPECT_FALSE(popup.isVisible());

    // Only buttons carry snippets.
    QLabel notAButton("PRINT");
    // A label's caption is not taken for a snippet, and a null object gives an empty text as well.
    EXPECT_EQ(CodeSnippetPopup::SnippetText(&notAButton), "");
    EXPECT_EQ(CodeSnippetPopup::SnippetText(nullptr), "");
}

} // namespace
