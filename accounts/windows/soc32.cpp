/*
 * Shows a member's account statement between two dates, and corrects, annuls, marks as unpaid or
 * prints what it lists. The constructor builds the controls from one table, wires them and ends in
 * Form_Load, which opens the member panel. Once a member is on the window, consultar() takes the
 * code from Label18 and fills grid and totals. Corrections start from the grid's current row, wait
 * in Fr5 with their mode in Label33, and end by rebuilding the statement. Printing goes through
 * the caption of LAB12, whose change runs compor() over the rows in the grid.
 */
#include "accounts/windows/soc32.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/PushButton.h"
#include "accounts/model/CorreccaoMovimento.h"
#include "accounts/model/ImpressaoExtracto.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/Saldos.h"
#include "core/server/Serv.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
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

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <functional>

namespace {

using L = DesignLayout;
using namespace WindowParts;
using namespace ExtractoConta;

constexpr double Largura = 12000, Altura = 9000;
// Enter and Esc are tested as characters in KeyPress; the function keys give no character, so F10
// and F12 are tested in KeyDown, where Enter has the same 13.
constexpr qint16 TeclaEnter = 13, TeclaEsc = 27, TeclaF10 = 121, TeclaF12 = 123;
const QString Fonte = QStringLiteral("Liberation Sans");

const QString NaoAtribuido = QStringLiteral("Nº de Sócio não atribuido.");
const QString SemSocio = QStringLiteral("Ainda não indicou o sócio.");
const QString MarcarPorPagar = QStringLiteral("Marcar este documento como não pago?");

// One part per column, split by "|"; the sign in front aligns it: "<" left, "^" centre, ">" right.
// The last four columns get width 0 below: they carry values of the row that the user does not
// see.
const QString Formato =
    QStringLiteral(">NºReg|^Data|<Descrição do Mov.|<Nº Doc.|> Débito|>Crédito|>Saldo|Data|Reg|doc|Pago");
// Widths in twips, in the order of the columns of Formato. Form_Load reads Colunas of them, so a
// column added there needs its entry here and in Formato.
constexpr double Larguras[] = {700, 1000, 1700, 1400, 1050, 1050, 1050, 0, 0, 0, 0};

// Panels' sizes in twips.
constexpr double Fr1L = 7200, Fr1A = 3540, Fr5L = 6600, Fr5A = 3720, Frame2L = 6600, Frame2A = 3360,
                 OpcL = 9000, OpcA = 5100;

// The bag comes by value, so the caller's own is not changed. Panels made this way stay out of
// sight until mostrar() is called for them.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

PropertyBag rotulo(const char* texto) { return Legenda(QString::fromUtf8(texto)); }
PropertyBag legendaBotao(const char* texto) { return Botao(QString::fromUtf8(texto)); }

// Lists the controls for ConstruirControlos: class, name, place in twips, properties, container
// and resizing flags. The place is measured inside the container. The rest of the code finds
// controls by these names, so renaming one here means changing the lookups too.
QList<ControlDesenho> tabela()
{
    const PropertyBag decoracao = Faixa();
    const int mover = L::Left;
    // A container comes before the controls that name it, as FramePara does before Label12 and
    // after Frame2. Keep that order when adding entries.
    QList<ControlDesenho> t = {
        {"VB.Image", "Image2", {0, 0, 12000, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "Mg1",
         {120, 120, 11760, 420},
         Painel(Escuro, "Extracto de Conta de um Sócio", Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg4", {10560, 165, 1200, 330}, legendaBotao("Ajuda"), -1, {}, mover},
        // The statement.
        {"Dunmar.LabelEscuro", "Lb1", {120, 660, 11760, 7380}, Painel(Face), -1, {}, L::Width | L::Height},
        {"VB.Label", "Label20", {120, 150, 1500, 300}, rotulo("Sócio Nº.......:"), -1, "Lb1"},
        {"Dunmar.LabelEscuro", "Label24", {1680, 120, 1500, 330}, Mostrador(), -1, "Lb1"},
        {"VB.Label", "Label21", {120, 510, 1500, 300}, rotulo("Nome............:"), -1, "Lb1"},
        {"Dunmar.LabelEscuro", "Label25", {1680, 480, 6600, 330}, Mostrador(), -1, "Lb1", L::Width},
        {"VB.Label", "Label22", {120, 870, 1500, 300}, rotulo("Morada.........:"), -1, "Lb1"},
        {"Dunmar.LabelEscuro", "Label26", {1680, 840, 6600, 330}, Mostrador(), -1, "Lb1", L::Width},
        {"VB.Label", "Label23", {120, 1230, 1500, 300}, rotulo("Localidade..:"), -1, "Lb1"},
        {"Dunmar.LabelEscuro", "Label27", {1680, 1200, 6600, 330}, Mostrador(), -1, "Lb1", L::Width},
        {"VB.Image", "Image1", {10200, 90, 1380, 1500}, {{"Stretch", true}}, -1, "Lb1", mover},
        {"VB.Label", "Label28", {120, 6630, 1500, 300}, rotulo("Total dos Débitos"), -1, "Lb1", L::Top},
        {"Dunmar.LabelEscuro", "DebitoT", {1560, 6600, 1440, 330}, Mostrador(1), -1, "Lb1", L::Top},
        {"VB.Label", "Label29", {3120, 6630, 1560, 300}, rotulo("Total dos Créditos"), -1, "Lb1", L::Top},
        {"Dunmar.LabelEscuro", "CreditoT", {4680, 6600, 1440, 330}, Mostrador(1), -1, "Lb1", L::Top},
        {"VB.Label", "Label30", {6240, 6630, 960, 300}, rotulo("Saldo C/c"), -1, "Lb1", L::Top},
        {"Dunmar.LabelEscuro", "Saldos", {7200, 6600, 1440, 330}, Mostrador(1), -1, "Lb1", L::Top},
        {"Kestrin.BtImg",
         "BtImg11",
         {8820, 6570, 1380, 390},
         legendaBotao(" Sócio  Anterior"),
         -1,
         "Lb1",
         L::Top | mover},
        {"Kestrin.BtImg",
         "BtImg10",
         {10260, 6570, 1380, 390},
         legendaBotao("Sócio Seguinte"),
         -1,
         "Lb1",
         L::Top | mover},
        // The button bar.
        {"Dunmar.LabelEscuro", "FrB", {120, 8100, 11760, 600}, Painel(Face), -1, {}, L::Top | L::Width},
        {"Kestrin.BtImg", "Botao1", {240, 75, 2160, 450}, legendaBotao("Imprimir"), -1, "FrB"},
        {"Kestrin.BtImg", "Outro", {2520, 75, 2160, 450}, legendaBotao("Outro Sócio"), -1, "FrB"},
        {"Kestrin.BtImg", "BtImg6", {4800, 75, 2160, 450}, legendaBotao("Alterar Registo"), -1, "FrB"},
        {"Kestrin.BtImg", "BtImg5", {7080, 75, 2160, 450}, legendaBotao("Anular  Registo"), -1, "FrB"},
        {"Kestrin.BtImg", "Voltar", {9360, 75, 2160, 450}, legendaBotao("Voltar"), -1, "FrB"},
        {"VB.Image", "Image3", {0, 8880, 12000, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Sb2", {0, 0, 100, 100}, Oculta(), -1, {}},
    };
    // The member panel.
    t += {
        {"Dunmar.LabelEscuro", "fr1", {2400, 1800, Fr1L, Fr1A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "BMg1",
         {60, 60, Fr1L - 120, 390},
         Painel(Escuro, "Consultar Extracto de Conta", Branco),
         -1,
         "fr1"},
        {"VB.Label",
         "Label1",
         {180, 540, Fr1L - 360, 480},
         rotulo("Indique o Nº de Sócio e digite enter ou escreva um nome para pesquisa."),
         -1,
         "fr1"},
        {"VB.Label", "Label2", {180, 1110, 1200, 300}, rotulo("Nº Sócio..:"), -1, "fr1"},
        {"Quilla.Txt", "Nsoc", {1380, 1080, 1500, 330}, Caixa(false, 2), -1, "fr1"},
        {"VB.Label", "Label3", {180, 1530, 1200, 300}, rotulo("Nome.......:"), -1, "fr1"},
        {"Quilla.Txt", "Nome", {1380, 1500, 5580, 330}, Caixa(), -1, "fr1"},
        {"VB.Label", "Label4", {180, 1950, 1200, 300}, rotulo("Desde.....:"), -1, "fr1"},
        {"Quilla.Txt", "Desde", {1380, 1920, 1500, 330}, CaixaData(), -1, "fr1"},
        {"VB.Label", "Label5", {3060, 1950, 480, 300}, rotulo("Até"), -1, "fr1"},
        {"Quilla.Txt", "Ate", {3540, 1920, 1500, 330}, CaixaData(), -1, "fr1"},
        {"Kestrin.BtImg", "BtImg1", {180, 2700, 2160, 450}, legendaBotao("Consultar"), -1, "fr1"},
        {"Kestrin.BtImg", "BtImg2", {2520, 2700, 2160, 450}, legendaBotao("Cancelar"), -1, "fr1"},
        {"Kestrin.BtImg", "BtImg3", {4860, 2700, 2160, 450}, legendaBotao("Lista de Sócios"), -1, "fr1"},
    };
    // The alteration panel.
    t += {
        {"Dunmar.LabelEscuro", "Fr5", {2700, 1800, Fr5L, Fr5A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lb10",
         {60, 60, Fr5L - 120, 390},
         Painel(Escuro, "Alterar Registo no Diário", Branco),
         -1,
         "Fr5"},
        {"VB.Label", "Label6", {180, 570, 1560, 300}, rotulo("Nº de Registo...:"), -1, "Fr5"},
        {"Dunmar.LabelEscuro", "aReg", {1800, 540, 1500, 330}, Mostrador(), -1, "Fr5"},
        {"VB.Label", "Label7", {180, 990, 1560, 300}, rotulo("Data................:"), -1, "Fr5"},
        {"Quilla.Txt", "aData", {1800, 960, 1500, 330}, CaixaData(), -1, "Fr5"},
        {"VB.Label", "Label8", {180, 1410, 1560, 300}, rotulo("Documento......:"), -1, "Fr5"},
        {"VB.ComboBox", "Combo1", {1800, 1380, 4560, 330}, {}, -1, "Fr5"},
        {"VB.Label", "Label9", {180, 1830, 1560, 300}, rotulo("Nº Documento.:"), -1, "Fr5"},
        {"Quilla.Txt", "aNdoc", {1800, 1800, 2700, 330}, Caixa(), -1, "Fr5"},
        {"VB.Label", "Label10", {180, 2250, 1560, 300}, rotulo("Valor...............:"), -1, "Fr5"},
        {"Quilla.Txt", "aValor", {1800, 2220, 1500, 330}, Caixa(true, 2), -1, "Fr5"},
        {"Kestrin.BtImg", "BtImg7", {1200, 2940, 2040, 450}, legendaBotao("Alterar"), -1, "Fr5"},
        {"Kestrin.BtImg", "BtImg8", {3360, 2940, 2040, 450}, legendaBotao("Voltar"), -1, "Fr5"},
    };
    // The print panel and its wait panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame2", {2700, 2100, Frame2L, Frame2A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lb11",
         {60, 60, Frame2L - 120, 390},
         Painel(Escuro, "Imprimir Extracto de Conta", Branco),
         -1,
         "Frame2"},
        {"VB.Label", "Label11", {180, 570, 1080, 300}, rotulo("Impressora:"), -1, "Frame2"},
        {"Dunmar.LabelEscuro", "Impre", {1260, 540, 3780, 330}, Mostrador(), -1, "Frame2"},
        {"Kestrin.BtImg", "Botao2", {5160, 510, 1260, 390}, legendaBotao("Alterar"), -1, "Frame2"},
        {"Kestrin.BtImg", "Botao3", {180, 1080, 2000, 450}, legendaBotao("Ver Antes"), -1, "Frame2"},
        {"Kestrin.BtImg", "Botao4", {2300, 1080, 2000, 450}, legendaBotao("Imprimir"), -1, "Frame2"},
        {"Kestrin.BtImg", "Botao5", {4420, 1080, 2000, 450}, legendaBotao("Cancelar"), -1, "Frame2"},
        {"Kestrin.BtImg",
         "Botao6",
         {180, 1680, 6240, 450},
         legendaBotao("Definições do Extrato de Conta"),
         -1,
         "Frame2"},
        {"Dunmar.LabelEscuro", "FramePara", {180, 2280, 6240, 900}, oculto(Painel(Face)), -1, "Frame2"},
        {"VB.Label", "Label12", {120, 60, 900, 300}, rotulo("Aguarde:"), -1, "FramePara"},
        {"VB.Label", "Label13", {1020, 60, 3000, 300}, rotulo("A preparar a Listagem"), -1, "FramePara"},
    };
    // The options panel, laid out like the top of the letter.
    t += {
        {"Dunmar.LabelEscuro", "FrameOpc", {120, 1200, OpcL, OpcA}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "Lb12", {60, 60, OpcL - 120, 390},
         Painel(Escuro, "Definições do Extracto de Conta", Branco), -1, "FrameOpc"},
        {"VB.Label", "Label14", {180, 570, 1200, 300}, rotulo("Indique:"), -1, "FrameOpc"},
        {"Quilla.Txt", "Txt3", {4500, 570, 4200, 330}, Caixa(), -1, "FrameOpc"},
        {"VB.Label", "Label15", {4620, 990, 4000, 300}, rotulo("Nome do Sócio"), -1, "FrameOpc"},
        {"VB.Label", "Label16", {4620, 1320, 4000, 300}, rotulo("Morada do Sócio"), -1, "FrameOpc"},
        {"VB.Label", "Label17", {4620, 1650, 4000, 300}, rotulo("Localidade do Sócio"), -1, "FrameOpc"},
        {"Quilla.Txt", "Txt1", {180, 2160, 3600, 330}, Caixa(), -1, "FrameOpc"},
        {"VB.Label", "Label19", {3900, 2190, 1800, 300}, rotulo("+ Data Actual"), -1, "FrameOpc"},
        {"Quilla.Txt", "Txt2", {180, 2640, 4800, 330}, Caixa(), -1, "FrameOpc"},
        {"Vindal.ChBx", "cabecalho", {180, 3240, 4800, 420}, Marca("Aplicar Cabeçalho da Colectividade", true), -1,
         "FrameOpc"},
        {"Kestrin.BtImg", "BtImg9", {180, 4380, 2400, 450}, legendaBotao("Definir Cabeçalho"), -1, "FrameOpc"},
        {"Kestrin.BtImg", "Botao7", {6420, 4380, 2400, 450}, legendaBotao("Voltar"), -1, "FrameOpc"},
    };
    return t;
}

}  // namespace

// The hidden labels hold the window's state as text, and "0" stands for nothing. Label18 is read
// as the code of the chosen member and Label33 as the mode of the panel Fr5: 1 alters, 2 annuls.
// Writing to LAB12 starts a print, and writing to Apresenta hands in a member's code.
soc32::soc32(QWidget* parent)
    : WindowBase(QStringLiteral("soc32"), QStringLiteral("Extracto de Conta de um Sócio"), QSizeF(Largura, Altura),
                 parent),
      m_apresenta(addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"))),
      m_label18(addHiddenLabel(QStringLiteral("Label18"), QStringLiteral("0"))),
      m_label33(addHiddenLabel(QStringLiteral("Label33"), QStringLiteral("0"))),
      m_lab12(addHiddenLabel(QStringLiteral("LAB12"), QStringLiteral("0")))
{
    setFont(QFont(Fonte, 8));
    // Everything below looks controls up by name, so they have to be built first.
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("Mg1")));
    // Two shadows are needed because FrameOpc opens over Frame2: SB1 stays behind Frame2 while Sb2
    // comes and goes with FrameOpc.
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_sb2 = Controlo<QLabel>(*this, QStringLiteral("Sb2"));
    m_image1 = Controlo<QLabel>(*this, QStringLiteral("Image1"));
    m_fr1 = Controlo(*this, QStringLiteral("fr1"));
    MoneyBox::prepare(*caixa("aValor"), QStringLiteral("Valor"));
    m_fr5 = Controlo(*this, QStringLiteral("Fr5"));
    m_frame2 = Controlo(*this, QStringLiteral("Frame2"));
    m_frameOpc = Controlo(*this, QStringLiteral("FrameOpc"));
    m_framePara = Controlo(*this, QStringLiteral("FramePara"));
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    Controlo<QLabel>(*this, QStringLiteral("Label1"))->setWordWrap(true);
    // Made by hand inside Lb1, so it has to follow the table. It ends at 1620 + 4860 = 6480 twips,
    // just above the row of totals and buttons that starts at 6570; it grows with Lb1 both ways.
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 1620, 11640, 4860}, QStringLiteral("Lb1"),
                     L::Width | L::Height);
    m_paco = ImagemProgresso(*this, QStringLiteral("Paco"), {120, 420, 6000, 360}, QStringLiteral("FramePara"));
    for (QWidget* painel : {m_fr1, m_fr5, m_frame2, m_frameOpc})
        Centrar(*this, *painel);
    // The button bar stays centred.
    QWidget* frB = Controlo(*this, QStringLiteral("FrB"));
    // Sets the horizontal place and hands back the present y, so the vertical place stays as the
    // layout left it.
    designLayout().addStep([this, frB](int, int) { frB->move((width() - frB->width()) / 2, frB->y()); });

    // Pairs a button's name with its action; the loop below connects them. The names must be those
    // of tabela().
    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"BtImg1", [this] { consultar(); }},
        {"BtImg2", [this] { esconder(*m_fr1); }},
        {"BtImg3", [this] { listaSocios(); }},
        {"BtImg4", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc32.rtf"), this); }},
        {"BtImg10", [this] { vizinho(1); }},
        {"BtImg11", [this] { vizinho(-1); }},
        {"Outro", [this] { outro(); }},
        {"Voltar", [this] { unload(); }},
        {"BtImg6", [this] { abrirCorreccao(1); }},
        {"BtImg5", [this] { abrirCorreccao(2); }},
        {"BtImg7", [this] { confirmar(); }},
        {"BtImg8",
         [this] {
             esconder(*m_fr5);
             // Back to mode 0, at which confirmar() does nothing.
             m_label33->setCaption(QStringLiteral("0"));
         }},
        {"Botao1",
         [this] {
             mostrar(*m_frame2);
             botao("Botao3")->setFocus();
         }},
        {"Botao2",
         [this] {
             // The user may have picked another printer in the dialog, so its name is read again
             // afterwards.
             ImpreCxTxt::ConfigurarImpressora(this);
             escrever("Impre", currentPrinter().printerName());
         }},
        {"Botao3", [this] { imprimir(QStringLiteral("0")); }},
        {"Botao4", [this] { imprimir(QStringLiteral("1")); }},
        {"Botao5", [this] { esconder(*m_frame2); }},
        {"Botao6",
         [this] {
             mostrar(*m_frameOpc, m_sb2);
             botao("Botao7")->setFocus();
         }},
        {"Botao7", [this] { guardarOpcoes(); }},
        {"BtImg9",
         [] {
             CabDesigner::Abrir(ImpressaoExtracto::Cabecalho,
                                QStringLiteral("Definir Cabeçalho do Extracto de Conta"));
         }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(botao(nome), this, accao);

    // The key arrives by reference, so the handler has to run while the box is still sending it.
    // The direct connection ensures that.
    const auto aoTeclar = [this](const char* nome, std::function<void(qint16&)> accao) {
        connect(caixa(nome), &TextBox::KeyPress, this, std::move(accao), Qt::DirectConnection);
    };
    aoTeclar("Nsoc", [this](qint16& t) {
        if (t == TeclaEnter)
            procurarNumero();
    });
    aoTeclar("Desde", [this](qint16& t) {
        if (t == TeclaEnter)
            caixa("Ate")->setFocus();
    });
    aoTeclar("Ate", [this](qint16& t) {
        if (t == TeclaEnter)
            botao("BtImg1")->setFocus();
    });
    // Enter and F10 both search by name. F10 gives no character, which is why this box listens to
    // KeyDown and not to KeyPress like the others.
    connect(caixa("Nome"), &TextBox::KeyDown, this,
            [this](qint16& tecla, qint16&) {
                if (tecla == TeclaEnter || tecla == TeclaF10)
                    PesquisarNome(*this);
            },
            Qt::DirectConnection);
    connect(m_grid1, &MSFlexGrid::KeyPress, this,
            [this](qint16& tecla) {
                if (tecla == TeclaEnter)
                    outro();
                else if (tecla == TeclaEsc)
                    unload();
            },
            Qt::DirectConnection);
    connect(m_grid1, &MSFlexGrid::KeyDown, this,
            [this](qint16& tecla, qint16) {
                if (tecla == TeclaF12)
                    marcarPorPagar();
            },
            Qt::DirectConnection);
    // Connected after the labels got their first "0", so building the window neither prints nor
    // presents a member. compor() reads the caption itself, while receberApresentado() gets the
    // new text as its argument.
    connect(m_lab12, &HiddenLabel::changed, this, [this] { compor(); });
    connect(m_apresenta, &HiddenLabel::changed, this, &soc32::receberApresentado);

    // Last, because it fills the controls, shows the window and handles pending events, at which
    // point the user can already press the buttons connected above.
    Form_Load();
}

void soc32::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc32"), [] { return new soc32; });
}

// Callers use the result without testing it, so the name must be that of a button in tabela(); the
// same goes for caixa(), legenda() and escrever().
PushButton* soc32::botao(const char* nome) const { return Controlo<PushButton>(*this, QString::fromLatin1(nome)); }

Txt* soc32::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }

QString soc32::legenda(const char* nome) const
{
    return Controlo<ControlBase>(*this, QString::fromLatin1(nome))->readMember(QStringLiteral("Caption")).toString();
}

void soc32::escrever(const char* nome, const QString& texto)
{
    Controlo<ControlBase>(*this, QString::fromLatin1(nome))->writeMember(QStringLiteral("Caption"), texto);
}

void soc32::ligar(const char* nome, bool ligado) { botao(nome)->writeEnabled(ligado); }

// Without a shadow of its own the panel uses SB1. Whoever passes another label here must pass the
// same one to esconder().
void soc32::mostrar(QWidget& painel, QLabel* sombra) { MostrarPainel(sombra ? *sombra : *m_sb1, painel, *this); }

void soc32::esconder(QWidget& painel, QLabel* sombra) { EsconderPainel(sombra ? *sombra : *m_sb1, painel); }

// The right to correct is kept as the visibility of BtImg5, set once in Form_Load. isVisibleTo()
// ignores whether the window itself is on screen, so the answer holds while it is hidden or
// minimised.
bool soc32::comDireitos() const { return botao("BtImg5")->isVisibleTo(this); }

void soc32::Form_Load()
{
    const WaitCursor ampulheta;
    // The entries have to begin with the movement's two-digit code: confirmar() reads it back from
    // the first two characters, and abrirCorreccao() selects an entry by the text "code -
    // description".
    m_combo1->addItems(RepararDescricoes());
    if (m_combo1->count() > 0)
        m_combo1->setCurrentIndex(0);
    // The stored options only fill the boxes here. Printing later takes place, title and heading
    // from the boxes, so what the user changes there counts even before it is saved.
    const ImpressaoExtracto::Opcoes o = ImpressaoExtracto::LerOpcoes();
    caixa("Txt3")->writeTexto(o.saudacao);
    caixa("Txt1")->writeTexto(o.local);
    caixa("Txt2")->writeTexto(o.titulo);
    Controlo<ChBx>(*this, QStringLiteral("cabecalho"))->writePressed(o.cabecalho);
    escrever("Impre", currentPrinter().printerName());

    const int ano = Clock::today().year();
    // Goes from January ten years back to the end of this year: in 2024 the boxes open with
    // 01-01-2014 and 31-12-2024.
    caixa("Desde")->writeTexto(QStringLiteral("01-01-%1").arg(ano - 10));
    caixa("Ate")->writeTexto(QStringLiteral("31-12-%1").arg(ano));
    caixa("Nsoc")->writeTexto(QStringLiteral("0"));
    m_grid1->setFixedCols(0);
    m_grid1->setFormatString(Formato);
    for (int c = 0; c < Colunas; ++c)
        m_grid1->setColWidth(c, Larguras[c]);
    // One row is the heading alone, which is how an empty statement looks to the other methods:
    // they test for fewer than two rows.
    m_grid1->setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);

