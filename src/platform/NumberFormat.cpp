/*
 * Turns numbers into text and text into numbers under a Culture that supplies the separators,
 * signs and symbols. Formatting breaks a value into a Digits buffer, which either a one-letter
 * standard format or a custom pattern then lays out; composite strings send their numeric items
 * down the same two paths. Parsing collects a ParsedNumber with one shared grammar and converts it
 * to a double or a range-checked integer. The Try functions report a refused format or text as
 * nullopt, while the plain formatting functions fall back to some readable text. The pinned
 * current culture is shared between threads and guarded by a mutex.
 */
#include "platform/NumberFormat.h"

#include <QRegularExpression>

#include <QMutex>
#include <QMutexLocker>
#include <charconv>
#include <cmath>
#include <limits>

namespace Ruvududor::platform {

// ---------------------------------------------------------------- Culture

Culture::Culture() = default;

// A default-constructed Culture is the invariant one, so the member initializers of the class also
// decide how FormatStored writes numbers.
Culture Culture::Invariant()
{
    return Culture();
}

Culture Culture::EnUS()
{
    Culture c;
    c.Name = QStringLiteral("en-US");
    c.PositiveInfinitySymbol = QString(QChar(0x221E));
    // The negative symbol is kept whole, not composed when used, so code that changes the sign or
    // the infinity symbol must rebuild it, as FromLocale does.
    c.NegativeInfinitySymbol = QStringLiteral("-") + c.PositiveInfinitySymbol;
    c.PercentPositivePattern = 1; // 12.50%
    c.PercentNegativePattern = 1; // -12.50%
    return c;
}

Culture Culture::DeDE()
{
    // Starts from en-US, so what is not overwritten here, such as the infinity symbols, is the
    // same in both.
    Culture c = EnUS();
    c.Name = QStringLiteral("de-DE");
    c.NumberDecimalSeparator = c.PercentDecimalSeparator = QStringLiteral(",");
    c.NumberGroupSeparator = c.PercentGroupSeparator = QStringLiteral(".");
    c.PercentPositivePattern = 0; // 12,50 %
    c.PercentNegativePattern = 0;
    c.AbbreviatedMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return c;
}

// The C locale becomes the invariant culture, and en-US and de-DE come from the fixed factories
// whatever the locale object says. Other locales overwrite an en-US base; fields not assigned
// below, such as the group sizes, keep their en-US values.
Culture Culture::FromLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return Invariant();
    QString name = locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (name == QLatin1String("en-US"))
        return EnUS();
    if (name == QLatin1String("de-DE"))
        return DeDE();
    Culture c = EnUS();
    c.Name = name;
    c.NumberDecimalSeparator = c.PercentDecimalSeparator = locale.decimalPoint();
    c.NumberGroupSeparator = c.PercentGroupSeparator = locale.groupSeparator();
    c.NegativeSign = locale.negativeSign();
    c.PositiveSign = locale.positiveSign();
    c.PercentSymbol = locale.percent();
    c.NegativeInfinitySymbol = c.NegativeSign + c.PositiveInfinitySymbol;
    c.PercentPositivePattern = 0; // "n %", as most cultures write it
    c.PercentNegativePattern = 0;
    for (int m = 1; m <= 12; ++m)
        c.AbbreviatedMonthNames[m - 1] = locale.monthName(m, QLocale::ShortFormat);
    // The separator between hours and minutes in the locale's short time.
    static const QRegularExpression separator(QStringLiteral("[Hh]+([^Hhm]+)m"));
    // A time format of "HH.mm" captures the point. A separator made only of blanks is kept
    // untrimmed, since trimming would leave nothing; without a match the en-US separator stays.
    const QRegularExpressionMatch match = separator.match(locale.timeFormat(QLocale::ShortFormat));
    if (match.hasMatch())
        c.TimeSeparator = match.captured(1).trimmed().isEmpty() ? match.captured(1) : match.captured(1).trimmed();
    return c;
}

// Takes de_DE and de-DE alike, in any case. A name QLocale does not know becomes its C locale,
// which FromLocale turns into the invariant culture.
Culture Culture::FromName(const QString& name)
{
    QString n = name.trimmed();
    if (n.isEmpty() || n.compare(QLatin1String("invariant"), Qt::CaseInsensitive) == 0)
        return Invariant();
    n.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (n.compare(QLatin1String("en-US"), Qt::CaseInsensitive) == 0)
        return EnUS();
    if (n.compare(QLatin1String("de-DE"), Qt::CaseInsensitive) == 0)
        return DeDE();
    return FromLocale(QLocale(n));
}

namespace {
QMutex& CultureMutex()
{
    static QMutex m;
    return m;
}
std::optional<Culture>& PinnedCulture()
{
    static std::optional<Culture> c;
    return c;
}
} // namespace

// Returns a copy made under the lock, so a later SetCurrent on another thread cannot change the
// caller's culture halfway through a number. The system locale is read by the first call after the
// start or after ResetCurrent and then pinned. ForSystem runs with the mutex held and must not
// call Current, because QMutex is not recursive.
Culture Culture::Current()
{
    QMutexLocker lock(&CultureMutex());
    auto& pinned = PinnedCulture();
    if (!pinned)
        pinned = ForSystem(QLocale::system());
    return *pinned;
}

Culture Culture::ForSystem(const QLocale& system)
{
    // A system without a language (LANG=C, POSIX) gets US English rather
    // than the invariant culture, so that infinities show as the symbol.
    return system.language() == QLocale::C ? EnUS() : FromLocale(system);
}

void Culture::SetCurrent(const Culture& culture)
{
    QMutexLocker lock(&CultureMutex());
    PinnedCulture() = culture;
}

// Only drops the pin; the system locale is read again by the next call to Current.
void Culture::ResetCurrent()
{
    QMutexLocker lock(&CultureMutex());
    PinnedCulture().reset();
}

// ---------------------------------------------------------- number buffer

namespace {

// A decimal number as the formatter works on it: value = 0.d1d2d3... x 10^scale.
struct Digits {
    // scale counts the digits before the decimal point: 12.5 is "125" with scale 2, and 0.00125 is
    // "125" with scale -2.
    QByteArray digits; // significant digits, no trailing zeros; empty for zero
    int scale = 0;
    bool negative = false;
    bool isFloat = true; // floating point keeps the sign of a zero result
};

constexpr int kDoublePrecision = 15;  // the general format's switch to E
constexpr int kCustomPrecision = 15;  // digits a custom pattern starts from
// A request such as "F999999999" is cut to this precision, which bounds the zeros that AppendFixed
// writes.
constexpr int kMaxPrecision = 100000; // more than any real use

// Each leading zero removed lowers the scale by one and leaves the value alone: "0050" with scale
// 4 becomes "5" with scale 2. Trailing zeros go without touching the scale. Zero ends as an empty
// buffer with scale 0, the form the other functions test for.
void Normalize(Digits& d)
{
    int start = 0;
    while (start < d.digits.size() && d.digits[start] == '0') {
        ++start;
        --d.scale;
    }
    d.digits.remove(0, start);
    while (!d.digits.isEmpty() && d.digits.back() == '0')
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.scale = 0;
}

// Parses the text of std::to_chars (fixed or scientific, no sign).
Digits FromCharsText(const char* first, const char* last, bool negative)
{
    // For "1.25e+03" the digits are "125", the point stands after one digit and the exponent is 3,
    // so the scale is 4: 0.125 x 10^4 is 1250.
    Digits d;
    d.negative = negative;
    int pointPos = -1;
    int exponent = 0;
    for (const char* p = first; p < last; ++p) {
        char ch = *p;
        if (ch >= '0' && ch <= '9') {
            d.digits.append(ch);
        } else if (ch == '.') {
            pointPos = int(d.digits.size());
        } else if (ch == 'e' || ch == 'E') {
            // from_chars accepts a minus sign but no plus, so the plus of "e+03" is stepped over
            // first.
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
            break;
        }
    }
    if (pointPos < 0)
        pointPos = int(d.digits.size());
    d.scale = pointPos + exponent;
    Normalize(d);
    return d;
}

// Exactly rounded digits of |value| (ties to even, on the exact binary value).
Digits DoubleDigits(double value, std::chars_format fmt, int precision)
{
    // signbit also sees the sign of -0.0, which a comparison with zero would miss. A negative
    // precision asks for the shortest digits that read back as the same double.
    bool negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) {
        Digits d;
        d.negative = negative;
        return d;
    }
    // Beyond the exact expansion more digits would only be zeros.
    if (fmt == std::chars_format::fixed && precision > 1100)
        precision = 1100;
    // No double has more than 767 significant digits or 1074 decimals, so both limits lie past the
    // last nonzero digit.
    if (fmt == std::chars_format::scientific && precision > 800)
        precision = 800;
    // The longest text is a fixed one, with 309 integer digits, the point and 1100 decimals, which
    // fits. FromCharsText copies the digits out before the thread's next call overwrites the
    // buffer.
    static thread_local char buffer[2048];
    std::to_chars_result r = precision < 0
                                 ? std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific)
                                 : std::to_chars(buffer, buffer + sizeof buffer, a, fmt, precision);
    return FromCharsText(buffer, r.ptr, negative);
}

