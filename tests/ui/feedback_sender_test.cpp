/*
 * Sends feedback to a small HTTP service on the loopback address and checks both what arrives
 * there and what the user is told. FakeService records requests and answers them, while
 * SendAndWait starts one send and waits until Completed is signalled or the time is up. The form
 * tests drive FeedbackControl over the same kind of sender, with settings kept in a temporary
 * folder. Service and sender share one thread, so replies arrive only while WaitUntil lets events
 * run, and service, sender and label must live that long.
 */
#include "pages/FeedbackControl.h"
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"
#include "platform/Wait.h"
#include "uicontrols/NetworkingFeedback.h"
#include "uicontrols/PageInterfaces.h"
#include "utilities/ILog.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;
using platform::ApplicationData;

namespace {

// A one-purpose HTTP service on the loopback address: records each request
// and answers with a fixed reply, or never answers at all.
class FakeService : public QObject {
public:
    struct Request {
        QByteArray method, path, contentType, body;
    };

    // With answer set to false a request is still recorded, but nothing is written back and the
    // connection stays open, so the sender has to run into its own time limit.
    explicit FakeService(int status = 200, QByteArray body = "{}", bool answer = true)
        : status(status), replyBody(std::move(body)), answer(answer)
    {
        // Straight to the loopback service, whatever proxy the machine names.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system choose a free port, so tests cannot clash over a fixed one;
        // Address() reads the number back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { OnRead(s); });
        });
    }

    QString Address() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }

    QList<Request> requests;

private:
    void OnRead(QTcpSocket* s)
    {
        // TCP may deliver a request in pieces, so the bytes are collected per socket and looked at
        // again on each arrival until the request is complete.
        QByteArray& buffer = buffers[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        // value() gives an empty entry where the request line is too short, instead of reading out
        // of range.
        r.method = first.value(0);
        r.path = first.value(1);
        // Stays 0 when no content-length header is sent, and the request then counts as complete
        // after its headers.
        qsizetype length = 0;
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-type")
                r.contentType = value;
            if (name == "content-length")
                length = value.toLongLong();
        }
        // The 4 is the blank line that ends the headers. With end at 100 and a length of 50, the
        // body is whole once 154 bytes are there.
        if (buffer.size() < end + 4 + length)
            return;
        r.body = buffer.mid(end + 4, length);
        requests.append(r);
        // Recording comes before this exit, so a test can show that the request arrived although
        // no answer went out.
        if (!answer)
            return;
        const QByteArray reason = status == 200 ? "OK" : "Error";
        s->write("HTTP/1.1 " + QByteArray::number(status) + " " + reason +
                 "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(replyBody.size()) +
                 "\r\nConnection: close\r\n\r\n" + replyBody);
        // Pending bytes are still written before the socket closes, so the reply is not cut short.
        s->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
    int status;
    QByteArray replyBody;
    bool answer;
};

// Keeps the format text as it is, placeholders included, and appends the arguments joined by "|",
// so tests can compare both without any formatting.
struct RecordingLog : ILog {
    QStringList lines;
    void Write(const QString& format, const QVariantList& args) override
    {
        lines << format + (args.isEmpty() ? QString() : " " + QVariant(args).toStringList().join('|'));
    }
    void WriteWithTime(const QString& str, const QVariantList& args) override { Write(str, args); }
};

// The result of one send; done stays false when the wait ended before Completed came.
struct Outcome {
    bool done = false;
    bool success = false;
    QString text;
};

Outcome SendAndWait(NetworkingFeedback& sender, QLabel& status, const QString& subject = "Great", int waitMs = 10000)
{
    Outcome outcome;
    QObject::connect(&sender, &NetworkingFeedback::Completed, &sender, [&outcome](bool ok, const QString& text) {
        outcome = {true, ok, text};
    });
    sender.SendFeedback("Ruvududor", subject, "Like:x\n\nDislike:y", "Result=1", &status);
    // Returns at the first Completed or after waitMs, so a send that hangs makes the test fail
    // rather than block.
    platform::WaitUntil([&] { return outcome.done; }, {}, waitMs);
    // The slot writes to a local variable, so it must be cut off before the function returns; a
    // later Completed would otherwise write to a variable that is gone.
    QObject::disconnect(&sender, &NetworkingFeedback::Completed, nullptr, nullptr);
    return outcome;
}

} // namespace

