/*
 * Loads a tab-separated table of cities into one process-wide Table, sorts it by full name and
 * serves it as value lists, either by text search or through a dialog. GetLocationsAsync and
 * PickAsync both start with InitAsync, which reads the file on first need and afterwards returns
 * at once. Cities only hands out what is already there, so it is empty until a load has succeeded.
 * Choosing another file empties the table, and the next InitAsync reads again.
 */
#include "duduzod/rtl/DataLocation.h"

#include "duduzod/interpreter/CultureText.h"
#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"
#include "platform/ApplicationData.h"
#include "platform/ContentDialog.h"
#include "platform/Wait.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace DuDuzod {

namespace {

struct Table {
    QList<City> cities;
    DataLocation::InitStatus status = DataLocation::InitStatus::NotInit;
    QString file;      // empty: the installed one
    // Numbers each load from 1, so that a waiting caller can tell whether the load it awaited is
    // the one that failed.
    int loads = 0;     // loads begun
    QString lastError; // of the last load that failed
    // Number of the load that lastError belongs to; 0 matches no load, as the first one is 1.
    int lastFailedLoad = 0;
    int readCount = 0;
};

Table& TheTable()
{
    static Table table;
    return table;
}

QvValuePtr Num(double value)
{
    return std::make_shared<QvValue>(value);
}
QvValuePtr Txt(const QString& value)
{
    return std::make_shared<QvValue>(value);
}

} // namespace

// The admin1 part is left out when empty: "Springfield (IL, US)" against "Springfield (US)".
// InitAsync sorts by this text and the picker shows it.
QString City::FullName() const
{
    if (!admin1.isEmpty())
        return name + QStringLiteral(" (") + admin1 + QStringLiteral(", ") + countryCode + QLatin1Char(')');
    return name + QStringLiteral(" (") + countryCode + QLatin1Char(')');
}

std::shared_ptr<QvValueList> City::AsValueList() const
{
    auto list = std::make_shared<QvValueList>();
    list->SetProperty(QStringLiteral("GeoNameId"), Num(geonameid));
    list->SetProperty(QStringLiteral("FullName"), Txt(FullName()));
    list->SetProperty(QStringLiteral("Name"), Txt(name));
    list->SetProperty(QStringLiteral("Admin1"), Txt(admin1));
    list->SetProperty(QStringLiteral("Country"), Txt(countryCode));
    list->SetProperty(QStringLiteral("LatitudeDD"), Num(latitudeDD));
    list->SetProperty(QStringLiteral("LongitudeDD"), Num(longitudeDD));
    list->SetProperty(QStringLiteral("Population"), Num(population));
    list->SetProperty(QStringLiteral("Elevation"), Num(elevation));
    return list;
}

