// Statements per second through the run loop, on hand-built statement lists:
// a FOR-like loop summing i*i MOD 7 over 3,000,000 steps, and a loop that
// builds texts by concatenation. bench/loop.lua and bench/loop.py run the
// same loops so the figures can be compared on one machine.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/NumericFunction.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvValue.h"

using namespace DuDuzod;

namespace {

class Step : public IStatement {
public:
    explicit Step(std::function<void(QvRunContext&)> run) : run(std::move(run)) {}
    void RunAsync(QvRunContext& context) override { run(context); }
    QString ToString() const override { return QStringLiteral("step"); }

private:
    std::function<void(QvRunContext&)> run;
};

FullStatementPtr Line(std::function<void(QvRunContext&)> run)
{
    return std::make_shared<FullStatement>(QString(), std::make_shared<Step>(std::move(run)));
}

IExpressionPtr N(double v)
{
    return std::make_shared<NumericConstant>(v);
}
IExpressionPtr S(const QString& s)
{
    return std::make_shared<StringConstant>(s);
}
IExpressionPtr V(const QString& n)
{
    return std::make_shared<VariableValue>(n);
}
IExpressionPtr Op(IExpressionPtr l, const char* op, IExpressionPtr r)
{
    return std::make_shared<InfixExpression>(std::move(l), QString::fromUtf8(op), std::move(r));
}

// name = expression, as LET stores it.
FullStatementPtr Let(const QString& name, IExpressionPtr e)
{
    return Line([name, e](QvRunContext& c) { c.Set(name, std::make_shared<QvValue>(e->EvalAsync(c))); });
}

// NEXT name: adds one in place and goes back to target while name <= limit.
FullStatementPtr Next(const QString& name, double limit, int target)
{
    return Line([name, limit, target](QvRunContext& c) {
        const double next = c.GetValue(name, 0)->AsDouble() + 1;
        c.Set(name, next);
        if (next <= limit) {
            c.PC = target;
            c.PCIsChanged = true;
        }
    });
}

void Report(const char* what, DuDuzodProgram& program, double& checkValue, const QString& resultName)
{
    QElapsedTimer timer;
    timer.start();
    program.RunAsync({}, false);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const int statements = program.QvContext().ProgramRunContext->Tracing->CurrCount.NStatement;
    checkValue = program.QvContext().GetValue(resultName, 0)->AsDouble();
    std::printf("%-28s %10d statements  %7.3f s  %12.0f statements/s\n", what, statements, seconds,
                statements / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto connections = std::make_shared<QvGlobalConnections>();

    // sum = 0; FOR i = 1 TO 3000000: sum = sum + Math.Mod(i*i, 7): NEXT i
    DuDuzodProgram arithmetic(connections);
    auto mod = std::make_shared<NumericFunction>(QStringLiteral("Math.Mod"));
    mod->ArgList = {Op(V("i"), "*", V("i")), N(7)};
    arithmetic.Statements = {Let("sum", N(0)), Let("i", N(1)), Let("sum", Op(V("sum"), "+", mod)),
                             Next("i", 3000000, 2)};
    double sum = 0;
    Report("sum of i*i MOD 7", arithmetic, sum, QStringLiteral("sum"));
    std::printf("  sum = %.0f\n", sum);

    // s = "": FOR i = 1 TO 1000000: s = s + "x": IF LEN(s) >= 100 THEN s = "": NEXT i
    DuDuzodProgram text(connections);
    auto len = std::make_shared<NumericFunction>(QStringLiteral("LEN"));
    len->ArgList = {V("s")};
    const IExpressionPtr full = Op(len, ">=", N(100));
    const IExpressionPtr empty = S(QString());
    text.Statements = {Let("s", S(QString())), Let("i", N(1)), Let("s", Op(V("s"), "+", S(QStringLiteral("x")))),
                       Line([full, empty](QvRunContext& c) {
                           if (full->EvalAsync(c).AsDoubleToBoolean())
                               c.Set(QStringLiteral("s"), std::make_shared<QvValue>(empty->EvalAsync(c)));
                       }),
                       Next("i", 1000000, 2)};
    double last = 0;
    Report("text concatenation", text, last, QStringLiteral("i"));
    std::printf("  i = %.0f, length of s = %lld\n", last,
                static_cast<long long>(text.QvContext().GetValue(QStringLiteral("s"), 0)->AsString().size()));
    return 0;
}
