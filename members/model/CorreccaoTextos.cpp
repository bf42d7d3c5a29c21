/*
 * Changes fixed-width Cp1252 text fields in place inside member records, by case conversion or by
 * replacement. The forecast and the replacement both go through Substituido and the same
 * cut-or-pad step, so they agree on which fields change. Prever counts, AConfirmar turns the
 * counts into a question, and the accepted number of cuts can be given to Substituicao, whose
 * verificar counts again over the bytes it receives.
 */
#include "members/model/CorreccaoTextos.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/text/TextoUtil.h"
#include "platform/text/Cp1252.h"

#include <algorithm>

namespace CorreccaoTextos {

QByteArray ConverterCampo(QByteArrayView campo, qint16 modo)
{
    const QByteArray convertido = Cp1252::encode(Conv_Maiusculas::ConverterMaiusculas(Cp1252::decode(campo), modo));
    // Every character keeps its place; a conversion that did not is no conversion.
    return convertido.size() == campo.size() ? convertido : campo.toByteArray();
}

namespace {

CamposSocio::Lugar lugarDe(Campo campo)
{
    return campo == Campo::Nome     ? CamposSocio::Nome()
           : campo == Campo::Morada ? CamposSocio::Morada()
                                    : CamposSocio::Localidade();
}

}  // namespace

std::optional<QString> Substituido(QByteArrayView campo, const QString& procurar, const QString& substituir)
{
    if (procurar.isEmpty())
        return std::nullopt;
    QString texto = Cp1252::decode(campo);
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ')
        --fim;
    // The trimmed slice serves this test alone, which ignores letter case; the replacement below
    // works on the whole text and respects it. Looking for "silva" in "SILVA" thus returns the
    // text unchanged rather than none, and callers must compare the result with the old field to
    // know whether anything changed.
    if (!QStringView(texto).sliced(inicio, fim - inicio).contains(procurar, Qt::CaseInsensitive))
        return std::nullopt;
    return texto.replace(procurar, substituir, Qt::CaseSensitive);
}

std::optional<QByteArray> SubstituirNoCampo(QByteArrayView campo, const QString& procurar, const QString& substituir)
{
    const std::optional<QString> texto = Substituido(campo, procurar, substituir);
    if (!texto)
        return std::nullopt;
    // Cut, or padded with blanks, to the field.
    QByteArray novo = Cp1252::encode(*texto).leftJustified(campo.size(), ' ', true);
    // Compared after fitting to the width, so a difference that falls wholly beyond the field's
    // end counts as no change.
    if (novo == campo)
        return std::nullopt;
    return novo;
}

namespace {

// What the replacement does to one record's field, counted into `p`.
void prever(const char* registo, CamposSocio::Lugar l, const QString& procurar, const QString& substituir, Previsao& p)
{
    // Written as a negation so that a code that is not a number is skipped along with zero and
    // negative ones.
    if (!(CamposSocio::CodInt(registo) > 0))
        return;
    const QByteArrayView antes(registo + l.inicio, l.largura);
    const std::optional<QString> texto = Substituido(antes, procurar, substituir);
    if (!texto)
        return;
    // Each character takes one byte of the field, one the page lacks too (as "?").
    const QByteArray novo = Cp1252::encode(*texto);
    if (novo.leftJustified(l.largura, ' ', true) == antes)
        return;
    // Example with a field of 10 bytes: "Rua A" and five blanks, with "A" replaced by "Avenida",
    // makes 16 bytes. Without the blanks at the end 11 remain, more than 10, so the record counts
    // as changed and as cut.
    ++p.alteradas;
    // The field's padding is no text: only what stands before it is cut.
    qsizetype fim = novo.size();
    while (fim > 0 && novo[fim - 1] == ' ')
        --fim;
    if (fim > l.largura)
        ++p.cortadas;
}

}  // namespace

Previsao Prever(QByteArrayView socios, Campo campo, const QString& procurar, const QString& substituir)
{
    Previsao p;
    // Steps by whole records; an incomplete one at the end of the bytes is not looked at.
    for (qsizetype at = 0; at + FichaSocio::length <= socios.size(); at += FichaSocio::length)
        prever(socios.data() + at, lugarDe(campo), procurar, substituir, p);
    return p;
}

Previsao Prever(Campo campo, const QString& procurar, const QString& substituir)
{
    Previsao p;
    if (!GerirFicheiros::FicheiroExiste(FichaSocio::fileName))
        return p;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scan([&](qint64, QByteArrayView registo) {
        prever(registo.data(), lugarDe(campo), procurar, substituir, p);
        return true;
    });
    return p;
}

QList<TextoGravavel::Campo> AConfirmar(Campo campo, const QString& substituir, const Previsao& previsao)
{
    if (previsao.alteradas == 0)
        return {};
    // The title is picked by the enum's position, so Campos must keep the order of the Campo
    // values.
    TextoGravavel::Campo c{Campos.value(int(campo)), substituir, lugarDe(campo).largura, previsao.cortadas};
    c.fichas = previsao.alteradas;  // the question says how many members it changes
    return {c};
}

Failure Conversao::validar() const
{
    if (m_modo < 1 || m_modo > 3)
        return {0, QStringLiteral("Escolha uma das conversões da lista. Nada foi alterado.")};
    return {};
}

bool Conversao::alterar(char* registo)
{
    using namespace CamposSocio;
    for (const Lugar l : {Localidade(), Morada(), Nacionalidade(), Nome(), Naturalidade(), Profissao()}) {
        const QByteArray novo = ConverterCampo(QByteArrayView(registo + l.inicio, l.largura), m_modo);
        // Copies without a length check because ConverterCampo returns exactly as many bytes as it
        // was given; a longer result would overwrite the next field.
        std::copy(novo.begin(), novo.end(), registo + l.inicio);
    }
    return true;
}

Substituicao::Substituicao(Campo campo, const QString& procurar, const QString& substituir,
                           std::optional<qint64> cortesAceites)
    : m_campo(campo), m_lugar(lugarDe(campo)), m_procurar(procurar), m_substituir(substituir),
      m_cortesAceites(cortesAceites)
{
}

Failure Substituicao::verificar(QByteArrayView socios) const
{
    // As many cuts as accepted still pass: with 3 accepted, 3 go on and 4 are refused. Without an
    // accepted number nothing is counted and the check passes.
    if (m_cortesAceites && Prever(socios, m_campo, m_procurar, m_substituir).cortadas > *m_cortesAceites)
        return {0, QStringLiteral("Entretanto outro posto alterou fichas de sócios, e a substituição cortaria mais "
                                  "textos do que os indicados. Nada foi alterado.")};
    return {};
}

bool Substituicao::alterar(char* registo)
{
    const auto novo = SubstituirNoCampo(QByteArrayView(registo + m_lugar.inicio, m_lugar.largura), m_procurar,
                                        m_substituir);
    // The record's bytes are untouched here, and false tells the caller so; this keeps unchanged
    // members out of the count.
    if (!novo)
        return false;
    std::copy(novo->begin(), novo->end(), registo + m_lugar.inicio);
    return true;
}

}  // namespace CorreccaoTextos
