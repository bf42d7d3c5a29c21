// The e-mail as a server receives it: the related pictures referenced by
// "cid:", the attachments, the texts that must not reach the headers; and the
// sending to a loopback server: TLS before the password, the server's refusal
// told, nothing sent where TLS is missing or the certificate is not trusted.
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpSender.h"
#include "tests/platform/LoopbackSmtp.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace MailMessage;

// A fixed instant in UTC for the messages composed here, the same on any machine and day.
const QDateTime Quando(QDate(2026, 3, 15), QTime(10, 0), QTimeZone::utc());

// Gives the bytes back so that a test can keep them as the expected content. The file is closed,
// and so fully written, when `f` goes out of scope.
QByteArray escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return bytes;
}

// Each test gets a new folder, removed with its files when the test ends.
class MailMessageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString caminho(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }
};

TEST_F(MailMessageTest, PicturesInTheHtmlAreRelatedAndTheOthersAttached)
{
    // The length of 10 takes in the zero byte that ends the literal, so the content is truly
    // binary. Its 400 bytes make 536 characters of base64, which have to be folded over several
    // lines.
    const QByteArray logo = escrever(caminho("LOGOMAIL.JPG"), QByteArray("\xFF\xD8\xFF\xE0 jpeg", 10).repeated(40));
    const QByteArray mapa = escrever(caminho("mapa.png"), "\x89PNG mapa");
    const QByteArray pdf = escrever(caminho("quotas.pdf"), "%PDF-1.4 quotas");
    // The logo is named with backslashes, as a Windows path, and read with either.
    QString logoWin = caminho("LOGOMAIL.JPG");
    logoWin.replace(u'/', u'\\');
    // The logo's path stands twice, once in an img and once as plain text; the expected result
    // shows both replaced by the cid.
    const QString html =
        QStringLiteral("<HTML><img src=\"%1\"><img src=\"%2\">x %1</HTML>").arg(logoWin, caminho("mapa.png"));
    // The doubled and the trailing ";" check that empty entries of the list are skipped and not
    // taken for files that cannot be read.
    const Composed c = compose(
        {QStringLiteral("recibos@colectividade.pt"), QStringLiteral("ana@exemplo.pt"), QStringLiteral("Recibo Nº 7"),
         html, splitFiles(logoWin + QStringLiteral(";;") + caminho("mapa.png") + u';' + caminho("quotas.pdf") + u';')},
        Quando);
    ASSERT_FALSE(c.failure) << c.failure.text.toStdString();
    const QByteArray& m = c.bytes;
    EXPECT_TRUE(m.contains("Content-Type: multipart/mixed;"));
    EXPECT_TRUE(m.contains("Content-Type: multipart/related; type=\"text/html\";"));
    EXPECT_EQ(
        ReceivedMail::html(m),
        QStringLiteral("<HTML><img src=\"cid:LOGOMAIL.JPG\"><img src=\"cid:mapa.png\">x cid:LOGOMAIL.JPG</HTML>"));
    // A picture is identified by its file name alone, without the folder, though its path was
    // given with backslashes.
    EXPECT_EQ(ReceivedMail::related(m, "LOGOMAIL.JPG"), logo);
    EXPECT_EQ(ReceivedMail::related(m, "mapa.png"), mapa);
    EXPECT_TRUE(m.contains("Content-Type: image/jpeg; name=\"LOGOMAIL.JPG\""));
    EXPECT_EQ(
        QByteArray::fromBase64(ReceivedMail::partBody(m, "Content-Disposition: attachment; filename=\"quotas.pdf\"")),
        pdf);
    // The HTML does not mention the PDF, so it goes as an attachment and has no identifier to
    // refer to.
    EXPECT_FALSE(m.contains("Content-ID: <quotas.pdf>"));
    // The related parts lie inside the related body, before the attachment.
    EXPECT_LT(m.indexOf("Content-ID: <mapa.png>"), m.indexOf("filename=\"quotas.pdf\""));
    // Splitting at the line feed leaves the carriage return on each line, so a full base64 line of
    // 76 characters counts as 77.
    for (const QByteArray& linha : m.split('\n'))
        EXPECT_LE(linha.size(), 78) << linha.toStdString();
}

