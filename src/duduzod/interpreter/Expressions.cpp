/*
 * Evaluates the nodes of an expression tree: operators, variables, array elements and INPUT.
 * EvalAsync gives a full QvValue, while EvalNumber and EvalDouble pass bare doubles between nodes
 * as long as values are plain numbers, and fall back to full values for texts, dates and other
 * objects. Both routes must give the same results, so a change to an operator in Combine also
 * belongs in WithNumber or OtherWithNumber. Long chains, such as a sum of many terms, are walked
 * in loops rather than by recursion. Nodes cache facts about their operands and names, so they
 * change while being evaluated.
 */
#include "duduzod/interpreter/Expressions.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/CultureText.h"
#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/NumericFunction.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvValueList.h"
#include "platform/DeferredRelease.h"

#include <cmath>

namespace DuDuzod {

namespace {

bool IsText(const QvValue& v)
{
    return v.CurrentType() == QvValue::ValueType::IsString;
}

// An object value that holds no object is not a date either, as the cast of a null pointer gives
// null.
bool IsDate(const QvValue& v)
{
    return v.CurrentType() == QvValue::ValueType::IsObject && dynamic_cast<IRTLDateTime*>(v.ObjectValue.get());
}
} // namespace

// ---- InfixExpression ----

InfixExpression::InfixExpression(IExpressionPtr left, const QString& op, IExpressionPtr right)
    : Left(std::move(left)), Op(FullStatement::ReplaceMultiply(FullStatement::ReplaceMinus(op))),
      Right(std::move(right))
{
    // Looked up by the operator text after ReplaceMinus and ReplaceMultiply have run on it. A text
    // not in the table is no error yet: it becomes Unknown, which is reported when the node is
    // evaluated.
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("AND"), Kind::And}, {QStringLiteral("OR"), Kind::Or},    {QStringLiteral("+"), Kind::Add},
        {QStringLiteral("-"), Kind::Sub},   {QStringLiteral("*"), Kind::Mul},    {QStringLiteral("/"), Kind::Div},
        {QStringLiteral("**"), Kind::Pow},  {QStringLiteral("="), Kind::Eq},     {QStringLiteral("<>"), Kind::Ne},
        {QStringLiteral("<"), Kind::Lt},    {QStringLiteral(">"), Kind::Gt},     {QStringLiteral("<="), Kind::Le},
        {QStringLiteral(">="), Kind::Ge},   {QStringLiteral("≅"), Kind::Approx}, {QStringLiteral("≇"), Kind::NotApprox},
    };
    kind = kinds.value(Op, Kind::Unknown);
    // The casts are made once here, so evaluation only tests pointers. They own nothing and point
    // into Left and Right, so they hold only while those keep the same nodes.
    leftInfix = dynamic_cast<InfixExpression*>(Left.get());
    leftVariable = dynamic_cast<VariableValue*>(Left.get());
    rightConstant = dynamic_cast<NumericConstant*>(Right.get());
    rightVariable = dynamic_cast<VariableValue*>(Right.get());
    rightCall = dynamic_cast<NumericFunction*>(Right.get());
    // Set only when this node and its right operand are both powers, which marks a chain such as a
    // ** b ** c for EvalNode.
    if (kind == Kind::Pow)
        if (auto* right = dynamic_cast<InfixExpression*>(Right.get()); right && right->kind == Kind::Pow)
            rightPower = right;
}

InfixExpression::~InfixExpression()
{
    // Left to the member destructors, a long chain would be freed by one nested call per node,
    // deep enough to exhaust the stack. The operands are therefore handed over first and drained
    // afterwards.
    Ruvududor::platform::DeferredRelease::Release(Left);
    Ruvududor::platform::DeferredRelease::Release(Right);
    Ruvududor::platform::DeferredRelease::Drain();
}

