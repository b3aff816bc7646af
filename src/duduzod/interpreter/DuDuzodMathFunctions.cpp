/*
 * Computes the mathematical built-ins, and the built-ins here report through the value passed in
 * and return true, even when that value is an error. Arguments reach them as unevaluated
 * expressions; Num turns one into a double, with NaN for an absent one, so the arithmetic needs no
 * count checks of its own. One-number functions are table entries found by FindFormula and run by
 * FormulaAsync, while the rest have methods of their own. Atan2, Mod and Pow are split in layers,
 * so that a caller can start from expressions or from two finished doubles. The state kept between
 * calls is the formula table and the static random generator that RndAsync draws from or replaces.
 */
#include "duduzod/interpreter/DuDuzodMathFunctions.h"

#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRandom.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"
#include "platform/Fft.h"

#include <cmath>
#include <limits>
#include <map>

namespace DuDuzod {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Pi = 3.141592653589793;

// Evaluates the expression anew on every call, so a caller takes each argument once and keeps the
// number; a second call would repeat any side effects. A null entry counts as absent, just like an
// index past the end.
double Num(QvRunContext& c, const QvArgList& a, qsizetype i)
{
    if (i >= a.size() || !a.at(i))
        return NaN;
    return a.at(i)->EvalDouble(c);
}

// Turns degrees into radians: 90 becomes 180 * Pi / 360, about 1.5708. Math.DtoR and DMStoRAsync
// share it, so both round alike.
double Sum2(double d)
{
    return ((d * 2) * Pi) / 360;
}

// Shared body of the two transforms. An argument that is not a list throws and so ends the
// statement, while a list that is too short becomes an error value and the statement goes on.
bool Transform(QvRunContext& c, const QvArgList& a, QvValue& r, bool forward)
{
    const QString name = forward ? QStringLiteral("Math.Fft") : QStringLiteral("Math.InverseFft");
    const QvValue arg = a.isEmpty() || !a.at(0) ? QvValue() : a.at(0)->EvalAsync(c);
    const auto list = arg.AsArray();
    if (!list)
        throw QvRunError(name + QStringLiteral(" needs a list of values, not ") + arg.AsString());
    const auto source = list->AsFloatArray();
    // Work on a copy: the argument list is never changed.
    auto buffer = std::make_shared<std::vector<float>>(source ? *source : std::vector<float>());
    // The transform length is two less than the buffer, so 10 values give n = 8. The cast comes
    // before the subtraction because size() is unsigned: an empty buffer must give -2 and fail the
    // next test, not wrap to a huge number.
    const int n = static_cast<int>(buffer->size()) - 2;
    if (n < 1) {
        r.SetError(1, QStringLiteral("%1 needs at least 3 values, not %2").arg(name).arg(buffer->size()));
        c.WriteEvalError(r.AsString());
        return true;
    }
    if (forward)
        Ruvududor::platform::Fft::ForwardReal(*buffer, n);
    else
        Ruvududor::platform::Fft::InverseReal(*buffer, n);
    // The transform worked in place, so the new list is built on the same buffer that held the
    // copied input.
    r.SetAsObject(std::make_shared<QvValueList>(buffer));
    return true;
}

// Both operands pass through ToUInt64, and x is evaluated before y. The result returns as a
// double, so it is exact up to 2^53 and above that may be rounded: 6 and 3 give 2 for "and", 7 for
// "or" and 5 for "xor".
template <typename Op>
bool Bitwise(QvRunContext& c, const QvArgList& a, QvValue& r, Op op)
{
    const quint64 x = DuDuzodMathFunctions::ToUInt64(Num(c, a, 0));
    const quint64 y = DuDuzodMathFunctions::ToUInt64(Num(c, a, 1));
    r.SetAsDouble(static_cast<double>(op(x, y)));
    return true;
}

// A comparison with NaN is false, so without the explicit test a NaN in v would be dropped and one
// in m would stay. Testing both makes the result NaN wherever the NaN stood among the arguments.
double MaxOf(double m, double v)
{
    return (std::isnan(m) || std::isnan(v)) ? NaN : (v > m ? v : m);
}
double MinOf(double m, double v)
{
    return (std::isnan(m) || std::isnan(v)) ? NaN : (v < m ? v : m);
}
} // namespace

