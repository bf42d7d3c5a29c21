/*
 * Shows the pending documents of one member in a grid and prints a payment-request letter from
 * them. The controls are built from a table and found by name, and the constructor ties their
 * clicks and keys to the methods. A member arrives by number or as a CodInt written into
 * Apresenta; Label18 then holds his code, which both the query and the letter read. The query has
 * to run before printing for the letter to list documents, because compor reads its lines back
 * from Grid1. A change of Label8 is what starts the composition.
 */
#include "collection/windows/soc331.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/PushButton.h"
#include "accounts/model/ExtractoConta.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/LetterComposer.h"
#include "collection/windows/FRDef.h"
#include "core/files/RecordFile.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/Cobrador.h"
#include "core/records/CoresListagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/Pesq.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPrinter>
#include <cmath>

namespace {

using L = DesignLayout;
using namespace WindowParts;
namespace Doc = DocumentosPorLiquidar;

constexpr double Largura = 12000, Altura = 9000;
constexpr qint16 TeclaEnter = 13, TeclaF10 = 121;
const QString Fonte = QStringLiteral("Liberation Sans");

const QString NaoAtribuido = QStringLiteral("Nº de Sócio não atribuido.");
const QString IndiqueSocio = QStringLiteral("Indique o sócio...");
// Columns are separated by bars, and the leading sign aligns each one: < left, ^ centre, > right.
const QString Formato = QStringLiteral(">NºReg.|^Data|<Descrição|<NºDoc.|> Débito|>Crédito|>Saldo|data");
// One width for each column of Formato, in the same order; the final 0 keeps the last column out
// of sight. Form_Load indexes this up to Doc::Colunas, so a new column needs a width here too.
constexpr double Larguras[] = {700, 1000, 1900, 1500, 1200, 1200, 1200, 0};
constexpr double Zebra = 14545136;

// Panel sizes are named because their title bars are derived from them: Fr2L - 120 gives 7080,
// which leaves a margin of 60 on both sides.
constexpr double Fr2L = 7200, Fr2A = 4140, Frame3L = 6600, Frame3A = 4680;

// For panels that start hidden. The bag is taken by value, so the caller's own copy is not
// changed.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}
// The captions contain accented letters, so the bytes are decoded as UTF-8.
PropertyBag rotulo(const char* texto) { return Legenda(QString::fromUtf8(texto)); }
PropertyBag legendaBotao(const char* texto) { return Botao(QString::fromUtf8(texto)); }
// Each entry gives class, name, rectangle, properties, index, parent and the sides that follow a
// resize. Rectangles are relative to the parent. The names are the keys used by every lookup in
// this window, so a rename here must be repeated there. Index -1 marks a single control; Label9
// has index 0 and is looked up with it.
QList<ControlDesenho> tabela()
{
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image2", {0, 0, 12000, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LB1",
         {120, 120, 11760, 420},
         Painel(Escuro, QStringLiteral("Documentos por Liquidar de um Sócio"), Branco),
         -1,
         {},
         L::Width},
        {"Dunmar.LabelEscuro", "Fundo1", {120, 660, 11760, 7320}, Painel(Face), -1, {}, L::Width | L::Height},
        {"VB.Image", "Image1", {60, 60, 11640, 60}, decoracao, -1, "Fundo1", L::Width},
        {"VB.Label", "Label20", {120, 180, 1500, 300}, rotulo("Sócio Nº.......:"), -1, "Fundo1"},
        {"Dunmar.LabelEscuro", "Label24", {1680, 150, 1500, 330}, Mostrador(), -1, "Fundo1"},
        {"VB.Label", "Label21", {120, 540, 1500, 300}, rotulo("Nome............:"), -1, "Fundo1"},
        {"Dunmar.LabelEscuro", "Label25", {1680, 510, 6600, 330}, Mostrador(), -1, "Fundo1"},
        {"VB.Label", "Label22", {120, 900, 1500, 300}, rotulo("Morada.........:"), -1, "Fundo1"},
        {"Dunmar.LabelEscuro", "Label26", {1680, 870, 6600, 330}, Mostrador(), -1, "Fundo1"},
        {"VB.Label", "Label23", {120, 1260, 1500, 300}, rotulo("Localidade..:"), -1, "Fundo1"},
        {"Dunmar.LabelEscuro", "Label27", {1680, 1230, 6600, 330}, Mostrador(), -1, "Fundo1"},
        {"Dunmar.LabelEscuro", "Fr1", {120, 1680, 11520, 5520}, Painel(Face), -1, "Fundo1", L::Width | L::Height},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, 11400, 5400}, {}, -1, "Fr1", L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Barra1", {120, 8040, 11760, 600}, Painel(Face), -1, {}, L::Top | L::Width},
        {"Kestrin.BtImg", "Botao2", {5040, 75, 2160, 450}, legendaBotao("Imprimir"), -1, "Barra1", L::Left},
        {"Kestrin.BtImg", "Botao1", {7260, 75, 2160, 450}, legendaBotao("Outro Sócio"), -1, "Barra1", L::Left},
        {"Kestrin.BtImg", "Voltar", {9480, 75, 2160, 450}, legendaBotao("Voltar"), -1, "Barra1", L::Left},
        {"VB.Image", "Image3", {0, 8820, 12000, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Sb2", {0, 0, 100, 100}, Oculta(), -1, {}},
    };
    // The member panel, shown at load.
    t += {
        {"Dunmar.LabelEscuro", "Fr2", {2400, 1800, Fr2L, Fr2A}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "BMg1",
         {60, 60, Fr2L - 120, 390},
         Painel(Escuro, QStringLiteral("Consultar Documentos"), Branco),
         -1,
         "Fr2"},
        {"VB.Label",
         "Label1",
         {180, 480, Fr2L - 360, 420},
         rotulo("Indique o Nº de Sócio e digite enter ou escreva um nome para pesquisa."),
         -1,
         "Fr2"},
        {"VB.Label", "Label2", {180, 1020, 1800, 300}, rotulo("Nº Sócio..:"), -1, "Fr2"},
        {"Quilla.Txt", "Nsoc", {2040, 990, 1500, 330}, Caixa(false, 2), -1, "Fr2"},
        {"VB.Label", "Label3", {180, 1440, 1800, 300}, rotulo("Nome.......:"), -1, "Fr2"},
        {"Quilla.Txt", "Nome", {2040, 1410, 4980, 330}, Caixa(), -1, "Fr2"},
        {"VB.Label", "Label4", {180, 1860, 1800, 300}, rotulo("Desde...................:"), -1, "Fr2"},
        {"Quilla.Txt", "Desde", {2040, 1830, 1500, 330}, CaixaData(), -1, "Fr2"},
        {"VB.Label", "Label5", {3720, 1860, 480, 300}, rotulo("Até"), -1, "Fr2"},
        {"Quilla.Txt", "Ate", {4200, 1830, 1500, 330}, CaixaData(), -1, "Fr2"},
        {"VB.Label", "Label6", {180, 2280, 1800, 300}, rotulo("Da Descrição.....:"), -1, "Fr2"},
        {"VB.ComboBox", "Combo1", {2040, 2250, 4980, 330}, {}, -1, "Fr2"},
        {"VB.Label", "Label7", {180, 2700, 1800, 300}, rotulo("Até à Descrição.:"), -1, "Fr2"},
        {"VB.ComboBox", "Combo2", {2040, 2670, 4980, 330}, {}, -1, "Fr2"},
        {"Kestrin.BtImg", "BtImg1", {180, 3360, 2160, 450}, legendaBotao("Consultar"), -1, "Fr2"},
        {"Kestrin.BtImg", "BtImg3", {2520, 3360, 2160, 450}, legendaBotao("Lista de Sócios"), -1, "Fr2"},
        {"Kestrin.BtImg", "BtImg2", {4860, 3360, 2160, 450}, legendaBotao("Cancelar"), -1, "Fr2"},
    };
    // The print panel and its wait panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame3", {1560, 1800, Frame3L, Frame3A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lb3",
         {60, 60, Frame3L - 120, 390},
         Painel(Escuro, QStringLiteral("Imprimir documentos por Liquidar"), Branco),
         -1,
         "Frame3"},
        {"VB.Label", "Label10", {180, 570, 1080, 300}, rotulo("Impressora:"), -1, "Frame3"},
        {"Dunmar.LabelEscuro", "Impre", {1260, 540, 3780, 330}, Mostrador(), -1, "Frame3"},
        {"Kestrin.BtImg", "BtImg6", {5160, 510, 1260, 390}, legendaBotao("Alterar"), -1, "Frame3"},
        {"VB.Label", "Label11", {180, 1020, 1080, 300}, rotulo("Letra:"), -1, "Frame3"},
        {"Dunmar.LabelEscuro",
         "Letra",
         {1260, 990, 2700, 330},
         Painel(Branco, QStringLiteral("Arial"), 0, 0),
         -1,
         "Frame3"},
        {"Dunmar.LabelEscuro",
         "TLetra",
         {4020, 990, 600, 330},
         Painel(Branco, QStringLiteral("10"), 0, 2),
         -1,
         "Frame3"},
        {"Vindal.ChBx", "ChBx1", {4740, 975, 540, 360}, Marca(QStringLiteral("B"), false), -1, "Frame3"},
        {"Vindal.ChBx", "ChBx2", {5340, 975, 540, 360}, Marca(QStringLiteral("I"), false), -1, "Frame3"},
        {"Vindal.ChBx",
         "Check1",
         {180, 1470, 6240, 360},
         Marca(QStringLiteral("Aplicar informações do local de cobrança"), false),
         -1,
         "Frame3"},
        {"Vindal.ChBx",
         "Check2",
         {180, 1890, 6240, 360},
         Marca(QStringLiteral("Aplicar informações de pagamento por multibanco"), false),
         -1,
         "Frame3"},
        {"Vindal.ChBx",
         "Check3",
         {180, 2310, 6240, 360},
         Marca(QStringLiteral("Aplicar informações para transferência por multibanco"), false),
         -1,
         "Frame3"},
        {"Kestrin.BtImg", "Botao7", {180, 2850, 2000, 450}, legendaBotao("Ver Antes"), -1, "Frame3"},
        {"Kestrin.BtImg", "Botao8", {2300, 2850, 2000, 450}, legendaBotao("Imprimir"), -1, "Frame3"},
        {"Kestrin.BtImg", "Botao9", {4420, 2850, 2000, 450}, legendaBotao("Cancelar"), -1, "Frame3"},
        {"Kestrin.BtImg",
         "Botao12",
         {180, 3420, 6240, 450},
         legendaBotao("Definições do Pedido de Liquidação"),
         -1,
         "Frame3"},
        {"Dunmar.LabelEscuro", "InfB", {180, 3960, 6240, 600}, oculto(Painel(Face)), -1, "Frame3"},
        {"VB.Label", "Label9", {120, 30, 6000, 270}, rotulo(""), 0, "InfB"},
        {"VB.PictureBox", "Picture1", {120, 300, 6000, 270}, {}, -1, "InfB"},
    };
    // The constructor hands FRDef the same button set, so the two calls must stay in step.
    t += FRDef::Tabela(FRDef::BotoesSoc331(), {300, 300});
    return t;
}

}  // namespace

