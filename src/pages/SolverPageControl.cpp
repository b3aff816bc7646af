#include "pages/SolverPageControl.h"

#include "pages/SolverWPFMetro.h"
#include "solvers/SolverINPC.h"
#include "uicontrols/CalculatorExchange.h"
#include "uicontrols/FourPanel.h"
#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace Ruvududor {

namespace {

enum Column { CaptionColumn, BoxColumn, UnitColumn, FromColumn, ToColumn };

// A row of the frame's scrolling grid below every slot it places.
const int kBelowTheSlots = 8;
const int kRowSpacing = 6;

// Boxes and captions a little larger than the default. Set on each widget:
// under the frame's style sheet a font set on a container does not reach
// its children.
void Enlarge(QWidget* w, double factor = 1.2)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * factor);
    w->setFont(f);
}

QLabel* HelpLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* PairButton(const QString& caption, const QString& tip, const QString& variable, const QString& key,
                        const char* suffix, QWidget* row)
{
    auto* b = new QPushButton(caption, row);
    b->setToolTip(tip);
    b->setProperty("tag", key);
    b->setObjectName(variable + suffix);
    Enlarge(b);
    // As narrow as the caption allows (the style would make it wider), so
    // a row fits a portrait window.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 18);
    return b;
}

QWidget* MakeBox(const SolverRowSpec& r, QWidget* row)
{
    const QString key = r.Variable + "auto";
    if (!r.Items.isEmpty()) {
        auto* combo = new QComboBox(row);
        combo->setObjectName(key + "cb");
        for (const auto& [caption, value] : r.Items)
            combo->addItem(caption, value);
        combo->setCurrentIndex(r.Selected);
        return combo;
    }
    auto* box = new QLineEdit(row);
    box->setObjectName(key);
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    box->setMinimumWidth(110);
    if (r.ReadOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus); // selectable, but Tab passes on
        box->setToolTip(QStringLiteral("A result: computed from the other boxes"));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        box->setPalette(p);
    }
    return box;
}

} // namespace

