// Memory cells: their persistence, the memory page's rows and bindings, and
// the language's Memory object.
#include "keyboard_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "calculator/DoSaveMemory.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValue.h"
#include "pages/MemoryControls.h"
#include "shell/MemoryConverter.h"
#include "shell/MemoryPersistence.h"
#include "tools/JSon.h"

using namespace Ruvududor;
using namespace KeyboardTestSupport;
using DuDuzod::QvValue;
namespace platform = Ruvududor::platform;

namespace {

// Stands in for the real saver and counts the requests, so a test can tell one write from none or
// two.
class CountingSaver : public DoSaveMemory {
public:
    int Count = 0;
    void SaveMemory() override { ++Count; }
};

// Keeps each call as text made of the action and the sender's tag, such as "plus:memory9", so one
// list comparison checks the action, the cell and the order. Last is a plain pointer to the latest
// sender and does not own it.
class RecordingHandler : public IMemoryButtonHandler {
public:
    QStringList Calls;
    QObject* Last = nullptr;
    void Record(const char* what, QObject* sender)
    {
        Calls.append(QString(what) + ":" + sender->property("tag").toString());
        Last = sender;
    }
    void OnFromCalc(QObject* s) override { Record("from", s); }
    void OnToCalc(QObject* s) override { Record("to", s); }
    void OnMemoryPlus(QObject* s) override { Record("plus", s); }
    void OnMemoryMinus(QObject* s) override { Record("minus", s); }
    void OnMemoryClear(QObject* s) override { Record("clear", s); }
};

// Counts from 0 to n - 1, so 25 items end at v24. After a cut to 20 cells the last one is v19.
QStringList Numbered(const QString& prefix, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

} // namespace

class MemoryCells : public FreshRoot {
protected:
    platform::ApplicationDataContainer& Settings() { return platform::ApplicationData::Current().RoamingSettings(); }
};

TEST_F(MemoryCells, RoundTripThroughTheSettingsFile)
{
    {
        // The inner block destroys this calculator before the reload, so what the second one holds
        // can have come only through the settings.
        SimpleCalculator calc;
        calc.MemorySet(3, 5.0);
        calc.MemoryNames().Replace(0, "rate");
        MemoryPersistence::SaveMemory(calc, Settings());
    }
    platform::ApplicationData::ReloadFrom(root.path()); // as at the next start
    SimpleCalculator calc;
    CountingSaver saver;
    // A null log is accepted here, and a successful restore answers true.
    EXPECT_TRUE(MemoryPersistence::RestoreMemory(calc, Settings(), nullptr));
    // Cells hold text: the number 5.0 is kept as "5", and a cell that was never set is the empty
    // text.
    EXPECT_EQ(calc.Memory().at(3), "5");
    EXPECT_EQ(calc.Memory().at(2), "");
    EXPECT_EQ(calc.MemoryNames().at(0), "rate");
    // A name that was not replaced keeps its default, which is "Memory" and the index. With 20
    // cells the last index is 19.
    EXPECT_EQ(calc.MemoryNames().at(19), "Memory19");
    EXPECT_EQ(calc.Memory().Count(), 20);
}

TEST_F(MemoryCells, StoredListsOfOtherLengthsAndUnreadableValues)
{
    struct Case {
        const char* what;
        QVariant memory;
        QStringList expectedFirst3;
        QString expectedLast;
        bool logged;
    };
    const QString long25 = Vavidez::JSon::Serialize(Numbered("v", 25));
    const QString short3 = Vavidez::JSon::Serialize(QStringList{"a", "b", "c"});
    const Case cases[] = {
        {"25 items", long25, {"v0", "v1", "v2"}, "v19", false},
        {"3 items", short3, {"a", "b", "c"}, "", false},
        {"empty text", QString(""), {"", "", ""}, "", false},
        {"a number, not text", 12.0, {"", "", ""}, "", false},
        {"not JSON", QString("[\"a\", "), {"", "", ""}, "", true},
        {"an object", QString("{\"a\":\"b\"}"), {"", "", ""}, "", true},
        {"numbers in the array", QString("[1,2,3]"), {"", "", ""}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings().SetValue("Memory", c.memory);
        Settings().SetText("MemoryNames", Vavidez::JSon::Serialize(QStringList{"x"}));
        // The log goes on growing from case to case. Remembering its length lets the check below
        // look at what this case added.
        const int start = LogText().size();
        SimpleCalculator calc;
        CalculatorLog log;
        // Restoring fails just where it logs: broken JSON, an object, or an array whose items are
        // not strings. Empty text and a value that is not text count as nothing stored, so they
        // answer true and leave the cells empty.
        EXPECT_EQ(MemoryPersistence::RestoreMemory(calc, Settings(), &log), !c.logged);
        EXPECT_EQ(calc.Memory().Items().mid(0, 3), c.expectedFirst3);
        // A longer list is cut at 20, so 25 items leave v19 here. A shorter one fills the first
        // cells and leaves the rest empty.
        EXPECT_EQ(calc.Memory().at(19), c.expectedLast);
        EXPECT_EQ(calc.Memory().Count(), 20);
        // The names are restored whatever became of the cells.
        EXPECT_EQ(calc.MemoryNames().at(0), "x");
        // One name was stored, so the second falls back to its default. Cells without a stored
        // item stay empty instead.
        EXPECT_EQ(calc.MemoryNames().at(1), "Memory1");
        EXPECT_EQ(LogText().mid(start).contains("ERROR: Memory: stored Memory is not a JSON array of strings"),
                  c.logged);
    }
}

TEST_F(MemoryCells, PageRowsBindBothWaysAndHandTheirButtonsOn)
{
    SimpleCalculator calc;
    CountingSaver saver;
    // Set before any edit, so the count below covers every save the page causes.
    calc.SetDoSaveMemoryObject(&saver);
    QObject mainPage; // exposes the engine as the rows' binding source
    mainPage.setProperty("simpleCalculator", QVariant::fromValue<QObject*>(&calc));
    RecordingHandler handler;

    // Declared after the calculator, the main page and the handler, so it is destroyed before the
    // objects it was given.
    MemoryControl page;
    page.Inialize(&handler, &mainPage);
    // Initializing does not load the page; showing it does. The rows are looked up after that.
    EXPECT_FALSE(page.IsLoaded());
    page.show();
    ASSERT_TRUE(page.IsLoaded());

    MemoryRegisterControl* row0 = page.uiMemoryOne->Row(0);
    MemoryRegisterControl* row9 = page.uiMemoryOne->Row(9);
    // A cell goes by several similar texts: the object name uiMemory9, the tag memory9, the memory
    // name mem9, and the editable label that starts as Memory9. They are not interchangeable.
    EXPECT_EQ(row9->objectName(), "uiMemory9");
    EXPECT_EQ(row0->uiName()->text(), "Memory0");
    EXPECT_EQ(row9->MemoryTag(), "memory9");
    EXPECT_EQ(row9->MemoryName(), "mem9");

    // A name edited in its box reaches the engine when the edit is committed.
    row0->uiName()->setText("rate");
    EXPECT_EQ(calc.MemoryNames().at(0), "Memory0");
    emit row0->uiName()->editingFinished();
    EXPECT_EQ(calc.MemoryNames().at(0), "rate");
    EXPECT_EQ(saver.Count, 1);
    emit row0->uiName()->editingFinished(); // unchanged: no second write
    EXPECT_EQ(saver.Count, 1);

    // A change made elsewhere shows in the box at once.
    calc.MemorySet(9, 2.5);
    EXPECT_EQ(row9->uiValue()->text(), "2.5");

    // Each button passes itself on; its tag and its value box's tag name the cell.
    for (QPushButton* b : row9->Buttons())
        b->click();
    EXPECT_EQ(handler.Calls,
              (QStringList{"from:memory9", "to:memory9", "plus:memory9", "minus:memory9", "clear:memory9"}));
    ASSERT_NE(handler.Last, nullptr);
    // The clear button was clicked last. It shares its parent with the value box, which lets a
    // handler get from the sender to the box of the same row.
    EXPECT_EQ(handler.Last->parent(), row9->uiValue()->parent());
    EXPECT_EQ(row9->uiValue()->property("tag").toString(), "memory9");
}

namespace {
// An expression that gives a fixed value. With a counter passed in, it also shows whether and how
// often a function evaluated that argument; the counter belongs to the caller and must outlive the
// expression.
class Constant : public DuDuzod::IExpression {
public:
    explicit Constant(QvValue v, int* evals = nullptr) : value(std::move(v)), evals(evals) {}
    QvValue EvalAsync(DuDuzod::QvRunContext&) override
    {
        if (evals)
            ++*evals;
        return value;
    }
    QvValue value;
    int* evals;
};
DuDuzod::IExpressionPtr Arg(QvValue v, int* evals = nullptr)
{
    return std::make_shared<Constant>(v, evals);
}
} // namespace

TEST_F(MemoryCells, LanguageMemoryObjectReadsCellsByIndexOrNameAndKeepsOtherKeys)
{
    SimpleCalculator calc;
    MemoryConverter memory;
    memory.simpleCalculator = &calc;
    calc.MemorySet(3, 7.0);
    memory.SetValue("20", QvValue(42.0)); // no cell is named 20: a stored key

    struct Read {
        const char* name;
        QvValue::ValueType type;
        QString text;
    };
    // "3" and "Memory3" reach the same cell. The last cell is 19, so "20" is answered from the
    // stored key, while "100" has nothing stored. A fraction or a negative number is no index and
    // gives no value.
    const Read reads[] = {
        {"3", QvValue::ValueType::IsDouble, "7"},
        {"Memory3", QvValue::ValueType::IsDouble, "7"},
        {"20", QvValue::ValueType::IsDouble, "42"},
        {"1.5", QvValue::ValueType::IsNoValue, ""},
        {"-1", QvValue::ValueType::IsNoValue, ""},
        {"100", QvValue::ValueType::IsNoValue, ""},
        {"never stored", QvValue::ValueType::IsNoValue, ""},
        {"4", QvValue::ValueType::IsNoValue, ""}, // an empty cell holds no value
    };
    for (const Read& r : reads) {
        const auto v = memory.GetValue(r.name);
        EXPECT_EQ(v->CurrentType(), r.type) << r.name;
        if (r.type != QvValue::ValueType::IsNoValue) {
            EXPECT_EQ(v->AsString(), r.text) << r.name;
        }
    }

    memory.SetValue("3", QvValue("abc")); // a text is kept, under the index as under the name
    EXPECT_EQ(calc.Memory().at(3), "abc");
    EXPECT_EQ(memory.GetValue("3")->AsString(), "abc");
    // The cell takes the text, and reading turns it into a number where it can: "2.5" comes back
    // as 2.5, while "abc" stayed a text.
    memory.SetValue("3", QvValue("2.5"));
    EXPECT_EQ(memory.GetValue("3")->AsDouble(), 2.5);
    memory.SetValue("Memory3", QvValue("abc"));
    EXPECT_EQ(calc.Memory().at(3), "abc");
    memory.SetValue("1.5", QvValue(1.0));
    memory.SetValue("100", QvValue(1.0));
    // Neither write leaves a stored key behind, unlike the one to "20" above.
    EXPECT_FALSE(memory.Values().Contains("1.5"));
    EXPECT_FALSE(memory.Values().Contains("100"));
    memory.SetValue("greeting", QvValue("hello"));
    EXPECT_EQ(memory.GetValue("greeting")->AsString(), "hello");
    // Only the cells' names are listed; the stored keys "20" and "greeting" do not appear.
    EXPECT_EQ(memory.GetNames(), calc.MemoryNames().Items());
    EXPECT_EQ(memory.PreferredName(), "Memory");

    DuDuzod::QvRunContext context;
    QvValue retval;
    EXPECT_EQ(memory.RunAsync(context, "ToString", {}, retval), DuDuzod::RunStatus::OK);
    EXPECT_EQ(retval.AsString(), "Object Memory");
    // An unknown method does not throw: it answers ErrorContinue and puts an error value in
    // retval, with the reason as a code in DoubleValue.
    EXPECT_EQ(memory.RunAsync(context, "Nothing", {}, retval), DuDuzod::RunStatus::ErrorContinue);
    EXPECT_EQ(retval.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(retval.DoubleValue, QvValue::NO_SUCH_METHOD);

    auto functions = memory.GetFunctions();
    ASSERT_TRUE(functions.contains("GetOrDefault") && functions.contains("IsSet"));
    EXPECT_EQ(functions["IsSet"]->EvalAsync(context, {Arg(QvValue("4"))}).AsDouble(), 0); // an empty cell
    // Cell 3 holds "abc" by now, so a text counts as set just as a number does.
    EXPECT_EQ(functions["IsSet"]->EvalAsync(context, {Arg(QvValue("3"))}).AsDouble(), 1);
    EXPECT_EQ(functions["GetOrDefault"]->EvalAsync(context, {Arg(QvValue("4")), Arg(QvValue(5.0))}).AsDouble(), 5);
    EXPECT_EQ(functions["IsSet"]->EvalAsync(context, {Arg(QvValue("never stored"))}).AsDouble(), 0);
    int evals = 0;
    EXPECT_EQ(functions["GetOrDefault"]->EvalAsync(context, {Arg(QvValue("20")), Arg(QvValue(1.0), &evals)}).AsDouble(),
              42);
    // Key "20" holds 42, so the default was not needed and must not have been evaluated. The
    // missing name below needs it, and evaluates it exactly once.
    EXPECT_EQ(evals, 0);
    EXPECT_EQ(
        functions["GetOrDefault"]->EvalAsync(context, {Arg(QvValue("nope")), Arg(QvValue(9.0), &evals)}).AsDouble(), 9);
    EXPECT_EQ(evals, 1);
    // A call short of the arguments it needs is a run failure, not a crash.
    EXPECT_THROW(functions["IsSet"]->EvalAsync(context, {}), std::exception);
    // The name must be one that is not set, so that the absent default is really asked for.
    EXPECT_THROW(functions["GetOrDefault"]->EvalAsync(context, {Arg(QvValue("nope"))}), std::exception);
}

// In a portrait window of 600 the last key of every row stays on the page.
TEST_F(MemoryCells, PageRowsFitANarrowWindow)
{
    SimpleCalculator calc;
    QObject mainPage;
    mainPage.setProperty("simpleCalculator", QVariant::fromValue<QObject*>(&calc));
    RecordingHandler handler;
    QWidget window;
    window.resize(600, 1000);
    // Owned by the window through its parent. The window is declared last, so it takes the page
    // down before the handler and the calculator go.
    auto* page = new MemoryControl(&window);
    page->Inialize(&handler, &mainPage);
    page->setGeometry(0, 0, 600, 1000);
    window.show();
    // Lets the pending layout work run; before that the button positions are not final.
    QApplication::processEvents();
    // A larger minimum would mean that the rows need more width than the window can give.
    EXPECT_LE(page->minimumSizeHint().width(), 600);
    QPushButton* last = page->uiMemoryOne->Row(0)->Buttons().last();
    // The button sits inside a row, so its corner is first mapped to page coordinates.
    // QRect::right() is left + width - 1: a button at 550 that is 50 wide ends at 599.
    const QRect onPage(last->mapTo(page, QPoint(0, 0)), last->size());
    EXPECT_LE(onPage.right(), page->width()) << onPage.right();
}
