/*
 * Builds a page that holds the feedback form in the main slot of a four-slot frame, and in
 * Initialize hands the form the app-details provider, which it lacks until then.
 */
#include "pages/FeedbackFourPanelControl.h"
#include "pages/FeedbackControl.h"
#include "uicontrols/FourPanel.h"
#include <QVBoxLayout>

namespace Ruvududor {

FeedbackFourPanelControl::FeedbackFourPanelControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiFeedbackControl = new FeedbackControl;
    uiFeedbackControl->setObjectName(QStringLiteral("uiFeedbackControl"));
    uiFeedbackControl->SetProduct(QStringLiteral("Ruvududor"));
    uiMain->SetItemMain(uiFeedbackControl);
    layout->addWidget(uiMain);
}

void FeedbackFourPanelControl::Initialize(IGetAppDetails* details)
{
    uiMain->Initialize();
    // The form sits in the main slot, directly or inside a border.
    QWidget* item = uiMain->ItemMain();
    auto* form = qobject_cast<FeedbackControl*>(item);
    if (!form && item)
        form = item->findChild<FeedbackControl*>(QString(), Qt::FindDirectChildrenOnly);
    // An empty slot, or an item that is neither the form nor its direct parent, leaves the
    // provider unset without an error.
    if (form)
        form->GetAppDetails = details;
}

} // namespace Ruvududor
