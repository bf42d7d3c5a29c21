// The bank return import and posting on generated folders, each against its
// baseline measured in the same run:
// - importing a return file of 30,000 debits (read, checked, matched to the
//   members) at most 2x a plain read of the file plus a decoding scan of the
//   member file "socsave.dbf" (100,000 members);
// - posting 5,000 collected rows into a ten-year folder at most 2x the same
//   work done plainly: a decoding scan of its ledger, then the same record
//   writes (bank record, counters, payment, settlement line, settled
//   document, account) by a loop under one lock, with one sync of each file
//   at the end. The same writes alone are shown for comparison. Each
//   repetition of each of them works in a fresh copy of the prepared folder,
//   made and written out to the disk off the clock, so that every repetition
//   posts all 5,000 rows into the same ledger; the rows each posting posted
//   are shown among the figures.
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/ImportacaoRetorno.h"
#include "bank/model/LancamentoRetorno.h"
#include "bank/model/LinhaDebito.h"
#include "bench/BenchSupport.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/server/ServerLock.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "tools/demodata/DemoGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int Linhas = 30000;
constexpr int Lancamentos = 5000;

struct Pasta {
    QTemporaryDir dir;
    Pasta(int members, int years)
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = members;
        o.years = years;
        o.until = QDate(2026, 12, 14);
        DemoData::Summary s;
        QString error;
        QElapsedTimer t;
        t.start();
        if (!DemoData::generate(o, &s, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        std::fprintf(stderr, "%d members, %d years: %lld movements, made in %.1f s\n", members, years, s.movements,
                     t.elapsed() / 1000.0);
    }
    void entrar() const { Paths::setCurrent(dir.path()); }
};

// 100,000 members and a return file of 30,000 debits of theirs.
Pasta& membros()
{
    static Pasta p(100000, 1);
    return p;
}
QString ficheiroRetorno()
{
    static const QString caminho = [] {
        membros().entrar();
        DefinicoesPS2 d;
        d.CodEntidadeCredora = QStringLiteral("012345");
        if (!d.Gravar())
            std::fprintf(stderr, "could not write the PS2 settings\n");
        QByteArray f = "PS21"
                       "61"
                       "000"
                       "0035"
                       "0234"
                       "00123456789"
                       "88"
                       "EUR"
                       "20261201"
                       "DEZ2026             "
                       "0000000000000000000\r\n";
        qint64 total = 0;
        for (int i = 1; i <= Linhas; ++i) {
            total += 500 + i % 700;
            const double codInt = 1 + (i * 3) % 100000;
            const QByteArray ref = DebitosDirectos::RefEmpresa(d.CodEntidadeCredora, codInt).toLatin1();
            f += "PS22"
                 "61" +
                 QByteArray(i % 10 ? "00" : "04") + "0" + "003502340012345678988" +
                 QByteArray::number(500 + i % 700).rightJustified(13, '0') + ref.leftJustified(20, ' ') +
                 QByteArray("DEZ2026N").append(QByteArray::number(qint64(codInt))).leftJustified(15, ' ') + "00\r\n";
        }
        f += "PS29"
             "61"
             "000000000" +
             QByteArray::number(Linhas).rightJustified(14, '0') + QByteArray::number(total).rightJustified(13, '0') +
             "00000000000000000000000000000000000000\r\n";
        const QString c = QDir(membros().dir.path()).filePath(QStringLiteral("retorno.ps2"));
        QFile out(c);
        if (!out.open(QIODevice::WriteOnly) || out.write(f) != f.size())
            std::fprintf(stderr, "could not write the return file\n");
        return c;
    }();
    return caminho;
}

void BM_Importar_30000(benchmark::State& state)
{
    const QString f = ficheiroRetorno();
    membros().entrar();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const ImportacaoRetorno i = ImportacoesRetorno::Importar(f);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!i.recusa.isEmpty() || i.linhas.size() != size_t(Linhas))
            state.SkipWithError(qPrintable(i.recusa));
    }
}

