// The city table and the Data object.
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/DataLocation.h"
#include "duduzod/rtl/RTLData.h"
#include "duduzod/values/QvValueList.h"
#include "duduzod/values/QvValue.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DuDuzod;
namespace platform = Ruvududor::platform;

namespace {

// Joins without a closing line break, so 19 fields give 18 tabs. CityFileScope::Write puts the
// breaks between rows when it saves them.
QString Line(const QStringList& fields)
{
    return fields.join(QLatin1Char('\t'));
}

// A well-formed row; fields can be changed by index.
QStringList Row(const QString& name = QStringLiteral("Paris"), const QString& admin1 = QStringLiteral("11"),
                const QString& cc = QStringLiteral("FR"), const QString& population = QStringLiteral("2138551"))
{
    // Nineteen fields, counted from 0: id at 0, latitude and longitude at 4 and 5, population at
    // 14, elevation at 16. The name fills both 1 and 2, so a test with a non-ASCII name has to set
    // the ASCII form in field 2 itself.
    return {QStringLiteral("2988507"),
            name,
            name,
            QStringLiteral("Lutetia"),
            QStringLiteral("48.85341"),
            QStringLiteral("2.3488"),
            QStringLiteral("P"),
            QStringLiteral("PPLC"),
            cc,
            QString(),
            admin1,
            QStringLiteral("75"),
            QStringLiteral("751"),
            QStringLiteral("75056"),
            population,
            QStringLiteral("35"),
            QStringLiteral("42"),
            QStringLiteral("Europe/Paris"),
            QStringLiteral("2012-08-19")};
}

// A city file of its own for the test; forgets it afterwards.
class CityFileScope {
public:
    // With write set to false the path is handed over but no file exists there, which gives a test
    // a load that fails until it calls Write.
    explicit CityFileScope(const QStringList& lines, bool write = true)
    {
        path = dir.path() + QStringLiteral("/cities.txt");
        if (write)
            Write(lines);
        // The tests rely on this call also dropping a table loaded earlier; otherwise rows from
        // one test would still be found in the next.
        DataLocation::SetCityFile(path);
    }
    // The body runs before dir is destroyed, so the table stops pointing at the file before the
    // temporary folder is removed.
    ~CityFileScope() { DataLocation::SetCityFile(QString()); }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only Write, not the
    // test that called it. WriteOnly truncates, so a second call replaces the rows, and the QFile
    // closes on return, which puts the bytes on disk before the next load.
    void Write(const QStringList& lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    QTemporaryDir dir;
    QString path;
};

IExpressionPtr S(const QString& s)
{
    return std::make_shared<StringConstant>(s);
}

// A value that is not an array gives an empty list, so a comparison with expected names fails
// instead of crashing. Each entry has to be a record with a FullName.
QStringList Names(const QvValue& value)
{
    QStringList names;
    if (auto list = value.AsArray())
        for (const QvValuePtr& entry : list->data())
            names.append(entry->AsArray()->GetValue(QStringLiteral("FullName"))->AsString());
    return names;
}

} // namespace

// A row is kept only with exactly 19 fields, numbers that parse and a population of at least
// 100000. Each case changes one thing in a good row, so a wrong result points at one rule.
TEST(CityTable, FromCityLineReadsOnlyWholeRows)
{
    struct Case {
        const char* what;
        QStringList fields;
        bool kept;
    };
    // Only the last field is dropped, so the others keep their places and nothing but the count
    // can reject the row.
    QStringList eighteen = Row();
    eighteen.removeLast();
    QStringList twenty = Row();
    twenty.append(QStringLiteral("x"));
    // 99999 and 100000 sit on either side of the limit and show that the limit itself is kept.
    QStringList small = Row();
    small[14] = QStringLiteral("99999");
    QStringList exact = Row();
    exact[14] = QStringLiteral("100000");
    // Field 15 still holds 35 here, and the row is refused all the same: the neighbouring number
    // does not stand in for an empty elevation.
    QStringList noElevation = Row();
    noElevation[16] = QString();
    QStringList badLatitude = Row();
    badLatitude[4] = QStringLiteral("48,85");
    QStringList badId = Row();
    badId[0] = QStringLiteral("x1");
    QStringList badPopulation = Row();
    badPopulation[14] = QString();
    const QList<Case> cases = {
        {"whole row", Row(), true},
        {"18 fields", eighteen, false},
        {"20 fields", twenty, false},
        {"99999", small, false},
        {"100000", exact, true},
        {"empty field 16", noElevation, false},
        {"bad latitude", badLatitude, false},
        {"bad id", badId, false},
        {"no population", badPopulation, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(City::FromCityLine(Line(c.fields)).has_value(), c.kept) << c.what;

    std::optional<City> paris = City::FromCityLine(Line(Row()));
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->geonameid, 2988507);
    EXPECT_EQ(paris->name, "Paris");
    EXPECT_DOUBLE_EQ(paris->latitudeDD, 48.85341);
    EXPECT_DOUBLE_EQ(paris->longitudeDD, 2.3488);
    EXPECT_EQ(paris->featureCode, "PPLC");
    EXPECT_EQ(paris->countryCode, "FR");
    EXPECT_EQ(paris->admin1, "11");
    EXPECT_DOUBLE_EQ(paris->population, 2138551);
    // 42 is field 16. Reading one place too early would give the 35 of field 15.
    EXPECT_DOUBLE_EQ(paris->elevation, 42);
}

TEST(CityTable, NumbersReadTheSameUnderADecimalComma)
{
    // In German the comma is the decimal sign and the dot groups digits, so a parse that followed
    // the culture would refuse 48.85341 or misread it.
    platform::Culture::SetCurrent(platform::Culture::FromName(QStringLiteral("de-DE")));
    std::optional<City> paris = City::FromCityLine(Line(Row()));
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once and the
    // German culture would stay on for the tests after it.
    platform::Culture::SetCurrent(platform::Culture::EnUS());
    ASSERT_TRUE(paris);
    EXPECT_DOUBLE_EQ(paris->latitudeDD, 48.85341);
    EXPECT_DOUBLE_EQ(paris->longitudeDD, 2.3488);
}

TEST(CityTable, FullNameAndRecord)
{
    // An admin1 code goes in front of the country, as in "Paris (11, FR)". An empty one takes its
    // comma with it, as in "Singapore (SG)".
    City withAdmin = *City::FromCityLine(Line(Row()));
    EXPECT_EQ(withAdmin.FullName(), "Paris (11, FR)");
    City without = *City::FromCityLine(Line(Row(QStringLiteral("Singapore"), QString(), QStringLiteral("SG"))));
    EXPECT_EQ(without.FullName(), "Singapore (SG)");

    std::shared_ptr<QvValueList> record = withAdmin.AsValueList();
    // GetNames may list the value list's own names before the record's fields, so the comparison
    // starts at GeoNameId and checks the order from there on.
    EXPECT_EQ(record->GetNames().mid(record->GetNames().indexOf(QStringLiteral("GeoNameId"))),
              (QStringList{"GeoNameId", "FullName", "Name", "Admin1", "Country", "LatitudeDD", "LongitudeDD",
                           "Population", "Elevation"}));
    // The positions in data() follow the order of the names above: 0 is GeoNameId, 4 is Country
    // and 7 is Population. The id is a whole number in City but a double in the record.
    ASSERT_EQ(record->data().size(), 9);
    EXPECT_EQ(record->data()[0]->CurrentType(), QvValue::ValueType::IsDouble);
    EXPECT_EQ(record->data()[0]->AsDouble(), 2988507);
    EXPECT_EQ(record->data()[1]->AsString(), "Paris (11, FR)");
    EXPECT_EQ(record->data()[4]->AsString(), "FR");
    EXPECT_EQ(record->data()[7]->AsDouble(), 2138551);
}

TEST(CityTable, SearchIgnoresCaseAndKeepsTableOrder)
{
    // Row copies the name into both name fields, so the ASCII spelling is set by hand; without it
    // the searches for "zur" and "Zurich" would find nothing.
    QStringList zurich = Row(QStringLiteral("Zürich"), QStringLiteral("ZH"), QStringLiteral("CH"));
    zurich[2] = QStringLiteral("Zurich");
    CityFileScope file(
        {Line(Row(QStringLiteral("Parisville"), QString(), QStringLiteral("US"))), Line(zurich), Line(Row()),
         QStringLiteral("broken line"),
         Line(Row(QStringLiteral("Small Paris"), QString(), QStringLiteral("US"), QStringLiteral("5")))});
    QString error;
    std::shared_ptr<QvValueList> lower = DataLocation::GetLocationsAsync(QStringLiteral("paris"), error);
    ASSERT_TRUE(lower) << error.toStdString();
    std::shared_ptr<QvValueList> upper = DataLocation::GetLocationsAsync(QStringLiteral("PARIS"), error);
    // Parisville comes first in the file but second here, because matches are listed in the order
    // of the sorted table.
    EXPECT_EQ(Names(QvValue(IObjectValuePtr(lower))), (QStringList{"Paris (11, FR)", "Parisville (US)"}));
    EXPECT_EQ(Names(QvValue(IObjectValuePtr(upper))), Names(QvValue(IObjectValuePtr(lower))));
    // The name as written and the ASCII name are searched, each city found once.
    for (const char* match : {"zür", "ZÜRICH", "zur", "Zurich"})
        EXPECT_EQ(DataLocation::GetLocationsAsync(QString::fromUtf8(match), error)->data().size(), 1) << match;
    // The ü is matched as ü or as the u of the ASCII name, not as the German spelling "ue".
    EXPECT_EQ(DataLocation::GetLocationsAsync(QStringLiteral("zuer"), error)->data().size(), 0);
    // An empty match finds every kept city. Five lines were written; the broken one and the one
    // with a population of 5 were dropped, which leaves 3.
    EXPECT_EQ(DataLocation::GetLocationsAsync(QString(), error)->data().size(), 3);
}

TEST(CityTable, TheSortIsStableAndLoadsOnce)
{
    // Both rows have the same full name, "Springfield (US)", and differ only in their id, so the
    // ids show whether the sort kept their file order.
    QStringList first = Row(QStringLiteral("Springfield"), QString(), QStringLiteral("US"));
    QStringList second = first;
    first[0] = QStringLiteral("1");
    second[0] = QStringLiteral("2");
    // Å is U+00C5, above every ASCII letter, so a sort by code point would put Århus last instead
    // of first.
    CityFileScope file({Line(first), Line(Row(QStringLiteral("Berlin"), QString(), QStringLiteral("DE"))), Line(second),
                        Line(Row(QStringLiteral("Århus"), QString(), QStringLiteral("DK")))});
    // The counter keeps running across tests, so the test compares it with this starting value and
    // not with 1.
    const int reads = DataLocation::ReadCount();
    EXPECT_EQ(DataLocation::InitAsync(), "");
    EXPECT_EQ(DataLocation::InitAsync(), "");
    EXPECT_EQ(DataLocation::ReadCount(), reads + 1);
    const QList<City>& cities = DataLocation::Cities();
    ASSERT_EQ(cities.size(), 4);
    EXPECT_EQ(cities[0].name, "Århus"); // the culture's order, not code points
    EXPECT_EQ(cities[1].name, "Berlin");
    EXPECT_EQ(cities[2].geonameid, 1);
    EXPECT_EQ(cities[3].geonameid, 2);
}

TEST(CityTable, AFailedLoadReportsAndTheNextCallRetries)
{
    CityFileScope file({Line(Row())}, false);
    RTLData data;
    QvRunContext context;
    QvValue result;
    // A table that can't be read stops the run, and the value carries code 1 with the system's
    // reason.
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("GetLocations"), {S(QStringLiteral("paris"))}, result),
              RunStatus::ErrorStop);
    EXPECT_EQ(result.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(result.DoubleValue, 1);
    EXPECT_EQ(result.StringValue, "Unable to read the city table: No such file or directory");
    // The status falls back to NotInit after a failure. That is what lets the next call read the
    // file again; a status left at Init would keep an empty table.
    EXPECT_EQ(DataLocation::CitiesStatus(), DataLocation::InitStatus::NotInit);

    // The file appears at the same path with no new SetCityFile call, so the success below comes
    // from the retry alone.
    file.Write({Line(Row())});
    QvValue again;
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("GetLocations"), {S(QStringLiteral("paris"))}, again),
              RunStatus::OK);
    EXPECT_EQ(Names(again), QStringList{"Paris (11, FR)"});
    EXPECT_EQ(DataLocation::CitiesStatus(), DataLocation::InitStatus::Init);
}

