#pragma once
// Moving values between the calculator and the boxes of a page: the
// to/from-calculator buttons, the memory rows' buttons, and the search for
// the box a button belongs to. Tool pages use the static helpers directly;
// the memory rows reach an instance through IMemoryButtonHandler.
#include <QObject>
#include <QString>
#include <functional>

#include "uicontrols/PageInterfaces.h"

class QAbstractButton;
class QWidget;

namespace Ruvududor {

class SimpleCalculator;

class CalculatorExchange : public QObject, public IMemoryButtonHandler {
    Q_OBJECT
public:
    explicit CalculatorExchange(SimpleCalculator* simpleCalculator, QObject* parent = nullptr);

    // Types the text of the button's box into the calculator.
    static void DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator);
    // The text a to-calculator button types for a box (see the .cpp).
    static QString TypedEntryText(const QString& boxText);
    // Writes the calculator's value into the button's box; textboxChanged
    // lets a solver page recompute from the written box.
    static void DoFromCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator,
                           const std::function<void(QWidget*)>& textboxChanged = {});
    // The control named (object name or "tag") Name nearest to panel: its
    // children and grids first, then its parent's, skipping ignore.
    static QWidget* GetClosestControl(QWidget* panel, QWidget* ignore, const QString& Name);
    static QWidget* GetControlOrChildControl(QWidget* panel, const QString& Name);
    static QString GetText(QWidget* control, bool* found = nullptr);
    static void SetText(QWidget* control, const QString& Value);

    void OnFromCalc(QObject* sender) override;
    void OnToCalc(QObject* sender) override;
    void OnMemoryPlus(QObject* sender) override;
    void OnMemoryMinus(QObject* sender) override;
    void OnMemoryClear(QObject* sender) override;

private:
    void MemoryButton(QObject* sender, int kind);

    SimpleCalculator* simpleCalculator;
};

} // namespace Ruvududor
