/*
 * Builds the panel from its form and lets the back button close a popup that is its direct parent.
 */
#include "shell/SimpleSettingsNarrow.h"
#include "ui_SimpleSettingsNarrow.h"
#include <QPushButton>

namespace Ruvududor {

SimpleSettingsNarrow::SimpleSettingsNarrow(QWidget* parent) : QWidget(parent)
{
    // The form object can be local because the panel owns the widgets it creates.
    Ui::SimpleSettingsNarrow ui;
    ui.setupUi(this);
    uiBack = ui.uiBack;
    connect(uiBack, &QPushButton::clicked, this, &SimpleSettingsNarrow::MySettingsBackClicked);
}

void SimpleSettingsNarrow::MySettingsBackClicked()
{
    QWidget* parent = parentWidget();
    if (parent && parent->windowType() == Qt::Popup)
        parent->close();
}

} // namespace Ruvududor