QString InfixExpression::ToString() const
{
    // From an explicit stack, as the tree of a long chain is deep.
    QString out;
    // Each entry is either a node or an operator text, told apart by whether the second pointer is
    // set. The right operand is pushed first and the left one last, because the last entry pushed
    // is the first written: 1+2 comes out as "1", "+", "2".
    std::vector<std::pair<const IExpression*, const QString*>> work{{this, nullptr}};
    while (!work.empty()) {
        const auto [node, text] = work.back();
        work.pop_back();
        if (text) {
            out += *text;
            continue;
        }
        if (auto* infix = dynamic_cast<const InfixExpression*>(node)) {
            work.push_back({infix->Right.get(), nullptr});
            work.push_back({nullptr, &infix->Op});
            work.push_back({infix->Left.get(), nullptr});
            continue;
        }
        if (node)
            out += node->ToString();
    }
    return out;
}

namespace {
// A double may carry an object beside its number. Such a value does not count as plain, since
// passing on the bare double would drop the object.
bool IsPlainNumber(const QvValue& v)
{
    return v.CurrentType() == QvValue::ValueType::IsDouble && !v.ObjectValue;
}
} // namespace

// The contract for all overrides: true means number is set, false means full holds the value. The
// expression has been evaluated in both cases, so a caller must use full rather than evaluate
// again. As here, full may be filled on true as well.
bool IExpression::EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    full.emplace(EvalAsync(context));
    if (!IsPlainNumber(*full))
        return false;
    number = full->DoubleValue;
    return true;
}

double IExpression::EvalDouble(QvRunContext& context)
{
    return EvalAsync(context).AsDouble();
}

// Tries the cheap sources first: a numeric constant, a local variable that holds a number, then a
// function call. Whatever none of them can answer, such as a constant that is not a double, goes
// through EvalDouble, which converts the value.
[[gnu::always_inline]] inline double InfixExpression::RightDouble(QvRunContext& context)
{
    if (rightConstant) {
        const QvValue& value = *rightConstant->Value;
        if (value.CurrentType() == QvValue::ValueType::IsDouble)
            return value.DoubleValue;
    } else if (double b = 0; rightVariable && rightVariable->LocalNumber(context, b, false)) {
        return b;
    } else if (rightCall) {
        return rightCall->DirectDouble(context);
    }
    return Right->EvalDouble(context);
}

// Needs the left operand already evaluated and found to be a plain number. The right one is
// evaluated here, so it must not have been evaluated before.
[[gnu::always_inline]] inline double InfixExpression::WithNumber(QvRunContext& context, double a)
{
    switch (kind) {
    case Kind::Add:
        return a + RightDouble(context);
    case Kind::Sub:
        return a - RightDouble(context);
    case Kind::Mul:
        return a * RightDouble(context);
    default:
        return OtherWithNumber(context, a);
    }
}

QvValue InfixExpression::EvalAsync(QvRunContext& context)
{
    // One operation on a plain number needs no value objects.
    if (!leftInfix && !rightPower && !KeepOperands) {
        double a = 0;
        if (leftVariable && leftVariable->LocalNumber(context, a, true))
            return QvValue(WithNumber(context, a));
        std::optional<QvValue> left;
        if (Left->EvalNumber(context, a, left))
            return QvValue(WithNumber(context, a));
        // EvalNumber has already evaluated the left operand into this value; going through
        // EvalNode instead would evaluate it a second time.
        return Apply(context, *left);
    }
    if (!leftInfix)
        return EvalNode(context);
    double number = 0;
    // ChainNumber leaves either a number with full empty, or full set. A true result with full set
    // also ends in the move below, so the dereference there has a value.
    std::optional<QvValue> full;
    // A value made on the way is the chain's value as it is.
    if (ChainNumber(context, number, full) && !full)
        return QvValue(number);
    return std::move(*full);
}