soc331::soc331(QWidget* parent)
    : WindowBase(QStringLiteral("soc331"), QStringLiteral("Documentos por Liquidar de um Sócio"),
                 QSizeF(Largura, Altura), parent),
      m_apresenta(addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"))),
      m_label18(addHiddenLabel(QStringLiteral("Label18"), QStringLiteral("0"))),
      m_scobra(addHiddenLabel(QStringLiteral("Scobra"), QStringLiteral("0"))),
      m_label8(addHiddenLabel(QStringLiteral("Label8"))),
      m_muda(addHiddenLabel(QStringLiteral("Muda"), QStringLiteral("0")))
{
    setFont(QFont(Fonte, 8));
    // Everything below looks controls up by name, so they must exist before this point is passed.
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_sb2 = Controlo<QLabel>(*this, QStringLiteral("Sb2"));
    m_fr2 = Controlo(*this, QStringLiteral("Fr2"));
    m_frame3 = Controlo(*this, QStringLiteral("Frame3"));
    m_infB = Controlo(*this, QStringLiteral("InfB"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    m_combo2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"));
    m_picture1 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture1"));
    m_frDef = new FRDef(*this, FRDef::BotoesSoc331(), *m_sb2, true);
    for (const char* nome : {"Fr2", "Frame3", "FRDef"})
        Centrar(*this, *Controlo(*this, QString::fromLatin1(nome)));
    // The member's captions and values keep to the middle of the widened window.
    QList<QPair<QWidget*, QPoint>> etiquetas;
    for (int i = 20; i <= 27; ++i)
        if (QWidget* c = Controlo(*this, QStringLiteral("Label%1").arg(i)))
            etiquetas.append({c, c->pos()});
    // The places are stored once and each resize is worked out from them, so repeated resizes do
    // not add up: with dx at 200 a label stands 100 to the right of its stored place. The list is
    // captured by value because it is local to the constructor.
    designLayout().addStep([etiquetas](int dx, int) {
        for (const auto& [c, lugar] : etiquetas)
            c->move(lugar.x() + dx / 2, lugar.y());
    });

    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"BtImg1", [this] { consultar(); }},
        {"BtImg2", [this] { EsconderPainel(*m_sb2, *m_fr2); }},
        {"BtImg3", [this] { listaSocios(); }},
        {"Voltar", [this] { unload(); }},
        {"Botao1", [this] { outro(); }},
        {"Botao2", [this] { abrirImpressao(); }},
        {"Botao7",
         [this] {
             // The target text is what compor tests: "0" asks for the preview, and "1" from the
             // print button sends the letter to the printer.
             imprimir(QStringLiteral("0"), QStringLiteral("A Preparar a Visualização do Documento.  Aguarde..."));
         }},
        {"Botao8",
         [this] { imprimir(QStringLiteral("1"), QStringLiteral("A Enviar dados à Impressora.  Aguarde...")); }},
        {"Botao9", [this] { EsconderPainel(*m_sb1, *m_frame3); }},
        {"Botao12",
         [this] {
             // The level is checked again on the click, since Form_Load set the button's
             // visibility only once.
             if (nivel9())
                 m_frDef->Abrir();
         }},
        {"BtImg6",
         [this] {
             // The name is read back afterwards, so the panel shows the current printer whether or
             // not it was changed.
             ImpreCxTxt::ConfigurarImpressora(this);
             escrever("Impre", currentPrinter().printerName());
         }},
        {"Letra", [this] { escolherFonte(); }},
        {"TLetra", [this] { escolherFonte(); }},
        {"Check2",
         [this] {
             // The warning opens the settings where the entity is filled in.
             if (m_frDef->AvisoMultibanco(Controlo<ChBx>(*this, QStringLiteral("Check2"))->Pressed()) && nivel9())
                 m_frDef->Abrir();
         }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(Controlo(*this, QString::fromLatin1(nome)), this, accao);

    // The key travels by reference, so the handler has to run inside the signal; the direct
    // connection guarantees that.
    const auto aoTeclar = [this](const char* nome, std::function<void(qint16&)> accao) {
        connect(caixa(nome), &TextBox::KeyPress, this, std::move(accao), Qt::DirectConnection);
    };
    aoTeclar("Nsoc", [this](qint16& t) {
        if (t == TeclaEnter)
            procurarNumero();
    });
    // Enter walks through the panel: from Desde to Ate, and from there to the Consultar button.
    aoTeclar("Desde", [this](qint16& t) {
        if (t == TeclaEnter)
            caixa("Ate")->setFocus();
    });
    aoTeclar("Ate", [this](qint16& t) {
        if (t == TeclaEnter)
            botao("BtImg1")->setFocus();
    });
    // KeyDown is used here because F10 produces no character and would not arrive as a KeyPress.
    connect(
        caixa("Nome"), &TextBox::KeyDown, this,
        [this](qint16& tecla, qint16&) {
            if (tecla == TeclaEnter || tecla == TeclaF10)
                PesquisarNome(*this);
        },
        Qt::DirectConnection);
    // The filter sits on the inner edit box, which is the widget that gets the focus events;
    // eventFilter compares against the same object.
    caixa("Nsoc")->box()->installEventFilter(this);
    // These two hidden labels act as entry points: writing a caption runs the handler. Writers put
    // a neutral value first, so that repeating the same value still counts as a change.
    connect(m_label8, &HiddenLabel::changed, this, [this] { compor(); });
    connect(m_apresenta, &HiddenLabel::changed, this, &soc331::receberApresentado);

    // Comes last because it shows the window and handles events, by which time the handlers, the
    // cached controls and FRDef must all be in place.
    Form_Load();
}

void soc331::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc331"), [] { return new soc331; });
}

// Entry point for other windows. Gives null when the registry returns no window of this type;
// otherwise the member is filled in and the query is left to the user.
soc331* soc331::Apresentar(double codInt)
{
    auto* w = qobject_cast<soc331*>(WindowRegistry::instance().load(QStringLiteral("soc331")));
    if (!w)
        return nullptr;
    w->show();
    w->raise();
    // Cleared first, so the same member handed in twice is shown again.
    w->m_apresenta->setCaption(QStringLiteral("0"));
    // Fixed notation with no decimals keeps the whole code: the default format would turn 1234567
    // into 1.23457e+06, and digits would be lost.
    w->m_apresenta->setCaption(QString::number(codInt, 'f', 0));
    return w;
}

PushButton* soc331::botao(const char* nome) const { return Controlo<PushButton>(*this, QString::fromLatin1(nome)); }

Txt* soc331::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }

// Reads Caption through the generic member access, so one helper serves different control classes.
// The lookup result is used directly, so the name must be one from the table.
QString soc331::legenda(const char* nome) const
{
    return Controlo<ControlBase>(*this, QString::fromLatin1(nome))->readMember(QStringLiteral("Caption")).toString();
}

void soc331::escrever(const char* nome, const QString& texto)
{
    Controlo<ControlBase>(*this, QString::fromLatin1(nome))->writeMember(QStringLiteral("Caption"), texto);
}

// False as well while there is no main window to ask.
bool soc331::nivel9() const
{
    const soc* principal = soc::instance();
    return principal && principal->Nivel()->caption() == u"9";
}

// Fills the panels with their starting values, then shows the window with the member panel open.
// The inner block limits the wait pointer to the loading.
void soc331::Form_Load()
{
    {
        const WaitCursor ampulheta;
        m_frDef->CarregarAssinatura();
        Failure danificado;
        // Damage found while reading is reported through danificado and passed on with the values,
        // so FRDef learns of both together.
        const DefinicoesPedidoLiq lidas = FicheiroPedidoLiq::LerCriando(&danificado);
        m_frDef->Carregar(lidas, danificado);
        botao("Botao12")->setVisible(nivel9());
        escrever("Impre", currentPrinter().printerName());
        const QDate hoje = Clock::today();
        // The period starts on 1 January three years back: any day in 2024 gives 01-01-2021.
        caixa("Desde")->writeTexto(QStringLiteral("01-01-%1").arg(hoje.year() - 3));
        caixa("Ate")->writeTexto(Regional::formatDate(hoje));
        caixa("Nsoc")->writeTexto(QStringLiteral("0"));
        // Matches the 0 just written, so leaving the untouched box starts no search.
        caixa("Nsoc")->setProperty("ultimoProcurado", QStringLiteral("0"));
        const QStringList descricoes = Doc::ListaDescricoes(Doc::Descricoes());
        m_combo1->addItems(descricoes);
        m_combo2->addItems(descricoes);
        // The first description here and the last in Combo2 make the starting range cover the
        // whole list. With an empty list both indexes are -1, which selects nothing.
        m_combo1->setCurrentIndex(descricoes.isEmpty() ? -1 : 0);
        m_combo2->setCurrentIndex(int(descricoes.size()) - 1);
        m_grid1->setFixedCols(0);
        // The format string sets up the columns, so it goes in before their widths and heading
        // styles.
        m_grid1->setFormatString(Formato);
        for (int c = 0; c < Doc::Colunas; ++c)
            m_grid1->setColWidth(c, Larguras[c]);
        m_grid1->setRows(1);
        m_grid1->setRow(0);
        // The cell properties act on the current cell, so the row is fixed at 0 and the column is
        // moved along. The loop stops before ColDia.
        for (int c = 0; c < Doc::ColDia; ++c) {
            m_grid1->setCol(c);
            m_grid1->setCellFontBold(true);
            m_grid1->setCellAlignment(4);
        }
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    }
    // The window is shown and its events handled first, so that the panel opens over a finished
    // layout and Nsoc can take the focus.
    show();
    QCoreApplication::processEvents();
    MostrarPainel(*m_sb2, *m_fr2, *this);
    caixa("Nsoc")->setFocus();
}

bool soc331::eventFilter(QObject* objecto, QEvent* evento)
{
    // Leaving the number box with a number not yet looked up looks it up; a
    // message box or a popup taking the focus is no leaving.
    if (evento->type() == QEvent::FocusOut && isVisible() && m_fr2->isVisible() && objecto == caixa("Nsoc")->box()) {
        const auto reason = static_cast<QFocusEvent*>(evento)->reason();
        // The number is compared with the member shown and with the last one searched, so neither
        // a found number nor a refused one is looked up again. The search is queued so the focus
        // change finishes before a message box can open.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            caixa("Nsoc")->Texto() != legenda("Label24") &&
            caixa("Nsoc")->Texto() != caixa("Nsoc")->property("ultimoProcurado").toString())
            QMetaObject::invokeMethod(
                this, [this] { procurarNumero(); }, Qt::QueuedConnection);
    }
    // The event is passed on in every case, so the box still handles its own loss of focus.
    return WindowBase::eventFilter(objecto, evento);
}

