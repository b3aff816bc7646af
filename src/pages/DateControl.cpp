/*
 * Works with the dates of two pickers in one of three ways: the days between them, a date in the
 * Gregorian calendar, or a date moved by a typed number of days. A change of mode or calendar ends
 * in UpdateResults(), which hands the current inputs to ComputeResults() and shows the two texts
 * it returns. ComputeResults() reads its inputs from its arguments, not from the widgets. The
 * calendar boxes are filled at the first show, not in the constructor.
 */
#include "pages/DateControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>
#include <optional>

#include "pages/CalendarDatePicker.h"
#include "platform/Calendar.h"
#include "uicontrols/FourPanel.h"
#include "ui_DateControl.h"

namespace Ruvududor {

namespace {

using platform::Calendar;
using platform::CalendarIdentifiers;

// A 32-bit integer with an optional sign and white space around it.
std::optional<int> ParseDays(const QString& text)
{
    // The digits are checked before the conversion and the range after it: " -3 " gives -3, "4.5"
    // fails the pattern, and 3000000000 passes it but exceeds int. A failure is an empty optional,
    // so it differs from a valid 0.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString LongDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::LongFormat);
}

} // namespace

DateControl::DateControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::DateControl>())
{
    // The names serve as the texts of both calendar boxes and as the keys by which CalendarOf()
    // finds the identifier, so each must be unique.
    calendars = {
        {"Gregorian", CalendarIdentifiers::Gregorian()}, {"Hebrew", CalendarIdentifiers::Hebrew()},
        {"Hijri", CalendarIdentifiers::Hijri()},         {"Japanese", CalendarIdentifiers::Japanese()},
        {"Julian", CalendarIdentifiers::Julian()},       {"Korean", CalendarIdentifiers::Korean()},
        {"Persian", CalendarIdentifiers::Persian()},     {"Taiwan", CalendarIdentifiers::Taiwan()},
        {"Thai", CalendarIdentifiers::Thai()},           {"Umm al-Qura", CalendarIdentifiers::UmAlQura()},
    };

    auto* content = new QWidget;
    ui->setupUi(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->SetItemMain(content);
    layout->addWidget(uiMain);

    uiAction = ui->uiAction;
    uiSecondDate = ui->uiSecondDate;
    uiAddDay = ui->uiAddDay;
    uiResultsMain = ui->uiResultsMain;
    uiResultsFull = ui->uiResultsFull;
    uiDaysToAdd = ui->uiDaysToAdd;
    uiTo = ui->uiTo;
    uiToType = ui->uiToType;
    uiFrom = ui->uiFrom;
    uiFromType = ui->uiFromType;

    // The member pointers are set before the signals are connected, since the handlers use them.
    connect(uiAction, &QComboBox::currentIndexChanged, this, &DateControl::OnActionChanged);
    connect(uiFromType, &QComboBox::currentIndexChanged, this, &DateControl::OnCalendarTypeChange);
    connect(uiToType, &QComboBox::currentIndexChanged, this, &DateControl::OnCalendarTypeChange);
    connect(uiFrom, &CalendarDatePicker::DateChanged, this, &DateControl::OnDateChanged);
    connect(uiTo, &CalendarDatePicker::DateChanged, this, &DateControl::OnDateChanged);
    connect(uiDaysToAdd, &QLineEdit::textChanged, this, &DateControl::OnAddTextChanged);
}

DateControl::~DateControl() = default;

void DateControl::Initialize(SimpleCalculator* simpleCalculator)
{
    Q_UNUSED(simpleCalculator); // the page does not calculate with it
    uiMain->Initialize();
}

void DateControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded) {
        loaded = true;
        DateCompareControl_Loaded();
    }
}

void DateControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrow, each calendar choice goes below its picker.
    const auto direction = width() < NarrowBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The direction is set only when it differs, so a resize on one side of the limit leaves the
    // rows alone.
    for (QBoxLayout* row : {static_cast<QBoxLayout*>(ui->uiFromRow), static_cast<QBoxLayout*>(ui->uiToRow)})
        if (row->direction() != direction)
            row->setDirection(direction);
}

void DateControl::DateCompareControl_Loaded()
{
    {
        // Adding the first item makes it current and would run OnCalendarTypeChange() with
        // half-filled boxes; one call at the end does the work for both.
        const QSignalBlocker from(uiFromType), to(uiToType);
        for (const auto& [name, id] : calendars) {
            uiFromType->addItem(name);
            uiToType->addItem(name);
        }
        uiFromType->setCurrentText("Gregorian");
        uiToType->setCurrentText("Gregorian");
    }
    CurrCalcType = CalcType::Compare;
    OnCalendarTypeChange();
}

