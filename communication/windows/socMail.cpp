/*
 * Builds the e-mail window and keeps its recipient list, a grid whose row 0 is the header and
 * whose other rows are one recipient each. Rows come from the criteria query, a picked member, a
 * typed address, a text file or the payment-request opener, and the visible total is always the
 * row count less one. Other windows steer this one by changing hidden labels: the mode, the title
 * and the picked member's code each have a handler here. The constructor builds the controls, then
 * fills them, and only then connects signals. Input and file dialogs go through a replaceable set
 * shared by the whole program.
 */
#include "communication/windows/socMail.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/ConsultaEmail.h"
#include "communication/model/CorpoEmail.h"
#include "communication/model/CriteriosCircular.h"
#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimiteAntesDoTraco.h"
#include "communication/model/ListaEmail.h"
#include "communication/model/MensagemEmail.h"
#include "communication/model/PalavrasChave.h"
#include "communication/windows/GrelhaSocios.h"
#include "core/effects/Sombras.h"
#include "core/files/RecordFields.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/progress/SeeEspera.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FichaSocio.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/Pesq.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/grid/GridRules.h"
#include "platform/mail/SmtpSender.h"
#include "platform/text/ComposedText.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/ComposedEntry.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/OptionButton.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextEdit>

namespace socMailTabela {
// The controls' design, which construir hands to ConstruirControlos before anything is looked up
// by name.
QList<ControlDesenho> tabela();
}

namespace {

// One set for all windows of this class. A member left empty means the platform's dialog, so each
// use tests it before calling.
socMail::Dialogos g_dialogos;

// The grid's columns are the ones the query fills.
using enum ConsultaEmail::Coluna;
// The status that marks a row as sent. removerPorEstado compares it exactly, case included, so an
// imported row marked "enviado" counts as not sent.
const QString Enviado = QStringLiteral("Enviado");

}  // namespace

namespace socMailDialogos {
// Gives the class's other source files read access to the set, which the unnamed namespace keeps
// out of their reach.
const socMail::Dialogos& dialogos() { return g_dialogos; }
}  // namespace socMailDialogos

// Replaces the whole set: a dialog missing from the new one goes back to the platform's, even if
// the previous set supplied it.
void socMail::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

void socMail::Registar(WindowRegistry& registry)
{
    // A factory, not an instance: nothing is built until the registry calls it, and each call
    // makes a new window.
    registry.add(QStringLiteral("socMail"), [] { return new socMail; });
}

socMail::socMail(QWidget* parent)
    : WindowBase(QStringLiteral("socMail"), QStringLiteral("Enviar E-mail aos Sócios"), QSizeF(12000, 9000), parent)
{
    // The labels start at "0", which mudarModo and membroEscolhido both ignore, so a real mode or
    // code is always a change from the resting value.
    m_pliq = addHiddenLabel(QStringLiteral("PLiq"), QStringLiteral("0"));
    m_cdInt = addHiddenLabel(QStringLiteral("CDInt"), QStringLiteral("0"));
    m_label5 = addHiddenLabel(QStringLiteral("Label5"), QStringLiteral("0"));
    m_topo = addHiddenLabel(QStringLiteral("Topo"), QStringLiteral("Enviar E-mail aos Sócios"));
    BusyPointer::set();
    construir();
    // Runs after construir, since it writes into the controls made there, and before ligar, so
    // filling the window does not set off the handlers connected there.
    carregar();
    BusyPointer::clear();
    ligar();
    ligarCompositor();
    ligarEnvio();
}

// Defined here, where SmtpSender's header is included; the class's own header only declares that
// type.
socMail::~socMail() = default;

