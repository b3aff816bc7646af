#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/PrintSpaceType.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/SharedNames.h"
#include "duduzod/values/QvValue.h"

#include <optional>
#include <vector>

namespace DuDuzod {

class NumericConstant;
class NumericFunction;
class VariableValue;

// Two operands and an operator: arithmetic, text, comparisons, AND/OR.
class InfixExpression : public IExpression {
public:
    // Minus and multiplication signs are normalised to "-" and "*".
    InfixExpression(IExpressionPtr left, const QString& op, IExpressionPtr right);
    // Long chains are deep trees: torn down without recursion.
    ~InfixExpression() override;

    IExpressionPtr Left;
    QString Op;
    IExpressionPtr Right;
    // An operand of the latest evaluation, or none; held apart so a node
    // that never keeps one stays small.
    class KeptOperand {
    public:
        bool has_value() const { return storedValue != nullptr; }
        explicit operator bool() const { return has_value(); }
        const QvValue& operator*() const { return *storedValue; }
        const QvValue* operator->() const { return storedValue.get(); }
        void reset() { storedValue.reset(); }
        KeptOperand& operator=(const QvValue& value)
        {
            if (storedValue)
                *storedValue = value;
            else
                storedValue = std::make_unique<QvValue>(value);
            return *this;
        }

    private:
        std::unique_ptr<QvValue> storedValue;
    };
    // Kept only when KeepOperands is set (ASSERT shows them).
    KeptOperand CalculatedLeft;
    KeptOperand CalculatedRight;
    bool KeepOperands = false;

    QvValue EvalAsync(QvRunContext& context) override;
    bool EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full) override;
    double EvalDouble(QvRunContext& context) override;
    QString ToString() const override;

private:
    friend class NumericPlan;
    enum class Kind { And, Or, Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge, Approx, NotApprox, Unknown };
    // The operation when the left operand is the number a: the arithmetic
    // in line, the rest apart.
    inline double WithNumber(QvRunContext& context, double a);
    double OtherWithNumber(QvRunContext& context, double a);
    Kind kind;
    // The operand nodes that are operations themselves, for the chain walks.
    InfixExpression* leftInfix = nullptr;
    InfixExpression* rightPower = nullptr;
    // Operands read without a virtual call when they are plain numbers.
    VariableValue* leftVariable = nullptr;
    NumericConstant* rightConstant = nullptr;
    VariableValue* rightVariable = nullptr;
    NumericFunction* rightCall = nullptr;
    inline double RightDouble(QvRunContext& context);
    // This node and the operations down its left operands, top first; built
    // at the first evaluation of a chain's top (the tree never changes).
    std::vector<InfixExpression*> leftSpine;

    // A chain's value (leftInfix set): true with the number when it is a
    // plain number, else false with the value in full; full may also hold
    // a plain number made on the way.
    bool ChainNumber(QvRunContext& context, double& number, std::optional<QvValue>& full);
    // EvalNumber for every case but one operation on a name that holds a number.
    bool OtherNumber(QvRunContext& context, double& number, std::optional<QvValue>& full);
    // This operation with its left operand's value: evaluates the right one.
    QvValue Apply(QvRunContext& context, const QvValue& left);
    QvValue Combine(QvRunContext& context, const QvValue& left, const QvValue& right);
    // Without the left chain: a power chain from the right, or one step.
    QvValue EvalNode(QvRunContext& context);
};

// A variable read: PI, RND, INKEY$, plain and dotted names.
class VariableValue : public IExpression {
public:
    explicit VariableValue(const QString& variableName) : VariableName(SharedNames::Share(variableName)) {}
    QString VariableName;
    QvValue EvalAsync(QvRunContext& context) override;
    bool EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full) override;
    double EvalDouble(QvRunContext& context) override;
    QString ToString() const override { return VariableName; }
    // The fast case of EvalNumber (strict) or EvalDouble: a plain name of
    // the context holding a number, or unset. False, with nothing read,
    // for anything else.
    bool LocalNumber(QvRunContext& context, double& number, bool strict)
    {
        if (!IsPlain() || context.HasGlobals())
            return false;
        const QvValuePtr* entry = context.LocalEntry(ref, VariableName);
        if (!entry) {
            number = 0;
            return true;
        }
        const QvValue& value = **entry;
        if (value.CurrentType() != QvValue::ValueType::IsDouble || (strict && value.ObjectValue))
            return false;
        number = value.DoubleValue;
        return true;
    }

private:
    friend class NumericPlan;
    bool IsPlain()
    {
        if (classifiedFor != VariableName.constData()) [[unlikely]]
            Classify();
        return plain;
    }
    void Classify();
    // Whether the name needs the full read (special or dotted), worked out
    // once per name text.
    const QChar* classifiedFor = nullptr;
    bool plain = false;
    // The name is "name.Count" (see ListCount).
    bool countOf = false;
    QvNameRef ref;
    // A name with a ".": its parts, and what follows its first ".".
    QStringList parts;
    QString member;
    QvNameRef firstRef;
    // "name.Count" of a list variable of this context, read without the walk
    // through objects; false, with nothing read, for anything else.
    bool ListCount(QvRunContext& context, double& number);
};

// An element of an array, list or text, or a property of a registered object.
class VariableArrayValue : public IExpression {
public:
    VariableArrayValue(const QString& variableName, IExpressionPtr index1, IExpressionPtr index2)
        : VariableName(variableName), Index1(std::move(index1)), Index2(std::move(index2))
    {}
    // name[ ... ]: one or two indexes; others write a create error.
    VariableArrayValue(const QString& variableName, const QvArgList& list);
    ~VariableArrayValue() override;

    QString VariableName;
    IExpressionPtr Index1;
    IExpressionPtr Index2;
    QvValue EvalAsync(QvRunContext& context) override;
    QString ToString() const override { return VariableName; }
};

// A prefix operator: "√" or "NOT".
class NumericSingleExpression : public IExpression {
public:
    NumericSingleExpression(const QString& op, IExpressionPtr right) : Op(op), Right(std::move(right)) {}
    ~NumericSingleExpression() override;
    QString Op;
    IExpressionPtr Right;
    QvValue EvalAsync(QvRunContext& context) override;
    QString ToString() const override;
};

// INPUT used as a value.
class NumericInput : public IExpression {
public:
    NumericInput(IExpressionPtr prompt, IExpressionPtr defaultValue)
        : Prompt(std::move(prompt)), DefaultValue(std::move(defaultValue))
    {}
    IExpressionPtr Prompt;
    IExpressionPtr DefaultValue;
    QvValue EvalAsync(QvRunContext& context) override;
    QString ToString() const override;
};

// One PRINT item: data only, the PRINT statement evaluates it.
class PrintExpression {
public:
    using PrintSpaceType = DuDuzod::PrintSpaceType;
    PrintExpression(PrintSpaceType type, IExpressionPtr row, IExpressionPtr col, IExpressionPtr value)
        : CurrSpaceType(type), Row(std::move(row)), Col(std::move(col)), Value(std::move(value))
    {}
    PrintSpaceType CurrSpaceType;
    IExpressionPtr Row;
    IExpressionPtr Col;
    IExpressionPtr Value;
};

} // namespace DuDuzod
