/*
 * Gives each calculator test an engine of its own, built only after the culture is pinned and
 * destroyed before the culture is reset, so the expected texts do not depend on the machine's
 * locale. Tests drive calc, compare numbers with SameValue and watch its signals with NameSpy.
 * LogText flushes the shared log before it reads the file, because lines may still sit in the
 * queue.
 */
#pragma once
// A fresh engine in a pinned culture, and the helpers the calculator tests share.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>

#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

namespace CalcTest {

using Ruvududor::SimpleCalculator;
using Ruvududor::platform::Culture;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();

// Equal, both NaN, or within a relative 1e-12.
inline bool SameValue(double expected, double actual)
{
    if (std::isnan(expected) || std::isnan(actual))
        return std::isnan(expected) && std::isnan(actual);
    // Catches equal infinities: their difference is NaN, which would fail the tolerance test.
    if (expected == actual)
        return true;
    return std::fabs(expected - actual) <= 1e-12 * std::max(std::fabs(expected), std::fabs(actual));
}

inline QString LogText()
{
    Ruvududor::CalculatorLog::FlushNow();
    QFile file(Ruvududor::CalculatorLog::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Records every PropertyChanged name.
struct NameSpy {
    explicit NameSpy(SimpleCalculator& calc)
    {
        // The connection ends with calc, not with the spy, and it captures this: do not copy a
        // spy, nor let calc emit after the spy is gone.
        QObject::connect(&calc, &SimpleCalculator::PropertyChanged, &calc,
                         [this](const QString& name) { names.append(name); });
    }
    QStringList names;
};

class CalculatorTest : public ::testing::Test {
protected:
    void SetUpCulture(const char* name)
    {
        Culture::SetCurrent(Culture::FromName(QString::fromLatin1(name)));
        calc = std::make_unique<SimpleCalculator>();
    }
    void SetUp() override { SetUpCulture("en-US"); }
    void TearDown() override
    {
        calc.reset();
        Culture::ResetCurrent();
    }
    std::unique_ptr<SimpleCalculator> calc;
};

} // namespace CalcTest
