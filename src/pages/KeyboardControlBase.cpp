/*
 * Builds a keyboard from a key-grid file and sends its clicks to the calculator. The constructor
 * loads the layout into a grid of push buttons, storing tag, font kind and handler name as dynamic
 * properties, and then applies the common button measures to those keys. A click goes to one of
 * four handlers, which read the tag back from the key. Changed measures or a new content scale
 * restyle the keys through ApplyMeasures, and FitCaption then shrinks captions where allowed.
 * Until Initialize supplies the calculator, clicks have nothing to act on.
 */
#include "pages/KeyboardControlBase.h"

#include "calculator/SimpleCalculator.h"
#include "pages/KeyGrid.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "uicontrols/PageInterfaces.h"
#include "utilities/CalculatorLog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

namespace Ruvududor {

namespace {

// Leaves tag unchanged and returns false for a null object or a property that isn't a string, so
// such a key does nothing.
bool TextTag(const QObject* o, QString& tag)
{
    if (!o)
        return false;
    const QVariant v = o->property("tag");
    if (v.typeId() != QMetaType::QString)
        return false;
    tag = v.toString();
    return true;
}

QString SecondField(const QString& tag)
{
    // For "a|b|c" this is "b"; a tag without a bar gives an empty string.
    const QStringList f = tag.split('|');
    return f.size() >= 2 ? f[1] : QString();
}

// What a screen reader says for the keyboard itself.
QString SpokenName(const QString& layout)
{
    static const QHash<QString, QString> names = {{"KeyboardCalculatorControl", "Standard keys"},
                                                  {"KeyboardAdvancedControl", "Function keys"},
                                                  {"KeyboardProgrammerControl", "Programmer keys"},
                                                  {"KeyboardFormatControl", "Display format keys"},
                                                  {"KeyboardConstantsControl", "Constant keys"}};
    return names.value(layout, QStringLiteral("Keys"));
}

} // namespace

KeyboardControlBase::KeyboardControlBase(const QString& name, QWidget* parent) : QWidget(parent), layoutName(name)
{
    setObjectName(name);
    setAccessibleName(SpokenName(name));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    LoadLayout();
    connect(CommonButtonMeasures::Current(), &CommonButtonMeasures::PropertyChanged, this,
            &KeyboardControlBase::OnMeasuresChanged);
    ApplyMeasures();
}

void KeyboardControlBase::LoadLayout()
{
    const KeyGridLayout grid = LoadKeyGrid(layoutName);
    layoutErrors = grid.Errors;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    keyGrid = new QWidget(this);
    keyGrid->setObjectName(grid.GridName);
    outer->addWidget(keyGrid);
    keyGridLayout = new QGridLayout(keyGrid);
    keyGridLayout->setContentsMargins(2, 2, 2, 2);
    keyGridLayout->setSpacing(3);
    // A file that couldn't be read gives size 0; counting one cell keeps the size hints from
    // collapsing.
    columns = std::max(1, grid.Columns);
    rows = std::max(1, grid.Rows);
    for (int c = 0; c < columns; ++c)
        keyGridLayout->setColumnStretch(c, 1);
    for (int r = 0; r < rows; ++r)
        keyGridLayout->setRowStretch(r, 1);

    for (const KeyLayout& k : grid.Keys) {
        auto* key = new QPushButton(keyGrid);
        key->setText(k.Caption);
        key->setProperty("tag", k.Tag);
        if (!k.Name.isEmpty())
            key->setObjectName(k.Name);
        key->setProperty("keyFont", k.Font);
        key->setProperty("captionViewbox", k.CaptionViewbox);
        key->setProperty("keyHandler", k.Handler);
        if (!k.SpokenName.isEmpty())
            key->setAccessibleName(k.SpokenName);
        // Tab reaches every key; a click leaves the focus where it was.
        key->setFocusPolicy(Qt::TabFocus);
        key->setMinimumSize(8, 8);
        // With the policy Ignored, a long caption can't widen its column; the grid alone decides
        // the key's size.
        key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        keyGridLayout->addWidget(key, k.Row, k.Col, k.RowSpan, k.ColSpan);
        // The handler name is copied into the lambda, since the parsed grid is gone when
        // LoadLayout returns. An unknown name falls through to OnButton and is recorded in
        // layoutErrors below.
        QObject::connect(key, &QPushButton::clicked, this, [this, key, handler = k.Handler] {
            if (handler == "format")
                OnDisplayFormatButton(key);
            else if (handler == "precision")
                OnDisplayPrecisionButton(key);
            else if (handler == "size")
                OnDisplaySizeButton(key);
            else
                OnButton(key);
        });
        if (k.Handler != "button" && k.Handler != "format" && k.Handler != "precision" && k.Handler != "size")
            layoutErrors.append("unknown handler " + k.Handler + " of key " + k.Caption);
    }
}

QList<QPushButton*> KeyboardControlBase::Keys() const
{
    return keyGrid ? keyGrid->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly) : QList<QPushButton*>();
}

void KeyboardControlBase::Initialize(CalculatorLog* log, SimpleCalculator* calculator, IUpdateKeyboardDisplays* update)
{
    Log = log;
    simpleCalculator = calculator;
    updateKeyboardDisplays = update;
}