// Call this only when leftInfix is set, as the spine would otherwise be empty. For 1+2+3+4 the
// spine holds the nodes of +4 and +3, and bottom is 1+2. Bottom gives 3, then the spine is walked
// in reverse: 3+3 is 6, and 6+4 is 10.
bool InfixExpression::ChainNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    // A chain down the left operands ("1+2+3+..."), folded from the bottom:
    // in numbers while the value is a plain number, as Apply gives it then.
    if (leftSpine.empty())
        for (InfixExpression* node = this; node->leftInfix; node = node->leftInfix)
            leftSpine.push_back(node);
    auto it = leftSpine.rbegin();
    const auto end = leftSpine.rend();
    InfixExpression* bottom = leftSpine.back()->leftInfix;
    double a = 0;
    bool isNumber = false;
    if (!bottom->rightPower && !bottom->KeepOperands) {
        std::optional<QvValue> left;
        if ((bottom->leftVariable && bottom->leftVariable->LocalNumber(context, a, true)) ||
            bottom->Left->EvalNumber(context, a, left)) {
            // An operator with a plain number on its left gives a number whatever the right
            // operand is, so the loop below can stay with doubles.
            a = bottom->WithNumber(context, a);
            isNumber = true;
        } else {
            full.emplace(bottom->Apply(context, *left));
        }
    } else {
        full.emplace(bottom->EvalNode(context));
    }
    for (; isNumber && it != end; ++it) {
        InfixExpression* node = *it;
        // This node must record its operands, which only Apply does. The number so far becomes a
        // value, and the rest of the chain stays on the value route, even where later results are
        // numbers again.
        if (node->KeepOperands) {
            full.emplace(a);
            isNumber = false;
            break;
        }
        a = node->WithNumber(context, a);
    }
    if (isNumber) {
        number = a;
        return true;
    }
    QvValue& value = *full;
    for (; it != end; ++it) {
        InfixExpression* node = *it;
        // A text made by the chain so far grows in place: one result for
        // the whole chain, not one copy per "+".
        if (node->kind == Kind::Add && !node->KeepOperands && IsText(value)) {
            const QString piece = node->Right->EvalAsync(context).AsString();
            // Tested before the append and in 64 bits, so the sum of the two sizes cannot overflow
            // and no oversized text is built. Combine keeps the same limit for a single join.
            if (qint64(value.StringValue.size()) + qint64(piece.size()) > MaxTextLength)
                throw QvRunError(QStringLiteral("a text may hold at most %1 characters").arg(MaxTextLength));
            value.StringValue.append(piece);
            continue;
        }
        value = node->Apply(context, value);
    }
    // The value route can end in a plain number too. The caller then gets it in number, while full
    // stays set for EvalAsync to return.
    if (!IsPlainNumber(value))
        return false;
    number = value.DoubleValue;
    return true;
}

bool InfixExpression::EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    // One operation on a name that holds a number, in a small frame.
    if (double a = 0; leftVariable && !rightPower && !KeepOperands && leftVariable->LocalNumber(context, a, true)) {
        number = WithNumber(context, a);
        return true;
    }
    return OtherNumber(context, number, full);
}

bool InfixExpression::OtherNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    // Three cases remain: a single operation whose left operand needs its own evaluation, a chain
    // down the left, and a node with a power chain or kept operands.
    if (!leftInfix && !rightPower && !KeepOperands) {
        double a = 0;
        std::optional<QvValue> left;
        if (Left->EvalNumber(context, a, left)) {
            number = WithNumber(context, a);
            return true;
        }
        full.emplace(Apply(context, *left));
    } else if (leftInfix) {
        return ChainNumber(context, number, full);
    } else {
        // EvalAsync does not come back here: without leftInfix, and with rightPower or
        // KeepOperands set, it goes straight to EvalNode.
        full.emplace(EvalAsync(context));
    }
    if (!IsPlainNumber(*full))
        return false;
    number = full->DoubleValue;
    return true;
}

double InfixExpression::EvalDouble(QvRunContext& context)
{
    double number = 0;
    if (!leftInfix && !rightPower && !KeepOperands && leftVariable && leftVariable->LocalNumber(context, number, true))
        return WithNumber(context, number);
    std::optional<QvValue> full;
    // Only a value that is not a plain number needs converting; by then full holds it.
    return EvalNumber(context, number, full) ? number : full->AsDouble();
}