TEST(DataObject, MethodsPropertiesAndCounts)
{
    CityFileScope file({Line(Row())});
    RTLData data;
    QvRunContext context;
    EXPECT_EQ(data.PreferredName(), "Data");
    EXPECT_TRUE(data.GetNames().isEmpty());
    EXPECT_EQ(data.GetValue(QStringLiteral("Methods"))->AsString(), "GetLocations,PickLocation,ToString");
    // Property names are case-sensitive, and an unknown one gives a value holding
    // NO_SUCH_PROPERTY, not a null pointer.
    EXPECT_EQ(data.GetValue(QStringLiteral("methods"))->DoubleValue, QvValue::NO_SUCH_PROPERTY);

    QvValue result;
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("GetLocations"), {}, result), RunStatus::ErrorStop);
    EXPECT_EQ(result.StringValue, "GetLocations requires 1 args, not 0.");
    // ToString takes any number of arguments and ignores them, while GetLocations checks its
    // count.
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("ToString"), {S("a"), S("b")}, result), RunStatus::OK);
    EXPECT_EQ(result.AsString(), "Object Data");
    // An unknown method, here one with a small g, gives ErrorContinue, unlike the ErrorStop of a
    // wrong count.
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("getLocations"), {S("a")}, result), RunStatus::ErrorContinue);
    EXPECT_EQ(result.DoubleValue, QvValue::NO_SUCH_METHOD);
}