    // The annulment rights of the main window's menu.
    const soc* principal = soc::instance();
    // Both conditions must hold: the command mnu062 is active and the menu mnu06 is visible.
    // Without a main window both fail and the two correction buttons stay hidden.
    const bool anular = principal && principal->comandoActivo(QStringLiteral("mnu062"));
    const QAction* anulacoes = principal ? principal->comando(QStringLiteral("mnu06")) : nullptr;
    for (const char* nome : {"BtImg5", "BtImg6"}) {
        // Disabled even for those with the right, until consultar() has put a row in the grid to
        // act on.
        ligar(nome, false);
        botao(nome)->setVisible(anular && anulacoes && anulacoes->isVisible());
    }
    // Read once for the next and previous buttons. It can grow old while the window is open, so
    // vizinho() checks the member again before showing it.
    m_gridN = ListaSocios();
    show();
    // Lets the window settle and paint itself before the panel and its shadow are put on top of
    // it.
    QCoreApplication::processEvents();
    mostrar(*m_fr1);
    caixa("Nsoc")->setFocus();
}

void soc32::procurarNumero()
{
    std::optional<FichaSocio> s;
    {
        // The block ends the wait cursor before a message can open; otherwise the user would
        // answer it under the hourglass.
        const WaitCursor ampulheta;
        s = SocioPorNumero(caixa("Nsoc")->Texto());
    }
    // An unknown number leaves the window as it was, with the focus still where the user typed.
    if (!s) {
        MsgBox::info(this, NaoAtribuido);
        return;
    }
    MostrarSocio(*this, *s);
    caixa("Desde")->setFocus();
}

