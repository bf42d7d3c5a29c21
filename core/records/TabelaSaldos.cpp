/*
 * Holds the parts of the member tables that need the member file or the log, and turns amounts
 * into the text shown. Plain figures go through whole cents and formatNumber, currency texts
 * through Quantia and formatCurrency; on both routes an amount that cannot be had becomes
 * ValorDanificado.
 */
#include "core/records/TabelaSaldos.h"

#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"

#include "platform/regional/Regional.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTabelaSaldos, "ledora.codes")

qint64 EntradasPorSocio()
{
    // A count below zero is taken as 0, leaving entry 0 alone. With 250 records there are 251
    // entries, and 250 is the last code accepted.
    return std::max<qint64>(0, RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount()) + 1;
}

void RegistarCodigosIgnorados(const QString& ficheiro, qint64 ignorados)
{
    if (ignorados > 0)
        qCWarning(lcTabelaSaldos).noquote()
            << ficheiro << ":" << ignorados << "records skipped: member code 0, negative, not whole or beyond"
            << FichaSocio::fileName;
}

void ValoresLidos::registar(const QString& ficheiro) const
{
    if (m_danificados > 0)
        qCWarning(lcTabelaSaldos).noquote()
            << ficheiro << ":" << m_danificados << "records skipped: an amount not finite or beyond ±999.999.999,99";
}

QString ValorMostrado(double valor, QStringView padrao) { return CentimosMostrados(Cents::of(valor), padrao); }

QString MoedaMostrada(double valor)
{
    const std::optional<Quantia> q = Quantia::deValor(valor);
    return q ? Regional::formatCurrency(*q) : ValorDanificado;
}

QString MoedaCentimos(std::optional<qint64> centimos)
{
    const std::optional<Quantia> q = centimos ? Quantia::deCentimos(*centimos) : std::nullopt;
    return q ? Regional::formatCurrency(*q) : ValorDanificado;
}

QString CentimosMostrados(std::optional<qint64> centimos, QStringView padrao)
{
    return centimos ? Regional::formatNumber(Cents::euros(*centimos), padrao) : ValorDanificado;
}
