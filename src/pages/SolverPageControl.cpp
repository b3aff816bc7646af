/*
 * Builds a solver page from its rows description and connects its boxes to a solver and to the
 * calculator. The constructor loads the description and builds the frame; the solver and its
 * binder follow at the first show, so code running earlier has to expect both to be null. Each row
 * widget carries pointers to its box and buttons as properties, which lets ArrangeSolverRows lay
 * the same widgets out again when the page crosses its width limit. The exchange buttons find
 * their box by the object name kept in their tag.
 */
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

// Columns of the one-line arrangement. In the narrow one the box moves to column 0 and the unit
// and buttons follow it, so these names do not apply there.
enum Column { CaptionColumn, BoxColumn, UnitColumn, FromColumn, ToColumn };

// A row of the frame's scrolling grid below every slot it places.
const int kBelowTheSlots = 8;
const int kRowSpacing = 6;
const int kBoxWidth = 110;
const int kNarrowBoxWidth = 72;
const int kNarrowUnitWidth = 64;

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
    // The tag is the box's object name; OnToCalc passes it to GetClosestControl to find the box
    // belonging to this button.
    b->setProperty("tag", key);
    b->setObjectName(variable + suffix);
    Enlarge(b);
    // As narrow as the caption allows (the style would make it wider), so
    // a row fits a portrait window.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 18);
    return b;
}

// Makes a combo box when the row lists items, otherwise a line edit. The object names differ, for
// example Tautocb and Tauto for a variable T, so code needing the name takes it from the box
// itself.
QWidget* MakeBox(const SolverRowSpec& r, QWidget* row)
{
    const QString key = r.Variable + "auto";
    if (!r.Items.isEmpty()) {
        auto* combo = new QComboBox(row);
        combo->setObjectName(key + "cb");
        // The value goes in as item data beside the caption, so the displayed words and the value
        // stay separate.
        for (const auto& [caption, value] : r.Items)
            combo->addItem(caption, value);
        combo->setCurrentIndex(r.Selected);
        return combo;
    }
    auto* box = new QLineEdit(row);
    box->setObjectName(key);
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    box->setMinimumWidth(kBoxWidth);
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

// Names of the dynamic properties on a row widget. BuildSolverFrame sets them and
// ArrangeSolverRows reads them, so both must use the same constants.
const char* const kBoxProperty = "rvdRowBox";
const char* const kFromProperty = "rvdRowFrom";
const char* const kToProperty = "rvdRowTo";
const char* const kWideProperty = "rvdRowWide";

// Gives null when the property was not set or holds an object of another type. A row without
// exchange buttons is recognised this way.
template <typename T>
T* RowPart(const QWidget* row, const char* property)
{
    return qobject_cast<T*>(row->property(property).value<QObject*>());
}

} // namespace

