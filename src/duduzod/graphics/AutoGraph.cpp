/*
 * Draws lists of numbers as connected line segments, fitting the coordinate map to the data before
 * drawing. Each graph pushes a graphics state, sets the map of the top state, draws, and pops on
 * leaving. AutoGraphY uses the list index as x and keeps its segments so that UpdateData can move
 * them; AutoGraphXY takes x and y from each row and keeps none.
 */
#include "duduzod/graphics/AutoGraph.h"

#include "duduzod/graphics/GraphicsControl.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValueList.h"

#include <cmath>

namespace DuDuzod::Graphics {

namespace {

// Pops the state a graph pushed, also when the drawing fails.
struct PushedState {
    explicit PushedState(GraphicsControl& g) : g(g) { g.Push(); }
    ~PushedState() { g.Pop(); }
    GraphicsControl& g;
};

// A flat range (not all zero) gets a unit either side, so it shows in the middle.
void Widen(double& lo, double& hi, bool keepZero)
{
    if (lo == hi && std::isfinite(lo) && !(keepZero && lo == 0)) {
        lo -= 1;
        hi += 1;
    }
}

// The list's numbers at full precision: a single-precision copy flattens large values with small steps.
std::vector<double> Values(QvValueList& data)
{
    std::vector<double> values;
    values.reserve(size_t(data.Count()));
    // A null entry becomes NaN instead of being dropped, so each value's position still equals its
    // x coordinate.
    for (const QvValuePtr& entry : data.data())
        values.push_back(entry ? entry->AsDouble() : std::nan(""));
    return values;
}

void ScaleY(GraphicsControl& g, const std::vector<double>& v, std::shared_ptr<QvValueList>& data)
{
    double lo = data->Min(), hi = data->Max();
    // Five values all equal to 7 give x from 0 to 4 and y from 6 to 8; all zeros keep 0 to 0.
    Widen(lo, hi, true);
    GraphicsMap& map = *g.Top()->Map;
    map.SetMap(0, lo, double(v.size()) - 1, hi);
    map.SetPadding(10);
}

} // namespace

void AutoGraphY::Display(GraphicsControl& g)
{
    // Cleared before the early returns, so a later UpdateData can't move segments of an earlier
    // drawing.
    lines.clear();
    if (!Data)
        return;
    const std::vector<double> v = Values(*Data);
    if (v.size() < 2)
        return;
    // Must precede ScaleY, which writes to the top state's map.
    PushedState pushed(g);
    ScaleY(g, v, Data);
    lines.reserve(v.size() - 1);
    // Segment i - 1 joins values i - 1 and i; UpdateData relies on this numbering.
    for (size_t i = 1; i < v.size(); ++i)
        lines.push_back(g.Line(double(i - 1), v[i - 1], double(i), v[i]));
}

void AutoGraphY::UpdateData(GraphicsControl& g, std::shared_ptr<QvValueList> data)
{
    Data = std::move(data);
    // Data is already replaced here, so after a null list the next Display draws nothing.
    if (!Data) {
        QvRunContext::AddError(QStringLiteral("Exception while AutoGraphY is the new data is no list"));
        return;
    }
    const std::vector<double> v = Values(*Data);
    PushedState pushed(g);
    if (v.size() >= 2)
        ScaleY(g, v, Data);
    for (size_t i = 1; i < v.size() && i - 1 < lines.size(); ++i)
        g.UpdateLine(*lines[i - 1], double(i - 1), v[i - 1], double(i), v[i]);
}

void AutoGraphXY::Display(GraphicsControl& g)
{
    if (!Data || Data->data().size() < 2)
        return;
    PushedState pushed(g);
    auto [xmin, xmax] = Data->GetMinMaxOf(XCOL);
    auto [ymin, ymax] = Data->GetMinMaxOf(YCOL);
    const GraphOptions& options = *g.Top()->Options;
    double ylo = options.YAxisMinValue(ymin), yhi = options.YAxisMaxValue(ymax);
    Widen(xmin, xmax, false);
    // Widened after the options have had their say, since they may yield equal limits; unlike in
    // AutoGraphY, a flat zero range becomes -1 to 1.
    Widen(ylo, yhi, false);
    GraphicsMap& map = *g.Top()->Map;
    map.SetMap(xmin, ylo, xmax, yhi);
    map.SetPadding(10);
    if (options.XAxisVisible)
        g.Line(xmin, 0, xmax, 0);
    // NaN means there is no previous point, so the first row only sets the start: three good rows
    // give two segments.
    double px = std::nan(""), py = std::nan("");
    for (const QvValuePtr& row : Data->data()) {
        auto list = row ? row->AsArray() : nullptr;
        if (!list || list->data().size() < 2) {
            QvRunContext::AddError(QStringLiteral("Exception while AutoGraphXY is a row is not a list of x and y"));
            // px and py stay as they are, so the next good row is joined to the last good one.
            continue;
        }
        const double x = list->data()[XCOL] ? list->data()[XCOL]->AsDouble() : std::nan("");
        const double y = list->data()[YCOL] ? list->data()[YCOL]->AsDouble() : std::nan("");
        if (!std::isnan(px) && !std::isnan(py))
            g.Line(px, py, x, y);
        px = x;
        py = y;
    }
}

} // namespace DuDuzod::Graphics
