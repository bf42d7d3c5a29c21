/*
 * Keeps one path in a small record file: a two-byte count, then that many Windows-1252 bytes.
 * Gravar lets a path through only if Cabe accepts it, so the count it writes matches the bytes
 * after it. Ler cuts the text by that count and decodes it.
 */
#include "core/startup/CaminhoFundo.h"

#include "core/files/GerirFicheiros.h"
#include "core/text/TextoGravavel.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace CaminhoFundo {

QString Ficheiro() { return Paths::resolve(GerirFicheiros::PastaSistema() + QStringLiteral("SocFundo.IMG")); }

QString Ler()
{
    QFile f;
    if (!FileMaking::open(f, Ficheiro(), FileMaking::Need::OrCreate))  // made empty when missing
        return {};
    // The read is capped at 128 bytes, so a count larger than the data cannot reach further: mid()
    // gives just the bytes that are there.
    const QByteArray bytes = f.read(2 + MaximoCaracteres);
    if (bytes.size() < 2)
        return {};
    const int count = qFromLittleEndian<quint16>(bytes.constData());
    return Cp1252::decode(bytes.mid(2, count));
}

bool Cabe(const QString& caminho) { return TextoGravavel::CabeInteiro(caminho, MaximoCaracteres); }

QString NaPasta(const QString& pasta, const QString& nome)
{
    // A root such as "C:\" plus "a.bmp" gives "C:\a.bmp"; "C:\fotos" gets the separator first.
    const bool temSeparador = pasta.endsWith(u'/') || pasta.endsWith(u'\\');
    return pasta + (temSeparador ? QString() : QString(QDir::separator())) + nome;
}

Failure Gravar(const QString& caminho)
{
    if (!Cabe(caminho))
        return {0, QStringLiteral("O caminho da imagem tem mais de %1 caracteres ou caracteres não suportados.")
                       .arg(MaximoCaracteres)};
    const QByteArray text = Cp1252::encode(caminho);
    // Room for the count, low byte first: a path of 5 characters starts with 05 00.
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(text.size()), bytes.data());
    bytes += text;
    return saveWholeFile(Ficheiro(), bytes);
}

}  // namespace CaminhoFundo
