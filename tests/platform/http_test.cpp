// The network client against a server on 127.0.0.1 that the test starts.
#include "platform/Cancellation.h"
#include "platform/Http.h"
#include "support/LocalHttpServer.h"

#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Ruvududor::platform;
using TestSupport::LocalHttpServer;

namespace {

// Sets no method, and the first test shows that this sends a GET. The limit of 5 seconds makes a
// stuck exchange fail its test instead of holding up the run.
HttpRequest Get(const QString& url)
{
    HttpRequest request;
    request.Url = QUrl(url);
    request.TimeoutMs = 5000;
    return request;
}

} // namespace

TEST(Http, GetSendsHeadersAndReadsTheAnswer)
{
    LocalHttpServer server;
    HttpRequest request = Get(server.Url("/path?q=1"));
    request.Headers = {{"X-One", "1"}, {"Accept", "text/plain"}};
    HttpResponse response = Http::CreateClient()->SendAsync(request);
    ASSERT_TRUE(response.Received) << response.Error.toStdString();
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.ReasonPhrase, "OK");
    EXPECT_EQ(response.Body, "hello");
    EXPECT_EQ(response.ContentType, "text/plain");
    // Has to stop the test on failure, because the lines below read Requests[0].
    ASSERT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(server.Requests[0].Method, "GET");
    EXPECT_EQ(server.Requests[0].Target, "/path?q=1");
    EXPECT_EQ(server.Requests[0].Values("X-One"), QList<QByteArray>{"1"});
    // Values lists every header of that name, so a list of one shows that the caller's Accept was
    // not joined by a second one from the client.
    EXPECT_EQ(server.Requests[0].Values("Accept"), QList<QByteArray>{"text/plain"});
}

TEST(Http, PostAndPutSendTheirBody)
{
    LocalHttpServer server;
    for (const QByteArray& method : {QByteArray("POST"), QByteArray("PUT")}) {
        HttpRequest request = Get(server.Url());
        request.Method = method;
        request.Body = QByteArray("a=1 & \xc3\xa9");
        request.Headers = {{"Content-Type", "text/plain; charset=UTF-8"}};
        HttpResponse response = Http::CreateClient()->SendAsync(request);
        ASSERT_TRUE(response.Received) << response.Error.toStdString();
        const LocalHttpServer::Request& got = server.Requests.last();
        EXPECT_EQ(got.Method, method);
        EXPECT_EQ(got.Body, "a=1 & \xc3\xa9");
        // The client works out the length itself and counts bytes, not characters: "a=1 & " is 6
        // bytes and the accented letter is 2 in UTF-8, which makes 8.
        EXPECT_EQ(got.Header("Content-Length"), "8");
        EXPECT_EQ(got.Values("Content-Type"), QList<QByteArray>{"text/plain; charset=UTF-8"});
    }
}

TEST(Http, AnErrorStatusIsAnAnswer)
{
    LocalHttpServer server;
    server.Answer = LocalHttpServer::Response(404, "Not Here", "missing");
    HttpResponse response = Http::CreateClient()->SendAsync(Get(server.Url()));
    // Received says that an answer came, not that it was a success, so callers have to look at
    // StatusCode as well.
    ASSERT_TRUE(response.Received);
    EXPECT_EQ(response.StatusCode, 404);
    EXPECT_EQ(response.ReasonPhrase, "Not Here");
}

TEST(Http, ASilentServerTimesOut)
{
    LocalHttpServer server;
    // With an empty answer the server takes the request and stays silent, which leaves the
    // client's own time limit as the only way out.
    server.Answer.clear();
    HttpRequest request = Get(server.Url());
    request.TimeoutMs = 150;
    HttpResponse response = Http::CreateClient()->SendAsync(request);
    EXPECT_FALSE(response.Received);
    EXPECT_TRUE(response.TimedOut);
    EXPECT_EQ(response.Error, "The request timed out after 150 ms");
    // One request shows both that it reached the server before the time ran out and that the
    // client did not try again after it.
    EXPECT_EQ(server.Requests.size(), 1);
}

