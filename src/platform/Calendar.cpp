/*
 * Converts between QDate and the era, year, month and day of several calendars by way of ICU. A
 * date becomes noon UTC of its day, ICU splits that into fields, and Impl turns ICU's month
 * numbers and years into the ordinal ones callers see. All methods work on one shared
 * icu::Calendar, which even const methods overwrite, so each sets it before reading and one object
 * must not be used by two threads at once. The constructor also finds the first usable date, which
 * bounds the eras and year ranges.
 */
#include "platform/Calendar.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace Ruvududor::platform {

namespace {

constexpr double kDayMs = 86400000.0;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01
// Added to the Gregorian year: 2000 is shown as 4333.
constexpr int kKoreanYearOffset = 2333;
constexpr int kHebrewAdarI = 5; // ICU's month number of the leap month

// Noon lies half a day from either midnight, so rounding cannot slip into a neighbouring day.
// 1970-01-02 gives 86400000 + 43200000 = 129600000.
UDate NoonUtc(const QDate& date)
{
    return double(date.toJulianDay() - kJulianDayOfEpoch) * kDayMs + kDayMs / 2;
}

QDate DateOfUDate(UDate ms)
{
    // Rounding down matters before 1970: -43200000 is half a day before the epoch and floors to
    // -1, 1969-12-31, where truncation would give 1970-01-01.
    return QDate::fromJulianDay(qint64(std::floor(ms / kDayMs)) + kJulianDayOfEpoch);
}

QString FromUnicode(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Seven years in each cycle of 19 are leap years. For 5784, 7 * 5784 + 1 = 40489 leaves 0, a leap
// year; 5785 leaves 7, a common one. C++ remainders can be negative, hence the shift.
bool IsHebrewLeapYear(int year)
{
    int r = (7 * year + 1) % 19;
    if (r < 0)
        r += 19;
    return r < 7;
}

} // namespace

const QStringList& CalendarIdentifiers::All()
{
    static const QStringList all = {Gregorian(), Hebrew(),  Hijri(),  Japanese(), Julian(),
                                    Korean(),    Persian(), Taiwan(), Thai(),     UmAlQura()};
    return all;
}

struct Calendar::Impl {
    QString id;
    bool valid = false;
    bool hebrew = false;
    int yearOffset = 0;
    icu::Locale locale;
    std::unique_ptr<icu::Calendar> cal;
    std::unique_ptr<icu::SimpleDateFormat> monthFormat;
    QStringList eraNames;
    // Filled by YearRange, whose searches are too costly to repeat on each call.
    mutable QHash<int, std::pair<int, int>> yearRanges;
    QDate firstDate;

