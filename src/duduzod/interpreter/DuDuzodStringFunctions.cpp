/*
 * Implements the text functions a program can call, such as LEFT, MID and POS. All but CHR, which
 * takes any number of arguments, check the count first. Arguments are then evaluated in order
 * through ArgValue, positions counted from 1 become QString offsets from 0, and the result goes
 * into r. Each function returns true even after a wrong count or a refused value, so the outcome
 * shows only in r and on the console.
 */
#include "duduzod/interpreter/CultureText.h"
#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValue.h"

#include <cmath>
#include <limits>

namespace DuDuzod {

namespace {
// Evaluates the expression on every call, so a function must fetch an argument once and keep it,
// or its side effects run twice. An index past the end or a null entry gives a default QvValue.
QvValue ArgValue(QvRunContext& c, const QvArgList& a, qsizetype i)
{
    if (i >= a.size() || !a.at(i))
        return QvValue();
    return a.at(i)->EvalAsync(c);
}

QString Text(QvRunContext& c, const QvArgList& a, qsizetype i)
{
    return ArgValue(c, a, i).AsString();
}
qint64 Int(QvRunContext& c, const QvArgList& a, qsizetype i)
{
    return ArgValue(c, a, i).AsInt();
}

// The count guard every text function has of its own.
bool CountIs(QvRunContext& c, const QvArgList& a, QvValue& r, qsizetype min, qsizetype max, const char* message)
{
    // Cleared before the test, so a wrong count leaves no earlier result in r.
    r.SetNoValue();
    if (a.size() >= min && a.size() <= max)
        return true;
    c.WriteLine(QString::fromUtf8(message));
    return false;
}

qint64 Clamp(qint64 v, qint64 lo, qint64 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

bool DuDuzodStringFunctions::CODEAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 1, 1, "Error: CODE() must be called with 1 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    // Looks at one UTF-16 unit only: a character stored as a surrogate pair gives its high half.
    // An empty text gives 0.
    r.SetAsDouble(s.isEmpty() ? 0.0 : static_cast<double>(s.at(0).unicode()));
    return true;
}

bool DuDuzodStringFunctions::CHRAsync(QvRunContext& c, Args a, QvValue& r)
{
    r.SetNoValue();
    QString result;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const double v = ArgValue(c, a, i).AsDouble();
        if (std::isnan(v))
            continue; // no character to give
        if (v < 65536) {
            // The low 16 bits of the integer part; fmod keeps it in range.
            const qint64 whole = static_cast<qint64>(std::trunc(std::fmod(v, 65536.0)));
            // The mask also wraps negatives: -1 becomes 65535.
            result.append(QChar(static_cast<char16_t>(whole & 0xFFFF)));
        } else if (v < 1114112) {
            // Splits the code point into a UTF-16 surrogate pair. For 128512 the offset is 62976:
            // 61 whole blocks of 1024 give 55357, and the remaining 512 gives 56832.
            const double offset = v - 65536;
            const int high = 55296 + static_cast<int>(std::floor(offset * 0.0009765625));
            const int low = 56320 + static_cast<int>(std::fmod(std::trunc(offset), 1024.0));
            result.append(QChar(static_cast<char16_t>(high)));
            result.append(QChar(static_cast<char16_t>(low)));
        } else {
            result.append(QChar(QChar::ReplacementCharacter)); // past the last code point
        }
    }
    r.SetAsString(result);
    return true;
}

bool DuDuzodStringFunctions::LeftAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 2, 2, "Error: LEFT() must be called with 2 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    // Without the lower bound a negative count would make QString::left return the whole text;
    // here it gives an empty one.
    const qint64 n = Clamp(Int(c, a, 1), 0, s.size());
    r.SetAsString(s.left(n));
    return true;
}

bool DuDuzodStringFunctions::RightAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 2, 2, "Error: RIGHT() must be called with 2 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    const qint64 n = Clamp(Int(c, a, 1), 0, s.size());
    r.SetAsString(s.right(n));
    return true;
}

bool DuDuzodStringFunctions::MidAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 2, 3, "Error: MID() must be called with 2 or 3 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    const qint64 p = Int(c, a, 1) - 1;
    if (p < 0 || p >= s.size()) {
        r.SetAsString(QStringLiteral(""));
        return true;
    }
    // What remains after the start is both the default and the upper limit: MID("HELLO", 2, 9) has
    // p = 1 and length 4, giving "ELLO".
    qint64 length = s.size() - p;
    if (a.size() > 2)
        length = Clamp(Int(c, a, 2), 0, length);
    r.SetAsString(s.mid(p, length));
    return true;
}

bool DuDuzodStringFunctions::SPCAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 1, 1, "Error: SPC() must be called with 1 argument"))
        return true;
    const double v = ArgValue(c, a, 0).AsDouble();
    if (!QvObjectUtilities::CheckValueRange(QStringLiteral("SPC"), v, QStringLiteral("count"),
                                            std::numeric_limits<double>::quiet_NaN(), MaxSpc, r)) {
        // Said on the console too, so the error's text is never used unseen.
        c.WriteEvalError(r.AsString());
        return true;
    }
    // A fraction rounds up, so 2.1 gives 3 blanks; NaN, 0 and negatives give none.
    const qint64 n = (std::isnan(v) || v <= 0) ? 0 : static_cast<qint64>(std::ceil(v));
    r.SetAsString(QString(n, QLatin1Char(' ')));
    return true;
}

bool DuDuzodStringFunctions::POSAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 3, 3, "Error: POS() must be called with 3 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    const QString f = Text(c, a, 1);
    qint64 start = Int(c, a, 2);
    if (start < 1)
        start = 1;
    if (start > s.size()) {
        // Nothing lies past the end (nor in an empty text): a loop that
        // steps past each match ends after the last one.
        r.SetAsDouble(0);
        return true;
    }
    // The search counts from 0, so 1 is added to a hit, which leaves 0 free to mean not found.
    const qsizetype found = CultureText::IndexOf(s, f, start - 1);
    r.SetAsDouble(found < 0 ? 0.0 : static_cast<double>(found + 1));
    return true;
}

bool DuDuzodStringFunctions::ReplaceAsync(QvRunContext& c, Args a, QvValue& r)
{
    if (!CountIs(c, a, r, 3, 3, "Error: Replace() must be called with 3 arguments"))
        return true;
    const QString s = Text(c, a, 0);
    const QString replacement = Text(c, a, 1);
    qint64 pos = Int(c, a, 2);
    if (pos <= 0)
        pos = 1;
    if (pos > s.size())
        pos = s.size() + 1;
    // Overwrites rather than inserts: "ABCDE" with "xy" at 2 has p = 1 and e = 3, giving "AxyDE".
    // A replacement that runs past the end lengthens the text: "ABC" with "xyz" at 3 gives
    // "ABxyz".
    const qint64 p = pos - 1;
    const qint64 e = p + replacement.size();
    QString result = s.left(p) + replacement;
    if (e < s.size())
        result += s.mid(e);
    r.SetAsString(result);
    return true;
}

} // namespace DuDuzod
