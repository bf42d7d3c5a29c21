/*
 * Turns the field codes of a design text into a member's data. Substituir splits the text into
 * pieces, finds the next code in the design's own pieces, asks Procurar for its value and puts
 * that value back as a piece that is not searched again. Procurar checks the token's form, takes
 * the text from the table in valor() and adds a box kind for the barcode codes. Socio supplies the
 * records behind the values: the main one is read when it is built, the others when a code asks
 * for them.
 */
#include "core/sheets/CodigosCampo.h"

#include "core/dates/DataDiasFunc.h"
#include "core/print/Codigo_de_barras.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/RegistoSocio.h"
#include "core/records/SociosTipos.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/PrimUltNome.h"
#include "core/text/TextoUtil.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QList>

namespace CodigosCampo {

namespace {

QString semEspacosFinais(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

QString semEspacos(QString t) { return t.remove(u' '); }

// A stored field as it lies in the record, padded with blanks to its width.
QString comoGuardado(const QString& t, int largura) { return t.leftJustified(largura, u' ', true); }

QString ean13(const FichaSocio& s) { return Codigo_de_barras::Ean13Completo(semEspacosFinais(s.NumSocio)); }

// The postal code: whatever precedes the first blank of the whole, blank-padded locality.
QString codigoPostal(const FichaSocio& s)
{
    return LocalidadeSemCodPostal::CodigoPostal(comoGuardado(s.Localidade, 100)).trimmed();
}

// A share of the annual quota as currency: with an annual 120, divisor 12 and `vezes` 2 give 20,
// two monthly quotas. A member without a valid category gets empty text, not a zero amount.
QString quota(const Socio& socio, double divisor, double vezes = 1)
{
    const std::optional<double> anual = socio.quotaAnual();
    return anual ? MoedaMostrada(*anual / divisor * vezes) : QString();
}

// A piece of a text being substituted: the design's own (searched for codes) or a value (never searched).
struct Peca {
    QString texto;
    bool valor = false;
};

// Replaces every occurrence of `token` in the design's pieces by `valor`, and
// joins the design's pieces that an empty value leaves side by side.
void substituirToken(QList<Peca>& pecas, const QString& token, const QString& valor)
{
    QList<Peca> novas;
    // Merging is what lets an empty value disappear completely. In "CCD04D05" with an empty member
    // number, "C" and "D05" join into "CD05", which the next pass finds; with a number between
    // them they stay apart and print as they are.
    auto juntar = [&](const Peca& p) {
        if (p.texto.isEmpty() && p.valor)
            return;
        if (!novas.isEmpty() && !novas.last().valor && !p.valor)
            novas.last().texto += p.texto;
        else
            novas << p;
    };
    for (const Peca& p : pecas) {
        if (p.valor) {
            juntar(p);
            continue;
        }
        qsizetype desde = 0;
        // `desde` moves past each token found, so the search covers only what is left of the same
        // piece; values put in by this call are never scanned.
        for (qsizetype at = p.texto.indexOf(token); at >= 0; at = p.texto.indexOf(token, desde)) {
            juntar({p.texto.mid(desde, at - desde), false});
            juntar({valor, true});
            desde = at + token.size();
        }
        juntar({p.texto.mid(desde), false});
    }
    pecas = novas;
}

}  // namespace

QString NumeroSocio(const QString& numSocio)
{
    const QString t = semEspacosFinais(numSocio);
    const auto v = Regional::parseNumber(t);
    return v ? Regional::formatNumber(*v, u"000") : t;
}

QString Codigo(int numero) { return QStringLiteral("CD%1").arg(numero, 2, 10, QLatin1Char('0')); }

bool DizSaldo(const QString& texto) { return texto.contains(Codigo(Saldo)); }

// The balances are only pointed to, so the caller's Saldos must outlive this object. The number is
// a double cut to a whole record number: 7.9 reads record 7.
Socio::Socio(double codInt, const Saldos* saldos) : m_codInt(codInt), m_saldos(saldos)
{
    if (codInt < 1)
        return;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    m_ficha = f.read<FichaSocio>(qint64(codInt));
    f.check();
}

QString Socio::email() const
{
    if (m_codInt < 1)
        return {};
    return RegistosSocio::LerSeInteiro<FichaSocio2>(qint64(m_codInt)).Email;
}

QString Socio::campoExtra(int n) const
{
    // The bounds protect the array index below, since field n lies at position n - 1.
    if (m_codInt < 1 || n < 1 || n > SubFichaSocio::Campos)
        return {};
    return RegistosSocio::LerSeInteiro<SubFichaSocio>(qint64(m_codInt)).Campo[size_t(n) - 1];
}

::Saldo Socio::saldo() const
{
    // Without the job's balances each call gathers this member's account totals afresh, so a run
    // over many members should pass one Saldos to all of them.
    if (m_saldos)
        return m_saldos->de(m_codInt);
    return Saldos::DasContas({m_codInt}).de(m_codInt);
}

std::optional<double> Socio::quotaAnual() const
{
    const qint16 categoria = m_ficha.Categoria;
    // The category serves as the record number, so it must be in range before the file is read.
    if (categoria < 1 || categoria > CategoriaSocio::Maximo)
        return std::nullopt;
    const RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    const CategoriaSocio c = f.readFields<&CategoriaSocio::QuotaAnual>(categoria);
    f.check();
    return c.QuotaAnual;
}

namespace {

// The value of code n as text.
QString valor(int n, const Socio& socio)
{
    const FichaSocio& s = socio.ficha();
    // Only the codes that print the clock read it: a reading costs more than
    // placing most values, and a run of cards places hundreds of thousands.
    switch (n) {
    case 4: return NumeroSocio(s.NumSocio);
    case 5: return semEspacosFinais(s.Nome);
    case 6: return semEspacosFinais(s.Morada);
    case 7: return semEspacosFinais(s.Localidade);
    case 8: {
        qint16 categoria = s.Categoria;
        return SociosTipos::NomeCategoria(categoria);
    }
    // The two dates keep their full ten characters, so an empty one prints as ten blanks unless
    // Substituir is called with `datasAparadas`.
    case 9: return comoGuardado(s.DataAdmissao, 10);
    case 10: return semEspacosFinais(s.Nacionalidade);
    case 11: return semEspacosFinais(s.Naturalidade);
    case 12: return comoGuardado(s.DataNascimento, 10);
    case 13: return semEspacosFinais(s.Profissao);
    case 14: return QString::number(Clock::now().date().year());
    case 15: return QString::number(Clock::now().date().year() + 1);
    case 16: return Regional::formatDate(Clock::now().date());
    case 17: return Clock::now().time().toString(QStringLiteral("hh:mm"));
    case 18: return quota(socio, 1);
    case 19: return quota(socio, 2);
    case 20: return quota(socio, 4);
    case 21: return quota(socio, 12);
    case 22: return quota(socio, 12, 2);
    case Saldo: return socio.saldo().moeda();
    case 39: return semEspacosFinais(s.EstadoCivil);
    case 40: return semEspacosFinais(s.Sexo);
    case 41: return semEspacosFinais(s.NumBI);
    case 42: return semEspacosFinais(s.DataEmissaoBI);
    case 43: return semEspacosFinais(s.EmissorBI);
    case 44: return semEspacosFinais(s.DataValidadeBI);
    case 45: return semEspacosFinais(s.NIF);
    // Phone numbers lose their inner blanks as well, unlike the other fields, which lose only the
    // trailing ones.
    case 46: return semEspacos(s.Telefone);
    case 47: return semEspacos(s.TelefoneTrabalho);
    case 48: return semEspacos(s.Telemovel);
    // Both barcodes come from the same member number: the short one is the last eight characters
    // of the long one.
    case 49: return ean13(s).right(8);
    case 50: return ean13(s);
    case 51: {
        QString nome = semEspacosFinais(s.Nome);
        return PrimUltNome::PrimeiroUltimoNome(nome);
    }
    case 52: return PrimUltNome::PrimeiroNome(semEspacosFinais(s.Nome));
    case 53: return socio.email().trimmed();
    case 54: return LocalidadeSemCodPostal::LocalidadeSemCodigo(comoGuardado(s.Localidade, 100)).trimmed();
    // For the locality "1234-567 Lisboa" the whole code is "1234-567", code 56 gives "1234" and
    // code 57 gives "567".
    case 55: return codigoPostal(s);
    case 56: return codigoPostal(s).left(4);
    case 57: return codigoPostal(s).right(3).trimmed();
    case 58: return QString::number(Clock::now().date().day());
    case 59: return DataDiasFunc::NomeDoMes(qint16(Clock::now().date().month()));
    case 60: {
        // An admission date that cannot be read as a date gives empty text, not an error.
        const auto admissao = Regional::parseDate(s.DataAdmissao);
        return admissao ? QString::number(admissao->year()) : QString();
    }
    default:
        // Codes 24 to 38 are extra fields 1 to 15, hence the 23. Code 61 also ends in this branch:
        // its text is empty and Procurar adds only the kind.
        if (n >= 24 && n <= 38)
            return semEspacosFinais(socio.campoExtra(n - 23));
        return {};
    }
}

}  // namespace

Valor Procurar(const QString& token, const Socio& socio)
{
    // QChar::isDigit also accepts digits of other scripts, which toInt would not read, hence the
    // extra limit to ASCII.
    if (token.size() != 4 || !token.startsWith(u"CD") || !token[2].isDigit() || !token[3].isDigit() ||
        token[2].unicode() > 127 || token[3].unicode() > 127)
        return {};
    const int n = token.mid(2).toInt();
    const QString texto = valor(n, socio);
    // The kind depends on the code alone, so a barcode code sets it even when the member has no
    // value for it.
    switch (n) {
    case 49: return {texto, CodBar8};
    case 50: return {texto, CodBar};
    case 61: return {texto, QrCode};
    default: return {texto, QString()};
    }
}

QString Legenda(int numero)
{
    // Captions are found by position: the first is code 4 here and code 39 in the second table. A
    // new entry in the middle would shift all the later ones away from the codes that valor()
    // answers.
    static const char* const legendas[] = {
        "NºSócio", "Nome", "Morada", "Localidade", "Categoria", "Data-Admissão", "Nacionalidade", "Naturalidade",
        "Data-Nascimento", "Profissão", "Ano Actual", "Ano Seguinte", "Data Actual", "Hora Actual", "Valor Anual",
        "Valor Semestral", "Valor Trimestral", "Valor Mensal", "Valor 13ºMês", "Saldo c/c"};
    static const char* const legendas39[] = {
        "Estado Civil", "Sexo", "BI Nº", "Data B.I", "BI Emitido por", "Validade BI", "Contribuinte", "Telef.Casa",
        "Telef.Trabalho", "Telemovel", "Cód.Barras EAN-8", "Cód.Barras EAN-13", "Nome 1ºe Ult.", "Primeiro Nome",
        "E-mail", "Local. S/Postal", "Cod.Postal", "Cod.Postal(4)", "Cod.Postal(3)", "Dia Actual", "Mês (Nome)",
        "Ano(Inscrição)", "QrCode"};
    if (numero >= 4 && numero <= 23)
        return QString::fromUtf8(legendas[numero - 4]);
    if (numero >= 24 && numero <= 38) {
        const int campo = numero - 23;
        return RecordFile(CampoSubFicha::fileName, CampoSubFicha::length)
            .read<CampoSubFicha>(campo)
            .tituloOuCampoLivre(campo);
    }
    if (numero >= 39 && numero <= Ultimo)
        return QString::fromUtf8(legendas39[numero - 39]);
    return {};
}

Valor Substituir(const QString& texto, const Socio& socio, int limite, bool datasAparadas)
{
    QList<Peca> pecas{{texto.trimmed(), false}};
    QString tipo;
    // Each pass handles one distinct code. In "CD05 - CD07" the first pass leaves the name
    // followed by the design piece " - CD07", and the second finds "CD07" in that piece even if
    // the name itself contains "CD".
    for (int passes = 1;; ++passes) {
        // The first "CD" of the design's own text.
        QString token;
        for (const Peca& p : pecas) {
            if (p.valor)
                continue;
            if (const qsizetype at = p.texto.indexOf(u"CD"); at >= 0) {
                token = p.texto.mid(at, 4);
                break;
            }
        }
        // No "CD" left, or one not followed by a number: no later pass would change anything.
        if (token.isEmpty() || token.size() < 4 || !Regional::parseNumber(QStringView(token).mid(2)))
            break;
        // A numbered token outside the table, such as "CD99", comes back empty and so vanishes
        // from the text. Every pass therefore removes its token from the design's pieces, which
        // keeps the loop moving forward.
        Valor v = Procurar(token, socio);
        if (datasAparadas && (token == u"CD09" || token == u"CD12"))
            v.texto = v.texto.trimmed();
        substituirToken(pecas, token, v.texto);
        // A later code without a kind does not clear an earlier one: "CD50 CD05" stays a "CodBar"
        // box.
        if (!v.tipo.isEmpty())
            tipo = v.tipo;
        // Tested after the replacement, so a limit of 100 still lets pass 101 do its work before
        // the loop ends.
        if (passes > limite)
            break;
    }
    QString resultado;
    for (const Peca& p : pecas)
        resultado += p.texto;
    return {resultado, tipo};
}

}  // namespace CodigosCampo
