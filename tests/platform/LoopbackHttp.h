/*
 * Keeps a table of answers by path and serves each connection one request from it. Bytes gather
 * per socket until the blank line that ends the request's headers; then serve() notes the request
 * and its Range header, writes the answer and closes. An answer has to be set before the client
 * asks for its path, or the client gets the 404 page. Nothing moves unless the event loop of the
 * owning thread runs.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests of downloads and of the web
// window: each path answers with a status, a body and how the body is sent
// (with its length, without one, or cut short). It runs in the test's thread;
// the client's waiting loop serves it.
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackHttp : public QObject {
public:
    // Cut announces the full length and sends half the body, so the client can tell that the rest
    // is missing.
    enum class Send { WithLength, WithoutLength, Cut };
    struct Answer {
        int status = 200;
        QByteArray body;
        Send send = Send::WithLength;
        QByteArray contentType = "application/octet-stream";
    };

    LoopbackHttp()
    {
        // No port is given, so the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        });
    }

    void answer(const QString& path, const Answer& a) { m_answers.insert(path, a); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QStringList requests() const { return m_requests; }
    QList<QByteArray> rangeHeaders() const { return m_ranges; }

    // A port on which nothing listens.
    static QUrl refused(const QString& path)
    {
        // Listening for a moment obtains a free port number; once the probe is closed, a
        // connection to it is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

private:
    void serve(QTcpSocket* s)
    {
        // A request may arrive in several reads, so its beginning waits here under its socket.
        QByteArray& in = m_pending[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = in.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        const QByteArray method = first.value(0);
        const QString path = QString::fromLatin1(first.value(1));
        m_requests << QString::fromLatin1(method) + u' ' + path;
        for (const QByteArray& l : lines)
            if (l.toLower().startsWith("range:"))
                m_ranges << l.mid(6).trimmed();
        // `in` refers into this entry and must not be used from here on; `lines` holds its own
        // copies.
        m_pending.remove(s);
        const Answer a = m_answers.value(path, Answer{404, "<html><body>Not found</body></html>", Send::WithLength, "text/html"});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nConnection: close\r\nContent-Type: " +
                          a.contentType + "\r\n";
        QByteArray body = a.body;
        if (a.send == Send::WithLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        else if (a.send == Send::Cut) {
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            body.truncate(body.size() / 2);
        }
        s->write(head + "\r\n");
        // HEAD gets the same headers, the length included, but no body.
        if (method != "HEAD")
            s->write(body);
        // Closing waits for the bytes already queued, so the answer still goes out. The close also
        // marks the end of a body sent without a length.
        s->disconnectFromHost();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requests;
    QList<QByteArray> m_ranges;
};
