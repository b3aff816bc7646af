/*
 * Turns the text of two edit boxes into statistics texts and graphs. An edit reaches
 * DoRecalculate() with the column's index; it parses the text, stores the values in
 * activeDataSets, fills the labels and box plot and, once both columns hold data, the comparison,
 * regression and XY graph. RecalculateBoxplotRanges() must follow, since it decides between each
 * plot's own axis and a common one. Setters announce changes through PropertyChanged, which the
 * constructor connects to the title labels and the graph type box. ArrangeColumns() moves the same
 * widgets between a wide and a narrow grid.
 */
#include "pages/ColumnStatsControl.h"

#include "calculator/D2S.h"
#include "calculator/SimpleCalculator.h"
#include "pages/StatisticsGraphs.h"
#include "statistics/ColumnValues.h"
#include "statistics/StatisticsRegression.h"
#include "uicontrols/FourPanel.h"
#include "uicontrols/NarrowWatcher.h"

#include "ui_ColumnStatsControl.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <limits>

namespace Statistics {

void ColumnStatsControl::ArrangeColumns(bool narrow)
{
    narrowColumns = narrow;
    QGridLayout* grid = ui->uiColumnStatsGrid;
    // The form's own places are recorded once, before the first move, and each arrangement is
    // computed from them; starting from the current places would add up the shifts with every
    // change of width. Items without a widget stay where they are.
    if (widePlaces.isEmpty()) {
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* w = grid->itemAt(i)->widget();
            if (!w)
                continue;
            GridPlace place{};
            grid->getItemPosition(i, &place.row, &place.column, &place.rowSpan, &place.columnSpan);
            widePlaces.append({w, place});
        }
    }
    int lastRow = 0;
    for (const auto& [w, p] : widePlaces)
        lastRow = std::max(lastRow, p.row + p.rowSpan - 1);
    // All recorded widgets leave the grid before the first returns, so none lands on a cell
    // another still holds.
    for (const auto& [w, p] : widePlaces)
        grid->removeWidget(w);
    for (const auto& [w, wide] : widePlaces) {
        GridPlace p = wide;
        if (narrow && p.row > 0) {
            // Rows 1 to 4 hold the columns' data and results, the XY graph
            // spans row 5, the comparisons follow: the right half of each
            // block goes below its left half.
            const bool right = p.column >= 2;
            if (right)
                p.column -= 2;
            // With a last row of 7, the left widget of row 2 stays and the right one goes to row
            // 6, the XY graph to row 9, the left of row 6 to row 10 and its right to 6 + 4 + 2 =
            // 12, just below the last left one at 11.
            if (p.row <= 4)
                p.row += right ? 4 : 0;
            else if (p.row == 5)
                p.row += 4;
            else
                p.row += right ? 4 + (lastRow - 5) : 4;
        }
        // Narrow, the blocks use two columns: a span is cut to 2 from column 0 and to 1 from
        // column 1.
        if (narrow)
            p.columnSpan = std::min(p.columnSpan, 2 - std::min(p.column, 1));
        grid->addWidget(w, p.row, p.column, p.rowSpan, p.columnSpan);
    }
}

ColumnStatsControl::ColumnStatsControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ColumnStatsControl>()), plainFormat(std::make_unique<Ruvududor::D2S>())
{
    auto* content = new QWidget;
    ui->setupUi(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new Ruvududor::FourPanel(this);
    uiMain->setObjectName(QStringLiteral("uiMain"));
    uiMain->SetItemMain(content);
    layout->addWidget(uiMain);

    new Ruvududor::NarrowWatcher(this, NarrowBelow, [this](bool narrow) {
        if (narrow != narrowColumns)
            ArrangeColumns(narrow);
    });

    // The box is filled and set before its signal is connected: the first item added to an empty
    // box becomes current, which would otherwise overwrite currGraphType.
    for (GraphType type : graphTypeConverter.EnumValues())
        ui->uiGraphTypeSelect->addItem(graphTypeConverter.Convert(type), QVariant::fromValue(type));
    ui->uiGraphTypeSelect->setCurrentIndex(ui->uiGraphTypeSelect->findData(QVariant::fromValue(currGraphType)));
    connect(ui->uiGraphTypeSelect, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            SetCurrGraphType(ui->uiGraphTypeSelect->itemData(index).value<GraphType>());
    });
    connect(ui->uiData0, &QPlainTextEdit::textChanged, this, &ColumnStatsControl::OnDataChanged0);
    connect(ui->uiData1, &QPlainTextEdit::textChanged, this, &ColumnStatsControl::OnDataChanged1);
    // A choice in the box comes back here through PropertyChanged, and the loop ends because
    // setting the index a box already has emits nothing.
    connect(this, &ColumnStatsControl::PropertyChanged, this, [this](const QString& name) {
        if (name == QLatin1String("DataTitle0"))
            ui->uiDataTitle0->setText(dataTitle0);
        else if (name == QLatin1String("DataTitle1"))
            ui->uiDataTitle1->setText(dataTitle1);
        else if (name == QLatin1String("CurrGraphType"))
            ui->uiGraphTypeSelect->setCurrentIndex(ui->uiGraphTypeSelect->findData(QVariant::fromValue(currGraphType)));
    });
}

