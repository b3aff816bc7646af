// The date page: its texts as a table of actions, dates, calendars and day
// counts; the page's first show, its actions and calendars; the picker.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "pages/CalendarDatePicker.h"
#include "pages/DateControl.h"
#include "platform/Calendar.h"

using Ruvududor::CalendarDatePicker;
using Ruvududor::DateControl;
using Ruvududor::platform::CalendarIdentifiers;
using CalcType = DateControl::CalcType;

namespace {

// Fixes the default locale to US English, because the long dates in the result texts follow it, as
// in "Wednesday, January 1, 2020". Teardown returns to the system's locale for the tests that
// follow.
class DatePageTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    // Formats a date as the page should, for expectations built on today's date.
    static QString Long(const QDate& d) { return QLocale().toString(d, QLocale::LongFormat); }
};

TEST_F(DatePageTest, ResultTexts)
{
    const QDate jan1(2020, 1, 1);
    const QString gregorian = CalendarIdentifiers::Gregorian();
    const QString hebrew = CalendarIdentifiers::Hebrew();
    const QString fail1 = "Can't calculate with that!";
    const QString fail2 = "Yo must enter a number like 4 or -3";
    const QString outside = "The result is outside the years 1 to 9999";
    const QString added = "Results converted to the Gregorian calendar";
    // One call of ComputeResults: the action, its two dates, the first date's calendar and the
    // text of the day count, then the two result lines expected. The texts are computed without
    // creating a page.
    struct Row {
        const char* what;
        CalcType action;
        QDate from, to;
        QString calendar, days;
        QString main, full;
    };
    // Compare gives the plain day count, then weeks and days once there are more than 7: 8 days
    // are 1 week and 1 day, but 7 stay "7 days". A negative difference is shown as a positive
    // count with "(in the past)". The whole range is 3652058 = 521722 * 7 + 4 days. Rows for the
    // other actions carry odd values in the inputs they must ignore, such as a second date in 2021
    // or a day count of 12.
    const QList<Row> rows = {
        {"14 days", CalcType::Compare, jan1, QDate(2020, 1, 15), gregorian, "", "14 days", "2 weeks, 0 days"},
        {"exactly 7", CalcType::Compare, jan1, QDate(2020, 1, 8), gregorian, "", "7 days", "7 days"},
        {"8 days", CalcType::Compare, jan1, QDate(2020, 1, 9), gregorian, "", "8 days", "1 weeks, 1 days"},
        {"9 back", CalcType::Compare, jan1, QDate(2019, 12, 23), gregorian, "", "9 days",
         "1 weeks, 2 days (in the past)"},
        {"3 back", CalcType::Compare, jan1, QDate(2019, 12, 29), gregorian, "", "3 days", "3 days (in the past)"},
        {"same", CalcType::Compare, jan1, jan1, gregorian, "", "0 days", "0 days"},
        {"Hebrew first", CalcType::Compare, jan1, QDate(2020, 1, 15), hebrew, "", "14 days",
         "2 weeks, 0 days\nWednesday, January 1, 2020 (Gregorian)"},
        {"Korean first", CalcType::Compare, jan1, jan1, CalendarIdentifiers::Korean(), "", "0 days",
         "0 days\nWednesday, January 1, 2020 (Gregorian)"},
        {"whole range", CalcType::Compare, QDate(1, 1, 1), QDate(9999, 12, 31), gregorian, "", "3652058 days",
         "521722 weeks, 4 days"},
        {"to Gregorian", CalcType::ToGregorian, jan1, QDate(2021, 5, 5), hebrew, "12", "Wednesday, January 1, 2020",
         "Converted to the Gregorian calendar"},
        {"add 4", CalcType::AddDay, jan1, QDate(2000, 1, 1), gregorian, "4", "Sunday, January 5, 2020", added},
        {"add -3", CalcType::AddDay, jan1, jan1, gregorian, "-3", "Sunday, December 29, 2019", added},
        {"add with blanks and sign", CalcType::AddDay, jan1, jan1, gregorian, " +4 ", "Sunday, January 5, 2020", added},
        {"add 0 in Hebrew", CalcType::AddDay, jan1, jan1, hebrew, "0", "Wednesday, January 1, 2020", added},
        {"add 2.5", CalcType::AddDay, jan1, jan1, gregorian, "2.5", fail1, fail2},
        {"add nothing", CalcType::AddDay, jan1, jan1, gregorian, "", fail1, fail2},
        {"add letters", CalcType::AddDay, jan1, jan1, gregorian, "4x", fail1, fail2},
        {"add past 32 bits", CalcType::AddDay, jan1, jan1, gregorian, "2147483648", fail1, fail2},
        {"add int max", CalcType::AddDay, jan1, jan1, gregorian, "2147483647", fail1, outside},
        {"add int min", CalcType::AddDay, jan1, jan1, gregorian, "-2147483648", fail1, outside},
        {"add past 9999", CalcType::AddDay, QDate(9999, 12, 31), jan1, gregorian, "1", fail1, outside},
        {"add before year 1", CalcType::AddDay, QDate(1, 1, 1), jan1, gregorian, "-1", fail1, outside},
        {"add to the last day", CalcType::AddDay, QDate(9999, 12, 30), jan1, gregorian, "1",
         "Friday, December 31, 9999", added},
    };
    for (const Row& r : rows) {
        // AddDay can fail in two ways. Text that is not a whole 32-bit number, such as "2.5" or
        // "2147483648", asks for a number. "2147483647" is a number, but the date it leads to lies
        // beyond year 9999 and gives the range message. Blanks and a plus sign are accepted, so "
        // +4 " counts as 4.
        const auto got = DateControl::ComputeResults(r.action, r.from, r.to, r.calendar, r.days);
        EXPECT_EQ(got.Main, r.main) << r.what;
        EXPECT_EQ(got.Full, r.full) << r.what;
    }
}

