// A receipt sent by e-mail from "Recibos Emitidos": the HTML the member
// receives (against a text typed by hand), the address check and the question
// on a changed address, the logo embedded from the data folder, and the
// sending to a loopback SMTP server as the user does it: the panel opened from
// the button bar, the address typed, "Enviar" clicked, the answer awaited.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/ReciboEmail.h"
#include "accounts/windows/SocNtRec.h"
#include "core/files/RecordFile.h"
#include "core/progress/SeeEspera.h"
#include "core/records/FichaSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "platform/mail/SmtpSender.h"
#include "platform/settings/KeyStore.h"
#include "platform/settings/MailSettings.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/platform/LoopbackSmtp.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UserPath.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ImpressaoRecibos::Recibo;

// The base receipt for the message tests carries deliberate traps: trailing spaces on the title,
// the mode and two row texts, markup characters in the name and in a row, and a payment document
// equal to the receipt number. A change here alters the expected texts of both tests that use it.
Recibo recibo()
{
    Recibo r;
    r.Titulo = QStringLiteral("Recibo   ");
    r.NumRecibo = QStringLiteral("044/A2026");
    r.NumDocPag = QStringLiteral("044/A2026");
    r.Data = QStringLiteral("20-02-2026");
    r.NumSocio = QStringLiteral("7");
    r.Nome = QStringLiteral("Ana & <Filhos>");
    r.Contribuinte = QStringLiteral("0");
    r.Modo = QStringLiteral("Numerário   ");
    r.Valor = 5;
    r.Linhas = {{QStringLiteral("01-02-2026 "), QStringLiteral("Quota <Fev> "), QStringLiteral("Q-12"), 5}};
    return r;
}

