// The mathematical built-ins at their edges.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/QvFunctionList.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::Culture;

namespace {

// Runs the mathematical built-ins by name through the same call path a program uses and compares
// the numbers they give. One table covers the functions whose result depends on their arguments
// alone. Separate tests handle what a table can't show: the order in which arguments are
// evaluated, the state kept by the random generator, lists passed to the transforms, and results
// that are error values or end the run. ApproxEqual is called directly, without the harness.
class MathFunctions : public EnUSHarnessTest {
protected:
    QvValue Run(const QString& name, QvArgList args) { return h.Eval(Call(name, std::move(args))); }
};

TEST_F(MathFunctions, Table)
{
    struct Row {
        QString name;
        QvArgList args;
        double expected;
    };
    const double deg = 3.141592653589793 / 180;
    // Mod takes the sign of its first argument, so -7 and 3 give -1. Round sends ties to the even
    // neighbour, 2.5 to 2 but 3.5 to 4, and negative digits round left of the point, 1234.5678 to
    // 1200. Bit functions drop the fraction, so -2.7 becomes -2 and its low three bits are 6. They
    // work on 64 bits and clamp what doesn't fit; BitNot of 0 is 2^64 - 1, which as a double
    // rounds to 2^64.
    const Row rows[] = {
        {"Math.Abs", {N(-3)}, 3},
        {"Math.Truncate", {N(-2.7)}, -2},
        {"Math.Truncate", {S("abc")}, NaN},
        {"Math.Floor", {N(-2.5)}, -3},
        {"Math.Ceiling", {N(-2.5)}, -2},
        {"Math.Frac", {N(-1.25)}, 0.75},
        {"Math.Frac", {N(2.5)}, 0.5},
        {"Math.Mod", {N(-7), N(3)}, -1},
        {"Math.Mod", {N(7), N(-3)}, 1},
        {"Math.Mod", {N(5), N(0)}, NaN},
        {"Math.Round", {N(2.5)}, 2},
        {"Math.Round", {N(3.5)}, 4},
        {"Math.Round", {N(-2.5)}, -2},
        {"Math.Round", {N(0.125), N(2)}, 0.12},
        {"Math.Round", {N(1234.5678), N(-2)}, 1200},
        {"Math.Factorial", {N(0)}, 1},
        {"Math.Factorial", {N(5)}, 120},
        {"Math.Factorial", {N(3.5)}, NaN},
        {"Math.Factorial", {N(-1)}, NaN},
        {"Math.Factorial", {N(NaN)}, NaN},
        {"Math.Factorial", {N(171)}, Inf},
        {"Math.Factorial", {N(1e300)}, Inf}, // no long loop
        {"Math.DMStoR", {N(10), N(30)}, 10.5 * deg},
        {"Math.DMStoR", {N(-10), N(30)}, -9.5 * deg},
        {"Math.DMStoR", {N(1), N(0), N(3600)}, 2 * deg},
        {"Math.DtoR", {N(180)}, 3.141592653589793},
        {"Math.RtoD", {N(3.141592653589793)}, 180},
        {"Math.IsNaN", {S("abc")}, 1},
        {"Math.IsNaN", {S("12")}, 0},
        {"Math.IsNaN", {V("unset")}, 0}, // an unset plain name reads as the number 0
        {"Math.IsNaN", {std::make_shared<ObjectConstant>(std::make_shared<QvValue>())}, 1},
        {"Math.BitAnd", {N(12), N(10)}, 8},
        {"Math.BitOr", {N(12), N(10)}, 14},
        {"Math.BitXor", {N(12), N(10)}, 6},
        {"Math.BitAnd", {N(12.9), N(10.2)}, 8},
        {"Math.BitNot", {N(0)}, 18446744073709551616.0},
        // Negative numbers have their two's complement bits; NaN has none.
        {"Math.BitAnd", {N(-1), N(255)}, 255},
        {"Math.BitAnd", {N(-2.7), N(7)}, 6},
        {"Math.BitOr", {N(NaN), N(-5)}, 18446744073709551611.0},
        {"Math.BitNot", {N(-1)}, 0},
        {"Math.BitAnd", {N(-1e300), N(-1)}, 9223372036854775808.0},
        {"Math.BitOr", {N(1e30), N(0)}, 18446744073709551616.0},
        {"Math.Log", {N(8), N(2)}, 3},
        {"Math.Log", {N(8), N(1)}, NaN},
        {"Math.Log", {N(8), N(0)}, NaN},
        {"Math.Log", {N(1), N(0)}, 0},
        {"Math.Log", {N(std::exp(2.0))}, 2},
        {"Math.Log2", {N(1024)}, 10},
        {"Math.Log10", {N(0)}, -Inf},
        {"Math.Sqrt", {N(-1)}, NaN},
        {"Math.Max", {N(3), N(NaN), N(5)}, NaN},
        {"Math.Max", {N(3)}, 3},
        {"Math.Max", {N(3), N(9), N(5)}, 9},
        {"Math.Min", {N(3), N(-9), N(5)}, -9},
        {"Math.Pow", {N(2), N(10)}, 1024},
        {"Math.Pow", {N(NaN), N(0)}, 1},
        {"Math.Pow", {N(-8), N(1.0 / 3)}, NaN},
        {"Math.Sign", {N(-4)}, -1},
        {"Math.Sign", {N(0)}, 0},
        {"Math.Sign", {N(NaN)}, NaN},
        {"Math.Sigma", {N(0)}, 0.5},
        {"Math.Acos", {N(2)}, NaN},
        {"ATAN2", {N(1), N(0)}, 3.141592653589793 / 2},
        {"Math.Atan2", {N(0), N(-1)}, 3.141592653589793},
        {"Math.Cosh", {N(0)}, 1},
    };
    for (const Row& row : rows) {
        const double got = Run(row.name, row.args).AsDouble();
        // Names the failing call in full, since the rows share one check.
        const std::string where = Call(row.name, row.args)->ToString().toStdString();
        // NaN is unequal to itself, so an expected NaN needs its own test and can't go through
        // EXPECT_DOUBLE_EQ.
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(got)) << where << " gave " << got;
        else
            EXPECT_DOUBLE_EQ(got, row.expected) << where;
    }
    // Results of NaN or infinity are silent: no row may leave a line on the console.
    EXPECT_TRUE(h.console.Lines.isEmpty()) << h.console.Lines.join("|").toStdString();
}

