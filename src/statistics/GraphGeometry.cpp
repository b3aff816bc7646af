/*
 * Computes axis ranges and shape positions for the box plot and the XY graph. AxisRange widens the
 * data's extremes to round numbers found by NiceNumberInRange, and DataToPos and DataToPosX map
 * values in such a range to the canvas. For the XY graph, XYGraphFromData first gathers points,
 * ranges, labels and regression line in data units; XYGeometry can then be called again for a new
 * canvas size without redoing the statistics. Non-finite input is caught by the AllRegularNumbers
 * checks or carried as NaN until a visibility flag turns the shape off.
 */
#include "statistics/GraphGeometry.h"

#include "platform/NumberFormat.h"
#include "statistics/StatisticsRegression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Statistics {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;

namespace {
QString DefaultText(double value)
{
    return NumberFormat::Format(value, u"", Culture::Current());
}
} // namespace

namespace {
// A positive finite number as its shortest decimal digits and the power of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent = 0;

    // Needs a positive finite value: infinity and NaN have no exponent part to split at. The
    // shortest form that reads back to the same double is used, so 2.93 gives the digits 293 and
    // exponent 0, not a long binary tail.
    explicit Decimal(double v)
    {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific).ptr;
        const std::string text(buffer, end);
        const size_t e = text.find('e');
        for (size_t i = 0; i < e; ++i)
            if (text[i] != '.')
                digits += text[i];
        exponent = std::stoi(text.substr(e + 1));
    }
    // The digit standing for 10^place.
    char At(int place) const
    {
        const int index = exponent - place;
        // Places outside the stored digits read as 0, which lets numbers of different length and
        // size be compared place by place.
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }
};
} // namespace

// The ends may come in either order. A non-finite end returns highval as it is, and a range that
// touches or spans zero gives 0.
double DrawRange::NiceNumberInRange(double lowval, double highval)
{
    if (!std::isfinite(lowval) || !std::isfinite(highval))
        return highval;
    if (lowval > highval)
        return NiceNumberInRange(highval, lowval);
    if (lowval <= 0) {
        if (highval >= 0)
            return 0;
        // A negative range is mirrored: -3.1 to -2.9 is solved as 2.9 to 3.1, giving 3, and
        // negated.
        return -NiceNumberInRange(std::abs(highval), std::abs(lowval));
    }
    if (lowval == highval)
        return lowval;
    // Digit by digit from the high end's first, by place value: the high end cut after the first
    // digit where the two differ.
    const Decimal low(lowval), high(highval);
    // One place below the last digit of both numbers, so the loop covers each digit that either
    // holds.
    const int last = std::min(low.exponent - int(low.digits.size()), high.exponent - int(high.digits.size()));
    for (int place = high.exponent; place > last; --place) {
        if (low.At(place) == high.At(place))
            continue;
        std::string text;
        for (int p = high.exponent; p >= place; --p)
            text += high.At(p);
        // For 2.9277 and 2.9377 the digits first differ at place -2, so the text is 293e-2, read
        // as 2.93. For 9 and 120 they differ at place 2, giving 1e2. Cutting the high end cannot
        // exceed it, and the larger digit keeps the result above the low end.
        text += 'e' + std::to_string(place);
        double result = highval;
        // Parsing decimal text gives the double nearest to the round number, where summing powers
        // of ten could miss it; Test compares exactly.
        std::from_chars(text.data(), text.data() + text.size(), result);
        return result;
    }
    return lowval;
}

// Returns the number of failed cases; the negative ones also pass their ends in reverse order.
int DrawRange::Test()
{
    const struct {
        double low, high, expected;
    } cases[] = {
        {0, 1, 0},    {2.9, 3.1, 3},    {2.92, 2.93, 2.93},    {2.92, 2.93, 2.93},    {2.9277, 2.9377, 2.93},
        {-10, 55, 0}, {-2.9, -3.1, -3}, {-2.92, -2.93, -2.93}, {-2.92, -2.93, -2.93}, {-2.9277, -2.9377, -2.93},
    };
    int nerror = 0;
    for (const auto& c : cases)
        if (NiceNumberInRange(c.low, c.high) != c.expected)
            ++nerror;
    return nerror;
}

