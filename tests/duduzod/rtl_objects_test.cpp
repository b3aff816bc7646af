/*
 * Checks the run-time objects a program can call: the interpolation table, CSV and JSON
 * conversion, dates, and the System object with its timers and trace lines. Most tests call a
 * method by name through RunMethod, which gives the call its own context, and then compare the
 * returned value and the run status. The timer test holds one context across calls, because timers
 * queue callbacks into a particular run. Culture, trace level, the error list and the clock are
 * static state, so the tests set them on entry and put them back for the tests that follow.
 */
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/rtl/InterpolationLibrary.h"
#include "duduzod/rtl/MathValues.h"
#include "duduzod/rtl/RTLCsvRfc4180.h"
#include "duduzod/rtl/RTLDateTime.h"
#include "duduzod/rtl/RTLSystemX.h"
#include "duduzod/statements/Callbacks.h"
#include "duduzod/values/QvValueList.h"
#include "platform/Wait.h"

#include "interpreter_fixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::Culture;

namespace {

// Sets the current culture for one block. The destructor resets to the default, not to the culture
// that was current before, so when an inner scope ends the outer scope's culture is not restored.
class CultureScope {
public:
    explicit CultureScope(const Culture& c) { Culture::SetCurrent(c); }
    ~CultureScope() { Culture::ResetCurrent(); }
};

// Evaluates the arguments in a new context that lives for this one call. A test that needs a run
// to last over several calls must call RunAsync with its own context instead. The status is handed
// back only when the caller passes a pointer for it.
QvValue RunMethod(IObjectValue& object, const QString& method, QvArgList args, RunStatus* status = nullptr)
{
    QvRunContext context;
    QvValue result;
    const RunStatus s = object.RunAsync(context, method, args, result);
    if (status)
        *status = s;
    return result;
}

std::shared_ptr<QvValueList> List(const QvValue& v)
{
    return v.AsArray();
}

// Row counts from 0 and includes the header line, so for a table with headers row 1 is the first
// data row. The field is then looked up by its header name.
QString Text(const std::shared_ptr<QvValueList>& list, int row, const QString& name)
{
    return List(*list->data()[row])->GetValue(name)->AsString();
}

} // namespace

TEST(RuntimeSelfTests, CsvAndInterpolationPassInEveryCulture)
{
    // The self tests return 0 on success. They run under a decimal comma as well as a decimal
    // point, since reading a number depends on the current culture.
    for (const Culture& c : {Culture::Invariant(), Culture::EnUS(), Culture::DeDE()}) {
        CultureScope scope(c);
        EXPECT_EQ(RTLCsvRfc4180::TestParseCsv(), 0) << c.Name.toStdString();
        EXPECT_EQ(InterpolationLibrary::Test(), 0);
    }
    InterpolationLibrary table;
    table.AddPoint(0, 0);
    table.AddPoint(10, 20);
    table.AddPoint(10, 20);
    // The repeated point (10, 20) is not stored twice. Two points with the same x would leave a
    // segment of zero width to divide by.
    EXPECT_EQ(table.Points.size(), 2u);
    // The two ends behave differently. Below the first point, -5 gives -5, not the -10 that the
    // slope of 2 would give; above the last point the slope goes on, so 15 gives 20 + 5 * 2 = 30.
    EXPECT_EQ(table.Interpolate(-5), -5);
    EXPECT_EQ(table.Interpolate(15), 30);
    EXPECT_EQ(table.Interpolate(10), 20);
}