TEST_F(DatePageTest, FirstShowFillsTheListsOnceAndComparesTodayWithToday)
{
    DateControl page;
    page.Initialize(nullptr);
    EXPECT_EQ(page.uiFromType->count(), 0); // nothing before the first show
    page.show();
    QApplication::processEvents();
    const QStringList names = {"Gregorian", "Hebrew",  "Hijri",  "Japanese", "Julian",
                               "Korean",    "Persian", "Taiwan", "Thai",     "Umm al-Qura"};
    // Both lists must offer the same calendars in the same order, with Gregorian chosen at first.
    for (QComboBox* list : {page.uiFromType, page.uiToType}) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->itemText(i));
        EXPECT_EQ(shown, names);
        EXPECT_EQ(list->currentText(), "Gregorian");
    }
    EXPECT_EQ(page.uiFrom->Date(), QDate::currentDate());
    EXPECT_EQ(page.uiResultsMain->text(), "0 days");
    EXPECT_EQ(page.uiResultsFull->text(), "0 days");
    // Compare is the starting action, so the second date is shown and the day count is hidden.
    EXPECT_FALSE(page.uiSecondDate->isHidden());
    EXPECT_TRUE(page.uiAddDay->isHidden());
    // Shows the page a second time. The list must still hold 10 calendars and not 20.
    page.hide();
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.uiFromType->count(), 10);
}

