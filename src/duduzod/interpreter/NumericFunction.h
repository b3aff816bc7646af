#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/SharedNames.h"
#include "duduzod/values/QvValue.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace DuDuzod {

class DuDuzodProgram;
class Function;
class QvGlobalConnections;
class QvFunctionRecord;
class QvValueList;
class VariableValue;

// A call by name: classic functions, the built-in table, user and object
// functions, dotted methods, a list's Get, in that order.
class NumericFunction : public IExpression {
public:
    explicit NumericFunction(const QString& function) : Function(SharedNames::Share(function)) {}
    ~NumericFunction() override;

    QvArgList ArgList;
    QString Function;

    QvValue EvalAsync(QvRunContext& context) override;
    bool EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full) override;
    double EvalDouble(QvRunContext& context) override { return DirectDouble(context); }
    // EvalDouble without the virtual call, for an operator node holding
    // the call: a call of the user FUNCTION found last goes straight to it.
    [[gnu::always_inline]] double DirectDouble(QvRunContext& context)
    {
        ClassicKind();
        if (foundUser)
            return UserDouble(context);
        return OtherDouble(context);
    }
    // VAL: compiles the text as an assignment and runs it in context.
    static QvValue EvalAsync(QvRunContext& context, const QString& code);
    // Argument index evaluated, or NaN when there is none.
    QvValue Arg(QvRunContext& context, qsizetype index);
    QString ToString() const override;

    // The name of the variable VAL assigns to and then removes.
    static const QString ValVariable;

