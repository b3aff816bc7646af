/*
 * Turns numbers into text and text back into numbers, and compares the results with fixed
 * expectations under the invariant, en-US and de-DE cultures. Most tests are tables: a row holds a
 * value, a format and the expected text per culture, and a loop passes each row to NumberFormat.
 * The formatting tests go from shortest text through custom patterns and letter formats to
 * integers and composite strings; the parsing tests follow. Cultures are passed explicitly, except
 * in the test that pins the current culture, which is shared state and is reset there.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Ruvududor::platform;

namespace {

// NaN is unequal even to itself, so the tests check its text or use std::isnan instead of
// comparing values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const QString kInfSym = QString(QChar(0x221E));

// One row: a value, a format, and the text in invariant, en-US and de-DE.
struct Row {
    double value;
    const char* format;
    const char* invariant;
    const char* enUS;
    const char* deDE;
};

// Runs each row three times, once per culture. EXPECT_EQ lets the loop go on after a mismatch, and
// the streamed value, format and culture name tell which row failed, since the reported source
// position is the same for them all.
void CheckTable(const std::vector<Row>& rows)
{
    const Culture cultures[] = {Culture::Invariant(), Culture::EnUS(), Culture::DeDE()};
    for (const Row& r : rows) {
        // Same order as the cultures array above: index c picks both the culture and its expected
        // text, so changing one order without the other would compare German text with English.
        const char* expected[] = {r.invariant, r.enUS, r.deDE};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(NumberFormat::Format(r.value, QString::fromUtf8(r.format), cultures[c]),
                      QString::fromUtf8(expected[c]))
                << "value " << r.value << " format " << r.format << " culture " << cultures[c].Name.toStdString();
        }
    }
}

// Compares the stored bytes because == treats -0.0 and 0.0 as equal, and a lost sign would go
// unnoticed.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(NumberFormat, RoundTripFormat)
{
    // R gives the shortest digits that still identify the double, so 0.1 stays "0.1" while 1.0 / 3
    // needs sixteen digits. The exponent form starts at 1e15 (1e14 is written out) and below
    // 0.0001 (1e-5 becomes "1E-05"), with at least two exponent digits. The case of the format
    // letter carries over to the E, and negative zero keeps its sign.
    CheckTable({
        {0.1, "R", "0.1", "0.1", "0,1"},
        {1.0 / 3, "R", "0.3333333333333333", "0.3333333333333333", "0,3333333333333333"},
        {2.0 / 3, "R", "0.6666666666666666", "0.6666666666666666", "0,6666666666666666"},
        {1e14, "R", "100000000000000", "100000000000000", "100000000000000"},
        {1e15, "R", "1E+15", "1E+15", "1E+15"},
        {1e16, "R", "1E+16", "1E+16", "1E+16"},
        {123456789012345.0, "R", "123456789012345", "123456789012345", "123456789012345"},
        {1234567.891, "R", "1234567.891", "1234567.891", "1234567,891"},
        {0.0001, "R", "0.0001", "0.0001", "0,0001"},
        {1e-5, "R", "1E-05", "1E-05", "1E-05"},
        {1.5e-7, "R", "1.5E-07", "1.5E-07", "1,5E-07"},
        {5e-324, "R", "5E-324", "5E-324", "5E-324"},
        {DBL_MAX, "R", "1.7976931348623157E+308", "1.7976931348623157E+308", "1,7976931348623157E+308"},
        {-DBL_MAX, "R", "-1.7976931348623157E+308", "-1.7976931348623157E+308", "-1,7976931348623157E+308"},
        {-60, "R", "-60", "-60", "-60"},
        {-0.0, "R", "-0", "-0", "-0"},
        {0.0, "R", "0", "0", "0"},
        {kNaN, "R", "NaN", "NaN", "NaN"},
        {kInf, "R", "Infinity", "∞", "∞"},
        {-kInf, "R", "-Infinity", "-∞", "-∞"},
        // "" and "G" without precision are the same shortest text.
        {0.1, "", "0.1", "0.1", "0,1"},
        {1e16, "G", "1E+16", "1E+16", "1E+16"},
        {1e-5, "r", "1e-05", "1e-05", "1e-05"},
    });
}

TEST(NumberFormat, RoundTripReadsBackExactly)
{
    // Picked for the edges of the type: the largest and smallest magnitudes, subnormals, both
    // zeros, and values that are hard to round. 9007199254740993 is 2^53 + 1, which no double
    // holds, so the literal is already 9007199254740992. 1e23 lies exactly halfway between two
    // doubles, so the text 1E+23 reads back right only when ties go to the even neighbour.
    const double values[] = {0.1,
                             1.0 / 3,
                             2.0 / 3,
                             1e15,
                             1e16,
                             5e-324,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             -0.0,
                             0.0,
                             123456789012.5,
                             1e-5,
                             9007199254740993.0,
                             0.30000000000000004,
                             1.7976931348623157e308,
                             2.2250738585072009e-308,
                             4.9406564584124654e-324,
                             1e23};
    for (const Culture& c : {Culture::Invariant(), Culture::EnUS(), Culture::DeDE()}) {
        for (double v : values) {
            QString text = NumberFormat::Format(v, u"R", c);
            // Must use the culture that wrote the text, since "0,1" is a decimal fraction only
            // where the comma is the decimal separator.
            std::optional<double> back = NumberFormat::TryParseDouble(text, c);
            // ASSERT, not EXPECT: the next check dereferences back, which is undefined for an
            // empty optional.
            ASSERT_TRUE(back.has_value()) << text.toStdString();
            EXPECT_TRUE(SameBits(*back, v)) << text.toStdString() << " in " << c.Name.toStdString();
        }
    }
}

TEST(NumberFormat, CalculatorStandardPattern)
{
    // The calculator's "std" display: nineteen '#', '0', '.', one '#' per decimal.
    const char* p4 = "###################0.####";
    // A '#' place shows a digit only when there is one, so 2.0 / 3 gives "0.6667" but 0.5 gives
    // "0.5" without trailing zeros. 1e20 has 21 digits against 20 integer places and is still
    // written whole: the places set a minimum, not a limit. With no places after the point, the
    // separator is dropped too, so 5 gives "5".
    CheckTable({
        {12, p4, "12", "12", "12"},
        {0.5, p4, "0.5", "0.5", "0,5"},
        {2.0 / 3, p4, "0.6667", "0.6667", "0,6667"},
        {0.00001, p4, "0", "0", "0"},
        {0.00005, p4, "0.0001", "0.0001", "0,0001"},
        {123456789012.0, p4, "123456789012", "123456789012", "123456789012"},
        {1e20, p4, "100000000000000000000", "100000000000000000000", "100000000000000000000"},
        {3.14159265358979, p4, "3.1416", "3.1416", "3,1416"},
        {3.14159265358979, "###################0.##", "3.14", "3.14", "3,14"},
        {-2.5, p4, "-2.5", "-2.5", "-2,5"},
        {5, "###################0.", "5", "5", "5"},
        {0, p4, "0", "0", "0"},
        {kNaN, p4, "NaN", "NaN", "NaN"},
        {-kInf, p4, "-Infinity", "-∞", "-∞"},
        // A negative value that rounds to zero keeps its sign.
        {-0.00001, p4, "-0", "-0", "-0"},
    });
}

// Patterns are written with '.' and ',' whatever the culture; the output then takes the culture's
// own separators, so "#,##0.00" gives "1.234.567,89" in de-DE.
TEST(NumberFormat, CustomPatterns)
{
    // A comma at the end of the integer part divides by 1000: 1234567.891 becomes 1234.567891 and
    // shows as "1,235". A bare % multiplies by 100, while the quoted '#' and the escaped % are
    // plain text, so 7 gives "#7%". Sections split by ';' serve positive, negative and zero
    // values; the negative one supplies its own sign, hence "(5)" without a minus. A single
    // pattern gets the minus in front, even "abc", which has no digit places.
    CheckTable({
        // The fixed-width pattern of the solvers: 15 significant digits, then padding.
        {0.1, "00000000000000000000.0000000000000000000", "00000000000000000000.1000000000000000000",
         "00000000000000000000.1000000000000000000", "00000000000000000000,1000000000000000000"},
        {12345.678, "00000000000000000000.0000000000000000000", "00000000000000012345.6780000000000000000",
         "00000000000000012345.6780000000000000000", "00000000000000012345,6780000000000000000"},
        {1234567.891, "#,##0.00", "1,234,567.89", "1,234,567.89", "1.234.567,89"},
        {1234567.891, "#,##0,", "1,235", "1,235", "1.235"},
        {0.256, "0.0%", "25.6%", "25.6%", "25,6%"},
        {-5, "0;(0)", "(5)", "(5)", "(5)"},
        {0, "0.0;(0.0);zero", "zero", "zero", "zero"},
        {12345, "0.00E+000", "1.23E+004", "1.23E+004", "1,23E+004"},
        {0.000123, "0.0e0", "1.2e-4", "1.2e-4", "1,2e-4"},
        {7, "'#'0\\%", "#7%", "#7%", "#7%"},
        {42, "000", "042", "042", "042"},
        {-1.5, "abc", "-abc", "-abc", "-abc"},
    });
}

TEST(NumberFormat, FixedAndNumberFormats)
{
    // F and N default to two decimals, and N adds group separators. Unlike the custom patterns,
    // which stop at 15 significant digits, F20 shows the digits the double really holds: 0.1 ends
    // in 555. The sign survives rounding to zero, so -0.001 with F2 is "-0.00".
    CheckTable({
        {1234.5678, "F2", "1234.57", "1234.57", "1234,57"},
        {1234.5678, "F", "1234.57", "1234.57", "1234,57"},
        {0, "F4", "0.0000", "0.0000", "0,0000"},
        {999, "F4", "999.0000", "999.0000", "999,0000"},
        {179.76931348623157, "F4", "179.7693", "179.7693", "179,7693"},
        {0.1, "F20", "0.10000000000000000555", "0.10000000000000000555", "0,10000000000000000555"},
        {1e20, "F2", "100000000000000000000.00", "100000000000000000000.00", "100000000000000000000,00"},
        {-0.001, "F2", "-0.00", "-0.00", "-0,00"},
        {-1.5, "F0", "-2", "-2", "-2"},
        {kNaN, "F4", "NaN", "NaN", "NaN"},
        {kInf, "F4", "Infinity", "∞", "∞"},
        {-kInf, "F4", "-Infinity", "-∞", "-∞"},
        {1234567.891, "N2", "1,234,567.89", "1,234,567.89", "1.234.567,89"},
        {1234.5, "N", "1,234.50", "1,234.50", "1.234,50"},
        {-1234567.0, "N0", "-1,234,567", "-1,234,567", "-1.234.567"},
        {123, "N2", "123.00", "123.00", "123,00"},
        {0.5, "N4", "0.5000", "0.5000", "0,5000"},
        {3.14159265358979, "N4", "3.1416", "3.1416", "3,1416"},
    });
}

TEST(NumberFormat, ExponentGeneralAndPercentFormats)
{
    // E writes at least three exponent digits and defaults to six decimals. For G the precision
    // counts significant digits, and the exponent form begins once the decimal exponent reaches
    // it: 1234 has exponent 3, so G4 gives "1234" but G2 gives "1.2E+03". In the same way 1e15
    // switches under G15 while 123456789012345 does not. P multiplies by 100 and groups, so
    // 12.3456 with P0 is "1,235 %"; en-US sets the sign without a space.
    CheckTable({
        {123456789012.5, "E4", "1.2346E+011", "1.2346E+011", "1,2346E+011"},
        {1e20, "E4", "1.0000E+020", "1.0000E+020", "1,0000E+020"},
        {-1.5e-7, "E2", "-1.50E-007", "-1.50E-007", "-1,50E-007"},
        {0, "E", "0.000000E+000", "0.000000E+000", "0,000000E+000"},
        {DBL_MAX, "E4", "1.7977E+308", "1.7977E+308", "1,7977E+308"},
        {5e-324, "e2", "4.94e-324", "4.94e-324", "4,94e-324"},
        {12345, "E0", "1E+004", "1E+004", "1E+004"},
        {123456, "G4", "1.235E+05", "1.235E+05", "1,235E+05"},
        {0.00001234, "G4", "1.234E-05", "1.234E-05", "1,234E-05"},
        {2.0 / 3, "G4", "0.6667", "0.6667", "0,6667"},
        {1234, "G4", "1234", "1234", "1234"},
        {1234, "G2", "1.2E+03", "1.2E+03", "1,2E+03"},
        {1.0 / 3, "G15", "0.333333333333333", "0.333333333333333", "0,333333333333333"},
        {0.1, "G17", "0.10000000000000001", "0.10000000000000001", "0,10000000000000001"},
        {1e15, "G15", "1E+15", "1E+15", "1E+15"},
        {123456789012345.0, "G15", "123456789012345", "123456789012345", "123456789012345"},
        {0.1234, "P2", "12.34 %", "12.34%", "12,34 %"},
        {0.1234, "P", "12.34 %", "12.34%", "12,34 %"},
        {-0.5, "P1", "-50.0 %", "-50.0%", "-50,0 %"},
        {1, "P4", "100.0000 %", "100.0000%", "100,0000 %"},
        {12.3456, "P0", "1,235 %", "1,235%", "1.235 %"},
        {kNaN, "P2", "NaN", "NaN", "NaN"},
    });
}

TEST(NumberFormat, InvalidFormatsForDoubles)
{
    const Culture c = Culture::EnUS();
    // X and D work for integers only, and Q is no known format letter. TryFormat reports all three
    // as an empty optional instead of producing some text.
    EXPECT_FALSE(NumberFormat::TryFormat(1.5, u"X", c).has_value());
    EXPECT_FALSE(NumberFormat::TryFormat(1.5, u"D2", c).has_value());
    EXPECT_FALSE(NumberFormat::TryFormat(1.5, u"Q", c).has_value());
    // Format falls back to the general text.
    EXPECT_EQ(NumberFormat::Format(1.5, u"Q", c), "1.5");
    // A letter followed by something other than digits is a custom pattern.
    EXPECT_EQ(NumberFormat::Format(1.5, u"std", c), "std");
}

TEST(NumberFormat, Integers)
{
    const Culture en = Culture::EnUS();
    const Culture de = Culture::DeDE();
    // The value is a qint64 so that large integers reach the formatter without passing through a
    // double, which is exact only up to 2^53.
    struct IntRow {
        qint64 value;
        const char* format;
        const char* enUS;
        const char* deDE;
    };
    // The precision of D and X is a minimum digit count that leaves out the sign: -42 with D5 is
    // "-00042". X shows the 64-bit two's complement, so -1 becomes sixteen F's. E2 rounds 1.2345
    // down to 1.23 and 1.2355 up to 1.24. The smallest qint64 is listed because its magnitude,
    // 2^63, does not fit into a qint64, so simply negating it would overflow.
    const IntRow rows[] = {
        {42, "D", "42", "42"},
        {42, "D5", "00042", "00042"},
        {-42, "D5", "-00042", "-00042"},
        {255, "X", "FF", "FF"},
        {255, "x4", "00ff", "00ff"},
        {-1, "X", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        {1234567, "N0", "1,234,567", "1.234.567"},
        {1234, "N", "1,234.00", "1.234,00"},
        {1234, "F1", "1234.0", "1234,0"},
        {12345, "E2", "1.23E+004", "1,23E+004"},
        {12355, "E2", "1.24E+004", "1,24E+004"},
        {123456, "G4", "1.235E+05", "1,235E+05"},
        {-7, "", "-7", "-7"},
        {1234567, "#,##0", "1,234,567", "1.234.567"},
        {std::numeric_limits<qint64>::min(), "D", "-9223372036854775808", "-9223372036854775808"},
    };
    for (const IntRow& r : rows) {
        EXPECT_EQ(NumberFormat::FormatInteger(r.value, QString::fromUtf8(r.format), en), QString::fromUtf8(r.enUS))
            << r.format;
        EXPECT_EQ(NumberFormat::FormatInteger(r.value, QString::fromUtf8(r.format), de), QString::fromUtf8(r.deDE))
            << r.format;
    }
    // All 64 bits are set here, which gives the same hex text as the signed -1 above.
    EXPECT_EQ(NumberFormat::FormatUnsigned(std::numeric_limits<quint64>::max(), u"X", en), "FFFFFFFFFFFFFFFF");
}

TEST(NumberFormat, CompositeFormatting)
{
    const Culture en = Culture::EnUS();
    const Culture de = Culture::DeDE();
    struct CompRow {
        const char* format;
        // The type stored in each QVariant matters, not just its value: it decides the hex width
        // and whether a number format applies at all.
        QVariantList args;
        const char* enUS;
        const char* deDE;
    };
    // A placeholder is {index,width:format}. A negative width pads on the right: "ab" in {1,-8}
    // gets six spaces after it, while 1.26 in {0,6:F1} becomes "1.3" with three spaces before it.
    // Doubled braces stand for single ones. Strings ignore the number format, and an invalid
    // QVariant gives no text.
    const std::vector<CompRow> rows = {
        {"{0}", {1.5}, "1.5", "1,5"},
        {"{0:R}", {1e16}, "1E+16", "1E+16"},
        {"{0:F2}", {2.0 / 3}, "0.67", "0,67"},
        {"[{1,-8}|{0,6:F1}]", {1.26, QString("ab")}, "[ab      |   1.3]", "[ab      |   1,3]"},
        {"{{0}} {0}", {7}, "{0} 7", "{0} 7"},
        {"U+{0:X4}", {0x41}, "U+0041", "U+0041"},
        {"{0:X2}{1:X2}{2:X2}", {255, 128, 0}, "FF8000", "FF8000"},
        {"{0:X}", {-1}, "FFFFFFFF", "FFFFFFFF"}, // an int is 32 bits wide
        {"{0:X}", {qint64(-1)}, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        {"{0} {1} {2}", {true, QString("x"), qint64(12345678901)}, "True x 12345678901", "True x 12345678901"},
        {"Test: sequence {0} expected {1} actual {2}\r\n",
         {QString("aC|n1"), 1.0, 0.5},
         "Test: sequence aC|n1 expected 1 actual 0.5\r\n",
         "Test: sequence aC|n1 expected 1 actual 0,5\r\n"},
        {"{0}%-{1}%", {25.0, 50.0}, "25%-50%", "25%-50%"},
        {"e{0}", {-324}, "e-324", "e-324"},
        {"{0}", {QVariant()}, "", ""},
        {"{0:F2}", {QString("text")}, "text", "text"},
    };
    for (const CompRow& r : rows) {
        EXPECT_EQ(NumberFormat::FormatComposite(en, QString::fromUtf8(r.format), r.args), QString::fromUtf8(r.enUS))
            << r.format;
        EXPECT_EQ(NumberFormat::FormatComposite(de, QString::fromUtf8(r.format), r.args), QString::fromUtf8(r.deDE))
            << r.format;
    }
    // Malformed formats fail cleanly; FormatComposite then gives the text back.
    for (const char* bad : {"{0", "{1}", "}", "{x}", "{0,}", "{0:F2", "a { b"}) {
        // One argument is passed, so {1} points past the end of the list. The other texts have an
        // unclosed or stray brace, an index that is no number, or a comma without a width.
        EXPECT_FALSE(NumberFormat::TryFormatComposite(en, QString::fromUtf8(bad), {1.0}).has_value()) << bad;
        EXPECT_EQ(NumberFormat::FormatComposite(en, QString::fromUtf8(bad), {1.0}), QString::fromUtf8(bad));
    }
}

TEST(NumberFormat, CurrentCultureCanBePinned)
{
    // Calls without a culture argument read the current culture, so the same 1.5 changes its text
    // with each SetCurrent.
    Culture::SetCurrent(Culture::DeDE());
    EXPECT_EQ(NumberFormat::Format(1.5), "1,5");
    EXPECT_EQ(NumberFormat::FormatComposite(u"{0:F1}", {2.26}), "2,3");
    Culture::SetCurrent(Culture::EnUS());
    EXPECT_EQ(NumberFormat::Format(1.5), "1.5");
    // Needed before the test ends: the pinned culture is shared, and later tests in the same
    // process would otherwise run under en-US.
    Culture::ResetCurrent();
    EXPECT_EQ(Culture::Current().Name, Culture::ForSystem(QLocale::system()).Name);
    EXPECT_EQ(Culture::ForSystem(QLocale::c()).Name, "en-US"); // LANG=C still shows the infinity symbol
    EXPECT_EQ(Culture::ForSystem(QLocale(QStringLiteral("de_DE"))).Name, "de-DE");
    EXPECT_EQ(Culture::FromName("de_DE").NumberDecimalSeparator, ",");
    EXPECT_TRUE(Culture::FromName("").IsInvariant());
    // The C locale has two readings: FromLocale keeps it invariant, while ForSystem above turns it
    // into en-US.
    EXPECT_TRUE(Culture::FromLocale(QLocale::c()).IsInvariant());
}

TEST(NumberFormat, ParseDoubles)
{
    // Float alone does not accept group separators, so the flag is added for the rows with grouped
    // numbers.
    const auto floatThousands = NumberStyles::Float | NumberStyles::AllowThousands;
    struct ParseRow {
        QString text;
        Culture culture;
        // An empty optional means that the text must be refused.
        std::optional<double> expected;
    };
    const Culture inv = Culture::Invariant(), en = Culture::EnUS(), de = Culture::DeDE();
    // The whole text has to be a number, so "12abc" and "1E" are refused rather than read in part.
    // Groups are checked strictly: "1234,567" fails for its four leading digits and "1,2345" for
    // its four trailing ones, yet "0,001" is 1. Values out of range are not errors: 1e400 becomes
    // infinity and 1e-400 becomes 0. The last row has 17 digits and 292 zeros, 309 digits in all,
    // which is DBL_MAX written out.
    const std::vector<ParseRow> rows = {
        {"1,234.5", inv, 1234.5},
        {"  -1.5e3 ", inv, -1500},
        {"+.5", inv, 0.5},
        {"5.", inv, 5},
        {"1E+2", en, 100},
        {"1e-2", en, 0.01},
        {"1,5", de, 1.5},
        {"1.234,5", de, 1234.5},
        // A group separator only between groups of three digits.
        {"1.5", de, std::nullopt},
        {"1,5", en, std::nullopt},
        {"1,2,3", en, std::nullopt},
        {"3,14", inv, std::nullopt},
        {"1,234", en, 1234},
        {"12,345,678.5", en, 12345678.5},
        {"0,001", en, 1},
        {"-1,000e2", en, -100000},
        {"1234,567", en, std::nullopt},
        {"1,2345", en, std::nullopt},
        {"1,23.5", en, std::nullopt},
        {"1,", en, std::nullopt},
        {"1,,000", en, std::nullopt},
        {"1.234.567", de, 1234567},
        {"1.23.456", de, std::nullopt},
        {"1E", inv, std::nullopt},
        {"1E-", inv, std::nullopt},
        {".", inv, std::nullopt},
        {",5", inv, std::nullopt},
        {"", inv, std::nullopt},
        {"   ", inv, std::nullopt},
        {"abc", inv, std::nullopt},
        {"12abc", inv, std::nullopt},
        {"0x10", inv, std::nullopt},
        {"(5)", inv, std::nullopt},
        {"1.5.5", inv, std::nullopt},
        {"--1", inv, std::nullopt},
        {"1e400", inv, kInf},
        {"-1e400", inv, -kInf},
        {"1e-400", inv, 0.0},
        {"∞", en, kInf},
        {"-∞", de, -kInf},
        {"Infinity", inv, kInf},
        {"-infinity", inv, -kInf},
        {"0.1", inv, 0.1},
        {"17976931348623157" + QString(292, QLatin1Char('0')), inv, DBL_MAX},
    };
    for (const ParseRow& r : rows) {
        std::optional<double> got = NumberFormat::TryParseDouble(r.text, floatThousands, r.culture);
        // Compares presence first, so that below a filled got also means a filled expected and
        // both can be dereferenced.
        ASSERT_EQ(got.has_value(), r.expected.has_value())
            << r.text.toStdString() << " in " << r.culture.Name.toStdString();
        if (got) {
            EXPECT_EQ(*got, *r.expected) << r.text.toStdString();
        }
    }
    // NaN and negative zero stand outside the table because its == check cannot prove them: NaN
    // never equals itself, and -0 equals 0.
    EXPECT_TRUE(std::isnan(NumberFormat::TryParseDouble(u"NaN", inv).value()));
    EXPECT_TRUE(std::signbit(NumberFormat::TryParseDouble(u"-0", inv).value()));
    // Without AllowThousands a separator stops the number.
    EXPECT_FALSE(NumberFormat::TryParseDouble(u"1,000", NumberStyles::Float, inv).has_value());
    // Float has no parentheses; with them "(5)" is -5.
    EXPECT_EQ(NumberFormat::TryParseDouble(u"(5)", NumberStyles::Float | NumberStyles::AllowParentheses, inv), -5.0);
}

TEST(NumberFormat, ParseIntegers)
{
    const Culture inv = Culture::Invariant();
    // Comparing the optional with a plain number checks two things at once, as an empty optional
    // equals no value.
    EXPECT_EQ(NumberFormat::TryParseInt64(u" -12 ", NumberStyles::Integer, inv), -12);
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"1,000", NumberStyles::Integer, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseInt64(u"1,000", NumberStyles::Integer | NumberStyles::AllowThousands, inv), 1000);
    EXPECT_FALSE(
        NumberFormat::TryParseInt64(u"1,00", NumberStyles::Integer | NumberStyles::AllowThousands, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseInt64(u"9223372036854775807", NumberStyles::Integer, inv),
              std::numeric_limits<qint64>::max());
    // One above the maximum: the result is empty, neither wrapped to a negative number nor held at
    // the limit.
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"9223372036854775808", NumberStyles::Integer, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseInt64(u"-9223372036854775808", NumberStyles::Integer, inv),
              std::numeric_limits<qint64>::min());
    // Number and Float permit a decimal point, but the value itself must be whole: "1.0" is 1,
    // "1.5" is refused, and "1.5e1" passes because the exponent makes it 15.
    EXPECT_EQ(NumberFormat::TryParseInt64(u"1.0", NumberStyles::Number, inv), 1);
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"1.5", NumberStyles::Number, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseInt64(u"1.5e1", NumberStyles::Float, inv), 15);
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"1.5", NumberStyles::Integer, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseInt64(u"FF", NumberStyles::HexNumber, inv), 255);
    // Hex digits fill the bits directly, so sixteen F's set all 64 and read as -1. A leading 1
    // before them needs a 65th bit and is refused, and so is a 0x prefix.
    EXPECT_EQ(NumberFormat::TryParseInt64(u"FFFFFFFFFFFFFFFF", NumberStyles::HexNumber, inv), -1);
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"1FFFFFFFFFFFFFFFF", NumberStyles::HexNumber, inv).has_value());
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"G", NumberStyles::HexNumber, inv).has_value());
    EXPECT_FALSE(NumberFormat::TryParseInt64(u"0xFF", NumberStyles::HexNumber, inv).has_value());
    // Eight F's fill a 32-bit integer and give -1; the width of the result type decides the sign.
    EXPECT_EQ(NumberFormat::TryParseInt32(u"FFFFFFFF", NumberStyles::HexNumber, inv), -1);
    EXPECT_EQ(NumberFormat::TryParseInt32(u"2147483647", NumberStyles::Integer, inv), 2147483647);
    EXPECT_FALSE(NumberFormat::TryParseInt32(u"2147483648", NumberStyles::Integer, inv).has_value());
    EXPECT_EQ(NumberFormat::TryParseUInt64(u"18446744073709551615", NumberStyles::Integer, inv),
              std::numeric_limits<quint64>::max());
    EXPECT_FALSE(NumberFormat::TryParseUInt64(u"-1", NumberStyles::Integer, inv).has_value());
    // In de-DE the dot separates groups, so this is one thousand and not 1.0.
    EXPECT_EQ(
        NumberFormat::TryParseInt64(u"1.000", NumberStyles::Integer | NumberStyles::AllowThousands, Culture::DeDE()),
        1000);
}
