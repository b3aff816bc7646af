#pragma once
// The coin page: one coin with two faces that spins when flipped.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "uicontrols/PageInterfaces.h"

class QPropertyAnimation;
class QSvgRenderer;

namespace Ui {
class GamesCoinFlipOneControl;
}

namespace Ruvududor {

class FourPanel;

// One face of the coin, an SVG drawing of the installed folder named by the
// dynamic property "source"; Squeeze() narrows it as the coin turns.
class CoinFace : public QWidget {
    Q_OBJECT
public:
    explicit CoinFace(QWidget* parent = nullptr);
    ~CoinFace() override;
    double Squeeze() const { return squeeze; }
    void SetSqueeze(double value);
    QSize sizeHint() const override { return {200, 200}; }
    // Whether the drawing was found and read.
    bool IsLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* Renderer();
    std::unique_ptr<QSvgRenderer> renderer;
    double squeeze = 1;
};

class GamesCoinFlipOneControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double FlipAngle READ FlipAngle WRITE SetFlipAngle)
public:
    explicit GamesCoinFlipOneControl(QWidget* parent = nullptr);
    ~GamesCoinFlipOneControl() override;

    Dice* dice = nullptr;
    QWidget* uiImages = nullptr;
    QPropertyAnimation* uiAnimationFlip = nullptr;
    QWidget* uiFlip = nullptr;

    // The flip button: "1|2|coin" spins the coin and shows the result when
    // the spin ends (300 ms); any other tag rolls at once.
    void onGamesDiceRoll(QObject* sender);

    double FlipAngle() const { return flipAngle; }
    void SetFlipAngle(double degrees);

private:
    std::unique_ptr<Ui::GamesCoinFlipOneControl> ui;
    double flipAngle = 0;
};

class GamesCoinControl : public QWidget, public IInitializeDice {
    Q_OBJECT
public:
    explicit GamesCoinControl(QWidget* parent = nullptr);

    FourPanel* uiMain = nullptr;
    void Initialize(Dice* dice) override;
};

} // namespace Ruvududor