TEST(Csv, ReadingRows)
{
    CultureScope scope(Culture::EnUS());
    // Five rows, with the header as the first. The line break inside the quoted field of the
    // fourth row does not end that row, and a doubled quote inside quotes stands for one quote.
    auto t = RTLCsvRfc4180::Parse("a,b\n1,x\n1,2,3\n\"q,\nr\",\"say \"\"hi\"\"\"\nab\"c,\"ab\"cd");
    ASSERT_EQ(t->Count(), 5);
    EXPECT_EQ(List(*t->data()[1])->GetValue("a")->AsDouble(), 1);
    EXPECT_EQ(Text(t, 1, "b"), "x");
    auto third = List(*t->data()[2]);
    // A row may be longer than the header. The extra value is kept by position and gets no name,
    // not even an empty one.
    EXPECT_EQ(third->Count(), 3);
    EXPECT_FALSE(third->PropertyNames.contains("")) << "the third field has no header";
    EXPECT_EQ(Text(t, 3, "a"), "q,\nr");
    EXPECT_EQ(Text(t, 3, "b"), "say \"hi\"");
    // A quote inside a field that did not start with one is ordinary text. After a closing quote,
    // further characters are added to the field, so "ab"cd reads as abcd.
    EXPECT_EQ(Text(t, 4, "a"), "ab\"c");
    EXPECT_EQ(Text(t, 4, "b"), "abcd");

    // How the end of the text counts: a final line break adds no row, while a final comma does add
    // an empty field. A lone carriage return ends a row, and a carriage return with line feed ends
    // just one, so "a\rb\r\nc" has 3 rows.
    const struct {
        const char* text;
        int rows;
        int lastRowEntries;
    } ends[] = {
        {"a,b\n1,2\n", 2, 2}, {"a,b\n1,", 2, 2}, {"a,b\n1,\"\"", 2, 2}, {"a\rb\r\nc", 3, 1}, {"", 0, 0},
    };
    for (const auto& e : ends) {
        auto table = RTLCsvRfc4180::Parse(e.text);
        ASSERT_EQ(table->Count(), e.rows) << e.text;
        // An empty text gives a table with no rows, and last() must not be called on an empty
        // list.
        if (e.rows) {
            EXPECT_EQ(List(*table->data().last())->Count(), e.lastRowEntries) << e.text;
        }
    }
    // A blank header leaves its column unnamed but still takes up its position, so c names the
    // third value and not the second.
    auto empty = RTLCsvRfc4180::Parse("a,,c\n1,2,3");
    EXPECT_EQ(List(*empty->data()[1])->GetValue("c")->AsDouble(), 3);
    EXPECT_FALSE(List(*empty->data()[1])->PropertyNames.contains(""));

    // A field is a number only with group separators between groups of three digits.
    const struct {
        const char* field;
        double number; // NaN: the field stays text
    } fields[] = {
        {"\"1,5\"", std::nan("")}, {"\"1,2,3\"", std::nan("")}, {"\"1,234\"", 1234}, {"\"12,345.5\"", 12345.5}};
    for (const auto& f : fields) {
        // Each field is put under a one-column header, so the value sits in row 1 under the name
        // p. The fields with commas are quoted to keep them from being split.
        const QvValuePtr v = List(*RTLCsvRfc4180::Parse(QString("p\n") + f.field)->data()[1])->GetValue("p");
        // NaN marks the text cases. It has to be tested with isnan, because NaN is not equal to
        // itself.
        if (std::isnan(f.number)) {
            EXPECT_EQ(v->CurrentType(), QvValue::ValueType::IsString) << f.field;
        } else {
            EXPECT_EQ(v->AsDouble(), f.number) << f.field;
        }
    }

    // A byte-order mark is no part of the first header name; later ones are text.
    const QString mark(QChar(0xFEFF));
    // The mark stands once before the header and once inside a field. If the first stayed, the
    // column would be named with the mark in front and the lookup of "a" below would fail.
    auto marked = RTLCsvRfc4180::Parse(mark + "a,b\n1," + mark + "x");
    EXPECT_EQ(List(*marked->data()[0])->data()[0]->AsString(), "a");
    EXPECT_EQ(List(*marked->data()[1])->GetValue("a")->AsDouble(), 1);
    EXPECT_EQ(Text(marked, 1, "b"), mark + "x");

    // German swaps the separators: "1,5" is now one and a half. In 1.5 the period separates
    // groups, and as only one digit follows it the field stays text.
    CultureScope german(Culture::DeDE());
    EXPECT_EQ(List(*RTLCsvRfc4180::Parse("p\n\"1,5\"")->data()[1])->GetValue("p")->AsDouble(), 1.5);
    EXPECT_EQ(List(*RTLCsvRfc4180::Parse("p\n1.5")->data()[1])->GetValue("p")->CurrentType(),
              QvValue::ValueType::IsString);
}

TEST(Csv, Writing)
{
    // The two quotes in the text are doubled to four, and one more is put at each end. Spaces at
    // the edges of a field, as in the next check, are no reason to quote it.
    EXPECT_EQ(RTLCsvRfc4180::Encode(QString("say \"\"")), "\"say \"\"\"\"\"");
    EXPECT_EQ(RTLCsvRfc4180::Encode(QString(" plain ")), " plain ");
    EXPECT_EQ(RTLCsvRfc4180::Encode(QString()), "");
    QvValueList rows;
    // Builds the rows 1,2 and 3,4 from r * 2 + 1 and r * 2 + 2.
    for (int r = 0; r < 2; ++r) {
        auto row = std::make_shared<QvValueList>();
        row->Append(std::make_shared<QvValue>(r * 2 + 1.0));
        row->Append(std::make_shared<QvValue>(r * 2 + 2.0));
        rows.Append(std::make_shared<QvValue>(std::static_pointer_cast<IObjectValue>(row)));
    }
    // Every row ends with a carriage return and line feed, the last one too. A list with no rows
    // still gives one line end rather than an empty text.
    EXPECT_EQ(RTLCsvRfc4180::Encode(rows), "1,2\r\n3,4\r\n");
    QvValueList none;
    EXPECT_EQ(RTLCsvRfc4180::Encode(none), "\r\n");
}

