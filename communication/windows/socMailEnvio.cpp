// The sending of "Enviar E-mail aos Sócios" and its printed list.
//
// A sending goes row by row in the grid's order over the rows not yet
// "Enviado": each message is composed here (its keyword values, or the row's
// own letter), checked by the address rule, and handed to the SMTP sender,
// which talks to the server on its own thread. A row is "Enviado" only once
// the server accepted its data; any other outcome writes the reason in the
// row. "Abortar envio" stops after the message in progress. A failure of the
// connection itself (server not found, refused login, no TLS) would fail every
// row alike, so it ends the sending at once with its reason on the rows left.
// "Enviar" logs in anew for each message; "Envio em Massa" keeps one login
// for as many messages as its count box says (at most 100), then logs in
// anew, so a server that limits the messages of a session is obeyed and the
// rest are not slowed by a login each.
#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/ListaEmail.h"
#include "communication/model/MensagemEmail.h"
#include "communication/windows/socMail.h"
#include "core/dates/DataDiasFunc.h"
#include "core/effects/Sombras.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/VaCrv.h"
#include "platform/VbError.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpSender.h"
#include "platform/settings/KeyStore.h"
#include "platform/settings/MailSettings.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/OptionButton.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTextEdit>
#include <algorithm>

namespace socMailDialogos {
// Gives access to replaceable dialogs; escolherFonteLista asks its fonte member first and falls
// back to QFontDialog when that member is empty.
const socMail::Dialogos& dialogos();
}

