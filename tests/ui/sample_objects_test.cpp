// The two example objects for programs: a calculator control and a store
// of named numbers beside the calculator's Memory object.
#include "calculator/ICalculatorConnection.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/SampleMemory.h"
#include "duduzod/ui/SampleCalculatorControl.h"
#include "duduzod/values/QvValue.h"
#include "platform/ApplicationData.h"
#include "shell/MemoryConverter.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace DuDuzod;

namespace {

// Writes both kinds of button call into one list, so a test can check their order as well as their
// content.
class RecordingConnection : public ICalculatorConnection {
public:
    QStringList Calls;
    void DoProgramButton() override { Calls.append("library"); }
    void DoRunButtonProgramAsync(const QString& tag) override { Calls.append("run " + tag); }
    ButtonToProgramList* GetButtonToProgramList() override { return nullptr; }
    void SetDoStopProgram(IDoStopProgram*) override {}
};

// An argument with a fixed value that counts how often it is evaluated. The counter belongs to the
// test and must outlive the expression; a null pointer means nothing is counted.
class Constant : public IExpression {
public:
    Constant(QvValue v, int* evals) : value(std::move(v)), evals(evals) {}
    QvValue EvalAsync(QvRunContext&) override
    {
        if (evals)
            ++*evals;
        return value;
    }
    QvValue value;
    int* evals;
};
IExpressionPtr Arg(QvValue v, int* evals = nullptr)
{
    return std::make_shared<Constant>(std::move(v), evals);
}

// The first argument of each signal is the name of the changed property, and the names are
// returned in the order they were sent.
QStringList Names(const QSignalSpy& spy)
{
    QStringList names;
    for (const auto& args : spy)
        names.append(args.at(0).toString());
    return names;
}

// Pins down which writes send notices, how many, and in what order, since listeners depend on
// them.
TEST(SampleCalculator, ValuesAndTheirNotices)
{
    SampleCalculatorControl calc;
    EXPECT_EQ(calc.GetValue("Value")->AsDouble(), 0);
    EXPECT_EQ(calc.MessageValue(), "calculator");
    // Message is listed by GetNames and can be set, yet reading it yields the number NaN.
    EXPECT_TRUE(std::isnan(calc.GetValue("Message")->AsDouble())) << "the message is not a property to read";
    EXPECT_EQ(calc.GetValue("Message")->CurrentType(), QvValue::ValueType::IsDouble);
    EXPECT_EQ(calc.GetNames(), (QStringList{"Message", "Value"}));

    QSignalSpy spy(&calc, &SampleCalculatorControl::PropertyChanged);
    calc.SetMessageValue("x");
    // Writing the same text again sends nothing. The first write sends two names, so the list
    // below has two entries and not four.
    calc.SetMessageValue("x");
    EXPECT_EQ(Names(spy), (QStringList{"ChangedMessageValue", "MessageValue"}));

    spy.clear();
    // The value is already 0, so this write sends no notice. The three number notices below come
    // from the two NaN writes and the 4.
    calc.SetNumericValue(0);
    calc.SetNumericValue(NAN);
    calc.SetNumericValue(NAN); // NaN is never equal: each is a change
    calc.SetValue("Value", QvValue(4.0));
    calc.SetValue("Message", QvValue("four"));
    // An unknown name is ignored without a notice.
    calc.SetValue("Other", QvValue(9.0));
    EXPECT_EQ(Names(spy),
              (QStringList{"NumericValue", "NumericValue", "NumericValue", "ChangedMessageValue", "MessageValue"}));
    EXPECT_EQ(calc.NumericValue(), 4);
    EXPECT_EQ(calc.ChangedMessageValue(), "four");

    QvRunContext context;
    QvValue retval;
    EXPECT_EQ(calc.RunAsync(context, "ToString", {}, retval), RunStatus::OK);
    EXPECT_EQ(retval.AsString(), "Object Calculator");
    EXPECT_EQ(calc.RunAsync(context, "Clear", {}, retval), RunStatus::ErrorContinue);
    // A failed call returns its code in the number and its explanation in the text of the same
    // value.
    EXPECT_EQ(retval.DoubleValue, QvValue::NO_SUCH_METHOD);
    EXPECT_EQ(retval.AsString(), "Object type Calculator has no method Clear");
}

// The same five buttons are clicked twice, first without a connection and then with one, so the
// calls recorded at the end come from the second round alone.
TEST(SampleCalculator, ButtonsTalkToTheConnectionWhenThereIsOne)
{
    SampleCalculatorControl calc;
    const auto buttons = calc.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 5);
    for (QPushButton* b : buttons)
        b->click(); // no connection: nothing happens

    RecordingConnection connection;
    // The control gets the address of a local object, which therefore has to live until the last
    // click.
    calc.CalculatorConnection = &connection;
    for (QPushButton* b : buttons)
        b->click();
    EXPECT_EQ(connection.Calls, (QStringList{"library", "run P1", "run P2", "run P3", "run P4"}));
    // A sender without a tag, or no sender at all, must not reach the connection: the count stays
    // at five.
    QObject untagged;
    calc.OnKey(&untagged);
    calc.OnKey(nullptr);
    EXPECT_EQ(connection.Calls.size(), 5);
}

