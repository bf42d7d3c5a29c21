/*
 * Asks for a year in a panel, sums that year's movements by month and shows them in a grid of
 * labels. Consultar drives it: MovimentosMes::Calcular gives the sums, Legendas turns them into
 * text, and mostrar writes the labels and keeps the same text in m_quadro, from which the chart
 * and the printed table are made. What the sums left out is kept in m_nota and goes with both. The
 * table (lb1) and the chart (LB5) fill the same rectangle and VerGrafico swaps them, with the
 * caption of Botao5 as the record of which is showing.
 */
#include "statistics/windows/soc396.h"

#include "OCX/frame/CaptionControl.h"
#include "core/effects/Sombras.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "statistics/model/Formatos.h"
#include "statistics/windows/Comum.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr quint32 Fundo = 0xECF1F6;
constexpr quint32 FundoPainel = 0xC2DFE7;
// Names of the figure labels from left to right; the total under each column adds a t, as in vdt.
// The pointer lists in mostrar follow this same order.
const char* const Colunas[] = {"vd", "vc", "sd", "ac"};
constexpr double Linha = 360;

QList<ControlDesenho> tabela()
{
    using namespace Janelas;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, Faixa(), 0, {}},
        {"Dunmar.LabelEscuro", "Label23", {120, 150, 11760, 420},
         Painel(0x5C3A1B, "Tabela de Movimentos do Ano ", 0xFFFFFF, 11), -1, {}},
        {"Dunmar.LabelEscuro", "lb1", {120, 660, 11760, 7500}, Painel(Fundo), -1, {}},
        {"Dunmar.LabelEscuro", "lb2", {1200, 360, 9360, 6480}, Painel(0xFFFFFF), -1, "lb1"},
        {"Dunmar.LabelEscuro", "LB5", {120, 660, 11760, 7500}, Painel(Fundo), -1, {}},
        {"Orbela.Lb", "Lb4", {120, 8280, 11760, 600}, {{"Shape", 4.0f}, {"BackColor", Fundo}}, -1, {}},
        {"Marvo.Botao", "Botao2", {2940, 75, 1680, 450}, Botao("Nova Consulta"), -1, "Lb4"},
        {"Marvo.Botao", "Botao4", {4740, 75, 1680, 450}, Botao("Imprimir Tabela"), -1, "Lb4"},
        {"Marvo.Botao", "Botao6", {6540, 75, 1680, 450}, Botao("  Imprimir  Gráfico"), -1, "Lb4"},
        {"Marvo.Botao", "Botao5", {8340, 75, 1560, 450}, Botao("Ver Gráfico"), -1, "Lb4"},
        {"Marvo.Botao", "Voltar", {10020, 75, 1560, 450}, Botao("Voltar"), -1, "Lb4"},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, Faixa(), 1, {}},
        {"VB.Image", "SB1", {3660, 2760, 4800, 2640}, {}, -1, {}},
        {"Dunmar.LabelEscuro", "Frame1", {3600, 2700, 4800, 2640}, Painel(FundoPainel), -1, {}},
        {"Dunmar.LabelEscuro", "Label20", {120, 120, 4560, 360},
         Painel(0x5C3A1B, "Consultar Movimentos do Ano", 0xFFFFFF), -1, "Frame1"},
        {"Quilla.Txt", "Ano", {1680, 720, 1440, 450}, CaixaAno(), -1, "Frame1"},
        {"Marvo.Botao", "Ok", {900, 1920, 1380, 450}, Botao("Consultar"), -1, "Frame1"},
        {"Marvo.Botao", "Botao3", {2520, 1920, 1380, 450}, Botao("Cancelar"), -1, "Frame1"},
    };
    for (int s = 0; s < 3; ++s)
        t << ControlDesenho{"VB.Image", "Image5", {240 + 300.0 * s, 75, 240, 450}, Textura(s + 1), s, "Lb4"};
    const char* titulos[] = {"Mês do Ano", "Débitos", "Créditos", "Recebimentos", "Acumulado"};
    // The widths add up to 9120 which, from x 60, ends at 9180, inside the 9360 of lb2.
    const double larguras[] = {1920, 1800, 1800, 1800, 1800};
    double x = 60;
    for (int c = 0; c < 5; ++c) {
        t << ControlDesenho{"Dunmar.LabelEscuro", QStringLiteral("Titulo%1").arg(c), {x, 120, larguras[c], Linha},
                            Painel(0x5C3A1B, QString::fromUtf8(titulos[c]), 0xFFFFFF, 8), -1, "lb2"};
        // Runs one past the last month: the thirteenth row holds the totals.
        for (int m = 0; m <= MovimentosMes::Meses; ++m) {
            // Row 0 is at 120 + 360 = 480, below the title, and December at 4440. The totals row
            // gets 120 more, at 4920 instead of 4800, which sets it apart from the months.
            const QRectF lugar(x, 120 + Linha * (m + 1) + (m == MovimentosMes::Meses ? 120 : 0), larguras[c], Linha);
            // Column 0 holds the month names, so the figure columns take their name from Colunas[c
            // - 1]. The twelve cells of a column share that name and differ by index m, which is
            // how mostrar finds them.
            if (c == 0)
                t << ControlDesenho{"VB.Label", m < 12 ? QStringLiteral("Label%1").arg(m + 1) : QStringLiteral("Label21"),
                                    lugar, Rotulo(m < 12 ? MovimentosMes::NomesMeses()[size_t(m)] : "Totais", 8, true),
                                    -1, "lb2"};
            else if (m < 12)
                t << ControlDesenho{"VB.Label", QString::fromLatin1(Colunas[c - 1]), lugar, Rotulo({}), m, "lb2"};
            else
                t << ControlDesenho{"VB.Label", QString::fromLatin1(Colunas[c - 1]) + u't', lugar, Rotulo({}, 8, true),
                                    -1, "lb2"};
        }
        x += larguras[c];
    }
    // Picture2 is larger than Frame2 and starts above and to the left of it, so the frame shows a
    // middle part of the chart.
    t << ControlDesenho{"VB.Frame", "Frame2", {60, 60, 11640, 7380}, {}, -1, "LB5"}
      << ControlDesenho{"VB.PictureBox", "Picture2", {-500, -2300, 11907, 16443}, {}, -1, "Frame2"}
      << ControlDesenho{"VB.PictureBox", "Picture1", {360, 1500, 4080, 240}, {}, -1, "Frame1"};
    return t;
}

