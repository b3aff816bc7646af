/*
 * Builds and runs two modal dialogs, one to choose an item from a list and one to read a text that
 * scrolls. Despite the Async names, each call blocks in exec() and returns only when its dialog
 * has closed, while the nested event loop goes on serving the application. The dialogs live on the
 * stack and own their widgets, so nothing is kept between calls. Only the choice dialog can be
 * closed from outside, through its cancellation token.
 */
#pragma once
// The content dialog on widgets. The platform library has no widgets, so
// the application installs this one at start:
//   static WidgetContentDialog contentDialog;
//   platform::ContentDialog::SetInstance(&contentDialog);
#include "platform/ContentDialog.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace Ruvududor {

class WidgetContentDialog : public platform::IContentDialog {
public:
    // Gives the chosen index, or nothing when the dialog is rejected, cancelled or accepted with
    // no item selected.
    std::optional<int> ShowChoiceAsync(const platform::ContentDialogChoice& choice,
                                       const platform::CancellationToken& token = {}) override
    {
        if (token.IsCancellationRequested())
            return std::nullopt;
        QDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("contentDialog"));
        dialog.setWindowTitle(choice.Title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* frame = new QFrame(&dialog);
        frame->setObjectName(QStringLiteral("contentFrame"));
        // The selector keeps the colour on the frame; a bare rule would spread to the combo box
        // inside it.
        frame->setStyleSheet(QStringLiteral("QFrame#contentFrame { background-color: %1; }").arg(choice.Background));
        auto* stack = new QVBoxLayout(frame);
        auto* list = new QComboBox(frame);
        list->setObjectName(QStringLiteral("choiceList"));
        list->setMinimumWidth(choice.MinimumWidth);
        list->addItems(choice.Items);
        // A filled combo box selects its first item by itself, so an index out of range, such as 3
        // with three items, is turned into -1 to show no selection.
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
        // The outer test runs when the cancellation arrives, the inner one later in the dialog's
        // event loop, by which time the dialog may have closed. Declared after the dialog, the
        // registration is destroyed before it.
        platform::CancellationRegistration registration(token, [guard] {
            if (guard)
                QMetaObject::invokeMethod(
                    guard.data(),
                    [guard] {
                        if (guard)
                            guard->reject();
                    },
                    Qt::QueuedConnection);
        });
        // Catches a cancellation that came while the dialog was being built, before it is shown.
        if (token.IsCancellationRequested())
            return std::nullopt;
        const int result = dialog.exec();
        // A cancellation wins even if the user accepted at the same moment.
        if (result != QDialog::Accepted || token.IsCancellationRequested() || list->currentIndex() < 0)
            return std::nullopt;
        return list->currentIndex();
    }

    void ShowTextAsync(const platform::ContentDialogText& content) override
    {
        QDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("contentDialog"));
        dialog.setWindowTitle(content.Title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QLabel(&dialog);
        text->setObjectName(QStringLiteral("contentText"));
        // Markup in the text is shown as typed; by default a label guesses whether its text is
        // rich.
        text->setTextFormat(Qt::PlainText);
        text->setText(content.Text);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Set after the interaction flags, because setting those changes the label's focus policy.
        text->setFocusPolicy(Qt::StrongFocus);
        text->setMargin(4);
        auto* scroll = new QScrollArea(&dialog);
        scroll->setObjectName(QStringLiteral("contentScroll"));
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidget(text);
        scroll->setWidgetResizable(true);
        // As large as the text needs, up to the limits.
        const QSize wanted = text->sizeHint();
        const int frame = 2 * scroll->frameWidth();
        const int barHeight = scroll->horizontalScrollBar()->sizeHint().height();
        const int barWidth = scroll->verticalScrollBar()->sizeHint().width();
        // Height comes first, since it decides whether a vertical bar needs room. With a text 500
        // high, frame 2, bar 16 and a limit of 400, 518 is cut to 400, so the width gains
        // barWidth.
        const int height = std::min(content.MaxHeight, wanted.height() + frame + barHeight);
        const int width = std::min(content.MaxWidth, wanted.width() + frame +
                                                         (height < wanted.height() + frame + barHeight ? barWidth : 0));
        scroll->setMaximumSize(content.MaxWidth, content.MaxHeight);
        // The minimum size makes the dialog open at the computed size, and never asks for less
        // than one pixel.
        scroll->setMinimumSize(std::max(width, 1), std::max(height, 1));
        layout->addWidget(scroll);
        auto* buttons = new QDialogButtonBox(&dialog);
        QPushButton* primary = buttons->addButton(content.PrimaryButtonText, QDialogButtonBox::AcceptRole);
        primary->setObjectName(QStringLiteral("primaryButton"));
        primary->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        layout->addWidget(buttons);
        // The keys go to the dialog at once: arrows select, Enter closes.
        dialog.setFocusProxy(text);
        // Queued so that it runs once exec() has started its loop. The dialog is the context
        // object, so the call is dropped if the dialog is gone.
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, text] {
                dialog.activateWindow();
                text->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        dialog.exec();
    }
};

} // namespace Ruvududor