TEST(Json, ReadingDocuments)
{
    auto doc = StringUtils::ParseJson("[1, \"two\", [3], {\"a\":1, \"in\": {\"k\": [true]}}, true, false, null]");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Count(), 7);
    EXPECT_TRUE(doc->data()[2]->IsArray());
    // Ordinary JSON keeps its data: nested objects as named lists, booleans as 1 and 0, null as nothing.
    ASSERT_TRUE(doc->data()[3]->IsArray());
    auto object = List(*doc->data()[3]);
    EXPECT_EQ(object->GetValue("a")->AsDouble(), 1);
    auto inner = List(*object->GetValue("in"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(List(*inner->GetValue("k"))->data()[0]->AsDouble(), 1);
    // JSON booleans become plain numbers, so after reading, true cannot be told from 1.
    EXPECT_EQ(doc->data()[4]->CurrentType(), QvValue::ValueType::IsDouble);
    EXPECT_EQ(doc->data()[4]->AsDouble(), 1);
    EXPECT_EQ(doc->data()[5]->AsDouble(), 0);
    EXPECT_EQ(doc->data()[6]->CurrentType(), QvValue::ValueType::IsNoValue);
    // MaxCount is a setting of the list itself. A JSON member of that name sets the property and
    // does not become an entry, which is why the count of the top-level list further down is 1 and
    // not 2.
    auto settings = StringUtils::ParseJson("{\"ok\": true, \"none\": null, \"inner\": {\"MaxCount\": 2, \"k\": 1}}");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetValue("ok")->AsDouble(), 1);
    EXPECT_EQ(List(*settings->GetValue("inner"))->MaxCount, 2) << "list settings hold in nested objects too";

    auto duplicate = StringUtils::ParseJson("{\"a\":1,\"b\":2,\"a\":3}");
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->Count(), 2);
    EXPECT_EQ(duplicate->data()[0]->AsDouble(), 3) << "a repeated name replaces the first in place";
    auto top = StringUtils::ParseJson("{\"MaxCount\": 5, \"b\": 1}");
    EXPECT_EQ(top->MaxCount, 5);
    EXPECT_EQ(top->Count(), 1);
    EXPECT_EQ(StringUtils::ParseJson("42")->Count(), 0) << "a top-level scalar gives an empty list";

    // Numbers out of range: too small is a signed zero, too large a signed infinity.
    const struct {
        const char* text;
        double value;
    } numbers[] = {{"[1E-400]", 0.0},       {"[-1E-400]", -0.0},  {"[1E400]", HUGE_VAL},
                   {"[-1e400]", -HUGE_VAL}, {"[4e-320]", 4e-320}, {"[\"\\u0041\\u00e9\"]", 0}};
    for (const auto& n : numbers) {
        auto list = StringUtils::ParseJson(n.text);
        ASSERT_TRUE(list) << n.text;
        const QvValue& v = *list->data()[0];
        if (v.CurrentType() == QvValue::ValueType::IsString) {
            EXPECT_EQ(v.AsString(), QString::fromUtf8("Aé"));
            continue;
        }
        EXPECT_EQ(v.AsDouble(), n.value) << n.text;
        // The sign needs its own check, because 0.0 == -0.0 is true and the comparison above would
        // accept either zero.
        EXPECT_EQ(std::signbit(v.AsDouble()), std::signbit(n.value)) << n.text;
    }

    // Text that is no JSON: nothing, and the place where reading stopped, counted from 1.
    const struct {
        const char* text;
        qsizetype place;
    } bad[] = {{"", 1},
               {"[1,]", 4},
               {"{\"a\" 1}", 6},
               {"[01]", 3},
               {"\"\x01\"", 2},
               {"tru", 1},
               {"[1] x", 5},
               {"{'a':1}", 2},
               {"[\"\\u0x41\"]", 6},
               {"[\"\\u 041\"]", 5},
               {"[\"\\u+041\"]", 5},
               {"[\"\\u04\"]", 7}};
    for (const auto& b : bad) {
        qsizetype place = 0;
        EXPECT_FALSE(StringUtils::ParseJson(b.text, &place)) << b.text;
        EXPECT_EQ(place, b.place) << b.text;
    }
    // Nesting has a limit: 512 levels are read and 600 are refused, even though the brackets
    // match. Two million open brackets must come back as a refusal too; a reader that recursed
    // without a limit would run out of stack.
    EXPECT_FALSE(StringUtils::ParseJson(QString(600, '[') + QString(600, ']')));
    EXPECT_TRUE(StringUtils::ParseJson(QString(512, '[') + QString(512, ']')));
    EXPECT_FALSE(StringUtils::ParseJson(QString(2000000, '[')));

    RTLString strings;
    // Starts as the opposite of the expected status, so the check below passes only if the call
    // has reported OK.
    RunStatus status = RunStatus::ErrorStop;
    const QvValue refused = RunMethod(strings, "Parse", {S("json"), S("[\"\\u0x41\"]")}, &status);
    EXPECT_EQ(status, RunStatus::OK);
    EXPECT_EQ(refused.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(refused.DoubleValue, 700);
    EXPECT_EQ(refused.StringValue, "Not JSON: error at character 6");
}