// The store keeps its numbers in the application data, so each test loads that from a temporary
// folder of its own. The memory object is a member and is built before SetUp runs, so it must find
// the container when it is used, not when it is created.
class SampleMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
    }
    QTemporaryDir root;
    SampleMemory memory;
    QvRunContext context;
};

TEST_F(SampleMemoryTest, NumbersInTheSharedContainer)
{
    memory.SetValue("rate", QvValue(1.5));
    // The store holds numbers only. A text without one becomes NaN, which still counts as stored,
    // unlike a name that was never set.
    memory.SetValue("word", QvValue("abc")); // stored as its number, NaN
    EXPECT_EQ(memory.GetValue("rate")->AsDouble(), 1.5);
    EXPECT_EQ(memory.GetValue("word")->CurrentType(), QvValue::ValueType::IsDouble);
    EXPECT_TRUE(std::isnan(memory.GetValue("word")->AsDouble()));
    EXPECT_EQ(memory.GetValue("never")->CurrentType(), QvValue::ValueType::IsNoValue);

    // The calculator's Memory object sees the same numbers; its texts read as empty here.
    Ruvududor::MemoryConverter calculatorMemory;
    // Both objects use the same container, so a number written through one is read through the
    // other.
    EXPECT_EQ(calculatorMemory.GetValue("rate")->AsDouble(), 1.5);
    calculatorMemory.SetValue("greeting", QvValue("hello"));
    EXPECT_EQ(memory.GetValue("greeting")->CurrentType(), QvValue::ValueType::IsNoValue);
    // The names include "greeting", although its text reads as no value here; they come back in
    // alphabetical order, not in the order of writing.
    EXPECT_EQ(memory.GetNames(), (QStringList{"greeting", "rate", "word"}));

    // Kept across a restart.
    Ruvududor::platform::ApplicationData::Current().Save();
    // Loading replaces the data in memory with what is on disk, so Save has to come first. The
    // same memory object is used afterwards and must see the newly loaded container.
    Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
    EXPECT_EQ(memory.GetValue("rate")->AsDouble(), 1.5);
    EXPECT_TRUE(std::isnan(memory.GetValue("word")->AsDouble()));

    QvValue retval;
    EXPECT_EQ(memory.PreferredName(), "Memory");
    EXPECT_EQ(memory.RunAsync(context, "ToString", {}, retval), RunStatus::OK);
    EXPECT_EQ(retval.AsString(), "Object Memory");
    EXPECT_EQ(memory.RunAsync(context, "Clear", {}, retval), RunStatus::ErrorContinue);
    EXPECT_EQ(retval.DoubleValue, QvValue::NO_SUCH_METHOD);
}

// Calls the two functions directly with ready-made arguments, so no program text has to be parsed.
TEST_F(SampleMemoryTest, FunctionsAndTheirArgumentCounts)
{
    memory.SetValue("word", QvValue("abc"));
    memory.SetValue("two", QvValue(2.0));
    auto functions = memory.GetFunctions();
    ASSERT_EQ(functions.size(), 2);
    const IFunctionPtr isSet = functions.value("IsSet");
    const IFunctionPtr getOrDefault = functions.value("GetOrDefault");
    // Looking up an unknown name gives a null pointer, so both are checked before they are called.
    ASSERT_TRUE(isSet && getOrDefault);

    // The stored value is NaN, and the answer is still 1: being set depends on the entry, not on
    // its number.
    EXPECT_EQ(isSet->EvalAsync(context, {Arg(QvValue("word"))}).AsDouble(), 1);
    EXPECT_EQ(isSet->EvalAsync(context, {Arg(QvValue("none"))}).AsDouble(), 0);
    int defaults = 0;
    EXPECT_EQ(getOrDefault->EvalAsync(context, {Arg(QvValue("two")), Arg(QvValue(7.0), &defaults)}).AsDouble(), 2);
    EXPECT_EQ(defaults, 0) << "the default is evaluated only when needed";
    // The default is handed back as it is, so a text stays a text even though the store itself
    // holds numbers.
    EXPECT_EQ(getOrDefault->EvalAsync(context, {Arg(QvValue("none")), Arg(QvValue("dflt"), &defaults)}).AsString(),
              "dflt");
    EXPECT_EQ(defaults, 1);

    struct Case {
        const char* what;
        IFunctionPtr function;
        QvArgList args;
    };
    // A wrong number of arguments or a null one gives an error value. This holds even for
    // GetOrDefault with a stored name and no default, where the default would not have been
    // needed.
    const Case cases[] = {
        {"IsSet()", isSet, {}},
        {"IsSet(a, b)", isSet, {Arg(QvValue("two")), Arg(QvValue(1.0))}},
        {"IsSet(missing)", isSet, {nullptr}},
        {"GetOrDefault()", getOrDefault, {}},
        {"GetOrDefault(name)", getOrDefault, {Arg(QvValue("none"))}},
        {"GetOrDefault(stored name)", getOrDefault, {Arg(QvValue("two"))}},
        {"GetOrDefault(, default)", getOrDefault, {nullptr, Arg(QvValue(1.0))}},
    };
    for (const Case& c : cases) {
        const QvValue result = c.function->EvalAsync(context, c.args);
        EXPECT_EQ(result.CurrentType(), QvValue::ValueType::IsError) << c.what;
        EXPECT_EQ(result.DoubleValue, 1) << c.what;
    }
}

} // namespace
