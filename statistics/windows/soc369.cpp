/*
 * Shows ten years of movements as a table of labels, and the same figures as a chart that takes
 * the table's place. The constructor puts up the table without figures and a zero timer then
 * starts Calcular(), which works once per window. mostrar() is the one way figures reach the
 * screen, and it keeps them in m_quadro, from which the chart, its printout and the printed table
 * are made. The main window is disabled when the calculation starts and stays so until Voltar() or
 * the destructor enables it.
 */
#include "statistics/windows/soc369.h"

#include "OCX/frame/CaptionControl.h"
#include "core/effects/Sombras.h"
#include "core/progress/SeeEspera.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/RestoreOnThrow.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "statistics/windows/Comum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace {

constexpr quint32 Fundo = 0xECF1F6;
// These are the names of the figure labels, in column order. mostrar() lists the fields of a row
// in the same order, so a change here needs the same change there.
const char* const Colunas[] = {"vd", "pd", "vc", "pc", "sd", "ps", "ac", "ap"};
// One entry more than Colunas, so column c has its width in Larguras[c] and its name in Colunas[c
// - 1]. The widths add up to 9360, which with 120 on either side fills the 9600 of LB2.
constexpr double Larguras[] = {1200, 1320, 720, 1320, 720, 1320, 720, 1320, 720};  // "Ano de" first
constexpr double Linha = 360;

// LB3 with the table and LB5 with the chart have the same place and size; VerGrafico() shows one
// and hides the other.
QList<ControlDesenho> tabela()
{
    using namespace Janelas;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, Faixa(), 0, {}},
        {"Dunmar.LabelEscuro", "LB1", {120, 150, 11760, 420},
         Painel(0x5C3A1B, "Tabela de Movimentos dos últimos 10 Anos", 0xFFFFFF, 11), -1, {}},
        {"Dunmar.LabelEscuro", "LB3", {120, 660, 11760, 7500}, Painel(Fundo), -1, {}},
        {"Dunmar.LabelEscuro", "LB2", {1080, 360, 9600, 6720}, Painel(0xFFFFFF), -1, "LB3"},
        {"Dunmar.LabelEscuro", "LB5", {120, 660, 11760, 7500}, Painel(Fundo), -1, {}},
        {"Dunmar.LabelEscuro", "LB4", {120, 8280, 11760, 600}, Painel(Fundo), -1, {}},
        {"Marvo.Botao", "Botao1", {4440, 75, 1680, 450}, Botao(" Imprimir Tabela"), -1, "LB4"},
        {"Marvo.Botao", "Botao3", {6240, 75, 1680, 450}, Botao(" Imprimir Gráfico"), -1, "LB4"},
        {"Marvo.Botao", "Botao2", {8040, 75, 1680, 450}, Botao("Ver Gráfico"), -1, "LB4"},
        {"Marvo.Botao", "Voltar", {9840, 75, 1680, 450}, Botao("Voltar"), -1, "LB4"},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, Faixa(), 1, {}},
        {"Dunmar.LabelEscuro", "Aguarde", {3600, 3600, 4800, 900},
         Painel(0xFFFFFF, "Aguarde:  Em Leitura dos dados necessários...", 0x5C3A1B, 9), -1, {}},
    };
    for (int s = 0; s < 3; ++s)
        t << ControlDesenho{"VB.Image", "Image5", {240 + 300.0 * s, 75, 240, 450}, Textura(s + 1), s, "LB4"};
    // The table: titles, ten slot rows, the totals.
    const char* titulos[] = {"Ano de", "Débitos", "%", "Créditos", "%", "Recebimentos", "%", "Saldo", "%"};
    double x = 120;
    for (int c = 0; c < 9; ++c) {
        t << ControlDesenho{"Dunmar.LabelEscuro", QStringLiteral("Titulo%1").arg(c), {x, 120, Larguras[c], Linha},
                            Painel(0x5C3A1B, QString::fromUtf8(titulos[c]), 0xFFFFFF, 8), -1, "LB2"};
        for (int k = 0; k < MovimentosAnos::Anos; ++k) {
            // Row 0 holds the titles, so slot k starts at 120 + 360 * (k + 1): 480 for the first
            // and 3720 for the tenth. The year labels have names of their own, "an1" to "an10",
            // while a figure column shares one name and uses k as index.
            const QRectF lugar(x, 120 + Linha * (k + 1), Larguras[c], Linha);
            if (c == 0)
                t << ControlDesenho{"VB.Label", QStringLiteral("an%1").arg(k + 1), lugar, Rotulo({}, 8, true), -1, "LB2"};
            else
                t << ControlDesenho{"VB.Label", QString::fromLatin1(Colunas[c - 1]), lugar, Rotulo({}), k, "LB2"};
        }
        x += Larguras[c];
    }
    const char* totais[][2] = {{"Total dos Débitos", "vdt"}, {"Total Créditos (1)", "vct"},
                               {"Total Recebido", "sdt"}, {"Saldo C/Correntes", "act"}};
    for (int i = 0; i < 4; ++i) {
        // The tenth slot ends at 4080 and the totals start at 120 + 360 * 12 = 4440, which leaves
        // one empty line between them.
        const double y = 120 + Linha * 12 + Linha * i;
        t << ControlDesenho{"VB.Label", QStringLiteral("Total%1").arg(i), {4200, y, 2400, Linha},
                            Rotulo(QString::fromUtf8(totais[i][0]), 8, true), -1, "LB2"}
          << ControlDesenho{"VB.Label", QString::fromLatin1(totais[i][1]), {6600, y, 1320, Linha}, Rotulo({}, 8, true),
                            -1, "LB2"};
    }
    // Picture1 is larger than Frame1 and starts above and to the left of it, so the frame shows
    // just a part of the chart.
    t << ControlDesenho{"VB.Frame", "Frame1", {60, 60, 11640, 7380}, {}, -1, "LB5"}
      << ControlDesenho{"VB.PictureBox", "Picture1", {-500, -2300, 11907, 16443}, {}, -1, "Frame1"};
    return t;
}