TEST(ReciboEmailTest, TheMessageAsTheMemberReceivesIt)
{
    // The pinned day differs from the receipt's own date, so the "20 de Fevereiro" expected below
    // has to come from the receipt and not from the clock.
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    DadosColectividade d;
    d.Nome = QStringLiteral("Clube \"Amigos\" & Cª");
    // The two trailing spaces must be gone in the message, where "Rua A, 1" is followed directly
    // by the line break tag.
    d.Morada = QStringLiteral("Rua A, 1  ");
    d.Localidade = QStringLiteral("1000-001 Lisboa");
    d.NIF = QStringLiteral("501234567");
    d.Email = QStringLiteral("geral@clube.pt");
    const QString td = QStringLiteral(
        "    <TD bgColor=#d6e6fa width=\"%1\" align=\"center\"><font face=\"verdana\" size=2>%2</font></TD>");
    // The comparison below is exact to the character, so spacing in these templates counts:
    // heading cells have a space before align, row cells have none.
    const QString tl =
        QStringLiteral("    <TD bgColor=#ffffff width=\"%1\"align=\"%2\"><font face=\"verdana\" size=2>%3</font></TD>");
    // Typed out in full instead of being assembled by the code under test. It fixes the escaping
    // (& becomes &amp;, < becomes &lt;), the trimming, the member number 7 padded to 007, and the
    // amount 5 given both as 5,00 € and in words.
    const QString esperado =
        QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD>"
            "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>"
            "<META name=GENERATOR content=\"MSHTML 8.00.6001.18928\"></HEAD><BODY>"
            "<TABLE style=\"WIDTH: 580px\" border=0 cellSpacing=0 borderColor=#FFFFFF cellPadding=2>"
            "  <TBODY>   <TR>     <TD bgColor=#FFFFFF width=\"90\"><img src=\"/dados/LOGOMAIL.JPG\" WIDTH=90></TD>"
            "    <TD bgColor=#FFFFFF width=\"100%\">    <P ALIGN=LEFT><FONT FACE=VERDANA SIZE=3><b>"
            "Clube &quot;Amigos&quot; &amp; Cª</b></FONT><BR><FONT FACE=VERDANA SIZE=2>Rua A, 1<BR>"
            "1000-001 Lisboa<BR>Contribuinte nº501234567<BR>Email:geral@clube.pt"
            "  </TR><TR><TD ALIGN=RIGHT COLSPAN=2><FONT FACE=VERDANA SIZE=3><b>Recibo Nº 044/A2026</b></FONT></TD></TR>"
            "  </TR><TR><TD ALIGN=LEFT COLSPAN=2><FONT FACE=VERDANA SIZE=2>Sexta-feira, 20 de Fevereiro de 2026"
            "<BR></FONT></TD></TR>"
            "  </TR><TR><TD ALIGN=LEFT COLSPAN=2><FONT FACE=VERDANA SIZE=2><br>"
            "    Recebemos do Sócio nº 007, Ana &amp; &lt;Filhos&gt;, a quantia de 5,00 € (Cinco euros) em "
            "Numerário, para pagamento dos documentos abaixo discriminados:</FONT></TD></TR>"
            "  </TBODY></TABLE><BR>"
            "<TABLE style=\"WIDTH: 580px\" border=1 cellSpacing=1 borderColor=#000080 cellPadding=5>"
            "  <TBODY>   <TR> ") +
        td.arg(QStringLiteral("80px"), QStringLiteral("Data")) +
        td.arg(QStringLiteral("200px"), QStringLiteral("Documento")) +
        td.arg(QStringLiteral("200px"), QStringLiteral("Nº Doc")) +
        td.arg(QStringLiteral("100px"), QStringLiteral("Valor")) + QStringLiteral("    </TR>  <TR> ") +
        tl.arg(QStringLiteral("80px"), QStringLiteral("center"), QStringLiteral("01-02-2026")) +
        tl.arg(QStringLiteral("200px"), QStringLiteral("left"), QStringLiteral("Quota &lt;Fev&gt;")) +
        tl.arg(QStringLiteral("200px"), QStringLiteral("left"), QStringLiteral("Q-12")) +
        tl.arg(QStringLiteral("100px"), QStringLiteral("right"), QStringLiteral("5,00 €")) +
        QStringLiteral("    </TR></TBODY></TABLE><p><br>Com os melhores cumprimentos,<br><br>A "
                       "direcção<br><br></p></BODY></HTML>");
    EXPECT_EQ(ReciboEmail::Mensagem(recibo(), d, QStringLiteral("/dados/LOGOMAIL.JPG")), esperado);
    // Without a logo the picture is left out, its cell kept.
    const QString semLogo = ReciboEmail::Mensagem(recibo(), d, {});
    EXPECT_FALSE(semLogo.contains(QStringLiteral("<img")));
    EXPECT_TRUE(semLogo.contains(QStringLiteral("<TD bgColor=#FFFFFF width=\"90\"></TD>")));
    // The EXPECT checks above don't leave the function when they fail, so the clock is released
    // even after a mismatch and later tests don't inherit the pinned day.
    Clock::unpin();
}

TEST(ReciboEmailTest, TheSentenceAlwaysSpellsTheAmount)
{
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    // Each case gives the tax number, the payment document and the stretch of sentence they should
    // produce. "0" and an empty tax number both drop the "Contribuinte" clause; a payment document
    // other than the receipt number 044/A2026 is added after the mode, as in "Numerário NºCH 55".
    struct Caso {
        const char* contribuinte;
        const char* docPag;
        const char* meio;
    } casos[] = {
        {"0", "044/A2026", ", a quantia de 5,00 € (Cinco euros) em Numerário, para"},
        {"", "044/A2026", ", a quantia de 5,00 € (Cinco euros) em Numerário, para"},
        {"123456789", "044/A2026",
         ", Contribuinte nº 123456789,  a quantia de 5,00 € (Cinco euros) em Numerário, para"},
        {"0", "CH 55", ", a quantia de 5,00 € (Cinco euros) em Numerário NºCH 55, para"},
    };
    for (const Caso& c : casos) {
        // A fresh copy for each case, so that nothing set for one case reaches the next. The plain
        // name keeps escaping out of this check.
        Recibo r = recibo();
        r.Nome = QStringLiteral("Ana");
        r.Contribuinte = QString::fromLatin1(c.contribuinte);
        r.NumDocPag = QString::fromLatin1(c.docPag);
        // The middle part is decoded as UTF-8 because it holds "á", "º" and "€"; the two input
        // fields are plain ASCII, for which Latin-1 is enough.
        EXPECT_EQ(ReciboEmail::Frase(r), QStringLiteral("    Recebemos do Sócio nº 007, Ana") +
                                             QString::fromUtf8(c.meio) +
                                             QStringLiteral(" pagamento dos documentos abaixo discriminados:"))
            << c.contribuinte << " " << c.docPag;
    }
    Clock::unpin();
}

