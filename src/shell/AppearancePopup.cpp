/*
 * Lets the user pick the calculator's look and sends each choice straight to the object that owns
 * it. Fonts, key schemes and colours go through DoAppearance, the tagged key buttons through
 * simpleCalculator, and the pattern's text and rows through MainBackground; a choice whose target
 * is null is dropped. DoAppearance must be set before Init, which takes the background and loads
 * the present values with signals blocked. The colour picker gets this panel as its IDoAppearance,
 * and the forwarding methods at the end pass its calls on. While shown, the panel filters the
 * application's events to close itself on Esc or an outside click.
 */
#include "shell/AppearancePopup.h"
#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"
#include "shell/Background.h"
#include "shell/ColorPicker.h"
#include "ui_AppearancePopup.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace Ruvududor {

AppearancePopup::AppearancePopup(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::AppearancePopup>())
{
    ui->setupUi(this);
    uiColorPickerPopup = ui->uiColorPickerPopup;
    uiColorPicker = ui->uiColorPicker;
    uiSelectFont = ui->uiSelectFont;
    uiBackgroundNumberOfRows = ui->uiBackgroundNumberOfRows;
    uiBackgroundText = ui->uiBackgroundText;
    // AutoPropertySave cuts a restored text at the same limit, so a text that can be typed here
    // also comes back whole.
    uiBackgroundText->setMaxLength(Background::MaxBackgroundText);

    // The picker opens as a light-dismiss popup over the panel.
    uiColorPickerPopup->setParent(this, Qt::Popup);
    uiColorPickerPopup->hide();

    // The pick list's entries carry their font names in the layout.
    const QStringList tags = uiSelectFont->property("itemTags").toString().split(QLatin1Char('|'));
    // Tags pair with entries by position and the shorter list ends the loop. An entry left without
    // a tag has an empty FontTag.
    for (int i = 0; i < uiSelectFont->count() && i < tags.size(); ++i)
        uiSelectFont->setItemData(i, tags[i]);

    // Connected only after setupUi has filled the list, so the first selection made there does not
    // reach OnSelectFont.
    connect(uiSelectFont, &QComboBox::currentIndexChanged, this, &AppearancePopup::OnSelectFont);
    // Each lambda keeps its own button, because the handler reads the choice from that button's
    // tag property.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->uiSchemeColorful), static_cast<QAbstractButton*>(ui->uiSchemePlain)})
        connect(b, &QAbstractButton::clicked, this, [this, b] { OnSetColor(b); });
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->uiKeyUpsideDown), static_cast<QAbstractButton*>(ui->uiKeyUpright)})
        connect(b, &QAbstractButton::clicked, this, [this, b] { OnButton(b); });
    connect(ui->uiSymbolColor, &QAbstractButton::clicked, this, &AppearancePopup::OnChangeSymbolColor);
    connect(ui->uiBackgroundColor, &QAbstractButton::clicked, this, &AppearancePopup::OnChangeBackgroundColor);
    connect(uiBackgroundText, &QLineEdit::textChanged, this, &AppearancePopup::OnBackgroundApply);
    connect(uiBackgroundNumberOfRows, &QLineEdit::textChanged, this, &AppearancePopup::OnBackgroundApply);
}

AppearancePopup::~AppearancePopup() = default;

QString AppearancePopup::FontTag(int index) const
{
    return uiSelectFont->itemData(index).toString();
}

