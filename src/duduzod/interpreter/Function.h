#pragma once

#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/core/IFunction.h"
#include "duduzod/interpreter/QvFunctionTable.h"
#include "duduzod/interpreter/QvRunContext.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace DuDuzod {

// The parameter names of a FUNCTION, in written order.
class FunctionArglistDefine {
public:
    QStringList ArgNames;
    void AddArg(const QString& name) { ArgNames.append(name); }
};

class NumericPlan;

// A user FUNCTION: its body runs in a context of its own for every call, so
// recursion and calls nested in arguments keep their own variables.
class Function : public IFunction {
public:
    explicit Function(const QString& name);
    ~Function() override;

    QString Name;
    FunctionArglistDefine Args;
    QList<FullStatementPtr> Statements;
    // Labels of the body and FUNCTIONs defined inside it, entered at compile time.
    QHash<QString, int> LineNumbers;
    QvFunctionTable Functions;

    QvValue EvalAsync(QvRunContext& context, const QvArgList& argList) override;
    // The same call: true with the number when it returns a plain number,
    // else false with the whole value in full.
    bool EvalNumber(QvRunContext& context, const QvArgList& argList, double& number, std::optional<QvValue>& full);

private:
    // The failure of a call past the depth or the stack a run allows.
    [[noreturn]] [[gnu::noinline]] void NestedTooDeeply(int depth) const;
    // Fails the call when it would pass them.
    void CheckDepth(const QvRunContext& context) const;
    // Arguments evaluated before the call took a context: the numbers of the
    // first Count, then the next one's whole value.
    struct Evaluated {
        const double* Numbers = nullptr;
        qsizetype Count = 0;
        std::optional<QvValue>* Whole = nullptr;
    };
    // The call in a context of its own, with the arguments evaluated
    // already (null for none; a formula call has checked the depth then).
    bool CallInContext(QvRunContext& context, const QvArgList& argList, double& number, std::optional<QvValue>& full,
                       Evaluated* evaluated);

    // A body of RETURNs and one-line IF ... THEN RETURNs of formulas of the
    // parameters' numbers runs over those numbers, without a call context.
    struct FormulaLine {
        const FullStatementPtr* Line = nullptr;
        const IStatementPtr* Then = nullptr; // the IF's RETURN
        std::unique_ptr<NumericPlan> Condition;
        std::unique_ptr<NumericPlan> Value;
    };
    enum class BodyShape : quint8 { Unknown, Formulas, Other };
    BodyShape shape = BodyShape::Unknown;
    std::vector<FormulaLine> formulas;
    void FindShape();
    // The first call: finds the body's shape, then calls as the shape says.
    [[gnu::noinline]] bool FirstCall(QvRunContext& context, const QvArgList& argList, double& number,
                                     std::optional<QvValue>& full);
    // The call of such a body: its arguments' numbers, then its lines.
    [[gnu::noinline]] bool CallFormulas(QvRunContext& context, const QvArgList& argList, double& number,
                                        std::optional<QvValue>& full);
    // The body's lines as the run loop would run them in a call context.
    bool RunFormulas(QvRunContext& context, const double* arguments, double& number, std::optional<QvValue>& full);

    // The parameters' name numbers in the run's name table.
    std::vector<QvNameRef> argRefs;
    // Tells this FUNCTION's parameters from any other's in a kept call context.
    const quint64 key = NextKey();
    static quint64 NextKey();
};

} // namespace DuDuzod
