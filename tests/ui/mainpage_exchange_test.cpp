// The to- and from-calculator buttons find their box by a search that
// starts beside the button and widens outward.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <cmath>

#include "mainpage_fixture.h"
#include "platform/Cancellation.h"

#include <QAbstractButton>

namespace RuvududorTest {
namespace {

using ExchangeTest = MainPageTest;

// Moves values between tagged boxes and the calculator, and checks what the main page announces
// and how its stop button follows running programs. The exchange tests build small widget trees
// with Button and Box, whose tag property is the name the search compares, and call MainPage's
// static functions on them without a page. The later tests take a real page from the fixture and
// count its PropertyChanged signals or drive it through the IDoStopProgram interface.
QPushButton* Button(QWidget* parent, const QString& tag)
{
    auto* b = new QPushButton(parent);
    b->setProperty("tag", tag);
    parent->layout()->addWidget(b);
    return b;
}

// Serves both QLineEdit and QLabel, which share setText. The parent must already have a layout,
// since the new widget is added through it.
template <class T>
T* Box(QWidget* parent, const QString& tag, const QString& text)
{
    auto* w = new T(parent);
    w->setProperty("tag", tag);
    w->setText(text);
    parent->layout()->addWidget(w);
    return w;
}

TEST_F(ExchangeTest, ClosestBoxWinsAndNestedGridsYieldOnlyControls)
{
    SimpleCalculator calc;
    QWidget root;
    new QVBoxLayout(&root);
    // The two boxes tagged x hold different numbers, 1 here and 2 in the inner panel, so the
    // calculator's result tells which one was read.
    auto* outerBox = Box<QLineEdit>(&root, "x", "1");
    auto* panel = new QWidget(&root);
    new QVBoxLayout(panel);
    root.layout()->addWidget(panel);
    auto* innerBox = Box<QLineEdit>(panel, "x", "2");
    QPushButton* toCalc = Button(panel, "x");

    EXPECT_EQ(MainPage::GetClosestControl(panel, nullptr, "x"), innerBox);
    MainPage::DoToCalc(toCalc, &calc);
    EXPECT_EQ(calc.ResultDouble(), 2.0);

    // A text block inside a nested grid is passed over; the search goes on
    // outward and finds the box in the enclosing panel.
    delete innerBox;
    auto* grid = new QWidget(panel);
    auto* gridLayout = new QGridLayout(grid);
    auto* hidden = new QLabel("3", grid);
    hidden->setProperty("tag", "x");
    gridLayout->addWidget(hidden, 0, 0);
    panel->layout()->addWidget(grid);
    EXPECT_EQ(MainPage::GetClosestControl(panel, toCalc, "x"), outerBox);

    // A text block beside the button is found.
    auto* label = Box<QLabel>(panel, "y", "4.5");
    QPushButton* labelButton = Button(panel, "y");
    EXPECT_EQ(MainPage::GetClosestControl(panel, nullptr, "y"), label);
    MainPage::DoToCalc(labelButton, &calc);
    EXPECT_EQ(calc.ResultDouble(), 4.5);

    // From the calculator: only a text box takes the display text.
    calc.DoButton("aC|n7|p*|n6|f=");
    // The keys clear, then enter 7 times 6 equals, so 42 is on the display. It goes to the outer
    // box, as the inner one was deleted above.
    MainPage::DoFromCalc(toCalc, &calc);
    EXPECT_EQ(outerBox->text(), "42");
    MainPage::DoFromCalc(labelButton, &calc);
    // The label was good enough as a source for DoToCalc, but it is not written to.
    EXPECT_EQ(label->text(), "4.5");
    int recomputed = 0;
    // The optional callback receives the box that was filled. The sum grows only for outerBox, so
    // 1 means one call with the right widget.
    MainPage::DoFromCalc(toCalc, &calc, [&](QWidget* w) { recomputed += w == outerBox; });
    EXPECT_EQ(recomputed, 1);

    // Nothing named: nothing changes.
    QPushButton* nowhere = Button(panel, "nothing");
    // A 9 is put on the display first, so that a wrong write by a button without a matching box,
    // or by a null button, would show.
    calc.DoButton("aC|n9");
    MainPage::DoToCalc(nowhere, &calc);
    MainPage::DoToCalc(nullptr, &calc);
    EXPECT_EQ(calc.ResultDouble(), 9.0);
}

TEST_F(ExchangeTest, BoxNumbersReachTheCalculatorInTheUsersCulture)
{
    struct Case {
        const char* culture;
        const char* box;
        double value;
    };
    // The same characters change meaning with the culture: in de-DE the dot groups and the comma
    // is the decimal sign, so 1.234,5 is 1234.5, and in en-US the roles are swapped.
    const Case cases[] = {
        {"de-DE", "2,5", 2.5}, {"de-DE", "1.234,5", 1234.5}, {"de-DE", "-3,25E2", -325.0},
        {"en-US", "2.5", 2.5}, {"en-US", "1,234.5", 1234.5},
    };
    for (const Case& c : cases) {
        // Set before the exchange because the text is parsed under the culture current at that
        // moment. It is shared state, hence the reset after the loop.
        platform::Culture::SetCurrent(platform::Culture::FromName(c.culture));
        SimpleCalculator calc;
        QWidget root;
        new QVBoxLayout(&root);
        Box<QLineEdit>(&root, "x", c.box);
        MainPage::DoToCalc(Button(&root, "x"), &calc);
        EXPECT_DOUBLE_EQ(calc.ResultDouble(), c.value) << c.culture << " " << c.box;
    }
    platform::Culture::ResetCurrent();
}

TEST_F(ExchangeTest, AppearanceSettersRaiseOnlyOnChange)
{
    MainPage* page = NewPage();
    QSignalSpy spy(page, &MainPage::PropertyChanged);
    page->SetFont("Dots");
    page->SetFont("Dots");
    // A name that is not accepted is ignored without a signal, and the font stays Dots.
    page->SetFont("Comic");
    page->SetBackgroundColor(page->BackgroundColor());
    page->SetColorScheme("Colorful");
    QStringList raised;
    for (const auto& args : spy)
        raised << args.at(0).toString();
    // Five setter calls leave one signal: the repeated font, the refused font, the unchanged
    // background and the scheme add none.
    EXPECT_EQ(raised, QStringList({"Font"}));
    EXPECT_EQ(page->Font(), "Dots");

    page->SetColor("Background", QColor(10, 20, 30, 40));
    EXPECT_EQ(page->GetColor("Background"), QColor(10, 20, 30, 40));
    EXPECT_EQ(page->uiMainGrid()->palette().color(QPalette::Window), QColor(10, 20, 30, 40));
    page->SetColor("Elsewhere", Qt::red);
    // For a name it does not know, SetColor changes nothing and GetColor falls back to the
    // background colour, so the red is not found anywhere here.
    EXPECT_EQ(page->GetColor("Elsewhere"), QColor(10, 20, 30, 40));
    page->SetColor("BackgroundSymbol", QColor(1, 2, 3, 4));
    EXPECT_EQ(page->GetColor("BackgroundSymbol"), QColor(1, 2, 3, 4));
}

} // namespace
} // namespace RuvududorTest

