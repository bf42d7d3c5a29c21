/*
 * Builds the window from a table of controls and fills an eight-column grid with movements summed
 * by description. The constructor shows the opening table and, once the event loop runs, brings up
 * the query panel FR1. Consultar() turns the panel's two dates into numbers, has
 * PorDescricao::Calcular() do the sums and writes them to the grid. Imprimir() takes its texts
 * back from the grid instead of calculating again. m_nota carries the notice of what a query left
 * out from Consultar() to Imprimir().
 */
#include "statistics/windows/soc367.h"

#include "OCX/frame/CaptionControl.h"
#include "core/dates/ValorDatas.h"
#include "core/effects/Sombras.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/RestoreOnThrow.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "statistics/model/PorDescricao.h"
#include "statistics/windows/Comum.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr quint32 Azul = 0xFAE6D6;
constexpr quint32 FundoPainel = 0xC2DFE7;

// A row gives class, name, place in twips, properties, index, parent and layout flags, with -1 for
// a control that has no index. A parent's row stands before the rows that name it, and a child's
// place counts from its parent's corner: Txt1 at 1020 inside FR1 at 2520 falls at 3540.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    using namespace Janelas;
    return {
        {"VB.Image", "Image4", {0, 0, 9600, 90}, Faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB1", {120, 150, 9360, 420}, Painel(0x5C3A1B, "Resumo de Movimentos Por Descrição", 0xFFFFFF, 11), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 9360, 5640}, Painel(0xECF1F6), -1, {}, L::Width | L::Height},
        {"Marvo.Botao", "Botao3", {5160, 6480, 1380, 450}, Botao("Imprimir"), -1, {}, L::Left | L::Top},
        {"Marvo.Botao", "Botao2", {6660, 6480, 1380, 450}, Botao(" Nova Consulta"), -1, {}, L::Left | L::Top},
        {"Marvo.Botao", "Botao1", {8100, 6480, 1380, 450}, Botao("Voltar"), -1, {}, L::Left | L::Top},
        {"VB.Image", "SB1", {2580, 1980, 4560, 2700}, {}, -1, {}},
        {"Dunmar.LabelEscuro", "FR1", {2520, 1920, 4560, 2700}, Painel(FundoPainel), -1, {}},
        {"Dunmar.LabelEscuro", "Label3", {120, 120, 4320, 360}, Painel(0x5C3A1B, "Consultar Movimentos", 0xFFFFFF), -1, "FR1"},
        {"VB.Label", "Label1", {240, 720, 780, 300}, Rotulo("Desde.:", 9, true), -1, "FR1"},
        {"Quilla.Txt", "Txt1", {1020, 660, 1380, 390}, CaixaData(), -1, "FR1"},
        {"VB.Label", "Label2", {2520, 720, 420, 300}, Rotulo("até", 9, true), -1, "FR1"},
        {"Quilla.Txt", "Txt2", {3000, 660, 1380, 390}, CaixaData(), -1, "FR1"},
        {"Marvo.Botao", "Botao4", {840, 1980, 1380, 450}, Botao("Consultar"), -1, "FR1"},
        {"Marvo.Botao", "Botao5", {2340, 1980, 1380, 450}, Botao("Cancelar"), -1, "FR1"},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {180, 720, 9240, 5520}, {}, -1, {}, L::Width | L::Height},
        {"VB.PictureBox", "Picture1", {360, 1620, 3840, 240}, {}, -1, "FR1"},
    };
}

CaptionBase* botao(const QWidget& w, const char* nome) { return Controlo<CaptionBase>(w, nome); }

}  // namespace

