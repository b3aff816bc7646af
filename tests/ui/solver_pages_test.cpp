// The solver pages and the colour chart, opened on a real main page the way
// the menu opens them.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>

#include "mainpage_fixture.h"
#include "pages/ElectricalEngineeringColorCodeControl.h"
#include "pages/SolverPageControl.h"
#include "pages/SolverPages.h"
#include "pages/SolverWPFMetro.h"
#include "solvers/ConversionSolvers.h"
#include "solvers/ElectricalSolvers.h"
#include "solvers/FinancialSolvers.h"
#include "solvers/GeometrySolvers.h"
#include "solvers/HealthSolvers.h"

namespace RuvududorTest {
namespace {

using Lanternwick::SolverWPFMetro;
using Ruvududor::SolverPageControl;

using SolverCheck = std::function<bool(EquationSolver::SolverINPC*)>;
// Turns a type into a value that a table row can hold. The cast also accepts classes derived from
// T, and a null solver gives false.
template <class T>
SolverCheck Is()
{
    return [](EquationSolver::SolverINPC* s) { return dynamic_cast<T*>(s) != nullptr; };
}

// Empty parts are dropped, so a doubled blank where two string literals meet adds no empty name.
QStringList Words(const char* text)
{
    return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts);
}

// One row of the table that drives the page test: what to open, which class and solver to expect,
// and which variables the page must offer.
struct PageCase {
    // Serves both as the menu button's name and as the key in the page store.
    const char* page;
    const char* className;
    SolverCheck solver;
    // Variables whose box has a from-calculator and a to-calculator button, separated by blanks.
    const char* pairs;
    // Variables that have a box or a combo, with or without buttons. Null means the same set as
    // pairs.
    const char* shown;
};

const char* kBmiAdult = "WeightKilograms WeightPounds HeightMeters HeightFeet HeightInches HeightJustInches BMI";
// HeightFeet and HeightInches are left out: they have boxes on both BMI pages but no calculator
// buttons.
const char* kBmiPairs = "WeightKilograms WeightPounds HeightMeters HeightJustInches BMI";

// Built at the first call and kept until the program ends, so references to its rows stay valid.
const std::vector<PageCase>& Pages()
{
    static const std::vector<PageCase> pages = {
        {"uiConversionsTemperature", "ConversionsTemperatureControl", Is<Numbrook::TemperatureSolver>(),
         "DegreesF DegreesC DegreesKelvin DegreesRankine", nullptr},
        {"uiConversionsWeight", "ConversionsWeightControl", Is<Numbrook::WeightSolver>(),
         "Ounces Pounds ShortTons LongTons Grams Kilograms Tonnes MMTs Grains TroyOunces TroyPounds Tola Ser Maund",
         "Ounces OuncesRemainder PoundsRemainder Pounds ShortTons LongTons Grams Kilograms Tonnes MMTs Grains "
         "TroyOunces TroyPounds Tola Ser Maund"},
        {"uiConversionsUSFarmVolume", "ConversionsUSFarmVolumeControl", Is<Numbrook::VolumeSolver>(),
         "CupsDryUSA PintsDryUSA QuartsDryUSA GallonsDryUSA PecksDryUSA BushelsDryUSA Liters PoundsPerBushelDryUSA "
         "Pounds",
         nullptr},
        {"uiConversionsArea", "ConversionsAreaControl", Is<Numbrook::AreaSolver>(),
         "Inches Feet Yards Miles Hectares Acres Centimeters Meters Kilometers", nullptr},
        {"uiConversionsLength", "ConversionsLengthControl", Is<Numbrook::LengthSolver>(),
         "Inches Feet Yards Miles Centimeters Meters Kilometers",
         "Inches InchesRemainder FeetRemainder Feet Yards Miles Centimeters Meters Kilometers"},
        {"uiConversionsEnergy", "ConversionsEnergyControl", Is<Numbrook::EnergySolver>(),
         "Joules Ergs KilowattHours BTUs Therms Calories KCals Donuts", nullptr},
        {"uiGeometrySlope", "GeometrySlopeControl", Is<Ruvududor::GeometrySlopeSolver>(), "Y M X B", nullptr},
        {"uiGeometryCircle", "GeometryCircleControl", Is<Ruvududor::GeometryCircleSolver>(),
         "Radius Diameter Circumference Area", nullptr},
        {"uiGeometryRightTriangle", "GeometryRightTriangleControl", Is<Ruvududor::GeometryRightTriangleSolver>(),
         "Hypotenuse Bottom Far Area BottomAngleDegrees FarAngleDegrees BottomAngleRadians FarAngleRadians", nullptr},
        {"uiFinancialMortgage", "FinancialMortgageControl", Is<Ruvududor::FinancialMortgageSolver>(),
         "InterestPerYear Payment YearsOfPayments Principle",
         "Interest InterestPerYear Payment NPayments YearsOfPayments Principle"},
        {"uiFinancialCAGR", "FinancialCAGRControl", Is<Ruvududor::FinancialCAGRSolver>(),
         "StartingValue EndingValue NYears CAGRPercent",
         "StartingValue EndingValue ValueRatio NYears CAGR CAGRPercent"},
        {"uiFinancialWACC", "FinancialWACCControl", Is<Ruvududor::FinancialWACCSolver>(),
         "EquityValue DebtValue CostOfEquity CostOfDebt TaxRate WACC", nullptr},
        {"uiElectricalEngineeringVIR", "ElectricalEngineeringVIRControl",
         Is<Ruvududor::ElectricalEngineeringVIRSolver>(), "Volts Amps MilliAmps Ohms Watts", nullptr},
        {"uiElectricalEngineeringResistor", "ElectricalEngineeringResistorControl",
         Is<Ruvududor::ElectricalEngineeringResistorSolver>(), "S1 S2 S3 Series P1 P2 P3 Parallel", nullptr},
        {"uiElectricalEngineeringCapacitor", "ElectricalEngineeringCapacitorControl",
         Is<Ruvududor::ElectricalEngineeringCapacitorSolver>(), "S1 S2 S3 Series P1 P2 P3 Parallel", nullptr},
        {"uiHealthBMIAdult", "HealthBMIAdultControl", Is<Ruvududor::HealthBMISolver>(), kBmiPairs, kBmiAdult},
        {"uiHealthBMIChildren", "HealthBMIChildrenControl", Is<Ruvududor::HealthBMISolver>(), kBmiPairs,
         "WeightKilograms WeightPounds HeightMeters HeightFeet HeightInches HeightJustInches BMI AgeMonths "
         "AgeMonthPart AgeYearPart Gender BMIChildUpperPercent BMIChildBand BMIChildInterpretation"},
        {"uiHealthIdealHeartRate", "HealthIdealHeartRateControl", Is<Ruvududor::HealthIdealHeartRateSolver>(),
         "Age MaxHeartRate ModerateLowHeartRate ModerateHighHeartRate VigorousLowHeartRate VigorousHighHeartRate",
         nullptr},
    };
    return pages;
}

// Output-only boxes without a pair.
const QSet<QString> kReadOnly = {"OuncesRemainder",      "PoundsRemainder", "InchesRemainder",       "FeetRemainder",
                                 "BMIChildUpperPercent", "BMIChildBand",    "BMIChildInterpretation"};

// An unset property reads as an empty string, which is how the tests tell ordinary buttons from
// calculator buttons. On a calculator button the tag is the object name of its box.
QString Tag(const QObject* o)
{
    return o->property("tag").toString();
}

class SolverPagesTest : public MainPageTest {
protected:
    // Opens a page as its menu button does.
    SolverPageControl* Open(MainPage* page, const QString& name)
    {
        QAbstractButton* button = page->MenuButton(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        // EXPECT_NE reports but does not stop, and an ASSERT can't be used in a function that
        // returns a value, so the null case needs its own exit.
        if (!button)
            return nullptr;
        // isHidden asks about the button itself, so a parent that is not on screen does not make
        // this fail.
        EXPECT_FALSE(button->isHidden()) << name.toStdString();
        button->click();
        // Lets pending show and layout events run before the shown page is checked.
        QApplication::processEvents();
        EXPECT_EQ(ShownName(page), name);
        // Null when the page is not a solver page, so callers assert on the result before using
        // it.
        return dynamic_cast<SolverPageControl*>(page->uiAllPages()->Get(name));
    }
    // Searches the whole subtree by object name. Combos need another lookup, since their names can
    // end differently, as in "Genderautocb".
    static QLineEdit* BoxOf(QWidget* page, const QString& variable)
    {
        return page->findChild<QLineEdit*>(variable + "auto");
    }
    static QAbstractButton* Button(QWidget* page, const QString& variable, bool toCalc)
    {
        return page->findChild<QAbstractButton*>(variable + (toCalc ? "ToCalc" : "FromCalc"));
    }
    // Replaces the whole text by real key presses, so the binder sees each prefix as well: "100"
    // is handed over as 1, 10 and 100.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
};

TEST_F(SolverPagesTest, EveryPageBindsEveryBoxAndPairsEachButtonWithItsBox)
{
    MainPage* main = NewPage();
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.page);
        // Creates the page without showing it, which is the one chance to see it before it has a
        // binder.
        QWidget* made = main->uiAllPages()->GetOrCreate(c.page);
        ASSERT_NE(made, nullptr);
        auto* page = dynamic_cast<SolverPageControl*>(made);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ClassName(), c.className);
        // A row description that can't be read doesn't stop the page from being made; the messages
        // are collected here instead.
        EXPECT_TRUE(page->Rows().Errors.isEmpty()) << page->Rows().Errors.join('\n').toStdString();
        EXPECT_EQ(page->Binder(), nullptr); // made at the first show, not before

