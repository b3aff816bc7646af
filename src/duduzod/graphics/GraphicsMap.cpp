/*
 * Turns program coordinates into canvas pixels with one linear scale per axis, and builds and
 * copies the drawing states that carry such a map. A value goes from its scale range to a fraction
 * and from there to the pixel range. The y result is then mirrored about the canvas height, so
 * that y grows upwards.
 */
#include "duduzod/graphics/GraphicsMap.h"

namespace DuDuzod::Graphics {

double GraphicsScaleMapLinear::Convert(double value) const
{
    double t;
    // Must come before the zero-range test, which would match too: with both scale ends at 0 the
    // value itself is the fraction, so 0.5 over pixels 0 to 300 gives 150.
    if (NoScale())
        t = value;
    else if (ScaleRange() == 0)
        t = ScaleMin; // no division by a zero range
    else
        t = (value - ScaleMin) / ScaleRange();
    return PixelRange() * t + PixelMin;
}

GraphicsMapPtr GraphicsMap::ForCanvas(double height, double width)
{
    auto map = std::make_shared<GraphicsMap>();
    map->XMap.ScaleMin = 0;
    map->XMap.ScaleMax = width;
    map->XMap.PixelMin = 0;
    map->XMap.PixelMax = width;
    map->YMap.ScaleMin = 0;
    map->YMap.ScaleMax = height;
    map->YMap.PixelMin = 0;
    map->YMap.PixelMax = height;
    map->YPixelHeight = height;
    return map;
}

double GraphicsMap::XY2X(double x, double, double, double) const
{
    return XMap.Convert(x);
}

double GraphicsMap::XY2Y(double, double y, double, double) const
{
    const double v = YMap.Convert(y);
    // On a 200 pixel canvas map y = 50 lands at 150; a height of 0, the default, leaves y
    // unmirrored.
    return YPixelHeight > 0 ? YPixelHeight - v : v;
}

void GraphicsMap::SetMap(double x1, double y1, double x2, double y2)
{
    XMap.ScaleMin = x1;
    YMap.ScaleMin = y1;
    XMap.ScaleMax = x2;
    YMap.ScaleMax = y2;
}

void GraphicsMap::SetMapWindow(double x1, double y1, double x2, double y2)
{
    XMap.PixelMin = x1;
    YMap.PixelMin = y1;
    XMap.PixelMax = x2;
    YMap.PixelMax = y2;
}

void GraphicsMap::SetPadding(double padding)
{
    XMap.PixelMin += padding;
    XMap.PixelMax -= padding;
    YMap.PixelMin += padding;
    YMap.PixelMax -= padding;
}

GraphicsStatePtr GraphicsState::ForCanvas(double height, double width)
{
    auto state = std::make_shared<GraphicsState>();
    state->Map = GraphicsMap::ForCanvas(height, width);
    return state;
}

GraphicsStatePtr GraphicsState::Dup() const
{
    auto copy = std::make_shared<GraphicsState>();
    copy->BrushWidth = BrushWidth;
    copy->Stroke = Stroke;
    copy->Fill = Fill;
    copy->Background = Background;
    copy->Map = Map ? Map->Copy() : std::make_shared<GraphicsMap>();
    copy->Options = Options ? Options->Dup() : std::make_shared<GraphOptions>();
    return copy;
}

} // namespace DuDuzod::Graphics
