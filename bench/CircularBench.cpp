// The mail merge of a circular on a generated association of 100,000 members
// with five years of movements: 1,000 recipients merged into one PDF file,
// against the baseline of the same letter without merging printed 1,000 times
// the same way (one file, a letter after another) in the same run. Target: at
// most 1.5 times the baseline, in CPU time: both run on one thread, and on a
// shared machine their wall times also hold the time spent waiting for a core,
// which came and went between runs (the same binary gave 1.19x to 1.6x). The
// wall-time ratio is shown beside it.
#include "bench/BenchSupport.h"
#include "communication/model/ImpressaoCircular.h"
#include "platform/fs/Paths.h"
#include "tools/demodata/DemoGenerator.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

namespace {

constexpr int Cartas = 1000;
const QDate Hoje(2026, 12, 14);
const PaginasTexto::Margens Margens{567, 2835, 567, 1134};

struct Pasta {
    QTemporaryDir dir;
    Pasta()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 5;
        o.until = Hoje;
        if (!DemoData::generate(o))
            std::fprintf(stderr, "generation failed\n");
        BenchSupport::writeOutAll();
    }
};

Pasta& pasta()
{
    static Pasta p;
    return p;
}

// A letter of about a page with every keyword.
std::unique_ptr<QTextDocument> carta()
{
    auto d = std::make_unique<QTextDocument>();
    d->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    QString t = QStringLiteral("[Prefixo] [Nome]\n[Morada]\n[Localidade]\n\n[DataDia]\n\nCaro [Nome1], sócio nº "
                               "[NSocio] ([Categoria]) desde [Admitido], contribuinte [Contrib], telefones "
                               "[Telefone] [Telefone2] [Telemovel], [Profissao]. O seu saldo é de [Saldo].\n");
    for (int i = 0; i < 30; ++i)
        t += QStringLiteral("Um parágrafo da circular, com texto bastante para encher uma linha inteira da página.\n");
    d->setPlainText(t + QStringLiteral("[Nome2], [DataLc]"));
    return d;
}

void BM_Baseline_SemJuntar(benchmark::State& s)
{
    pasta();
    const auto c = carta();
    for (auto _ : s) {
        QPdfWriter pdf(pasta().dir.filePath(QStringLiteral("base.pdf")));
        QPainter painter(&pdf);
        for (int i = 0; i < Cartas; ++i)
            PaginasTexto::Desenhar(painter, pdf, PaginasTexto::Paginar(*c, pdf, Margens), i > 0);
    }
}

void BM_Juntar1000(benchmark::State& s)
{
    pasta();
    const auto c = carta();
    QList<double> codigos;
    for (int i = 1; i <= Cartas; ++i)
        codigos << i * 97;  // spread over the member file
    for (auto _ : s) {
        QPdfWriter pdf(pasta().dir.filePath(QStringLiteral("cartas.pdf")));
        const ImpressaoCircular::Resultado r = ImpressaoCircular::Imprimir(
            *c, codigos, Margens, false, {[&pdf]() -> QPagedPaintDevice* { return &pdf; }, true}, Hoje);
        if (r.cartas != Cartas)
            s.SkipWithError("letters missing");
    }
}

}  // namespace

BENCHMARK(BM_Baseline_SemJuntar)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Juntar1000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::run(
        argc, argv,
        {{"BM_Juntar1000 (cpu)", "BM_Baseline_SemJuntar (cpu)", 1.5}, {"BM_Juntar1000", "BM_Baseline_SemJuntar", 0}});
}
