/*
 * Gives programs date objects: the clock, a text or a row of numbers becomes a QDateTime with a
 * fixed UTC offset, kept in now, and properties compute their answers from it at each read.
 * GetNow, GetNowUtc and Parse answer with a new object and leave the one they are called on alone,
 * while Set and Add change it. Until a date is stored, nowIsSet is false and propertyGuard answers
 * property reads with an error. ParseText tries its patterns in turn and builds the date from the
 * captured pieces through Assemble, which answers nullopt for a date that does not exist.
 */
#include "duduzod/rtl/RTLDateTime.h"

#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "platform/NumberFormat.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace DuDuzod {

using Ruvududor::platform::Culture;

namespace {

// Lower case, because MonthOf compares with a lowered word; Rfc1123Text raises the first letter
// itself. Both month tables run from January, so index plus one is the month number.
const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};
// Monday comes first to match QDate::dayOfWeek, which counts Monday as 1 and Sunday as 7.
const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Takes the short or the full English name in any case and answers 1 to 12. The patterns let any
// word of three letters or more through, so callers must treat 0 as a failed parse: "Mar" gives 3,
// "foo" gives 0.
int MonthOf(const QString& word)
{
    const QString w = word.toLower();
    for (int m = 0; m < 12; ++m)
        if (w == QLatin1String(kMonths[m]) || w == QLatin1String(kMonthNames[m]))
            return m + 1;
    return 0;
}

// Seconds to add to UTC, positive east of Greenwich, as they hold at the given moment and not
// today, so a summer date gets summer time even when it is read in winter.
int LocalOffsetAt(const QDateTime& local)
{
    return QTimeZone::systemTimeZone().offsetFromUtc(local);
}

// Hours, minutes, seconds and a fraction of up to 7 digits, as a time of day.
std::optional<QTime> TimeOf(const QString& h, const QString& m, const QString& s, const QString& fraction,
                            const QString& ampm)
{
    int hour = h.toInt();
    if (!ampm.isEmpty()) {
        // With AM or PM the hour must be 1 to 12, so "13:00 PM" is refused and not read as 13:00.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = ampm.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        // The remainder turns 12 into 0 before the half day is added: 12 AM becomes 0, 12 PM
        // becomes 12 and 3 PM becomes 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Padding comes before the cut so that short fractions keep their weight: "5" becomes "5000",
    // then "500", which is 500 ms. Digits past the third are dropped without rounding, so
    // "1239999" gives 123.
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("000")).left(3).toInt();
    const QTime time(hour, m.toInt(), s.isEmpty() ? 0 : s.toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Joins the checked parts into one value. QDate refuses days such as 30 February, and the year
// limit matches the one Set and Add keep.
std::optional<QDateTime> Assemble(int year, int month, int day, const QTime& time, std::optional<int> offset)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    // Without an offset in the text, the date and time are first read as local time just to find
    // the offset that applies then. The value itself is built with that fixed offset, so it no
    // longer depends on the system's time zone.
    const int seconds = offset ? *offset : LocalOffsetAt(QDateTime(date, time, Qt::LocalTime));
    QDateTime value(date, time, Qt::OffsetFromUTC, seconds);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// Turns the offset part of a text into seconds: "+05:30" and "+0530" both become "0530", then 5
// hours and 30 minutes, or 19800. "-08" has no minutes and gives -28800. Empty text and
// out-of-range text both give nullopt, so a caller that must tell them apart has to test for empty
// text first.
std::optional<int> OffsetOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
        return 0;
    const int sign = text.startsWith(QLatin1Char('-')) ? -1 : 1;
    QString digits = text.mid(1);
    digits.remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    return sign * (hours * 3600 + minutes * 60);
}

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

RTLDateTime::RTLDateTime()
    : RtlObject(QStringLiteral("DateTime"), {"AsTotalSeconds", "Date", "Day", "DayOfWeek", "DayOfYear", "Hour",
                                             "HourDecimal", "Methods", "Minute", "Second", "Time", "TimeHHmm", "Year"})
{
    // A valid placeholder with nowIsSet still false, so now can be read without a null check while
    // the guard keeps it from showing up as a real date.
    now = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 0);
    AddMembers();
}

