/*
 * Shows memory cells as rows and keeps their boxes in step with the engine's lists in both
 * directions. The page stores the handler and source given to Inialize until it has a parent or is
 * shown, then passes them on to its rows. A row parses each binding path, finds the engine and
 * connects box and list; its buttons call the handler with the pressed button, whose tag names the
 * cell. On resize the page compares its width with each row's one-line width and switches the row
 * between one and two lines.
 */
#include "pages/MemoryControls.h"

#include "calculator/SimpleCalculator.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "ui_MemoryRegisterControl.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Ruvududor {

namespace {

// The engine a binding source stands for: the engine itself, or an object
// that exposes it as "simpleCalculator" (a property, an invokable method or
// a child object).
SimpleCalculator* EngineOf(QObject* source)
{
    if (!source)
        return nullptr;
    if (auto* engine = qobject_cast<SimpleCalculator*>(source))
        return engine;
    // An unknown property gives an invalid QVariant, which yields a null pointer and falls through
    // to the next way.
    const QVariant v = source->property("simpleCalculator");
    if (auto* engine = qobject_cast<SimpleCalculator*>(v.value<QObject*>()))
        return engine;
    SimpleCalculator* invoked = nullptr;
    // Looking the method up first avoids the warning invokeMethod prints for a missing one; the
    // direct connection runs it at once, so the result is ready here.
    if (source->metaObject()->indexOfMethod("simpleCalculator()") >= 0 &&
        QMetaObject::invokeMethod(source, "simpleCalculator", Qt::DirectConnection,
                                  Q_RETURN_ARG(Ruvududor::SimpleCalculator*, invoked)) &&
        invoked)
        return invoked;
    return source->findChild<SimpleCalculator*>();
}

} // namespace

// ------------------------------------------------- MemoryRegisterControl

MemoryRegisterControl::MemoryRegisterControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MemoryRegisterControl>())
{
    ui->setupUi(this);
    ApplyMeasures();
    Arrange(false);
    // Only the small label font size affects a row, so other measure changes are ignored.
    connect(CommonButtonMeasures::Current(), &CommonButtonMeasures::PropertyChanged, this, [this](const QString& name) {
        if (name == "SmallLabelFontSize")
            ApplyMeasures();
    });
    // Puts the default tag on the value box and the buttons; MemoryOneControl replaces it when it
    // wires the rows.
    SetMemoryTag(memoryTag);
    connect(ui->uiFromCalc, &QPushButton::clicked, this, [this] { OnFromCalc(ui->uiFromCalc); });
    connect(ui->uiToCalc, &QPushButton::clicked, this, [this] { OnToCalc(ui->uiToCalc); });
    connect(ui->uiMemoryPlus, &QPushButton::clicked, this, [this] { OnMemoryPlus(ui->uiMemoryPlus); });
    connect(ui->uiMemoryMinus, &QPushButton::clicked, this, [this] { OnMemoryMinus(ui->uiMemoryMinus); });
    connect(ui->uiMemoryClear, &QPushButton::clicked, this, [this] { OnMemoryClear(ui->uiMemoryClear); });
}

// Must be here, where Ui::MemoryRegisterControl is a complete type.
MemoryRegisterControl::~MemoryRegisterControl() = default;

