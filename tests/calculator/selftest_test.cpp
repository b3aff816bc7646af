// The engine's key-sequence vectors, written out here independently of the
// engine's own copy, plus the verdict the engine leaves on its message line.
#include "CalculatorFixture.h"

using namespace CalcTest;

namespace {

// A key sequence, the number it must leave and the error allowed. Whole, Op and Fn build these
// from short arguments, Vectors lists them, and the first test plays the list on one calculator.
// Expected NaN and infinities ignore the tolerance.
struct Vector {
    QString sequence;
    double expected;
    double tolerance;
};

// Takes the sequence as written, so the caller supplies the leading aC and, where the pending
// operation must be carried out, the closing f=.
Vector Whole(const char* seq, double e, double tol = 1e-6)
{
    return {QString::fromUtf8(seq), e, tol};
}
// The placeholders are filled as left operand, operator, right operand, although the operator is
// the first parameter. Op("mod", "n10", "n4", 2) gives aC|n10|pmod|n4|f=. The operands carry their
// own n or c prefix, which lets a row pass constants such as cNaN.
Vector Op(const char* op, const char* l, const char* r, double e)
{
    return {QStringLiteral("aC|%1|p%2|%3|f=").arg(QString::fromUtf8(l), QString::fromUtf8(op), QString::fromUtf8(r)), e,
            1e-6};
}
// Applies a one-operand function to a number just entered, with no f= afterwards, so the value
// checked is the function's own result. A leading + on the operand is a marker for this helper and
// no key: it puts a pending 2 + in front. Fn("alog10", "+n0", 1) gives aC|n2|p+|n0|oalog10 and
// expects 1, not 3, since the addition is still waiting.
Vector Fn(const char* fn, const char* operand, double e, double tol = 1e-6)
{
    QString o = QString::fromUtf8(operand);
    QString pre = o.startsWith('+') ? QStringLiteral("n2|p+|") : QString();
    // The marker must go before the text is joined, or the + would end up inside the operand's
    // key.
    if (o.startsWith('+'))
        o.remove(0, 1);
    return {QStringLiteral("aC|") + pre + o + QStringLiteral("|o") + QString::fromUtf8(fn), e, tol};
}

// The angle rows assume degrees, and the list relies on that being the calculator's setting, as no
// row selects it.
QList<Vector> Vectors()
{
    // Eleven digits are enough here, because the default tolerance of 1e-6 is far wider than the
    // rounding.
    const double s45 = 0.70710678118;
    // Operators work from left to right without precedence: 2 + 3 * 4 is 20. A repeated f= applies
    // the last operation again, so 5 - 1 gives 4 and then 3. A percentage refers to the running
    // total: 72 - 20% is 57.6, and + 5% adds 2.88 for 60.48. Both mod and frac follow the floor,
    // so -10 mod 4 is 2 and the fraction of -10.8 is 0.2. Halves round to the even neighbour: 10.5
    // gives 10, 11.5 gives 12. The tangent of 90 degrees is huge but finite and needs the wider
    // tolerance.
    QList<Vector> v = {
        Whole("aC|p-|n12|p/|n4|f=", -3),
        Whole("aC|p-|n12|p/|p-|n4|f=", 3),
        Whole("aC|n2|p+|n3|p*|n4|f=", 20),
        Whole("aC", 0),
        Whole("aC|n1", 1),
        Whole("aC|n1|aC", 0),
        Whole("aC|n5|p-|n1|f=", 4),
        Whole("aC|n5|p-|n1|f=|f=", 3),
        Whole("aC|n5|p-|n1|f=|f=|p/|n2|f=", 1.5),
        Whole("aC|n.55|ox**2", 0.3025),
        Whole("aC|a(|n50|px**y|n3|a)|f=", 125000),
        Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|f=", 37812.5),
        Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|p/|a(|n24|p*|n14.2|ox**2|a)|f=", 7.813533194471998),
        Whole("aC|n.55|ox**2|p*|a(|n50|px**y|n3|a)|p/|a(|n24|p*|n14.2|ox**2|a)|f=", 7.813533194471998),
        Whole("aC|n7|p-|n2|p-|n1|f=", 4),
        Whole("aC|n25|p/|p-|n5|f=", -5),
        Whole("aC|n72|p-|n20|o%|p+|n5|o%|f=", 60.48),
        Whole("aC|n20|o%", 0.2),
        Whole("aC|n5|p-|n1|f=|n7|p+|n8|f=", 15),
        Whole("aC|n2|p+|n4|f=", 6),
        Whole("aC|n2|p-|n4|f=", -2),
        Whole("aC|n2|p*|n4|f=", 8),
        Whole("aC|n2|p/|n4|f=", 0.5),
        Whole("aC|n2|p+|n3|p*|n4|f=", 20),
        // x**y
        Op("x**y", "n10", "n3", 1000),
        Op("x**y", "n-10", "n3", -1000),
        Op("x**y", "n10", "n-3", 0.001),
        Op("x**y", "n-10", "n-3", -0.001),
        Op("x**y", "n10", "n3", 1000),
        Op("x**y", "n0", "n3", 0),
        Op("x**y", "n10", "n0", 1),
        Op("x**y", "n0", "n0", 1),
        Op("x**y", "n10", "n3", 1000),
        Op("x**y", "cNaN", "n3", NaN),
        Op("x**y", "n10", "cNaN", NaN),
        Op("x**y", "cNaN", "cNaN", NaN),
        Op("x**y", "n10", "n3", 1000),
        Op("x**y", "c∞", "n3", Inf),
        Op("x**y", "n10", "c∞", Inf),
        Op("x**y", "c∞", "c∞", Inf),
        Op("x**y", "n10", "n3", 1000),
        Op("x**y", "c-∞", "n3", -Inf),
        Op("x**y", "n10", "c-∞", 0),
        Op("x**y", "c-∞", "c-∞", 0),
        // y√x
        Op("y√x", "n1000", "n3", 10),
        Op("y√x", "n-1000", "n3", -10),
        Op("y√x", "n0.0010", "n-3", 10),
        Op("y√x", "n-0.001", "n-3", -10),
        Op("y√x", "n1000", "n3", 10),
        Op("y√x", "n0", "n3", 0),
        Op("y√x", "n1.0", "n0", 1),
        Op("y√x", "n1", "n0", 1),
        Op("y√x", "n1000", "n3", 10),
        Op("y√x", "cNaN", "n3", NaN),
        Op("y√x", "n10", "cNaN", NaN),
        Op("y√x", "cNaN", "cNaN", NaN),
        Op("y√x", "n1000", "n3", 10),
        Op("y√x", "c∞", "n3", Inf),
        Op("y√x", "n10", "c∞", 1),
        Op("y√x", "c∞", "c∞", 1),
        Op("y√x", "n1000", "n3", 10),
        Op("y√x", "c-∞", "n3", -Inf),
        Op("y√x", "n10", "c-∞", 1),
        Op("y√x", "c-∞", "c-∞", 1),
        // trigonometry in degrees
        Fn("sin", "n45", s45),
        Fn("sin", "n-45", -s45),
        Fn("sin", "n0", 0),
        Fn("sin", "n90", 1),
        Fn("sin", "cNaN", NaN),
        Fn("sin", "c∞", NaN),
        Fn("sin", "c-∞", NaN),
        Fn("cos", "n45", s45),
        Fn("cos", "n-45", s45),
        Fn("cos", "n0", 1),
        Fn("cos", "n90", 0),
        Fn("cos", "cNaN", NaN),
        Fn("cos", "c∞", NaN),
        Fn("cos", "c-∞", NaN),
        Fn("tan", "n45", 1),
        Fn("tan", "n-45", -1),
        Fn("tan", "n0", 0),
        Fn("tan", "n90", 1.6331778728383844e16, 0.0001),
        Fn("tan", "cNaN", NaN),
        Fn("tan", "c∞", NaN),
        Fn("tan", "c-∞", NaN),
        // roots, angle conversion, mod
        Fn("√", "n10", 3.1622776601683795),
        Fn("√", "n0", 0),
        Fn("√", "n-2", NaN),
        Fn("√", "cNaN", NaN),
        Fn("√", "c∞", Inf),
        Fn("√", "c-∞", NaN),
        Fn("3√", "n27", 3),
        Fn("3√", "n0", 0),
        Fn("3√", "n-8", -2),
        Fn("3√", "cNaN", NaN),
        Fn("3√", "c∞", Inf),
        Fn("3√", "c-∞", -Inf),
        Fn("d→r", "n135", 2.356194490192345),
        Fn("d→r", "n0", 0),
        Fn("d→r", "n-90", -1.5707963267948966),
        Fn("d→r", "cNaN", NaN),
        Fn("d→r", "c∞", Inf),
        Fn("d→r", "c-∞", -Inf),
        Op("mod", "n10", "n4", 2),
        Op("mod", "n-10", "n4", 2),
        // rounding family
        Fn("abs", "n10", 10),
        Fn("abs", "n-10", 10),
        Fn("abs", "c∞", Inf),
        Fn("abs", "c-∞", Inf),
        Fn("abs", "cNaN", NaN),
        Fn("floor", "n10.8", 10),
        Fn("floor", "n-10.8", -11),
        Fn("floor", "c∞", Inf),
        Fn("floor", "c-∞", -Inf),
        Fn("floor", "cNaN", NaN),
        Fn("integer", "n10.8", 10),
        Fn("integer", "n-10.8", -10),
        Fn("integer", "c∞", Inf),
        Fn("integer", "c-∞", -Inf),
        Fn("integer", "cNaN", NaN),
        Fn("remainder", "n10.8", 0.8),
        Fn("remainder", "n-10.8", 0.2),
        Fn("remainder", "c∞", NaN),
        Fn("remainder", "c-∞", NaN),
        Fn("remainder", "cNaN", NaN),
        Fn("frac", "n10.8", 0.8),
        Fn("frac", "n-10.8", 0.2),
        Fn("frac", "c∞", NaN),
        Fn("frac", "c-∞", NaN),
        Fn("frac", "cNaN", NaN),
        Fn("ceil", "n10.8", 11),
        Fn("ceil", "n-10.8", -10),
        Fn("ceil", "c∞", Inf),
        Fn("ceil", "c-∞", -Inf),
        Fn("ceil", "cNaN", NaN),
        Fn("round", "n10.8", 11),
        Fn("round", "n10.4", 10),
        Fn("round", "n10.5", 10),
        Fn("round", "n11.5", 12),
        Fn("round", "n-10.8", -11),
        Fn("round", "c∞", Inf),
        Fn("round", "c-∞", -Inf),
        Fn("round", "cNaN", NaN),
        // logarithms and powers
        Fn("log10", "n1", 0),
        Fn("log10", "n10", 1),
        Fn("log10", "n100", 2),
        Fn("log10", "+n0", -Inf),
        Fn("log10", "+n-10", NaN),
        Fn("log10", "+c∞", Inf),
        Fn("log10", "+c-∞", NaN),
        Fn("log10", "+cNaN", NaN),
        Fn("log2", "n1", 0),
        Fn("log2", "n2", 1),
        Fn("log2", "n1024", 10),
        Fn("log2", "+n0", -Inf),
        Fn("log2", "+n-10", NaN),
        Fn("log2", "+c∞", Inf),
        Fn("log2", "+c-∞", NaN),
        Fn("log2", "+cNaN", NaN),
        Fn("alog10", "n1", 10),
        Fn("alog10", "n10", 1e10),
        Fn("alog10", "+n0", 1),
        Fn("alog10", "+n-2", 0.01),
        Fn("alog10", "+c∞", Inf),
        Fn("alog10", "+c-∞", 0),
        Fn("alog10", "+cNaN", NaN),
        Fn("alog2", "n1", 2),
        Fn("alog2", "n10", 1024),
        Fn("alog2", "+n0", 1),
        Fn("alog2", "+n-2", 0.25),
        Fn("alog2", "+c∞", Inf),
        Fn("alog2", "+c-∞", 0),
        Fn("alog2", "+cNaN", NaN),
        // factorial: 0! is 1
        Fn("x!", "n1", 1),
        Fn("x!", "n2", 2),
        Fn("x!", "n4", 24),
        Fn("x!", "n8", 40320),
        Fn("x!", "n10", 3628800),
        Fn("x!", "n18", 6402373705728000.0),
        Fn("x!", "n20", 2.43290200817664e18),
        Fn("x!", "n30", 2.6525285981219103e32),
        Fn("x!", "n40", 8.159152832478977e47),
        Fn("x!", "n50", 3.0414093201713376e64),
        Fn("x!", "n60", 8.320987112741392e81),
        Fn("x!", "n2000", Inf),
        Fn("x!", "n0", 1),
        Fn("x!", "n4.45", 24),
        Fn("x!", "n-4", NaN),
        Whole("aC|n1|n2|n3", 123),
        Fn("RandN", "n1", 1),
        Fn("RandN", "+n0", NaN),
        Fn("RandN", "+n-10", NaN),
        Fn("RandN", "+c∞", Inf),
        Fn("RandN", "+c-∞", NaN),
        Fn("RandN", "+cNaN", NaN),
        // parentheses and leading minus
        Whole("aC|a(|n1|p+|n2|a)", 3),
        Whole("aC|n4|p*|a(|n1|p+|n2|a)", 3),
        Whole("aC|n4|p*|a(|n1|p+|n2|a)|f=", 12),
        Whole("aC|a(|n1|p+|n2|aC|a)", 0),
        Whole("aC|a(|n5|p*|n9|a)|otan", 1),
        Whole("aC|n12|p*|a(|a(|n5|p*|n9|a)|otan|a)|f=", 12),
        Whole("aC|n4|p*|a(|a(|n2|p*|n3|a)|a)|f=", 24),
        Whole("aC|n12|p/|p-|n4|f=", -3),
        Whole("aC|n12|p/|p-|p-|n4|f=", 3),
        Whole("aC|n12|p/|p-|p-|p-|n4|f=", -3),
        Whole("aC|n12|p/|p-|a(|n4|a)|f=", -3),
        Whole("aC|n12|p/|p-|a(|n6|p-|n2|a)|f=", -3),
        Whole("aC|n12|p/|p-|a(|n1|p-|p-|n3|a)|f=", -3),
        Whole("aC|n12|p/|a(|n1|p-|p-|n3|a)|f=", 3),
        Whole("aC|p-|n12|p/|n4|f=", -3),
        Whole("aC|p-|n12|p/|p-|n4|f=", 3),
    };
    // In the last rows a minus pressed where an operand is due is a sign, and signs accumulate: 12
    // / - - 4 is 3, with a third minus -3. It applies to a parenthesis as well. Closing a
    // parenthesis shows only its own value, so 4 * (1 + 2) reads 3 until f= makes it 12.
    return v;
}

} // namespace