void soc32::listaSocios()
{
    if (Pesq* pesq = Pesq::Abrir(objectName(), QStringLiteral("Indique o Sócio a Consultar Extracto de Conta")))
        pesq->Navegar();
}

// Runs when the caption of Apresenta changes. Text that is no number counts as code 0, and a code
// without a member ends here with nothing changed, so the "0" written by outro() needs no test of
// its own.
void soc32::receberApresentado(const QString& codInt)
{
    const std::optional<FichaSocio> s = Socio(codInt.toDouble());
    if (!s)
        return;
    MostrarSocio(*this, *s);
    // The statement is built when the user confirms, in the member panel.
    if (!m_fr1->isVisible())
        mostrar(*m_fr1);
    botao("BtImg1")->setFocus();
}

void soc32::consultar()
{
    // The boxes are looked at when no member is chosen yet. A typed name goes first and opens the
    // search, which ends this call; a number is looked up at once and the work goes on below; with
    // neither, the user is told.
    if (!(m_label18->caption().toDouble() > 0)) {
        if (!caixa("Nome")->Texto().trimmed().isEmpty()) {
            PesquisarNome(*this);
            return;
        }
        if (caixa("Nsoc")->Texto().trimmed().toDouble() > 0) {
            procurarNumero();
        } else {
            MsgBox::info(this, SemSocio);
            return;
        }
    }
    QString motivo;  // why no balance is stated, told once the statement is shown
    {
        const WaitCursor ampulheta;
        // Empties the grid before the reading, so the rows of the previous member do not stay
        // under the name of the new one if there is nothing to list.
        m_grid1->setRows(1);
        // Read again, because procurarNumero() may have chosen the member a moment ago.
        const double codInt = m_label18->caption().toDouble();
        if (codInt > 0) {
            const QString foto = Fotografia(codInt);
            // A member without a photograph gets a blank picture, which takes away the one of the
            // member shown before.
            m_image1->setPixmap(foto.isEmpty() ? QPixmap() : QPixmap(foto));
            const Extracto e = Construir(codInt, caixa("Desde")->Texto(), caixa("Ate")->Texto());
            m_grid1->setRows(int(e.linhas.size()) + 1);
            for (size_t i = 0; i < e.linhas.size(); ++i)
                m_grid1->gridModel()->setRowTexts(int(i) + 1, e.linhas[i]);
            escrever("DebitoT", e.DebitoT);
            escrever("CreditoT", e.CreditoT);
            escrever("Saldos", e.Saldos);
            // The correction buttons need a row to act on, so they are turned on when there is one
            // and the user has the right. Row 1 is made current so that they have a target without
            // a click in the grid.
            if (m_grid1->Rows() > 1) {
                m_grid1->setRow(1);
                if (comDireitos()) {
                    ligar("BtImg5", true);
                    ligar("BtImg6", true);
                }
            }
            botao("Outro")->setFocus();
            motivo = e.motivo;
        } else {
            // No member was found: the grid is already empty, and the totals go to zero so that
            // they do not show the previous member's.
            for (const char* nome : {"DebitoT", "CreditoT", "Saldos"})
                escrever(nome, Valor(0));
        }
    }
    // The panel closes before the message, so the user reads the reason with the statement in
    // view.
    esconder(*m_fr1);
    if (!motivo.isEmpty())
        MsgBox::info(this, motivo);
}

