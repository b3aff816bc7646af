#pragma once
// Coordinate maps and drawing states of a graphics window. Maps and states
// are shared by reference (a shape keeps the state it was drawn in, a named
// map can sit in several states); Dup is the only copy.
#include <QBrush>
#include <cmath>
#include <limits>
#include <memory>

namespace DuDuzod::Graphics {

class GraphicsScaleMapLinear {
public:
    double ScaleMin = 0;
    double ScaleMax = 1;
    double PixelMin = 0;
    double PixelMax = 1;

    double ScaleRange() const { return ScaleMax - ScaleMin; }
    double PixelRange() const { return PixelMax - PixelMin; }
    bool ScaleValid() const { return ScaleRange() != 0; }
    bool NoScale() const { return ScaleMin == 0 && ScaleMax == 0; }
    double Convert(double value) const;
};

class GraphicsMap;
using GraphicsMapPtr = std::shared_ptr<GraphicsMap>;

class GraphicsMap {
public:
    double YPixelHeight = 0;
    GraphicsScaleMapLinear XMap;
    GraphicsScaleMapLinear YMap;

    GraphicsMap() = default;
    // The pixel map of a canvas of that size: one unit per pixel, y upwards.
    static GraphicsMapPtr ForCanvas(double height, double width);
    GraphicsMapPtr Copy() const { return std::make_shared<GraphicsMap>(*this); }

    double XMax() const { return XMap.PixelMax; }
    void SetXMax(double v) { XMap.PixelMax = v; }
    double YMax() const { return YMap.PixelMax; }
    void SetYMax(double v) { YMap.PixelMax = v; }

    double XY2X(double x, double y, double H = 0, double W = 0) const;
    double XY2Y(double x, double y, double H = 0, double W = 0) const;
    void SetMap(double x1, double y1, double x2, double y2);
    void SetMapWindow(double x1, double y1, double x2, double y2);
    void SetPadding(double padding);
};

class GraphOptions;
using GraphOptionsPtr = std::shared_ptr<GraphOptions>;

class GraphOptions {
public:
    bool XAxisVisible = true;
    double YAxisMin = std::numeric_limits<double>::quiet_NaN();
    double YAxisMax = std::numeric_limits<double>::quiet_NaN();

    double YAxisMinValue(double dataValue) const { return std::isnan(YAxisMin) ? dataValue : YAxisMin; }
    double YAxisMaxValue(double dataValue) const { return std::isnan(YAxisMax) ? dataValue : YAxisMax; }
    GraphOptionsPtr Dup() const { return std::make_shared<GraphOptions>(*this); }
};

class GraphicsState;
using GraphicsStatePtr = std::shared_ptr<GraphicsState>;

class GraphicsState {
public:
    GraphicsMapPtr Map = std::make_shared<GraphicsMap>();
    double BrushWidth = 1;
    QBrush Stroke{Qt::black};
    QBrush Fill{Qt::black};
    QBrush Background{Qt::black};
    GraphOptionsPtr Options = std::make_shared<GraphOptions>();

    GraphicsState() = default;
    static GraphicsStatePtr ForCanvas(double height, double width);

    double XY2X(double x, double y, double H = 0, double W = 0) const { return Map->XY2X(x, y, H, W); }
    double XY2Y(double x, double y, double H = 0, double W = 0) const { return Map->XY2Y(x, y, H, W); }
    // Brushes shared (a brush change always assigns a new one); map and options copied.
    GraphicsStatePtr Dup() const;
};

} // namespace DuDuzod::Graphics