CaptionBase* botao(const QWidget& w, const char* nome) { return Controlo<CaptionBase>(w, nome); }

}  // namespace

soc396::soc396(QWidget* parent)
    : WindowBase(QStringLiteral("soc396"), QStringLiteral("Tabela e Gráfico de movimento Anual"), QSizeF(12000, 9000),
                 parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    // Names that begin with Label are the months and the word Totais, which keep their alignment;
    // the figure cells go to the right. A figure label must therefore not be given such a name.
    for (QLabel* l : Controlo(*this, "lb2")->findChildren<QLabel*>())
        if (!l->objectName().startsWith(u"Label"))
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Controlo(*this, "LB5")->hide();
    Controlo(*this, "Picture1")->hide();
    Controlo(*this, "SB1")->lower();
    auto* caixa = Controlo<ProgressPicture>(*this, "Picture2");
    new Janelas::Arrastar(caixa);
    // Made here for the life of the window: the destructor and Voltar use m_grafico without
    // testing it.
    m_grafico = std::make_unique<Janelas::GraficoGuardado>(this, addHiddenLabel(QStringLiteral("Label18"), "0"),
                                                           addHiddenLabel(QStringLiteral("Label19")), caixa,
                                                           Controlo(*this, "Frame2"));
    mostrar(MovimentosMes::Legendas(nullptr));
    auto* ano = Controlo<ControlBase>(*this, "Ano");
    ano->writeMember("Texto", QString::number(Clock::today().year()));
    // The keys and the focus go to the line edit inside the control, so the filter sits there and
    // not on Ano itself.
    if (auto* caixaAno = ano->findChild<QLineEdit*>())
        caixaAno->installEventFilter(this);
    // Stays off until VerGrafico has drawn a chart.
    Janelas::Activar(botao(*this, "Botao6"), false);
    AoClicar(botao(*this, "Ok"), this, [this] { Consultar(); });
    AoClicar(botao(*this, "Botao3"), this, [this] { Cancelar(); });
    AoClicar(botao(*this, "Botao2"), this, [this] { NovaConsulta(); });
    AoClicar(botao(*this, "Botao5"), this, [this] { VerGrafico(); });
    AoClicar(botao(*this, "Botao4"), this, [this] { ImprimirTabela(); });
    AoClicar(botao(*this, "Botao6"), this, [this] { ImprimirGrafico(); });
    AoClicar(botao(*this, "Voltar"), this, [this] { Voltar(); });
    // Left to the event loop, so it runs after the constructor has returned.
    QTimer::singleShot(0, this, [this] {
        Sombras::JanelaArredondada(*this);
        mostrarPainel();
    });
}

