// Operators, constants, prefix operators and INPUT as a value.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/ErrorLogger.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::Culture;

namespace {

using Expressions = EnUSHarnessTest;

// The left operand picks the kind of work: the text "1" + 2 joins to "12", while 1 + the text "2"
// adds to 3. Comparisons and logic operators give the numbers 1 and 0.
TEST_F(Expressions, InfixTable)
{
    struct Row {
        IExpressionPtr left;
        QString op;
        IExpressionPtr right;
        double number; // expected number (NaN to expect NaN)
        bool text;     // the result is a text
        QString textValue = {};
    };
    // The typographic minus and multiplication signs work as operators too: 7 − 3 gives 4 and 2 ×
    // 3 gives 6.
    const QString minus = QString(QChar(0x2212));
    const QString times = QString(QChar(0x00D7));
    // On numbers ≅ allows a gap that grows with their size: 100000 matches 100001 (a relative gap
    // of 0.00001), but 2 does not match 2.0001 (0.00005). On texts it ignores case, which = does
    // not. NaN matches nothing, not even itself.
    const Row rows[] = {
        {S("1"), "+", N(2), 0, true, "12"}, {N(1), "+", S("2"), 3, false},
        {S("abc"), "*", N(2), NaN, false},  {N(7), minus, N(3), 4, false},
        {N(2), times, N(3), 6, false},      {N(2), "**", N(10), 1024, false},
        {N(-2), "**", N(2), 4, false},      {N(1), "/", N(0), Inf, false},
        {N(2), "AND", N(3), 1, false},      {N(0), "OR", N(0), 0, false},
        {N(NaN), "AND", N(1), 1, false}, // NaN counts as true
        {S("B"), "=", S("b"), 0, false},    {S("B"), "≅", S("b"), 1, false},
        {S("B"), "≇", S("b"), 0, false},    {N(2), "≅", N(2.000001), 1, false},
        {N(2), "≅", N(2.0001), 0, false},   {N(-2), "≅", N(2), 0, false},
        {N(0), "≅", N(0), 1, false},        {N(100000), "≅", N(100001), 1, false},
        {N(0), "≅", N(1), 0, false},        {N(NaN), "≅", N(NaN), 0, false},
        {N(-5), "≇", N(5), 1, false},       {N(-2), "≅", N(-2.000001), 1, false},
        {N(-2), "≅", N(-100), 0, false},    {N(Inf), "≅", N(1), 0, false},
        {N(2), "≇", N(2.0001), 1, false},   {N(NaN), "=", N(NaN), 0, false},
        {N(NaN), "<>", N(NaN), 1, false},   {N(NaN), "<", N(1), 0, false},
        {N(NaN), ">=", N(1), 0, false},     {N(3), "<=", N(3), 1, false},
        {S("a"), "<", S("B"), 1, false}, // the culture's order, not code units
        {S("a"), "<>", S("a"), 0, false},   {S("b"), ">=", S("a"), 1, false},
        {S("10"), ">", S("9"), 0, false}, // texts compare as texts...
        {N(10), ">", S("9"), 1, false},   // ...but a number on the left compares numbers
    };
    for (const Row& row : rows) {
        auto e = Op(row.left, row.op, row.right);
        const QvValue v = h.Eval(e);
        const std::string where = e->ToString().toStdString();
        if (row.text) {
            EXPECT_EQ(v.CurrentType(), QvValue::ValueType::IsString) << where;
            EXPECT_EQ(v.AsString(), row.textValue) << where;
        } else if (std::isnan(row.number)) {
            // NaN is unequal to itself, so an EXPECT_EQ could not pass for such a row.
            EXPECT_TRUE(std::isnan(v.AsDouble())) << where;
        } else {
            // The comparison is exact, which also lets the 1 / 0 row match infinity.
            EXPECT_EQ(v.AsDouble(), row.number) << where;
        }
    }
    // No row may warn, not even the text "abc" * 2, which gives NaN silently.
    EXPECT_TRUE(h.console.Lines.isEmpty());
}

// The function f counts its calls, which shows whether the right operand was evaluated. 0 AND f(1)
// and 1 OR f(1) are settled by the left side and leave the count at 0; 1 AND f(1) needs the right
// side and moves it to 1.
TEST_F(Expressions, AndOrShortCircuit)
{
    int calls = 0;
    h.Context().Functions.insert("f", MakeFunction("f", {"x"}, {Line("count", [&](QvRunContext& c) {
                                                       ++calls;
                                                       c.ReturnValue = std::make_shared<QvValue>(1.0);
                                                   })}));
    // Built without Op, because CalculatedRight is reached through the concrete InfixExpression
    // type.
    auto andExpr = std::make_shared<InfixExpression>(N(0), "AND", Call("f", {N(1)}));
    EXPECT_EQ(h.Num(andExpr), 0);
    // An empty CalculatedRight tells a skipped operand from one that was evaluated and gave 0.
    EXPECT_FALSE(andExpr->CalculatedRight.has_value());
    EXPECT_EQ(h.Num(Op(N(1), "OR", Call("f", {N(1)}))), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.Num(Op(N(1), "AND", Call("f", {N(1)}))), 1);
    EXPECT_EQ(calls, 1);
}

// A list on the left is handed back as a list by both operators, even by =, which gives 1 or 0 for
// numbers and texts.
TEST_F(Expressions, ObjectOnTheLeftStaysUnchanged)
{
    h.Context().Set("l", ListOf({1, 2}));
    EXPECT_TRUE(h.Eval(Op(V("l"), "+", N(1))).IsArray());
    EXPECT_TRUE(h.Eval(Op(V("l"), "=", N(1))).IsArray());
}

// An unknown operator does not stop the evaluation. The infix form gives its left operand, so 5 %%
// 2 is 5, and the prefix form gives its only one; each prints one warning, compared below in the
// order of evaluation.
TEST_F(Expressions, UnknownOperatorsWarnAndKeepTheOperand)
{
    EXPECT_EQ(h.Num(Op(N(5), "%%", N(2))), 5);
    EXPECT_EQ(h.Num(std::make_shared<NumericSingleExpression>("∛", N(27))), 27);
    EXPECT_EQ(h.console.Lines, (QStringList{"Warning: Unknown operator %%", "Warning: Unknown operator ∛ for 27"}));
}

TEST_F(Expressions, PrefixOperators)
{
    struct Row {
        QString op;
        double operand;
        double expected;
    };
    // NOT takes NaN as true, just as AND does, so NOT NaN is 0.
    const Row rows[] = {{"√", 16, 4}, {"NOT", 0, 1}, {"NOT", 5, 0}, {"NOT", NaN, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(h.Num(std::make_shared<NumericSingleExpression>(row.op, N(row.operand))), row.expected)
            << row.op.toStdString() << " " << row.operand;
    // Only the text is built, so x needs no value.
    EXPECT_EQ(std::make_shared<NumericSingleExpression>("NOT", V("x"))->ToString(), "NOTx");
}

// A number text may be ∞, and may carry the minus sign or the en dash in place of a hyphen. A text
// that is no number becomes NaN and raises nothing.
TEST_F(Expressions, NumericConstantsFromText)
{
    EXPECT_EQ(NumericConstant("∞").Value->AsDouble(), Inf);
    EXPECT_EQ(NumericConstant(QString(QChar(0x2212)) + "5").Value->AsDouble(), -5);
    EXPECT_EQ(NumericConstant(QString(QChar(0x2013)) + "2.5").Value->AsDouble(), -2.5);
    EXPECT_TRUE(std::isnan(NumericConstant("abc").Value->AsDouble()));
    // Parsing follows the current culture, so the comma is now the decimal separator. The
    // fixture's TearDown resets the culture, so the change does not reach later tests.
    Culture::SetCurrent(Culture::DeDE());
    EXPECT_EQ(NumericConstant("1,5").Value->AsDouble(), 1.5);
}

// A QvValue is used as it is, without a second QvValue round it, while another kind of object is
// wrapped in one. Comparing pointers shows that neither is copied.
TEST_F(Expressions, ObjectConstantKeepsAValueItself)
{
    auto value = std::make_shared<QvValue>(3.0);
    EXPECT_EQ(ObjectConstant(IObjectValuePtr(value)).Value.get(), value.get());
    auto object = std::make_shared<FakeObject>("O");
    ObjectConstant wrapped{IObjectValuePtr(object)};
    EXPECT_EQ(wrapped.Value->ObjectValue.get(), object.get());
}

// The kind of the default decides the kind of the result: the answer "12" is a number with the
// default 5 but a text with the default "x".
TEST_F(Expressions, InputAsAValue)
{
    struct Row {
        IExpressionPtr defaultValue;
        QString answer;
        QString expected;
        bool number;
    };
    // With a number default, an answer that is no number gives 0, not the default, and causes the
    // single warning checked below.
    const Row rows[] = {
        {nullptr, "12", "12", true}, {nullptr, "abc", "abc", false}, // no default: the answer's own form
        {nullptr, "", "", false},    {N(5), "12", "12", true},
        {N(5), "abc", "0", true},    {S("x"), "12", "12", false},
    };
    for (const Row& row : rows) {
        h.console.Answers = {row.answer};
        const QvValue v = h.Eval(std::make_shared<NumericInput>(nullptr, row.defaultValue));
        EXPECT_EQ(v.AsString(), row.expected) << row.answer.toStdString();
        EXPECT_EQ(v.CurrentType() == QvValue::ValueType::IsDouble, row.number) << row.answer.toStdString();
    }
    EXPECT_EQ(h.console.Lines, QStringList{"Warning: abc is not a number"});
    EXPECT_EQ(h.console.Prompts.first(), "Enter a value:|"); // no default: the box starts empty
    const auto& counts = h.Context().ProgramRunContext->Tracing->CurrCount.NInput;
    // One count for each of the six rows; equal Start and End counts show that each INPUT that
    // began also finished.
    EXPECT_EQ(counts.Start, 6);
    EXPECT_EQ(counts.End, 6);
    EXPECT_EQ(NumericInput(S("Age?"), nullptr).ToString(), "INPUT Age?");

    // Without a console the default is the answer.
    h.connections->DoConsole = nullptr;
    EXPECT_EQ(h.Num(std::make_shared<NumericInput>(nullptr, N(5))), 5);
}

// Errors found while an element expression is created go to the log of the open scope. The object
// is still made, with index fields left null.
TEST_F(Expressions, ElementExpressionCreateErrors)
{
    RecordingConsole compileConsole;
    CompileLog log;
    log.Console = &compileConsole;
    // The optional lets reset() close the scope in mid-test, while the log lives on for the
    // checks.
    std::optional<ErrorLogger::Scope> scope(std::in_place, log);
    VariableArrayValue none("a", QvArgList{});
    VariableArrayValue three("a", QvArgList{N(1), N(2), N(3)});
    VariableArrayValue two("a", QvArgList{N(1), N(2)});
    scope.reset();
    // Outside the compile nothing reaches its console.
    VariableArrayValue later("a", QvArgList{});
    EXPECT_EQ(compileConsole.Lines, (QStringList{"Create Error: a() must provide one size value",
                                                 "Create Error: a(size) must provide 1 or 2 size value, not 3"}));
    EXPECT_EQ(log.NError, 2);
    EXPECT_EQ(none.Index1, nullptr);
    // Three values are not cut down to the first two: Index2 stays null although a second value
    // was given.
    EXPECT_EQ(three.Index2, nullptr);
    EXPECT_NE(two.Index2, nullptr);
}

// Texts are built from the parts alone, so neither the variables nor the functions named here have
// to exist.
TEST_F(Expressions, TextForms)
{
    EXPECT_EQ(Op(V("a"), "+", N(1))->ToString(), "a+1");
    EXPECT_EQ(Call("SIN", {V("X")})->ToString(), "SIN(X)");
    EXPECT_EQ(Call("F", {V("X"), S(""), N(2)})->ToString(), "F(X, 2)");
}

} // namespace
