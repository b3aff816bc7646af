#pragma once
// Writing and reading numbers by format strings: standard formats ("R", "G", "F", "E", "N", "P", "X", "D" with an optional
// precision), custom patterns ("###0.##", "0.00E+000", "#,##0;(#,##0)"),
// composite formatting ("{0}", "{1,-8:F2}", "{{") and parsing with
// NumberStyles flags, each in a given culture.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace Ruvududor::platform {

// The number symbols and patterns of one culture, as public fields.
class Culture {
public:
    Culture(); // the invariant culture

    static Culture Invariant();
    static Culture EnUS();
    static Culture DeDE();
    // "" or "invariant" gives the invariant culture; "en-US", "de-DE" and any
    // other name QLocale knows ("fr-FR", "de_CH") give that culture.
    static Culture FromName(const QString& name);
    static Culture FromLocale(const QLocale& locale);

    // The user's culture: from QLocale::system() unless pinned; the C and
    // POSIX locales give en-US.
    static Culture Current();
    static void SetCurrent(const Culture& culture); // tests pin the user's culture
    static void ResetCurrent();                     // back to QLocale::system()
    // The culture of a system locale: the locale's own, US English for C.
    static Culture ForSystem(const QLocale& system);

    bool IsInvariant() const { return Name.isEmpty(); }

    QString Name; // "" for the invariant culture, else "en-US" style
    QString NumberDecimalSeparator = QStringLiteral(".");
    QString NumberGroupSeparator = QStringLiteral(",");
    QList<int> NumberGroupSizes = {3};
    int NumberDecimalDigits = 2;
    int NumberNegativePattern = 1; // 0 "(n)", 1 "-n", 2 "- n", 3 "n-", 4 "n -"
    QString NegativeSign = QStringLiteral("-");
    QString PositiveSign = QStringLiteral("+");
    QString NaNSymbol = QStringLiteral("NaN");
    QString PositiveInfinitySymbol = QStringLiteral("Infinity");
    QString NegativeInfinitySymbol = QStringLiteral("-Infinity");
    QString PercentSymbol = QStringLiteral("%");
    QString PerMilleSymbol = QString(QChar(0x2030));
    QString PercentDecimalSeparator = QStringLiteral(".");
    QString PercentGroupSeparator = QStringLiteral(",");
    int PercentDecimalDigits = 2;
    int PercentPositivePattern = 0; // 0 "n %", 1 "n%", 2 "%n", 3 "% n"
    int PercentNegativePattern = 0; // 0 "-n %", 1 "-n%", 2 "-%n", ... 11 "n- %" (kNegPercentFormats)
    QString TrueString = QStringLiteral("True");
    QString FalseString = QStringLiteral("False");
    // Date texts: "MMM" and the time separator.
    QStringList AbbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QString TimeSeparator = QStringLiteral(":");
};

// Flags for parsing: one bit per permission, and the usual sets of them.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 0x1,
    AllowTrailingWhite = 0x2,
    AllowLeadingSign = 0x4,
    AllowTrailingSign = 0x8,
    AllowParentheses = 0x10,
    AllowDecimalPoint = 0x20,
    AllowThousands = 0x40,
    AllowExponent = 0x80,
    AllowCurrencySymbol = 0x100,
    AllowHexSpecifier = 0x200,
    Integer = 0x7,
    HexNumber = 0x203,
    Number = 0x6F,
    Float = 0xA7,
    Currency = 0x17F,
    Any = 0x1FF,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b)
{
    return NumberStyles(unsigned(a) | unsigned(b));
}
constexpr NumberStyles operator&(NumberStyles a, NumberStyles b)
{
    return NumberStyles(unsigned(a) & unsigned(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag)
{
    return (unsigned(styles) & unsigned(flag)) != 0;
}

class NumberFormat {
public:
    // A double with a standard or custom format; "" is "G" (shortest text
    // that reads back, like "R"). An invalid format (an unknown standard
    // letter such as "Q", or "X" for a double) gives nullopt.
    static std::optional<QString> TryFormat(double value, QStringView format, const Culture& culture);
    // As TryFormat; an invalid format falls back to the "G" text.
    static QString Format(double value, QStringView format, const Culture& culture);
    static QString Format(double value, QStringView format = u"");

    // Integers ("D", "X", "N", "F", ... and custom patterns).
    static std::optional<QString> TryFormatInteger(qint64 value, QStringView format, const Culture& culture);
    static QString FormatInteger(qint64 value, QStringView format, const Culture& culture);
    static QString FormatInteger(qint64 value, QStringView format = u"");
    static std::optional<QString> TryFormatUnsigned(quint64 value, QStringView format, const Culture& culture);
    static QString FormatUnsigned(quint64 value, QStringView format, const Culture& culture);

    // Composite formatting: "{index[,alignment][:format]}", "{{" and "}}".
    // Arguments: double, float, int, uint, qint64, quint64, QString, bool
    // (anything else through QVariant::toString()). A malformed format or an
    // index beyond the arguments gives nullopt.
    static std::optional<QString> TryFormatComposite(const Culture& culture, QStringView format,
                                                     const QVariantList& args);
    // As TryFormatComposite; a malformed format gives the format text itself.
    static QString FormatComposite(const Culture& culture, QStringView format, const QVariantList& args);
    static QString FormatComposite(QStringView format, const QVariantList& args); // user's culture

    // One argument as a composite item would write it ({0:format}).
    static QString FormatVariant(const QVariant& value, QStringView format, const Culture& culture);

    // Parsing. Float | AllowThousands is the default style for reading a
    // double; a group separator counts only between groups of three digits
    // after a first group of one to three ("1,234"; "1,5" is no number). The infinity and NaN symbols of the culture (and
    // "Infinity", "-Infinity", "∞", "-∞", "NaN") are accepted, case-insensitively.
    static std::optional<double> TryParseDouble(QStringView text, NumberStyles styles, const Culture& culture);
    static std::optional<double> TryParseDouble(QStringView text, const Culture& culture)
    {
        return TryParseDouble(text, NumberStyles::Float | NumberStyles::AllowThousands, culture);
    }
    // Numbers kept in settings and memory cells: written in the invariant
    // culture (round trip), so they read back the same under any culture.
    // Reading takes the invariant form without group separators, then, for
    // texts older versions wrote or a user typed, the user's culture.
    static QString FormatStored(double value);
    static std::optional<double> TryParseStored(QStringView text);
    // Integers: out of range gives nullopt. HexNumber reads "FF" (no "0x").
    static std::optional<qint64> TryParseInt64(QStringView text, NumberStyles styles, const Culture& culture);
    static std::optional<int> TryParseInt32(QStringView text, NumberStyles styles, const Culture& culture);
    static std::optional<quint64> TryParseUInt64(QStringView text, NumberStyles styles, const Culture& culture);
};

} // namespace Ruvududor::platform
