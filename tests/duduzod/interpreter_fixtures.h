/*
 * Supplies by hand what a compiled program would give the interpreter, so that tests can drive it
 * directly. Short helpers build expression nodes and statements, the statements wrapping lambdas
 * that work on the run context. A harness ties a program to its connections and to a console that
 * records output and replays queued input. A test first sets variables or registers objects, then
 * evaluates single expressions in the program's context or runs a list of lines, and reads the
 * outcome from values, counters and recorded lines.
 */
#pragma once
// Small hand-made statements, expressions, objects and a console for
// driving the interpreter without the compiler.

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/Function.h"
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/NumericFunction.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvColor.h"
#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"
#include "platform/NumberFormat.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <map>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace DuDuzod::Testing {

inline IExpressionPtr N(double v)
{
    return std::make_shared<NumericConstant>(v);
}
inline IExpressionPtr S(const QString& s)
{
    return std::make_shared<StringConstant>(s);
}
inline IExpressionPtr V(const QString& name)
{
    return std::make_shared<VariableValue>(name);
}
inline IExpressionPtr Op(IExpressionPtr l, const QString& op, IExpressionPtr r)
{
    return std::make_shared<InfixExpression>(std::move(l), op, std::move(r));
}
// Returns the concrete type so that a test can still reach the members of NumericFunction; it
// converts by itself where an expression is wanted.
inline std::shared_ptr<NumericFunction> Call(const QString& name, QvArgList args = {})
{
    auto f = std::make_shared<NumericFunction>(name);
    f->ArgList = std::move(args);
    return f;
}

// A console that records what it is asked.
class RecordingConsole : public IConsole {
public:
    QStringList Lines;
    // Keys and Answers are queues that a test fills beforehand; each request takes the first entry
    // off, so an entry is used once.
    QStringList Keys;
    QStringList Answers;
    QStringList Prompts;

    // Clearing keeps the recorded lines, so a test still sees what was printed before it.
    void ClsAsync(const QvColor&, const QvColor&, ClearType) override {}
    QString GetInputAsync(const Ruvududor::platform::CancellationToken&, const QString& prompt,
                          const QString& defaultValue) override
    {
        // The default is only logged. When no answer is queued the reply is an empty text, not the
        // default.
        Prompts.append(prompt + QStringLiteral("|") + defaultValue);
        return Answers.isEmpty() ? QString() : Answers.takeFirst();
    }
    void Console(const QString& str) override { Lines.append(str); }
    QString GetAt(int, int, int) override { return {}; }
    // The position is dropped, so placed text lands in Lines in printing order with the rest.
    void PrintAt(PrintSpaceType, const QString& str, int, int) override { Lines.append(str); }
    QString Inkeys() override { return Keys.isEmpty() ? QString() : Keys.takeFirst(); }
    QvColor GetBackground() override { return QvColor(0); }
    QvColor GetForeground() override { return QvColor(7); }
};

// A registered object with properties, methods and set-up counters.
class FakeObject : public IObjectValue, public IHaveFunctions {
public:
    explicit FakeObject(const QString& name) : name(name) {}
    // An entry may be a null pointer, which GetValue passes on as it is; this stands for a
    // property that gives no value.
    std::map<QString, QvValuePtr> Properties;
    std::map<QString, std::function<RunStatus(QvRunContext&, const QvArgList&, QvValue&)>> Methods;
    QHash<QString, IFunctionPtr> Functions;
    int Initialized = 0;
    int Completed = 0;
    QStringList Calls;
    bool ThrowOnComplete = false;

    QString PreferredName() const override { return name; }
    // A known name gives the stored pointer, so the caller shares the value with this object. An
    // unknown name gives a new error value instead of null.
    QvValuePtr GetValue(const QString& name) override
    {
        const auto it = Properties.find(name);
        if (it == Properties.end())
            return std::make_shared<QvValue>(QvValue::MakeError(QvValue::NO_SUCH_PROPERTY, "no " + name));
        return it->second;
    }
    // Puts a new QvValue in place, so a pointer fetched earlier keeps the old value.
    void SetValue(const QString& name, const QvValue& value) override
    {
        Properties[name] = std::make_shared<QvValue>(value);
    }
    QStringList GetNames() override { return {}; }
    void InitializeForRun() override { ++Initialized; }
    void RunComplete() override
    {
        // Counted before the throw, so a test can tell that the call took place even when it
        // failed.
        ++Completed;
        if (ThrowOnComplete)
            throw QvRunError("boom");
    }
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& args, QvValue& Retval) override
    {
        // Logged before the lookup, so Calls also holds the names of methods that do not exist.
        Calls.append(name);
        const auto it = Methods.find(name);
        if (it == Methods.end()) {
            QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
            return RunStatus::ErrorContinue;
        }
        return it->second(context, args, Retval);
    }
    QHash<QString, IFunctionPtr> GetFunctions() override { return Functions; }