void BM_Base_LeituraESocios(benchmark::State& state)
{
    const QString f = ficheiroRetorno();
    membros().entrar();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
        qint64 n = 0;
        RecordFile(FichaSocio::fileName, FichaSocio::length).scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
            n += s.CodInt > 0;
            return true;
        });
        benchmark::DoNotOptimize(n);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

// Ten years of 30,000 members and 5,000 collected rows of members
// with open documents, each of its oldest open document's amount.
Pasta& dezAnos()
{
    static Pasta p(30000, 10);
    return p;
}
struct Aberto {
    qint64 valor = 0;  // cents
    qint64 numReg = 0;
};
// Member -> his oldest open document.
std::map<qint64, Aberto> primeirosAbertos()
{
    std::map<qint64, Aberto> primeiro;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length)
        .scanFields<&MovimentoConta::NumReg, &MovimentoConta::CodInt, &MovimentoConta::CodDescricao,
                    &MovimentoConta::Debito, &MovimentoConta::Credito, &MovimentoConta::Pago, &MovimentoConta::Estado>(
            [&](qint64 n, const MovimentoConta& m) {
                if (m.pendente() && m.documento() && !primeiro.count(qint64(m.CodInt)))
                    primeiro[qint64(m.CodInt)] = {std::llround((m.Debito - m.Credito) * 100), n};
                return true;
            });
    return primeiro;
}

// Those of the ten-year folder, read once before the benchmarks run.
const std::map<qint64, Aberto>& abertosDezAnos()
{
    static const std::map<qint64, Aberto> abertos = [] {
        dezAnos().entrar();
        return primeirosAbertos();
    }();
    return abertos;
}

// A fresh copy of the ten-year folder, entered, its bytes on the disk: what
// one repetition works in. Removed with the object.
struct Copia {
    QTemporaryDir dir;
    Copia()
    {
        for (const QString& n : QDir(dezAnos().dir.path()).entryList(QDir::Files))
            QFile::copy(QDir(dezAnos().dir.path()).filePath(n), dir.filePath(n));
        BenchSupport::writeOutAll();
        Paths::setCurrent(dir.path());
    }
};

// The return list of the 5,000 rows, as an import of the December file gives it.
ImportacaoRetorno linhasDezAnos()
{
    dezAnos().entrar();
    ImportacaoRetorno importacao;
    importacao.Ficheiro.Tipo = FicheiroLancado::Retorno;
    importacao.Ficheiro.Nome = QStringLiteral("retorno.ps2");
    importacao.Ficheiro.DataOperacao = QStringLiteral("20261201");
    importacao.Ficheiro.RefOperacao = QStringLiteral("DEZ2026");
    std::vector<LinhaRetorno>& v = importacao.linhas;
    for (const auto& [codInt, aberto] : abertosDezAnos()) {
        const qint64 valor = aberto.valor;
        if (int(v.size()) == Lancamentos)
            break;
        if (valor <= 0)
            continue;
        LinhaRetorno l;
        l.CodInt = double(codInt);
        l.NumSocio = QString::number(codInt);
        l.Referencia = QStringLiteral("DEZ2026N%1").arg(codInt);
        l.Valor = valor;
        v.push_back(l);
    }
    std::fprintf(stderr, "%zu collected rows to post\n", v.size());
    return importacao;
}

void BM_Lancar_5000(benchmark::State& state)
{
    static const ImportacaoRetorno preparada = linhasDezAnos();
    for (auto _ : state) {
        ImportacaoRetorno importacao = preparada;
        const Copia copia;
        QElapsedTimer t;
        t.start();
        const LancamentoRetorno::Resultado r = LancamentoRetorno::Gravar(
            importacao, {QStringLiteral("15-12-2026"), 35, QStringLiteral("Débito Directo"), false, 1, {}, {}});
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (r.falha)
            state.SkipWithError(qPrintable(r.falha.text));
        else if (r.Efectuados != int(preparada.linhas.size()))
            state.SkipWithError("a repetition posted fewer rows than the list holds");
        BenchSupport::sample("BM_Lancar_5000 rows posted", r.Efectuados);
    }
}