void socMail::construir()
{
    // Comes first because Controlo finds the frames below by name, and they exist only after this
    // call.
    ConstruirControlos(*this, socMailTabela::tabela());
    QWidget* lista = Controlo(*this, "FrLista");
    m_grelha = new MSFlexGrid(lista);
    m_grelha->setObjectName(QStringLiteral("Grid1"));
    m_grelha->setGeometry(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(11640), Twips::toPixels(3480));
    m_grelha->installEventFilter(this);

    QWidget* previsao = Controlo(*this, "FrPrevisao");
    m_previsao = new QTextBrowser(previsao);
    m_previsao->setObjectName(QStringLiteral("Web2"));
    // Links in the preview lead nowhere: a click on it, link or not, is meant to open the composer
    // through eventFilter.
    m_previsao->setOpenLinks(false);
    m_previsao->setOpenExternalLinks(false);
    m_previsao->setGeometry(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(11640), Twips::toPixels(2460));
    // A scrolling widget receives its mouse events on the viewport, so a filter on the browser
    // itself would miss the clicks.
    m_previsao->viewport()->installEventFilter(this);

    QWidget* consulta = Controlo(*this, "PainelConsulta");
    const char* opcoes[] = {"C/ E-mail", "S/ E-mail"};
    // Both buttons share one object name and differ by their "Index" property, which is how
    // Consultar asks for number 0. They sit at 1800 and 3600 twips, and "C/ E-mail" starts chosen.
    for (int i = 0; i < 2; ++i) {
        auto* o = new OptionButton(QString::fromUtf8(opcoes[i]), consulta);
        o->setObjectName(QStringLiteral("OpEmail"));
        o->setProperty("Index", i);
        o->setChecked(i == 0);
        o->setGeometry(Twips::toPixels(1800 + 1800.0 * i), Twips::toPixels(2640), Twips::toPixels(1700),
                       Twips::toPixels(300));
    }
    m_barraConsulta = new ProgressPicture(Controlo(*this, "EsperaConsulta"));
    m_barraConsulta->setObjectName(QStringLiteral("BarraConsulta"));
    m_barraConsulta->setGeometry(Twips::toPixels(240), Twips::toPixels(480), Twips::toPixels(5400),
                                 Twips::toPixels(330));

    construirCompositor();
    construirEnvio();

    // The list and the preview share the height gained; the panels stay centred.
    designLayout().addStep([this](int dx, int dy) {
        // Half the height gained goes to the list and half to the preview. With dy = 100 the grid
        // grows by 50, everything below it moves down by 50, and the preview grows by 50. Heights
        // and tops are worked out from the design values, not the current ones, so repeated
        // resizing does not add up.
        const int meio = dy / 2;
        m_grelha->resize(Twips::toPixels(11640) + dx, Twips::toPixels(3480) + meio);
        QWidget* frLista = Controlo(*this, "FrLista");
        frLista->resize(frLista->width(), Twips::toPixels(3600) + meio);
        QWidget* lbMensagem = Controlo(*this, "LbMensagem");
        lbMensagem->move(lbMensagem->x(), Twips::toPixels(5040) + meio);
        QWidget* frPrevisao = Controlo(*this, "FrPrevisao");
        frPrevisao->move(frPrevisao->x(), Twips::toPixels(5460) + meio);
        QWidget* frPrev = Controlo(*this, "FrPrevisao");
        frPrev->resize(frPrev->width(), Twips::toPixels(2580) + meio);
        m_previsao->resize(Twips::toPixels(11640) + dx, Twips::toPixels(2460) + meio);
        for (const char* nome : {"PainelConsulta", "EsperaConsulta", "PainelImprimir", "PainelEnvio", "PainelTabela"}) {
            QWidget* p = Controlo(*this, nome);
            p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
        }
        for (const char* nome : {"BtCriar", "BtEnviarMensagens", "Voltar"}) {
            QWidget* b = Controlo(*this, nome);
            // Only the top is set again. The left edge is kept as found, because mode "1" moves
            // two of these buttons sideways.
            b->move(b->x(), Twips::toPixels(5085) + meio);
        }
    });
    designLayout().setFirstPanel(Controlo(*this, "LbTitulo"));
}

