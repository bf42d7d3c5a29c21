/*
 * Works out what a save would do to typed texts and words the result for the user. Ordinary fields
 * go through Aviso, which composes them and lists what would change, for the user to accept.
 * Fields marked `inteiro` go through Recusa, which takes them as given and rejects those that do
 * not fit. Both rest on guardado, which decides for one code point whether the code page keeps it.
 */
#include "core/text/TextoGravavel.h"

#include "platform/text/ComposedText.h"
#include "platform/text/Cp1252.h"

namespace TextoGravavel {

namespace {

// The encoder answers "?" for a character it lacks, so a typed "?" has to be let through before
// asking. Code points above U+FFFF do not fit in one QChar and count as lost without being
// encoded; the cast would turn U+1F600 into U+F600.
bool guardado(char32_t u) { return u <= 0xFFFF && (u == u'?' || Cp1252::encodeChar(QChar(char16_t(u))) != '?'); }

qsizetype caracteres(QStringView texto) { return Composto(texto).toUcs4().size(); }

// Takes the text as it is: composing first is left to the caller, as CaracteresPerdidos does and
// CabeInteiro must not.
QList<QString> naoGuardados(QStringView texto)
{
    QList<QString> r;
    for (const char32_t u : texto.toUcs4()) {
        if (guardado(u))
            continue;
        const QString c = QString::fromUcs4(&u, 1);
        if (!r.contains(c))
            r << c;
    }
    return r;
}

QString perdidosEm(const QList<QString>& perdidos)
{
    QStringList nomes;
    for (const QString& p : perdidos)
        nomes << Nomeado(p);
    return nomes.join(u' ');
}

}  // namespace

QString Composto(QStringView texto) { return ComposedText::composed(texto); }

Campo Inteiro(const QString& nome, const QString& texto, int largura)
{
    Campo c{nome, texto, largura};
    // This flag is what moves the field from Aviso to Recusa.
    c.inteiro = true;
    return c;
}

bool CabeInteiro(QStringView texto, int largura)
{
    // The text is not composed here, so "e" followed by U+0301 is refused: the mark alone is not
    // in the code page. In an ordinary field the same pair counts as one "é".
    return naoGuardados(texto).isEmpty() && (largura <= 0 || texto.toUcs4().size() <= largura);
}

QString Nomeado(const QString& caracter)
{
    // Only the first code point is looked at; an empty text gives 0 and is named "U+0000".
    const uint u = caracter.toUcs4().value(0);
    switch (QChar::category(u)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    // At least four hexadecimal digits, in capitals: 0x200b becomes "U+200B".
    case QChar::Other_NotAssigned: return QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    default: return caracter;
    }
}

QList<QString> CaracteresPerdidos(QStringView texto) { return naoGuardados(Composto(texto)); }

QString ComoGravado(QStringView texto, int largura)
{
    QString r;
    r.reserve(texto.size());
    for (const char32_t u : Composto(texto).toUcs4()) {
        // Each code point adds exactly one QChar to the result, so its size is the number of
        // characters written. Composing comes before the cut, so a letter is not parted from its
        // accent where one character exists for both.
        if (largura > 0 && r.size() >= largura)
            break;
        r += guardado(u) ? QChar(char16_t(u)) : QChar(u'?');
    }
    return r;
}

QString Aviso(const QList<Campo>& campos)
{
    QList<QString> perdidos;
    QStringList comPerdidos, compridos;
    qint64 fichas = 0;
    for (const Campo& c : campos) {
        if (c.inteiro)
            continue;
        fichas += c.fichas;
        const QList<QString> aqui = CaracteresPerdidos(c.texto);
        // A character lost in two fields is shown once, but both captions are listed.
        for (const QString& p : aqui)
            if (!perdidos.contains(p))
                perdidos << p;
        if (!aqui.isEmpty())
            comPerdidos << c.nome;
        // When the caller has counted the records that would be cut, the length of the text is not
        // measured here; a count of 0 adds no line.
        if (c.cortados) {
            if (*c.cortados == 1)
                compridos << QStringLiteral("%1: 1 ficha ficaria com mais de %2 caracteres").arg(c.nome).arg(c.largura);
            else if (*c.cortados > 1)
                compridos << QStringLiteral("%1: %2 fichas ficariam com mais de %3 caracteres")
                                 .arg(c.nome)
                                 .arg(*c.cortados)
                                 .arg(c.largura);
        } else if (const qsizetype n = caracteres(c.texto); c.largura > 0 && n > c.largura) {
            compridos << QStringLiteral("%1: %2 caracteres, cabem %3").arg(c.nome).arg(n).arg(c.largura);
        }
    }
    // The record count alone makes no message: the empty text tells the caller that there is
    // nothing to ask.
    if (perdidos.isEmpty() && compridos.isEmpty())
        return {};
    QString m = QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n");
    if (!perdidos.isEmpty())
        m += QStringLiteral("\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n%1\n"
                            "Em: %2\n")
                 .arg(perdidosEm(perdidos), comPerdidos.join(QStringLiteral(", ")));
    if (!compridos.isEmpty())
        m += QStringLiteral("\nEstes textos são mais compridos do que o campo e serão cortados:\n%1\n")
                 .arg(compridos.join(u'\n'));
    // The total over the ordinary fields; with 0, as in a single save, the line is left out.
    if (fichas == 1)
        m += QStringLiteral("\nSerá alterada 1 ficha.\n");
    else if (fichas > 1)
        m += QStringLiteral("\nSerão alteradas %1 fichas.\n").arg(fichas);
    m += QStringLiteral("\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos.");
    return m;
}

QString Recusa(const QList<Campo>& campos)
{
    QStringList motivos;
    for (const Campo& c : campos) {
        if (!c.inteiro || CabeInteiro(c.texto, c.largura))
            continue;
        // Lost characters come first, so a field that also is too long gives only this reason.
        // Without any, the width is the one cause left.
        if (const QList<QString> perdidos = naoGuardados(c.texto); !perdidos.isEmpty())
            motivos << QStringLiteral("%1: tem caracteres que os ficheiros não podem guardar (%2).")
                           .arg(c.nome, perdidosEm(perdidos));
        else
            motivos << QStringLiteral("%1: tem %2 caracteres e cabem %3.")
                           .arg(c.nome)
                           .arg(c.texto.toUcs4().size())
                           .arg(c.largura);
    }
    if (motivos.isEmpty())
        return {};
    return QStringLiteral("Um caminho ou um endereço só pode ser gravado inteiro e como foi escrito.\n\n%1\n\n"
                          "Nada foi gravado.")
        .arg(motivos.join(u'\n'));
}

}  // namespace TextoGravavel
