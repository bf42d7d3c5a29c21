/*
 * Hands one finished message to libcurl on a worker thread and turns the result into a signal,
 * with a Portuguese explanation on failure. start() checks the settings, then the worker fills a
 * Transfer shared by the libcurl callbacks, which feed the message, report progress, poll for
 * cancellation and collect the server's replies. The outcome is queued back to the sender's
 * thread, where finish() emits it. The curl handle outlives the worker so that a later message can
 * reuse the login; it needs no lock, because each new thread is made only after the previous one
 * was waited for.
 */
#include "platform/mail/SmtpSender.h"

#include <QRegularExpression>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>
#include <utility>

namespace {

QString g_testCaFile;

// Made afresh for each sending, so that the read position and the replies of an earlier message on
// the same session do not carry over.
struct Transfer {
    QByteArray message;
    // Both the read position in `message` and the numerator of the percentage.
    qsizetype sent = 0;
    std::atomic<bool>* cancel = nullptr;
    SmtpSender* sender = nullptr;
    // -1 differs from every percentage, so the first progress call reports even a 0.
    int lastPercent = -1;
    QByteArray reply;               // the lines of the reply being read
    QByteArray lastReply, refusal;  // the last whole reply, and the last that refused (4xx, 5xx)
};

// Copies the smaller of libcurl's buffer and what is left: a 40000-byte message with a 16384-byte
// buffer goes as 16384, 16384 and 7232. A return of 0 tells libcurl that the upload has ended.
size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), t->message.size() - t->sent);
    memcpy(buffer, t->message.constData() + t->sent, size_t(n));
    t->sent += n;
    return size_t(n);
}

// libcurl's own counts are ignored. The percentage tells how much libcurl has taken, not what the
// server has accepted, so 100 may be reported before a refusal.
int progressOf(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes libcurl give up with CURLE_ABORTED_BY_CALLBACK, which explain()
    // words as an interrupted sending.
    if (t->cancel->load())
        return 1;
    // Multiplied before dividing, or the integer division would give 0 until the end: 500 of 2000
    // bytes is 50000 / 2000 = 25. An empty message must not divide by zero.
    const int percent = t->message.isEmpty() ? 100 : int(t->sent * 100 / t->message.size());
    if (percent != t->lastPercent) {
        t->lastPercent = percent;
        emit t->sender->progress(percent);
    }
    return 0;
}

// Only what the server says is kept (its replies, for the failure text): what
// we say carries the password and is never looked at. The reply that refused
// is kept apart, since after a refusal we still say QUIT and the server
// answers it ("221 ..."), which explains nothing.
int watchServer(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (line.isEmpty())
        return 0;
    auto* t = static_cast<Transfer*>(user);
    // Lines of one reply are joined by a blank: "550-No such box" and "550 Try again" become one
    // text, complete at the second line because its code is not followed by a hyphen.
    t->reply += (t->reply.isEmpty() ? "" : " ") + line;
    if (line.size() > 3 && line[3] == '-')  // more lines of the same reply follow
        return 0;
    if (line[0] == '4' || line[0] == '5')
        t->refusal = t->reply;
    t->lastReply = t->reply;
    t->reply.clear();
    return 0;
}

// The text comes from outside and ends up in a message to the user, so it is cut to 300 bytes and
// loses control characters and angle brackets: "550 <box> unknown" becomes "550 box unknown".
QString serverReply(const QByteArray& reply)
{
    QString s = QString::fromUtf8(reply.left(300));
    s.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f<>]")));
    return s;
}

