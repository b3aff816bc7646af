/*
 * Collects a subject and two comments, hands them to NetworkingFeedback and then watches the
 * status label for a change of text. A send runs in a fixed order: the address is checked,
 * amSending is set, the feedback is passed on and a timer polls the label. After a hold time the
 * flyout is hidden, amSending is cleared and SendSequenceDone is emitted.
 */
#include "pages/FeedbackControl.h"
#include "platform/ApplicationData.h"
#include "platform/Launcher.h"
#include "uicontrols/NetworkingFeedback.h"
#include "uicontrols/PageInterfaces.h"
#include "ui_FeedbackControl.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace Ruvududor {

using platform::ApplicationData;

FeedbackControl::FeedbackControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FeedbackControl>())
{
    feedback = new NetworkingFeedback(this);
    ui->setupUi(this);
    uiFeedbackSubject = ui->uiFeedbackSubject;
    uiFeedbackLike = ui->uiFeedbackLike;
    uiFeedbackDislike = ui->uiFeedbackDislike;
    uiFeedbackStatus = ui->uiFeedbackStatus;
    uiFeedbackSwitcher = ui->uiFeedbackSwitcher;
    // Server replies end up here: never interpret them as markup.
    uiFeedbackStatus->setTextFormat(Qt::PlainText);

    poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &FeedbackControl::OnPoll);
    connect(ui->uiSendFeedback, &QPushButton::clicked, this, &FeedbackControl::OnSendFeedbackButton);
    connect(ui->uiStartReview, &QPushButton::clicked, this, &FeedbackControl::OnStartReview);
    connect(ui->uiStartFeedback, &QPushButton::clicked, this, &FeedbackControl::OnStartFeedback);
}

FeedbackControl::~FeedbackControl() = default;

void FeedbackControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; after the first, the switcher stays as OnStartFeedback
    // left it.
    if (!loaded) {
        loaded = true;
        uiFeedbackSwitcher->setVisible(true);
    }
}

void FeedbackControl::OnStartFeedback()
{
    uiFeedbackSwitcher->setVisible(false);
}

void FeedbackControl::OnStartReview()
{
    // A missing setting and one of blanks both end as an empty string, so one test covers both.
    const QString address =
        ApplicationData::Current().RoamingSettings().Text(REVIEWADDRESS).value_or(QString()).trimmed();
    if (address.isEmpty()) {
        uiFeedbackStatus->setText(NoReviewText);
        return;
    }
    platform::Launcher::Current().LaunchUriAsync(QUrl(address));
}

QString FeedbackControl::SubjectText() const
{
    const QString subject = uiFeedbackSubject->text();
    return subject.isEmpty() ? QStringLiteral("no subject") : subject;
}

QString FeedbackControl::CommentText() const
{
    return QStringLiteral("Like:") + uiFeedbackLike->toPlainText() + QStringLiteral("\n\nDislike:") +
           uiFeedbackDislike->toPlainText();
}

void FeedbackControl::OnSendFeedbackButton()
{
    if (amSending) {
        uiFeedbackStatus->setText(QStringLiteral("...still sending..."));
        return;
    }
    const QString address =
        ApplicationData::Current().RoamingSettings().Text(FEEDBACKADDRESS).value_or(QString()).trimmed();
    if (address.isEmpty()) {
        // Nowhere to send to: say so and send nothing.
        uiFeedbackStatus->setText(NoServiceText);
        return;
    }
    // Set after the address check, so an attempt without an address does not block the next one.
    amSending = true;
    feedback->SetServiceAddress(address);
    const QString details = GetAppDetails ? GetAppDetails->GetAppDetails() : QString();
    feedback->SendFeedback(product, SubjectText(), CommentText(), details, uiFeedbackStatus);
    // The mark sets the label apart from the bare text left by SendFeedback, so even that same
    // text written again counts as a change in OnPoll.
    remembered = uiFeedbackStatus->text() + QStringLiteral("!!");
    uiFeedbackStatus->setText(remembered);
    poll->start(PollIntervalMs);
}

void FeedbackControl::OnPoll()
{
    if (uiFeedbackStatus->text() == remembered)
        return;
    // Stopped before the hold begins, so that no later tick starts a second closing sequence.
    poll->stop();
    // amSending stays set during the hold. With this control as the context, the call is dropped
    // if the control is destroyed first.
    QTimer::singleShot(HoldMs, this, [this] {
        if (HideFlyout)
            HideFlyout->DoHideFlyout();
        amSending = false;
        emit SendSequenceDone();
    });
}

} // namespace Ruvududor
