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

    // The most of the window's height the display takes, as a share.
    static constexpr double MaxShareOfWindowHeight = 0.22;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh(const QString& name);
    void ApplyMeasures();
    double HeightScale() const;
    std::unique_ptr<Ui::ResultControl> ui;
    QPointer<SimpleCalculator> calculator;
    QPointer<QWidget> watchedWindow;
    double appliedScale = 1.0;
};

} // namespace Ruvududor