void AppearancePopup::Init(Background* background)
{
    MainBackground = background;
    // Show the current settings without applying them again.
    const QSignalBlocker fontBlocker(uiSelectFont);
    // With no matching tag the list keeps its selection; if two entries shared a tag, the last one
    // would stay selected.
    if (DoAppearance) {
        const QString font = DoAppearance->GetFont();
        for (int i = 0; i < uiSelectFont->count(); ++i) {
            if (FontTag(i) == font)
                uiSelectFont->setCurrentIndex(i);
        }
    }
    if (MainBackground) {
        // Both fields are blocked before either is filled. Otherwise setting the text would run
        // ApplyBackground while the rows field still held its old number, and that number would be
        // written to the background.
        const QSignalBlocker textBlocker(uiBackgroundText);
        const QSignalBlocker rowsBlocker(uiBackgroundNumberOfRows);
        uiBackgroundText->setText(MainBackground->BackgroundText());
        uiBackgroundText->setCursorPosition(0);
        uiBackgroundNumberOfRows->setText(QString::number(static_cast<long long>(MainBackground->NumberOfRows())));
    }
}

void AppearancePopup::OnSelectFont(int index)
{
    if (DoAppearance && index >= 0)
        DoAppearance->SetFont(FontTag(index));
}

void AppearancePopup::OnSetColor(QObject* sender)
{
    if (!sender || !DoAppearance)
        return;
    // A button without a tag yields an invalid variant, which fails the type test, so nothing is
    // applied.
    const QVariant tag = sender->property("tag");
    if (tag.typeId() == QMetaType::QString)
        DoAppearance->SetColorScheme(tag.toString());
}

void AppearancePopup::OnButton(QObject* sender)
{
    // The cast gives null both for a null sender and for an object that is not a button.
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!simpleCalculator || !button)
        return;
    const QVariant tag = button->property("tag");
    if (tag.typeId() == QMetaType::QString)
        simpleCalculator->DoButton(tag.toString());
}

void AppearancePopup::OnChangeSymbolColor()
{
    // The tag tells the picker which colour to change and also fetches the colour it starts from,
    // which is an invalid QColor when DoAppearance is null.
    const QString tag = QStringLiteral("BackgroundSymbol");
    StartChangeColor(tag, ui->uiSymbolColor, DoAppearance ? DoAppearance->GetColor(tag) : QColor());
}

void AppearancePopup::OnChangeBackgroundColor()
{
    const QString tag = QStringLiteral("Background");
    StartChangeColor(tag, ui->uiBackgroundColor, DoAppearance ? DoAppearance->GetColor(tag) : QColor());
}

// Sizes and places the picker before showing it, then measures the real frame and corrects it
// once. When no part of the window lies in the screen's available area, room is empty and both the
// fitting and the correction are skipped.
void AppearancePopup::StartChangeColor(const QString& colorTag, QAbstractButton* sender, const QColor& color)
{
    uiColorPicker->ColorTag = colorTag;
    uiColorPicker->DoAppearance = this;
    uiColorPicker->Init(color);
    uiColorPickerPopup->adjustSize();
    // Above the panel when there is room, else just below the pressed
    // button so the panel's own rows above it stay in view; always inside
    // the window (and the screen), so it is seen beside what it changes.
    QPoint place = mapToGlobal(QPoint(0, -300));
    QRect room(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    if (QScreen* screen = this->screen())
        room = room.intersected(screen->availableGeometry());
    if (!room.isEmpty()) {
        // Cut to the room's size, so that the clamps below can find a place where the whole picker
        // fits.
        const QSize size = uiColorPickerPopup->sizeHint().expandedTo(uiColorPickerPopup->size()).boundedTo(room.size());
        uiColorPickerPopup->resize(size);
        if (place.y() < room.top() && sender)
            place.setY(sender->mapToGlobal(QPoint(0, sender->height())).y());
        // QRect::right() is left + width - 1, hence the + 1: in a room from x 0 to 799, a picker
        // 300 wide may start at 500 at most. The inner max keeps the upper bound from dropping
        // below the lower one, which std::clamp does not allow.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    uiColorPickerPopup->move(place);
    uiColorPickerPopup->show();
    // The window system may place the frame a little off what was asked.
    const QRect frame = uiColorPickerPopup->frameGeometry();
    QPoint shift;
    if (!room.isEmpty()) {
        // A frame from 511 to 810 in a room from 0 to 799 gives max(-511, -11), a move of 11 to
        // the left. If the frame is wider than the room, the left edge wins.
        shift.setX(std::max(room.left() - frame.left(), std::min(0, room.right() - frame.right())));
        shift.setY(std::max(room.top() - frame.top(), std::min(0, room.bottom() - frame.bottom())));
    }
    if (!shift.isNull())
        uiColorPickerPopup->move(uiColorPickerPopup->pos() + shift);
}

void AppearancePopup::SetOpener(QWidget* value)
{
    opener = value;
}

void AppearancePopup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The filter sits on the application because a click beside the panel is delivered to some
    // other widget. hideEvent takes it off again, so a hidden panel swallows nothing.
    qApp->installEventFilter(this);
}

void AppearancePopup::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    uiColorPickerPopup->hide();
    QWidget::hideEvent(event);
}

