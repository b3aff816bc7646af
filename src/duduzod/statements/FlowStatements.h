#pragma once
// The statements that steer the run: IF with its markers, GOTO, GOSUB,
// FOR and NEXT, FOREVER, CALL, RETURN, STOP and the FUNCTION line.

#include "duduzod/interpreter/Function.h"
#include "duduzod/interpreter/NumericPlan.h"
#include "duduzod/core/IExpression.h"
#include "duduzod/core/IStatement.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/SharedNames.h"
#include "duduzod/values/QvValue.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace DuDuzod {

class QvProgramRunContext;

class If : public IStatement {
public:
    enum class ParseState { Complete = 0, AddingIf = 1, AddingElse = 2 };

    If(IExpressionPtr expression, IStatementPtr ifstatement, IStatementPtr elsestatement);
    ~If() override;

    QString DebugName;
    ParseState CurrParseState = ParseState::AddingIf;
    IExpressionPtr Expression;
    QList<IStatementPtr> Statements;
    QList<IStatementPtr> ElseStatements;

    // While linking: ELSE and END IF switch state; other statements are
    // appended and their index in the branch is answered.
    int AddStatement(const IStatementPtr& statement);
    void RunAsync(QvRunContext& context) override;
    bool IsReturnShape(ReturnShape& shape) const override;
    // Runs one branch with the context's own PC indexing the branch. Any
    // transfer of control (GOTO, GOSUB, a NEXT back to an outer FOR, a
    // RETURN taken from the GOSUB stack) ends the list with the jump flag
    // raised; a GOSUB returns to the statement after the outermost IF.
    static void DoStatementsAsync(QvRunContext& context, const QList<IStatementPtr>& statements);
    QString ToString() const override { return QStringLiteral("IF () THEN "); }

private:
    // The condition's truth through its flat plan; false, with nothing
    // evaluated, when there is none or a name holds something else.
    bool PlannedTruth(QvRunContext& context, bool& truth);
    KeptPlan plan;
    unsigned staleRuns = 0;
};

class Else : public IStatement {
public:
    void RunAsync(QvRunContext&) override {}
    QString ToString() const override { return QStringLiteral("ELSE"); }
};

class EndIf : public IStatement {
public:
    void RunAsync(QvRunContext&) override {}
    QString ToString() const override { return QStringLiteral("END IF"); }
};

// The statement a jump's label names in a context's label table, kept with
// the table it was found in: a table shared with that one holds the same
// labels, as a shared table is copied before any change.
class JumpTarget {
public:
    const int* Find(const QHash<QString, int>& table, const QString& label)
    {
        if (!table.isEmpty() && table.isSharedWith(storedTable) && label.constData() == labelFor &&
            label.size() == labelSize) [[likely]]
            return &pc;
        const auto it = table.constFind(label);
        if (it == table.constEnd())
            return nullptr;
        storedTable = table;
        labelFor = label.constData();
        labelSize = label.size();
        pc = it.value();
        return &pc;
    }

private:
    QHash<QString, int> storedTable;
    const QChar* labelFor = nullptr;
    qsizetype labelSize = 0;
    int pc = 0;
};

class Goto : public IStatement {
public:
    explicit Goto(const QString& lineNumber) : LineNumber(lineNumber) {}
    QString LineNumber;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("GOTO ") + LineNumber; }

private:
    JumpTarget target;
};

class Gosub : public IStatement {
public:
    explicit Gosub(const QString& lineNumber) : LineNumber(lineNumber) {}
    QString LineNumber;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("GOSUB ") + LineNumber; }

private:
    JumpTarget target;
};

class For : public IStatement {
public:
    For(const QString& variable, IExpressionPtr from, IExpressionPtr to, IExpressionPtr step);

    QString Variable;
    IExpressionPtr From;
    IExpressionPtr To;
    IExpressionPtr Step;
    QvValue CurrValue;