// Delegates first, so the members and the guard are in place before the date is stored.
RTLDateTime::RTLDateTime(const QDateTime& value) : RTLDateTime()
{
    Store(value);
}

// The one place that sets nowIsSet. Set and the constructor that takes a date come through here,
// so the date and the flag change together.
void RTLDateTime::Store(const QDateTime& value)
{
    now = value;
    nowIsSet = true;
}

double RTLDateTime::CurrentTotalSeconds() const
{
    if (!nowIsSet)
        return std::nan("");
    return double(now.toMSecsSinceEpoch()) / 1000.0;
}

// Writes the fraction with seven digits although QTime holds milliseconds: 45 ms becomes 450000
// and is padded to "0450000".
QString RTLDateTime::RoundTripText(const QDateTime& value)
{
    const int offset = value.offsetFromUtc();
    // The sign is taken off before the division and written once in front: -12600 seconds gives 3
    // and 30, hence "-03:30".
    const int a = std::abs(offset);
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') +
           QStringLiteral("%1").arg(value.time().msec() * 10000, 7, 10, QLatin1Char('0')) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + TwoDigits(a / 3600) + QLatin1Char(':') +
           TwoDigits(a % 3600 / 60);
}

QString RTLDateTime::Rfc1123Text(const QDateTime& value)
{
    // The text ends in GMT, so the value is moved to UTC before any field is read, which can
    // change the day as well: 01:00 on the 5th at +02:00 prints as 23:00 on the 4th. The names
    // come from the fixed English tables, not from the current culture.
    const QDateTime utc = value.toUTC();
    const QDate d = utc.date();
    return QStringLiteral("%1, %2 %3 %4 %5 GMT")
        .arg(QLatin1String(kDays[d.dayOfWeek() - 1]), TwoDigits(d.day()))
        .arg(QString(QLatin1String(kMonths[d.month() - 1])).replace(0, 1, QChar(kMonths[d.month() - 1][0]).toUpper()))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(utc.time().toString(QStringLiteral("HH:mm:ss")));
}

