// How a call by name is resolved, the built-in table's count check, and VAL.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/QvFunctionList.h"
#include "duduzod/interpreter/QvObject.h"
#include "duduzod/interpreter/RunTracing.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

// Checks which callee a name reaches, what a failed or miscounted call reports, and how VAL
// compiles and runs text. The tests build call expressions, evaluate them through the harness and
// compare both the value and the lines left on its console. User functions made by Define share
// one counter, which shows whether a call reached them or was taken by something of higher rank.
// VAL takes its compiler from the run's ProgramContext, so a test installs one with UseCompiler
// before it evaluates VAL.
class Calls : public EnUSTest {
protected:
    void SetUp() override
    {
        EnUSTest::SetUp();
        // The error list is reached through static calls and is not part of the harness, so
        // entries from an earlier test could otherwise satisfy a check here.
        RunTracing::ClearErrors();
    }
    // VAL compiles through the run's own context: this one, never the default.
    void UseCompiler(ProgramContext::ProgramCompiler compile)
    {
        // A fresh context replaces the whole one in the run, and an empty function passed in
        // stands for having no compiler.
        auto context = std::make_shared<ProgramContext>();
        context->Compile = std::move(compile);
        h.Context().ProgramRunContext->Context = context;
    }

    // A user FUNCTION that counts its calls and returns its tag.
    void Define(const QString& name, double tag)
    {
        // The lambda holds the fixture's this pointer, so the function must not run after the
        // fixture is gone. The tag comes back as the call's value and tells which definition
        // answered.
        h.Context().Functions.insert(name, MakeFunction(name, {}, {Line("count", [this, tag](QvRunContext& c) {
                                                            ++userCalls;
                                                            c.ReturnValue = std::make_shared<QvValue>(tag);
                                                        })}));
    }

    Harness h;
    int userCalls = 0;
};

TEST_F(Calls, ClassicNames)
{
    Define("f", 9);
    struct Row {
        QString name;
        QvArgList args;
        QString expected;
    };
    // INT goes down, not toward zero, so -2.5 gives -3. LEN of a number counts the characters of
    // its text: 12.5 is "12.5", which is 4.
    const Row rows[] = {
        {"SQR", {N(16)}, "4"},
        {"SQRT", {N(16)}, "4"},
        {"SQR", {N(16), Call("f")}, "4"}, // further arguments are never evaluated
        {"SQR", {}, "NaN"},
        {"SGN", {N(-3)}, "-1"},
        {"SGN", {N(0)}, "0"},
        {"SGN", {N(2)}, "1"},
        {"INT", {N(-2.5)}, "-3"},
        {"LEN", {N(12.5)}, "4"},
        {"LEN", {S("abc")}, "3"},
        {"STR$", {N(5)}, "5"},
        {"ABS", {N(-2)}, "2"},
        {"EXP", {N(0)}, "1"},
        {"LN", {N(1)}, "0"},
        {"COS", {N(0)}, "1"},
        {"ATN", {N(0)}, "0"},
    };
    for (const Row& row : rows) {
        const QvValue v = h.Eval(Call(row.name, row.args));
        // NaN is compared by a fixed word. The type test keeps a string result as its own text
        // even if that text reads as NaN when taken as a number.
        const QString text = std::isnan(v.AsDouble()) && v.CurrentType() != QvValue::ValueType::IsString
                                 ? QStringLiteral("NaN")
                                 : v.AsString();
        EXPECT_EQ(text, row.expected) << row.name.toStdString();
    }
    // The table compares text, where the number 5 and the string "5" look alike, so the type of
    // STR$ is checked here.
    EXPECT_EQ(h.Eval(Call("STR$", {N(5)})).CurrentType(), QvValue::ValueType::IsString);
    // Zero calls proves that the extra argument of SQR, a call to "f", was skipped.
    EXPECT_EQ(userCalls, 0);
}

