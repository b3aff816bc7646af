#include "statistics/ColumnValues.h"

#include "platform/NumberFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace Statistics {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

std::optional<double> ParseTimeSpanSeconds(const QString& text)
{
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
    const double ticks = fraction.isEmpty() ? 0 : (fraction + QString(7 - fraction.size(), QLatin1Char('0'))).toDouble();
    const double total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds + ticks / 1e7;
    return m.captured(1).isEmpty() ? total : -total;
}

std::optional<double> ParseDateSeconds(const QString& text)
{
    // Only a text with a digit and at most a line's worth of characters can be a date.
    if (text.size() > 64 || !text.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    const Culture culture = Culture::Current();
    const QLocale locale = culture.IsInvariant() ? QLocale::c() : QLocale(culture.Name);
    QDateTime when;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (!when.isValid())
            when = locale.toDateTime(text, type);
        if (!when.isValid()) {
            const QDate day = locale.toDate(text, type);
            if (day.isValid())
                when = QDateTime(day, QTime(0, 0));
        }
    }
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
    return days * 86400.0 + when.time().msecsSinceStartOfDay() / 1000.0;
}

std::optional<double> ParseColumnValue(const QString& line)
{
    if (auto number =
            NumberFormat::TryParseDouble(line, NumberStyles::Float | NumberStyles::AllowThousands, Culture::Current()))
        return number;
    if (auto span = ParseTimeSpanSeconds(line))
        return span;
    return ParseDateSeconds(line);
}

ColumnValues ParseColumn(const QString& text)
{
    ColumnValues column;
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]"));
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
            column.Title = title.trimmed();
        }
    }
    return column;
}

} // namespace Statistics
