#include "core/records/DiarioInteiro.h"

#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"

#include <QDate>

QString DiarioInteiro::Falta()
{
    // The lost slots and the movements of no member, as the source finds them.
    const Saldos diario = Saldos::DoDiario(QDate(9999, 12, 31));
    QStringList falta;
    if (const QString aviso = diario.avisoSemSocio(); !aviso.isEmpty())
        falta << aviso;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 registos = razao.recordCount(), cortado = razao.registoCortado();
    razao.check();
    if (cortado > 0 && !diario.movimentosPerdidos().contains(cortado))
        falta << QStringLiteral("O movimento nº %1, o último do diário, está cortado a meio.").arg(cortado);
    // The counter as the source reads it: a number issued past the ledger's end.
    if (const qint64 ultimo = Saldos::ContadorMovimentos(); ultimo > std::max(registos, cortado))
        falta << QStringLiteral("O diário termina no movimento nº %1, antes do último movimento numerado (nº %2).")
                     .arg(registos)
                     .arg(ultimo);
    return falta.join(u' ');
}
