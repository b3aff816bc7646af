/*
 * Routes HTTP requests to whichever network layer is installed and holds the small protocol rules
 * that callers share. Http::Current hands out the installed IHttp or, while the pointer is null, a
 * fallback whose clients answer each request with an error and no exchange. The other functions
 * are stateless checks and conversions on URLs, headers, body bytes and status codes, so they work
 * the same with or without a network layer.
 */
#include "platform/Http.h"

#include <QHash>
#include <QStringDecoder>
#include <atomic>

namespace Ruvududor::platform {

namespace {

// Where no network layer is installed (a program without the desktop's
// libraries) every request fails, saying so.
class NoNetworkClient : public IHttpClient {
public:
    HttpResponse SendAsync(const HttpRequest&, const CancellationToken&) override
    {
        // Received stays false and StatusCode 0, which tells a caller that no answer came at all,
        // as opposed to an HTTP error status.
        HttpResponse response;
        response.Error = QStringLiteral("There is no network layer in this program");
        return response;
    }
};

class NoNetwork : public IHttp {
public:
    std::unique_ptr<IHttpClient> CreateClient() override { return std::make_unique<NoNetworkClient>(); }
};

// Function-local, so the pointer can also be used from the initializers of other static objects.
std::atomic<IHttp*>& Installed()
{
    static std::atomic<IHttp*> installed{nullptr};
    return installed;
}

} // namespace

// The pointer is read once into a local, so a SetInstance on another thread cannot turn it null
// between the test and the dereference. The installed object is only borrowed: it must outlive the
// references handed out here.
IHttp& Http::Current()
{
    static NoNetwork fallback;
    IHttp* installed = Installed().load();
    return installed ? *installed : fallback;
}

// The swap is one atomic step, so the pointer returned is exactly the one replaced and can be put
// back later. Nothing is deleted here.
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

// Letters, digits and fifteen punctuation marks pass. X-Trace_1 is a token; an empty name, "X
// Trace" and "Host:" are not, and bytes from 0x80 up match none of the ranges.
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

// A CR or LF would end the header line early, and the rest of the value would be read as further
// headers. An empty value passes.
bool Http::IsValidHeaderValue(const QByteArray& value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

bool Http::IsReservedHeader(const QByteArray& name)
{
    return name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
           name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
}

// The last charset parameter with something after its equals sign decides. An unknown name, or a
// body malformed in that charset, falls through to UTF-8.
QString Http::DecodeText(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.size() > 8 && part.left(8).compare("charset=", Qt::CaseInsensitive) == 0) {
            charset = part.mid(8).trimmed();
            // The size test is for a lone quote, which both starts and ends with one and would
            // give mid a length of -1.
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            // The decoding runs when the result is turned into a QString. With auto here, hasError
            // would be asked before a byte was decoded.
            QString text = decoder.decode(body);
            if (!decoder.hasError())
                return text;
        }
    }
    // Malformed sequences become replacement characters, so a body always gives text and never an
    // error.
    return QString::fromUtf8(body);
}

QString Http::StandardReasonPhrase(int code)
{
    // Built on the first call and only read afterwards.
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
    // A code outside the table, such as 299, gives the default value, an empty string.
    return phrases.value(code);
}

} // namespace Ruvududor::platform
