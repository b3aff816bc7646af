#pragma once
// The ten calendars of the date calculator, on ICU. A date is a QDate
// (proleptic Gregorian); every conversion goes through ICU at 12:00 UTC,
// so no time zone moves the day. Months are counted 1, 2, ... in the order
// of their year, so a Hebrew leap year has 13 of them, with Adar I as its
// leap month. Dates run from MinDate() to MaxDate().
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace Ruvududor::platform {

// The identifiers of the calendars Calendar knows.
struct CalendarIdentifiers {
    static QString Gregorian() { return QStringLiteral("gregorian"); }
    static QString Hebrew() { return QStringLiteral("hebrew"); }
    // Tabular, civil epoch (Friday 16 July 622, Julian).
    static QString Hijri() { return QStringLiteral("islamic-civil"); }
    static QString Japanese() { return QStringLiteral("japanese"); }
    static QString Julian() { return QStringLiteral("julian"); }
    // Gregorian months and days, the year counted from 2333 BC.
    static QString Korean() { return QStringLiteral("korean"); }
    static QString Persian() { return QStringLiteral("persian"); }
    static QString Taiwan() { return QStringLiteral("roc"); }
    static QString Thai() { return QStringLiteral("buddhist"); }
    static QString UmAlQura() { return QStringLiteral("islamic-umalqura"); }
    static const QStringList& All();
};

struct CalendarFields {
    int Era = 0;
    int Year = 0;
    int Month = 1; // 1 = the first month of the year
    int Day = 1;
    bool IsLeapMonth = false;
    bool operator==(const CalendarFields&) const = default;
};

class Calendar {
public:
    // An unknown identifier gives a Gregorian calendar (IsValid() false).
    explicit Calendar(const QString& identifier, const QLocale& locale = QLocale());
    ~Calendar();
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    static QDate MinDate() { return QDate(1, 1, 1); }
    static QDate MaxDate() { return QDate(9999, 12, 31); }

    bool IsValid() const;
    QString Identifier() const;

    // The first day this calendar counts, on or after MinDate(): its epoch
    // for calendars with no years before it (Hijri, Persian), the first
    // day of Meiji for the Japanese one (its earlier eras have months of
    // their own that this calendar does not know).
    QDate FirstDate() const;

    CalendarFields FieldsOf(const QDate& date) const;
    // The date of those fields (IsLeapMonth is not read: Month says it);
    // nothing when the year has no such month or the month no such day.
    // The date may lie outside MinDate()..MaxDate().
    std::optional<QDate> DateOf(int era, int year, int month, int day) const;
    std::optional<QDate> DateOf(const CalendarFields& f) const { return DateOf(f.Era, f.Year, f.Month, f.Day); }

    // The date ICU makes of fields that may name no day: a day past the
    // month's end runs on into the next month, a year past an era's end
    // into the next era.
    QDate LenientDateOf(int era, int year, int month, int day) const;
    // The month of otherYear that matches a month of year (for Hebrew
    // years, Adar I and Adar II go to Adar and back to Adar II).
    int MatchingMonth(int era, int year, int month, int otherYear) const;

    // The eras met between FirstDate() and MaxDate(), oldest first.
    QList<int> Eras() const;
    QString EraName(int era) const;
    // The lowest and highest year of an era between FirstDate() and MaxDate().
    std::pair<int, int> YearRange(int era) const;
    int MonthsInYear(int era, int year) const;
    int DaysInMonth(int era, int year, int month) const;
    bool IsLeapMonth(int era, int year, int month) const;
    // The names of the months of that year, in order, in the locale.
    QStringList MonthNames(int era, int year) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Ruvududor::platform
