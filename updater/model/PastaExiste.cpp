#include "updater/model/PastaExiste.h"

#include "platform/fs/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace GerirFicheiros {

bool PastaExiste(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString path = Paths::resolve(folder);
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir();
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return S_ISDIR(st.st_mode);
#endif
}

}  // namespace GerirFicheiros