// What Apply gives for a left operand that is a plain number, without
// making value objects: the result is always a number then.
double InfixExpression::OtherWithNumber(QvRunContext& context, double a)
{
    const auto truth = [](bool t) { return t ? 1.0 : 0.0; };
    // AND and OR evaluate the right operand only when the left one does not decide.
    switch (kind) {
    case Kind::And:
    case Kind::Or: {
        // NaN counts as true, like every number other than 0.
        const bool leftTrue = std::isnan(a) || a != 0.0;
        if (kind == Kind::And)
            return leftTrue ? truth(Right->EvalAsync(context).AsDoubleToBoolean()) : 0.0;
        return leftTrue ? 1.0 : truth(Right->EvalAsync(context).AsDoubleToBoolean());
    }
    default:
        break;
    }
    // Reached by all operators except AND and OR, so from here on the right operand is always
    // evaluated, even for an unknown operator.
    const double b = RightDouble(context);
    switch (kind) {
    case Kind::Div:
        return a / b;
    case Kind::Pow:
        return std::pow(a, b);
    case Kind::Eq:
        return truth(a == b);
    case Kind::Ne:
        // Holds for NaN as well: NaN = NaN gives 0 and NaN <> NaN gives 1.
        return truth(!(a == b));
    case Kind::Lt:
        return truth(a < b);
    case Kind::Gt:
        return truth(a > b);
    case Kind::Le:
        return truth(a <= b);
    case Kind::Ge:
        return truth(a >= b);
    case Kind::Approx:
    case Kind::NotApprox: {
        const bool approx = DuDuzodMathFunctions::ApproxEqual(a, b, 5);
        return truth(kind == Kind::Approx ? approx : !approx);
    }
    default:
        // The left operand is the result after the report, just as Combine returns its copy of
        // left.
        context.WriteEvalError(QStringLiteral("Unknown operator ") + Op);
        return a;
    }
}

QvValue InfixExpression::EvalNode(QvRunContext& context)
{
    if (!rightPower)
        return Apply(context, Left->EvalAsync(context));
    // "a ** b ** c ...": operands left to right, powers from the right.
    std::vector<InfixExpression*> chain{this};
    // Collects the powers from left to right. For 2 ** 3 ** 2 the chain is this node and the one
    // for 3 ** 2.
    while (chain.back()->rightPower)
        chain.push_back(chain.back()->rightPower);
    std::vector<QvValue> lefts;
    lefts.reserve(chain.size());
    // All left operands are evaluated before any power is taken, which keeps side effects in
    // reading order although the powers are worked out backwards.
    for (InfixExpression* node : chain)
        lefts.push_back(node->Left->EvalAsync(context));
    QvValue value = chain.back()->Right->EvalAsync(context);
    // For 2 ** 3 ** 2, lefts is 2, 3 and value starts as the last 2. The inner node makes 9 of 3
    // ** 2, then this node makes 512 of 2 ** 9. The index is signed because the loop ends at -1.
    for (qsizetype i = qsizetype(chain.size()) - 1; i >= 0; --i) {
        if (chain[i]->KeepOperands) {
            chain[i]->CalculatedLeft = lefts[i];
            chain[i]->CalculatedRight = value;
        }
        value = chain[i]->Combine(context, lefts[i], value);
    }
    return value;
}

// Evaluates the right operand for a left one the caller has already evaluated. Combine cannot do
// this for AND and OR, which may have to leave the right operand alone, so they are settled here.
QvValue InfixExpression::Apply(QvRunContext& context, const QvValue& left)
{
    // Locals, not the Calculated fields: a FUNCTION called in the right
    // operand may evaluate this same node again (recursion).
    if (KeepOperands)
        CalculatedLeft = left;
    if (kind == Kind::And || kind == Kind::Or) {
        QvValue result(left);
        // AND and OR never record their right operand, even when it was evaluated. Clearing it
        // keeps a value from an earlier evaluation from being taken for this one's.
        CalculatedRight.reset();
        const bool leftTrue = left.AsDoubleToBoolean();
        bool truth;
        if (kind == Kind::And && !leftTrue)
            truth = false;
        else if (kind == Kind::Or && leftTrue)
            truth = true;
        else
            truth = Right->EvalAsync(context).AsDoubleToBoolean();
        result.SetAsDouble(truth ? 1.0 : 0.0);
        return result;
    }
    const QvValue right = Right->EvalAsync(context);
    if (KeepOperands)
        CalculatedRight = right;
    return Combine(context, left, right);
}

