// The notes agenda over 20,000 notes and the extra-field listing query over a
// generated association of 100,000 members, each against a bulk read of the
// files it reads (the query's also storing the same rows the same way) and,
// for comparison, a plain scan of them, in the same run. The agenda reads the notes file whole and
// the member record of each listed note; the extra-field query reads the
// member file and the extra-field values file whole, in blocks.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/NotaSocio.h"
#include "members/model/ListagemCamposExtra.h"
#include "members/model/NotasSocios.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"
#include "tools/demodata/BlockWriter.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

const QDate Dia(2026, 12, 14);
constexpr int Socios = 100000, Notas = 20000;

struct Folder {
    BenchSupport::DemoFolder demo{Socios, 1, Dia};
    Folder()
    {
        // The notes file of a busy office: 20,000 notes over two years, one in
        // twenty annulled.
        std::mt19937 rng(26);
        BlockWriter notes(NotaSocio::fileName, NotaSocio::length);
        for (int n = 1; n <= Notas; ++n) {
            NotaSocio note;
            note.NumReg = n;
            note.CodInt = double(std::uniform_int_distribution<int>(1, Socios)(rng));
            note.DataNota = Regional::formatDate(Dia.addDays(std::uniform_int_distribution<int>(-600, 120)(rng)));
            note.TextoNota = QStringLiteral("Telefonar ao sócio sobre a quota do semestre.");
            note.Estado = n % 20 == 0 ? NotaSocio::EstadoAnulada : NotaSocio::EstadoViva;
            notes.append(note);
        }
        if (!notes.finish())
            std::fprintf(stderr, "the notes could not be written\n");
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

QString caminho(const QString& nome) { return Paths::resolve(nome); }

void BM_BulkReadNotas(benchmark::State& state)
{
    folder();
    const QString p = caminho(NotaSocio::fileName);
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSupport::bulkRead(p));
}

// The plain block scan of the notes file: every record visited, nothing decoded.
void BM_ScanNotas(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const RecordFile f(NotaSocio::fileName, NotaSocio::length);
        qint64 n = 0;
        f.scan([&](qint64, QByteArrayView r) {
            n += r[10026];
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

void BM_AgendaDoMes(benchmark::State& state)
{
    folder();
    const double de = ValorDatas::ValorData(QStringLiteral("01-12-2026")),
                 ate = ValorDatas::ValorData(QStringLiteral("31-12-2026"));
    size_t linhas = 0;
    for (auto _ : state) {
        const std::vector<QStringList> agenda = NotasSocios::Agenda(de, ate);
        linhas = agenda.size();
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["notas"] = double(linhas);
}

// What the query cannot do without: both files read in bulk and the same rows
// (texts made beforehand) put into a store a row of views at a time, as the
// query does.
void BM_BulkReadSociosValores(benchmark::State& state)
{
    folder();
    const QString a = caminho(FichaSocio::fileName), b = caminho(SubFichaSocio::fileName);
    const PackedRows prontas =
        ListagemCamposExtra::Consultar(ListagemCamposExtra::LerCampo(1), {}, QStringLiteral("ZZZZ"), Dia);
    const int colunas = prontas.cols();
    std::vector<QString> textos;
    for (int row = 0; row < prontas.rows(); ++row)
        for (int col = 0; col < colunas; ++col)
            textos.push_back(prontas.text(row, col));
    std::vector<QStringView> vistas(static_cast<size_t>(colunas));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BenchSupport::bulkRead(a));
        benchmark::DoNotOptimize(BenchSupport::bulkRead(b));
        PackedRows linhas;
        linhas.setCols(colunas);
        for (size_t i = 0; i < textos.size(); i += size_t(colunas)) {
            std::copy_n(textos.begin() + qsizetype(i), colunas, vistas.begin());
            linhas.appendRowViews(vistas);
        }
        benchmark::DoNotOptimize(linhas.rows());
    }
}

// The plain scan of both files: the fields the query reads, decoded.
void BM_ScanSociosValores(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        qint64 n = 0;
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::DataNascimento,
                          &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
            n += s.Nome.size() + s.DataNascimento.size();
            return true;
        });
        const RecordFile valores(SubFichaSocio::fileName, SubFichaSocio::length);
        valores.scan([&](qint64, QByteArrayView r) {
            n += Cp1252::decode(r.sliced(2, 100)).size();
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

void BM_ConsultaCampoExtra(benchmark::State& state)
{
    folder();
    const ListagemCamposExtra::Campo campo = ListagemCamposExtra::LerCampo(1);  // a text field
    size_t linhas = 0;
    for (auto _ : state) {
        // The whole range: every active member is listed, the dearest case.
        const auto r = ListagemCamposExtra::Consultar(campo, {}, QStringLiteral("ZZZZ"), Dia);
        linhas = size_t(r.rows());
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["socios"] = double(linhas);
}

}  // namespace

BENCHMARK(BM_BulkReadNotas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNotas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkReadSociosValores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSociosValores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaCampoExtra)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_AgendaDoMes", "BM_BulkReadNotas", 1.5},
                              {"BM_AgendaDoMes", "BM_ScanNotas", 0},
                              {"BM_ConsultaCampoExtra", "BM_BulkReadSociosValores", 2.0},
                              {"BM_ConsultaCampoExtra", "BM_ScanSociosValores", 0}});
}
