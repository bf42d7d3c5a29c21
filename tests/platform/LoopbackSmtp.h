/*
 * Accepts each connection as a QSslSocket with a Session of its own, and read() cuts what arrives
 * into lines that the session's state takes as a command, as credentials or as message text. The
 * records of commands, messages and recipients belong to the server, not to a session, so they add
 * up over several connections. The socket starts in clear or under TLS according to the options,
 * and a login is accepted only once it is encrypted. The helpers at the end take a recorded
 * message apart. The client has to wait with the event loop running, since the server answers from
 * there.
 */
#pragma once
// A small SMTP server on 127.0.0.1 for the mail tests: it speaks enough of the
// protocol for one client (EHLO, STARTTLS, AUTH PLAIN, MAIL, RCPT, DATA,
// QUIT), with TLS from a certificate the test makes with `openssl`, and keeps
// every command it heard (credentials left out) and every message whole.
// It lives and dies with the test; `silent` plays a server that never answers.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

struct LoopbackSmtpOptions {
    bool startTls = true;      // offers STARTTLS
    bool implicitTls = false;  // TLS from the first byte
    bool silent = false;       // accepts and never says a word
    QString user = QStringLiteral("recibos@colectividade.pt");
    QString password = QStringLiteral("s3gr3d0-Do-Teste");
    QStringList refused = {};  // recipients answered 550 at RCPT
    QByteArray afterData = "250 2.0.0 Aceite";  // the answer to a message's data
};

class LoopbackSmtp : public QTcpServer {
public:
    using Options = LoopbackSmtpOptions;

    // A self-signed certificate for localhost and 127.0.0.1 (it is its own
    // authority: the client trusts it through caFile()).
    struct Certificate {
        // Owns the folder of both files, which therefore last as long as this object.
        QTemporaryDir dir;
        QString cert, key;
        bool ok = false;
        Certificate()
        {
            cert = dir.filePath(QStringLiteral("cert.pem"));
            key = dir.filePath(QStringLiteral("key.pem"));
            QProcess p;
            // The key is written without a passphrase, so that it can be loaded unattended. The
            // alternative names matter because a client checks the host it connected to against
            // them.
            p.start(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                     QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                     QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                     QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
            // False too when openssl is not installed or takes more than 30 seconds; the tests ask
            // for this before they start a server.
            ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                 QFile::exists(cert) && QFile::exists(key);
        }
    };
    // Made at the first call and shared from then on, so the key is generated once in a test run.
    static Certificate& certificate()
    {
        static Certificate c;
        return c;
    }
    static QString caFile() { return certificate().cert; }

    explicit LoopbackSmtp(Options o = {}) : m_options(std::move(o))
    {
        QFile k(certificate().key);
        if (k.open(QIODevice::ReadOnly))
            m_key = QSslKey(k.readAll(), QSsl::Rsa);
        const QList<QSslCertificate> c = QSslCertificate::fromPath(certificate().cert);
        if (!c.isEmpty())
            m_cert = c.first();
        listen(QHostAddress::LocalHost, 0);
    }

    QStringList commands;        // as heard; AUTH data as "<credenciais>"
    QList<QByteArray> messages;  // each DATA, dots unstuffed
    QStringList recipients;
    bool tlsUsed = false;
    int connections = 0;

    // Compares beginnings without regard to case: "AUTH" finds the recorded "AUTH PLAIN".
    bool heard(const QString& verb) const
    {
        for (const QString& c : commands)
            if (c.startsWith(verb, Qt::CaseInsensitive))
                return true;
        return false;
    }

protected:
    // Taking the descriptor here, in place of the base class, gives a socket that can turn to TLS
    // in mid-connection, as STARTTLS needs.
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(descriptor)) {
            delete s;
            return;
        }
        ++connections;
        // The connection is counted and stays open, but nothing reads from it or greets the
        // client, who is left to its own time limit.
        if (m_options.silent)
            return;
        QSslConfiguration config = s->sslConfiguration();
        config.setLocalCertificate(m_cert);
        config.setPrivateKey(m_key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        s->setSslConfiguration(config);
        // Held by the lambda below, so the session lives as long as the socket's connection to it.
        auto session = std::make_shared<Session>();
        connect(s, &QSslSocket::readyRead, this, [this, s, session] { read(*s, *session); });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QSslSocket::encrypted, this, [this, s] {
            tlsUsed = true;
            // With TLS from the first byte the greeting has to wait for the handshake. After
            // STARTTLS there is no second greeting: the client speaks next.
            if (m_options.implicitTls)
                say(*s, "220 localhost ESMTP pronto");
        });
        if (m_options.implicitTls)
            s->startServerEncryption();
        else
            say(*s, "220 localhost ESMTP pronto");
    }