TEST(ReciboEmailTest, TheAddressCheck)
{
    // Spaces around the address and capitals are tolerated. Inner spaces, a second address after a
    // comma or semicolon, a line break, a doubled @ and a domain without a dot are all refused.
    const struct {
        const char* endereco;
        bool aceite;
    } casos[] = {
        {"ana@exemplo.pt", true},      {"  Ana.Silva@Exemplo.PT ", true},    {"", false},
        {"ana@exemplo", false},        {"ana exemplo@x.pt", false},          {"ana@x.pt;rui@x.pt", false},
        {"ana@x.pt, rui@x.pt", false}, {"ana@x.pt\r\nBcc: rui@x.pt", false}, {"ana@@x.pt", false},
    };
    // The check returns a failure, so a result that tests false means the address was accepted;
    // the negation lines it up with the expected flag.
    for (const auto& c : casos)
        EXPECT_EQ(!ReciboEmail::ValidarEndereco(QString::fromLatin1(c.endereco)), c.aceite) << c.endereco;
    EXPECT_FALSE(ReciboEmail::ValidarEndereco(QString(89, u'a') + QStringLiteral("@exemplo.pt")));  // 100
    // "@exemplo.pt" has 11 characters, so 90 letters before it make 101, one above the longest
    // address accepted.
    EXPECT_TRUE(ReciboEmail::ValidarEndereco(QString(90, u'a') + QStringLiteral("@exemplo.pt")));
}

TEST(ReciboEmailTest, TheLogoIsMadeOnceFromLogoJpg)
{
    TempDataFolder folder;
    // With no logo in the folder the path comes back empty, and asking for it must not create a
    // file.
    EXPECT_EQ(ReciboEmail::CaminhoLogo(), QString());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("logomail.jpg"))));
    folder.writeBytes(QStringLiteral("Logo.JPG"), "primeiro");
    const QString caminho = ReciboEmail::CaminhoLogo();
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/LOGOMAIL.JPG"))) << caminho.toStdString();
    EXPECT_EQ(folder.bytes(QStringLiteral("LOGOMAIL.JPG")), "primeiro");  // the very name the message uses
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("logomail.jpg"))));
    // Once the copy exists it wins: a later change to Logo.JPG does not reach LOGOMAIL.JPG, so the
    // second call returns the same path and the old bytes.
    folder.writeBytes(QStringLiteral("Logo.JPG"), "segundo");
    EXPECT_EQ(ReciboEmail::CaminhoLogo(), caminho);
    EXPECT_EQ(folder.bytes(QStringLiteral("LOGOMAIL.JPG")), "primeiro");

    // A copy an older version left in lower case is used as it is, by its own name.
    TempDataFolder antiga;
    // This second folder has to be the one searched now, since the first still holds LOGOMAIL.JPG
    // and would give the upper-case name.
    antiga.writeBytes(QStringLiteral("logomail.jpg"), "antigo");
    EXPECT_EQ(QFileInfo(ReciboEmail::CaminhoLogo()).fileName(), QStringLiteral("logomail.jpg"));
}

