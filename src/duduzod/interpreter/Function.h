#pragma once

#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/core/IFunction.h"
#include "duduzod/interpreter/QvFunctionTable.h"
#include "duduzod/interpreter/QvRunContext.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

namespace DuDuzod {

// The parameter names of a FUNCTION, in written order.
class FunctionArglistDefine {
public:
    QStringList ArgNames;
    void AddArg(const QString& name) { ArgNames.append(name); }
};

// A user FUNCTION: its body runs in a context of its own for every call, so
// recursion and calls nested in arguments keep their own variables.
class Function : public IFunction {
public:
    explicit Function(const QString& name) : Name(name) {}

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
    // The parameters' name numbers in the run's name table.
    std::vector<QvNameRef> argRefs;
    // Tells this FUNCTION's parameters from any other's in a kept call context.
    const quint64 key = NextKey();
    static quint64 NextKey();
};

} // namespace DuDuzod
