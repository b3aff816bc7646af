#pragma once
// What the five keyboards share: the key grid read from the installed
// layout, the key handlers that hand tags to the calculator engine, and the
// key sizes and fonts that follow the button measures and the view box.
#include "uicontrols/FourPanel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QGridLayout;

namespace Ruvududor {

class CalculatorLog;
class SimpleCalculator;
class IUpdateKeyboardDisplays;

class KeyboardControlBase : public QWidget, public IScaledContent {
    Q_OBJECT
public:
    CalculatorLog* Log = nullptr;
    SimpleCalculator* simpleCalculator = nullptr;
    IUpdateKeyboardDisplays* updateKeyboardDisplays = nullptr;

    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays);

    // Key handlers; sender is the pressed key.
    virtual void OnButton(QObject* sender);
    void OnDisplayFormatButton(QObject* sender);
    void OnDisplayPrecisionButton(QObject* sender);
    void OnDisplaySizeButton(QObject* sender);

    QWidget* KeyGrid() const { return keyGrid; }
    QList<QPushButton*> Keys() const;
    // Problems met reading the layout (empty when it read cleanly).
    QStringList LayoutErrors() const { return layoutErrors; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void SetContentScale(double scale) override;
    double ContentScale() const { return contentScale; }

protected:
    KeyboardControlBase(const QString& layoutName, QWidget* parent);
    void ApplyMeasures();
    void FitCaption(QPushButton* key);
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadLayout();
    void OnMeasuresChanged(const QString& name);

    QString layoutName;
    QPointer<QWidget> keyGrid;
    QGridLayout* keyGridLayout = nullptr;
    QStringList layoutErrors;
    int columns = 1;
    int rows = 1;
    double contentScale = 1;
};

} // namespace Ruvududor
