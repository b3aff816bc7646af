/*
 * Checks how a QvValue converts between number, text, error and object, how it is copied, and how
 * it answers properties and method calls, then the argument checks and colour conversions that go
 * with it. Most tests walk a table of cases and put the input or the row number in the failure
 * message. Number reading and writing depend on the current culture, so a CultureScope must be in
 * place before a value is converted; it sets en-US again when it ends. Argument checks are given
 * counting expressions, which show whether and how often an argument was evaluated.
 */
#include "values_support.h"

#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/graphics/ScreenColors.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

#include <cmath>
#include <limits>

using namespace DuDuzod;
using namespace ValuesTest;

namespace {

// NaN never equals itself, so expected numbers that may be NaN go through ExpectSameNumber or
// std::isnan. In the range table further down, NaN as a bound means that side is open.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Smallest object that also offers a date's total seconds. In the conversion table it shows that
// such an object reads as a number, its seconds, while its text is its PreferredName.
class FakeDate : public IObjectValue, public IRTLDateTime {
public:
    explicit FakeDate(double seconds) : seconds(seconds) {}
    QString PreferredName() const override { return "DateTime"; }
    QvValuePtr GetValue(const QString& name) override
    {
        return QvValue::MakeNoSuchProperty(this, name, QvValue::NO_SUCH_PROPERTY);
    }
    void SetValue(const QString&, const QvValue&) override {}
    QStringList GetNames() override { return {}; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext&, const QString&, const QvArgList&, QvValue&) override { return RunStatus::OK; }
    double GetCurrentTotalSeconds() override { return seconds; }
    double seconds;
};

void ExpectSameNumber(double expected, double actual, const QString& what)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what.toStdString() << " gave " << actual;
    else
        EXPECT_EQ(expected, actual) << what.toStdString();
}

struct TextCase {
    const char* culture;
    const char* text;
    double number;
};

