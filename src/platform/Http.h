#pragma once
// One HTTP request at a time, waited for in a local event loop so the
// window stays live: method, URL, headers, body, a time-out, a limit on
// the answer's size, at most so many redirects (never from https to
// http), and cancellation.
#include "platform/Cancellation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

namespace Ruvududor::platform {

struct HttpRequest {
    QByteArray Method = "GET";
    QUrl Url;
    // Sent as they stand, in order; names are unique (case-insensitive).
    QList<std::pair<QByteArray, QByteArray>> Headers;
    std::optional<QByteArray> Body;
    int TimeoutMs = 30000;                  // the whole exchange
    qint64 MaxBodyBytes = 16 * 1024 * 1024; // of the answer's body
    int MaxRedirects = 10;
};

struct HttpResponse {
    // True when an answer with a status line came in; otherwise Error says
    // why there is none.
    bool Received = false;
    int StatusCode = 0;
    QString ReasonPhrase; // as the server sent it (may be empty)
    QByteArray ContentType;
    QByteArray Body;
    QString Error;
    bool TimedOut = false;
    bool Cancelled = false;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpResponse SendAsync(const HttpRequest& request, const CancellationToken& token = {}) = 0;
};

class IHttp {
public:
    virtual ~IHttp() = default;
    virtual std::unique_ptr<IHttpClient> CreateClient() = 0;
};

class Http {
public:
    static IHttp& Current();
    // nullptr: none (every request fails); returns the replaced one.
    static IHttp* SetInstance(IHttp* http);
    static std::unique_ptr<IHttpClient> CreateClient() { return Current().CreateClient(); }

    // Absolute http or https with a host.
    static bool IsAllowedUrl(const QUrl& url);
    // A header name is a token; a value holds no CR, LF or NUL.
    static bool IsToken(const QByteArray& name);
    static bool IsValidHeaderValue(const QByteArray& value);
    // Headers the HTTP layer writes itself.
    static bool IsReservedHeader(const QByteArray& name);
    // The body as text in the charset its content type names, else UTF-8.
    static QString DecodeText(const QByteArray& body, const QByteArray& contentType);
    // "Not Found" for 404; empty for codes without a standard phrase.
    static QString StandardReasonPhrase(int code);
};

} // namespace Ruvududor::platform
