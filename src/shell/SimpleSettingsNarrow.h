#pragma once
// A narrow settings panel shown in a popup; its back button closes it.
#include <QWidget>

class QPushButton;

namespace Ruvududor {

class SimpleSettingsNarrow : public QWidget {
    Q_OBJECT
public:
    explicit SimpleSettingsNarrow(QWidget* parent = nullptr);

    QPushButton* uiBack = nullptr;

    // Closes the popup that directly holds the panel; anything else stays.
    void MySettingsBackClicked();
};

} // namespace Ruvududor
