#pragma once
// The table of the world's larger cities, read once from the installed
// cities15000.txt (GeoNames' tab-separated city format, 19 fields a line).
#include "platform/Cancellation.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace DuDuzod {

class QvValueList;

class City {
public:
    int geonameid = 0;
    QString name = QStringLiteral("(no name)");
    QString asciiname = QStringLiteral("(no name)");
    double latitudeDD = 0;
    double longitudeDD = 0;
    QString featureClass = QStringLiteral("?");
    QString featureCode = QStringLiteral("???");
    QString countryCode = QStringLiteral("ZZ");
    QString cc2;
    QString admin1;
    double population = 0;
    double elevation = 0;

    // "name (admin1, CC)", or "name (CC)" without an admin1.
    QString FullName() const;
    // GeoNameId, FullName, Name, Admin1, Country, LatitudeDD, LongitudeDD,
    // Population, Elevation, in that order.
    std::shared_ptr<QvValueList> AsValueList() const;
    // One line of the file; nothing for a line that is not 19 fields, a
    // city under 100000 people, or a required number that does not read.
    static std::optional<City> FromCityLine(const QString& text);
};

class DataLocation {
public:
    enum class InitStatus { NotInit = 0, Reading = 1, Init = 2 };

    static const QList<City>& Cities();
    static InitStatus CitiesStatus();

    // Loads the table unless it is loaded. Answers "" when it is there, else
    // "Unable to read the city table: <reason>" (the status is back at
    // NotInit, so the next call tries again).
    static QString InitAsync();
    // Every city whose ASCII name holds the text (either case), in table
    // order, each as an object value holding its record.
    static std::shared_ptr<QvValueList> GetLocationsAsync(const QString& match, QString& error);
    // The record of the city the user picked; nothing when the dialog was not
    // confirmed (or the run ended meanwhile), or the table did not load.
    static std::shared_ptr<QvValueList> PickAsync(QString& error,
                                                  const Ruvududor::platform::CancellationToken& token = {});

    // The file read: cities15000.txt in the installed folder unless another
    // is set (an empty path: the installed one). Setting it forgets a loaded table.
    static QString CityFile();
    static void SetCityFile(const QString& path);
    // How many times the file was read (tests).
    static int ReadCount();
};

} // namespace DuDuzod
