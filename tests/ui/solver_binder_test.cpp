// The binder on widget trees built here, driven with keys as a user would.
#include "pages/SolverWPFMetro.h"
#include "platform/NumberFormat.h"
#include "solvers/ConversionSolvers.h"
#include "solvers/GeometrySolvers.h"
#include "solvers/SolverDeclaration.h"
#include "utilities/CalculatorLog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using Lanternwick::SolverWPFMetro;
using Ruvududor::platform::Culture;

namespace {

// Text variables only: no equation mentions them.
class TextSolver : public EquationSolver::SolverINPC {
    RVD_SOLVER_TEXT(ValueHex)
    RVD_SOLVER_TEXT(CountDecimal)

public:
    TextSolver() { EquationSolver::Declare(*this, {RVD_TEXT_VAR(ValueHex), RVD_TEXT_VAR(CountDecimal)}, {}); }
};

// The parent owns the box, so callers may keep the raw pointer while the parent lives. Leaving out
// the tag gives a box that can be bound by its object name alone.
QLineEdit* Box(QWidget* parent, const QString& name, const QString& tag = QString())
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // A default QString is null, so untagged boxes get no "tag" property; an empty but non-null
    // string would still set one.
    if (!tag.isNull())
        box->setProperty("tag", tag);
    // Without a layout the box is still a child of the parent, which is enough for trees that are
    // never shown.
    if (parent->layout())
        parent->layout()->addWidget(box);
    return box;
}

// Keeps the order of Elements, so a comparison with the result checks the binding order too.
QStringList BoundNames(const EquationSolver::SolverINPC& s)
{
    QStringList names;
    for (const auto& e : s.Elements)
        names.append(e.Name);
    return names;
}

QString LogText()
{
    // Flushing first puts what has been logged so far into the file before it is read.
    Ruvududor::CalculatorLog::FlushNow();
    QFile file(Ruvududor::CalculatorLog::LogFilePath());
    // A log that can't be opened reads as empty text, so a count over it gives 0.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Looks at the box's own style sheet; a colour coming from a parent's sheet would not count as a
// mark.
bool IsRed(const QLineEdit* box)
{
    return box->styleSheet().contains("red");
}

class SolverBinder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current culture is shared state, and expected texts such as "34.70" need the decimal
        // point.
        Culture::SetCurrent(Culture::EnUS());
        Ruvududor::CalculatorLog::Restart();
    }
    void TearDown() override
    {
        Culture::ResetCurrent();
        Ruvududor::CalculatorLog::Restart();
    }
};

// A temperature page: four boxes in a panel.
struct TemperaturePage {
    // The binder comes last because its constructor takes the boxes from the finished tree.
    TemperaturePage()
    {
        root.setLayout(new QHBoxLayout);
        c = Box(&root, "DegreesCauto");
        f = Box(&root, "DegreesFauto");
        // The object name has no "auto", so this box is bound through its tag, as DegreesKelvin.
        k = Box(&root, "uiKelvin", "DegreesKelvinautotb");
        r = Box(&root, "DegreesRankineauto");
        root.show();
        binder = std::make_unique<SolverWPFMetro>(&solver, &root);
    }
    // Members are destroyed in reverse order: the binder goes first, while the solver and the
    // widgets it was given still exist.
    QWidget root;
    QLineEdit *c, *f, *k, *r;
    Numbrook::TemperatureSolver solver;
    std::unique_ptr<SolverWPFMetro> binder;
};

} // namespace