private:
    enum class State { Command, Auth, Data };
    struct Session {
        QByteArray buffer, data;
        State state = State::Command;
        bool authed = false;
    };

    static void say(QSslSocket& s, const QByteArray& line)
    {
        s.write(line + "\r\n");
        s.flush();
    }

    bool checkPlain(const QByteArray& base64) const
    {
        // PLAIN carries an identity, the user and the password with a zero byte between them. The
        // identity may be empty and is not looked at: "\0user\0password" still splits into three
        // parts.
        const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
        return parts.size() == 3 && parts[1] == m_options.user.toUtf8() && parts[2] == m_options.password.toUtf8();
    }

    void read(QSslSocket& s, Session& ss)
    {
        ss.buffer += s.readAll();
        qsizetype end;
        // One read may bring several lines or part of one. Whole lines are handled in turn and an
        // unfinished one stays in the buffer for the next read.
        while ((end = ss.buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = ss.buffer.left(end);
            ss.buffer.remove(0, end + 2);
            if (ss.state == State::Data) {
                // Tested before the dot is taken off: a text line of a single dot travels as ".."
                // and must not end the message.
                if (line == ".") {
                    messages.append(ss.data);
                    ss.data.clear();
                    ss.state = State::Command;
                    say(s, m_options.afterData);
                } else {
                    // A sender doubles a dot that begins a line, so "..linha" is kept as ".linha".
                    // The line end cut off above is put back, which lets a test compare whole
                    // messages byte by byte.
                    ss.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            if (ss.state == State::Auth) {
                commands << QStringLiteral("<credenciais>");
                ss.state = State::Command;
                answerAuth(s, ss, line);
                continue;
            }
            const QByteArray verb = line.split(' ').first().toUpper();
            // "AUTH PLAIN" is ten characters long: the cut keeps the mechanism and drops
            // credentials sent on the same line.
            commands << QString::fromUtf8(verb == "AUTH" ? line.left(10) : line);
            if (verb == "EHLO" || verb == "HELO") {
                QByteArray r = "250-localhost\r\n";
                // STARTTLS is offered in clear and AUTH under TLS, so a client has to say EHLO
                // again after the handshake to learn that it may log in.
                if (m_options.startTls && !s.isEncrypted())
                    r += "250-STARTTLS\r\n";
                if (s.isEncrypted())
                    r += "250-AUTH PLAIN\r\n";
                s.write(r + "250 8BITMIME\r\n");
                s.flush();
            } else if (verb == "STARTTLS" && m_options.startTls && !s.isEncrypted()) {
                // The consent must leave in clear, and say() flushes it, before the socket turns
                // to TLS.
                say(s, "220 2.0.0 Pode iniciar TLS");
                s.startServerEncryption();
            } else if (verb == "AUTH") {
                if (!s.isEncrypted()) {
                    say(s, "530 5.7.0 Inicie primeiro o TLS");
                } else {
                    const QList<QByteArray> w = line.split(' ');
                    // Credentials may come as the third word of the command. With fewer words the
                    // server asks with 334 and takes the next line as credentials.
                    if (w.size() >= 3) {
                        commands << QStringLiteral("<credenciais>");
                        answerAuth(s, ss, w[2]);
                    } else {
                        ss.state = State::Auth;
                        say(s, "334 ");
                    }
                }
            } else if (verb == "MAIL") {
                say(s, ss.authed ? "250 2.1.0 OK" : "530 5.7.0 Autenticacao necessaria");
            } else if (verb == "RCPT") {
                const QString rcpt = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                // Recorded before the decision, so a refused recipient is in the list too.
                recipients << rcpt;
                say(s, m_options.refused.contains(rcpt) ? "550 5.1.1 Destinatario recusado" : "250 2.1.5 OK");
            } else if (verb == "DATA") {
                ss.state = State::Data;
                say(s, "354 Termine com <CRLF>.<CRLF>");
            } else if (verb == "QUIT") {
                say(s, "221 2.0.0 Adeus");
                s.disconnectFromHost();
            } else if (verb == "RSET" || verb == "NOOP") {
                say(s, "250 OK");
            } else {
                say(s, "502 5.5.2 Comando desconhecido");
            }
        }
    }

    void answerAuth(QSslSocket& s, Session& ss, const QByteArray& base64)
    {
        ss.authed = checkPlain(base64);
        say(s, ss.authed ? "235 2.7.0 Autenticado" : "535 5.7.8 Credenciais recusadas pelo servidor de teste");
    }

    Options m_options;
    QSslKey m_key;
    QSslCertificate m_cert;
};

// Pieces of a received message, for the checks.
namespace ReceivedMail {

inline QByteArray decodeQuotedPrintable(QByteArray qp)
{
    // Soft line breaks go first, because they may fall anywhere in the text and are not part of
    // it.
    qp.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        // "=C3=A7" gives two bytes: each turn reads the two digits after "=" and steps over them.
        // An "=" without two characters after it is copied as it is.
        if (qp[i] == '=' && i + 2 < qp.size()) {
            out += char(QByteArray::fromHex(qp.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            out += qp[i];
        }
    }
    return out;
}

// The body of the part whose headers hold `header` (up to the next boundary).
inline QByteArray partBody(const QByteArray& message, const QByteArray& header)
{
    const qsizetype h = message.indexOf(header);
    if (h < 0)
        return {};
    const qsizetype start = message.indexOf("\r\n\r\n", h);
    if (start < 0)
        return {};
    // The line end before a boundary belongs to the boundary and is left out. A message of a
    // single part has no boundary, so its body runs to the end and keeps its last line end.
    qsizetype end = message.indexOf("\r\n--", start + 4);
    if (end < 0)
        end = message.size();
    return message.mid(start + 4, end - start - 4);
}

inline QString html(const QByteArray& message)
{
    // Both header lines must stand together in this order; otherwise nothing is found and the text
    // comes back empty.
    return QString::fromUtf8(decodeQuotedPrintable(
        partBody(message, "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable")));
}

inline QByteArray related(const QByteArray& message, const QByteArray& contentId)
{
    // The line breaks inside the base64 need no removal, since fromBase64 skips characters outside
    // its alphabet.
    return QByteArray::fromBase64(partBody(message, "Content-ID: <" + contentId + ">"));
}

}  // namespace ReceivedMail
