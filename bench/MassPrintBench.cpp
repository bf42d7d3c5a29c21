// Mass printing on a generated association (100,000 members, ten years of
// movements): 10,000 cards composed from a design and rendered to PDF,
// against QPdfWriter drawing the same texts at the same places (target: at
// most twice); and the filter panel's "Enviar para a Selecção" over every
// member, against a bulk read of every file it reads plus making the same rows
// from ready texts and looking for the same photo files (target: at most
// twice; a bulk read of the ledger and member file alone, and a decoded scan
// of both, are shown beside it). The report ends with the ratios.
#include "bench/BenchSupport.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/PlanoCaixa.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "layouts/model/ComposicaoModelos.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "platform/color/OleColor.h"
#include "platform/fs/Paths.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QDate Dia(2026, 12, 14);
constexpr int Cartoes = 10000;

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 10;
        o.until = Dia;
        QString error;
        if (!DemoData::generate(o, nullptr, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        BenchSupport::writeOutAll();
    }
};
Folder& folder()
{
    static Folder f;
    return f;
}

ItemModelo item(const char* tipo, const QString& texto, double left, double top, double w, double h)
{
    ItemModelo i;
    i.Tipo = tipo;
    i.Texto = texto;
    i.Left = left;
    i.top = top;
    i.Width = w;
    i.Height = h;
    i.FontName = "Arial";
    i.FontSize = 9;
    i.Backcolor = 0xFFFFFF;
    i.BackStile = -1;
    return i;
}

// A card of a name, a number, an address and a locality, ten to an A4 page.
QList<ItemModelo> cartao()
{
    ItemModelo med = item("MED", {}, 1, 1, 9, 5.4);
    med.NcardH = 2;
    med.NcardV = 5;
    med.BorderStyle = -1;
    return {med, item("TEXTO", "Sócio Nº CD04", 0.3, 0.3, 8, 0.6), item("TEXTO", "CD05", 0.3, 1.1, 8, 0.6),
            item("TEXTO", "CD06", 0.3, 1.9, 8, 0.6), item("TEXTO", "CD07", 0.3, 2.7, 8, 0.6)};
}

QList<qint64> selecao()
{
    QList<qint64> l;
    for (qint64 c = 1; c <= Cartoes; ++c)
        l << c;
    return l;
}

void pdfA4(QPdfWriter& w)
{
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(1200);
}

struct Desenho {
    QFont fonte;
    QColor cor;
    QPointF em;
    QString texto;
    QRectF moldura;
};

}  // namespace

static void BM_Cartoes10000_Compostos_e_Impressos(benchmark::State& state)
{
    folder();
    const QList<ItemModelo> desenho = cartao();
    const QList<qint64> socios = selecao();
    const QString pdf = folder().dir.filePath("cartoes.pdf");
    for (auto _ : state) {
        const QString spool = GerirFicheiros::FicheiroTemporario();
        const ComposicaoModelos::Trabalho t = ComposicaoModelos::ComporFrente(socios, 1, {desenho}, false, spool);
        ImpreCxTxt::closeSpool();
        QPdfWriter w(pdf);
        pdfA4(w);
        if (ImpreCxTxt::ImprimirCxTxtZoom(w, 1, qint16(t.paginas), spool, 0, 100).folhas != t.paginas)
            state.SkipWithError("not every page printed");
    }
}
BENCHMARK(BM_Cartoes10000_Compostos_e_Impressos)->Unit(benchmark::kMillisecond);

// The composition alone, to tell its share of the print.
static void BM_Cartoes10000_SoComposicao(benchmark::State& state)
{
    folder();
    const QList<ItemModelo> desenho = cartao();
    const QList<qint64> socios = selecao();
    for (auto _ : state) {
        const QString spool = GerirFicheiros::FicheiroTemporario();
        benchmark::DoNotOptimize(ComposicaoModelos::ComporFrente(socios, 1, {desenho}, false, spool).paginas);
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
    }
}
BENCHMARK(BM_Cartoes10000_SoComposicao)->Unit(benchmark::kMillisecond);