// Returns nullopt for a line to be skipped. The blank piece after a final newline splits into one
// field, not 19, and so drops out here.
std::optional<City> City::FromCityLine(const QString& text)
{
    const QStringList v = text.split(QLatin1Char('\t'));
    if (v.size() != 19)
        return std::nullopt;
    // The file writes numbers with a decimal point whatever the user's
    // culture: QString's own conversions read exactly that form.
    bool ok = false;
    City city;
    city.population = v[14].toDouble(&ok);
    // Keeps cities of 100000 people or more: 99999 is dropped, 100000 stays. The negated
    // comparison also turns away NaN, which "population < 100000" would let through.
    if (!ok || !(city.population >= 100000))
        return std::nullopt;
    city.geonameid = v[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    city.name = v[1];
    city.asciiname = v[2];
    city.latitudeDD = v[4].toDouble(&ok);
    if (!ok)
        return std::nullopt;
    city.longitudeDD = v[5].toDouble(&ok);
    if (!ok)
        return std::nullopt;
    city.featureClass = v[6];
    city.featureCode = v[7];
    city.countryCode = v[8];
    city.cc2 = v[9];
    city.admin1 = v[10];
    // An empty field fails the conversion, so a line without a number in column 16 is dropped as a
    // whole.
    city.elevation = v[16].toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return city;
}

// The reference is to the live table: SetCityFile or a later load changes its contents under the
// holder.
const QList<City>& DataLocation::Cities()
{
    return TheTable().cities;
}
DataLocation::InitStatus DataLocation::CitiesStatus()
{
    return TheTable().status;
}

QString DataLocation::CityFile()
{
    const Table& t = TheTable();
    return t.file.isEmpty()
               ? Ruvududor::platform::ApplicationData::InstalledFolder() + QStringLiteral("/cities15000.txt")
               : t.file;
}

// An empty path goes back to the installed file. Nothing is read here; resetting the status makes
// the next InitAsync load.
void DataLocation::SetCityFile(const QString& path)
{
    Table& t = TheTable();
    t.file = path;
    t.cities.clear();
    t.status = InitStatus::NotInit;
}

int DataLocation::ReadCount()
{
    return TheTable().readCount;
}

// Returns an empty string once the table is loaded, otherwise the error text.
QString DataLocation::InitAsync()
{
    Table& t = TheTable();
    if (t.status == InitStatus::Init)
        return {};
    if (t.status == InitStatus::Reading) {
        // Another caller is loading: wait for it and share its outcome.
        const int awaited = t.loads;
        while (t.status == InitStatus::Reading)
            Ruvududor::platform::Wait(50);
        if (t.status == InitStatus::Init)
            return {};
        // If load 3 was awaited and load 3 failed, its error is shared. If the status went back to
        // NotInit for another reason, such as SetCityFile, the numbers differ and this caller
        // starts over.
        if (t.lastFailedLoad == awaited)
            return t.lastError;
        return InitAsync();
    }
    t.status = InitStatus::Reading;
    const int load = ++t.loads;
    ++t.readCount;
    // Read in one go, without running the event loop: nothing else can
    // change the table meanwhile.
    QFile file(CityFile());
    QByteArray bytes;
    QString reason;
    if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
    }
    if (!reason.isEmpty()) {
        // Back to NotInit, so that waiting callers leave their loop and a later call tries the
        // file again.
        t.status = InitStatus::NotInit;
        t.lastFailedLoad = load;
        t.lastError = QStringLiteral("Unable to read the city table: ") + reason;
        return t.lastError;
    }
    QList<City> cities;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (std::optional<City> city = City::FromCityLine(line.toString()))
            cities.append(std::move(*city));
    }
    // Full names are built once per city, not at each comparison. The sort moves only indices:
    // order {2, 0, 1} puts cities[2] first. Being stable, it keeps cities with equal names in file
    // order.
    QList<QString> names;
    names.reserve(cities.size());
    QList<int> order(cities.size());
    for (int i = 0; i < cities.size(); ++i) {
        order[i] = i;
        names.append(cities[i].FullName());
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CultureText::Compare(names[a], names[b]) < 0; });
    QList<City> sorted;
    sorted.reserve(cities.size());
    for (int i : order)
        sorted.append(cities[i]);
    t.cities = std::move(sorted);
    t.status = InitStatus::Init;
    return {};
}

// An empty match is contained in every name and returns the whole table. No hit gives an empty
// list; null means the load failed, with the reason in error.
std::shared_ptr<QvValueList> DataLocation::GetLocationsAsync(const QString& match, QString& error)
{
    error = InitAsync();
    if (!error.isEmpty())
        return nullptr;
    auto result = std::make_shared<QvValueList>();
    // The name as written and its ASCII spelling, so "São Paulo" and "Sao Paulo" both find it.
    for (const City& city : TheTable().cities)
        if (city.name.contains(match, Qt::CaseInsensitive) || city.asciiname.contains(match, Qt::CaseInsensitive))
            result->Append(std::make_shared<QvValue>(IObjectValuePtr(city.AsValueList())));
    return result;
}

// Null with an empty error means that nothing was picked; null with a text means that the load
// failed.
std::shared_ptr<QvValueList> DataLocation::PickAsync(QString& error,
                                                     const Ruvududor::platform::CancellationToken& token)
{
    error = InitAsync();
    if (!error.isEmpty())
        return nullptr;
    // The dialog runs the event loop: work on a copy of the table.
    const QList<City> cities = TheTable().cities;
    Ruvududor::platform::ContentDialogChoice choice;
    choice.Title = QStringLiteral("Pick a city");
    choice.PrimaryButtonText = QStringLiteral("OK");
    choice.SecondaryButtonText = QStringLiteral("Cancel");
    choice.MinimumWidth = 300;
    choice.Background = QStringLiteral("AntiqueWhite");
    // Items follow the order of the copy, so the index picked can be used directly on cities.
    for (const City& city : cities)
        choice.Items.append(city.FullName());
    choice.SelectedIndex = 0;
    const std::optional<int> picked = Ruvududor::platform::ContentDialog::Current().ShowChoiceAsync(choice, token);
    if (!picked || *picked < 0 || *picked >= cities.size())
        return nullptr;
    return cities[*picked].AsValueList();
}

} // namespace DuDuzod
