/*
 * Lets the user pick an event, build the list of members present at it, and save or print that
 * list. The controls are built from one table and found by name afterwards, so the build has to
 * come before the signals are connected. Loading an event fills the grid, whose hidden first
 * column carries the member code, and keeps the loaded codes in m_carregados. Members are then
 * added or removed in the grid alone. Saving reads the codes back from the grid and, under the
 * server lock, compares the stored attendance with m_carregados to notice what another workstation
 * changed.
 */
#include "communication/windows/SocEventos.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/Eventos.h"
#include "communication/model/ListasImpressas.h"
#include "communication/windows/Aparencia.h"
#include "communication/windows/GrelhaSocios.h"
#include "core/effects/Sombras.h"
#include "core/files/Snapshot.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>

namespace {

// The same unit as the rectangles in the table: the lower Image1 strip starts at 8910 and is 90
// high, so it ends exactly at 9000.
constexpr double Largura = 12000, Altura = 9000;
using namespace Aparencia;
// contagem() rewrites the caption from this text plus the count, so the table's starting " (0)"
// has the same form as an empty grid.
const QString TituloLista = QStringLiteral("Relação de Sócios Presentes");
const QString TituloEscolha = QStringLiteral("Indique o Evento a Verificar Presenças");
// One list for showing, clearing and reading a member (MostrarSocio, LimparSocio, LinhaDasCaixas),
// so the three work on the same boxes in the same order.
const char* const Caixas[] = {"Nsoc", "Nome", "Txt2", "Txt4", "Txt5", "Txt6", "Txt7", "Txt8"};

// Each row gives class, name, rectangle, properties, index, parent and resize flags. A rectangle
// is measured inside its parent: TituloSocio is 11640 wide at 60 in a panel of 11760, which leaves
// 60 on each side. Parents stand before their children. Index -1 is for a name used once; Image1
// and ChBx1 repeat theirs and are told apart by index. Other code looks controls up by these
// names, so a rename has to be made there too.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LB1",
         {120, 120, 11760, 420},
         painel(Escuro, "Sócios Presentes ", Branco, 11),
         -1,
         {},
         L::Width},
        {"Marvo.Botao", "Ajuda", {10560, 45, 1080, 330}, botao("Ajuda"), -1, "LB1", L::Left},
        // The member panel.
        {"Dunmar.LabelEscuro", "PainelSocio", {120, 660, 11760, 1860}, painel(Fundo), -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "TituloSocio",
         {60, 60, 11640, 300},
         painel(Escuro, "Indique o Sócio a adicionar ao Evento", Branco, 8),
         -1,
         "PainelSocio",
         L::Width},
        {"VB.Label", "LbNsoc", {120, 450, 1080, 300}, rotulo("Nº Sócio......:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Nsoc", {1200, 420, 1200, 330}, caixa("0"), -1, "PainelSocio"},
        {"VB.Label", "LbNome", {2520, 450, 1080, 300}, rotulo("Nome...........:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Nome", {3600, 420, 5880, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt2", {120, 810, 1080, 300}, rotulo("Morada........:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt2", {1200, 780, 4200, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt4", {5520, 810, 1000, 300}, rotulo("Localidade.:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt4", {6520, 780, 2960, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt5", {120, 1170, 1080, 300}, rotulo("B.I. Nº............:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt5", {1200, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt6", {2730, 1170, 1090, 300}, rotulo("Contribuinte.:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt6", {3820, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt7", {5440, 1170, 1000, 300}, rotulo("Telefone......:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt7", {6440, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTxt8", {120, 1530, 1080, 300}, rotulo("Telemóvel..:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Txt8", {1200, 1500, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"Marvo.Botao", "BtLista", {5400, 1470, 1500, 330}, botao("Lista de Sócios"), -1, "PainelSocio"},
        {"Marvo.Botao", "Confirmar", {7020, 1470, 1200, 330}, botao("Confirmar"), -1, "PainelSocio"},
        // The list.
        {"Dunmar.LabelEscuro", "PainelLista", {120, 2580, 11760, 5400}, painel(Fundo), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "Label3",
         {60, 60, 11640, 330},
         painel(Escuro, TituloLista + " (0)", Branco, 8),
         -1,
         "PainelLista",
         L::Width},
        {"VB.Label",
         "LbRemover",
         {7740, 4980, 1620, 300},
         rotulo("Remover Sócio Nº"),
         -1,
         "PainelLista",
         L::Left | L::Top},
        {"Quilla.Txt", "Txt1", {9360, 4950, 900, 330}, caixa("1", true, true), -1, "PainelLista", L::Left | L::Top},
        {"Marvo.Botao", "BtRemover", {10320, 4950, 1260, 330}, botao("Remover"), -1, "PainelLista", L::Left | L::Top},
        // The button bar.
        {"Marvo.Botao", "Voltar", {120, 8100, 1800, 450}, botao("Voltar"), -1, {}, L::Top},
        {"Marvo.Botao", "BtImprimir", {2040, 8100, 1800, 450}, botao("Imprimir"), -1, {}, L::Top},
        {"Marvo.Botao", "BtDefinicoes", {3960, 8100, 2040, 450}, botao("Definições da Impressora"), -1, {}, L::Top},
        {"Marvo.Botao", "BtImg16", {6120, 8100, 1800, 450}, botao("Gravar Presenças"), -1, {}, L::Top},
        {"Marvo.Botao", "BtOutro", {8040, 8100, 1800, 450}, botao("Outro Evento"), -1, {}, L::Top},
        {"Marvo.Botao", "BtLimpar", {9960, 8100, 1800, 450}, botao("Limpar Selecção"), -1, {}, L::Top},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, faixa(), 1, {}, L::Width | L::Top},
        {"VB.Label", "SB1", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}},
        // The event chooser.
        {"Dunmar.LabelEscuro", "Fr1", {3000, 2100, 6000, 4500}, painel(Fundo, {}, 0, 9, false), -1, {}},
        {"Dunmar.LabelEscuro", "TituloFr1", {60, 60, 5880, 330}, painel(Escuro, TituloEscolha, Branco, 8), -1, "Fr1"},
        {"VB.ComboBox", "Combo1", {240, 540, 5520, 315}, {}, -1, "Fr1"},
        {"Marvo.Botao", "BtPresencas", {240, 1020, 1740, 420}, botao("Presenças"), -1, "Fr1"},
        {"Marvo.Botao", "BtCriar", {2130, 1020, 1740, 420}, botao("Criar Novo Evento"), -1, "Fr1"},
        {"Marvo.Botao", "BtEliminar", {4020, 1020, 1740, 420}, botao("Eliminar Evento"), -1, "Fr1"},
        {"Marvo.Botao", "BtCancelarFr1", {2130, 3900, 1740, 420}, botao("Cancelar"), -1, "Fr1"},
        {"Marvo.Botao", "BtInfo", {4020, 3900, 1740, 420}, botao("Info"), -1, "Fr1"},
        {"Dunmar.LabelEscuro", "Frame3", {120, 1560, 5760, 2220}, painel(Fundo, {}, 0, 9, false), -1, "Fr1"},
        {"VB.Label", "LbTxt3", {120, 150, 1560, 300}, rotulo("Nome do Evento...:"), -1, "Frame3"},
        {"Quilla.Txt", "Txt3", {1680, 120, 3960, 330}, caixa(), -1, "Frame3"},
        {"VB.Label", "LbTxt9", {120, 570, 1560, 300}, rotulo("Data do  Evento...:"), -1, "Frame3"},
        {"Quilla.Txt", "Txt9", {1680, 540, 1500, 330}, caixa({}, false, true), -1, "Frame3"},
        {"Marvo.Botao", "BtGravarEvento", {1080, 1500, 1740, 420}, botao("Gravar Evento"), -1, "Frame3"},
        {"Marvo.Botao", "BtCancelarFrame3", {2940, 1500, 1740, 420}, botao("Cancelar"), -1, "Frame3"},
        // The print panel.
        {"Dunmar.LabelEscuro", "Frame4", {2700, 1800, 6600, 4560}, painel(Fundo, {}, 0, 9, false), -1, {}},
        {"Dunmar.LabelEscuro",
         "TituloFrame4",
         {60, 60, 6480, 330},
         painel(Escuro, "Imprimir Listagem de Presenças", Branco, 8),
         -1,
         "Frame4"},
        {"VB.Label", "LbLetra", {240, 2070, 1800, 300}, rotulo("Tipo de Letra........:"), -1, "Frame4"},
        {"Dunmar.LabelEscuro", "Letra", {2100, 2040, 2400, 330}, painel(Branco, "Arial", 0, 8), -1, "Frame4"},
        {"Dunmar.LabelEscuro", "TLetra", {4620, 2040, 600, 330}, painel(Branco, "10", 0, 8), -1, "Frame4"},
        {"VB.Label", "LbCombo4", {240, 2490, 1800, 300}, rotulo("Impressora..:"), -1, "Frame4"},
        {"VB.ComboBox", "Combo4", {2100, 2460, 4200, 315}, {}, -1, "Frame4"},
        {"Marvo.Botao", "BtImprimirLista", {600, 3000, 1620, 450}, botao("Imprimir"), -1, "Frame4"},
        {"Marvo.Botao", "BtVerAntes", {2400, 3000, 1620, 450}, botao("Ver Antes"), -1, "Frame4"},
        {"Marvo.Botao", "BtCancelarFrame4", {4200, 3000, 1620, 450}, botao("Cancelar"), -1, "Frame4"},
        {"Dunmar.LabelEscuro",
         "IMBC",
         {120, 3600, 6360, 840},
         painel(Fundo, "A enviar os dados necessários. Aguarde...", 0, 8, false),
         -1,
         "Frame4"},
    };
    // The order follows grid columns 1 to 4, because ordem() sorts by index + 1. Moving a caption
    // here without moving the column would sort by the wrong field.
    const char* ordens[] = {"Ordem Numérica  - Nº de Sócio", "Ordem Alfabética - Nome de Sócio",
                            "Ordem Alfabética - Morada", "Ordem Alfabética - Localidade"};
    // The boxes sit at 480, 840, 1200 and 1560; the last ends at 1890, above the font row at 2070.
    // fromUtf8 is needed because the captions are narrow literals with accents.
    for (int i = 0; i < 4; ++i)
        t << ControlDesenho{"Vindal.ChBx",
                            "ChBx1",
                            {240, 480 + 360.0 * i, 6000, 330},
                            {{"Caption", QString::fromUtf8(ordens[i])},
                             {"Font", fonte(8, true)},
                             {"Pressed", i == 0},
                             {"Backcolor", Fundo}},
                            i,
                            "Frame4"};
    return t;
}

}  // namespace

void SocEventos::Registar(WindowRegistry& registry)
{
    // The registry receives a function, not a window, so nothing is built until that function is
    // called.
    registry.add(QStringLiteral("SocEventos"), [] { return new SocEventos; });
}

// construir() must run before ligar(), which looks up the controls by name, and m_apresenta must
// exist by then too, since ligar() connects to it.
SocEventos::SocEventos(QWidget* parent)
    : WindowBase(QStringLiteral("SocEventos"), QStringLiteral("Relação de Sócios presentes num evento"),
                 QSizeF(Largura, Altura), parent),
      m_fonte(QStringLiteral("Arial"), 10)
{
    setFont(fonte(8));
    // Code of the member now shown in the boxes, kept as text. "0" means none, and Confirmar()
    // adds a row only when it is above 0.
    m_cdInt = addHiddenLabel(QStringLiteral("CdInt"), QStringLiteral("0"));
    // A code written to this label adds that member to the grid, through membroEscolhido().
    m_apresenta = addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"));
    // ANT and ANTK hold the row and the key of the last letter search in the grid, so that the
    // next key press can be judged against them.
    addHiddenLabel(QStringLiteral("ANT"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("ANTK"), QStringLiteral("0"));
    m_label22 = addHiddenLabel(QStringLiteral("Label22"), QStringLiteral("0"));
    BusyPointer::set();
    construir();
    BusyPointer::clear();
    ligar();
}

QComboBox* SocEventos::Combo1() const { return Controlo<QComboBox>(*this, "Combo1"); }

// Builds the table's controls first, then what the table does not describe: the grid, the progress
// picture, the contents of the combos and the centring of the floating panels.
void SocEventos::construir()
{
    ConstruirControlos(*this, tabela());
    // Saving stays off until Presencas() has loaded an event, since before that there is no loaded
    // attendance to compare with.
    Controlo(*this, "BtImg16")->setEnabled(false);
    QWidget* lista = Controlo(*this, "PainelLista");
    m_grelha = new MSFlexGrid(lista);
    m_grelha->setObjectName(QStringLiteral("Grid2"));
    m_grelha->setGeometry(Twips::toPixels(60), Twips::toPixels(450), Twips::toPixels(11640), Twips::toPixels(4440));
    // The grid is created by hand, so it has to be added to the layout here to stretch along with
    // its panel.
    designLayout().add(m_grelha, DesignLayout::Width | DesignLayout::Height);
    // In this format string "|" separates columns, "^" centres and "<" aligns left. The empty
    // first heading is column 0, the member code.
    m_grelha->setFormatString(QStringLiteral("|^Nº Sócio|<Nome do Sócio|<Morada|<Localidade"));
    // Width 0 hides column 0 from the user while the code stays readable for saving. One width for
    // each of the five columns.
    const double larguras[] = {0, 1200, 5000, 4750, 4500};
    for (int c = 0; c < 5; ++c)
        m_grelha->setColWidth(c, larguras[c]);
    // Row 0 is the heading, so one row means an empty list and the number of members is Rows() - 1
    // throughout.
    m_grelha->setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    // A child of the wait panel IMBC, so showing or hiding that panel takes the bar with it.
    auto* barra = new ProgressPicture(Controlo(*this, "IMBC"));
    barra->setObjectName(QStringLiteral("IMBC2"));
    barra->setGeometry(Twips::toPixels(120), Twips::toPixels(420), Twips::toPixels(6000), Twips::toPixels(300));

    // A list that cannot be read keeps the window from opening: no event is shown as if there were none.
    Combo1()->addItems(Eventos::Ler(&m_listaDanificada));
    // Selects the last event in the list. With no events the count is 0 and the index becomes -1,
    // which is Qt's value for no selection.
    Combo1()->setCurrentIndex(int(Combo1()->count()) - 1);
    EscreverMostrado(Controlo(*this, "Txt9"), Regional::formatDate(Clock::today()));
    auto* impressoras = Controlo<QComboBox>(*this, "Combo4");
    impressoras->addItems(installedPrinters());
    impressoras->setCurrentText(currentPrinter().printerName());
    // Runs with the layout, so an open panel stays centred when the window changes size.
    // mostrarPainel() uses the same formula when a panel opens.
    designLayout().addStep([this](int, int) {
        for (const char* nome : {"Fr1", "Frame4"}) {
            QWidget* p = Controlo(*this, nome);
            p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
        }
    });
    designLayout().setFirstPanel(Controlo(*this, "LB1"));
}

// Qt sends a show event each time the window is shown; m_mostrada limits the chooser and the
// damage warning to the first one.
void SocEventos::showEvent(QShowEvent* evento)
{
    WindowBase::showEvent(evento);
    if (!m_mostrada) {
        m_mostrada = true;
        mostrarPainel("Fr1");
        // Over the window, once it is on the screen.
        if (m_listaDanificada)
            QTimer::singleShot(0, this, [this] { MsgBox::exclamation(this, m_listaDanificada.text); });
    }
}

// Gives the control as a ControlBase, for reading or writing a member such as Caption or Pressed
// by name. The index is needed for the ChBx1 group.
ControlBase* SocEventos::controlo(const QString& nome, int indice) const
{
    return Controlo<ControlBase>(*this, nome, indice);
}

// The panel is moved before the shadow is drawn, so the shadow takes the final position. SB1 is
// the single shadow label for both floating panels, so the shadow belongs to the panel opened
// last.
void SocEventos::mostrarPainel(const char* nome)
{
    QWidget* p = Controlo(*this, nome);
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    p->show();
    p->raise();
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "SB1"), *p, *this);
}

// Hides the shared shadow as well, whichever panel is closed; otherwise it would remain on the
// window without a panel.
void SocEventos::esconderPainel(const char* nome)
{
    Controlo(*this, nome)->hide();
    Controlo(*this, "SB1")->hide();
}

// Connects the controls by name to the methods that do the work. Each connection has this window
// as its context object.
void SocEventos::ligar()
{
    const auto ajuda = [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soceventos.rtf"), this); };
    AoClicar(*this, "Ajuda", this, ajuda);
    AoClicar(*this, "BtInfo", this, ajuda);
    AoClicar(*this, "BtCriar", this, [this] { CriarNovoEvento(); });
    AoClicar(*this, "BtGravarEvento", this, [this] { GravarEvento(); });
    AoClicar(*this, "BtCancelarFrame3", this, [this] { Controlo(*this, "Frame3")->hide(); });
    AoClicar(*this, "BtEliminar", this, [this] { EliminarEvento(); });
    AoClicar(*this, "BtPresencas", this, [this] { Presencas(); });
    AoClicar(*this, "BtCancelarFr1", this, [this] {
        if (Controlo(*this, "Frame3")->isVisible()) {
            EscreverMostrado(Controlo(*this, "TituloFr1"), TituloEscolha);
            Controlo(*this, "Frame3")->hide();
        }
        // GravarPresencas() writes to whatever event Combo1 names, and the user may have changed
        // it in the chooser. Saving is therefore off until Presencas() loads an event again.
        Controlo(*this, "BtImg16")->setEnabled(false);
        esconderPainel("Fr1");
    });
    AoClicar(*this, "Confirmar", this, [this] { Confirmar(); });
    AoClicar(*this, "BtLista", this, [] { GrelhaSocios::Navegar(QStringLiteral("SocEventos")); });
    AoClicar(*this, "BtRemover", this, [this] { RemoverPorNumero(); });
    AoClicar(*this, "BtImg16", this, [this] { GravarPresencas(); });
    AoClicar(*this, "BtOutro", this, [this] { OutroEvento(); });
    AoClicar(*this, "BtLimpar", this, [this] { LimparSeleccao(); });
    AoClicar(*this, "Voltar", this, [this] { Voltar(); });
    AoClicar(*this, "BtImprimir", this, [this] { MostrarImprimir(); });
    AoClicar(*this, "BtDefinicoes", this, [this] { ImpreCxTxt::ConfigurarImpressora(this); });
    AoClicar(*this, "BtImprimirLista", this, [this] { ImprimirLista(true); });
    AoClicar(*this, "BtVerAntes", this, [this] { ImprimirLista(false); });
    AoClicar(*this, "BtCancelarFrame4", this, [this] { esconderPainel("Frame4"); });
    AoClicar(*this, "Letra", this, [this] { escolherFonte(); });
    AoClicar(*this, "TLetra", this, [this] { escolherFonte(); });
    // The index is passed twice: to find the right box of the group and, captured by value, to
    // tell ordem() which one was clicked.
    for (int i = 0; i < 4; ++i)
        AoClicar(
            *this, "ChBx1", this, [this, i] { ordem(i); }, i);
    // textActivated comes from a choice by the user, not from setting the text in code. The name
    // is looked up again among the printers installed now, and one that is gone leaves the current
    // printer as it is.
    connect(Controlo<QComboBox>(*this, "Combo4"), &QComboBox::textActivated, this, [](const QString& nome) {
        const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
        if (!instalada.isEmpty())
            currentPrinter().setPrinterName(instalada);
    });

    // Same order as the list in localizar(), which also turns the position into a
    // LocalizarSocio::Campo. The two lists must change together.
    const char* procuras[] = {"Nsoc", "Txt5", "Txt6", "Txt7", "Txt8"};
    for (int i = 0; i < 5; ++i)
        connect(Controlo<TextBox>(*this, procuras[i]), &TextBox::KeyPress, this, [this, i](qint16& tecla) {
            if (tecla == KeyCodes::Return) {
                tecla = 0;
                localizar(i);
            }
        });
    // Same order as the list in procurarPesq(), which receives only the position.
    const char* pesquisas[] = {"Nome", "Txt2", "Txt4"};
    for (int i = 0; i < 3; ++i)
        connect(Controlo<TextBox>(*this, pesquisas[i]), &TextBox::KeyDown, this, [this, i](qint16& tecla, qint16&) {
            // F1 + 9 is F10, so both Return and F10 start the search. KeyDown is used because a
            // function key produces no character.
            if (tecla == KeyCodes::Return || tecla == KeyCodes::F1 + 9) {
                tecla = 0;
                procurarPesq(i);
            }
        });
    connect(Controlo<TextBox>(*this, "Txt1"), &TextBox::KeyPress, this, [this](qint16& tecla) {
        if (tecla == KeyCodes::Return) {
            tecla = 0;
            RemoverPorNumero();
        }
    });
    connect(m_apresenta, &HiddenLabel::changed, this, [this](const QString& c) { membroEscolhido(c); });
    // Copies the member number of the current row to Txt1, so that Remover acts on the row the
    // user is on. The tests leave out the heading row and an empty list.
    connect(m_grelha, &MSFlexGrid::RowColChange, this, [this] {
        if (m_grelha->Row() > 0 && m_grelha->Rows() > 1)
            EscreverMostrado(Controlo(*this, "Txt1"), m_grelha->TextMatrix(m_grelha->Row(), 1));
    });
    // A click on the heading sorts by that column. The number is copied here as well because
    // clicking the row that is already current changes neither row nor column.
    connect(m_grelha, &MSFlexGrid::Click, this, [this] {
        if (m_grelha->MouseRow() == 0)
            ordenar(m_grelha->MouseCol());
        else if (m_grelha->Row() > 0 && m_grelha->Rows() > 1)
            EscreverMostrado(Controlo(*this, "Txt1"), m_grelha->TextMatrix(m_grelha->Row(), 1));
    });
    // Takes the row out of the grid only; the stored attendance changes when the list is saved.
    // Row 0 is excluded so the heading cannot be deleted.
    connect(m_grelha, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
        if (tecla == KeyCodes::Delete && m_grelha->Rows() > 1 && m_grelha->Row() > 0) {
            GrelhaSocios::RemoverLinha(*m_grelha, m_grelha->Row());
            contagem();
        }
    });
    connect(m_grelha, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        HiddenLabel* ant = hiddenLabel(QStringLiteral("ANT"));
        HiddenLabel* antk = hiddenLabel(QStringLiteral("ANTK"));
        double ultimaTecla = antk->caption().toDouble(), ultimaLinha = ant->caption().toDouble();
        // Copied before the search is handed the key, so that the key actually pressed is what
        // ANTK remembers.
        const qint16 codigo = tecla;
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grelha, tecla, ultimaTecla, ultimaLinha);
        ant->setCaption(QString::number(m_grelha->Row()));
        antk->setCaption(QString::number(codigo));
    });
    m_grelha->setFocusRect(1);
    m_grelha->installEventFilter(this);
}

// Turns the focus rectangle setting to 0 while the grid has the focus and back to 1 when it loses
// it. The event still goes on to the base class, so the grid handles it as usual.
bool SocEventos::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_grelha && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        m_grelha->setFocusRect(evento->type() == QEvent::FocusIn ? 0 : 1);
    return WindowBase::eventFilter(objecto, evento);
}

