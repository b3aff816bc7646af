#pragma once
// The statistics page: two columns of values, their percentiles and
// classical statistics, Welch's t-test and the regression of the second
// column on the first, with box plots or an XY graph.
#include "uicontrols/GraphTypeConverter.h"
#include "uicontrols/PageInterfaces.h"

#include <QSet>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class ColumnStatsControl;
}

namespace Ruvududor {
class FourPanel;
class IFormatDouble;
class D2S;
} // namespace Ruvududor

namespace Statistics {

class BoxplotControl;

class ColumnStatsControl : public QWidget, public Ruvududor::IInitializeCalculator {
    Q_OBJECT
public:
    using GraphType = Ruvududor::GraphType;

    explicit ColumnStatsControl(QWidget* parent = nullptr);
    ~ColumnStatsControl() override;

    void Initialize(Ruvududor::SimpleCalculator* simpleCalculator) override;

    GraphType CurrGraphType() const { return currGraphType; }
    void SetCurrGraphType(GraphType value);
    QString DataTitle0() const { return dataTitle0; }
    void SetDataTitle0(const QString& value);
    QString DataTitle1() const { return dataTitle1; }
    void SetDataTitle1(const QString& value);
    void SetDataTitle(const QString& title, int index);

    Ruvududor::IFormatDouble& d2s() const;

    void DoRecalculate(const QString& str, QLabel* tbRobust, QLabel* tbClassical, QLabel* tbCompare,
                       QLabel* tbRegression, BoxplotControl* boxplot, int dataIndex);
    void RecalculateBoxplotRanges();
    void SelectGraph();
    void OnDataChanged0();
    void OnDataChanged1();

    const QSet<BoxplotControl*>& ActiveBoxplots() const { return activeBoxplots; }
    const std::optional<QList<double>>& ActiveDataSet(int index) const { return activeDataSets[size_t(index)]; }

signals:
    void PropertyChanged(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Wide, the two columns side by side; narrow, the second column's
    // data, results and comparison below the first's.
    void ArrangeColumns(bool narrow);
    bool narrowColumns = false;
    struct GridPlace {
        int row, column, rowSpan, columnSpan;
    };
    QList<std::pair<QWidget*, GridPlace>> widePlaces;
    static constexpr int NarrowBelow = 560;

    void NotifyPropertyChanged(const QString& propertyName) { emit PropertyChanged(propertyName); }

    std::unique_ptr<Ui::ColumnStatsControl> ui;
    Ruvududor::FourPanel* uiMain = nullptr;
    Ruvududor::SimpleCalculator* simpleCalculator = nullptr;
    std::unique_ptr<Ruvududor::D2S> plainFormat;
    Ruvududor::GraphTypeConverter graphTypeConverter;
    GraphType currGraphType = GraphType::BoxplotsCompare;
    QString dataTitle0 = QStringLiteral("Data");
    QString dataTitle1 = QStringLiteral("Data");
    QSet<BoxplotControl*> activeBoxplots;
    std::array<std::optional<QList<double>>, 2> activeDataSets;
    bool loaded = false;
};

} // namespace Statistics