// The panel, its children and its colour picker (a window of its own).
bool AppearancePopup::Holds(const QObject* object) const
{
    // The picker keeps this panel as its QObject parent although it is a separate window, so the
    // walk reaches the panel from there too. A null object gives false.
    for (; object; object = object->parent())
        if (object == this)
            return true;
    return false;
}

bool AppearancePopup::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Events for objects that are not widgets, and for widgets in unrelated windows, pass through
    // untouched.
    if (!w || isHidden() || (w->window() != window() && !Holds(w)))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && !Holds(w)) {
        // The press may land on a child of the opener, so its parents are searched too. Closing
        // the panel here first would let the opener find it hidden and show it again.
        for (const QWidget* o = w; o; o = o->parentWidget())
            if (o == opener)
                return false;
        // The click only closes the panel, as a click beside a menu does.
        hide();
        return true;
    }
    return false;
}

void AppearancePopup::OnBackgroundApply()
{
    ApplyBackground();
}

void AppearancePopup::ApplyBackground()
{
    if (!MainBackground)
        return;
    // A change in either field lands here, so each value is compared first and set only when it
    // differs.
    if (uiBackgroundText->text() != MainBackground->BackgroundText())
        MainBackground->SetBackgroundText(uiBackgroundText->text());

    const double current = MainBackground->NumberOfRows();
    // Text that does not parse keeps the present count, or 1 if that is not finite, since casting
    // infinity or NaN to an integer is undefined. A typed 25 becomes 10 and a typed 0 becomes 1.
    long long rows = std::isfinite(current) ? static_cast<long long>(current) : 1;
    if (auto typed = platform::NumberFormat::TryParseInt32(
            uiBackgroundNumberOfRows->text(), platform::NumberStyles::Integer, platform::Culture::Current()))
        rows = *typed;
    rows = std::clamp<long long>(rows, 1, 10);
    if (static_cast<double>(rows) != MainBackground->NumberOfRows())
        MainBackground->SetNumberOfRows(static_cast<double>(rows));
    MainBackground->Redraw();
}

// From here on the panel only forwards. With DoAppearance null, the getters return a null string
// or an invalid colour and the setters do nothing.
QString AppearancePopup::ColorScheme() const
{
    return DoAppearance ? DoAppearance->ColorScheme() : QString();
}

void AppearancePopup::SetColorScheme(const QString& value)
{
    if (DoAppearance)
        DoAppearance->SetColorScheme(value);
}

void AppearancePopup::SetColor(const QString& tag, const QColor& color)
{
    if (DoAppearance)
        DoAppearance->SetColor(tag, color);
}

QColor AppearancePopup::GetColor(const QString& tag)
{
    return DoAppearance ? DoAppearance->GetColor(tag) : QColor();
}

void AppearancePopup::SetFont(const QString& value)
{
    if (DoAppearance)
        DoAppearance->SetFont(value);
}

QString AppearancePopup::GetFont()
{
    return DoAppearance ? DoAppearance->GetFont() : QString();
}

} // namespace Ruvududor
