#pragma once
// The feedback page: the feedback form in a four-slot frame.
#include "uicontrols/PageInterfaces.h"
#include <QWidget>

namespace Ruvududor {

class FeedbackControl;
class FourPanel;

class FeedbackFourPanelControl : public QWidget, public IInitializeAppDetails {
    Q_OBJECT
public:
    explicit FeedbackFourPanelControl(QWidget* parent = nullptr);

    FourPanel* uiMain = nullptr;
    FeedbackControl* uiFeedbackControl = nullptr;

    void Initialize(IGetAppDetails* details) override;
};

} // namespace Ruvududor
