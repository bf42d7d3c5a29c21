#pragma once
// The members' balances as of a day, from one pass over the movement ledger:
// for each valid movement dated on or before that day, its debit less its
// credit goes to the entry of its member, in whole cents (Cents); a movement
// with a damaged amount counts in none. Read by internal code.
#include "core/records/TabelaSaldos.h"

#include <QDate>
#include <QList>
#include <vector>

namespace SaldosSocios {

struct Tabela {
    std::vector<double> saldos;  // index = CodInt, euros of whole cents; entries outside are ignored
    bool lida = true;            // false: the ledger could not be read to the end
    double saldo(double codInt) const
    {
        const qint64 k = EntradaDoCodigo(codInt, qint64(saldos.size()));
        return k > 0 ? saldos[size_t(k)] : 0;
    }
};

// `entradas` entries, for the internal codes 0 to entradas - 1.
Tabela Calcular(qint64 entradas, const QDate& hoje);
// The same for the members `codigos` alone (the others read 0): the pass
// still reads the whole ledger, but a movement of anyone else costs only the
// look at its member, so a run of a thousand letters does not pay for the
// dates of a hundred thousand accounts.
Tabela Calcular(qint64 entradas, const QDate& hoje, const QList<double>& codigos);

}  // namespace SaldosSocios