TEST_F(SolverBinder, BindsByNameOrTagOnlyInsidePlainPanels)
{
    QWidget root;
    Numbrook::WeightSolver solver;
    Box(&root, "Grainsauto");
    Box(&root, "uiGrams", "Gramsautotb");
    Box(&root, "Kilograms");          // no "auto": not bound
    Box(&root, "uiTola", "Tola");     // nor here
    auto* inner = new QWidget(&root); // a plain panel is entered
    Box(inner, "Ouncesauto");
    // QFrame derives from QWidget, yet its box must stay unbound: being some kind of widget is not
    // enough to be entered.
    auto* frame = new QFrame(&root);
    auto* inFrame = Box(frame, "Tolaauto");
    auto* scroll = new QScrollArea(&root);
    auto* scrolled = new QWidget;
    Box(scrolled, "Serauto");
    scroll->setWidget(scrolled);
    auto* group = new QGroupBox(&root);
    Box(group, "Maundauto");
    auto* combo = new QComboBox(&root);
    combo->setObjectName("uiPoundsCombo");
    combo->setProperty("tag", "Poundsautocb");
    auto* bogus = Box(&root, "Bogusauto");

    SolverWPFMetro binder(&solver, &root);
    // Ounces comes before Bogus because the inner panel is walked where it stands among the
    // children of root. Pounds is missing although the combo is bound: Elements does not list it.
    EXPECT_EQ(BoundNames(solver), (QStringList{"Grains", "Grams", "Ounces", "Bogus"}));
    EXPECT_TRUE(solver.RecentlySet.isEmpty());

    // Boxes outside the panels never solve.
    QTest::keyClicks(inFrame, "7");
    // NaN is the value of a variable that has not been set.
    EXPECT_TRUE(std::isnan(solver.Tola()));
    EXPECT_TRUE(std::isnan(solver.Grams()));

    // A box naming no variable logs once and changes nothing.
    QTest::keyClicks(bogus, "12");
    // Two keys and this direct call hand the box over three times, yet one log entry is expected.
    binder.Textbox_Changed(bogus);
    // The quotes belong to the searched text, so the full object name "Bogusauto" would not be
    // counted.
    EXPECT_EQ(LogText().count("\"Bogus\""), 1);
    EXPECT_TRUE(solver.RecentlySet.isEmpty());

    // The combo is bound to Pounds.
    combo->addItem("no value");
    combo->addItem("one pound", "1");
    combo->addItem("two pounds", "2");
    combo->setCurrentIndex(2);
    // The item's data "2" is the value, not its caption or index; 2 pounds are 2 · 16 = 32 ounces.
    EXPECT_DOUBLE_EQ(solver.Pounds(), 2);
    EXPECT_DOUBLE_EQ(solver.Ounces(), 32);
    EXPECT_EQ(solver.RecentlySet, (QStringList{"Pounds"}));
    combo->setCurrentIndex(0); // no data: nothing happens
    EXPECT_DOUBLE_EQ(solver.Pounds(), 2);
}

TEST_F(SolverBinder, NamesAndSlots)
{
    EXPECT_EQ(SolverWPFMetro::NameFromName("Poundseq2autocb"), "Pounds");
    EXPECT_EQ(SolverWPFMetro::NameFromName("Xeq1eq3tbauto"), "X");
    EXPECT_EQ(SolverWPFMetro::NameFromName("Wauto"), "W");
    Numbrook::WeightSolver a;
    QWidget root;
    SolverWPFMetro binder(&a, &root);
    Numbrook::WeightSolver b, c;
    binder.eq2 = &b;
    binder.eq3 = &c;
    EXPECT_EQ(binder.EqFromName("Pounds"), &a);
    EXPECT_EQ(binder.EqFromName("Poundseq2"), &b);
    // Both markers are present and eq2 stands last in the text, but eq3 decides: the order of the
    // tests counts, not the position in the name.
    EXPECT_EQ(binder.EqFromName("Poundseq3eq2"), &c); // the last test wins
}

TEST_F(SolverBinder, TypingSolvesOnEveryValueChange)
{
    TemperaturePage page;
    QStringList cWrites;
    // DegreesF is computed from the typed DegreesC, so its notifications count the solves.
    QObject::connect(&page.solver, &EquationSolver::SolverINPC::PropertyChanged, [&](const QString& n) {
        if (n == "DegreesF")
            cWrites.append(n);
    });
    QTest::keyClicks(page.c, "1");
    EXPECT_EQ(cWrites.size(), 1);
    QTest::keyClicks(page.c, ".");
    EXPECT_EQ(cWrites.size(), 1); // still 1: nothing to solve
    QTest::keyClicks(page.c, "5");
    EXPECT_EQ(cWrites.size(), 2);
    QTest::keyClick(page.c, Qt::Key_Left); // changes nothing
    EXPECT_EQ(cWrites.size(), 2);

    EXPECT_EQ(page.c->text(), "1.5"); // the typed box keeps the user's text
    // 1.5 · 9/5 + 32 = 34.70; Kelvin is 1.5 + 273.15.
    EXPECT_EQ(page.f->text(), "34.70");
    EXPECT_EQ(page.k->text(), "274.65");
    EXPECT_EQ(page.r->text(), "494.37");
    // DegreesC was set twice but is listed once, and the computed units are not listed.
    EXPECT_EQ(page.solver.RecentlySet, (QStringList{"DegreesC"}));

    // Typing into another unit: the last entry wins.
    page.f->selectAll();
    // The selection makes the first key replace the old text. The prefixes 2 and 21 are values
    // too; the checks below see the state after 212.
    QTest::keyClicks(page.f, "212");
    EXPECT_EQ(page.f->text(), "212");
    EXPECT_EQ(page.c->text(), "100.00");
    EXPECT_EQ(page.k->text(), "373.15");
}