    // Whether this loop runs in the given context (FOR reached from its NEXT).
    bool IsStarted(const QvRunContext& context) const
    {
        if (startedIn == &context && startedStamp == context.StartedLoopsStamp) [[likely]]
            return true;
        return FindStarted(context);
    }
    void ResetIsStarted(QvRunContext& context);
    // Steps the variable and answers whether the body runs again.
    [[gnu::always_inline]] bool UpdateVariableAsync(QvRunContext& context)
    {
        // The common loop: a number variable of this context, a number step
        // and limit; nothing runs between the read and the write.
        if (NumberStep() && classifiedFor == Variable.constData() && plain && !context.HasGlobals()) [[likely]] {
            if (entryTable != context.Values.Serial() || entryEpoch != context.Values.Epoch()) [[unlikely]]
                NoteEntry(context);
            if (entry && (*entry)->CurrentType() != QvValue::ValueType::IsObject) [[likely]] {
                const double current = stepNumber + (*entry)->AsDouble();
                CurrValue.SetAsDouble(current);
                (*entry)->SetAsDouble(current);
                // The limit is read after the write, as it may name the variable.
                double limit = limitNumber;
                if (!limitKnown && !Limit(context, limit))
                    return false;
                if (stepNumber > 0)
                    return limit >= current;
                if (stepNumber < 0)
                    return current >= limit;
                return false;
            }
        }
        return UpdateVariableOther(context);
    }
    void RunAsync(QvRunContext& context) override
    {
        // Reached again from its NEXT: the loop runs on, nothing to do.
        if (context.PCDelta != 1 && IsStarted(context)) [[likely]]
            return;
        Enter(context);
    }
    QString ToString() const override { return QStringLiteral("FOR ") + Variable; }

private:
    // The variable's entry when it is a plain name set in this context, else null.
    const QvValuePtr* PlainEntry(QvRunContext& context);
    bool UpdateVariableOther(QvRunContext& context);
    bool FindStarted(const QvRunContext& context) const;
    // Reached from above (or not running): the loop starts.
    void Enter(QvRunContext& context);
    // The variable's entry in the context's own variables (or null), noted
    // with the table and its epoch: valid while they stay the same.
    void NoteEntry(QvRunContext& context)
    {
        entry = context.LocalEntry(ref, Variable);
        entryTable = context.Values.Serial();
        entryEpoch = context.Values.Epoch();
    }
    const QvValuePtr* entry = nullptr;
    quint64 entryTable = 0;
    quint32 entryEpoch = 0;
    const QChar* classifiedFor = nullptr;
    bool plain = false;
    QvNameRef ref;
    // The context this loop was last found running in, and its stamp then.
    mutable const QvRunContext* startedIn = nullptr;
    mutable quint64 startedStamp = 0;
    // Whether the step is a plain number of the program text (then no code
    // runs while the variable steps), and the limit too; worked out once
    // per pair.
    bool NumberStep()
    {
        if (boundsStep != Step.get() || boundsTo != To.get()) [[unlikely]]
            ClassifyBounds();
        return stepKnown;
    }
    void ClassifyBounds();
    // The limit's number; false when it is an error value (the loop ends).
    bool Limit(QvRunContext& context, double& limit);
    const IExpression* boundsStep = nullptr;
    const IExpression* boundsTo = nullptr;
    bool stepKnown = false;
    bool limitKnown = false;
    double stepNumber = 0;
    double limitNumber = 0;
};

// The FOR a NEXT continues, and the statement list the FOR stands in.
struct ForData {
    std::shared_ptr<For> ForStatement;
    int ForPC = 0;
    const void* Owner = nullptr;
};

class Next : public IStatement {
public:
    explicit Next(const QString& variable) : Variable(SharedNames::Share(variable)) {}
    QString Variable;
    std::shared_ptr<DuDuzod::ForData> ForData;
    // The statement list this NEXT stands in; set while linking.
    const void* Owner = nullptr;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("NEXT ") + Variable; }
};

class Forever : public IStatement {
public:
    enum class ForeverType { Stop = 0, Wait = 1 };
    explicit Forever(ForeverType type) : CommandType(type) {}
    ForeverType CommandType;

    // A FOREVER STOP is kept by the run that asked for it until its
    // FOREVER WAIT ends or the run ends, so it never reaches another run.
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("FOREVER ") +
               (CommandType == ForeverType::Stop ? QStringLiteral("Stop") : QStringLiteral("Wait"));
    }
};

class Call : public IStatement {
public:
    explicit Call(IExpressionPtr expression) : Expression(std::move(expression)) {}
    IExpressionPtr Expression;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("CALL ") + (Expression ? Expression->ToString() : QString());
    }
};

// RETURN, and END (converted into a RETURN of its value).
class Return : public IStatement {
public:
    explicit Return(IExpressionPtr returnValue, bool isEnd = false) : ReturnValue(std::move(returnValue)), IsEnd(isEnd)
    {}
    ~Return() override;
    IExpressionPtr ReturnValue;
    // END: in the main program with no GOSUB pending it ends the run quietly.
    bool IsEnd = false;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("RETURN"); }
    bool IsReturnShape(ReturnShape& shape) const override;

private:
    // The value's number through a flat plan, as an assignment has it.
    KeptPlan valuePlan;
    // The context's return value becomes number.
    void SetNumber(QvRunContext& context, double number);
};

class Stop : public IStatement {
public:
    Stop(IExpressionPtr returnValue, bool isSilent) : IsSilent(isSilent), ReturnValue(std::move(returnValue)) {}
    bool IsSilent = false;
    IExpressionPtr ReturnValue;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("STOP"); }
};

// The FUNCTION line; the callable function is FunctionValue. Linking takes
// the line out of the statement lists, and one left in an IF branch does nothing.
class FunctionStatement : public IStatement {
public:
    FunctionStatement(const QString& name, const FunctionArglistDefine& arglist);
    std::shared_ptr<Function> FunctionValue;
    QString Name() const { return FunctionValue->Name; }
    // Every FOR of the body, reset before each call.
    QList<std::shared_ptr<For>> AllForStatements;
    void RunAsync(QvRunContext&) override {}
    QString ToString() const override { return QStringLiteral("FUNCTION"); }
};

} // namespace DuDuzod