TEST(Json, Writing)
{
    EXPECT_EQ(StringUtils::EncodeJson("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    // Half of a surrogate pair is no character and has no valid UTF-8 form, so it is written as an
    // escape. A complete pair, like the emoji in the next check, is left as it is.
    EXPECT_EQ(StringUtils::EncodeJson(QString(QChar(0xD800))), "\"\\ud800\"");
    EXPECT_EQ(StringUtils::EncodeJson(QString::fromUtf8("é😀")), QString::fromUtf8("\"é😀\""));

    RTLString strings;
    auto pairs = std::make_shared<QvValueList>();
    // Makes a two-entry list of name and value, the shape that Escape turns into one member of a
    // JSON object.
    auto pair = [](const QString& n, QvValue v) {
        auto p = std::make_shared<QvValueList>();
        p->Append(std::make_shared<QvValue>(n));
        p->Append(std::make_shared<QvValue>(v));
        return std::make_shared<QvValue>(std::static_pointer_cast<IObjectValue>(p));
    };
    pairs->Append(pair("x", QvValue(1.5)));
    pairs->Append(pair("big", QvValue(1e20)));
    pairs->Append(pair("t", QvValue(QString("hi"))));
    pairs->Append(pair("nan", QvValue(std::nan(""))));
    pairs->Append(pair("inf", QvValue(-HUGE_VAL)));
    pairs->Append(std::make_shared<QvValue>(3.0)); // not a pair: skipped
    // JSON needs a decimal point in every culture. With German current, 1.5 must not come out as
    // 1,5, which would read as two items.
    for (const Culture& c : {Culture::EnUS(), Culture::DeDE()}) {
        CultureScope scope(c);
        const QvValue out =
            RunMethod(strings, "Escape",
                      {S("json"), std::make_shared<ObjectConstant>(std::static_pointer_cast<IObjectValue>(pairs))});
        // JSON has no form for NaN or the infinities, so both are written as null. They therefore
        // read back as no value, not as the number they were.
        EXPECT_EQ(out.AsString(), "{\n\"x\":1.5,\n\"big\":1E+20,\n\"t\":\"hi\",\n\"nan\":null,\n\"inf\":null\n}")
            << c.Name.toStdString();
        // What is written reads back.
        auto back = StringUtils::ParseJson(out.AsString());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetValue("big")->AsDouble(), 1e20);
        EXPECT_EQ(back->GetValue("nan")->CurrentType(), QvValue::ValueType::IsNoValue);
    }
    RunStatus status = RunStatus::OK;
    // The kind is matched by exact case: "json" works and "JSON" does not. An unknown kind is a
    // mistake in the program and stops it, unlike bad data in the text.
    const QvValue refused = RunMethod(strings, "Parse", {S("JSON"), S("[]")}, &status);
    EXPECT_EQ(status, RunStatus::ErrorStop);
    EXPECT_EQ(refused.AsString(), "Unknown Parse kind JSON");
    RunMethod(strings, "Escape", {S("color"), N(1)}, &status);
    EXPECT_EQ(status, RunStatus::ErrorStop);
}

TEST(DateTime, ParseForms)
{
    // The expected text is compared as a prefix. Cases without an offset list only date and time,
    // because the offset that follows depends on the machine's zone. Fractions are kept to the
    // millisecond, so .1234567 becomes .1230000. Numeric dates with slashes put the month first,
    // so 3/4/2021 is 4 March and 13/4/2021 is refused.
    const struct {
        const char* text;
        const char* iso; // "" when refused
    } cases[] = {
        {"2021-03-04", "2021-03-04T00:00:00"},
        {" 2021 / 03 / 04 T 12:30 Z ", "2021-03-04T12:30:00.0000000+00:00"},
        {"2021-03-04T12:30:15.1234567+02:00", "2021-03-04T12:30:15.1230000+02:00"},
        {"2021-03-04 12:30:15 -0530", "2021-03-04T12:30:15.0000000-05:30"},
        {"2021-03-04T01:00+09", "2021-03-04T01:00:00.0000000+09:00"},
        {"3/4/2021 1:05 PM", "2021-03-04T13:05:00"},
        {"Thursday, 4 March 2021", "2021-03-04T00:00:00"},
        {"mar 4, 2021", "2021-03-04T00:00:00"},
        {"Thu, 04 Mar 2021 12:30:00 GMT", "2021-03-04T12:30:00.0000000+00:00"},
        {"Thu, 04 Mar 2021 12:30:00 UTC", "2021-03-04T12:30:00.0000000+00:00"},
        {"2021-02-30", ""},
        {"2021-03-04 25:00", ""},
        {"13/4/2021", ""},
        {"x", ""},
        {"4 Marchx 2021", ""},
        {"10000-01-01", ""},
        {"2021-03-04T12:30+15:00", ""},
    };
    for (const auto& c : cases) {
        const auto value = RTLDateTime::ParseText(c.text);
        if (!*c.iso) {
            EXPECT_FALSE(value) << c.text;
            continue;
        }
        ASSERT_TRUE(value) << c.text;
        EXPECT_TRUE(RTLDateTime::RoundTripText(*value).startsWith(c.iso))
            << c.text << " gave " << RTLDateTime::RoundTripText(*value).toStdString();
    }
    // No offset: the local one at that date.
    const auto local = RTLDateTime::ParseText("2021-07-01 12:00");
    // The offset must be the one in force in July 2021. In a zone with summer time that can differ
    // from the offset on the day the test runs.
    EXPECT_EQ(local->offsetFromUtc(), QTimeZone::systemTimeZone().offsetFromUtc(local->toUTC()));
    // Its own texts read back.
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7, 89), Qt::OffsetFromUTC, -3600);
    // Comparing two QDateTime values compares moments, so this holds only if both the offset and
    // the 89 milliseconds survive the round trip.
    EXPECT_EQ(*RTLDateTime::ParseText(RTLDateTime::RoundTripText(when)), when);
    // The RFC 1123 form has whole seconds only, so both sides are divided down to seconds before
    // comparing.
    EXPECT_EQ(RTLDateTime::ParseText(RTLDateTime::Rfc1123Text(when))->toMSecsSinceEpoch() / 1000,
              when.toMSecsSinceEpoch() / 1000);
    const QTime now = QTime::currentTime();
    const auto timeOnly = RTLDateTime::ParseText("7:15 am");
    ASSERT_TRUE(timeOnly);
    EXPECT_EQ(timeOnly->time(), QTime(7, 15));
    (void)now;
}

