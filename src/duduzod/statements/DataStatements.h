#pragma once
// Assignment, data and variable statements: LET, READ, RESTORE, DATA, RAND,
// IMPORT, REM, DIM, GLOBAL, DUMP, ASSERT and the expression statement.

#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/IDataStatement.h"
#include "duduzod/interpreter/NumericPlan.h"
#include "duduzod/core/IExpression.h"
#include "duduzod/core/IStatement.h"
#include "duduzod/values/QvValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace DuDuzod {

class DuDuzodProgram;
class IConsole;
class QvGlobalConnections;
class QvPackage;
class QvValueList;
class TestRunner;

class Let : public IStatement {
public:
    Let(const QString& variable, IExpressionPtr expression)
        : Variable(SharedNames::Share(variable)), Expression(std::move(expression))
    {}
    Let(const std::shared_ptr<VariableArrayValue>& variable, IExpressionPtr expression);

    QString Variable;
    IExpressionPtr Index1;
    IExpressionPtr Index2;
    IExpressionPtr Expression;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override;

private:
    // Whether Variable is a plain name, worked out once per name text.
    const QChar* classifiedFor = nullptr;
    bool plain = false;
    QvNameRef ref;
    // "t$ = t$ + a + b ...": the text grows in place by the other operands,
    // so a loop that builds a text takes linear time.
    bool AppendInPlace(QvRunContext& context)
    {
        if (!appendChecked) [[unlikely]]
            return TryAppend(context);
        return !appendParts.empty() && !NumberTarget(context) && TryAppend(context);
    }
    // TryAppend's first check, in line: in a context without GLOBAL names,
    // a target that holds no text has nothing appended to it.
    bool NumberTarget(QvRunContext& context)
    {
        if (context.HasGlobals())
            return false;
        const QvValuePtr* entry = context.LocalEntry(ref, Variable);
        return !entry || !*entry || (*entry)->CurrentType() != QvValue::ValueType::IsString;
    }
    bool TryAppend(QvRunContext& context);
    // Stores a whole value in the line's variable without an index: the
    // plain line's store, and the in-place append's when the text changed
    // while its operands ran.
    void StoreWhole(QvRunContext& context, QvValue value);
    // name(i[, j]) = value on a list of this context, at a place it has,
    // with whole-number indexes; false, with nothing done, for any other
    // write.
    bool WriteElement(QvRunContext& context, const QvValue& first, const QvValue* second, const QvValue& value);
    // The list a write at whole-number place i goes to directly, or null.
    QvValueList* ElementTarget(QvRunContext& context, int i);
    // name(i[, j]) = number: the indexes evaluated, the element written
    // and the last assignment set, as the general path does it.
    void NumberToElement(QvRunContext& context, double number);
    // The number this line wrote last, as the last assignment: reused while
    // nothing else holds it. It only ever holds a number, so it keeps no
    // text or object alive.
    QvValuePtr spare;
    // The indexes' numbers through their plans.
    KeptPlan index1Plan;
    KeptPlan index2Plan;
    bool appendChecked = false;
    // The operands after the target's own name, left to right.
    std::vector<InfixExpression*> appendParts;
    // The number of an expression of numbers and plain names through its
    // flat plan; false, with nothing evaluated, when there is none or a
    // name holds something else.
    bool PlannedNumber(QvRunContext& context, double& number);
    // The same through the plan made, written in place over a number
    // variable of this context; false, with nothing written, for any other
    // case.
    bool PlannedWrite(QvRunContext& context, NumericPlan& made);
    // The plan of the line's value; a line the plan was found not to fit
    // (such as one with a call of a FUNCTION) keeps having none.
    KeptPlan plan;
};

class Read : public IStatement {
public:
    explicit Read(const QList<std::shared_ptr<VariableValue>>& variables) : Variables(variables) {}
    QList<std::shared_ptr<VariableValue>> Variables;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("READ"); }
};

class Restore : public IStatement {
public:
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("RESTORE"); }
};

class Data : public IDataStatement {
public:
    explicit Data(const QvArgList& allData) : DataList(allData) {}
    QvArgList DataList;
    const QvArgList& DataItems() const override { return DataList; }
    QString ToString() const override { return QStringLiteral("DATA"); }
};

class Rand : public IStatement {
public:
    explicit Rand(IExpressionPtr value) : Value(std::move(value)) {}
    IExpressionPtr Value;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("RAND %1").arg(Value ? Value->ToString() : QString()); }
};

class Import : public IStatement {
public:
    Import(const QString& whatToImport, const QString& importLocation)
        : WhatToImport(whatToImport), ImportLocation(importLocation)
    {}
    QString WhatToImport;
    QString ImportLocation;
    // Finds and compiles the program through the run's own context.
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("IMPORT FUNCTIONS FROM ") + ImportLocation; }
};

class Rem : public IStatement {
public:
    enum class RemType { REM = 0, BLANKLINE = 1 };
    explicit Rem(const QString& remark) : Remark(remark) {}
    QString Remark;
    RemType RemarkType = RemType::REM;
    void RunAsync(QvRunContext&) override {}
    QString ToString() const override
    {
        return RemarkType == RemType::BLANKLINE ? QStringLiteral("REM BLANK LINE") : QStringLiteral("REM ") + Remark;
    }
};

class Dim : public IStatement {
public:
    Dim(const QString& variable, IExpressionPtr size1, IExpressionPtr size2)
        : Variable(variable), Size1(std::move(size1)), Size2(std::move(size2))
    {}
    QString Variable;
    IExpressionPtr Size1;
    IExpressionPtr Size2;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("DIM %1(%2)").arg(Variable, Size1 ? Size1->ToString() : QString());
    }
};

class Global : public IStatement {
public:
    explicit Global(const QStringList& variableNames) : variableNames(variableNames) {}
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("GLOBAL ") + variableNames.join(QStringLiteral(", ")); }

private:
    QStringList variableNames;
};

class Dump : public IStatement {
public:
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("DUMP"); }
};

class ExpressionEval : public IStatement {
public:
    explicit ExpressionEval(IExpressionPtr expression) : Expression(std::move(expression)) {}
    IExpressionPtr Expression;
    QvValuePtr Result;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("EVAL ") + (Expression ? Expression->ToString() : QString());
    }
};

class AssertExpression : public IStatement {
public:
    explicit AssertExpression(std::shared_ptr<InfixExpression> expression) : Expression(std::move(expression)) {}
    std::shared_ptr<InfixExpression> Expression;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("ASSERT ") + (Expression ? Expression->ToString() : QString());
    }
};

} // namespace DuDuzod
