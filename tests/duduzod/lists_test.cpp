/*
 * Pins down the list value behind a program's arrays, both through its C++ interface and through
 * the methods a program calls by name. The method tests wrap each argument as an expression, pass
 * it through RunAsync, and read a status together with a result or an error from one value.
 * Indexes in those calls start at 1, while data() starts at 0. The same list can hold boxed
 * values, single-precision numbers, or a packed table with rows that are views of its cells, and
 * the tests check that these behave alike. Lists that refer to each other are freed by
 * CollectCycles, which weak pointers observe here.
 */
#include "values_support.h"

#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValueList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace DuDuzod;
using namespace ValuesTest;

namespace {

// Also used as the starting content of result values: a NaN still there afterwards shows that a
// call wrote nothing. It never equals itself, so it is tested with isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Goes through Append, which obeys the capacity, but a new list has room for 2147483647 entries,
// so none is dropped here.
std::shared_ptr<QvValueList> ListOf(std::initializer_list<double> numbers)
{
    auto list = std::make_shared<QvValueList>();
    for (double d : numbers)
        list->Append(std::make_shared<QvValue>(d));
    return list;
}

// Wraps a list in a value, which is what makes it a row when it is appended to another list.
QvValuePtr Row(std::initializer_list<double> numbers)
{
    return std::make_shared<QvValue>(IObjectValuePtr(ListOf(numbers)));
}

// The arguments become expressions because the methods evaluate them themselves. The wrapper
// counts evaluations, which several tests rely on.
QvArgList Args(std::initializer_list<QvValue> values)
{
    QvArgList args;
    for (const auto& v : values)
        args.append(Expr(v));
    return args;
}

class ListMethods : public ::testing::Test {
protected:
    // Numbers are turned into text under this culture, so expected strings such as 2.5 do not
    // depend on the machine.
    CultureScope culture{"en-US"};
    QvRunContext context;

