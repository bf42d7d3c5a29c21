/*
 * Builds a member's account statement for a period as rows of display texts, and finds the members
 * it can be shown for. Construir passes the movements before the period to a running balance, then
 * sorts those of the period and passes them on one by one, so each row shows the balance just
 * after it. The lookups go by member number or by record number, and ListaSocios supplies the
 * ordered list in which Vizinho steps. RepararDescricoes is the one function here that writes to a
 * data file.
 */
#include "accounts/model/ExtractoConta.h"

#include "accounts/model/ContasCorrentes.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcExtracto, "ledora.statement")

namespace ExtractoConta {

namespace {

// Fixed notation keeps every digit: 1234567 gives "1234567", where the default format would give
// "1.23457e+06".
QString inteiro(double v) { return QString::number(v, 'f', 0); }

// The texts of descriptions 1 to 40, trimmed.
std::vector<QString> descricoes()
{
    // One place more than the codes, so a code is its own index; index 0 stays empty.
    std::vector<QString> out(CodigosDescricao::Maximo + 1);
    const RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    for (int c = 1; c <= CodigosDescricao::Maximo; ++c)
        out[size_t(c)] = f.read<DescricaoMovimento>(c).Descricao.trimmed();
    return out;
}

}  // namespace

QString Valor(double v) { return Regional::formatNumber(v, u"###,##0.00"); }

Extracto Construir(double codInt, const QString& desde, const QString& ate)
{
    Extracto e;
    // Written as a negation so that NaN is caught too; the result has zero totals and no rows.
    if (!(codInt > 0)) {
        e.DebitoT = e.CreditoT = e.Saldos = Valor(0);
        return e;
    }
    const double inicio = ValorDatas::ValorData(desde), fim = ValorDatas::ValorData(ate);
    // The balances from the one source: a movement that cannot be judged, or a
    // balance that cannot be known, stops them.
    SaldoCorrido saldo(Saldos::DasContas({codInt}), codInt);
    // Keeps the day number beside its movement, for the sort and the day column, so the date text
    // is converted once.
    struct Movimento {
        double dia;
        MovimentoConta m;
    };
    std::vector<Movimento> doPeriodo;
    bool anteriores = false;
    // Every movement but the annulled: one whose status cannot be judged is
    // shown, as it stops the balance.
    for (MovimentoConta& m : ContasCorrentes::MovimentosDoSocio(codInt)) {
        if (m.Estado == MovimentoConta::EstadoAnulado)
            continue;
        const double dia = ValorDatas::ValorData(m.Data);
        if (dia < inicio) {
            saldo.acrescentar(m);
            anteriores = true;
        } else if (dia <= fim) {
            // Movements after the last day go neither into the rows nor into the balance.
            doPeriodo.push_back({dia, std::move(m)});
        }
    }
    // The balance must be taken here, before the period's movements are added. An opening row
    // needs at least one earlier movement and a balance other than zero; an unknown balance has no
    // value, which also compares as different from zero, so it still gets its row.
    if (const std::optional<qint64> anterior = saldo.saldo(); anteriores && anterior != qint64(0)) {
        QStringList linha(Colunas);
        linha[ColDescricao] = SaldoAnterior;
        linha[ColDebito] = linha[ColSaldo] = CentimosMostrados(anterior);
        e.linhas.push_back(std::move(linha));
    }
    // The running balance follows this order, so it must be settled before the rows are made. On
    // the same day the lower record number comes first: record 3 precedes record 7.
    std::stable_sort(doPeriodo.begin(), doPeriodo.end(), [](const Movimento& a, const Movimento& b) {
        return a.dia != b.dia ? a.dia < b.dia : a.m.NumReg < b.m.NumReg;
    });
    const std::vector<QString> textos = doPeriodo.empty() ? std::vector<QString>() : descricoes();
    for (const Movimento& d : doPeriodo) {
        const MovimentoConta& m = d.m;
        saldo.acrescentar(m);
        const int codigo = int(m.CodDescricao);
        QStringList linha(Colunas);
        linha[ColNumReg] = inteiro(m.NumReg);
        linha[ColData] = m.Data;
        // The range check guards the index; a code outside it gets an empty description, while its
        // number still appears in the code column.
        linha[ColDescricao] = codigo >= 1 && codigo <= CodigosDescricao::Maximo ? textos[size_t(codigo)] : QString();
        linha[ColNumDoc] = m.NumDoc.trimmed();
        linha[ColDebito] = ValorMostrado(m.Debito);
        linha[ColCredito] = ValorMostrado(m.Credito);
        linha[ColSaldo] = CentimosMostrados(saldo.saldo());
        linha[ColDia] = inteiro(d.dia);
        linha[ColReg] = inteiro(m.NumReg);
        linha[ColCodigo] = QString::number(m.CodDescricao);
        linha[ColPago] = QString::number(m.Pago);
        e.linhas.push_back(std::move(linha));
    }
    e.DebitoT = CentimosMostrados(saldo.totalDebitos());
    e.CreditoT = CentimosMostrados(saldo.totalCreditos());
    e.Saldos = CentimosMostrados(saldo.totalSaldo());
    e.motivo = saldo.motivo();
    return e;
}

// Takes the first active member in record order whose trimmed number equals the text exactly. The
// scan asks for two fields only, so the whole record is read again once found.
std::optional<FichaSocio> SocioPorNumero(const QString& numero)
{
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    qint64 achado = 0;
    f.scanFields<&FichaSocio::NumSocio, &FichaSocio::Estado>([&](qint64 n, const FichaSocio& s) {
        if (s.Estado != FichaSocio::EstadoActivo || s.NumSocio.trimmed() != numero)
            return true;
        achado = n;
        return false;
    });
    if (achado == 0)
        return std::nullopt;
    return f.read<FichaSocio>(achado);
}

// The internal code serves as the record number, its fraction cut off: 12.7 reads record 12.
// Values below 1 and NaN give none.
std::optional<FichaSocio> Socio(double codInt)
{
    if (!(codInt >= 1))
        return std::nullopt;
    const FichaSocio s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(codInt));
    if (!s.emUso())
        return std::nullopt;
    return s;
}