bool DuDuzodMathFunctions::ApproxEqual(double a, double b, double sigfig)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    // Must come before the division: two zeros would give 0 / 0 and two equal infinities Inf -
    // Inf, both NaN, and equal values would be called different.
    if (a == b)
        return true;
    // Signed values: -2 and 2 differ; the difference is measured against
    // the larger magnitude, so negative pairs compare as positive ones do.
    const bool same = (a <= 0 && b <= 0) || (a >= 0 && b >= 0);
    const double ratio = std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
    if (!same || !(ratio >= 0)) // an infinity against a finite value is no match
        return false;
    // The exponent of the relative difference is compared with -sigfig. For 100 and 101 the ratio
    // is 1 / 101, its logarithm about -2.004, so they match at sigfig 2 (-2 > -2.004) but not at
    // sigfig 3.
    const double lg = ratio > 0 ? std::log10(ratio) : -Inf;
    return -sigfig > lg;
}

double DuDuzodMathFunctions::LogBase(double x, double base)
{
    if (std::isnan(x) || std::isnan(base))
        return NaN;
    // The logarithm of 1 is 0, so the quotient below would divide by zero and give an infinity for
    // most x.
    if (base == 1)
        return NaN;
    // The logarithm of such a base is infinite and would turn the quotient into a plausible 0 for
    // ordinary x. An x of 1 is let through, as its logarithm is 0 to these bases too.
    if (x != 1 && (base == 0 || base == Inf))
        return NaN;
    // The usual bases directly: log(1000) / log(10) is 2.9999999999999996.
    if (base == 10)
        return std::log10(x);
    if (base == 2)
        return std::log2(x);
    return std::log(x) / std::log(base);
}

quint64 DuDuzodMathFunctions::ToUInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // The limit is 2^64, the first double that no longer fits. Range tests precede the casts
    // because C++ leaves converting an out-of-range double to an integer undefined.
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    if (value >= 0)
        return static_cast<quint64>(value);
    // A negative number has its two's complement bits, so -1 is all ones.
    if (value <= -9223372036854775808.0)
        return quint64(1) << 63;
    // Goes through the signed type, since a double of -1 or less cannot be converted straight to
    // an unsigned one. -1.5 is cut to -1 and becomes all ones; -0.5 is cut to 0.
    return static_cast<quint64>(static_cast<qint64>(value));
}