namespace RuvududorTest {
namespace {

TEST_F(ExchangeTest, ValueAndMessageHandedBackByProgramsRaiseOnlyOnChange)
{
    MainPage* page = NewPage();
    QSignalSpy spy(page, &MainPage::PropertyChanged);
    // Goes through the whole spy on each call, so the counts are totals since the spy was made,
    // not since the previous check.
    auto count = [&spy](const char* name) {
        int n = 0;
        for (const auto& args : spy)
            n += args.at(0).toString() == name;
        return n;
    };
    page->SetNumericValue(42);
    page->SetNumericValue(42);
    EXPECT_EQ(count("NumericValue"), 1);
    EXPECT_EQ(page->simpleCalculator()->ResultString(), "42");
    page->SetNumericValue(std::nan(""));
    page->SetNumericValue(std::nan(""));
    // NaN is not equal to itself, so the second NaN counts as a change too: 1 for the 42 plus 2
    // makes 3.
    EXPECT_EQ(count("NumericValue"), 3);
    page->SetMessageValue("done");
    page->SetMessageValue("done");
    EXPECT_EQ(count("MessageValue"), 1);
    EXPECT_EQ(page->simpleCalculator()->ErrorMessage(), "done");
}

TEST_F(ExchangeTest, StopButtonServesNestedRunsNewestFirst)
{
    MainPage* page = NewPage();
    QAbstractButton* stop = page->uiStopProgram();
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isHidden());
    DuDuzod::IDoStopProgram& control = *page;
    platform::CancellationTokenSource outer, inner;

    // A run hands over its source first and then asks for the button. Each such pair adds a run,
    // and each Collapsed takes the newest one away.
    control.SetStopProgramCancellationTokenSource(&outer);
    control.SetStopProgramVisibility(DuDuzod::Visibility::Visible);
    control.SetStopProgramCancellationTokenSource(&inner); // a run started during the first one's wait
    control.SetStopProgramVisibility(DuDuzod::Visibility::Visible);
    EXPECT_FALSE(stop->isHidden());

    stop->click();
    EXPECT_TRUE(inner.IsCancellationRequested());
    EXPECT_FALSE(outer.IsCancellationRequested());

    // The inner run ends: the outer one still runs, and still has its button.
    control.SetStopProgramVisibility(DuDuzod::Visibility::Collapsed);
    // Two runs asked for the button and one has ended, so it stays and its next click goes to the
    // outer source.
    EXPECT_FALSE(stop->isHidden());
    stop->click();
    EXPECT_TRUE(outer.IsCancellationRequested());
    control.SetStopProgramVisibility(DuDuzod::Visibility::Collapsed);
    EXPECT_TRUE(stop->isHidden());

    // With no run left the button does nothing, and a run without a source is fine.
    stop->click();
    // A run may come without a source: the button still appears for it, and the click must cope
    // with the null pointer.
    control.SetStopProgramCancellationTokenSource(nullptr);
    control.SetStopProgramVisibility(DuDuzod::Visibility::Visible);
    stop->click();
    control.SetStopProgramVisibility(DuDuzod::Visibility::Collapsed);
    EXPECT_TRUE(stop->isHidden());
}

} // namespace
} // namespace RuvududorTest