static void BM_Base_QPdfWriterMesmosTextos(benchmark::State& state)
{
    folder();
    const QString pdf = folder().dir.filePath("base.pdf");
    QList<QList<Desenho>> paginas;
    {
        QPdfWriter w(pdf);
        pdfA4(w);
        const QString spool = GerirFicheiros::FicheiroTemporario();
        const int n = ComposicaoModelos::ComporFrente(selecao(), 1, {cartao()}, false, spool).paginas;
        ImpreCxTxt::closeSpool();
        paginas.resize(n);
        FontMetricsMeasurer medidor(&w, ScaleMode::Centimetres);
        const double porCm = w.resolution() / 2.54;
        QPointF posicao;
        for (const CxTxt& c : ImpreCxTxt::readSpool(spool)) {
            const PlanoCaixa p = PlanearCaixa(c, {}, medidor, posicao);
            Desenho d{p.fonte, OleColor::toQColor(p.corTexto), {}, p.texto, {}};
            d.em = p.posTexto * porCm + QPointF(0, QFontMetricsF(p.fonte, &w).ascent());
            if (p.moldura)
                d.moldura = QRectF(QPointF(p.esquerda, p.topo) * porCm, QPointF(p.direita, p.baixo) * porCm);
            paginas[c.Pagina - 1] << d;
        }
    }
    for (auto _ : state) {
        QPdfWriter w(pdf);
        pdfA4(w);
        QPainter p(&w);
        for (int i = 0; i < paginas.size(); ++i) {
            if (i > 0)
                w.newPage();
            for (const Desenho& d : paginas[i]) {
                if (!d.texto.isEmpty()) {
                    p.setFont(d.fonte);
                    p.setPen(d.cor);
                    p.drawText(d.em, d.texto);
                }
                if (!d.moldura.isNull()) {
                    p.setPen(Qt::black);
                    p.drawRect(d.moldura);
                }
            }
        }
    }
}
BENCHMARK(BM_Base_QPdfWriterMesmosTextos)->Unit(benchmark::kMillisecond);

static void BM_EnviarParaSeleccao_100000(benchmark::State& state)
{
    folder();
    SeleccaoImpressao::Filtro f;
    f.socioAte = 1e9, f.categoriaAte = 30, f.saldoDe = -1e9, f.saldoAte = 1e9, f.cobradorAte = 99;
    qint64 linhas = 0;
    for (auto _ : state)
        linhas = SeleccaoImpressao::Todos(f, "SocCrd", Dia).size();
    state.counters["linhas"] = double(linhas);
}
BENCHMARK(BM_EnviarParaSeleccao_100000)->Unit(benchmark::kMillisecond);

// The ledger and the member file read in bulk, and nothing else: shown.
static void BM_Base_LeituraEmBloco(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f : {MovimentoConta::fileName, FichaSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_Base_LeituraEmBloco)->Unit(benchmark::kMillisecond);

// What "Enviar para a Selecção" cannot do without: every file it reads read in
// bulk (the ledger, both member files, the photos, the collectors' members
// and the cards' counters), the same rows made from ready texts (each a fresh
// copy) and the same photo files looked for.
static void BM_Base_MesmoTrabalho(benchmark::State& state)
{
    folder();
    SeleccaoImpressao::Filtro f;
    f.socioAte = 1e9, f.categoriaAte = 30, f.saldoDe = -1e9, f.saldoAte = 1e9, f.cobradorAte = 99;
    const QList<QStringList> prontas = SeleccaoImpressao::Todos(f, "SocCrd", Dia);
    constexpr int ColFoto = 11;
    for (auto _ : state) {
        for (const QString& ficheiro : {MovimentoConta::fileName, FichaSocio::fileName, FichaSocio2::fileName,
                                        FotoSocio::fileName, CobradorSocio::fileName, QStringLiteral("socucrd.db_")})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(ficheiro));
        QList<QStringList> linhas;
        for (const QStringList& p : prontas) {
            QStringList l;
            l.reserve(p.size());
            for (const QString& t : p)
                l << QString(t.constData(), t.size());
            if (!p.value(ColFoto).isEmpty())
                benchmark::DoNotOptimize(QFileInfo::exists(p.value(ColFoto)));
            linhas << std::move(l);
        }
        benchmark::DoNotOptimize(linhas.size());
    }
}
BENCHMARK(BM_Base_MesmoTrabalho)->Unit(benchmark::kMillisecond);

static void BM_Base_LeituraDescodificada(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        double soma = 0;
        const RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
        ledger.scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
            soma += m.Debito;
            return true;
        });
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
            soma += s.Nome.size();
            return true;
        });
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(BM_Base_LeituraDescodificada)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_Cartoes10000_Compostos_e_Impressos", "BM_Base_QPdfWriterMesmosTextos", 2},
                              {"BM_Cartoes10000_SoComposicao", "BM_Base_QPdfWriterMesmosTextos", 0},
                              {"BM_EnviarParaSeleccao_100000", "BM_Base_MesmoTrabalho", 2},
                              {"BM_EnviarParaSeleccao_100000", "BM_Base_LeituraEmBloco", 0},
                              {"BM_EnviarParaSeleccao_100000", "BM_Base_LeituraDescodificada", 0}});
}
