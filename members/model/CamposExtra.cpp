/*
 * Turns the text kept in a member's extra fields into what the boxes and listings show, and moves
 * that text between memory and the record at the member's code. Values stay text throughout: the
 * kind of field matters in AoSair and Mostrado, which parse with LerNumero, LerHora or the
 * regional date reader and format the result again. Ler can hand back the raw record beside the
 * values; Gravar builds a whole new record from all the values, so a caller changing one field
 * must pass the others too.
 */
#include "members/model/CamposExtra.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/RegistoSocio.h"
#include "core/records/TabelaSaldos.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/text/ComposedText.h"

#include <cmath>

namespace CamposExtra {

namespace {

QString semEspacosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return n == t.size() ? t : t.left(n);
}

}  // namespace

std::array<CampoSubFicha, Campos> Definicoes()
{
    std::array<CampoSubFicha, Campos> campos = LerDefinicoesSubFicha().campos;
    for (CampoSubFicha& c : campos)
        c.Titulo = semEspacosFinais(c.Titulo);
    return campos;
}

std::optional<double> LerNumero(const QString& texto)
{
    // One closing euro sign is dropped and the blank before it trimmed, so "1.234,50 €" reaches
    // the parser as "1.234,50" and both written forms read back alike.
    QString t = texto.trimmed();
    if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    return Regional::parseNumber(t);
}

std::optional<QString> LerHora(const QString& texto)
{
    const std::optional<double> d = Regional::parseDateTime(texto.trimmed());
    if (!d)
        return std::nullopt;
    // The fraction of the day becomes seconds: 0.75 gives 64800, shown as "18:00:00". Rounding can
    // reach 86400 just before midnight, and the remainder turns that into "00:00:00".
    const double fraccao = *d - std::floor(*d);
    const int segundos = int(std::lround(fraccao * 86400)) % 86400;
    return QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

QString FormatarNumero(double valor) { return Regional::formatNumber(valor, u"###,##0.00"); }

QString FormatarMoeda(double valor) { return MoedaMostrada(valor); }

QString AoSair(int tipo, const QString& texto, const QDate& hoje)
{
    switch (tipo) {
    case CampoSubFicha::Data: return Regional::formatDate(Regional::parseDate(texto.trimmed()).value_or(hoje));
    case CampoSubFicha::Hora: return LerHora(texto).value_or(texto);
    case CampoSubFicha::Numero: return FormatarNumero(LerNumero(texto).value_or(0));
    case CampoSubFicha::Moeda: {
        const std::optional<double> v = LerNumero(texto);
        // Text that is no amount gets the plain number form of zero, without the currency sign,
        // unlike an amount typed as 0.
        return v ? FormatarMoeda(*v) : FormatarNumero(0);
    }
    default: return texto;
    }
}

QString Mostrado(int tipo, const QString& valor)
{
    switch (tipo) {
    case CampoSubFicha::Data:
        if (const std::optional<QDate> d = Regional::parseDate(valor.trimmed()))
            return Regional::formatDate(*d);
        return valor;
    case CampoSubFicha::Hora: return LerHora(valor).value_or(valor);
    case CampoSubFicha::Numero:
        if (const std::optional<double> v = LerNumero(valor))
            return FormatarNumero(*v);
        return valor;
    case CampoSubFicha::Moeda:
        if (const std::optional<double> v = LerNumero(valor))
            return FormatarMoeda(*v);
        return valor;
    default: return valor;
    }
}

Valores Ler(double codInt, RecordSnapshot* lido)
{
    Valores v;
    // Cleared before the first return, so a caller reusing its snapshot never keeps the record of
    // another member.
    if (lido)
        *lido = {};
    if (codInt < 1)
        return v;
    // Reading never creates the file.
    const RecordSnapshot r = RecordSnapshot::take(SubFichaSocio::fileName, SubFichaSocio::length, qint64(codInt));
    if (lido)
        *lido = r;
    // No file, or a record not read at full length, gives blank values; the damage check below
    // therefore judges complete records.
    if (!GerirFicheiros::FicheiroExiste(SubFichaSocio::fileName) || r.bytes().size() != SubFichaSocio::length)
        return v;
    if (const Failure f = RegistosSocio::Danificado<SubFichaSocio>(
            RecordFile(SubFichaSocio::fileName, SubFichaSocio::length), qint64(codInt), r.bytes(),
            QStringLiteral("os campos extra deste sócio não podem ser mostrados nem gravados"));
        f)
        throw RaisedFailure(f);
    const SubFichaSocio s = recordFromBytes<SubFichaSocio>(r.bytes());
    for (int i = 0; i < Campos; ++i)
        v[size_t(i)] = semEspacosFinais(s.Campo[size_t(i)]);
    return v;
}

Failure Gravar(double codInt, const Valores& valores)
{
    // There is no member record 0: nothing is written for it.
    if (codInt < 1)
        return {VbErrors::BadRecordNumber,
                QStringLiteral("Não há sócio escolhido: os campos extra não foram gravados.")};
    SubFichaSocio s;
    s.Reservado = 0;
    for (int i = 0; i < Campos; ++i)
        s.Campo[size_t(i)] = ComposedText::cut(valores[size_t(i)], 100);
    return RegistosSocio::GravarRegisto(qint64(codInt), s, QStringLiteral("os campos extra"));
}

}  // namespace CamposExtra
