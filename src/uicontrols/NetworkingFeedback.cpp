/*
 * Posts feedback as JSON and turns each outcome into a status text, a Completed signal and, later,
 * "Ready". SendFeedback creates a shared Send record that the timer and reply callbacks keep
 * alive; Post starts the request and OnFinished judges the answer. Failures go through Fail to
 * Finish and successes go to Finish directly, so that is the one place where a send stops counting
 * as pending. The error text shown depends on the stage stored in pendingError.
 */
#include "uicontrols/NetworkingFeedback.h"
#include "utilities/ILog.h"
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Ruvududor {

namespace {
const QString SendError = QStringLiteral("Error in sending feedback");
const QString ReceiveError = QStringLiteral("Error in recieving confirmation");
const QString ResponseError = QStringLiteral("Error in sending feedback; didn't understand response");
} // namespace

void NetworkingFeedback::FeedbackHeaders::Apply(QNetworkRequest& request)
{
    request.setHeader(QNetworkRequest::ContentTypeHeader, ContentType);
}

NetworkingFeedback::NetworkingFeedback(QObject* parent) : QObject(parent) {}

NetworkingFeedback::~NetworkingFeedback()
{
    // Replies belong to the client; make sure none reports to a dead sender.
    if (feedback) {
        for (QNetworkReply* r : feedback->findChildren<QNetworkReply*>()) {
            // Disconnecting comes first because abort() emits finished at once, which would run
            // OnFinished on an object being destroyed.
            r->disconnect(this);
            r->abort();
        }
    }
}

void NetworkingFeedback::SetServiceAddress(const QString& value)
{
    serviceAddress = value.trimmed();
}

QUrl NetworkingFeedback::BaseAddress() const
{
    QString address = serviceAddress;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (address.isEmpty())
        return {};
    // The final slash matters: resolving a relative path replaces whatever follows the last slash,
    // so without it "api" would be lost from the request's address.
    return QUrl(address + QStringLiteral("/api/"));
}

QJsonObject NetworkingFeedback::BuildMessage(const QString& product, const QString& subject, const QString& body,
                                             const QString& appDetails)
{
    QJsonObject message;
    message.insert(QStringLiteral("AppName"), product);
    message.insert(QStringLiteral("Like"), subject);
    message.insert(QStringLiteral("Comment"), body);
    message.insert(QStringLiteral("AppDetails"), appDetails);
    return message;
}

void NetworkingFeedback::SetStatus(Send& send, const QString& text)
{
    if (send.status)
        send.status->setText(text);
    emit StatusChanged(text);
}

void NetworkingFeedback::SendFeedback(const QString& product, const QString& subject, const QString& body,
                                      const QString& appDetails, QLabel* uiFeedbackStatus)
{
    auto send = std::make_shared<Send>();
    send->status = uiFeedbackStatus;
    {
        // The lock covers only the creation of the client on first use; later sends share it.
        std::lock_guard<std::mutex> guard(lock);
        if (!feedback)
            feedback = std::make_unique<QNetworkAccessManager>();
    }
    send->body = QJsonDocument(BuildMessage(product, subject, body, appDetails)).toJson(QJsonDocument::Compact);
    SetStatus(*send, QStringLiteral("sending..."));
    // Has to be set before the address check, since Fail shows this text.
    send->pendingError = SendError;
    ++pendingSends;

    const QUrl base = BaseAddress();
    // An address without a scheme, such as a bare host name, is relative and is refused. This
    // failure is reported before SendFeedback returns.
    if (base.isEmpty() || !base.isValid() || base.isRelative()) {
        Fail(*send, QStringLiteral("NoServiceAddress"),
             QStringLiteral("the feedback service address is not set or not valid"));
        return;
    }
    // This exact subject delays the post without blocking the caller. The timer is bound to this
    // object, so nothing is posted once it is gone.
    if (subject == QLatin1String("test network")) {
        SetStatus(*send, QStringLiteral("waiting 20 seconds"));
        QTimer::singleShot(TestNetworkDelayMs, this, [this, send] {
            SetStatus(*send, QStringLiteral("wait complete"));
            Post(send);
        });
        return;
    }
    Post(send);
}

void NetworkingFeedback::Post(const std::shared_ptr<Send>& send)
{
    QNetworkRequest request(BaseAddress().resolved(QUrl(RelativePath)));
    FeedbackHeaders::Apply(request);
    QNetworkReply* reply = feedback->post(request, send->body);
    // The time-out covers the whole request, not only silence on the line.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, send] {
        // Set before abort(), which emits finished immediately; OnFinished needs the flag to tell
        // a time-out from another network error.
        send->timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, send] { OnFinished(reply, send); });
    timer->start(TimeoutMs);
}

void NetworkingFeedback::OnFinished(QNetworkReply* reply, const std::shared_ptr<Send>& send)
{
    // The reply is still emitting its signal, so it cannot be deleted directly; it stays readable
    // for the rest of this method.
    reply->deleteLater();
    if (send->timedOut) {
        Fail(*send, QStringLiteral("TimeoutError"),
             QStringLiteral("no answer within %1 seconds").arg(TimeoutMs / 1000.0));
        return;
    }
    // Without any HTTP answer the attribute is empty and the code is 0, which fails the range test
    // below.
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || code < 200 || code > 299) {
        // An error answer of the service is a failed send, whatever its body says.
        const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        Fail(*send, QString::fromLatin1(name ? name : "NetworkError"),
             code ? QStringLiteral("HTTP status %1: %2").arg(code).arg(reply->errorString()) : reply->errorString());
        return;
    }

    send->pendingError = ReceiveError;
    const QByteArray bodyBytes = reply->readAll();
    // From here on a failure means that the answer arrived but could not be understood.
    send->pendingError = ResponseError;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bodyBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(*send, QStringLiteral("JsonParseError"),
             parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                          : QStringLiteral("not a JSON object"));
        return;
    }
    const QJsonObject object = document.object();
    // An object without "d" still counts as success and gets the standard thanks. {"d":"Received"}
    // shows "Received", while {"d":5} is a failure.
    if (!object.contains(QStringLiteral("d"))) {
        Finish(*send, true, QStringLiteral("Thank you for your feedback."));
        return;
    }
    const QJsonValue d = object.value(QStringLiteral("d"));
    if (!d.isString()) {
        Fail(*send, QStringLiteral("JsonTypeError"), QStringLiteral("member d is not a string"));
        return;
    }
    Finish(*send, true, d.toString());
}

// The details go to the log, if one is set; the user sees only the text of the current stage.
void NetworkingFeedback::Fail(Send& send, const QString& description, const QString& message)
{
    if (Log) {
        Log->WriteWithTime(QStringLiteral("Exception while networking\r\n"));
        Log->WriteWithTime(QStringLiteral("Exception: {0} message {1}\r\n"), {description, message});
    }
    Finish(send, false, send.pendingError);
}

void NetworkingFeedback::Finish(Send& send, bool success, const QString& text)
{
    // Lowered before the signals, so a listener on Completed reads a count that no longer includes
    // this send.
    --pendingSends;
    SetStatus(send, text);
    emit Completed(success, text);
    // A guarded copy, because the label may be destroyed during the delay; StatusChanged is
    // emitted even then.
    QPointer<QLabel> status = send.status;
    QTimer::singleShot(ReadyDelayMs, this, [this, status] {
        if (status)
            status->setText(QStringLiteral("Ready"));
        emit StatusChanged(QStringLiteral("Ready"));
    });
}

} // namespace Ruvududor
