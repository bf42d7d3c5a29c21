/*
 * Shows, by description code, what the documents of one range came to, what the payments of a
 * second range settled and what is still open, for debits or for credits. m_tipo decides which: it
 * picks the texts and the number of columns and goes into every Cobranca call. layoutGrelha() sets
 * up the table without figures, at the start and again before a query's sums. Consultar() then
 * turns the panel's four dates and check box into figures, and Imprimir() builds the report from
 * the grid's texts and m_nota. marcarTotais() has to follow each fill, since it looks for the last
 * row.
 */
#include "statistics/windows/soc367a.h"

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
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "statistics/windows/Comum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace {

constexpr quint32 Azul = 0xFAE6D6;
constexpr quint32 FundoPainel = 0xC2DFE7;

// The wording that differs between the two kinds of window. The pointers refer to string literals,
// so they stay valid for the whole run.
struct Textos {
    const char *nome, *titulo, *documentos, *recebimentos, *check;
};
const Textos& textos(Cobranca::Tipo t)
{
    // The first text is also the window's name and matches the one it is registered under,
    // "soc367a" or "soc367B".
    static const Textos debitos{"soc367a", "Estatística de débitos cobrados e por cobrar", "Documentos debitados",
                                "Documentos Recebidos", "Considerar Recebimentos a Sócios Anulados"};
    static const Textos creditos{"soc367B", "Estatística de créditos descontados e por descontar",
                                 "Documentos creditados", "Recebimentos efectuados",
                                 "Considerar descontos a Sócios Anulados"};
    return t == Cobranca::Tipo::Debitos ? debitos : creditos;
}

// Both kinds share this one layout; just the title, the two range headings and the check box
// caption come from t. Image4 occurs six times and is told apart by its index, 0 to 5.
QList<ControlDesenho> tabela(const Textos& t)
{
    using L = DesignLayout;
    using namespace Janelas;
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    QList<ControlDesenho> c = {
        {"VB.Image", "Image4", {0, 0, 9600, 90}, Faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB1", {120, 150, 9360, 420}, Painel(0x5C3A1B, u(t.titulo), 0xFFFFFF, 11), -1, {}, L::Width},
        {"VB.Image", "Image4", {0, 6300, 9600, 60}, Faixa(), 2, {}, L::Top | L::Width},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 9360, 5580}, Painel(0xECF1F6), -1, {}, L::Width | L::Height},
        {"Marvo.Botao", "Botao3", {5160, 6480, 1380, 450}, Botao("Imprimir"), -1, {}, L::Left | L::Top},
        {"Marvo.Botao", "Botao2", {6660, 6480, 1380, 450}, Botao(" Nova  Consulta"), -1, {}, L::Left | L::Top},
        {"Marvo.Botao", "Botao1", {8100, 6480, 1380, 450}, Botao("Voltar"), -1, {}, L::Left | L::Top},
        {"VB.Image", "SB1", {2160, 1320, 5280, 4080}, {}, -1, {}},
        {"Dunmar.LabelEscuro", "FR1", {2100, 1260, 5280, 4080}, Painel(FundoPainel), -1, {}},
        {"Dunmar.LabelEscuro", "Label3", {120, 120, 5040, 360}, Painel(0x5C3A1B, "Consultar Movimentos", 0xFFFFFF), -1, "FR1"},
        {"VB.Label", "Label4", {240, 600, 4200, 300}, Rotulo(u(t.documentos), 9, true), -1, "FR1"},
        {"VB.Label", "Label5", {240, 960, 1000, 300}, Rotulo("Entre....:", 8, true), -1, "FR1"},
        {"Quilla.Txt", "Txt1", {1260, 900, 1500, 390}, CaixaData(), -1, "FR1"},
        {"VB.Label", "Label6", {2880, 960, 240, 300}, Rotulo("e", 8, true), -1, "FR1"},
        {"Quilla.Txt", "Txt2", {3180, 900, 1500, 390}, CaixaData(), -1, "FR1"},
        {"VB.Label", "Label7", {240, 1440, 4200, 300}, Rotulo(u(t.recebimentos), 9, true), -1, "FR1"},
        {"VB.Label", "Label8", {240, 1800, 1000, 300}, Rotulo("Entre....:", 8, true), -1, "FR1"},
        {"Quilla.Txt", "Txt3", {1260, 1740, 1500, 390}, CaixaData(), -1, "FR1"},
        {"VB.Label", "Label9", {2880, 1800, 240, 300}, Rotulo("e", 8, true), -1, "FR1"},
        {"Quilla.Txt", "Txt4", {3180, 1740, 1500, 390}, CaixaData(), -1, "FR1"},
        {"Vindal.ChBx", "Check1", {240, 2340, 4800, 360}, {{"Caption", u(t.check)}, {"BackColor", FundoPainel}}, -1, "FR1"},
        {"Marvo.Botao", "Botao4", {1140, 3360, 1380, 450}, Botao("Consultar"), -1, "FR1"},
        {"Marvo.Botao", "Botao5", {2760, 3360, 1380, 450}, Botao("Cancelar"), -1, "FR1"},
        {"Dunmar.LabelEscuro", "MFram", {240, 2760, 4800, 540},
         Painel(0xFFFFFF, "Aguarde a leitura dos dados necessários.", 0x5C3A1B, 8), -1, "FR1"},
    };
    // Picture1 sits in MFram, whose row is in the list above, so the parent again comes before its
    // child. The bar therefore shows and hides together with the waiting message.
    c << ControlDesenho{"VB.Image", "Image4", {120, 600, 9360, 45}, Faixa(), 1, {}, L::Width}
      << ControlDesenho{"VB.Image", "Image4", {120, 540, 5040, 45}, Faixa(), 3, "FR1"}
      << ControlDesenho{"VB.Image", "Image4", {120, 3240, 5040, 45}, Faixa(), 4, "FR1"}
      << ControlDesenho{"VB.Image", "Image4", {120, 3900, 5040, 45}, Faixa(), 5, "FR1"}
      << ControlDesenho{"MSFlexGridLib.MSFlexGrid", "Grid1", {180, 720, 9240, 5460}, {}, -1, {}, L::Width | L::Height}
      << ControlDesenho{"VB.PictureBox", "Picture1", {120, 300, 4560, 180}, {}, -1, "MFram"};
    return c;
}

