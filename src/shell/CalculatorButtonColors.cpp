/*
 * Chooses the colour of calculator keys from their tags and paints it on them through style
 * sheets. SetColorScheme fills the key brushes and points the colour lists at shared static data;
 * it repaints nothing, so SetColors has to be run afterwards on the pages to be updated. SetColors
 * walks a widget tree and passes the buttons it reaches to SetColor, which asks BrushForTag for a
 * brush and picks a readable caption colour. The painted background is kept on the button as a
 * dynamic property, where KeyBackground reads it and SetColor uses it to skip needless work.
 */
#include "shell/CalculatorButtonColors.h"

#include <cmath>

#include "uicontrols/FourPanel.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace Ruvududor {

namespace {

// fromRgba takes alpha from the top byte, so constants need the leading FF to be opaque.
QBrush Solid(QRgb argb)
{
    return QBrush(QColor::fromRgba(argb));
}

QList<QBrush> Solids(std::initializer_list<QRgb> colors)
{
    QList<QBrush> list;
    for (QRgb c : colors)
        list.append(Solid(c));
    return list;
}

const QBrush& blackBrush()
{
    static const QBrush b = Solid(0xFF000000);
    return b;
}

// Members are initialised in declaration order, and the plain lists take their sizes from the
// colourful ones, so they must stay below them. Equal sizes keep an index valid in both schemes:
// calcColorful has 9 entries, so calcPlain holds 9 black brushes.
struct StaticLists {
    QBrush colorFeedbackColorful = Solid(0xFF8B4513);
    QBrush colorFeedbackPlain = blackBrush();
    QList<QBrush> calcColorful = Solids(
        {0xFF006400, 0xFF006400, 0xFF066F0F, 0xFF0D7920, 0xFF178033, 0xFF218745, 0xFF2E8B57, 0xFF388F61, 0xFF42946B});
    QList<QBrush> solverColorful = Solids({0xFF8B0000, 0xFF8B0000, 0xFFB10F0F, 0xFFCE2626, 0xFFCD5C5C});
    QList<QBrush> converterColorful = Solids({0xFF008B8B, 0xFF008B8B, 0xFF009DA8, 0xFF00ACC5, 0xFF00B7E2, 0xFF00BFFF});
    QList<QBrush> list3Colorful = Solids({0xFF4B0082, 0xFF4B1E87, 0xFF483D8B, 0xFF485191});
    QList<QBrush> list9Colorful = Solids(
        {0xFF4B0082, 0xFF4B0082, 0xFF5D0595, 0xFF6F0AA7, 0xFF8112B7, 0xFF941AC6, 0xFFA625D4, 0xFFB23BD5, 0xFFBA55D3});
    QList<QBrush> calcPlain = QList<QBrush>(calcColorful.size(), blackBrush());
    QList<QBrush> solverPlain = QList<QBrush>(solverColorful.size(), blackBrush());
    QList<QBrush> converterPlain = QList<QBrush>(converterColorful.size(), blackBrush());
    QList<QBrush> list3Plain = QList<QBrush>(list3Colorful.size(), blackBrush());
    QList<QBrush> list9Plain = QList<QBrush>(list9Colorful.size(), blackBrush());
};

// Built once on first use and never changed, so the list pointers kept by CalculatorButtonColors
// objects stay valid after SelectLists returns.
const StaticLists& Statics()
{
    static const StaticLists lists;
    return lists;
}

// Accepts a tag stored as a QString and nothing else; an unset property or another type returns
// false and leaves the output untouched.
bool TextTag(const QObject* o, QString& tag)
{
    const QVariant v = o->property("tag");
    if (v.typeId() != QMetaType::QString)
        return false;
    tag = v.toString();
    return true;
}

} // namespace

// Sets the list pointers, which the accessors dereference unchecked. The key brushes stay at
// Qt::NoBrush until SetColorScheme runs, and until then SetColor leaves keys as they are.
CalculatorButtonColors::CalculatorButtonColors()
{
    SelectLists(ColorScheme::Colorful);
}

// Switching moves pointers and copies no list, so a list reference obtained earlier goes on
// showing the previous scheme.
void CalculatorButtonColors::SelectLists(ColorScheme scheme)
{
    const auto& s = Statics();
    const bool plain = scheme == ColorScheme::Plain;
    storedColorFeedback = plain ? s.colorFeedbackPlain : s.colorFeedbackColorful;
    storedColorCalcList = plain ? &s.calcPlain : &s.calcColorful;
    storedColorSolverList = plain ? &s.solverPlain : &s.solverColorful;
    storedColorConverterList = plain ? &s.converterPlain : &s.converterColorful;
    storedColor3List = plain ? &s.list3Plain : &s.list3Colorful;
    storedColor9List = plain ? &s.list9Plain : &s.list9Colorful;
}