// The member's second record cannot be written (a folder in its place): the
// address is not stored, and the refusal names the file and the reason.
TEST(ReciboEmailTest, AnAddressNotStoredNamesTheFile)
{
    TempDataFolder folder;
    // A folder bearing the record file's name makes the write fail. If it could not be created the
    // save might succeed, so the test stops here.
    ASSERT_TRUE(QDir(folder.path()).mkdir(FichaSocio2::fileName));
    const Failure f = ReciboEmail::GuardarEmail(1, QStringLiteral("ana@exemplo.pt"));
    EXPECT_TRUE(f.text.startsWith(QStringLiteral("Não foi possível gravar o E-mail na ficha do sócio.")))
        << f.text.toStdString();
    EXPECT_TRUE(f.text.contains(FichaSocio2::fileName, Qt::CaseInsensitive)) << f.text.toStdString();
}

// The window, with the settings pointing at a loopback server.
class ReciboEmailJanelaTest : public ::testing::Test {
protected:
    // The data files, mail settings, key store and password prompt are in place before the window
    // is loaded, and "Consultar" comes last because it fills the grid that abrir() searches. A
    // failed ASSERT here keeps the test body from running, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(LoopbackSmtp::certificate().ok);
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // Numbering goes on from 40, so Rui's payment, posted first, takes 041 and Ana's takes
        // 042, the number the panel is expected to show. Swapping the two payments would change
        // it.
        b.receiptNumbering(40, QStringLiteral("/A"), true);
        b.association(QStringLiteral("Clube & Amigos"), QStringLiteral("1000-001 Lisboa"));
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
        const int rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("12"));
        // This is the address the panel compares with the one typed: a different one raises the
        // question, while one that differs in capitals or outer spaces does not.
        b.email(ana, QStringLiteral("ana@antigo.pt"));
        b.payment(rui, QStringLiteral("10-01-2026"), {b.debit(rui, QStringLiteral("01-01-2026"), 7.5)});
        b.payment(ana, QStringLiteral("20-02-2026"), {b.debit(ana, QStringLiteral("01-02-2026"), 5)});
        b.write();
        // Written under the source name, not as LOGOMAIL.JPG, so that sending a receipt has to
        // make the copy itself.
        folder.writeBytes(QStringLiteral("Logo.JPG"), logo);
        // Lets the sender accept the loopback server's certificate; TearDown takes this setting
        // back.
        SmtpSender::setTestCaFile(LoopbackSmtp::caFile());
        // The in-memory store stands in for the user's own key store, so the tests neither read
        // nor change real passwords. It holds the password the loopback server accepts, so by
        // default nothing is asked.
        KeyStore::setInstance(&cofre);
        ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, QStringLiteral("s3gr3d0-Do-Teste")));
        // Replaces the password dialog. It counts how often it is called and returns whatever the
        // test has put in senhaPedida; an empty optional plays the user who gives up.
        SocNtRec::setPedidoSenha([this](QWidget*, const QString&) -> std::optional<QString> {
            ++pedidos;
            return senhaPedida;
        });
        definir(servidor);

        WindowRegistry& registry = WindowRegistry::instance();
        SocNtRec::Registar(registry);
        w = registry.load(QStringLiteral("SocNtRec"));
        ASSERT_TRUE(w);
        UserPath::click(UserPath::control(w, QStringLiteral("Consultar")));
    }

    void TearDown() override
    {
        // The windows go first, while the key store and the prompt, which captures this fixture,
        // still exist.
        WindowRegistry::instance().unloadAll();
        // Deletions put off with deleteLater wait for the event loop, so they are delivered here;
        // otherwise a window could outlive the fixture members it uses.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SocNtRec::setPedidoSenha({});
        KeyStore::setInstance(nullptr);
        SmtpSender::setTestCaFile({});
        // Drops every setting a test wrote, including the changed SSL value, so that the next one
        // starts from the defaults.
        QSettings().clear();
        Clock::unpin();
    }

    // Takes the server as a parameter so that a test can redirect the window to a second one. The
    // port is whatever the server is listening on, and ssl is kept as text, so a test can also
    // store something that is no number.
    static void definir(const LoopbackSmtp& s, const QString& ssl = QStringLiteral("0"))
    {
        QSettings q;
        q.setValue(QStringLiteral("socmail/server"), QStringLiteral("localhost"));
        q.setValue(QStringLiteral("socmail/porta"), QString::number(s.serverPort()));
        q.setValue(QStringLiteral("socmail/from"), QStringLiteral("recibos@colectividade.pt"));
        q.setValue(QStringLiteral("socmail/UserName"), QStringLiteral("recibos@colectividade.pt"));
        q.setValue(QStringLiteral("SSL/ssl"), ssl);
    }

    // Opens the panel on Ana's receipt and types `endereco` over the address.
    void abrir(const QString& endereco)
    {
        MSFlexGrid* g = UserPath::control<MSFlexGrid>(w, QStringLiteral("Grid1"));
        int linha = 0;
        // Row 0 holds the headings, so the search starts at 1 and a result of 0 means Ana's row
        // was not found.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 3) == u"Ana Silva")
                linha = r;
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may only be consequences of this one.
        ASSERT_GT(linha, 0);
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid itself.
        const QRect cell = g->visualRect(g->gridModel()->index(linha, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        UserPath::click(UserPath::button(w, QStringLiteral("Enviar por E-mail")));
        ASSERT_TRUE(UserPath::control(w, QStringLiteral("Frmail"))->isVisible());
        Txt* txt9 = UserPath::control<Txt>(w, QStringLiteral("Txt9"));
        // Typing adds to what the box already holds, so it is emptied first.
        txt9->writeTexto(QString());
        UserPath::type(txt9->box(), endereco);
    }

    // The same button serves two purposes: it reads "Enviar" until a receipt has gone out and
    // "Fechar" afterwards, so the caption tells which state the panel is in.
    QString enviarCaption() const { return UserPath::shown(UserPath::control(w, QStringLiteral("BtImg7"), 1)); }

    // Clicks "Enviar" and waits (bounded) for the outcome's message.
    void enviar()
    {
        // Messages already recorded are skipped, so an earlier success cannot be taken for the
        // outcome of this click.
        const qsizetype antes = messages.shown.size();
        UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 25000) {
            bool fim = false;
            // The question about a changed address has no icon, so it does not end the wait;
            // information, warning and critical messages do.
            for (qsizetype i = antes; i < messages.shown.size(); ++i)
                fim = fim || messages.shown[i].icon == QMessageBox::Information ||
                      messages.shown[i].icon == QMessageBox::Critical || messages.shown[i].icon == QMessageBox::Warning;
            if (fim)
                return;
            // qWait keeps processing events, so the window and the sending can go on between
            // checks; a plain sleep would hold them up.
            QTest::qWait(20);
        }
        ADD_FAILURE() << "no outcome within the bound";
    }

    // Reads the record back from the file instead of trusting the window. The field has a fixed
    // length, hence the trimming.
    QString emailNaFicha() const
    {
        return RecordFile(FichaSocio2::fileName, FichaSocio2::length).read<FichaSocio2>(ana).Email.trimmed();
    }

    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the builder and outlasts everything declared after it.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder messages;
    MemoryKeyStore cofre;
    LoopbackSmtp servidor;
    int ana = 0;
    int pedidos = 0;
    // Empty until a test sets it, so a prompt nobody expected gives no password instead of a
    // working one.
    std::optional<QString> senhaPedida;
    // The explicit length takes in the 4 leading bytes and the 8 letters. Repeated 30 times it
    // makes 360 bytes, enough to need several lines when encoded for mail.
    const QByteArray logo = QByteArray("\xFF\xD8\xFF\xE0logotipo", 12).repeated(30);
    WindowBase* w = nullptr;
};