CaptionBase* botao(const QWidget& w, const char* nome) { return Controlo<CaptionBase>(w, nome); }

}  // namespace

soc369::soc369(QWidget* parent)
    : WindowBase(QStringLiteral("soc369"), QStringLiteral("Tabela e Gráfico de Mov.  dos ult.10 anos"),
                 QSizeF(12000, 9000), parent)
{
    const WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    // The parent test keeps to labels lying directly in LB2, as findChildren() also returns those
    // deeper down. The years and the captions of the totals are centred, the rest goes to the
    // right; "ac", "ap" and "act" do not begin with "an" and so count as figures.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->parent() == Controlo(*this, "LB2"))
            l->setAlignment(l->objectName().startsWith(u"an") || l->objectName().startsWith(u"Total")
                                ? Qt::AlignCenter
                                : Qt::AlignRight | Qt::AlignVCenter);
    Controlo(*this, "LB5")->hide();
    auto* caixa = Controlo<ProgressPicture>(*this, "Picture1");
    new Janelas::Arrastar(caixa);
    m_grafico = std::make_unique<Janelas::GraficoGuardado>(this, addHiddenLabel(QStringLiteral("Label1"), "0"),
                                                           addHiddenLabel(QStringLiteral("Label8")), caixa,
                                                           Controlo(*this, "Frame1"));
    mostrar(MovimentosAnos::Legendas(nullptr));
    AoClicar(botao(*this, "Botao1"), this, [this] { ImprimirTabela(); });
    AoClicar(botao(*this, "Botao2"), this, [this] { VerGrafico(); });
    AoClicar(botao(*this, "Botao3"), this, [this] { ImprimirGrafico(); });
    AoClicar(botao(*this, "Voltar"), this, [this] { Voltar(); });
    // Put off until the event loop runs, so that the window can be on screen before the long
    // reading begins.
    QTimer::singleShot(0, this, &soc369::Calcular);
}

// After Voltar() both calls are made a second time, so they have to bear repeating.
soc369::~soc369()
{
    // However the window closes: the kept chart spool goes, the main window is usable again.
    m_grafico->Apagar();
    Janelas::ActivarPrincipal(true);
}

// Sets the labels and m_quadro together, so what is printed or charted matches the screen; an
// empty Quadro clears both. The rows are read by index without a look at their number, so q must
// hold Anos of them even when it is empty.
void soc369::mostrar(const MovimentosAnos::Quadro& q)
{
    m_quadro = q;
    for (int k = 0; k < MovimentosAnos::Anos; ++k) {
        const MovimentosAnos::Linha& l = q.linhas[size_t(k)];
        Controlo<QLabel>(*this, QStringLiteral("an%1").arg(k + 1))->setText(l.ano);
        const QString* textos[] = {&l.vd, &l.pd, &l.vc, &l.pc, &l.sd, &l.ps, &l.ac, &l.ap};
        for (int c = 0; c < 8; ++c)
            Controlo<QLabel>(*this, QString::fromLatin1(Colunas[c]), k)->setText(*textos[c]);
    }
    Controlo<QLabel>(*this, "vdt")->setText(q.vdt);
    Controlo<QLabel>(*this, "vct")->setText(q.vct);
    Controlo<QLabel>(*this, "sdt")->setText(q.sdt);
    Controlo<QLabel>(*this, "act")->setText(q.act);
}