// `comResposta` marks the cases in which the server's own words explain the failure. In the
// others, or when no reply was seen, libcurl's error text follows in brackets if there is one.
QString explain(CURLcode code, const SmtpConnection& c, const QByteArray& reply, const char* detail)
{
    QString texto;
    bool comResposta = false;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        texto = QStringLiteral("O servidor de e-mail %1 não foi encontrado.").arg(c.server);
        break;
    case CURLE_COULDNT_CONNECT:
        texto = QStringLiteral("Não foi possível ligar ao servidor de e-mail %1 na porta %2.").arg(c.server, c.port);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        texto = QStringLiteral("O servidor de e-mail %1 não respondeu a tempo.").arg(c.server);
        break;
    case CURLE_USE_SSL_FAILED:
        texto = QStringLiteral("O servidor de e-mail não aceita uma ligação segura (STARTTLS): nada foi enviado.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        texto = QStringLiteral("O certificado do servidor de e-mail não foi aceite: nada foi enviado.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        texto = QStringLiteral("A ligação segura ao servidor de e-mail falhou: nada foi enviado.");
        break;
    case CURLE_LOGIN_DENIED:
        texto = QStringLiteral("O servidor de e-mail recusou o utilizador ou a palavra-passe.");
        comResposta = true;
        break;
    case CURLE_ABORTED_BY_CALLBACK: texto = QStringLiteral("O envio foi interrompido."); break;
    default:
        texto = QStringLiteral("O servidor de e-mail não aceitou a mensagem.");
        comResposta = true;
        break;
    }
    if (comResposta && !reply.isEmpty())
        texto += QStringLiteral(" Resposta do servidor: ") + serverReply(reply);
    else if (detail && *detail)
        texto += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + u')';
    return texto;
}

}  // namespace

SmtpSender::SmtpSender(QObject* parent) : QObject(parent) {}

// The worker uses `this` and the session, so it must end before either goes. The flag is set first
// to shorten the wait.
SmtpSender::~SmtpSender()
{
    m_cancel = true;
    if (m_thread)
        m_thread->wait();
    if (m_session)
        curl_easy_cleanup(m_session);
}

void SmtpSender::closeSession()
{
    // The previous thread must have ended before m_session may be read here and before reset()
    // destroys its QThread: Qt aborts the program when a running one is destroyed.
    if (m_thread)
        m_thread->wait();
    if (!m_session)
        return;
    // Taken out of the member before the thread starts, so that this thread alone owns the handle
    // and a following start() opens another.
    void* sessao = std::exchange(m_session, nullptr);
    m_onSession = 0;
    m_thread.reset(QThread::create([sessao] { curl_easy_cleanup(sessao); }));
    m_thread->start();
}

// 0 becomes 1 and 500 becomes 100.
void SmtpSender::setMessagesPerSession(int n) { m_perSession = std::clamp(n, 1, MaxMessagesPerSession); }

void SmtpSender::setTestCaFile(const QString& path) { g_testCaFile = path; }
QString SmtpSender::testCaFile() { return g_testCaFile; }

// Also true while the thread of closeSession() is at work, since it is held in the same member.
bool SmtpSender::running() const { return m_thread && !m_thread->isFinished(); }

void SmtpSender::finish(int code, const QString& explanation)
{
    // The worker queues this call just before it returns and may still be finishing.
    if (m_thread)
        m_thread->wait();
    // Set before the signals, so that a slot of failed() can already ask loginRefused().
    m_loginRefused = code == CURLE_LOGIN_DENIED;
    if (code == CURLE_OK)
        emit succeeded();
    else
        emit failed(explanation);
}

