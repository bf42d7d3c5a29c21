#pragma once
// Sends one SMS through the gateway's web service: an HTTPS POST of a form
// (user, password, gateway, sender, numero, mensagem and, for a message to
// be delivered later, datahora "yyyymmddhhmmss") to the address of the
// settings. Only https addresses are used, the server's certificate is
// verified against the system's authorities (tests: testCaFile), and a
// request with no answer for 30 seconds ends. Nothing blocks: the outcome
// comes by the signal `terminado`, never from within `enviar`.
//
// The password goes into the request's body and nowhere else: not into the
// address, a log or a message.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

struct SmsLigacao {
    QString url;
    QString user, password, gateway, sender;
    int timeoutMs = 30000;
};

struct SmsPedido {
    QString numero;  // with its country prefix
    QString texto;
    QString carimbo;  // empty: at once
};

struct SmsResposta {
    bool ok = false;
    int status = 0;    // the HTTP status; 0 when none came
    QString resposta;  // the server's answer, as text
    QString erro;      // Portuguese, when !ok
};

class SmsGateway : public QObject {
    Q_OBJECT
public:
    explicit SmsGateway(QObject* parent = nullptr);
    ~SmsGateway() override;

    // Why `url` cannot be used (empty, not https, not valid); empty when it can.
    static QString RecusaEndereco(const QString& url);
    // The form's body (percent-encoded).
    static QByteArray Corpo(const SmsLigacao& ligacao, const SmsPedido& pedido);

    // Starts one request; its outcome comes as `terminado`.
    void enviar(const SmsLigacao& ligacao, const SmsPedido& pedido);
    bool ocupado() const { return !m_reply.isNull(); }
    // Ends a request still running; it then ends as not sent.
    void cancelar();

    // Authorities tests trust besides the system's (empty: none).
    static void setTestCaFile(const QString& path);

signals:
    void terminado(const SmsResposta& resposta);

private:
    void acabar(const SmsResposta& r);

    QNetworkAccessManager* m_rede;
    QPointer<QNetworkReply> m_reply;
};