void socMail::carregar()
{
    // Collectors: "00 - Secretaria" and every listed collector.
    const QStringList cobradores = FicheiroCobradores::Entradas();
    const QStringList categorias = CriteriosCircular::Categorias();
    // Index 0 is the lower limit and index 1 the upper, so starting on the first and last entries
    // makes the range cover the whole list. With an empty list the upper index becomes -1, which
    // selects nothing.
    for (int i = 0; i < 2; ++i) {
        auto* c = Controlo<QComboBox>(*this, "Cobrador", i);
        c->addItems(cobradores);
        c->setCurrentIndex(i == 0 ? 0 : c->count() - 1);
        auto* k = Controlo<QComboBox>(*this, "Categoria", i);
        k->addItems(categorias);
        k->setCurrentIndex(i == 0 ? 0 : k->count() - 1);
    }
    escrever(QStringLiteral("AoNumero"), Ultimosocio::UltimoSocio());

    // Nine columns, in the order the Coluna names are used. CODINT and Mensagem get width 0 below:
    // the user does not see them, but they carry the member's code for the photograph and the
    // letter of a payment request.
    m_grelha->setFormatString(
        QStringLiteral("^Nº Sócio|<Nome do Sócio|Endereço de E-mail|CODINT|Status|Mensagem|NºLinha|Servidor|Domínio"));
    // Widths in twips, one for each column of the format string. A column added there needs an
    // entry here and a higher loop limit.
    const double larguras[] = {1300, 5000, 5000, 0, 2000, 0, 1300, 1300, 1000};
    for (int c = 0; c < 9; ++c)
        m_grelha->setColWidth(c, larguras[c]);
    // Leaves the header alone; the same call empties the list everywhere else in the file.
    m_grelha->setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    escrever(QStringLiteral("LbImpressora"), currentPrinter().printerName());
    definirMensagem(CorpoEmail::Inicial());
}

void socMail::ligar()
{
    connect(m_pliq, &HiddenLabel::changed, this, [this](const QString& modo) { mudarModo(modo); });
    connect(m_topo, &HiddenLabel::changed, this, [this](const QString& titulo) {
        Controlo<ControlBase>(*this, "LbTitulo")->writeMember("Caption", titulo);
    });
    connect(m_cdInt, &HiddenLabel::changed, this, [this](const QString& c) { membroEscolhido(c); });
    AoClicar(*this, "Ajuda", this, [this] {
        const QString modo = m_pliq->caption();
        // The mode is read at the click, not when connecting, because the opener may set it after
        // the window is built.
        Ajudas::MostrarAjuda(modo == u"1"   ? QStringLiteral("ajuda\\pedliqmail.rtf")
                             : modo == u"3" ? QStringLiteral("ajuda\\socmail.rtf")
                                            : QStringLiteral("ajuda\\socmail.rtf"),
                             this);
    });
    AoClicar(*this, "Min", this, [this] { showMinimized(); });
    AoClicar(*this, "BtNovaLista", this, [this] { NovaLista(); });
    AoClicar(*this, "BtLimpar", this, [this] { LimparSeleccao(); });
    AoClicar(*this, "BtInserirSocio", this, [this] { abrirPesquisa(); });
    AoClicar(*this, "BtInserirEndereco", this, [this] { InserirEndereco(); });
    AoClicar(*this, "BtProcurar", this, [this] { ProcurarEndereco(); });
    AoClicar(*this, "BtImportar", this, [this] { Importar(); });
    AoClicar(*this, "BtExportar", this, [this] { Exportar(); });
    AoClicar(*this, "Voltar", this, [this] { Voltar(); });
    AoClicar(*this, "BtConsultar", this, [this] { Consultar(); });
    AoClicar(*this, "BtCancelarConsulta", this, [this] { CancelarConsulta(); });
    AoClicar(*this, "BtSeleccaoManual", this, [this] { abrirPesquisa(); });

    connect(m_grelha, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grelha, tecla, m_ultimaTecla, m_ultimaLinha);
    });
    connect(m_grelha, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
        // Row 0 is the header and must not be removed, hence both tests.
        if (tecla == KeyCodes::Delete && m_grelha->Rows() > 1 && m_grelha->Row() > 0) {
            // The key comes by reference; setting it to 0 marks it as dealt with.
            tecla = 0;
            GrelhaSocios::RemoverLinha(*m_grelha, m_grelha->Row());
            contar();
        } else if (tecla == KeyCodes::F1 + 10 || tecla == KeyCodes::F1 + 11) {  // F11, F12
            // F11 passes true and removes the rows already sent; F12 passes false and removes all
            // the others.
            removerPorEstado(tecla == KeyCodes::F1 + 10);
            tecla = 0;
        }
    });
    connect(m_grelha, &MSFlexGrid::Click, this, [this] {
        // A click on the header row sorts by the column under the mouse; clicks on the members'
        // rows do nothing here.
        if (m_grelha->MouseRow() == 0)
            ordenar(m_grelha->MouseCol());
    });
    // The photograph shows only while the left button is held down on a member's row.
    connect(m_grelha, &MSFlexGrid::MouseDown, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1 && m_grelha->MouseRow() > 0)
            fotografia(true);
    });
    // The row is not tested on release, because the mouse may have moved off the row where it was
    // pressed and the photograph must still go away.
    connect(m_grelha, &MSFlexGrid::MouseUp, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1)
            fotografia(false);
    });
}

