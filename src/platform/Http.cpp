#include "platform/Http.h"

#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTimer>
#include <atomic>

namespace Ruvududor::platform {

namespace {

class NetworkHttpClient : public IHttpClient {
public:
    HttpResponse SendAsync(const HttpRequest& request, const CancellationToken& token) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager;
};

class NetworkHttp : public IHttp {
public:
    std::unique_ptr<IHttpClient> CreateClient() override { return std::make_unique<NetworkHttpClient>(); }
};

NetworkHttp& NetworkInstance()
{
    static NetworkHttp http;
    return http;
}

std::atomic<IHttp*>& Installed()
{
    static std::atomic<IHttp*> installed{nullptr};
    return installed;
}

HttpResponse Failure(const QString& error)
{
    HttpResponse response;
    response.Error = error;
    return response;
}

HttpResponse NetworkHttpClient::SendAsync(const HttpRequest& request, const CancellationToken& token)
{
    if (token.IsCancellationRequested()) {
        HttpResponse response = Failure(QStringLiteral("The request was cancelled"));
        response.Cancelled = true;
        return response;
    }
    if (!Http::IsAllowedUrl(request.Url))
        return Failure(QStringLiteral("Only http and https URLs are allowed: ") + request.Url.toString());
    QNetworkRequest outgoing(request.Url);
    for (const auto& [name, value] : request.Headers) {
        if (!Http::IsToken(name) || !Http::IsValidHeaderValue(value) || Http::IsReservedHeader(name))
            return Failure(QStringLiteral("The header %1 cannot be sent").arg(QString::fromLatin1(name)));
        outgoing.setRawHeader(name, value);
    }
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    outgoing.setMaximumRedirectsAllowed(request.MaxRedirects);
    outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = request.Body ? manager->sendCustomRequest(outgoing, request.Method, *request.Body)
                                        : manager->sendCustomRequest(outgoing, request.Method);

    // The answer is read as it arrives: a small buffer keeps the reply from
    // holding much more than the cap allows while the loop catches up.
    reply->setReadBufferSize(256 * 1024);

    HttpResponse response;
    QString refused; // why we stopped the exchange ourselves
    QByteArray body;
    QUrl current = request.Url;
    auto refuse = [&](const QString& why) {
        if (refused.isEmpty())
            refused = why;
        reply->abort();
    };
    const QString tooLarge = QStringLiteral("The answer is larger than %1 bytes").arg(request.MaxBodyBytes);

    // Qt follows at most MaxRedirects and never from https to http; this
    // checks each hop once more before it is taken.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        const QUrl next = current.resolved(target);
        if (!Http::IsAllowedUrl(next) || (current.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                                          next.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0))
            refuse(QStringLiteral("Redirect refused: ") + next.toString());
        else
            current = next;
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > request.MaxBodyBytes)
            refuse(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > request.MaxBodyBytes)
            refuse(tooLarge);
    });

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        response.TimedOut = true;
        refuse(QStringLiteral("The request timed out after %1 ms").arg(request.TimeoutMs));
    });
    // Cancel() may come from another thread: abort through the reply's queue.
    QPointer<QNetworkReply> guard(reply);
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
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        delete reply;
    });
    if (!reply->isFinished()) {
        if (request.TimeoutMs >= 0)
            timer.start(request.TimeoutMs);
        loop.exec();
    }
    timer.stop();
    if (*cancelled && refused.isEmpty()) {
        response.Cancelled = true;
        refused = QStringLiteral("The request was cancelled");
    }
    if (refused.isEmpty()) {
        body += reply->readAll();
        if (body.size() > request.MaxBodyBytes)
            refused = tooLarge;
    }
    if (!refused.isEmpty()) {
        response.Error = refused;
        return response;
    }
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

IHttp& Http::Current()
{
    IHttp* installed = Installed().load();
    return installed ? *installed : NetworkInstance();
}

IHttp* Http::SetInstance(IHttp* http)
{
    return Installed().exchange(http);
}

