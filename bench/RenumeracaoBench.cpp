// The rewrites of the member file on 100,000 generated members, the backup and
// its byte-for-byte check included: the renumbering by offset and the saving
// of the automatic renumbering, each against one copy of "socsave.dbf" with
// the same flush to disk (read whole, written beside, synced, renamed),
// measured in the same run. Each must stay within 4 times that copy.
#include "bench/BenchSupport.h"
#include "members/model/RenumeracaoSocios.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Membros = 100000;

struct Folder {
    QTemporaryDir dir;
    QByteArray original;
    Folder()
    {
        Paths::setCurrent(dir.path());
        original.reserve(qsizetype(Membros) * FichaSocio::length);
        for (int n = 1; n <= Membros; ++n) {
            FichaSocio s;
            s.CodInt = n;
            s.NumSocio = QString::number(2 * n + 7);  // gaps, so that every number changes
            s.Nome = QStringLiteral("Sócio de Teste Número %1").arg((n * 7919) % Membros);
            s.Morada = QStringLiteral("Rua das Flores, %1").arg(n % 300);
            s.Localidade = QStringLiteral("4700-%1 Braga").arg(n % 1000, 3, 10, QLatin1Char('0'));
            s.DataAdmissao = QStringLiteral("%1-%2-%3").arg(1 + n % 28, 2, 10, QLatin1Char('0')).arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1960 + n % 60);
            s.Estado = n % 50 == 0 ? FichaSocio::EstadoAnulado : FichaSocio::EstadoActivo;
            original += recordBytes(s);
        }
        restore();
        BenchSupport::writeOutAll();
    }
    // The member file as generated, and no backups.
    void restore()
    {
        for (const QString& b : QDir().entryList({"SocSave_NumAnt_*.dbf"}, QDir::Files))
            QFile::remove(b);
        QFile f(FichaSocio::fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(original) != original.size())
            std::fprintf(stderr, "could not write the member file\n");
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void rewrite(benchmark::State& state, AlteracaoSocios& alteracao)
{
    Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        state.ResumeTiming();
        const ResultadoReescrita r = ReescritaSocios(alteracao).executar();
        if (r.estado != ResultadoReescrita::Feito || r.copia.isEmpty())
            state.SkipWithError(qPrintable(r.falha.text));
    }
    state.SetBytesProcessed(state.iterations() * f.original.size());
}

}  // namespace

static void BM_Copy_SocSave(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        QFile in(Paths::resolve(FichaSocio::fileName));
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("could not read the member file");
        if (Failure e = saveWholeFile(QStringLiteral("copia.dbf"), in.readAll()); e)
            state.SkipWithError(qPrintable(e.text));
    }
    state.SetBytesProcessed(state.iterations() * f.original.size());
}

static void BM_Renumber_ByOffset(benchmark::State& state)
{
    RenumeracaoSocios::PorValor alteracao(QStringLiteral("1"), QStringLiteral("10000000"), QStringLiteral("-1"));
    rewrite(state, alteracao);
}

static void BM_Renumber_Automatic(benchmark::State& state)
{
    folder();
    RenumeracaoAutomatica::Lista lista = RenumeracaoAutomatica::Lista::Carregar();
    lista.ordenar(RenumeracaoAutomatica::Ordem::DataAdmissao);
    RenumeracaoAutomatica::NovaNumeracao alteracao(lista);
    rewrite(state, alteracao);
}

// What opening the automatic renumbering costs: the list read and sorted (for comparison).
static void BM_Renumber_AutomaticList(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const RenumeracaoAutomatica::Lista lista = RenumeracaoAutomatica::Lista::Carregar();
        benchmark::DoNotOptimize(lista.size());
    }
}

BENCHMARK(BM_Copy_SocSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber_ByOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber_Automatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber_AutomaticList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_Renumber_ByOffset", "BM_Copy_SocSave", 4},
                              {"BM_Renumber_Automatic", "BM_Copy_SocSave", 4},
                              {"BM_Renumber_AutomaticList", "BM_Copy_SocSave", 0}});
}