// Takes both operands evaluated, and the type of the left one decides: "a" + 1 joins texts, while
// 1 + "a" adds the AsDouble of both. Comparisons choose between text and number in the same way.
QvValue InfixExpression::Combine(QvRunContext& context, const QvValue& left, const QvValue& right)
{
    // Starts as a copy of left, so whatever SetAsDouble leaves untouched comes from the left
    // operand. An unknown operator returns this copy unchanged.
    QvValue result(left);
    const auto setTruth = [&result](bool truth) { result.SetAsDouble(truth ? 1.0 : 0.0); };
    const bool text = IsText(left);

    switch (kind) {
    case Kind::Add:
        if (text) {
            const QString a = left.AsString();
            const QString b = right.AsString();
            if (qint64(a.size()) + qint64(b.size()) > MaxTextLength)
                throw QvRunError(QStringLiteral("a text may hold at most %1 characters").arg(MaxTextLength));
            result.SetAsString(a + b);
        } else
            result.SetAsDouble(left.AsDouble() + right.AsDouble());
        break;
    case Kind::Sub:
        // Two dates apart are the seconds between them, a plain number.
        if (IsDate(left) && IsDate(right))
            result = QvValue(left.AsDouble() - right.AsDouble());
        else
            result.SetAsDouble(left.AsDouble() - right.AsDouble());
        break;
    case Kind::Mul:
        result.SetAsDouble(left.AsDouble() * right.AsDouble());
        break;
    case Kind::Div:
        result.SetAsDouble(left.AsDouble() / right.AsDouble());
        break;
    case Kind::Pow:
        result.SetAsDouble(std::pow(left.AsDouble(), right.AsDouble()));
        break;
    case Kind::Eq:
        setTruth(text ? left.AsString() == right.AsString() : left.AsDouble() == right.AsDouble());
        break;
    case Kind::Ne:
        setTruth(text ? CultureText::Compare(left.AsString(), right.AsString()) != 0
                      : !(left.AsDouble() == right.AsDouble()));
        break;
    case Kind::Lt:
        setTruth(text ? CultureText::Compare(left.AsString(), right.AsString()) < 0
                      : left.AsDouble() < right.AsDouble());
        break;
    case Kind::Gt:
        setTruth(text ? CultureText::Compare(left.AsString(), right.AsString()) > 0
                      : left.AsDouble() > right.AsDouble());
        break;
    case Kind::Le:
        setTruth(text ? CultureText::Compare(left.AsString(), right.AsString()) <= 0
                      : left.AsDouble() <= right.AsDouble());
        break;
    case Kind::Ge:
        setTruth(text ? CultureText::Compare(left.AsString(), right.AsString()) >= 0
                      : left.AsDouble() >= right.AsDouble());
        break;
    case Kind::Approx:
    case Kind::NotApprox: {
        const bool approx = text ? CultureText::Compare(left.AsString(), right.AsString(), true) == 0
                                 : DuDuzodMathFunctions::ApproxEqual(left.AsDouble(), right.AsDouble(), 5);
        setTruth(kind == Kind::Approx ? approx : !approx);
        break;
    }
    default:
        context.WriteEvalError(QStringLiteral("Unknown operator ") + Op);
        break;
    }
    return result;
}

// ---- VariableValue ----