soc367::soc367(QWidget* parent)
    : WindowBase(QStringLiteral("soc367"), QStringLiteral("Estatística de movimentos p/ descrição"),
                 QSizeF(9600, 7200), parent)
{
    const WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, "LB1"));
    m_grelha = Controlo<MSFlexGrid>(*this, "Grid1");
    Controlo(*this, "Picture1")->hide();
    // SB1 has the size of FR1 but lies 60 twips further right and down, so it must be behind the
    // panel for just its edge to show as a shadow.
    Controlo(*this, "SB1")->lower();

    // The grid: headings, widths, textured title row, 24 rows, the opening zeros and colours.
    m_grelha->setCols(8);
    m_grelha->setFixedCols(0);
    m_grelha->setFormatString(
        QStringLiteral("^Nº|Descrições a Débito|Valor|Registos|^Nº|Descrições a Crédito|Valor|Registos"));
    // Four columns for debits and the same four for credits: 500 + 2100 + 1050 + 800 is 4450, and
    // twice that, 8900, fits in the grid's 9240.
    const double larguras[] = {500, 2100, 1050, 800, 500, 2100, 1050, 800};
    for (int c = 0; c < 8; ++c)
        m_grelha->setColWidth(c, larguras[c]);
    m_grelha->setRowHeight(0, 330);
    // The null pointer stands for "no figures yet"; Consultar() passes the address of its sums to
    // the same function.
    Janelas::Preencher(*m_grelha, PorDescricao::Grelha(Estatisticas::LerDescricoes(), nullptr));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    GridModel* m = m_grelha->gridModel();
    // Rows 1 to 20 are coloured just in the two Nº columns, 0 and 4. Below them the colour covers
    // columns 1 to 3 of row 21 on the left and 5 to 7 of rows 21 to 23 on the right. Consultar()
    // refills the grid without painting again.
    for (int r = 1; r <= 20; ++r) {
        m->setBackColour(r, 0, Azul);
        m->setBackColour(r, 4, Azul);
    }
    m->setRowBackColour(21, 1, 3, Azul);
    for (int r = 21; r <= 23; ++r)
        m->setRowBackColour(r, 5, 7, Azul);
    for (int c : {2, 3, 6, 7})
        m_grelha->setColAlignment(c, 7);  // right

    const QDate hoje = Clock::today();
    Controlo<ControlBase>(*this, "Txt1")->writeMember("Texto", QStringLiteral("01-01-%1").arg(hoje.year()));
    Controlo<ControlBase>(*this, "Txt2")->writeMember("Texto", Regional::formatDate(hoje));

    AoClicar(botao(*this, "Botao4"), this, [this] { Consultar(); });
    AoClicar(botao(*this, "Botao5"), this, [this] { Cancelar(); });
    AoClicar(botao(*this, "Botao2"), this, [this] { NovaConsulta(); });
    AoClicar(botao(*this, "Botao3"), this, [this] { Imprimir(); });
    AoClicar(botao(*this, "Botao1"), this, [this] { Voltar(); });
    // The query panel stays in the middle of the window.
    designLayout().addStep([this](int, int) {
        // In design units the left edge comes to (9600 - 4560) / 2 = 2520, as in tabela(), but the
        // top to (7200 - 2700) / 2 = 2250 instead of the table's 1920.
        QWidget* fr1 = Controlo(*this, "FR1");
        fr1->move((width() - fr1->width()) / 2, (height() - fr1->height()) / 2);
    });
    // Once shown: the panel's shadow and the rounded corners.
    QTimer::singleShot(0, this, [this] {
        // Runs on a later pass of the event loop, when the constructor has returned. As the window
        // is the timer's context, nothing runs if it has been destroyed by then.
        Sombras::JanelaArredondada(*this);
        mostrarPainel();
    });
}

void soc367::mostrarPainel() { Janelas::MostrarPainel(*this, "SB1", "FR1", botao(*this, "Botao4")); }

void soc367::Consultar()
{
    // A call that comes in while a query is still running returns here, so two runs never write to
    // the same grid and bar.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    CaptionBase* consultar = botao(*this, "Botao4");
    RestoreOnThrow repor;  // figures that fail half way give the button back
    Janelas::Activar(consultar, false);
    // A file that could not be read leaves no figure behind, not even the
    // last query's, and nothing to print until a query succeeds.
    CaptionBase* imprimir = botao(*this, "Botao3");
    repor.blank(m_grelha);
    // The pointers are captured by value because imprimir is declared after repor: it is already
    // out of scope when repor is destroyed.
    repor.onThrow([consultar, imprimir] {
        Janelas::Activar(consultar, true);
        Janelas::Activar(imprimir, false);
    });
    auto* barra = Controlo<ProgressPicture>(*this, "Picture1");
    repor.show(barra);
    barra->Cls();
    const double desde = ValorDatas::ValorData(Controlo<ControlBase>(*this, "Txt1")->readMember("Texto").toString());
    const double ate = ValorDatas::ValorData(Controlo<ControlBase>(*this, "Txt2")->readMember("Texto").toString());
    // Emptied before the sums, so that a query that throws does not keep the notice of the one
    // before it.
    m_nota.clear();
    const PorDescricao::Figuras figuras = PorDescricao::Calcular(desde, ate, Janelas::Barra(barra, 22, 3, 5));
    m_nota = Janelas::AvisarDeixados(this, figuras.deixados);  // told before the figures are shown
    Janelas::Preencher(*m_grelha, PorDescricao::Grelha(Estatisticas::LerDescricoes(), &figuras));
    Janelas::EsconderPainel(*this, "SB1", "FR1");
    // The bar needs its own hide(): it is a child of FR1 and would otherwise come back with the
    // panel at the next query.
    barra->hide();
    barra->Cls();
    Janelas::Activar(consultar, true);
    Janelas::Activar(imprimir, true);
}

void soc367::Cancelar()
{
    // The grid and m_nota stay as they were. Botao5 disappears with the panel, so the focus goes
    // to Botao2, which opens it again.
    Janelas::EsconderPainel(*this, "SB1", "FR1");
    botao(*this, "Botao2")->setFocus();
}

void soc367::NovaConsulta() { mostrarPainel(); }

void soc367::Imprimir()
{
    const QString desde = Controlo<ControlBase>(*this, "Txt1")->readMember("Texto").toString();
    const QString ate = Controlo<ControlBase>(*this, "Txt2")->readMember("Texto").toString();
    Janelas::SaidaDocumento(this,
                            PorDescricao::Relatorio(Janelas::Textos(*m_grelha), desde, ate, Estatisticas::LerCores()),
                            m_nota, false, QStringLiteral("Resumo de Movimentos por Descrição"));
}

void soc367::Voltar() { unload(); }
