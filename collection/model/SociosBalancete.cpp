/*
 * Reads the counter of internal codes, walks the active members with their collectors, and writes
 * amounts as text. The member walk first loads the collectors into memory by record number, then
 * joins them to the member file on that same number. Amounts go through whole cents: Valor rounds
 * and hands over to ValorCentimos, leaving to the general formatter the cases that rounding can't
 * settle.
 */
#include "collection/model/SociosBalancete.h"

#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"

#include <QDate>
#include <cmath>

namespace SociosBalancete {

qint64 Contador()
{
    const TaggedValue guardado = RecordFile(ContadorCodInt::fileName).readTagged(1);
    double v = 0;
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>)
                v = Regional::parseNumber(x.trimmed()).value_or(0);
            else if constexpr (!std::is_same_v<T, std::monostate>)
                v = double(x);
        },
        guardado);
    // Written as a negated test so that a NaN gives 0 as well; 0.5 gives 0, and 12.7 goes on to
    // give 12.
    if (!(v >= 1) || v > 2147483647.0)
        return 0;
    return qint64(std::floor(v));
}

void PercorrerSocios(qint64 codigos, const std::function<bool(const Socio&, qint64 registos)>& visita)
{
    if (codigos <= 0)
        return;
    std::vector<double> cobradores;
    {
        const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
        // One entry more than there are records, since the record number itself is the index: 3
        // records need entries 0 to 3.
        cobradores.assign(size_t(f.recordCount()) + 1, 0);
        f.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& c) {
            cobradores[size_t(n)] = c.CodCobrador;
            return true;
        });
    }
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = f.recordCount();
    // One object serves the whole pass, so a visitor must copy what it wants to keep.
    Socio s;
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                 &FichaSocio::Estado>([&](qint64 n, const FichaSocio& r) {
        if (!r.activo())
            return true;
        s.codigo = n;
        s.numSocio = ConsultaSocios::SemEspacosFinais(r.NumSocio);
        s.numero = ConsultaSocios::Val(s.numSocio);
        s.nome = ConsultaSocios::SemEspacosFinais(r.Nome);
        s.categoria = r.Categoria;
        // A member past the end of the assignment file gets collector 0.
        s.cobrador = n < qint64(cobradores.size()) ? cobradores[size_t(n)] : 0;
        return visita(s, registos);
    });
}

QString Valor(double v)
{
    const double centimos = std::fabs(v) * 100;
    const double parte = centimos - std::floor(centimos);
    // Near a half cent, or beyond what a whole number holds, the decimal
    // rounding of the general formatter decides.
    if (!(centimos < 1e15) || std::fabs(parte - 0.5) < 1e-6)
        return Regional::formatNumber(v, u"###,##0.00");
    const qint64 c = std::llround(centimos);
    // -0.001 rounds to 0 cents and would lose its sign here, so the formatter decides how it
    // reads.
    if (c == 0 && v != 0)
        return Regional::formatNumber(v, u"###,##0.00");
    return ValorCentimos(v < 0 ? -c : c);
}

QString ValorCentimos(qint64 centimos)
{
    const qint64 c = centimos < 0 ? -centimos : centimos;
    char digitos[32];
    int n = 0;
    qint64 inteiro = c / 100;
    do {
        // Digits are gathered last to first: 1234567 fills "765.432.1", with dots at positions 3
        // and 7, and is read backwards below.
        if (n == 3 || n == 7 || n == 11 || n == 15 || n == 19)
            digitos[n++] = '.';
        digitos[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    QString t;
    t.reserve(n + 4);
    if (centimos < 0)
        t += u'-';
    while (n > 0)
        t += QChar::fromLatin1(digitos[--n]);
    t += u',';
    t += QChar::fromLatin1(char('0' + (c % 100) / 10));
    t += QChar::fromLatin1(char('0' + c % 10));
    return t;
}

}  // namespace SociosBalancete
