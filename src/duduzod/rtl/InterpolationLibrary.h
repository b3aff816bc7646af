#pragma once
// A piecewise-linear table: points kept sorted by x and a lookup that
// interpolates between them (and continues the last segment past the end).
#include <map>

namespace DuDuzod {

class InterpolationLibrary {
public:
    std::map<double, double> Points;

    void AddPoint(double x, double y) { Points[x] = y; }
    double Interpolate(double x) const;
    static int Test();
};

} // namespace DuDuzod