bool GraphMinMax::AllRegularNumbers() const
{
    return std::isfinite(MinDataValue) && std::isfinite(MaxDataValue);
}

GraphMinMax GraphMinMax::AxisRange(double min, double max)
{
    // Parts of the span, taken apart so that no finite range overflows, and ends kept finite.
    auto part = [&](double f) { return f * max - f * min; };
    auto finite = [](double v) {
        constexpr double limit = std::numeric_limits<double>::max();
        // NaN is passed through, so the range fails AllRegularNumbers later.
        return std::isnan(v) ? v : std::clamp(v, -limit, limit);
    };
    GraphMinMax range;
    // Data from 0 to 100 gives -20 (between -25 and -15) and 120 (between 115 and 125). If min
    // equals max the span is 0 and both ends coincide, which the position functions handle
    // separately.
    range.MinDataValue = DrawRange::NiceNumberInRange(finite(min - part(0.15)), finite(min - part(0.25)));
    range.MaxDataValue = DrawRange::NiceNumberInRange(finite(max + part(0.15)), finite(max + part(0.25)));
    return range;
}

double DataToPos(double data, double dataMin, double dataMax, double posH)
{
    // Also avoids dividing by zero.
    if (dataMax == dataMin)
        return posH / 2;
    double f = (data - dataMin) / (dataMax - dataMin);
    // NaN fails both comparisons and is returned as NaN, which BoxplotGeometry uses to hide the
    // mean.
    if (f < 0)
        f = 0;
    if (f > 1)
        f = 1;
    // Canvas y grows downwards, so larger data gives a smaller position: the middle of the range
    // on a height of 100 is at 49.
    return (posH - 1) - f * posH;
}

// Unlike DataToPos this is neither flipped nor shifted: the minimum is at 0 and the maximum at
// posW.
double DataToPosX(double data, double dataMin, double dataMax, double posW)
{
    if (dataMax == dataMin)
        return posW / 2;
    double f = (data - dataMin) / (dataMax - dataMin);
    if (f < 0)
        f = 0;
    if (f > 1)
        f = 1;
    return f * posW;
}

std::optional<BoxplotShapes> BoxplotGeometry(const StatisticsIQR& iqr, double mean, const GraphMinMax& applied,
                                             const BoxplotSettings& settings, double h)
{
    if (!iqr.AllRegularNumbers() || !applied.AllRegularNumbers())
        return std::nullopt;
    const double lo = applied.MinDataValue, hi = applied.MaxDataValue;
    auto pos = [&](double v) { return DataToPos(v, lo, hi, h); };
    // The box starts at x = 50, leaving the left strip to the labels and their ticks. With the
    // default width of 20 the center is 60.
    const double center = settings.BoxWidth * 0.5 + 50;
    const double tick = settings.TickLength;

    BoxplotShapes s;
    s.uiCenter = {center, pos(iqr.MaxValueInsideFence), center, pos(iqr.MinValueInsideFence)};
    // The top edge is Q3, the higher value, so that the height comes out positive.
    s.uiBox = QRectF(50, pos(iqr.Q3), settings.BoxWidth, pos(iqr.Q1) - pos(iqr.Q3));
    // The median line sticks out of the box by one tick length on both sides, from 45 to 75 with
    // the default settings.
    s.uiMedian = {50 - tick, pos(iqr.Median), settings.BoxWidth + 50 + tick, pos(iqr.Median)};
    s.uiLowTick = {center - tick, pos(iqr.MinValueInsideFence), center + tick, pos(iqr.MinValueInsideFence)};
    s.uiHighTick = {center - tick, pos(iqr.MaxValueInsideFence), center + tick, pos(iqr.MaxValueInsideFence)};
    const double meanPos = pos(mean);
    s.MeanVisible = std::isfinite(meanPos);
    s.uiMean = QPointF(center, meanPos);
    s.MinLabel = DefaultText(lo);
    s.MaxLabel = DefaultText(hi);
    s.uiMinLabelText = QPointF(0, pos(lo));
    s.uiMaxLabelText = QPointF(0, pos(hi));
    s.uiMinLabelTick = {40, pos(lo), 48, pos(lo)};
    s.uiMaxLabelTick = {40, pos(hi), 48, pos(hi)};
    s.PercentilesVisible = settings.ShowP10P90;
    s.uiP10 = QPointF(center, pos(iqr.P10));
    s.uiP90 = QPointF(center, pos(iqr.P90));
    return s;
}