        // The menu must show the page created above, not a second instance.
        ASSERT_EQ(Open(main, c.page), page);
        ASSERT_NE(page->Binder(), nullptr);
        EquationSolver::SolverINPC* solver = page->Solver();
        ASSERT_NE(solver, nullptr);
        EXPECT_TRUE(c.solver(solver));

        const QStringList pairs = Words(c.pairs);
        const QStringList shown = c.shown ? Words(c.shown) : pairs;

        // Every box and combo is bound to a variable of the solver; the
        // bound names are exactly the shown set.
        QSet<QString> bound;
        QSet<QString> elements;
        for (const auto& e : solver->Elements)
            elements.insert(e.Name);
        const auto boxes = page->findChildren<QLineEdit*>();
        // The count is compared with the line edits alone, because combos are bound without an
        // entry in Elements. The combo loop further down adds their names to bound.
        EXPECT_EQ(solver->Elements.size(), boxes.size());
        for (QLineEdit* box : boxes) {
            const QString key = SolverWPFMetro::KeyOf(box);
            const QString name = SolverWPFMetro::NameFromName(key);
            EXPECT_TRUE(key.contains("auto")) << box->objectName().toStdString();
            EXPECT_TRUE(solver->HasVariable(name)) << name.toStdString();
            EXPECT_TRUE(elements.contains(name)) << name.toStdString();
            // Checked in both directions: a listed box must be read-only, and a computed box with
            // buttons, such as Area of the triangle, must stay editable.
            EXPECT_EQ(box->isReadOnly(), kReadOnly.contains(name)) << name.toStdString();
            // Stricter than binding needs, since a tag would do as well; BoxOf relies on this form
            // of the object name.
            EXPECT_EQ(box->objectName(), name + "auto");
            bound.insert(name);
        }
        // No fixed object name is demanded here, just a key that leads to a variable the solver
        // has.
        for (QComboBox* combo : page->findChildren<QComboBox*>()) {
            const QString name = SolverWPFMetro::NameFromName(SolverWPFMetro::KeyOf(combo));
            EXPECT_TRUE(solver->HasVariable(name)) << name.toStdString();
            bound.insert(name);
        }
        // Compared as sets, so the order of the boxes on the page doesn't matter.
        EXPECT_EQ(bound, QSet<QString>(shown.begin(), shown.end()));

