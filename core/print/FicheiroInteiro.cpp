#include "core/print/FicheiroInteiro.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

bool gravarFicheiroInteiro(const QString& path, QByteArrayView bytes)
{
    // A bare name is a file of the data folder, found in any letter case; a
    // full path (chosen in a file dialog) is taken as it is.
    const QString alvo = QDir::isAbsolutePath(path) ? QDir::cleanPath(Paths::normalized(path))
                                                    : QFileInfo(Paths::resolve(path)).absoluteFilePath();
    // A new file beside the target, with the permissions any new file of the user gets.
    QFile temporario;
    for (int tentativa = 0; tentativa < 10 && !temporario.isOpen(); ++tentativa) {
        temporario.setFileName(alvo + QStringLiteral(".~%1").arg(QRandomGenerator::global()->bounded(1000000)));
        temporario.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!temporario.isOpen())
        return false;
    // A write that the disk cut short shows in write(), in the flush or in the error state.
    bool escrito = temporario.write(bytes.data(), bytes.size()) == bytes.size() && temporario.flush() &&
                   temporario.error() == QFileDevice::NoError;
    temporario.close();
    escrito = escrito && temporario.error() == QFileDevice::NoError;
    std::error_code erro;
    if (escrito)
        std::filesystem::rename(temporario.fileName().toStdU16String(), alvo.toStdU16String(), erro);
    if (!escrito || erro) {
        temporario.remove();
        return false;
    }
    return true;
}
