#pragma once
// A date picker in any of the calendars of platform::Calendar: era (shown
// only where the calendar has several), year, month by name and day. The
// picker holds a Gregorian QDate between Calendar::MinDate() and
// MaxDate(); changing the calendar changes only what it shows.
#include <QDate>
#include <QWidget>
#include <memory>

#include "platform/Calendar.h"

class QComboBox;
class QSpinBox;
class QLabel;

namespace Ruvududor {

class CalendarDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDatePicker(QWidget* parent = nullptr);
    ~CalendarDatePicker() override;

    QDate Date() const { return date; }
    // Dates outside the range are moved to its nearer end.
    void SetDate(const QDate& value);
    QString CalendarIdentifier() const;
    void SetCalendarIdentifier(const QString& identifier);

    // The fields as shown (for tests and the page's own texts).
    platform::CalendarFields Fields() const;

    QComboBox* uiEra = nullptr;
    QSpinBox* uiYear = nullptr;
    QComboBox* uiMonth = nullptr;
    QSpinBox* uiDay = nullptr;
    QLabel* uiBeforeStart = nullptr; // shown for a date before the calendar's first day

signals:
    void DateChanged(const QDate& date);

private:
    void Refresh();
    void OnFieldEdited(QObject* field);

    QDate date;
    std::unique_ptr<platform::Calendar> calendar;
    bool refreshing = false;
    int shownEra = 0, shownYear = 0;
};

} // namespace Ruvududor
