// A 100-page listing under the association's header ("soccab.inf"), about 45
// boxes a page, composed into a spool and printed to PDF, against its baseline
// measured in the same run: QPdfWriter drawing the same texts at the same
// places in the same fonts, with the same lines and frames. Target: at most
// twice the baseline. The same listing composed in a Lote (its appends written
// in blocks), printed and composed alone, against the box-by-box appends. And
// the listing's page 100 shown in the preview: target under 0.1 s.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "bench/BenchSupport.h"
#include "core/files/GerirFicheiros.h"
#include "core/headers/Cabecos_Func.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/LoteCxTxt.h"
#include "core/print/PlanoCaixa.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/color/OleColor.h"
#include "platform/fs/Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// The same count sizes the spool, the range asked of the printer, the baseline's page lists and
// the preview's combo, so changing it moves all of them together.
constexpr int Paginas = 100;
constexpr int Linhas = 40;
// OLE colours keep blue in the highest of the three bytes: 0x804000 is red 0, green 64, blue 128.
// OleColor::toQColor turns them round for the baseline's drawing.
constexpr double Cinzento = 0xE0E0E0, Azul = 0x804000;

// Writes soccab.inf by bare name, so the current folder must already be the benchmark's own; Pasta
// sees to that order. One MED item comes first, then one TEXTO item for each entry of the table,
// each closed by acrescentar before gravar writes the lot.
void cabecalho()
{
    EscritorDesenho<ItemCabecalho> w;
    ItemCabecalho med;
    med.Tipo = "MED";
    med.Width = 19;
    med.Height = 3;
    med.BorderStyle = -1;
    med.BorderColor = Azul;
    w.atribuir(med, &ItemCabecalho::Tipo, &ItemCabecalho::Width, &ItemCabecalho::Height, &ItemCabecalho::BorderStyle,
               &ItemCabecalho::BorderColor);
    w.acrescentar();
    // The last text ends at 1.8 + 0.6 = 2.4, inside the 3 given as the height of the MED item.
    const struct {
        const char* texto;
        double topo, tamanho;
        qint16 negrito;
    } textos[] = {{"Associação Recreativa e Cultural de Vale de Ledora", 0.3, 14, -1},
                  {"Rua da Liberdade, 25 - 2400-100 Leiria", 1.2, 10, 0},
                  {"Telefone 244 000 000 - contribuinte 500 000 000", 1.8, 9.75, 0}};
    for (const auto& t : textos) {
        ItemCabecalho i;
        i.Tipo = "TEXTO";
        i.Texto = QString::fromUtf8(t.texto);
        i.Alinhamento = 2;
        i.BackStile = -1;
        i.FontName = "Arial";
        i.FontSize = t.tamanho;
        i.FontBold = t.negrito;
        i.ForeColor = Azul;
        i.Left = 0.5;
        i.Width = 18;
        i.top = t.topo;
        i.Height = 0.6;
        i.ToolTipText = "Nome da colectividade";
        i.Backcolor = 0xFFFFFF;
        i.BorderStyle = 0;
        w.atribuir(i, &ItemCabecalho::Backcolor, &ItemCabecalho::BorderStyle, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::Alinhamento,
                   &ItemCabecalho::BackStile, &ItemCabecalho::FontName, &ItemCabecalho::FontSize,
                   &ItemCabecalho::FontBold, &ItemCabecalho::ForeColor, &ItemCabecalho::Left, &ItemCabecalho::Width,
                   &ItemCabecalho::top, &ItemCabecalho::Height, &ItemCabecalho::ToolTipText);
        w.acrescentar();
    }
    // A nonzero result is taken as failure and ends the process, since timings of a listing
    // without its header would not be comparable.
    if (w.gravar("soccab.inf"))
        qFatal("soccab.inf");
}

