/*
 * Refuses a blank path, then resolves the rest on disk and counts an unusable entry as an existing
 * folder.
 */
#include "updater/model/PastaExiste.h"

#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"

namespace GerirFicheiros {

bool PastaExiste(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const FileAccess::Existence e = FileAccess::entry(Paths::resolve(folder));
    return e.folder() || e.state == FileAccess::Existence::Unusable;
}

}  // namespace GerirFicheiros
