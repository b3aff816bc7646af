#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod {

enum class ExpressionType { Number = 0, String = 1 };

// Constants evaluate to their stored value object itself, every time.
class NumericConstant : public IExpression {
public:
    explicit NumericConstant(double value) : Value(std::make_shared<QvValue>(value)) {}
    // "∞" is infinity, U+2212 and U+2013 read as "-", other text in the
    // user's culture; text that is no number is NaN.
    explicit NumericConstant(const QString& text);

    QvValuePtr Value;
    QvValue EvalAsync(QvRunContext&) override { return *Value; }
    bool EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full) override
    {
        if (Value->CurrentType() == QvValue::ValueType::IsDouble && !Value->ObjectValue) {
            number = Value->DoubleValue;
            return true;
        }
        return IExpression::EvalNumber(context, number, full);
    }
    double EvalDouble(QvRunContext& context) override
    {
        if (Value->CurrentType() == QvValue::ValueType::IsDouble)
            return Value->DoubleValue;
        return IExpression::EvalDouble(context);
    }
    QString ToString() const override { return Value->AsString(); }
    ExpressionType GetExpressionType() const { return ExpressionType::Number; }
};

class StringConstant : public IExpression {
public:
    explicit StringConstant(const QString& text) : Value(std::make_shared<QvValue>(text)) {}

    QvValuePtr Value;
    QvValue EvalAsync(QvRunContext&) override { return *Value; }
    QString ToString() const override { return Value->AsString(); }
    ExpressionType GetExpressionType() const { return ExpressionType::String; }
};

class ObjectConstant : public IExpression {
public:
    // A value becomes the constant's value itself; any other object is wrapped.
    explicit ObjectConstant(const IObjectValuePtr& object);
    explicit ObjectConstant(const QvValuePtr& value) : Value(value ? value : std::make_shared<QvValue>()) {}

    QvValuePtr Value;
    QvValue EvalAsync(QvRunContext&) override { return *Value; }
    QString ToString() const override { return Value->AsString(); }
    ExpressionType GetExpressionType() const { return ExpressionType::String; }
};

} // namespace DuDuzod