void socMail::showEvent(QShowEvent* evento)
{
    WindowBase::showEvent(evento);
    m_mostrada = true;
}

// An index of -1 means a control that stands alone; 0 and up pick one from a group sharing the
// name, such as the two "Cobrador" boxes.
QString socMail::texto(const QString& nome, int indice) const { return TextoMostrado(Controlo(*this, nome, indice)); }

void socMail::escrever(const QString& nome, const QString& valor, int indice)
{
    EscreverMostrado(Controlo(*this, nome, indice), valor);
}

// Centres the panel each time it opens and draws the shadow last, once the panel has its final
// place. There is a single shadow label, so the panels are meant to be open one at a time.
void socMail::mostrarPainel(const QString& nome)
{
    QWidget* p = Controlo(*this, nome);
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    p->show();
    p->raise();
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
}

void socMail::esconderPainel(const QString& nome)
{
    Controlo(*this, nome)->hide();
    Controlo(*this, "Sombra")->hide();
}

std::optional<QString> socMail::perguntar(const QString& titulo, const QString& pedido, const QString& inicial)
{
    // What is typed is taken composed: an address typed as "e" and a mark is
    // the address with "é", which the member file can hold.
    if (g_dialogos.entrada) {
        const std::optional<QString> r = g_dialogos.entrada(this, titulo, pedido, inicial);
        // A cancelled box gives no value, while an accepted empty text gives an empty string.
        // Callers that treat both alike must test for both.
        return r ? std::optional<QString>(ComposedText::composed(*r)) : std::nullopt;
    }
    bool ok = false;
    const QString r = ComposedEntry::askText(this, titulo, pedido, inicial, &ok);
    return ok ? std::optional<QString>(r) : std::nullopt;
}

// Passed to ConsultaEmail as the way to ask for a member's address. It checks the answer against
// the width of the record's Email field and asks the user to confirm; a refusal there counts the
// same as a cancelled box.
std::optional<QString> socMail::corrigir(const QString& numero, const QString& nome, const QString& endereco)
{
    const std::optional<QString> r =
        perguntar(QStringLiteral("Correcção de email"), EnderecoEmail::PedidoCorreccao(numero, nome), endereco);
    if (r &&
        !ConfirmarGravacao(this, {TextoGravavel::Inteiro(QStringLiteral("E-mail do sócio Nº %1").arg(numero.trimmed()),
                                                         *r, Fields<&FichaSocio2::Email>::places()[0].width)}))
        return std::nullopt;
    return r;
}