TEST(DateTime, SetAddAndProperties)
{
    // Made without a date. Until one is set, reading a property gives the message, even for a name
    // that does not exist; the method list still works.
    RTLDateTime registered;
    EXPECT_EQ(registered.GetValue("Year")->AsString(), "GetNow() was not called");
    EXPECT_EQ(registered.GetValue("Methods")->AsString(), "Add,GetNow,GetNowUtc,Parse,Set,Subtract,ToString");
    EXPECT_EQ(registered.GetValue("Nothing")->AsString(), "GetNow() was not called");
    EXPECT_EQ(registered.GetNames().size(), 13);

    // Fractions are cut off, not rounded: 2021.9, 3.7 and 4.2 give 2021-03-04. The new date comes
    // back as an object in the result, so d must outlive the reference taken from it.
    const QvValue d = RunMethod(registered, "Set", {N(2021.9), N(3.7), N(4.2)});
    auto& date = dynamic_cast<RTLDateTime&>(*d.ObjectValue);
    EXPECT_EQ(date.GetValue("Date")->AsString(), "2021-03-04");
    EXPECT_EQ(date.GetValue("DayOfWeek")->AsDouble(), 4);
    // With a date set, an unknown name is reported as a missing property instead of the GetNow()
    // message.
    EXPECT_EQ(date.GetValue("Nothing")->DoubleValue, QvValue::NO_SUCH_PROPERTY);
    {
        CultureScope german(Culture::DeDE());
        EXPECT_EQ(date.GetValue("MonthName")->AsString(), QString::fromUtf8("Mär"));
    }
    // Fewer than three arguments, month 13, 30 February, hour 24 and NaN are each refused. Set
    // reports them by throwing and not through the status.
    for (const QvArgList& bad :
         {QvArgList{N(2021)}, QvArgList{N(2021), N(2)}, QvArgList{N(2021), N(13), N(1)},
          QvArgList{N(2021), N(2), N(30)}, QvArgList{N(2021), N(1), N(1), N(24)}, QvArgList{N(NAN), N(1), N(1)}})
        EXPECT_THROW(RunMethod(registered, "Set", bad), QvRunError);

    RTLDateTime january(QDateTime(QDate(2021, 1, 31), QTime(0, 0), Qt::OffsetFromUTC, 0));
    // The arguments are years, months, days, and Add changes the object itself. A month after 31
    // January is cut back to the last day of February, the 28th.
    RunMethod(january, "Add", {N(0), N(1)});
    EXPECT_EQ(january.GetValue("Date")->AsString(), "2021-02-28");
    // Continues from 28 February: one and a half days later is noon on 1 March, so fractions of a
    // day do count here.
    RunMethod(january, "Add", {N(0), N(0), N(1.5)});
    EXPECT_EQ(january.GetValue("Iso8601")->AsString(), "2021-03-01T12:00:00.0000000+00:00");
    EXPECT_THROW(RunMethod(january, "Add", {N(NAN)}), QvRunError);
    // 2021 + 9000 is the year 11021, which is out of range; ParseText likewise refuses the year
    // 10000.
    EXPECT_THROW(RunMethod(january, "Add", {N(9000)}), QvRunError);
    RTLDateTime never;
    // Adding to an object without a date gives NaN and does not throw, and the object is still
    // without a date afterwards.
    EXPECT_TRUE(std::isnan(RunMethod(never, "Add", {N(1)}).AsDouble()));
    EXPECT_EQ(never.GetValue("Hour")->AsString(), "GetNow() was not called");
}