        // Each pair: a from- then a to-calculator button in the box's row,
        // both finding that box; no other button carries a box's key.
        QSet<QString> paired;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (Tag(b).isEmpty())
                continue;
            // The search starts at the button's parent, the row it shares with its box, and the
            // tag is the name to look for.
            QWidget* box = MainPage::GetClosestControl(b->parentWidget(), nullptr, Tag(b));
            ASSERT_NE(box, nullptr) << Tag(b).toStdString();
            EXPECT_EQ(box->objectName(), Tag(b));
            EXPECT_TRUE(qobject_cast<QLineEdit*>(box));
            paired.insert(SolverWPFMetro::NameFromName(Tag(b)));
        }
        // Both buttons of a pair insert the same name, so this proves that no variable is missing
        // or extra; the row check below proves that both buttons exist.
        EXPECT_EQ(paired, QSet<QString>(pairs.begin(), pairs.end()));
        for (const QString& v : pairs) {
            QLineEdit* box = BoxOf(page, v);
            ASSERT_NE(box, nullptr) << v.toStdString();
            // Direct children come in the order they were added: caption, box, unit label,
            // from-calculator button, to-calculator button.
            const auto row = box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // Has to be an ASSERT, because the checks below index up to row[4].
            ASSERT_EQ(row.size(), 5) << v.toStdString();
            EXPECT_TRUE(qobject_cast<QLabel*>(row[0]));
            EXPECT_EQ(row[1], box);
            EXPECT_TRUE(qobject_cast<QLabel*>(row[2]));
            // If the lookup by name found nothing it would give null, and this comparison would
            // fail too.
            EXPECT_EQ(row[3], Button(page, v, false));
            EXPECT_EQ(row[4], Button(page, v, true));
        }

        // Guards the names themselves: a variable whose name held something NameFromName cuts off
        // would come back shorter and could not be bound.
        for (const QString& v : shown)
            EXPECT_EQ(SolverWPFMetro::NameFromName(v + "auto"), v);

        // Boxes start empty, except on the mortgage page.
        if (QString(c.page) != "uiFinancialMortgage") {
            for (QLineEdit* box : boxes)
                EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        }

        // Showing the page again keeps its binder.
        SolverWPFMetro* binder = page->Binder();
        // Goes to another page and back, so that the page gets a second show.
        main->DoSelectMain("uiCalculatorAlign");
        Open(main, c.page);
        // A new binder here would mean that the boxes were bound a second time.
        EXPECT_EQ(page->Binder(), binder);
    }
}

