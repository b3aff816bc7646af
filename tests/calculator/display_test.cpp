// Display formats: the standard and engineering texts, the platform's
// letters, labels, and when the display is rebuilt.
#include "CalculatorFixture.h"

#include "calculator/D2S.h"

using namespace CalcTest;

namespace {

// One value with its display text under en-US and de-DE. The precision is text because the setter
// takes text, which lets a row pass something that is no number.
struct FormatRow {
    const char* specifier;
    const char* precision;
    double value;
    const char* en;
    const char* de;
};

// The switch to the exponent form can be read off neighbouring rows. At four decimals 0.0123 just
// shows its digits 1, 2 and 3 and stays plain, while 0.00123 would need five decimals and becomes
// 1.2300E-003. 0.001 has a single significant digit, which fits. At the large end 123456789012 is
// written out whole, but 123456789012.5 goes to the exponent form.
const FormatRow kFormatRows[] = {
    {"std", "4", 12, "12", "12"},
    {"std", "4", 0.5, "0.5", "0,5"},
    {"std", "4", 2.0 / 3.0, "0.6667", "0,6667"},
    // A value whose first three significant digits do not fit the decimals
    // switches to the exponent form, rather than showing 0 or a wrong digit.
    {"std", "4", 0.00001, "1.0000E-005", "1,0000E-005"},
    {"std", "4", 8e-5, "8.0000E-005", "8,0000E-005"},
    {"std", "4", 0.00123, "1.2300E-003", "1,2300E-003"},
    {"std", "4", 1e-300, "1.0000E-300", "1,0000E-300"},
    {"std", "4", 0.001, "0.001", "0,001"},
    {"std", "4", 0.0123, "0.0123", "0,0123"},
    // With fewer decimals asked for, only that many digits need to show.
    {"std", "2", 2.0 / 3.0, "0.67", "0,67"},
    {"std", "2", 0.012, "1.20E-002", "1,20E-002"},
    {"std", "0", 0.4, "4E-001", "4E-001"},
    {"std", "4", 12.25, "12.25", "12,25"},
    {"std", "4", 0.99999, "1", "1"},
    {"std", "4", 123456789012.0, "123456789012", "123456789012"},
    {"std", "4", 123456789012.5, "1.2346E+011", "1,2346E+011"},
    {"std", "4", 1e20, "1.0000E+020", "1,0000E+020"},
    {"std", "4", -1234.5, "-1234.5", "-1234,5"},
    {"std", "0", 2.5, "3", "3"}, // halves round away from zero when written
    {"std", "2", 3.14159, "3.14", "3,14"},
    {"std", "x", 3.14159, "3.1416", "3,1416"}, // a precision that is no number falls back to 4
    {"std", "4", NaN, "NaN", "NaN"},
    {"std", "4", Inf, "∞", "∞"},
    {"std", "4", -Inf, "-∞", "-∞"},
    {"eng", "4", -999, "-999.0000", "-999,0000"},
    {"eng", "4", -1000, "-1.0000e3", "-1,0000e3"},
    {"eng", "4", 0.1, "100.0000e-3", "100,0000e-3"},
    {"eng", "2", 5e-05, "50.00e-6", "50,00e-6"},
    {"eng", "4", 0, "0.0000", "0,0000"},
    {"eng", "4", 999.99999, "1.0000e3", "1,0000e3"}, // rounded, then normalised
    {"eng", "2", -0.000999999, "-1.00e-3", "-1,00e-3"},
    {"eng", "4", 999.99994, "999.9999", "999,9999"},
    {"F", "4", 1234.5678, "1234.5678", "1234,5678"},
    {"N", "2", 1234567.891, "1,234,567.89", "1.234.567,89"},
    {"E", "4", 1234.5678, "1.2346E+003", "1,2346E+003"},
    {"G", "4", 1234.5678, "1235", "1235"},
    {"F", "2", NaN, "NaN", "NaN"},
};

// Specifier and precision stay set on the engine from one row to the next, so each row sets both
// before its value. The text is compared as UTF-8, which the infinity sign needs.
void CheckFormats(SimpleCalculator& calc, bool german)
{
    for (const FormatRow& row : kFormatRows) {
        calc.SetDisplaySpecifier(row.specifier);
        calc.SetDisplayPrecision(row.precision);
        calc.SetResultDouble(row.value);
        EXPECT_EQ(calc.ResultString().toStdString(), german ? row.de : row.en)
            << row.specifier << row.precision << " of " << row.value;
    }
}

} // namespace