// Showing the same member again keeps his documents on screen; only a change of CodInt clears
// them.
void soc331::mostrarSocio(const FichaSocio& s)
{
    // Another member: the documents shown and his collector belong to the one before.
    if (m_label18->caption() != QString::number(s.CodInt, 'f', 0)) {
        // One row leaves just the headings.
        m_grid1->setRows(1);
        m_scobra->setCaption(QStringLiteral("0"));
    }
    MostrarSocio(*this, s);
    // Marks the number as already searched, so leaving the box does not look the member up a
    // second time.
    caixa("Nsoc")->setProperty("ultimoProcurado", s.NumSocio.trimmed());
}

void soc331::procurarNumero()
{
    const QString numero = caixa("Nsoc")->Texto();
    // Recorded before the search, so an unassigned number brings its message once and not again
    // when the box loses the focus.
    caixa("Nsoc")->setProperty("ultimoProcurado", numero);
    std::optional<FichaSocio> s;
    {
        // The block ends the wait pointer before a message box can appear.
        const WaitCursor ampulheta;
        s = ExtractoConta::SocioPorNumero(numero.trimmed());
    }
    if (!s) {
        MsgBox::info(this, NaoAtribuido);
        return;
    }
    mostrarSocio(*s);
    caixa("Desde")->setFocus();
}

