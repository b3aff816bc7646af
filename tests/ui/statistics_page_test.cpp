/*
 * Drives the column statistics page and the pulse counter through their widgets and checks the
 * labels, plot ranges and graph geometry that result. Setting an editor's text recalculates the
 * page at once, so checks on results can follow directly, while checks on a graph's size need the
 * pending show and layout events processed first. One test goes through the main page instead, to
 * follow a pulse rate into the calculator. The pulse control on its own runs on a clock that the
 * test moves by hand.
 */
#include "pages/ColumnStatsControl.h"
#include "pages/HealthPulseCounterControl.h"
#include "pages/StatisticsGraphs.h"

#include "mainpage_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Statistics;
using Ruvududor::GraphType;
using Ruvududor::platform::Culture;

namespace {

class StatisticsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts use a decimal point, so the culture is fixed before the page is made;
        // TearDown resets it for later tests.
        Culture::SetCurrent(Culture::EnUS());
        page = std::make_unique<ColumnStatsControl>();
        page->Initialize(nullptr);
        page->resize(700, 1400);
        page->show();
        QApplication::processEvents();
    }
    void TearDown() override { Culture::ResetCurrent(); }

    // A name that matches no child gives a null pointer, so a misspelling crashes here instead of
    // failing a check.
    QString Text(const char* name) { return page->findChild<QLabel*>(name)->text(); }
    QPlainTextEdit* Data(int i) { return page->findChild<QPlainTextEdit*>(i == 0 ? "uiData0" : "uiData1"); }
    BoxplotControl* Boxplot(int i) { return page->findChild<BoxplotControl*>(i == 0 ? "uiBoxplot0" : "uiBoxplot1"); }
    XYGraphControl* Graph() { return page->findChild<XYGraphControl*>("uiXYGraph"); }

    std::unique_ptr<ColumnStatsControl> page;
};

} // namespace

TEST_F(StatisticsPageTest, TheSampleColumnsAtTheFirstShow)
{
    EXPECT_EQ(Text("uiRobustResults0").toStdString(), "P90\t7.6\nQ3\t7\nMedian\t7\nQ1\t6\nP10\t5.4\n");
    EXPECT_TRUE(Text("uiClassicalResults0").startsWith(QString::fromUtf8("x̄\t(mean)        \t6.6\n")));
    EXPECT_TRUE(Text("uiCompareResults1").startsWith("The two values are possibly the same."));
    EXPECT_TRUE(Text("uiRegressionResults1").startsWith("Slope         \t-0.923"));
    // Under the compare view both box plots share one range.
    for (int i : {0, 1}) {
        EXPECT_EQ(Boxplot(i)->GraphAppliedMinMax.MinDataValue, -2);
        EXPECT_EQ(Boxplot(i)->GraphAppliedMinMax.MaxDataValue, 19);
    }
    // The calculated range belongs to the column alone, the applied one is used for drawing: 4.5
    // to 8.7 here, against the shared -2 to 19.
    EXPECT_EQ(Boxplot(0)->GraphCalculatedMinMax.MinDataValue, 4.5);
    EXPECT_EQ(Boxplot(0)->GraphCalculatedMinMax.MaxDataValue, 8.7);

    page->SetCurrGraphType(GraphType::BoxplotsIndependant);
    EXPECT_EQ(Boxplot(0)->GraphAppliedMinMax.MaxDataValue, 8.7);
    EXPECT_EQ(page->findChild<QComboBox*>("uiGraphTypeSelect")->currentText().toStdString(), "Boxplots (independant)");

    // A later show keeps the user's columns.
    Data(0)->setPlainText("1\n2\n3");
    // The second show must not fill in the sample columns again.
    page->hide();
    page->show();
    EXPECT_EQ(Data(0)->toPlainText().toStdString(), "1\n2\n3");
}

TEST_F(StatisticsPageTest, TitlesTimesAndTooFewValues)
{
    // The # line gives the title. Times are read as hours and minutes and kept in seconds: 1:30 is
    // 3600 + 1800 = 5400. The last line is no number, so it adds no value and does not replace the
    // title.
    Data(0)->setPlainText("# Height\n1:30\n2:00\nWeight");
    EXPECT_EQ(page->DataTitle0().toStdString(), "Height");
    EXPECT_EQ(*page->ActiveDataSet(0), QList<double>({5400, 7200}));
    EXPECT_EQ(Text("uiDataTitle0").toStdString(), "Height");

    // A fixed 300 by 200 area makes the two geometries comparable whatever the size of the widget.
    const QList<QPointF> before = XYGeometry(Graph()->Data(), 300, 200).Points;
    // A single value is too few to calculate with: this column loses its results and its box plot,
    // while column 0 keeps both.
    Data(1)->setPlainText("3");
    for (const char* name : {"uiRobustResults1", "uiClassicalResults1", "uiCompareResults1", "uiRegressionResults1"})
        EXPECT_EQ(Text(name).toStdString(), "(not calculated)") << name;
    EXPECT_TRUE(Text("uiRobustResults0").startsWith("P90"));
    EXPECT_FALSE(page->ActiveBoxplots().contains(Boxplot(1)));
    EXPECT_FALSE(page->ActiveDataSet(1));
    EXPECT_EQ(XYGeometry(Graph()->Data(), 300, 200).Points, before) << "the XY graph keeps its last drawing";
    // Box plot 0, now alone, is drawn on its own range.
    EXPECT_EQ(Boxplot(0)->GraphAppliedMinMax.MinDataValue, Boxplot(0)->GraphCalculatedMinMax.MinDataValue);
    // Without a # line the column gets the default title.
    EXPECT_EQ(page->DataTitle1().toStdString(), "Data");
}