TEST_F(CalculatorTest, SelfTestVectorsAllPass)
{
    const QList<Vector> vectors = Vectors();
    // Guards against rows lost by accident. Repeated rows count too, so adding or removing one
    // means changing this number.
    ASSERT_EQ(vectors.size(), 211);
    for (const Vector& v : vectors) {
        // The calculator is not rebuilt between rows; the aC at the start of each sequence
        // separates it from the one before.
        calc->DoButton(v.sequence);
        const double a = calc->ResultDouble();
        bool pass;
        // NaN and infinity need their own branches, because a difference involving them is NaN or
        // infinite and says nothing about a match. The infinity branch compares exactly, so the
        // sign counts.
        if (std::isnan(v.expected))
            pass = std::isnan(a);
        else if (std::isinf(v.expected))
            pass = a == v.expected;
        else {
            // relative error from 1e-7 upwards, absolute below
            const double err =
                std::fabs(a) >= 1e-7 ? std::fabs(v.expected - a) / std::fabs(a) : std::fabs(v.expected - a);
            // The relative error is measured against the actual value, not the expected one. Near
            // zero that would mislead: if the cosine of 90 degrees came out as 6e-17 instead of 0,
            // the relative error would be 1, but the absolute one passes. An actual NaN or
            // infinity against a finite expectation makes the error NaN, and NaN <= tolerance is
            // false, so the row fails.
            pass = a == v.expected || err <= v.tolerance;
        }
        EXPECT_TRUE(pass) << v.sequence.toStdString() << " expected " << v.expected << " actual " << a;
    }
}