TEST(FeedbackSender, PostsTheJsonMessageWithItsContentType)
{
    FakeService service(200, R"({"d":"Got it, thanks"})");
    NetworkingFeedback sender;
    // The extra slash must not be doubled: the path received below is still /api/UserComments.
    sender.SetServiceAddress(service.Address() + "/");
    QLabel status;
    const Outcome outcome = SendAndWait(sender, status);
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(status.text(), "Got it, thanks");

    ASSERT_EQ(service.requests.size(), 1);
    const auto& r = service.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/UserComments");
    EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    EXPECT_EQ(body.size(), 4);
    EXPECT_EQ(body["AppName"].toString(), "Ruvududor");
    EXPECT_EQ(body["Like"].toString(), "Great");
    EXPECT_EQ(body["Comment"].toString(), "Like:x\n\nDislike:y");
    EXPECT_EQ(body["AppDetails"].toString(), "Result=1");
}

TEST(FeedbackSender, OnlyATwoHundredAnswerThatIsUnderstoodCountsAsSent)
{
    // Success needs both a good status, here 200 or 201, and a JSON object as the body. A text
    // under "d" is shown to the user, and an object without "d" gives the standard thanks. An
    // array or a number under "d" is not understood, and with status 500 even a readable text is
    // not shown.
    struct Case {
        int status;
        QByteArray body;
        bool success;
        QString text;
    } cases[] = {
        {200, "{}", true, "Thank you for your feedback."},
        {201, R"({"d":"Stored"})", true, "Stored"},
        {200, "<html>oops</html>", false, "Error in sending feedback; didn't understand response"},
        {200, "[1,2]", false, "Error in sending feedback; didn't understand response"},
        {200, R"({"d":5})", false, "Error in sending feedback; didn't understand response"},
        {500, R"({"d":"All fine"})", false, "Error in sending feedback"},
        {404, "{}", false, "Error in sending feedback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body.toStdString());
        FakeService service(c.status, c.body);
        NetworkingFeedback sender;
        sender.SetServiceAddress(service.Address());
        QLabel status;
        const Outcome outcome = SendAndWait(sender, status);
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_EQ(status.text(), c.text);
    }
}

TEST(FeedbackSender, AServiceThatNeverAnswersIsReportedAfterTheTimeOut)
{
    FakeService service(200, "{}", /*answer=*/false);
    NetworkingFeedback sender;
    RecordingLog log;
    sender.Log = &log;
    // Short times keep the test quick: the send gives up after 300 ms, and the status turns to
    // "Ready" 50 ms after that.
    sender.TimeoutMs = 300;
    sender.ReadyDelayMs = 50;
    sender.SetServiceAddress(service.Address());
    QLabel status;
    const Outcome outcome = SendAndWait(sender, status);
    ASSERT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(status.text(), "Error in sending feedback");
    // The request did arrive, so the failure comes from the missing answer and not from the
    // connection.
    EXPECT_EQ(service.requests.size(), 1);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], "Exception while networking\r\n");
    EXPECT_TRUE(log.lines[1].startsWith("Exception: {0} message {1}\r\n TimeoutError|"));

    // Completed is not the end of a send: the status still changes to "Ready" after the delay, and
    // the pending count is read after that.
    EXPECT_TRUE(platform::WaitUntil([&] { return status.text() == "Ready"; }, {}, 5000));
    EXPECT_EQ(sender.PendingSends(), 0);
}

TEST(FeedbackSender, NoServiceOrARefusedConnectionIsAFailedSend)
{
    QLabel status;
    {
        NetworkingFeedback sender; // no address set
        const Outcome outcome = SendAndWait(sender, status);
        EXPECT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(status.text(), "Error in sending feedback");
    }
    QString closedAddress;
    {
        // Destroyed at the end of this block, which closes its port; the address kept from it then
        // leads to a refused connection.
        FakeService gone;
        closedAddress = gone.Address();
    }
    NetworkingFeedback sender;
    sender.SetServiceAddress(closedAddress);
    const Outcome outcome = SendAndWait(sender, status);
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(status.text(), "Error in sending feedback");
}

