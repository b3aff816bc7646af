// The Http object against a server on 127.0.0.1 that the test starts.
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/RTLHttp.h"
#include "duduzod/values/QvValueList.h"
#include "support/TestDoubles.h"
#include "support/LocalHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using namespace DuDuzod;
using TestSupport::LocalHttpServer;

namespace {

// Wraps text as the constant expression that RunAsync expects for an argument.
IExpressionPtr S(const QString& s)
{
    return std::make_shared<StringConstant>(s);
}
IExpressionPtr N(double v)
{
    return std::make_shared<NumericConstant>(v);
}
// Builds the array a script would pass as headers, one "name: value" string per entry. The lines
// go in unchecked, so tests can pass malformed ones too.
IExpressionPtr Headers(const QStringList& lines)
{
    auto list = std::make_shared<QvValueList>();
    for (const QString& line : lines)
        list->Append(std::make_shared<QvValue>(line));
    return std::make_shared<ObjectConstant>(IObjectValuePtr(list));
}

// Answers every connection with a body of no stated length, far larger than
// any cap, written only as fast as the client takes it; counts what it sent.
class EndlessAnswerServer {
public:
    static constexpr qint64 Chunk = 64 * 1024;
    // 256 MiB is well above the 36 MiB that the cap test allows, so a client that read everything
    // would fail that test, and the sending still ends at some point.
    static constexpr qint64 Total = 256 * 1024 * 1024;
    EndlessAnswerServer()
    {
        // Port 0 lets the system choose a free port, so test runs side by side don't collide. Url
        // asks the server for the port it got.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // A small send buffer keeps Sent close to what the client has really taken. The
                // system may still round the size.
                socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(Chunk));
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    // readyRead can fire more than once for one request, and a second set of
                    // headers would land in the middle of the body. The request itself is read and
                    // dropped.
                    if (!started) {
                        started = true;
                        // There is no Content-Length, and the connection is to close at the end,
                        // so the client can't know the size in advance and has to count the bytes
                        // as they arrive.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                        More(socket);
                    }
                });
                // Each time the socket has passed bytes on, More fills it up again. The answer
                // therefore moves only while the event loop runs.
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { More(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }
    // Counts the body bytes handed to the socket, without the headers. It can be ahead of what the
    // client has received by whatever waits in the buffers.
    qint64 Sent = 0;

private:
    // Called once after the headers and then after every bytesWritten. It returns as soon as
    // enough is waiting, so the event loop and the client get their turn.
    void More(QTcpSocket* socket)
    {
        // Only a little waits in the socket: the client's reading paces it.
        while (socket->bytesToWrite() < Chunk && Sent < Total && socket->state() == QAbstractSocket::ConnectedState) {
            // A chunk is added only while less than 65536 bytes wait, so the socket never holds as
            // much as two chunks, 131072 bytes. The state check ends the loop once the client has
            // dropped the connection.
            socket->write(QByteArray(Chunk, 'x'));
            Sent += Chunk;
        }
    }
    QTcpServer server;
    bool started = false;
};

class HttpObject : public ::testing::Test {
protected:
    // Checks the run status and returns the value whatever the status was, so one call can test
    // both.
    QvValue Call(const QString& method, const QvArgList& args, RunStatus expected = RunStatus::OK)
    {
        QvValue result;
        EXPECT_EQ(http.RunAsync(context, method, args, result), expected) << method.toStdString();
        return result;
    }
    // An error value carries its code in DoubleValue and its text in StringValue. All three parts
    // are checked, since a script may rely on any of them.
    static void ExpectError(const QvValue& value, double code, const QString& text)
    {
        EXPECT_EQ(value.CurrentType(), QvValue::ValueType::IsError);
        EXPECT_EQ(value.DoubleValue, code);
        EXPECT_EQ(value.StringValue, text);
    }

    LocalHttpServer server;
    QvRunContext context;
    // One object serves the whole test, so a changed TimeoutMs or MaxBodyBytes stays in force for
    // the later calls of that test.
    RTLHttp http;
};

} // namespace

