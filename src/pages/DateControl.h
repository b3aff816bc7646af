#pragma once
// The date page: days between two dates, a date shown in the Gregorian
// calendar, or a number of days added to a date; each date can be picked
// in one of ten calendars.
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

#include "uicontrols/PageInterfaces.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class DateControl;
}

namespace Ruvududor {

class CalendarDatePicker;
class FourPanel;

class DateControl : public QWidget, public IInitializeCalculator {
    Q_OBJECT
public:
    enum class CalcType { Compare = 0, ToGregorian = 1, AddDay = 2 };
    struct Results {
        QString Main;
        QString Full;
        bool operator==(const Results&) const = default;
    };

    explicit DateControl(QWidget* parent = nullptr);
    ~DateControl() override;

    // The two result texts: a pure function of the action, both dates, the
    // first date's calendar and the days text; dates in the long format of
    // the user's locale.
    static Results ComputeResults(CalcType action, const QDate& from, const QDate& to, const QString& fromCalendar,
                                  const QString& daysText);

    // Display name -> calendar identifier, in the order the lists show them.
    QList<std::pair<QString, QString>> calendars;
    CalcType CurrCalcType = CalcType::Compare;

    FourPanel* uiMain = nullptr;
    QComboBox* uiAction = nullptr;
    QWidget* uiSecondDate = nullptr;
    QWidget* uiAddDay = nullptr;
    QLabel* uiResultsMain = nullptr;
    QLabel* uiResultsFull = nullptr;
    QLineEdit* uiDaysToAdd = nullptr;
    CalendarDatePicker* uiTo = nullptr;
    QComboBox* uiToType = nullptr;
    CalendarDatePicker* uiFrom = nullptr;
    QComboBox* uiFromType = nullptr;

    void Initialize(SimpleCalculator* simpleCalculator) override;

    void DateCompareControl_Loaded();
    void OnActionChanged();
    void OnCalendarTypeChange();
    void OnDateChanged() { UpdateResults(); }
    void OnAddTextChanged() { UpdateResults(); }
    void UpdateResults();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString CalendarOf(const QString& displayName) const;
    std::unique_ptr<Ui::DateControl> ui;
    bool loaded = false;
    static constexpr int NarrowBelow = 520;
};

} // namespace Ruvududor
