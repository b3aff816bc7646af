// The network layer of Http: Qt Network, waited for in a local event loop.
#include "desktop/DesktopServices.h"

#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace Ruvududor::desktop {

using namespace Ruvududor::platform;

namespace {

// Keeps one network manager for its requests, so that connections can be reused between them.
class NetworkHttpClient : public IHttpClient {
public:
    HttpResponse SendAsync(const HttpRequest& request, const CancellationToken& token) override;

private:
    // Made at the first request that passes the checks. A manager belongs to the thread that
    // creates it, so one client must stay on one thread.
    std::unique_ptr<QNetworkAccessManager> manager;
};

class QtNetworkHttp : public IHttp {
public:
    std::unique_ptr<IHttpClient> CreateClient() override { return std::make_unique<NetworkHttpClient>(); }
};

// Sets the error text only; a caller that needs another flag, such as Cancelled, adds it.
HttpResponse Failure(const QString& error)
{
    HttpResponse response;
    response.Error = error;
    return response;
}

// Despite the name this blocks until the exchange ends. The local event loop goes on handling the
// calling thread's other events meanwhile, so code there can run in the middle of this call.
HttpResponse NetworkHttpClient::SendAsync(const HttpRequest& request, const CancellationToken& token)
{
    // A token cancelled beforehand ends the call here, with nothing sent.
    if (token.IsCancellationRequested()) {
        HttpResponse response = Failure(QStringLiteral("The request was cancelled"));
        response.Cancelled = true;
        return response;
    }
    if (!Http::IsAllowedUrl(request.Url))
        return Failure(QStringLiteral("Only http and https URLs are allowed: ") + request.Url.toString());
    QNetworkRequest outgoing(request.Url);
    for (const auto& [name, value] : request.Headers) {
        // One unacceptable header fails the whole request rather than being left out, and this
        // happens before anything is sent.
        if (!Http::IsToken(name) || !Http::IsValidHeaderValue(value) || Http::IsReservedHeader(name))
            return Failure(QStringLiteral("The header %1 cannot be sent").arg(QString::fromLatin1(name)));
        outgoing.setRawHeader(name, value);
    }
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    outgoing.setMaximumRedirectsAllowed(request.MaxRedirects);
    outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    // Body is tested for presence, not length: a body that is present but empty is still passed on
    // as one.
    QNetworkReply* reply = request.Body ? manager->sendCustomRequest(outgoing, request.Method, *request.Body)
                                        : manager->sendCustomRequest(outgoing, request.Method);

    // The answer is read as it arrives: a small buffer keeps the reply from
    // holding much more than the cap allows while the loop catches up.
    reply->setReadBufferSize(256 * 1024);

    HttpResponse response;
    QString refused; // why we stopped the exchange ourselves
    QByteArray body;
    QUrl current = request.Url;
    // The first reason wins. It is stored before abort(), because abort() emits finished at once
    // and the outcome is then judged by this text.
    auto refuse = [&](const QString& why) {
        if (refused.isEmpty())
            refused = why;
        reply->abort();
    };
    const QString tooLarge = QStringLiteral("The answer is larger than %1 bytes").arg(request.MaxBodyBytes);

    // Qt follows at most MaxRedirects and never from https to http; this
    // checks each hop once more before it is taken.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        // The target may be relative: from /x/y, a target of z becomes /x/z on the same host.
        // Hence current must follow each accepted hop.
        const QUrl next = current.resolved(target);
        if (!Http::IsAllowedUrl(next) || (current.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                                          next.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0))
            refuse(QStringLiteral("Redirect refused: ") + next.toString());
        else
            current = next;
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses early, from the announced length: with a cap of 1000, an answer announcing 5000
        // is stopped here, while exactly 1000 passes. The length may not be announced, so
        // readyRead counts the real bytes as well.
        if (length.isValid() && length.toLongLong() > request.MaxBodyBytes)
            refuse(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // The body can pass the cap by the last piece read, but a refused answer is returned
        // without its body.
        body += reply->readAll();
        if (body.size() > request.MaxBodyBytes)
            refuse(tooLarge);
    });

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        // Stays set in the returned response, so the caller can tell a timeout from other errors.
        response.TimedOut = true;
        refuse(QStringLiteral("The request timed out after %1 ms").arg(request.TimeoutMs));
    });
    // Cancel() may come from another thread: abort through the reply's queue.
    QPointer<QNetworkReply> guard(reply);
    // Shared and captured by value, so the callback does not depend on this function's locals;
    // atomic because it may be set on another thread. It is set before the abort is queued, so the
    // code after the loop can tell a cancellation from a network error.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    CancellationRegistration registration(token, [guard, cancelled] {
        *cancelled = true;
        if (guard)
            QMetaObject::invokeMethod(
                guard.data(),
                [guard] {
                    if (guard)
                        guard->abort();
                },
                Qt::QueuedConnection);
    });
    // Runs first on the way out, before the locals the handlers use die.
    auto cleanup = qScopeGuard([reply] {
        // Disconnecting comes first so that deleting an unfinished reply cannot call the handlers.
        // The reply belongs to the caller of sendCustomRequest, hence the delete.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        delete reply;
    });
    // A reply that has already finished will not emit finished again, and the loop would then wait
    // for nothing.
    if (!reply->isFinished()) {
        // A negative timeout means no limit; zero expires as soon as the loop runs.
        if (request.TimeoutMs >= 0)
            timer.start(request.TimeoutMs);
        loop.exec();
    }
    timer.stop();
    // A refusal that came first, such as a timeout, keeps its own message and the response is not
    // marked as cancelled.
    if (*cancelled && refused.isEmpty()) {
        response.Cancelled = true;
        refused = QStringLiteral("The request was cancelled");
    }
    if (refused.isEmpty()) {
        // Takes what arrived after the last readyRead, so the cap has to be checked once more.
        body += reply->readAll();
        if (body.size() > request.MaxBodyBytes)
            refused = tooLarge;
    }
    if (!refused.isEmpty()) {
        response.Error = refused;
        return response;
    }
    // Only redirect errors are singled out. Qt also reports statuses such as 404 as errors, but
    // those are real answers: they fall through and return with Received set and StatusCode 404.
    switch (reply->error()) {
    case QNetworkReply::TooManyRedirectsError:
        response.Error = QStringLiteral("Too many redirects (more than %1)").arg(request.MaxRedirects);
        return response;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        response.Error = QStringLiteral("Redirect refused: ") +
                         current.resolved(QUrl::fromEncoded(reply->rawHeader("Location"))).toString();
        return response;
    default:
        break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer came, for instance when the host was not found or the
    // connection was refused.
    if (!status.isValid()) {
        response.Error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                  : QStringLiteral("The server sent no HTTP status");
        return response;
    }
    response.Received = true;
    response.StatusCode = status.toInt();
    response.ReasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.ContentType = reply->rawHeader("Content-Type");
    response.Body = body;
    return response;
}

} // namespace

IHttp& NetworkHttp()
{
    static QtNetworkHttp http;
    return http;
}

} // namespace Ruvududor::desktop