const QString Pergunta = QStringLiteral("O E-mail indicado é diferente do\nexistente na ficha de sócio.\n\n"
                                        "Deseja substituir o E-mail da Ficha por este?");

TEST_F(ReciboEmailJanelaTest, YesStoresTheAddressAndTheReceiptArrivesWithItsLogo)
{
    // Typed with outer spaces and capitals; the box, the stored record and the recipient must all
    // end up with the trimmed lower-case form.
    abrir(QStringLiteral("  Ana.Nova@Exemplo.PT "));
    QStringList valores;
    for (int i = 0; i < 4; ++i)
        valores << UserPath::shown(UserPath::control(w, QStringLiteral("Nsoc"), i));
    EXPECT_EQ(valores, QStringList({"7", "Ana Silva", "042/A2026", "5,00 €"}));

    messages.answers = {QMessageBox::Yes};
    enviar();
    // The next checks index the first two messages, so the test has to stop if there are fewer.
    ASSERT_GE(messages.shown.size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.shown[0].text, Pergunta);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("E-mail enviado com sucesso!"));
    EXPECT_EQ(messages.shown[1].icon, QMessageBox::Information);
    EXPECT_EQ(enviarCaption(), QStringLiteral("Fechar"));
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("Txt9"))->Texto(), QStringLiteral("ana.nova@exemplo.pt"));
    EXPECT_EQ(emailNaFicha(), QStringLiteral("ana.nova@exemplo.pt"));

    ASSERT_EQ(servidor.messages.size(), 1);
    EXPECT_EQ(servidor.recipients, QStringList{QStringLiteral("<ana.nova@exemplo.pt>")});
    const QByteArray& m = servidor.messages.first();
    EXPECT_TRUE(m.contains("\r\nSubject: =?UTF-8?B?")) << m.left(400).toStdString();
    const QString html = ReceivedMail::html(m);
    // In the mail the picture refers to an embedded part by its content id, not to a path on the
    // sender's disk, which the member could not open.
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"cid:LOGOMAIL.JPG\" WIDTH=90>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Clube &amp; Amigos</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("a quantia de 5,00 &euro; (Cinco euros) em ")));
    // The sign must have become the &euro; entity everywhere, not just in the sentence checked
    // above.
    EXPECT_FALSE(html.contains(u'€'));
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML>")));
    EXPECT_EQ(ReceivedMail::related(m, "LOGOMAIL.JPG"), logo);
    EXPECT_EQ(folder.bytes(QStringLiteral("LOGOMAIL.JPG")), logo);

    // The bar was drawn in its colour, and hidden at the end.
    auto* pic1 = UserPath::control<ProgressPicture>(w, QStringLiteral("pic1"));
    EXPECT_FALSE(pic1->isVisible());
    // The last column of the picture has the bar's colour, so the bar had reached its full width
    // before it was hidden.
    EXPECT_EQ(pic1->image().pixelColor(pic1->image().width() - 1, 0), QColor(172, 255, 72));

    // No file of the data folder or of the user's settings holds the password.
    for (const QString& pasta : {folder.path(), qEnvironmentVariable("HOME")}) {
        // Hidden entries are included because user settings often live in folders whose names
        // start with a dot.
        QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // An unread file would give empty bytes and pass the checks below, so failing to open
            // one stops the test.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_FALSE(bytes.contains("s3gr3d0-Do-Teste")) << f.fileName().toStdString();
            // The Base64 form is searched too, since SMTP logins commonly carry the password that
            // way and a stored copy of the exchange would hold it.
            EXPECT_FALSE(bytes.contains(QByteArray("s3gr3d0-Do-Teste").toBase64())) << f.fileName().toStdString();
        }
    }

    // The button now reads "Fechar", so this click closes the panel and brings its caption back to
    // "Enviar".
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("Frmail"))->isVisible());
    EXPECT_EQ(enviarCaption(), QStringLiteral("Enviar"));
}