void VariableValue::Classify()
{
    // Only the address of the name's characters is kept. Assigning VariableName may free them, so
    // this pointer must not be read through.
    classifiedFor = VariableName.constData();
    const qsizetype dot = VariableName.indexOf(QLatin1Char('.'));
    // PI, RND and INKEY$ have no dot but are not plain either, so EvalAsync sends them to ReadName
    // instead of looking for a variable.
    plain = dot < 0 && VariableName != QStringLiteral("PI") && VariableName != QStringLiteral("RND") &&
            VariableName != QStringLiteral("INKEY$");
    // Both cached references belong to the name as it was, so they are cleared whenever the name
    // is classified again.
    ref = {};
    // "A.Count" gives the parts A and Count, the member "Count" and countOf true. "A.B.Count"
    // gives the member "B.Count" and three parts, so countOf is false.
    parts = dot < 0 ? QStringList() : VariableName.split(QLatin1Char('.'));
    member = dot < 0 ? QString() : VariableName.mid(dot + 1);
    firstRef = {};
    countOf = parts.size() == 2 && member == u"Count";
}

// Reads the count of a list in a local variable without building a value. False does not mean an
// empty list but that the ordinary read must answer; number is then untouched. Call it only when
// countOf is set, as it takes the first of parts.
bool VariableValue::ListCount(QvRunContext& context, double& number)
{
    if (context.HasGlobals())
        return false;
    // A registered object of the name takes the read, as in ReadDottedName.
    const QString& objectName = parts.first();
    const QvGlobalConnections* seen = nullptr;
    for (const QvRunContext* where = &context; where; where = where->Parent) {
        const QvGlobalConnections* connections = where->ExternalConnections.get();
        if (!connections || connections == seen)
            continue;
        // Neighbouring contexts may share one connections object; remembering the last one saves
        // searching it again for each parent.
        seen = connections;
        if (!connections->Externals.isEmpty() && connections->Externals.contains(objectName))
            return false;
    }
    const QvValuePtr* entry = context.LocalEntry(firstRef, objectName);
    QvValueList* list = QvValueList::HeldBy(entry);
    if (!list)
        return false;
    number = static_cast<double>(list->Count());
    return true;
}

QvValue VariableValue::EvalAsync(QvRunContext& context)
{
    if (IsPlain() && !context.HasGlobals()) {
        // An unset name reads as 0 without a value object made for it.
        const QvValuePtr* entry = context.LocalEntry(ref, VariableName);
        return entry ? **entry : QvValue(0.0);
    }
    // Plain but with globals in play: the name may not be local, so the context decides where to
    // read it.
    if (plain)
        return *context.ReadPlainName(VariableName);
    if (!parts.isEmpty())
        return *context.ReadDottedName(VariableName, parts, member, firstRef);
    return *context.ReadName(VariableName);
}

bool VariableValue::EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    if (IsPlain() && !context.HasGlobals()) {
        const QvValuePtr* entry = context.LocalEntry(ref, VariableName);
        // An unset name counts as 0, the same answer EvalAsync gives.
        if (!entry) {
            number = 0;
            return true;
        }
        // A text, or a number with an object beside it, falls through to the base version, which
        // hands over the full value.
        if ((*entry)->CurrentType() == QvValue::ValueType::IsDouble && !(*entry)->ObjectValue) {
            number = (*entry)->DoubleValue;
            return true;
        }
    } else if (countOf && ListCount(context, number)) {
        return true;
    }
    return IExpression::EvalNumber(context, number, full);
}

double VariableValue::EvalDouble(QvRunContext& context)
{
    if (IsPlain() && !context.HasGlobals()) {
        const QvValuePtr* entry = context.LocalEntry(ref, VariableName);
        if (!entry)
            return 0;
        // Unlike EvalNumber, this accepts a double that carries an object, since the caller wants
        // only the number.
        if ((*entry)->CurrentType() == QvValue::ValueType::IsDouble)
            return (*entry)->DoubleValue;
    } else if (double number = 0; countOf && ListCount(context, number)) {
        return number;
    }
    return IExpression::EvalDouble(context);
}

// ---- VariableArrayValue ----

