#pragma once
// The statistics page's graphs: a vertical box plot of one column and a
// scatter graph of two columns with the least-squares line. Both paint the
// geometry of statistics/GraphGeometry for their size at paint time.
#include "statistics/GraphGeometry.h"
#include "statistics/StatisticsClassical.h"

#include <QWidget>
#include <memory>

namespace Statistics {

class BoxplotControl : public QWidget {
    Q_OBJECT
public:
    explicit BoxplotControl(QWidget* parent = nullptr);

    BoxplotSettings GraphSettings;
    GraphMinMax GraphCalculatedMinMax;
    GraphMinMax GraphAppliedMinMax;
    StatisticsIQR GraphIQR;
    std::shared_ptr<StatisticsClassical> GraphClassical = std::make_shared<StatisticsClassical>();

    // Takes the statistics, range and settings as they are now; when they
    // are not all finite the last drawing stays.
    void Update();
    static double dataToPos(double data, double dataMin, double dataMax, double posH)
    {
        return DataToPos(data, dataMin, dataMax, posH);
    }
    // What the last Update drew, for a canvas of the given height.
    std::optional<BoxplotShapes> Shapes(double canvasHeight) const;
    QSize sizeHint() const override { return {120, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Drawn {
        StatisticsIQR iqr;
        double mean = 0;
        GraphMinMax range;
        BoxplotSettings settings;
    };
    std::optional<Drawn> drawn;
};

class XYGraphControl : public QWidget {
    Q_OBJECT
public:
    explicit XYGraphControl(QWidget* parent = nullptr);

    GraphMinMax GraphAppliedMinMaxX, GraphAppliedMinMaxY;
    GraphMinMax GraphCalculatedMinMaxX, GraphCalculatedMinMaxY;
    QString TitleX = QStringLiteral("Data");
    QString TitleY = QStringLiteral("Response");

    void Set(const QList<double>& X, const QList<double>& Y);
    double dataToPosX(double data, double posW) const
    {
        return DataToPosX(data, GraphAppliedMinMaxX.MinDataValue, GraphAppliedMinMaxX.MaxDataValue, posW);
    }
    double dataToPosY(double data, double posH) const
    {
        return DataToPos(data, GraphAppliedMinMaxY.MinDataValue, GraphAppliedMinMaxY.MaxDataValue, posH);
    }
    const XYGraphData& Data() const { return data; }
    // The canvas inside the axis labels.
    QRectF Canvas() const;
    QSize sizeHint() const override { return {360, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    XYGraphData data;
    QString shownTitleX = QStringLiteral("Data"), shownTitleY = QStringLiteral("Response");
};

} // namespace Statistics