std::optional<QDateTime> RTLDateTime::ParseText(const QString& input)
{
    // Trims the ends and turns each run of white space into one space, which is why the patterns
    // need to allow for a single space only.
    const QString text = input.simplified();
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QString month = QStringLiteral("([A-Za-z]{3,9})");
    static const QString weekday = QStringLiteral("(?:[A-Za-z]{3,9}\\s?,?\\s?)?");
    // Year first, with dashes or slashes. The groups are year, month, day, hour, minute, second,
    // fraction and offset; time and offset may each be left out.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4}) ?[-/] ?(\\d{1,2}) ?[-/] ?(\\d{1,2})(?: ?(?:T| ) ?(\\d{1,2}) ?: ?(\\d{2})"
                       "(?: ?: ?(\\d{2})(?:\\.(\\d{1,7}))?)?)? ?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"),
        ci);
    // Month before day: "3/4/2021" is the 4th of March.
    static const QRegularExpression us(
        QStringLiteral(
            "^(\\d{1,2}) ?/ ?(\\d{1,2}) ?/ ?(\\d{4})(?: (\\d{1,2}) ?: ?(\\d{2})(?: ?: ?(\\d{2}))? ?(AM|PM)?)?$"),
        ci);
    // The weekday is matched but not captured, so it is not compared with the date. A time in this
    // form needs its seconds and the word GMT or UTC.
    static const QRegularExpression dayMonth(QStringLiteral("^") + weekday + QStringLiteral("(\\d{1,2}) ") + month +
                                                 QStringLiteral(" (\\d{4})(?: (\\d{1,2}) ?: ?(\\d{2}) ?: ?(\\d{2}) "
                                                                "(GMT|UTC))?$"),
                                             ci);
    static const QRegularExpression monthDay(
        QStringLiteral("^") + weekday + month + QStringLiteral(" (\\d{1,2}) ?, ?(\\d{4})$"), ci);
    static const QRegularExpression timeOnly(
        QStringLiteral("^(\\d{1,2}) ?: ?(\\d{2})(?: ?: ?(\\d{2})(?:\\.(\\d{1,7}))?)? ?(AM|PM)?$"), ci);

    QRegularExpressionMatch m;
    // The first pattern that matches decides: a bad value in it ends the parse and does not fall
    // through to the later patterns.
    if ((m = iso.match(text)).hasMatch()) {
        std::optional<QTime> time = QTime(0, 0);
        if (!m.captured(4).isEmpty())
            time = TimeOf(m.captured(4), m.captured(5), m.captured(6), m.captured(7), QString());
        std::optional<int> offset;
        // An offset that is present but out of range must fail here. Passed on as nullopt, it
        // would look like a missing one and Assemble would use the local offset.
        if (!m.captured(8).isEmpty()) {
            offset = OffsetOf(m.captured(8));
            if (!offset)
                return std::nullopt;
        }
        if (!time)
            return std::nullopt;
        return Assemble(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), *time, offset);
    }
    if ((m = us.match(text)).hasMatch()) {
        std::optional<QTime> time = QTime(0, 0);
        if (!m.captured(4).isEmpty())
            time = TimeOf(m.captured(4), m.captured(5), m.captured(6), QString(), m.captured(7));
        else if (!m.captured(7).isEmpty())
            return std::nullopt;
        if (!time)
            return std::nullopt;
        return Assemble(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt(), *time, std::nullopt);
    }
    if ((m = dayMonth.match(text)).hasMatch()) {
        const int mon = MonthOf(m.captured(2));
        if (mon == 0)
            return std::nullopt;
        std::optional<QTime> time = QTime(0, 0);
        std::optional<int> offset;
        if (!m.captured(4).isEmpty()) {
            time = TimeOf(m.captured(4), m.captured(5), m.captured(6), QString(), QString());
            // Without a time this stays unset, so "4 Mar 2021" is local midnight, while the same
            // date with a time and GMT is UTC.
            offset = 0; // GMT or UTC
        }
        if (!time)
            return std::nullopt;
        return Assemble(m.captured(3).toInt(), mon, m.captured(1).toInt(), *time, offset);
    }
    if ((m = monthDay.match(text)).hasMatch()) {
        const int mon = MonthOf(m.captured(1));
        if (mon == 0)
            return std::nullopt;
        return Assemble(m.captured(3).toInt(), mon, m.captured(2).toInt(), QTime(0, 0), std::nullopt);
    }
    if ((m = timeOnly.match(text)).hasMatch()) {
        const auto time = TimeOf(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
        if (!time)
            return std::nullopt;
        // A time alone is taken as that time today, by the local calendar.
        const QDate today = QDate::currentDate();
        return Assemble(today.year(), today.month(), today.day(), *time, std::nullopt);
    }
    return std::nullopt;
}