TEST(DateTime, SubtractMatrix)
{
    // One second later than b, so the difference expected from a good argument is 1: Subtract
    // answers in seconds.
    RTLDateTime a(QDateTime(QDate(2021, 3, 4), QTime(0, 0, 1), Qt::OffsetFromUTC, 0));
    auto b = std::make_shared<RTLDateTime>(QDateTime(QDate(2021, 3, 4), QTime(0, 0), Qt::OffsetFromUTC, 0));
    auto object = [](std::shared_ptr<IObjectValue> o) { return std::make_shared<ObjectConstant>(o); };
    // An object of the wrong kind, or a date never set, gives code 2 and lets the program go on.
    // An argument that is no object at all gives code 1 and stops it.
    const struct {
        const char* what;
        IExpressionPtr arg;
        double code; // NaN: a number
        RunStatus status;
    } cases[] = {
        {"a date", object(b), NAN, RunStatus::OK},
        {"a date never set", object(std::make_shared<RTLDateTime>()), 2, RunStatus::ErrorContinue},
        {"the String object", object(std::make_shared<RTLString>()), 2, RunStatus::ErrorContinue},
        {"the Math object", object(std::make_shared<MathValues>()), 2, RunStatus::ErrorContinue},
        {"a number", N(5), 1, RunStatus::ErrorStop},
    };
    for (const auto& c : cases) {
        RunStatus status = RunStatus::OK;
        const QvValue r = RunMethod(a, "Subtract", {c.arg}, &status);
        EXPECT_EQ(status, c.status) << c.what;
        if (std::isnan(c.code)) {
            EXPECT_EQ(r.AsDouble(), 1) << c.what;
        } else {
            EXPECT_EQ(r.DoubleValue, c.code) << c.what;
        }
    }
    RTLDateTime unset;
    RunStatus status = RunStatus::OK;
    EXPECT_EQ(RunMethod(unset, "Subtract", {object(b)}, &status).AsString(), "GetNow() was not called");
}

namespace {

// The time in milliseconds that FakeClock returns. It is a global because the Clock hook takes a
// plain function, which cannot carry state of its own.
qint64 fakeNow = 0;
qint64 FakeClock()
{
    return fakeNow;
}

} // namespace