// Takes the edges as left, right, top, bottom, while GravarCxTxt wants bottom before top; the swap
// happens in the call below and nowhere else. Font and text colour are fixed here, so the boxes
// differ only in size, weight, ground and frame.
void caixa(const QString& spool, qint16 pagina, const QString& texto, float alinhamento, double l, double r, double t,
           double b, qint16 tamanho, qint16 negrito, double fundo, qint16 transparente, qint16 borda,
           const QString& tipo = {})
{
    ImpreCxTxt::GravarCxTxt(texto, alinhamento, l, r, b, t, 0, fundo, Azul, "Arial", tamanho, negrito, 0, 0,
                            transparente, borda, pagina, spool, tipo);
}

// The listing as a listing window composes it: the header on page 1, then on
// every page a title, the page number, a heading, 40 rows and two rules. With
// `emLote` the appends are gathered and written in blocks (ImpreCxTxt::Lote).
QString compor(bool emLote = false)
{
    // The caller receives the path of this temporary file and decides when to delete it.
    const QString spool = GerirFicheiros::FicheiroTemporario();
    // Left empty for box-by-box appends. When wanted, the Lote is opened before the header is
    // composed, so that it is in force for everything written to the spool.
    std::optional<ImpreCxTxt::Lote> lote;
    if (emLote)
        lote.emplace();
    Cabecos_Func::ImprimirCabecalho("soccab.inf", spool, 1);
    int socio = 1;
    for (qint16 p = 1; p <= Paginas; ++p) {
        // Page 1 starts at 3.5 to clear the header, whose MED item is 3 high; the other pages
        // start at 1.
        const double topo = p == 1 ? 3.5 : 1;
        caixa(spool, p, "Relação de Sócios por Ordem Numérica", 2, 0.5, 19.5, topo, topo + 0.7, 12, -1, 0, -1, 0);
        caixa(spool, p, QStringLiteral("Página nº %1 de %2").arg(p).arg(Paginas), 1, 12, 19.5, topo + 0.7, topo + 1.2,
              8, 0, 0, -1, 0);
        caixa(spool, p, "Número    Nome                                  Morada", 0, 0.5, 19.5, topo + 1.3,
              topo + 1.9, 9, -1, Cinzento, 0, -1);
        // The member number runs on across pages: page 2 starts at 41 and page 100 ends at 4000,
        // so the rows carry differing texts.
        for (int l = 0; l < Linhas; ++l, ++socio) {
            // Rows are 0.5 high at a step of 0.55. On page 1 the first starts at 5.5 and the
            // fortieth at 26.95, ending at 27.45, which still fits the 29.7 cm of an A4 page.
            const double y = topo + 2 + l * 0.55;
            caixa(spool, p,
                  QStringLiteral("%1   Sócio Número %1 da Silva Conceição   Rua das Flores, %2 - Lisboa")
                      .arg(socio, 6, 10, QLatin1Char('0'))
                      .arg(socio % 500),
                  0, 0.5, 19.5, y, y + 0.5, 9, 0, 0, -1, 0, QStringLiteral("Ndiminui"));
        }
        const double fim = topo + 2 + Linhas * 0.55;
        // Equal top and bottom make the box a horizontal rule. This one lies between the heading's
        // end at topo + 1.9 and the first row at topo + 2; the next lies just under the last row,
        // at 27.5 on page 1.
        caixa(spool, p, {}, 0, 0.5, 19.5, topo + 1.95, topo + 1.95, 10, 0, 0, 0, 0, "Linha");
        caixa(spool, p, {}, 0, 0.5, 19.5, fim, fim, 10, 0, 0, 0, 0, "Linha2");
    }
    // Must be called before closeSpool. The optional is destroyed only when the function returns,
    // which is after the spool has been closed.
    if (lote)
        lote->concluir();
    ImpreCxTxt::closeSpool();
    return spool;
}

// Shared by the listing and its baseline, so both draw on the same page at the same resolution:
// 1200 / 2.54, about 472 device units to the centimetre.
void pdfA4(QPdfWriter& w)
{
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(1200);
}