TEST(Values, TextReadsAsNumberInTheUsersCulture)
{
    // The same text can change meaning with the culture: "1,5" is 1.5 in de-DE but NaN in en-US,
    // where the comma groups digits and needs three after it. "1.5" fails in de-DE for the same
    // reason, while "1.234.567" is well grouped there and gives 1234567.
    const TextCase cases[] = {
        {"en-US", "12", 12},
        {"en-US", "abc", NaN},
        {"en-US", "0", 0},
        {"en-US", " 1.5 ", 1.5},
        {"en-US", "1,5", NaN}, // a group separator stands only before three digits
        {"en-US", "1,2,3", NaN},
        {"en-US", "3,14", NaN},
        {"en-US", "12,345", 12345},
        {"en-US", "-2.5e3", -2500},
        {"en-US", "1,234.5", 1234.5},
        {"en-US", "+7", 7},
        {"en-US", "", NaN},
        {"en-US", "1.5x", NaN},
        {"de-DE", "1,5", 1.5},
        {"de-DE", "1.5", NaN},
        {"de-DE", "1.234.567", 1234567},
        {"de-DE", "1.234,5", 1234.5},
        {"de-DE", " -0,25 ", -0.25},
        {"de-DE", "abc", NaN},
        {"en-US", "\u221E", std::numeric_limits<double>::infinity()},
        {"de-DE", "-\u221E", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each row starts from en-US and then sets its own
        // culture.
        CultureScope culture(c.culture);
        QvValue value(c.text);
        ExpectSameNumber(c.number, value.AsDouble(), QString("%1 '%2'").arg(c.culture, c.text));
        // AsDouble must leave the value a string with its original text, so reading " 1.5 " as a
        // number does not trim or reformat it.
        EXPECT_EQ(QvValue::ValueType::IsString, value.CurrentType()) << "reading keeps the kind";
        EXPECT_EQ(QString(c.text), value.AsString());
    }
}

struct NumberTextCase {
    double number;
    const char* enUS;
    const char* deDE;
};

TEST(Values, NumberWritesInTheUsersCultureWithFifteenDigits)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is slightly above 0.3 but writes
    // as "0.3". The exponent form starts at 1e15 and is used for 1e-5, while 123456789012345 and
    // 0.0001 are still written out. No group separators are written, as 1234567 shows.
    const NumberTextCase cases[] = {
        {1.5, "1.5", "1,5"},
        {-0.25, "-0.25", "-0,25"},
        {0.1 + 0.2, "0.3", "0,3"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
        {1e-5, "1E-05", "1E-05"},
        {0.0001, "0.0001", "0,0001"},
        {1234567.0, "1234567", "1234567"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {std::numeric_limits<double>::infinity(), "\u221E", "\u221E"},
        {-std::numeric_limits<double>::infinity(), "-\u221E", "-\u221E"},
        {NaN, "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        {
            CultureScope culture("en-US");
            EXPECT_EQ(QString(c.enUS), QvValue(c.number).AsString()) << c.enUS;
        }
        {
            CultureScope culture("de-DE");
            QvValue value(c.number);
            EXPECT_EQ(QString(c.deDE), value.AsString()) << c.deDE;
            // StringValue is filled by the AsString call above, so the order of these checks
            // matters. The kind stays IsDouble although a text is now stored.
            EXPECT_EQ(QString(c.deDE), value.StringValue) << "the text is cached";
            EXPECT_EQ(QvValue::ValueType::IsDouble, value.CurrentType());
        }
    }
}

TEST(Values, ConversionsByKindInBothCultures)
{
    // One row gives every reading of one value: number, text, integer and truth.
    struct Case {
        QvValue value;
        double number;
        const char* text;   // nullptr: not checked
        const char* textDe; // nullptr: the same as in en-US
        qint32 integer;
        bool truth;
    };
    // Given a null text, the error makes its own from the code, "Error code: 7". emptyError below
    // is set with a text that is not null, and that one is kept as it is.
    QvValue unsetError = QvValue::MakeError(7, QString());
    QvValue emptyError;
    emptyError.SetError(7, "");
    // The integer reading cuts toward zero (2.9 gives 2, -2.9 gives -2) and answers the smallest
    // qint32 for NaN and for numbers out of range such as 1e10. That value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int. Truth means "not zero", so NaN, and
    // with it unreadable text and a value not set, counts as true.
    const Case cases[] = {
        {QvValue(), NaN, "(not set)", nullptr, -2147483647 - 1, true},
        {QvValue("12"), 12, "12", nullptr, 12, true},
        {QvValue("abc"), NaN, "abc", nullptr, -2147483647 - 1, true},
        {QvValue("0"), 0, "0", nullptr, 0, false},
        {QvValue("0,000"), 0, "0,000", nullptr, 0, false},
        {QvValue(-0.0), -0.0, nullptr, nullptr, 0, false},
        {QvValue(NaN), NaN, "NaN", nullptr, -2147483647 - 1, true},
        {QvValue(2.9), 2.9, "2.9", "2,9", 2, true},
        {QvValue(-2.9), -2.9, "-2.9", "-2,9", -2, true},
        {QvValue(1e10), 1e10, "10000000000", nullptr, -2147483647 - 1, true},
        {QvValue(-1e10), -1e10, "-10000000000", nullptr, -2147483647 - 1, true},
        {QvValue(true), 1, "1", nullptr, 1, true},
        {QvValue(false), 0, "0", nullptr, 0, false},
        {unsetError, 7, "Error code: 7", nullptr, 7, true},
        {emptyError, 7, "", nullptr, 7, true},
        {QvValue::MakeError(0, "zero"), 0, "zero", nullptr, 0, false},
        {QvValue(IObjectValuePtr(std::make_shared<FakeDate>(86400.5))), 86400.5, "DateTime", nullptr, 86400, true},
        {QvValue(IObjectValuePtr(std::make_shared<QvValueList>())), NaN, "[]", nullptr, -2147483647 - 1, true},
        {QvValue(IObjectValuePtr()), NaN, "", nullptr, -2147483647 - 1, true},
    };
    for (const char* cultureName : {"en-US", "de-DE"}) {
        CultureScope culture(cultureName);
        const bool german = QString(cultureName) == "de-DE";
        int row = 0;
        for (const auto& c : cases) {
            QvValue value = c.value; // each culture reads a fresh copy
            const QString what = QString("%1 row %2").arg(cultureName).arg(row++);
            // The German text is used only where a row gives one; otherwise both cultures must
            // write the same.
            const char* text = german && c.textDe ? c.textDe : c.text;
            // "0,0" is zero in de-DE and the group-separated 00 in en-US: zero in both.
            ExpectSameNumber(c.number, value.AsDouble(), what);
            // The row for -0.0 has no expected text, so only its number, integer and truth are
            // checked.
            if (text) {
                EXPECT_EQ(QString(text), value.AsString()) << what.toStdString();
            }
            EXPECT_EQ(c.integer, value.AsInt()) << what.toStdString();
            EXPECT_EQ(c.truth, value.AsDoubleToBoolean()) << what.toStdString();
            EXPECT_EQ(value.AsString(), value.ToString()) << what.toStdString();
        }
    }
}

TEST(Values, ErrorCodeTextFollowsTheCulture)
{
    // The code is formatted when the text is built, so 7.5 appears with a decimal comma.
    CultureScope culture("de-DE");
    EXPECT_EQ(QString("Error code: 7,5"), QvValue::MakeError(7.5, QString()).AsString());
}

TEST(Values, SpecialNoValueLosesItsCodeOnTheFirstRead)
{
    QvValue value = QvValue::MakeSpecialNoValue(42);
    // The code sits in DoubleValue and has to be looked at there directly: the AsDouble call on
    // the next line answers NaN and overwrites the field with it.
    EXPECT_EQ(42, value.DoubleValue);
    EXPECT_TRUE(std::isnan(value.AsDouble()));
    EXPECT_TRUE(std::isnan(value.DoubleValue));
}

TEST(Values, AnObjectValueIgnoresNumberAndTextAssignments)
{
    auto list = std::make_shared<QvValueList>();
    // Braces are needed: with round brackets this line would declare a function taking a parameter
    // named list.
    QvValue value{IObjectValuePtr(list)};
    // Neither assignment has any effect while the value holds an object; the list must still be
    // there, the same instance, afterwards.
    value.SetAsDouble(5);
    value.SetAsString("x");
    EXPECT_EQ(QvValue::ValueType::IsObject, value.CurrentType());
    EXPECT_EQ(list, value.AsArray());
    EXPECT_TRUE(value.IsArray());

    // An object assignment always wins, also over an error, and keeps the old number.
    QvValue error = QvValue::MakeError(3, "bad");
    error.SetAsObject(list);
    EXPECT_EQ(QvValue::ValueType::IsObject, error.CurrentType());
    EXPECT_EQ(3, error.DoubleValue);

    // SetNoValue drops the object; SetError keeps it.
    QvValue holder{IObjectValuePtr(list)};
    holder.SetError(1, "e");
    EXPECT_EQ(list, holder.ObjectValue);
    // The list is still stored, but the value's kind is now an error, so it no longer counts as an
    // array.
    EXPECT_FALSE(holder.IsArray());
    holder.SetNoValue();
    EXPECT_EQ(nullptr, holder.ObjectValue);
}

TEST(Values, CopyFromFollowsTheSourceKind)
{
    auto list = std::make_shared<QvValueList>();
    struct Case {
        QvValue destination;
        QvValue source;
        QvValue::ValueType kind;
        const char* text;
    };
    // The last two rows are the exceptions: an object destination keeps its object when a number
    // is copied in, and an error source leaves the destination as it was, here 4.
    const Case cases[] = {
        {QvValue(1.0), QvValue(), QvValue::ValueType::IsNoValue, "(not set)"},
        {QvValue(1.0), QvValue("abc"), QvValue::ValueType::IsString, "abc"},
        {QvValue("abc"), QvValue(2.5), QvValue::ValueType::IsDouble, "2.5"},
        {QvValue(1.0), QvValue(IObjectValuePtr(list)), QvValue::ValueType::IsObject, "[]"},
        {QvValue(IObjectValuePtr(list)), QvValue(9.0), QvValue::ValueType::IsObject, "[]"},
        {QvValue(4.0), QvValue::MakeError(5, "bad"), QvValue::ValueType::IsDouble, "4"},
    };
    for (const auto& c : cases) {
        // The table is const and CopyFrom changes its destination, so each row works on a copy.
        QvValue destination = c.destination;
        destination.CopyFrom(c.source);
        EXPECT_EQ(c.kind, destination.CurrentType()) << c.text;
        EXPECT_EQ(QString(c.text), destination.AsString());
    }
    // The copy constructor copies errors whole; Duplicate and MakeFrom do not.
    QvValue error = QvValue::MakeError(5, "bad");
    QvValue whole(error);
    EXPECT_EQ(QvValue::ValueType::IsError, whole.CurrentType());
    EXPECT_EQ(QString("bad"), whole.AsString());
    EXPECT_EQ(QvValue::ValueType::IsNoValue, error.Duplicate().CurrentType());
    EXPECT_EQ(QvValue::ValueType::IsNoValue, QvValue::MakeFrom(error).CurrentType());
    EXPECT_EQ(QString("x"), QvValue::MakeFrom(QvValue("x")).AsString());
}

TEST(Values, PropertiesOfAPlainValue)
{
    auto list = std::make_shared<QvValueList>();
    struct Case {
        QvValue value;
        const char* type;
        double isNaN, isNumber, isString, isObject, isError, errorCode;
        const char* errorString;
    };
    // The columns follow the kind, not the number read: NaN is still a NUMBER, with IsNaN and
    // IsNumber both 1, while a value not set answers 0 to IsNaN although AsDouble gives NaN for
    // it. ErrorCode is 0 for anything but an error.
    const Case cases[] = {
        {QvValue(3.0), "NUMBER", 0, 1, 0, 0, 0, 0, "No error"},
        {QvValue(NaN), "NUMBER", 1, 1, 0, 0, 0, 0, "No error"},
        {QvValue("abc"), "STRING", 0, 0, 1, 0, 0, 0, "No error"},
        {QvValue(), "NOTHING", 0, 0, 0, 0, 0, 0, "No error"},
        {QvValue(IObjectValuePtr(list)), "OBJECT", 0, 0, 0, 1, 0, 0, "No error"},
        {QvValue::MakeError(999413, "gone"), "ERROR", 0, 0, 0, 0, 1, 999413, "gone"},
    };
    for (const auto& c : cases) {
        QvValue value = c.value;
        EXPECT_EQ(QString(c.type), value.GetValue("Type")->AsString());
        EXPECT_EQ(c.isNaN, value.GetValue("IsNaN")->AsDouble()) << c.type;
        EXPECT_EQ(c.isNumber, value.GetValue("IsNumber")->AsDouble()) << c.type;
        EXPECT_EQ(c.isString, value.GetValue("IsString")->AsDouble()) << c.type;
        EXPECT_EQ(c.isObject, value.GetValue("IsObject")->AsDouble()) << c.type;
        EXPECT_EQ(c.isError, value.GetValue("IsError")->AsDouble()) << c.type;
        EXPECT_EQ(c.errorCode, value.GetValue("ErrorCode")->AsDouble()) << c.type;
        EXPECT_EQ(QString(c.errorString), value.GetValue("ErrorString")->AsString()) << c.type;
    }
    QvValue number(3.0);
    // Property names are case-sensitive: "type" is unknown although "Type" exists. An unknown name
    // gives back an error value to read, not a null pointer.
    for (const char* name : {"Colour", "type", ""}) {
        auto missing = number.GetValue(name);
        EXPECT_EQ(QvValue::ValueType::IsError, missing->CurrentType());
        EXPECT_EQ(999413, missing->AsDouble());
        EXPECT_EQ(QString("Object type variable has no property ") + name, missing->AsString());
    }
    // The order is part of the check: the names come sorted.
    EXPECT_EQ(QStringList({"ErrorCode", "ErrorString", "IsError", "IsNaN", "IsNumber", "IsObject", "IsString", "Type"}),
              number.GetNames());
    EXPECT_EQ(QString("variable"), number.PreferredName());
}

TEST(Values, AMethodCallOnAPlainValueDoesNothing)
{
    QvRunContext context;
    QvValue number(3.0);
    auto argument = Expr(1);
    QvValue retval(NaN);
    EXPECT_EQ(RunStatus::OK, number.RunAsync(context, "Foo", {argument}, retval));
    // The argument is never evaluated, so a call on a plain value has no side effects through its
    // arguments.
    EXPECT_EQ(0, argument->evaluations);
    EXPECT_TRUE(std::isnan(retval.AsDouble()));
    // A value not set also reads as NaN, so the kind is checked too: it proves that retval still
    // holds the NaN it was given.
    EXPECT_EQ(QvValue::ValueType::IsDouble, retval.CurrentType());
}

TEST(Values, NoSuchMethodAndPropertyMessages)
{
    QvValueList list;
    QvValue retval(1.0);
    // The error is written into retval, replacing the 1, and the returned reference is retval
    // itself, not a new value.
    QvValue& same = QvValue::MakeNoSuchMethod(retval, &list, "Sort", QvValue::NO_SUCH_METHOD);
    EXPECT_EQ(&retval, &same);
    EXPECT_EQ(999419, retval.AsDouble());
    EXPECT_EQ(QString("Object type QvValueList has no method Sort"), retval.AsString());
    auto property = QvValue::MakeNoSuchProperty(&list, "X", QvValue::NO_SUCH_PROPERTY);
    EXPECT_EQ(QString("Object type QvValueList has no property X"), property->AsString());
}

TEST(Values, ReplaceNewlineTurnsEscapesIntoBreaks)
{
    // In these literals "\\n" is two characters, a backslash and an n, and becomes one line feed.
    // Other sequences such as "\\t", and a backslash at the end, stay as they are.
    EXPECT_EQ(QString("A\nB"), QvValue::ReplaceNewline("A\\nB"));
    EXPECT_EQ(QString("A\r\nB"), QvValue::ReplaceNewline("A\\r\\nB"));
    EXPECT_EQ(QString("A\\tB\\"), QvValue::ReplaceNewline("A\\tB\\"));
    EXPECT_EQ(QString("\n\n"), QvValue::ReplaceNewline("\\n\\n"));
}

struct ColorCase {
    const char* name;
    int a, r, g, b;
};

TEST(Values, ColoursFromNamesAndHexadecimal)
{
    // Hexadecimal digits and names are read in either case. A pair that is not a number gives 0
    // for its channel alone, so "#GG8000" keeps its 128 and 0, whereas "#FF80" has the wrong
    // length and gives a fixed opaque colour. An unknown name such as "purple" gives zero in all
    // four channels, which is fully transparent, unlike opaque "Black".
    const ColorCase cases[] = {
        {"#FF8000", 255, 255, 128, 0},
        {"#ff8000", 255, 255, 128, 0},
        {"#FF80", 255, 238, 130, 238},
        {"#GG8000", 255, 0, 128, 0},
        {"#F 8000", 255, 0, 128, 0},
        {"Cyan", 255, 0, 139, 139},
        {"CYAN", 255, 0, 139, 139},
        {"yellow", 255, 184, 134, 11},
        {"none", 0, 255, 255, 255},
        {"purple", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"Black", 255, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QColor color = ToQColor(QvColor(QString(c.name)));
        EXPECT_EQ(c.a, color.alpha()) << c.name;
        EXPECT_EQ(c.r, color.red()) << c.name;
        EXPECT_EQ(c.g, color.green()) << c.name;
        EXPECT_EQ(c.b, color.blue()) << c.name;
    }
}

TEST(Values, ColoursFromInkNumbers)
{
    // Inks repeat every eight: 13 leaves remainder 5 and gives the colour of ink 5. The remainder
    // keeps the sign of the number, so -8 leaves 0 and is black, but -3 stays -3, matches no ink
    // and gives transparent black. The smallest int is a multiple of 8 and so black as well.
    const struct {
        int ink;
        QColor color;
    } cases[] = {
        {0, QColor(0, 0, 0, 255)},
        {1, QColor(0, 0, 255, 255)},
        {2, QColor(255, 0, 0, 255)},
        {3, QColor(255, 0, 255, 255)},
        {4, QColor(0, 128, 0, 255)},
        {5, QColor(0, 139, 139, 255)},
        {6, QColor(184, 134, 11, 255)},
        {7, QColor(255, 255, 255, 255)},
        {8, QColor(0, 0, 0, 255)},
        {13, QColor(0, 139, 139, 255)},
        {-8, QColor(0, 0, 0, 255)},
        {-3, QColor(0, 0, 0, 0)},
        {-2147483647 - 1, QColor(0, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.rgba(), ToQColor(QvColor(c.ink)).rgba()) << c.ink;
        // Setting the ink on an existing colour must give the same result as constructing from it.
        QvColor existing;
        existing.InitCorvaneInkNumber(c.ink);
        EXPECT_EQ(c.color.rgba(), ToQColor(existing).rgba()) << c.ink;
    }
}

TEST(Values, ColoursKeepTheirChannelsThroughTheScreens)
{
    // The last colour has channels outside 0 to 255, so the round trip also covers values that had
    // to be limited.
    for (const QvColor& color : {QvColor("red"), QvColor(), QvColor(1, 2, 3, 4), QvColor(300, -5, 255, 0)}) {
        EXPECT_EQ(color.HexArgb(), ToQColor(color).name(QColor::HexArgb));
        EXPECT_EQ(FromQColor(ToQColor(color)), color);
    }
    // The arguments are red, green, blue and alpha, while the text starts with alpha: 300 is
    // limited to ff, -5 to 00, 16 is 10, and alpha 0 comes first as 00.
    EXPECT_EQ(QvColor(300, -5, 16, 0).HexArgb(), "#00ff0010");
    // A default QColor is invalid; it must turn into the default QvColor.
    EXPECT_EQ(FromQColor(QColor()), QvColor());
}

TEST(Values, CheckArgsMessages)
{
    auto one = Expr(1);
    QvValue retval;
    // The first two numbers are the least and the most arguments allowed. When they are equal the
    // message names one count, otherwise a range such as "1 to 3". A failed check leaves an error
    // with code 1 in retval.
    EXPECT_FALSE(QvObjectUtilities::CheckArgs(2, 2, "X", {one}, retval));
    EXPECT_EQ(1, retval.AsDouble());
    EXPECT_EQ(QString("X requires 2 args, not 1."), retval.AsString());
    EXPECT_FALSE(QvObjectUtilities::CheckArgs(1, 3, "X", {one, one, one, one, one}, retval));
    EXPECT_EQ(QString("X requires 1 to 3 args, not 5."), retval.AsString());
    // A check that passes must not write to retval, so the 9 has to survive.
    QvValue untouched(9.0);
    EXPECT_TRUE(QvObjectUtilities::CheckArgs(1, 3, "X", {one}, untouched));
    EXPECT_EQ(9, untouched.AsDouble());
}

TEST(Values, CheckValueRangeAndArgValueMessages)
{
    QvRunContext context;
    struct Case {
        const char* culture;
        double value, min, max;
        const char* message; // nullptr: passes
    };
    // Both bounds are inclusive: 2 passes for 1 to 2. NaN passes as a value, and a NaN bound is
    // not checked, so -5 passes without a minimum and 99 without a maximum. The number in the
    // message follows the culture.
    const Case cases[] = {
        {"en-US", 2.5, 1, 2, "X index argument is 2.5 but must be <= 2"},
        {"de-DE", 2.5, 1, 2, "X index argument is 2,5 but must be <= 2"},
        {"en-US", 0, 1, 2, "X index argument is 0 but must be >= 1"},
        {"en-US", 1, 1, 0, "X index argument is 1 but must be <= 0"},
        {"en-US", NaN, 1, 2, nullptr},
        {"en-US", -5, NaN, 2, nullptr},
        {"en-US", 99, 1, NaN, nullptr},
        {"en-US", 2, 1, 2, nullptr},
    };
    for (const auto& c : cases) {
        CultureScope culture(c.culture);
        // The 7 marks a result that was not written to; a failed check replaces it with error code
        // 1.
        QvValue direct(7.0);
        QvValue viaArg(7.0);
        auto argument = Expr(c.value);
        const bool ok = QvObjectUtilities::CheckValueRange("X", c.value, "index", c.min, c.max, direct);
        // Runs the same case through an argument expression. Its bounds are ints and cannot hold
        // NaN, so an open side becomes -1000 or 1000, wide enough for every value in the table.
        const bool argOk =
            QvObjectUtilities::CheckArgValue(0, "index", int(std::isnan(c.min) ? -1000 : c.min),
                                             int(std::isnan(c.max) ? 1000 : c.max), context, "X", {argument}, viaArg);
        EXPECT_EQ(c.message == nullptr, ok) << c.value;
        EXPECT_EQ(ok, argOk) << c.value;
        // Exactly one evaluation, whether the check passes or fails, so an argument with side
        // effects acts once.
        EXPECT_EQ(1, argument->evaluations);
        if (c.message) {
            EXPECT_EQ(1, direct.AsDouble());
            EXPECT_EQ(QString(c.message), direct.AsString());
            EXPECT_EQ(QString(c.message), viaArg.AsString());
        } else {
            EXPECT_EQ(7, direct.AsDouble());
        }
    }
    QvValue missing;
    // Index 1 asks for a second argument where only one is given; this is reported as missing, by
    // the argument's name, and not as out of range.
    EXPECT_FALSE(QvObjectUtilities::CheckArgValue(1, "index2", 1, 5, context, "Array.Set", {Expr(1)}, missing));
    EXPECT_EQ(1, missing.AsDouble());
    EXPECT_EQ(QString("Array.Set is missing the index2 argument."), missing.AsString());
}

} // namespace
