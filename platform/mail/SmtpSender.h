#pragma once
// Sends one composed message (MailMessage) to an SMTP server with libcurl, on
// a worker thread, reporting progress, success and failure by queued signals
// to the thread that made the sender.
//
// TLS is required before anything else is said: implicit TLS ("smtps") or
// STARTTLS, and a server that offers neither gets no AUTH, no password and no
// message. The server's certificate and host name are checked against the
// system's authorities (or `caFile`). The connection gives up after 30
// seconds, the whole sending after `totalTimeoutSec`.
//
// The password goes to libcurl and nowhere else: no log, no message. A failure
// names what went wrong in Portuguese with the server's own reply to the
// command it refused (RCPT, DATA, AUTH), or else its last reply.
//
// One sender may carry several messages, one start() after the outcome of the
// other, on one logged-in session (setMessagesPerSession): the session is
// closed after that many messages, or after a failed one, and the next
// message logs in anew.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

struct SmtpConnection {
    QString server;
    QString port;  // as the settings hold it
    bool implicitTls = false;
    QString user;
    QString password;
    QString from;
    QString caFile;  // empty: the system's authorities
    int connectTimeoutSec = 30;
    int totalTimeoutSec = 300;
};

class SmtpSender : public QObject {
    Q_OBJECT
public:
    explicit SmtpSender(QObject* parent = nullptr);
    // Stops a sending still running and waits for its thread.
    ~SmtpSender() override;

    // Starts sending `message` to `to`. Its outcome comes as one of the signals
    // below, never from within this call.
    void start(const SmtpConnection& connection, const QString& to, const QByteArray& message);
    bool running() const;
    // How many messages one session carries (1 to 100; 1 by default).
    static constexpr int MaxMessagesPerSession = 100;
    void setMessagesPerSession(int n);
    // Ends the open session (QUIT) on a thread of its own, after the last
    // message's outcome: the window goes on while the server says goodbye.
    void closeSession();
    // Asks a running sending to stop; it then fails.
    void cancel() { m_cancel = true; }

    // Authorities tests trust in place of the system's, for every sender made
    // after the call (empty: the system's again).
    static void setTestCaFile(const QString& path);
    static QString testCaFile();

    // Whether the last failure was the server refusing the user or password.
    bool loginRefused() const { return m_loginRefused; }

signals:
    void progress(int percent);
    void succeeded();
    void failed(const QString& explanation);

private:
    void finish(int code, const QString& explanation);

    std::unique_ptr<QThread> m_thread;
    // The open session, touched only by the running thread (one at a time).
    void* m_session = nullptr;
    int m_perSession = 1, m_onSession = 0;
    std::atomic<bool> m_cancel{false};
    bool m_loginRefused = false;
};