// The baseline's drawing: every text, rule and frame of the listing, placed beforehand.
struct Desenho {
    QFont fonte;
    QColor cor;
    // Where the text's baseline starts, in device units, not the top corner of its box.
    QPointF em;
    QString texto;
    // A null line, a null frame or an invalid ground colour means that part is not drawn.
    QLineF linha;
    QRectF moldura;
    QColor fundo;
};
// Runs each spooled box through PlanearCaixa, measuring with the given writer, and turns the
// planned centimetres into device units. The writer must therefore be set up like the one the
// drawings will later go to.
QList<QList<Desenho>> desenhosDoSpool(const QString& spool, QPdfWriter& w)
{
    // Made full length at once because boxes are filed by page number: page 100 goes to index 99,
    // and a page outside 1 to 100 would index out of range.
    QList<QList<Desenho>> paginas(Paginas);
    FontMetricsMeasurer medidor(&w, ScaleMode::Centimetres);
    const double porCm = w.resolution() / 2.54;
    // Declared outside the loop so that one position is handed from box to box through the whole
    // spool.
    QPointF posicao;
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool)) {
        const PlanoCaixa p = PlanearCaixa(c, {}, medidor, posicao);
        Desenho d{p.fonte, OleColor::toQColor(p.corTexto), {}, p.texto, {}, {}, {}};
        // QPainter::drawText at a point places the baseline there, so the font's ascent is added
        // to the planned top.
        d.em = p.posTexto * porCm + QPointF(0, QFontMetricsF(p.fonte, &w).ascent());
        if (p.linha)
            d.linha = QLineF(QPointF(p.esquerda, p.topo) * porCm, QPointF(p.direita, p.baixo) * porCm);
        if (p.moldura)
            d.moldura = QRectF(QPointF(p.esquerda, p.topo) * porCm, QPointF(p.direita, p.baixo) * porCm);
        if (p.fundo == PlanoCaixa::Opaco)
            d.fundo = OleColor::toQColor(p.corFundo);
        paginas[c.Pagina - 1] << d;
    }
    return paginas;
}

// Each benchmark works in its own temporary folder. The old path is saved before the constructor's
// body changes it, and the destructor's body restores it before the dir member deletes the folder.
struct Pasta {
    Pasta() : antes(QDir::currentPath())
    {
        Paths::setCurrent(dir.path());
        cabecalho();
    }
    ~Pasta() { Paths::setCurrent(antes); }
    QTemporaryDir dir;
    QString antes;
};

}  // namespace

static void BM_Listagem100PaginasComposta_e_Impressa(benchmark::State& state)
{
    Pasta pasta;
    const QString pdf = pasta.dir.filePath("listagem.pdf");
    for (auto _ : state) {
        const QString spool = compor();
        QPdfWriter w(pdf);
        pdfA4(w);
        const ImpreCxTxt::ResultadoImpressao r = ImpreCxTxt::ImprimirCxTxt(w, 1, Paginas, spool, 0);
        // A run that printed fewer pages is reported as an error, so missing pages cannot pass for
        // speed.
        if (r.folhas != Paginas)
            state.SkipWithError("not every page printed");
    }
    // Read after the loop, when the last writer has been destroyed and the PDF is complete.
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_Listagem100PaginasComposta_e_Impressa)->Unit(benchmark::kMillisecond);

// The composition alone, box by box and gathered in a Lote: what the buffered
// appends save.
static void BM_Listagem100PaginasSoComposicao(benchmark::State& state)
{
    Pasta pasta;
    const bool emLote = state.range(0) != 0;
    for (auto _ : state)
        QFile::remove(compor(emLote));
    state.SetLabel(emLote ? "em lote" : "caixa a caixa");
}
// The two arguments become the name endings /0 and /1, by which main pairs the runs.
BENCHMARK(BM_Listagem100PaginasSoComposicao)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_Listagem100PaginasEmLote_e_Impressa(benchmark::State& state)
{
    Pasta pasta;
    const QString pdf = pasta.dir.filePath("listagem.pdf");
    for (auto _ : state) {
        const QString spool = compor(true);
        QPdfWriter w(pdf);
        pdfA4(w);
        const ImpreCxTxt::ResultadoImpressao r = ImpreCxTxt::ImprimirCxTxt(w, 1, Paginas, spool, 0);
        if (r.folhas != Paginas)
            state.SkipWithError("not every page printed");
        QFile::remove(spool);
    }
}
BENCHMARK(BM_Listagem100PaginasEmLote_e_Impressa)->Unit(benchmark::kMillisecond);

