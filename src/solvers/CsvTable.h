#pragma once
// A plain comma table with row searches and linear interpolation, for the
// child body-mass-index percentiles. Numbers are read in the invariant
// culture, whatever the user's.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Ruvududor {

class CsvTable {
public:
    // "data/bmiagerev.csv" in the installed folder.
    static QString DefaultPath();

    explicit CsvTable(const QString& path = DefaultPath());

    QStringList Headers;
    QList<QStringList> Data;
    QHash<QString, QList<double>> ColumnDoubleValues;
    static constexpr QChar comma = u',';

    // Reads the whole file now; a file that cannot be read logs one line
    // and leaves the table empty (false).
    bool Read();

    int Col(const QString& colName) const;
    QString Get(const QString& colName, int row, const QString& defaultValue) const;
    double GetDouble(const QString& colName, int row, double defaultValue) const;
    void InitColumnDoubleValue(const QString& colName, double defaultValue);

    int FindRowMatch(const QString& colName, double valueToFind, int defaultValue, int startRow);
    int FindRowLTE(const QString& colName, double valueToFind, int defaultValue, int startRow);
    int FindRowGTE(const QString& colName, double valueToFind, int defaultValue, int startRow);

    static double CalculateInterpolateRatio(double valueLow, double value, double valueHigh);
    static double Interpolate(double valueLow, double interpolateRatio, double valueHigh);
    double GetDoubleInterpolate(const QString& colName, int rowLow, double interpolateRatio, int rowHigh,
                                double defaultValue) const;

private:
    static std::optional<double> ParseNumber(const QString& text);
    const QList<double>* Column(const QString& colName, int startRow);

    QString path;
};

} // namespace Ruvududor