DuDuzodMathFunctions::Formula DuDuzodMathFunctions::FindFormula(const QString& name)
{
    // Built on the first call and then kept. The lambdas capture nothing, so they convert to plain
    // function pointers that stay valid after the lookup. Math.Frac subtracts the floor, so it is
    // never negative for a finite number: -1.25 gives -1.25 - (-2) = 0.75.
    static const std::map<QString, Formula> formulas{
        {QStringLiteral("Math.Abs"), [](double x) { return std::fabs(x); }},
        {QStringLiteral("Math.Acos"), [](double x) { return std::acos(x); }},
        {QStringLiteral("Math.Asin"), [](double x) { return std::asin(x); }},
        {QStringLiteral("Math.Atan"), [](double x) { return std::atan(x); }},
        {QStringLiteral("Math.Ceiling"), [](double x) { return std::ceil(x); }},
        {QStringLiteral("Math.Cos"), [](double x) { return std::cos(x); }},
        {QStringLiteral("Math.Cosh"), [](double x) { return std::cosh(x); }},
        {QStringLiteral("Math.DtoR"), [](double x) { return Sum2(x); }},
        {QStringLiteral("Math.Exp"), [](double x) { return std::exp(x); }},
        {QStringLiteral("Math.Floor"), [](double x) { return std::floor(x); }},
        {QStringLiteral("Math.Frac"), [](double x) { return x - std::floor(x); }},
        {QStringLiteral("Math.Log10"), [](double x) { return std::log10(x); }},
        {QStringLiteral("Math.Log2"), [](double x) { return LogBase(x, 2); }},
        {QStringLiteral("Math.RtoD"), [](double x) { return (x * 360) / 6.283185307179586; }},
        {QStringLiteral("Math.Sigma"), [](double x) { return 1 / (1 + std::pow(2.718281828459045, -x)); }},
        {QStringLiteral("Math.Sign"),
         [](double x) { return std::isnan(x) ? NaN : (x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0)); }},
        {QStringLiteral("Math.Sin"), [](double x) { return std::sin(x); }},
        {QStringLiteral("Math.Sinh"), [](double x) { return std::sinh(x); }},
        {QStringLiteral("Math.Sqrt"), [](double x) { return std::sqrt(x); }},
        {QStringLiteral("Math.Tan"), [](double x) { return std::tan(x); }},
        {QStringLiteral("Math.Tanh"), [](double x) { return std::tanh(x); }},
        {QStringLiteral("Math.Truncate"), [](double x) { return std::trunc(x); }},
    };
    const auto it = formulas.find(name);
    return it == formulas.end() ? nullptr : it->second;
}

// The formula is called without a null test, so a name that FindFormula does not know must be
// sorted out before this call.
bool DuDuzodMathFunctions::FormulaAsync(Formula formula, QvRunContext& c, Args a, QvValue& r)
{
    r.SetAsDouble(formula(Num(c, a, 0)));
    return true;
}