void KeyboardControlBase::OnButton(QObject* sender)
{
    auto* button = qobject_cast<QAbstractButton*>(sender);
    QString tag;
    if (!button || !TextTag(button, tag))
        return;
    // The whole tag goes to the calculator, even one without the "#KEY" prefix, which is logged
    // afterwards.
    if (simpleCalculator)
        simpleCalculator->DoButton(tag);
    if (!tag.startsWith("#KEY") && Log)
        Log->WriteWithTime("ERROR: invalid key sequence  {0}\r\n", {tag});
    // Moves the focus to the keyboard itself, so later key presses arrive at this widget and not
    // at the button.
    setFocus(Qt::OtherFocusReason);
}

void KeyboardControlBase::OnDisplayFormatButton(QObject* sender)
{
    QString tag;
    if (!TextTag(sender, tag) || !simpleCalculator)
        return;
    simpleCalculator->SetDisplaySpecifier(SecondField(tag));
    // Only a change of format asks for a refresh of the keyboard displays; precision and size
    // don't.
    if (updateKeyboardDisplays)
        updateKeyboardDisplays->UpdateKeyboardDisplays();
}

void KeyboardControlBase::OnDisplayPrecisionButton(QObject* sender)
{
    QString tag;
    if (!TextTag(sender, tag) || !simpleCalculator)
        return;
    simpleCalculator->SetDisplayPrecision(SecondField(tag));
}

void KeyboardControlBase::OnDisplaySizeButton(QObject* sender)
{
    QString tag;
    if (!TextTag(sender, tag) || !simpleCalculator)
        return;
    simpleCalculator->SetDisplaySize(SecondField(tag));
}

QSize KeyboardControlBase::sizeHint() const
{
    const auto* m = CommonButtonMeasures::Current();
    const int spacing = 3;
    // Five columns of width 60 need 5 * 60 + 4 * 3 + 4 = 316: the keys, the gaps between them and
    // a 2-pixel margin on both sides.
    return QSize(int(columns * m->ButtonWidth() + (columns - 1) * spacing + 4),
                 int(rows * m->ButtonHeight() + (rows - 1) * spacing + 4));
}

QSize KeyboardControlBase::minimumSizeHint() const
{
    // Matches the 8-pixel minimum of each key, leaving out gaps and margins.
    return QSize(columns * 8, rows * 8);
}

void KeyboardControlBase::SetContentScale(double scale)
{
    // A scale of zero or less is ignored, and an unchanged one saves restyling the keys.
    if (scale <= 0 || qFuzzyCompare(scale, contentScale))
        return;
    contentScale = scale;
    ApplyMeasures();
}

void KeyboardControlBase::OnMeasuresChanged(const QString& name)
{
    if (name.contains("Button") || name.contains("FontSize") || name == "FontFamily" || name == "BorderThickness") {
        // Makes the parent layout ask for sizeHint again, which depends on the button measures.
        updateGeometry();
        ApplyMeasures();
    }
}

void KeyboardControlBase::ApplyMeasures()
{
    const auto* m = CommonButtonMeasures::Current();
    const double s = contentScale;
    // Adding 0.5 rounds to the nearest pixel: thickness 1 at scale 1.5 gives 2. The border never
    // falls below 1.
    const int border = std::max(1, int(m->BorderThickness() * s + 0.5));
    setStyleSheet(QString("QPushButton { border: %1px solid #40000000; border-radius: %2px; padding: 0px; }"
                          "QPushButton:pressed { border: %1px solid #C0FFFFFF; }")
                      .arg(border)
                      .arg(std::max(2, int(8 * s))));
    for (QPushButton* key : Keys()) {
        const QString kind = key->property("keyFont").toString();
        const double size = kind == "small" ? m->SmallFontSize() : kind == "tiny" ? m->TinyFontSize() : m->FontSize();
        QFont f = key->font();
        f.setFamilies(m->FontFamily()->Families());
        // Cut down to whole pixels with a floor of 6: size 14 at scale 0.3 would be 4 and becomes
        // 6.
        f.setPixelSize(std::max(6, int(size * s)));
        // FitCaption starts from this stored size each time; if it started from the key's current
        // font, a shrunk caption could never grow back.
        key->setProperty("fontPixelSize", f.pixelSize());
        key->setFont(f);
        FitCaption(key);
    }
}

// A caption the layout lets shrink ("viewbox" keys, stretch Uniform) is made
// smaller until it fits the key; others keep the measured size.
void KeyboardControlBase::FitCaption(QPushButton* key)
{
    if (!key->property("captionViewbox").toBool())
        return;
    QFont f = key->font();
    f.setPixelSize(key->property("fontPixelSize").toInt());
    if (key->property("captionStretch").toString() == "Uniform") {
        // Six pixels of the width are left free. The loop takes off one pixel at a time and stops
        // at size 6 even if the text is still too wide.
        const int room = std::max(8, key->width() - 6);
        while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(key->text()) > room)
            f.setPixelSize(f.pixelSize() - 1);
    }
    key->setFont(f);
}

void KeyboardControlBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QPushButton* key : Keys())
        FitCaption(key);
}

} // namespace Ruvududor
