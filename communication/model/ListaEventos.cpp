/*
 * Reads, checks and edits the event list purely as bytes in memory; loading and saving are the
 * caller's work. Reading is lenient and takes text even from a torn line, while the damage check
 * and the removal accept only a line that is whole. That difference is what lets an event be shown
 * from a damaged line yet keeps the line from being dropped.
 */
#include "communication/model/ListaEventos.h"

#include "platform/text/Cp1252.h"

namespace ListaEventos {

QStringList Textos(const QByteArray& bytes)
{
    QStringList r;
    for (const QByteArray& linha : bytes.split('\n')) {
        const qsizetype a = linha.indexOf('"');
        if (a < 0)
            continue;
        qsizetype b = linha.indexOf('"', a + 1);
        // Without a closing quote the text runs to the line's end, less the CR that splitting at
        // LF leaves behind.
        if (b < 0)
            b = linha.endsWith('\r') ? linha.size() - 1 : linha.size();
        r << Cp1252::decode(linha.mid(a + 1, b - a - 1));
    }
    return r;
}

namespace {

// The line without its line end.
QByteArrayView semFim(QByteArrayView linha)
{
    // LF goes first, as the CR of a CR LF pair is only at the end once the LF is gone.
    if (linha.endsWith('\n'))
        linha.chop(1);
    if (linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

// Whether the line (without its line end) is one text between quotes, as written.
bool Inteira(QByteArrayView linha)
{
    // Exactly two quotes, so two entries run together, as in "A""B", do not pass as one.
    return linha.size() >= 2 && linha.startsWith('"') && linha.endsWith('"') && linha.count('"') == 2;
}

}  // namespace

bool Danificada(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return true;
    for (const QByteArray& linha : bytes.split('\n')) {
        const QByteArrayView l = semFim(linha);
        if (!l.trimmed().isEmpty() && !Inteira(l))
            return true;
    }
    return false;
}

QByteArray Bytes(const QStringList& textos)
{
    QByteArray out;
    for (const QString& t : textos)
        out += '"' + Cp1252::encode(t) + "\"\r\n";
    return out;
}

QByteArray Acrescentar(const QByteArray& bytes, const QString& textoEvento)
{
    QByteArray out = bytes;
    // Completes an unfinished last line before adding: a lone CR gets just its LF, any other
    // ending gets CR LF, and an empty list gets nothing.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += out.endsWith('\r') ? "\n" : "\r\n";
    return out + Bytes({textoEvento});
}

QByteArray Retirar(const QByteArray& bytes, const QString& textoEvento)
{
    QByteArray out;
    // Walks the bytes by position instead of splitting them, so kept lines are copied with their
    // own line ends, and a last line without one gains none. Repeated lines of the same event all
    // go.
    for (qsizetype inicio = 0; inicio < bytes.size();) {
        const qsizetype n = bytes.indexOf('\n', inicio);
        const qsizetype fim = n < 0 ? bytes.size() : n + 1;
        const QByteArrayView linha = semFim(QByteArrayView(bytes).sliced(inicio, fim - inicio));
        if (!Inteira(linha) || Cp1252::decode(linha.sliced(1, linha.size() - 2)) != textoEvento)
            out += QByteArrayView(bytes).sliced(inicio, fim - inicio);
        inicio = fim;
    }
    return out;
}

bool TextoSeguro(const QString& t)
{
    if (t.trimmed().isEmpty() || t.size() > TextoMaximo || t.contains(QStringLiteral("..")))
        return false;
    if (t.endsWith(u' ') || t.endsWith(u'.'))
        return false;
    for (const QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127 || Proibidos.contains(c))
            return false;
    // A character the code page lacks does not survive the round trip, so the texts differ.
    return Cp1252::decode(Cp1252::encode(t)) == t;
}

}  // namespace ListaEventos