FourPanel* BuildSolverFrame(QWidget* parent, const SolverPageSpec& spec,
                            const std::function<void(QAbstractButton*)>& fromCalc,
                            const std::function<void(QAbstractButton*)>& toCalc)
{
    auto* uiMain = new FourPanel(parent);
    uiMain->setObjectName("uiMain");

    auto* top = new QWidget;
    top->setObjectName("uiTop");
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel(spec.Title, top);
    title->setObjectName("uiTitle");
    title->setStyleSheet("font-size: 18pt; font-weight: bold;");
    topLayout->addWidget(title);
    for (const QString& text : spec.Top) {
        QLabel* help = HelpLabel(text, top);
        Enlarge(help, 1.1);
        topLayout->addWidget(help);
    }
    if (!spec.Errors.isEmpty()) {
        auto* errors = HelpLabel("This page's description has faults:\n" + spec.Errors.join('\n'), top);
        errors->setObjectName("uiDescriptionErrors");
        errors->setStyleSheet("color: #B00020;");
        topLayout->addWidget(errors);
    }
    uiMain->SetItemTop(top);

    auto* grid = new QWidget;
    grid->setObjectName("uiGrid");
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(8, 4, 8, 4);
    gridLayout->setVerticalSpacing(4);
    QList<QGridLayout*> rowLayouts;
    QList<QSpacerItem*> noPair; // keep the place of the buttons in rows without
    int captionWidth = 0, unitWidth = 0, buttonWidth = 0, buttonHeight = 0;
    int line = 0;
    for (const SolverRowSpec& r : spec.Rows) {
        if (!r.Section.isEmpty()) {
            auto* section = new QLabel(r.Section, grid);
            section->setStyleSheet("font-weight: bold;");
            Enlarge(section);
            section->setContentsMargins(0, line == 0 ? 0 : 8, 0, 0);
            gridLayout->addWidget(section, line++, 0);
        }
        // A plain widget, so the binder walks into it and a button's search
        // for its box starts among the row's own children.
        auto* row = new QWidget(grid);
        row->setObjectName("uiRow" + r.Variable);
        auto* rowLayout = new QGridLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setHorizontalSpacing(kRowSpacing);
        auto* caption = new QLabel(r.Caption, row);
        rowLayout->addWidget(caption, 0, CaptionColumn);
        QWidget* box = MakeBox(r, row);
        caption->setBuddy(box);
        rowLayout->addWidget(box, 0, BoxColumn);
        auto* unit = new QLabel(r.Unit, row);
        rowLayout->addWidget(unit, 0, UnitColumn);
        for (QWidget* w : {static_cast<QWidget*>(caption), box, static_cast<QWidget*>(unit)})
            Enlarge(w);
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
        unitWidth = std::max(unitWidth, unit->sizeHint().width());
        if (r.Pair) {
            const QString key = box->objectName();
            QPushButton* from =
                PairButton(QString::fromUtf16(u"← calc"), QStringLiteral("Put the calculator's value into this box"),
                           r.Variable, key, "FromCalc", row);
            QPushButton* to =
                PairButton(QString::fromUtf16(u"→ calc"), QStringLiteral("Type this box's value into the calculator"),
                           r.Variable, key, "ToCalc", row);
            QObject::connect(from, &QPushButton::clicked, from, [fromCalc, from] { fromCalc(from); });
            QObject::connect(to, &QPushButton::clicked, to, [toCalc, to] { toCalc(to); });
            rowLayout->addWidget(from, 0, FromColumn);
            rowLayout->addWidget(to, 0, ToColumn);
            buttonWidth = std::max({buttonWidth, from->width(), to->width()});
            buttonHeight = std::max(buttonHeight, from->sizeHint().height());
        } else if (r.Wide) {
            rowLayout->removeWidget(unit);
            rowLayout->removeWidget(box);
            unit->hide();
            rowLayout->addWidget(box, 0, BoxColumn, 1, ToColumn - BoxColumn + 1);
        } else {
            for (int column : {FromColumn, ToColumn}) {
                noPair.append(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
                rowLayout->addItem(noPair.back(), 0, column);
            }
        }
        rowLayout->setColumnStretch(BoxColumn, 1);
        rowLayouts.append(rowLayout);
        gridLayout->addWidget(row, line++, 0);
    }
    // The rows are separate widgets; equal column widths line them up.
    for (QGridLayout* rowLayout : rowLayouts) {
        rowLayout->setColumnMinimumWidth(CaptionColumn, captionWidth);
        rowLayout->setColumnMinimumWidth(UnitColumn, unitWidth);
        rowLayout->setColumnMinimumWidth(FromColumn, buttonWidth);
        rowLayout->setColumnMinimumWidth(ToColumn, buttonWidth);
    }
    // A spacer counts as empty to the grid, which then leaves out the
    // spacing before it: the spacer makes up for it.
    for (QSpacerItem* spacer : noPair)
        spacer->changeSize(buttonWidth + kRowSpacing, buttonHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
    uiMain->SetItemMain(grid);

    if (!spec.Bottom.isEmpty()) {
        auto* bottom = HelpLabel(spec.Bottom.join('\n'), nullptr);
        bottom->setObjectName("uiBottom");
        Enlarge(bottom, 1.1);
        bottom->setContentsMargins(8, 8, 8, 4);
        uiMain->SetItemBottom(bottom);
    }
    return uiMain;
}

SolverPageControl::SolverPageControl(const QString& className, MakeSolver makeSolver, QWidget* parent)
    : QWidget(parent), className(className), makeSolver(std::move(makeSolver)), spec(LoadSolverRows(className))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = BuildSolverFrame(
        this, spec, [this](QAbstractButton* b) { OnFromCalc(b); }, [this](QAbstractButton* b) { OnToCalc(b); });
    layout->addWidget(uiMain);
}

void SolverPageControl::Initialize(SimpleCalculator* simpleCalculator)
{
    this->simpleCalculator = simpleCalculator;
    uiMain->Initialize();
    // The rows and the help below them stay together at the top.
    uiMain->uiScrollGridLayout->setRowStretch(kBelowTheSlots, 1);
}

void SolverPageControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded)
        OnLoaded();
}

void SolverPageControl::OnLoaded()
{
    loaded = true;
    EquationSolver::SolverINPC* eq = makeSolver();
    if (!eq)
        return;
    eq->setParent(this);
    solver = new Lanternwick::SolverWPFMetro(eq, uiMain->ItemMain(), this);
    // Page and solver agree from the start where the solver has starting
    // values worth showing.
    for (const SolverRowSpec& r : spec.Rows)
        if (r.Start)
            eq->UpdateTextBox(r.Variable);
}

EquationSolver::SolverINPC* SolverPageControl::Solver() const
{
    return solver ? solver->eq1.data() : nullptr;
}

void SolverPageControl::OnToCalc(QAbstractButton* sender)
{
    // The number itself, not the box's rounded text.
    if (sender && simpleCalculator && solver) {
        QWidget* box =
            CalculatorExchange::GetClosestControl(sender->parentWidget(), sender, sender->property("tag").toString());
        const std::optional<double> value = solver->ValueOf(box);
        if (value && std::isfinite(*value)) {
            simpleCalculator->DoClearX();
            simpleCalculator->DoNumericalButton(
                platform::NumberFormat::Format(*value, u"R", platform::Culture::Invariant()));
            return;
        }
    }
    CalculatorExchange::DoToCalc(sender, simpleCalculator);
}

void SolverPageControl::OnFromCalc(QAbstractButton* sender)
{
    QPointer<Lanternwick::SolverWPFMetro> binder = solver;
    CalculatorExchange::DoFromCalc(sender, simpleCalculator, [binder](QWidget* box) {
        if (binder)
            binder->Textbox_Changed(box);
    });
}

} // namespace Ruvududor
