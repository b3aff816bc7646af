#pragma once
// Small helpers shared by the value and list tests.
#include "duduzod/core/IExpression.h"
#include "duduzod/values/QvValue.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <memory>

namespace ValuesTest {

// An expression that answers a fixed value (or a variable's current value)
// and counts how often it was evaluated.
class CountingExpression : public DuDuzod::IExpression {
public:
    explicit CountingExpression(DuDuzod::QvValue value) : fixed(std::move(value)) {}
    explicit CountingExpression(DuDuzod::QvValuePtr variable) : variable(std::move(variable)) {}
    DuDuzod::QvValue EvalAsync(DuDuzod::QvRunContext&) override
    {
        ++evaluations;
        return variable ? *variable : fixed;
    }
    int evaluations = 0;

private:
    DuDuzod::QvValue fixed;
    DuDuzod::QvValuePtr variable;
};

inline std::shared_ptr<CountingExpression> Expr(const DuDuzod::QvValue& value)
{
    return std::make_shared<CountingExpression>(value);
}
inline std::shared_ptr<CountingExpression> Expr(double value)
{
    return Expr(DuDuzod::QvValue(value));
}
inline std::shared_ptr<CountingExpression> Expr(int value)
{
    return Expr(DuDuzod::QvValue(double(value)));
}
inline std::shared_ptr<CountingExpression> Expr(const char* text)
{
    return Expr(DuDuzod::QvValue(text));
}

// Pins the user's culture for one test.
class CultureScope {
public:
    explicit CultureScope(const QString& name)
    {
        Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::FromName(name));
    }
    ~CultureScope() { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
};

} // namespace ValuesTest