// Mode "2" shows the window with the criteria panel open. Mode "1" rebuilds the layout for payment
// requests, where each row brings its own letter and the composing tools have no use. Other values
// leave the window as built.
void socMail::mudarModo(const QString& modo)
{
    if (modo == u"2") {
        show();
        mostrarPainel(QStringLiteral("PainelConsulta"));
        if (QWidget* b = Controlo(*this, "BtConsultar"))
            b->setFocus();
        return;
    }
    if (modo != u"1")
        return;
    esconderPainel(QStringLiteral("PainelConsulta"));
    for (const char* nome : {"Ferramentas", "AjudaCompositor", "LbPalavras", "LbCabecalho", "Modelo1", "Modelo2",
                             "LbAnexos", "txtAttach", "BtAnexar", "BtImprimirMensagem", "BtAbrirEmail", "BtGravarEmail",
                             "BtNovaLista", "BtImprimirLista", "BtInserirSocio", "BtImportar", "BtExportar"})
        Controlo(*this, nome)->hide();
    // There is one "Palavra" control for each keyword, so the loop follows the size of that list.
    for (int i = 0; i < CorpoEmail::PalavrasChave().size(); ++i)
        Controlo(*this, "Palavra", i)->hide();
    escrever(QStringLiteral("BtCriar"), QStringLiteral("Ver E-mail"));
    for (const char* nome : {"BtCriar", "BtEnviarMensagens"}) {
        QWidget* b = Controlo(*this, nome);
        // This move and the editor's added height below are relative to the current geometry, so
        // every pass through this branch adds to them. Mode "1" is to be set once per window.
        b->move(b->x() + Twips::toPixels(1440), b->y());
    }
    Controlo<ControlBase>(*this, "LbTitulo")
        ->writeMember(QStringLiteral("Caption"), QStringLiteral("Pedidos de Liquidação a enviar por E-mail"));
    Controlo<ControlBase>(*this, "LbCompositor")
        ->writeMember(QStringLiteral("Caption"), QStringLiteral("Visualizar pedido de liquidação a Enviar por E-mail"));
    for (const char* nome : {"LbAssunto", "txtSubject"}) {
        QWidget* w = Controlo(*this, nome);
        w->move(w->x(), Twips::toPixels(600));
    }
    QWidget* lbMensagem = Controlo(*this, "LbMensagemCompositor");
    lbMensagem->move(lbMensagem->x(), Twips::toPixels(960));
    // The top goes up to 960 twips and the height grows by 840, using the room left by the hidden
    // fields. An editor that started at 1800 keeps its bottom edge where it was.
    m_editor->setGeometry(m_editor->x(), Twips::toPixels(960), m_editor->width(),
                          m_editor->height() + Twips::toPixels(840));
    // The HTML source box takes the same place as the editor, so it must follow any change of the
    // editor's geometry.
    m_fonteHtml->setGeometry(m_editor->geometry());
}

// Adds one row and works out its server and domain from the address. It leaves the total alone, so
// that a caller adding many rows can call contar once at the end.
void socMail::acrescentarLinha(const QString& numSocio, const QString& nome, const QString& email,
                               const QString& codInt)
{
    // The old row count is the new row's index: with the header and three members Rows() is 4, and
    // the fourth member goes into row 4.
    const int r = m_grelha->Rows();
    m_grelha->setRows(r + 1);
    m_grelha->setTextMatrix(r, ColNumero, numSocio);
    m_grelha->setTextMatrix(r, ColNome, nome);
    m_grelha->setTextMatrix(r, ColEmail, email);
    m_grelha->setTextMatrix(r, ColCodInt, codInt);
    m_grelha->setTextMatrix(r, ColLinha, QString::number(r));
    m_grelha->setTextMatrix(r, ColServidor, EnderecoEmail::Servidor_mail(email));
    m_grelha->setTextMatrix(r, ColDominio, EnderecoEmail::Servidor_mail2(email));
}

void socMail::AcrescentarPedido(const QString& numSocio, const QString& nome, const QString& email,
                                const QString& codInt, const QString& carta)
{
    // Unlike acrescentarLinha, this fills the hidden letter column and leaves the line number,
    // server and domain empty.
    const int r = m_grelha->Rows();
    m_grelha->setRows(r + 1);
    m_grelha->setTextMatrix(r, ColNumero, numSocio);
    m_grelha->setTextMatrix(r, ColNome, nome);
    m_grelha->setTextMatrix(r, ColEmail, email);
    m_grelha->setTextMatrix(r, ColCodInt, codInt);
    m_grelha->setTextMatrix(r, ColMensagem, carta);
}

void socMail::contar() { escrever(QStringLiteral("Numtot"), QString::number(m_grelha->Rows() - 1)); }