TEST_F(ReciboEmailJanelaTest, NoLeavesTheRecordAndAnAddressEqualButForCaseAsksNothing)
{
    // The whole file is kept for comparison, so a change to any member's record would show, not
    // just one to Ana's.
    const QByteArray antes = folder.bytes(FichaSocio2::fileName);
    abrir(QStringLiteral("rui@exemplo.pt"));
    messages.answers = {QMessageBox::No};
    enviar();
    EXPECT_EQ(messages.texts(), QStringList({Pergunta, QStringLiteral("E-mail enviado com sucesso!")}));
    EXPECT_EQ(folder.bytes(FichaSocio2::fileName), antes);
    EXPECT_EQ(servidor.recipients, QStringList{QStringLiteral("<rui@exemplo.pt>")});

    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));  // "Fechar"
    // Clears the first sending's messages so that the full list compared below belongs to the
    // second one alone.
    messages.shown.clear();
    abrir(QStringLiteral(" ANA@Antigo.PT  "));
    enviar();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!")});
    EXPECT_EQ(servidor.recipients.last(), QStringLiteral("<ana@antigo.pt>"));
    EXPECT_EQ(folder.bytes(FichaSocio2::fileName), antes);
}

TEST_F(ReciboEmailJanelaTest, ABadAddressIsNeitherSentNorStored)
{
    const QByteArray antes = folder.bytes(FichaSocio2::fileName);
    abrir(QStringLiteral("ana@exemplo.pt, rui@exemplo.pt"));
    enviar();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("O E-mail indicado não é válido.")));
    EXPECT_EQ(folder.bytes(FichaSocio2::fileName), antes);
    // No command at all reached the server, so the address was refused before any exchange
    // started.
    EXPECT_TRUE(servidor.commands.isEmpty());
    EXPECT_EQ(enviarCaption(), QStringLiteral("Enviar"));
}