ColumnStatsControl::~ColumnStatsControl() = default;

void ColumnStatsControl::Initialize(Ruvududor::SimpleCalculator* calculator)
{
    simpleCalculator = calculator;
    uiMain->Initialize();
}

// The calculator's format applies once Initialize() has supplied one, the page's own D2S until
// then. The calculator is held as a plain pointer and must stay alive as long as results are
// written.
Ruvududor::IFormatDouble& ColumnStatsControl::d2s() const
{
    if (simpleCalculator)
        return *simpleCalculator;
    return *plainFormat;
}

// The sample columns fill the page at its first show only; later shows keep
// what the user typed.
void ColumnStatsControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded)
        return;
    loaded = true;
    // Setting the text fires textChanged, so the samples are calculated by the same path as
    // typing. The comparison appears with the second column, when both data sets exist.
    ui->uiData0->setPlainText(QStringLiteral("7\n7\n5\n6\n8"));
    ui->uiData1->setPlainText(QStringLiteral("16\n1\n10\n2\n4"));
    SelectGraph();
}

void ColumnStatsControl::SetCurrGraphType(GraphType value)
{
    if (value == currGraphType)
        return;
    currGraphType = value;
    SelectGraph();
    NotifyPropertyChanged(QStringLiteral("CurrGraphType"));
}

void ColumnStatsControl::SetDataTitle0(const QString& value)
{
    if (value == dataTitle0)
        return;
    dataTitle0 = value;
    NotifyPropertyChanged(QStringLiteral("DataTitle0"));
}

void ColumnStatsControl::SetDataTitle1(const QString& value)
{
    if (value == dataTitle1)
        return;
    dataTitle1 = value;
    NotifyPropertyChanged(QStringLiteral("DataTitle1"));
}

void ColumnStatsControl::SetDataTitle(const QString& title, int index)
{
    if (index == 0)
        SetDataTitle0(title);
    else if (index == 1)
        SetDataTitle1(title);
}

void ColumnStatsControl::OnDataChanged0()
{
    DoRecalculate(ui->uiData0->toPlainText(), ui->uiRobustResults0, ui->uiClassicalResults0, ui->uiCompareResults1,
                  ui->uiRegressionResults1, ui->uiBoxplot0, 0);
    RecalculateBoxplotRanges();
}

void ColumnStatsControl::OnDataChanged1()
{
    DoRecalculate(ui->uiData1->toPlainText(), ui->uiRobustResults1, ui->uiClassicalResults1, ui->uiCompareResults1,
                  ui->uiRegressionResults1, ui->uiBoxplot1, 1);
    RecalculateBoxplotRanges();
}