// Steps through the list loaded by Form_Load, starting from the number in the box Nsoc: 1 goes
// forward, -1 back. With no neighbour the window stays as it is.
void soc32::vizinho(int passo)
{
    const std::optional<SocioLista> v = Vizinho(m_gridN, caixa("Nsoc")->Texto(), passo);
    if (!v)
        return;
    // Written before the checks below, so when this neighbour is not shown the next click starts
    // from its number and passes beyond it, instead of trying the same one again.
    caixa("Nsoc")->writeTexto(v->NumSocio);
    const std::optional<FichaSocio> s = Socio(v->CodInt);
    // The member is read afresh because the list may be old: one that is gone, has another number
    // by now or is not active is not shown.
    if (!s || s->NumSocio.trimmed() != v->NumSocio || s->Estado != FichaSocio::EstadoActivo)
        return;
    MostrarSocio(*this, *s);
    consultar();
}

void soc32::outro()
{
    if (comDireitos()) {
        ligar("BtImg5", false);
        ligar("BtImg6", false);
    }
    // Clears the record number, so a correction left half way has nothing to act on.
    escrever("aReg", QStringLiteral("0"));
    // Must go to 0, or consultar() would go on with the member chosen before and ignore the number
    // or name typed next.
    m_label18->setCaption(QStringLiteral("0"));
    caixa("Nome")->writeTexto(QString());
    caixa("Nsoc")->writeTexto(QStringLiteral("0"));
    // Cleared so that presenting the same member again is a change of caption and reaches
    // receberApresentado().
    m_apresenta->setCaption(QStringLiteral("0"));
    mostrar(*m_fr1);
    caixa("Nsoc")->setFocus();
}