TEST_F(MailMessageTest, AnEmptyListSendsTheHtmlAlone)
{
    // No list, one separator and two separators all have to come down to no files, and then the
    // message needs no multipart wrapping.
    for (const QString& lista : {QString(), QStringLiteral(";"), QStringLiteral(";;")}) {
        const Composed c = compose({QStringLiteral("a@b.pt"), QStringLiteral("c@d.pt"), QStringLiteral("S"),
                                    QStringLiteral("<p>Olá</p>"), splitFiles(lista)},
                                   Quando);
        ASSERT_FALSE(c.failure);
        EXPECT_FALSE(c.bytes.contains("multipart")) << lista.toStdString();
        // The line end belongs to the message: with a single part, no boundary follows to take it
        // away.
        EXPECT_EQ(ReceivedMail::html(c.bytes), QStringLiteral("<p>Olá</p>\r\n"));
    }
}

TEST_F(MailMessageTest, TheEuroAndTheHtmlTag)
{
    EXPECT_EQ(euroEntity(QStringLiteral("5,00 € e 3 €")), QStringLiteral("5,00 &euro; e 3 &euro;"));
    // The capital "<HTML>" gains the attributes and "</HTML>" becomes lower case; the euro sign
    // stays, since that is the work of euroEntity.
    EXPECT_EQ(xhtmlTag(QStringLiteral("<HTML><b>€</b></HTML>")),
              QStringLiteral(
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-br\" lang=\"pt-br\"><b>€</b></HTML>"));
    // Tags in lower or mixed case are left as they are.
    EXPECT_EQ(xhtmlTag(QStringLiteral("<html><Html>")), QStringLiteral("<html><Html>"));
}

TEST_F(MailMessageTest, AFileThatCannotBeReadFailsTheMessage)
{
    // Never created, so reading it fails. The explanation has to name the path, and no half-made
    // message may come out.
    const QString falta = caminho("nao-existe.jpg");
    const Composed c = compose({QStringLiteral("a@b.pt"),
                                QStringLiteral("c@d.pt"),
                                QStringLiteral("S"),
                                QStringLiteral("<img src=\"%1\">").arg(falta),
                                {falta}},
                               Quando);
    EXPECT_TRUE(c.failure);
    EXPECT_TRUE(c.failure.text.contains(falta));
    EXPECT_TRUE(c.bytes.isEmpty());
}

TEST_F(MailMessageTest, NothingTypedReachesTheHeaderBlock)
{
    // The subject carries a line break and a "Bcc:" in each case, so the first one, which is
    // accepted, shows that a typed subject cannot start a header of its own. The others are
    // refused for their addresses: line breaks, two recipients, brackets, a text that is no
    // address and a domain without a dot.
    struct Caso {
        const char* de;
        const char* para;
        bool aceite;
    } casos[] = {
        {"a@b.pt", "c@d.pt", true},
        {"a@b.pt", "c@d.pt\r\nBcc: outro@x.pt", false},
        {"a@b.pt", "c@d.pt, outro@x.pt", false},
        {"a@b.pt", "<c@d.pt>", false},
        {"Indique o e-mail de envio", "c@d.pt", false},
        {"a@b.pt\nBcc: z@x.pt", "c@d.pt", false},
        {"a@b.pt", "c@d", false},
    };
    for (const Caso& k : casos) {
        const Composed c = compose({QString::fromLatin1(k.de),
                                    QString::fromLatin1(k.para),
                                    QStringLiteral("Recibo\r\nBcc: escondido@x.pt"),
                                    QStringLiteral("<p/>"),
                                    {}},
                                   Quando);
        EXPECT_EQ(!c.failure, k.aceite) << k.de << " -> " << k.para;
        const QByteArray cabecalho = c.bytes.left(c.bytes.indexOf("\r\n\r\n"));
        // Looks for "Bcc:" at the start of a line. The words may remain inside the subject, where
        // they are plain text.
        EXPECT_FALSE(cabecalho.contains("\nBcc:")) << k.para;
    }
}

TEST_F(MailMessageTest, QuotedPrintableKeepsEveryByteInShortLines)
{
    // Holds what the encoding has to treat with care: letters beyond ASCII, a literal "=", blanks
    // before a line end and a line that begins with a dot. Repeating it five times moves nothing
    // within a line but checks several lines in a row.
    const QByteArray texto = QStringLiteral("Recebemos do Sócio nº 007 a quantia de 5,00 € = cinco euros.   \r\n"
                                            ".linha com ponto\r\n")
                                 .toUtf8()
                                 .repeated(5);
    const QByteArray qp = quotedPrintable(texto);
    EXPECT_EQ(ReceivedMail::decodeQuotedPrintable(qp), texto);
    for (const QByteArray& linha : qp.split('\n')) {
        // Trimming takes off the carriage return left by the split, so that the encoded characters
        // alone are measured.
        EXPECT_LE(linha.trimmed().size(), 76);
        // A leading dot would be subject to the doubling done in SMTP, and a blank at the end of a
        // line may be dropped on the way; encoded, both arrive as they were.
        EXPECT_FALSE(linha.startsWith('.'));
        EXPECT_FALSE(linha.endsWith(" \r"));
    }
}