TEST_F(HttpObject, OnlyAbsoluteHttpUrlsAreSent)
{
    // A URL that can't be sent stops the run with 998. The two texts tell a URL without a scheme
    // from one whose scheme is not allowed.
    ExpectError(Call(QStringLiteral("Get"), {S("/relative/path")}, RunStatus::ErrorStop), 998,
                "The value provided is not a valid URL: /relative/path");
    ExpectError(Call(QStringLiteral("Get"), {S("file:///etc/passwd")}, RunStatus::ErrorStop), 998,
                "Only http and https URLs are allowed: file:///etc/passwd");
    ExpectError(Call(QStringLiteral("Post"), {S("ftp://127.0.0.1/x"), S("body")}, RunStatus::ErrorStop), 998,
                "Only http and https URLs are allowed: ftp://127.0.0.1/x");
    EXPECT_EQ(server.Connections, 0);
}

TEST_F(HttpObject, HeaderLinesAreSplitAtTheFirstColon)
{
    // Everything after the first colon belongs to the value, so "x-two: b:c" sends "b:c".
    // Splitting at the last colon would make "x-two: b" the name.
    Call(QStringLiteral("Get"), {S(server.Url()), Headers({"a:b", "x-two: b:c"})});
    // Spaces on both sides of the colon are trimmed. A name sent as "a " with its space would not
    // be a valid header name.
    Call(QStringLiteral("Get"), {S(server.Url()), Headers({"a : b"})});
    ASSERT_EQ(server.Requests.size(), 2);
    EXPECT_EQ(server.Requests[0].Values("a"), QList<QByteArray>{"b"});
    EXPECT_EQ(server.Requests[1].Values("a"), QList<QByteArray>{"b"});
    EXPECT_EQ(server.Requests[0].Values("x-two"), QList<QByteArray>{"b:c"});
}