TEST_F(SolverPagesTest, TemperatureAndMortgageSolveWhileTyping)
{
    MainPage* main = NewPage();
    SolverPageControl* temperature = Open(main, "uiConversionsTemperature");
    ASSERT_NE(temperature, nullptr);
    Type(BoxOf(temperature, "DegreesC"), "100");
    EXPECT_EQ(BoxOf(temperature, "DegreesC")->text(), "100");
    EXPECT_EQ(BoxOf(temperature, "DegreesF")->text(), "212.00");
    EXPECT_EQ(BoxOf(temperature, "DegreesKelvin")->text(), "373.15");
    // Rankine is Fahrenheit plus 459.67: 212 + 459.67 = 671.67.
    EXPECT_EQ(BoxOf(temperature, "DegreesRankine")->text(), "671.67");

    SolverPageControl* mortgage = Open(main, "uiFinancialMortgage");
    ASSERT_NE(mortgage, nullptr);
    // The starting numbers agree with each other: 60 percent a year is 0.05 a month, 30 years are
    // 360 payments, and over so many payments the rate dominates, 100000 · 0.05 = 5000.00.
    const std::pair<const char*, const char*> start[] = {
        {"Interest", "0.05"},    {"InterestPerYear", "60.00"}, {"Payment", "5000.00"},
        {"NPayments", "360.00"}, {"YearsOfPayments", "30.00"}, {"Principle", "100000.00"},
    };
    for (const auto& [variable, text] : start)
        EXPECT_EQ(BoxOf(mortgage, variable)->text(), text) << variable;
    Type(BoxOf(mortgage, "InterestPerYear"), "6");
    // The yearly 6 becomes 6 / 12 / 100 = 0.005 a month, while the principal and the 360 payments
    // stay as they were.
    EXPECT_EQ(BoxOf(mortgage, "Payment")->text(), "599.55");
    EXPECT_EQ(BoxOf(mortgage, "Interest")->text(), "0.005"); // two decimals would show 0.01
    // The number goes over, not the rounded text: 100000 · 0.005 / (1 − 1.005^−360).
    Button(mortgage, "Payment", true)->click();
    // The box shows 599.55, which is off by about 0.0005; the narrow tolerance would catch that
    // text being sent instead of the number.
    EXPECT_NEAR(main->simpleCalculator()->ResultDouble(), 599.55052515275, 1e-9);
}