    RunStatus Call(QvValueList& list, const QString& method, const QvArgList& args, QvValue& retval)
    {
        return list.RunAsync(context, method, args, retval);
    }
    RunStatus Call(QvValueList& list, const QString& method, std::initializer_list<QvValue> args, QvValue& retval)
    {
        return Call(list, method, Args(args), retval);
    }
    void Add(QvValueList& list, std::initializer_list<QvValue> values)
    {
        QvValue retval;
        // A failed assertion leaves this helper only, not the calling test, which goes on with the
        // list as it is.
        ASSERT_EQ(RunStatus::OK, Call(list, "Add", values, retval));
    }
};

TEST(Lists, Constructors)
{
    QvValueList empty;
    EXPECT_EQ(QString("QvValueList"), empty.PreferredName());
    EXPECT_EQ(2147483647, empty.MaxCount);
    EXPECT_EQ(QvValueList::RemoveAlgorithm::Random, empty.CurrRemoveAlgorithm);
    EXPECT_EQ(-1, empty.MaxIndex);
    EXPECT_EQ(0, empty.Count());

    // A declared size fills the list with that many unset values and keeps the size in MaxIndex.
    // The unset entries count towards Count but give no maximum.
    QvValueList sized(3);
    EXPECT_EQ(3, sized.MaxIndex);
    EXPECT_EQ(3, sized.GetValue("Count")->AsDouble());
    EXPECT_EQ(QvValue::ValueType::IsNoValue, sized.data()[2]->CurrentType());
    EXPECT_TRUE(std::isnan(sized.Max()));
    // A negative size gives an empty list instead of an error.
    EXPECT_EQ(0, QvValueList(-4).Count());

    QvValueList doubles(std::vector<double>{1.5, 2.5});
    EXPECT_EQ(QString(), doubles.PreferredName());
    EXPECT_EQ(QString("[1.5,2.5]"), doubles.ToString());
    // A list made from plain numbers has no preferred name, which is why the message has two
    // spaces after "type".
    EXPECT_EQ(QString("Object type  has no property X"), doubles.GetValue("X")->AsString());

    QvValueList named("City", {"Name", "Population", "Name"});
    EXPECT_EQ(QString("City"), named.PreferredName());
    // When a name occurs twice the later position wins: "Name" stands at 0 and 2, and 2 is kept.
    // The names alone create no entries.
    EXPECT_EQ(2, named.PropertyNames.value("Name"));
    EXPECT_EQ(0, named.Count());
    // A registered name without an entry reads as missing and is filled on its first write.
    EXPECT_EQ(999413, named.GetValue("Population")->AsDouble());
    named.SetProperty("Population", std::make_shared<QvValue>(5.0));
    EXPECT_EQ(5, named.GetValue("Population")->AsDouble());
}

TEST(Lists, SinglePrecisionListsFillLazily)
{
    auto floats = std::make_shared<std::vector<float>>(std::vector<float>{1.5f, -2.0f, 4.0f, 0.25f});
    QvValueList list(floats);
    EXPECT_EQ(4, list.GetValue("Count")->AsDouble());
    EXPECT_EQ(floats, list.AsFloatArray()) << "the array itself, not a copy";
    EXPECT_EQ(4, list.Max());
    EXPECT_EQ(-2, list.Min());
    // The sum is 1.5 - 2 + 4 + 0.25 = 3.75, and divided by 4 that is 0.9375. The squares add up to
    // 2.25 + 4 + 16 + 0.0625 = 22.3125. These figures are exact in binary.
    EXPECT_DOUBLE_EQ(0.9375, list.Mean());
    EXPECT_DOUBLE_EQ(22.3125, list.SumOfSquares());
    // The boxed values are created by this first read; the statistics above did not need it. Doing
    // it twice would double the list.
    ASSERT_EQ(4, list.data().size());
    EXPECT_EQ(-2, list.data()[1]->AsDouble());
    EXPECT_EQ(4, list.data().size()) << "a second read appends nothing";

    QvValueList plain(std::vector<double>{0.1, 2});
    // A list that was not built on floats has to make a new array, and its doubles are rounded to
    // single precision on the way.
    auto copy = plain.AsFloatArray();
    ASSERT_EQ(2u, copy->size());
    EXPECT_EQ(0.1f, (*copy)[0]);
}

struct AppendCase {
    QvValueList::RemoveAlgorithm rule;
    int maxCount;
    std::vector<double> appended;
    const char* expected;
};

TEST(Lists, AppendRespectsCapacityAndRemovalRule)
{
    CultureScope culture("en-US");
    using R = QvValueList::RemoveAlgorithm;
    // With room for three, the fourth value pushes out 1 under First, while under Last the list
    // keeps [1,2,3] and the newcomer is lost. A capacity of zero or below keeps nothing under the
    // rules tried here.
    const AppendCase cases[] = {
        {R::First, 3, {1, 2, 3, 4}, "[2,3,4]"},
        {R::Last, 3, {1, 2, 3, 4}, "[1,2,3]"},
        // Outside the Add method TotalAdds stays 0, so the random rule always gives up entry 0.
        {R::Random, 3, {1, 2, 3, 4}, "[2,3,4]"},
        {R::First, 0, {1, 2}, "[]"},
        {R::Random, 0, {1, 2}, "[]"},
        {R::Last, -5, {1}, "[]"},
    };
    for (const auto& c : cases) {
        QvValueList list;
        list.CurrRemoveAlgorithm = c.rule;
        list.MaxCount = c.maxCount;
        for (double d : c.appended)
            list.Append(std::make_shared<QvValue>(d));
        EXPECT_EQ(QString(c.expected), list.ToString()) << c.expected;
    }
}

TEST(Lists, LoweringMaxCountRemovesNothing)
{
    auto list = ListOf({1, 2, 3, 4, 5});
    list->SetValue("MaxCount", QvValue(2.0));
    EXPECT_EQ(5, list->Count());
    list->CurrRemoveAlgorithm = QvValueList::RemoveAlgorithm::First;
    list->Append(std::make_shared<QvValue>(6.0));
    // An append to an overfull list gives up just one entry: 1 goes and 6 comes, so five remain
    // although the capacity is 2.
    EXPECT_EQ(5, list->Count());
    EXPECT_EQ(2, list->data()[0]->AsDouble());
    // NaN and capacities beyond 32 bits have no integer: the list is full.
    list->SetValue("MaxCount", QvValue(NaN));
    // This is the smallest 32-bit integer, which is what a value without an integer form turns
    // into.
    EXPECT_EQ(-2147483647 - 1, list->MaxCount);
    // A named entry (parsed JSON, SetProperty) is refused such a capacity.
    for (double count : {1e12, -1.0, 2.5, NaN})
        EXPECT_THROW(list->SetProperty("MaxCount", std::make_shared<QvValue>(count)), std::length_error) << count;
    // The refused writes threw before changing anything, so the earlier capacity is still there.
    EXPECT_EQ(-2147483647 - 1, list->MaxCount);
    list->SetProperty("MaxCount", std::make_shared<QvValue>(10000000.0));
    EXPECT_EQ(10000000, list->MaxCount);
}

TEST(Lists, RemoveAlgorithmIsSetByExactName)
{
    QvValueList list;
    EXPECT_EQ(QString("Random"), list.GetValue("RemoveAlgorithm")->AsString());
    list.SetValue("RemoveAlgorithm", QvValue("first"));
    // A name in the wrong case is ignored without an error, and the old rule stays in force.
    EXPECT_EQ(QString("Random"), list.GetValue("RemoveAlgorithm")->AsString());
    list.SetValue("RemoveAlgorithm", QvValue("First"));
    EXPECT_EQ(QString("First"), list.GetValue("RemoveAlgorithm")->AsString());
    list.SetProperty("RemoveAlgorithm", std::make_shared<QvValue>("Last"));
    EXPECT_EQ(QString("Last"), list.GetValue("RemoveAlgorithm")->AsString());
    list.SetValue("Colour", QvValue("red"));
    list.SetValue("removealgorithm", QvValue("First"));
    EXPECT_EQ(QString("Last"), list.GetValue("RemoveAlgorithm")->AsString());
    // SetValue with an unknown name adds no entry, unlike SetProperty, which would create one.
    EXPECT_EQ(0, list.Count());
}

TEST(Lists, PropertiesComeBeforeEntryNames)
{
    CultureScope culture("en-US");
    QvValueList list;
    auto countEntry = std::make_shared<QvValue>("entry");
    // The entry is stored but cannot be read by this name, because the built-in property is found
    // first. Count then answers 2, for the two entries, while the lower-case name reaches its own
    // entry.
    list.SetProperty("Count", countEntry);
    list.SetProperty("count", std::make_shared<QvValue>(9.0));
    EXPECT_EQ(2, list.GetValue("Count")->AsDouble());
    EXPECT_EQ(9, list.GetValue("count")->AsDouble());
    EXPECT_EQ(QString("ARRAY"), list.GetValue("Type")->AsString());
    EXPECT_EQ(QString("Add,AddRow,Clear,Fill,Get,GetValue,HasKey,MaxOf,MinOf,RemoveAt,SetProperty,ToString"),
              list.GetValue("Methods")->AsString());
    // A list starts out read-only, and Set appears among the methods once that is switched off.
    list.ReadOnly = false;
    EXPECT_EQ(QString("Add,AddRow,Clear,Fill,Get,GetValue,HasKey,MaxOf,MinOf,RemoveAt,Set,SetProperty,ToString"),
              list.GetValue("Methods")->AsString());
    EXPECT_EQ(2147483647, list.GetValue("MaxCount")->AsDouble());
    auto missing = list.GetValue("X");
    // A missing name gives a value and not a null pointer: its number is the error code and its
    // text is the message.
    EXPECT_EQ(999413, missing->AsDouble());
    EXPECT_EQ(QString("Object type QvValueList has no property X"), missing->AsString());
}

TEST(Lists, NamedEntries)
{
    QvValueList list;
    auto first = std::make_shared<QvValue>(1.0);
    list.SetProperty("a", first);
    EXPECT_EQ(first, list.GetValue("a")) << "the entry itself";
    // Writing a name that exists replaces its entry, so the count stays at 1.
    list.SetProperty("a", std::make_shared<QvValue>(2.0));
    EXPECT_EQ(1, list.Count());
    EXPECT_EQ(2, list.GetValue("a")->AsDouble());

    list.AddPropertyAllowDuplicates("b", std::make_shared<QvValue>(3.0));
    list.AddPropertyAllowDuplicates("b", std::make_shared<QvValue>(4.0));
    EXPECT_EQ(3, list.Count());
    // With two entries under one name, the lookup keeps finding the first.
    EXPECT_EQ(3, list.GetValue("b")->AsDouble());

    // SetProperty adds outside the capacity.
    list.MaxCount = 1;
    list.SetProperty("c", std::make_shared<QvValue>(5.0));
    // The entries are a, b, b and c. A named entry is never dropped for lack of room, since its
    // position is looked up by name.
    EXPECT_EQ(4, list.Count());

    // This first call builds the list of names and keeps it. Built-in properties are included, and
    // entries added later show up only if their way of adding updates the kept list.
    const QStringList names = list.GetNames();
    EXPECT_EQ(QStringList({"Count", "Max", "MaxCount", "Methods", "Min", "RemoveAlgorithm", "a", "b", "c"}), names);
    list.SetProperty("d", std::make_shared<QvValue>(6.0));
    list.AddPropertyAllowDuplicates("e", std::make_shared<QvValue>(7.0));
    EXPECT_EQ(names + QStringList{"d"}, list.GetNames()) << "kept list: SetProperty adds, duplicates-adds do not";
}

TEST(Lists, Statistics)
{
    struct Case {
        std::shared_ptr<QvValueList> list;
        double max, min, mean, sumOfSquares;
    };
    // Holds 2, 8, "4" and "abc". The text without a number is passed over by Max and Min but turns
    // the mean and the sum of squares into NaN.
    auto mixed = ListOf({2, 8});
    mixed->Append(std::make_shared<QvValue>("4"));
    mixed->Append(std::make_shared<QvValue>("abc"));
    const Case cases[] = {
        {ListOf({}), NaN, NaN, NaN, NaN},
        {ListOf({3, 1, 2}), 3, 1, 2, 14},
        {ListOf({1, NaN, 5}), 5, 1, NaN, NaN},
        {ListOf({NaN, 1, 5}), 5, 1, NaN, NaN}, // unset or NaN entries are skipped wherever they are
        {ListOf({NaN, NaN}), NaN, NaN, NaN, NaN},
        {mixed, 8, 2, NaN, NaN},
        {std::make_shared<QvValueList>(3), NaN, NaN, NaN, NaN},
    };
    int row = 0;
    for (const auto& c : cases) {
        const QString what = QString("row %1").arg(row++);
        // NaN is unequal to itself, so an expected NaN needs its own branch; a plain comparison
        // would fail for it.
        auto check = [&](double expected, double actual) {
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(actual)) << what.toStdString();
            else
                EXPECT_EQ(expected, actual) << what.toStdString();
        };
        check(c.max, c.list->Max());
        check(c.min, c.list->Min());
        check(c.mean, c.list->Mean());
        check(c.sumOfSquares, c.list->SumOfSquares());
        // The same figures are read once more by property name, as a program would, so the two
        // ways cannot drift apart.
        check(c.max, c.list->GetValue("Max")->AsDouble());
        check(c.mean, c.list->GetValue("Mean")->AsDouble());
        check(c.sumOfSquares, c.list->GetValue("SumOfSquares")->AsDouble());
    }
}

