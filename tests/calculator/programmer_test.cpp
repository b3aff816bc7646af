// Programmer mode: integer entry in a base, word sizes, bit operations.
#include "CalculatorFixture.h"

using namespace CalcTest;

namespace {

// One row is a complete scenario: the display base, the word size in bytes, the keys to press,
// then the three results compared afterwards, which are the number kept, the text shown and the
// message line. The base decides which digits are accepted and how the value is written; the size
// decides how many bits of it are kept.
struct BaseRow {
    const char* specifier;
    const char* size;
    const char* sequence;
    double value;
    const char* display;
    // Rows that leave this out still check it: the test compares the empty text with the message
    // line, so an unexpected message fails an ordinary row too.
    const char* message = "";
};

// Typed digits and results wrap to the word size. In base10 with size 1, 2555 becomes 2555 - 9 *
// 256 = 251, and one more 5 makes 2515, kept as 211. Negative results wrap too: 3 - 5 = -2 is
// 65534 in two bytes. At size 4, however, typing 4294967296 is refused instead of wrapped. Each
// sequence starts with aC because one calculator serves the whole table.
const BaseRow kBaseRows[] = {
    {"base16", "1", "aC|nF|nF|nF", 255, "FF"}, // the display shows the value kept
    {"base10", "1", "aC|n2|n5|n5|n5", 251, "251"},
    {"base10", "1", "aC|n2555|p+|n1|f=", 252, "252"},
    {"base10", "1", "aC|n2555|n5", 211, "211"}, // typing goes on from the kept value
    {"base2", "1", "aC|n111111111", 255, "11111111"},
    {"base10", "2", "aC|n65536", 0, "0"},
    {"base16", "1", "aC|nF|nF|nF|p+|n0|f=", 255, "FF"},
    {"base16", "4", "aC|nf|nf", 255, "ff"},
    {"base10", "2", "aC|n3|p-|n5|f=", 65534, "65534"},
    {"base10", "4", "aC|n3|p-|n5|f=", 4294967294.0, "4294967294"},
    {"base16", "2", "aC|n3|p-|n5|f=", 65534, "FFFE"},
    {"base10", "4", "aC|n7|p/|n2|f=", 3, "3"},
    {"base2", "1", "aC|n10000001|protleft|n1|f=", 3, "11"},
    {"base2", "1", "aC|n10000001|protright|n1|f=", 192, "11000000"},
    {"base10", "1", "aC|n255|ob#", 8, "8"},
    {"base10", "2", "aC|n65535|ob#", 16, "16"},
    {"base16", "2", "aC|n1234|oswab", 0x3412, "3412"},
    {"base16", "4", "aC|n12345678|oswab", 0x78563412, "78563412"},
    {"base16", "1", "aC|n12|oswab", 0x12, "12"},
    {"base16", "2", "aC|n0|onot", 0xFFFF, "FFFF"},
    {"base16", "4", "aC|n1|ocomp2", 0xFFFFFFFF, "FFFFFFFF"},
    {"base10", "4", "aC|n12|pand|n10|f=", 8, "8"},
    {"base10", "4", "aC|n12|por|n3|f=", 15, "15"},
    {"base10", "4", "aC|n12|pxor|n10|f=", 6, "6"},
    {"base10", "4", "aC|n1|pshiftleft|n33|f=", 2, "2"}, // counts work modulo 32
    {"base10", "4", "aC|n3|pshiftleft|n31|f=", 2147483648.0, "2147483648"},
    {"base10", "4", "aC|n256|pshiftright|n4|f=", 16, "16"},
    {"base10", "4", "aC|n4294967295", 4294967295.0, "4294967295"},
    {"base10", "4", "aC|n4294967296", 0, "0", "Invalid input"},
    {"base2", "1", "aC|n2", 0, "0", "Invalid input"},
    {"base8", "2", "aC|n8", 0, "0", "Invalid input"},
    {"base10", "2", "aC|n1.5", 0, "0", "Invalid input"},
    {"base10", "2", "aC|p-|n5", 0, "0", "Invalid input"}, // a pending minus cannot be typed
    {"base10", "2", "aC|n1|aClearX|n5", 5, "5"},
    {"base2", "1", "aC|n110|a⌫", 3, "11"}, // the rest reads in the base
    {"base16", "2", "aC|nFF|a⌫", 15, "F"},
    {"base10", "2", "aC|cπ", 3.141592653589793, "3"}, // constants are not cut, only shown whole
    {"base10", "2", "aC|c-∞", -Inf, "-∞"},
    {"base10", "2", "aC|cNaN", NaN, "NaN"},
    {"base8", "2", "aC|n777|p+|n1|f=", 512, "1000"},
    {"base16", "2", "aC|n1|nE|p-|n3|f=", 0x1B, "1B"}, // "-" after the digit E subtracts
};

} // namespace