// The scale is taken before Normalize strips trailing zeros: 1200 becomes "12" with scale 4. With
// isFloat false, a zero result loses its sign in RoundNumber and FormatCustom.
Digits IntegerDigits(quint64 magnitude, bool negative)
{
    Digits d;
    d.isFloat = false;
    d.negative = negative;
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.digits = QByteArray(buffer, int(r.ptr - buffer));
    d.scale = int(d.digits.size());
    Normalize(d);
    return d;
}

// Cuts to pos digits; with roundHalfUp the digit after the cut decides.
void RoundNumber(Digits& d, int pos, bool roundHalfUp)
{
    // pos counts the digits to keep from the first one stored. Rounding "1996" to 3 digits finds
    // the 6, skips back over both nines and raises the 1, leaving "2" with the scale unchanged at
    // 4, which is 2000. A pos beyond the stored digits changes nothing. A negative pos puts the
    // whole number behind the cut and gives zero.
    int i = 0;
    while (i < pos && i < d.digits.size())
        ++i;
    if (i == pos && i < d.digits.size() && roundHalfUp && d.digits[i] >= '5') {
        while (i > 0 && d.digits[i - 1] == '9')
            --i;
        if (i > 0) {
            d.digits[i - 1] = char(d.digits[i - 1] + 1);
        } else {
            // Only nines stood before the cut, or pos was 0, so the carry opens a new place: "996"
            // with scale 3, cut to 2 digits, becomes "1" with scale 4, or 1000.
            d.scale++;
            d.digits = "1";
            i = 1;
        }
    } else {
        // A plain cut can expose zeros: "1003" cut to 2 digits leaves "10". They are dropped to
        // keep the rule that the buffer has no trailing zeros.
        while (i > 0 && d.digits[i - 1] == '0')
            --i;
    }
    // Nothing is left, so the number is now zero. Floating-point values keep their sign here, so
    // -0.001 with "F2" prints as -0.00.
    if (i <= 0) {
        i = 0;
        if (!d.isFloat)
            d.negative = false;
        d.scale = 0;
    }
    d.digits.truncate(i);
}

// NUL means that no digit is left, which differs from a stored '0' and lets each writer choose
// whether to pad.
char DigitAt(const Digits& d, int index)
{
    return index < d.digits.size() ? d.digits[index] : '\0';
}

// minDigits pads and never cuts: an exponent of 5 with three digits gives E+005, and 308 with two
// digits stays 308.
void AppendExponent(QString& sb, const Culture& c, int value, QChar expChar, int minDigits, bool positiveSign)
{
    sb.append(expChar);
    if (value < 0) {
        sb.append(c.NegativeSign);
        value = -value;
    } else if (positiveSign) {
        sb.append(c.PositiveSign);
    }
    QString digits = QString::number(value);
    if (digits.size() < minDigits)
        sb.append(QString(minDigits - digits.size(), QLatin1Char('0')));
    sb.append(digits);
}

// Integer part with optional grouping, then the decimals padded to nMaxDigits.
void AppendFixed(QString& sb, const Digits& d, int nMaxDigits, const QList<int>* groups, const QString& decimalSep,
                 const QString& groupSep)
{
    // di is the next stored digit and runs on from the integer part into the decimals, so both
    // loops below must share it.
    int digPos = d.scale;
    int di = 0;
    if (digPos > 0) {
        QString intPart;
        for (int k = 0; k < digPos; ++k) {
            char ch = DigitAt(d, di);
            if (ch) {
                ++di;
                intPart.append(QLatin1Char(ch));
            } else {
                // Trailing zeros are not stored: 1200 is "12" with scale 4 and gets its last two
                // digits here.
                intPart.append(QLatin1Char('0'));
            }
        }
        if (groups && !groups->isEmpty() && !groupSep.isEmpty()) {
            // Group from the right: the sizes apply from the decimal point
            // leftwards, the last size repeating (0 means no more groups).
            QList<int> cuts;
            // 1234567 has 7 integer digits. With the single size 3 the cuts fall at 4 and then at
            // 1, giving 1,234,567; with sizes 3 and 2 they fall at 4 and 2, giving 12,34,567.
            int total = 0;
            int gi = 0;
            int size = groups->at(0);
            while (size > 0 && digPos > total + size) {
                total += size;
                cuts.prepend(digPos - total);
                if (gi < groups->size() - 1)
                    size = groups->at(++gi);
            }
            QString grouped;
            int last = 0;
            for (int cut : cuts) {
                grouped.append(intPart.mid(last, cut - last));
                grouped.append(groupSep);
                last = cut;
            }
            grouped.append(intPart.mid(last));
            intPart = grouped;
        }
        sb.append(intPart);
    } else {
        sb.append(QLatin1Char('0'));
    }
    if (nMaxDigits > 0) {
        sb.append(decimalSep);
        // Zeros between the point and the first stored digit exist only in the scale: 0.00125 has
        // scale -2, so two are written and count against the wanted decimals.
        if (digPos < 0) {
            int zeros = std::min(-digPos, nMaxDigits);
            sb.append(QString(zeros, QLatin1Char('0')));
            nMaxDigits -= zeros;
        }
        while (nMaxDigits > 0) {
            char ch = DigitAt(d, di);
            if (ch) {
                ++di;
                sb.append(QLatin1Char(ch));
            } else {
                sb.append(QLatin1Char('0'));
            }
            --nMaxDigits;
        }
    }
}

// nMaxDigits counts the digit before the point too, so "E0" arrives as 1 and writes no decimal
// separator.
void AppendScientific(QString& sb, const Digits& d, int nMaxDigits, const Culture& c, QChar expChar)
{
    int di = 0;
    char first = DigitAt(d, di);
    sb.append(QLatin1Char(first ? first : '0'));
    if (first)
        ++di;
    if (nMaxDigits != 1)
        sb.append(c.NumberDecimalSeparator);
    while (--nMaxDigits > 0) {
        char ch = DigitAt(d, di);
        if (ch) {
            ++di;
            sb.append(QLatin1Char(ch));
        } else {
            sb.append(QLatin1Char('0'));
        }
    }
    // The scale puts the point before the first digit, while the text shows it one place further
    // right. 1250 has scale 4 and prints exponent 3; zero prints exponent 0.
    int e = d.digits.isEmpty() ? 0 : d.scale - 1;
    AppendExponent(sb, c, e, expChar, 3, true);
}

