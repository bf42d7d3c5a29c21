#include "communication/model/SaldosSocios.h"

#include "accounts/model/LedgerRecords.h"
#include "core/dates/ValorDatas.h"
#include "platform/regional/Regional.h"

namespace SaldosSocios {

Tabela Calcular(qint64 entradas, const QDate& hoje)
{
    Tabela t;
    t.saldos.assign(size_t(std::max<qint64>(entradas, 0)), 0.0);
    const double dia = Regional::dayNumber(hoje);
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    t.lida = razao.scanFields<&MovimentoConta::Data, &MovimentoConta::CodInt, &MovimentoConta::Debito,
                              &MovimentoConta::Credito, &MovimentoConta::Estado>(
        [&](qint64, const MovimentoConta& m) {
            if (m.Estado == MovimentoConta::EstadoValido && m.CodInt >= 0 && m.CodInt < double(t.saldos.size()) &&
                ValorDatas::ValorData(m.Data) <= dia)
                t.saldos[size_t(m.CodInt)] += m.Debito - m.Credito;
            return true;
        });
    return t;
}

}  // namespace SaldosSocios