// A block of zeros inside Ana's stored address: the window names her record
// in a real box, closed by Enter, asks nothing and writes nothing over it; the
// receipt still goes to the address typed.
TEST_F(ReciboEmailJanelaTest, ADamagedStoredAddressIsNamedAndNeitherComparedNorSavedOver)
{
    QByteArray danificado = folder.bytes(FichaSocio2::fileName);
    // Records count from 1, so Ana's starts at (ana - 1) times the record length; for record 1 the
    // zeros go to offsets 6 to 25. Twenty bytes replace twenty, which leaves the file length and
    // the other records as they were.
    danificado.replace(qsizetype(ana - 1) * FichaSocio2::length + 6, 20, QByteArray(20, '\0'));
    folder.writeBytes(FichaSocio2::fileName, danificado);
    abrir(QStringLiteral("ana.nova@exemplo.pt"));
    // From here on the messages appear as real boxes and their texts are collected in this object,
    // so enviar(), which watches the recorder, cannot be used for the wait.
    const RealMessageBoxes caixas;
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
    QElapsedTimer t;
    t.start();
    // Two boxes are due, the one naming the damaged record and the one reporting success. Any
    // question about the address would show up as an extra or misplaced text.
    while (caixas.texts.size() < 2 && t.elapsed() < 25000)
        QTest::qWait(20);
    ASSERT_EQ(caixas.texts.size(), 2) << caixas.texts.join(u'\n').toStdString();
    EXPECT_TRUE(caixas.texts[0].startsWith(
        QStringLiteral("O registo nº %1 do ficheiro \"socsave2.dbf\" está danificado: os seus textos têm zeros")
            .arg(ana)))
        << caixas.texts[0].toStdString();
    EXPECT_EQ(caixas.texts[1], QStringLiteral("E-mail enviado com sucesso!"));
    EXPECT_EQ(folder.bytes(FichaSocio2::fileName), danificado);
    EXPECT_EQ(servidor.recipients, QStringList{QStringLiteral("<ana.nova@exemplo.pt>")});
}