// The sending, against the loopback server.
class SmtpSenderTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so a machine without openssl
    // reports this reason and not a string of TLS errors.
    void SetUp() override { ASSERT_TRUE(LoopbackSmtp::certificate().ok) << "openssl could not make a certificate"; }

    // The settings that make a sending succeed; each test then spoils the one it is about. The
    // user and the password equal the defaults of LoopbackSmtpOptions.
    SmtpConnection ligacao(const LoopbackSmtp& servidor, bool implicita = false) const
    {
        SmtpConnection c;
        // By name, which the certificate carries, so that the check of the host passes.
        c.server = QStringLiteral("localhost");
        c.port = QString::number(servidor.serverPort());
        c.implicitTls = implicita;
        c.user = QStringLiteral("recibos@colectividade.pt");
        c.password = QStringLiteral("s3gr3d0-Do-Teste");
        c.from = QStringLiteral("recibos@colectividade.pt");
        c.caFile = LoopbackSmtp::caFile();
        // Less than the 25 seconds that enviar waits, so a stuck sending ends with the sender's
        // own explanation.
        c.totalTimeoutSec = 20;
        return c;
    }

    // Sends and waits (bounded) for the outcome: empty on success, else the explanation.
    std::optional<QString> enviar(const SmtpConnection& c, const QByteArray& bytes, int limiteMs = 25000)
    {
        SmtpSender s;
        // The spies are in place before start, so that even a signal sent from within it would be
        // caught.
        QSignalSpy ok(&s, &SmtpSender::succeeded), falhou(&s, &SmtpSender::failed),
            progresso(&s, &SmtpSender::progress);
        s.start(c, QStringLiteral("ana@exemplo.pt"), bytes);
        // A caller may still be preparing its window when start returns, so the outcome has to
        // come later, from the event loop.
        EXPECT_TRUE(ok.isEmpty() && falhou.isEmpty()) << "the outcome came within start";
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, which delivers the sender's signals and also lets the
        // loopback server in this thread answer. A plain sleep would leave both sides waiting.
        while (ok.isEmpty() && falhou.isEmpty() && t.elapsed() < limiteMs)
            QTest::qWait(20);
        // One outcome and no more: neither silence nor a success followed by a failure.
        EXPECT_EQ(ok.size() + falhou.size(), 1);
        loginRecusado = s.loginRefused();
        // -1 tells that no progress was reported at all.
        ultimoProgresso = progresso.isEmpty() ? -1 : progresso.last().at(0).toInt();
        if (!falhou.isEmpty())
            return falhou.first().at(0).toString();
        return std::nullopt;
    }

    const QByteArray mensagem = compose({QStringLiteral("recibos@colectividade.pt"),
                                         QStringLiteral("ana@exemplo.pt"),
                                         QStringLiteral("Recibo Nº 7"),
                                         QStringLiteral("<p>5,00 &euro;</p>"),
                                         {}},
                                        Quando)
                                    .bytes;
    bool loginRecusado = false;
    int ultimoProgresso = -1;
};

TEST_F(SmtpSenderTest, StartTlsThenTheLoginThenTheMessage)
{
    for (const bool implicita : {false, true}) {
        // The options are STARTTLS offered and TLS from the first byte, one of the two in each
        // turn.
        LoopbackSmtp servidor({!implicita, implicita});
        const std::optional<QString> falha = enviar(ligacao(servidor, implicita), mensagem);
        EXPECT_FALSE(falha) << falha.value_or(QString()).toStdString();
        ASSERT_EQ(servidor.messages.size(), 1);
        // Equal to the last byte, so what the sender does to leading dots and line ends is exactly
        // undone by the receiver.
        EXPECT_EQ(servidor.messages.first(), mensagem);
        EXPECT_EQ(servidor.recipients, QStringList{QStringLiteral("<ana@exemplo.pt>")});
        EXPECT_TRUE(servidor.tlsUsed);
        EXPECT_EQ(ultimoProgresso, 100);
        if (!implicita) {
            // The position in the list is the order heard. The pattern has to match a whole entry,
            // and fits the recorded "AUTH PLAIN".
            EXPECT_LT(servidor.commands.indexOf(QStringLiteral("STARTTLS")),
                      servidor.commands.indexOf(QRegularExpression(QStringLiteral("AUTH .*"))));
        }
    }
}

