/*
 * Scores how well a text answers a query by counting occurrences of the query's words.
 * PontuacaoTexto upper-cases both sides and passes them to PontuacaoMaiusculas, which compares
 * characters exactly, so texts already upper-cased can go straight there.
 */
#include "core/search/ProcurarTextos.h"

#include <limits>
#include <utility>

namespace ProcurarTextos {

namespace {

QChar maiuscula(QChar c)
{
    return c.unicode() < 128 ? QChar(c.unicode() >= 'a' && c.unicode() <= 'z' ? c.unicode() - 32 : c.unicode())
                             : c.toUpper();
}

}  // namespace

QString Maiusculas(QStringView texto)
{
    QString r(texto.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (QChar c : texto)
        *out++ = maiuscula(c);
    return r;
}

QString Maiusculas(QString&& texto)
{
    for (QChar& c : texto)
        c = maiuscula(c);
    return std::move(texto);
}

qint16 PontuacaoMaiusculas(QStringView consulta, QStringView texto)
{
    if (consulta == u" ")
        return 1;
    // Set against the whole query, not one word: for "ANA SILVA" (9 characters) and the text "ANA"
    // (3), "ANA" adds 1 and "SILVA" nothing.
    const bool maisCurto = texto.size() < consulta.size();
    int pontuacao = 0;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype espaco = consulta.indexOf(u' ', inicio);
        const QStringView palavra = consulta.mid(inicio, (espaco < 0 ? consulta.size() : espaco) - inicio);
        if (maisCurto) {
            if (palavra.isEmpty() ? !texto.isEmpty() : texto.contains(palavra))
                ++pontuacao;
        } else if (!palavra.isEmpty()) {
            for (qsizetype at = texto.indexOf(palavra); at >= 0; at = texto.indexOf(palavra, at + 1))
                ++pontuacao;
        }
        // Tested after scoring, so the last word counts, even the empty one behind a trailing
        // space.
        if (espaco < 0)
            break;
        inicio = espaco + 1;
    }
    // Capped at 32767 before narrowing, since a larger count could turn negative and look like no
    // match.
    return qint16(std::min(pontuacao, int(std::numeric_limits<qint16>::max())));
}

qint16 PontuacaoTexto(const QString& consulta, const QString& texto)
{
    return PontuacaoMaiusculas(Maiusculas(consulta), Maiusculas(texto));
}

}  // namespace ProcurarTextos
