// Reading and writing names through run contexts: plain, special, dotted,
// GLOBAL, elements; the DATA pointer.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/IDataStatement.h"
#include "duduzod/interpreter/RunTracing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

// Gives each test one program with variables of several kinds: numbers, a text, an array and an
// object holding a further object. Obj is registered with the connections instead, so it can be
// found by name without a variable.
class Names : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error list is static and outlives a test, so lines left by an earlier one would
        // break the exact comparison in ElementWrites.
        RunTracing::ClearErrors();
        external = std::make_shared<FakeObject>("Obj");
        external->Properties["P"] = std::make_shared<QvValue>(5.0);
        h.connections->AddExternal(external);

        auto child = std::make_shared<FakeObject>("Child");
        child->Properties["Q"] = std::make_shared<QvValue>(7.0);
        auto held = std::make_shared<FakeObject>("Held");
        // An object held as a property gives the dotted name o.Child.Q a second step to walk.
        held->Properties["Child"] = std::make_shared<QvValue>(IObjectValuePtr(child));
        held->Properties["Num"] = std::make_shared<QvValue>(4.0);

        QvRunContext& c = h.Context();
        c.Set("a", std::make_shared<QvValue>(3.0));
        c.Set("s", std::make_shared<QvValue>(QStringLiteral("HELLO")));
        c.Set("n", std::make_shared<QvValue>(5.0));
        c.Set("o", std::make_shared<QvValue>(IObjectValuePtr(held)));
        c.Set("lst", ListOf({10, 20, 30}));
        c.Set("g", std::make_shared<QvValue>(42.0));
    }

    void TearDown() override
    {
        // Calls end innermost first, as a run ends them.
        while (!calls.empty()) {
            QvRunContext::DropCall(*calls.back());
            calls.pop_back();
        }
    }

    // A FUNCTION-call context below caller (the program's by default).
    QvRunContext* Child(QStringList globals = {}, QvRunContext* caller = nullptr)
    {
        // To nest calls, create the outer context first and pass it as caller; TearDown relies on
        // this order when it drops them from the last one back.
        QvRunContext& child = QvRunContext::ForCall(caller ? *caller : h.Context());
        calls.push_back(&child);
        child.Init(false);
        child.Globals = globals;
        return &child;
    }
    // Plain pointers in order of creation. Nothing here deletes them; they are given back through
    // DropCall.
    std::vector<QvRunContext*> calls;

    Harness h;
    std::shared_ptr<FakeObject> external;
};

// The rows run in order and share one console: the first INKEY$ takes the only queued key, so the
// second finds none. An unknown name reads as 0 and not as an error, but a step beyond o.Num,
// which holds a plain number, gives an error text.
TEST_F(Names, ReadTable)
{
    h.console.Keys = {"k"};
    struct Row {
        QString name;
        QString expected; // the value's text
    };
    const Row rows[] = {
        {"INKEY$", "k"},
        {"INKEY$", ""}, // no key waiting
        {"a", "3"},
        {"A", "0"},          // names are case-sensitive
        {"never", "0"},      // unknown plain name
        {"Obj.P", "5"},      // registered object's property
        {"o.Num", "4"},      // variable holding an object
        {"o.Child.Q", "7"},  // dotted walk through properties
        {"o.IsObject", "1"}, // falls back to the variable's own properties
        {"n.IsNumber", "1"}, // a plain value answers its properties
        {"nope.B", "0"},     // no object at all
        {"o.Num.Deeper", "Object type variable has no property Deeper"},
    };
    // Values are compared as texts, so the number 0 and the text "0" look the same here.
    for (const Row& row : rows)
        EXPECT_EQ(h.Text(V(row.name)), row.expected) << row.name.toStdString();

    EXPECT_EQ(h.Num(V("PI")), 3.141592653589793);
    // Read once, so that both bounds are checked on the same number; 0 is allowed and 1 is not.
    const double r = h.Num(V("RND"));
    EXPECT_TRUE(r >= 0 && r < 1);
}