bool Http::IsAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool Http::IsToken(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

bool Http::IsValidHeaderValue(const QByteArray& value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

bool Http::IsReservedHeader(const QByteArray& name)
{
    return name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
           name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
}

QString Http::DecodeText(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.size() > 8 && part.left(8).compare("charset=", Qt::CaseInsensitive) == 0) {
            charset = part.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(body);
            if (!decoder.hasError())
                return text;
        }
    }
    return QString::fromUtf8(body);
}

QString Http::StandardReasonPhrase(int code)
{
    static const QHash<int, QString> phrases = {
        {100, QStringLiteral("Continue")},
        {101, QStringLiteral("Switching Protocols")},
        {102, QStringLiteral("Processing")},
        {103, QStringLiteral("Early Hints")},
        {200, QStringLiteral("OK")},
        {201, QStringLiteral("Created")},
        {202, QStringLiteral("Accepted")},
        {203, QStringLiteral("Non-Authoritative Information")},
        {204, QStringLiteral("No Content")},
        {205, QStringLiteral("Reset Content")},
        {206, QStringLiteral("Partial Content")},
        {207, QStringLiteral("Multi-Status")},
        {208, QStringLiteral("Already Reported")},
        {226, QStringLiteral("IM Used")},
        {300, QStringLiteral("Multiple Choices")},
        {301, QStringLiteral("Moved Permanently")},
        {302, QStringLiteral("Found")},
        {303, QStringLiteral("See Other")},
        {304, QStringLiteral("Not Modified")},
        {305, QStringLiteral("Use Proxy")},
        {307, QStringLiteral("Temporary Redirect")},
        {308, QStringLiteral("Permanent Redirect")},
        {400, QStringLiteral("Bad Request")},
        {401, QStringLiteral("Unauthorized")},
        {402, QStringLiteral("Payment Required")},
        {403, QStringLiteral("Forbidden")},
        {404, QStringLiteral("Not Found")},
        {405, QStringLiteral("Method Not Allowed")},
        {406, QStringLiteral("Not Acceptable")},
        {407, QStringLiteral("Proxy Authentication Required")},
        {408, QStringLiteral("Request Timeout")},
        {409, QStringLiteral("Conflict")},
        {410, QStringLiteral("Gone")},
        {411, QStringLiteral("Length Required")},
        {412, QStringLiteral("Precondition Failed")},
        {413, QStringLiteral("Content Too Large")},
        {414, QStringLiteral("URI Too Long")},
        {415, QStringLiteral("Unsupported Media Type")},
        {416, QStringLiteral("Range Not Satisfiable")},
        {417, QStringLiteral("Expectation Failed")},
        {418, QStringLiteral("I'm a teapot")},
        {421, QStringLiteral("Misdirected Request")},
        {422, QStringLiteral("Unprocessable Content")},
        {423, QStringLiteral("Locked")},
        {424, QStringLiteral("Failed Dependency")},
        {425, QStringLiteral("Too Early")},
        {426, QStringLiteral("Upgrade Required")},
        {428, QStringLiteral("Precondition Required")},
        {429, QStringLiteral("Too Many Requests")},
        {431, QStringLiteral("Request Header Fields Too Large")},
        {451, QStringLiteral("Unavailable For Legal Reasons")},
        {500, QStringLiteral("Internal Server Error")},
        {501, QStringLiteral("Not Implemented")},
        {502, QStringLiteral("Bad Gateway")},
        {503, QStringLiteral("Service Unavailable")},
        {504, QStringLiteral("Gateway Timeout")},
        {505, QStringLiteral("HTTP Version Not Supported")},
        {506, QStringLiteral("Variant Also Negotiates")},
        {507, QStringLiteral("Insufficient Storage")},
        {508, QStringLiteral("Loop Detected")},
        {510, QStringLiteral("Not Extended")},
        {511, QStringLiteral("Network Authentication Required")},
    };
    return phrases.value(code);
}

} // namespace Ruvududor::platform