void socMail::Consultar()
{
    // The query handles window events while it runs, so "Consultar" can be clicked again halfway;
    // the guard turns that second call away.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // Cleared only after the guard, so a second click that is turned away cannot undo a cancel
    // already asked for.
    m_parar = false;
    RestoreOnThrow repor;  // a query that fails half way gives the list back, and counts nothing
    repor.hide(m_grelha);
    repor.blank(Controlo(*this, "Numtot"));
    m_barraConsulta->Cls();
    const WaitCursor ampulheta;
    repor.show(Controlo(*this, "EsperaConsulta"));
    m_grelha->setRows(1);

    ConsultaEmail::Criterios c;
    // Text that is not a number, or an empty box, reads as 0.
    c.desdeNumero = texto(QStringLiteral("DoNumero")).toDouble();
    c.ateNumero = texto(QStringLiteral("AoNumero")).toDouble();
    c.categoriaDe = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Categoria", 0)->currentText());
    c.categoriaAte = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Categoria", 1)->currentText());
    c.cobradorDe = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Cobrador", 0)->currentText());
    c.cobradorAte = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Cobrador", 1)->currentText());
    c.comEmail = Controlo<QRadioButton>(*this, "OpEmail", 0)->isChecked();

    // Handling events inside the query may let the window be destroyed. The pointer then becomes
    // null, and it is tested before any member is touched again.
    QPointer<socMail> eu(this);
    // No real segment count is -1, so the first report always draws the bar.
    qint16 segmentos = -1;
    ConsultaEmail::Resultado r = ConsultaEmail::Consultar(
        c,
        [this](const QString& numero, const QString& nome, const QString& endereco) {
            return corrigir(numero, nome, endereco);
        },
        [&](qint64 lidos, qint64 total) {
            // The bar has 24 segments: 50 records read of 200 give 50 * 24 / 200 = 6. Multiplying
            // first matters, as 50 / 200 in whole numbers is 0. With no records at all the bar is
            // shown full, which also avoids dividing by zero.
            const auto s = qint16(total > 0 ? lidos * 24 / total : 24);
            if (s != segmentos) {
                segmentos = s;
                BarraProgresso::DesenharBarra(*m_barraConsulta, s, 2, 5, 172, 0, 0);
            }
            // Often enough for "Cancelar" to be honoured at once.
            if (lidos % 64 == 0)
                QCoreApplication::processEvents();
            // A false answer asks the query to stop: the window is gone, the user cancelled, or
            // the guard was told to end the loop.
            return eu && !m_parar && !guarda.stopRequested();
        });
    if (!eu)
        return;
    // The rows come built as the grid keeps them: it takes them whole.
    m_grelha->replaceRowsFrom(1, std::move(r.linhas));
    contar();
    // A cancelled query passes through here too, and the rows its result holds are shown like
    // those of a complete one.
    esconderPainel(QStringLiteral("PainelConsulta"));
    Controlo(*this, "EsperaConsulta")->hide();
    m_grelha->show();
    // Sending is possible only with at least one row below the header.
    Controlo(*this, "BtEnviar")->setEnabled(m_grelha->Rows() > 1);
    Controlo(*this, "Voltar")->setFocus();
    // Told last, when the list is back on screen and the total is right, since each box holds the
    // window until it is closed.
    for (const Failure& f : r.falhas)
        MsgBox::critical(this, f.text);
    if (!r.cortado.isEmpty())
        MsgBox::info(this, r.cortado);
}

// Stops nothing by itself: it raises the flag that the running query reads at its next progress
// report.
void socMail::CancelarConsulta()
{
    esconderPainel(QStringLiteral("PainelConsulta"));
    Controlo(*this, "Voltar")->setFocus();
    m_parar = true;
}

// The member chosen comes back as a change of CDInt, which runs membroEscolhido.
void socMail::abrirPesquisa() { Pesq::Abrir(objectName(), QStringLiteral("Indique o Sócio a Quem enviar E-mail")); }