TEST_F(CalculatorTest, ProgrammerKeySequences)
{
    // German writes a decimal comma, yet the expected texts are shared by both cultures, so a row
    // added here must not depend on the separator.
    for (const char* culture : {"en-US", "de-DE"}) {
        SetUpCulture(culture);
        for (const BaseRow& row : kBaseRows) {
            // Base and size come before the keys, since digits are checked and cut as they are
            // typed. Both settings stay on the calculator until the next row replaces them.
            calc->SetDisplaySpecifier(row.specifier);
            calc->SetDisplaySize(row.size);
            calc->DoButton(QString::fromUtf8(row.sequence));
            // NaN is unequal to itself, so the cNaN row could never pass a plain EXPECT_EQ.
            EXPECT_TRUE(SameValue(row.value, calc->ResultDouble()))
                << culture << " " << row.specifier << "/" << row.size << " " << row.sequence << ": "
                << calc->ResultDouble();
            EXPECT_EQ(calc->ResultString().toStdString(), row.display) << row.sequence;
            EXPECT_EQ(calc->ErrorMessage().toStdString(), row.message) << row.sequence;
        }
    }
}

TEST_F(CalculatorTest, ChangingBaseOrSizeCutsTheValue)
{
    calc->DoButton("aC|n300");
    calc->SetDisplaySpecifier("base10");
    calc->SetDisplaySize("4");
    EXPECT_EQ(calc->ResultString(), "300");
    calc->SetDisplaySize("1");
    // The smaller size changes the number kept, not just its text: 300 - 256 = 44.
    EXPECT_EQ(calc->ResultDouble(), 44);
    EXPECT_EQ(calc->ResultString(), "44");

    calc->SetDisplaySpecifier("std");
    calc->DoButton("aC|n-3.7");
    calc->SetDisplaySpecifier("base16"); // size 1: -3 in two's complement
    // Size 1 is still set from the first half. The fraction is dropped towards zero, giving -3 and
    // not -4, and 256 - 3 = 253.
    EXPECT_EQ(calc->ResultDouble(), 253);
    EXPECT_EQ(calc->ResultString(), "FD");
}