TEST(Lists, MinMaxOfAColumn)
{
    QvValueList rows;
    rows.Append(Row({1, 5}));
    rows.Append(Row({2}));
    rows.Append(Row({3, NaN}));
    rows.Append(std::make_shared<QvValue>(7.0));
    // Column 1 is the second cell, as this index starts at 0. The first row has 5 there, the
    // second row is too short, the third holds NaN and the last entry is no row, so 5 is both
    // minimum and maximum.
    EXPECT_EQ(std::make_pair(5.0, 5.0), rows.GetMinMaxOf(1));
    EXPECT_EQ(std::make_pair(1.0, 3.0), rows.GetMinMaxOf(0));
    auto [lo, hi] = rows.GetMinMaxOf(2);
    // No row reaches this column. The answer is a pair of NaN, as it is for a negative column and
    // for a list without rows.
    EXPECT_TRUE(std::isnan(lo) && std::isnan(hi));
    auto [nlo, nhi] = rows.GetMinMaxOf(-1);
    EXPECT_TRUE(std::isnan(nlo) && std::isnan(nhi));
    auto [flo, fhi] = ListOf({1, 2})->GetMinMaxOf(0);
    EXPECT_TRUE(std::isnan(flo) && std::isnan(fhi));
}

TEST(Lists, TextForms)
{
    CultureScope culture("en-US");
    EXPECT_EQ(QString("[]"), QvValueList().ToString());
    EXPECT_EQ(QString("[1,2,3,4,5]"), ListOf({1, 2, 3, 4, 5})->ToString());
    // Up to five entries are written out in full. From the sixth on, only the first two and the
    // last two appear, with dots between them.
    EXPECT_EQ(QString("[1,2,...,5,6]"), ListOf({1, 2, 3, 4, 5, 6})->ToString());
    QvValueList nested;
    nested.Append(Row({1, 2, 3}));
    nested.Append(Row({}));
    nested.Append(std::make_shared<QvValue>("x"));
    nested.Append(std::make_shared<QvValue>());
    // An inner list is shown by its length in superscript and not by its contents, so printing
    // goes one level deep and ends even when lists contain each other.
    EXPECT_EQ(QString("[[³],[⁰],x,(not set)]"), nested.ToString());
    EXPECT_EQ(QString("⁰¹²³⁴⁵⁶⁷⁸⁹ a-¹"), QvValueList::AsSuperscript("0123456789 a-1"));
    // The list lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would free it a second time.
    EXPECT_EQ(QString("[[³],[⁰],x,(not set)]"), QvValue(IObjectValuePtr(&nested, [](QvValueList*) {})).AsString());
}

TEST(Lists, AListHoldingItselfPrintsAndIsFreed)
{
    CultureScope culture("en-US");
    std::weak_ptr<QvValueList> watch;
    {
        auto list = ListOf({1, 2, 3, 4, 5, 6});
        // From here on the list keeps itself alive, since one of its own entries holds a shared
        // pointer to it.
        list->Append(std::make_shared<QvValue>(IObjectValuePtr(list)));
        list->data().insert(0, std::make_shared<QvValue>(IObjectValuePtr(list)));
        // There are eight entries: the list itself, 1 to 6, and the list again. The first two and
        // last two are shown, and the inner references print as a length of 8.
        EXPECT_EQ(QString("[[⁸],1,...,6,[⁸]]"), list->ToString());
        EXPECT_EQ(QString("[[⁸],1,...,6,[⁸]]"), QvValue(IObjectValuePtr(list)).AsString());
        watch = list;
        // Collecting while a variable still holds the list must leave it whole, with all its
        // entries.
        QvValueList::CollectCycles();
        EXPECT_FALSE(watch.expired()) << "still held from outside";
        EXPECT_EQ(8, list->Count());
    }
    EXPECT_FALSE(watch.expired()) << "only the cycle holds it now";
    // The count of references never reaches zero by itself here, so the memory comes back only
    // through this call.
    QvValueList::CollectCycles();
    EXPECT_TRUE(watch.expired());
}

