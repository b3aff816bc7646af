#pragma once
// The tip of the day, shown over the main page with a button that follows
// the tip's link and one that closes it.
#include "shell/Tip.h"
#include <QFrame>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace Ui {
class TipPopup;
}

namespace Ruvududor {

class ITipNavigation;

class TipPopup : public QFrame {
    Q_OBJECT
public:
    enum class PopupType { NoPopup, Tip };

    explicit TipPopup(QWidget* parent = nullptr);
    ~TipPopup() override;

    std::optional<QList<Tip>> AllTips;
    ITipNavigation* theMainPage = nullptr;

    QLabel* uiTitle;
    QLabel* uiTipHolder;
    QPushButton* uiGoThere;
    QPushButton* uiOk;

    void ShowPopup(PopupType popupType);
    // Shows the title and the given text block, hides the popup's other text blocks.
    void ShowTitleAndText(QWidget* title, QWidget* textblock);
    // False when there was no tip to show (the popup then stays collapsed).
    bool ShowTip();
    void SetupTip(const QString& text, const QString& next);

    void OnGoto();
    void OnDismiss();

    // The link the "go there" button follows.
    QString GoThereTag() const;

private:
    void Collapse();
    void PlaceOverParent();
    std::unique_ptr<Ui::TipPopup> ui;
};

} // namespace Ruvududor
