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
    const RecordFile contador(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length);
    const double ultimo = contador.read<ContadorRegistos>(1).UltimoNum;
    contador.check();
    if (ultimo >= 1 && ultimo < 1e15 && qint64(ultimo) > std::max(registos, cortado))
        falta << QStringLiteral("O diário termina no movimento nº %1, antes do último movimento numerado (nº %2).")
                     .arg(registos)
                     .arg(qint64(ultimo));
    return falta.join(u' ');
}