// An unknown name, such as the empty text of a box not filled yet, gives an empty identifier, and
// OnCalendarTypeChange() then leaves that picker's calendar alone.
QString DateControl::CalendarOf(const QString& displayName) const
{
    for (const auto& [name, id] : calendars)
        if (name == displayName)
            return id;
    return {};
}

void DateControl::OnActionChanged()
{
    if (!uiSecondDate || !uiAddDay)
        return;
    // The mode comes from a list of tags parallel to the box's items, not from the visible text.
    // value() returns an empty string for an index outside the list, -1 included; no branch then
    // matches and the mode stays.
    const QStringList tags = uiAction->property("itemTags").toStringList();
    const QString tag = tags.value(uiAction->currentIndex());
    if (tag == "COMPARE") {
        CurrCalcType = CalcType::Compare;
        uiSecondDate->setVisible(true);
        uiAddDay->setVisible(false);
    } else if (tag == "TO_GREGORIAN") {
        CurrCalcType = CalcType::ToGregorian;
        uiSecondDate->setVisible(false);
        uiAddDay->setVisible(false);
    } else if (tag == "ADD_DAYS") {
        CurrCalcType = CalcType::AddDay;
        uiSecondDate->setVisible(false);
        uiAddDay->setVisible(true);
    }
    UpdateResults();
}

void DateControl::OnCalendarTypeChange()
{
    const QString from = CalendarOf(uiFromType->currentText());
    if (!from.isEmpty())
        uiFrom->SetCalendarIdentifier(from);
    const QString to = CalendarOf(uiToType->currentText());
    if (!to.isEmpty())
        uiTo->SetCalendarIdentifier(to);
    // SetCalendarIdentifier() changes how a picker shows its date but emits no DateChanged, so the
    // results need this call; the comparison text depends on the first picker's calendar.
    UpdateResults();
}

void DateControl::UpdateResults()
{
    const Results r =
        ComputeResults(CurrCalcType, uiFrom->Date(), uiTo->Date(), uiFrom->CalendarIdentifier(), uiDaysToAdd->text());
    uiResultsMain->setText(r.Main);
    uiResultsFull->setText(r.Full);
}

DateControl::Results DateControl::ComputeResults(CalcType action, const QDate& from, const QDate& to,
                                                 const QString& fromCalendar, const QString& daysText)
{
    Results r;
    switch (action) {
    case CalcType::Compare: {
        // The sign is kept apart so that the division works on a positive span: 17 days back gives
        // span 17, w = 2 and d = 17 - 14 = 3, with the past noted at the end.
        qint64 span = from.daysTo(to);
        const bool past = span < 0;
        if (past)
            span = -span;
        qint64 d = span;
        QString weeks;
        if (d > 7) {
            const qint64 w = d / 7;
            d -= 7 * w;
            weeks = QString("%1 weeks, ").arg(w);
        }
        r.Main = QString("%1 days").arg(span);
        r.Full = weeks + QString("%1 days").arg(d);
        if (past)
            r.Full += " (in the past)";
        if (fromCalendar != CalendarIdentifiers::Gregorian())
            r.Full += "\n" + LongDate(from) + " (Gregorian)";
        break;
    }
    case CalcType::ToGregorian:
        // The picker holds a Gregorian date whatever calendar it shows, so formatting it is all
        // the conversion needed.
        r.Main = LongDate(from);
        r.Full = "Converted to the Gregorian calendar";
        break;
    case CalcType::AddDay: {
        const std::optional<int> days = ParseDays(daysText);
        // A sum outside the calendars' range is no date to show.
        const QDate sum = days ? from.addDays(*days) : QDate();
        // Three outcomes are told apart: a sum in range, a number that leads out of it, and text
        // that is no number. The null QDate made for missing days fails this test, and days then
        // picks the message.
        if (sum.isValid() && sum >= Calendar::MinDate() && sum <= Calendar::MaxDate()) {
            r.Main = LongDate(sum);
            r.Full = "Results converted to the Gregorian calendar";
        } else if (days) {
            r.Main = "Can't calculate with that!";
            r.Full = QString("The result is outside the years %1 to %2")
                         .arg(Calendar::MinDate().year())
                         .arg(Calendar::MaxDate().year());
        } else {
            r.Main = "Can't calculate with that!";
            r.Full = "Yo must enter a number like 4 or -3";
        }
        break;
    }
    }
    return r;
}

} // namespace Ruvududor
