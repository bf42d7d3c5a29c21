#include "accounts/model/TotaisRefeitos.h"

#include "accounts/model/PostingJournal.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/ErrosNomes.h"
#include "platform/regional/Cents.h"

Failure TotaisRefeitos::refazer(const PostingJournal& diario, double codInt, ContaCorrente& conta)
{
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    qint64 debitos = 0, creditos = 0, primeiro = 0, ultimo = 0;
    // The sound amounts as stored, summed: the totals are taken to the cent
    // once, as the balance source takes the ledger's sums, so that a member
    // whose amounts carry more than two decimals has one balance either way.
    double guardadoDebitos = 0, guardadoCreditos = 0;
    ValoresLidos valores;
    const auto somar = [&](qint64 n, const MovimentoConta& m) {
        if (m.CodInt != codInt)
            return;
        primeiro = primeiro ? primeiro : n;
        ultimo = n;
        qint64 d = 0, c = 0;
        if (m.valido() && valores.centimos(m.Debito, m.Credito, d, c)) {
            debitos += d;
            creditos += c;
            guardadoDebitos += m.Debito;
            guardadoCreditos += m.Credito;
        }
    };
    // A record the journal plans to write counts as planned, never as it is on disk.
    razao.scanFields<&MovimentoConta::NumReg, &MovimentoConta::CodInt, &MovimentoConta::Debito,
                     &MovimentoConta::Credito, &MovimentoConta::Estado>([&](qint64 n, const MovimentoConta& m) {
        if (diario.planned(MovimentoConta::fileName, n))
            somar(n, recordFromBytes<MovimentoConta>(diario.read(razao, MovimentoConta::fileName, n)));
        else
            somar(n, m);
        return true;
    });
    if (razao.error())
        return razao.failure();
    for (qint64 n = razao.recordCount() + 1; n <= diario.plannedEnd(MovimentoConta::fileName); ++n)
        if (diario.planned(MovimentoConta::fileName, n))
            somar(n, recordFromBytes<MovimentoConta>(diario.read(razao, MovimentoConta::fileName, n)));
    if (razao.error())
        return razao.failure();
    valores.registar(MovimentoConta::fileName);
    conta.TotalDebitos = Cents::euros(Saldos::Centimos(guardadoDebitos).value_or(debitos));
    conta.TotalCreditos = Cents::euros(Saldos::Centimos(guardadoCreditos).value_or(creditos));
    conta.refazerMovimentos(primeiro, ultimo);
    return {};
}