    int IcuMonth(int year, int month) const
    {
        if (hebrew && !IsHebrewLeapYear(year) && month > kHebrewAdarI)
            return month;
        return month - 1;
    }
    // Inverse of IcuMonth; both need the same year to agree.
    int OrdinalMonth(int year, int icuMonth) const
    {
        if (hebrew && !IsHebrewLeapYear(year) && icuMonth > kHebrewAdarI)
            return icuMonth;
        return icuMonth + 1;
    }
    int EraAt(const QDate& date) const
    {
        UErrorCode status = U_ZERO_ERROR;
        cal->setTime(NoonUtc(date), status);
        return cal->get(UCAL_ERA, status);
    }
    // Sets the fields (the year as ICU counts it), leniently: a day past
    // the month's end moves on into the next month.
    void Set(int era, int icuYear, int icuMonth, int day) const
    {
        // Fields left from the previous date would otherwise compete with the new ones when ICU
        // works out the time.
        cal->clear();
        cal->set(UCAL_ERA, era);
        cal->set(UCAL_YEAR, icuYear);
        cal->set(UCAL_MONTH, icuMonth);
        cal->set(UCAL_DATE, day);
        cal->set(UCAL_HOUR_OF_DAY, 12);
    }
};

Calendar::Calendar(const QString& identifier, const QLocale& userLocale) : d(std::make_unique<Impl>())
{
    d->valid = CalendarIdentifiers::All().contains(identifier);
    // An unknown identifier gives a working Gregorian calendar, with IsValid() false to tell the
    // caller.
    d->id = d->valid ? identifier : CalendarIdentifiers::Gregorian();
    d->hebrew = d->id == CalendarIdentifiers::Hebrew();
    const bool julian = d->id == CalendarIdentifiers::Julian();
    const bool korean = d->id == CalendarIdentifiers::Korean();
    d->yearOffset = korean ? kKoreanYearOffset : 0;
    // ICU has no calendar type of its own for these two: Korean is Gregorian with shifted years,
    // Julian is Gregorian with the changeover moved out of reach.
    const QString icuType = julian || korean ? CalendarIdentifiers::Gregorian() : d->id;

    QString name = userLocale.language() == QLocale::C ? QStringLiteral("en_US") : userLocale.name();
    d->locale = icu::Locale((name + "@calendar=" + icuType).toLatin1().constData());

    UErrorCode status = U_ZERO_ERROR;
    d->cal.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), d->locale, status));
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(d->cal.get())) {
        // QDate counts proleptic Gregorian days; the Julian calendar never changes over.
        gregorian->setGregorianChange(julian ? U_DATE_MAX : -U_DATE_MAX, status);
    }
    // ICU functions do nothing when handed a failed status, so each step starts with a fresh one.
    status = U_ZERO_ERROR;
    d->monthFormat = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"MMMM"), d->locale, status);
    // The formatter takes a copy of the calendar, so this has to follow the changeover setting
    // above.
    d->monthFormat->setCalendar(*d->cal);

    int32_t count = 0;
    const icu::UnicodeString* eras = d->monthFormat->getDateFormatSymbols()->getEras(count);
    // Gregorian era names would not fit the shifted Korean years, so that list stays empty and
    // EraName returns an empty string.
    if (!korean) {
        for (int32_t i = 0; i < count; ++i)
            d->eraNames.append(FromUnicode(eras[i]));
    }

    // The first day of the range that passes the test; the tests hold from
    // some day on and stay true.
    const auto firstFrom = [](const auto& holds) {
        // Halves the span until one day is left; if no day passed the test, the result would be
        // MaxDate().
        qint64 a = MinDate().toJulianDay(), b = MaxDate().toJulianDay();
        while (a < b) {
            const qint64 m = a + (b - a) / 2;
            if (holds(QDate::fromJulianDay(m)))
                b = m;
            else
                a = m + 1;
        }
        return QDate::fromJulianDay(a);
    };
    // EraAt and FieldsOf can be used from here on, because the ICU calendar, the Hebrew flag and
    // the year offset are already set.
    if (d->id == CalendarIdentifiers::Japanese()) {
        // Meiji: the era of the day the solar calendar began in Japan.
        const int meiji = d->EraAt(QDate(1873, 1, 1));
        d->firstDate = firstFrom([this, meiji](const QDate& date) { return d->EraAt(date) >= meiji; });
    } else if (FieldsOf(MinDate()).Year < 1 && d->EraAt(MinDate()) == d->EraAt(MaxDate())) {
        // One era counting from an epoch after 1 AD: no year 0, no years before it.
        d->firstDate = firstFrom([this](const QDate& date) { return FieldsOf(date).Year >= 1; });
    } else {
        d->firstDate = MinDate();
    }
}

QDate Calendar::FirstDate() const
{
    return d->firstDate;
}

Calendar::~Calendar() = default;

bool Calendar::IsValid() const
{
    return d->valid;
}

QString Calendar::Identifier() const
{
    return d->id;
}

CalendarFields Calendar::FieldsOf(const QDate& date) const
{
    UErrorCode status = U_ZERO_ERROR;
    d->cal->setTime(NoonUtc(date), status);
    CalendarFields f;
    f.Era = d->cal->get(UCAL_ERA, status);
    const int year = d->cal->get(UCAL_YEAR, status);
    const int icuMonth = d->cal->get(UCAL_MONTH, status);
    f.Day = d->cal->get(UCAL_DATE, status);
    f.IsLeapMonth = d->cal->get(UCAL_IS_LEAP_MONTH, status) != 0 || (d->hebrew && icuMonth == kHebrewAdarI);
    f.Year = year + d->yearOffset;
    f.Month = d->OrdinalMonth(year, icuMonth);
    return f;
}

std::optional<QDate> Calendar::DateOf(int era, int year, int month, int day) const
{
    const int icuYear = year - d->yearOffset;
    // The day has no upper check here; the comparison of fields below catches one that is too
    // large.
    if (month < 1 || month > MonthsInYear(era, year) || day < 1)
        return std::nullopt;
    // 30 February 2023 moves on to 2 March, whose month and day differ from those asked for, so
    // the result is nullopt.
    d->Set(era, icuYear, d->IcuMonth(icuYear, month), day);
    UErrorCode status = U_ZERO_ERROR;
    const QDate date = DateOfUDate(d->cal->getTime(status));
    // ICU is lenient (a strict ICU refuses years before an era's first);
    // fields that come back changed named no day (a 30 February, a year
    // past the era's end).
    if (U_FAILURE(status) || FieldsOf(date) != CalendarFields{era, year, month, day, IsLeapMonth(era, year, month)})
        return std::nullopt;
    return date;
}

QDate Calendar::LenientDateOf(int era, int year, int month, int day) const
{
    const int icuYear = year - d->yearOffset;
    const int months = MonthsInYear(era, year);
    // Only the month is clamped. The day may run over: 31 April gives 1 May, and day 0 the last
    // day of the month before.
    month = std::clamp(month, 1, months);
    d->Set(era, icuYear, d->IcuMonth(icuYear, month), day);
    UErrorCode status = U_ZERO_ERROR;
    return DateOfUDate(d->cal->getTime(status));
}