void CalculatorButtonColors::SetColorScheme(ColorScheme scheme)
{
    if (scheme == ColorScheme::Colorful) {
        baseBrush = Solid(0xFF483D8B);
        clearBrush = Solid(0xFF000080);
        constantMathBrush = Solid(0xFF00BFFF);
        constantPhysicsBrush = Solid(0xFF00008B);
        constantNumBrush = Solid(0xFF6A5ACD);
        defaultBrush = Solid(0xFFFFC0CB);
        expBrush = Solid(0xFF2F4F4F);
        formatBrush = Solid(0xFF6A5ACD);
        fourFunctionBrush = Solid(0xFF8B008B);
        mathBrush = Solid(0xFF4682B4);
        mathBitBrush = Solid(0xFFB8860B);
        mathByteBrush = Solid(0xFF006400);
        mathFloorBrush = Solid(0xFFFF1493);
        mathLogBrush = Solid(0xFF00BFFF);
        mathPowBrush = Solid(0xFF8B008B);
        mathRandBrush = Solid(0xFF006400);
        mathRotBrush = Solid(0xFF00BFFF);
        mathTrigBrush = Solid(0xFFFF8C00);
        memBrush = Solid(0xFFA52A2A);
        numberKeyBrush = Solid(0xFF20B2AA);
        numberKeyDisabledBrush = Solid(0xFF808080);
        parenBrush = Solid(0xFF006400);
        programmableKeyBrush = Solid(0xFFB8860B);
        SelectLists(scheme);
    } else if (scheme == ColorScheme::Plain) {
        const QBrush black = Solid(0xFF000000);
        // The disabled digit brush is black too, so in this scheme digits outside the current base
        // look the same as the others. A brush added to the class needs an entry here and in the
        // colourful branch.
        for (QBrush* b : {&baseBrush,
                          &clearBrush,
                          &constantMathBrush,
                          &constantPhysicsBrush,
                          &constantNumBrush,
                          &defaultBrush,
                          &expBrush,
                          &formatBrush,
                          &fourFunctionBrush,
                          &mathBrush,
                          &mathBitBrush,
                          &mathByteBrush,
                          &mathFloorBrush,
                          &mathLogBrush,
                          &mathPowBrush,
                          &mathRandBrush,
                          &mathRotBrush,
                          &mathTrigBrush,
                          &memBrush,
                          &numberKeyBrush,
                          &numberKeyDisabledBrush,
                          &parenBrush,
                          &programmableKeyBrush})
            *b = black;
        SelectLists(scheme);
    }
}

// Returns copies, so the result does not follow a later scheme change.
QList<QBrush> CalculatorButtonColors::AllKeyBrushes() const
{
    return {baseBrush,
            clearBrush,
            constantMathBrush,
            constantPhysicsBrush,
            constantNumBrush,
            defaultBrush,
            expBrush,
            formatBrush,
            fourFunctionBrush,
            mathBrush,
            mathBitBrush,
            mathByteBrush,
            mathFloorBrush,
            mathLogBrush,
            mathPowBrush,
            mathRandBrush,
            mathRotBrush,
            mathTrigBrush,
            memBrush,
            numberKeyBrush,
            numberKeyDisabledBrush,
            parenBrush,
            programmableKeyBrush};
}

