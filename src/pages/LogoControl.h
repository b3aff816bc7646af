#pragma once
// The logo (About) page: the application's name and mark, four calculator
// keys, the version, the licence and the attributions.
#include "uicontrols/PageInterfaces.h"
#include <QWidget>
#include <memory>

namespace Ui {
class LogoControl;
}

namespace Ruvududor {

class FourPanel;

class LogoControl : public QWidget, public IInitializeCalculatorAndKeyboard {
    Q_OBJECT
public:
    explicit LogoControl(QWidget* parent = nullptr);
    ~LogoControl() override;

    CalculatorLog* Log = nullptr;
    SimpleCalculator* simpleCalculator = nullptr;
    IUpdateKeyboardDisplays* updateKeyboardDisplays = nullptr;
    FourPanel* uiMain = nullptr;

    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays) override;

    // A key: its tag runs on the engine; a tag without "#KEY" is logged.
    void OnButton(QObject* sender);

    // The version, the licence and the attributions of the data and fonts.
    static QString AboutText();

private:
    void AddAboutText();
    std::unique_ptr<Ui::LogoControl> ui;
};

} // namespace Ruvududor
