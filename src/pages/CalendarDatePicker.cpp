/*
 * Shows one Gregorian QDate as era, year, month and day fields of a chosen calendar and turns
 * edits of those fields back into a date. An edit goes through OnFieldEdited(), which works out a
 * date from the fields, to SetDate(), which stores it, has Refresh() rewrite the fields and emits
 * DateChanged. shownEra and shownYear keep what Refresh() last displayed, because after an edit
 * the year box no longer tells which year the month list belongs to.
 */
#include "pages/CalendarDatePicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace Ruvududor {

using platform::Calendar;

CalendarDatePicker::CalendarDatePicker(QWidget* parent)
    : QWidget(parent), date(QDate::currentDate()),
      calendar(std::make_unique<Calendar>(platform::CalendarIdentifiers::Gregorian()))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(layout);
    uiBeforeStart = new QLabel(this);
    uiBeforeStart->setObjectName("uiBeforeStart");
    uiBeforeStart->setWordWrap(true);
    uiBeforeStart->setStyleSheet("color: #B00020;");
    uiBeforeStart->hide();
    outer->addWidget(uiBeforeStart);
    uiEra = new QComboBox(this);
    uiEra->setObjectName("uiEra");
    uiDay = new QSpinBox(this);
    uiDay->setObjectName("uiDay");
    uiDay->setMinimumWidth(56);
    uiMonth = new QComboBox(this);
    uiMonth->setObjectName("uiMonth");
    uiYear = new QSpinBox(this);
    uiYear->setObjectName("uiYear");
    uiYear->setMinimumWidth(80);
    // Typing a year or day goes through its shorter prefixes: take the number once typed.
    uiYear->setKeyboardTracking(false);
    uiDay->setKeyboardTracking(false);
    uiMonth->setMinimumContentsLength(9);
    // The era on a line of its own, so the fields fit a phone's width.
    auto* eraRow = new QHBoxLayout;
    eraRow->setContentsMargins(0, 0, 0, 0);
    eraRow->addWidget(uiEra);
    eraRow->addStretch(1);
    outer->insertLayout(0, eraRow);
    layout->addWidget(uiDay);
    layout->addWidget(uiMonth);
    layout->addWidget(uiYear);
    layout->addStretch(1);
    connect(uiEra, &QComboBox::currentIndexChanged, this, [this] { OnFieldEdited(uiEra); });
    connect(uiMonth, &QComboBox::currentIndexChanged, this, [this] { OnFieldEdited(uiMonth); });
    connect(uiYear, &QSpinBox::valueChanged, this, [this] { OnFieldEdited(uiYear); });
    connect(uiDay, &QSpinBox::valueChanged, this, [this] { OnFieldEdited(uiDay); });
    Refresh();
}

CalendarDatePicker::~CalendarDatePicker() = default;

void CalendarDatePicker::SetDate(const QDate& value)
{
    if (!value.isValid())
        return;
    // Refresh() runs even when the date is unchanged: an edit that is limited to the same date
    // leaves other values in the fields, and they must go back. The signal comes last, so a
    // listener already finds the new fields.
    const QDate clamped = std::clamp(value, Calendar::MinDate(), Calendar::MaxDate());
    const bool changed = clamped != date;
    date = clamped;
    Refresh();
    if (changed)
        emit DateChanged(date);
}

QString CalendarDatePicker::CalendarIdentifier() const
{
    return calendar->Identifier();
}

void CalendarDatePicker::SetCalendarIdentifier(const QString& identifier)
{
    if (identifier == calendar->Identifier())
        return;
    calendar = std::make_unique<Calendar>(identifier);
    {
        // Clearing the box would emit currentIndexChanged and start an edit that mixes the old
        // calendar's fields with the new calendar. The empty box is also what makes Refresh() load
        // the new eras.
        const QSignalBlocker blocker(uiEra);
        uiEra->clear(); // the eras belong to the calendar
    }
    Refresh();
}

platform::CalendarFields CalendarDatePicker::Fields() const
{
    return calendar->FieldsOf(date);
}

// Shows the date's fields; the lists and limits follow the era and year.
void CalendarDatePicker::Refresh()
{
    refreshing = true;
    // Filling the fields must not count as an edit. The order below matters too: the era sets the
    // year range, era and year set the month list, and the month sets the day range.
    const QSignalBlocker b1(uiEra), b2(uiYear), b3(uiMonth), b4(uiDay);
    // A date before the calendar's first day has no fields in it: the
    // fields show that first day, and a line says so.
    const QDate first = calendar->FirstDate();
    const bool before = date < first;
    uiBeforeStart->setText(before ? QStringLiteral("This date is before the calendar's first day, %1 (Gregorian).")
                                        .arg(first.toString(Qt::ISODate))
                                  : QString());
    uiBeforeStart->setVisible(before);
    const platform::CalendarFields f = calendar->FieldsOf(before ? first : date);
    if (uiEra->count() == 0) {
        for (int era : calendar->Eras())
            uiEra->addItem(calendar->EraName(era), era);
    }
    uiEra->setVisible(uiEra->count() > 1);
    uiEra->setCurrentIndex(uiEra->findData(f.Era));
    const auto years = calendar->YearRange(f.Era);
    // The range goes first, since a spin box limits a value to the range it has at that moment.
    uiYear->setRange(years.first, years.second);
    uiYear->setValue(f.Year);
    const QStringList months = calendar->MonthNames(f.Era, f.Year);
    QStringList shown;
    for (int i = 0; i < uiMonth->count(); ++i)
        shown.append(uiMonth->itemText(i));
    // The names can change with the era and year as well as the calendar; the list is rebuilt only
    // when they differ.
    if (shown != months) {
        uiMonth->clear();
        uiMonth->addItems(months);
    }
    uiMonth->setCurrentIndex(f.Month - 1);
    uiDay->setRange(1, calendar->DaysInMonth(f.Era, f.Year, f.Month));
    uiDay->setValue(f.Day);
    shownEra = f.Era;
    shownYear = f.Year;
    refreshing = false;
}

void CalendarDatePicker::OnFieldEdited(QObject* field)
{
    if (refreshing)
        return;
    const int era = uiEra->currentData().isValid() ? uiEra->currentData().toInt() : shownEra;
    int year = uiYear->value();
    if (field == uiEra) {
        // The year box still has the old era's range: year 40 taken to an era of 1 to 15 becomes
        // 15.
        const auto years = calendar->YearRange(era);
        year = std::clamp(year, years.first, years.second);
    }
    int month = uiMonth->currentIndex() + 1;
    // The month index still refers to the list of the shown year, so it is carried over to the new
    // year before the day limit is looked up.
    if (field == uiEra || field == uiYear)
        month = calendar->MatchingMonth(shownEra, shownYear, month, year);
    // Day 31 taken to a month of 30 days becomes 30.
    const int day = std::min(uiDay->value(), calendar->DaysInMonth(era, year, month));
    // Fields of no day (a month before an era began) give ICU's nearest.
    const QDate picked =
        calendar->DateOf(era, year, month, day).value_or(calendar->LenientDateOf(era, year, month, day));
    SetDate(picked);
}

} // namespace Ruvududor