private:
    QString name;
};

// Statements of the shape the later statement classes have.
class LambdaStatement : public IStatement {
public:
    LambdaStatement(QString text, std::function<void(QvRunContext&)> run) : text(std::move(text)), run(std::move(run))
    {}
    void RunAsync(QvRunContext& context) override { run(context); }
    QString ToString() const override { return text; }

private:
    QString text;
    std::function<void(QvRunContext&)> run;
};

// The statement keeps the lambda, so anything it captures by reference must outlive the last run
// of the line.
inline FullStatementPtr Line(const QString& text, std::function<void(QvRunContext&)> run, const QString& label = {})
{
    return std::make_shared<FullStatement>(label, std::make_shared<LambdaStatement>(text, std::move(run)));
}

// name = expression, storing a copy as LET does.
inline FullStatementPtr Let(const QString& name, IExpressionPtr e)
{
    return Line("LET " + name, [name, e](QvRunContext& c) {
        // Evaluated once and handed to both places below, so a function called in the expression
        // has its side effects only once.
        auto v = std::make_shared<QvValue>(e->EvalAsync(c));
        c.Set(name, v);
        c.LastAssignment = v;
    });
}

// RETURN expression inside a FUNCTION body.
inline FullStatementPtr Return(IExpressionPtr e)
{
    return Line("RETURN", [e](QvRunContext& c) {
        c.ReturnValue = std::make_shared<QvValue>(e->EvalAsync(c));
        // Goes back to the place saved last. With nothing saved the PC becomes -1, which is no
        // line index.
        c.PC = c.PCStack.isEmpty() ? -1 : c.PCStack.takeLast();
    });
}

// IF condition THEN GOTO index.
inline FullStatementPtr IfGoto(IExpressionPtr cond, int index)
{
    return Line("IF GOTO", [cond, index](QvRunContext& c) {
        if (cond->EvalAsync(c).AsDoubleToBoolean()) {
            // The PC and the flag are set together; a false condition touches neither, so the run
            // goes on as after a plain statement.
            c.PC = index;
            c.PCIsChanged = true;
        }
    });
}

// Throws when the line runs, not when it is built.
inline FullStatementPtr Fail(const QString& message)
{
    return Line("FAIL", [message](QvRunContext&) { throw QvRunError(message); });
}

// A user FUNCTION with a body of lines.
inline std::shared_ptr<Function> MakeFunction(const QString& name, const QStringList& args,
                                              QList<FullStatementPtr> body)
{
    auto f = std::make_shared<Function>(name);
    for (const auto& a : args)
        f->Args.AddArg(a);
    f->Statements = std::move(body);
    // The function is not registered here: the caller has to put it among a context's Functions
    // before a call can find it by name.
    return f;
}

// A program over its own connections and recording console.
struct Harness {
    // Members are destroyed in reverse order, so the program goes before the console and the
    // connections it uses.
    std::shared_ptr<QvGlobalConnections> connections = std::make_shared<QvGlobalConnections>();
    RecordingConsole console;
    std::shared_ptr<DuDuzodProgram> program;
    Harness()
    {
        // This is a plain pointer into this Harness, so a copy of the Harness would still write to
        // the first one's console.
        connections->DoConsole = &console;
        program = std::make_shared<DuDuzodProgram>(connections);
    }
    QvRunContext& Context() { return program->QvContext(); }
    void Run(QList<FullStatementPtr> lines, bool keep = false)
    {
        // Replaces the whole list, so a second Run does not add to the lines of the first.
        program->Statements = std::move(lines);
        program->RunAsync({}, keep);
    }
    // Works in the program's own context without a run, so variables set there are seen and
    // changes last until the next call.
    QvValue Eval(const IExpressionPtr& e) { return e->EvalAsync(Context()); }
    double Num(const IExpressionPtr& e) { return Eval(e).AsDouble(); }
    QString Text(const IExpressionPtr& e) { return Eval(e).AsString(); }
};

// Elements are read from 1 on: index 2 of ListOf({10, 20, 30}) gives 20.
inline QvValuePtr ListOf(std::initializer_list<double> values)
{
    auto list = std::make_shared<QvValueList>(std::vector<double>(values));
    return std::make_shared<QvValue>(IObjectValuePtr(list));
}

// Check for it with std::isnan, since an equality test with NaN is false even against itself.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();

// Number texts pinned to en-US for the test's length.
class EnUSTest : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    // The culture is a static setting and would otherwise stay in force for later tests.
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }
};

// A harness whose number texts are pinned to en-US for the test's length.
class EnUSHarnessTest : public EnUSTest {
protected:
    // Built before SetUp pins the culture, so values that depend on number texts belong in SetUp
    // or in the test body.
    Harness h;
};

} // namespace DuDuzod::Testing