// Opens Fr5 on the current row of the grid, to alter (1) or to annul (2). It writes nothing to the
// records: it fills the panel, and confirmar() does the work from there.
void soc32::abrirCorreccao(int modo)
{
    const int r = m_grid1->Row();
    // Row 0 is the heading, so at least two rows and a current row of 1 or more are needed.
    if (m_grid1->Rows() < 2 || r < 1)
        return;
    const auto celula = [&](int c) { return m_grid1->TextMatrix(r, c); };
    // The balance brought forward is no movement.
    if (!(celula(ColNumReg).toDouble() > 0))
        return;
    const int codigo = celula(ColCodigo).toInt();
    // Codes from 31 up are payments. They cannot be altered, but mode 2 passes this test and may
    // annul them.
    if (modo == 1 && codigo >= 31) {
        MsgBox::info(this, CorreccaoMovimento::EhPagamento);
        return;
    }
    // Holds for both modes: a movement marked as paid is neither altered nor annulled here.
    if (celula(ColPago).toDouble() != 0) {
        MsgBox::info(this, CorreccaoMovimento::JaPago);
        return;
    }
    m_label33->setCaption(QString::number(modo));
    escrever("aReg", celula(ColNumReg));
    caixa("aData")->writeTexto(celula(ColData));
    caixa("aNdoc")->writeTexto(celula(ColNumDoc));
    // Codes below 21 have their value in the debit column and the others in the credit column:
    // code 5 takes Débito, code 25 takes Crédito.
    caixa("aValor")->writeTexto(celula(codigo < 21 ? ColDebito : ColCredito));
    // The code is padded to two digits, so 5 gives "05 - " and the description, the form in which
    // the entry is looked for and from which confirmar() takes the code.
    m_combo1->setCurrentText(QStringLiteral("%1 - %2").arg(codigo, 2, 10, QChar(u'0')).arg(celula(ColDescricao).trimmed()));
    const bool alterar = modo == 1;
    escrever("Lb10", alterar ? QStringLiteral("Alterar Registo no Diário") : QStringLiteral("Anular Registo no Diário"));
    escrever("BtImg7", alterar ? QStringLiteral("Alterar") : QStringLiteral("Anular"));
    // An alteration that went through left this button off, so it is turned on again for the next
    // one.
    ligar("BtImg7", true);
    // The kind of document can be changed but plays no part in an annulment, so its label and list
    // are hidden then. Both ways are set, since the panel serves the two modes in turn.
    for (const char* nome : {"Label8", "Combo1"})
        Controlo(*this, QString::fromLatin1(nome))->setVisible(alterar);
    mostrar(*m_fr5);
    caixa("aData")->setFocus();
}

