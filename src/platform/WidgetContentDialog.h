/*
 * Shows a modal dialog with one drop-down list and two buttons, and gives back the index of the
 * chosen item. The call returns only once the dialog has closed, since exec() runs its own event
 * loop. The token is looked at before building, before showing and after closing, and a callback
 * on it closes a dialog that is already open.
 */
#pragma once
// The content dialog on widgets. The platform library has no widgets, so
// the application installs this one at start:
//   static platform::WidgetContentDialog contentDialog;
//   platform::ContentDialog::SetInstance(&contentDialog);
#include "platform/ContentDialog.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ruvududor::platform {

class WidgetContentDialog : public IContentDialog {
public:
    std::optional<int> ShowChoiceAsync(const ContentDialogChoice& choice, const CancellationToken& token = {}) override
    {
        if (token.IsCancellationRequested())
            return std::nullopt;
        QDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("contentDialog"));
        dialog.setWindowTitle(choice.Title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* frame = new QFrame(&dialog);
        frame->setObjectName(QStringLiteral("contentFrame"));
        frame->setStyleSheet(QStringLiteral("QFrame#contentFrame { background-color: %1; }").arg(choice.Background));
        auto* stack = new QVBoxLayout(frame);
        auto* list = new QComboBox(frame);
        list->setObjectName(QStringLiteral("choiceList"));
        list->setMinimumWidth(choice.MinimumWidth);
        list->addItems(choice.Items);
        // An index outside the list becomes -1, which leaves the box without a selection: with 3
        // items, 2 is kept and 3 becomes -1. Accepting in that state gives nullopt below.
        list->setCurrentIndex(
            choice.SelectedIndex >= 0 && choice.SelectedIndex < choice.Items.size() ? choice.SelectedIndex : -1);
        stack->addWidget(list);
        layout->addWidget(frame);
        auto* buttons = new QDialogButtonBox(&dialog);
        QPushButton* primary = buttons->addButton(choice.PrimaryButtonText, QDialogButtonBox::AcceptRole);
        primary->setObjectName(QStringLiteral("primaryButton"));
        primary->setDefault(true);
        QPushButton* secondary = buttons->addButton(choice.SecondaryButtonText, QDialogButtonBox::RejectRole);
        secondary->setObjectName(QStringLiteral("secondaryButton"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        // Cancel() may come from another thread: close through the dialog's queue.
        QPointer<QDialog> guard(&dialog);
        // The callback holds a QPointer instead of the bare address, so neither it nor the queued
        // call uses a dialog that is gone. The outer test counts when the token is cancelled, the
        // inner one when the queued call is delivered.
        CancellationRegistration registration(token, [guard] {
            if (guard)
                QMetaObject::invokeMethod(
                    guard.data(),
                    [guard] {
                        if (guard)
                            guard->reject();
                    },
                    Qt::QueuedConnection);
        });
        if (token.IsCancellationRequested())
            return std::nullopt;
        const int result = dialog.exec();
        // Cancellation wins over an accepted choice: the token may be cancelled after the user
        // pressed the button but before the queued reject() was delivered.
        if (result != QDialog::Accepted || token.IsCancellationRequested() || list->currentIndex() < 0)
            return std::nullopt;
        return list->currentIndex();
    }
};

} // namespace Ruvududor::platform
