#pragma once
// Axis ranges and the drawing geometry of the box plot and the XY graph:
// pure functions from data, ranges and canvas size to the positions of every
// shape, so the widgets only paint and the drawing always fits the canvas.
#include "statistics/StatisticsIQR.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace Statistics {

class DrawRange {
public:
    // A round number between the two: the high end cut after its first digit
    // that differs from the low end.
    static double NiceNumberInRange(double lowval, double highval);
    static int Test();
};

class GraphMinMax {
public:
    double MinDataValue = 5;
    double MaxDataValue = 60;
    bool AllRegularNumbers() const;
    // A round number 15 % to 25 % of the span beyond each extreme.
    static GraphMinMax AxisRange(double min, double max);
};

class BoxplotSettings {
public:
    double BoxWidth = 20;
    double TickLength = 5;
    bool ShowP10P90 = true;
};

struct GraphLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Vertical canvas position: min at H - 1, max at -1, H / 2 when the range is
// empty; values outside the range sit at its ends.
double DataToPos(double data, double dataMin, double dataMax, double posH);
double DataToPosX(double data, double dataMin, double dataMax, double posW);

struct BoxplotShapes {
    GraphLine uiCenter;
    QRectF uiBox;
    GraphLine uiMedian, uiLowTick, uiHighTick;
    bool MeanVisible = false;
    QPointF uiMean; // left, top of the mean mark
    QString MinLabel, MaxLabel;
    QPointF uiMinLabelText, uiMaxLabelText;
    GraphLine uiMinLabelTick, uiMaxLabelTick;
    bool PercentilesVisible = false;
    QPointF uiP10, uiP90; // left, top of the marks
};

// None when the statistics or the range are not all finite.
std::optional<BoxplotShapes> BoxplotGeometry(const StatisticsIQR& iqr, double mean, const GraphMinMax& applied,
                                             const BoxplotSettings& settings, double canvasHeight);

// What an XY graph draws, in data units; XYGeometry turns it into pixels.
struct XYGraphData {
    QList<double> X, Y;
    bool HasPoints = false;
    GraphMinMax RangeX, RangeY;
    double LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;
    bool HasRange = false;
    QString Y0Label, Y1Label, X0Label, X1Label;
};

// The data of a new Set: none of the points when either column is not all
// finite (the labels and line keep what previous holds).
XYGraphData XYGraphFromData(const QList<double>& X, const QList<double>& Y, const XYGraphData& previous);

struct XYShapes {
    QList<QPointF> Points; // left, top of each 3 x 3 point
    bool LineVisible = false;
    GraphLine uiRegressionLine;
};

XYShapes XYGeometry(const XYGraphData& data, double canvasWidth, double canvasHeight);

} // namespace Statistics