// Carries out what abrirCorreccao() prepared, reading record and mode back from aReg and Label33.
// When the user says no or the work fails, the panel stays open with what was typed.
void soc32::confirmar()
{
    const double numReg = legenda("aReg").toDouble();
    const int modo = m_label33->caption().toInt();
    if (!(numReg > 0) || modo == 0)
        return;
    // When the guard is not entered, a call is already under way and this one leaves without doing
    // anything.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // Without a main window, or when its caption is no number, the operator is 0.
    const qint16 operador = soc::instance() ? soc::instance()->Operador()->caption().toShort() : 0;
    Failure falha;
    bool reconstruidos = false;
    if (modo == 1) {
        // The code comes from the start of the chosen entry: "05 - Quotas" gives 5.
        AlteracaoMovimento alteracao({numReg, caixa("aData")->Texto(), m_combo1->currentText().left(2).toInt(),
                                      caixa("aNdoc")->Texto(), caixa("aValor")->Texto(), operador});
        // Checked before the confirmation, so the user is not asked to confirm values that would
        // be refused.
        if (const Failure f = alteracao.validar(); f) {
            MsgBox::critical(this, f.text);
            return;
        }
        if (!ConfirmarGravacao(this, {{QStringLiteral("Nº Documento"), caixa("aNdoc")->Texto()}}))
            return;
        // Off while the change is written, so that it cannot be sent twice; a failure turns it on
        // again below.
        ligar("BtImg7", false);
        const WaitCursor ampulheta;
        Serv aviso;
        falha = alteracao.run(&aviso);
        reconstruidos = alteracao.reconstruidos();
    } else {
        AnulacaoMovimento anulacao(numReg, operador);
        {
            const WaitCursor ampulheta;
            Serv aviso;
            // The first pass runs with false. If it reports a difference the user decides, and a
            // yes runs the annulment again with true; the result of that second pass then replaces
            // the first.
            falha = anulacao.run(false, &aviso);
        }
        if (anulacao.diferenca()) {
            // On no, the panel and its mode stay, and the statement is not rebuilt.
            if (!MsgBox::yesNo(this, CorreccaoMovimento::ProblemasAnulacao, QMessageBox::NoIcon))
                return;
            const WaitCursor ampulheta;
            Serv aviso;
            falha = anulacao.run(true, &aviso);
        }
        reconstruidos = anulacao.reconstruidos();
    }
    if (falha) {
        MsgBox::critical(this, falha.text);
        ligar("BtImg7", true);
        return;
    }
    esconder(*m_fr5);
    m_label33->setCaption(QStringLiteral("0"));
    // Builds the statement again for the same member and dates, so the grid and totals show the
    // records as they are after the correction. The note on rebuilt totals comes after it, over
    // the new figures.
    consultar();
    if (reconstruidos)
        MsgBox::info(this, CorreccaoMovimento::TotaisReconstruidos);
}