// Covers a window closed without the Voltar button; after Voltar it is a second call.
soc396::~soc396() { m_grafico->Apagar(); }

QString soc396::ano() const { return Controlo<ControlBase>(*this, "Ano")->readMember("Texto").toString(); }

void soc396::mostrar(const MovimentosMes::Quadro& q)
{
    // The copy is what the chart and the print read later, so they carry the same text as the
    // labels.
    m_quadro = q;
    // Must keep the order of Colunas: for c = 2 the cells sd take q.sd and the label sdt takes
    // q.sdt.
    const std::array<QString, MovimentosMes::Meses>* colunas[] = {&q.vd, &q.vc, &q.sd, &q.ac};
    const QString* totais[] = {&q.vdt, &q.vct, &q.sdt, &q.act};
    for (int c = 0; c < 4; ++c) {
        for (int m = 0; m < MovimentosMes::Meses; ++m)
            Controlo<QLabel>(*this, QString::fromLatin1(Colunas[c]), m)->setText((*colunas[c])[size_t(m)]);
        Controlo<QLabel>(*this, QString::fromLatin1(Colunas[c]) + u't')->setText(*totais[c]);
    }
}

void soc396::mostrarPainel()
{
    Janelas::MostrarPainel(*this, "SB1", "Frame1", Controlo(*this, "Ano")->findChild<QLineEdit*>());
}

bool soc396::eventFilter(QObject* objecto, QEvent* evento)
{
    auto* ano = Controlo<ControlBase>(*this, "Ano");
    if (evento->type() == QEvent::FocusOut) {
        // Losing the focus, a year that is no number becomes this year.
        if (!Estatisticas::LerNumero(this->ano()))
            ano->writeMember("Texto", QString::number(Clock::today().year()));
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const auto valor = Estatisticas::LerNumero(this->ano());
        // From 2024, Up gives 2025 and Down 2023. Returning true keeps the arrow from the line
        // edit; with text that is no number the key passes through unchanged.
        if ((tecla == Qt::Key_Down || tecla == Qt::Key_Up) && valor) {
            ano->writeMember("Texto", Estatisticas::NumeroSimples(*valor + (tecla == Qt::Key_Up ? 1 : -1)));
            return true;
        }
    }
    // A loss of focus also ends up here, so the line edit still gets its own event after the year
    // is put right.
    return WindowBase::eventFilter(objecto, evento);
}

