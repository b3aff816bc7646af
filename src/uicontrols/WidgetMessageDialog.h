#pragma once
// The message dialog on widgets. The platform library has no widgets, so
// the application installs this one at start:
//   static WidgetMessageDialog dialog;
//   platform::MessageDialog::SetInstance(&dialog);
#include "platform/MessageDialog.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Ruvududor {

class WidgetMessageDialog : public platform::IMessageDialog {
public:
    int ShowAsync(const QString& title, const QString& text, const QStringList& buttons = {}, int defaultIndex = 0,
                  int cancelIndex = -1) override
    {
        QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        // Message texts can carry clipboard or program text: never rich text.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        QList<QAbstractButton*> added;
        for (int i = 0; i < captions.size(); ++i) {
            QPushButton* b = box.addButton(captions[i], QMessageBox::AcceptRole);
            added.append(b);
            if (i == defaultIndex)
                box.setDefaultButton(b);
            if (i == cancelIndex)
                box.setEscapeButton(b);
        }
        box.exec();
        int chosen = int(added.indexOf(box.clickedButton()));
        return chosen >= 0 ? chosen : cancelIndex;
    }
};

} // namespace Ruvududor
