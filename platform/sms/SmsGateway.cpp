/*
 * Posts one SMS as a form and reports the outcome through a signal. enviar first has the address
 * checked; a refused one is reported from the event loop without touching the network. Otherwise
 * the reply is held in m_reply while it runs, and its finished signal, whether from an answer, an
 * error, the time bound or cancelar, leads to one handler that builds the result and passes it to
 * acabar.
 */
#include "platform/sms/SmsGateway.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace {

QString g_testCaFile;

QByteArray campo(const char* nome, const QString& valor)
{
    // Encoding the value keeps its own "&", "=" or "+" from being read as form syntax: "a&b" goes
    // out as "a%26b".
    return QByteArray(nome) + '=' + QUrl::toPercentEncoding(valor);
}

QString motivo(const QNetworkReply& reply, int status)
{
    // The HTTP status goes first, as Qt also reports answers such as 404 or 500 as errors. Status
    // 0 means no answer came, so the network error explains it.
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("O serviço de SMS respondeu %1 %2.")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    switch (reply.error()) {
    // Aborting gives this error too, so a request ended by cancelar gets the same text as one that
    // ran out of time.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError: return QStringLiteral("O serviço de SMS não respondeu a tempo.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Não foi possível ligar ao serviço de SMS.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("O certificado do serviço de SMS não é válido: a mensagem não foi enviada.");
    default: return QStringLiteral("A mensagem não foi enviada (%1).").arg(reply.errorString());
    }
}

}  // namespace

SmsGateway::SmsGateway(QObject* parent) : QObject(parent), m_rede(new QNetworkAccessManager(this)) {}

SmsGateway::~SmsGateway()
{
    if (m_reply) {
        // abort() emits finished; without disconnecting first, the handler would run and emit
        // terminado from an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void SmsGateway::setTestCaFile(const QString& path) { g_testCaFile = path; }

QString SmsGateway::RecusaEndereco(const QString& url)
{
    const QString u = url.trimmed();
    if (u.isEmpty())
        return QStringLiteral("Não está indicado o endereço do serviço de SMS (definição \"Dll Tester/url\"). "
                              "Nenhuma mensagem foi enviada.");
    const QUrl q(u, QUrl::StrictMode);
    if (!q.isValid() || q.host().isEmpty())
        return QStringLiteral("O endereço do serviço de SMS não é válido. Nenhuma mensagem foi enviada.");
    if (q.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("O endereço do serviço de SMS tem de começar por https:// (ligação segura). "
                              "Nenhuma mensagem foi enviada.");
    if (!q.userInfo().isEmpty())
        return QStringLiteral("O endereço do serviço de SMS não pode conter um utilizador ou palavra-passe.");
    return {};
}

QByteArray SmsGateway::Corpo(const SmsLigacao& l, const SmsPedido& p)
{
    QByteArrayList campos = {campo("user", l.user),     campo("password", l.password), campo("gateway", l.gateway),
                             campo("sender", l.sender), campo("numero", p.numero),     campo("mensagem", p.texto)};
    // Without a stamp the field is left out altogether, not sent empty.
    if (!p.carimbo.isEmpty())
        campos << campo("datahora", p.carimbo);
    return campos.join('&');
}

void SmsGateway::enviar(const SmsLigacao& ligacao, const SmsPedido& pedido)
{
    if (const QString recusa = RecusaEndereco(ligacao.url); !recusa.isEmpty()) {
        SmsResposta r;
        r.erro = recusa;
        // Queued, so the caller gets the signal after enviar has returned, as with a real request.
        // m_reply is not set on this path.
        QMetaObject::invokeMethod(
            this, [this, r] { emit terminado(r); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest pedidoHttp{QUrl(ligacao.url.trimmed())};
    pedidoHttp.setTransferTimeout(ligacao.timeoutMs);
    pedidoHttp.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // A redirection may only go to another https address.
    pedidoHttp.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!g_testCaFile.isEmpty())
        ssl.addCaCertificates(QSslCertificate::fromPath(g_testCaFile));
    pedidoHttp.setSslConfiguration(ssl);
    m_reply = m_rede->post(pedidoHttp, Corpo(ligacao, pedido));
    // The timer has the reply as its context, so it lapses if the reply is deleted first.
    QNetworkReply* reply = m_reply;
    // A hard bound as well: a server that sends a byte now and then does not
    // keep the row waiting beyond it.
    QTimer::singleShot(ligacao.timeoutMs, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        SmsResposta r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The cut is in bytes and comes before decoding, so a long answer may end in a broken
        // character.
        r.resposta = QString::fromUtf8(reply->readAll().left(2000)).trimmed();
        // Both tests count: a connection lost in the middle of a 200 answer is still a failure.
        r.ok = reply->error() == QNetworkReply::NoError && r.status >= 200 && r.status <= 299;
        if (!r.ok)
            r.erro = motivo(*reply, r.status);
        // The reply is still emitting its signal here, so it cannot be deleted directly.
        reply->deleteLater();
        acabar(r);
    });
}

void SmsGateway::cancelar()
{
    if (m_reply)
        m_reply->abort();  // finishes with OperationCanceledError
}

void SmsGateway::acabar(const SmsResposta& r)
{
    // Cleared before the signal: a slot of terminado then finds ocupado false and may call enviar
    // at once, without its new reply being wiped afterwards.
    m_reply.clear();
    emit terminado(r);
}