TEST_F(SolverPagesTest, ExchangeWithTheCalculator)
{
    MainPage* main = NewPage();
    SimpleCalculator* calc = main->simpleCalculator();
    SolverPageControl* page = Open(main, "uiConversionsTemperature");
    ASSERT_NE(page, nullptr);

    // An empty box: the calculator reports the input error.
    calc->DoButton("aC|n3");
    Button(page, "DegreesKelvin", true)->click();
    // The 3 entered before shows that the error comes from the empty box and not from an empty
    // calculator.
    EXPECT_EQ(calc->ErrorMessage(), "Invalid input");

    // The box's number arrives as a fresh entry.
    Type(BoxOf(page, "DegreesC"), "12.5");
    // Leaves an addition open with 99 as its second operand, to see what the transfer replaces.
    calc->DoButton("aC|n7|p+|n99");
    Button(page, "DegreesF", true)->click();
    // 12.5 · 9/5 + 32 = 54.5. The display has no trailing zero, although the box shows two
    // decimals.
    EXPECT_EQ(calc->ResultString(), "54.5");
    EXPECT_DOUBLE_EQ(calc->ResultDouble(), 54.5);
    calc->DoButton("f=");
    EXPECT_DOUBLE_EQ(calc->ResultDouble(), 61.5); // 7 + the entry, not 7 + 99

    // From the calculator: the display text, then a solve as if typed.
    calc->DoButton("aC|n40");
    Button(page, "DegreesF", false)->click();
    // The receiving box keeps the calculator's text and is not reformatted to two decimals, just
    // as a typed box keeps the user's text.
    EXPECT_EQ(BoxOf(page, "DegreesF")->text(), calc->ResultString());
    // (40 − 32) · 5/9 = 4.444…, shown with two decimals.
    EXPECT_EQ(BoxOf(page, "DegreesC")->text(), "4.44");
    EXPECT_DOUBLE_EQ(page->Solver()->GetByNameDouble("DegreesF"), 40.0);
}

TEST_F(SolverPagesTest, GermanValuesPassBothWaysUnchanged)
{
    // Set before the main page is made, so the calculator and the solver page both start out in
    // German.
    platform::Culture::SetCurrent(platform::Culture::DeDE());
    MainPage* main = NewPage();
    SimpleCalculator* calc = main->simpleCalculator();
    SolverPageControl* page = Open(main, "uiConversionsTemperature");
    ASSERT_NE(page, nullptr);
    Type(BoxOf(page, "DegreesC"), "12,5");
    EXPECT_EQ(BoxOf(page, "DegreesF")->text(), "54,50");
    Button(page, "DegreesF", true)->click();
    // The comma form "54,50" in the box must not turn into 5450 or lose its decimals on the way.
    EXPECT_DOUBLE_EQ(calc->ResultDouble(), 54.5);

    calc->DoButton("aC|n2.25");
    Button(page, "DegreesC", false)->click();
    // In German a point separates groups, so a display text of "2.25" taken over as it stands
    // would not read as 2.25.
    EXPECT_DOUBLE_EQ(page->Solver()->GetByNameDouble("DegreesC"), 2.25);
    EXPECT_EQ(BoxOf(page, "DegreesKelvin")->text(), "275,40");
    // A typed entry stands with a point in the display and goes over in the
    // culture's form; a computed display is in that form already.
    EXPECT_EQ(BoxOf(page, "DegreesC")->text(), "2,25");
    calc->DoButton("aC|n9|p/|n8|f=");
    Button(page, "DegreesC", false)->click();
    // 9 / 8 = 1.125 needs three decimals, so rounding to two on the way would show up here.
    EXPECT_DOUBLE_EQ(page->Solver()->GetByNameDouble("DegreesC"), 1.125);
    EXPECT_EQ(BoxOf(page, "DegreesC")->text(), calc->ResultString());
}

