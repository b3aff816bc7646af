#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/SharedNames.h"
#include "duduzod/values/QvValue.h"

#include <functional>
#include <memory>

namespace DuDuzod {

class DuDuzodProgram;
class QvGlobalConnections;
class QvFunctionRecord;

// A call by name: classic functions, the built-in table, user and object
// functions, dotted methods, a list's Get, in that order.
class NumericFunction : public IExpression {
public:
    explicit NumericFunction(const QString& function) : Function(SharedNames::Share(function)) {}
    ~NumericFunction() override;

    QvArgList ArgList;
    QString Function;

    QvValue EvalAsync(QvRunContext& context) override;
    // VAL: compiles the text as an assignment and runs it in context.
    static QvValue EvalAsync(QvRunContext& context, const QString& code);
    // Argument index evaluated, or NaN when there is none.
    QvValue Arg(QvRunContext& context, qsizetype index);
    QString ToString() const override;

    // The name of the variable VAL assigns to and then removes.
    static const QString ValVariable;
    // Compiles program text into a program (its statements and error lines)
    // whose context has the given connections; installed by the compiler.
    using ValCompiler =
        std::function<std::shared_ptr<DuDuzodProgram>(const QString& code, std::shared_ptr<QvGlobalConnections>)>;
    static ValCompiler Compiler;

private:
    enum class Classic { Unknown, None, Sqr, Val, Cos, Sin, Tan, Acs, Asn, Atn, Sgn, Ln, Exp, Abs, Int, Str, Len };
    Classic ClassicKind();
    bool CallMethod(QvRunContext& context, QvValue& Retval);

    QString resolvedFor_;
    Classic classic_ = Classic::Unknown;
    const QvFunctionRecord* record_ = nullptr;
    QvNameRef ref_;
    QString partsFor_;
    QStringList parts_;
};

} // namespace DuDuzod
