#pragma once
// Key colours: one brush per key category of the current colour scheme,
// chosen from the prefix of each key's tag, and the recolouring of whole
// page trees.
#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace Ruvududor {

class CalculatorButtonColors {
public:
    enum class ColorScheme { Colorful = 0, Plain = 1 };

    CalculatorButtonColors();

    void SetColorScheme(ColorScheme scheme);

    // Gives the key the brush its tag selects; untagged keys and tags not
    // beginning with "#KEY" keep their background. erase holds the digits
    // not valid in the current display base.
    void SetColor(QAbstractButton* button, const QString& erase);
    // The caption colour that reads best on a key of the given colour.
    static QColor KeyTextColor(const QColor& background);
    // Recolours every key below root. A four-slot frame is walked through
    // its main slot only; a scrolling frame ends the walk.
    void SetColors(QWidget* root, const QString& erase);

    // The brush a tag selects, or nullopt-like invalid brush (Qt::NoBrush)
    // when the key keeps its background.
    QBrush BrushForTag(const QString& tag, const QString& erase) const;

    // The background a key was last given by SetColor (invalid when none).
    static QColor KeyBackground(const QAbstractButton* button);

    const QBrush& colorFeedback() const { return storedColorFeedback; }
    const QList<QBrush>& colorCalcList() const { return *storedColorCalcList; }
    const QList<QBrush>& colorSolverList() const { return *storedColorSolverList; }
    const QList<QBrush>& colorConverterList() const { return *storedColorConverterList; }
    const QList<QBrush>& color3List() const { return *storedColor3List; }
    const QList<QBrush>& color9List() const { return *storedColor9List; }

    QBrush GetNumberKeyBrush(bool Active) const { return Active ? numberKeyBrush : numberKeyDisabledBrush; }

    // The 23 key brushes in category order, for tests and previews.
    QList<QBrush> AllKeyBrushes() const;

private:
    // Points the feedback brush and the colour lists at the scheme's own.
    void SelectLists(ColorScheme scheme);

    QBrush storedColorFeedback;
    const QList<QBrush>* storedColorCalcList;
    const QList<QBrush>* storedColorSolverList;
    const QList<QBrush>* storedColorConverterList;
    const QList<QBrush>* storedColor3List;
    const QList<QBrush>* storedColor9List;

    QBrush baseBrush, clearBrush, constantMathBrush, constantPhysicsBrush, constantNumBrush, defaultBrush, expBrush,
        formatBrush, fourFunctionBrush, mathBrush, mathBitBrush, mathByteBrush, mathFloorBrush, mathLogBrush,
        mathPowBrush, mathRandBrush, mathRotBrush, mathTrigBrush, memBrush, numberKeyBrush, numberKeyDisabledBrush,
        parenBrush, programmableKeyBrush;
};

} // namespace Ruvududor
