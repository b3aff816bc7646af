#pragma once

#include "duduzod/core/IExpression.h"

#include <QString>

namespace DuDuzod {

class QvRunContext;
class QvValue;

// The mathematical built-ins. Each evaluates its arguments left to right
// and sets Retval; failures that end the statement are thrown.
class DuDuzodMathFunctions {
public:
    using Args = const QvArgList&;

    // Relative difference of a and b below 10^-sigfig, with equal signs.
    static bool ApproxEqual(double a, double b, double sigfig);

    // The built-ins of one number by name ("Math.Abs"): argument 0, NaN
    // when absent, through the formula. Null for any other name.
    using Formula = double (*)(double);
    static Formula FindFormula(const QString& name);
    static bool FormulaAsync(Formula formula, QvRunContext& c, Args a, QvValue& r);

    static bool Atan2Async(QvRunContext& c, Args a, QvValue& r);
    static bool BitAndAsync(QvRunContext& c, Args a, QvValue& r);
    static bool BitNotAsync(QvRunContext& c, Args a, QvValue& r);
    static bool BitOrAsync(QvRunContext& c, Args a, QvValue& r);
    static bool BitXorAsync(QvRunContext& c, Args a, QvValue& r);
    static bool DMStoRAsync(QvRunContext& c, Args a, QvValue& r);
    static bool FactorialAsync(QvRunContext& c, Args a, QvValue& r);
    static bool FftAsync(QvRunContext& c, Args a, QvValue& r);
    static bool InverseFftAsync(QvRunContext& c, Args a, QvValue& r);
    static bool IsNaNAsync(QvRunContext& c, Args a, QvValue& r);
    static bool LogAsync(QvRunContext& c, Args a, QvValue& r);
    static bool MaxAsync(QvRunContext& c, Args a, QvValue& r);
    static bool MinAsync(QvRunContext& c, Args a, QvValue& r);
    static bool ModAsync(QvRunContext& c, Args a, QvValue& r);
    static bool PowAsync(QvRunContext& c, Args a, QvValue& r);
    static bool RndAsync(QvRunContext& c, Args a, QvValue& r);
    static bool RoundAsync(QvRunContext& c, Args a, QvValue& r);
    // The numbers the built-ins of the same names give.
    static double Atan2(QvRunContext& c, Args a);
    static double Mod(QvRunContext& c, Args a);
    static double Pow(QvRunContext& c, Args a);
    // The same of two numbers already evaluated.
    static double Atan2Of(double y, double x);
    static double ModOf(double x, double y);
    static double PowOf(double x, double y);

    // The logarithm of x to a base by the platform's rules.
    static double LogBase(double x, double base);
    // Double to unsigned 64 bits: fraction cut off, NaN 0, a negative number its
    // two's complement bits, saturating.
    static quint64 ToUInt64(double value);
};

// The text built-ins; each checks its own argument count too.
class DuDuzodStringFunctions {
public:
    using Args = const QvArgList&;

    // The most spaces SPC makes; more is an error value, not a memory hog.
    static constexpr double MaxSpc = 1000000;

    static bool CODEAsync(QvRunContext& c, Args a, QvValue& r);
    static bool CHRAsync(QvRunContext& c, Args a, QvValue& r);
    static bool LeftAsync(QvRunContext& c, Args a, QvValue& r);
    static bool RightAsync(QvRunContext& c, Args a, QvValue& r);
    static bool MidAsync(QvRunContext& c, Args a, QvValue& r);
    static bool SPCAsync(QvRunContext& c, Args a, QvValue& r);
    static bool POSAsync(QvRunContext& c, Args a, QvValue& r);
    static bool ReplaceAsync(QvRunContext& c, Args a, QvValue& r);
};

} // namespace DuDuzod
