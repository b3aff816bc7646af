#pragma once

#include "duduzod/interpreter/QvRunContext.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace DuDuzod {

class IExpression;
class NumericFunction;

// An expression made only of plain numbers, plain names, arithmetic and
// comparisons of them and built-ins of numbers, laid out as a flat list of
// steps over a stack of numbers: no virtual call, no value made. Its
// evaluation reads names and nothing else, so when a name turns out to hold
// something other than a number the caller may still evaluate the
// expression the usual way, with the same outcome as if the plan had not
// been tried.
class NumericPlan {
public:
    // The plan of expression, or null when it holds any other part (or is
    // a single name or number, which gains nothing).
    // A target name is looked up along with the names read (see Target).
    static std::unique_ptr<NumericPlan> For(IExpression* expression, const QString& target = QString());

    // The expression's number when every name read is unset or holds a
    // plain number, every element read is a list's cell holding one, and
    // the context has no GLOBAL names; else false.
    bool Run(QvRunContext& context, double& number);
    // After a Run that gave a number: the target's entry in the context's
    // own variables (as LocalEntry gives it), or null when it is unset.
    const QvValuePtr* Target() const { return entries.back(); }
    // The plan of an expression of numbers, the names in parameters,
    // operations and built-ins of numbers (no element), a single name or
    // number too; each name read is a parameter (the last of a name
    // given twice). Null for any other expression.
    static std::unique_ptr<NumericPlan> ForParameters(IExpression* expression, const QStringList& parameters);
    // The number of a ForParameters plan, with the parameters' numbers in arguments.
    double RunOn(const double* arguments);
    // Whether a run in context would look its names up again first: the
    // context, or its variables, changed since the last run.
    bool Stale(const QvRunContext& context) const
    {
        return entriesTable != context.Values.Serial() || entriesEpoch != context.Values.Epoch();
    }

private:
    enum class Code : quint8 {
        Add,
        Sub,
        Mul,
        Div,
        Pow,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Approx,
        NotApprox,
        And,
        Or,
        Unary,
        Binary,
        Element
    };
    // Where a step takes an operand from: a number of the plan, a name,
    // or the result of an earlier step (the top of the stack).
    enum class From : quint8 { Constant, Name, Stack };
    struct Operand {
        From Kind = From::Stack;
        union {
            double Value;
            int Name; // the index in names
        };
        Operand() : Value(0) {}
    };
    struct Step {
        Code Op = Code::Add;
        Operand A;
        Operand B;
        union {
            double (*Unary)(double);
            double (*Binary)(double, double);
            NumericFunction* Call; // an element read: the call it stands for
        };
        // An element read: the list's name, and whether B is a second index.
        int List = -1;
        bool Two = false;
        Step() : Unary(nullptr) {}
    };
    // A step as it runs: its operands and its result are places in one
    // array of numbers, which holds the names' numbers, the constants and
    // every step's result (see Lay).
    struct Laid {
        Code Op = Code::Add;
        bool Two = false;
        quint8 A = 0;
        quint8 B = 0;
        quint8 Out = 0;
        int List = -1;
        union {
            double (*Unary)(double);
            double (*Binary)(double, double);
            NumericFunction* Call;
        };
        Laid() : Unary(nullptr) {}
    };
    // The most numbers held at once, and the most parts of a plan: larger
    // expressions keep the usual evaluation.
    static constexpr int MaxDepth = 16;
    static constexpr int MaxParts = 64;
    // Lays out expression; its value is then where operand says.
    bool Add(IExpression* expression, Operand& operand);
    // Gives every operand and result its place, from the steps as Add
    // made them over a stack.
    // False when they are more than a plan holds.
    bool Lay();
    // The number in the cell an element step reads; false when the call is
    // not an element read after all or the cell holds anything else.
    [[gnu::always_inline]] bool Element(QvRunContext& context, const Laid& step, double i, double j,
                                        double& number) const;
    // The entries of the names, looked up again when the context or its
    // variables changed since the last run.
    void FindEntries(QvRunContext& context);
    // Binds each name read to its parameter, for RunOn; false when the plan
    // reads any other name or an element.
    bool BindParameters(const QStringList& parameters);
    // The steps over the places; context is only read by an element step.
    bool RunLaid(QvRunContext* context, double* places) const;
    // The steps of a plan with any other step.
    [[gnu::noinline]] bool RunSteps(QvRunContext* context, double* places) const;
    // A classic function of one number as a plain function.
    template <int Kind>
    static double Classic(double x);
    std::vector<Step> steps;
    std::vector<Laid> laid;
    // The places: first the names read as numbers (numberNames, indexes in
    // names), then the constants, then the results.
    std::vector<int> numberNames;
    std::vector<double> storedPlaces;
    int resultAt = 0;
    // Each part has a place, and a one-index element read a constant more.
    static constexpr int MaxPlaces = 2 * MaxParts;
    static_assert(MaxPlaces <= 255, "places are numbered in a byte");
    // The names read, each once, and the target last.
    struct Name {
        QString Text;
        QvNameRef Ref;
    };
    int NameIndex(const QString& text);
    std::vector<Name> names;
    std::vector<const QvValuePtr*> entries;
    // The entries of numberNames, in their order.
    std::vector<const QvValuePtr*> numberEntries;
    // Every step is one of the four operations or a comparison, run in line.
    bool inLine = false;
    // After BindParameters: the parameter of each name of numberNames.
    std::vector<int> parameterOf;
    quint64 entriesTable = 0;
    quint32 entriesEpoch = 0;
    int parts = 0;
    int depth = 0;
};

// The plan of one expression, made at its first use and kept while it
// gives numbers: a number through the plan, or false with nothing evaluated.
class KeptPlan {
public:
    bool Number(QvRunContext& context, IExpression* expression, double& number)
    {
        NumericPlan* const plan = For(expression);
        return plan && Ran(plan->Run(context, number));
    }
    // The plan of expression (see NumericPlan::For), made at the first ask
    // for that expression; null when it has none, or it was given up.
    NumericPlan* For(IExpression* expression)
    {
        if (planFor != expression) [[unlikely]]
            Make(expression, QString());
        return plan.get();
    }
    // The same for a line that writes target.
    NumericPlan* For(IExpression* expression, const QString& target)
    {
        if (planFor != expression) [[unlikely]]
            Make(expression, target);
        return plan.get();
    }
    // The plan made for expression last, without making one.
    NumericPlan* Made(const IExpression* expression) const { return planFor == expression ? plan.get() : nullptr; }
    // Whether expression was found to have no plan, or its plan was given up.
    bool NoneFor(const IExpression* expression) const { return planFor == expression && !plan; }
    // Tells whether a run of the plan gave a number: an expression whose
    // names keep holding texts or objects is left to the usual path.
    bool Ran(bool number)
    {
        if (number) [[likely]] {
            misses = 0;
            return true;
        }
        if (++misses >= 8)
            plan.reset();
        return false;
    }
    // The next ask makes the plan again (its target changed).
    void Forget() { planFor = nullptr; }

private:
    void Make(IExpression* expression, const QString& target)
    {
        planFor = expression;
        plan = NumericPlan::For(expression, target);
        misses = 0;
    }
    std::unique_ptr<NumericPlan> plan;
    const IExpression* planFor = nullptr;
    int misses = 0;
};

} // namespace DuDuzod