void socMail::membroEscolhido(const QString& codigo)
{
    const double cod = codigo.toDouble();
    // Also ends the second call caused by setting the label back to "0" below, which is itself a
    // change.
    if (cod <= 0)
        return;
    Failure falha;
    const std::optional<ConsultaEmail::Linha> l = ConsultaEmail::Socio(
        cod,
        [this](const QString& numero, const QString& nome, const QString& endereco) {
            return corrigir(numero, nome, endereco);
        },
        falha);
    // Written with no decimals and no exponent: the default format keeps six digits and would turn
    // 1234567 into "1.23457e+06", which is no longer the member's code.
    if (l)
        acrescentarLinha(l->numSocio, l->nome, l->email, QString::number(l->codInt, 'f', 0));
    contar();
    // Back to "0", so the same member picked again is a change and is added again.
    m_cdInt->setCaption(QStringLiteral("0"));
    if (falha)
        MsgBox::critical(this, falha.text);
}

void socMail::InserirEndereco()
{
    const std::optional<QString> r =
        perguntar(QStringLiteral("Inserir email"), QStringLiteral("Indique o endereço de email"), {});
    if (!r || r->trimmed().isEmpty())
        return;
    // A typed address has no member behind it, so both the number and the code are "0". The
    // address is stored in lower case.
    acrescentarLinha(QStringLiteral("0"), QStringLiteral("Não definido"), r->toLower(), QStringLiteral("0"));
    const int linha = m_grelha->Rows() - 1;
    m_grelha->setTextMatrix(linha, ColServidor, EnderecoEmail::Servidor_mail(r->toLower()));
    m_grelha->setTextMatrix(linha, ColDominio, EnderecoEmail::Servidor_mail2(r->trimmed()));
}

void socMail::ProcurarEndereco()
{
    const std::optional<QString> r = perguntar(
        QStringLiteral("Procurar email"), QStringLiteral("Indique o endereço de email ou parte dele"), m_ultimaProcura);
    const QString procura = r.value_or(QString());
    // A cancelled box, an empty text and the text of the previous search, whatever its case, all
    // go straight to the closing message.
    if (!procura.trimmed().isEmpty() && procura.compare(m_ultimaProcura, Qt::CaseInsensitive) != 0) {
        QPointer<socMail> eu(this);
        for (int i = 1; i < m_grelha->Rows(); ++i) {
            if (!m_grelha->TextMatrix(i, ColEmail).contains(procura, Qt::CaseInsensitive))
                continue;
            m_grelha->setRow(i);
            m_grelha->setTopRow(i);
            m_grelha->setCol(ColEmail);
            m_grelha->setFocus();
            // Lets the grid paint the row just selected before the question box covers the window;
            // the window may close meanwhile, hence the test that follows.
            QCoreApplication::processEvents();
            if (!eu)
                return;
            // Only the address cell is emptied. The row stays in the list and the total does not
            // change.
            if (MsgBox::yesNo(this, QStringLiteral("Eliminar Email?")))
                m_grelha->setTextMatrix(i, ColEmail, QString());
            if (!MsgBox::yesNo(this, QStringLiteral("Continuar a pesquisa?")))
                break;
        }
        m_ultimaProcura = procura;
    }
    MsgBox::info(this, QStringLiteral("Pesquisa terminada."));
}

void socMail::ordenar(int coluna)
{
    if (m_grelha->Rows() <= 1 || coluna < 0)
        return;
    // The range runs from the clicked column to the last, so rows equal in the first are ordered
    // by the columns to its right.
    m_grelha->sortColumns(coluna, m_grelha->Cols() - 1, GridRules::SortGenericAscending);
    // The line numbers moved along with their rows, so they are written again to match the new
    // positions.
    for (int r = 1; r < m_grelha->Rows(); ++r)
        m_grelha->setTextMatrix(r, ColLinha, QString::number(r));
}

void socMail::removerPorEstado(bool enviados)
{
    const WaitCursor ampulheta;
    // Goes from the bottom up because removing a row moves the later ones up. Going down with rows
    // 2 and 3 both to be removed, row 3 would become row 2 and be skipped.
    for (int r = m_grelha->Rows() - 1; r >= 1; --r)
        if ((m_grelha->TextMatrix(r, ColStatus) == Enviado) == enviados)
            GrelhaSocios::RemoverLinha(*m_grelha, r);
    contar();
}

void socMail::fotografia(bool mostrar)
{
    if (mostrar)
        FotoDaLinha::Mostrar(m_grelha->TextMatrix(m_grelha->Row(), ColCodInt));
    else
        FotoDaLinha::Esconder();
}

