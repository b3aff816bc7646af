// The page host: the factory's names, wiring once, the one connection
// control, and the digit keys disabled for the display base.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include "mainpage_fixture.h"
#include "pages/MemoryControls.h"
#include "shell/CalculatorButtonColors.h"
#include "tools/JSon.h"

namespace RuvududorTest {
namespace {

class PageHostTest : public MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        // Must come before a test makes its page, because wiring the standard keyboard already
        // creates the connection control.
        StandInForConnection();
    }
    // Background colour of the first key tagged tag under the page.
    static QColor KeyColour(QWidget* page, const QString& tag)
    {
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->property("tag").toString() == tag)
                return Ruvududor::CalculatorButtonColors::KeyBackground(b);
        // An invalid colour means that no key has this tag. The caller checks for it, so a missing
        // key is not mistaken for a wrongly coloured one.
        return QColor();
    }
};

TEST_F(PageHostTest, TheFactoryKnowsEveryNameAndNothingElse)
{
    // Adding or removing a page name has to change this number too.
    EXPECT_EQ(AllPagesControl::PageNames().size(), 46);
    MainPage* page = NewPage();
    AllPagesControl* host = page->uiAllPages();
    EXPECT_EQ(host->GetOrCreate("uiNoSuchPage"), nullptr);
    EXPECT_EQ(host->Get("uiNoSuchPage"), nullptr);
    // Taken before the failing call, to show that an unknown name adds no child to the host.
    const int before = host->Children().size();
    EXPECT_FALSE(host->DisplayPage("uiNoSuchPage"));
    EXPECT_EQ(host->Children().size(), before);
    // A page is made once and then reused.
    QWidget* memory = host->GetOrCreate("uiMemoryAlign");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(host->GetOrCreate("uiMemoryAlign"), memory);
    EXPECT_EQ(memory->objectName(), "uiMemoryAlign");
}

TEST_F(PageHostTest, PagesNotBuiltAreLoggedByNameAndHaveNoMenuButton)
{
    MainPage* page = NewPage();
    for (const QString& name : AllPagesControl::PageNames()) {
        QAbstractButton* b = page->MenuButton(name);
        // Some names have no menu button, and the connection popups are left out because one
        // control serves their names. isHidden() tells whether the button itself was hidden, which
        // holds even when its window is not on screen; isVisible() would not.
        if (b && !AllPagesControl::IsConnectionPopupName(name)) {
            EXPECT_EQ(!b->isHidden(), AllPagesControl::CanCreate(name)) << name.toStdString();
        }
    }
    // Any page not built yet (the games once served here).
    QString missing;
    // Takes the first name that cannot be created. If there is none, the rest of the test has
    // nothing to check and is skipped.
    for (const QString& name : AllPagesControl::PageNames())
        if (missing.isEmpty() && !AllPagesControl::CanCreate(name) && !AllPagesControl::IsConnectionPopupName(name))
            missing = name;
    if (!missing.isEmpty()) {
        EXPECT_EQ(page->uiAllPages()->GetOrCreate(missing), nullptr);
        // Asked a second time on purpose: the log must still have the line once. The line end in
        // the search text keeps a longer name with the same beginning from being counted.
        page->uiAllPages()->GetOrCreate(missing);
        EXPECT_EQ(LogText().count("page not built yet: " + missing + "\r\n"), 1);
    }
}

TEST_F(PageHostTest, TheStandardKeyboardBringsTheOneConnectionControl)
{
    // The counter is static and keeps its value between tests, so only the difference is
    // meaningful.
    const int before = FakeConnection::created;
    MainPage* page = NewPage();
    AllPagesControl* host = page->uiAllPages();
    // Get does not create anything, so a result here shows that making the page has already
    // brought the control.
    QWidget* connection = host->Get("uiCalculatorLibraryConnectionPopupAlign");
    ASSERT_NE(connection, nullptr);
    // Made while the standard keyboard was wired, so it stands before it.
    const QList<QWidget*> children = host->Children();
    EXPECT_LT(children.indexOf(connection), children.indexOf(host->Get("uiCalculatorAlign")));
    // Different popup names lead to the same widget, whether asked for by Get or GetOrCreate, and
    // the counter rises by one in total.
    EXPECT_EQ(host->Get("uiCalculatorSigmaConnectionPopupAlign"), connection);
    EXPECT_EQ(host->GetOrCreate("uiCalculatorNewProgramConnectionPopupAlign"), connection);
    EXPECT_EQ(FakeConnection::created, before + 1);
    // The control is both a widget and a connection, and the two base parts may lie at different
    // addresses. Going through FakeConnection gives the pointer that can be compared.
    EXPECT_EQ(page->simpleCalculator()->CalculatorConnection,
              static_cast<DuDuzod::ICalculatorConnection*>(static_cast<FakeConnection*>(connection)));
    // Showing it opens its library view.
    auto* fake = static_cast<FakeConnection*>(connection);
    // Read first, so that the check measures this one display and not earlier calls.
    const int shown = fake->programButtonCalls;
    host->DisplayPage("uiCalculatorLibraryConnectionPopupAlign");
    EXPECT_EQ(fake->programButtonCalls, shown + 1);
    // A programmable key runs through it.
    page->simpleCalculator()->DoButton("#KEYprog|bP3");
    // The letter before the program name is not passed on: bP3 runs P3. value(0) gives an empty
    // default if nothing ran, so the check fails without an index error.
    EXPECT_EQ(fake->runs.value(0), "P3");
}