TEST_F(CalculatorTest, ConstructionLeavesPassVerdictAndCleanState)
{
    // The constructor runs the engine's self-test, so a new calculator already carries a verdict
    // although no key was pressed here.
    EXPECT_EQ(calc->ErrorMessage(), "System test: pass");
    EXPECT_EQ(calc->ErrorOpacity(), 1.0);
    // The self-test presses keys on this same object, so value, text and last action must be back
    // at their starting state afterwards.
    EXPECT_EQ(calc->ResultDouble(), 0.0);
    EXPECT_EQ(calc->ResultString(), "0");
    EXPECT_EQ(calc->LastAction(), SimpleCalculator::Actions::None);
    EXPECT_EQ(calc->keyPressData().size(), 20); // the test's last records
    // Comes last because it plays the vectors again, which would disturb the state checked above.
    // It returns the number of failures and can be repeated on the same object.
    EXPECT_EQ(calc->Test(), 0);
}

TEST_F(CalculatorTest, FailingVectorsAreCountedLoggedAndReported)
{
    // TestSequence returns the number of failures it found, here 1 since 2 + 2 is 4 and not 5.
    EXPECT_EQ(calc->TestSequence("aC|n2|p+|n2|f=", 5, 1e-6), 1);
    // The log entry names the sequence, the expected and the actual value, and ends in CR LF
    // whatever the platform.
    EXPECT_TRUE(LogText().contains("Test: SimpleCalculator: sequence aC|n2|p+|n2|f= expected 5 actual 4\r\n"));
    // The opposite mismatch: NaN is expected and an ordinary number arrives.
    EXPECT_EQ(calc->TestSequence("aC|n2|p+|n2|f=", NaN, 1e-6), 1);
    EXPECT_EQ(calc->TestSequence("aC|cNaN", 1, 1e-6), 1); // a NaN error never passes
    EXPECT_EQ(calc->TestSequence("aC|c∞", 1, 1e-6), 1);
    // Infinities of opposite sign do not match.
    EXPECT_EQ(calc->TestSequence("aC|c-∞", Inf, 1e-6), 1);

    // Radians break the degree-based rows; the verdict carries the count.
    calc->SetStringTrigUnits("Radians");
    // Test keeps the angle unit it finds. With radians the sine of 45 is about 0.85 instead of
    // 0.707.
    const int failures = calc->Test();
    EXPECT_GT(failures, 0);
    // The count itself is not fixed, as it depends on the engine's list; what must hold is that
    // the message and the return value agree.
    EXPECT_EQ(calc->ErrorMessage(), QStringLiteral("System test: FAIL: %1 errors").arg(failures));
}

TEST_F(CalculatorTest, EngineeringSelfTest)
{
    EXPECT_EQ(SimpleCalculator::TestDoubleToEngineering(), 0);
    // A single comparison gives 0 when the text matches exactly and 1 when it does not. The same
    // number written without an exponent is therefore a failure, even though its value is right.
    EXPECT_EQ(SimpleCalculator::TestDoubleToEngineeringOne(1000, "1.0000e3"), 0);
    EXPECT_EQ(SimpleCalculator::TestDoubleToEngineeringOne(1000, "1000.0000"), 1);
}

TEST(CalculatorCulture, SelfTestPassesInGermanTooButEngineeringTextsDiffer)
{
    // This test has no fixture, so it sets the culture before building the calculator and restores
    // it itself. The inner block ends the calculator's life while German is still current.
    Culture::SetCurrent(Culture::DeDE());
    {
        SimpleCalculator calc;
        EXPECT_EQ(calc.ErrorMessage(), "System test: pass");
    }
    // Every row with a decimal separator differs; NaN and the infinities do not.
    EXPECT_EQ(SimpleCalculator::TestDoubleToEngineering(), 19);
    Culture::ResetCurrent();
}
