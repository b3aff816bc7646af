/*
 * Runs the dice pages: the base class builds the frame, and each page fills it from its own
 * generated layout. A click on a tagged button goes through the base's onGamesDiceRoll to the Dice
 * given in Initialize; the pages keep no result themselves.
 */
#include "pages/GamesDiceControls.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "pages/Dice.h"
#include "uicontrols/FourPanel.h"
#include "ui_GamesDice12Control.h"
#include "ui_GamesDice20Control.h"
#include "ui_GamesDice4Control.h"
#include "ui_GamesDice6Control.h"
#include "ui_GamesDice6_1Control.h"
#include "ui_GamesDice6_2Control.h"
#include "ui_GamesDice8Control.h"

namespace Ruvududor {

GamesDiceControlBase::GamesDiceControlBase(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    layout->addWidget(uiMain);
}

void GamesDiceControlBase::SetContent(QWidget* content)
{
    uiMain->SetItemMain(content);
    // The search runs once, so a button added later isn't connected, nor is one whose tag is null.
    for (QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
        if (!Dice::TagOf(b).isNull())
            connect(b, &QAbstractButton::clicked, this, [this, b] { onGamesDiceRoll(b); });
    }
}

void GamesDiceControlBase::Initialize(Dice* value)
{
    uiMain->Initialize();
    dice = value;
}

void GamesDiceControlBase::onGamesDiceRoll(QObject* sender)
{
    // Clicks before Initialize, or after it was given null, are ignored.
    if (dice)
        dice->onGamesDiceRoll(sender);
}

// setupUi has to come before SetContent, which would otherwise find no buttons to connect. The
// name passed in serves both the page class and its Ui class, so the two must match.
#define RVD_GAMES_DICE_PAGE_IMPL(Class)                                                                                \
    Class::Class(QWidget* parent) : GamesDiceControlBase(parent), ui(std::make_unique<Ui::Class>())                    \
    {                                                                                                                  \
        auto* content = new QWidget;                                                                                   \
        ui->setupUi(content);                                                                                          \
        SetContent(content);                                                                                           \
    }                                                                                                                  \
    Class::~Class() = default;

RVD_GAMES_DICE_PAGE_IMPL(GamesDice4Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice6Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice8Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice12Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice20Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice6_1Control)
RVD_GAMES_DICE_PAGE_IMPL(GamesDice6_2Control)

} // namespace Ruvududor