void soc331::listaSocios()
{
    if (Pesq* pesq = Pesq::Abrir(objectName(), QStringLiteral("Indique o Sócio a Consultar Documentos")))
        pesq->Navegar();
}

void soc331::receberApresentado(const QString& codInt)
{
    const double c = codInt.toDouble();
    // Text that is not a number converts to 0, so it stops here together with the 0 that
    // Apresentar writes first.
    if (!(c > 0))
        return;
    const std::optional<FichaSocio> s = ExtractoConta::Socio(c);
    if (!s)
        return;
    mostrarSocio(*s);
    // The query waits for the user's "Consultar".
    if (!m_fr2->isVisible())
        MostrarPainel(*m_sb2, *m_fr2, *this);
    // With the member in place, the next step is the query button.
    botao("BtImg1")->setFocus();
}

// Fills Grid1 with the documents of the member in Label18, within the dates and descriptions
// chosen in the panel, and notes his collector in Scobra for the letter.
void soc331::consultar()
{
    const double codInt = m_label18->caption().toDouble();
    if (!(codInt > 0)) {
        MsgBox::info(this, IndiqueSocio);
        return;
    }
    // Filled by the query and shown only at the end, once the grid is visible again and the wait
    // pointer is gone.
    QString semSaldo;
    {
        const WaitCursor ampulheta;
        // Hidden while it is filled, so the rows are not painted one by one.
        m_grid1->hide();
        m_grid1->setRows(1);
        CodigoInterno = codInt;
        m_scobra->setCaption(QString::number(Doc::CobradorDoSocio(codInt), 'f', 0));
        // The description code is the first two characters of the entry: one starting with 07
        // gives 7. An empty combo, or a text with no number there, gives 0.
        const auto limite = [](const QComboBox* c) {
            return int(Regional::parseNumber(c->currentText().left(2)).value_or(0));
        };
        const std::vector<QStringList> linhas = Doc::Consultar(
            codInt, {caixa("Desde")->Texto(), caixa("Ate")->Texto(), limite(m_combo1), limite(m_combo2)}, &semSaldo);
        // One row more than the documents, for the headings; document i goes to row i + 1.
        m_grid1->setRows(int(linhas.size()) + 1);
        for (size_t i = 0; i < linhas.size(); ++i)
            m_grid1->gridModel()->setRowTexts(int(i) + 1, linhas[i]);
        if (m_grid1->Rows() > 1)
            TeclarMsFlexGrid::ZebrarLinhas(*m_grid1, Zebra);
        EsconderPainel(*m_sb2, *m_fr2);
    }
    botao("Voltar")->setFocus();
    m_grid1->show();
    if (!semSaldo.isEmpty())
        MsgBox::info(this, semSaldo);
}