void soc369::Calcular()
{
    // The flag is set before the work and never taken back: after an exception or an abort, a
    // further call does nothing.
    if (m_calculado)
        return;
    m_calculado = true;
    LoopGuard guarda(*this);
    const WaitCursor busy;
    Janelas::ActivarPrincipal(false);
    QWidget* aguarde = Controlo(*this, "Aguarde");
    // Figures that fail half way leave "Voltar" usable (it enables the main window again).
    RestoreOnThrow repor;
    repor.show(aguarde);
    CaptionBase* voltar = botao(*this, "Voltar");
    Janelas::Activar(voltar, false);
    // No figure is left, not even the table's zeros, to show, chart or print.
    repor.onThrow([this, voltar] {
        mostrar({});
        Janelas::Activar(voltar, true);
        for (const char* nome : {"Botao1", "Botao2", "Botao3"})
            Janelas::Activar(botao(*this, nome), false);
    });
    // Lets the waiting message be painted, but holds back mouse and keyboard input until the
    // calculation is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_nota.clear();
    const MovimentosAnos::Soma soma =
        MovimentosAnos::Calcular([this](int numero, qint64 movimento, const QString& dataGuardada) {
            // Called for a movement whose stored date is no date; the answer decides how the sum
            // goes on. The last arg() fills %3 and %4 in one step, so a percent sign in the file
            // name is not taken for a place marker.
            const auto b = MsgBox::abortRetryIgnore(
                this, QStringLiteral("%1\n\nO movimento nº %2 do ficheiro \"%3\" tem a data «%4», que não é uma "
                                     "data.\nAbortar: nenhum valor é calculado. Ignorar: o movimento fica fora dos "
                                     "valores.")
                          .arg(ErrosNomes::NomeErro(qint16(numero)).trimmed())
                          .arg(movimento)
                          .arg(MovimentoConta::fileName, dataGuardada));
            // Whatever is neither Abort nor Retry counts as Ignorar.
            return b == QMessageBox::Abort   ? MovimentosAnos::Escolha::Abortar
                   : b == QMessageBox::Retry ? MovimentosAnos::Escolha::Repetir
                                             : MovimentosAnos::Escolha::Ignorar;
        });
    // An abort comes back as a normal result and not as an exception, so repor does nothing and
    // the same clearing is done by hand.
    if (soma.interrompida) {
        // Stopped part way: no figure is shown, charted or printed.
        mostrar({});
        for (const char* nome : {"Botao1", "Botao2", "Botao3"})
            Janelas::Activar(botao(*this, nome), false);
        Janelas::Activar(voltar, true);
        aguarde->hide();
        return;
    }
    m_nota = Janelas::AvisarDeixados(this, soma.deixados);  // told before the figures are shown
    mostrar(MovimentosAnos::Legendas(&soma));
    Janelas::Activar(voltar, true);
    aguarde->hide();
    Sombras::JanelaArredondada(*this);
}

// VerGrafico() calls this directly, after writing "2" to the hidden label that m_grafico was given
// in the constructor.
void soc369::Label1_Click() { m_grafico->Correr(grafico()); }

// Takes the figures from m_quadro without calculating, and adds the notice so that the chart
// carries it too.
Graficos::Parametros soc369::grafico() const
{
    Graficos::Parametros p = MovimentosAnos::Grafico(m_quadro);
    p.nota = m_nota;
    return p;
}

void soc369::VerGrafico()
{
    CaptionBase* b = botao(*this, "Botao2");
    auto* titulo = Controlo<ControlBase>(*this, "LB1");
    // The button's caption is the only record of which view is showing. The text tested here must
    // stay equal to the one in tabela() and the one written back below, or the chart could not be
    // opened.
    if (b->Caption() == u"Ver Gráfico") {
        Controlo(*this, "LB5")->show();
        Controlo(*this, "LB3")->hide();
        titulo->writeMember("Caption", QStringLiteral("Gráfico de Movimentos dos Ultimos 10 Anos"));
        // Puts the picture back to its place in tabela(), so the chart opens on the same part each
        // time.
        Controlo(*this, "Picture1")->move(Twips::toPixels(-500), Twips::toPixels(-2300));
        b->writeCaption(QStringLiteral("Ocultar Gráfico"));
        hiddenLabel("Label1")->setCaption(QStringLiteral("2"));
        Label1_Click();
    } else {
        titulo->writeMember("Caption", QStringLiteral("Tabela de Movimentos dos Ultimos 10 Anos"));
        Controlo(*this, "LB5")->hide();
        Controlo(*this, "LB3")->show();
        b->writeCaption(QStringLiteral("Ver Gráfico"));
        // The kept chart is dropped with the view; the next "Ver Gráfico" makes it anew from
        // m_quadro.
        m_grafico->Apagar();
    }
}

void soc369::ImprimirGrafico() { m_grafico->Imprimir(grafico()); }

void soc369::ImprimirTabela()
{
    // Prints from m_quadro, so it works the same whether the table or the chart is showing.
    Janelas::SaidaDocumento(this, MovimentosAnos::Tabela(m_quadro, Estatisticas::LerCores()), m_nota, false,
                            QStringLiteral("Tabela de Movimentos dos Últimos 10 Anos"));
}

void soc369::Voltar()
{
    // The main window is enabled before this one closes, so there is a usable window to go back
    // to.
    m_grafico->Apagar();
    Janelas::ActivarPrincipal(true);
    unload();
}
