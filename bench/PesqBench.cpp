// The member search over a generated association of 100,000 members, in the
// window as the user meets it. A name search (Enter in Txt1 until Grid3 holds
// the results, sorted) must take at most 50 ms; a plain QString::contains pass
// over the same names is shown beside it, and so is the first search after a
// rebuild, which also upper-cases the names for the searches after it. The rebuild of the list (a change of
// VerData) must stay within 1.5 times the sum of its necessary parts measured
// in the same run: the projecting scan of the shown fields of both member
// files, then handing a grid the same rows, made before the clock starts, and
// sorting them by name.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlRegistry.h"
#include "bench/BenchSupport.h"
#include "core/records/FichaSocio.h"
#include "core/windows/Pesq.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/Paths.h"
#include "platform/grid/GridRules.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tools/demodata/DemoGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString Consulta = QStringLiteral("rui silva");

struct Folder {
    QTemporaryDir dir;
    Pesq* pesq = nullptr;
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 1;
        QElapsedTimer t;
        t.start();
        QString error;
        if (!DemoData::generate(o, nullptr, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        std::fprintf(stderr, "generated in %.1f s\n", t.elapsed() / 1000.0);
        Dunmar_Register(ControlRegistry::instance());
        Kestrin_Register(ControlRegistry::instance());
        Quilla_Register(ControlRegistry::instance());
        Pesq::Registar(WindowRegistry::instance());
        pesq = Pesq::Abrir(QStringLiteral("soc32"), QStringLiteral("Indique o Sócio"));
        BenchSupport::writeOutAll();
    }
    MSFlexGrid* lista(const char* nome) const { return pesq->findChild<MSFlexGrid*>(nome); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void enter(QWidget* alvo)
{
    QKeyEvent carrega(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(alvo, &carrega);
    QCoreApplication::sendEvent(alvo, &solta);
}

// The texts of the full list's rows, in the order the files give them.
std::vector<QStringList> linhasProntas()
{
    folder();
    PesquisaSocios::Larguras larguras;
    const PackedRows lidas = PesquisaSocios::LerSocios(larguras, [](const QString&) { return 0.0; });
    std::vector<QStringList> linhas(size_t(lidas.rows()));
    for (int r = 0; r < lidas.rows(); ++r)
        for (int c = 0; c < lidas.cols(); ++c)
            linhas[size_t(r)] << lidas.text(r, c);
    return linhas;
}

}  // namespace

static void BM_Pesq_NameSearch(benchmark::State& s)
{
    Folder& f = folder();
    auto* txt1 = f.pesq->findChild<Txt*>(QStringLiteral("Txt1"));
    qint64 resultados = 0;
    for (auto _ : s) {
        f.pesq->Nome()->setCaption({});  // the next Enter asks again
        txt1->writeTexto(Consulta);
        enter(txt1->box());
        resultados = f.lista("Grid3")->Rows() - 1;
    }
    s.counters["results"] = double(resultados);
}

// The first search after the list was rebuilt also upper-cases the names it keeps for the next ones.
static void BM_Pesq_FirstNameSearch(benchmark::State& s)
{
    Folder& f = folder();
    auto* txt1 = f.pesq->findChild<Txt*>(QStringLiteral("Txt1"));
    static int versao = 0;
    for (auto _ : s) {
        s.PauseTiming();
        f.pesq->VerData()->setCaption(QStringLiteral("primeira %1").arg(++versao));
        f.pesq->Nome()->setCaption({});
        s.ResumeTiming();
        txt1->writeTexto(Consulta);
        enter(txt1->box());
    }
}

static void BM_Pesq_ContainsPass(benchmark::State& s)
{
    QStringList nomes;
    for (const QStringList& l : linhasProntas())
        nomes << l[1];
    const QStringList palavras = Consulta.split(u' ');
    for (auto _ : s) {
        qint64 n = 0;
        for (const QString& nome : nomes)
            for (const QString& p : palavras)
                n += nome.contains(p, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(n);
    }
}

static void BM_Pesq_Rebuild(benchmark::State& s)
{
    Folder& f = folder();
    static int versao = 0;  // a new version at every run, repetitions too
    for (auto _ : s)
        f.pesq->VerData()->setCaption(QString::number(++versao));
    s.counters["rows"] = double(f.lista("Grid1")->Rows() - 1);
}

// What a rebuild cannot do without: reading the shown fields of both files, and
// a grid like the window's given the same rows, made before, and sorted by name.
static void BM_Pesq_RebuildParts(benchmark::State& s)
{
    folder();
    const std::vector<QStringList> linhas = linhasProntas();
    // A grid as the window's: shown, its headings and row height set.
    MSFlexGrid grelha;
    const MSFlexGrid* grid1 = folder().lista("Grid1");
    grelha.resize(grid1->size());
    grelha.setFormatString(QStringLiteral("^Nº|<Nome|<Morada|<Localidade|codint|Email"));
    grelha.setRowHeightMin(grid1->RowHeightMin());
    grelha.show();
    for (auto _ : s) {
        qint64 lidos = 0;
        const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
        f2.scanFields<&FichaSocio2::Email>([&](qint64, const FichaSocio2& r) { lidos += r.Email.size(); return true; });
        const RecordFile f(FichaSocio::fileName, FichaSocio::length);
        f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                     &FichaSocio::Localidade, &FichaSocio::Estado>([&](qint64, const FichaSocio& r) {
            lidos += r.Nome.size() + r.Morada.size() + r.Localidade.size() + r.NumSocio.size() + r.Estado;
            return true;
        });
        benchmark::DoNotOptimize(lidos);
        s.PauseTiming();
        PackedRows prontas;  // the rows as the grid keeps them, made off the clock
        prontas.setCols(PesquisaSocios::ColunasLista);
        for (const QStringList& l : linhas)
            prontas.appendRow(l);
        s.ResumeTiming();
        grelha.replaceRowsFrom(1, std::move(prontas));
        grelha.sortColumns(PesquisaSocios::ColNome, PesquisaSocios::ColNome, GridRules::SortStringAscending);
    }
}

BENCHMARK(BM_Pesq_NameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesq_FirstNameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesq_ContainsPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesq_Rebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesq_RebuildParts)->Unit(benchmark::kMillisecond);

// The searches against their limit in milliseconds, and the rebuild's ratio.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_Pesq_NameSearch", "", 50},
                              {"BM_Pesq_FirstNameSearch", "", 50},
                              {"BM_Pesq_NameSearch", "BM_Pesq_ContainsPass", 0},
                              {"BM_Pesq_FirstNameSearch", "BM_Pesq_ContainsPass", 0},
                              {"BM_Pesq_Rebuild", "BM_Pesq_RebuildParts", 1.5}});
}
