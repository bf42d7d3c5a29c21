/*
 * Runs a small HTTPS server inside the test process: an accepted connection becomes a server-side
 * TLS socket whose bytes gather in a buffer until a whole request is there. The request is then
 * parsed, appended to pedidos and answered, and the connection is closed. Tests steer it through
 * estados and calado and read pedidos, plain fields without a lock, so the server belongs in the
 * test's own thread, with its event loop running.
 */
#pragma once
// A fake SMS gateway on 127.0.0.1 over HTTPS (the certificate the mail tests
// make with `openssl`): it keeps every request's path and form fields and
// answers each with the next scripted status (200 once the script is done).
#include "tests/platform/LoopbackSmtp.h"

#include <QHash>
#include <QList>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class FakeSmsGateway : public QTcpServer {
public:
    struct Pedido {
        QByteArray linha;  // "POST /sms HTTP/1.1"
        QByteArray corpo;
        QHash<QString, QString> campos;
    };

    FakeSmsGateway()
    {
        QFile k(LoopbackSmtp::certificate().key);
        if (k.open(QIODevice::ReadOnly))
            m_key = QSslKey(k.readAll(), QSsl::Rsa);
        const QList<QSslCertificate> c = QSslCertificate::fromPath(LoopbackSmtp::certificate().cert);
        if (!c.isEmpty())
            m_cert = c.first();
        // Port 0 lets the system choose a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
    }

    QString url(const char* scheme = "https") const
    {
        return QStringLiteral("%1://127.0.0.1:%2/sms").arg(QLatin1String(scheme)).arg(serverPort());
    }

    QList<Pedido> pedidos;
    QList<int> estados;   // the statuses to answer, in order
    bool calado = false;  // accepts and never answers

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(descriptor)) {
            delete s;
            return;
        }
        QSslConfiguration config = s->sslConfiguration();
        config.setLocalCertificate(m_cert);
        config.setPrivateKey(m_key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        s->setSslConfiguration(config);
        // A request may arrive over several readyRead signals, so the lambda shares ownership of
        // its buffer and keeps it between calls.
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QSslSocket::readyRead, this, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype fim = buffer->indexOf("\r\n\r\n");
            if (fim < 0)
                return;
            const QByteArray cabecalho = buffer->left(fim);
            qsizetype tamanho = 0;
            // Splitting at the line feed leaves a carriage return on the line, which trimmed()
            // removes before the conversion; 15 is the length of "content-length:".
            for (const QByteArray& l : cabecalho.split('\n'))
                if (l.toLower().startsWith("content-length:"))
                    tamanho = l.mid(15).trimmed().toLongLong();
            // The 4 counts the blank line's two line ends. Until the declared body is complete,
            // the handler waits for more bytes.
            if (buffer->size() < fim + 4 + tamanho)
                return;
            Pedido p;
            p.linha = cabecalho.left(cabecalho.indexOf('\r'));
            p.corpo = buffer->mid(fim + 4, tamanho);
            buffer->remove(0, fim + 4 + tamanho);
            for (const QByteArray& par : p.corpo.split('&')) {
                const qsizetype igual = par.indexOf('=');
                p.campos.insert(QString::fromUtf8(par.left(igual)),
                                QString::fromUtf8(QByteArray::fromPercentEncoding(par.mid(igual + 1))));
            }
            pedidos << p;
            // The request is already recorded here and no scripted status is used up; the
            // connection stays open, so the client has to time out.
            if (calado)
                return;
            const int estado = estados.isEmpty() ? 200 : estados.takeFirst();
            const QByteArray corpo = estado == 200 ? "OK: aceite" : "ERRO: recusada";
            s->write("HTTP/1.1 " + QByteArray::number(estado) + (estado == 200 ? " OK" : " Erro") +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(corpo.size()) +
                     "\r\nConnection: close\r\n\r\n" + corpo);
            s->disconnectFromHost();
        });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        s->startServerEncryption();
    }

private:
    QSslKey m_key;
    QSslCertificate m_cert;
};