TEST_F(SmtpSenderTest, NoTlsNoPasswordAndNoMessage)
{
    // A server that offers no STARTTLS, and one whose certificate is not trusted.
    LoopbackSmtp semTls({false, false});
    std::optional<QString> falha = enviar(ligacao(semTls), mensagem);
    ASSERT_TRUE(falha);
    EXPECT_TRUE(falha->contains(QStringLiteral("STARTTLS"))) << falha->toStdString();
    // Neither the command nor credentials on a line of their own may have been heard.
    EXPECT_FALSE(semTls.heard(QStringLiteral("AUTH")));
    EXPECT_FALSE(semTls.commands.contains(QStringLiteral("<credenciais>")));
    EXPECT_FALSE(semTls.heard(QStringLiteral("MAIL")));
    EXPECT_TRUE(semTls.messages.isEmpty());

    LoopbackSmtp desconhecido;
    SmtpConnection c = ligacao(desconhecido);
    c.caFile.clear();  // the system's authorities, which do not know the test's certificate
    falha = enviar(c, mensagem);
    ASSERT_TRUE(falha);
    EXPECT_TRUE(falha->contains(QStringLiteral("certificado"))) << falha->toStdString();
    // The certificate is judged in the handshake, which comes before the login, so nothing of the
    // account has been sent by then.
    EXPECT_FALSE(desconhecido.heard(QStringLiteral("AUTH")));
    EXPECT_TRUE(desconhecido.messages.isEmpty());
}

TEST_F(SmtpSenderTest, ARefusedLoginToldWithTheServersReason)
{
    LoopbackSmtp servidor;
    SmtpConnection c = ligacao(servidor);
    c.password = QStringLiteral("errada");
    const std::optional<QString> falha = enviar(c, mensagem);
    ASSERT_TRUE(falha);
    EXPECT_TRUE(falha->contains(QStringLiteral("Credenciais recusadas pelo servidor de teste")))
        << falha->toStdString();
    // The explanation is shown to the user, so it must not repeat the password that was tried.
    EXPECT_FALSE(falha->contains(QStringLiteral("errada")));
    // Told apart from other failures, so that a caller can react to a wrong password without
    // reading the text.
    EXPECT_TRUE(loginRecusado);
    EXPECT_TRUE(servidor.messages.isEmpty());
}

TEST_F(SmtpSenderTest, ARefusalShowsTheReplyToTheCommandRefusedNotTheGoodbye)
{
    struct Caso {
        const char* onde;
        LoopbackSmtp::Options servidor;
        QString password;
        QString texto;
    };
    LoopbackSmtp::Options rcpt, data, auth;
    // With brackets, as the server compares it with what RCPT brings.
    rcpt.refused = {QStringLiteral("<ana@exemplo.pt>")};
    // Refuses after the whole message has been received, the latest point at which a sending can
    // fail.
    data.afterData = "552 5.3.4 Mensagem demasiado grande para esta caixa";
    const QString certa = QStringLiteral("s3gr3d0-Do-Teste");
    // Each case stops at another command. The server would answer a QUIT with "221 2.0.0 Adeus",
    // so the exact texts show that the explanation quotes the refusal and not the last reply
    // heard.
    const Caso casos[] = {
        {"RCPT", rcpt, certa,
         QStringLiteral("O servidor de e-mail não aceitou a mensagem. Resposta do servidor: 550 5.1.1 Destinatario "
                        "recusado")},
        {"DATA", data, certa,
         QStringLiteral("O servidor de e-mail não aceitou a mensagem. Resposta do servidor: 552 5.3.4 Mensagem "
                        "demasiado grande para esta caixa")},
        {"AUTH", auth, QStringLiteral("errada"),
         QStringLiteral("O servidor de e-mail recusou o utilizador ou a palavra-passe. Resposta do servidor: 535 "
                        "5.7.8 Credenciais recusadas pelo servidor de teste")},
    };
    for (const Caso& caso : casos) {
        // A new server for each case, so its records and its options are not mixed with those of
        // the case before.
        LoopbackSmtp servidor(caso.servidor);
        SmtpConnection c = ligacao(servidor);
        c.password = caso.password;
        const std::optional<QString> falha = enviar(c, mensagem);
        ASSERT_TRUE(falha) << caso.onde;
        EXPECT_EQ(*falha, caso.texto) << caso.onde;
    }
}