TEST_F(Calls, ResolutionOrder)
{
    // A user FUNCTION named like a classic name or a built-in is never reached.
    Define("SIN", 100);
    // LEFT is called below with one argument on purpose: a resolver that fell back to the user
    // function after a wrong count would return 100 instead of NaN.
    Define("LEFT", 100);
    Define("F", 7);
    EXPECT_EQ(h.Num(Call("SIN", {N(0)})), 0);
    EXPECT_TRUE(std::isnan(h.Num(Call("LEFT", {S("ab")})))) << "wrong count, still the built-in";
    EXPECT_EQ(userCalls, 0);

    // User FUNCTIONs are found from any depth of calls.
    h.Context().Functions.insert("outer", MakeFunction("outer", {}, {Return(Call("F"))}));
    EXPECT_EQ(h.Num(Call("outer")), 7);

    // Functions that registered objects offer, as object name, point, function name.
    auto memory = std::make_shared<FakeObject>("Memory");
    memory->Functions.insert("GetOrDefault", MakeFunction("GetOrDefault", {"x"}, {Return(Op(V("x"), "*", N(2)))}));
    h.connections->AddExternal(memory);
    // The argument is bound to "x" and doubled, so 21 gives 42.
    EXPECT_EQ(h.Num(Call("Memory.GetOrDefault", {N(21)})), 42);

    // Dotted method calls walk properties first.
    auto inner = std::make_shared<FakeObject>("Inner");
    // M returns how many arguments it got, so a result of 2 shows that the call reached the inner
    // object with both of them.
    inner->Methods["M"] = [](QvRunContext&, const QvArgList& args, QvValue& r) {
        r.SetAsDouble(static_cast<double>(args.size()));
        return RunStatus::OK;
    };
    auto outerObject = std::make_shared<FakeObject>("O");
    outerObject->Properties["P"] = std::make_shared<QvValue>(IObjectValuePtr(inner));
    h.Context().Set("O", std::make_shared<QvValue>(IObjectValuePtr(outerObject)));
    // O comes from the context, its property P yields the inner object, and M is then run on that.
    EXPECT_EQ(h.Num(Call("O.P.M", {N(1), N(2)})), 2);

    // A list held in a plain name answers its Get.
    h.Context().Set("L", ListOf({5, 6, 7}));
    // List positions count from 1, so 2 picks the 6 out of 5, 6, 7.
    EXPECT_EQ(h.Num(Call("L", {N(2)})), 6);
    // The console holds the lines of the whole test, so this also shows that LEFT was the one call
    // that complained.
    EXPECT_EQ(h.console.Lines, QStringList{"Error: LEFT() must be called with 2 to 2 arguments"});
}

TEST_F(Calls, ListMethodCallSiteSeesFunctionsAddedLater)
{
    // One call site, read as a value and as a number after each change.
    h.Context().Set("L", ListOf({5, 6, 7}));
    // The same expression node is kept through all the changes. A target remembered inside it from
    // the first evaluation would show up below as a stale 6.
    const auto get = Call("L.Get", {N(2)});
    // The node is read in two ways, through the harness and through EvalDouble directly, and both
    // must agree on the target.
    const auto both = [&]() { return std::pair{h.Num(get), get->EvalDouble(h.Context())}; };
    EXPECT_EQ(both(), std::pair(6.0, 6.0));

    // A registered object of the name offering Get takes the call from the list.
    auto object = std::make_shared<FakeObject>("L");
    object->Functions.insert("Get", MakeFunction("Get", {"x"}, {Return(Op(V("x"), "*", N(10)))}));
    h.connections->AddExternal(object);
    // The object's function gets the 2 and multiplies it by 10; the list would have given 6.
    EXPECT_EQ(both(), std::pair(20.0, 20.0));

    // A FUNCTION of the program's own comes before the object's.
    Define("L.Get", 99);
    EXPECT_EQ(both(), std::pair(99.0, 99.0));
    // One call for each of the two readings: neither path runs the function twice or skips it.
    EXPECT_EQ(userCalls, 2);
}