void AppendGeneral(QString& sb, const Digits& d, int nMaxDigits, const Culture& c, QChar expChar)
{
    int digPos = d.scale;
    bool scientific = false;
    // With a limit of 15 digits, 123456789012345 has scale 15 and stays plain, while 1E+15 has
    // scale 16 and gets an exponent. At the small end 0.0001 has scale -3 and stays plain; 0.00001
    // has scale -4 and prints as 1E-05.
    if (digPos > nMaxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    int di = 0;
    if (digPos > 0) {
        do {
            char ch = DigitAt(d, di);
            if (ch) {
                ++di;
                sb.append(QLatin1Char(ch));
            } else {
                sb.append(QLatin1Char('0'));
            }
        } while (--digPos > 0);
    } else {
        sb.append(QLatin1Char('0'));
    }
    // The loop above leaves digPos at 0. For small numbers it is still negative, and its size is
    // the number of zeros to write after the point: 0.05 has scale -1 and gets one.
    if (DigitAt(d, di) || digPos < 0) {
        sb.append(c.NumberDecimalSeparator);
        while (digPos < 0) {
            sb.append(QLatin1Char('0'));
            ++digPos;
        }
        while (char ch = DigitAt(d, di)) {
            sb.append(QLatin1Char(ch));
            ++di;
        }
    }
    if (scientific)
        AppendExponent(sb, c, d.scale - 1, expChar, 2, true);
}

// In these tables # stands for the formatted number, - for the culture's negative sign and % for
// its percent symbol. A Culture's pattern numbers index them, so the order of the entries must
// stay.
const char* const kNegNumberFormats[] = {"(#)", "-#", "- #", "#-", "# -"};
const char* const kPosPercentFormats[] = {"# %", "#%", "%#", "% #"};
const char* const kNegPercentFormats[] = {"-# %", "-#%",  "-%#",  "%-#",  "%#-",  "#-%",
                                          "#%-",  "-% #", "# %-", "% #-", "% -#", "#- %"};

// ------------------------------------------------------- custom patterns

int FindSection(QStringView format, int section)
{
    // Returns the offset where a section begins: 0 is for positive values, 1 for negative, 2 for
    // zero. In "0.0;(0.0);zero" section 1 begins at 4 and section 2 at 10. A missing or empty
    // section falls back to the first. Quoted and escaped characters are skipped, so a semicolon
    // among them splits nothing.
    if (section == 0)
        return 0;
    int src = 0;
    for (;;) {
        if (src >= format.size())
            return 0;
        QChar ch = format[src++];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // The increment inside the test also steps over the closing quote; an unclosed quote
            // runs to the end of the pattern.
            while (src < format.size() && format[src++] != ch) {}
        } else if (ch == QLatin1Char('\\')) {
            if (src < format.size())
                ++src;
        } else if (ch == QLatin1Char(';')) {
            if (--section != 0)
                continue;
            if (src < format.size() && format[src] != QLatin1Char(';'))
                return src;
            return 0;
        }
    }
}