TEST_F(SmtpSenderTest, OneSessionCarriesUpToItsCountAndARefusedMessageStartsAFreshOne)
{
    // Seven messages, three to a session; the fifth recipient is refused,
    // which ends its session: sessions 1-3, 4-5 (refused), 6-7.
    LoopbackSmtp::Options o;
    o.refused = {QStringLiteral("<socio5@exemplo.pt>")};
    LoopbackSmtp servidor(o);
    SmtpSender s;
    s.setMessagesPerSession(3);
    QStringList resultados;
    // New spies for each message count from zero, so the outcome of an earlier one is not taken
    // for this one's.
    for (int i = 1; i <= 7; ++i) {
        QSignalSpy ok(&s, &SmtpSender::succeeded), falhou(&s, &SmtpSender::failed);
        s.start(ligacao(servidor), QStringLiteral("socio%1@exemplo.pt").arg(i), mensagem);
        QElapsedTimer t;
        t.start();
        while (ok.isEmpty() && falhou.isEmpty() && t.elapsed() < 25000)
            QTest::qWait(5);
        resultados << (ok.isEmpty() ? QStringLiteral("falhou") : QStringLiteral("ok"));
    }
    s.closeSession();  // the last session says goodbye on its own thread
    QElapsedTimer t;
    t.start();
    // The server answers the goodbye from this thread, so events must keep running until the
    // sender has finished.
    while (s.running() && t.elapsed() < 25000)
        QTest::qWait(5);
    EXPECT_EQ(resultados, QStringList({"ok", "ok", "ok", "ok", "falhou", "ok", "ok"}));
    // Seven sent less the one refused. Three connections, three logins and three goodbyes go with
    // them: one session ended by its count, one by the refusal and one by closeSession.
    EXPECT_EQ(servidor.messages.size(), 6);
    EXPECT_EQ(servidor.connections, 3);
    EXPECT_EQ(servidor.commands.count(QStringLiteral("<credenciais>")), 3);
    EXPECT_EQ(servidor.commands.count(QStringLiteral("QUIT")), 3);

    // One message to a session by default: each logs in anew.
    LoopbackSmtp outro;
    // The number of messages per session is left unset, so two messages must make two connections.
    SmtpSender um;
    for (int i = 0; i < 2; ++i) {
        QSignalSpy ok(&um, &SmtpSender::succeeded);
        um.start(ligacao(outro), QStringLiteral("ana@exemplo.pt"), mensagem);
        EXPECT_TRUE(ok.wait(25000));
    }
    EXPECT_EQ(outro.connections, 2);
}

TEST_F(SmtpSenderTest, SettingsLeftAtTheirDefaultsAndSilentServersFailWithinTheBound)
{
    LoopbackSmtp servidor;
    SmtpConnection c = ligacao(servidor);
    // A prompt left in the field instead of a server name. The explanation has to repeat it, so
    // that the user sees which setting to fill in.
    c.server = QStringLiteral("Indique o servidor smtp");
    std::optional<QString> falha = enviar(c, mensagem);
    ASSERT_TRUE(falha);
    EXPECT_TRUE(falha->contains(QStringLiteral("Indique o servidor smtp")));
    c = ligacao(servidor);
    // The port is text as typed; one that is not a number has to be reported as a problem with the
    // port.
    c.port = QStringLiteral("vinte e cinco");
    falha = enviar(c, mensagem);
    ASSERT_TRUE(falha);
    EXPECT_TRUE(falha->contains(QStringLiteral("porta")));

    // The third option is `silent`: the connection is accepted and then no greeting comes.
    LoopbackSmtp mudo({true, false, true});
    c = ligacao(mudo);
    c.totalTimeoutSec = 2;
    QElapsedTimer t;
    t.start();
    falha = enviar(c, mensagem, 15000);
    ASSERT_TRUE(falha);
    // The sender's limit is 2 seconds. The 10 leave room for a slow machine and stay under the 15
    // that enviar waits, so passing means that the sender itself gave up.
    EXPECT_LT(t.elapsed(), 10000);
}

}  // namespace