void socMail::Exportar()
{
    const QString caminho =
        g_dialogos.gravar ? g_dialogos.gravar(this, QStringLiteral("Ficheiros de texto (*.txt)"), QStringLiteral("txt"))
                          : QFileDialog::getSaveFileName(this, {}, {}, QStringLiteral("Ficheiros de texto (*.txt)"));
    // Both kinds of dialog give an empty path when cancelled.
    if (caminho.trimmed().isEmpty())
        return;
    // The same rows are gathered twice: whole for the file, and the address alone, with its row
    // number, for the confirmation. A refusal there leaves the disk untouched.
    QList<ListaEmail::Linha> linhas;
    QList<TextoGravavel::Campo> campos;
    for (int r = 1; r < m_grelha->Rows(); ++r) {
        linhas.append({m_grelha->TextMatrix(r, ColNumero), m_grelha->TextMatrix(r, ColNome),
                       m_grelha->TextMatrix(r, ColEmail), m_grelha->TextMatrix(r, ColCodInt),
                       m_grelha->TextMatrix(r, ColStatus)});
        campos.append({QStringLiteral("E-mail da linha %1").arg(r), linhas.back().email});
    }
    if (!ConfirmarGravacao(this, campos))
        return;
    if (Failure f = saveWholeFile(caminho, ListaEmail::Exportar(linhas)); f)
        MsgBox::critical(this, f.text);
}

// Adds the file's rows after those already listed instead of replacing them.
void socMail::Importar()
{
    const QStringList escolhidos =
        g_dialogos.abrir
            ? g_dialogos.abrir(this, {}, QStringLiteral("Ficheiros de texto (*.txt)"), false)
            : QStringList{QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("Ficheiros de texto (*.txt)"))};
    // The platform's dialog gives an empty path when cancelled, which arrives as a list with one
    // empty entry, so testing for an empty list is not enough.
    if (escolhidos.isEmpty() || escolhidos.first().trimmed().isEmpty())
        return;
    const QString escolhido = escolhidos.first();
    const FileAccess::Content lido = FileAccess::read(escolhido, QFileInfo(escolhido).fileName());
    for (const ListaEmail::Linha& l : ListaEmail::Importar(lido.bytes)) {
        acrescentarLinha(l.numSocio, l.nome, l.email, l.codInt.isEmpty() ? QStringLiteral("0") : l.codInt);
        // Bringing the status back lets rows exported as sent still be recognised as sent after
        // being imported.
        m_grelha->setTextMatrix(m_grelha->Rows() - 1, ColStatus, l.status);
    }
    contar();
}

void socMail::NovaLista()
{
    // The old list goes at once, before the new criteria are confirmed; closing the panel without
    // a query does not bring it back.
    m_grelha->setRows(1);
    mostrarPainel(QStringLiteral("PainelConsulta"));
    Controlo(*this, "BtConsultar")->setFocus();
}

void socMail::LimparSeleccao()
{
    m_grelha->setRows(1);
    escrever(QStringLiteral("Numtot"), QStringLiteral("0"));
}

void socMail::Voltar()
{
    if (m_smtp)
        m_smtp->deleteLater();
    m_grelha->setRows(1);
    unload();
}

void socMail::ClearTextBoxesOnForm()
{
    for (const char* nome : {"txtSubject", "txtAttach", "Servidor", "NomeRemetente", "EmailRemetente", "Pop3", "Porta",
                             "Utilizador", "Password", "Quantidade"})
        escrever(QString::fromLatin1(nome), QString());
    m_fonteHtml->clear();
}

// Any mouse button released over the preview opens the composer. Returning true keeps the event
// from the browser; everything else goes on to the base window.
bool socMail::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_previsao->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        AbrirCompositor();
        return true;
    }
    return WindowBase::eventFilter(objecto, evento);
}

// F2 opens the send panel and F1 closes it. Both return early, so the base window does not see
// these keys.
void socMail::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F2) {
        painelEnvio(true);
        return;
    }
    if (evento->key() == Qt::Key_F1) {
        painelEnvio(false);
        return;
    }
    WindowBase::keyPressEvent(evento);
}