// Works in two passes, because the columns can line up only after the widest caption, unit and
// button are known. The first pass empties each row's layout and measures its parts; the second
// puts the same widgets back. It can therefore be called repeatedly in either mode.
void ArrangeSolverRows(QWidget* grid, bool narrow)
{
    if (!grid)
        return;
    struct Row {
        QWidget* row;
        QGridLayout* layout;
        QLabel *caption, *unit;
        QWidget* box;
        QPushButton *from, *to;
        bool wide;
    };
    QList<Row> rows;
    int captionWidth = 0, unitWidth = 0, buttonWidth = 0, buttonHeight = 0;
    // Section headings are also direct children of the grid, but have no grid layout or box
    // property and are skipped.
    for (QWidget* row : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* layout = qobject_cast<QGridLayout*>(row->layout());
        QWidget* box = RowPart<QWidget>(row, kBoxProperty);
        if (!layout || !box)
            continue;
        Row r{row,
              layout,
              row->findChild<QLabel*>("uiCaption", Qt::FindDirectChildrenOnly),
              row->findChild<QLabel*>("uiUnit", Qt::FindDirectChildrenOnly),
              box,
              RowPart<QPushButton>(row, kFromProperty),
              RowPart<QPushButton>(row, kToProperty),
              row->property(kWideProperty).toBool()};
        // Everything out of the layout (the widgets stay), to be placed anew.
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
        // Minimum widths and stretches belong to the layout and outlive the removed items; left
        // alone, those of the previous arrangement would still take room. The loop covers all five
        // columns, as the one-line form uses each of them.
        for (int c = 0; c <= ToColumn; ++c) {
            layout->setColumnMinimumWidth(c, 0);
            layout->setColumnStretch(c, 0);
        }
        r.caption->setWordWrap(narrow);
        if (!r.wide) {
            // Wrapping is switched off before measuring, so that the width is that of the unit on
            // a single line even if the last arrangement had wrapped it. In narrow mode a unit 90
            // wide then wraps and counts as 64, while one 40 wide stays on its line.
            r.unit->setWordWrap(false);
            // Narrow, a long unit wraps rather than squeeze the box.
            const int w = r.unit->sizeHint().width();
            if (narrow && w > kNarrowUnitWidth)
                r.unit->setWordWrap(true);
            unitWidth = std::max(unitWidth, narrow ? std::min(w, kNarrowUnitWidth) : w);
        }
        captionWidth = std::max(captionWidth, r.caption->sizeHint().width());
        if (r.from) {
            // The actual width is read here because PairButton fixed it to the caption; the
            // style's size hint would be wider.
            buttonWidth = std::max({buttonWidth, r.from->width(), r.to->width()});
            buttonHeight = std::max(buttonHeight, r.from->sizeHint().height());
        }
        // Only line edits get this minimum; a combo box keeps the width its items ask for.
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->setMinimumWidth(narrow ? kNarrowBoxWidth : kBoxWidth);
        rows.append(r);
    }
    // Wide: caption, box, unit, buttons on one line, the columns lined up
    // across rows. Narrow: the caption above, the box with its unit and
    // buttons below it.
    const int line = narrow ? 1 : 0;
    const int first = narrow ? 0 : BoxColumn; // the box's column
    for (const Row& r : rows) {
        if (narrow)
            r.layout->addWidget(r.caption, 0, 0, 1, 4);
        else
            r.layout->addWidget(r.caption, 0, CaptionColumn);
        if (r.wide) {
            // Covers the columns of box, unit and both buttons: 4 - 1 + 1 = 4 in the one-line
            // form, and likewise four from column 0 when narrow.
            r.layout->addWidget(r.box, line, first, 1, narrow ? 4 : ToColumn - BoxColumn + 1);
        } else {
            r.layout->addWidget(r.box, line, first);
            r.layout->addWidget(r.unit, line, first + 1);
            if (r.from) {
                r.layout->addWidget(r.from, line, first + 2);
                r.layout->addWidget(r.to, line, first + 3);
            } else {
                // A spacer keeps the buttons' place.
                for (int column : {first + 2, first + 3})
                    r.layout->addItem(
                        new QSpacerItem(buttonWidth, buttonHeight, QSizePolicy::Fixed, QSizePolicy::Fixed), line,
                        column);
            }
        }
        // Only the box's column stretches, so extra width goes to the box while the unit and
        // buttons keep their places.
        r.layout->setColumnStretch(first, 1);
        if (!narrow)
            r.layout->setColumnMinimumWidth(CaptionColumn, captionWidth);
        // A wide row has no unit to line up, so it skips this minimum and does not demand more
        // width than its box and the button columns need.
        if (!r.wide)
            r.layout->setColumnMinimumWidth(first + 1, unitWidth);
        r.layout->setColumnMinimumWidth(first + 2, buttonWidth);
        r.layout->setColumnMinimumWidth(first + 3, buttonWidth);
        r.layout->invalidate();
    }
}