// dataIndex must be 0 or 1. Both columns pass the same comparison and regression labels, so one
// column with too few values clears them for both.
void ColumnStatsControl::DoRecalculate(const QString& str, QLabel* tbRobust, QLabel* tbClassical, QLabel* tbCompare,
                                       QLabel* tbRegression, BoxplotControl* boxplot, int dataIndex)
{
    const ColumnValues column = ParseColumn(str);
    SetDataTitle(column.Title.value_or(QStringLiteral("Data")), dataIndex);
    auto& dataSet = activeDataSets[size_t(dataIndex)];
    // A typo must not shrink the data unnoticed: the count of lines left out shows with the column's results.
    const QString ignored = column.Ignored == 0 ? QString()
                                                : QString::fromUtf8("✗\t(lines ignored)\t") +
                                                      d2s().DoubleToString(double(column.Ignored)) + u'\n';
    if (column.Values.size() < 2) {
        // Leaving activeBoxplots keeps this plot out of the common axis, and the emptied data set
        // blocks the comparison until the column has two values again.
        activeBoxplots.remove(boxplot);
        dataSet.reset();
        const QString none = QStringLiteral("(not calculated)");
        for (QLabel* label : {tbClassical, tbRobust, tbCompare, tbRegression})
            label->setText(none);
        if (!ignored.isEmpty())
            tbClassical->setText(none + u'\n' + ignored);
        return;
    }
    dataSet = column.Values;
    activeBoxplots.insert(boxplot);

    StatisticsIQR iqr(column.Values);
    auto classical = std::make_shared<StatisticsClassical>(column.Values);
    tbRobust->setText(iqr.ToString(d2s()));
    tbClassical->setText(classical->ToString(d2s()) + ignored);
    boxplot->GraphIQR = iqr;
    boxplot->GraphClassical = classical;
    boxplot->GraphSettings.ShowP10P90 = column.Values.size() >= 10;
    // The calculated range stays the plot's own; the applied one is a starting value that
    // RecalculateBoxplotRanges() may replace with the common axis.
    const GraphMinMax range = GraphMinMax::AxisRange(iqr.MinValue, iqr.MaxValue);
    boxplot->GraphAppliedMinMax = range;
    boxplot->GraphCalculatedMinMax = range;
    boxplot->Update();

    // Column 0 is passed first whichever column was edited, so x and y never swap.
    if (activeDataSets[0] && activeDataSets[1]) {
        TTestResults compare = StatisticsTTest::Set(*activeDataSets[0], *activeDataSets[1], 0.05);
        tbCompare->setText(compare.ToString(d2s()));
        const StatisticsRegression regression(*activeDataSets[0], *activeDataSets[1]);
        tbRegression->setText(regression.ToString(d2s()));
        ui->uiXYGraph->TitleX = dataTitle0;
        ui->uiXYGraph->TitleY = dataTitle1;
        ui->uiXYGraph->Set(*activeDataSets[0], *activeDataSets[1]);
    }
}

void ColumnStatsControl::RecalculateBoxplotRanges()
{
    if (currGraphType == GraphType::BoxplotsIndependant) {
        for (BoxplotControl* boxplot : activeBoxplots) {
            boxplot->GraphAppliedMinMax = boxplot->GraphCalculatedMinMax;
            boxplot->Update();
        }
        return;
    }
    const double largest = std::numeric_limits<double>::max();
    // The first regular range replaces both start values; ranges of 5 to 8 and 1 to 16 give both
    // plots 1 to 16. If no plot has a regular range, the start values remain and the applied
    // ranges are left alone.
    double low = largest, high = -largest;
    for (BoxplotControl* boxplot : activeBoxplots) {
        if (!boxplot->GraphCalculatedMinMax.AllRegularNumbers())
            continue;
        low = std::min(low, boxplot->GraphCalculatedMinMax.MinDataValue);
        high = std::max(high, boxplot->GraphCalculatedMinMax.MaxDataValue);
    }
    if (low == largest || high == -largest)
        return;
    for (BoxplotControl* boxplot : activeBoxplots) {
        boxplot->GraphAppliedMinMax.MinDataValue = low;
        boxplot->GraphAppliedMinMax.MaxDataValue = high;
        boxplot->Update();
    }
}

void ColumnStatsControl::SelectGraph()
{
    switch (currGraphType) {
    case GraphType::None:
        ui->uiBoxplot0->setVisible(false);
        ui->uiBoxplot1->setVisible(false);
        ui->uiXYGraph->setVisible(false);
        break;
    case GraphType::BoxplotsCompare:
    case GraphType::BoxplotsIndependant:
        ui->uiBoxplot0->setVisible(true);
        ui->uiBoxplot1->setVisible(true);
        ui->uiXYGraph->setVisible(false);
        // A change between the two box plot types alters no data, only the axes, so they are
        // worked out again here.
        RecalculateBoxplotRanges();
        break;
    case GraphType::XYGraph:
        ui->uiBoxplot0->setVisible(false);
        ui->uiBoxplot1->setVisible(false);
        ui->uiXYGraph->setVisible(true);
        break;
    }
}

} // namespace Statistics