// The baseline: in a fresh copy of the ten-year folder, the same record
// writes of the same rows by a plain loop under the lock, one sync of each
// file at the end; with or without a scan of the ledger first.
bool mesmasEscritas(bool comLeitura)
{
    const ServerLock lock;
    if (!lock.held())
        return false;
    if (comLeitura) {
        qint64 n = 0;
        RecordFile(MovimentoConta::fileName, MovimentoConta::length)
            .scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
                n += m.Estado == 1;
                return true;
            });
        benchmark::DoNotOptimize(n);
    }
    const std::map<qint64, Aberto>& abertos = abertosDezAnos();
    RecordFile bancos(FichaBancaria::fileName, FichaBancaria::length);
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    RecordFile contadorMov(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length);
    RecordFile contadorLin(ContadorRegistos::ficheiroLinhas, ContadorRegistos::length);
    qint64 p = razao.recordCount(), l = linhas.recordCount();
    int feitas = 0;
    bool ok = true;
    for (const auto& [codInt, aberto] : abertos) {
        if (feitas == Lancamentos)
            break;
        if (aberto.valor <= 0)
            continue;
        ++feitas;
        QByteArray banco = bancos.readRecord(codInt);
        banco[313] = 0;
        ok = bancos.writeBytes(codInt, banco) && ok;
        ContadorRegistos c;
        c.UltimoNum = double(++p);
        ok = contadorMov.write(1, c) && ok;
        MovimentoConta pagamento;
        pagamento.NumReg = double(p);
        pagamento.CodInt = double(codInt);
        pagamento.Credito = double(aberto.valor) / 100;
        pagamento.Estado = 1;
        ok = razao.write(p, pagamento) && ok;
        c.UltimoNum = double(++l);
        ok = contadorLin.write(1, c) && ok;
        MovimentoConta documento = razao.read<MovimentoConta>(aberto.numReg);
        LinhaLiquidacao linha;
        linha.NumLinha = double(l);
        linha.RegDocumento = double(aberto.numReg);
        linha.RegPagamento = double(p);
        ok = linhas.write(l, linha) && ok;
        documento.Pago = 1;
        documento.RegPagamento = double(p);
        ok = razao.write(aberto.numReg, documento) && ok;
        ContaCorrente conta = contas.read<ContaCorrente>(codInt);
        conta.TotalCreditos += pagamento.Credito;
        conta.UltReg = double(p);
        ok = contas.write(codInt, conta) && ok;
    }
    for (const QString& nome :
         {FichaBancaria::fileName, MovimentoConta::fileName, LinhaLiquidacao::fileName, ContaCorrente::fileName,
          ContadorRegistos::ficheiroMovimentos, ContadorRegistos::ficheiroLinhas}) {
        QFile f(nome);
        ok = f.open(QIODevice::ReadWrite) && WholeFiles::syncToDisk(f) && ok;
    }
    return ok;
}

void BM_Base_MesmoTrabalho(benchmark::State& state)
{
    for (auto _ : state) {
        const Copia copia;
        QElapsedTimer t;
        t.start();
        if (!mesmasEscritas(true))
            state.SkipWithError("the plain writes failed");
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

void BM_Base_MesmasEscritas(benchmark::State& state)
{
    for (auto _ : state) {
        const Copia copia;
        QElapsedTimer t;
        t.start();
        if (!mesmasEscritas(false))
            state.SkipWithError("the plain writes failed");
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

}  // namespace

BENCHMARK(BM_Base_LeituraESocios)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importar_30000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base_MesmoTrabalho)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base_MesmasEscritas)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lancar_5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ficheiroRetorno();
    abertosDezAnos();
    BenchSupport::writeOutAll();  // both made: neither is still being written under a benchmark
    return BenchSupport::run(
        argc, argv,
        {{"BM_Importar_30000/iterations:3/manual_time", "BM_Base_LeituraESocios/iterations:3/manual_time", 2.0},
         {"BM_Lancar_5000/iterations:1/manual_time", "BM_Base_MesmoTrabalho/iterations:1/manual_time", 2.0},
         {"BM_Lancar_5000/iterations:1/manual_time", "BM_Base_MesmasEscritas/iterations:1/manual_time", 0}});
}
