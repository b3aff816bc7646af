/*
 * Turns pasted or typed column text into numbers for the statistics. ParseColumn splits the text
 * into lines and hands the non-empty ones to ParseColumnValue, which tries a number, then a time
 * span, then a date, and takes the first reading that succeeds. Spans and dates both become
 * seconds, so the results fit one list of doubles. Date parsing is guarded by a cheap word test
 * backed by a word set cached per locale.
 */
#include "statistics/ColumnValues.h"

#include "platform/NumberFormat.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QRegularExpression>

namespace Statistics {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

std::optional<double> ParseTimeSpanSeconds(const QString& text)
{
    // Hours and minutes are required, so 1:30 is an hour and a half (5400 seconds) and a bare
    // number does not match.
    static const QRegularExpression span(
        QStringLiteral("^(-)?(?:(\\d{1,8})\\.)?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,7}))?)?$"));
    const QRegularExpressionMatch m = span.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(3).toInt();
    const int minutes = m.captured(4).toInt();
    const int seconds = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    if (hours >= 24 || minutes >= 60 || seconds >= 60)
        return std::nullopt;
    const double days = m.captured(2).isEmpty() ? 0 : m.captured(2).toDouble();
    const QString fraction = m.captured(6);
    // The fraction is padded to seven digits, so .5 becomes 5000000 ticks and, divided by 1e7,
    // half a second.
    const double ticks =
        fraction.isEmpty() ? 0 : (fraction + QString(7 - fraction.size(), QLatin1Char('0'))).toDouble();
    // 1.02:03:04.5 is 26 hours, 3 minutes and 4.5 seconds, or 93784.5.
    const double total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds + ticks / 1e7;
    return m.captured(1).isEmpty() ? total : -total;
}

namespace {

// The words a date of this locale may hold: month and day names, AM and PM,
// and ISO 8601's T and Z; upper case.
const QSet<QString>& DateWords(const QLocale& locale)
{
    // Built once per locale name. The returned reference points into this hash, so use it before
    // asking for another locale, whose insertion may move the entries.
    static QHash<QString, QSet<QString>> byLocale;
    auto it = byLocale.find(locale.name());
    if (it != byLocale.end())
        return *it;
    QSet<QString> words = {QStringLiteral("T"), QStringLiteral("Z"), locale.amText().toUpper(),
                           locale.pmText().toUpper()};
    for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        for (int m = 1; m <= 12; ++m) {
            words.insert(locale.monthName(m, type).toUpper());
            words.insert(locale.standaloneMonthName(m, type).toUpper());
        }
        for (int d = 1; d <= 7; ++d)
            words.insert(locale.dayName(d, type).toUpper());
    }
    return *byLocale.insert(locale.name(), words);
}

// A quick test before the locale's slow date parsing: a date has a digit,
// and every run of letters in it is a word a date may hold.
bool MayBeDate(const QString& text, const QLocale& locale)
{
    if (text.size() > 64)
        return false;
    bool digit = false;
    const QSet<QString>& words = DateWords(locale);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit()) {
            digit = true;
            ++i;
        } else if (c.isLetter()) {
            qsizetype end = i;
            while (end < text.size() && text[end].isLetter())
                ++end;
            // In an English locale "3 apples" fails here, while the T and Z of 2024-05-01T10:00Z
            // pass.
            if (!words.contains(text.mid(i, end - i).toUpper()))
                return false;
            i = end;
        } else {
            ++i;
        }
    }
    // A month name alone, such as a column headed March, is no date and can still become the
    // title.
    return digit;
}

} // namespace

std::optional<double> ParseDateSeconds(const QString& text)
{
    const Culture culture = Culture::Current();
    const QLocale locale = culture.IsInvariant() ? QLocale::c() : QLocale(culture.Name);
    if (!MayBeDate(text, locale))
        return std::nullopt;
    QDateTime when;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (!when.isValid())
            when = locale.toDateTime(text, type);
        // A form without a time counts as midnight. The short form is tried both ways before the
        // long one, and the first valid result stands.
        if (!when.isValid()) {
            const QDate day = locale.toDate(text, type);
            if (day.isValid())
                when = QDateTime(day, QTime(0, 0));
        }
    }
    // Two-digit years read as 1930 to 2029, where Qt reads them as 19xx.
    if (when.isValid() && when.date().year() >= 1900 && when.date().year() < 1930 &&
        !text.contains(QString::number(when.date().year())))
        when = when.addYears(100);
    // ISO 8601 comes after the century shift, so its years are taken as written.
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            when = QDateTime(day, QTime(0, 0));
    }
    if (!when.isValid())
        return std::nullopt;
    // Wall-clock time as written: no time-zone shift.
    const double days = double(QDate(1, 1, 1).daysTo(when.date()));
    // Half a second past midnight on 0001-01-02 gives 86400.5.
    return days * 86400.0 + when.time().msecsSinceStartOfDay() / 1000.0;
}

std::optional<double> ParseColumnValue(const QString& line)
{
    // The order settles text with two readings: whatever parses as a number in the current culture
    // is never taken for a date. The date test is last also because it is the slowest.
    if (auto number =
            NumberFormat::TryParseDouble(line, NumberStyles::Float | NumberStyles::AllowThousands, Culture::Current()))
        return number;
    if (auto span = ParseTimeSpanSeconds(line))
        return span;
    return ParseDateSeconds(line);
}

// The title need not come first: it is the first line without a value, wherever it stands. The
// lines "# Height", 3, n/a, 4 give the title Height, the values 3 and 4, and one ignored line.
ColumnValues ParseColumn(const QString& text)
{
    ColumnValues column;
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]"));
    // A CR LF pair leaves an empty piece between its two characters; it is skipped below and not
    // counted as ignored.
    for (const QString& piece : text.split(breaks)) {
        const QString line = piece.trimmed();
        if (line.isEmpty())
            continue;
        if (auto value = ParseColumnValue(line)) {
            column.Values.append(*value);
        } else if (!column.Title) {
            QString title = line;
            if (title.startsWith(QLatin1Char('#')))
                title.remove(0, 1);
            // A lone # sets an empty title, which still counts as the title, so later text lines
            // are ignored.
            column.Title = title.trimmed();
        } else {
            ++column.Ignored;
        }
    }
    return column;
}

} // namespace Statistics