// Only reopens the panel. The documents stay in the grid until another member is shown or a new
// query runs.
void soc331::outro()
{
    MostrarPainel(*m_sb2, *m_fr2, *this);
    caixa("Nsoc")->setFocus();
}

void soc331::abrirImpressao()
{
    // Frame3 goes with SB1 and Fr2 with Sb2; hiding a panel must name the same partner as showing
    // it.
    MostrarPainel(*m_sb1, *m_frame3, *this);
    botao("Botao7")->setFocus();
}

void soc331::imprimir(const QString& alvo, const QString& aviso)
{
    // Set before Label8 changes, because that change starts compor, which shows the panel holding
    // this notice.
    Controlo<QLabel>(*this, QStringLiteral("Label9"), 0)->setText(aviso);
    // The composition runs on the label's change: cleared first so every click runs it.
    m_label8->setCaption(QString());
    m_label8->setCaption(alvo);
}

// Opens the font choice with the panel's current settings, with 10 handed over as the size
// argument beside the caption. Cancelling leaves the panel as it was.
void soc331::escolherFonte()
{
    const std::optional<QFont> escolhida =
        EscolhaFonte::Escolher(this,
                               EscolhaFonte::DoPainel(legenda("Letra"), legenda("TLetra"), 10,
                                                      Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed(),
                                                      Controlo<ChBx>(*this, QStringLiteral("ChBx2"))->Pressed()),
                               QStringLiteral("COM1"));
    if (!escolhida)
        return;
    const QFont f = *escolhida;
    escrever("Letra", f.family());
    escrever("TLetra", EscolhaFonte::TextoTamanho(f.pointSizeF()));
    Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->writePressed(f.bold());
    Controlo<ChBx>(*this, QStringLiteral("ChBx2"))->writePressed(f.italic());
}