void RTLDateTime::AddMembers()
{
    // Every property but Methods needs a date first.
    propertyGuard = [this](const QString& name) -> QvValuePtr {
        // A null answer means the guard has no objection and the property may be read.
        if (nowIsSet || name == QLatin1String("Methods"))
            return nullptr;
        return std::make_shared<QvValue>(QvValue::MakeError(1, QStringLiteral("GetNow() was not called")));
    };
    // Asks for the culture at each read, so a changed separator shows up in dates that already
    // exist.
    const auto sep = [] { return Culture::Current().TimeSeparator; };
    AddProperty("AsTotalSeconds", [this] { return Number(CurrentTotalSeconds()); });
    AddProperty("Date", [this] { return Text(now.toString(QStringLiteral("yyyy-MM-dd"))); });
    AddProperty("Day", [this] { return Number(now.date().day()); });
    // Qt counts Monday 1 to Sunday 7; the remainder moves Sunday to 0 and leaves Monday to
    // Saturday at 1 to 6.
    AddProperty("DayOfWeek", [this] { return Number(now.date().dayOfWeek() % 7); });
    AddProperty("DayOfYear", [this] { return Number(now.date().dayOfYear()); });
    AddProperty("Hour", [this] { return Number(now.time().hour()); });
    AddProperty("HourDecimal", [this] {
        const QTime t = now.time();
        // 13:30:36 gives 13 + 0.5 + 0.01 = 13.51.
        return Number(t.hour() + t.minute() / 60.0 + t.second() / 3600.0 + t.msec() / 3600000.0);
    });
    AddProperty("Iso8601", [this] { return Text(RoundTripText(now)); });
    AddProperty(QStringLiteral("Methods"), [this] { return Text(MethodsText()); });
    AddProperty("Minute", [this] { return Number(now.time().minute()); });
    AddProperty("Month", [this] { return Number(now.date().month()); });
    AddProperty("MonthName", [this] {
        const QStringList months = Culture::Current().AbbreviatedMonthNames;
        const int m = now.date().month();
        return Text(m >= 1 && m <= months.size() ? months[m - 1] : QString::number(m));
    });
    AddProperty("Rfc1123", [this] { return Text(Rfc1123Text(now)); });
    AddProperty("Second", [this] { return Number(now.time().second()); });
    AddProperty("Time", [this, sep] {
        const QTime t = now.time();
        // The seconds are followed by hundredths, cut and not rounded: 987 ms prints as 98 and 45
        // ms as 04.
        return Text(TwoDigits(t.hour()) + sep() + TwoDigits(t.minute()) + sep() + TwoDigits(t.second()) +
                    QLatin1Char('.') + TwoDigits(t.msec() / 10));
    });
    AddProperty("TimeHHmm",
                [this, sep] { return Text(TwoDigits(now.time().hour()) + sep() + TwoDigits(now.time().minute())); });
    AddProperty("Year", [this] { return Number(now.date().year()); });

    AddMethod("GetNow", [](QvRunContext&, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("GetNow"), a, r))
            return RunStatus::ErrorStop;
        const QDateTime local = QDateTime::currentDateTime();
        // Keeps the same instant but fixes the offset of this moment, so a later Add across a
        // change to summer time does not shift the clock hour.
        r = QvValue(std::make_shared<RTLDateTime>(local.toOffsetFromUtc(LocalOffsetAt(local))));
        return RunStatus::OK;
    });
    AddMethod("GetNowUtc", [](QvRunContext&, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("GetNowUtc"), a, r))
            return RunStatus::ErrorStop;
        r = QvValue(std::make_shared<RTLDateTime>(QDateTime::currentDateTimeUtc().toOffsetFromUtc(0)));
        return RunStatus::OK;
    });
    AddMethod("Parse", [](QvRunContext& c, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("Parse"), a, r))
            return RunStatus::ErrorStop;
        const QString text = ArgString(c, a, 0);
        // Text that cannot be read still returns OK: the failure travels in the value, for the
        // program to test. A wrong number of arguments, by contrast, returns ErrorStop.
        if (auto value = ParseText(text))
            r = QvValue(std::make_shared<RTLDateTime>(*value));
        else
            r.SetError(1, QStringLiteral("Unable to parse string ") + text);
        return RunStatus::OK;
    });
    AddMethod("Set", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Set(c, a, r); });
    AddMethod("Add", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Add(c, a, r); });
    AddMethod("Subtract", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Subtract(c, a, r); });
}

// Takes year, month, day, hour, minute, second and millisecond, in that order, as a time at offset
// zero, where Parse would use the local offset. A date that does not exist throws before Store, so
// the object keeps its former value.
RunStatus RTLDateTime::Set(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(1, 7, QStringLiteral("Set"), args, Retval))
        return RunStatus::ErrorStop;
    int parts[7] = {0, 0, 0, 0, 0, 0, 0};
    // Fractions are cut towards zero, so 3.9 counts as 3. Parts not given stay 0, which is fine
    // for the time, but a month or day of 0 fails the check below.
    for (int i = 0; i < args.size(); ++i)
        parts[i] = QvValue::ToInt32(std::trunc(ArgDouble(context, args, i)));
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5], parts[6]);
    if (parts[0] < 1 || parts[0] > 9999 || !date.isValid() || !time.isValid())
        throw QvRunError(QStringLiteral("DateTime.Set: %1-%2-%3 %4:%5:%6.%7 is not a valid date and time")
                             .arg(parts[0])
                             .arg(parts[1])
                             .arg(parts[2])
                             .arg(parts[3])
                             .arg(parts[4])
                             .arg(parts[5])
                             .arg(parts[6]));
    Store(QDateTime(date, time, Qt::OffsetFromUTC, 0));
    // Hands back a separate object, so a later Add on this one does not change the result the
    // program kept.
    Retval = QvValue(std::make_shared<RTLDateTime>(now));
    return RunStatus::OK;
}