// Leaves the heading row out: 13 rows show " (12)". acrescentar() does not call this, so whoever
// adds or removes rows has to.
void SocEventos::contagem()
{
    EscreverMostrado(Controlo(*this, "Label3"), TituloLista + QStringLiteral(" (%1)").arg(m_grelha->Rows() - 1));
}

// Rows count from 0, so the old row count is the index of the new row. Callers pass the columns in
// grid order: code, number, name, address, locality. Column 0 must be the code, because saving
// reads it from there.
void SocEventos::acrescentar(const QStringList& colunas)
{
    const int linha = m_grelha->Rows();
    m_grelha->setRows(linha + 1);
    for (int c = 0; c < colunas.size(); ++c)
        m_grelha->setTextMatrix(linha, c, colunas[c]);
}

// Opens the name and date fields inside the chooser and changes its title; GravarEvento() puts the
// title back once the event is created.
void SocEventos::CriarNovoEvento()
{
    Controlo(*this, "Frame3")->show();
    Controlo(*this, "Frame3")->raise();
    Controlo<TextBox>(*this, "Txt3")->box()->setFocus();
    EscreverMostrado(Controlo(*this, "TituloFr1"), QStringLiteral("Indique o Nome do Evento"));
}

void SocEventos::GravarEvento()
{
    // A date that does not parse is not stopped here: it goes to Criar() as an invalid QDate.
    const std::optional<QDate> dia = Regional::parseDate(TextoMostrado(Controlo(*this, "Txt9")).trimmed());
    const QString nome = TextoMostrado(Controlo(*this, "Txt3"));
    Failure contador;
    // Read before anything is created, because Criar() needs the number. If the counter cannot be
    // read, the method ends with nothing written.
    const std::optional<qint32> ultimo = ContadorCodInt::UltimoNum(&contador);
    if (!ultimo) {
        MsgBox::critical(this, contador.text);
        return;
    }
    Eventos::Criacao c;
    {
        // The inner block ends the wait cursor before a message box can open, which would
        // otherwise appear under an hourglass. The other methods use the same block.
        const WaitCursor ampulheta;
        c = Eventos::Criar(dia.value_or(QDate()), nome, *ultimo);
    }
    if (c.falha) {
        MsgBox::critical(this, c.falha.text);
        return;
    }
    // The list is read again instead of adding the new name by hand, so the combo shows what is
    // stored. The text returned by Criar() then selects the new event, ready for Presenças.
    const QStringList eventos = Eventos::Ler();
    Combo1()->clear();
    Combo1()->addItems(eventos);
    Combo1()->setCurrentText(c.texto);
    Controlo(*this, "Frame3")->hide();
    EscreverMostrado(Controlo(*this, "TituloFr1"), TituloEscolha);
}