TEST_F(Calls, UnresolvedCallsWarnAndGiveNaN)
{
    auto object = std::make_shared<FakeObject>("Obj"); // has no methods: ErrorContinue
    h.connections->AddExternal(object);
    EXPECT_TRUE(std::isnan(h.Num(Call("nothing", {N(1)}))));
    EXPECT_TRUE(std::isnan(h.Num(Call("Obj.Missing"))));
    EXPECT_TRUE(std::isnan(h.Num(Call("math.sin", {N(1)})))) << "names are case-sensitive";
    // One warning per failed call, in call order, with the name spelled as it was called.
    EXPECT_EQ(h.console.Lines,
              (QStringList{"Warning: Unable to find function nothing", "Warning: Unable to find function Obj.Missing",
                           "Warning: Unable to find function math.sin"}));
}

TEST_F(Calls, EveryBuiltInChecksItsArgumentCount)
{
    const auto& table = QvFunctionList::FunctionList();
    // Adding or removing a built-in, alias keys included, means changing this number.
    EXPECT_EQ(table.size(), 51u);
    for (const auto& [key, record] : table) {
        // Holds the counts just outside the allowed range. LEFT takes 2 to 2, so it is tried with
        // 1 and 3; a minimum of 0 gives no lower case and NoLimit no upper one.
        QList<int> wrongCounts;
        if (record.MinArgs > 0)
            wrongCounts.append(record.MinArgs - 1);
        if (record.MaxArgs != QvFunctionRecord::NoLimit)
            wrongCounts.append(record.MaxArgs + 1);
        for (int count : wrongCounts) {
            h.console.Lines.clear();
            QvArgList args;
            for (int i = 0; i < count; ++i)
                args.append(N(1));
            const QvValue v = h.Eval(Call(key, args));
            EXPECT_TRUE(std::isnan(v.AsDouble())) << key.toStdString() << " with " << count;
            // The message carries the key used in the call, not the record's Name, so an alias
            // such as ASC is reported as ASC and not as CODE.
            EXPECT_EQ(h.console.Lines, QStringList{QStringLiteral("Error: %1() must be called with %2 to %3 arguments")
                                                       .arg(key)
                                                       .arg(record.MinArgs)
                                                       .arg(record.MaxArgs)})
                << key.toStdString() << " with " << count;
        }
        // The least count runs the function without a count message.
        h.console.Lines.clear();
        QvArgList args;
        // The transforms need a list, since a plain number ends the run. Four values are two
        // samples plus the two slots of workspace.
        for (int i = 0; i < record.MinArgs; ++i)
            args.append(key.contains("Fft") ? IExpressionPtr(std::make_shared<ObjectConstant>(ListOf({1, 2, 3, 4})))
                                            : N(1));
        QvValue r(std::numeric_limits<double>::quiet_NaN());
        // Calling RunAsync directly exposes its status. The value in r is not checked, as the
        // number 1 is not a meaningful argument for every function.
        EXPECT_EQ(QvFunctionList::RunAsync(h.Context(), key, args, r), QvFunctionList::RunStatus::Success)
            << key.toStdString();
        EXPECT_TRUE(h.console.Lines.isEmpty()) << key.toStdString();
    }
    // Key and Name may differ: ASC leads to the record of CODE, and the IsNaN key to a Name with
    // other capitals.
    EXPECT_EQ(table.at("ASC").Name, "CODE");
    EXPECT_EQ(table.at("Math.IsNaN").Name, "Math.IsNan");
}

TEST_F(Calls, AscRunsCodeAndChrTakesAnyCount)
{
    EXPECT_EQ(h.Num(Call("ASC", {S("A")})), 65);
    // CHR joins one character per argument, so no arguments give an empty text and no count
    // message.
    EXPECT_EQ(h.Text(Call("CHR")), "");
    EXPECT_TRUE(std::isnan(h.Num(Call("ASC", {S("A"), S("B")}))));
    EXPECT_EQ(h.console.Lines, QStringList{"Error: ASC() must be called with 1 to 1 arguments"});
}