TEST(DataObject, PickLocationAsksTheDialog)
{
    CityFileScope file({Line(Row()), Line(Row(QStringLiteral("Berlin"), QStringLiteral("16"), QStringLiteral("DE")))});
    // Nothing passes this double to RTLData; making it is enough for PickLocation to reach it. It
    // replies from Answers and keeps what it was shown in Choices.
    platform::RecordingContentDialog dialog;
    RTLData data;
    QvRunContext context;

    // The index counts in the sorted list, where Berlin is 0 and Paris is 1, although the file has
    // Paris first.
    dialog.Answers = {1};
    QvValue picked;
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("PickLocation"), {}, picked), RunStatus::OK);
    ASSERT_TRUE(picked.AsArray());
    EXPECT_EQ(picked.AsArray()->GetValue(QStringLiteral("FullName"))->AsString(), "Paris (11, FR)");
    ASSERT_EQ(dialog.Choices.size(), 1);
    const platform::ContentDialogChoice& shown = dialog.Choices[0];
    EXPECT_EQ(shown.Title, "Pick a city");
    EXPECT_EQ(shown.PrimaryButtonText, "OK");
    EXPECT_EQ(shown.SecondaryButtonText, "Cancel");
    EXPECT_EQ(shown.Items, (QStringList{"Berlin (16, DE)", "Paris (11, FR)"}));
    EXPECT_EQ(shown.SelectedIndex, 0);
    EXPECT_GE(shown.MinimumWidth, 300);
    EXPECT_EQ(shown.Background, "AntiqueWhite");

    // Cancelled: an error value, and the run goes on.
    dialog.Answers = {std::nullopt};
    QvValue none;
    // The status stays OK although the value is an error, unlike a failed load, which stops the
    // run.
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("PickLocation"), {}, none), RunStatus::OK);
    EXPECT_EQ(none.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(none.DoubleValue, 1);
    EXPECT_EQ(none.StringValue, "No city was selected");

    // The run ends while the dialog is open: nothing was picked.
    platform::CancellationTokenSource run;
    context.SetCt(run.Token());
    // WhileShown runs while PickLocation waits for its answer, so the token is cancelled in the
    // middle of the call. The script sees the same text as for a cancelled dialog.
    dialog.WhileShown = [&] { run.Cancel(); };
    QvValue ended;
    EXPECT_EQ(data.RunAsync(context, QStringLiteral("PickLocation"), {}, ended), RunStatus::OK);
    EXPECT_EQ(ended.StringValue, "No city was selected");
}

TEST(DataObject, TheInstalledTableLoads)
{
    DataLocation::SetCityFile(QString());
    QString error;
    std::shared_ptr<QvValueList> paris = DataLocation::GetLocationsAsync(QStringLiteral("paris"), error);
    ASSERT_TRUE(paris) << error.toStdString();
    EXPECT_GT(DataLocation::Cities().size(), 4000);
    // The installed table has A8 as the code for Paris where Row has 11, so this result can't come
    // from a test's own file.
    EXPECT_EQ(Names(QvValue(IObjectValuePtr(paris))), QStringList{"Paris (A8, FR)"});
    DataLocation::SetCityFile(QString());
}