TEST_F(CalculatorTest, DisplayFormatsEnglish)
{
    CheckFormats(*calc, false);
}

TEST_F(CalculatorTest, DisplayFormatsGerman)
{
    // SetUp has already built an English engine; this replaces it with one built under de-DE.
    SetUpCulture("de-DE");
    CheckFormats(*calc, true);
}

// Engineering exponents are multiples of three, with one to three digits before the point. The
// largest double, about 1.797693e308, therefore moves two places to 179.7693e306, while the
// smallest, about 4.9407e-324, already has such an exponent. 999 needs no exponent, and 1000 is
// the first whole number that gets one.
TEST_F(CalculatorTest, EngineeringExtremes)
{
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(largest, "4"), "179.7693e306");
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(-largest, "4"), "-179.7693e306");
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(std::numeric_limits<double>::denorm_min(), "4"), "4.9407e-324");
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(1.234e21, "4"), "1.2340e21");
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(999, "4"), "999.0000");
    EXPECT_EQ(SimpleCalculator::DoubleToEngineering(1000, "4"), "1.0000e3");
}

TEST_F(CalculatorTest, DisplayChangesFollowPrecisionAndSpecifierAtOnce)
{
    calc->DoButton("aC|cπ");
    EXPECT_EQ(calc->ResultString(), "3.1416");
    calc->SetDisplayPrecision("2");
    EXPECT_EQ(calc->ResultString(), "3.14");
    // The format text joins the specifier and the precision, so a change of either changes it.
    EXPECT_EQ(calc->DisplayFormat(), "{0:std2}");
    calc->SetDisplaySpecifier("eng");
    // Same text as before, since engineering form leaves out an exponent of zero; only the next
    // specifier makes a visible difference.
    EXPECT_EQ(calc->ResultString(), "3.14");
    calc->SetDisplaySpecifier("E");
    EXPECT_EQ(calc->ResultString(), "3.14E+000");
    // Number entry shows the typed text, not the format.
    calc->DoButton("aC|n2|n.|n5|n0");
    EXPECT_EQ(calc->ResultString(), "2.50");
    calc->DoButton("f=");
    // The equals key ends the entry, so the typed 2.50 gives way to the E format with the two
    // decimals set above.
    EXPECT_EQ(calc->ResultString(), "2.50E+000");
}

// Neither setter rejects an unknown text: specifier Z gets the label "?", and size x gets an empty
// label and 0 bits.
TEST_F(CalculatorTest, LabelsOfSpecifiersAndSizes)
{
    const struct {
        const char* specifier;
        const char* label;
    } specifiers[] = {{"std", "Standard"}, {"eng", "Engineering"}, {"F", "Fixed"},    {"E", "Exponent"},
                      {"N", "Natural"},    {"G", "Compact"},       {"P", "Percent"},  {"base2", "Binary"},
                      {"base8", "Octal"},  {"base10", "Base10"},   {"base16", "Hex"}, {"Z", "?"}};
    for (const auto& s : specifiers) {
        calc->SetDisplaySpecifier(s.specifier);
        EXPECT_EQ(calc->DisplaySpecifierUI(), s.label) << s.specifier;
    }
    // The size is a number of bytes held as text, and the bits are eight times it: "4" gives 32.
    // Size 8 has no label but still counts as 64 bits.
    const struct {
        const char* size;
        const char* label;
        int bits;
    } sizes[] = {{"1", "BYTE", 8}, {"2", "WORD", 16}, {"4", "DWORD", 32}, {"8", "", 64}, {"x", "", 0}};
    for (const auto& s : sizes) {
        calc->SetDisplaySize(s.size);
        EXPECT_EQ(calc->DisplaySizeUI(), s.label) << s.size;
        EXPECT_EQ(calc->DisplaySizeBitsInt(), s.bits) << s.size;
    }
}