TEST_F(DatePageTest, CalendarsAndActionsAsAUserChoosesThem)
{
    DateControl page;
    page.Initialize(nullptr);
    page.show();
    QApplication::processEvents();
    const QDate today = QDate::currentDate();

    // Choosing a calendar changes how the first date is shown but not the day itself. As the first
    // date is no longer in the Gregorian calendar, the result gains a line that gives it in
    // Gregorian form.
    page.uiFromType->setCurrentText("Hebrew");
    EXPECT_EQ(page.uiFrom->CalendarIdentifier(), CalendarIdentifiers::Hebrew());
    EXPECT_EQ(page.uiFrom->Date(), today);
    EXPECT_EQ(page.uiResultsFull->text(), "0 days\n" + Long(today) + " (Gregorian)");
    // Only the second date in another calendar: no Gregorian line.
    page.uiFromType->setCurrentText("Gregorian");
    page.uiToType->setCurrentText("Persian");
    EXPECT_EQ(page.uiTo->CalendarIdentifier(), CalendarIdentifiers::Persian());
    EXPECT_EQ(page.uiResultsFull->text(), "0 days");

    // Setting the picker's date is enough to update the results: 10 days are 1 week and 3 days.
    page.uiTo->SetDate(today.addDays(10));
    EXPECT_EQ(page.uiResultsMain->text(), "10 days");
    EXPECT_EQ(page.uiResultsFull->text(), "1 weeks, 3 days");

    page.uiAction->setCurrentIndex(2); // add days
    EXPECT_EQ(page.CurrCalcType, CalcType::AddDay);
    EXPECT_TRUE(page.uiSecondDate->isHidden());
    EXPECT_FALSE(page.uiAddDay->isHidden());
    // The day count is still empty here, which is not a number, so the failure text appears as
    // soon as the action is chosen.
    EXPECT_EQ(page.uiResultsMain->text(), "Can't calculate with that!");
    // Changing the text recalculates at once, with no button to press.
    page.uiDaysToAdd->setText("30");
    EXPECT_EQ(page.uiResultsMain->text(), Long(today.addDays(30)));
    EXPECT_EQ(page.uiResultsFull->text(), "Results converted to the Gregorian calendar");
    page.uiDaysToAdd->setText("2.5");
    EXPECT_EQ(page.uiResultsMain->text(), "Can't calculate with that!");
    EXPECT_EQ(page.uiResultsFull->text(), "Yo must enter a number like 4 or -3");

    page.uiAction->setCurrentIndex(1); // to Gregorian
    EXPECT_EQ(page.CurrCalcType, CalcType::ToGregorian);
    EXPECT_TRUE(page.uiSecondDate->isHidden());
    EXPECT_TRUE(page.uiAddDay->isHidden());
    EXPECT_EQ(page.uiResultsMain->text(), Long(today));
    EXPECT_EQ(page.uiResultsFull->text(), "Converted to the Gregorian calendar");

    // An item without a known tag keeps the action.
    page.uiAction->addItem("Something else");
    // Index 3 is the item just added. The page goes by the item's tag and not by its position, so
    // the action stays ToGregorian.
    page.uiAction->setCurrentIndex(3);
    EXPECT_EQ(page.CurrCalcType, CalcType::ToGregorian);

    page.uiAction->setCurrentIndex(0);
    EXPECT_EQ(page.CurrCalcType, CalcType::Compare);
    EXPECT_FALSE(page.uiSecondDate->isHidden());
    EXPECT_TRUE(page.uiAddDay->isHidden());
    // The second date was hidden during the other actions but kept its value, so the 10 days come
    // back.
    EXPECT_EQ(page.uiResultsMain->text(), "10 days");
}

TEST_F(DatePageTest, PickerKeepsItsDateAcrossCalendarsAndShowsTheirFields)
{
    CalendarDatePicker picker;
    QSignalSpy changed(&picker, &CalendarDatePicker::DateChanged);
    picker.SetDate(QDate(2020, 1, 1));
    // The picker did not start on this date, so setting it counts as one change.
    EXPECT_EQ(changed.count(), 1);
    struct Row {
        QString id;
        int day;
        QString month;
        int year;
        bool eraShown;
    };
    // The same day, January 1, 2020, as each calendar writes it. Taiwan counts from 1911, so 2020
    // - 1911 = 109, and Korean adds 2333, giving 4353. Julian runs 13 days behind, which falls in
    // December 2019. Japanese gives year 2 of its era, so the era has to be shown with it, as it
    // is for Taiwan.
    const QList<Row> rows = {
        {CalendarIdentifiers::Hebrew(), 4, "Tevet", 5780, false},
        {CalendarIdentifiers::Japanese(), 1, "January", 2, true},
        {CalendarIdentifiers::Taiwan(), 1, "January", 109, true},
        {CalendarIdentifiers::Persian(), 11, "Dey", 1398, false},
        {CalendarIdentifiers::Korean(), 1, "January", 4353, false},
        {CalendarIdentifiers::Julian(), 19, "December", 2019, false},
        {CalendarIdentifiers::Gregorian(), 1, "January", 2020, false},
    };
    for (const Row& r : rows) {
        picker.SetCalendarIdentifier(r.id);
        // The date is checked after every switch, so an error in one conversion would show before
        // the next calendar could cover it.
        EXPECT_EQ(picker.Date(), QDate(2020, 1, 1)) << r.id.toStdString();
        EXPECT_EQ(picker.uiDay->value(), r.day) << r.id.toStdString();
        EXPECT_EQ(picker.uiMonth->currentText(), r.month) << r.id.toStdString();
        EXPECT_EQ(picker.uiYear->value(), r.year) << r.id.toStdString();
        // Asks isHidden() because this picker is not shown, and isVisible() would be false for all
        // of its parts.
        EXPECT_EQ(!picker.uiEra->isHidden(), r.eraShown) << r.id.toStdString();
    }
    EXPECT_EQ(changed.count(), 1); // a calendar changes only the display
}