TEST(SystemObject, ErrorsTextsAndArguments)
{
    // The error list is shared by the whole process, so errors left by earlier tests would
    // otherwise show up here.
    RunTracing::ClearErrors();
    RTLSystemX system;
    EXPECT_EQ(system.GetValue("Errors")->AsString(), "No errors");
    for (int i = 1; i <= 6; ++i)
        RunTracing::AddError(QStringLiteral("e%1").arg(i));
    // Six errors were added and five are kept: the oldest, e1, is gone. The rest stand oldest
    // first, each ending in a line feed.
    EXPECT_EQ(system.GetValue("Errors")->AsString(), "e2\ne3\ne4\ne5\ne6\n");
    EXPECT_TRUE(system.GetValue("Version")->AsString().startsWith("Ruvududor 0.1 ("));
    EXPECT_EQ(system.GetNames(), QStringList({"Errors", "Methods", "Version"}));
    EXPECT_EQ(RunMethod(system, "ToString", {N(1), N(2)}).AsString(), "Object System");

    // The period must be from 20 to 5000 milliseconds, both ends included. NaN needs care, because
    // each comparison with it is false and a plain range test would let it through.
    const struct {
        double period;
        RunStatus status;
    } periods[] = {{19, RunStatus::ErrorStop}, {20, RunStatus::OK},          {20.9, RunStatus::OK},
                   {5000, RunStatus::OK},      {5001, RunStatus::ErrorStop}, {NAN, RunStatus::ErrorStop}};
    for (const auto& p : periods) {
        RunStatus status = RunStatus::OK;
        const QvValue r = RunMethod(system, "SetInterval", {S("Tick"), N(p.period), N(1)}, &status);
        EXPECT_EQ(status, p.status) << p.period;
        if (std::isnan(p.period)) {
            EXPECT_EQ(r.AsString(), "SetInterval milliseconds argument is NaN but must be >= 20");
        }
    }
    RunStatus status = RunStatus::OK;
    // The third argument, the value handed to the callback, is required; without it the call stops
    // the program.
    RunMethod(system, "SetInterval", {S("Tick"), N(20)}, &status);
    EXPECT_EQ(status, RunStatus::ErrorStop);
    // Level 2 is refused and leaves the level as it was, so the check after the loop still finds
    // 1.
    for (auto [level, expected] : {std::pair{0.5, RunStatus::OK}, {1.0, RunStatus::OK}, {2.0, RunStatus::ErrorStop}}) {
        RunMethod(system, "Trace", {N(level)}, &status);
        EXPECT_EQ(status, expected) << level;
    }
    EXPECT_EQ(RTLSystemX::CurrTraceLevel, 1);
    // The level is static and would make later tests trace.
    RTLSystemX::SetTraceLevel(0);
}

TEST(SystemObject, TimersQueueIntoTheirRunUntilItEnds)
{
    RTLSystemX system;
    auto variable = std::make_shared<QvValue>(7.0);
    QvRunContext context;
    auto& run = *context.ProgramRunContext;
    // The run is opened before any timer is set. EndRun further down then closes this same run and
    // takes its timers with it.
    run.RenewRunEnd();
    QvValue result;
    // The argument is copied at the call.
    auto argument = std::make_shared<ObjectConstant>(variable);
    ASSERT_EQ(system.RunAsync(context, "SetInterval", {S("Tick"), N(20), argument}, result), RunStatus::OK);
    ASSERT_EQ(system.RunAsync(context, "SetInterval", {S("Tock"), N(20), N(2)}, result), RunStatus::OK);
    *variable = QvValue(8.0);
    EXPECT_EQ(system.NTimers(), 2);
    // At a period of 20 ms, 90 ms has room for about four ticks of each timer. Asking for just
    // four in total leaves slack for a slow machine.
    Ruvududor::platform::Wait(90);
    QList<CallbackDataPtr> queued = run.TakePendingCallbacks();
    ASSERT_GE(queued.size(), 4);
    QSet<QString> names;
    for (const auto& cb : queued) {
        names.insert(cb->FunctionName);
        if (cb->FunctionName == "Tick") {
            // The variable holds 8 by now; 7 shows that the timer kept the value from the time of
            // the call.
            EXPECT_EQ(cb->ArgList.first()->EvalAsync(context).AsDouble(), 7);
        }
    }
    EXPECT_EQ(names, QSet<QString>({"Tick", "Tock"}));

    // A nested run of another program ends first: these timers go on.
    QvRunContext nested;
    nested.ProgramRunContext->RenewRunEnd();
    nested.ProgramRunContext->EndRun();
    Ruvududor::platform::Wait(50);
    EXPECT_FALSE(run.TakePendingCallbacks().isEmpty());

    run.EndRun();
    EXPECT_EQ(system.NTimers(), 0);
    Ruvududor::platform::Wait(60);
    EXPECT_TRUE(run.TakePendingCallbacks().isEmpty()) << "nothing is queued after the run has ended";
    // A callback made for an ended run is dropped on the way in.
    auto late = std::make_shared<CallbackData>();
    // The token is taken after EndRun, so it already stands for an ended run when the callback is
    // added.
    late->RunEnd = run.RunEndToken();
    run.AddCallback(late);
    EXPECT_EQ(run.NPendingCallbacks(), 0);
}