XYGraphData XYGraphFromData(const QList<double>& X, const QList<double>& Y, const XYGraphData& previous)
{
    // Starting from a copy keeps the old ranges, labels and line when the new columns are rejected
    // below.
    XYGraphData data = previous;
    const qsizetype n = std::min(X.size(), Y.size());
    data.X = X.mid(0, n);
    data.Y = Y.mid(0, n);
    data.HasPoints = false;
    const StatisticsIQR ix(X), iy(Y);
    // The empty test is needed besides the others: the statistics of an empty list are all 0 and
    // would pass as finite.
    if (X.isEmpty() || Y.isEmpty() || !ix.AllRegularNumbers() || !iy.AllRegularNumbers())
        return data;
    data.HasPoints = true;
    data.HasRange = true;
    data.RangeX = GraphMinMax::AxisRange(ix.MinValue, ix.MaxValue);
    data.RangeY = GraphMinMax::AxisRange(iy.MinValue, iy.MaxValue);
    data.Y0Label = DefaultText(data.RangeY.MinDataValue);
    data.Y1Label = DefaultText(data.RangeY.MaxDataValue);
    data.X0Label = DefaultText(data.RangeX.MinDataValue);
    data.X1Label = DefaultText(data.RangeX.MaxDataValue);
    const StatisticsRegression regression(X, Y);
    data.LineX1 = ix.MinValue;
    // The line is stored as its two ends at the smallest and largest X, so that XYGeometry has
    // just two points to map.
    data.LineY1 = regression.EstimateY(ix.MinValue);
    data.LineX2 = ix.MaxValue;
    data.LineY2 = regression.EstimateY(ix.MaxValue);
    return data;
}

XYShapes XYGeometry(const XYGraphData& data, double w, double h)
{
    XYShapes s;
    // Before the first accepted data there is no range to map with, and the result holds no points
    // and no visible line.
    if (!data.HasRange)
        return s;
    const GraphMinMax& rx = data.RangeX;
    const GraphMinMax& ry = data.RangeY;
    if (data.HasPoints) {
        for (qsizetype i = 0; i < data.X.size(); ++i)
            s.Points.append(QPointF(DataToPosX(data.X[i], rx.MinDataValue, rx.MaxDataValue, w) - 1,
                                    DataToPos(data.Y[i], ry.MinDataValue, ry.MaxDataValue, h) - 1));
    }
    // A line whose ends have no finite estimate is not drawn.
    s.LineVisible = std::isfinite(data.LineY1) && std::isfinite(data.LineY2);
    if (s.LineVisible)
        s.uiRegressionLine = {DataToPosX(data.LineX1, rx.MinDataValue, rx.MaxDataValue, w),
                              DataToPos(data.LineY1, ry.MinDataValue, ry.MaxDataValue, h),
                              DataToPosX(data.LineX2, rx.MinDataValue, rx.MaxDataValue, w),
                              DataToPos(data.LineY2, ry.MinDataValue, ry.MaxDataValue, h)};
    return s;
}

} // namespace Statistics
