// The calendar adapter: known dates in every calendar, the round trip of
// every day through the fields, and the months of Hebrew years.
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/Calendar.h"

using Ruvududor::platform::Calendar;
using Ruvududor::platform::CalendarIdentifiers;

namespace {

// Month and era names are compared as English text, so the locale is fixed rather than taken from
// the machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(Calendar, NewYear2020InEveryCalendar)
{
    struct Row {
        QString id;
        int year, month, day;
        QString monthName; // empty: not checked
        QString eraName;
    };
    // One day seen by all the calendars. Thai, Korean and Taiwan share the Gregorian months and
    // shift the year: 2020 + 543 = 2563, 2020 + 2333 = 4353, 2020 - 1911 = 109. Julian runs 13
    // days behind, which lands in December 2019.
    const QList<Row> rows = {
        {CalendarIdentifiers::Gregorian(), 2020, 1, 1, "January", "AD"},
        {CalendarIdentifiers::Hebrew(), 5780, 4, 4, "Tevet", ""},
        {CalendarIdentifiers::Hijri(), 1441, 5, 5, "Jumada I", ""},
        {CalendarIdentifiers::UmAlQura(), 1441, 5, 6, "Jumada I", ""},
        {CalendarIdentifiers::Japanese(), 2, 1, 1, "January", "Reiwa"},
        {CalendarIdentifiers::Julian(), 2019, 12, 19, "December", "AD"},
        {CalendarIdentifiers::Korean(), 4353, 1, 1, "January", ""},
        {CalendarIdentifiers::Persian(), 1398, 10, 11, "Dey", ""},
        {CalendarIdentifiers::Taiwan(), 109, 1, 1, "January", "Minguo"},
        {CalendarIdentifiers::Thai(), 2563, 1, 1, "January", "BE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        Calendar cal(row.id, kEnglish);
        ASSERT_TRUE(cal.IsValid());
        const auto f = cal.FieldsOf(QDate(2020, 1, 1));
        EXPECT_EQ(f.Year, row.year);
        EXPECT_EQ(f.Month, row.month);
        EXPECT_EQ(f.Day, row.day);
        EXPECT_FALSE(f.IsLeapMonth);
        // Months count from 1 and the list from 0. QList::value gives an empty string for an index
        // out of range, so a bad month shows up as a mismatch, not a crash.
        EXPECT_EQ(cal.MonthNames(f.Era, f.Year).value(f.Month - 1), row.monthName);
        if (!row.eraName.isEmpty()) {
            EXPECT_EQ(cal.EraName(f.Era), row.eraName);
        }
        EXPECT_EQ(cal.DateOf(f), QDate(2020, 1, 1));
    }
}

TEST(Calendar, EveryDayFrom1990To2030GoesThroughTheFieldsAndBack)
{
    for (const QString& id : CalendarIdentifiers::All()) {
        Calendar cal(id, kEnglish);
        int failures = 0;
        // About 15000 days per calendar, including the change from Heisei to Reiwa and several
        // Hebrew leap years. The failure cap keeps one broken calendar from flooding the output,
        // and the next calendar is still tested.
        for (QDate date(1990, 1, 1); date <= QDate(2030, 12, 31) && failures < 5; date = date.addDays(1)) {
            const auto f = cal.FieldsOf(date);
            const auto back = cal.DateOf(f);
            // DateOf returns an optional, and an empty one is unequal to a date, so fields that
            // name no day count as a failure as well.
            if (back != date) {
                ++failures;
                ADD_FAILURE() << id.toStdString() << " " << date.toString(Qt::ISODate).toStdString();
            }
            // The round trip alone would pass if both directions shared the same wrong day number;
            // comparing with DaysInMonth catches that.
            if (f.Day < 1 || f.Day > cal.DaysInMonth(f.Era, f.Year, f.Month)) {
                ++failures;
                ADD_FAILURE() << id.toStdString() << " day out of month " << date.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

TEST(Calendar, HebrewLeapYearHasAdarIAndAdarII)
{
    Calendar cal(CalendarIdentifiers::Hebrew(), kEnglish);
    const QStringList common = {"Tishri", "Heshvan", "Kislev", "Tevet", "Shevat", "Adar",
                                "Nisan",  "Iyar",    "Sivan",  "Tamuz", "Av",     "Elul"};
    const QStringList leap = {"Tishri", "Heshvan", "Kislev", "Tevet", "Shevat", "Adar I", "Adar II",
                              "Nisan",  "Iyar",    "Sivan",  "Tamuz", "Av",     "Elul"};
    EXPECT_EQ(cal.MonthsInYear(0, 5783), 12);
    EXPECT_EQ(cal.MonthNames(0, 5783), common);
    EXPECT_EQ(cal.MonthsInYear(0, 5784), 13);
    EXPECT_EQ(cal.MonthNames(0, 5784), leap);
    // 1 Adar I 5784 = 10 February 2024; 1 Adar II 5784 = 11 March 2024; 1 Adar 5783 = 22 February 2023.
    EXPECT_EQ(cal.DateOf(0, 5784, 6, 1), QDate(2024, 2, 10));
    // The leap flag belongs to Adar I, the inserted month; Adar II, checked below, is the regular
    // one.
    EXPECT_TRUE(cal.FieldsOf(QDate(2024, 2, 10)).IsLeapMonth);
    EXPECT_TRUE(cal.IsLeapMonth(0, 5784, 6));
    EXPECT_EQ(cal.DateOf(0, 5784, 7, 1), QDate(2024, 3, 11));
    EXPECT_FALSE(cal.FieldsOf(QDate(2024, 3, 11)).IsLeapMonth);
    EXPECT_EQ(cal.DateOf(0, 5783, 6, 1), QDate(2023, 2, 22));
    EXPECT_EQ(cal.DateOf(0, 5783, 7, 1), QDate(2023, 3, 23)); // Nisan
    // A month beyond the end of a common year gives nothing and does not roll over into the next
    // year.
    EXPECT_EQ(cal.DateOf(0, 5783, 13, 1), std::nullopt);
    // Agrees with the dates above: 30 days lead from 10 February to 11 March 2024.
    EXPECT_EQ(cal.DaysInMonth(0, 5784, 6), 30);
}

TEST(Calendar, FieldsThatNameNoDayGiveNothing)
{
    Calendar gregorian(CalendarIdentifiers::Gregorian(), kEnglish);
    // DateOf is strict: a day past the end of the month is refused, where LenientDateOf would
    // carry it into the next month.
    EXPECT_EQ(gregorian.DateOf(1, 2023, 2, 29), std::nullopt);
    EXPECT_EQ(gregorian.DateOf(1, 2024, 2, 29), QDate(2024, 2, 29));
    EXPECT_EQ(gregorian.DateOf(1, 2024, 0, 1), std::nullopt);
    EXPECT_EQ(gregorian.DateOf(1, 2024, 1, 0), std::nullopt);
    Calendar julian(CalendarIdentifiers::Julian(), kEnglish);
    // 1900 is divisible by 4, which is enough for a Julian leap year, while the Gregorian century
    // rule gives it no 29 February. The two calendars are 13 days apart from here on.
    EXPECT_EQ(julian.DateOf(1, 1900, 2, 29), QDate(1900, 3, 13)); // a Julian leap day
    Calendar japanese(CalendarIdentifiers::Japanese(), kEnglish);
    // The era number is looked up from a date known to lie in Heisei, so the test does not depend
    // on how eras are numbered.
    const int heisei = japanese.FieldsOf(QDate(2000, 1, 1)).Era;
    EXPECT_EQ(japanese.DateOf(heisei, 31, 4, 30), QDate(2019, 4, 30));
    EXPECT_EQ(japanese.DateOf(heisei, 31, 5, 1), std::nullopt); // already Reiwa
    // Both ends are partial years: 1989 is year 1 and 2019 is 2019 - 1988 = 31, so a year within
    // the range can still have days that belong to another era.
    EXPECT_EQ(japanese.YearRange(heisei), std::make_pair(1, 31));
}

TEST(Calendar, ErasAndYearsCoverTheWholeRange)
{
    for (const QString& id : CalendarIdentifiers::All()) {
        SCOPED_TRACE(id.toStdString());
        Calendar cal(id, kEnglish);
        const QList<int> eras = cal.Eras();
        ASSERT_FALSE(eras.isEmpty());
        // The two ends of the supported range are where an era or year limit that is off by one
        // would show.
        for (const QDate& end : {cal.FirstDate(), Calendar::MaxDate()}) {
            const auto f = cal.FieldsOf(end);
            EXPECT_TRUE(eras.contains(f.Era));
            const auto range = cal.YearRange(f.Era);
            EXPECT_GE(f.Year, range.first);
            EXPECT_LE(f.Year, range.second);
            EXPECT_EQ(cal.DateOf(f), end);
        }
    }
    Calendar taiwan(CalendarIdentifiers::Taiwan(), kEnglish);
    EXPECT_EQ(taiwan.Eras(), (QList<int>{0, 1}));
    // Era 0 counts backwards from 1912: 1911 AD is year 1 and 1 AD is year 1911.
    EXPECT_EQ(taiwan.YearRange(0), std::make_pair(1, 1911));
    EXPECT_EQ(Calendar(CalendarIdentifiers::Gregorian(), kEnglish).Eras(), QList<int>{1});
    // The Gregorian years 1 to 9999 moved by 2333: 1 + 2333 = 2334 and 9999 + 2333 = 12332.
    EXPECT_EQ(Calendar(CalendarIdentifiers::Korean(), kEnglish).YearRange(1), std::make_pair(2334, 12332));
}

TEST(Calendar, EdgeDatesAgreeWithTheArithmeticRules)
{
    // Worked out from the calendars' own rules (Julian day numbers, the
    // tabular Hijri leap cycle, the era table of Japan), not from ICU.
    struct Row {
        QString id;
        QDate date;
        int year, month, day;
        QString eraName; // empty: not checked
    };
    // The Julian rows follow the growing gap: 2 days ahead of Gregorian in year 1, 10 behind in
    // October 1582 and 73 behind at the end of 9999. The Japanese rows sit on era boundaries,
    // where the year restarts at 1 while month and day run on.
    const QList<Row> rows = {
        {CalendarIdentifiers::Julian(), QDate(1582, 10, 15), 1582, 10, 5, ""},
        {CalendarIdentifiers::Julian(), QDate(1582, 10, 14), 1582, 10, 4, ""},
        {CalendarIdentifiers::Julian(), QDate(1, 1, 1), 1, 1, 3, ""},
        {CalendarIdentifiers::Julian(), QDate(9999, 12, 31), 9999, 10, 19, ""},
        {CalendarIdentifiers::Julian(), QDate(1900, 3, 14), 1900, 3, 1, ""},
        {CalendarIdentifiers::Gregorian(), QDate(1, 1, 1), 1, 1, 1, "AD"},
        {CalendarIdentifiers::Gregorian(), QDate(9999, 12, 31), 9999, 12, 31, "AD"},
        {CalendarIdentifiers::Gregorian(), QDate(1582, 10, 4), 1582, 10, 4, "AD"}, // proleptic: no gap
        {CalendarIdentifiers::Hijri(), QDate(622, 7, 19), 1, 1, 1, ""},
        {CalendarIdentifiers::Hijri(), QDate(2023, 7, 19), 1445, 1, 1, ""},
        {CalendarIdentifiers::Hijri(), QDate(2024, 3, 11), 1445, 9, 1, ""},
        {CalendarIdentifiers::Hijri(), QDate(2024, 7, 8), 1446, 1, 1, ""},
        {CalendarIdentifiers::Hijri(), QDate(1591, 10, 19), 1000, 1, 1, ""},
        {CalendarIdentifiers::Hebrew(), QDate(2023, 9, 16), 5784, 1, 1, ""},
        {CalendarIdentifiers::Hebrew(), QDate(2025, 3, 1), 5785, 6, 1, ""},   // Adar of a common year
        {CalendarIdentifiers::Hebrew(), QDate(2024, 3, 24), 5784, 7, 14, ""}, // Purim, Adar II
        {CalendarIdentifiers::Japanese(), QDate(2019, 5, 1), 1, 5, 1, "Reiwa"},
        {CalendarIdentifiers::Japanese(), QDate(2019, 4, 30), 31, 4, 30, "Heisei"},
        {CalendarIdentifiers::Japanese(), QDate(1989, 1, 8), 1, 1, 8, "Heisei"},
        {CalendarIdentifiers::Japanese(), QDate(1989, 1, 7), 64, 1, 7, "Shōwa"},
        {CalendarIdentifiers::Japanese(), QDate(1926, 12, 25), 1, 12, 25, "Shōwa"},
        {CalendarIdentifiers::Japanese(), QDate(1912, 7, 30), 1, 7, 30, "Taishō"},
        {CalendarIdentifiers::Japanese(), QDate(1912, 7, 29), 45, 7, 29, "Meiji"},
        {CalendarIdentifiers::Persian(), QDate(2024, 3, 20), 1403, 1, 1, ""},
        {CalendarIdentifiers::Persian(), QDate(2023, 3, 21), 1402, 1, 1, ""},
        {CalendarIdentifiers::Taiwan(), QDate(1912, 1, 1), 1, 1, 1, "Minguo"},
        {CalendarIdentifiers::Taiwan(), QDate(1911, 12, 31), 1, 12, 31, "B.R.O.C."},
        {CalendarIdentifiers::Thai(), QDate(2024, 2, 29), 2567, 2, 29, "BE"},
        {CalendarIdentifiers::Korean(), QDate(1, 1, 1), 2334, 1, 1, ""},
    };
    for (const Row& row : rows) {
        // The date is part of the trace because many rows share an identifier.
        SCOPED_TRACE((row.id + " " + row.date.toString(Qt::ISODate)).toStdString());
        Calendar cal(row.id, kEnglish);
        const auto f = cal.FieldsOf(row.date);
        EXPECT_EQ(f.Year, row.year);
        EXPECT_EQ(f.Month, row.month);
        EXPECT_EQ(f.Day, row.day);
        if (!row.eraName.isEmpty()) {
            // Compared as UTF-8 std::string, which googletest prints as text when names with
            // accented letters differ.
            EXPECT_EQ(cal.EraName(f.Era).toStdString(), row.eraName.toStdString());
        }
        EXPECT_EQ(cal.DateOf(f), row.date);
    }
}

TEST(Calendar, EachCalendarStartsWhereItsYearsBegin)
{
    // Hijri and Persian count from 622, Japanese from Meiji; the others
    // have years for every day from 1 AD on.
    const QList<std::pair<QString, QDate>> firsts = {
        {CalendarIdentifiers::Hijri(), QDate(622, 7, 19)},  {CalendarIdentifiers::Japanese(), QDate(1868, 9, 8)},
        {CalendarIdentifiers::Gregorian(), QDate(1, 1, 1)}, {CalendarIdentifiers::Hebrew(), QDate(1, 1, 1)},
        {CalendarIdentifiers::Julian(), QDate(1, 1, 1)},    {CalendarIdentifiers::Taiwan(), QDate(1, 1, 1)},
        {CalendarIdentifiers::Thai(), QDate(1, 1, 1)},
    };
    for (const auto& [id, first] : firsts) {
        SCOPED_TRACE(id.toStdString());
        Calendar cal(id, kEnglish);
        EXPECT_EQ(cal.FirstDate(), first);
        // Holds for eras that count backwards too: their years start at 1, never at 0 or below.
        for (int era : cal.Eras())
            EXPECT_GE(cal.YearRange(era).first, 1);
    }
    for (const QString& id : CalendarIdentifiers::All()) {
        SCOPED_TRACE(id.toStdString());
        Calendar cal(id, kEnglish);
        EXPECT_GE(cal.FieldsOf(cal.FirstDate()).Year, 1);
        // A calendar that begins at MinDate has no earlier supported day to ask about. Japanese is
        // left out because its first date, 8 September 1868, falls inside a year, so the day
        // before is not in a year 0.
        if (cal.FirstDate() > Calendar::MinDate() && id != CalendarIdentifiers::Japanese()) {
            EXPECT_LT(cal.FieldsOf(cal.FirstDate().addDays(-1)).Year, 1); // the day before is year 0
        }
    }
    // The arithmetic Persian rules differ by a day this far back (22 March
    // by the 2820-year cycle); the first day is 1 Farvardin 1 either way.
    for (const QString& id : {CalendarIdentifiers::Persian(), CalendarIdentifiers::UmAlQura()}) {
        Calendar cal(id, kEnglish);
        // Compares the whole struct, so the era and the leap flag are pinned along with year,
        // month and day.
        EXPECT_EQ(cal.FieldsOf(cal.FirstDate()), (Ruvududor::platform::CalendarFields{0, 1, 1, 1, false}));
        EXPECT_EQ(cal.FirstDate().year(), 622);
    }
    Calendar japanese(CalendarIdentifiers::Japanese(), kEnglish);
    EXPECT_EQ(japanese.EraName(japanese.Eras().first()).toStdString(), "Meiji");
    // Meiji, Taishō, Shōwa, Heisei and Reiwa; eras before Meiji are not offered.
    EXPECT_EQ(japanese.Eras().size(), 5);
}

TEST(Calendar, AnUnknownIdentifierIsGregorianAndInvalid)
{
    // ICU knows this name, but the adapter does not accept it. The object falls back to a working
    // Gregorian calendar, so callers must ask IsValid to notice.
    Calendar cal("dangi", kEnglish);
    EXPECT_FALSE(cal.IsValid());
    // Identifier reports the calendar in use, not the name that was asked for.
    EXPECT_EQ(cal.Identifier(), CalendarIdentifiers::Gregorian());
    EXPECT_EQ(cal.FieldsOf(QDate(2020, 3, 4)).Month, 3);
}

} // namespace

namespace {

TEST(Calendar, HebrewMonthsMatchAcrossLeapAndCommonYears)
{
    Calendar cal(CalendarIdentifiers::Hebrew(), kEnglish);
    struct Row {
        int year, month, otherYear, expected;
    } rows[] = {
        {5784, 6, 5783, 6},   // Adar I -> Adar
        {5784, 7, 5783, 6},   // Adar II -> Adar
        {5784, 8, 5783, 7},   // Nisan
        {5783, 6, 5784, 7},   // Adar -> Adar II
        {5783, 7, 5784, 8},   // Nisan
        {5783, 4, 5784, 4},   // Tevet
        {5784, 13, 5783, 12}, // Elul
    };
    for (const Row& r : rows)
        EXPECT_EQ(cal.MatchingMonth(0, r.year, r.month, r.otherYear), r.expected) << r.year << "/" << r.month;
    Calendar gregorian(CalendarIdentifiers::Gregorian(), kEnglish);
    // Without leap months the number carries over unchanged.
    EXPECT_EQ(gregorian.MatchingMonth(1, 2020, 5, 2021), 5);
    // February 2023 has 28 days, so day 30 lies 2 days past its end and becomes 2 March.
    EXPECT_EQ(gregorian.LenientDateOf(1, 2023, 2, 30), QDate(2023, 3, 2));
}

} // namespace