// Finds the month of otherYear that corresponds to a month of year. Hebrew ordinals shift after
// Adar I: month 8 of leap year 5784 is ICU month 7, which is month 7 in the common year 5785.
int Calendar::MatchingMonth(int era, int year, int month, int otherYear) const
{
    const int months = MonthsInYear(era, otherYear);
    if (!d->hebrew)
        return std::clamp(month, 1, months);
    // Through ICU's month numbers, where a common year skips Adar I.
    int icuMonth = d->IcuMonth(year, month);
    // A common year has no Adar I, so its single Adar stands in.
    if (icuMonth == kHebrewAdarI && !IsHebrewLeapYear(otherYear))
        icuMonth = kHebrewAdarI + 1;
    else if (icuMonth == kHebrewAdarI + 1 && !IsHebrewLeapYear(year) && IsHebrewLeapYear(otherYear))
        icuMonth = kHebrewAdarI + 1; // Adar becomes Adar II
    return std::clamp(d->OrdinalMonth(otherYear, icuMonth), 1, months);
}

QList<int> Calendar::Eras() const
{
    QList<int> eras;
    const int last = d->EraAt(MaxDate());
    for (int era = d->EraAt(FirstDate()); era <= last; ++era)
        eras.append(era);
    return eras;
}

QString Calendar::EraName(int era) const
{
    return d->eraNames.value(era);
}

// Smallest and largest year of an era within FirstDate() to MaxDate(). Pass an era from Eras(), as
// the searches assume that it occurs there.
std::pair<int, int> Calendar::YearRange(int era) const
{
    auto cached = d->yearRanges.constFind(era);
    if (cached != d->yearRanges.cend())
        return *cached;
    const qint64 lo = FirstDate().toJulianDay();
    const qint64 hi = MaxDate().toJulianDay();
    // Eras only grow with time: find the era's first and last day by halving.
    qint64 a = lo, b = hi;
    while (a < b) {
        const qint64 m = a + (b - a) / 2;
        if (d->EraAt(QDate::fromJulianDay(m)) >= era)
            b = m;
        else
            a = m + 1;
    }
    const qint64 first = a;
    a = lo, b = hi;
    while (a < b) {
        // Rounds up because a moves to m: with a = 4 and b = 5, rounding down would give m = 4 and
        // loop for ever.
        const qint64 m = a + (b - a + 1) / 2;
        if (d->EraAt(QDate::fromJulianDay(m)) <= era)
            a = m;
        else
            b = m - 1;
    }
    const int y1 = FieldsOf(QDate::fromJulianDay(first)).Year;
    const int y2 = FieldsOf(QDate::fromJulianDay(a)).Year;
    // Years before the Gregorian era 1 count down as time goes on, so the first day may carry the
    // larger number.
    const std::pair<int, int> range{std::min(y1, y2), std::max(y1, y2)};
    d->yearRanges.insert(era, range);
    return range;
}

int Calendar::MonthsInYear(int era, int year) const
{
    Q_UNUSED(era);
    if (d->hebrew)
        return IsHebrewLeapYear(year) ? 13 : 12;
    // ICU months start at 0, so a maximum of 11 means 12 months. Hebrew is handled above because
    // its count depends on the year.
    return d->cal->getMaximum(UCAL_MONTH) + 1;
}

int Calendar::DaysInMonth(int era, int year, int month) const
{
    const int icuYear = year - d->yearOffset;
    if (month < 1 || month > MonthsInYear(era, year))
        return 0;
    // Day 1 exists in every month, so the calendar stays in the month whose length is asked for.
    d->Set(era, icuYear, d->IcuMonth(icuYear, month), 1);
    UErrorCode status = U_ZERO_ERROR;
    return d->cal->getActualMaximum(UCAL_DATE, status);
}

bool Calendar::IsLeapMonth(int era, int year, int month) const
{
    Q_UNUSED(era);
    return d->hebrew && IsHebrewLeapYear(year) && month == kHebrewAdarI + 1;
}

// The names come in ordinal order, month 1 at index 0. The year matters because a Hebrew leap year
// has a month more than a common one.
QStringList Calendar::MonthNames(int era, int year) const
{
    QStringList names;
    const int icuYear = year - d->yearOffset;
    for (int month = 1, n = MonthsInYear(era, year); month <= n; ++month) {
        d->Set(era, icuYear, d->IcuMonth(icuYear, month), 1);
        icu::UnicodeString text;
        icu::FieldPosition pos;
        d->monthFormat->format(*d->cal, text, pos);
        names.append(FromUnicode(text));
    }
    return names;
}

} // namespace Ruvududor::platform