TEST_F(StatisticsPageTest, IgnoredLinesShowWithTheColumnsResults)
{
    const QString ignored = QString::fromUtf8("✗\t(lines ignored)\t");
    // The third line ends in the letter O, not a zero. It and n/a are counted as ignored; the
    // title line is not, which gives 2.
    Data(0)->setPlainText("# Size\n1\n1O\n3\nn/a");
    EXPECT_EQ(*page->ActiveDataSet(0), QList<double>({1, 3}));
    EXPECT_TRUE(Text("uiClassicalResults0").endsWith(ignored + "2\n")) << Text("uiClassicalResults0").toStdString();
    // One value remains, too few for results, yet the ignored count must still show so that the
    // user can see why.
    Data(0)->setPlainText("# Size\n1\nx");
    EXPECT_EQ(Text("uiClassicalResults0"), "(not calculated)\n" + ignored + "1\n");
    Data(0)->setPlainText("1\n3");
    EXPECT_FALSE(Text("uiClassicalResults0").contains(ignored));
}

TEST_F(StatisticsPageTest, PercentileMarksFromTenValues)
{
    Data(0)->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    EXPECT_FALSE(Boxplot(0)->GraphSettings.ShowP10P90);
    Data(0)->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    EXPECT_TRUE(Boxplot(0)->GraphSettings.ShowP10P90);
}

TEST_F(StatisticsPageTest, AGraphComputedWhileHiddenFitsWhenShown)
{
    // The compare view hides the XY graph, so the data below arrives while the graph is not on
    // screen.
    page->SetCurrGraphType(GraphType::BoxplotsCompare);
    Data(0)->setPlainText("1\n2\n3\n4");
    Data(1)->setPlainText("1\n5\n9\n20");
    page->SetCurrGraphType(GraphType::XYGraph);
    QApplication::processEvents();
    const QRectF canvas = Graph()->Canvas();
    // Guards the checks below: on a canvas that was never laid out, the bounds would prove
    // nothing.
    ASSERT_GT(canvas.width(), 100);
    const XYShapes shapes = XYGeometry(Graph()->Data(), canvas.width(), canvas.height());
    ASSERT_EQ(shapes.Points.size(), 4);
    for (const QPointF& p : shapes.Points) {
        EXPECT_GE(p.x(), -1);
        EXPECT_LE(p.x(), canvas.width());
        EXPECT_GE(p.y(), -2);
        EXPECT_LE(p.y(), canvas.height());
    }
    // Both columns rise, so points 0 and 3 are the outermost ones and must span more than half the
    // width.
    EXPECT_GT(shapes.Points[3].x() - shapes.Points[0].x(), canvas.width() / 2) << "not collapsed into a corner";
}

namespace RuvududorTest {

class StatisticsHostTest : public MainPageTest {};

TEST_F(StatisticsHostTest, PagesOpenFromTheMenuAndThePulseGoesToTheCalculator)
{
    MainPage* main = NewPage();
    for (const char* name : {"uiColumnStatsAlign", "uiHealthPulseCounter"}) {
        QAbstractButton* button = main->MenuButton(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->isHidden()) << name;
    }
    EXPECT_TRUE(LogText().contains("test results: PASS"));

    main->DoSelectMain("uiHealthPulseCounter");
    auto* page = qobject_cast<Ruvududor::HealthPulseCounterControl*>(main->uiAllPages()->Get("uiHealthPulseCounter"));
    ASSERT_TRUE(page);
    auto* counter = page->Counter();
    // SetX takes the interval in minutes, so the rate is its inverse: 60 / 0.8 = 75.
    counter->healthPulseCounter().SetX(0.8 / 60); // one 0.8 s interval: 75 a minute
    auto* toCalc = counter->findChild<QPushButton*>("uiPulseRateToCalc");
    ASSERT_TRUE(toCalc);
    toCalc->click();
    EXPECT_EQ(main->simpleCalculator()->ResultDouble(), 75);
}

} // namespace RuvududorTest

TEST(PulseCounterControl, TapsClearAndShownValues)
{
    // Milliseconds; the control reads this variable through the lambda, so changing it moves the
    // control's time.
    qint64 now = 0;
    Ruvududor::HealthPulseCounterOneControl control([&] { return now; });
    auto* tap = control.findChild<QPushButton*>("uiPulseTap");
    auto* clear = control.findChild<QPushButton*>("uiPulseClear");
    auto* rate = control.findChild<QLabel*>("uiPulseRate");
    tap->click();
    now += 800;
    // The first tap only starts the timing. The second closes one interval of 800 ms: 60000 / 800
    // = 75 a minute, with a count of 1.
    tap->click();
    EXPECT_EQ(rate->text().toStdString(), "75.00");
    EXPECT_EQ(control.findChild<QLabel*>("uiPulseCount")->text().toStdString(), "1");
    clear->click();
    EXPECT_EQ(rate->text().toStdString(), "0.00");
}