CaptionBase* botao(const QWidget& w, const char* nome) { return Controlo<CaptionBase>(w, nome); }
QString texto(const QWidget& w, const char* nome) { return Controlo<ControlBase>(w, nome)->readMember("Texto").toString(); }

}  // namespace

// The base class is built before m_tipo is set, so its arguments have to read the parameter tipo.
// The window's caption is written out here because for credits it is shorter than the title in
// textos(), which goes on LB1.
soc367a::soc367a(Cobranca::Tipo tipo, QWidget* parent)
    : WindowBase(QString::fromUtf8(textos(tipo).nome),
                 tipo == Cobranca::Tipo::Debitos ? QStringLiteral("Estatística de débitos cobrados e por cobrar")
                                                 : QStringLiteral("Estatística de Créditos descontados e p/desc."),
                 QSizeF(9600, 7200), parent),
      m_tipo(tipo)
{
    const WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela(textos(tipo)));
    designLayout().setFirstPanel(Controlo(*this, "LB1"));
    m_grelha = Controlo<MSFlexGrid>(*this, "Grid1");
    // The waiting message lies inside the query panel and has to be hidden by itself, or it would
    // appear as soon as the panel opens.
    Controlo(*this, "MFram")->hide();
    Controlo(*this, "SB1")->lower();
    layoutGrelha();

    const int ano = Clock::today().year();
    const auto escrever = [this](const char* nome, const QString& t) {
        Controlo<ControlBase>(*this, nome)->writeMember("Texto", t);
    };
    // The documents open on last year and this one, the payments on this year up to today. In 2024
    // that is 01-01-2023 to 31-12-2024 for the documents and from 01-01-2024 for the payments.
    escrever("Txt1", QStringLiteral("01-01-%1").arg(ano - 1));
    escrever("Txt2", QStringLiteral("31-12-%1").arg(ano));
    escrever("Txt3", QStringLiteral("01-01-%1").arg(ano));
    escrever("Txt4", Regional::formatDate(Clock::today()));

    AoClicar(botao(*this, "Botao4"), this, [this] { Consultar(); });
    AoClicar(botao(*this, "Botao5"), this, [this] { Cancelar(); });
    AoClicar(botao(*this, "Botao2"), this, [this] { NovaConsulta(); });
    AoClicar(botao(*this, "Botao3"), this, [this] { Imprimir(); });
    AoClicar(botao(*this, "Botao1"), this, [this] { Voltar(); });
    designLayout().addStep([this](int dx, int) {
        QWidget* fr1 = Controlo(*this, "FR1");
        fr1->move((width() - fr1->width()) / 2, (height() - fr1->height()) / 2);
        // The descriptions column takes up the change in width: 1800 is its width in
        // layoutGrelha(), and dx is in pixels while the grid counts in twips. At 15 twips to the
        // pixel, a dx of 100 gives 1800 + 1500 = 3300.
        m_grelha->setColWidth(1, 1800 + Twips::fromPixels(dx));
    });
    QTimer::singleShot(0, this, [this] {
        Sombras::JanelaArredondada(*this);
        mostrarPainel();
    });
}