TEST_F(SolverPagesTest, BmiPagesKeepTheirOwnSolversAndValuesSurviveSwitching)
{
    MainPage* main = NewPage();
    SolverPageControl* adult = Open(main, "uiHealthBMIAdult");
    ASSERT_NE(adult, nullptr);
    Type(BoxOf(adult, "WeightKilograms"), "70");
    Type(BoxOf(adult, "HeightMeters"), "1.75");
    // 70 / 1.75² = 22.857, rounded to 22.86.
    EXPECT_EQ(BoxOf(adult, "BMI")->text(), "22.86");
    EXPECT_EQ(BoxOf(adult, "HeightFeet")->text(), "5.00");
    // 1.75 m are 68.90 inches, split into 5 whole feet and a remainder of 8.90.
    EXPECT_EQ(BoxOf(adult, "HeightInches")->text(), "8.90");
    Type(BoxOf(adult, "WeightPounds"), "lots");
    // The rejected text is left in place on purpose, to see further down whether it and its mark
    // outlast a page switch.
    EXPECT_TRUE(BoxOf(adult, "WeightPounds")->styleSheet().contains("red"));

    SolverPageControl* children = Open(main, "uiHealthBMIChildren");
    ASSERT_NE(children, nullptr);
    // Both pages use the same solver class, so sharing one object would carry an adult's weight
    // over to the child.
    EXPECT_NE(children->Solver(), adult->Solver());
    EXPECT_TRUE(std::isnan(children->Solver()->GetByNameDouble("WeightKilograms")));
    EXPECT_TRUE(BoxOf(children, "WeightKilograms")->text().isEmpty());

    auto* gender = children->findChild<QComboBox*>("Genderautocb");
    ASSERT_NE(gender, nullptr);
    ASSERT_EQ(gender->count(), 2);
    EXPECT_EQ(gender->currentText(), "Girl");
    // The item's data is what reaches the solver, as text; the caption is for the user alone.
    EXPECT_EQ(gender->currentData().toString(), "2");
    EXPECT_EQ(gender->itemText(1), "Boy");
    EXPECT_EQ(gender->itemData(1).toString(), "1");
    // Picks the item that isn't current, because choosing the current one again would signal no
    // change.
    gender->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(children->Solver()->GetByNameDouble("Gender"), 1.0);

    Type(BoxOf(children, "AgeYearPart"), "10");
    // 10 years · 12 = 120 months.
    EXPECT_EQ(BoxOf(children, "AgeMonths")->text(), "120.00");
    Type(BoxOf(children, "WeightKilograms"), "32");
    Type(BoxOf(children, "HeightMeters"), "1.4");
    // 32 / 1.4² = 16.327, rounded to 16.33.
    EXPECT_EQ(BoxOf(children, "BMI")->text(), "16.33");
    EXPECT_FALSE(BoxOf(children, "BMIChildBand")->text().isEmpty());
    // "Invalid" is a text as well, so the check for a non-empty band would not rule it out.
    EXPECT_NE(BoxOf(children, "BMIChildBand")->text(), "Invalid");
    EXPECT_FALSE(BoxOf(children, "BMIChildInterpretation")->text().isEmpty());

    // Back on the adult page everything stands as it was left.
    main->DoSelectMain("uiCalculatorAlign");
    // The same page object must come back, since the values live in its boxes and its solver.
    ASSERT_EQ(Open(main, "uiHealthBMIAdult"), adult);
    EXPECT_EQ(BoxOf(adult, "WeightKilograms")->text(), "70");
    EXPECT_EQ(BoxOf(adult, "BMI")->text(), "22.86");
    EXPECT_EQ(BoxOf(adult, "WeightPounds")->text(), "lots");
    EXPECT_TRUE(BoxOf(adult, "WeightPounds")->styleSheet().contains("red"));
    // The bad text in the pounds box never reached the solver, so the weight is still the one
    // typed in kilograms.
    EXPECT_DOUBLE_EQ(adult->Solver()->GetByNameDouble("WeightKilograms"), 70.0);
}