TEST(Lists, CycleCollectionKeepsWhatIsReachable)
{
    // a <-> b in a cycle, c held only through a value that a variable also holds.
    auto a = std::make_shared<QvValueList>();
    auto b = std::make_shared<QvValueList>();
    auto c = ListOf({42});
    a->Append(std::make_shared<QvValue>(IObjectValuePtr(b)));
    b->Append(std::make_shared<QvValue>(IObjectValuePtr(a)));
    // This one value is held both by b and by the test's variable. Collection may free b's hold on
    // it but must not empty the value itself.
    auto shared = std::make_shared<QvValue>(IObjectValuePtr(c));
    b->Append(shared);
    std::weak_ptr<QvValueList> wa = a, wb = b, wc = c;
    c.reset();
    QvValueList::CollectCycles();
    // While a and b are still held, a collection removes nothing from either.
    EXPECT_EQ(2, b->Count());
    a.reset();
    b.reset();
    QvValueList::CollectCycles();
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
    // The cycle is gone, and c lives on through the variable alone.
    ASSERT_FALSE(wc.expired()) << "the variable's value still holds it";
    EXPECT_EQ(42, wc.lock()->data()[0]->AsDouble());
}

TEST(Lists, PackedArraysInCyclesAreCollected)
{
    // As DIM makes them: a table whose cell holds a plain array that holds the table back,
    // and a third array reached only from that cycle; numbers and texts in the cells between.
    auto table = std::make_shared<QvValueList>(3, 2);
    auto plain = std::make_shared<QvValueList>(4);
    auto kept = std::make_shared<QvValueList>(2);
    ASSERT_TRUE(table->PutExisting(2, 1, QvValue(IObjectValuePtr(plain))));
    ASSERT_TRUE(table->PutExisting(1, 1, QvValue(5.0)));
    ASSERT_TRUE(table->PutExisting(3, 2, QvValue("t")));
    ASSERT_TRUE(plain->PutExisting(4, -1, QvValue(IObjectValuePtr(table))));
    ASSERT_TRUE(plain->PutExisting(1, -1, QvValue(IObjectValuePtr(kept))));
    ASSERT_TRUE(kept->PutExisting(2, -1, QvValue(7.0)));
    // PutExisting reports false outside the declared size and does not grow the array.
    EXPECT_FALSE(table->PutExisting(1, 3, QvValue(1.0))) << "no third column";
    EXPECT_FALSE(plain->PutExisting(5, -1, QvValue(1.0))) << "no fifth place";
    std::weak_ptr<QvValueList> wt = table, wp = plain, wk = kept;
    plain.reset();
    kept.reset();
    // The table is still held here, so the plain array must survive although its own variable is
    // gone. The reads that follow check that the cells kept their contents.
    QvValueList::CollectCycles();
    ASSERT_FALSE(wp.expired()) << "the table still holds it";
    EXPECT_EQ(3, table->Count());
    QvValue cell(NaN);
    ASSERT_EQ(RunStatus::OK, table->GetAt(3, 2, cell));
    EXPECT_EQ(QString("t"), cell.AsString());
    table.reset();
    QvValueList::CollectCycles();
    EXPECT_TRUE(wt.expired());
    // The third array is not part of the cycle, but it was held only from there, so it goes
    // together with it.
    EXPECT_TRUE(wp.expired());
    EXPECT_TRUE(wk.expired());
}

TEST(Lists, RowViewsInCyclesAreCollected)
{
    // A row a program takes from a table is a view into the table's cells: the same list each
    // time while it lives, written through both ways. Here the table's cell holds a view of its
    // row 2, that row's cell holds the table, and a view of row 3 is held from outside.
    auto table = std::make_shared<QvValueList>(3, 2);
    QvValue row2(NaN), row3(NaN), again(NaN);
    // A second index of -1 asks for the whole row. The result is a list value that shares the
    // table's cells.
    ASSERT_EQ(RunStatus::OK, table->GetAt(2, -1, row2));
    ASSERT_EQ(RunStatus::OK, table->GetAt(3, -1, row3));
    ASSERT_EQ(RunStatus::OK, table->GetAt(2, -1, again));
    ASSERT_TRUE(row2.IsArray());
    EXPECT_EQ(row2.AsArray(), again.AsArray()) << "one row, one list";
    EXPECT_EQ(2, row2.AsArray()->Count());
    ASSERT_TRUE(table->PutExisting(1, 1, row2));
    // This closes the ring: the table's first cell holds the view of row 2, and a cell of that row
    // holds the table.
    ASSERT_TRUE(row2.AsArray()->PutExisting(2, -1, QvValue(IObjectValuePtr(table))));
    ASSERT_TRUE(row3.AsArray()->PutExisting(1, -1, QvValue(4.0)));
    ASSERT_TRUE(table->PutExisting(3, 2, QvValue("t")));
    double number = 0;
    // The 4 was written through the view and is read back through the table, which shows that both
    // use the same cell.
    ASSERT_TRUE(table->NumberAt(3, 1, number));
    EXPECT_EQ(4.0, number);
    EXPECT_EQ(QString("[4,t]"), row3.AsArray()->ToString());
    EXPECT_TRUE(table->GetAt(2, 2, again) == RunStatus::OK && again.AsArray() == table);

    std::weak_ptr<QvValueList> wt = table, w2 = row2.AsArray(), w3 = row3.AsArray();
    table.reset();
    row2 = QvValue();
    // The check above left the table itself in this value, so it has to be released too, or it
    // would keep the ring alive from outside.
    again = QvValue();
    QvValueList::CollectCycles();
    ASSERT_FALSE(wt.expired()) << "the view of row 3 still holds the cells that hold the table";
    ASSERT_FALSE(w2.expired());
    EXPECT_EQ(QString("[4,t]"), row3.AsArray()->ToString());
    row3 = QvValue();
    // The view goes at once, as nothing else holds it. The ring of table and row 2 needs another
    // collection, now that no view reaches it from outside.
    EXPECT_TRUE(w3.expired());
    QvValueList::CollectCycles();
    EXPECT_TRUE(wt.expired());
    EXPECT_TRUE(w2.expired());

    // A row kept after its table goes keeps what it held; a row grown apart stays the table's row.
    auto other = std::make_shared<QvValueList>(2, 2);
    QvValue kept(NaN), grown(NaN);
    ASSERT_EQ(RunStatus::OK, other->GetAt(1, -1, kept));
    ASSERT_EQ(RunStatus::OK, other->GetAt(2, -1, grown));
    ASSERT_TRUE(other->PutExisting(1, 2, QvValue(IObjectValuePtr(other))));
    // Row 2 grows to three cells while the table was declared with two columns. The table must
    // find the new cell in the grown row, so NumberAt(2, 3) reads 9.
    grown.AsArray()->Append(std::make_shared<QvValue>(9.0));
    ASSERT_TRUE(other->NumberAt(2, 3, number));
    EXPECT_EQ(9.0, number);
    std::weak_ptr<QvValueList> wo = other, wg = grown.AsArray();
    other.reset();
    grown = QvValue();
    QvValueList::CollectCycles();
    EXPECT_FALSE(wo.expired()) << "row 1 holds the table";
    // Overwriting the cell removes the last path from the kept row to the table. The next
    // collection can then free the table while the row keeps its own cells.
    kept.AsArray()->PutExisting(2, -1, QvValue(1.0));
    QvValueList::CollectCycles();
    EXPECT_TRUE(wo.expired());
    EXPECT_TRUE(wg.expired());
    EXPECT_EQ(QString("[(not set),1]"), kept.AsArray()->ToString());
}