void soc32::marcarPorPagar()
{
    const int r = m_grid1->Row();
    // Without a current movement row the number stays 0, and the test below ends the call; a
    // balance brought forward ends there too, as its number is not above 0.
    const double numReg = r >= 1 && r < m_grid1->Rows() ? m_grid1->TextMatrix(r, ColNumReg).toDouble() : 0;
    if (!(numReg > 0) || !comDireitos())
        return;
    if (!MsgBox::yesNo(this, MarcarPorPagar))
        return;
    Failure falha;
    {
        const WaitCursor ampulheta;
        Serv aviso;
        falha = MarcacaoPorPagar(numReg).run(&aviso);
    }
    if (falha) {
        MsgBox::info(this, falha.text);
        return;
    }
    // The statement is not built again here: the colour of the row's first cell is what tells the
    // user that the mark was made.
    m_grid1->gridModel()->setBackColour(r, 0, 255);
}

void soc32::guardarOpcoes()
{
    ImpressaoExtracto::Opcoes o;
    o.saudacao = caixa("Txt3")->Texto();
    o.local = caixa("Txt1")->Texto();
    o.titulo = caixa("Txt2")->Texto();
    o.cabecalho = Controlo<ChBx>(*this, QStringLiteral("cabecalho"))->Pressed();
    // On no, the panel stays open and nothing is stored; the boxes keep the new text, which
    // compor() will still use for place and title.
    if (!ConfirmarGravacao(this, {{QStringLiteral("Saudação"), o.saudacao},
                                  {QStringLiteral("Local"), o.local},
                                  {QStringLiteral("Título"), o.titulo}}))
        return;
    if (const Failure f = ImpressaoExtracto::GravarOpcoes(o); f) {
        MsgBox::critical(this, f.text);
        return;
    }
    // Takes Sb2 away with the panel; Frame2 below keeps SB1.
    esconder(*m_frameOpc, m_sb2);
}