QString FormatCustom(Digits number, QStringView format, const Culture& info)
{
    // Works in two passes over one section: the first counts placeholders and collects scaling,
    // then the number is scaled and rounded, and the second pass writes. Both passes must agree on
    // what is a placeholder and what is text, or the positions computed between them no longer
    // fit.
    int digitCount, decimalPos, firstDigit, lastDigit, scaleAdjust, thousandCount, thousandPos;
    bool thousandSeps, scientific;
    int section = FindSection(format, number.digits.isEmpty() ? 2 : number.negative ? 1 : 0);

    // Runs a second time only when rounding leaves zero and the pattern has a separate section for
    // it: -0.001 with "0.0;(0.0);zero" starts in the negative section and is laid out again with
    // the last one.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scaleAdjust = 0;
        thousandCount = 0;
        thousandPos = -1;
        thousandSeps = false;
        scientific = false;
        int src = section;
        while (src < format.size()) {
            QChar ch = format[src++];
            if (ch == QLatin1Char(';'))
                break;
            switch (ch.unicode()) {
            case '#':
                digitCount++;
                break;
            case '0':
                // firstDigit is the number of placeholders before the first 0, and lastDigit the
                // number up to and including the last one. For "#,##0.00" they are 3 and 6, with
                // the point after 4.
                if (firstDigit == 0x7FFFFFFF)
                    firstDigit = digitCount;
                digitCount++;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                    decimalPos = digitCount;
                break;
            case ',':
                // What follows a comma decides its meaning. Between placeholders it asks for
                // grouping. A run directly before the point, or at the end of the digits, divides
                // by 1000 per comma: "0,," counts 2, lowers the scale by 6 and prints 1234567 as
                // 1.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            thousandCount++;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                // Percent and per mille multiply through the scale alone: 0.125 has scale 0,
                // becomes scale 2 and prints as 12.5% with "0.0%".
                scaleAdjust += 2;
                break;
            case 0x2030:
                scaleAdjust += 3;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {}
                break;
            case '\\':
                if (src < format.size())
                    src++;
                break;
            case 'E':
            case 'e':
                // An E starts an exponent only when a zero follows, directly or after a sign;
                // otherwise it is ordinary text. The loop's first increment steps over the sign or
                // zero just tested, and these zeros are not counted as digit placeholders.
                if ((src < format.size() && format[src] == QLatin1Char('0')) ||
                    (src + 1 < format.size() && (format[src] == QLatin1Char('+') || format[src] == QLatin1Char('-')) &&
                     format[src + 1] == QLatin1Char('0'))) {
                    while (++src < format.size() && format[src] == QLatin1Char('0')) {}
                    scientific = true;
                }
                break;
            default:
                break;
            }
        }
        if (decimalPos < 0)
            decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (!number.digits.isEmpty()) {
            number.scale += scaleAdjust;
            // Outside scientific patterns this is the integer digits plus the decimal
            // placeholders. 3.14159 with "0.00" has scale 1, three placeholders and the point
            // after one, so 1 + 3 - 1 keeps the digits 314.
            int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            RoundNumber(number, pos, true);
            if (number.digits.isEmpty()) {
                int zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            // The value was zero from the start. Its scale is reset because percent signs and
            // commas must not move a zero.
            if (!number.isFloat)
                number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here both are places relative to the point: firstDigit is how many integer digits are
    // forced, and lastDigit is minus the number of forced decimals. "#,##0.00" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos counts down the integer places still to write and goes on below zero in the
        // decimals. A positive adjust is the number of integer digits without a placeholder; a
        // negative one is the number of placeholders without a digit. 1234 with "0" gives 4 and 3,
        // and 5 with "000" gives 3 and -2.
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        adjust = number.scale - decimalPos;
    }
    int src = section;

    // Where the group separators go, counted in digits from the decimal point.
    QList<int> thousandsSepPos;
    // The positions are collected from the point leftwards and used up from the back, because
    // writing goes left to right. 1234567 gives 3 and 6, so the separator at 6 is written first.
    // Zeros forced by the pattern count as digits, and a group size of 0 ends the grouping.
    int thousandsSepCtr = -1;
    if (thousandSeps && !info.NumberGroupSeparator.isEmpty()) {
        const QList<int>& groupDigits = info.NumberGroupSizes;
        int groupSizeIndex = 0;
        int groupTotalSizeCount = groupDigits.isEmpty() ? 0 : groupDigits[0];
        int groupSize = groupTotalSizeCount;
        int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        while (numDigits > groupTotalSizeCount) {
            if (groupSize == 0)
                break;
            ++thousandsSepCtr;
            thousandsSepPos.append(groupTotalSizeCount);
            if (groupSizeIndex < groupDigits.size() - 1) {
                groupSizeIndex++;
                groupSize = groupDigits[groupSizeIndex];
            }
            groupTotalSizeCount += groupSize;
        }
    }

    QString sb;
    // A section chosen for negatives carries its own marks, so only the first section gets the
    // sign. Scale 0 waits until the end, when it is known whether any text was written.
    if (number.negative && section == 0 && number.scale != 0)
        sb.append(info.NegativeSign);

    bool decimalWritten = false;
    int di = 0;
    // Must run after a digit is appended and before digPos is lowered: with digPos 7 and a stored
    // position of 6 the separator lands behind the leading digit of 1,234,567.
    auto appendGroupSep = [&] {
        if (thousandSeps && digPos > 1 && thousandsSepCtr >= 0) {
            if (digPos == thousandsSepPos[thousandsSepCtr] + 1) {
                sb.append(info.NumberGroupSeparator);
                thousandsSepCtr--;
            }
        }
    };
    while (src < format.size()) {
        QChar ch = format[src++];
        if (ch == QLatin1Char(';'))
            break;
        // Integer digits without a placeholder of their own go out before the first placeholder or
        // the point: 1234 with "0" writes 123 here and the 4 below.
        if (adjust > 0 && (ch == QLatin1Char('#') || ch == QLatin1Char('0') || ch == QLatin1Char('.'))) {
            while (adjust > 0) {
                char dch = DigitAt(number, di);
                if (dch)
                    ++di;
                sb.append(QLatin1Char(dch ? dch : '0'));
                appendGroupSep();
                digPos--;
                adjust--;
            }
        }
        switch (ch.unicode()) {
        case '#':
        case '0': {
            char out;
            // No digit is left for this place. 5 with "000" has two such places, and both lie
            // within the forced digits, so zeros are written and the result is 005; with "###"
            // they stay blank.
            if (adjust < 0) {
                adjust++;
                out = digPos <= firstDigit ? '0' : '\0';
            } else {
                char dch = DigitAt(number, di);
                if (dch) {
                    ++di;
                    out = dch;
                } else {
                    // The stored digits have run out. For 1.5 with "0.00" the second decimal has
                    // digPos -1, above lastDigit at -2, so a zero is forced; with "0.0#" lastDigit
                    // is -1 and nothing is written.
                    out = digPos > lastDigit ? '0' : '\0';
                }
            }
            if (out) {
                sb.append(QLatin1Char(out));
                appendGroupSep();
            }
            digPos--;
            break;
        }
        case '.':
            // The separator is written once, when the integer places are used up and a decimal
            // will follow, forced or stored. 5 with "0.##" therefore prints without a point.
            if (digPos != 0 || decimalWritten)
                break;
            if (lastDigit < 0 || (decimalPos < digitCount && DigitAt(number, di))) {
                sb.append(info.NumberDecimalSeparator);
                decimalWritten = true;
            }
            break;
        case 0x2030:
            sb.append(info.PerMilleSymbol);
            break;
        case '%':
            sb.append(info.PercentSymbol);
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (src < format.size() && format[src] != ch)
                sb.append(format[src++]);
            if (src < format.size())
                src++;
            break;
        case '\\':
            if (src < format.size())
                sb.append(format[src++]);
            break;
        case 'E':
        case 'e': {
            bool positiveSign = false;
            int i = 0;
            if (scientific) {
                if (src < format.size() && format[src] == QLatin1Char('0')) {
                    i++;
                } else if (src + 1 < format.size() && format[src] == QLatin1Char('+') &&
                           format[src + 1] == QLatin1Char('0')) {
                    // A plus in the pattern shows the sign of positive exponents too. The minus
                    // form below needs no action, since AppendExponent writes a negative sign by
                    // itself.
                    positiveSign = true;
                } else if (src + 1 < format.size() && format[src] == QLatin1Char('-') &&
                           format[src + 1] == QLatin1Char('0')) {
                } else {
                    sb.append(ch);
                    break;
                }
                while (++src < format.size() && format[src] == QLatin1Char('0'))
                    i++;
                if (i > 10)
                    i = 10;
                // Each integer placeholder takes one power of ten from the exponent. 12345 with
                // "0.00E+00" is rounded to 123 with scale 5, so the exponent is 5 - 1 and the text
                // 1.23E+04.
                int exp = number.digits.isEmpty() ? 0 : number.scale - decimalPos;
                AppendExponent(sb, info, exp, ch, i, positiveSign);
                // Only the first exponent is filled in; a later E is copied as text.
                scientific = false;
            } else {
                // The sign and zeros behind a literal E are copied along with it, or the zeros
                // would be taken for digit placeholders.
                sb.append(ch);
                if (src < format.size()) {
                    if (format[src] == QLatin1Char('+') || format[src] == QLatin1Char('-'))
                        sb.append(format[src++]);
                    while (src < format.size() && format[src] == QLatin1Char('0'))
                        sb.append(format[src++]);
                }
            }
            break;
        }
        default:
            sb.append(ch);
            break;
        }
    }
    // Covers values such as -0.5 and a floating-point zero that kept its sign. The test for text
    // keeps -0.0 with "#", which prints nothing, from becoming a lone minus.
    if (number.negative && section == 0 && number.scale == 0 && !sb.isEmpty())
        sb.prepend(info.NegativeSign);
    return sb;
}

// ------------------------------------------------------ standard formats

// Splits "F4" into 'F' and 4; nullopt when the text is no standard format.
// precision -1: none given.
bool ParseStandard(QStringView format, QChar& letter, int& precision)
{
    // False sends the caller to the custom patterns: "F4" is a standard format, "0.00" and "F4x"
    // are not. An empty format passes with a null letter, which callers read as G. A single
    // unknown letter passes here and is refused later.
    precision = -1;
    if (format.isEmpty()) {
        letter = QChar();
        return true;
    }
    QChar first = format[0];
    if (!((first >= QLatin1Char('A') && first <= QLatin1Char('Z')) ||
          (first >= QLatin1Char('a') && first <= QLatin1Char('z'))))
        return false;
    if (format.size() == 1) {
        letter = first;
        return true;
    }
    qint64 p = 0;
    for (int i = 1; i < format.size(); ++i) {
        QChar ch = format[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        p = p * 10 + (ch.unicode() - '0');
        // Larger precisions make the text a custom pattern, and the early exit also keeps p from
        // overflowing.
        if (p > 999999999)
            return false;
    }
    letter = first;
    precision = int(std::min<qint64>(p, kMaxPrecision));
    return true;
}

// The standard formats on a digit buffer. roundHalfUp: the digits are
// exact (integers) and must still be rounded at the format's precision.
std::optional<QString> FormatStandard(Digits number, QChar fmt, int nMaxDigits, const Culture& info, bool roundHalfUp,
                                      bool shortestGeneral)
{
    // Takes the digits by value because rounding and the percent shift change them. Digits of a
    // double arrive already rounded to the format's precision, so for them RoundNumber only
    // tidies; a second rounding could move the result.
    QString sb;
    switch (fmt.toUpper().unicode()) {
    case 'F': {
        if (nMaxDigits < 0)
            nMaxDigits = info.NumberDecimalDigits;
        // The place to cut is counted from the first stored digit: with scale 2, "F2" keeps four
        // digits, as in 12.34.
        RoundNumber(number, number.scale + nMaxDigits, roundHalfUp);
        if (number.negative)
            sb.append(info.NegativeSign);
        AppendFixed(sb, number, nMaxDigits, nullptr, info.NumberDecimalSeparator, QString());
        return sb;
    }
    case 'N': {
        if (nMaxDigits < 0)
            nMaxDigits = info.NumberDecimalDigits;
        RoundNumber(number, number.scale + nMaxDigits, roundHalfUp);
        // The clamp keeps a pattern number outside the table from reading past its end.
        QString pattern = number.negative
                              ? QString::fromLatin1(kNegNumberFormats[qBound(0, info.NumberNegativePattern, 4)])
                              : QStringLiteral("#");
        for (QChar ch : pattern) {
            if (ch == QLatin1Char('#'))
                AppendFixed(sb, number, nMaxDigits, &info.NumberGroupSizes, info.NumberDecimalSeparator,
                            info.NumberGroupSeparator);
            else if (ch == QLatin1Char('-'))
                sb.append(info.NegativeSign);
            else
                sb.append(ch);
        }
        return sb;
    }
    case 'E': {
        if (nMaxDigits < 0)
            nMaxDigits = 6;
        // The precision counts only decimals, so the digit before the point is added: "E2" keeps
        // three digits and prints 12345 as 1.23E+004.
        nMaxDigits++;
        RoundNumber(number, nMaxDigits, roundHalfUp);
        if (number.negative)
            sb.append(info.NegativeSign);
        AppendScientific(sb, number, nMaxDigits, info, fmt == QLatin1Char('e') ? QLatin1Char('e') : QLatin1Char('E'));
        return sb;
    }
    case 'G':
    case 'R': {
        if (shortestGeneral) {
            // The shortest form can need 17 digits. The limit rises above 15 only when the digits
            // themselves do, so 12345678901234568 prints plainly while 1E+16 gets an exponent.
            nMaxDigits = std::max(int(number.digits.size()), kDoublePrecision);
        } else {
            if (nMaxDigits < 1)
                nMaxDigits = int(number.digits.size());
            RoundNumber(number, nMaxDigits, roundHalfUp);
        }
        if (number.negative)
            sb.append(info.NegativeSign);
        bool lower = fmt == QLatin1Char('g') || fmt == QLatin1Char('r');
        AppendGeneral(sb, number, std::max(nMaxDigits, 1), info, lower ? QLatin1Char('e') : QLatin1Char('E'));
        return sb;
    }
    case 'P': {
        if (nMaxDigits < 0)
            nMaxDigits = info.PercentDecimalDigits;
        // Multiplies by 100 without touching the digits. Zero is left out because an empty buffer
        // must keep scale 0, or AppendFixed would write extra zeros before the point.
        if (!number.digits.isEmpty())
            number.scale += 2;
        RoundNumber(number, number.scale + nMaxDigits, roundHalfUp);
        QString pattern =
            QString::fromLatin1(number.negative ? kNegPercentFormats[qBound(0, info.PercentNegativePattern, 11)]
                                                : kPosPercentFormats[qBound(0, info.PercentPositivePattern, 3)]);
        for (QChar ch : pattern) {
            if (ch == QLatin1Char('#'))
                AppendFixed(sb, number, nMaxDigits, &info.NumberGroupSizes, info.PercentDecimalSeparator,
                            info.PercentGroupSeparator);
            else if (ch == QLatin1Char('-'))
                sb.append(info.NegativeSign);
            else if (ch == QLatin1Char('%'))
                sb.append(info.PercentSymbol);
            else
                sb.append(ch);
        }
        return sb;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> FormatFloating(double value, QStringView format, const Culture& info, bool isSingle)
{
    // NaN and the infinities return their symbols before the format is looked at, so even a format
    // refused for ordinary values succeeds for them.
    if (std::isnan(value))
        return info.NaNSymbol;
    if (std::isinf(value))
        return value > 0 ? info.PositiveInfinitySymbol : info.NegativeInfinitySymbol;

    QChar fmt;
    int precision;
    if (!ParseStandard(format, fmt, precision)) {
        // Custom patterns see at most 15 significant digits, or 7 for a float. The sum of 0.1 and
        // 0.2 thus enters as 3 with scale 0, without its binary tail.
        Digits d = DoubleDigits(value, std::chars_format::scientific, (isSingle ? 7 : kCustomPrecision) - 1);
        return FormatCustom(d, format, info);
    }
    if (fmt.isNull())
        fmt = QLatin1Char('G');
    Digits d;
    bool shortest = false;
    switch (fmt.toUpper().unicode()) {
    case 'R':
        shortest = true;
        break;
    case 'G':
        // "G" and "G0" both ask for the shortest digits that read back unchanged; "G5" asks for
        // exactly rounded ones.
        shortest = precision <= 0;
        if (!shortest)
            d = DoubleDigits(value, std::chars_format::scientific, precision - 1);
        break;
    case 'E':
        d = DoubleDigits(value, std::chars_format::scientific, precision < 0 ? 6 : precision);
        break;
    case 'F':
    case 'N':
        d = DoubleDigits(value, std::chars_format::fixed, precision < 0 ? info.NumberDecimalDigits : precision);
        break;
    case 'P':
        // Two more decimals are needed because the percent shift moves two digits before the
        // point: for "P1", 0.12345 is rounded to 0.123 and prints 12.3.
        d = DoubleDigits(value, std::chars_format::fixed, (precision < 0 ? info.PercentDecimalDigits : precision) + 2);
        break;
    default:
        return std::nullopt; // "X", "D" and unknown letters are no formats for a double
    }
    if (shortest) {
        if (isSingle) {
            static thread_local char buffer[64];
            // The value goes back to float so that the shortest search uses float spacing. As a
            // double, 0.1f would print as 0.10000000149011612.
            float f = float(std::fabs(value));
            auto r = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
            d = FromCharsText(buffer, r.ptr, std::signbit(value));
        } else {
            d = DoubleDigits(value, std::chars_format::scientific, -1);
        }
    }
    return FormatStandard(d, fmt, precision, info, false, shortest);
}

std::optional<QString> FormatIntegral(quint64 magnitude, bool negative, quint64 bits, int width, QStringView format,
                                      const Culture& info)
{
    // magnitude and negative carry the value for the decimal formats; bits is its two's complement
    // form and width its size, and only X reads those two.
    QChar fmt;
    int precision;
    if (!ParseStandard(format, fmt, precision))
        return FormatCustom(IntegerDigits(magnitude, negative), format, info);
    if (fmt.isNull())
        fmt = QLatin1Char('G');
    switch (fmt.toUpper().unicode()) {
    case 'D': {
        QString s = QString::number(magnitude);
        // The precision is a minimum number of digits and leaves out the sign: -42 with "D5" gives
        // -00042.
        if (precision > s.size())
            s.prepend(QString(precision - s.size(), QLatin1Char('0')));
        if (negative)
            s.prepend(info.NegativeSign);
        return s;
    }
    case 'X': {
        // Two's complement in the type's width for negative values.
        quint64 v = bits;
        // A 16-bit -1 is masked to ffff. Width 64 skips the mask, because shifting a 64-bit value
        // by 64 is undefined.
        if (width < 64)
            v &= (quint64(1) << width) - 1;
        QString s = QString::number(v, 16);
        s = fmt == QLatin1Char('X') ? s.toUpper() : s.toLower();
        if (precision > s.size())
            s.prepend(QString(precision - s.size(), QLatin1Char('0')));
        return s;
    }
    case 'G':
    case 'R':
        // Without a precision an integer prints all its digits and never an exponent. "G5" goes on
        // to the digit buffer and turns 123456 into 1.2346E+05.
        if (precision <= 0 || fmt.toUpper() == QLatin1Char('R')) {
            QString s = QString::number(magnitude);
            if (negative)
                s.prepend(info.NegativeSign);
            return s;
        }
        return FormatStandard(IntegerDigits(magnitude, negative), fmt, precision, info, true, false);
    default:
        return FormatStandard(IntegerDigits(magnitude, negative), fmt, precision, info, true, false);
    }
}

// Negating as unsigned also works for the smallest qint64, whose positive counterpart does not fit
// in a qint64.
quint64 Magnitude(qint64 v)
{
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

} // namespace

// ------------------------------------------------------------ formatting

std::optional<QString> NumberFormat::TryFormat(double value, QStringView format, const Culture& culture)
{
    return FormatFloating(value, format, culture, false);
}

QString NumberFormat::Format(double value, QStringView format, const Culture& culture)
{
    std::optional<QString> s = TryFormat(value, format, culture);
    // "G" is accepted for every double, so the second result can be dereferenced without a test.
    return s ? *s : *TryFormat(value, u"G", culture);
}

QString NumberFormat::Format(double value, QStringView format)
{
    return Format(value, format, Culture::Current());
}

std::optional<QString> NumberFormat::TryFormatInteger(qint64 value, QStringView format, const Culture& culture)
{
    return FormatIntegral(Magnitude(value), value < 0, quint64(value), 64, format, culture);
}

QString NumberFormat::FormatInteger(qint64 value, QStringView format, const Culture& culture)
{
    std::optional<QString> s = TryFormatInteger(value, format, culture);
    // "D" is accepted for every integer, so the fallback cannot be empty.
    return s ? *s : *TryFormatInteger(value, u"D", culture);
}

QString NumberFormat::FormatInteger(qint64 value, QStringView format)
{
    return FormatInteger(value, format, Culture::Current());
}

std::optional<QString> NumberFormat::TryFormatUnsigned(quint64 value, QStringView format, const Culture& culture)
{
    return FormatIntegral(value, false, value, 64, format, culture);
}

QString NumberFormat::FormatUnsigned(quint64 value, QStringView format, const Culture& culture)
{
    std::optional<QString> s = TryFormatUnsigned(value, format, culture);
    return s ? *s : QString::number(value);
}

namespace {
// nullopt comes only from a number that refuses its format. Booleans, invalid variants and other
// types ignore the format and always give text, which is empty for an invalid variant.
std::optional<QString> FormatArgument(const QVariant& value, QStringView format, const Culture& culture)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return FormatFloating(value.toDouble(), format, culture, false);
    case QMetaType::Float:
        return FormatFloating(double(value.toFloat()), format, culture, true);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long: {
        qint64 v = value.toLongLong();
        // The width matters only for hexadecimal: -1 prints ffff as a short and ffffffff as an
        // int.
        int width = value.typeId() == QMetaType::Short   ? 16
                    : value.typeId() == QMetaType::SChar ? 8
                    : value.typeId() == QMetaType::Long  ? int(sizeof(long) * 8)
                                                         : 32;
        return FormatIntegral(Magnitude(v), v < 0, quint64(v), width, format, culture);
    }
    case QMetaType::LongLong: {
        qint64 v = value.toLongLong();
        return FormatIntegral(Magnitude(v), v < 0, quint64(v), 64, format, culture);
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        quint64 v = value.toULongLong();
        return FormatIntegral(v, false, v, 64, format, culture);
    }
    case QMetaType::Bool:
        return value.toBool() ? culture.TrueString : culture.FalseString;
    case QMetaType::UnknownType:
        return QString();
    default:
        return value.toString();
    }
}
} // namespace

QString NumberFormat::FormatVariant(const QVariant& value, QStringView format, const Culture& culture)
{
    std::optional<QString> s = FormatArgument(value, format, culture);
    // A refused format is replaced by the empty one, which is the general format for numbers.
    return s ? *s : FormatArgument(value, u"", culture).value_or(QString());
}

std::optional<QString> NumberFormat::TryFormatComposite(const Culture& culture, QStringView format,
                                                        const QVariantList& args)
{
    // "{0,8:F2}|" with 3.14159 gives four blanks, 3.14 and the bar. A malformed item, an index
    // past the arguments or a refused item format makes the whole result nullopt, and the text
    // built so far is dropped.
    QString sb;
    int pos = 0;
    const int len = int(format.size());
    while (pos < len) {
        QChar ch = format[pos++];
        if (ch == QLatin1Char('}')) {
            // A doubled brace stands for one brace; a closing brace alone outside an item is an
            // error.
            if (pos < len && format[pos] == QLatin1Char('}')) {
                sb.append(ch);
                ++pos;
                continue;
            }
            return std::nullopt;
        }
        if (ch != QLatin1Char('{')) {
            sb.append(ch);
            continue;
        }
        if (pos < len && format[pos] == QLatin1Char('{')) {
            sb.append(ch);
            ++pos;
            continue;
        }
        // {index[,alignment][:format]}
        if (pos >= len || !format[pos].isDigit())
            return std::nullopt;
        int index = 0;
        while (pos < len && format[pos] >= QLatin1Char('0') && format[pos] <= QLatin1Char('9')) {
            index = index * 10 + (format[pos].unicode() - '0');
            // The limit stops the number long before int can overflow; the width below has the
            // same one, which also bounds the padding.
            if (index > 1000000)
                return std::nullopt;
            ++pos;
        }
        if (index >= args.size())
            return std::nullopt;
        while (pos < len && format[pos] == QLatin1Char(' '))
            ++pos;
        int width = 0;
        bool leftJustify = false;
        if (pos < len && format[pos] == QLatin1Char(',')) {
            ++pos;
            while (pos < len && format[pos] == QLatin1Char(' '))
                ++pos;
            if (pos < len && format[pos] == QLatin1Char('-')) {
                leftJustify = true;
                ++pos;
            }
            if (pos >= len || !(format[pos] >= QLatin1Char('0') && format[pos] <= QLatin1Char('9')))
                return std::nullopt;
            while (pos < len && format[pos] >= QLatin1Char('0') && format[pos] <= QLatin1Char('9')) {
                width = width * 10 + (format[pos].unicode() - '0');
                if (width > 1000000)
                    return std::nullopt;
                ++pos;
            }
            while (pos < len && format[pos] == QLatin1Char(' '))
                ++pos;
        }
        QString itemFormat;
        if (pos < len && format[pos] == QLatin1Char(':')) {
            ++pos;
            for (;;) {
                if (pos >= len)
                    return std::nullopt;
                // Doubled braces inside an item format stand for one: "{0:0}}}" has the item
                // format "0}" and prints 5 as 5}.
                QChar f = format[pos++];
                if (f == QLatin1Char('}')) {
                    if (pos < len && format[pos] == QLatin1Char('}')) {
                        itemFormat.append(f);
                        ++pos;
                        continue;
                    }
                    // Steps back onto the closing brace, which the test after this block expects
                    // to find.
                    --pos;
                    break;
                }
                if (f == QLatin1Char('{')) {
                    if (pos < len && format[pos] == QLatin1Char('{')) {
                        itemFormat.append(f);
                        ++pos;
                        continue;
                    }
                    return std::nullopt;
                }
                itemFormat.append(f);
            }
        }
        if (pos >= len || format[pos] != QLatin1Char('}'))
            return std::nullopt;
        ++pos;
        std::optional<QString> text = FormatArgument(args[index], itemFormat, culture);
        if (!text)
            return std::nullopt;
        // The width is a minimum: longer text makes pad negative and is written uncut.
        int pad = width - int(text->size());
        if (pad > 0 && !leftJustify)
            sb.append(QString(pad, QLatin1Char(' ')));
        sb.append(*text);
        if (pad > 0 && leftJustify)
            sb.append(QString(pad, QLatin1Char(' ')));
    }
    return sb;
}

QString NumberFormat::FormatComposite(const Culture& culture, QStringView format, const QVariantList& args)
{
    std::optional<QString> s = TryFormatComposite(culture, format, args);
    // A broken format string comes back as it was written, so its mistake shows in the output.
    return s ? *s : format.toString();
}

QString NumberFormat::FormatComposite(QStringView format, const QVariantList& args)
{
    return FormatComposite(Culture::Current(), format, args);
}

// --------------------------------------------------------------- parsing

namespace {

// Covers the space and the characters from tab to carriage return. The no-break space, which some
// locales group digits with, is not among them.
bool IsWhite(QChar ch)
{
    return ch == QLatin1Char(' ') || (ch.unicode() >= 0x09 && ch.unicode() <= 0x0D);
}

// An empty symbol matches nothing; otherwise a culture with an empty negative sign would turn
// parsed numbers negative. pos may stand at the end of the text.
bool Matches(QStringView text, int pos, const QString& what)
{
    return !what.isEmpty() && text.mid(pos).startsWith(what);
}

struct ParsedNumber {
    // The value is 0.digits x 10^(scale + exponent). "-1,234.50e2" gives "123450", scale 4,
    // exponent 2 and negative, or -123450. Unlike Digits, trailing zeros stay, and so do the
    // leading zeros of a fraction.
    QByteArray digits; // integer and fraction digits, as written
    int scale = 0;     // digits before the decimal point
    int exponent = 0;
    bool negative = false;
};

// The number grammar: [ws][sign|(][digits, group separators]
// [.digits][e[sign]digits][ws][sign][)][ws].
bool ParseNumberText(QStringView text, NumberStyles styles, const Culture& info, ParsedNumber& out)
{
    // Reads left to right with p as the only position, each part guarded by its style flag. out
    // must be freshly constructed, since digits are appended to it, and it may hold part of a
    // number when the result is false.
    const QString& decSep = info.NumberDecimalSeparator;
    const QString& groupSep = info.NumberGroupSeparator;
    const int len = int(text.size());
    int p = 0;
    bool signSeen = false, parens = false, digitsSeen = false, decimalSeen = false;

    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (p < len && IsWhite(text[p]))
            ++p;
    if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        if (Matches(text, p, info.NegativeSign)) {
            out.negative = true;
            signSeen = true;
            p += int(info.NegativeSign.size());
        } else if (info.NegativeSign != QLatin1String("-") && p < len && text[p] == QLatin1Char('-')) {
            // A culture whose negative sign is another character, such as U+2212, still accepts
            // the plain ASCII minus.
            out.negative = true;
            signSeen = true;
            ++p;
        } else if (Matches(text, p, info.PositiveSign)) {
            signSeen = true;
            p += int(info.PositiveSign.size());
        }
    }
    if (!signSeen && HasStyle(styles, NumberStyles::AllowParentheses) && p < len && text[p] == QLatin1Char('(')) {
        // Parentheses mean a negative number, so (5) is -5. They exclude a sign, before or behind.
        parens = true;
        out.negative = true;
        ++p;
    }
    bool leadingZeros = true;
    // A group separator stands only between groups of three digits, after a
    // first group of one to three: "1,234" is a number, "1,5" and "1,2,3" are not.
    bool grouped = false;
    int groupDigits = 0;
    auto groupsWhole = [&] { return !grouped || groupDigits == 3; };
    while (p < len) {
        QChar ch = text[p];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digitsSeen = true;
            if (!decimalSeen)
                ++groupDigits;
            if (decimalSeen) {
                out.digits.append(char(ch.unicode()));
            } else {
                // Leading zeros are neither stored nor counted in the scale, but they have set
                // digitsSeen and count towards their group. "0" is thus a number with an empty
                // buffer, and "0,123" is grouped correctly.
                if (leadingZeros && ch == QLatin1Char('0')) {
                    ++p;
                    continue;
                }
                leadingZeros = false;
                out.digits.append(char(ch.unicode()));
                out.scale++;
            }
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimalSeen && Matches(text, p, decSep)) {
            // "12,34.5" fails here, because only two digits stand between the separator and the
            // point. The decimal separator is tried before the group separator, so it wins when
            // both are the same text.
            if (!groupsWhole())
                return false;
            decimalSeen = true;
            p += int(decSep.size());
        } else if (HasStyle(styles, NumberStyles::AllowThousands) && digitsSeen && !decimalSeen &&
                   Matches(text, p, groupSep)) {
            if (grouped ? groupDigits != 3 : groupDigits > 3)
                return false;
            grouped = true;
            groupDigits = 0;
            p += int(groupSep.size());
        } else {
            break;
        }
    }
    // At least one digit is required, so a lone sign or point fails, and so does "1," with its
    // empty last group.
    if (!digitsSeen || (!decimalSeen && !groupsWhole()))
        return false;
    if (HasStyle(styles, NumberStyles::AllowExponent) && p < len &&
        (text[p] == QLatin1Char('e') || text[p] == QLatin1Char('E'))) {
        // q reads ahead, and p moves only when at least one exponent digit was found.
        int q = p + 1;
        bool expNegative = false;
        if (Matches(text, q, info.NegativeSign)) {
            expNegative = true;
            q += int(info.NegativeSign.size());
        } else if (q < len && text[q] == QLatin1Char('-')) {
            expNegative = true;
            ++q;
        } else if (Matches(text, q, info.PositiveSign)) {
            q += int(info.PositiveSign.size());
        }
        if (q < len && text[q] >= QLatin1Char('0') && text[q] <= QLatin1Char('9')) {
            qint64 e = 0;
            while (q < len && text[q] >= QLatin1Char('0') && text[q] <= QLatin1Char('9')) {
                // Further digits are read but no longer added, so a long exponent stays below
                // 1000000 and cannot overflow.
                if (e < 100000)
                    e = e * 10 + (text[q].unicode() - '0');
                ++q;
            }
            out.exponent = int(expNegative ? -e : e);
            p = q;
        }
        // An "e" without digits is left over and fails the parse below.
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (p < len && IsWhite(text[p]))
            ++p;
    if (!signSeen && !parens && HasStyle(styles, NumberStyles::AllowTrailingSign)) {
        if (Matches(text, p, info.NegativeSign)) {
            out.negative = true;
            p += int(info.NegativeSign.size());
        } else if (Matches(text, p, info.PositiveSign)) {
            p += int(info.PositiveSign.size());
        }
        // Blanks may stand before the trailing sign, skipped above, and after it, skipped here.
        if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
            while (p < len && IsWhite(text[p]))
                ++p;
    }
    if (parens) {
        if (p >= len || text[p] != QLatin1Char(')'))
            return false;
        ++p;
        if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
            while (p < len && IsWhite(text[p]))
                ++p;
    }
    // NUL characters at the end are tolerated; anything else left over fails the parse.
    while (p < len && text[p] == QChar(0))
        ++p;
    return p == len;
}

std::optional<quint64> ParseHex(QStringView text, NumberStyles styles, int maxDigits)
{
    // Takes neither a sign nor a prefix: "0x1F" stops at the x and fails.
    int p = 0, len = int(text.size());
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (p < len && IsWhite(text[p]))
            ++p;
    quint64 v = 0;
    int count = 0;
    bool any = false;
    while (p < len) {
        QChar ch = text[p];
        int d;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            d = ch.unicode() - '0';
        else if (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))
            d = ch.unicode() - 'a' + 10;
        else if (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))
            d = ch.unicode() - 'A' + 10;
        else
            break;
        any = true;
        // Leading zeros do not count towards maxDigits, so 000000001F has two digits. With at most
        // 16 counted digits the shift below never pushes a set bit out of v.
        if (count > 0 || d != 0)
            ++count;
        if (count > maxDigits)
            return std::nullopt;
        v = (v << 4) | quint64(d);
        ++p;
    }
    if (!any)
        return std::nullopt;
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (p < len && IsWhite(text[p]))
            ++p;
    if (p != len)
        return std::nullopt;
    return v;
}

// The value of the integer digits; nullopt beyond limit or with a fraction.
std::optional<quint64> IntegerValue(const ParsedNumber& n, quint64 limit)
{
    // The exponent moves the point before the fraction is judged: "1.50e1" has the digits 150 and
    // two integer places, and the remaining 0 is allowed, so the value is 15. "1.5" is refused.
    qint64 intDigits = qint64(n.scale) + n.exponent;
    // Every digit behind the point (after the exponent's shift) must be zero.
    for (qint64 i = std::max<qint64>(intDigits, 0); i < n.digits.size(); ++i)
        if (n.digits[int(i)] != '0')
            return std::nullopt;
    quint64 v = 0;
    for (qint64 i = 0; i < intDigits; ++i) {
        // Places past the stored digits are zeros supplied by the exponent: "12e3" has two digits
        // and five places, which makes 12000.
        int d = i < n.digits.size() ? n.digits[int(i)] - '0' : 0;
        // Tests before multiplying, so v never passes limit. For the largest qint64,
        // 922337203685477580 may still take a 7, but an 8 is refused.
        if (v > (limit - quint64(d)) / 10)
            return std::nullopt;
        v = v * 10 + quint64(d);
    }
    return v;
}

std::optional<double> SpecialSymbol(QStringView text, NumberStyles styles, const Culture& info)
{
    QStringView t = text;
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (!t.isEmpty() && IsWhite(t.front()))
            t = t.mid(1);
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (!t.isEmpty() && IsWhite(t.back()))
            t = t.chopped(1);
    // The culture's own symbols and the fixed spellings are both accepted, ignoring case, and the
    // whole trimmed text must match. An empty symbol never does.
    auto is = [&](QStringView s) { return !s.isEmpty() && t.compare(s, Qt::CaseInsensitive) == 0; };
    const double inf = std::numeric_limits<double>::infinity();
    if (is(info.PositiveInfinitySymbol) || is(u"Infinity") || is(u"\u221E"))
        return inf;
    // The negative forms count as whole symbols, so they are accepted even without
    // AllowLeadingSign.
    if (is(info.NegativeInfinitySymbol) || is(u"-Infinity") || is(u"-\u221E"))
        return -inf;
    if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        if (is(info.PositiveSign + info.PositiveInfinitySymbol) || is(u"+Infinity") || is(u"+\u221E"))
            return inf;
        if (is(info.NegativeSign + info.NaNSymbol) || is(info.PositiveSign + info.NaNSymbol))
            return std::numeric_limits<double>::quiet_NaN();
    }
    if (is(info.NaNSymbol) || is(u"NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

} // namespace

std::optional<double> NumberFormat::TryParseDouble(QStringView text, NumberStyles styles, const Culture& culture)
{
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier))
        return std::nullopt; // hex is for integers only, never for a double
    // The number grammar comes first, and the symbols for infinity and NaN are tried only when it
    // fails.
    ParsedNumber n;
    if (!ParseNumberText(text, styles, culture, n))
        return SpecialSymbol(text, styles, culture);
    // Canonical text for the correctly rounded conversion.
    QByteArray canonical;
    if (n.digits.isEmpty()) {
        // The text held nothing but integer zeros. The sign is kept, so a stored negative zero
        // comes back as one.
        return n.negative ? -0.0 : 0.0;
    }
    // from_chars ignores locales and wants a point, so the culture's symbols are gone by now:
    // "1,234.5" has become "0.12345e4". One conversion from all the digits means one rounding.
    canonical = "0." + n.digits + "e" + QByteArray::number(qint64(n.scale) + n.exponent);
    double value = 0;
    auto r = std::from_chars(canonical.constData(), canonical.constData() + canonical.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, never as an error.
        int firstNonZero = 0;
        while (firstNonZero < n.digits.size() && n.digits[firstNonZero] == '0')
            ++firstNonZero;
        // The place of the first nonzero digit tells the two cases apart. "1e400" gives 1 + 400 -
        // 0 = 401 and reads as infinity; "0.001e-400" gives 0 - 400 - 2 = -402 and reads as zero.
        qint64 magnitude = qint64(n.scale) + n.exponent - firstNonZero;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return n.negative ? -value : value;
}

// "R" writes the shortest digits that read back as the same double, and the invariant culture
// keeps the text independent of the current one.
QString NumberFormat::FormatStored(double value)
{
    return Format(value, u"R", Culture::Invariant());
}

std::optional<double> NumberFormat::TryParseStored(QStringView text)
{
    // The invariant reading comes first, so text from FormatStored does not depend on the current
    // culture; only what it refuses is tried with that culture.
    if (std::optional<double> v = TryParseDouble(text, NumberStyles::Float, Culture::Invariant()))
        return v;
    return TryParseDouble(text, Culture::Current());
}

std::optional<qint64> NumberFormat::TryParseInt64(QStringView text, NumberStyles styles, const Culture& culture)
{
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) {
        // Sixteen digits are the full bit pattern, so FFFFFFFFFFFFFFFF reads as -1.
        std::optional<quint64> v = ParseHex(text, styles, 16);
        if (!v)
            return std::nullopt;
        return qint64(*v);
    }
    ParsedNumber n;
    if (!ParseNumberText(text, styles, culture, n))
        return std::nullopt;
    // The negative range reaches one further than the positive: 9223372036854775808 is allowed
    // only behind a minus.
    std::optional<quint64> v =
        IntegerValue(n, n.negative ? quint64(1) << 63 : quint64(std::numeric_limits<qint64>::max()));
    if (!v)
        return std::nullopt;
    // Negated as unsigned, since 2^63 as a qint64 has no positive form.
    return n.negative ? qint64(quint64(0) - *v) : qint64(*v);
}

std::optional<int> NumberFormat::TryParseInt32(QStringView text, NumberStyles styles, const Culture& culture)
{
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) {
        // Eight digits are the 32-bit pattern, so FFFFFFFF reads as -1. Read through TryParseInt64
        // it would be 4294967295 and out of range.
        std::optional<quint64> v = ParseHex(text, styles, 8);
        if (!v)
            return std::nullopt;
        return int(quint32(*v));
    }
    std::optional<qint64> v = TryParseInt64(text, styles, culture);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

std::optional<quint64> NumberFormat::TryParseUInt64(QStringView text, NumberStyles styles, const Culture& culture)
{
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier))
        return ParseHex(text, styles, 16);
    ParsedNumber n;
    if (!ParseNumberText(text, styles, culture, n))
        return std::nullopt;
    std::optional<quint64> v = IntegerValue(n, std::numeric_limits<quint64>::max());
    if (!v)
        return std::nullopt;
    // "-0" is accepted as zero; any other negative number is refused.
    if (n.negative && *v != 0)
        return std::nullopt;
    return *v;
}

} // namespace Ruvududor::platform