// When an object gives a null pointer for the last name, the read turns it into an error value
// with the number 1 and the full dotted name in its text. The expression therefore still yields a
// value that can be used.
TEST_F(Names, MissingLastPropertyIsAnError)
{
    auto bare = std::make_shared<FakeObject>("Bare");
    bare->Properties["Nothing"] = nullptr; // gives no value at all
    h.Context().Set("b", std::make_shared<QvValue>(IObjectValuePtr(bare)));
    const QvValue v = h.Eval(V("b.Nothing"));
    EXPECT_EQ(v.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(v.DoubleValue, 1);
    EXPECT_EQ(v.AsString(), "No such variable b.Nothing exists");
}

// GetValue hands out the stored pointer, so a caller that keeps it also sees later number writes
// to the variable.
TEST_F(Names, ReadsShareTheStoredValue)
{
    QvValuePtr first, second;
    ASSERT_TRUE(h.Context().GetValue("a", 0, first));
    ASSERT_TRUE(h.Context().GetValue("a", 0, second));
    EXPECT_EQ(first.get(), second.get());
    // The number write changes that object in place; the value write replaces it.
    h.Context().Set("a", 9.0);
    EXPECT_EQ(first->AsDouble(), 9);
    h.Context().Set("a", std::make_shared<QvValue>(1.0));
    // The variable has moved on to a new object; first still points to the old one with its 9.
    EXPECT_EQ(first->AsDouble(), 9);
    EXPECT_EQ(h.Num(V("a")), 1);
}

// A number write changes a plain variable in place, but it must not turn an array variable into a
// number.
TEST_F(Names, NumberWriteKeepsAnObject)
{
    h.Context().Set("lst", 5.0);
    EXPECT_TRUE(h.Context().Values["lst"]->IsArray());
}

TEST_F(Names, GlobalNamesReachTheProgramContext)
{
    auto plain = Child();
    EXPECT_EQ(plain->ReadName("g")->AsDouble(), 0) << "without GLOBAL a FUNCTION sees only its own names";

    auto middle = Child({"g"});
    auto inner = Child({"g"}, middle);
    // Neither inner nor middle holds g yet, so the read climbs through both to the program's 42.
    EXPECT_EQ(inner->ReadName("g")->AsDouble(), 42);

    // A write lands in the nearest context up the chain that holds the name.
    middle->Values.insert("g", std::make_shared<QvValue>(1.0));
    inner->Set("g", std::make_shared<QvValue>(2.0));
    EXPECT_EQ(middle->Values["g"]->AsDouble(), 2);
    // The write stopped at middle, which held the name, so the program's value is untouched.
    EXPECT_EQ(h.Context().Values["g"]->AsDouble(), 42);
    // ...else in the program's context.
    inner->Globals.append("fresh");
    middle->Globals.append("fresh");
    // No context holds fresh, so this write has to create it, and does so in the program's context
    // instead of the one that made the call.
    inner->Set("fresh", 8.0);
    EXPECT_EQ(h.Context().Values["fresh"]->AsDouble(), 8);
    EXPECT_FALSE(inner->Values.contains("fresh"));
}

// GetObject looks at variables first and so does not find the registered object, while the dotted
// read Obj.P still reaches it and gives 5.
TEST_F(Names, VariableHidesObjectOnlyForGetObject)
{
    h.Context().Set("Obj", std::make_shared<QvValue>(1.0));
    QvValuePtr realParent;
    auto found = h.Context().GetObject("Obj", realParent);
    // FakeObject has two base classes, so the cast picks the one whose address is to be compared.
    EXPECT_NE(found.get(), static_cast<IObjectValue*>(external.get()));
    EXPECT_EQ(h.Num(V("Obj.P")), 5);
}

// Elements count from 1 and a fraction is cut off: 1.9 reads the first letter of HELLO. Index 0,
// index 6 of five letters, an element of a plain number and an unknown name all read as 0 without
// an error.
TEST_F(Names, ElementReads)
{
    struct Row {
        QString name;
        double i1;
        QString expected;
    };
    const Row rows[] = {
        {"s", 1, "H"},   {"s", 5, "O"},    {"s", 6, "0"}, {"s", 0, "0"},
        {"s", 1.9, "H"}, {"lst", 2, "20"}, {"n", 1, "0"}, {"unknown", 1, "0"},
    };
    for (const Row& row : rows) {
        auto e = std::make_shared<VariableArrayValue>(row.name, N(row.i1), nullptr);
        EXPECT_EQ(h.Text(e), row.expected) << row.name.toStdString() << "(" << row.i1 << ")";
    }
    // A registered object's property named by the index.
    EXPECT_EQ(h.Text(std::make_shared<VariableArrayValue>("Obj", S("P"), nullptr)), "5");
    // An array of the immediate caller is readable one level down.
    auto child = Child();
    // The child has no GLOBAL names, yet an element read also looks in its caller, unlike the
    // plain read of g in the GLOBAL test.
    EXPECT_EQ(std::make_shared<VariableArrayValue>("lst", N(3), nullptr)->EvalAsync(*child).AsString(), "30");
}

TEST_F(Names, ElementWrites)
{
    QvRunContext& c = h.Context();
    // Indexes are passed as texts, with nullopt for a missing second one, so the same call can
    // take a list position such as "2" or a property name such as "P".
    c.Set("lst", "2", std::nullopt, std::make_shared<QvValue>(99.0));
    EXPECT_EQ(h.Num(std::make_shared<VariableArrayValue>("lst", N(2), nullptr)), 99);

    c.Set("X", "1", std::nullopt, std::make_shared<QvValue>(5.0));
    c.Set("n", "1", QString("2"), std::make_shared<QvValue>(5.0));
    // A write that fails is reported and does not throw. A name without a variable and a variable
    // holding a plain number have different messages, and a second index is shown after a comma.
    EXPECT_EQ(h.console.Lines, (QStringList{"Can't set X[1] because it's not a variable",
                                            "ERROR: Can't set n[1,2] because it's not an object or array"}));
    // The same lines go to the console and to the static error list, in the same order.
    EXPECT_EQ(RunTracing::Errors(), h.console.Lines);
    EXPECT_FALSE(c.Values.contains("X")) << "an element write never makes a variable";

    // Without a variable of its name, a registered object takes the write.
    c.Set("Obj", "P", std::nullopt, std::make_shared<QvValue>(6.0));
    EXPECT_EQ(external->Properties["P"]->AsDouble(), 6);
    // With a variable and a registered object of one name, the write goes to
    // the variable, where reads look first.
    c.Set("Obj", ListOf({1, 2}));
    c.Set("Obj", "2", std::nullopt, std::make_shared<QvValue>(7.0));
    EXPECT_EQ(external->Properties["P"]->AsDouble(), 6);
    EXPECT_EQ(h.Num(std::make_shared<VariableArrayValue>("Obj", N(2), nullptr)), 7);
}

TEST_F(Names, ListingAndRemoving)
{
    QvRunContext& c = h.Context();
    EXPECT_TRUE(c.ListVariables().contains("s"));
    c.Remove("s");
    // Removing a name that does not exist does nothing.
    c.Remove("not there");
    EXPECT_FALSE(c.ListVariables().contains("s"));
}

// A second object of the same name is ignored without an error, and the first stays registered.
TEST(ObjectSetUp, RegisteredObjectsFirstOneWins)
{
    QvGlobalConnections connections;
    auto first = std::make_shared<FakeObject>("Same");
    auto second = std::make_shared<FakeObject>("Same");
    connections.AddExternal(first);
    connections.AddExternal(second);
    EXPECT_EQ(connections.Externals.size(), 1);
    EXPECT_EQ(connections.Externals.value("Same"), first);
    // With no console set, the connections answer by themselves: no key is waiting and there is no
    // foreground colour, so a caller has to check for one before using it.
    EXPECT_EQ(connections.Inkeys(), "");
    EXPECT_FALSE(connections.GetForeground().has_value());
    connections.WriteLine("dropped without a console");
}

// Objects are called in the order they were registered, B, A, C, and not sorted by name.
TEST(ObjectSetUp, RunOnAllSharesOneHolderInOrder)
{
    auto connections = std::make_shared<QvGlobalConnections>();
    QvRunContext context(connections);
    connections->RunOnAll(context, "Update"); // nothing registered: nothing happens
    QList<const QvValue*> holders;
    QStringList order;
    for (const char* name : {"B", "A", "C"}) {
        auto o = std::make_shared<FakeObject>(name);
        // The name is captured by value because the loop variable is gone when RunOnAll calls the
        // lambda; the two lists are still alive then.
        o->Methods["Update"] = [&, name](QvRunContext&, const QvArgList& args, QvValue& r) {
            EXPECT_TRUE(args.isEmpty());
            holders.append(&r);
            order.append(name);
            return RunStatus::OK;
        };
        connections->AddExternal(o);
    }
    connections->RunOnAll(context, "Update");
    EXPECT_EQ(order, (QStringList{"B", "A", "C"}));
    ASSERT_EQ(holders.size(), 3);
    // Equal addresses for the first and the last call show that one result holder is passed along,
    // not a new one for each object.
    EXPECT_EQ(holders[0], holders[2]);
}

// Hands out its items unchanged. An entry may be null, which the pointer test below uses to check
// that such an item is skipped.
class Data : public IDataStatement {
public:
    explicit Data(QvArgList items) : items(std::move(items)) {}
    const QvArgList& DataItems() const override { return items; }

private:
    QvArgList items;
};

// Each read gives the next item and moves the pointer on, going from the last item back to the
// first. The statements (1, 2), () and (null, 3) read as 1, 2, 3, 1, 2, so the empty statement and
// the null item are both passed over.
TEST(DataPointer, ReadsWrapRoundAndSkipEmptyStatements)
{
    QvProgramRunContext p;
    auto read = [&p] {
        QvRunContext scratch;
        return p.ReadData()->EvalAsync(scratch).AsDouble();
    };
    // With nothing to read, ReadData still returns an expression, one that evaluates to NaN, so
    // its result can be evaluated without a null check.
    EXPECT_TRUE(std::isnan(read())) << "no DATA at all";
    p.AddDataStatement(std::make_shared<Data>(QvArgList{}));
    // The search for an item has to end after a full round, or a program with only empty DATA
    // would hang here.
    EXPECT_TRUE(std::isnan(read())) << "only empty DATA";

    p.ClearDataStatements();
    p.AddDataStatement(std::make_shared<Data>(QvArgList{N(1), N(2)}));
    p.AddDataStatement(std::make_shared<Data>(QvArgList{}));
    p.AddDataStatement(std::make_shared<Data>(QvArgList{nullptr, N(3)}));
    QList<double> got;
    for (int i = 0; i < 5; ++i)
        got.append(read());
    EXPECT_EQ(got, (QList<double>{1, 2, 3, 1, 2}));
    // The next read would have given 3; the reset sends it back to the first item.
    p.ResetReadIndex();
    EXPECT_EQ(read(), 1);
}

// The test never calls AddDataStatement: the run itself gathers the DATA statements from the
// program's lines, so the 4 is there when the READ line asks for it.
TEST(DataPointer, RunGathersDataStatements)
{
    Harness h;
    auto data = std::make_shared<FullStatement>("", std::make_shared<Data>(QvArgList{N(4)}));
    double got = 0;
    h.Run(
        {data, Line("READ", [&](QvRunContext& c) { got = c.ProgramRunContext->ReadData()->EvalAsync(c).AsDouble(); })});
    EXPECT_EQ(got, 4);
}

} // namespace
