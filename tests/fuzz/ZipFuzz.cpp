// Fuzz target of unpacking a whole archive that came from outside: any bytes
// given to DescompactarZip as an archive unpack all or nothing, never put a
// file outside the folder they are unpacked into (nor follow a link out of
// it), and what is reported unpacked is there.
#include "platform/zip/ComponenteZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString raiz;

// Every path under `pasta`, links included and not followed, hidden ones too.
QStringList tudo(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static std::unique_ptr<QTemporaryDir> dir(new QTemporaryDir);
    raiz = dir->path();
    QDir::setCurrent(raiz);
    // Beside the target folder: a neighbour an entry "../vizinho/x" would reach,
    // and inside it a link out, which no entry may be written through.
    QDir(raiz).mkpath(QStringLiteral("vizinho"));
    QFile::link(raiz + QStringLiteral("/vizinho"), raiz + QStringLiteral("/ligacao"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString arquivo = raiz + QStringLiteral("/a.zip");
    const QString destino = raiz + QStringLiteral("/destino");
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    QDir(destino).removeRecursively();
    QDir(raiz).mkpath(QStringLiteral("destino"));
    QFile::link(raiz + QStringLiteral("/vizinho"), destino + QStringLiteral("/fora"));
    const QStringList antes = tudo(raiz);

    // Small limits, so an archive that claims much is refused quickly.
    ComponenteZip::Limites limites;
    limites.minimo = limites.maximo = qint64(1) << 20;
    const ComponenteZip::Resultado r = ComponenteZip::DescompactarZip(arquivo, destino, limites);

    const QStringList depois = tudo(raiz);
    if (!tudo(raiz + QStringLiteral("/vizinho")).isEmpty())
        __builtin_trap();  // something went through a link or "..": outside the folder
    for (const QString& p : depois)
        if (!antes.contains(p) && !p.startsWith(destino + u'/'))
            __builtin_trap();  // a new file outside the target folder
    if (!r.ok && depois != antes)
        __builtin_trap();  // a refused archive leaves nothing behind
    if (r.ok) {
        // Names match what is there without regard to letter case.
        QStringList dentro;
        for (const QString& p : depois)
            if (p.startsWith(destino + u'/'))
                dentro << p.mid(destino.size() + 1).toLower();
        for (const QString& f : r.ficheiros)
            if (!dentro.contains(f.toLower()))
                __builtin_trap();  // reported unpacked, but not there
    }
    if (r.ok == r.erro.isEmpty())
        return 0;
    __builtin_trap();
}