double DuDuzodMathFunctions::Atan2(QvRunContext& c, Args a)
{
    // Separate statements fix the order, y first. Written as two arguments of one call, the
    // evaluations could run in either order, which matters when expressions have side effects.
    const double y = Num(c, a, 0);
    const double x = Num(c, a, 1);
    return Atan2Of(y, x);
}
double DuDuzodMathFunctions::Atan2Of(double y, double x)
{
    return std::atan2(y, x);
}
bool DuDuzodMathFunctions::Atan2Async(QvRunContext& c, Args a, QvValue& r)
{
    r.SetAsDouble(Atan2(c, a));
    return true;
}
bool DuDuzodMathFunctions::BitAndAsync(QvRunContext& c, Args a, QvValue& r)
{
    return Bitwise(c, a, r, [](quint64 x, quint64 y) { return x & y; });
}
bool DuDuzodMathFunctions::BitOrAsync(QvRunContext& c, Args a, QvValue& r)
{
    return Bitwise(c, a, r, [](quint64 x, quint64 y) { return x | y; });
}
bool DuDuzodMathFunctions::BitXorAsync(QvRunContext& c, Args a, QvValue& r)
{
    return Bitwise(c, a, r, [](quint64 x, quint64 y) { return x ^ y; });
}
bool DuDuzodMathFunctions::BitNotAsync(QvRunContext& c, Args a, QvValue& r)
{
    // The complement covers all 64 bits, so 0 gives 2^64 - 1, which as a double rounds to 2^64.
    // Fed back in, that saturates to all ones again and gives 0.
    r.SetAsDouble(static_cast<double>(~ToUInt64(Num(c, a, 0))));
    return true;
}
bool DuDuzodMathFunctions::DMStoRAsync(QvRunContext& c, Args a, QvValue& r)
{
    const double d = Num(c, a, 0);
    const double m = a.size() > 1 ? Num(c, a, 1) : 0;
    const double s = a.size() > 2 ? Num(c, a, 2) : 0;
    // The parts are simply added, each with its own sign: 10, 30, 36 is 10 + 0.5 + 0.01 = 10.51
    // degrees, while minus ten and a half degrees is passed as -10, -30.
    const double degrees = (m / 60 + d) + s / 3600;
    r.SetAsDouble(Sum2(degrees));
    return true;
}
bool DuDuzodMathFunctions::FactorialAsync(QvRunContext& c, Args a, QvValue& r)
{
    const double x = Num(c, a, 0);
    // Infinity equals its own truncation and is above 170, so without this early test it would end
    // as an infinite result instead of an error. Negative infinity goes on to the NaN case.
    if (std::isinf(x) && x > 0) {
        r.SetError(1, QStringLiteral("Math.Factorial of infinity has no value"));
        c.WriteEvalError(r.AsString());
        return true;
    }
    if (std::isnan(x) || x != std::trunc(x) || x < 0) {
        r.SetAsDouble(NaN);
        return true;
    }
    // From 171 on the product is past the largest double.
    if (x > 170) {
        r.SetAsDouble(Inf);
        return true;
    }
    double product = 1;
    // Zero skips the loop and keeps the empty product 1; 5 gives 5 * 4 * 3 * 2 * 1 = 120.
    for (double k = x; k > 0; k -= 1)
        product *= k;
    r.SetAsDouble(product);
    return true;
}
bool DuDuzodMathFunctions::FftAsync(QvRunContext& c, Args a, QvValue& r)
{
    return Transform(c, a, r, true);
}
bool DuDuzodMathFunctions::InverseFftAsync(QvRunContext& c, Args a, QvValue& r)
{
    return Transform(c, a, r, false);
}
// Gives 1 when at least one argument is NaN or holds no value, and 0 for an empty list. It stops
// at the first hit, so arguments after that are not evaluated.
bool DuDuzodMathFunctions::IsNaNAsync(QvRunContext& c, Args a, QvValue& r)
{
    r.SetAsDouble(0);
    for (const auto& arg : a) {
        const QvValue v = arg ? arg->EvalAsync(c) : QvValue();
        if (std::isnan(v.AsDouble()) || v.CurrentType() == QvValue::ValueType::IsNoValue) {
            r.SetAsDouble(1);
            break;
        }
    }
    return true;
}
bool DuDuzodMathFunctions::LogAsync(QvRunContext& c, Args a, QvValue& r)
{
    const double x = Num(c, a, 0);
    // The argument count decides, not the value: a second argument that is present but null reads
    // as NaN and makes the result NaN, not the natural logarithm.
    if (a.size() < 2) {
        r.SetAsDouble(std::log(x));
        return true;
    }
    const double base = Num(c, a, 1);
    r.SetAsDouble(LogBase(x, base));
    return true;
}
bool DuDuzodMathFunctions::MaxAsync(QvRunContext& c, Args a, QvValue& r)
{
    // With no arguments this is already NaN, and the loop does not run. Later arguments are still
    // evaluated after a NaN has settled the result.
    double m = Num(c, a, 0);
    for (qsizetype i = 1; i < a.size(); ++i)
        m = MaxOf(m, Num(c, a, i));
    r.SetAsDouble(m);
    return true;
}
bool DuDuzodMathFunctions::MinAsync(QvRunContext& c, Args a, QvValue& r)
{
    double m = Num(c, a, 0);
    for (qsizetype i = 1; i < a.size(); ++i)
        m = MinOf(m, Num(c, a, i));
    r.SetAsDouble(m);
    return true;
}
double DuDuzodMathFunctions::Mod(QvRunContext& c, Args a)
{
    const double x = Num(c, a, 0);
    const double y = Num(c, a, 1);
    return ModOf(x, y);
}
double DuDuzodMathFunctions::ModOf(double x, double y)
{
    // The remainder of truncating division, with the sign of x; exact.
    // Whole numbers take the integer path, which is much quicker.
    constexpr double Exact = 9007199254740992.0;
    constexpr double Small = 4503599627370496.0; // 2^52
    const double ay = std::fabs(y);
    // A zero divisor, a NaN or an infinity fails this test and the next one, and ends at fmod,
    // which handles them without an integer conversion.
    if (std::fabs(x) < Small && ay < Small && y != 0) {
        // Below 2^52 a number is whole when it survives the trip through
        // a 64-bit integer.
        if (static_cast<double>(static_cast<qint64>(x)) != x || static_cast<double>(static_cast<qint64>(y)) != y)
            return std::fmod(x, y);
        // The same remainder as the integer path, without an integer
        // division: the quotient is at most one off, and x - q * y is exact.
        const double q = static_cast<double>(static_cast<qint64>(x / y));
        // For -7 and 3 the quotient is cut to -2 and m is -7 + 6 = -1. The tests below add or take
        // off one |y| when m lies on the other side of zero from x or is as large as |y|.
        double m = x - q * y;
        if (x >= 0 ? m < 0 : m > 0)
            m += x >= 0 ? ay : -ay;
        else if (std::fabs(m) >= ay)
            m -= m > 0 ? ay : -ay;
        // A zero remainder takes the sign of x, as fmod gives it: -6 and 3 yield -0.0. The integer
        // path below does the same, so the paths agree.
        return m == 0 ? std::copysign(0.0, x) : m;
    }
    if (x == std::trunc(x) && y == std::trunc(y) && std::fabs(x) < Exact && std::fabs(y) < Exact && y != 0) {
        const double m = static_cast<double>(static_cast<qint64>(x) % static_cast<qint64>(y));
        return m == 0 ? std::copysign(0.0, x) : m;
    }
    return std::fmod(x, y);
}
bool DuDuzodMathFunctions::ModAsync(QvRunContext& c, Args a, QvValue& r)
{
    r.SetAsDouble(Mod(c, a));
    return true;
}
double DuDuzodMathFunctions::Pow(QvRunContext& c, Args a)
{
    const double x = Num(c, a, 0);
    const double y = Num(c, a, 1);
    return PowOf(x, y);
}
double DuDuzodMathFunctions::PowOf(double x, double y)
{
    return std::pow(x, y);
}
bool DuDuzodMathFunctions::PowAsync(QvRunContext& c, Args a, QvValue& r)
{
    r.SetAsDouble(Pow(c, a));
    return true;
}
bool DuDuzodMathFunctions::RndAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (a.isEmpty()) {
        r.SetAsDouble(QvRunContext::StaticRnd().NextDouble());
        return true;
    }
    // A positive number draws the next value, zero installs a new generator without a given seed,
    // and a negative one supplies the seed: -42.7 seeds with 42 and returns 42. NaN fails both
    // comparisons and so lands in the seeding branch.
    const double v = Num(c, a, 0);
    if (v > 0) {
        r.SetAsDouble(QvRunContext::StaticRnd().NextDouble());
    } else if (v == 0) {
        QvRunContext::ReplaceStaticRnd();
        r.SetAsDouble(0);
    } else {
        const double magnitude = std::trunc(std::fabs(v));
        const std::int32_t seed = (std::isnan(v) || magnitude >= 2147483648.0)
                                      ? std::numeric_limits<std::int32_t>::min()
                                      : static_cast<std::int32_t>(magnitude);
        QvRunContext::ReplaceStaticRnd(seed);
        r.SetAsDouble(seed);
    }
    return true;
}
bool DuDuzodMathFunctions::RoundAsync(QvRunContext& c, Args a, QvValue& r)
{
    // The digits are evaluated before the number.
    const double digits = a.size() > 1 ? Num(c, a, 1) : 0;
    const double x = Num(c, a, 0);
    const double scale = std::pow(10.0, digits);
    const double scaled = scale * x;
    // Tested first because it also catches a NaN or infinite x and NaN digits, which would
    // otherwise reach the arithmetic below; x comes back unchanged.
    if (!std::isfinite(scale) || !std::isfinite(scaled))
        r.SetAsDouble(x); // more digits than a double holds: x itself
    else if (scale == 0)
        r.SetAsDouble(std::copysign(0.0, x)); // rounded to a place far above any double
    else
        r.SetAsDouble(std::nearbyint(scaled) / scale);
    return true;
}

} // namespace DuDuzod
