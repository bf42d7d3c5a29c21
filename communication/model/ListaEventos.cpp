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
        if (b < 0)
            b = linha.endsWith('\r') ? linha.size() - 1 : linha.size();
        r << Cp1252::decode(linha.mid(a + 1, b - a - 1));
    }
    return r;
}

bool Danificada(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return true;
    for (QByteArray linha : bytes.split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        if (linha.size() < 2 || !linha.startsWith('"') || !linha.endsWith('"') || linha.count('"') != 2)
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

bool TextoSeguro(const QString& t)
{
    if (t.trimmed().isEmpty() || t.size() > TextoMaximo || t.contains(QStringLiteral("..")))
        return false;
    if (t.endsWith(u' ') || t.endsWith(u'.'))
        return false;
    for (const QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127 || Proibidos.contains(c))
            return false;
    return Cp1252::decode(Cp1252::encode(t)) == t;
}

}  // namespace ListaEventos