// Needs m_grelha and m_tipo to be set. The order matters at both ends: the number of columns comes
// first, because the loops run up to Cols(), and marcarTotais() comes last, because the fill
// settles which row is the last.
void soc367a::layoutGrelha()
{
    const bool debitos = m_tipo == Cobranca::Tipo::Debitos;
    // Debits have one column more, the "%" at the end.
    m_grelha->setCols(debitos ? 9 : 8);
    m_grelha->setFixedCols(0);
    m_grelha->setFormatString(debitos ? QStringLiteral("Nº|Descrições a Débito|Valor Debitado|Nº Regs|Valor Cobrado|"
                                                       "Nº Regs|Valor a Cobrar|Nº Regs|%")
                                      : QStringLiteral("Nº|Descrições a Crédito|Valor Creditado|Nº Regs|Valor Abatido|"
                                                       "Nº Regs|p/Abater|Nº Regs"));
    // Wide enough for every heading ("Valor Creditado") in the grid's bold type.
    const double larguras[] = {800, 1800, 1320, 800, 1200, 800, 1200, 800, 380};
    // The nine widths serve both kinds. Debits use them all, 9100 in a grid of 9240; credits stop
    // before the 380 of the "%" column and take 8720.
    for (int c = 0; c < m_grelha->Cols(); ++c)
        m_grelha->setColWidth(c, larguras[c]);
    for (int c = 2; c < m_grelha->Cols(); ++c)
        m_grelha->setColAlignment(c, 7);
    m_grelha->setRowHeight(0, 400);
    Janelas::Preencher(*m_grelha, Cobranca::GrelhaInicial(m_tipo, Estatisticas::LerDescricoes()));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    marcarTotais();
}

// The totals row: its caption to the right, against the figures, and its figures in blue.
void soc367a::marcarTotais()
{
    // Counted from the rows now in the grid, so it holds for a table of any length: with 22 rows,
    // row 21 is marked. The colour ends at column 7, which leaves out the "%" of the debits.
    const int ultima = m_grelha->Rows() - 1;
    m_grelha->gridModel()->setCellAlignment(ultima, 1, 7);
    m_grelha->gridModel()->setRowBackColour(ultima, 2, 7, Azul);
}

void soc367a::mostrarPainel() { Janelas::MostrarPainel(*this, "SB1", "FR1", botao(*this, "Botao4")); }

void soc367a::Consultar()
{
    // The processEvents() call below can deliver another click while this method runs; a call that
    // finds the guard taken leaves at once.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    CaptionBase* consultar = botao(*this, "Botao4");
    auto* barra = Controlo<ProgressPicture>(*this, "Picture1");
    barra->Cls();
    RestoreOnThrow repor;  // figures that fail half way give the button back
    repor.show(Controlo(*this, "MFram"));
    Janelas::Activar(consultar, false);
    // ... and leave no figure, not even the table's zeros, and nothing to print.
    CaptionBase* imprimir = botao(*this, "Botao3");
    repor.blank(m_grelha);
    // Both pointers are copied into the lambda, as imprimir goes out of scope before repor does.
    repor.onThrow([consultar, imprimir] {
        Janelas::Activar(consultar, true);
        Janelas::Activar(imprimir, false);
    });
    // Gives the waiting message a chance to be painted; the reading that follows keeps the event
    // loop from running by itself.
    QCoreApplication::processEvents();
    // Puts the table without figures back, so the last query's sums are not on screen under the
    // new dates while the reading goes on.
    layoutGrelha();
    // The order is fixed by the panel: Txt1 and Txt2 bound the documents, Txt3 and Txt4 the
    // payments.
    const Cobranca::Intervalos iv{ValorDatas::ValorData(texto(*this, "Txt1")), ValorDatas::ValorData(texto(*this, "Txt2")),
                                  ValorDatas::ValorData(texto(*this, "Txt3")), ValorDatas::ValorData(texto(*this, "Txt4"))};
    const bool anulados = Controlo<ControlBase>(*this, "Check1")->readMember("Pressed").toBool();
    // Cleared first, so an exception in Calcular() cannot leave the notice of an earlier query
    // behind.
    m_nota.clear();
    const auto figuras = Cobranca::Calcular(m_tipo, iv, anulados, Janelas::Barra(barra, 20, 2, 5));
    m_nota = Janelas::AvisarDeixados(this, figuras.deixados);  // told before the figures are shown
    Janelas::Preencher(*m_grelha, Cobranca::Grelha(m_tipo, Estatisticas::LerDescricoes(), figuras));
    marcarTotais();
    // MFram is hidden as well as the panel it lies in. Hiding FR1 alone would leave it marked as
    // shown, and it would return with the panel at the next NovaConsulta().
    for (const char* nome : {"SB1", "FR1", "MFram"})
        Controlo(*this, nome)->hide();
    Janelas::Activar(consultar, true);
    Janelas::Activar(imprimir, true);
}

void soc367a::Cancelar()
{
    // Leaves the grid and m_nota alone. The focus moves to Botao2 because the button just pressed
    // is hidden with its panel.
    Janelas::EsconderPainel(*this, "SB1", "FR1");
    botao(*this, "Botao2")->setFocus();
}

void soc367a::NovaConsulta() { mostrarPainel(); }

void soc367a::Imprimir()
{
    const Cobranca::Datas datas{texto(*this, "Txt1"), texto(*this, "Txt2"), texto(*this, "Txt3"), texto(*this, "Txt4")};
    // The title is read from LB1, so the report carries the same heading as the window.
    const QString titulo = Controlo<ControlBase>(*this, "LB1")->readMember("Caption").toString();
    Janelas::SaidaDocumento(
        this, Cobranca::Relatorio(m_tipo, Janelas::Textos(*m_grelha), titulo, datas, Estatisticas::LerCores()), m_nota,
        false, titulo);
}

void soc367a::Voltar() { unload(); }