// Gathers the member, the grid lines and the options into plain values, then lets ImpressaoSpool
// call back for the letter. What happens to the panels afterwards depends on how that ended.
void soc331::compor()
{
    const QString alvo = m_label8->caption();
    // The empty caption that imprimir writes first also arrives here and must not start anything.
    if (alvo.isEmpty())
        return;
    if (!(m_label18->caption().toDouble() > 0)) {
        MsgBox::info(this, IndiqueSocio);
        return;
    }
    // Progress updates handle events, so another click could arrive while a letter is being
    // composed; it is turned away here.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor ampulheta;
    RestoreOnThrow repor;  // a letter that fails half way takes its wait panel away
    repor.show(m_infB);
    m_picture1->Cls();
    QCoreApplication::processEvents();

    LetterComposer::Socio socio{legenda("Label24"), legenda("Label25"), legenda("Label26"), legenda("Label27"),
                                m_scobra->caption().toDouble()};
    std::vector<QStringList> linhas;
    // The letter repeats what the grid shows, from ColData to ColSaldo. With only the heading row
    // the list stays empty.
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        QStringList l;
        for (int c = Doc::ColData; c <= Doc::ColSaldo; ++c)
            l << m_grid1->TextMatrix(r, c);
        linhas.push_back(l);
    }
    LetterComposer::Opcoes o;
    o.janela = LetterComposer::Janela::UmSocio;
    o.localCobranca = Controlo<ChBx>(*this, QStringLiteral("Check1"))->Pressed();
    o.multibanco = Controlo<ChBx>(*this, QStringLiteral("Check2"))->Pressed();
    o.transferencia = Controlo<ChBx>(*this, QStringLiteral("Check3"))->Pressed();
    o.fonte = legenda("Letra");
    // The letter takes a whole size: 10.4 becomes 10 and 10.5 becomes 11. A caption that is not a
    // number gives 10.
    o.tamanho = qint16(std::lround(Regional::parseNumber(legenda("TLetra")).value_or(10)));
    o.negrito = Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed();
    o.italico = Controlo<ChBx>(*this, QStringLiteral("ChBx2"))->Pressed();
    o.hoje = Clock::today();
    o.assinatura = m_frDef->tamanhoAssinatura();
    // The collector's code is his record number; without one the letter gets an empty record and
    // the file is not read.
    const Cobrador cobrador =
        socio.cobrador > 0 ? RecordFile(Cobrador::fileName, Cobrador::length).read<Cobrador>(qint64(socio.cobrador))
                           : Cobrador{};
    // No real segment count is -1, so the first call draws even at zero.
    int desenhados = -1;
    const LetterComposer::Progresso progresso = [&](int linha, int total) {
        const int segmentos = 26 * linha / std::max(total, 1);
        if (segmentos == desenhados)
            return;
        desenhados = segmentos;
        BarraProgresso::DesenharBarra(m_picture1->image(), qint16(segmentos), 2, 3, 172, 0, 0);
        m_picture1->update();
        QCoreApplication::processEvents();
    };
    ImpressaoSpool::Saida saida(alvo == u"0", QStringLiteral("Imprimir Pedido de Liquidação"));
    saida.falha = QStringLiteral("Não foi possível preparar o pedido de liquidação.\n");
    saida.antesDaMensagem = [this] { m_infB->hide(); };
    QString recusa;
    // The callback writes the letter to the spool it is given and returns Compor's count; a
    // refusal returns 0 and leaves its reason in recusa.
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // A letter asking a wrong amount is no letter: nothing of it is shown or printed.
            recusa = LetterComposer::Recusa(m_label18->caption().toDouble(), socio.numero);
            if (!recusa.isEmpty())
                return 0;
            return int(LetterComposer::Compor(spool, 1, m_frDef->Valores(), socio, linhas, o, CoresListagem::Ler(),
                                              cobrador, progresso));
        },
        saida);
    // Tested before the result, since a refusal has its own message. The wait panel goes first so
    // it does not stay behind the box.
    if (!recusa.isEmpty()) {
        m_infB->hide();
        MsgBox::exclamation(this, recusa);
        return;
    }
    if (r.fim == ImpressaoSpool::Fim::NaoComposto)
        return;
    // After printing the panel closes; after a preview it stays open, so the letter can still be
    // printed from it.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        EsconderPainel(*m_sb1, *m_frame3);
    m_infB->hide();
}
