#pragma once
// Sends one feedback message to the feedback service as a JSON POST and
// reports its progress and outcome on a status line.
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <mutex>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Ruvududor {

class ILog;

class NetworkingFeedback : public QObject {
    Q_OBJECT
public:
    // Every request leaves with the JSON content type.
    class FeedbackHeaders {
    public:
        static void Apply(QNetworkRequest& request);
    };

    static inline const QString ContentType = QStringLiteral("application/json; charset=utf-8");
    static inline const QString RelativePath = QStringLiteral("UserComments");
    static constexpr int DefaultTimeoutMs = 40000;
    static constexpr int DefaultReadyDelayMs = 30000;
    static constexpr int DefaultTestNetworkDelayMs = 20000;

    explicit NetworkingFeedback(QObject* parent = nullptr);
    ~NetworkingFeedback() override;

    ILog* Log = nullptr;

    // The service's address (scheme, host and port); requests go to
    // address + "/api/UserComments". Empty: nothing can be sent.
    void SetServiceAddress(const QString& value);
    QUrl BaseAddress() const;

    // Time allowed for the whole request, and the delays of the status line.
    int TimeoutMs = DefaultTimeoutMs;
    int ReadyDelayMs = DefaultReadyDelayMs;
    int TestNetworkDelayMs = DefaultTestNetworkDelayMs;

    static QJsonObject BuildMessage(const QString& product, const QString& subject, const QString& body,
                                    const QString& appDetails);

    // Starts the send and returns once "sending..." is on the status line;
    // the outcome arrives later on the status line (and as Completed).
    // Never fails to the caller.
    void SendFeedback(const QString& product, const QString& subject, const QString& body, const QString& appDetails,
                      QLabel* uiFeedbackStatus);

    // Sends started and not yet answered.
    int PendingSends() const { return pendingSends; }

signals:
    void Completed(bool success, const QString& statusText);
    void StatusChanged(const QString& text);

private:
    // One send: its status line, body and the error text that a failure
    // at the current stage shows.
    struct Send {
        QPointer<QLabel> status;
        QByteArray body;
        QString pendingError;
        bool timedOut = false;
    };
    void SetStatus(Send& send, const QString& text);
    void Post(const std::shared_ptr<Send>& send);
    void OnFinished(QNetworkReply* reply, const std::shared_ptr<Send>& send);
    void Fail(Send& send, const QString& description, const QString& message);
    void Finish(Send& send, bool success, const QString& text);

    std::mutex lock;
    std::unique_ptr<QNetworkAccessManager> feedback;
    QString serviceAddress;
    int pendingSends = 0;
};

} // namespace Ruvududor
