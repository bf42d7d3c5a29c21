#pragma once
// Amounts damaged where they lie, after a folder was written by the program's
// own writers: as a ledger or account totals copied from elsewhere may hold.
// An amount that is no amount (NaN) is the damage the readers must survive.
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"

#include <QList>
#include <limits>

namespace ValoresDanificados {

// The ledger records of member `codInt`, in file order.
inline QList<qint64> MovimentosDe(double codInt)
{
    QList<qint64> r;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    for (qint64 n = 1; n <= razao.recordCount(); ++n)
        if (razao.read<MovimentoConta>(n).CodInt == codInt)
            r << n;
    return r;
}

// The amount of ledger record `registo` (its debit, or its credit when it has
// no debit) damaged; false when it could not be written.
inline bool Movimento(qint64 registo)
{
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(registo);
    (m.Debito != 0 ? m.Debito : m.Credito) = std::numeric_limits<double>::quiet_NaN();
    return razao.write(registo, m);
}

// Member `codInt`'s account totals damaged (his debits); false when they could not be written.
inline bool Totais(qint64 codInt)
{
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente t = contas.read<ContaCorrente>(codInt);
    t.TotalDebitos = std::numeric_limits<double>::quiet_NaN();
    return contas.write(codInt, t);
}

}  // namespace ValoresDanificados