TEST_F(ReciboEmailJanelaTest, ARefusedLoginIsToldAndThePasswordAskedNextTime)
{
    // Replaces the password from SetUp with one the server refuses. The address typed equals the
    // stored one, so no question comes before the refusal.
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, QStringLiteral("antiga")));
    abrir(QStringLiteral("ana@antigo.pt"));
    enviar();
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Falhou porque:O servidor de e-mail recusou")));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Credenciais recusadas pelo servidor de teste")));
    EXPECT_EQ(enviarCaption(), QStringLiteral("Enviar"));
    EXPECT_TRUE(servidor.messages.isEmpty());
    // A refused password is removed from the store; that is what makes the next attempt ask for
    // one.
    EXPECT_FALSE(cofre.read(MailSettings::PasswordKey));

    // The user types it; once the server takes it, it is kept and not asked again.
    senhaPedida = QStringLiteral("s3gr3d0-Do-Teste");
    // The panel is still open with its button at "Enviar" after the failure, so the sending can be
    // repeated without calling abrir() again.
    enviar();
    // One request over two attempts: the first used the stored password without asking.
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("E-mail enviado com sucesso!"));
    EXPECT_EQ(cofre.read(MailSettings::PasswordKey), QStringLiteral("s3gr3d0-Do-Teste"));
}

TEST_F(ReciboEmailJanelaTest, WithoutAKeyStoreThePasswordIsAskedEachTime)
{
    // A store built with false plays a system that has no key store, so a password that worked
    // cannot be kept for the next sending.
    MemoryKeyStore nenhum(false);
    KeyStore::setInstance(&nenhum);
    senhaPedida = QStringLiteral("s3gr3d0-Do-Teste");
    abrir(QStringLiteral("ana@antigo.pt"));
    enviar();
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));  // "Fechar"
    abrir(QStringLiteral("ana@antigo.pt"));
    enviar();
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(servidor.messages.size(), 2);

    // Giving up the question sends nothing and says nothing.
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
    senhaPedida.reset();
    messages.shown.clear();
    abrir(QStringLiteral("ana@antigo.pt"));
    // Clicked directly because no message is expected: enviar() would wait out its 25 seconds and
    // report a failure.
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
    QTest::qWait(300);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(servidor.messages.size(), 2);
}

TEST_F(ReciboEmailJanelaTest, SslAboveZeroTakesImplicitTlsAndTheXhtmlTag)
{
    LoopbackSmtp tls({false, true});
    // The window is already loaded, so this passes only if the settings are read when sending and
    // not when the window opens.
    definir(tls, QStringLiteral("1"));
    abrir(QStringLiteral("ana@antigo.pt"));
    enviar();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!")});
    ASSERT_EQ(tls.messages.size(), 1);
    const QString html = ReceivedMail::html(tls.messages.first());
    EXPECT_TRUE(html.contains(
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-br\" lang=\"pt-br\"><HEAD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&euro;")));

    // Its failure is told by the text alone; so are settings left at their defaults.
    UserPath::click(UserPath::control(w, QStringLiteral("BtImg7"), 1));
    // Removes the mail settings but not SSL/ssl, which stays at "1"; the failure text therefore
    // comes without the "Falhou porque:" opening.
    QSettings().remove(QStringLiteral("socmail"));
    messages.shown.clear();
    abrir(QStringLiteral("ana@antigo.pt"));
    enviar();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("O endereço de envio \"Indique o e-mail de envio\"")))
        << messages.shown[0].text.toStdString();
    // A value that is no number counts as zero, so the "Falhou porque:" opening returns. With a
    // valid sender restored, the check gets past the sender and stops at the server, which still
    // has its default text.
    QSettings().setValue(QStringLiteral("SSL/ssl"), QStringLiteral("não"));
    QSettings().setValue(QStringLiteral("socmail/from"), QStringLiteral("recibos@colectividade.pt"));
    messages.shown.clear();
    enviar();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("Falhou porque:O servidor de e-mail \"Indique o servidor smtp\"")))
        << messages.shown[0].text.toStdString();
}

}  // namespace