void SocEventos::EliminarEvento()
{
    // Copied now because the combo is cleared further down and the closing message still needs the
    // name.
    const QString evento = Combo1()->currentText();
    if (evento.trimmed().isEmpty()) {
        MsgBox::plain(this, QStringLiteral("Evento não seleccionado"));
        return;
    }
    Failure f;
    QString aviso;
    {
        const WaitCursor ampulheta;
        // Two ways to report: a Failure ends the method with the combo untouched, while aviso is
        // only added to the message about a deletion that went through.
        f = Eventos::Eliminar(evento, &aviso);
    }
    if (f) {
        MsgBox::critical(this, f.text);
        return;
    }
    const QStringList eventos = Eventos::Ler();
    Combo1()->clear();
    Combo1()->addItems(eventos);
    Combo1()->setCurrentIndex(Combo1()->count() > 0 ? 0 : -1);
    MsgBox::plain(this, QStringLiteral("Foi eliminado o evento:") + evento +
                            (aviso.isEmpty() ? QString() : QStringLiteral("\n\n") + aviso));
}

// Loads the attendance of the event chosen in Combo1 into the grid. GravarPresencas() calls it
// too, after a merge, to show the list as written.
void SocEventos::Presencas()
{
    const QString evento = Combo1()->currentText();
    // With no event chosen the chooser stays open and only the count is refreshed.
    if (evento.trimmed().isEmpty()) {
        contagem();
        return;
    }
    Eventos::Presencas p;
    {
        const WaitCursor ampulheta;
        p = Eventos::Carregar(evento);
    }
    // Tested before the failure, so an event that is gone gets its own message and also switches
    // saving off.
    if (!p.existe) {
        MsgBox::plain(this, QStringLiteral("O evento não existe"));
        EscreverMostrado(Controlo(*this, "BtImg16"), QStringLiteral("Gravar Presenças"));
        Controlo(*this, "BtImg16")->setEnabled(false);
        return;
    }
    if (p.falha) {
        MsgBox::critical(this, p.falha.text);
        return;
    }
    // Every member read before the list is replaced: an event that cannot be
    // read whole leaves the window with the list it showed.
    QList<QStringList> linhas;
    {
        const WaitCursor ampulheta;
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        for (const qint64 codigo : p.codigos) {
            const auto s = socios.readFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome,
                                             &FichaSocio::Morada, &FichaSocio::Localidade>(codigo);
            // By the mark's own code: a member record lost (zeros) still
            // keeps its mark when the list is saved.
            linhas.append({QString::number(codigo), s.NumSocio.trimmed(), s.Nome.trimmed(), s.Morada.trimmed(),
                           s.Localidade.trimmed()});
        }
        // Placed after the last read and before the grid is touched, so a read fault it reports
        // cannot leave a half filled list.
        socios.check();
    }
    if (p.danificado)
        MsgBox::exclamation(this, p.danificado.text);
    // What later saves are measured against: GravarPresencas() takes any difference between the
    // stored codes and these as a change made elsewhere.
    m_carregados = p.codigos;
    // Drops the old members but keeps the heading row.
    m_grelha->setRows(1);
    for (const QStringList& l : std::as_const(linhas))
        acrescentar(l);
    // This caption also becomes the title of the printed list, since ImprimirLista() reads it from
    // LB1.
    EscreverMostrado(Controlo(*this, "LB1"), QStringLiteral("Sócios Presentes em ") + evento);
    EscreverMostrado(Controlo(*this, "BtImg16"), QStringLiteral("Gravar Presenças"));
    Controlo(*this, "BtImg16")->setEnabled(true);
    esconderPainel("Fr1");
    // Column 1 is the member number; column 0, the code, is never shown.
    ordenar(1);
    contagem();
}