TEST(Lists, CyclesAreCollectedWithoutBeingAsked)
{
    // A program that makes a self-holding list in a loop must not grow without bound.
    std::vector<std::weak_ptr<QvValueList>> made;
    // CollectCycles is not called inside the loop, so each list freed during it was found by a
    // collection that the lists started themselves.
    for (int i = 0; i < 5000; ++i) {
        auto list = std::make_shared<QvValueList>();
        list->Append(std::make_shared<QvValue>(IObjectValuePtr(list)));
        made.push_back(list);
    }
    const auto alive = std::count_if(made.begin(), made.end(), [](const auto& w) { return !w.expired(); });
    // Half of the lists is a loose bound: it allows for some waiting between collections but fails
    // if none takes place.
    EXPECT_LT(alive, 2500);
    // Frees what the last automatic collection left, so later tests do not start with these lists.
    QvValueList::CollectCycles();
}

TEST_F(ListMethods, AddStoresCopiesAndCountsEveryOffer)
{
    QvValueList list;
    auto variable = std::make_shared<QvValue>(1.0);
    // The expression gives out the same value object on each read. If Add kept that object, the
    // list would end as [3,3,3] and not [1,2,3].
    auto read = std::make_shared<CountingExpression>(variable);
    QvValue retval(NaN);
    for (int i = 1; i <= 3; ++i) {
        variable->SetAsDouble(i); // a FOR loop changes its variable in place
        ASSERT_EQ(RunStatus::OK, Call(list, "Add", QvArgList{read}, retval));
    }
    EXPECT_EQ(QString("[1,2,3]"), list.ToString());
    EXPECT_EQ(3, list.TotalAdds);
    // Add reports through its status alone and leaves the result value as it was.
    EXPECT_TRUE(std::isnan(retval.AsDouble()));

    QvValueList bounded;
    bounded.SetValue("MaxCount", QvValue(3.0));
    bounded.SetValue("RemoveAlgorithm", QvValue("First"));
    // The capacity applies to each argument of a single call: 4 pushes out 1, and 5 pushes out 2,
    // which leaves [3,4,5].
    Add(bounded, {QvValue(1.0), QvValue(2.0), QvValue(3.0), QvValue(4.0), QvValue(5.0)});
    EXPECT_EQ(QString("[3,4,5]"), bounded.ToString());

    QvValueList last;
    last.MaxCount = 3;
    last.CurrRemoveAlgorithm = QvValueList::RemoveAlgorithm::Last;
    Add(last, {QvValue(1.0), QvValue(2.0), QvValue(3.0), QvValue(4.0), QvValue(5.0)});
    EXPECT_EQ(QString("[1,2,3]"), last.ToString());

    QvValueList sample;
    sample.MaxCount = 3;
    // Which three numbers remain is left to chance, so only their count is checked, along with the
    // tally of offers that the random rule works from.
    for (int i = 0; i < 200; ++i)
        Add(sample, {QvValue(double(i))});
    EXPECT_EQ(3, sample.Count());
    EXPECT_EQ(200, sample.TotalAdds);

    // Clear keeps TotalAdds, MaxCount and the names.
    sample.SetProperty("k", std::make_shared<QvValue>(1.0));
    // Clear accepts a surplus argument without complaint.
    ASSERT_EQ(RunStatus::OK, Call(sample, "Clear", {QvValue(1.0)}, retval));
    EXPECT_EQ(0, sample.Count());
    EXPECT_EQ(200, sample.TotalAdds);
    EXPECT_EQ(3, sample.MaxCount);
    // The name stays registered after its entry is gone, so a later write under it can fill it
    // again.
    EXPECT_TRUE(sample.PropertyNames.contains("k"));
}

struct CountErrorCase {
    const char* method;
    int count;
    const char* message;
};

TEST_F(ListMethods, ArgumentCountErrors)
{
    const CountErrorCase cases[] = {
        {"Add", 0, "Add requires 1 to 9999 args, not 0."},   {"Fill", 0, "Fill requires 1 to 2 args, not 0."},
        {"Fill", 3, "Fill requires 1 to 2 args, not 3."},    {"Get", 3, "Get requires 1 to 2 args, not 3."},
        {"GetValue", 1, "GetValue requires 2 args, not 1."}, {"SetProperty", 3, "SetProperty requires 2 args, not 3."},
        {"HasKey", 0, "HasKey requires 1 args, not 0."},     {"MaxOf", 2, "MaxOf requires 1 args, not 2."},
        {"MinOf", 0, "MinOf requires 1 args, not 0."},       {"RemoveAt", 2, "RemoveAt requires 1 args, not 2."},
        {"Set", 2, "Set requires 3 args, not 2."},
    };
    for (const auto& c : cases) {
        auto list = ListOf({1, 2});
        QvArgList args;
        // One expression takes every argument place, so its counter covers the whole call. It
        // stays at zero because the count is checked before anything is evaluated.
        auto argument = Expr(1);
        for (int i = 0; i < c.count; ++i)
            args.append(argument);
        QvValue retval(NaN);
        EXPECT_EQ(RunStatus::ErrorStop, Call(*list, c.method, args, retval)) << c.method;
        // An error value reads as its code when taken as a number, and as its message when taken
        // as text.
        EXPECT_EQ(1, retval.AsDouble()) << c.method;
        EXPECT_EQ(QString(c.message), retval.AsString());
        EXPECT_EQ(0, argument->evaluations) << c.method;
        EXPECT_EQ(2, list->Count()) << c.method;
    }
}

