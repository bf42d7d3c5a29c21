/*
 * Builds the window from a table of controls, fills the grid once in the constructor and from then
 * on works from the grid's text: the chart and the printed table are both made from what the cells
 * say. Hidden labels carry state between methods. Label1 and Label2 hold the output mode for the
 * routines named after them, Label3 keeps the spool of the opening chart and Label4 marks the
 * first run. One print panel serves both outputs, and the caption of Botao6 records which was
 * asked for.
 */
#include "statistics/windows/soc392.h"

#include "OCX/frame/CaptionControl.h"
#include "core/effects/Sombras.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/progress/SeeEspera.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "statistics/model/EvolucaoSocios.h"
#include "statistics/windows/Comum.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr quint32 Fundo = 0xECF1F6;
// The two titles are also the panel's memory: Imprimir compares the caption of Botao6 with
// TituloGrafico to pick chart or table, so they must stay different.
const QString TituloGrafico = QStringLiteral("Imprimir Gráfico de Evolução de Sócios ao Longo dos Últimos Anos");
const QString TituloTabela = QStringLiteral("Imprimir Tabela de Evolução de Sócios ao Longo dos Últimos Anos");
// LB1 starts at x 4000 inside LB5, so this distance brings it to x 0, over Grid1, which ends at
// 3900.
constexpr double Deslocacao = 4000;  // twips the chart panel moves over the table

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    using namespace Janelas;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image4", {0, 0, 9600, 90}, Faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "Lb2",
         {120, 150, 9360, 420},
         Painel(0x5C3A1B, "Evolução do Número de Sócios", 0xFFFFFF, 11),
         -1,
         {},
         L::Width},
        {"Dunmar.LabelEscuro", "LB5", {120, 660, 9360, 5640}, Painel(Fundo), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB1", {4000, 60, 5300, 5520}, Painel(0x808080), -1, "LB5", L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB4", {120, 6420, 9360, 600}, Painel(Fundo), -1, {}, L::Top},
        {"Marvo.Botao", "Botao1", {3960, 75, 1740, 450}, Botao("   Imprimir  Tabela"), -1, "LB4"},
        {"Marvo.Botao", "Botao2", {5820, 75, 1740, 450}, Botao("  Imprimir  Gráfico"), -1, "LB4"},
        {"Marvo.Botao", "Botao3", {7680, 75, 1560, 450}, Botao("Voltar"), -1, "LB4"},
        {"VB.Image", "Image4", {0, 7110, 9600, 90}, Faixa(), 1, {}, L::Width | L::Top},
        {"VB.Image", "SB1", {2460, 2160, 4800, 2280}, {}, -1, {}},
        {"Dunmar.LabelEscuro", "FRAMEPRINT", {2400, 2100, 4800, 2280}, Painel(0xC2DFE7), -1, {}},
        {"Marvo.Botao", "Botao6", {120, 120, 4560, 660}, Botao(TituloTabela), -1, "FRAMEPRINT"},
        {"Marvo.Botao", "Botao7", {240, 1320, 1380, 450}, Botao("Imprimir"), -1, "FRAMEPRINT"},
        {"Marvo.Botao", "Botao8", {1710, 1320, 1380, 450}, Botao("Ver Antes"), -1, "FRAMEPRINT"},
        {"Marvo.Botao", "Botao9", {3180, 1320, 1380, 450}, Botao("Cancelar"), -1, "FRAMEPRINT"},
    };
    for (int s = 0; s < 3; ++s)
        t << ControlDesenho{"VB.Image", "Image5", {3000 + 300.0 * s, 75, 240, 450}, Textura(s + 1), s, "LB4"};
    // Option1 starts chosen to agree with m_graficoVisivel, which starts false.
    PropertyBag tabelaVisivel = Rotulo("Visualizar tabela", 8, true);
    tabelaVisivel.add(QStringLiteral("Value"), true);
    // Picture1 is far larger than Frame1, 11760 by 16240 against 5180 by 5400, so the frame shows
    // a part of it and dragging brings up the rest.
    t << ControlDesenho{"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, 3840, 5520}, {}, -1, "LB5", L::Height}
      << ControlDesenho{"VB.Frame", "Frame1", {60, 60, 5180, 5400}, {}, -1, "LB1", L::Width | L::Height}
      << ControlDesenho{"VB.PictureBox", "Picture1", {0, 0, 11760, 16240}, {}, -1, "Frame1"}
      << ControlDesenho{"VB.OptionButton", "Option1", {120, 60, 1800, 240}, tabelaVisivel, -1, "LB4"}
      << ControlDesenho{"VB.OptionButton", "Option2", {120, 300, 1800, 240}, Rotulo("Visualizar Gráfico", 8, true),
                        -1, "LB4"};
    return t;
}

CaptionBase* botao(const QWidget& w, const char* nome) { return Controlo<CaptionBase>(w, nome); }

}  // namespace