void soc396::Consultar()
{
    // The processEvents call below can deliver another request while this one is running; the
    // guard turns it away.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    CaptionBase* consultar = botao(*this, "Ok");
    RestoreOnThrow repor;  // figures that fail half way give the button back
    Janelas::Activar(consultar, false);
    // ... and leave no figure, not even zeros, to show, chart or print.
    repor.onThrow([this, consultar] {
        // The caption is the state: anything else means the chart is up, and VerGrafico then swaps
        // back to the table and discards the chart.
        if (botao(*this, "Botao5")->Caption() != u"Ver Gráfico")
            VerGrafico();  // back to the table, which the chart of no figures would hide
        // An empty Quadro blanks the labels and m_quadro together.
        mostrar({});
        Janelas::Activar(consultar, true);
        for (const char* nome : {"Botao4", "Botao5", "Botao6"})
            Janelas::Activar(botao(*this, nome), false);
    });
    auto* barra = Controlo<ProgressPicture>(*this, "Picture1");
    repor.show(barra);
    barra->Cls();
    // Takes the previous year's figures away before the title names the new one.
    mostrar(MovimentosMes::Legendas(nullptr));
    // Read once, so the title and the calculation use the same year even if the box changes during
    // processEvents.
    const QString texto = ano();
    Controlo<ControlBase>(*this, "Label23")->writeMember("Caption", QStringLiteral("Tabela de Movimentos do Ano ") + texto);
    // Lets the new title and the cleared figures be painted before the long calculation.
    QCoreApplication::processEvents();
    // Cleared before the calculation, so that one that fails does not leave the note of an earlier
    // query.
    m_nota.clear();
    const MovimentosMes::Soma soma = MovimentosMes::Calcular(texto, Janelas::Barra(barra, 25, 3, 8));
    m_nota = Janelas::AvisarDeixados(this, soma.deixados);  // told before the figures are shown
    mostrar(MovimentosMes::Legendas(&soma));
    // Reached only when the calculation succeeded; after a failure the panel stays for another
    // try.
    for (const char* nome : {"Frame1", "SB1", "Picture1"})
        Controlo(*this, nome)->hide();
    Janelas::Activar(consultar, true);
    // Botao6 is not in this list because VerGrafico is what turns it on.
    for (const char* nome : {"Botao4", "Botao5"})
        Janelas::Activar(botao(*this, nome), true);
}

void soc396::Cancelar() { Janelas::EsconderPainel(*this, "SB1", "Frame1"); }

void soc396::NovaConsulta() { mostrarPainel(); }

void soc396::Label18_Click() { m_grafico->Correr(grafico()); }

// Built afresh from m_quadro at each call, for the screen and for the printer, with the note added
// so that neither goes without it.
Graficos::Parametros soc396::grafico() const
{
    Graficos::Parametros p = MovimentosMes::Grafico(m_quadro);
    p.nota = m_nota;
    return p;
}

void soc396::VerGrafico()
{
    CaptionBase* b = botao(*this, "Botao5");
    auto* titulo = Controlo<ControlBase>(*this, "Label23");
    // The caption names what the next click does, so Ver Gráfico means that the table is showing
    // now.
    if (b->Caption() == u"Ver Gráfico") {
        Controlo(*this, "LB5")->show();
        Controlo(*this, "lb1")->hide();
        titulo->writeMember("Caption", QStringLiteral("Gráfico de Movimentos do Ano ") + ano());
        // Undoes any dragging: these are the coordinates Picture2 has in the control table.
        Controlo(*this, "Picture2")->move(Twips::toPixels(-500), Twips::toPixels(-2300));
        b->writeCaption(QStringLiteral("Ocultar Gráfico"));
        // The mode must be in Label18 before the routine runs, as m_grafico was given that label
        // in the constructor.
        hiddenLabel("Label18")->setCaption(QStringLiteral("2"));
        Label18_Click();
        Janelas::Activar(botao(*this, "Botao6"), true);
    } else {
        titulo->writeMember("Caption", QStringLiteral("Tabela de Movimentos do Ano ") + ano());
        Controlo(*this, "LB5")->hide();
        Controlo(*this, "lb1")->show();
        b->writeCaption(QStringLiteral("Ver Gráfico"));
        m_grafico->Apagar();
    }
}

void soc396::ImprimirGrafico() { m_grafico->Imprimir(grafico()); }

void soc396::ImprimirTabela()
{
    const QString titulo = Controlo<ControlBase>(*this, "Label23")->readMember("Caption").toString();
    // The false stands where soc392 passes its print flag, so this opens the preview.
    Janelas::SaidaDocumento(this, MovimentosMes::Tabela(m_quadro, titulo, Estatisticas::LerCores()), m_nota, false,
                            titulo);
}

void soc396::Voltar()
{
    m_grafico->Apagar();
    // The main window is enabled and shown before this one unloads, and left alone if there is
    // none.
    if (soc* principal = soc::instance()) {
        principal->setEnabled(true);
        principal->show();
    }
    unload();
}