namespace {

// The word is data as well as display: Enviar leaves out rows whose status equals it exactly, so a
// row holding other text is sent again.
const QString Enviado = QStringLiteral("Enviado");
// Bold and italic travel as text in properties of LbFonte. ImprimirLista compares with Verdadeiro,
// so a property not yet set counts as off.
const QString Verdadeiro = QStringLiteral("True"), Falso = QStringLiteral("False");
// Other columns are read by number: 2 is the address, 3 the code that looks up the row's values, 5
// the row's own letter.
constexpr int ColStatus = 4;

// Reads the state through the control's named member; a value that cannot become a bool counts as
// not pressed.
bool premida(const QWidget& janela, const char* nome)
{
    return Controlo<ControlBase>(janela, nome)->readMember(QStringLiteral("Pressed")).toBool();
}

// Fractions of a second are cut and hours do not roll over into days. For example 3725000 ms is
// 3725 s, shown as 01:02:05; the width of 2 is a minimum, so 100 hours shows three digits.
QString hms(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar(u'0'))
        .arg(s / 60 % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

// A failure no other row could escape: the server, the login, the secure link.
bool falhaDaLigacao(const QString& razao)
{
    // The decision rests on how the reason begins, so these two texts must stay equal to the
    // sender's wording. A reason that starts in another way counts as a connection failure and
    // ends the sending.
    return !razao.startsWith(QStringLiteral("O servidor de e-mail não aceitou a mensagem")) &&
           !razao.startsWith(QStringLiteral("O envio foi interrompido"));
}

}  // namespace

// Adds by hand the controls of the sending and list panels. FrOpcoes, PainelEnvio and EsperaLista
// must exist already, because they become the parents that own and delete the new widgets.
void socMail::construirEnvio()
{
    QWidget* opcoes = Controlo(*this, "FrOpcoes");
    const char* codificacoes[] = {"MIME", "UUEncode"};
    const char* dicas[] = {"Utilizar encriptação para  Mail & Anexos.", "Utilizar encriptação UU para anexos."};
    // Both buttons carry the same object name and are told apart by the Index property. They lie
    // side by side at 120 and 1620 twips, and the first starts checked.
    for (int i = 0; i < 2; ++i) {
        auto* o = new OptionButton(QString::fromLatin1(codificacoes[i]), opcoes);
        o->setObjectName(QStringLiteral("OpCodificacao"));
        o->setProperty("Index", i);
        o->setChecked(i == 0);
        o->setToolTip(QString::fromUtf8(dicas[i]));
        o->setGeometry(Twips::toPixels(120 + 1500.0 * i), Twips::toPixels(690), Twips::toPixels(1400),
                       Twips::toPixels(300));
    }
    Controlo(*this, "NomeRemetente")->setToolTip(QStringLiteral("Nome da pessoa que envia o email"));
    Controlo(*this, "EmailRemetente")->setToolTip(QStringLiteral("Email da pessoa que envia."));
    Controlo(*this, "Html")->setToolTip(QStringLiteral("Texto em  HTML / Text normal"));
    Controlo(*this, "Login")->setToolTip(QStringLiteral("Utilizar o Login no servidor"));
    Controlo(*this, "Autenticacao")->setToolTip(QStringLiteral("O meu servidor requer autenticação"));
    Controlo(*this, "Massa")
        ->setToolTip(QStringLiteral("Indique a quantidade de email's por autenticação a enviar. max 100.."));
    // The order of the items is part of the logic: enviarSeguinte casts the current index straight
    // to MensagemEmail::Prioridade, so a reordered list would send with another priority.
    auto* prioridade = Controlo<QComboBox>(*this, "Prioridade");
    prioridade->addItems({QStringLiteral("Normal"), QStringLiteral("Alta"), QStringLiteral("Baixa")});
    prioridade->setCurrentIndex(0);

    // The password: masked, from the key store, never written back; a word
    // shown in an empty box is only a hint.
    Controlo<ControlBase>(*this, "Password")->writeMember(QStringLiteral("PassChar"), QStringLiteral("*"));
    escrever(QStringLiteral("Password"), KeyStore::instance().read(MailSettings::PasswordKey).value_or(QString()));
    Controlo<TextBox>(*this, "Password")->box()->setPlaceholderText(QStringLiteral("password"));
    // Port 25 stands in when the settings hold no port yet.
    escrever(QStringLiteral("Porta"),
             QSettings().value(QStringLiteral("socmail/porta"), QStringLiteral("25")).toString());

    QWidget* painel = Controlo(*this, "PainelEnvio");
    // The list starts at 5820 twips and the bar at 6720, both below the 5745 that EnviarMensagens
    // gives the panel. They come into view when Enviar makes it 8145 high.
    m_estados = new QListWidget(painel);
    m_estados->setObjectName(QStringLiteral("Estados"));
    m_estados->setGeometry(Twips::toPixels(120), Twips::toPixels(5820), Twips::toPixels(6015), Twips::toPixels(840));
    m_barraEnvio = new ProgressPicture(painel);
    m_barraEnvio->setObjectName(QStringLiteral("BarraEnvio"));
    m_barraEnvio->setGeometry(Twips::toPixels(120), Twips::toPixels(6720), Twips::toPixels(6015), Twips::toPixels(270));
    m_barraLista = new ProgressPicture(Controlo(*this, "EsperaLista"));
    m_barraLista->setObjectName(QStringLiteral("BarraLista"));
    m_barraLista->setGeometry(Twips::toPixels(120), Twips::toPixels(330), Twips::toPixels(5280), Twips::toPixels(270));
}

void socMail::ligarEnvio()
{
    AoClicar(*this, "BtEnviarMensagens", this, [this] { EnviarMensagens(); });
    AoClicar(*this, "BtEnviar", this, [this] { Enviar(); });
    AoClicar(*this, "BtEnvioMassa", this, [this] { Enviar(true); });
    AoClicar(*this, "BtVoltarEnvio", this, [this] { painelEnvio(false); });
    // The click just leaves a mark. enviarSeguinte looks at it before taking the next row, and
    // both Enviar and terminarEnvio set it back to 0.
    AoClicar(*this, "BtAbortar", this,
             [this] { Controlo(*this, "BtAbortar")->setProperty("Tag", QStringLiteral("1")); });
    // The mass button follows the state of Massa, so it can be seen only while that option is
    // pressed.
    AoClicar(*this, "Massa", this, [this] { Controlo(*this, "BtEnvioMassa")->setVisible(premida(*this, "Massa")); });

    AoClicar(*this, "BtImprimirLista", this, [this] {
        const WaitCursor ampulheta;
        RestoreOnThrow repor;  // a printer list that fails gives the button back
        repor.disable(Controlo(*this, "BtImprimirLista"));
        mostrarPainel(QStringLiteral("PainelImprimir"));
        // The guard acts on an exception; on the normal path the button has to be enabled here.
        Controlo(*this, "BtImprimirLista")->setEnabled(true);
    });
    AoClicar(*this, "BtVerAntes", this, [this] {
        m_label5->setCaption(QStringLiteral("0"));
        ImprimirLista(false);
    });
    AoClicar(*this, "BtImprimirListaPainel", this, [this] {
        m_label5->setCaption(QStringLiteral("1"));
        ImprimirLista(true);
    });
    AoClicar(*this, "BtCancelarImprimir", this, [this] { esconderPainel(QStringLiteral("PainelImprimir")); });
    // Shared by the button and the printer's name. The name is read back from the current printer
    // after the dialog, whatever the user chose there.
    const auto alterar = [this] {
        ImpreCxTxt::ConfigurarImpressora(this);
        escrever(QStringLiteral("LbImpressora"), currentPrinter().printerName());
    };
    AoClicar(*this, "BtAlterarImpressora", this, alterar);
    AoClicar(*this, "LbImpressora", this, alterar);
    AoClicar(*this, "LbFonte", this, [this] { escolherFonteLista(); });
    AoClicar(*this, "LbTamanhoLista", this, [this] { escolherFonteLista(); });
}

// Checks that there is a text and a subject before opening the panel; when one is missing it
// returns the user to the composer instead.
void socMail::EnviarMensagens()
{
    // Enabling the buttons here cannot start a second sending, because Enviar returns at once
    // while emCurso is set.
    Controlo(*this, "BtEnvioMassa")->setEnabled(true);
    Controlo(*this, "BtEnviar")->setEnabled(true);
    // Enviar takes the body from this source box, so an empty one is filled from the editor first;
    // text already in it stays.
    if (m_fonteHtml->toPlainText().isEmpty())
        m_fonteHtml->setPlainText(htmlEditor());
    // Caption 1 means that each row brings its own letter in column 5, so an empty common text is
    // then accepted.
    if (m_fonteHtml->toPlainText().isEmpty() && m_pliq->caption() != u"1") {
        MsgBox::info(this, QStringLiteral("Ainda não escreveu a mensagem a enviar.\nEscreva primeiro o texto."));
        AbrirCompositor();
        return;
    }
    if (texto(QStringLiteral("txtSubject")).isEmpty()) {
        MsgBox::info(this, QStringLiteral("Ainda não escreveu o Assunto.\nEscreva primeiro o assunto."));
        AbrirCompositor();
        return;
    }
    painelEnvio(true);
    QWidget* p = Controlo(*this, "PainelEnvio");
    // Shortened to end above the status list. The height changed after painelEnvio had centred the
    // panel, so it is centred and its shadow drawn once more.
    p->resize(p->width(), Twips::toPixels(5745));
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
}

void socMail::painelEnvio(bool abrir)
{
    QWidget* p = Controlo(*this, "PainelEnvio");
    if (!abrir) {
        esconderPainel(QStringLiteral("PainelEnvio"));
        return;
    }
    // The top edge is held inside the window when the panel is the taller: with 500 pixels against
    // 543 the sum gives -21, and 0 is used.
    p->move((width() - p->width()) / 2, std::max(0, (height() - p->height()) / 2));
    p->show();
    p->raise();
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
}

// Every check comes before the state of the previous sending is touched, so a refusal changes
// nothing. After that it builds the queue, starts the first message and returns; the rest runs
// from the event loop.
void socMail::Enviar(bool massa)
{
    if (m_envio.emCurso)
        return;
    const QString de = texto(QStringLiteral("EmailRemetente")).trimmed();
    const QString servidor = texto(QStringLiteral("Servidor")).trimmed();
    const bool autenticar = premida(*this, "Autenticacao") || premida(*this, "Login");
    if (servidor.isEmpty()) {
        MsgBox::info(this, QStringLiteral("Indique o servidor SMTP."));
        return;
    }
    if (!MailMessage::validAddress(de)) {
        MsgBox::info(this, QStringLiteral("Indique um E-mail válido da pessoa que envia."));
        return;
    }
    // The user name is trimmed but the password is not, since a space may belong to it.
    if (autenticar &&
        (texto(QStringLiteral("Utilizador")).trimmed().isEmpty() || texto(QStringLiteral("Password")).isEmpty())) {
        MsgBox::info(this, QStringLiteral("Indique o utilizador e a password do servidor de e-mail."));
        return;
    }

    // The mass sending's count is refused, never taken as 1 or 100 unseen.
    int porSessao = 1;
    if (massa) {
        const QString quantidade = texto(QStringLiteral("Quantidade"));
        bool inteiro = false;
        porSessao = quantidade.trimmed().toInt(&inteiro);
        // Text that is not a whole number, such as 2.5 or an empty box, leaves inteiro false; 0
        // and negative numbers fail the lower limit.
        if (!inteiro || porSessao < 1 || porSessao > SmtpSender::MaxMessagesPerSession) {
            MsgBox::info(this, QStringLiteral("A quantidade indicada em \"Quant. p/1\" (%1) tem de ser um número "
                                              "inteiro de 1 a %2.")
                                   .arg(quantidade)
                                   .arg(SmtpSender::MaxMessagesPerSession));
            Controlo(*this, "Quantidade")->setFocus();
            return;
        }
    }

    // A new Envio drops the old queue, counts and clock together. The queue holds grid row
    // numbers, so rows must keep their places until the sending ends.
    m_envio = Envio{};
    // Row 0 is the heading.
    for (int r = 1; r < m_grelha->Rows(); ++r)
        if (m_grelha->TextMatrix(r, ColStatus) != Enviado)
            m_envio.linhas << r;
    m_envio.total = int(m_envio.linhas.size());
    // Body, subject and attachments are copied once, so editing them during a sending does not
    // alter the messages still to go. The server and the sender's boxes are read again for each
    // message.
    m_envio.corpo = m_fonteHtml->toPlainText();
    m_envio.assunto = texto(QStringLiteral("txtSubject"));
    m_envio.anexos = MailMessage::splitFiles(texto(QStringLiteral("txtAttach")));
    // Each row's own letter (payment requests) takes no keyword values.
    QList<double> codigos;
    if (m_pliq->caption() != u"1")
        for (const int r : std::as_const(m_envio.linhas))
            codigos << m_grelha->TextMatrix(r, 3).toDouble();
    m_envio.valores = std::make_shared<MensagemEmail::FonteValores>(m_envio.corpo, codigos);
    m_envio.porSessao = porSessao;
    // One sender serves every sending of this window, which owns it as its parent.
    if (!m_smtp)
        m_smtp = new SmtpSender(this);
    m_smtp->setMessagesPerSession(m_envio.porSessao);
    m_envio.tempo.start();
    m_envio.emCurso = true;
    // Clears an old mark, which would otherwise stop the sending before its first row.
    Controlo(*this, "BtAbortar")->setProperty("Tag", QStringLiteral("0"));
    for (const char* nome : {"BtEnviar", "BtEnvioMassa"})
        Controlo(*this, nome)->setEnabled(false);
    // The whole panel: status, progress and "Abortar envio".
    QWidget* p = Controlo(*this, "PainelEnvio");
    p->resize(p->width(), Twips::toPixels(8145));
    painelEnvio(true);
    m_estados->clear();
    progressoEnvio(0);
    // With no rows to send this ends at once as finished, which also gives the buttons back.
    enviarSeguinte();
}

// One step of the sending, always on the first row of the queue. A refused row is recorded and the
// next step queued; a good one goes to the SMTP sender, whose signals bring control back here.
// linhaEnviada must take the row out of the queue, or the same row would come round for ever.
void socMail::enviarSeguinte()
{
    if (Controlo(*this, "BtAbortar")->property("Tag").toString() == u"1") {
        terminarEnvio(QStringLiteral("Envio interrompido."));
        return;
    }
    if (m_envio.linhas.isEmpty()) {
        terminarEnvio(QStringLiteral("Envio terminado."));
        return;
    }
    // A message that cannot be made ends the sending, the buttons given back.
    RestoreOnThrow repor;
    // The guard covers this call alone; the server's answer arrives later through the signals
    // below.
    repor.onThrow([this] { terminarEnvio(QStringLiteral("Envio interrompido.")); });
    const int linha = m_envio.linhas.first();
    const QString para = m_grelha->TextMatrix(linha, 2).trimmed();
    estadoEnvio(QStringLiteral("A enviar para ") + para);
    if (!MailMessage::validAddress(para)) {
        linhaEnviada(linha, QStringLiteral("Endereço inválido: nada foi enviado."));
        // Queued instead of called directly, so that the window can repaint and the abort button
        // can be heard between rows, and a long run of bad addresses does not deepen the stack.
        QMetaObject::invokeMethod(
            this, [this] { enviarSeguinte(); }, Qt::QueuedConnection);
        return;
    }
    // Rows with their own letter skip this, since their values object was built without codes.
    // Otherwise a text returned here says why the row's balance cannot be stated.
    if (m_pliq->caption() != u"1")
        if (const QString semSaldo = m_envio.valores->SemSaldo(m_grelha->TextMatrix(linha, 3).toDouble());
            !semSaldo.isEmpty()) {
            linhaEnviada(linha, semSaldo + QStringLiteral(" Nada foi enviado."));
            QMetaObject::invokeMethod(
                this, [this] { enviarSeguinte(); }, Qt::QueuedConnection);
            return;
        }
    MensagemEmail::Opcoes o;
    o.de = texto(QStringLiteral("EmailRemetente")).trimmed();
    o.nome = texto(QStringLiteral("NomeRemetente"));
    o.html = premida(*this, "Html");
    o.recibo = premida(*this, "Recibo");
    o.prioridade = MensagemEmail::Prioridade(Controlo<QComboBox>(*this, "Prioridade")->currentIndex());
    const QString corpo =
        m_pliq->caption() == u"1"
            ? m_grelha->TextMatrix(linha, 5)
            : MensagemEmail::Personalizar(m_envio.corpo,
                                          m_envio.valores->Valores(m_grelha->TextMatrix(linha, 3).toDouble(),
                                                                   m_grelha->TextMatrix(linha, 0),
                                                                   m_grelha->TextMatrix(linha, 1), Clock::today()));
    const MailMessage::Composed m =
        MensagemEmail::Compor(o, para, m_envio.assunto, corpo, m_envio.anexos, Clock::now());
    // A message that reports a failure here costs its own row and the next one still gets its
    // turn; an exception would end the sending.
    if (m.failure) {
        linhaEnviada(linha, m.failure.text);
        QMetaObject::invokeMethod(
            this, [this] { enviarSeguinte(); }, Qt::QueuedConnection);
        return;
    }
    SmtpConnection c;
    c.server = texto(QStringLiteral("Servidor")).trimmed();
    c.port = texto(QStringLiteral("Porta")).trimmed();
    // Read from the settings for each message, not from a box in the panel.
    c.implicitTls = MailSettings::read().sslAcimaDeZero();
    if (premida(*this, "Autenticacao") || premida(*this, "Login")) {
        c.user = texto(QStringLiteral("Utilizador")).trimmed();
        c.password = texto(QStringLiteral("Password"));
    }
    c.from = o.de;
    c.totalTimeoutSec = 120;
    // Without this the handlers of earlier rows would still be connected, and one answer would
    // write into their rows and start several next steps.
    disconnect(m_smtp, nullptr, this, nullptr);  // the row of the message before
    // The row number is captured by value. It is recorded first, since enviarSeguinte takes
    // whatever row then heads the queue.
    connect(m_smtp, &SmtpSender::succeeded, this, [this, linha] {
        linhaEnviada(linha, Enviado);
        enviarSeguinte();
    });
    connect(m_smtp, &SmtpSender::failed, this, [this, linha](const QString& razao) {
        linhaEnviada(linha, razao);
        if (falhaDaLigacao(razao)) {
            for (const int r : std::as_const(m_envio.linhas))
                linhaEnviada(r, razao);
            terminarEnvio(razao);
            return;
        }
        enviarSeguinte();
    });
    m_smtp->start(c, para, m.bytes);
}

// Records the outcome of a row, whether sent, refused or failed, and refreshes the progress and
// the times.
void socMail::linhaEnviada(int linha, const QString& estado)
{
    m_envio.linhas.removeOne(linha);
    ++m_envio.feitas;
    m_grelha->setTextMatrix(linha, ColStatus, estado);
    m_estados->addItem(m_grelha->TextMatrix(linha, 2) + QStringLiteral(" - ") + estado);
    m_estados->scrollToBottom();
    // Whole percent, rounded down: 1 of 3 rows gives 33.
    progressoEnvio(m_envio.total > 0 ? std::min(100, m_envio.feitas * 100 / m_envio.total) : 100);
    const qint64 decorrido = m_envio.tempo.elapsed();
    const qint64 media = m_envio.feitas > 0 ? decorrido / m_envio.feitas : 0;
    escrever(QStringLiteral("TempoDecorrido"), hms(decorrido));
    escrever(QStringLiteral("MediaEmail"), hms(media));
    // The time left is the mean so far times the rows left. With 3 of 10 done in 12 s the mean is
    // 4 s and 7 rows remain, so 00:00:28 is shown.
    escrever(QStringLiteral("TempoRestante"), hms(media * std::max(0, m_envio.total - m_envio.feitas)));
}

// Common end for a finished, aborted or failed sending. Rows still queued after an abort keep
// their old status, so the next Enviar takes them up again.
void socMail::terminarEnvio(const QString& estado)
{
    if (m_smtp)
        m_smtp->closeSession();
    m_envio.emCurso = false;
    m_envio.linhas.clear();
    estadoEnvio(estado);
    for (const char* nome : {"BtEnviar", "BtEnvioMassa"})
        Controlo(*this, nome)->setEnabled(true);
    Controlo(*this, "BtAbortar")->setProperty("Tag", QStringLiteral("0"));
}

void socMail::estadoEnvio(const QString& t)
{
    escrever(QStringLiteral("LbEstado"), t);
    setWindowTitle(QStringLiteral("Enviar E-mail.:") + t);
}

// Expects a percentage from 0 to 100 and fills that share of the bar: an image 400 pixels wide has
// 100 of them coloured at 25.
void socMail::progressoEnvio(int n)
{
    escrever(QStringLiteral("LbProgresso"), QString::number(n) + QStringLiteral("% completo"));
    QImage& img = m_barraEnvio->image();
    img.fill(Qt::white);
    QPainter p(&img);
    // The number at the end is the same colour with its bytes in blue, green, red order, 0x48FFAC.
    p.fillRect(QRectF(0, 0, img.width() * n / 100.0, img.height()), QColor(0xAC, 0xFF, 0x48));  // 4784044
    p.end();
    m_barraEnvio->update();
    setWindowTitle(QStringLiteral("Enviar E-mail.:") + texto(QStringLiteral("LbEstado")));
}

// Lets the user pick the list's font, starting from the one shown. A cancelled dialog leaves f
// empty and the labels as they were.
void socMail::escolherFonteLista()
{
    QFont inicial(texto(QStringLiteral("LbFonte")));
    inicial.setPointSize(texto(QStringLiteral("LbTamanhoLista")).toInt());
    std::optional<QFont> f;
    if (socMailDialogos::dialogos().fonte)
        f = socMailDialogos::dialogos().fonte(this, inicial);
    else {
        bool ok = false;
        const QFont r = QFontDialog::getFont(&ok, inicial, this);
        if (ok)
            f = r;
    }
    if (!f)
        return;
    escrever(QStringLiteral("LbFonte"), f->family());
    escrever(QStringLiteral("LbTamanhoLista"), QString::number(f->pointSize()));
    // The labels show family and size but not the style, so bold and italic are kept as properties
    // for ImprimirLista.
    Controlo(*this, "LbFonte")->setProperty("Negrito", f->bold() ? Verdadeiro : Falso);
    Controlo(*this, "LbFonte")->setProperty("Italico", f->italic() ? Verdadeiro : Falso);
}

void socMail::ImprimirLista(bool impressora)
{
    // Refuses to start while another guarded run of this window is still going on.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor ampulheta;
    QWidget* espera = Controlo(*this, "EsperaLista");
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(espera);
    m_barraLista->Cls();
    QList<ListaEmail::Linha> linhas;
    // The rows are copied before composing starts, so the composer works on this list and not on
    // the grid.
    for (int r = 1; r < m_grelha->Rows(); ++r)
        linhas.append({m_grelha->TextMatrix(r, 0), m_grelha->TextMatrix(r, 1), m_grelha->TextMatrix(r, 2),
                       m_grelha->TextMatrix(r, 3), m_grelha->TextMatrix(r, 4)});
    ListaEmail::Opcoes o;
    o.fonte = texto(QStringLiteral("LbFonte"));
    o.tamanho = texto(QStringLiteral("LbTamanhoLista")).toDouble();
    o.negrito = Controlo(*this, "LbFonte")->property("Negrito").toString() == Verdadeiro;
    o.italico = Controlo(*this, "LbFonte")->property("Italico").toString() == Verdadeiro;
    o.cores = CoresListagem::Ler();
    // Turns null if the window is deleted while Imprimir runs; from then on neither its members
    // nor the wait panel may be touched.
    const QPointer<socMail> eu(this);
    qint16 segmentos = -1;
    const auto compor = [&](const QString& spool) {
        return ListaEmail::Compor(linhas, o, spool, [&](qsizetype i, qsizetype n, int pagina) {
            const auto s = qint16(i * 24 / std::max<qsizetype>(1, n));
            if (s != segmentos) {
                segmentos = s;
                BarraProgresso::DesenharBarra(*m_barraLista, s, 2, 5, 172, 0, 0);
                escrever(QStringLiteral("LbPaginaLista"),
                         QStringLiteral("A concluir a Página Nº") + QString::number(pagina));
            }
        });
    };
    ImpressaoSpool::Saida saida(!impressora, ListaEmail::TituloPrevisao);
    saida.falha = ImpressaoSpool::FalhaListagem;
    saida.antesDaMensagem = [espera] { espera->hide(); };
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(this, compor, saida);
    if (!eu || r.fim == ImpressaoSpool::Fim::NaoComposto)
        return;
    espera->hide();
    // After a preview the panel stays open, so the user can go on to print.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        esconderPainel(QStringLiteral("PainelImprimir"));
}