TEST(Http, CancellingEndsTheWait)
{
    LocalHttpServer server;
    server.Answer.clear();
    CancellationTokenSource source;
    // The timer fires on this thread while SendAsync is still waiting, so the call has to handle
    // events although it returns only with the finished response.
    QTimer::singleShot(50, [&] { source.Cancel(); });
    HttpResponse response = Http::CreateClient()->SendAsync(Get(server.Url()), source.Token());
    EXPECT_FALSE(response.Received);
    EXPECT_TRUE(response.Cancelled);
    // The cancellation comes after 50 ms, long before the limit of 5000, and the two endings must
    // stay distinguishable for the caller.
    EXPECT_FALSE(response.TimedOut);
    // Already cancelled: nothing is sent at all.
    HttpResponse again = Http::CreateClient()->SendAsync(Get(server.Url()), source.Token());
    EXPECT_TRUE(again.Cancelled);
    // The one connection belongs to the first request. The second found its token cancelled and
    // never connected.
    EXPECT_EQ(server.Connections, 1);
}

TEST(Http, AnswersBeyondTheLimitAreRefused)
{
    LocalHttpServer server;
    // Announced too large: refused before the body comes.
    server.Answer = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1000\r\n\r\n" + QByteArray(1000, 'x');
    HttpRequest request = Get(server.Url());
    // One byte less than the announced length of 1000, so the header alone is enough to refuse the
    // answer.
    request.MaxBodyBytes = 999;
    HttpResponse response = Http::CreateClient()->SendAsync(request);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "The answer is larger than 999 bytes");
    // No length given: counted as it comes.
    server.Answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x');
    // Without a Content-Length the body ends when the connection closes, so only the running count
    // can notice that 5000 bytes pass the limit of 999.
    response = Http::CreateClient()->SendAsync(request);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "The answer is larger than 999 bytes");
    // Exactly at the limit is fine.
    server.Answer = LocalHttpServer::Response(200, "OK", QByteArray(999, 'y'));
    // 999 bytes against a limit of 999 must pass, so only a body strictly larger than the limit is
    // refused.
    response = Http::CreateClient()->SendAsync(request);
    ASSERT_TRUE(response.Received) << response.Error.toStdString();
    EXPECT_EQ(response.Body.size(), 999);
}

TEST(Http, RedirectsAreFollowedWithinLimits)
{
    LocalHttpServer server;
    server.Handler = [&](const LocalHttpServer::Request& r) {
        const int n = r.Target.mid(1).toInt(); // "/n" redirects to "/n-1" until 0
        // Has to come before the final return: "/ftp" holds no number, so n is 0 and the request
        // would otherwise be answered with 200.
        if (r.Target == "/ftp")
            return LocalHttpServer::Response(302, "Found", {}, "Location: ftp://127.0.0.1/x\r\n");
        if (n > 0)
            return LocalHttpServer::Response(302, "Found", {}, "Location: /" + QByteArray::number(n - 1) + "\r\n");
        return LocalHttpServer::Response(200, "OK", "arrived");
    };
    // "/10" needs ten redirects to reach "/0", exactly the number allowed.
    HttpResponse response = Http::CreateClient()->SendAsync(Get(server.Url("/10")));
    ASSERT_TRUE(response.Received) << response.Error.toStdString();
    EXPECT_EQ(response.StatusCode, 200) << response.ReasonPhrase.toStdString();
    EXPECT_EQ(response.Body, "arrived");
    // Every hop was asked for (Qt may ask one again on a fresh connection).
    QSet<QByteArray> targets;
    for (const LocalHttpServer::Request& r : server.Requests)
        targets.insert(r.Target);
    // The targets run from "/10" down to "/0", which makes eleven. A set is counted and not the
    // request list, so that a repeated request does no harm.
    EXPECT_EQ(targets.size(), 11);

    // One hop more than before: the eleventh redirect is the one refused.
    response = Http::CreateClient()->SendAsync(Get(server.Url("/11")));
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "Too many redirects (more than 10)");

    // The rule on schemes holds for the target of a redirect as well as for the first address, and
    // the error names the refused target.
    response = Http::CreateClient()->SendAsync(Get(server.Url("/ftp")));
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "Redirect refused: ftp://127.0.0.1/x");
}