TEST_F(SolverPagesTest, OutputBoxesWithAPairStayEditableAndChangeNothingElse)
{
    MainPage* main = NewPage();
    SolverPageControl* page = Open(main, "uiGeometryRightTriangle");
    ASSERT_NE(page, nullptr);
    Type(BoxOf(page, "Bottom"), "3");
    Type(BoxOf(page, "Far"), "4");
    // The 3-4-5 triangle: √(9 + 16) = 5, and its area is 3 · 4 / 2 = 6.
    EXPECT_EQ(BoxOf(page, "Hypotenuse")->text(), "5.00");
    EXPECT_EQ(BoxOf(page, "Area")->text(), "6.00");

    main->simpleCalculator()->DoButton("aC|n7");
    Button(page, "Area", false)->click();
    EXPECT_EQ(BoxOf(page, "Area")->text(), "7");
    // The solver takes the 7 although the sides give 6: an entered output value is stored as it
    // is.
    EXPECT_DOUBLE_EQ(page->Solver()->GetByNameDouble("Area"), 7.0);
    // Nothing is solved backwards from the area, so the sides keep their values.
    EXPECT_EQ(BoxOf(page, "Hypotenuse")->text(), "5.00");
    EXPECT_EQ(BoxOf(page, "Bottom")->text(), "3");
}

TEST_F(SolverPagesTest, TheColourChartOpensWithoutACalculator)
{
    // A page host never given a calculator.
    AllPagesControl host;
    // The host needs a size and must be shown itself, because a child of a hidden window never
    // counts as visible.
    host.resize(800, 900);
    host.show();
    QWidget* page = host.GetOrCreate("uiElectricalEngineeringColorCode");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(dynamic_cast<Ruvududor::ElectricalEngineeringColorCodeControl*>(page));
    EXPECT_TRUE(host.DisplayPage("uiElectricalEngineeringColorCode"));
    QApplication::processEvents();
    EXPECT_TRUE(page->isVisible());
    // Without input boxes and tagged buttons the page has nothing to exchange, which is why it
    // works with no calculator.
    EXPECT_TRUE(page->findChildren<QLineEdit*>().isEmpty());
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        EXPECT_TRUE(Tag(b).isEmpty());
    auto* chart = page->findChild<Ruvududor::ColorCodeChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    // grab renders the chart into a pixmap, so its painting runs within the test.
    EXPECT_FALSE(chart->grab().isNull());

    // The public facts the chart draws.
    const auto bands = Ruvududor::ColorCodeChart::Bands();
    // Has to be an ASSERT, because the loop and the checks after it index up to 12.
    ASSERT_EQ(bands.size(), 13);
    const char* names[] = {"Black",  "Brown", "Red",   "Orange", "Yellow", "Green", "Blue",
                           "Violet", "Grey",  "White", "Gold",   "Silver", "None"};
    // In the order of names; an empty entry means that the colour stands for no tolerance.
    const char* tolerances[] = {"", "1", "2", "0.05", "0.02", "0.5", "0.25", "0.1", "0.05", "", "5", "10", "20"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(bands[i].Name, names[i]);
        // The first ten colours stand for the digits 0 to 9 in order; gold, silver and none have
        // no digit and give -1.
        EXPECT_EQ(bands[i].Digit, i < 10 ? i : -1);
        const QString t = tolerances[i];
        EXPECT_EQ(bands[i].Tolerance.isEmpty(), t.isEmpty()) << names[i];
        // The number must be followed by a no-break space and the percent sign. The tolerance may
        // hold more text around it.
        if (!t.isEmpty()) {
            EXPECT_TRUE(bands[i].Tolerance.contains(t + QString::fromUtf16(u"\u00a0%"))) << names[i];
        }
    }
    EXPECT_TRUE(bands[10].Multiplier.endsWith("0.1"));
    // "0.01" doesn't end with "0.1", so the two checks can't be met by swapped multipliers.
    EXPECT_TRUE(bands[11].Multiplier.endsWith("0.01"));
}