TEST_F(SolverBinder, TypingInGermanShowsCommas)
{
    Culture::SetCurrent(Culture::DeDE());
    TemperaturePage page;
    QTest::keyClicks(page.c, "1,5");
    EXPECT_DOUBLE_EQ(page.solver.DegreesC(), 1.5);
    EXPECT_EQ(page.c->text(), "1,5");
    EXPECT_EQ(page.f->text(), "34,70");
    EXPECT_EQ(page.k->text(), "274,65");
}

TEST_F(SolverBinder, GroupSeparatorsOnlyBetweenGroupsOfThree)
{
    TemperaturePage page;
    const struct {
        const char* typed;
        bool red;
        double degrees;
    } rows[] = {{"1,5", true, 1}, {"1,2,3", true, 1}, {"1,500", false, 1500}, {"2,000.5", false, 2000.5}};
    for (const auto& r : rows) {
        page.c->selectAll();
        // Starting each row from 1 makes a rejected text visible as an unchanged value.
        QTest::keyClicks(page.c, "1");
        page.c->selectAll();
        QTest::keyClicks(page.c, r.typed);
        EXPECT_EQ(IsRed(page.c), r.red) << r.typed;
        // Keys arrive one by one: "1,500" passes through the rejected "1,5" before it becomes
        // 1500, while "1,2,3" leaves the 1 from its first key.
        EXPECT_DOUBLE_EQ(page.solver.DegreesC(), r.degrees) << r.typed;
    }
}

TEST_F(SolverBinder, TheOtherCulturesFormIsMarkedNotMisread)
{
    Culture::SetCurrent(Culture::DeDE());
    TemperaturePage page;
    page.f->setText("98.6"); // pasted: an English decimal point, not a German group
    // setText sends no textEdited signal, so the box is handed over by hand.
    page.binder->Textbox_Changed(page.f);
    EXPECT_TRUE(IsRed(page.f));
    EXPECT_TRUE(std::isnan(page.solver.DegreesF()));
    EXPECT_TRUE(page.c->text().isEmpty());
    page.f->clear();
    QTest::keyClicks(page.f, "98,6");
    EXPECT_FALSE(IsRed(page.f));
    // (98.6 − 32) · 5/9 = 37.00.
    EXPECT_EQ(page.c->text(), "37,00");
}

TEST_F(SolverBinder, ABadTextMarksTheBoxAndChangesNothing)
{
    TemperaturePage page;
    QTest::keyClicks(page.c, "20");
    EXPECT_EQ(page.f->text(), "68.00");
    page.c->selectAll();
    QTest::keyClick(page.c, Qt::Key_Backspace);
    EXPECT_TRUE(page.c->text().isEmpty());
    // An empty box is a bad text, not a zero: the solver keeps 20 and the other boxes keep their
    // results.
    EXPECT_TRUE(IsRed(page.c));
    EXPECT_DOUBLE_EQ(page.solver.DegreesC(), 20);
    EXPECT_EQ(page.f->text(), "68.00");
    QTest::keyClicks(page.c, "x");
    EXPECT_TRUE(IsRed(page.c));
    QTest::keyClick(page.c, Qt::Key_Backspace);
    QTest::keyClicks(page.c, "0");
    EXPECT_FALSE(IsRed(page.c));
    // Clearing the mark leaves no style sheet behind, not just one without red.
    EXPECT_TRUE(page.c->styleSheet().isEmpty());
    EXPECT_EQ(page.f->text(), "32.00");

    // A valid text equal to the value still clears the mark.
    QTest::keyClicks(page.c, "x");
    QTest::keyClick(page.c, Qt::Key_Backspace);
    EXPECT_FALSE(IsRed(page.c));
}

