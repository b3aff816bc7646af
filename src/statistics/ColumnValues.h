#pragma once
// One column of the statistics page read from its text: a value per line
// (a number in the user's culture, a time span, or a date), and the first
// line that is none of these as the column's title.
#include <QList>
#include <QString>
#include <optional>

namespace Statistics {

struct ColumnValues {
    QList<double> Values;
    std::optional<QString> Title; // a leading "#" removed
    int Ignored = 0;              // lines after the title that hold no value
};

ColumnValues ParseColumn(const QString& text);
// One trimmed, non-empty line: its value, or none.
std::optional<double> ParseColumnValue(const QString& line);
// [-][d.]h:mm[:ss[.fffffff]] in seconds (hours below 24, minutes and seconds below 60).
std::optional<double> ParseTimeSpanSeconds(const QString& text);
// A date or date and time in the user's short or long form, or ISO 8601, as
// wall-clock seconds since 0001-01-01.
std::optional<double> ParseDateSeconds(const QString& text);

} // namespace Statistics
