/*
 * Shows one tip at a time over its parent and remembers in the local settings which one came last.
 * The caller sets theMainPage and AllTips first and then calls ShowPopup, which picks the tip,
 * fills the widgets, and places the popup. The link travels as the "tag" property of the "go
 * there" button, from SetupTip to OnGoto.
 */
#include "shell/TipPopup.h"
#include "platform/ApplicationData.h"
#include "shell/Tips.h"
#include "ui_TipPopup.h"

namespace Ruvududor {

TipPopup::TipPopup(QWidget* parent) : QFrame(parent), ui(std::make_unique<Ui::TipPopup>())
{
    ui->setupUi(this);
    uiTitle = ui->uiTitle;
    uiTipHolder = ui->uiTipHolder;
    uiGoThere = ui->uiGoThere;
    uiOk = ui->uiOk;
    // Tip texts are ours, but never interpret them as markup.
    uiTitle->setTextFormat(Qt::PlainText);
    uiTipHolder->setTextFormat(Qt::PlainText);
    connect(uiGoThere, &QPushButton::clicked, this, &TipPopup::OnGoto);
    connect(uiOk, &QPushButton::clicked, this, &TipPopup::OnDismiss);
    // Starts hidden, so nothing appears until ShowPopup finds a tip.
    setVisible(false);
}

TipPopup::~TipPopup() = default;

void TipPopup::Collapse()
{
    setVisible(false);
}

void TipPopup::PlaceOverParent()
{
    if (auto* p = parentWidget()) {
        adjustSize();
        // Centred across and a third of the free height down; a popup taller than its parent
        // starts at the top edge.
        move((p->width() - width()) / 2, std::max(0, (p->height() - height()) / 3));
    }
    raise();
}

void TipPopup::ShowPopup(PopupType popupType)
{
    if (popupType == PopupType::NoPopup) {
        Collapse();
    } else {
        if (ShowTip()) {
            setVisible(true);
            PlaceOverParent();
        }
    }
    ShowTitleAndText(uiTitle, popupType == PopupType::Tip ? uiTipHolder : nullptr);
    // isVisibleTo asks about the button within the popup, so the answer holds even while the popup
    // itself is hidden.
    if (uiGoThere->isVisibleTo(this))
        uiGoThere->setFocus(Qt::OtherFocusReason);
    else
        uiOk->setFocus(Qt::OtherFocusReason);
}

void TipPopup::ShowTitleAndText(QWidget* title, QWidget* textblock)
{
    for (QLabel* label : findChildren<QLabel*>())
        label->setVisible(label == title || (textblock && label == textblock));
}

bool TipPopup::ShowTip()
{
    auto& local = platform::ApplicationData::Current().LocalSettings();
    // An index that is missing or does not read as an integer starts the
    // list again from the beginning.
    qint64 index = -1;
    if (auto stored = local.Integer(Tips::TIPSETTING))
        index = *stored;
    else
        local.SetInteger(Tips::TIPSETTING, -1);
    const qsizetype count = AllTips ? AllTips->size() : 0;
    if (count == 0) {
        Collapse();
        return false;
    }
    if (index < -1)
        index = -1;
    // With 51 tips, -1 leads to 0 and 50 wraps to 0. The clamp above keeps the remainder from
    // going negative, and a stored index beyond a shorter list wraps into range.
    const qint64 i = (index + 1) % count;
    // Stored before the text is checked, so an empty tip is passed over next time instead of
    // blocking the list.
    local.SetInteger(Tips::TIPSETTING, i);
    const Tip& tip = (*AllTips)[i];
    if (tip.Text.isEmpty()) {
        Collapse();
        return false;
    }
    SetupTip(tip.Text, tip.Link);
    return true;
}

void TipPopup::SetupTip(const QString& text, const QString& next)
{
    uiTipHolder->setText(text);
    uiGoThere->setProperty("tag", next);
    if (next.startsWith(QLatin1String("http"))) {
        uiGoThere->setText(QStringLiteral("Go there"));
        uiGoThere->setVisible(true);
        uiGoThere->setFocus(Qt::OtherFocusReason);
    } else if (next.isEmpty()) {
        uiGoThere->setVisible(false);
        uiOk->setFocus(Qt::OtherFocusReason);
    } else {
        uiGoThere->setText(QStringLiteral("Try it now!"));
        uiGoThere->setVisible(true);
        uiGoThere->setFocus(Qt::OtherFocusReason);
    }
}

QString TipPopup::GoThereTag() const
{
    return uiGoThere->property("tag").toString();
}

void TipPopup::OnGoto()
{
    Tips::JumpTo(GoThereTag(), theMainPage);
    Collapse();
}

void TipPopup::OnDismiss()
{
    Collapse();
}

} // namespace Ruvududor