// One call of Get: number applies when message is null, and otherwise the error text is compared.
struct GetCase {
    std::vector<QvValue> args;
    RunStatus status;
    double number;       // the value read (status OK)
    const char* message; // the error (status ErrorStop)
};

TEST_F(ListMethods, GetReadsElementsAndCells)
{
    // [10, 20, [1, 2, 3]]
    auto list = ListOf({10, 20});
    list->Append(Row({1, 2, 3}));
    // An index of 2.5 or the text "2" reads entry 2, and a second index of -1 counts as absent.
    // NaN and huge values have no 32-bit integer, so the message names the smallest one.
    const GetCase cases[] = {
        {{QvValue(1.0)}, RunStatus::OK, 10, nullptr},
        {{QvValue(2.5)}, RunStatus::OK, 20, nullptr},
        {{QvValue("2")}, RunStatus::OK, 20, nullptr},
        {{QvValue(3.0), QvValue(2.0)}, RunStatus::OK, 2, nullptr},
        {{QvValue(1.0), QvValue(-1.0)}, RunStatus::OK, 10, nullptr},
        {{QvValue(0.0)}, RunStatus::ErrorStop, 0, "Array.GetAt index argument is 0 but must be >= 1"},
        {{QvValue(4.0)}, RunStatus::ErrorStop, 0, "Array.GetAt index argument is 4 but must be <= 3"},
        {{QvValue(NaN)}, RunStatus::ErrorStop, 0, "Array.GetAt index argument is -2147483648 but must be >= 1"},
        {{QvValue(1e300)}, RunStatus::ErrorStop, 0, "Array.GetAt index argument is -2147483648 but must be >= 1"},
        {{QvValue(-1e300)}, RunStatus::ErrorStop, 0, "Array.GetAt index argument is -2147483648 but must be >= 1"},
        {{QvValue(3.0), QvValue(4.0)}, RunStatus::ErrorStop, 0, "Array.GetAt index2 argument is 4 but must be <= 3"},
        {{QvValue(3.0), QvValue(0.0)}, RunStatus::ErrorStop, 0, "Array.GetAt index2 argument is 0 but must be >= 1"},
        {{QvValue(1.0), QvValue(2.0)}, RunStatus::ErrorStop, 0, "Array.GetAt[1,2] is a 1-dimensional array"},
    };
    for (const auto& c : cases) {
        QvArgList args;
        for (const auto& v : c.args)
            args.append(Expr(v));
        QvValue retval(NaN);
        EXPECT_EQ(c.status, Call(*list, "Get", args, retval)) << (c.message ? c.message : "");
        if (c.message) {
            EXPECT_EQ(1, retval.AsDouble());
            EXPECT_EQ(QString(c.message), retval.AsString());
        } else {
            EXPECT_EQ(c.number, retval.AsDouble());
        }
    }
    QvValue retval(NaN);
    QvValueList empty;
    EXPECT_EQ(RunStatus::ErrorStop, Call(empty, "Get", {QvValue(1.0)}, retval));
    // An empty list has an upper limit of 0, so even the first index is too large.
    EXPECT_EQ(QString("Array.GetAt index argument is 1 but must be <= 0"), retval.AsString());

    // A read copies: changing the result leaves the element alone.
    QvValue copy(NaN);
    Call(*list, "Get", {QvValue(1.0)}, copy);
    copy.SetAsDouble(99);
    EXPECT_EQ(10, list->data()[0]->AsDouble());

    // An element holding an error is not copied: the result keeps what it held.
    list->data()[1] = std::make_shared<QvValue>(QvValue::MakeError(5, "bad"));
    QvValue fromError(NaN);
    EXPECT_EQ(RunStatus::OK, Call(*list, "Get", {QvValue(2.0)}, fromError));
    EXPECT_EQ(QvValue::ValueType::IsDouble, fromError.CurrentType());
}

TEST_F(ListMethods, RemoveAt)
{
    auto list = ListOf({10, 20, 30});
    QvValue retval(NaN);
    EXPECT_EQ(RunStatus::OK, Call(*list, "RemoveAt", {QvValue(2.0)}, retval));
    // The removed entry is handed back as the result, and the ones behind it move up.
    EXPECT_EQ(20, retval.AsDouble());
    EXPECT_EQ(QString("[10,30]"), list->ToString());

    // The limits are tested on the number as given, so 2.5 is above 2 and is refused, although Get
    // accepts such an index. NaN passes both comparisons, since each is false for it, and is
    // caught by the read that follows, hence the different wording.
    const struct {
        QvValue index;
        const char* message;
    } failures[] = {
        {QvValue(2.5), "RemoveAt index argument is 2.5 but must be <= 2"},
        {QvValue(0.0), "RemoveAt index argument is 0 but must be >= 1"},
        {QvValue(NaN), "Array.GetAt index argument is -2147483648 but must be >= 1"},
        {QvValue(1e20), "RemoveAt index argument is 1E+20 but must be <= 2"},
    };
    for (const auto& f : failures) {
        auto index = Expr(f.index);
        QvValue error(NaN);
        EXPECT_EQ(RunStatus::ErrorStop, Call(*list, "RemoveAt", QvArgList{index}, error)) << f.message;
        EXPECT_EQ(1, error.AsDouble());
        EXPECT_EQ(QString(f.message), error.AsString());
        EXPECT_EQ(2, list->Count());
    }
    auto twice = Expr(1);
    QvValue removed(NaN);
    EXPECT_EQ(RunStatus::OK, Call(*list, "RemoveAt", QvArgList{twice}, removed));
    // The index is evaluated twice, so an expression that changes something, or gives a new number
    // each time, takes effect twice in one call.
    EXPECT_EQ(2, twice->evaluations) << "checked, then read again";
    EXPECT_EQ(QString("[30]"), list->ToString());
}