private:
    friend class NumericPlan;
    enum class Classic { Unknown, None, Sqr, Val, Cos, Sin, Tan, Acs, Asn, Atn, Sgn, Ln, Exp, Abs, Int, Str, Len };
    Classic ClassicKind()
    {
        // The same text block (both null for empty texts) is the same name.
        if (classic != Classic::Unknown && resolvedFor.data_ptr().data() == Function.data_ptr().data() &&
            resolvedFor.size() == Function.size()) [[likely]]
            return classic;
        return Resolve();
    }
    Classic Resolve();
    // The classic functions of one number.
    static double ClassicNumber(Classic classic, double x)
    {
        switch (classic) {
        case Classic::Sqr:
            return std::sqrt(x);
        case Classic::Cos:
            return std::cos(x);
        case Classic::Sin:
            return std::sin(x);
        case Classic::Tan:
            return std::tan(x);
        case Classic::Acs:
            return std::acos(x);
        case Classic::Asn:
            return std::asin(x);
        case Classic::Atn:
            return std::atan(x);
        case Classic::Sgn:
            return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
        case Classic::Ln:
            return std::log(x);
        case Classic::Exp:
            return std::exp(x);
        case Classic::Abs:
            return std::fabs(x);
        case Classic::Int:
            return std::floor(x);
        default:
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    // The number of a call sure to give a plain number (a classic function
    // of a number, a numeric built-in), without a value made for it; false
    // for any other call, which is then not evaluated.
    bool KnownNumber(QvRunContext& context, double& number)
    {
        ClassicKind();
        return known && EvalKnown(context, number);
    }
    bool EvalKnown(QvRunContext& context, double& number);
    bool CallMethod(QvRunContext& context, QvValue& Retval);
    // Whether a method's answer is the call's value (ErrorStop throws).
    static bool Handled(RunStatus status, const QvValue& Retval);
    // The list a call reads an element of, when the call is nothing else:
    // the same order of look-ups as EvalAsync, with no argument evaluated.
    // Called after KnownNumber, which has resolved the name.
    [[gnu::always_inline]] QvValueList* ElementList(QvRunContext& context, IObjectValuePtr& keep,
                                                    IFunctionPtr& function);
    [[gnu::always_inline]] bool ElementNumber(QvRunContext& context, QvValueList& list, double& number,
                                              std::optional<QvValue>& full);
    // An index's number; a plain name is read without a virtual call.
    [[gnu::always_inline]] double IndexDouble(QvRunContext& context, int at);

    QString resolvedFor;
    Classic classic = Classic::Unknown;
    bool known = false;
    bool plainIndexes = false;
    // One or two indexes, none missing: the shape of an element read. Like
    // plainIndexes, worked out with the name (the arguments are set once,
    // when the call is compiled).
    bool elementShape = false;
    // Neither a classic function, a built-in nor a dotted name: may read an element.
    bool elementRead = false;
    VariableValue* indexNames[2] = {nullptr, nullptr};
    // The first index of the latest element read.
    int lastRow = 0;
    // How many rows ahead a walk down a column fetches: several cells on
    // their way at once keep up with a busy memory.
    static constexpr int ColumnAhead = 4;
    const QvFunctionRecord* record = nullptr;
    bool dotted = false;
    // A name with a ".": no function of it found from a run's own context
    // (see DottedNoneKept), and which of a list's methods a one-dot name calls.
    bool dottedNone = false;
    enum class Method : quint8 { Other, Get, Add };
    Method method = Method::Other;
    // How many registered objects objectsFor had when last scanned.
    int objectsCount = -1;
    QvNameRef ref;
    // The user or object function the name found last, and where and when
    // it was looked up: valid while no function table has changed.
    IFunctionPtr FindFunction(QvRunContext& context);
    // The user FUNCTION FindFunction would give, when it is the one found
    // last and still valid; else null, with nothing looked up. The caller
    // has checked the name (ClassicKind) and that foundUser is set.
    IFunctionPtr KnownUserFunction(QvRunContext& context);
    // EvalDouble and EvalNumber with foundUser set: KnownUserFunction's
    // FUNCTION called in a frame of its own, or, when there is none, the
    // other ways. Neither checks the name again.
    [[gnu::noinline]] double UserDouble(QvRunContext& context);
    [[gnu::noinline]] bool UserNumber(QvRunContext& context, double& number, std::optional<QvValue>& full);
    // EvalDouble and EvalNumber for every call but the user FUNCTION's.
    double OtherDouble(QvRunContext& context);
    bool OtherNumber(QvRunContext& context, double& number, std::optional<QvValue>& full);
    std::weak_ptr<IFunction> found;
    // The name found no function the last time it was looked up.
    bool foundNone = false;
    bool FoundNone(QvRunContext& context)
    {
        return foundNone && foundGeneration == QvFunctionTable::Generation() && context.FunctionHolder() == foundFrom;
    }
    // The same function when it is a user FUNCTION, called without a virtual call.
    DuDuzod::Function* foundUser = nullptr;
    // The look-up of a name with a ".": the functions of the contexts, and
    // the registered objects' functions only where an object's name starts it.
    IFunctionPtr FindDottedFunction(QvRunContext& context);
    bool NoObjectFunctions(const std::shared_ptr<QvGlobalConnections>& connections);
    // The connections whose objects were last found to offer no function of
    // this name (objects are only ever added, so their count tells a change).
    std::weak_ptr<QvGlobalConnections> objectsFor;
    // A run's own context (no caller) found no function of this name: kept,
    // in foundFrom and foundGeneration, while no function table changes
    // and its objects stay the same.
    bool DottedNoneKept(const QvRunContext& context) const;
    const QvRunContext* foundFrom = nullptr;
    quint64 foundGeneration = 0;
    // A name with a ".": its parts, split once per name text.
    void SplitParts()
    {
        if (partsFor.constData() != Function.constData() || partsFor.size() != Function.size()) [[unlikely]]
            ResplitParts();
    }
    void ResplitParts();
    // The list variable of this context a one-dot "name.Get(i[, j])" reads,
    // when the call is nothing else: no argument evaluated.
    QvValueList* MethodList(QvRunContext& context, IObjectValuePtr& keep);
    QString partsFor;
    QStringList storedParts;
    QvNameRef firstRef;
};

} // namespace DuDuzod