VariableArrayValue::VariableArrayValue(const QString& variableName, const QvArgList& list) : VariableName(variableName)
{
    // A wrong number of indexes is reported while compiling, and the node is still built with both
    // indexes null.
    if (list.isEmpty()) {
        ErrorLogger::WriteCreateError(variableName + QStringLiteral("() must provide one size value"));
    } else if (list.size() > 2) {
        ErrorLogger::WriteCreateError(
            QStringLiteral("%1(size) must provide 1 or 2 size value, not %2").arg(variableName).arg(list.size()));
    } else {
        Index1 = list.at(0);
        if (list.size() == 2)
            Index2 = list.at(1);
    }
}

VariableArrayValue::~VariableArrayValue()
{
    Ruvududor::platform::DeferredRelease::Release(Index1);
    Ruvududor::platform::DeferredRelease::Release(Index2);
    Ruvududor::platform::DeferredRelease::Drain();
}

QvValue VariableArrayValue::EvalAsync(QvRunContext& context)
{
    // Indexes are passed on as text, the first evaluated before the second. A missing one is
    // passed as an empty text.
    const QString index1 = Index1 ? Index1->EvalAsync(context).AsString() : QString();
    const QString index2 = Index2 ? Index2->EvalAsync(context).AsString() : QString();
    return context.GetValue(VariableName, index1, index2, 0);
}

// ---- NumericSingleExpression ----

NumericSingleExpression::~NumericSingleExpression()
{
    Ruvududor::platform::DeferredRelease::Release(Right);
    Ruvududor::platform::DeferredRelease::Drain();
}

QString NumericSingleExpression::ToString() const
{
    return Op + (Right ? Right->ToString() : QString());
}

QvValue NumericSingleExpression::EvalAsync(QvRunContext& context)
{
    const QvValue operand = Right->EvalAsync(context);
    QvValue result(operand);
    // An operator other than these two is reported, and the operand comes back unchanged.
    if (Op == QStringLiteral("√")) {
        result.SetAsDouble(std::sqrt(operand.AsDouble()));
    } else if (Op == QStringLiteral("NOT")) {
        result.SetAsDouble(operand.AsDoubleToBoolean() ? 0.0 : 1.0);
    } else {
        context.WriteEvalError(QStringLiteral("Unknown operator ") + Op + QStringLiteral(" for ") + operand.AsString());
    }
    return result;
}

// ---- NumericInput ----

QString NumericInput::ToString() const
{
    return QStringLiteral("INPUT ") + (Prompt ? Prompt->ToString() : QString());
}

QvValue NumericInput::EvalAsync(QvRunContext& context)
{
    // No default: the box starts empty, and a typed number comes back as a number.
    const QvValue defaultValue = DefaultValue ? DefaultValue->EvalAsync(context) : QvValue(QString());
    const QString prompt = Prompt ? Prompt->EvalAsync(context).AsString() : QStringLiteral("Enter a value:");
    context.ProgramRunContext->Tracing->CurrCount.NInput.DoStart();
    QString answer;
    // With no console to ask, the default's text is taken as the answer and goes through the same
    // checks as a typed one.
    IConsole* console = context.ExternalConnections ? context.ExternalConnections->DoConsole : nullptr;
    if (console)
        answer = console->GetInputAsync(context.ct(), prompt, defaultValue.AsString());
    else
        answer = defaultValue.AsString();
    // The wait may have run the event loop; the counters are still the run's.
    context.ProgramRunContext->Tracing->CurrCount.NInput.DoEnd();

    // Without a default the answer decides its own type: "12" becomes a number and "abc" stays a
    // text. The test for blanks keeps an empty answer a text.
    if (!DefaultValue) {
        const double number = QvValue::TextToDouble(answer);
        return std::isnan(number) || answer.trimmed().isEmpty() ? QvValue(answer) : QvValue(number);
    }
    // A numeric default asks for a number: "abc" is reported and gives 0, not the default. With
    // any other default the answer stays a text, even "12".
    if (defaultValue.CurrentType() == QvValue::ValueType::IsDouble) {
        const double number = QvValue::TextToDouble(answer);
        if (!std::isnan(number))
            return QvValue(number);
        context.WriteEvalError(answer + QStringLiteral(" is not a number"));
        return QvValue(0.0);
    }
    return QvValue(answer);
}

} // namespace DuDuzod