// Creates the title and help, then headings and rows in the order of the description, then the
// bottom help. The boxes are not yet tied to a solver; the binder does that later through the
// grid.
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
    title->setWordWrap(true);
    topLayout->addWidget(title);
    for (const QString& text : spec.Top) {
        QLabel* help = HelpLabel(text, top);
        Enlarge(help, 1.1);
        topLayout->addWidget(help);
    }
    // Description faults appear on the page itself, while the rows that could be read are still
    // built below.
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
    int line = 0;
    for (const SolverRowSpec& r : spec.Rows) {
        if (!r.Section.isEmpty()) {
            auto* section = new QLabel(r.Section, grid);
            section->setStyleSheet("font-weight: bold;");
            section->setWordWrap(true);
            Enlarge(section);
            // The gap above a heading separates it from the rows before, so a heading on the first
            // line gets none.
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
        rowLayout->setVerticalSpacing(2);
        auto* caption = new QLabel(r.Caption, row);
        caption->setObjectName("uiCaption");
        QWidget* box = MakeBox(r, row);
        caption->setBuddy(box);
        auto* unit = new QLabel(r.Unit, row);
        unit->setObjectName("uiUnit");
        // Fonts are enlarged before ArrangeSolverRows runs below, since it takes column widths
        // from the size hints.
        for (QWidget* w : {static_cast<QWidget*>(caption), box, static_cast<QWidget*>(unit)})
            Enlarge(w);
        row->setProperty(kBoxProperty, QVariant::fromValue<QObject*>(box));
        // Buttons win over the wide option: a row with both is laid out as an ordinary one, so its
        // buttons keep their columns.
        row->setProperty(kWideProperty, r.Wide && !r.Pair);
        if (r.Pair) {
            const QString key = box->objectName();
            QPushButton* from =
                PairButton(QString::fromUtf16(u"← calc"), QStringLiteral("Put the calculator's value into this box"),
                           r.Variable, key, "FromCalc", row);
            QPushButton* to =
                PairButton(QString::fromUtf16(u"→ calc"), QStringLiteral("Type this box's value into the calculator"),
                           r.Variable, key, "ToCalc", row);
            // The lambdas hold copies of the callbacks, as the parameters are gone when a click
            // comes. With the button as context, the connection ends together with it.
            QObject::connect(from, &QPushButton::clicked, from, [fromCalc, from] { fromCalc(from); });
            QObject::connect(to, &QPushButton::clicked, to, [toCalc, to] { toCalc(to); });
            row->setProperty(kFromProperty, QVariant::fromValue<QObject*>(from));
            row->setProperty(kToProperty, QVariant::fromValue<QObject*>(to));
        } else if (r.Wide) {
            // ArrangeSolverRows leaves a wide row's unit out of the layout; still visible, the
            // label would lie unplaced over the row.
            unit->hide();
        }
        gridLayout->addWidget(row, line++, 0);
    }
    ArrangeSolverRows(grid, false);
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

SolverPageControl::SolverPageControl(const QString& rows, MakeSolver makeSolver, QWidget* parent)
    : QWidget(parent), rowsName(rows), makeSolver(std::move(makeSolver)), spec(LoadSolverRows(rows))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = BuildSolverFrame(
        this, spec, [this](QAbstractButton* b) { OnFromCalc(b); }, [this](QAbstractButton* b) { OnToCalc(b); });
    layout->addWidget(uiMain);
    // Measured while the rows are in their one-line arrangement, which BuildSolverFrame has just
    // made. Taken after a switch to narrow it would be too small, and resizeEvent relies on it as
    // the limit.
    wideWidth = uiMain->ItemMain()->minimumSizeHint().width();
}

void SolverPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Room for the frame's margins and a vertical scroll bar beside the rows.
    const bool wantNarrow = width() < wideWidth + 40;
    if (wantNarrow != narrow) {
        narrow = wantNarrow;
        ArrangeSolverRows(uiMain->ItemMain(), narrow);
    }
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

// Makes the solver and then the binder over the grid's boxes. The flag is set first, so a factory
// that returns null is not asked again at later shows, and the page stays without a solver.
void SolverPageControl::OnLoaded()
{
    loaded = true;
    EquationSolver::SolverINPC* eq = makeSolver();
    if (!eq)
        return;
    // The page becomes the owner of the solver, which is deleted with it.
    eq->setParent(this);
    solver = new Lanternwick::SolverWPFMetro(eq, uiMain->ItemMain(), this);
    // Page and solver agree from the start where the solver has starting
    // values worth showing.
    for (const SolverRowSpec& r : spec.Rows)
        if (r.Start)
            eq->UpdateTextBox(r.Variable);
}

// Null before the first show, and also when the factory made no solver.
EquationSolver::SolverINPC* SolverPageControl::Solver() const
{
    return solver ? solver->eq1.data() : nullptr;
}

// Prefers the solver's own value: it is looked up through the binder, X is cleared and the number
// entered. A missing calculator or binder, no value, or an infinite or NaN one leads to the
// general exchange at the end, which is given the button.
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
    // The callback holds a guarded pointer, so it does nothing if the binder is gone when it runs.
    // Before the first show it is null from the start, and a changed box notifies no solver.
    QPointer<Lanternwick::SolverWPFMetro> binder = solver;
    CalculatorExchange::DoFromCalc(sender, simpleCalculator, [binder](QWidget* box) {
        if (binder)
            binder->Textbox_Changed(box);
    });
}

} // namespace Ruvududor