void SmtpSender::start(const SmtpConnection& connection, const QString& to, const QByteArray& message)
{
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // One sending at a time: a running one is cancelled and waited for, which blocks the caller
    // meanwhile. The flag is cleared only after the wait, or the old worker could miss it.
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
    }
    m_cancel = false;
    m_loginRefused = false;

    // Settings left at their defaults or mistyped fail here, with a reason.
    static const QRegularExpression nome(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    QString erro;
    bool portaOk = false;
    const int porta = connection.port.trimmed().toInt(&portaOk);
    // Labels of letters, digits and inner hyphens joined by dots: "a-1.b" passes, "-a", "a..b" and
    // "a:25" do not. The name goes into the URL below, where other characters could change its
    // meaning.
    if (!nome.match(connection.server.trimmed()).hasMatch())
        erro = QStringLiteral("O servidor de e-mail \"%1\" indicado nas definições (socmail, server) não é um nome de "
                              "servidor válido.")
                   .arg(connection.server);
    else if (!portaOk || porta < 1 || porta > 65535)
        erro = QStringLiteral("A porta \"%1\" indicada nas definições (socmail, porta) não é válida.")
                   .arg(connection.port);
    else if (to.contains(QRegularExpression(QStringLiteral("[\\x00-\\x20<>]"))) ||
             connection.from.contains(QRegularExpression(QStringLiteral("[\\x00-\\x20<>]"))))
        erro = QStringLiteral("O endereço de envio ou de destino não é válido.");
    if (!erro.isEmpty()) {
        // Queued, so that the caller hears of it after start() has returned, as with a real
        // sending.
        QMetaObject::invokeMethod(
            this, [this, erro] { finish(CURLE_URL_MALFORMAT, erro); }, Qt::QueuedConnection);
        return;
    }

    const QString ca = connection.caFile.isEmpty() ? g_testCaFile : connection.caFile;
    // Everything is captured by value, as the caller's arguments may be gone while the worker
    // runs.
    m_thread.reset(QThread::create([this, connection, to, message, porta, ca] {
        Transfer t;
        t.message = message;
        t.cancel = &m_cancel;
        t.sender = this;
        QByteArray url = (connection.implicitTls ? "smtps://" : "smtp://") + connection.server.trimmed().toUtf8() +
                         ':' + QByteArray::number(porta);
        QByteArray user = connection.user.toUtf8();
        QByteArray password = connection.password.toUtf8();
        // The check above refused blanks and angle brackets, so neither address can close its
        // bracket early.
        const QByteArray from = '<' + connection.from.toUtf8() + '>';
        const QByteArray rcpt = '<' + to.toUtf8() + '>';
        const QByteArray caFile = ca.toLocal8Bit();
        char detail[CURL_ERROR_SIZE] = {};

        // Stands when curl_easy_init() gives no handle, so that this too ends as a failure.
        CURLcode code = CURLE_FAILED_INIT;
        // Reached when the limit was lowered between two messages; otherwise the session was
        // already closed after the message that filled it.
        if (m_session && m_onSession >= m_perSession) {
            curl_easy_cleanup(m_session);  // says QUIT: the next message logs in anew
            m_session = nullptr;
        }
        if (!m_session) {
            m_session = curl_easy_init();
            m_onSession = 0;
        }
        // A kept handle still points at the previous message's data, so the pointers and the size
        // are set again for each sending.
        if (CURL* curl = m_session) {
            curl_slist* rcpts = curl_slist_append(nullptr, rcpt.constData());
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
            // TLS before anything else: no STARTTLS, no sending.
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!caFile.isEmpty())
                curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
            if (!user.isEmpty()) {
                curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            }
            curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
            curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpts);
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
            curl_easy_setopt(curl, CURLOPT_READDATA, &t);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connection.connectTimeoutSec));
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(connection.totalTimeoutSec));
            // Keeps libcurl from using signals for its timeouts, which do not suit a worker
            // thread.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            // libcurl calls progressOf only with this set to 0, and cancel() depends on that call.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressOf);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
            curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchServer);
            curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);
            // watchServer is called only in verbose mode.
            curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
            code = curl_easy_perform(curl);
            // libcurl does not copy the recipient list, so it is freed only after the transfer.
            curl_slist_free_all(rcpts);
            ++m_onSession;
            // A failed message ends its session: the next one starts clean.
            if (code != CURLE_OK || m_onSession >= m_perSession) {
                curl_easy_cleanup(curl);
                m_session = nullptr;
            }
        }
        password.fill('\0');
        user.fill('\0');
        // Progress may not have been polled after the last bytes were read; a success still ends
        // at 100, before its outcome is queued.
        if (code == CURLE_OK && t.lastPercent < 100)
            emit progress(100);
        const QString explanation =
            code == CURLE_OK ? QString()
                             : explain(code, connection, t.refusal.isEmpty() ? t.lastReply : t.refusal, detail);
        // finish() waits for this thread, so it must run on the sender's thread and not here.
        QMetaObject::invokeMethod(
            this, [this, code, explanation] { finish(code, explanation); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}