TEST_F(MathFunctions, FactorialOfInfinityIsAnErrorValue)
{
    // A finite argument that overflows, such as 171, gives the number infinity; infinity as the
    // argument gives an error value instead.
    const QvValue v = Run("Math.Factorial", {N(Inf)});
    EXPECT_EQ(v.CurrentType(), QvValue::ValueType::IsError);
}

TEST_F(MathFunctions, PowNeedsTwoArguments)
{
    EXPECT_TRUE(std::isnan(Run("Math.Pow", {N(2)}).AsDouble()));
    EXPECT_EQ(h.console.Lines, QStringList{"Error: Math.Pow() must be called with 2 to 2 arguments"});
}

TEST_F(MathFunctions, RoundEvaluatesDigitsFirst)
{
    // Both arguments are calls to functions that note their tag when they run, which makes the
    // evaluation order visible.
    QStringList order;
    const auto tagged = [&order](const QString& tag, double value) {
        return MakeFunction(tag, {}, {Line("note", [&order, tag, value](QvRunContext& c) {
                                order << tag;
                                c.ReturnValue = std::make_shared<QvValue>(value);
                            })});
    };
    h.Context().Functions.insert("x", tagged("x", 2.25));
    h.Context().Functions.insert("d", tagged("d", 1));
    // 2.25 is exact in binary and lies halfway at one digit, so the tie goes to the even 2.2.
    EXPECT_DOUBLE_EQ(Run("Math.Round", {Call("x"), Call("d")}).AsDouble(), 2.2);
    EXPECT_EQ(order, (QStringList{"d", "x"}));
}

TEST_F(MathFunctions, RndSeedsRepeat)
{
    // A negative argument seeds the generator and returns its magnitude, so -7 gives 7. Seeding
    // takes no draw away: the next call is the first of the sequence.
    EXPECT_EQ(Run("RND", {N(-7)}).AsDouble(), 7);
    const double a1 = Run("RND", {}).AsDouble();
    // An argument of 1 draws the next number just as an empty list does, so a1 and a2 are two
    // steps of one sequence.
    const double a2 = Run("RND", {N(1)}).AsDouble();
    EXPECT_EQ(Run("RND", {N(-7)}).AsDouble(), 7);
    EXPECT_EQ(Run("RND", {}).AsDouble(), a1);
    EXPECT_EQ(h.Num(V("RND")), a2) << "the RND name draws from the same generator";
    EXPECT_EQ(Run("RND", {N(0)}).AsDouble(), 0);
    // NaN and -1e12 don't fit a 32-bit integer and both end at its lowest value. That value has no
    // positive counterpart in 32 bits, so the result stays negative.
    EXPECT_EQ(Run("RND", {N(NaN)}).AsDouble(), -2147483648.0);
    EXPECT_EQ(Run("RND", {N(-1e12)}).AsDouble(), -2147483648.0);
    // The range is half open: 0 may occur, 1 may not. The draws continue from the extreme seed
    // above.
    for (int i = 0; i < 1000; ++i) {
        const double r = Run("RND", {}).AsDouble();
        ASSERT_TRUE(r >= 0 && r < 1);
    }
}