// Takes up to seven amounts: years, months, days, hours, minutes, seconds, milliseconds, any of
// which may be negative. They are applied one after the other, and the order matters: 30 January
// 2021 plus one month and one day is 28 February, then 1 March, while the day first would end on
// 28 February.
RunStatus RTLDateTime::Add(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(1, 7, QStringLiteral("Add"), args, Retval))
        return RunStatus::ErrorStop;
    // Indexed by argument position. Years and months have no fixed length, so their entries are 0
    // and are not used; the loop goes through the calendar for them.
    static const qint64 msPer[] = {0, 0, 86400000, 3600000, 60000, 1000, 1};
    // Works on a copy, so an exception halfway leaves the object's date as it was.
    QDateTime value = now;
    for (int i = 0; i < args.size(); ++i) {
        const double amount = ArgDouble(context, args, i);
        if (!std::isfinite(amount))
            throw QvRunError(QStringLiteral("DateTime.Add: the amount is not a number"));
        // Years and months are cut to whole numbers, but the other units keep fractions: 1.5 days
        // is 129600000 ms. The clamps keep the casts to integers defined, and each limit is longer
        // than the whole span of 9999 years, so a clamped amount still fails the range check
        // below.
        if (i == 0)
            value = value.addYears(int(std::clamp(std::trunc(amount), -10000.0, 10000.0)));
        else if (i == 1)
            value = value.addMonths(int(std::clamp(std::trunc(amount), -120000.0, 120000.0)));
        else
            value = value.addMSecs(qint64(std::llround(std::clamp(amount * double(msPer[i]), -4e14, 4e14))));
        // Checked after each amount, so a date may not leave the range even for a moment: in the
        // year 9999, adding 1 year and -12 months throws.
        if (!value.isValid() || value.date().year() < 1 || value.date().year() > 9999)
            throw QvRunError(QStringLiteral("DateTime.Add: the date leaves the years 1 to 9999"));
    }
    now = value;
    // Answers with the new total in seconds, not with a date object as Set does.
    Retval = QvValue(CurrentTotalSeconds());
    return RunStatus::OK;
}

// Gives this date minus the argument in seconds, negative when the argument is later. Both sides
// count from the same instant in UTC, so their offsets play no part.
RunStatus RTLDateTime::Subtract(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("Subtract"), args, Retval))
        return RunStatus::ErrorStop;
    const QvValue other = Arg(context, args, 0);
    if (other.CurrentType() != QvValue::ValueType::IsObject || !other.ObjectValue) {
        Retval.SetError(1, QStringLiteral("Argument to Subtract must be a DateTime"));
        return RunStatus::ErrorStop;
    }
    // Asks by property name and not by type, so another object that offers a numeric
    // AsTotalSeconds works too. A date object that was never set answers with its guard's error
    // and is caught below.
    const QvValuePtr seconds = other.ObjectValue->GetValue(QStringLiteral("AsTotalSeconds"));
    // The order matters: the null test protects the two reads after it.
    const bool invalid =
        !seconds || seconds->CurrentType() == QvValue::ValueType::IsError || std::isnan(seconds->AsDouble());
    if (invalid) {
        Retval.SetError(2, QStringLiteral("Argument to Subtract doens't have a valid AsTotalSeconds value"));
        return RunStatus::ErrorContinue;
    }
    if (!nowIsSet) {
        Retval.SetError(1, QStringLiteral("GetNow() was not called"));
        return RunStatus::ErrorContinue;
    }
    Retval = QvValue(double(now.toMSecsSinceEpoch()) / 1000.0 - seconds->AsDouble());
    return RunStatus::OK;
}

} // namespace DuDuzod