soc392::soc392(QWidget* parent)
    : WindowBase(QStringLiteral("soc392"), QStringLiteral("Evolução do  Nº Sócios ao Longo dos Ultimos Anos"),
                 QSizeF(9600, 7200), parent)
{
    const WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, "Lb2"));
    // Label1_Click, called at the end of the constructor, uses three of these, so they are added
    // before it.
    for (const char* nome : {"Label1", "Label2", "Label4", "Label3"})
        addHiddenLabel(QString::fromLatin1(nome));
    Controlo(*this, "FRAMEPRINT")->hide();
    Controlo(*this, "SB1")->hide();
    new Janelas::Arrastar(Controlo(*this, "Picture1"));
    designLayout().addStep([this](int, int) {
        QWidget* painel = Controlo(*this, "FRAMEPRINT");
        painel->move((width() - painel->width()) / 2, (height() - painel->height()) / 2);
    });

    m_grelha = Controlo<MSFlexGrid>(*this, "Grid1");
    m_grelha->setCols(4);
    m_grelha->setFixedCols(0);
    m_grelha->setFormatString(QStringLiteral("  Ano  |Novos|Anulados|Total"));
    // Set after the format string, which in MSFlexGrid sizes the columns too. They add up to 3600
    // of the grid's 3840.
    const double larguras[] = {600, 1000, 1000, 1000};
    for (int c = 0; c < 4; ++c)
        m_grelha->setColWidth(c, larguras[c]);
    Janelas::Preencher(*m_grelha, EvolucaoSocios::Grelha(EvolucaoSocios::Contar()));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);

    AoClicar(botao(*this, "Botao1"), this, [this] { PainelImprimir(false); });
    AoClicar(botao(*this, "Botao2"), this, [this] { PainelImprimir(true); });
    AoClicar(botao(*this, "Botao3"), this, [this] { Voltar(); });
    AoClicar(botao(*this, "Botao7"), this, [this] { Imprimir(false); });
    AoClicar(botao(*this, "Botao8"), this, [this] { Imprimir(true); });
    AoClicar(botao(*this, "Botao9"), this, [this] { CancelarImpressao(); });
    // Watching Option2 alone is enough: it also toggles, with false, when Option1 is chosen.
    // Connected after the controls are built, so their initial state moves nothing.
    connect(Controlo<QRadioButton>(*this, "Option2"), &QRadioButton::toggled, this, &soc392::Visualizar);

    // The chart of the table, drawn into the picture box; its spool is kept until the window closes.
    hiddenLabel("Label4")->setCaption(QStringLiteral("1"));
    // Mode 2 draws into the picture box; Imprimir uses 1 to print and 0 to preview. Both labels
    // are set before the call that reads them.
    hiddenLabel("Label1")->setCaption(QStringLiteral("2"));
    Label1_Click();
    // Queued for the event loop, because the window is not yet shown while its constructor runs.
    QTimer::singleShot(0, this, [this] { botao(*this, "Botao3")->setFocus(); });
}

soc392::~soc392() { Estatisticas::ApagarSpoolGuardado(hiddenLabel("Label3")->caption()); }

void soc392::Label1_Click()
{
    auto* caixa = Controlo<ProgressPicture>(*this, "Picture1");
    const QString spool = Janelas::SaidaGrafico(this, EvolucaoSocios::Grafico(Janelas::Textos(*m_grelha)),
                                                hiddenLabel("Label1")->caption(), caixa, QSizeF(11760, 16240));
    // Just the constructor's run finds 1 here. Later prints and previews find 0 and leave Label3
    // alone, so the destructor still knows the opening chart's spool.
    if (hiddenLabel("Label4")->caption() == u"1") {
        hiddenLabel("Label3")->setCaption(spool);
        hiddenLabel("Label4")->setCaption(QStringLiteral("0"));
    }
}

void soc392::Label2_Click()
{
    const bool imprimir = hiddenLabel("Label2")->caption() != u"0";
    Janelas::SaidaDocumento(this, EvolucaoSocios::Tabela(Janelas::Textos(*m_grelha), Estatisticas::LerCores()), {},
                            imprimir);
}

void soc392::PainelImprimir(bool grafico)
{
    botao(*this, "Botao6")->writeCaption(grafico ? TituloGrafico : TituloTabela);
    Janelas::MostrarPainel(*this, "SB1", "FRAMEPRINT", botao(*this, "Botao8"));
}

void soc392::Imprimir(bool previsao)
{
    const QString modo = previsao ? QStringLiteral("0") : QStringLiteral("1");
    // The mode goes into the label first, since the routine called next takes it from there and
    // not from an argument.
    if (botao(*this, "Botao6")->Caption() == TituloGrafico) {
        hiddenLabel("Label1")->setCaption(modo);
        Label1_Click();
    } else {
        hiddenLabel("Label2")->setCaption(modo);
        Label2_Click();
    }
    // A preview leaves the panel open, so the user can go on to print from it.
    if (!previsao)
        CancelarImpressao();
}

void soc392::CancelarImpressao() { Janelas::EsconderPainel(*this, "SB1", "FRAMEPRINT"); }

void soc392::Visualizar(bool grafico)
{
    // The move below is relative, so a repeated request would shift the panel a second time.
    if (grafico == m_graficoVisivel)
        return;
    m_graficoVisivel = grafico;
    const int d = Twips::toPixels(Deslocacao) * (grafico ? 1 : -1);
    QWidget* lb1 = Controlo(*this, "LB1");
    QWidget* frame1 = Controlo(*this, "Frame1");
    // The left edge moves and the right edge stays: x 4000 and width 5300 become 0 and 9300 for
    // the chart, and the same d with its sign turned brings them back. Frame1 is a child of LB1,
    // so it needs the extra width but no move.
    lb1->setGeometry(lb1->x() - d, lb1->y(), lb1->width() + d, lb1->height());
    frame1->resize(frame1->width() + d, frame1->height());
    lb1->raise();
}

void soc392::Voltar() { unload(); }
