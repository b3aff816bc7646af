/*
 * Looks up y for a given x in a table of points, along straight lines between neighbours. Points
 * sit in an ordered map, so they may be added in whatever order, and adding the same x again
 * replaces its y. The lookup finds the first point not below x and picks a case from where that
 * point lies.
 */
#include "duduzod/rtl/InterpolationLibrary.h"

#include <cmath>
#include <iterator>

namespace DuDuzod {

double InterpolationLibrary::Interpolate(double x) const
{
    if (Points.empty())
        return x;
    if (Points.size() == 1)
        return Points.begin()->second;
    auto upper = Points.lower_bound(x);
    if (upper != Points.end() && upper->first == x)
        return upper->second;
    if (upper == Points.begin())
        return x; // below the first point
    // One and zero points were dealt with above, so two last points exist here and the division is
    // by a nonzero gap.
    if (upper == Points.end()) {
        const auto last = std::prev(Points.end());
        const auto prev = std::prev(last);
        return last->second + (x - last->first) / (last->first - prev->first) * (last->second - prev->second);
    }
    const auto lower = std::prev(upper);
    return lower->second + (x - lower->first) / (upper->first - lower->first) * (upper->second - lower->second);
}

int InterpolationLibrary::Test()
{
    int nerror = 0;
    auto check = [&nerror](const InterpolationLibrary& table, double x, double expected) {
        if (!(std::abs(table.Interpolate(x) - expected) <= 0.001))
            ++nerror;
    };
    InterpolationLibrary empty;
    check(empty, 0, 0);
    check(empty, 1, 1);
    check(empty, -3, -3);

    InterpolationLibrary one;
    one.AddPoint(10, 1);
    check(one, 0, 1);
    check(one, 1, 1);
    check(one, -3, 1);

    InterpolationLibrary line;
    line.AddPoint(0, 0);
    line.AddPoint(255, 255);
    check(line, 0, 0);
    check(line, 1, 1);
    check(line, 255, 255);
    check(line, 500, 500);

    // Points go in out of order on purpose: the map sorts them into 0, 127, 128, 255. At 500 the
    // last segment is flat from 128 to 255, so the answer stays 255.
    InterpolationLibrary step;
    step.AddPoint(0, 0);
    step.AddPoint(255, 255);
    step.AddPoint(127, 0);
    step.AddPoint(128, 255);
    check(step, 0, 0);
    check(step, 1, 0);
    check(step, 127.00001, 0.00255);
    check(step, 127.99999, 254.99745);
    check(step, 255, 255);
    check(step, 500, 255);
    return nerror;
}

} // namespace DuDuzod
