// The engine's self-tests: key sequences with their expected values, and
// the engineering format's texts.
#include "calculator/SimpleCalculator.h"

#include <cmath>
#include <limits>

#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

namespace Ruvududor {

namespace {

// NaN compares unequal even to itself, so a vector expecting it cannot be checked with ==;
// TestSequence has a separate branch for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// One self-test: the keys to run, separated by "|", and the value the engine must hold afterwards.
// The allowable error is relative to the actual result, except for results below 1e-7 in size,
// where it is absolute.
struct Vector {
    QString sequence;
    double expected;
    double allowableError = 1e-6;
};

// Collects the vectors and spells out the two common key patterns, so that a table row names just
// the operator or function, its operands and the result. Operands keep their own key prefix, "n"
// for digits or "c" for a constant such as cNaN.
class VectorList {
public:
    void Whole(const char* sequence, double expected, double tolerance = 1e-6)
    {
        // The texts hold characters outside ASCII, such as ∞ and √, so they must be decoded as
        // UTF-8.
        items.append({QString::fromUtf8(sequence), expected, tolerance});
    }
    // "aC|<left>|p<op>|<right>|f="
    void Op(const char* op, const char* left, const char* right, double expected)
    {
        // Op("mod", "n10", "n4", 2) becomes "aC|n10|pmod|n4|f=". The error is left out, so the
        // 1e-6 default of Vector applies.
        items.append({QStringLiteral("aC|%1|p%2|%3|f=")
                          .arg(QString::fromUtf8(left), QString::fromUtf8(op), QString::fromUtf8(right)),
                      expected});
    }
    // "aC|<operand>|o<fn>"; an operand written "+x" runs after a pending
    // addition that the function does not use.
    void Fn(const char* fn, const char* operand, double expected, double tolerance = 1e-6)
    {
        // With fn "log10", the operand "+n0" becomes "aC|n2|p+|n0|olog10". The expected -Inf is
        // the logarithm of 0 alone: the pending 2+ is still waiting, as no f= follows.
        QString o = QString::fromUtf8(operand);
        QString prefix;
        if (o.startsWith(u'+')) {
            o = o.mid(1);
            prefix = QStringLiteral("n2|p+|");
        }
        items.append({QStringLiteral("aC|%1%2|o%3").arg(prefix, o, QString::fromUtf8(fn)), expected, tolerance});
    }
    QList<Vector> items;
};

// Builds the whole table. Each sequence starts with aC, so a vector does not build on the result
// of the one before it. The expected values of the trigonometric functions are for degrees, the
// engine's initial angle unit.
QList<Vector> BuildVectors()
{
    VectorList v;
    // A minus with no left operand makes the 12 negative, giving -12/4 = -3. In the next vector
    // the minus after p/ negates the 4 instead of replacing the division, giving 3.
    v.Whole("aC|p-|n12|p/|n4|f=", -3);
    v.Whole("aC|p-|n12|p/|p-|n4|f=", 3);
    // Operators have no precedence and run in the order of the keys: (2+3)*4 = 20, not 14.
    v.Whole("aC|n2|p+|n3|p*|n4|f=", 20);
    v.Whole("aC", 0);
    v.Whole("aC|n1", 1);
    v.Whole("aC|n1|aC", 0);
    v.Whole("aC|n5|p-|n1|f=", 4);
    // A second f= repeats the last operation with its right operand: 5-1 = 4, then 4-1 = 3.
    v.Whole("aC|n5|p-|n1|f=|f=", 3);
    v.Whole("aC|n5|p-|n1|f=|f=|p/|n2|f=", 1.5);
    v.Whole("aC|n.55|ox**2", 0.3025);
    v.Whole("aC|a(|n50|px**y|n3|a)|f=", 125000);
    v.Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|f=", 37812.5);
    // A one-value key acts on the latest operand alone, so the divisor is 24*(14.2**2) = 4839.36,
    // and 37812.5/4839.36 gives the expected value.
    v.Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|p/|a(|n24|p*|n14.2|ox**2|a)|f=", 7.813533194471998);
    v.Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|p/|a(|n24|p*|n14.2|ox**2|a)|f=", 7.813533194471998);
    v.Whole("aC|n7|p-|n2|p-|n1|f=", 4);
    v.Whole("aC|n25|p/|p-|n5|f=", -5);
    // After a pending plus or minus, % takes that share of the left operand: 72 - 14.4 = 57.6,
    // then 57.6 + 2.88 = 60.48. With nothing pending, as in the next vector, it just divides by
    // 100.
    v.Whole("aC|n72|p-|n20|o%|p+|n5|o%|f=", 60.48);
    v.Whole("aC|n20|o%", 0.2);
    v.Whole("aC|n5|p-|n1|f=|n7|p+|n8|f=", 15);
    v.Whole("aC|n2|p+|n4|f=", 6);
    v.Whole("aC|n2|p-|n4|f=", -2);
    v.Whole("aC|n2|p*|n4|f=", 8);
    v.Whole("aC|n2|p/|n4|f=", 0.5);
    v.Whole("aC|n2|p+|n3|p*|n4|f=", 20);

    const char* pw = "x**y";
    v.Op(pw, "n10", "n3", 1000);
    v.Op(pw, "n-10", "n3", -1000);
    v.Op(pw, "n10", "n-3", 0.001);
    v.Op(pw, "n-10", "n-3", -0.001);
    v.Op(pw, "n10", "n3", 1000);
    v.Op(pw, "n0", "n3", 0);
    v.Op(pw, "n10", "n0", 1);
    v.Op(pw, "n0", "n0", 1);
    v.Op(pw, "n10", "n3", 1000);
    v.Op(pw, "cNaN", "n3", NaN);
    v.Op(pw, "n10", "cNaN", NaN);
    v.Op(pw, "cNaN", "cNaN", NaN);
    // The plain 10**3 case comes back between the groups, so state left behind by a NaN or
    // infinity run would show up as a failure here.
    v.Op(pw, "n10", "n3", 1000);
    v.Op(pw, "c∞", "n3", Inf);
    v.Op(pw, "n10", "c∞", Inf);
    v.Op(pw, "c∞", "c∞", Inf);
    v.Op(pw, "n10", "n3", 1000);
    v.Op(pw, "c-∞", "n3", -Inf);
    v.Op(pw, "n10", "c-∞", 0);
    v.Op(pw, "c-∞", "c-∞", 0);

    // The left operand is the radicand and the right one the degree, so 1000 and 3 give 10.
    // Negative radicands with an odd degree must give the real root, -1000 and 3 giving -10, where
    // a plain std::pow(-1000, 1.0/3) would give NaN.
    const char* rt = "y√x";
    v.Op(rt, "n1000", "n3", 10);
    v.Op(rt, "n-1000", "n3", -10);
    v.Op(rt, "n0.0010", "n-3", 10);
    v.Op(rt, "n-0.001", "n-3", -10);
    v.Op(rt, "n1000", "n3", 10);
    v.Op(rt, "n0", "n3", 0);
    v.Op(rt, "n1.0", "n0", 1);
    v.Op(rt, "n1", "n0", 1);
    v.Op(rt, "n1000", "n3", 10);
    v.Op(rt, "cNaN", "n3", NaN);
    v.Op(rt, "n10", "cNaN", NaN);
    v.Op(rt, "cNaN", "cNaN", NaN);
    v.Op(rt, "n1000", "n3", 10);
    v.Op(rt, "c∞", "n3", Inf);
    v.Op(rt, "n10", "c∞", 1);
    v.Op(rt, "c∞", "c∞", 1);
    v.Op(rt, "n1000", "n3", 10);
    v.Op(rt, "c-∞", "n3", -Inf);
    v.Op(rt, "n10", "c-∞", 1);
    v.Op(rt, "c-∞", "c-∞", 1);

    for (const char* fn : {"sin", "cos"}) {
        // Sine is odd and cosine even, so the two functions differ in the rows for -45, 0 and 90.
        const bool sine = fn[0] == 's';
        v.Fn(fn, "n45", 0.70710678118);
        v.Fn(fn, "n-45", sine ? -0.70710678118 : 0.70710678118);
        v.Fn(fn, "n0", sine ? 0 : 1);
        v.Fn(fn, "n90", sine ? 1 : 0);
        v.Fn(fn, "cNaN", NaN);
        v.Fn(fn, "c∞", NaN);
        v.Fn(fn, "c-∞", NaN);
    }
    v.Fn("tan", "n45", 1);
    v.Fn("tan", "n-45", -1);
    v.Fn("tan", "n0", 0);
    // 90 degrees has no exact value in radians, so the tangent comes out huge but finite rather
    // than infinite. The tolerance is relative and allows a difference of about 1.6e12.
    v.Fn("tan", "n90", 1.6331778728383844e16, 0.0001);
    v.Fn("tan", "cNaN", NaN);
    v.Fn("tan", "c∞", NaN);
    v.Fn("tan", "c-∞", NaN);

    v.Fn("√", "n10", std::sqrt(10.0));
    v.Fn("√", "n0", 0);
    v.Fn("√", "n-2", NaN);
    v.Fn("√", "cNaN", NaN);
    v.Fn("√", "c∞", Inf);
    v.Fn("√", "c-∞", NaN);

    v.Fn("3√", "n27", 3);
    v.Fn("3√", "n0", 0);
    v.Fn("3√", "n-8", -2);
    v.Fn("3√", "cNaN", NaN);
    v.Fn("3√", "c∞", Inf);
    v.Fn("3√", "c-∞", -Inf);

    v.Fn("d→r", "n135", 2.356194490192345);
    v.Fn("d→r", "n0", 0);
    v.Fn("d→r", "n-90", -1.5707963267948966);
    v.Fn("d→r", "cNaN", NaN);
    v.Fn("d→r", "c∞", Inf);
    v.Fn("d→r", "c-∞", -Inf);

    v.Op("mod", "n10", "n4", 2);
    // The result is not negative for a positive divisor: -10 = -3*4 + 2. std::fmod would give -2.
    v.Op("mod", "n-10", "n4", 2);

    v.Fn("abs", "n10", 10);
    v.Fn("abs", "n-10", 10);
    v.Fn("abs", "c∞", Inf);
    v.Fn("abs", "c-∞", Inf);
    v.Fn("abs", "cNaN", NaN);

    v.Fn("floor", "n10.8", 10);
    v.Fn("floor", "n-10.8", -11);
    v.Fn("floor", "c∞", Inf);
    v.Fn("floor", "c-∞", -Inf);
    v.Fn("floor", "cNaN", NaN);

    v.Fn("integer", "n10.8", 10);
    // Truncates toward zero, unlike floor, which takes the same -10.8 to -11.
    v.Fn("integer", "n-10.8", -10);
    v.Fn("integer", "c∞", Inf);
    v.Fn("integer", "c-∞", -Inf);
    v.Fn("integer", "cNaN", NaN);

    for (const char* fn : {"remainder", "frac"}) {
        v.Fn(fn, "n10.8", 0.8);
        // The fraction is measured up from the floor: -10.8 - (-11) = 0.2, not -0.8.
        v.Fn(fn, "n-10.8", 0.2);
        v.Fn(fn, "c∞", NaN);
        v.Fn(fn, "c-∞", NaN);
        v.Fn(fn, "cNaN", NaN);
    }

    v.Fn("ceil", "n10.8", 11);
    v.Fn("ceil", "n-10.8", -10);
    v.Fn("ceil", "c∞", Inf);
    v.Fn("ceil", "c-∞", -Inf);
    v.Fn("ceil", "cNaN", NaN);

    v.Fn("round", "n10.8", 11);
    v.Fn("round", "n10.4", 10);
    // Halves go to the even neighbour: 10.5 gives 10, while 11.5 gives 12.
    v.Fn("round", "n10.5", 10);
    v.Fn("round", "n11.5", 12);
    v.Fn("round", "n-10.8", -11);
    v.Fn("round", "c∞", Inf);
    v.Fn("round", "c-∞", -Inf);
    v.Fn("round", "cNaN", NaN);

    v.Fn("log10", "n1", 0);
    v.Fn("log10", "n10", 1);
    v.Fn("log10", "n100", 2);
    v.Fn("log10", "+n0", -Inf);
    v.Fn("log10", "+n-10", NaN);
    v.Fn("log10", "+c∞", Inf);
    v.Fn("log10", "+c-∞", NaN);
    v.Fn("log10", "+cNaN", NaN);
    v.Fn("log2", "n1", 0);
    v.Fn("log2", "n2", 1);
    v.Fn("log2", "n1024", 10);
    v.Fn("log2", "+n0", -Inf);
    v.Fn("log2", "+n-10", NaN);
    v.Fn("log2", "+c∞", Inf);
    v.Fn("log2", "+c-∞", NaN);
    v.Fn("log2", "+cNaN", NaN);

    v.Fn("alog10", "n1", 10);
    v.Fn("alog10", "n10", 10000000000.0);
    v.Fn("alog10", "+n0", 1);
    v.Fn("alog10", "+n-2", 0.01);
    v.Fn("alog10", "+c∞", Inf);
    v.Fn("alog10", "+c-∞", 0);
    v.Fn("alog10", "+cNaN", NaN);

    v.Fn("alog2", "n1", 2);
    v.Fn("alog2", "n10", 1024);
    v.Fn("alog2", "+n0", 1);
    v.Fn("alog2", "+n-2", 0.25);
    v.Fn("alog2", "+c∞", Inf);
    v.Fn("alog2", "+c-∞", 0);
    v.Fn("alog2", "+cNaN", NaN);

    v.Fn("x!", "n1", 1);
    v.Fn("x!", "n2", 2);
    v.Fn("x!", "n4", 24);
    v.Fn("x!", "n8", 40320);
    v.Fn("x!", "n10", 3628800);
    v.Fn("x!", "n18", 6402373705728000.0);
    v.Fn("x!", "n20", 2.43290200817664e18);
    v.Fn("x!", "n30", 2.6525285981219103e32);
    v.Fn("x!", "n40", 8.159152832478977e47);
    v.Fn("x!", "n50", 3.0414093201713376e64);
    v.Fn("x!", "n60", 8.320987112741392e81);
    // 2000! is beyond the range of a double, so infinity is the expected answer and not an error.
    v.Fn("x!", "n2000", Inf);
    v.Fn("x!", "n0", 1);
    // The fraction is dropped and 4! = 24 is returned; the gamma function would give a larger
    // value.
    v.Fn("x!", "n4.45", 24);
    v.Fn("x!", "n-4", NaN);

    v.Whole("aC|n1|n2|n3", 123);

    v.Fn("RandN", "n1", 1);
    v.Fn("RandN", "+n0", NaN);
    v.Fn("RandN", "+n-10", NaN);
    v.Fn("RandN", "+c∞", Inf);
    v.Fn("RandN", "+c-∞", NaN);
    v.Fn("RandN", "+cNaN", NaN);

    v.Whole("aC|a(|n1|p+|n2|a)", 3);
    // Closing the parenthesis leaves the value of the group, 3, as the result; the pending 4* is
    // applied by f=, which gives 12 in the next vector.
    v.Whole("aC|n4|p*|a(|n1|p+|n2|a)", 3);
    v.Whole("aC|n4|p*|a(|n1|p+|n2|a)|f=", 12);
    // aC inside a parenthesis also discards the open group, so the a) that follows has nothing to
    // close and must leave 0.
    v.Whole("aC|a(|n1|p+|n2|aC|a)", 0);
    v.Whole("aC|a(|n5|p*|n9|a)|otan", 1);
    v.Whole("aC|n12|p*|a(|a(|n5|p*|n9|a)|otan|a)|f=", 12);
    v.Whole("aC|n4|p*|a(|a(|n2|p*|n3|a)|a)|f=", 24);
    v.Whole("aC|n12|p/|p-|n4|f=", -3);
    // Each further minus after an operator flips the sign again: two give 12/4 = 3, three give -3.
    v.Whole("aC|n12|p/|p-|p-|n4|f=", 3);
    v.Whole("aC|n12|p/|p-|p-|p-|n4|f=", -3);
    v.Whole("aC|n12|p/|p-|a(|n4|a)|f=", -3);
    v.Whole("aC|n12|p/|p-|a(|n6|p-|n2|a)|f=", -3);
    // The negation waits for the whole group: 1 - -3 = 4, negated to -4, so 12/-4 = -3.
    v.Whole("aC|n12|p/|p-|a(|n1|p-|p-|n3|a)|f=", -3);
    v.Whole("aC|n12|p/|a(|n1|p-|p-|n3|a)|f=", 3);
    v.Whole("aC|p-|n12|p/|n4|f=", -3);
    v.Whole("aC|p-|n12|p/|p-|n4|f=", 3);
    // Change this count whenever a vector is added or removed. The loops over two function names
    // add each of their rows twice, and the check runs only in builds where Q_ASSERT is active.
    Q_ASSERT(v.items.size() == 211);
    return v.items;
}

} // namespace

// Runs the keys on this very engine, so its value and pending state change. Returns 0 for a pass
// and 1 for a failure, which lets Test add the answers up.
int SimpleCalculator::TestSequence(const QString& sequence, double expectedResult, double allowableError)
{
    DoButton(sequence);
    const double a = resultDouble;
    const double e = expectedResult;
    bool pass;
    if (std::isnan(e)) {
        pass = std::isnan(a);
    } else if (std::isinf(e)) {
        // Infinities must match exactly, sign included; a relative error would be infinity divided
        // by infinity, which is NaN.
        pass = a == e;
    } else if (a == e) {
        pass = true;
    } else {
        // Dividing by a result near zero would inflate the error, so tiny results are compared by
        // plain difference. The cosine of 90 degrees comes out near 6e-17 instead of 0: the
        // relative error would be 1, the difference passes easily.
        const double error = std::fabs(a) >= 1e-7 ? std::fabs(e - a) / std::fabs(a) : std::fabs(e - a);
        // The error is NaN when the result is NaN or infinite while a finite value was expected,
        // and that counts as a failure.
        pass = !std::isnan(error) && error <= allowableError;
    }
    if (pass)
        return 0;
    log->WriteWithTime(QStringLiteral("Test: SimpleCalculator: sequence {0} expected {1} actual {2}\r\n"),
                       {sequence, e, a});
    return 1;
}

// Runs every vector, then clears the engine and reports on the message line; an entry in progress
// is not restored. Returns the number of failures.
int SimpleCalculator::Test()
{
    // Built on the first call and kept for later ones.
    static const QList<Vector> vectors = BuildVectors();
    int failures = 0;
    for (const Vector& vector : vectors)
        failures += TestSequence(vector.sequence, vector.expected, vector.allowableError);
    // The clear comes before the report, so nothing it resets can wipe the message.
    DoClearAll();
    if (failures == 0)
        SetErrorMessage(QStringLiteral("System test: pass"));
    else
        SetErrorMessage(platform::NumberFormat::FormatComposite(u"System test: FAIL: {0} errors", {failures}));
    return failures;
}

// Compares the text exactly, with four decimals; returns 0 for a match and 1 otherwise.
int SimpleCalculator::TestDoubleToEngineeringOne(double value, const QString& expected)
{
    return DoubleToEngineering(value, QStringLiteral("4")) == expected ? 0 : 1;
}

// The expected exponents are multiples of 3, left out when zero, with one to three digits before
// the point: 999 stays "999.0000", 1000 becomes "1.0000e3" and 0.02 becomes "20.0000e-3". Test
// does not run these cases.
int SimpleCalculator::TestDoubleToEngineering()
{
    // denorm_min is the smallest positive double, about 4.94e-324; min() would give the far larger
    // smallest normal value.
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0.0000"},
        {1, "1.0000"},
        {2, "2.0000"},
        {3, "3.0000"},
        {10, "10.0000"},
        {999, "999.0000"},
        {1000, "1.0000e3"},
        {1.234e21, "1.2340e21"},
        {-1, "-1.0000"},
        {-999, "-999.0000"},
        {-1000, "-1.0000e3"},
        {0.1, "100.0000e-3"},
        {0.02, "20.0000e-3"},
        {0.003, "3.0000e-3"},
        {0.0004, "400.0000e-6"},
        {5e-05, "50.0000e-6"},
        {NaN, "NaN"},
        {Inf, "∞"},
        {-Inf, "-∞"},
        {smallest, "4.9407e-324"},
        {largest, "179.7693e306"},
        {-largest, "-179.7693e306"},
    };
    int failures = 0;
    for (const auto& c : cases)
        failures += TestDoubleToEngineeringOne(c.value, QString::fromUtf8(c.expected));
    return failures;
}

} // namespace Ruvududor
