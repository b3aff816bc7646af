#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: records every request it
// reads and answers each with a canned response (or stays silent). It runs
// on the test's thread, so it works while the client waits in its loop.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <utility>

namespace TestSupport {

class LocalHttpServer {
public:
    struct Request {
        QByteArray Method, Target, Raw, Body;
        QList<std::pair<QByteArray, QByteArray>> Headers;
        // Every value sent under the name (case-insensitive).
        QList<QByteArray> Values(const QByteArray& name) const
        {
            QList<QByteArray> found;
            for (const auto& [n, v] : Headers)
                if (n.compare(name, Qt::CaseInsensitive) == 0)
                    found.append(v);
            return found;
        }
        QByteArray Header(const QByteArray& name) const
        {
            const QList<QByteArray> values = Values(name);
            return values.isEmpty() ? QByteArray() : values.first();
        }
    };

    LocalHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { Accept(); });
    }

    QString Url(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    // A complete answer with a Content-Length; the connection stays open.
    static QByteArray Response(int code, const QByteArray& phrase, const QByteArray& body = {},
                               const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(code) + (phrase.isEmpty() ? QByteArray(" ") : " " + phrase) +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
    }

    // What to answer; Handler, when set, answers instead. An empty answer
    // keeps the connection open and silent.
    QByteArray Answer = Response(200, "OK", "hello", "Content-Type: text/plain\r\n");
    std::function<QByteArray(const Request&)> Handler;

    QList<Request> Requests;
    int Connections = 0;

private:
    void Accept()
    {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++Connections;
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                // Several requests can arrive in one read.
                while (socket->state() == QAbstractSocket::ConnectedState && TryAnswer(socket, *buffer)) {}
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Answers one complete request from the buffer; false when none is there.
    bool TryAnswer(QTcpSocket* socket, QByteArray& buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            QByteArray name = line.left(colon);
            QByteArray value = line.mid(colon + 1).trimmed();
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
            request.Headers.append({name, value});
        }
        if (buffer.size() < end + 4 + length)
            return false;
        request.Body = buffer.mid(end + 4, length);
        request.Raw = buffer.left(end + 4 + length);
        buffer.remove(0, end + 4 + length);
        Requests.append(request);
        const QByteArray answer = Handler ? Handler(request) : Answer;
        if (answer.isEmpty())
            return false;
        socket->write(answer);
        // An answer without a length ends where the connection does.
        if (!answer.left(answer.indexOf("\r\n\r\n")).contains("Content-Length"))
            socket->disconnectFromHost();
        return true;
    }

    QTcpServer server;
};

} // namespace TestSupport