TEST_F(MathFunctions, ApproxEqual)
{
    EXPECT_TRUE(DuDuzodMathFunctions::ApproxEqual(0, 0, 5));
    // Next to zero no relative tolerance helps: zero matches zero and not even 1e-300.
    EXPECT_FALSE(DuDuzodMathFunctions::ApproxEqual(0, 1e-300, 5));
    EXPECT_FALSE(DuDuzodMathFunctions::ApproxEqual(-1, 1, 5)) << "signs differ";
    // The two differ by one part in 100000, which is still accepted at 5.
    EXPECT_TRUE(DuDuzodMathFunctions::ApproxEqual(100000, 100001, 5));
    EXPECT_FALSE(DuDuzodMathFunctions::ApproxEqual(NaN, NaN, 5));
}

TEST_F(MathFunctions, FftRoundTripsWithoutTouchingItsArgument)
{
    // Ten values: eight samples and two slots of workspace.
    const std::vector<double> samples{1, 2, 3, 4, 0, -1, 0.5, 2, 99, 99};
    auto input = std::make_shared<QvValue>(IObjectValuePtr(std::make_shared<QvValueList>(samples)));
    h.Context().Set("x", input);
    const QvValue spectrum = Run("Math.Fft", {V("x")});
    ASSERT_TRUE(spectrum.IsArray());
    auto packed = spectrum.AsArray();
    // Eight real samples give the terms X0 to X4, five pairs of real and imaginary part, which
    // fill all ten slots.
    ASSERT_EQ(packed->Count(), 10);

    // X0 is the scaled sum; X4 (n/2) has no imaginary part.
    const double n = 8;
    // At X4 the factor of sample j is just 1 or -1 in turn, so that term is an alternating sum.
    // Here the sums are 11.5 and -2.5.
    double sum = 0, alternating = 0;
    for (int j = 0; j < 8; ++j) {
        sum += samples[j];
        alternating += (j % 2 ? -1 : 1) * samples[j];
    }
    // Term k has its real part in slot 2k and its imaginary part in slot 2k + 1.
    const auto at = [&packed](int i) { return packed->data().at(i)->AsDouble(); };
    // The forward transform divides by the square root of n, here 11.5 / 2.828, about 4.066.
    EXPECT_NEAR(at(0), sum / std::sqrt(n), 1e-5);
    EXPECT_NEAR(at(1), 0, 1e-5);
    EXPECT_NEAR(at(8), alternating / std::sqrt(n), 1e-5);
    EXPECT_NEAR(at(9), 0, 1e-5);
    // X1 by the definition.
    double re = 0, im = 0;
    for (int j = 0; j < 8; ++j) {
        re += samples[j] * std::cos(-2 * M_PI * j / n);
        im += samples[j] * std::sin(-2 * M_PI * j / n);
    }
    EXPECT_NEAR(at(2), re / std::sqrt(n), 1e-5);
    EXPECT_NEAR(at(3), im / std::sqrt(n), 1e-5);

    h.Context().Set("s", std::make_shared<QvValue>(spectrum));
    const QvValue back = Run("Math.InverseFft", {V("s")});
    auto restored = back.AsArray();
    ASSERT_TRUE(restored);
    // The two workspace slots are left out, as the inverse need not bring back the 99s.
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(restored->data().at(j)->AsDouble(), samples[j], 1e-5) << j;
    // Neither argument was overwritten.
    EXPECT_EQ(input->AsArray()->data().at(0)->AsDouble(), 1);
    // The spectrum was the argument of the inverse and must still hold its first term.
    EXPECT_NEAR(packed->data().at(0)->AsDouble(), sum / std::sqrt(n), 1e-5);
}

TEST_F(MathFunctions, FftOfOddCountAndTooShortLists)
{
    // n = 3: X0 and X1 fill 4 slots, the fifth is left as it was.
    const QvValue odd = Run("Math.Fft", {std::make_shared<ObjectConstant>(ListOf({1, 1, 1, 0, 7}))});
    ASSERT_TRUE(odd.IsArray());
    EXPECT_NEAR(odd.AsArray()->data().at(0)->AsDouble(), 3 / std::sqrt(3.0), 1e-5);
    EXPECT_EQ(odd.AsArray()->data().at(4)->AsDouble(), 7);

    // Two values are workspace alone and leave no sample to transform.
    const QvValue shortList = Run("Math.Fft", {std::make_shared<ObjectConstant>(ListOf({1, 2}))});
    EXPECT_EQ(shortList.CurrentType(), QvValue::ValueType::IsError);
}

TEST_F(MathFunctions, FftOfANonListEndsTheRun)
{
    h.Run({Let("y", Call("Math.Fft", {N(3)}))});
    // A wrong kind of argument stops the whole run, while a list that is too short only yields an
    // error value.
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::ErrorStop);
}

} // namespace