TEST_F(ListMethods, SetGrowsArraysAndRows)
{
    QvValueList list;
    QvValue retval(NaN);
    // The list grows to two rows and the second row to three cells. Row 1 is created empty, and
    // the cells before the written one stay unset.
    EXPECT_EQ(RunStatus::OK, Call(list, "Set", {QvValue(2.0), QvValue(3.0), QvValue(7.0)}, retval));
    EXPECT_EQ(QString("[[⁰],[³]]"), list.ToString());
    EXPECT_EQ(QString("[(not set),(not set),7]"), list.data()[1]->AsString());

    // One index: the middle argument is absent, as the element assignment passes it.
    QvValueList flat;
    auto value = std::make_shared<QvValue>(5.0);
    auto read = std::make_shared<CountingExpression>(value);
    // The null entry is a real argument place: the call still has three arguments, and null marks
    // the missing second index.
    EXPECT_EQ(RunStatus::OK, Call(flat, "Set", QvArgList{Expr(3), nullptr, read}, retval));
    EXPECT_EQ(QString("[(not set),(not set),5]"), flat.ToString());
    // Changes the source after the write. A stored reference would now read 6.
    value->SetAsDouble(6);
    EXPECT_EQ(5, flat.data()[2]->AsDouble()) << "Set stores a copy";

    auto first = Expr(2);
    EXPECT_EQ(RunStatus::OK, Call(flat, "Set", QvArgList{first, nullptr, Expr(8)}, retval));
    EXPECT_EQ(2, first->evaluations) << "one range test without a declared size, then the read";
    EXPECT_EQ(8, flat.data()[1]->AsDouble());
}

struct SetErrorCase {
    int maxIndex;
    std::vector<QvValue> args;
    double code;
    const char* message;
};

TEST_F(ListMethods, SetErrors)
{
    // A maxIndex of -1 means no declared size, so the fixed limit of 9999 applies. Entry 1 is the
    // plain number 5 and cannot take a second index, which has its own error code 25.
    const SetErrorCase cases[] = {
        {-1, {QvValue(1.0), QvValue(1.0), QvValue(7.0)}, 25, "Set is not a 2D array"},
        {-1, {QvValue(2.0), QvValue(0.0), QvValue(7.0)}, 25, "Set[2,0] second index must be 1 or more"},
        {-1, {QvValue(10000.0), QvValue(1.0), QvValue(7.0)}, 1, "Set index argument is 10000 but must be <= 9999"},
        {-1, {QvValue(0.0), QvValue(1.0), QvValue(7.0)}, 1, "Set index argument is 0 but must be >= 1"},
        {-1, {QvValue(NaN), QvValue(1.0), QvValue(7.0)}, 1, "Set index argument is -2147483648 but must be >= 1"},
        {-1, {QvValue(2.0), QvValue(1e9), QvValue(7.0)}, 1, "Set index2 argument is 1000000000 but must be <= 9999"},
        {3, {QvValue(4.0), QvValue(1.0), QvValue(7.0)}, 1, "Set index1 argument is 4 but must be <= 3"},
    };
    for (const auto& c : cases) {
        // [5, [1, 2]]
        auto list = ListOf({5});
        list->Append(Row({1, 2}));
        // Set directly, so the list declares three places but holds two entries. Index 4 is then
        // refused by the declared size and not by the general limit.
        list->MaxIndex = c.maxIndex;
        QvArgList args;
        for (const auto& v : c.args)
            args.append(Expr(v));
        QvValue retval(NaN);
        EXPECT_EQ(RunStatus::ErrorStop, Call(*list, "Set", args, retval)) << c.message;
        EXPECT_EQ(c.code, retval.AsDouble()) << c.message;
        EXPECT_EQ(QString(c.message), retval.AsString());
        // A refused write must leave everything in place: no growth of the list, and no growth of
        // the row.
        EXPECT_EQ(QString("[5,[²]]"), list->ToString()) << c.message;
    }
}

// The index starts at 1, and an expected NaN means that the read has no answer.
struct ByteCase {
    std::vector<double> bytes;
    int index;
    const char* type;
    double expected;
};

TEST_F(ListMethods, TypedByteReads)
{
    // The low byte comes first: 52 + 18 * 256 = 4660, and 255 with 255 gives 65535, which as a
    // signed value is -1. Larger numbers keep their low eight bits, so 300 becomes 44. A missing
    // second byte, an unknown type name or an index outside the list gives NaN, and the extreme
    // indexes check that adding to them does not overflow.
    const ByteCase cases[] = {
        {{52, 18}, 1, "int16-le", 4660},
        {{255, 255}, 1, "int16-le", -1},
        {{0, 128}, 1, "int16-le", -32768},
        {{255, 127}, 1, "int16-le", 32767},
        {{300}, 1, "uint8", 44},
        {{200}, 1, "int8", -56},
        {{-1}, 1, "uint8", 255},
        {{-1}, 1, "int8", -1},
        {{127, 128}, 2, "int8", -128},
        {{NaN}, 1, "uint8", 0},
        {{1e12}, 1, "uint8", 0},
        {{52, 18}, 2, "int16-le", NaN},
        {{52}, 1, "Int8", NaN},
        {{52}, 0, "uint8", NaN},
        {{52}, 2, "uint8", NaN},
        {{52}, -2147483647 - 1, "int16-le", NaN},
        {{52}, 2147483647, "int16-le", NaN},
    };
    for (const auto& c : cases) {
        QvValueList list(c.bytes);
        const double read = list.GetValue(c.index, c.type);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(read)) << c.type << " at " << c.index;
        else
            EXPECT_EQ(c.expected, read) << c.type << " at " << c.index;
    }

    auto list = ListOf({52, 18});
    auto index = Expr(1);
    QvValue retval(NaN);
    EXPECT_EQ(RunStatus::OK, Call(*list, "GetValue", QvArgList{index, Expr("int16-le")}, retval));
    EXPECT_EQ(4660, retval.AsDouble());
    EXPECT_EQ(2, index->evaluations);
    // The method is stricter than the direct read: a first byte outside the list is an error. A
    // missing second byte, tried below, is still OK and gives NaN.
    EXPECT_EQ(RunStatus::ErrorStop, Call(*list, "GetValue", {QvValue(3.0), QvValue("uint8")}, retval));
    EXPECT_EQ(QString("GetValue index argument is 3 but must be <= 2"), retval.AsString());
    EXPECT_EQ(RunStatus::OK, Call(*list, "GetValue", {QvValue(2.0), QvValue("int16-le")}, retval));
    EXPECT_TRUE(std::isnan(retval.AsDouble()));
}