TEST(FeedbackSender, TheTestNetworkSubjectWaitsBeforePosting)
{
    FakeService service;
    NetworkingFeedback sender;
    // Cuts the wait to 100 ms; the status text names 20 seconds all the same.
    sender.TestNetworkDelayMs = 100;
    sender.SetServiceAddress(service.Address());
    QStringList statuses;
    QObject::connect(&sender, &NetworkingFeedback::StatusChanged, &sender, [&](const QString& s) { statuses << s; });
    QLabel status;
    const Outcome outcome = SendAndWait(sender, status, "test network");
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(statuses,
              (QStringList{"sending...", "waiting 20 seconds", "wait complete", "Thank you for your feedback."}));
}

namespace {

// Points the application data at a temporary folder for each test. TearDown switches back before
// the root member is destroyed, so the folder still exists while it is in use.
class FeedbackFormTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationData::ReloadFrom(root.path()); }
    void TearDown() override { ApplicationData::Reload(); }
    QTemporaryDir root;
};

struct Details : IGetAppDetails {
    // Holds several equals signs and ends in an empty value, so any splitting or trimming on the
    // way would show in the posted AppDetails.
    QString GetAppDetails() override { return "Result=42=42 KeyStream="; }
};

} // namespace

TEST_F(FeedbackFormTest, WithoutAServiceAddressTheFormSaysSoAndSendsNothing)
{
    platform::RecordingLauncher launcher;
    FeedbackControl form;
    form.OnSendFeedbackButton();
    EXPECT_EQ(form.uiFeedbackStatus->text(), FeedbackControl::NoServiceText);
    EXPECT_FALSE(form.amSending);
    EXPECT_EQ(form.feedback->PendingSends(), 0);
    form.OnStartReview();
    EXPECT_EQ(form.uiFeedbackStatus->text(), FeedbackControl::NoReviewText);
    EXPECT_TRUE(launcher.Uris.isEmpty());

    // Set after the form was built and still used by the next press, so the form reads the address
    // at the moment it is needed.
    ApplicationData::Current().RoamingSettings().SetText(FeedbackControl::REVIEWADDRESS, "https://example.org/review");
    form.OnStartReview();
    ASSERT_EQ(launcher.Uris.size(), 1);
    EXPECT_EQ(launcher.Uris[0].toString(), "https://example.org/review");
}

TEST_F(FeedbackFormTest, SendsDefaultsOnceAndLocksUntilTheStatusMovedOn)
{
    FakeService service(200, R"({"d":"<b>Thanks</b>"})");
    ApplicationData::Current().RoamingSettings().SetText(FeedbackControl::FEEDBACKADDRESS, service.Address());
    FeedbackControl form;
    Details details;
    form.GetAppDetails = &details;
    form.PollIntervalMs = 20;
    form.HoldMs = 50;
    // A minute is far longer than the test runs, so "Ready" cannot replace the service's answer
    // before it is checked.
    form.feedback->ReadyDelayMs = 60000;
    EXPECT_EQ(form.Product(), "MyProduct");

    form.OnSendFeedbackButton();
    EXPECT_TRUE(form.amSending);
    EXPECT_EQ(form.uiFeedbackStatus->text(), "sending...!!");
    // While amSending is set, a second press changes the status text and posts nothing, as the
    // single recorded request confirms.
    form.OnSendFeedbackButton(); // pressed again while sending
    EXPECT_EQ(form.uiFeedbackStatus->text(), "...still sending...");

    bool done = false;
    // Connecting after the send has begun misses nothing, since the reply cannot be handled until
    // WaitUntil lets events run.
    QObject::connect(&form, &FeedbackControl::SendSequenceDone, &form, [&] { done = true; });
    EXPECT_TRUE(platform::WaitUntil([&] { return done; }, {}, 10000));
    EXPECT_FALSE(form.amSending);
    EXPECT_EQ(form.uiFeedbackStatus->text(), "<b>Thanks</b>");
    // The answer comes from outside, so its tags must show as characters and not be rendered as
    // markup.
    EXPECT_EQ(form.uiFeedbackStatus->textFormat(), Qt::PlainText);

    ASSERT_EQ(service.requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(service.requests[0].body).object();
    // Nothing was filled in on the form, so the product name, subject and comment are its
    // defaults; the details come from the object set above.
    EXPECT_EQ(body["AppName"].toString(), "MyProduct");
    EXPECT_EQ(body["Like"].toString(), "no subject");
    EXPECT_EQ(body["Comment"].toString(), "Like:\n\nDislike:");
    EXPECT_EQ(body["AppDetails"].toString(), "Result=42=42 KeyStream=");
}