TEST_F(HttpObject, ABodyIsTextUntilAHeaderSaysOtherwise)
{
    Call(QStringLiteral("Post"), {S(server.Url()), S("héllo")});
    // The lower-case content-type has to replace the default one and not join it as a second
    // header. X-A and x-a are the same header too, and the later value, 2, wins.
    Call(QStringLiteral("Put"),
         {S(server.Url()), S("{}"), Headers({"content-type: application/json", "X-A: 1", "x-a: 2"})});
    ASSERT_EQ(server.Requests.size(), 2);
    EXPECT_EQ(server.Requests[0].Method, "POST");
    // The body is sent as UTF-8, where é is the two bytes C3 A9, in line with the charset in the
    // default Content-Type.
    EXPECT_EQ(server.Requests[0].Body, "h\xc3\xa9llo");
    EXPECT_EQ(server.Requests[0].Values("Content-Type"), QList<QByteArray>{"text/plain; charset=UTF-8"});
    EXPECT_EQ(server.Requests[1].Method, "PUT");
    EXPECT_EQ(server.Requests[1].Values("Content-Type"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(server.Requests[1].Values("X-A"), QList<QByteArray>{"2"});
}

TEST_F(HttpObject, BadHeadersStopTheRunAndSendNothing)
{
    // An Http object serves as an object value that is not an array. It gets 992, while a number
    // or a text gets 991.
    auto notAList = std::make_shared<ObjectConstant>(IObjectValuePtr(std::make_shared<RTLHttp>()));
    struct Case {
        const char* what;
        IExpressionPtr headers;
        double code;
        QString text;
    };
    // The second "no colon" entry follows a good header, and still nothing is sent: all lines are
    // checked before a connection is made. A line break in a value would start a header of its own
    // on the wire, so it is refused. Content-Length and Transfer-Encoding say where the body ends,
    // which is for the client to set.
    const QList<Case> cases = {
        {"number", N(5), 991, "The header provided must be an array"},
        {"text", S("a: b"), 991, "The header provided must be an array"},
        {"object", notAList, 992, "The header provided must be a DIM'd array"},
        {"no colon", Headers({"a: b", "nocolon"}), 993, "The header provided must include a colon: nocolon"},
        {"CR LF", Headers({"a: b\r\nX-Evil: 1"}), 994, "The header a could not be added with value b\r\nX-Evil: 1"},
        {"LF", Headers({"a: b\nc"}), 994, "The header a could not be added with value b\nc"},
        {"bad name", Headers({"a b: c"}), 994, "The header a b could not be added with value c"},
        {"empty name", Headers({": c"}), 994, "The header  could not be added with value c"},
        {"length", Headers({"Content-Length: 99"}), 994, "The header Content-Length could not be added with value 99"},
        {"chunked", Headers({"transfer-encoding: chunked"}), 994,
         "The header transfer-encoding could not be added with value chunked"},
    };
    for (const Case& c : cases) {
        // Names the case in the failures reported inside Call and ExpectError, which would
        // otherwise show only the helper's line.
        SCOPED_TRACE(c.what);
        ExpectError(Call(QStringLiteral("Get"), {S(server.Url()), c.headers}, RunStatus::ErrorStop), c.code, c.text);
    }
    // Each case above used this server's own URL, so a count of 0 shows that the headers were
    // refused before connecting.
    EXPECT_EQ(server.Connections, 0);
}

TEST_F(HttpObject, AnswersBecomeRecordsOrErrorValues)
{
    // E9 alone is é in ISO-8859-1 but not valid UTF-8, so "café" comes out only if the charset in
    // the header is used.
    server.Answer =
        LocalHttpServer::Response(200, "Fine", "caf\xe9", "Content-Type: text/plain; charset=ISO-8859-1\r\n");
    const QvValue ok = Call(QStringLiteral("Get"), {S(server.Url())});
    ASSERT_TRUE(ok.AsArray());
    EXPECT_EQ(ok.AsArray()->GetValue(QStringLiteral("Content"))->AsString(), "café");
    const QvValuePtr status = ok.AsArray()->GetValue(QStringLiteral("StatusCode"));
    // The status code is a number in the record, so a script can compare it without converting
    // text.
    EXPECT_EQ(status->CurrentType(), QvValue::ValueType::IsDouble);
    EXPECT_EQ(status->AsDouble(), 200);
    EXPECT_EQ(ok.AsArray()->GetValue(QStringLiteral("ReasonPhrase"))->AsString(), "Fine");

    server.Answer = LocalHttpServer::Response(404, "Not Found", "nothing here");
    // A status of 404 becomes the error code and the phrase its text. The body is not passed on,
    // and the run goes on, because Call expects OK.
    ExpectError(Call(QStringLiteral("Get"), {S(server.Url())}), 404, "Not Found");
    // An empty phrase gets the code's standard one.
    server.Answer = LocalHttpServer::Response(503, "");
    ExpectError(Call(QStringLiteral("Post"), {S(server.Url()), S("x")}), 503, "Service Unavailable");
    // 204 is a success without a body, so it gives a record with empty Content, not an error
    // value.
    server.Answer = LocalHttpServer::Response(204, "");
    const QvValue empty = Call(QStringLiteral("Get"), {S(server.Url())});
    ASSERT_TRUE(empty.AsArray());
    EXPECT_EQ(empty.AsArray()->GetValue(QStringLiteral("ReasonPhrase"))->AsString(), "No Content");
    EXPECT_EQ(empty.AsArray()->GetValue(QStringLiteral("Content"))->AsString(), "");
}

TEST_F(HttpObject, FailuresWithoutAnAnswerAre999)
{
    // With an empty Answer the server takes the request and stays silent, so only the timeout can
    // end the call.
    server.Answer.clear();
    http.TimeoutMs = 150;
    ExpectError(Call(QStringLiteral("Get"), {S(server.Url())}), 999, "Exception: The request timed out after 150 ms");

    // Raised again so that the cases below end for their own reasons and not by the 150 ms limit.
    http.TimeoutMs = 5000;
    // Announced beyond 16 MiB: refused as soon as the headers are in.
    server.Answer = "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\nxx";
    // 16777217 is one byte more than 16 * 1024 * 1024. Only two bytes of body follow, so the
    // refusal has to come from the announced length.
    ExpectError(Call(QStringLiteral("Get"), {S(server.Url())}), 999,
                "Exception: The answer is larger than 16777216 bytes");
    // Sent without a length: counted as it comes.
    http.MaxBodyBytes = 1000;
    // 4000 bytes against a cap of 1000, with no length given, so the limit is noticed only while
    // the body arrives.
    server.Answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(4000, 'x');
    ExpectError(Call(QStringLiteral("Get"), {S(server.Url())}), 999, "Exception: The answer is larger than 1000 bytes");
    http.MaxBodyBytes = 16 * 1024 * 1024;

    server.Answer = LocalHttpServer::Response(700, "Odd");
    const QvValue odd = Call(QStringLiteral("Get"), {S(server.Url())});
    // 700 is not a valid HTTP status, so it is reported as 999 and not passed on as the script's
    // error code.
    EXPECT_EQ(odd.DoubleValue, 999);
    EXPECT_TRUE(odd.StringValue.startsWith(QStringLiteral("Exception: "))) << odd.StringValue.toStdString();

    // The run ends while the request waits.
    server.Answer.clear();
    Ruvududor::platform::CancellationTokenSource run;
    context.SetCt(run.Token());
    // The timer can fire only if Get runs the event loop while it waits. At 50 ms it comes well
    // before the 5000 ms timeout, so the text shows which of the two ended the call.
    QTimer::singleShot(50, [&] { run.Cancel(); });
    ExpectError(Call(QStringLiteral("Get"), {S(server.Url())}), 999, "Exception: The request was cancelled");
}

TEST_F(HttpObject, AnAnswerWithoutALengthStopsAtTheCap)
{
    // The reply reads no faster than the answer is taken in, so the client
    // holds about the cap, not whatever the server manages to send.
    EndlessAnswerServer endless;
    http.MaxBodyBytes = 4 * 1024 * 1024;
    // The server lives in the test's own thread, so it can send only while Get lets events run; a
    // Get that blocked the thread would end in a timeout instead.
    ExpectError(Call(QStringLiteral("Get"), {S(endless.Url())}), 999,
                "Exception: The answer is larger than 4194304 bytes");
    // More than 4194304 bytes have to leave the server before the cap can be passed. The upper
    // bound adds 32 MiB for buffers, 37748736 bytes in all, still far below the 256 MiB on offer.
    EXPECT_GT(endless.Sent, http.MaxBodyBytes);
    // What the client may have taken is bounded by the cap, the reply's
    // buffer and the sockets' own buffers.
    EXPECT_LT(endless.Sent, http.MaxBodyBytes + 32 * 1024 * 1024);
}

TEST_F(HttpObject, NamesCountsAndTheClient)
{
    EXPECT_EQ(http.PreferredName(), "HTTP");
    EXPECT_EQ(http.GetNames(), QStringList{"Methods"});
    EXPECT_EQ(http.GetValue(QStringLiteral("Methods"))->AsString(), "Get,Post,Put,ToString");
    EXPECT_EQ(http.GetValue(QStringLiteral("Other"))->DoubleValue, QvValue::NO_SUCH_PROPERTY);
    EXPECT_EQ(Call(QStringLiteral("ToString"), {S("x"), N(1)}).AsString(), "Object HTTP");
    // The count is checked before the URL, and the text names the whole range, since the headers
    // argument is optional.
    EXPECT_EQ(Call(QStringLiteral("Get"), {}, RunStatus::ErrorStop).StringValue, "Get requires 1 to 2 args, not 0.");
    EXPECT_EQ(Call(QStringLiteral("Post"), {S("http://127.0.0.1/")}, RunStatus::ErrorStop).StringValue,
              "Post requires 2 to 3 args, not 1.");
    EXPECT_EQ(Call(QStringLiteral("Delete"), {S("x")}, RunStatus::ErrorContinue).DoubleValue, QvValue::NO_SUCH_METHOD);

    // One client for all of an object's requests.
    Ruvududor::platform::RecordingHttp recording;
    // Made after the recorder, so its requests go to the double and not to the network. Nothing
    // passes the recorder in; creating it is enough.
    RTLHttp fresh;
    QvValue result;
    // The result is not checked, because only what reached the recorder matters here. Names under
    // .invalid are reserved and never resolve.
    fresh.RunAsync(context, QStringLiteral("Get"), {S("http://example.invalid/a")}, result);
    fresh.RunAsync(context, QStringLiteral("Post"), {S("https://example.invalid/b"), S("x")}, result);
    EXPECT_EQ(recording.ClientsMade, 1);
    ASSERT_EQ(recording.Requests.size(), 2);
    // The limits of an untouched object: 30 seconds, 16777216 bytes and 10 redirects.
    EXPECT_EQ(recording.Requests[0].TimeoutMs, 30000);
    EXPECT_EQ(recording.Requests[0].MaxBodyBytes, 16 * 1024 * 1024);
    EXPECT_EQ(recording.Requests[0].MaxRedirects, 10);
    // A Get has no body at all, which is not the same as a body of length 0.
    EXPECT_FALSE(recording.Requests[0].Body.has_value());
    EXPECT_EQ(recording.Requests[1].Method, "POST");
}