// The target is "0" for the preview and "1" for the printer. The labels' signal is handled at
// once, so the print has run by the time this returns.
void soc32::imprimir(const QString& alvo)
{
    // The composition runs on the label's change: cleared first so every click runs it.
    m_lab12->setCaption(QString());
    m_lab12->setCaption(alvo);
}

void soc32::compor()
{
    const QString alvo = m_lab12->caption();
    // Clearing the caption in imprimir() also ends up here; the empty text is not a print and is
    // let go.
    if (alvo.isEmpty())
        return;
    if (!(m_label18->caption().toDouble() > 0)) {
        MsgBox::info(this, SemSocio);
        return;
    }
    const double codInt = m_label18->caption().toDouble();
    const Saldos saldos = Saldos::DasContas({codInt});
    // A statement whose balance cannot be stated is not printed. The user gets the reason, with a
    // separate case for an account that has a damaged movement.
    if (const Saldo saldo = saldos.de(codInt); !saldo.conhecido()) {
        MsgBox::info(this, ImpressaoExtracto::RecusaSemSaldo(saldo.motivo(), saldos.movimentoDanificado(codInt) != 0));
        return;
    }
    // The events handled further down let clicks through while the letter is being composed; the
    // guard stops such a click from starting a second print inside the first.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor ampulheta;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(m_framePara);
    m_paco->Cls();
    // Gives the wait panel the chance to paint before the composition keeps the program busy.
    QCoreApplication::processEvents();

    // The name, address and lines are taken from the window and not read again, so the letter says
    // what the user has on screen. Dates changed in the panel count after a new consultation.
    ImpressaoExtracto::Carta carta{legenda("Label24"), legenda("Label25"), legenda("Label26"), legenda("Label27"),
                                   {}, Clock::today()};
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        QStringList linha;
        // Takes the columns from the date to the balance, leaving out the record number in front
        // and the hidden ones behind.
        for (int c = ColData; c <= ColSaldo; ++c)
            linha << m_grid1->TextMatrix(r, c);
        carta.linhas.push_back(linha);
    }
    ImpressaoExtracto::Opcoes o = ImpressaoExtracto::LerOpcoes();
    // What stands in the boxes replaces the stored place, title and heading, so a change not yet
    // saved is printed too.
    o.local = caixa("Txt1")->Texto();
    o.titulo = caixa("Txt2")->Texto();
    o.cabecalho = Controlo<ChBx>(*this, QStringLiteral("cabecalho"))->Pressed();
    // Starts at -1 so that the first report draws the bar even when it comes to 0 segments.
    int desenhados = -1;
    const ImpressaoExtracto::Progresso progresso = [&](int linha, int linhas) {
        const int segmentos = 25 * linha / std::max(linhas, 1);
        // Draws when a segment is gained, not at each line: with 200 lines that is once in 8,
        // which keeps the painting from slowing the print.
        if (segmentos == desenhados)
            return;
        desenhados = segmentos;
        BarraProgresso::DesenharBarra(m_paco->image(), qint16(segmentos), 2, 3, 172, 0, 0);
        m_paco->update();
        QCoreApplication::processEvents();
    };
    // A target other than "1" counts as a preview.
    ImpressaoSpool::Saida saida(alvo != u"1", QStringLiteral("Imprimir Extracto de Conta Corrente"));
    // The function given here uses local variables by reference, so it is good for the length of
    // this call. It composes the letter into the spool it is handed, reading the listing colours
    // at that moment.
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            return ImpressaoExtracto::Compor(carta, o, CoresListagem::Ler(), spool, progresso);
        },
        saida);
    // The print panel closes once the letter has gone to the printer. After a preview or a failure
    // it stays, so the user can print or try again without opening it anew.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        esconder(*m_frame2);
    // Hidden by hand on the normal way out, since the object above acts when an exception is
    // thrown.
    m_framePara->hide();
}