// Looks up a member by one of five fields; the position i chooses both the box to read and the
// field to search. An empty box is not an error: the focus moves to Nome, where a search by text
// can begin.
void SocEventos::localizar(int i)
{
    const char* caixas[] = {"Nsoc", "Txt5", "Txt6", "Txt7", "Txt8"};
    const QString procurado = TextoMostrado(Controlo(*this, QString::fromLatin1(caixas[i])));
    if (procurado.isEmpty()) {
        Controlo<TextBox>(*this, "Nome")->box()->setFocus();
        return;
    }
    std::optional<FichaSocio> s;
    {
        const WaitCursor ampulheta;
        s = Eventos::ProcurarSocio(LocalizarSocio::Campo(i), procurado);
    }
    if (!s) {
        MsgBox::plain(this, LocalizarSocio::NaoEncontrado(LocalizarSocio::Campo(i)));
        return;
    }
    // Storing the code is what lets Confirmar() add the member; the boxes alone are not enough.
    m_cdInt->setCaption(GrelhaSocios::MostrarSocio(*this, Caixas, *s));
    Controlo(*this, "Confirmar")->setFocus();
}

void SocEventos::procurarPesq(int caixa)
{
    const char* nomes[] = {"Nome", "Txt2", "Txt4"};
    GrelhaSocios::Pesquisar(QStringLiteral("SocEventos"), caixa,
                            TextoMostrado(Controlo(*this, QString::fromLatin1(nomes[caixa]))));
}