QString Fotografia(double codInt)
{
    if (!(codInt >= 1))
        return {};
    const QString caminho =
        RecordFile(FotoSocio::fileName, FotoSocio::length).read<FotoSocio>(qint64(codInt)).CaminhoFoto.trimmed();
    // A photo that is there but cannot be read shows as no picture; the statement is still the statement.
    return GerirFicheiros::Existencia(caminho).there() ? caminho : QString();
}

std::vector<SocioLista> ListaSocios()
{
    std::vector<SocioLista> out;
    RecordFile(FichaSocio::fileName, FichaSocio::length)
        .scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
            const QString numero = s.NumSocio.trimmed();
            if (!numero.isEmpty() && s.Estado == FichaSocio::EstadoActivo)
                out.push_back({s.CodInt, numero});
            return true;
        });
    // Equal numbers stay in record order.
    std::stable_sort(out.begin(), out.end(), [](const SocioLista& a, const SocioLista& b) {
        return GridRules::compareGeneric(a.NumSocio, b.NumSocio) < 0;
    });
    return out;
}

// Counts from the first entry with that number. An unknown number or a step past either end gives
// none, with no wrapping: in a list of three, one step on from the last is index 3.
std::optional<SocioLista> Vizinho(const std::vector<SocioLista>& lista, const QString& numero, int passo)
{
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const SocioLista& s) { return s.NumSocio == numero; });
    if (it == lista.end())
        return std::nullopt;
    // Signed, so that a step back from the first entry gives -1 and fails the check below.
    const qint64 i = qint64(it - lista.begin()) + passo;
    if (i < 0 || i >= qint64(lista.size()))
        return std::nullopt;
    return lista[size_t(i)];
}

// Removes zero bytes from descriptions 1 to 30 in the file and returns the named ones as list
// entries.
QStringList RepararDescricoes()
{
    QStringList out;
    RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    const int de = Fields<&DescricaoMovimento::Descricao>::first();
    for (int c = 1; c <= 30; ++c) {
        DescricaoMovimento d = f.read<DescricaoMovimento>(c);
        // The raw bytes of the field are searched, not the decoded text.
        const QByteArray bruto = f.readBytes(c, de, 50);
        if (bruto.contains('\0') && !bruto.isEmpty()) {
            QByteArray limpo = bruto;
            limpo.replace('\0', QByteArray());
            d.Descricao = Cp1252::decode(limpo).trimmed();
            // The record count check keeps the repair from adding records to a short file. A
            // failed write is only logged, and the cleaned text still goes into the list.
            if (c <= f.recordCount() && !f.write(c, d))
                qCWarning(lcExtracto).noquote() << f.path() << "description" << c << "not repaired:"
                                               << f.errorDescription();
        }
        const QString texto = d.Descricao.trimmed();
        // The code is padded to two digits, so code 3 with the text "Quota" gives "03 - Quota";
        // codes without text are left out.
        if (!texto.isEmpty())
            out << QStringLiteral("%1 - %2").arg(c, 2, 10, QChar(u'0')).arg(texto);
    }
    return out;
}

}  // namespace ExtractoConta
