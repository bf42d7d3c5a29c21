#pragma once
// The data folder of a fuzz target: a temporary folder made once for the
// whole run and made the current folder (every reader opens its files by bare
// name there), and an input written whole into one of its files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace PastaFuzz {

// Makes the folder, makes it current and gives its path.
inline QString Criar()
{
    static std::unique_ptr<QTemporaryDir> dir(new QTemporaryDir);
    QDir::setCurrent(dir->path());
    return dir->path();
}

// A write that fails is no reader's fault: the run stops there.
inline void Escrever(const QString& ficheiro, const QByteArray& bytes)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        __builtin_trap();
}

}  // namespace PastaFuzz