// Resets the stored code along with the boxes, so a second Confirmar does not add the same member
// again. With numero true, Nsoc is set to "0" after the boxes are cleared; the other order would
// let the clearing undo it.
void SocEventos::limparCaixas(bool numero)
{
    m_cdInt->setCaption(QStringLiteral("0"));
    m_apresenta->setCaption(QStringLiteral("0"));
    GrelhaSocios::LimparSocio(*this, Caixas);
    if (numero)
        EscreverMostrado(Controlo(*this, "Nsoc"), QStringLiteral("0"));
    contagem();
}

void SocEventos::Confirmar()
{
    if (m_cdInt->caption().toDouble() > 0) {
        acrescentar(GrelhaSocios::LinhaDasCaixas(*this, Caixas, m_cdInt->caption()));
        limparCaixas(true);
    }
    Controlo<TextBox>(*this, "Nsoc")->box()->setFocus();
}

// Adds a member chosen by code, without going through the boxes or Confirmar.
void SocEventos::membroEscolhido(const QString& codigo)
{
    const double cod = codigo.toDouble();
    // limparCaixas() sets the same label back to "0", which can bring control here again; this
    // test ends that second call.
    if (cod <= 0)
        return;
    const auto s = RecordFile(FichaSocio::fileName, FichaSocio::length)
                       .readFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                                   &FichaSocio::Localidade>(qint64(cod));
    // 'f' with 0 decimals writes the code in full. The default format keeps six digits, so 1234567
    // would become 1.23457e+06 and be read back as 1234570 on saving.
    acrescentar({QString::number(s.CodInt, 'f', 0), s.NumSocio.trimmed(), s.Nome.trimmed(), s.Morada.trimmed(),
                 s.Localidade.trimmed()});
    limparCaixas(false);
    Controlo<TextBox>(*this, "Nsoc")->box()->setFocus();
}

