/*
 * Draws a coin whose faces narrow and widen as it turns, and asks Dice for a result when the turn
 * is over. A click on the flip button starts an animation of the FlipAngle property; each step
 * becomes a squeeze factor for the faces, which repaint themselves. A timer as long as the
 * animation then passes the button to Dice. Until Initialize supplies the Dice, the coin spins
 * without a result.
 */
#include "pages/GamesCoinControl.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "pages/Dice.h"
#include "platform/InstalledAssets.h"
#include "uicontrols/FourPanel.h"
#include "ui_GamesCoinFlipOneControl.h"

namespace Ruvududor {

namespace {
constexpr int kFlipMs = 300;
constexpr double kFlipTurns = 2;
} // namespace

CoinFace::CoinFace(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

CoinFace::~CoinFace() = default;

QSvgRenderer* CoinFace::Renderer()
{
    // Made at first use, because the "source" property can only be set once the widget exists; a
    // later change of it has no effect.
    if (!renderer) {
        const QString source = property("source").toString();
        renderer = std::make_unique<QSvgRenderer>(QDir(InstalledAssetsFolder()).filePath(source));
    }
    return renderer.get();
}

bool CoinFace::IsLoaded()
{
    return Renderer()->isValid();
}

void CoinFace::SetSqueeze(double value)
{
    squeeze = std::clamp(value, 0.0, 1.0);
    update();
}

void CoinFace::paintEvent(QPaintEvent*)
{
    QSvgRenderer* r = Renderer();
    if (!r->isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // At least one pixel stays, so the coin seen edge-on is a thin line instead of vanishing.
    const double w = std::max(1.0, side * squeeze);
    r->render(&p, QRectF((width() - w) / 2, (height() - side) / 2, w, side));
}

GamesCoinFlipOneControl::GamesCoinFlipOneControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GamesCoinFlipOneControl>())
{
    ui->setupUi(this);
    uiImages = ui->uiImages;
    uiFlip = ui->uiFlip;
    uiAnimationFlip = new QPropertyAnimation(this, "FlipAngle", this);
    uiAnimationFlip->setDuration(kFlipMs);
    uiAnimationFlip->setStartValue(0.0);
    uiAnimationFlip->setEndValue(360.0 * kFlipTurns);
    uiAnimationFlip->setEasingCurve(QEasingCurve::OutQuad);
    connect(ui->uiFlip, &QAbstractButton::clicked, this, [this] { onGamesDiceRoll(ui->uiFlip); });
}

GamesCoinFlipOneControl::~GamesCoinFlipOneControl() = default;

void GamesCoinFlipOneControl::SetFlipAngle(double degrees)
{
    flipAngle = degrees;
    // The width follows the cosine: 0 degrees gives 1, 60 gives 0.5, 90 gives 0, and 180 gives 1
    // again.
    const double squeeze = std::abs(std::cos(degrees * M_PI / 180));
    for (CoinFace* face : uiImages->findChildren<CoinFace*>())
        face->SetSqueeze(squeeze);
}

void GamesCoinFlipOneControl::onGamesDiceRoll(QObject* sender)
{
    if (Dice::TagOf(sender) != "1|2|coin") {
        if (dice)
            dice->onGamesDiceRoll(sender);
        return;
    }
    // start() does nothing on a running animation, so stop() is needed for a quick second click to
    // spin from the beginning.
    uiAnimationFlip->stop();
    uiAnimationFlip->start();
    // A timer of its own per click: quick clicks give their results in
    // click order, each when its own wait ends.
    QTimer::singleShot(kFlipMs, this, [this, button = QPointer<QObject>(sender)] {
        // The button may be gone after the wait; the QPointer is then null and no roll follows.
        if (button && dice)
            dice->onGamesDiceRoll(button);
    });
}

GamesCoinControl::GamesCoinControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    auto* coin = new GamesCoinFlipOneControl;
    coin->setObjectName("uiGamesCoinFlipOne");
    uiMain->SetItemMain(coin);
    layout->addWidget(uiMain);
}

void GamesCoinControl::Initialize(Dice* dice)
{
    uiMain->Initialize();
    if (auto* coin = qobject_cast<GamesCoinFlipOneControl*>(uiMain->ItemMain()))
        coin->dice = dice;
}

} // namespace Ruvududor