TEST_F(ListMethods, FillCopiesIntoElementsAndCells)
{
    QvValueList list;
    list.Append(Row({1, 2}));
    list.Append(std::make_shared<QvValue>(3.0));
    list.Append(Row({4}));
    // A second argument is allowed by the count check but never evaluated, so it has no effect on
    // the result.
    auto second = Expr(5);
    QvValue retval(NaN);
    EXPECT_EQ(RunStatus::OK, Call(list, "Fill", QvArgList{Expr(0), second}, retval));
    EXPECT_EQ(0, second->evaluations);
    // Inside a row each cell is filled and the row keeps its length; an entry that is not a row is
    // filled itself.
    EXPECT_EQ(QString("[0,0]"), list.data()[0]->AsString());
    EXPECT_EQ(0, list.data()[1]->AsDouble());
    EXPECT_EQ(QString("[0]"), list.data()[2]->AsString());

    // A list that holds itself as a row is filled one level deep and survives.
    auto self = ListOf({1, 2});
    self->Append(std::make_shared<QvValue>(IObjectValuePtr(self)));
    EXPECT_EQ(RunStatus::OK, Call(*self, "Fill", {QvValue(9.0)}, retval));
    EXPECT_EQ(QString("[9,9,[³]]"), self->ToString());
    // Breaks the ring by hand, so the list is freed when its variable goes and no collection is
    // needed.
    self->data().clear();
}

TEST_F(ListMethods, AddRowHasKeyMinMaxToStringAndUnknownMethods)
{
    QvValueList list;
    list.MaxCount = 0;
    QvValue row(NaN);
    // An argument that is an error does not fail the call: its cell is created but stays unset, so
    // the later arguments keep their columns.
    EXPECT_EQ(RunStatus::OK, Call(list, "AddRow", {QvValue(1.0), QvValue::MakeError(3, "bad"), QvValue("x")}, row));
    ASSERT_TRUE(row.IsArray());
    EXPECT_EQ(1, list.Count()) << "outside the capacity";
    // The result is the stored row itself and not a copy, so a program can go on changing the row
    // through it.
    EXPECT_EQ(row.AsArray(), list.data()[0]->AsArray());
    EXPECT_EQ(QvValue::ValueType::IsNoValue, row.AsArray()->data()[1]->CurrentType());
    EXPECT_EQ(QString("[1,(not set),x]"), row.AsString());
    Call(list, "AddRow", {QvValue(7.0), QvValue(-2.0)}, row);

    QvValue retval(NaN);
    // Columns start at 1 in these methods, unlike in GetMinMaxOf. The rows are [1,(not set),x] and
    // [7,-2], so column 1 has the maximum 7.
    EXPECT_EQ(RunStatus::OK, Call(list, "MaxOf", {QvValue(1.0)}, retval));
    EXPECT_EQ(7, retval.AsDouble());
    EXPECT_EQ(RunStatus::OK, Call(list, "MinOf", {QvValue(2.0)}, retval));
    EXPECT_EQ(-2, retval.AsDouble()) << "the (not set) cell reads as NaN and never wins";
    EXPECT_EQ(RunStatus::OK, Call(list, "MinOf", {QvValue(0.0)}, retval));
    EXPECT_TRUE(std::isnan(retval.AsDouble()));
    // The smallest integer is the hard case for an index that is lowered by one. It must end as
    // NaN, like any column that does not exist.
    EXPECT_EQ(RunStatus::OK, Call(list, "MaxOf", {QvValue(-2147483647.0 - 1)}, retval));
    EXPECT_TRUE(std::isnan(retval.AsDouble()));

    EXPECT_EQ(RunStatus::OK, Call(list, "HasKey", {QvValue("k")}, retval));
    EXPECT_EQ(0, retval.AsDouble());
    EXPECT_EQ(RunStatus::OK, Call(list, "SetProperty", {QvValue("k"), QvValue(3.0)}, retval));
    EXPECT_EQ(RunStatus::OK, Call(list, "HasKey", {QvValue("k")}, retval));
    EXPECT_EQ(1, retval.AsDouble());
    EXPECT_EQ(3, list.GetValue("k")->AsDouble());

    EXPECT_EQ(RunStatus::OK, Call(list, "ToString", {}, retval));
    // Two rows and the named entry make three. The method gives a short description, where the C++
    // ToString lists the contents.
    EXPECT_EQ(QString("QvValueList Length=3"), retval.AsString());

    auto argument = Expr(1);
    QvValue missing(NaN);
    // An unknown method is reported with ErrorContinue, while the argument errors above use
    // ErrorStop. Its arguments are not evaluated.
    EXPECT_EQ(RunStatus::ErrorContinue, Call(list, "Sort", QvArgList{argument}, missing));
    EXPECT_EQ(999419, missing.AsDouble());
    EXPECT_EQ(QString("Object type QvValueList has no method Sort"), missing.AsString());
    EXPECT_EQ(0, argument->evaluations);
    // Method names are matched by case, so this is an unknown method and not Add.
    EXPECT_EQ(RunStatus::ErrorContinue, Call(list, "add", {QvValue(1.0)}, missing));
}

TEST_F(ListMethods, ClearEmptiesASinglePrecisionList)
{
    QvValueList list(std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3}));
    QvValue retval;
    EXPECT_EQ(RunStatus::OK, Call(list, "Clear", {}, retval));
    EXPECT_EQ(0, list.GetValue("Count")->AsDouble());
    // The first read of data() comes after Clear, and must not bring the old floats back as boxed
    // values.
    EXPECT_EQ(0, list.data().size());
}

} // namespace

TEST(Lists, NestedListsFreedWhenTheirThreadEnds)
{
    // A list kept by a thread's own storage dies after the thread's queue of
    // deferred releases is gone; it must still be freed, once.
    std::thread([] {
        // Created before the thread's queue of releases, and thread storage is destroyed in
        // reverse order, so this list is still alive when the queue is gone.
        thread_local std::shared_ptr<QvValueList> kept;
        kept = std::make_shared<QvValueList>();
        QvValueList* at = kept.get();
        // Builds a chain of 100 lists, each held only by the one before it. Freeing the first
        // therefore sets off the release of all the others.
        for (int i = 0; i < 100; ++i) {
            auto next = std::make_shared<QvValueList>();
            at->data().append(std::make_shared<QvValue>(IObjectValuePtr(next)));
            at = next.get();
        }
        // The queue is made only now, after `kept`, so it goes first.
        auto pair = std::make_shared<QvValueList>();
        pair->data().append(std::make_shared<QvValue>(IObjectValuePtr(std::make_shared<QvValueList>())));
        // Releasing a list inside a list is what first brings the queue into being on this thread.
        pair.reset();
    }).join();
    // There is nothing to compare: the test passes if the thread ends without a crash, and a
    // memory checker can show a leak or a double release.
    SUCCEED();
}