// Removes by the member number in Txt1, which the grid fills from the current row but the user can
// also type. The count is refreshed even when nothing matched.
void SocEventos::RemoverPorNumero()
{
    if (m_grelha->Rows() < 2)
        return;
    bool removido = false;
    {
        const WaitCursor ampulheta;
        removido = GrelhaSocios::RemoverNumero(*this, *m_grelha, QStringLiteral("Txt1"));
    }
    if (!removido)
        MsgBox::plain(this, GrelhaSocios::NaoEncontrado);
    contagem();
}

// Writes the grid's codes as the event's whole attendance. The first pass saves if the stored
// codes still equal m_carregados; otherwise the user is asked, and a yes leads to a second pass
// that merges. Example: loaded 1, 2, 3 and stored now 1, 2, 3, 5 are different, so the question
// appears instead of code 5 being overwritten.
void SocEventos::GravarPresencas()
{
    QWidget* botao = Controlo(*this, "BtImg16");
    // Acts on an exception only, so every ordinary early return below has to enable the button
    // itself.
    RestoreOnThrow repor;  // a save that fails half way gives the button back
    repor.disable(botao);
    QList<qint64> codigos;
    for (int r = 1; r < m_grelha->Rows(); ++r) {
        const double c = m_grelha->TextMatrix(r, 0).toDouble();
        // Rows whose first column is empty, not a number or 0 give 0 here and are not saved.
        if (c > 0)
            codigos << qint64(c);
    }
    Failure f;
    bool juntar = false;
    // Runs at most twice, because juntar is true on the second pass and the save then goes ahead.
    // That pass takes the lock and reads the file again, so a change made while the question was
    // open is merged too.
    for (;;) {
        {
            // The file is written whole: over the attendance it was loaded
            // with, or, once the user chose to, over what another workstation
            // saved meanwhile with the user's changes on top.
            const ServerLock lock([this] { return Serv::Reservar(this); });
            // Without the lock nothing is read or written, and the button comes back so the user
            // can try again.
            if (!lock.held()) {
                botao->setEnabled(true);
                return;
            }
            const WaitCursor ampulheta;
            const Eventos::Presencas agora = Eventos::Carregar(Combo1()->currentText());
            if (agora.falha) {
                // Never written over what cannot be read: the other workstation's marks would be lost.
                f = agora.falha;
                // Leaves the loop with f set; the lock and the wait cursor are released on the way
                // out, before the message is shown.
                break;
            }
            if (juntar || agora.codigos == m_carregados) {
                if (juntar)
                    codigos = Eventos::JuntarPresencas(m_carregados, codigos, agora.codigos);
                f = Eventos::Gravar(Combo1()->currentText(), codigos);
                break;
            }
        }
        // Asked after the inner block has closed, so the lock is not held while the user thinks
        // and other workstations can go on working.
        const QString pergunta = ChangedElsewhere(QStringLiteral("as presenças deste evento")).text +
                                 QStringLiteral("\nDeseja manter as presenças marcadas no outro posto e aplicar as "
                                                "suas alterações por cima?");
        // On a no, nothing has been written; the grid and m_carregados stay as they were.
        if (!MsgBox::yesNo(this, pergunta)) {
            botao->setEnabled(true);
            return;
        }
        juntar = true;
    }
    if (f) {
        MsgBox::critical(this, f.text);
        botao->setEnabled(true);
        return;
    }
    // After a plain save the codes just written become the new basis for comparison; without this
    // the next save would take the user's own changes for someone else's.
    if (juntar)
        Presencas();  // the list as written: the other workstation's marks too
    else
        m_carregados = codigos;
    // Has to follow Presencas(), which sets the caption back to "Gravar Presenças" and enables the
    // button.
    EscreverMostrado(Controlo(*this, "BtImg16"), QStringLiteral("Gravado"));
    botao->setEnabled(false);
}