TEST(CalculatorBits, RotationsAndWordHelpers)
{
    using S = SimpleCalculator;
    // Bits pushed out at one end return at the other, after the count is reduced modulo the width
    // in bits. For 0x81 by 10 in one byte the count is 2: 10000001 becomes 00000110 to the left
    // and 01100000 to the right. Left by 31 is left by 7, which equals right by 1.
    const struct {
        quint32 value, count;
        int nbytes;
        quint32 left, right;
    } rotations[] = {
        {0x81, 1, 1, 0x03, 0xC0},
        {0x81, 8, 1, 0x81, 0x81},
        {0x81, 10, 1, 0x06, 0x60}, // modulo the width
        {0x81, 31, 1, 0xC0, 0x03},
        {0x8001, 17, 2, 0x0003, 0xC000},
        {0x8001, 31, 2, 0xC000, 0x0003},
        {0x8001, 16, 2, 0x8001, 0x8001},
        {0x8001, 4, 2, 0x0018, 0x1800},
        {0x80000001, 1, 4, 0x00000003, 0xC0000000},
        {0x80000001, 33, 4, 0x00000003, 0xC0000000}, // modulo 32
        {0x12345678, 0, 4, 0x12345678, 0x12345678},
        {0x1FF, 1, 1, 0xFF, 0xFF}, // the value is cut to the width first
        {0x81, 1, 3, 0, 0},        // no such width
    };
    for (const auto& r : rotations) {
        EXPECT_EQ(S::RotateLeft(r.value, r.count, r.nbytes), r.left) << r.value << " by " << r.count;
        EXPECT_EQ(S::RotateRight(r.value, r.count, r.nbytes), r.right) << r.value << " by " << r.count;
    }
    // Without a byte count the argument's type sets the width, so the casts matter: bit 0 of a
    // quint16 goes round to bit 15.
    EXPECT_EQ(S::RotateLeft(quint8(0x81), 1), quint8(0x03));
    EXPECT_EQ(S::RotateRight(quint16(0x0001), 1), quint16(0x8000));

    // The second argument is the number of bits looked at; zero or a negative number finds none.
    EXPECT_EQ(S::BitCount(0xFFFFFFFF, 8), 8);
    EXPECT_EQ(S::BitCount(0xFFFFFFFF, 32), 32);
    EXPECT_EQ(S::BitCount(0xFFFFFFFF, 0), 0);
    EXPECT_EQ(S::BitCount(0xFFFFFFFF, -3), 0);
    // Two bytes are swapped in the low half only and the upper half stays. An unsupported width
    // returns the value unchanged, whereas comp2 below gives 0 for it.
    EXPECT_EQ(S::swab(0xAABB1234, 2), 0xAABB3412u);
    EXPECT_EQ(S::swab(0x12345678, 3), 0x12345678u);
    EXPECT_EQ(S::comp2(quint32(1)), 0xFFFFFFFFu);
    EXPECT_EQ(S::comp2(quint8(1)), quint8(0xFF));
    EXPECT_EQ(S::comp2(quint32(1), 2), 0xFFFFu);
    EXPECT_EQ(S::comp2(quint32(1), 3), 0u);

    EXPECT_EQ(S::D2SBase(0, "base16"), "0");
    EXPECT_EQ(S::D2SBase(255, "base2"), "11111111");
    EXPECT_EQ(S::D2SBase(4294967295.0, "base8"), "37777777777");
    // Negative input is written as its 32-bit two's complement, hence eight hexadecimal digits.
    EXPECT_EQ(S::D2SBase(-1, "base16"), "FFFFFFFF");
    EXPECT_EQ(S::baseToNBits(8), 3);
    EXPECT_EQ(S::baseToMask(16), 15);
}

TEST(CalculatorBits, ConversionsOfNonFiniteAndHugeValuesAreDefined)
{
    using S = SimpleCalculator;
    // Converting an out-of-range double or NaN to an integer is undefined in C++, so each case
    // needs a fixed answer: NaN gives 0, too large gives all ones, too negative gives only the top
    // bit. Values in range drop the fraction, so -2.9 becomes -2.
    EXPECT_EQ(S::AsInteger(NaN), 0u);
    EXPECT_EQ(S::AsInteger(-1), 0xFFFFFFFFu);
    EXPECT_EQ(S::AsInteger(-2.9), 0xFFFFFFFEu);
    EXPECT_EQ(S::AsInteger(1e20), 0xFFFFFFFFu);
    EXPECT_EQ(S::AsInteger(Inf), 0xFFFFFFFFu);
    EXPECT_EQ(S::AsInteger(-Inf), 0x80000000u);
    EXPECT_EQ(S::AsInteger(-1e20), 0x80000000u);

    // The culture is set before the calculator is built, because this test has no fixture to do
    // so. The checks below are EXPECT and not ASSERT: an ASSERT would return early and skip the
    // reset at the end.
    Culture::SetCurrent(Culture::EnUS());
    SimpleCalculator calc;
    calc.SetDisplaySize("2");
    EXPECT_EQ(calc.ConvertSize(NaN), 0);
    EXPECT_EQ(calc.ConvertSize(Inf), 0xFFFF);
    EXPECT_EQ(calc.ConvertSize(-1), 0xFFFF);
    calc.SetDisplaySize("8");
    // With eight bytes the infinities stop at the ends of the signed range, while two bytes gave
    // 0xFFFF for plus infinity.
    EXPECT_EQ(calc.ConvertSize(Inf), std::numeric_limits<qint64>::max());
    EXPECT_EQ(calc.ConvertSize(-Inf), std::numeric_limits<qint64>::min());

    // Bit operators on infinities and NaN give numbers, never garbage.
    calc.DoButton("aC|c∞|pand|n255|f=");
    // Infinity enters the AND with its low eight bits set, so the mask comes back whole.
    EXPECT_EQ(calc.ResultDouble(), 255);
    calc.DoButton("aC|cNaN|por|n3|f=");
    // NaN counts as 0, and 0 | 3 = 3.
    EXPECT_EQ(calc.ResultDouble(), 3);
    Culture::ResetCurrent();
}
