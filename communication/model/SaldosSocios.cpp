#include "communication/model/SaldosSocios.h"

#include "core/dates/ValorDatas.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

namespace SaldosSocios {

namespace {

// Whether a movement's date is on or before the day (yyyymmdd). The stored
// form "dd-mm-yyyy" is read straight from its digits; any other text goes
// through the day number, as every stored date is compared (no date: 0).
bool ateAoDia(const QString& data, int chave, double dia)
{
    const auto digito = [&](int i) { return data[i].unicode() - u'0'; };
    const auto digitos = [&](int de, int n) {
        int v = 0;
        for (int i = de; i < de + n; ++i) {
            const int d = digito(i);
            if (d < 0 || d > 9)
                return -1;
            v = v * 10 + d;
        }
        return v;
    };
    if (data.size() == 10 && data[2] == u'-' && data[5] == u'-') {
        const int d = digitos(0, 2), m = digitos(3, 2), a = digitos(6, 4);
        if (d >= 0 && m >= 0 && a >= 0)
            return !QDate::isValid(a, m, d) || a * 10000 + m * 100 + d <= chave;
    }
    return ValorDatas::ValorData(data) <= dia;
}

// The pass: each valid movement of a member in `quem` (every member when
// empty) up to the day goes to that member's entry.
Tabela calcular(qint64 entradas, const QDate& hoje, const std::vector<bool>& quem)
{
    TabelaPorSocio<qint64> saldos(entradas);  // cents
    ValoresLidos lidos;
    const double dia = Regional::dayNumber(hoje);
    const int chave = hoje.year() * 10000 + hoje.month() * 100 + hoje.day();
    using Dono = Fields<&MovimentoConta::CodInt>;
    using Valores =
        Fields<&MovimentoConta::Data, &MovimentoConta::Debito, &MovimentoConta::Credito, &MovimentoConta::Estado>;
    const Dono::Places& dono = Dono::places();
    const Valores::Places& valores = Valores::places();
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m;
    Tabela t;
    t.lida = razao.scan([&](qint64, QByteArrayView bytes) {
        Dono::apply(dono, bytes.data(), 0, m);
        qint64* saldo = saldos.em(m.CodInt);
        if (!saldo || (!quem.empty() && !quem[size_t(saldo - saldos.linhas().data())]))
            return true;
        Valores::apply(valores, bytes.data(), 0, m);
        qint64 debito = 0, credito = 0;
        if (m.Estado == MovimentoConta::EstadoValido && ateAoDia(m.Data, chave, dia) &&
            lidos.centimos(m.Debito, m.Credito, debito, credito))
            *saldo += debito - credito;
        return true;
    });
    saldos.registar(MovimentoConta::fileName);
    lidos.registar(MovimentoConta::fileName);
    t.saldos.reserve(saldos.linhas().size());
    for (const qint64 c : saldos.linhas())
        t.saldos.push_back(Cents::euros(c));
    return t;
}

}  // namespace

Tabela Calcular(qint64 entradas, const QDate& hoje) { return calcular(entradas, hoje, {}); }

Tabela Calcular(qint64 entradas, const QDate& hoje, const QList<double>& codigos)
{
    std::vector<bool> quem(size_t(std::max<qint64>(entradas, 1)), false);
    for (const double c : codigos)
        if (const qint64 k = EntradaDoCodigo(c, entradas); k > 0)
            quem[size_t(k)] = true;
    return calcular(entradas, hoje, quem);
}

}  // namespace SaldosSocios