void SocEventos::OutroEvento()
{
    mostrarPainel("Fr1");
    m_grelha->setRows(1);
    contagem();
}

// Empties the grid only. m_carregados is kept, so a save afterwards still compares with what was
// loaded and then writes an empty attendance.
void SocEventos::LimparSeleccao()
{
    const WaitCursor ampulheta;
    m_grelha->setRows(1);
    contagem();
}

// The range runs from the chosen column to the last; in an MSFlexGrid the columns after the first
// serve as further keys, so sorting by address (3) settles ties by locality (4). A negative column
// and an empty list are ignored.
void SocEventos::ordenar(int coluna)
{
    if (m_grelha->Rows() > 1 && coluna >= 0)
        m_grelha->sortColumns(coluna, m_grelha->Cols() - 1, GridRules::SortGenericAscending);
}

// Makes the four boxes behave as one choice by releasing the other three. Index 0 sorts column 1,
// the member number, and index 3 sorts column 4, the locality.
void SocEventos::ordem(int indice)
{
    for (int i = 0; i < 4; ++i)
        if (i != indice)
            controlo(QStringLiteral("ChBx1"), i)->writeMember(QStringLiteral("Pressed"), false);
    ordenar(indice + 1);
}

// Presses the first option and sorts to match it, so the panel never opens showing one order while
// the grid holds another left by a click on a heading.
void SocEventos::MostrarImprimir()
{
    controlo(QStringLiteral("ChBx1"), 0)->writeMember(QStringLiteral("Pressed"), true);
    ordem(0);
    mostrarPainel("Frame4");
}