TEST(SolverPageRows, DescriptionsAreReadLineByLine)
{
    // Mixes good and bad lines to show that a bad one is reported and skipped while reading goes
    // on to the end. Fields are variable, caption, unit, pair or "-", then options. The comment in
    // the first line counts as a line.
    const auto spec = Ruvududor::ParseSolverRows("# comment\n"
                                                 "title ; Things\n"
                                                 "top ; First; with a semicolon\n"
                                                 "section ; Group\n"
                                                 "A ; Caption A ; kg ; pair ; start\n"
                                                 "B ; Caption B ;  ; - ; readonly\n"
                                                 "C ; Sex ; ; - ; items=Girl:2*|Boy:1\n"
                                                 "D ; Bad ; ; maybe\n"
                                                 "E ; Bad option ; ; - ; shiny\n"
                                                 "A ; Again ; ; -\n"
                                                 "F ; Too few\n"
                                                 "G ; Bad item ; ; - ; items=Girl\n"
                                                 "H ; Wide with a unit ; kg ; - ; wide\n"
                                                 "bottom ; Last\n");
    EXPECT_EQ(spec.Title, "Things");
    // Just the first semicolon separates the keyword from the text; later ones belong to the text.
    EXPECT_EQ(spec.Top, QStringList{"First; with a semicolon"});
    EXPECT_EQ(spec.Bottom, QStringList{"Last"});
    // A, B and C remain; D to H and the second A give errors and no rows.
    ASSERT_EQ(spec.Rows.size(), 3);
    EXPECT_EQ(spec.Rows[0].Variable, "A");
    EXPECT_EQ(spec.Rows[0].Section, "Group");
    EXPECT_EQ(spec.Rows[0].Unit, "kg");
    EXPECT_TRUE(spec.Rows[0].Pair);
    EXPECT_TRUE(spec.Rows[0].Start);
    // A section heading belongs to the next row alone: A got "Group", B after it has none.
    EXPECT_TRUE(spec.Rows[1].Section.isEmpty());
    EXPECT_TRUE(spec.Rows[1].ReadOnly);
    EXPECT_FALSE(spec.Rows[1].Pair);
    // The items are split at "|", and each one into caption and value at the colon.
    ASSERT_EQ(spec.Rows[2].Items.size(), 2);
    EXPECT_EQ(spec.Rows[2].Items[1].first, "Boy");
    EXPECT_EQ(spec.Rows[2].Items[1].second, "1");
    // The star after Girl's value marks the preselected item, index 0.
    EXPECT_EQ(spec.Rows[2].Selected, 0);
    ASSERT_EQ(spec.Errors.size(), 6);
    EXPECT_TRUE(spec.Errors[0].startsWith("line 8:"));
    EXPECT_TRUE(spec.Errors[2].contains("has a row already"));

    // A control without a description gives an error entry rather than an empty but seemingly good
    // result; the page test relies on this when it expects no errors.
    EXPECT_FALSE(Ruvududor::LoadSolverRows("NoSuchControl").Errors.isEmpty());
}

} // namespace
} // namespace RuvududorTest