// Derives the sizes from the font: at 20 pixels a button is at least 36 high and 50 wide, and each
// box at least 100 wide.
void MemoryRegisterControl::ApplyMeasures()
{
    QFont f = font();
    f.setPixelSize(int(CommonButtonMeasures::Current()->SmallLabelFontSize()));
    setFont(f);
    for (QPushButton* b : Buttons()) {
        b->setMinimumHeight(int(f.pixelSize() * 1.8));
        b->setMinimumWidth(int(f.pixelSize() * 2.5));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    ui->uiName->setMinimumWidth(f.pixelSize() * 5);
    ui->uiValue->setMinimumWidth(f.pixelSize() * 5);
}

// One line, or narrow two: the name and value above, the buttons below.
void MemoryRegisterControl::Arrange(bool twoLines)
{
    narrow = twoLines;
    QGridLayout* grid = ui->uiRow;
    // Taken out of the grid, the widgets remain children of this row and are only given new cells
    // below.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->uiName, ui->uiValue})
        grid->removeWidget(w);
    for (QPushButton* b : Buttons())
        grid->removeWidget(b);
    // A grid keeps its column stretches when items leave, so all seven possible columns, two boxes
    // and five buttons, are cleared before new values are set.
    for (int c = 0; c < 7; ++c)
        grid->setColumnStretch(c, 0);
    const QList<QPushButton*> buttons = Buttons();
    if (twoLines) {
        // The name covers columns 0 and 1 and the value 2 to 4, so together they span the five
        // button columns below.
        grid->addWidget(ui->uiName, 0, 0, 1, 2);
        grid->addWidget(ui->uiValue, 0, 2, 1, 3);
        for (int i = 0; i < buttons.size(); ++i) {
            grid->addWidget(buttons[i], 1, i);
            grid->setColumnStretch(i, 1);
        }
    } else {
        grid->addWidget(ui->uiName, 0, 0);
        grid->addWidget(ui->uiValue, 0, 1);
        for (int i = 0; i < buttons.size(); ++i)
            grid->addWidget(buttons[i], 0, 2 + i);
        // Extra width goes to the name and the value, weighted 2 to 3, while the button columns
        // keep a stretch of 0.
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
    }
}

// Measures only while the row is on one line. In the two-line form minimumSizeHint would describe
// the narrower arrangement, so the last measured width is returned; without it the page could not
// tell when one line fits again.
int MemoryRegisterControl::OneLineWidth()
{
    if (narrow)
        return oneLineWidth;
    oneLineWidth = minimumSizeHint().width();
    return oneLineWidth;
}

QLineEdit* MemoryRegisterControl::uiName() const
{
    return ui->uiName;
}
QLineEdit* MemoryRegisterControl::uiValue() const
{
    return ui->uiValue;
}
QList<QPushButton*> MemoryRegisterControl::Buttons() const
{
    return {ui->uiFromCalc, ui->uiToCalc, ui->uiMemoryPlus, ui->uiMemoryMinus, ui->uiMemoryClear};
}

// The handler is passed only the pressed widget, so each button carries the tag that says which
// cell it belongs to.
void MemoryRegisterControl::SetMemoryTag(const QString& value)
{
    memoryTag = value;
    ui->uiValue->setProperty("tag", value);
    for (QPushButton* b : Buttons())
        b->setProperty("tag", value);
}

// The five handlers below work alike: they forward the pressed button, and drop the press while no
// handler is set.
void MemoryRegisterControl::OnFromCalc(QObject* sender)
{
    if (MemoryButtonHandler)
        MemoryButtonHandler->OnFromCalc(sender);
}
void MemoryRegisterControl::OnToCalc(QObject* sender)
{
    if (MemoryButtonHandler)
        MemoryButtonHandler->OnToCalc(sender);
}
void MemoryRegisterControl::OnMemoryPlus(QObject* sender)
{
    if (MemoryButtonHandler)
        MemoryButtonHandler->OnMemoryPlus(sender);
}
void MemoryRegisterControl::OnMemoryMinus(QObject* sender)
{
    if (MemoryButtonHandler)
        MemoryButtonHandler->OnMemoryMinus(sender);
}
void MemoryRegisterControl::OnMemoryClear(QObject* sender)
{
    if (MemoryButtonHandler)
        MemoryButtonHandler->OnMemoryClear(sender);
}

bool MemoryRegisterControl::SetTextBoxBinding(QObject* Source, const QString& PathValue, const QString& PathName)
{
    // Both binds run before their results are combined, so a bad path for one box does not stop
    // the other from being bound.
    const bool value = Bind(Source, PathValue, ui->uiValue);
    const bool name = Bind(Source, PathName, ui->uiName);
    return value && name;
}

bool MemoryRegisterControl::Bind(QObject* source, const QString& path, QLineEdit* box)
{
    // The prefix is optional but the whole path must match: "simpleCalculator.Memory[3]" and
    // "Memory[3]" both give the list Memory and index 3, while "Memory[x]" is refused.
    static const QRegularExpression pattern(R"(^(?:simpleCalculator\.)?(Memory|MemoryNames)\[(\d+)\]$)");
    const auto match = pattern.match(path);
    SimpleCalculator* engine = EngineOf(source);
    if (!match.hasMatch() || !engine)
        return false;
    ObservableStringList* list = match.captured(1) == "Memory" ? &engine->Memory() : &engine->MemoryNames();
    const int index = match.captured(2).toInt();
    // Cells past the end of the list are refused: with ten items, index 9 is bound and 10 is not.
    if (index < 0 || index >= list->Count())
        return false;
    QPointer<SimpleCalculator> guard(engine);
    // Removes an earlier edit connection to this row, so a rebound box does not also write to its
    // former cell.
    box->disconnect(this);
    box->setText(list->at(index));
    // The box follows the list at once; the list takes the box's text when
    // the edit is committed.
    connect(list, &ObservableStringList::CollectionChanged, box,
            [box, list, index](ObservableStringList::ChangeKind, int changed) {
                // Acts only on its own index and on a real difference, so a change that merely
                // echoes the box's text leaves the box untouched.
                if (changed == index && box->text() != list->at(index))
                    box->setText(list->at(index));
            });
    connect(box, &QLineEdit::editingFinished, this, [box, list, index, guard] {
        // The guard turns null when the engine is destroyed, so it is tested before the list is
        // touched. The count is checked again because the list may have become shorter since
        // binding.
        if (guard && index < list->Count() && list->at(index) != box->text())
            list->Replace(index, box->text());
    });
    return true;
}

// ------------------------------------------------------ MemoryOneControl

MemoryOneControl::MemoryOneControl(QWidget* parent) : QWidget(parent)
{
    setObjectName("uiMemoryOne");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    for (int i = 0; i < NRows; ++i) {
        rows[i] = new MemoryRegisterControl(this);
        rows[i]->setObjectName(QString("uiMemory%1").arg(i));
        column->addWidget(rows[i]);
    }
    column->addStretch(1);
}

// Row 3, for example, is bound to Memory[3] and MemoryNames[3] and tagged memory3. A row whose
// binding fails still gets its handler and tag.
void MemoryOneControl::Initialize(IMemoryButtonHandler* mbh, QObject* Source)
{
    for (int i = 0; i < NRows; ++i) {
        rows[i]->MemoryButtonHandler = mbh;
        rows[i]->SetTextBoxBinding(Source, QString("simpleCalculator.Memory[%1]").arg(i),
                                   QString("simpleCalculator.MemoryNames[%1]").arg(i));
        rows[i]->SetMemoryTag(QString("memory%1").arg(i));
        rows[i]->SetMemoryName(QString("mem%1").arg(i));
    }
}

// --------------------------------------------------------- MemoryControl

MemoryControl::MemoryControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanelScrollViewer(this);
    uiMain->setObjectName("uiMain");
    layout->addWidget(uiMain);
    uiMemoryOne = new MemoryOneControl;
    uiMain->SetItemMain(uiMemoryOne);
}

void MemoryControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows take two lines when one would need more than the page's
    // width (less the frame's margins and a scroll bar).
    for (MemoryRegisterControl* row : findChildren<MemoryRegisterControl*>()) {
        // With a one-line width of 500, a row folds at page widths below 540 and unfolds from 540
        // up.
        const bool twoLines = width() < row->OneLineWidth() + 40;
        // Rearranging only on a change avoids refilling the grid at each resize step.
        if (twoLines != row->narrow)
            row->Arrange(twoLines);
    }
}

void MemoryControl::Inialize(IMemoryButtonHandler* mbh, QObject* Source)
{
    uiMain->Initialize();
    pendingHandler = mbh;
    // Held in a QPointer, so a source destroyed before loading reads as null and the bindings are
    // refused.
    pendingSource = Source;
    // A flag of its own marks the wait, since a null handler or source would not tell whether
    // Inialize was called.
    pending = true;
    if (parentWidget() || isVisible())
        OnLoaded();
}

void MemoryControl::OnLoaded()
{
    if (!pending)
        return;
    // Cleared first, so a later event does not wire the rows again.
    pending = false;
    loaded = true;
    if (auto* one = qobject_cast<MemoryOneControl*>(uiMain->ItemMain()))
        one->Initialize(pendingHandler, pendingSource);
}

bool MemoryControl::event(QEvent* e)
{
    // Losing the parent does not count as loading; being shown does, even without a parent.
    if ((e->type() == QEvent::ParentChange && parentWidget()) || e->type() == QEvent::Show)
        OnLoaded();
    return QWidget::event(e);
}

} // namespace Ruvududor