// Bold and italic live only in m_fonte, while name and size are read back from the two labels when
// printing. The size is therefore the rounded one: 10.5 shows and prints as 11.
void SocEventos::escolherFonte()
{
    QFontDialog dialogo(m_fonte, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    m_fonte = dialogo.selectedFont();
    EscreverMostrado(Controlo(*this, "Letra"), m_fonte.family());
    EscreverMostrado(Controlo(*this, "TLetra"), QString::number(qRound(m_fonte.pointSizeF())));
}

// Prints the grid, or previews it when naImpressora is false. The rows are not copied: compor
// reads them from the grid in its current order when ImpressaoSpool::Imprimir() runs it.
void SocEventos::ImprimirLista(bool naImpressora)
{
    m_label22->setCaption(naImpressora ? QStringLiteral("1") : QStringLiteral("0"));
    // Turns away a second call while one is still running, such as another click on Imprimir
    // during a long list.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor ampulheta;
    QWidget* espera = Controlo(*this, "IMBC");
    auto* barra = Controlo<ProgressPicture>(*this, "IMBC2");
    barra->Cls();
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(espera);
    ListasImpressas::Fonte f;
    f.nome = controlo(QStringLiteral("Letra"))->readMember(QStringLiteral("Caption")).toString();
    // Falls back to 10, the size the window starts with, if the label cannot be read as a number.
    f.tamanho =
        Regional::parseNumber(controlo(QStringLiteral("TLetra"))->readMember(QStringLiteral("Caption")).toString())
            .value_or(10);
    f.negrito = m_fonte.bold();
    f.italico = m_fonte.italic();
    const QString titulo = controlo(QStringLiteral("LB1"))->readMember(QStringLiteral("Caption")).toString();
    const int n = m_grelha->Rows() - 1;
    // Captures local variables by reference, so it is valid only during this call and must not be
    // kept for later.
    const auto compor = [&](const QString& spool) {
        return ListasImpressas::ComporPresencas(
            n,
            [this](int linha) -> ListasImpressas::LinhaPresenca {
                // Columns 1 to 4 in grid order; the code in column 0 is not printed.
                return {m_grelha->TextMatrix(linha, 1).trimmed(), m_grelha->TextMatrix(linha, 2).trimmed(),
                        m_grelha->TextMatrix(linha, 3).trimmed(), m_grelha->TextMatrix(linha, 4).trimmed()};
            },
            titulo, f, CoresListagem::Ler(), spool,
            [&](int linha, int) {
                // Integer division, with n + 1 as divisor so an empty list cannot divide by zero.
                // With n = 9, row 5 gives 135 / 10 = 13, less 1 is 12, and row 9 gives 24 - 1 =
                // 23.
                BarraProgresso::DesenharBarra(barra->image(), qint16(27 * linha / (n + 1) - 1), 2, 3, 172, 0, 0);
            });
    };
    ImpressaoSpool::Saida saida(!naImpressora, QStringLiteral("Listagem de ") + titulo);
    // Takes the wait panel away before a message appears, so it does not stay behind the message
    // as if work were still going on.
    saida.antesDaMensagem = [espera] { espera->hide(); };
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(this, compor, saida);
    if (r.fim == ImpressaoSpool::Fim::NaoComposto)
        return;
    // The print panel closes only after real printing; after a preview it stays open, so the user
    // can go on to print.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        esconderPainel("Frame4");
    barra->Cls();
    espera->hide();
}

void SocEventos::Voltar()
{
    // currentPrinter() is not this window's own object, so a landscape setting would outlast the
    // window; it is put back to portrait before closing.
    if (currentPrinter().pageLayout().orientation() == QPageLayout::Landscape)
        currentPrinter().setPageOrientation(QPageLayout::Portrait);
    unload();
}