// Prefix matching lets a tag carry further text after its category.
QBrush CalculatorButtonColors::BrushForTag(const QString& tag, const QString& erase) const
{
    // The digit follows the six characters of the prefix. With erase "89", the tag "#KEY|n8"
    // yields "8" and the disabled brush, while "#KEY|n7" yields the active one.
    if (tag.startsWith("#KEY|n"))
        return GetNumberKeyBrush(!erase.contains(tag.mid(6)));
    // The first matching prefix wins, so longer prefixes must stand before the shorter ones they
    // begin with: "#KEYmathlog" before "#KEYmath", and "#KEY" last as the fallback. With
    // "#KEYmath" first, a log key would get mathBrush.
    static const struct {
        const char* prefix;
        QBrush CalculatorButtonColors::*brush;
    } table[] = {
        {"#KEYbase", &CalculatorButtonColors::baseBrush},
        {"#KEYclear", &CalculatorButtonColors::clearBrush},
        {"#KEYconmath", &CalculatorButtonColors::constantMathBrush},
        {"#KEYconphys", &CalculatorButtonColors::constantPhysicsBrush},
        {"#KEYconnum", &CalculatorButtonColors::constantNumBrush},
        {"#KEYexp", &CalculatorButtonColors::expBrush},
        {"#KEY4func", &CalculatorButtonColors::fourFunctionBrush},
        {"#KEYformat", &CalculatorButtonColors::formatBrush},
        {"#KEYmathfloor", &CalculatorButtonColors::mathFloorBrush},
        {"#KEYmathbyte", &CalculatorButtonColors::mathByteBrush},
        {"#KEYmathbit", &CalculatorButtonColors::mathBitBrush},
        {"#KEYmathlog", &CalculatorButtonColors::mathLogBrush},
        {"#KEYmathpow", &CalculatorButtonColors::mathPowBrush},
        {"#KEYmathrand", &CalculatorButtonColors::mathRandBrush},
        {"#KEYmathrot", &CalculatorButtonColors::mathRotBrush},
        {"#KEYmathtrig", &CalculatorButtonColors::mathTrigBrush},
        {"#KEYmath", &CalculatorButtonColors::mathBrush},
        {"#KEYmem", &CalculatorButtonColors::memBrush},
        {"#KEYnum", &CalculatorButtonColors::numberKeyBrush},
        {"#KEYparen", &CalculatorButtonColors::parenBrush},
        {"#KEYprog", &CalculatorButtonColors::programmableKeyBrush},
        {"#KEY", &CalculatorButtonColors::defaultBrush},
    };
    for (const auto& row : table)
        if (tag.startsWith(QLatin1String(row.prefix)))
            return this->*row.brush;
    // Reached by tags that do not begin with "#KEY"; SetColor takes the empty brush to mean no
    // change.
    return QBrush();
}

QColor CalculatorButtonColors::KeyBackground(const QAbstractButton* button)
{
    return button ? button->property("keyBackground").value<QColor>() : QColor();
}

QColor CalculatorButtonColors::KeyTextColor(const QColor& background)
{
    // Black or white, whichever stands out more against the key: mid-light
    // keys such as sky blue or sea green are unreadable with white text.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Relative luminance: each sRGB channel is made linear, then weighted by how bright it
    // appears, giving 0 for black and 1 for white.
    const double l = 0.2126 * channel(background.redF()) + 0.7152 * channel(background.greenF()) +
                     0.0722 * channel(background.blueF());
    // Contrast ratios of the key against white and black text. Grey #808080 has a luminance near
    // 0.216, giving about 3.9 with white and 5.3 with black, so it gets black text. A tie gives
    // white.
    const double withWhite = 1.05 / (l + 0.05);
    const double withBlack = (l + 0.05) / 0.05;
    return withBlack > withWhite ? QColor(Qt::black) : QColor(Qt::white);
}

void CalculatorButtonColors::SetColor(QAbstractButton* button, const QString& erase)
{
    if (!button)
        return;
    QString tag;
    if (!TextTag(button, tag) || !tag.startsWith("#KEY"))
        return;
    const QBrush brush = BrushForTag(tag, erase);
    if (brush.style() == Qt::NoBrush)
        return;
    const QColor c = brush.color();
    // Setting a style sheet makes Qt restyle the widget, so an unchanged key is skipped. An
    // emptied style sheet is painted again even when the colour is the same.
    if (button->property("keyBackground").value<QColor>() == c && !button->styleSheet().isEmpty())
        return;
    button->setProperty("keyBackground", c);
    // Keep what the layout gave the key itself (a larger caption, say).
    if (!button->property("keyOwnStyle").isValid())
        button->setProperty("keyOwnStyle", button->styleSheet());
    // Each repaint starts from the style saved the first time, so colours do not pile up. A
    // missing semicolon is added to keep declarations apart: "font-size: 20px" becomes "font-size:
    // 20px; background-color: ...". The key colours come last and so override a colour in the
    // key's own declarations.
    QString own = button->property("keyOwnStyle").toString().trimmed();
    if (!own.isEmpty() && !own.endsWith(';') && !own.endsWith('}'))
        own += ';';
    button->setStyleSheet(
        own + (own.isEmpty() ? "" : " ") +
        QString("background-color: %1; color: %2;").arg(c.name(QColor::HexRgb), KeyTextColor(c).name(QColor::HexRgb)));
}

void CalculatorButtonColors::SetColors(QWidget* root, const QString& erase)
{
    if (!root)
        return;
    // A button ends its branch of the walk; widgets inside it are not visited.
    if (auto* button = qobject_cast<QAbstractButton*>(root)) {
        SetColor(button, erase);
        return;
    }
    if (qobject_cast<FourPanelScrollViewer*>(root))
        return;
    if (auto* frame = qobject_cast<FourPanelBase*>(root)) {
        SetColors(frame->ItemMain(), erase);
        return;
    }
    // Direct children suffice because the recursion goes deeper itself. A full search would visit
    // widgets repeatedly and reach into the frames handled above.
    const auto children = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        SetColors(child, erase);
}

} // namespace Ruvududor