// Stands in for the compiler: knows a few expression texts.
std::shared_ptr<DuDuzodProgram> FakeCompile(const ProgramContextPtr&, std::shared_ptr<QvGlobalConnections> externals,
                                            IConsole*, const QString& text)
{
    auto program = std::make_shared<DuDuzodProgram>(externals);
    // VAL wraps its text as an assignment to ValVariable ended by CR LF. Cutting the prefix and
    // the last two characters gives back the bare text, such as "3+4".
    const QString prefix = NumericFunction::ValVariable + "=";
    EXPECT_TRUE(text.startsWith(prefix) && text.endsWith("\r\n")) << text.toStdString();
    const QString code = text.mid(prefix.size()).chopped(2);
    // Stays null for a text that is not known, which leads to the error statement below.
    IExpressionPtr e;
    if (code == "3+4")
        e = Op(N(3), "+", N(4));
    else if (code == "2*X")
        e = Op(N(2), "*", V("X"));
    // "boom" compiles without error and fails when run, unlike an unknown text, which fails at
    // compile time. VAL reports the two differently, so both are needed.
    if (code == "boom") {
        program->Statements.append(Fail("boom"));
    } else if (e) {
        program->Statements.append(Let(NumericFunction::ValVariable, e));
    } else {
        auto bad = std::make_shared<FullStatement>();
        bad->StatementError = "Expected expression";
        program->ErrorStatements.append(bad);
    }
    return program;
}

TEST_F(Calls, ValCompilesAndRunsInTheCallersContext)
{
    // The real compiler registers itself at start; this test brings its own.
    UseCompiler(nullptr);
    EXPECT_TRUE(std::isnan(h.Num(Call("VAL", {S("3+4")}))));
    EXPECT_EQ(h.console.Lines, QStringList{"Warning: VAL failed with no compiler is available"});
    h.console.Lines.clear();

    UseCompiler(FakeCompile);
    EXPECT_EQ(h.Num(Call("VAL", {S("3+4")})), 7);
    // The helper variable that carries the result must not stay behind among the caller's values.
    EXPECT_FALSE(h.Context().Values.contains(NumericFunction::ValVariable));
    // X is set in the caller's context alone, so 42 shows that the compiled text runs with the
    // caller's variables.
    h.Context().Set("X", 21.0);
    EXPECT_EQ(h.Num(Call("VAL", {S("2*X")})), 42);

    EXPECT_TRUE(std::isnan(h.Num(Call("VAL", {S("3+")}))));
    EXPECT_TRUE(std::isnan(h.Num(Call("VAL", {S("boom")}))));
    EXPECT_EQ(h.console.Lines,
              (QStringList{"Warning: VAL error  Expected expression", "Warning: VAL failed with boom"}));
    EXPECT_TRUE(RunTracing::Errors().contains("VAL failed with boom"));
    // The cleanup has to happen on the failing paths too.
    EXPECT_FALSE(h.Context().Values.contains(NumericFunction::ValVariable));
}

TEST_F(Calls, FailingValLetsTheRunGoOn)
{
    UseCompiler(FakeCompile);
    h.Run({Let("a", Call("VAL", {S("boom")})), Let("b", N(2))});
    // A value in "b" proves that the statement after the failed VAL was run.
    EXPECT_EQ(h.Context().Values["b"]->AsDouble(), 2);
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::OK);
}

TEST(ObjectBases, QvObjectDefaultsAndSimpleBase)
{
    // Overrides the name and nothing else, so the other answers below are QvObject's defaults.
    struct Thing : QvObject {
        QString PreferredName() const override { return "Thing"; }
    } thing;
    QvRunContext context;
    QvValue r;
    EXPECT_EQ(thing.RunAsync(context, "ToString", {}, r), RunStatus::OK);
    EXPECT_EQ(r.AsString(), "Object Thing");
    // Starts at 3 so that a write by the unknown method would be seen.
    QvValue untouched(3.0);
    EXPECT_EQ(thing.RunAsync(context, "Other", {}, untouched), RunStatus::ErrorContinue);
    EXPECT_EQ(untouched.AsDouble(), 3);
    EXPECT_EQ(thing.GetValue("x")->CurrentType(), QvValue::ValueType::IsNoValue);

    QvObjectSimpleBase base;
    EXPECT_EQ(base.RunAsync(context, "Anything", {}, r), QvFunctionList::RunStatus::NotFound);
    QvObjectSimpleBase::ToSTring(context, {}, r);
    EXPECT_EQ(r.AsString(), "(invalid value)");
}

} // namespace