// Composing and planning are done once before the clock starts, so the loop times only what
// QPdfWriter and QPainter need for the same drawing.
static void BM_Base_QPdfWriterMesmosTextos(benchmark::State& state)
{
    Pasta pasta;
    const QString pdf = pasta.dir.filePath("base.pdf");
    QList<QList<Desenho>> paginas;
    {
        // This writer serves for measuring only; the inner scope closes it before the loop opens
        // the same path again.
        QPdfWriter w(pdf);
        pdfA4(w);
        paginas = desenhosDoSpool(compor(), w);
    }
    for (auto _ : state) {
        QPdfWriter w(pdf);
        pdfA4(w);
        QPainter p(&w);
        // A pen one 600th of an inch wide: 2 device units at 1200 per inch.
        const double pixel = w.resolution() / 600.0;
        for (int i = 0; i < paginas.size(); ++i) {
            // The writer begins on its first page, so a new one is asked for only between pages:
            // 99 times for 100 pages.
            if (i > 0)
                w.newPage();
            for (const Desenho& d : paginas[i]) {
                // The ground goes first, or it would cover the text.
                if (d.fundo.isValid())
                    p.fillRect(d.moldura, d.fundo);
                if (!d.texto.isEmpty()) {
                    p.setFont(d.fonte);
                    p.setPen(d.cor);
                    p.drawText(d.em, d.texto);
                }
                // Set again for every box because the text before it may have changed the pen.
                p.setPen(QPen(Qt::darkBlue, pixel));
                if (!d.linha.isNull())
                    p.drawLine(d.linha);
                if (!d.moldura.isNull())
                    p.drawRect(d.moldura);
            }
        }
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_Base_QPdfWriterMesmosTextos)->Unit(benchmark::kMillisecond);

static void BM_VaCrvMostraPagina100(benchmark::State& state)
{
    Pasta pasta;
    const QString spool = compor();
    auto* w = static_cast<VaCrv*>(WindowRegistry::instance().load("VaCrv"));
    w->Directorio()->setCaption(spool);
    for (int p = 1; p <= Paginas; ++p)
        w->Combo1()->addItem(QString::number(p));
    w->show();
    for (auto _ : state) {
        // Index 99 is page 100. Handling the pending events inside the timed part makes the
        // window's repaint count as well.
        w->Combo1()->setCurrentIndex(Paginas - 1);
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Goes back to page 1 off the clock, because choosing the index already current would
        // signal no change and the next round would time nothing.
        w->Combo1()->setCurrentIndex(0);
        state.ResumeTiming();
    }
    WindowRegistry::instance().unload("VaCrv");
}
BENCHMARK(BM_VaCrvMostraPagina100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication is built, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The controls and the window are registered before any benchmark runs, as the preview loads
    // VaCrv by name.
    Dunmar_Register(ControlRegistry::instance());
    Kestrin_Register(ControlRegistry::instance());
    VaCrv::Registar(WindowRegistry::instance());
    // Each entry gives a benchmark, its baseline and a limit: 2 is a ratio to the baseline, 0 only
    // shows the two side by side, and with an empty baseline 100 is in milliseconds.
    return BenchSupport::run(argc, argv,
                             {{"BM_Listagem100PaginasComposta_e_Impressa", "BM_Base_QPdfWriterMesmosTextos", 2},
                              {"BM_Listagem100PaginasEmLote_e_Impressa", "BM_Base_QPdfWriterMesmosTextos", 2},
                              {"BM_Listagem100PaginasSoComposicao/1", "BM_Listagem100PaginasSoComposicao/0", 0},
                              {"BM_VaCrvMostraPagina100", "", 100}});
}
