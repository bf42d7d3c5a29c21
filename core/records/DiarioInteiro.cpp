#include "core/records/DiarioInteiro.h"

#include "core/files/RecordFile.h"
#include "core/records/Contadores.h"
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
    // The movements the account totals and the settlement lines name: a
    // ledger whose last movement is before them lost them (put back older
    // than those files, or lost with its counter).
    const qint64 escrito = std::max(Contadores::UltimoEscrito(razao, 0), cortado);
    if (const Contadores::MovimentosNomeados nomeados = Contadores::NomeadosForaDoDiario(); nomeados.maior() > escrito)
        falta << (escrito == 0 ? QStringLiteral("O diário não tem nenhum movimento")
                               : QStringLiteral("O diário termina no movimento nº %1").arg(escrito)) +
                     QStringLiteral(", e %1 indicam movimentos até ao nº %2.")
                         .arg(nomeados.quem(escrito))
                         .arg(nomeados.maior());
    return falta.join(u' ');
}