TEST(Http, RefusedRequestsSendNothing)
{
    LocalHttpServer server;
    struct Case {
        QString url;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    // The first four fail by their address: a foreign scheme, no scheme, or no host. The other
    // four fail by a header: a space in the name, a line break in the value that would start a
    // header of its own, and the two headers that say where the body ends. The lower-case
    // transfer-encoding shows that names are compared without regard to case.
    const QList<Case> cases = {
        {QStringLiteral("ftp://127.0.0.1/"), {}},  {QStringLiteral("file:///etc/passwd"), {}},
        {QStringLiteral("/relative"), {}},         {QStringLiteral("http:///nohost"), {}},
        {server.Url(), {{"Bad Name", "v"}}},       {server.Url(), {{"X-A", "v\r\nX-Injected: 1"}}},
        {server.Url(), {{"Content-Length", "3"}}}, {server.Url(), {{"transfer-encoding", "chunked"}}},
    };
    for (const Case& c : cases) {
        HttpRequest request = Get(c.url);
        request.Headers = c.headers;
        HttpResponse response = Http::CreateClient()->SendAsync(request);
        EXPECT_FALSE(response.Received) << c.url.toStdString();
        EXPECT_FALSE(response.Error.isEmpty());
    }
    // The header cases carry the address of the running server, so no connection at all means that
    // they were refused before connecting.
    EXPECT_EQ(server.Connections, 0);
}

TEST(Http, RulesOfUrlsAndHeaders)
{
    EXPECT_TRUE(Http::IsAllowedUrl(QUrl("http://example.org/")));
    // The scheme may be written in capitals, and a port and a query are no obstacle.
    EXPECT_TRUE(Http::IsAllowedUrl(QUrl("HTTPS://example.org:8443/a?b")));
    for (const char* url :
         {"example.org/", "/a", "ftp://example.org/", "file:///tmp/x", "https://", "mailto:a@b.c", "data:,x"})
        EXPECT_FALSE(Http::IsAllowedUrl(QUrl(url))) << url;
    EXPECT_TRUE(Http::IsToken("X-Custom_1.~"));
    // A header name may not be empty, nor hold a blank, tab, colon, quote or a byte outside ASCII.
    for (const char* name : {"", "a b", "a:b", "a\tb", "a\"b", "\xc3\xa9"})
        EXPECT_FALSE(Http::IsToken(name)) << name;
    EXPECT_TRUE(Http::IsValidHeaderValue("b:c ; d"));
    EXPECT_FALSE(Http::IsValidHeaderValue("a\rb"));
    EXPECT_FALSE(Http::IsValidHeaderValue("a\nb"));
    // The length is given because a plain literal would end at the zero byte and only "a" would be
    // tested.
    EXPECT_FALSE(Http::IsValidHeaderValue(QByteArray("a\0b", 3)));
    EXPECT_TRUE(Http::IsReservedHeader("content-length"));
    EXPECT_TRUE(Http::IsReservedHeader("Transfer-Encoding"));
    EXPECT_FALSE(Http::IsReservedHeader("Content-Type"));
}

TEST(Http, BodiesAreDecodedByTheirCharset)
{
    struct Case {
        QByteArray body, type;
        QString text;
    };
    // All cases must give the same word. No type, no charset and an unknown charset all fall back
    // to UTF-8. The charset name may be quoted and its parameter written in any case. The UTF-16LE
    // body needs its length of 8 spelled out, since its zero bytes would end a plain literal.
    const QList<Case> cases = {
        {"caf\xc3\xa9", "", QStringLiteral("café")},
        {"caf\xc3\xa9", "text/plain", QStringLiteral("café")},
        {"caf\xe9", "text/plain; charset=ISO-8859-1", QStringLiteral("café")},
        {"caf\xe9", "text/html;charset=\"latin1\"", QStringLiteral("café")},
        {QByteArray("c\0a\0f\0\xe9\0", 8), "text/plain; Charset=UTF-16LE", QStringLiteral("café")},
        {"caf\xc3\xa9", "text/plain; charset=no-such-set", QStringLiteral("café")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::DecodeText(c.body, c.type), c.text) << c.type.toStdString();
}

TEST(Http, StandardReasonPhrases)
{
    EXPECT_EQ(Http::StandardReasonPhrase(200), "OK");
    EXPECT_EQ(Http::StandardReasonPhrase(404), "Not Found");
    EXPECT_EQ(Http::StandardReasonPhrase(503), "Service Unavailable");
    // A code without a standard phrase gives an empty one, not an error.
    EXPECT_EQ(Http::StandardReasonPhrase(299), "");
}