TEST_F(DatePageTest, PickerFieldsPickTheDate)
{
    CalendarDatePicker picker;
    picker.SetDate(QDate(2024, 3, 31));
    QSignalSpy changed(&picker, &CalendarDatePicker::DateChanged);
    picker.uiMonth->setCurrentIndex(1); // February 31 is the 29th
    EXPECT_EQ(picker.Date(), QDate(2024, 2, 29));
    // The day is cut again for the shorter February, from 29 to 28, and the day box's maximum
    // follows the month.
    picker.uiYear->setValue(2023);
    EXPECT_EQ(picker.Date(), QDate(2023, 2, 28));
    EXPECT_EQ(picker.uiDay->maximum(), 28);
    // Two edits give two signals: cutting the day to fit does not announce a change of its own.
    EXPECT_EQ(changed.count(), 2);

    // Hebrew: Adar II of a leap year goes to Adar of a common year.
    picker.SetCalendarIdentifier(CalendarIdentifiers::Hebrew());
    picker.SetDate(QDate(2024, 3, 20)); // 10 Adar II 5784
    EXPECT_EQ(picker.uiMonth->currentText(), "Adar II");
    // 5784 has 13 months and 5783 has 12, so the month list must be rebuilt. The day of the month,
    // 10, is kept while Adar II becomes Adar.
    picker.uiYear->setValue(5783);
    EXPECT_EQ(picker.uiMonth->currentText(), "Adar");
    EXPECT_EQ(picker.uiMonth->count(), 12);
    EXPECT_EQ(picker.Date(), QDate(2023, 3, 3)); // 10 Adar 5783

    // Japanese: a month before the era began shows the era it is in.
    picker.SetCalendarIdentifier(CalendarIdentifiers::Japanese());
    picker.SetDate(QDate(2019, 6, 1)); // Reiwa 1
    // Index 0 is January. Reiwa began in May 2019, so January 2019 belongs to Heisei. The picker
    // keeps the year 2019 and changes the era and its year number, from 1 to 31.
    picker.uiMonth->setCurrentIndex(0);
    EXPECT_EQ(picker.Date(), QDate(2019, 1, 1));
    EXPECT_EQ(picker.uiYear->value(), 31); // Heisei 31

    // The ends of the range hold.
    picker.SetCalendarIdentifier(CalendarIdentifiers::Gregorian());
    // Dates outside the years 1 to 9999 are moved to the nearest end and not refused.
    picker.SetDate(QDate(12000, 1, 1));
    EXPECT_EQ(picker.Date(), QDate(9999, 12, 31));
    picker.SetDate(QDate(-5, 1, 1));
    EXPECT_EQ(picker.Date(), QDate(1, 1, 1));
}

TEST_F(DatePageTest, PickerOffersOnlyTheYearsACalendarHas)
{
    CalendarDatePicker picker;
    picker.show();
    picker.SetDate(QDate(2020, 1, 1));
    picker.SetCalendarIdentifier(CalendarIdentifiers::Japanese());
    EXPECT_EQ(picker.uiEra->count(), 5);
    EXPECT_EQ(picker.uiEra->itemText(0), "Meiji");
    // Choosing an era must move the date into it. The two checks below give the bounds of Meiji
    // and leave open which day inside it the picker lands on.
    picker.uiEra->setCurrentIndex(0);
    EXPECT_GE(picker.Date(), QDate(1868, 9, 8));
    EXPECT_LE(picker.Date(), QDate(1912, 7, 29));

    // 1 AD is before the Hijri epoch: the picker keeps the date, shows the
    // calendar's first day and says so.
    picker.SetCalendarIdentifier(CalendarIdentifiers::Hijri());
    picker.SetDate(QDate(1, 1, 1));
    EXPECT_EQ(picker.Date(), QDate(1, 1, 1));
    // The year box stays at 1, its minimum, and does not show a zero or negative year for a date
    // before the calendar began.
    EXPECT_EQ(picker.uiYear->value(), 1);
    EXPECT_EQ(picker.uiYear->minimum(), 1);
    EXPECT_FALSE(picker.uiBeforeStart->isHidden());
    EXPECT_TRUE(picker.uiBeforeStart->text().contains("0622-07-19"));
    // A date the calendar does have clears the notice again, and the fields show its real year,
    // 1441.
    picker.SetDate(QDate(2020, 1, 1));
    EXPECT_TRUE(picker.uiBeforeStart->isHidden());
    EXPECT_EQ(picker.uiYear->value(), 1441);
    picker.SetCalendarIdentifier(CalendarIdentifiers::Persian());
    // The lower limit of year 1 also holds for Persian, whose first year likewise falls well after
    // 1 AD.
    EXPECT_EQ(picker.uiYear->minimum(), 1);
}

} // namespace
