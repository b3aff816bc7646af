/*
 * Runs a key-driven calculator: DoButton splits a command text at | and picks a handler by each
 * piece's first letter. The shown text and the number behind it are kept side by side: typing sets
 * the text and parses the number, while StoreResult sets the number and lets D2S write the text. A
 * two-operand operator waits with its left operand in partialAction and partialResults until the
 * next operator, = or closing parenthesis calls DoNumericalButtonEnd. lastAction tells the
 * handlers whether a digit extends an entry or starts one. In the integer bases, entries and
 * results are cut to the chosen word size.
 */
#include "calculator/SimpleCalculator.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "calculator/DoSaveMemory.h"
#include "calculator/ICalculatorConnection.h"
#include "calculator/IShare.h"
#include "platform/NumberFormat.h"
#include "numbrook/Conversions.h"
#include "utilities/CalculatorLog.h"

namespace Ruvududor {

using platform::Culture;
using platform::NumberFormat;

const QString SimpleCalculator::DefaultDisplaySpecifier = QStringLiteral("std");

namespace {

constexpr double PI = 3.141592653589793;

// Round-trip text that reads back under any culture, as the memory cells keep numbers.
QString ToR(double d)
{
    return NumberFormat::FormatStored(d);
}

// Reads back what ToR wrote. A cell may hold free text, since MemorySet stores a string unchecked,
// so callers must cope with an empty result.
std::optional<double> ParseInCulture(const QString& text)
{
    return NumberFormat::TryParseStored(text);
}

// Saturating conversion: NaN gives 0, everything else is truncated and
// clamped to the type's range (a plain cast would be undefined behaviour).
template <typename T>
T SaturateTo(double d)
{
    // NaN would fail both comparisons below and reach the cast, so it has to leave here.
    if (std::isnan(d))
        return 0;
    d = std::trunc(d);
    // For a 64-bit type the maximum rounds up to 2^63 as a double, which no longer fits the type,
    // so the test must be >= and not >.
    if (d >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (d <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(d);
}

// Gives the radix of an integer format. 0 stands for the other formats, and ParseEntry uses it as
// false.
int SpecifierBase(const QString& specifier)
{
    if (specifier == u"base2")
        return 2;
    if (specifier == u"base8")
        return 8;
    if (specifier == u"base10")
        return 10;
    if (specifier == u"base16")
        return 16;
    return 0;
}

// An unsigned 32-bit number in the given base: only that base's digits, no
// sign, no point, nothing above 4294967295.
std::optional<quint32> ParseUnsignedInBase(const QString& text, int base)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar ch : text) {
        int digit;
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return std::nullopt;
        // Rejects digits of a larger base, such as 8 in octal or A in base10.
        if (digit >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Checked after each digit, so value is below 2^32 before the next multiplication and the
        // 64-bit sum cannot wrap, however long the text is.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return quint32(value);
}

// Whether showing a value below 1 with p decimals would drop any of its
// first three significant digits (1e-5 as 0, 8e-5 as 0.0001). With fewer
// than three decimals asked for, only that many digits need to show, so
// 2/3 at two decimals stays 0.67.
bool LosesLeadingDigits(double d, int p)
{
    if (d == 0.0 || !std::isfinite(d) || std::fabs(d) >= 1.0)
        return false;
    // "d.ddE-xxx": the first three significant digits, rounded, and their place.
    const QString text = NumberFormat::Format(std::fabs(d), u"E2", Culture::Invariant());
    const qsizetype mark = text.indexOf(u'E');
    const int exponent = text.mid(mark + 1).toInt();
    // With the point removed, digit i stands at decimal place i - exponent. For 8e-5 at four
    // decimals the text is "8.00E-005", so the 8 sits at place 5, beyond the fourth, and the
    // answer is true.
    const QString digits = text.left(mark).remove(u'.');
    const int needed = std::clamp(p, 1, int(digits.size()));
    // A zero beyond the shown decimals is no loss: 0.0001 at four decimals passes, while 0.00012
    // does not because of its 2.
    for (int i = 0; i < needed; ++i)
        if (i - exponent > p && digits.at(i) != u'0')
            return true;
    return false;
}

// The y-th root of x: for a negative x and an odd whole y, the real root.
double RealRoot(double x, double y)
{
    // One third has no exact double, so pow could miss a whole root; cbrt avoids the rounded
    // exponent and accepts a negative x.
    if (y == 3.0)
        return std::cbrt(x);
    // pow gives NaN for a negative base with a fractional exponent, so the root is taken of -x and
    // the sign put back: x = -32 with y = 5 gives -2.
    if (x < 0 && std::isfinite(y) && y == std::trunc(y) && std::fmod(y, 2.0) != 0.0)
        return -std::pow(-x, 1.0 / y);
    return std::pow(x, 1.0 / y);
}

// A number in the given culture that may still be being typed: a trailing
// exponent mark, exponent sign or decimal separator ("1E", "1E-", "1.")
// reads as if a 0 followed it.
std::optional<double> ParsePendingNumber(const QString& text, const Culture& culture)
{
    if (auto v = NumberFormat::TryParseDouble(text, culture))
        return v;
    // The 0 is tried only after the text fails as it stands: "1E-" becomes "1E-0" and reads as 1.
    if (text.endsWith(u"E") || text.endsWith(u"E-") || text.endsWith(culture.NumberDecimalSeparator))
        return NumberFormat::TryParseDouble(QString(text + QChar(u'0')), culture);
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- lifecycle

SimpleCalculator::SimpleCalculator(QObject* parent) : QObject(parent), r(std::random_device{}())
{
    log = new CalculatorLog();
    // Assigned directly, without a signal, and before SetDisplaySpecifier, whose D2S already
    // formats with it.
    displayPrecision = QStringLiteral("4");

    // Connected before the setters run, so that the error opacity follows the message from the
    // start.
    connect(this, &SimpleCalculator::PropertyChanged, this, &SimpleCalculator::OnOwnPropertyChanged);

    SetDisplaySpecifier(DefaultDisplaySpecifier);
    SetDisplaySize(QStringLiteral("2"));

    // The cells are filled before the two connections below; otherwise each of these additions
    // would call SaveMemory.
    for (int i = 0; i < NMemory; ++i) {
        memory.Add(QStringLiteral(""));
        memoryNames.Add(QStringLiteral("Memory%1").arg(i));
    }
    connect(&memory, &ObservableStringList::CollectionChanged, this, &SimpleCalculator::SaveMemory);
    connect(&memoryNames, &ObservableStringList::CollectionChanged, this, &SimpleCalculator::SaveMemory);

    DoClearAll();
    Test(); // ends cleared
}

SimpleCalculator::~SimpleCalculator()
{
    delete log;
}

void SimpleCalculator::NotifyPropertyChanged(const QString& name)
{
    emit PropertyChanged(name);
}

// Derives the error opacity from the message: 0 when it is empty, 1 otherwise. The ErrorOpacity
// signal sent here enters this slot again and stops at the name check, so there is no loop.
void SimpleCalculator::OnOwnPropertyChanged(const QString& name)
{
    if (name != u"ErrorMessage")
        return;
    const double opacity = errorMessage.isEmpty() ? 0.0 : 1.0;
    if (opacity != errorOpacity) {
        errorOpacity = opacity;
        NotifyPropertyChanged(QStringLiteral("ErrorOpacity"));
    }
}

void SimpleCalculator::LogError(const QString& text)
{
    // The text goes in as an argument so that braces in a key tag cannot
    // disturb the log's formatting.
    log->WriteWithTime(QStringLiteral("{0}\r\n"), {text});
}

// ---------------------------------------------------------------- properties

void SimpleCalculator::SetPreferredDisplayRotation(double value)
{
    if (value == preferredDisplayRotation)
        return;
    preferredDisplayRotation = value;
    NotifyPropertyChanged(QStringLiteral("PreferredDisplayRotation"));
}

void SimpleCalculator::SetPrecisionOpacity(double value)
{
    if (value == precisionOpacity)
        return;
    precisionOpacity = value;
    NotifyPropertyChanged(QStringLiteral("PrecisionOpacity"));
}

void SimpleCalculator::SetSizeOpacity(double value)
{
    if (value == sizeOpacity)
        return;
    sizeOpacity = value;
    NotifyPropertyChanged(QStringLiteral("SizeOpacity"));
}

void SimpleCalculator::SetVisibleTrigUnits(TrigUnits value)
{
    if (value == visibleTrigUnits)
        return;
    visibleTrigUnits = value;
    NotifyPropertyChanged(QStringLiteral("VisibleTrigUnits"));
    // The text form is derived from the unit, so its listeners must be told as well.
    NotifyPropertyChanged(QStringLiteral("StringTrigUnits"));
}

QString SimpleCalculator::StringTrigUnits() const
{
    return visibleTrigUnits == TrigUnits::Radians ? QStringLiteral("Radians") : QStringLiteral("Degrees");
}

// Text other than the two unit names is ignored, and the unit stays as it was.
void SimpleCalculator::SetStringTrigUnits(const QString& value)
{
    if (value == u"Radians")
        SetVisibleTrigUnits(TrigUnits::Radians);
    else if (value == u"Degrees")
        SetVisibleTrigUnits(TrigUnits::Degrees);
}

void SimpleCalculator::SetErrorMessage(const QString& value)
{
    // QString compares null and empty as equal; the extra test makes a change from one to the
    // other count.
    if (value == errorMessage && value.isNull() == errorMessage.isNull())
        return;
    errorMessage = value;
    NotifyPropertyChanged(QStringLiteral("ErrorMessage"));
}

void SimpleCalculator::SetResultString(const QString& value)
{
    // Cleared even when the text stays the same. A caller that stores typed text has to set the
    // flag again afterwards, as DoNumericalButton and the ⌫ action do.
    resultStringIsTyped = false;
    if (value == resultString && value.isNull() == resultString.isNull())
        return;
    resultString = value;
    // The share text follows each changed display text, half-typed numbers included, and is set
    // before listeners are told.
    if (share) {
        share->SetShareString(value);
        share->SetShareTitle(QStringLiteral("Ruvududor calculated value"));
    }
    NotifyPropertyChanged(QStringLiteral("ResultString"));
}

void SimpleCalculator::SetResultDouble(double value)
{
    StoreResult(value);
}

// Stores a number and derives the shown text from it. The number is in place before the signal
// goes out, and D2S runs last, replacing whatever was typed with the formatted form.
void SimpleCalculator::StoreResult(double value)
{
    if (value != resultDouble || std::isnan(value) || std::isnan(resultDouble) || setResultDoubleRegardless) {
        setResultDoubleRegardless = true;
        resultDouble = value;
        NotifyPropertyChanged(QStringLiteral("ResultDouble"));
        D2S();
    }
}

// Changes the number format and rewrites the display; null is logged and refused. On a change to
// an integer base the stored number itself is cut to the word size: 70000 with size "2" becomes
// 4464, and going back to "std" does not restore it.
void SimpleCalculator::SetDisplaySpecifier(const QString& value)
{
    if (value.isNull()) {
        log->WriteWithTime(QStringLiteral("ERROR: SimpleCalculator: Set DisplaySpecifier: set is null\r\n"));
        return;
    }
    if (value == displaySpecifier)
        return;
    displaySpecifier = value;
    NotifyPropertyChanged(QStringLiteral("DisplaySpecifier"));
    NotifyPropertyChanged(QStringLiteral("DisplaySpecifierUI"));
    NotifyPropertyChanged(QStringLiteral("DisplayFormat"));
    if (ShouldConvertSize())
        StoreResult(double(ConvertSize(resultDouble)));
    // Still needed after StoreResult, which may skip an unchanged number and is not called at all
    // for the other formats.
    D2S();
}

void SimpleCalculator::SetDisplayPrecision(const QString& value)
{
    if (value == displayPrecision && value.isNull() == displayPrecision.isNull())
        return;
    displayPrecision = value;
    NotifyPropertyChanged(QStringLiteral("DisplayPrecision"));
    NotifyPropertyChanged(QStringLiteral("DisplayFormat"));
    D2S();
}

// In the integer bases a smaller size cuts the stored number, and a larger one chosen later does
// not bring the lost bits back.
void SimpleCalculator::SetDisplaySize(const QString& value)
{
    if (value == displaySize && value.isNull() == displaySize.isNull())
        return;
    displaySize = value;
    NotifyPropertyChanged(QStringLiteral("DisplaySize"));
    NotifyPropertyChanged(QStringLiteral("DisplaySizeUI"));
    NotifyPropertyChanged(QStringLiteral("DisplayFormat"));
    if (ShouldConvertSize())
        StoreResult(double(ConvertSize(resultDouble)));
    D2S();
}

// Joins specifier and precision into one format item, "{0:std4}" with the values the constructor
// sets.
QString SimpleCalculator::DisplayFormat() const
{
    return QStringLiteral("{0:") + displaySpecifier + displayPrecision + QStringLiteral("}");
}

QString SimpleCalculator::DisplaySpecifierUI() const
{
    static const QList<std::pair<QString, QString>> labels = {
        {"std", "Standard"}, {"eng", "Engineering"}, {"F", "Fixed"},    {"E", "Exponent"},
        {"N", "Natural"},    {"G", "Compact"},       {"P", "Percent"},  {"base2", "Binary"},
        {"base8", "Octal"},  {"base10", "Base10"},   {"base16", "Hex"},
    };
    // The comparison is exact and case-sensitive; a specifier outside the table shows as "?".
    for (const auto& [specifier, label] : labels)
        if (specifier == displaySpecifier)
            return label;
    return QStringLiteral("?");
}

QString SimpleCalculator::DisplaySizeUI() const
{
    if (displaySize == u"1")
        return QStringLiteral("BYTE");
    if (displaySize == u"2")
        return QStringLiteral("WORD");
    if (displaySize == u"4")
        return QStringLiteral("DWORD");
    return QStringLiteral("");
}

// Text that is no integer gives 0, which ConvertSize takes as "no mask" and the rotations answer
// with 0.
int SimpleCalculator::DisplaySizeInt() const
{
    bool ok = false;
    const int size = displaySize.trimmed().toInt(&ok);
    return ok ? size : 0;
}

// ---------------------------------------------------------------- display text

void SimpleCalculator::D2S()
{
    const QString& spec = displaySpecifier;
    // The integer bases skip WithoutSignOfZero because D2SBase writes finite values without a
    // sign.
    if (SpecifierBase(spec) != 0)
        SetResultString(D2SBase(resultDouble, spec));
    else if (spec == u"std")
        SetResultString(WithoutSignOfZero(DoubleToString(resultDouble)));
    else if (spec == u"eng")
        SetResultString(WithoutSignOfZero(DoubleToEngineering(resultDouble, displayPrecision)));
    else
        SetResultString(WithoutSignOfZero(
            NumberFormat::Format(resultDouble, QString(spec + displayPrecision), Culture::Current())));
}

QString SimpleCalculator::WithoutSignOfZero(const QString& text)
{
    // A value too small for the last shown decimal shows as zero, and zero
    // has no sign: "-0.00" reads as a wrong result.
    const QString& minus = Culture::Current().NegativeSign;
    if (minus.isEmpty() || !text.startsWith(minus))
        return text;
    // The first non-zero digit decides: "-0.05" keeps its sign, while "-0.00" runs through to the
    // end and becomes "0.00".
    bool anyDigit = false;
    for (const QChar c : text) {
        if (!c.isDigit())
            continue;
        if (c.digitValue() != 0)
            return text;
        anyDigit = true;
    }
    return anyDigit ? text.mid(minus.size()) : text; // "-∞" keeps its sign
}

// Writes the "std" form: at most displayPrecision decimals, or exponent form when the text is
// longer than 12 characters or would hide leading digits. At precision 4, 3.14159 gives "3.1416",
// while 1234567890123 with its 13 digits is formatted with "E4".
QString SimpleCalculator::DoubleToString(double d)
{
    bool ok = false;
    int p = displayPrecision.trimmed().toInt(&ok);
    if (!ok || p < 0)
        p = 4; // a stored precision that is no digit text must not break the display
    // Bounds both the number of # marks in the pattern and the digits asked of the E format.
    p = std::min(p, 99);
    const Culture culture = Culture::Current();
    QString text =
        NumberFormat::Format(d, QString(QStringLiteral("###################0.") + QString(p, u'#')), culture);
    if (text.size() > 12 || LosesLeadingDigits(d, p))
        text = NumberFormat::Format(d, QString(QStringLiteral("E") + QString::number(p)), culture);
    if (!culture.NumberDecimalSeparator.isEmpty() && text.endsWith(culture.NumberDecimalSeparator))
        text.chop(culture.NumberDecimalSeparator.size());
    return text;
}

// Writes a mantissa and an exponent that is a multiple of 3. For 12500 at precision 2, log10 is
// about 4.1, so e is 3, m is 12.5 and the text is "12.50e3"; 0.00025 gives "250.00e-6".
QString SimpleCalculator::DoubleToEngineering(double value, const QString& displayPrecision)
{
    const Culture culture = Culture::Current();
    const QString fixed = QStringLiteral("F") + displayPrecision;
    // These values have no usable logarithm, so they take the plain fixed format.
    if (std::isnan(value) || std::isinf(value) || value == 0.0)
        return NumberFormat::Format(value, fixed, culture);
    const bool negative = value < 0.0;
    const double v = std::fabs(value);
    int e = int(std::floor(std::log10(v) / 3.0) * 3.0);
    double m;
    // A power of ten above 308 overflows to infinity, so for tiny values the scaling is split into
    // two factors.
    if (-e > 300)
        m = v * std::pow(10.0, 300) * std::pow(10.0, double(-e - 300));
    else
        m = v * std::pow(10.0, double(-e));
    // log10 is rounded and can put e one step too low near a power of 1000; this brings m back
    // below 1000.
    if (m >= 1000.0) {
        m /= 1000.0;
        e += 3;
    }
    // Rounding to the shown decimals can carry into a fourth integer digit
    // (999.99999 as "1000.0000"): normalise after it.
    if (NumberFormat::TryParseDouble(NumberFormat::Format(m, fixed, Culture::Invariant()), Culture::Invariant())
            .value_or(0.0) >= 1000.0) {
        // The unrounded m is scaled: 999.9996 at two decimals becomes 0.9999996 with e raised from
        // 0 to 3, and shows as "1.00e3".
        m /= 1000.0;
        e += 3;
    }
    QString text = NumberFormat::Format(m, fixed, culture);
    // An exponent of 0 is left out, so 12.5 shows without an e part.
    if (e != 0)
        text += QChar(u'e') + NumberFormat::FormatInteger(e, u"", culture);
    if (negative)
        text = QChar(u'-') + text;
    return text;
}

// ---------------------------------------------------------------- key commands

void SimpleCalculator::DoButton(const QString& sequence)
{
    // For example, "n5|p+|n3|f=" enters 5, sets it aside with +, enters 3 and stores 8. As |
    // separates the pieces, it cannot be part of an argument.
    const QStringList pieces = sequence.split(u'|');
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QChar letter = piece.at(0);
        // Skipped before the counter below is touched, so a # piece between two operators does not
        // break their run.
        if (letter == u'#')
            continue;
        const QString arg = piece.mid(1);
        // Counts operator pieces in a row; DoPartialButton needs this to tell a sign from a
        // subtraction.
        if (letter == u'p')
            ++nPartialInARow;
        else
            nPartialInARow = 0;
        switch (letter.unicode()) {
        case u'a':
            DoAction(arg);
            break;
        case u'b':
            if (CalculatorConnection)
                CalculatorConnection->DoRunButtonProgramAsync(arg);
            break;
        case u'c':
            DoConstant(arg);
            break;
        case u'f':
            DoFinalButton(arg);
            break;
        case u'n':
            DoNumericalButton(arg);
            break;
        case u'o':
            DoMonoOp(arg);
            break;
        case u'p':
            DoPartialButton(arg);
            break;
        default:
            LogError(QStringLiteral("ERROR: Button: unknown command ") + arg);
            break;
        }
    }
}

// Keeps the latest 20 records and drops the oldest. The handlers mark the kind of key: digits and
// constants are plain, operators stand in (), one-operand keys in [], and final keys follow an =.
void SimpleCalculator::AddKeyRecord(const QString& record)
{
    storedKeyPressData.append(record);
    while (storedKeyPressData.size() > 20)
        storedKeyPressData.removeFirst();
}

QString SimpleCalculator::GetDebugKeyString() const
{
    return storedKeyPressData.join(u' ');
}

void SimpleCalculator::ClearDebugKeyString()
{
    storedKeyPressData.clear();
}

std::optional<double> SimpleCalculator::ParseEntry(const QString& text, bool typed) const
{
    // The integer bases have no sign, point or culture, so typed plays no part here.
    if (const int base = SpecifierBase(displaySpecifier)) {
        if (auto v = ParseUnsignedInBase(text, base))
            return double(*v);
        return std::nullopt;
    }
    // A typed number reads with the invariant culture; a text the display
    // formatted (a constant, a negated value) reads in the user's culture.
    return ParsePendingNumber(text, typed ? Culture::Invariant() : Culture::Current());
}

// Adds one key to the number being entered, or starts a new number when the last step was no
// entry. The new text is parsed before it is shown; if it does not read as a number, the shown
// text and lastAction stay as they were.
void SimpleCalculator::DoNumericalButton(const QString& value)
{
    AddKeyRecord(value);
    SetErrorMessage(QStringLiteral(""));
    const QString arg = value == u"EE" ? QStringLiteral("E") : value;
    QString newText = resultString + arg;
    bool typed = resultStringIsTyped || resultString.isEmpty();
    // No entry is in progress: the old text is dropped and a pending minus goes in front. After 5,
    // * and -, the key 3 gives "-3".
    if (lastAction != Actions::Numerical) {
        StoreSilently(0.0);
        newText = arg;
        typed = true;
        if (mustNegate && !arg.startsWith(u'-'))
            newText = QChar(u'-') + arg;
    }
    mustNegate = false;
    const std::optional<double> parsed = ParseEntry(newText, typed);
    if (!parsed) {
        SetErrorMessage(QStringLiteral("Invalid input"));
        return;
    }
    // A number the word cannot hold shows at once as the value it keeps.
    const double kept = CutIfBase(*parsed);
    // In base16 with size "2", one more F after FFFF makes 1048575, which is cut to 65535 and
    // shows as FFFF again.
    if (ShouldConvertSize() && kept != *parsed)
        newText = D2SBase(kept, displaySpecifier);
    SetResultString(newText);
    // Has to follow SetResultString, which clears the flag.
    resultStringIsTyped = typed;
    StoreSilently(kept);
    lastAction = Actions::Numerical;
}

// Sets an operator aside together with its left operand. Operations run from left to right without
// precedence: 2 + 3 * 4 stores 5 at the * and ends at 20. A minus may instead be the sign of an
// exponent or of the next number.
void SimpleCalculator::DoPartialButton(const QString& value)
{
    AddKeyRecord(QChar(u'(') + value + QChar(u')'));
    // In the integer bases "E" is a digit, not an exponent waiting for its sign.
    if (value == u"-" && resultString.endsWith(u'E') && !ShouldConvertSize()) {
        // After "1E" the minus belongs to the number and makes "1E-"; no subtraction is set up.
        DoNumericalButton(QStringLiteral("-"));
        return;
    }
    SetErrorMessage(QStringLiteral(""));
    // A minus straight after another operator flips the sign of the coming number: 5 * - 3 gives
    // -15, and a further minus flips it back.
    if (value == u"-" && nPartialInARow > 1) {
        mustNegate = !mustNegate;
        lastAction = Actions::Partial;
        return;
    }
    // Right after a clear or an opening parenthesis a minus is a sign, not a subtraction from 0.
    if (value == u"-" && lastAction == Actions::None) {
        mustNegate = true;
        lastAction = Actions::Partial;
        return;
    }
    // Settles the waiting operation first; its result becomes the left operand of the new one.
    if (!partialAction.isEmpty())
        StoreResult(DoNumericalButtonEnd(false));
    partialResults = resultDouble;
    partialAction = value;
    lastAction = Actions::Partial;
}

// Applies the waiting operator to x, the left operand, and y, the shown number. The result is
// returned, not stored: callers pass it to StoreResult.
double SimpleCalculator::DoNumericalButtonEnd(bool potentialChain)
{
    SetErrorMessage(QStringLiteral(""));
    double y = resultDouble;
    double x = partialResults;
    if (lastAction == Actions::Numerical) {
        // Keeps the right operand for a repeated =; after 5 + 3 = this is 3.
        partialResults = y;
    } else if (potentialChain && lastAction == Actions::Final) {
        // On a repeated = the last result becomes the left side and the kept operand the right:
        // after 5 + 3 = the next = computes 8 + 3.
        x = resultDouble;
        y = partialResults;
    }

    double result = 0.0;
    // A reference, so partialAction may be cleared only after the chain below has read it.
    const QString& op = partialAction;
    // mod rounds the quotient down, so -7 mod 3 is 2. Shift counts keep their low five bits, since
    // shifting a 32-bit value by 32 or more is undefined; 33 shifts by 1. Without an operator y
    // passes through, and an unknown one gives 0 and a log entry.
    if (op == u"+")
        result = x + y;
    else if (op == u"-")
        result = x - y;
    else if (op == u"*")
        result = x * y;
    else if (op == u"/")
        result = x / y;
    else if (op == u"x**y")
        result = std::pow(x, y);
    else if (op == u"y√x")
        result = RealRoot(x, y);
    else if (op == u"mod")
        result = x - std::floor(x / y) * y;
    else if (op == u"and")
        result = double(AsInteger(x) & AsInteger(y));
    else if (op == u"or")
        result = double(AsInteger(x) | AsInteger(y));
    else if (op == u"xor")
        result = double(AsInteger(x) ^ AsInteger(y));
    else if (op == u"shiftleft")
        result = double(quint32(AsInteger(x) << (AsInteger(y) & 31u)));
    else if (op == u"shiftright")
        result = double(AsInteger(x) >> (AsInteger(y) & 31u));
    else if (op == u"rotleft")
        result = double(RotateLeft(AsInteger(x), AsInteger(y), DisplaySizeInt()));
    else if (op == u"rotright")
        result = double(RotateRight(AsInteger(x), AsInteger(y), DisplaySizeInt()));
    else if (op.isEmpty())
        result = y;
    else
        LogError(QStringLiteral("ERROR: Partial: unknown command ") + op);

    // Remembered for a later = that comes without a new operator.
    savedPartialAction = partialAction;
    partialAction.clear();
    return CutIfBase(result);
}

void SimpleCalculator::DoFinalButton(const QString& value)
{
    AddKeyRecord(QChar(u'=') + value);
    SetErrorMessage(QStringLiteral(""));
    if (value == u"ClearAll") {
        DoClearAll();
    } else if (value == u"=") {
        // A second = finds no waiting operator and repeats the last one.
        if (partialAction.isEmpty())
            partialAction = savedPartialAction;
        // Forces the store even for an equal number, so that typed text such as "5." gives way to
        // its formatted form.
        setResultDoubleRegardless = true;
        StoreResult(DoNumericalButtonEnd(true));
    } else {
        LogError(QStringLiteral("ERROR: Final: unknown command ") + value);
    }
    // Tells the next = that the shown number is a result, which makes DoNumericalButtonEnd
    // exchange the operands.
    lastAction = Actions::Final;
}

// Saves the outer calculation and starts an empty inner one. For 2 * ( the record holds "*" and 2.
// As lastAction is None afterwards, a minus right after the parenthesis is read as a sign.
void SimpleCalculator::PushParenData()
{
    parenDataList.append(ParenData{partialAction, partialResults, savedPartialAction, mustNegate});
    partialResults = 0.0;
    partialAction.clear();
    savedPartialAction.clear();
    mustNegate = false;
    SetResultString(QStringLiteral(""));
    StoreSilently(0.0);
    lastAction = Actions::None;
}

// Closes the innermost level. In 2 * (3 + 4) it stores 7 and brings back "*" and 2, so the next =
// gives 14. A ) without an open level does nothing.
void SimpleCalculator::PopParenData()
{
    if (parenDataList.isEmpty())
        return;
    // Must come before the restore, because it still needs the inner operator and left operand.
    if (!partialAction.isEmpty())
        StoreResult(DoNumericalButtonEnd(false));
    const ParenData data = parenDataList.takeLast();
    partialAction = data.PushedPartialAction;
    partialResults = data.PushedPartialResults;
    savedPartialAction = data.PushedSavedPartialAction;
    mustNegate = data.PushedMustNegate;
    // A minus before the parenthesis applies to the whole inner result: -(3 + 4) gives -7.
    if (mustNegate) {
        StoreResult(-resultDouble);
        mustNegate = false;
    }
}

// Drops the whole calculation, open parentheses included. Memory cells, display format and angle
// unit stay.
void SimpleCalculator::DoClearAll()
{
    mustNegate = false; // a minus typed before clearing is cleared with the rest
    nPartialInARow = 0;
    partialResults = 0.0;
    partialAction.clear();
    savedPartialAction.clear();
    SetResultString(QStringLiteral("0"));
    StoreResult(0.0);
    lastAction = Actions::None;
    parenDataList.clear();
}

// Clears the shown number only. A waiting operator and its left operand stay, so after 5 + 3 the 3
// can be typed anew.
void SimpleCalculator::DoClearX()
{
    StoreSilently(0.0);
    SetResultString(QStringLiteral(""));
}

// Apart from a clear and an opening parenthesis, these actions leave lastAction alone, so a digit
// typed after M+ still extends the entry.
void SimpleCalculator::DoAction(const QString& value)
{
    SetErrorMessage(QStringLiteral(""));
    if (value == u"C" || value == u"ClearAll") {
        DoClearAll();
    } else if (value == u"ClearX") {
        DoClearX();
    } else if (value == u"⌫") {
        if (!resultString.isEmpty()) {
            // Saved because SetResultString clears it; otherwise a typed "1.25" would next be read
            // in the user's culture, which may use a comma.
            const bool typed = resultStringIsTyped;
            QString rest = resultString;
            rest.chop(1);
            SetResultString(rest);
            resultStringIsTyped = typed;
            // A rest that does not read as a number changes the text only.
            if (auto v = ParseEntry(rest, typed))
                StoreSilently(CutIfBase(*v));
        }
    } else if (value == u"(") {
        PushParenData();
    } else if (value == u")") {
        PopParenData();
    } else if (value == u"M+" || value == u"M-") {
        // The M keys work on cell 0, where empty or unreadable text counts as 0. Replace emits the
        // list's signal, and that leads to SaveMemory.
        const double cell = ParseInCulture(memory.at(0)).value_or(0.0);
        const double sum = value == u"M+" ? cell + resultDouble : cell - resultDouble;
        memory.Replace(0, ToR(sum));
    } else if (value == u"→M") {
        memory.Replace(0, ToR(resultDouble));
    } else if (value == u"degrees") {
        SetVisibleTrigUnits(TrigUnits::Degrees);
    } else if (value == u"radians") {
        SetVisibleTrigUnits(TrigUnits::Radians);
    } else if (value == u"☟") {
        SetPreferredDisplayRotation(180.0);
    } else if (value == u"☝") {
        SetPreferredDisplayRotation(0.0);
    } else {
        LogError(QStringLiteral("ERROR: Action: unknown command ") + value);
    }
}

// Brings in a fixed, random or recalled value. An unknown name is logged and gives 0.
void SimpleCalculator::DoConstant(const QString& value)
{
    AddKeyRecord(value);
    SetErrorMessage(QStringLiteral(""));
    double v = 0.0;
    if (value == u"π")
        v = PI;
    else if (value == u"e")
        v = 2.718281828459045;
    else if (value == u"c")
        v = 299792458.0;
    else if (value == u"gₙ")
        v = 9.80665;
    else if (value == u"Nₐ")
        v = 6.02214076e23;
    else if (value == u"R")
        v = 8.3144621;
    else if (value == u"∞")
        v = std::numeric_limits<double>::infinity();
    else if (value == u"-∞")
        v = -std::numeric_limits<double>::infinity();
    else if (value == u"NaN")
        v = std::numeric_limits<double>::quiet_NaN();
    else if (value == u"RandDouble")
        v = std::uniform_real_distribution<double>(0.0, 1.0)(r);
    else if (value == u"M→")
        v = ParseInCulture(memory.at(0)).value_or(0.0);
    else
        LogError(QStringLiteral("ERROR: Constant: unknown constant ") + value);
    // The value counts as an entry: in 2 * π it is the right operand, and a digit typed next is
    // appended to its shown text.
    lastAction = Actions::Numerical;
    StoreResult(v);
}

void SimpleCalculator::DoMonoOp(const QString& value)
{
    // Each key's operation on the shown value x; an operation sets the
    // message line itself when x is outside its range.
    using Op = double (*)(SimpleCalculator & c, double x);
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Built once, on the first call. The lambdas capture nothing, so they convert to plain
    // function pointers and reach the calculator through c. frac and remainder measure from the
    // floor, so -1.25 gives 0.75.
    static const QHash<QString, Op> ops{
        {QStringLiteral("±"), [](SimpleCalculator&, double x) { return -x; }},
        {QStringLiteral("%"),
         [](SimpleCalculator& c, double x) {
             // With an operator waiting, the percentage is taken of the left operand: in 200 + 10
             // % the 10 becomes 20, and = then gives 220.
             return c.partialAction.isEmpty() ? x / 100.0 : x / 100.0 * c.partialResults;
         }},
        {QStringLiteral("1/x"), [](SimpleCalculator&, double x) { return 1.0 / x; }},
        {QStringLiteral("x**2"), [](SimpleCalculator&, double x) { return x * x; }},
        {QStringLiteral("x**3"), [](SimpleCalculator&, double x) { return x * x * x; }},
        {QStringLiteral("√"), [](SimpleCalculator& c, double x) { return c.NotBelowZero(x) ? std::sqrt(x) : NaN; }},
        {QStringLiteral("3√"), [](SimpleCalculator&, double x) { return std::cbrt(x); }},
        {QStringLiteral("x!"),
         [](SimpleCalculator& c, double x) {
             if (!c.NotBelowZero(x))
                 return NaN;
             // 0! is 1, like every other value below 1 that is not negative.
             double result = 1.0;
             // 171! already exceeds a double and becomes infinity, so stopping at 200 changes no
             // result and lets an infinite x end. A fraction is ignored: 5.5 gives 120.
             const double limit = std::min(x, 200.0);
             for (int n = 1; n <= limit; ++n)
                 result *= n;
             return result;
         }},
        {QStringLiteral("abs"), [](SimpleCalculator&, double x) { return std::fabs(x); }},
        {QStringLiteral("floor"), [](SimpleCalculator&, double x) { return std::floor(x); }},
        {QStringLiteral("ceil"), [](SimpleCalculator&, double x) { return std::ceil(x); }},
        {QStringLiteral("integer"), [](SimpleCalculator&, double x) { return std::trunc(x); }},
        // Halves go to the even neighbour.
        {QStringLiteral("round"), [](SimpleCalculator&, double x) { return std::nearbyint(x); }},
        {QStringLiteral("frac"), [](SimpleCalculator&, double x) { return x - std::floor(x); }},
        {QStringLiteral("remainder"), [](SimpleCalculator&, double x) { return x - std::floor(x); }},
        {QStringLiteral("log10"),
         [](SimpleCalculator& c, double x) {
             // Sets the message only; log10 still runs and gives -infinity for 0 and NaN below it.
             c.AboveZero(x);
             return std::log10(x);
         }},
        {QStringLiteral("logE"),
         [](SimpleCalculator& c, double x) {
             c.AboveZero(x);
             return std::log(x);
         }},
        {QStringLiteral("log2"),
         [](SimpleCalculator& c, double x) {
             c.AboveZero(x);
             return std::log10(x) / std::log10(2.0);
         }},
        {QStringLiteral("alog10"), [](SimpleCalculator&, double x) { return std::pow(10.0, x); }},
        {QStringLiteral("alog2"), [](SimpleCalculator&, double x) { return std::pow(2.0, x); }},
        {QStringLiteral("alogE"), [](SimpleCalculator&, double x) { return std::exp(x); }},
        {QStringLiteral("sin"), [](SimpleCalculator& c, double x) { return std::sin(c.AsRadians(x)); }},
        {QStringLiteral("cos"), [](SimpleCalculator& c, double x) { return std::cos(c.AsRadians(x)); }},
        {QStringLiteral("tan"), [](SimpleCalculator& c, double x) { return std::tan(c.AsRadians(x)); }},
        {QStringLiteral("asin"),
         [](SimpleCalculator& c, double x) {
             // Outside the range the message is set, and asin itself then returns NaN.
             c.WithinOne(x);
             return c.AsVisibleAngle(std::asin(x));
         }},
        {QStringLiteral("acos"),
         [](SimpleCalculator& c, double x) {
             c.WithinOne(x);
             return c.AsVisibleAngle(std::acos(x));
         }},
        {QStringLiteral("atan"), [](SimpleCalculator& c, double x) { return c.AsVisibleAngle(std::atan(x)); }},
        {QStringLiteral("d→r"),
         [](SimpleCalculator&, double x) { return x / Numbrook::Conversions::DEGREES_PER_RADIAN; }},
        {QStringLiteral("r→d"),
         [](SimpleCalculator&, double x) { return x * Numbrook::Conversions::DEGREES_PER_RADIAN; }},
        {QStringLiteral("RandN"),
         [](SimpleCalculator& c, double x) {
             // Also catches -infinity, which leaves only +infinity for the next test.
             if (x < 1.0) {
                 c.SetErrorMessage(QStringLiteral("Can't do that with < 1"));
                 return NaN;
             }
             // Tested before the upper limit, which infinity exceeds too, so that it gets its own
             // message.
             if (std::isinf(x)) {
                 c.SetErrorMessage(QStringLiteral("Can't do that with Infinity"));
                 return x;
             }
             if (x > 2147483647.0) {
                 c.SetErrorMessage(QStringLiteral("Can't do that with a value > 2147483647"));
                 return 0.0;
             }
             // The fraction is dropped: 6.9 draws a whole number from 1 to 6, both included.
             const qint64 top = SaturateTo<qint64>(x);
             return double(std::uniform_int_distribution<qint64>(1, top)(c.r));
         }},
        {QStringLiteral("not"), [](SimpleCalculator& c, double x) { return double(quint32(~c.AsInteger(x))); }},
        {QStringLiteral("comp2"), [](SimpleCalculator& c, double x) { return double(comp2(c.AsInteger(x))); }},
        {QStringLiteral("swab"),
         [](SimpleCalculator& c, double x) { return double(swab(c.AsInteger(x), c.DisplaySizeInt())); }},
        {QStringLiteral("b#"),
         [](SimpleCalculator& c, double x) { return double(BitCount(c.AsInteger(x), c.DisplaySizeBitsInt())); }},
    };

    AddKeyRecord(QChar(u'[') + value + QChar(u']'));
    SetErrorMessage(QStringLiteral(""));
    const double x = resultDouble;
    double result = 0.0;
    bool negated = false;
    // NaN is refused for every key here, so the operations in the table need no test for it.
    if (std::isnan(x)) {
        SetErrorMessage(QStringLiteral("Can't do that with a NaN"));
        result = x;
    } else if (const Op op = ops.value(value)) {
        result = op(*this, x);
        negated = value == u"±";
    } else {
        // The table gave a null pointer for this key; the result stays 0 and is still stored
        // below.
        LogError(QStringLiteral("ERROR: MonoOp: unknown command ") + value);
    }

    // A sign change keeps the entry open: 5, ±, 3 gives -53. After the other operations the next
    // digit starts a new number.
    if (!negated)
        lastAction = Actions::MonoOp;
    // In the integer bases this also turns a negative result into two's complement: ± on 5 with
    // size "2" gives 65531.
    StoreResult(CutIfBase(result));
}

// Sets the message and returns false for a negative x, so that the caller answers NaN without
// calculating. Negative zero passes.
bool SimpleCalculator::NotBelowZero(double x)
{
    if (x >= 0.0)
        return true;
    SetErrorMessage(QStringLiteral("Can't do that with < 0"));
    return false;
}

// Returns nothing, unlike NotBelowZero: the caller goes on, and the logarithm's own result stands.
void SimpleCalculator::AboveZero(double x)
{
    if (x <= 0.0)
        SetErrorMessage(QStringLiteral("Value must be > 0"));
}

// Both limits are valid input for asin and acos.
void SimpleCalculator::WithinOne(double x)
{
    if (x < -1.0 || x > 1.0)
        SetErrorMessage(QStringLiteral("Value must be between -1 and 1"));
}

// ---------------------------------------------------------------- angles

double SimpleCalculator::AsRadians(double value) const
{
    // 180 degrees become π; with radians visible the value passes through.
    return visibleTrigUnits == TrigUnits::Degrees ? value * PI / 180.0 : value;
}

// The inverse of AsRadians, for the results of asin, acos and atan.
double SimpleCalculator::AsVisibleAngle(double radians) const
{
    return visibleTrigUnits == TrigUnits::Degrees ? radians * 180.0 / PI : radians;
}

// ---------------------------------------------------------------- memory cells

void SimpleCalculator::SaveMemory()
{
    // Runs on each change signal of the cells and their names. While no saver is set, the change
    // is not passed on.
    if (doSaveMemoryObject)
        doSaveMemoryObject->SaveMemory();
}

// Called by the writing methods before they touch a cell; a wrong index throws.
void SimpleCalculator::CheckMemoryIndex(int index)
{
    if (index < 0 || index >= NMemory)
        throw std::out_of_range("SimpleCalculator: memory index " + std::to_string(index) + " is outside 0 to " +
                                std::to_string(NMemory - 1));
}

// The match is exact; of two cells with the same name the lower index wins, and -1 means that none
// has it.
int SimpleCalculator::MemoryNameIndex(const QString& name) const
{
    for (int i = 0; i < memoryNames.Count(); ++i)
        if (memoryNames.at(i) == name)
            return i;
    return -1;
}

// Does not throw for a wrong index, unlike MemorySet, but gives defaultValue. An existing empty
// cell gives its empty text, not the default.
QString SimpleCalculator::GetMemoryAt(int index, const QString& defaultValue) const
{
    if (index >= 0 && index < NMemory && index < memory.Count())
        return memory.at(index);
    return defaultValue;
}

// Stores the text unchecked, even when it is no number.
QString SimpleCalculator::MemorySet(int memoryIndex, const QString& value)
{
    CheckMemoryIndex(memoryIndex);
    memory.Replace(memoryIndex, value);
    return value;
}

QString SimpleCalculator::MemorySet(int memoryIndex, double value)
{
    CheckMemoryIndex(memoryIndex);
    const QString text = ToR(value);
    memory.Replace(memoryIndex, text);
    return text;
}

// Adds to a cell and returns its new text. An empty cell counts as 0. Text that is no number stays
// in place and "" is returned, whereas M+ would overwrite it.
QString SimpleCalculator::MemoryIncrement(int memoryIndex, double increment)
{
    CheckMemoryIndex(memoryIndex);
    QString cell = memory.at(memoryIndex);
    if (cell.isEmpty())
        cell = QStringLiteral("0");
    const std::optional<double> v = ParseInCulture(cell);
    if (!v)
        return QStringLiteral("");
    const QString text = ToR(*v + increment);
    memory.Replace(memoryIndex, text);
    return text;
}

// "memory3" gives 3, and "memory" alone gives -1. The range is not checked here, so "memory99"
// gives 99.
int SimpleCalculator::MemoryIndex(const QString& tag)
{
    if (!tag.startsWith(u"memory"))
        return -1;
    bool ok = false;
    const int index = tag.mid(6).toInt(&ok);
    return ok ? index : -1;
}

// ---------------------------------------------------------------- programmer mode

bool SimpleCalculator::ShouldConvertSize() const
{
    // "base10" is included, so unlike "std" it works with whole numbers of the chosen word size.
    return displaySpecifier.startsWith(u"base");
}

// Truncates the value and keeps the low bits of the word. Negative numbers come out in two's
// complement: -1 at two bytes is 65535. NaN becomes 0.
qint64 SimpleCalculator::ConvertSize(double value) const
{
    const qint64 v = SaturateTo<qint64>(value);
    switch (DisplaySizeInt()) {
    case 1:
        return v & 0xFF;
    case 2:
        return v & 0xFFFF;
    case 4:
        return v & 0xFFFFFFFFll;
    default:
        // Without a known size the value is only made whole and limited to 64 bits.
        return v;
    }
}

double SimpleCalculator::CutIfBase(double value) const
{
    return ShouldConvertSize() ? double(ConvertSize(value)) : value;
}

// Negative values go through the signed type to keep their two's complement bits: -1 becomes
// 4294967295, where a direct conversion would clamp it to 0.
quint32 SimpleCalculator::AsInteger(double rval)
{
    if (rval < 0.0)
        return quint32(SaturateTo<qint32>(rval));
    return SaturateTo<quint32>(rval);
}

namespace {
// Shifting a 32-bit value by 32 is undefined, so the full mask is a case of its own; 8 bits give
// 255.
quint32 WidthMask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
}
// 0 means that the size has no word width, and the rotations then return 0.
int BytesToBits(int nbytes)
{
    switch (nbytes) {
    case 1:
        return 8;
    case 2:
        return 16;
    case 4:
        return 32;
    default:
        return 0;
    }
}
} // namespace

// Rotates within the word after dropping the bits above it. 0x8001 by 1 at two bytes: the shifted
// part is 0x0002, the bit that fell out returns as 0x0001, and the result is 0x0003.
quint32 SimpleCalculator::RotateLeft(quint32 value, quint32 count, int nbytes)
{
    const int w = BytesToBits(nbytes);
    if (w == 0)
        return 0;
    const quint32 mask = WidthMask(w);
    const quint32 v = value & mask;
    // A full turn changes nothing, so 17 steps in a 16-bit word equal 1.
    count %= quint32(w);
    // Leaves early because the right shift below would otherwise be by the full width, which is
    // undefined at 32 bits.
    if (count == 0)
        return v;
    return ((v << count) & mask) | (v >> (quint32(w) - count));
}

// Mirrors RotateLeft: 0x8001 by 1 at two bytes gives 0x4000 plus the returning bit 0x8000, so
// 0xC000.
quint32 SimpleCalculator::RotateRight(quint32 value, quint32 count, int nbytes)
{
    const int w = BytesToBits(nbytes);
    if (w == 0)
        return 0;
    const quint32 mask = WidthMask(w);
    const quint32 v = value & mask;
    count %= quint32(w);
    // As in RotateLeft, a count of 0 would lead to a shift by the full width.
    if (count == 0)
        return v;
    return (v >> count) | ((v << (quint32(w) - count)) & mask);
}

// The cast to quint32 and the third argument select the general version; 0x81 by 1 gives 0x03.
quint8 SimpleCalculator::RotateLeft(quint8 value, quint32 count)
{
    return quint8(RotateLeft(quint32(value), count, 1));
}

// 0x81 by 1 gives 0xC0.
quint8 SimpleCalculator::RotateRight(quint8 value, quint32 count)
{
    return quint8(RotateRight(quint32(value), count, 1));
}

// 0x8001 by 4 gives 0x0018.
quint16 SimpleCalculator::RotateLeft(quint16 value, quint32 count)
{
    return quint16(RotateLeft(quint32(value), count, 2));
}

// 0x8001 by 4 gives 0x1800.
quint16 SimpleCalculator::RotateRight(quint16 value, quint32 count)
{
    return quint16(RotateRight(quint32(value), count, 2));
}

// Counts the one bits within the word. Higher bits are masked off first, so -1, held as 32 ones,
// counts 16 in a 16-bit word.
int SimpleCalculator::BitCount(quint32 value, int nbits)
{
    if (nbits <= 0)
        return 0;
    return std::popcount(value & WidthMask(nbits));
}

// Reverses the byte order of the word. 0x12345678 becomes 0x12347856 at two bytes, where the upper
// half stays, and 0x78563412 at four. Other sizes return the value unchanged.
quint32 SimpleCalculator::swab(quint32 value, int NBytes)
{
    switch (NBytes) {
    case 2:
        return (value & 0xFFFF0000u) | ((value & 0xFFu) << 8) | ((value >> 8) & 0xFFu);
    case 4:
        return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
    default:
        return value;
    }
}

// Exchanges two bytes in place; both indices are checked before either byte is touched.
void SimpleCalculator::swab(QByteArray& bytes, int index1, int index2)
{
    if (index1 < 0 || index2 < 0 || index1 >= bytes.size() || index2 >= bytes.size())
        throw std::out_of_range("SimpleCalculator::swab: index outside the byte array");
    std::swap(bytes[index1], bytes[index2]);
}

// Unsigned subtraction wraps, so 1 gives 4294967295 and 0 stays 0.
quint32 SimpleCalculator::comp2(quint32 value)
{
    return 0u - value;
}

// The cast keeps the low byte: 1 gives 255.
quint8 SimpleCalculator::comp2(quint8 value)
{
    return quint8(0u - value);
}

quint16 SimpleCalculator::comp2(quint16 value)
{
    return quint16(0u - value);
}

// Negates within the given width, so 1 gives 255, 65535 or 4294967295. An unknown width gives 0,
// unlike swab, which returns the value.
quint32 SimpleCalculator::comp2(quint32 value, int NBytes)
{
    switch (NBytes) {
    case 1:
        return (0u - value) & 0xFFu;
    case 2:
        return (0u - value) & 0xFFFFu;
    case 4:
        return 0u - value;
    default:
        return 0;
    }
}

// Bits that one digit takes: one in binary, three in octal, and four for the rest, base 16
// included.
int SimpleCalculator::baseToNBits(int displayBase)
{
    switch (displayBase) {
    case 2:
        return 1;
    case 8:
        return 3;
    default:
        return 4;
    }
}

// Mask for one digit. It must match baseToNBits: 1, 3 and 4 bits give 1, 7 and 15.
int SimpleCalculator::baseToMask(int displayBase)
{
    switch (displayBase) {
    case 2:
        return 1;
    case 8:
        return 7;
    default:
        return 15;
    }
}

QString SimpleCalculator::D2SBase(double input, const QString& displayBase)
{
    // Only a constant (or a recalled cell) brings a value outside the word:
    // NaN and the infinities keep their symbols, a finite value shows its
    // lowest 32 bits, as the next operation would cut it.
    if (std::isnan(input) || std::isinf(input))
        return NumberFormat::Format(input, u"R", Culture::Current());
    // Going through a signed 64-bit number keeps the two's complement bits of a negative value: -1
    // shows as FFFFFFFF in base16.
    const quint32 n0 = quint32(quint64(SaturateTo<qint64>(input)) & 0xFFFFFFFFull);
    const int base = SpecifierBase(displayBase);
    // An unknown specifier gives base 0, which QString::number does not accept, so it is written
    // in decimal.
    if (base == 10 || base == 0)
        return QString::number(n0);
    return QString::number(n0, base).toUpper();
}

} // namespace Ruvududor
