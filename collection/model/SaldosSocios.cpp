/*
 * Totals the ledger per member, walks the active members and formats amounts for display. Acumular
 * scans the movements once and adds valid ones up to a cut-off day into per-member sums, using
 * Dias to turn date bytes into day numbers. PercorrerSocios separately hands active members to a
 * callback, with the collector joined on by record number. Sums are kept in whole cents, which
 * ValorCentimos writes out directly; Valor takes euros and reaches it only when rounding is beyond
 * doubt.
 */
#include "collection/model/SaldosSocios.h"

#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"

#include <QDate>
#include <cmath>

namespace SaldosSocios {

// The stored value may be text, a number or nothing. Text that cannot be read and an empty value
// count as 0.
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
    // Refuses NaN along with anything below 1 or above the largest 32-bit integer; 0 then means
    // there is no usable counter. A fraction is cut, so 2.9 gives 2.
    if (!(v >= 1) || v > 2147483647.0)
        return 0;
    return qint64(std::floor(v));
}

Tabelas Acumular(double corte, int ano, const std::function<bool(qint64 contados, qint64 registos)>& progresso)
{
    Tabelas t;
    // Without a year the range runs from 1 to 0, which no day fits, so the year's sums stay at
    // zero.
    const double anoDe = ano > 0 ? Regional::dayNumber(QDate(ano, 1, 1)) : 1;
    const double anoAte = ano > 0 ? Regional::dayNumber(QDate(ano, 12, 31)) : 0;

    const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 registos = f.recordCount();
    qint64 contados = 0;
    Dias dias;
    // The numbers from the bytes, the date by its bytes: a movement's date is
    // never decoded to a text once its bytes were met.
    using Numeros =
        Fields<&MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito, &MovimentoConta::Estado>;
    // Where the date lies within a record, looked up once so that the scan can cut its bytes out
    // directly.
    const FieldPlace& data =
        RecordFieldsDetail::placeOf<MovimentoConta>(RecordFieldsDetail::memberOffset(&MovimentoConta::Data));
    MovimentoConta m;
    ValoresLidos valores;
    f.scan([&](qint64, QByteArrayView bytes) {
        Numeros::apply(Numeros::places(), bytes.data(), 0, m);
        if (m.Estado != MovimentoConta::EstadoValido)
            return true;
        const double dia = dias(bytes.sliced(data.offset, data.width));
        if (dia > corte)
            return true;
        Somas* s = t.somas.em(m.CodInt);
        qint64 debito = 0, credito = 0;
        // A movement is left out whole if there is no sum for its member code or its amounts
        // cannot be taken as cents; it is not counted either.
        if (!s || !valores.centimos(m.Debito, m.Credito, debito, credito))
            return true;
        s->debito += debito;
        s->credito += credito;
        if (dia >= anoDe && dia <= anoAte) {
            s->debitoAno += debito;
            s->creditoAno += credito;
        }
        ++contados;
        // Progress is told at every 1024th counted movement, and a false answer ends the scan with
        // the sums reached so far.
        return !(progresso && (contados & 1023) == 0 && !progresso(contados, registos));
    });
    t.somas.registar(MovimentoConta::fileName);
    valores.registar(MovimentoConta::fileName);
    t.danificados = valores.danificados();
    if (progresso)
        progresso(contados, registos);
    return t;
}

void PercorrerSocios(qint64 codigos, const std::function<bool(const Socio&, qint64 registos)>& visita)
{
    // With no codes given out, neither file is opened and nobody is visited.
    if (codigos <= 0)
        return;
    std::vector<double> cobradores;
    {
        const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
        cobradores.assign(size_t(f.recordCount()) + 1, 0);
        f.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& c) {
            cobradores[size_t(n)] = c.CodCobrador;
            return true;
        });
    }
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = f.recordCount();
    // One Socio is refilled for each member, so a visitor that wants to keep it must copy it.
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
        s.cobrador = n < qint64(cobradores.size()) ? cobradores[size_t(n)] : 0;
        return visita(s, registos);
    });
}

// 12.34 takes the short way as 1234 cents. An amount like 2.675 sits at a half cent, where the
// double may fall on either side, so the general formatter rounds it.
QString Valor(double v)
{
    const double centimos = std::fabs(v) * 100;
    const double parte = centimos - std::floor(centimos);
    // Near a half cent, or beyond what a whole number holds, the decimal
    // rounding of the general formatter decides.
    if (!(centimos < 1e15) || std::fabs(parte - 0.5) < 1e-6)
        return Regional::formatNumber(v, u"###,##0.00");
    const qint64 c = std::llround(centimos);
    // An amount that rounds to no cents without being zero, such as -0.004, also goes to the
    // formatter, which then decides on the sign.
    if (c == 0 && v != 0)
        return Regional::formatNumber(v, u"###,##0.00");
    return ValorCentimos(v < 0 ? -c : c);
}

// Digits are produced from the right and then read out backwards. The dot positions count the dots
// already placed, hence 3, 7, 11: 123456789 cents gives "1.234.567,89".
QString ValorCentimos(qint64 centimos)
{
    const qint64 c = centimos < 0 ? -centimos : centimos;
    char digitos[32];
    int n = 0;
    qint64 inteiro = c / 100;
    do {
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

// The function passed along decodes the date into m_texto, a member reused from call to call.
double Dias::operator()(QByteArrayView data)
{
    return m_dias(data, [&] {
        RecordReader::decodeTextInto(m_texto, data);
        return ValorDatas::ValorData(m_texto);
    });
}

}  // namespace SaldosSocios