TEST_F(CalculatorTest, UnknownSpecifierDoesNotBreakTheDisplay)
{
    calc->DoButton("aC|n7");
    // Only the presence of some text is checked, as what an unknown specifier shows is not fixed
    // here.
    for (const char* specifier : {"Z", "X", "D", "?", ""}) {
        calc->SetDisplaySpecifier(specifier);
        calc->SetResultDouble(7);
        EXPECT_FALSE(calc->ResultString().isEmpty()) << specifier;
    }
}

TEST_F(CalculatorTest, FormatDoubleInterfaces)
{
    // Calling through the interface ignores the chosen specifier but not the precision: with 2
    // decimals set, 3.14159 becomes 3.14.
    Ruvududor::IFormatDouble& engine = *calc;
    calc->SetDisplaySpecifier("eng"); // the interface always writes "std"
    EXPECT_EQ(engine.DoubleToString(2.0 / 3.0), "0.6667");
    calc->SetDisplayPrecision("2");
    EXPECT_EQ(engine.DoubleToString(3.14159), "3.14");

    // D2S has no precision setting and writes as many digits as the double needs, but it looks up
    // the culture at each call: the same object writes a comma once the culture changes below.
    Ruvududor::D2S plain;
    EXPECT_EQ(plain.DoubleToString(2.0 / 3.0), "0.6666666666666666");
    EXPECT_EQ(plain.DoubleToString(0.1), "0.1");
    EXPECT_EQ(plain.DoubleToString(1e16), "1E+16");
    Culture::SetCurrent(Culture::DeDE());
    EXPECT_EQ(plain.DoubleToString(2.5), "2,5");
}

// The sign goes only when every digit shown is zero. With F and two decimals -0.006 rounds to
// -0.01 and keeps it, while -0.00001 with F and four decimals shows 0.0000. The std and eng forms
// move such small values to an exponent instead of rounding them to zero, so there the minus
// stays.
TEST_F(CalculatorTest, ZeroShowsNoMinusSignInAnyFormat)
{
    struct Case {
        const char* specifier;
        const char* precision;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"std", "4", -0.0, "0"},
        {"std", "4", -0.00001, "-1.0000E-005"},
        {"std", "2", -0.004, "-4.00E-003"},
        {"F", "2", -0.0, "0.00"},
        {"F", "4", -0.00001, "0.0000"},
        {"F", "2", -0.006, "-0.01"},
        {"E", "0", -0.0, "0E+000"},
        {"N", "2", -0.001, "0.00"},
        {"G", "4", -0.0, "0"},
        {"P", "1", -0.0001, "0.0%"},
        {"eng", "4", -0.0, "0.0000"},
        {"eng", "4", -0.00001, "-10.0000e-6"},
        {"std", "4", -Inf, "-∞"},
        {"std", "4", -2.5, "-2.5"},
    };
    for (const Case& c : cases) {
        calc->SetDisplaySpecifier(c.specifier);
        calc->SetDisplayPrecision(c.precision);
        calc->SetResultDouble(c.value);
        EXPECT_EQ(calc->ResultString().toStdString(), c.expected) << c.specifier << c.precision << " of " << c.value;
    }
    // Zero and then the sign key.
    calc->SetDisplaySpecifier("std");
    calc->SetDisplayPrecision("4");
    // Here the sign key acts on a zero still being typed; the second sequence applies it to a
    // finished result.
    calc->DoButton("aC|n0|o±");
    EXPECT_EQ(calc->ResultString(), "0");
    calc->DoButton("aC|n0|f=|o±");
    EXPECT_EQ(calc->ResultString(), "0");
}
