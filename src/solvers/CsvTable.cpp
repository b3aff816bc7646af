/*
 * Loads a comma-separated file into rows of strings and answers numeric lookups on them. Read has
 * to run before any lookup; it fills Headers and Data, and the row searches then go through
 * Column, which parses a column once and keeps the numbers in ColumnDoubleValues. A typical
 * interpolation finds a row at or below a key and one at or above it, turns the two key values
 * into a ratio, and applies that ratio to another column of the same rows.
 */
#include "solvers/CsvTable.h"

#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

#include <QFile>
#include <QTextStream>

namespace Ruvududor {

QString CsvTable::DefaultPath()
{
    return platform::ApplicationData::InstalledFolder() + QStringLiteral("/data/bmiagerev.csv");
}

CsvTable::CsvTable(const QString& path) : path(path) {}

bool CsvTable::Read()
{
    // The parsed columns go too: left in place, they would answer searches after a second Read
    // with the numbers of the first. Clearing before the open also leaves the table empty when the
    // open fails.
    Headers.clear();
    Data.clear();
    ColumnDoubleValues.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CalculatorLog().Write(QStringLiteral("CsvTable: cannot read {0}: {1}\r\n"), {path, file.errorString()});
        return false;
    }
    QTextStream in(&file);
    QString headerLine;
    bool first = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (first) {
            first = false;
            headerLine = line;
            // A bare split: quotes have no meaning and spaces are kept, so a column has to be
            // asked for exactly as the header spells it.
            Headers = line.split(comma);
            continue;
        }
        // The file repeats its header between the sexes; read as a row it
        // would be an age-0 row of zeros that every search finds.
        if (line.isEmpty() || line == headerLine)
            continue;
        // Rows may be shorter than the header; lookups give the default for the fields they lack.
        Data.append(line.split(comma));
    }
    return true;
}

int CsvTable::Col(const QString& colName) const
{
    // Gives -1 for an unknown name, which the callers test for; the match is case-sensitive, and
    // the first of two equal headers wins.
    return int(Headers.indexOf(colName));
}

QString CsvTable::Get(const QString& colName, int row, const QString& defaultValue) const
{
    const int col = Col(colName);
    if (col < 0 || row < 0 || row >= Data.size())
        return defaultValue;
    const QStringList& fields = Data[row];
    if (col >= fields.size())
        return defaultValue;
    return fields[col];
}

std::optional<double> CsvTable::ParseNumber(const QString& text)
{
    return platform::NumberFormat::TryParseDouble(text, platform::Culture::Invariant());
}

double CsvTable::GetDouble(const QString& colName, int row, double defaultValue) const
{
    // Parses the cell afresh instead of using the cached column, so the default of this very call
    // applies.
    const QString text = Get(colName, row, QString());
    return ParseNumber(text).value_or(defaultValue);
}

void CsvTable::InitColumnDoubleValue(const QString& colName, double defaultValue)
{
    // The first call for a column fixes its default: a later call with another one changes nothing
    // until Read clears the cache.
    if (ColumnDoubleValues.contains(colName))
        return;
    const int col = Col(colName);
    if (col < 0)
        return;
    QList<double> values;
    values.reserve(Data.size());
    for (const QStringList& fields : std::as_const(Data))
        values.append(col < fields.size() ? ParseNumber(fields[col]).value_or(defaultValue) : defaultValue);
    ColumnDoubleValues.insert(colName, values);
}

const QList<double>* CsvTable::Column(const QString& colName, int startRow)
{
    if (startRow < 0)
        return nullptr;
    // Unless the column was cached earlier with another default, cells that don't parse count as 0
    // in the searches.
    InitColumnDoubleValue(colName, 0);
    auto it = ColumnDoubleValues.constFind(colName);
    // Points into the hash, so it is good only until ColumnDoubleValues next changes; the searches
    // use it at once.
    return it == ColumnDoubleValues.constEnd() ? nullptr : &it.value();
}

int CsvTable::FindRowMatch(const QString& colName, double valueToFind, int defaultValue, int startRow)
{
    const QList<double>* values = Column(colName, startRow);
    if (!values)
        return defaultValue;
    // Exact comparison without tolerance; a startRow past the end skips the loop and gives the
    // default.
    for (int row = startRow; row < values->size(); ++row)
        if ((*values)[row] == valueToFind)
            return row;
    return defaultValue;
}

// Among equal values the earliest row wins; a NaN finds nothing.
int CsvTable::FindRowLTE(const QString& colName, double valueToFind, int defaultValue, int startRow)
{
    const QList<double>* values = Column(colName, startRow);
    if (!values)
        return defaultValue;
    // Scans to the end, so the column need not be sorted. With 24, 25.5, 26.5 and a search for 25,
    // row 0 is found.
    int found = -1;
    for (int row = startRow; row < values->size(); ++row) {
        const double v = (*values)[row];
        if (v <= valueToFind && (found < 0 || v > (*values)[found]))
            found = row;
    }
    return found < 0 ? defaultValue : found;
}

int CsvTable::FindRowGTE(const QString& colName, double valueToFind, int defaultValue, int startRow)
{
    const QList<double>* values = Column(colName, startRow);
    if (!values)
        return defaultValue;
    // Mirror of FindRowLTE, keeping the smallest value that is large enough: 25 among 24, 25.5,
    // 26.5 finds row 1.
    int found = -1;
    for (int row = startRow; row < values->size(); ++row) {
        const double v = (*values)[row];
        if (v >= valueToFind && (found < 0 || v < (*values)[found]))
            found = row;
    }
    return found < 0 ? defaultValue : found;
}

double CsvTable::CalculateInterpolateRatio(double valueLow, double value, double valueHigh)
{
    if (valueLow > value)
        return 0;
    if (value > valueHigh)
        return 1;
    // An exact hit can make both searches return the same row. The division below would then be
    // 0/0; the midpoint does no harm, as both ends are equal.
    if (valueLow == valueHigh)
        return 0.5;
    // For 25 between 24.5 and 26.5 this is 0.5 / 2 = 0.25.
    return (value - valueLow) / (valueHigh - valueLow);
}

double CsvTable::Interpolate(double valueLow, double interpolateRatio, double valueHigh)
{
    if (interpolateRatio < 0)
        return valueLow;
    if (interpolateRatio > 1)
        return valueHigh;
    if (valueLow == valueHigh)
        return valueLow;
    return (valueHigh - valueLow) * interpolateRatio + valueLow;
}

double CsvTable::GetDoubleInterpolate(const QString& colName, int rowLow, double interpolateRatio, int rowHigh,
                                      double defaultValue) const
{
    // The default stands in for each end separately, so a missing cell is blended in: 16 and a
    // default of 0 at ratio 0.25 give 12.
    return Interpolate(GetDouble(colName, rowLow, defaultValue), interpolateRatio,
                       GetDouble(colName, rowHigh, defaultValue));
}

} // namespace Ruvududor
