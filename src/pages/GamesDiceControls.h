#pragma once
// The seven dice pages. Each shows its layout in a four-slot frame and hands
// every click of a roll button to the one Dice; the layouts decide what the
// buttons roll.
#include <QWidget>
#include <memory>

#include "uicontrols/PageInterfaces.h"

namespace Ui {
class GamesDice4Control;
class GamesDice6Control;
class GamesDice8Control;
class GamesDice12Control;
class GamesDice20Control;
class GamesDice6_1Control;
class GamesDice6_2Control;
} // namespace Ui

namespace Ruvududor {

class FourPanel;

class GamesDiceControlBase : public QWidget, public IInitializeDice {
    Q_OBJECT
public:
    FourPanel* uiMain = nullptr;
    Dice* dice = nullptr;

    void Initialize(Dice* dice) override;
    void onGamesDiceRoll(QObject* sender);

protected:
    explicit GamesDiceControlBase(QWidget* parent);
    // Puts the layout's content into the frame and connects every button
    // that carries a tag.
    void SetContent(QWidget* content);
};

// A page class adds only its own layout.
#define RVD_GAMES_DICE_PAGE(Class)                                                                                     \
    class Class : public GamesDiceControlBase {                                                                        \
    public:                                                                                                            \
        explicit Class(QWidget* parent = nullptr);                                                                     \
        ~Class() override;                                                                                             \
                                                                                                                       \
    private:                                                                                                           \
        std::unique_ptr<Ui::Class> ui;                                                                                 \
    };

RVD_GAMES_DICE_PAGE(GamesDice4Control)
RVD_GAMES_DICE_PAGE(GamesDice6Control)
RVD_GAMES_DICE_PAGE(GamesDice8Control)
RVD_GAMES_DICE_PAGE(GamesDice12Control)
RVD_GAMES_DICE_PAGE(GamesDice20Control)
RVD_GAMES_DICE_PAGE(GamesDice6_1Control)
RVD_GAMES_DICE_PAGE(GamesDice6_2Control)

#undef RVD_GAMES_DICE_PAGE

} // namespace Ruvududor
