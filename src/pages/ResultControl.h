#pragma once
// The calculator's display: the value, the message line and the format,
// precision, size and angle-unit indicators.
#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class ResultControl;
}
class QLabel;

namespace Ruvududor {

class SimpleCalculator;
class DisplayText;

class ResultControl : public QWidget {
    Q_OBJECT
public:
    explicit ResultControl(QWidget* parent = nullptr);
    ~ResultControl() override;

    // Follows the engine's notified properties from now on.
    void Bind(SimpleCalculator* calculator);

    QLabel* uiTitle() const;
    DisplayText* uiResult() const;
    QLabel* uiMessage() const;
    QLabel* uiPrecision() const;
    QLabel* uiSize() const;
    QLabel* uiTrigUnits() const;

private:
    void Refresh(const QString& name);
    void ApplyMeasures();
    std::unique_ptr<Ui::ResultControl> ui;
    QPointer<SimpleCalculator> calculator;
};

} // namespace Ruvududor