TEST_F(SolverBinder, ANegativeSizeMarksTheBox)
{
    QWidget root;
    root.setLayout(new QHBoxLayout);
    QLineEdit* radius = Box(&root, "Radiusauto");
    QLineEdit* diameter = Box(&root, "Diameterauto");
    Ruvududor::GeometryCircleSolver solver;
    SolverWPFMetro binder(&solver, &root);
    root.show();
    QTest::keyClicks(radius, "-3");
    EXPECT_TRUE(IsRed(radius));
    // A size is checked before it is stored, so −3 is a readable number but leaves the radius
    // unset.
    EXPECT_TRUE(std::isnan(solver.Radius()));
    EXPECT_TRUE(diameter->text().isEmpty());
    radius->clear();
    QTest::keyClicks(radius, "3");
    EXPECT_FALSE(IsRed(radius));
    EXPECT_EQ(diameter->text(), "6.00");
    diameter->clear();
    QTest::keyClicks(diameter, "-6");
    EXPECT_TRUE(IsRed(diameter));
    // The rejected diameter does not reach the radius, which keeps the 3 from before.
    EXPECT_DOUBLE_EQ(solver.Radius(), 3);
}

TEST_F(SolverBinder, PasteAndFromCalculatorSolveLikeTyping)
{
    TemperaturePage page;
    QApplication::clipboard()->setText("100");
    page.c->setFocus();
    // Sent as a key press, so the box needs the focus handling of a real shortcut; the paste below
    // goes without any key event.
    QTest::keyClick(page.c, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page.c->text(), "100");
    EXPECT_EQ(page.f->text(), "212.00");

    QApplication::clipboard()->setText("-40");
    page.f->selectAll();
    page.f->paste(); // the context menu's paste
    // −40 is the point where both scales agree.
    EXPECT_EQ(page.c->text(), "-40.00");

    // The from-calculator button writes the box, then hands it over.
    page.k->setText("0");
    page.binder->Textbox_Changed(page.k);
    EXPECT_EQ(page.r->text(), "0.00");
    EXPECT_EQ(page.c->text(), "-273.15");
    EXPECT_EQ(page.k->text(), "0");
    // The latest entry stands at the end of the list.
    EXPECT_EQ(page.solver.RecentlySet.back(), "DegreesKelvin");
}

TEST_F(SolverBinder, TextVariablesCheckHexAndDecimal)
{
    QWidget root;
    root.setLayout(new QHBoxLayout);
    auto* hex = Box(&root, "ValueHexauto");
    auto* dec = Box(&root, "CountDecimalauto");
    TextSolver solver;
    SolverWPFMetro binder(&solver, &root);

    struct Case {
        const char* text;
        bool ok;
    };
    // Surrounding blanks are accepted, but a prefix, a sign and an empty text are not. Good texts
    // come first, so the bad ones have a stored value they could damage.
    const Case hexCases[] = {{"ff", true}, {" 7FFFFFFF ", true}, {"0x10", false}, {"-1", false}, {"", false}};
    for (const Case& c : hexCases) {
        hex->setText(c.text);
        binder.Textbox_Changed(hex);
        EXPECT_EQ(IsRed(hex), !c.ok) << c.text;
        if (c.ok) {
            // The text is stored as typed, blanks included, not in a trimmed form.
            EXPECT_EQ(solver.ValueHex(), c.text);
        }
    }
    EXPECT_EQ(solver.ValueHex(), " 7FFFFFFF "); // the rejected texts were not stored
    EXPECT_EQ(solver.RecentlySet, (QStringList{"ValueHex"}));

    QTest::keyClicks(dec, "-12");
    EXPECT_EQ(solver.CountDecimal(), "-12");
    EXPECT_FALSE(IsRed(dec));
    QTest::keyClicks(dec, ".5");
    EXPECT_TRUE(IsRed(dec));
    // The last good text stays: neither "-12." nor "-12.5" replaced it.
    EXPECT_EQ(solver.CountDecimal(), "-12");
}