TEST_F(PageHostTest, DigitKeysDisabledForTheDisplayBase)
{
    MainPage* page = NewPage();
    auto* cbc = page->cbc();
    const QColor active = cbc->GetNumberKeyBrush(true).color();
    const QColor disabled = cbc->GetNumberKeyBrush(false).color();
    QWidget* programmer = page->uiAllPages()->GetOrCreate("uiCalculatorProgrammerAlign");
    ASSERT_NE(programmer, nullptr);
    QApplication::processEvents();

    struct Row {
        const char* specifier; // empty: the programmer keyboard is not in view
        QString disabledDigits;
    };
    // A digit is disabled when it is not below the base: base2 leaves 0 and 1, base8 leaves 0 to
    // 7, base16 leaves all sixteen. With the keyboard out of view the letters are disabled, as for
    // base10.
    const Row rows[] = {
        {"", "ABCDEF"}, {"base2", "23456789ABCDEF"}, {"base8", "89ABCDEF"}, {"base10", "ABCDEF"}, {"base16", ""}};
    for (const Row& r : rows) {
        if (*r.specifier) {
            page->DoSelectMain("uiCalculatorProgrammerAlign");
            page->simpleCalculator()->SetDisplaySpecifier(r.specifier);
            // The colours are read right after this, so the keys are updated explicitly once the
            // new base is set.
            page->uiAllPages()->UpdateKeyboardDisplays();
        } else {
            page->DoSelectMain("uiCalculatorAlign");
        }
        for (QChar digit : QString("0123456789ABCDEF")) {
            const QColor c = KeyColour(programmer, QString("#KEY|n") + digit);
            ASSERT_TRUE(c.isValid()) << "no key " << QString(digit).toStdString();
            // Checks both directions. The rows run on the same page, so a key must also become
            // active again: going from base2 to base8 frees 2 to 7.
            EXPECT_EQ(c, r.disabledDigits.contains(digit) ? disabled : active)
                << r.specifier << " " << QString(digit).toStdString();
        }
    }
}

TEST_F(PageHostTest, MemoryPageButtonsStepAndClearTheCell)
{
    MainPage* page = NewPage();
    page->DoSelectMain("uiMemoryAlign");
    QApplication::processEvents();
    auto* memory = qobject_cast<Ruvududor::MemoryControl*>(page->uiAllPages()->Get("uiMemoryAlign"));
    ASSERT_NE(memory, nullptr);
    Ruvududor::MemoryRegisterControl* row = memory->uiMemoryOne->Row(2);
    // Searches below this row only, since the button names carry no cell number.
    auto button = [row](const char* name) { return row->findChild<QPushButton*>(name); };
    SimpleCalculator* calc = page->simpleCalculator();

    struct Step {
        const char* button;
        const char* cell;
    };
    // Each step builds on the one before: 1, then 0, then -1, so a cell may go below zero.
    // Clearing writes "0" and not an empty text.
    const Step steps[] = {
        {"uiMemoryPlus", "1"}, {"uiMemoryMinus", "0"}, {"uiMemoryMinus", "-1"}, {"uiMemoryClear", "0"}};
    for (const Step& s : steps) {
        button(s.button)->click();
        EXPECT_EQ(calc->Memory()[2], s.cell) << s.button;
        EXPECT_EQ(row->uiValue()->text(), s.cell) << s.button;
    }
    // The clicks have also been saved: the roaming setting holds the whole list of cells as JSON,
    // not just the changed one.
    EXPECT_EQ(Roaming("Memory"), Vavidez::JSon::Serialize(calc->Memory().Items()));

    // To the calculator: the cell's text as a fresh entry; from it: the display text.
    calc->MemorySet(2, "2.5");
    button("uiToCalc")->click();
    EXPECT_EQ(calc->ResultDouble(), 2.5);
    // Keys are separated by bars; this enters 7 times 6, so the display reads 42.
    calc->DoButton("aC|n7|p*|n6|f=");
    button("uiFromCalc")->click();
    EXPECT_EQ(row->uiValue()->text(), "42");
    EXPECT_EQ(calc->Memory()[2], "42"); // through the box's binding
    // Works on the value that came in through the box: 42 - 1 = 41.
    button("uiMemoryMinus")->click();
    EXPECT_EQ(calc->Memory()[2], "41");

    // A cell holding text that is no number is left as it is.
    calc->MemorySet(2, "rate");
    button("uiMemoryPlus")->click();
    EXPECT_EQ(calc->Memory()[2], "rate");
}

} // namespace
} // namespace RuvududorTest