TEST(SystemObject, TraceLinesFollowTheSchedule)
{
    // The clock is static, so the old one is kept to be put back at the end.
    auto* saved = RTLSystemX::Clock;
    RTLSystemX::Clock = FakeClock;
    fakeNow = 1000;
    RecordingConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    // The connections hold a bare pointer to the console. The console is declared first and is
    // therefore destroyed after them.
    connections->DoConsole = &console;
    QvRunContext context(connections);
    RTLSystemX tracing;
    tracing.Context = &context;
    RTLSystemX::SetTraceLevel(1);
    // Moves the clock, lets the object decide whether to print, and counts the statement
    // afterwards. A line thus covers the statements before the current step: the one printed in
    // the third step says 2, not 3.
    auto step = [&](qint64 ms) {
        fakeNow += ms;
        tracing.PossiblyTrace(true);
        ++tracing.CurrCount.NStatement;
    };
    // Takes no time; it starts the schedule, and the seconds are counted from here.
    step(0);
    step(500);
    EXPECT_TRUE(console.Lines.isEmpty());
    step(500); // one second after the first statement
    ASSERT_EQ(console.Lines.size(), 1);
    EXPECT_EQ(console.Lines[0], "2 statements @ 2.00 statements/second ");
    for (int i = 0; i < 4; ++i)
        step(1000);
    EXPECT_EQ(console.Lines.size(), 5);
    EXPECT_EQ(tracing.SecondsBetweenTraces, 5.0) << "five lines a second apart, then every 5 s";
    step(1000);
    EXPECT_EQ(console.Lines.size(), 5);
    ++tracing.CurrCount.NException;
    tracing.CurrCount.NCallbackSuppressed = 3; // shown only with callbacks
    // Five seconds after the last line: 1000 + 4000 ms. Two statements were counted in between,
    // hence 2 / 5 = 0.40 a second.
    step(4000);
    EXPECT_EQ(console.Lines.last(), "2 statements @ 0.40 statements/second 1 exceptions ");
    tracing.CurrCount.NCallback.DoStart();
    tracing.TraceComplete();
    // No time has passed since the last line, yet the rate is finite: 10000.00 is one statement in
    // a tenth of a millisecond. The statement count starts again with each line, while the
    // exception counted earlier is still shown.
    EXPECT_EQ(console.Lines.last(),
              "1 statements @ 10000.00 statements/second 1 exceptions N. Callbacks 1 (3 suppressed) ");
    RTLSystemX::SetTraceLevel(0);
    const int before = console.Lines.size();
    step(100000);
    EXPECT_EQ(console.Lines.size(), before) << "level 0 prints nothing";

    // Switched on after minutes untraced, the schedule starts then: lines a second apart.
    console.Lines.clear();
    RTLSystemX late;
    late.Context = &context;
    auto lateStep = [&](qint64 ms) {
        fakeNow += ms;
        late.PossiblyTrace(true);
        ++late.CurrCount.NStatement;
    };
    // Two minutes at level 0. These 120 statements and their time must not enter the first line,
    // which is why it reads 2 statements at 2.00 a second and not a total over the whole time.
    for (int i = 0; i < 120; ++i)
        lateStep(1000);
    RTLSystemX::SetTraceLevel(1);
    lateStep(0);
    lateStep(500);
    EXPECT_TRUE(console.Lines.isEmpty());
    lateStep(500);
    ASSERT_EQ(console.Lines.size(), 1);
    EXPECT_EQ(console.Lines[0], "2 statements @ 2.00 statements/second ");
    for (int i = 0; i < 4; ++i)
        lateStep(1000);
    EXPECT_EQ(console.Lines.size(), 5);
    EXPECT_EQ(late.SecondsBetweenTraces, 5.0);
    RTLSystemX::SetTraceLevel(0);
    RTLSystemX::Clock = saved;
}
