// The bank return import and posting on generated folders, each against its
// baseline measured in the same run:
// - importing a return file of 30,000 debits (read, checked, matched to the
//   members) at most 2x a plain read of the file plus a decoding scan of the
//   member file "socsave.dbf" (100,000 members);
// - posting 5,000 collected rows into a ten-year folder at most 2x a
//   decoding scan of its ledger plus 5,000 postings of the accounts' poster
//   into a folder of about 1,000 movements.
#include "accounts/model/LedgerRecords.h"
#include "accounts/model/PaymentPosting.h"
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/ImportacaoRetorno.h"
#include "bank/model/LancamentoRetorno.h"
#include "bank/model/LinhaDebito.h"
#include "bench/BenchSupport.h"
#include "core/files/RecordFile.h"
#include "members/model/FichaSocio.h"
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
        QDir::setCurrent(dir.path());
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
    void entrar() const { QDir::setCurrent(dir.path()); }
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
        for (int i = 1; i <= Linhas; ++i) {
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
             "000000000"
             "00000000000000"
             "0000000000000"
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
std::vector<LinhaRetorno> linhasDezAnos()
{
    dezAnos().entrar();
    std::map<qint64, qint64> primeiro;  // member -> oldest open amount, cents
    RecordFile(MovimentoConta::fileName, MovimentoConta::length)
        .scanFields<&MovimentoConta::CodInt, &MovimentoConta::CodDescricao, &MovimentoConta::Debito,
                    &MovimentoConta::Credito, &MovimentoConta::Pago, &MovimentoConta::Estado>(
            [&](qint64, const MovimentoConta& m) {
                if (m.pendente() && m.documento() && !primeiro.count(qint64(m.CodInt)))
                    primeiro[qint64(m.CodInt)] = std::llround((m.Debito - m.Credito) * 100);
                return true;
            });
    std::vector<LinhaRetorno> v;
    for (const auto& [codInt, valor] : primeiro) {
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
    return v;
}

void BM_Lancar_5000(benchmark::State& state)
{
    std::vector<LinhaRetorno> linhas = linhasDezAnos();
    for (auto _ : state) {
        dezAnos().entrar();
        QElapsedTimer t;
        t.start();
        const LancamentoRetorno::Resultado r = LancamentoRetorno::Gravar(
            linhas, {QStringLiteral("15-12-2026"), 35, QStringLiteral("Débito Directo"), false, 1});
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (r.falha)
            state.SkipWithError(qPrintable(r.falha.text));
        state.counters["posted"] = r.Efectuados;
    }
}

// The baseline: the ledger of the ten years scanned whole, then 5,000 payments
// of one document each posted into a folder of about 1,000 movements.
Pasta& pequena()
{
    static Pasta p(100, 1);
    return p;
}
std::vector<PedidoPagamento> pagamentosPequena()
{
    pequena().entrar();
    std::vector<PedidoPagamento> v;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente conta = contas.read<ContaCorrente>(1);
    RecordFile contador(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length);
    double ultimo = contador.read<ContadorRegistos>(1).UltimoNum;
    for (int i = 0; i < Lancamentos; ++i) {
        MovimentoConta m;
        m.NumReg = ++ultimo;
        m.Data = QStringLiteral("01-12-2026");
        m.CodInt = 1;
        m.NumSocio = QStringLiteral("1");
        m.CodDescricao = 1;
        m.NumDoc = QStringLiteral("B%1").arg(i);
        m.Debito = 5;
        m.Estado = MovimentoConta::EstadoValido;
        if (!razao.write(qint64(m.NumReg), m))
            std::fprintf(stderr, "could not write a debit\n");
        conta.TotalDebitos += 5;
        conta.UltReg = m.NumReg;
        PedidoPagamento p;
        p.CodInt = 1;
        p.NumSocio = m.NumSocio;
        p.Data = QStringLiteral("15-12-2026");
        p.CodigoModo = 35;
        p.Modo = QStringLiteral("Débito Directo");
        p.NumDocPag = QStringLiteral("R%1").arg(i);
        p.Valor = 5;
        p.ComRecibo = false;
        p.Documentos.push_back({m.NumReg, m.Data, QStringLiteral("Quota"), m.NumDoc, 5});
        v.push_back(p);
    }
    ContadorRegistos c;
    c.UltimoNum = ultimo;
    if (!contador.write(1, c) || !contas.write(1, conta))
        std::fprintf(stderr, "could not write the counters\n");
    return v;
}

void BM_Base_RazaoEPagamentos(benchmark::State& state)
{
    const std::vector<PedidoPagamento> pagamentos = pagamentosPequena();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        dezAnos().entrar();
        qint64 n = 0;
        RecordFile(MovimentoConta::fileName, MovimentoConta::length)
            .scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
                n += m.Estado == 1;
                return true;
            });
        benchmark::DoNotOptimize(n);
        pequena().entrar();
        for (const PedidoPagamento& p : pagamentos)
            if (const Failure f = PaymentPosting(p).run(); f) {
                state.SkipWithError(qPrintable(f.text));
                break;
            }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

}  // namespace

BENCHMARK(BM_Base_LeituraESocios)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importar_30000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base_RazaoEPagamentos)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lancar_5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ficheiroRetorno();
    dezAnos();
    pequena();
    return BenchSupport::run(
        argc, argv,
        {{"BM_Importar_30000/iterations:3/manual_time", "BM_Base_LeituraESocios/iterations:3/manual_time", 2.0},
         {"BM_Lancar_5000/iterations:1/manual_time", "BM_Base_RazaoEPagamentos/iterations:1/manual_time", 2.0}});
}
