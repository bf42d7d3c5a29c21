#include "core/files/KeptRecordFiles.h"

#include "platform/fs/Paths.h"

#include <QFile>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace KeptRecordFiles {

#ifdef Q_OS_UNIX
namespace {

// Which file a path leads to now: none when it leads nowhere.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const QByteArray& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return {};
    return Identity{st.st_dev, st.st_ino};
}

struct Kept {
    std::unique_ptr<RecordFile> file;
    QByteArray path;                   // as the system takes it
    std::optional<Identity> identity;  // of the path when the file was opened
};

std::map<std::pair<QString, int>, Kept>& kept()
{
    thread_local std::map<std::pair<QString, int>, Kept> files;
    return files;
}

}  // namespace

RecordFile* find(const QString& name, int recordLength)
{
    Kept& k = kept()[{name, recordLength}];
    if (k.file && k.identity && identityOf(k.path) == k.identity)
        return k.file.get();
    // The identity is taken before the open: a file replaced in between fails
    // the next check and is opened again then.
    k.path = QFile::encodeName(Paths::resolve(name.trimmed()));
    const std::optional<Identity> before = identityOf(k.path);
    k.file = std::make_unique<RecordFile>(name, recordLength);
    const bool same = k.file->isOpen() && !k.file->error() && QFile::encodeName(k.file->path()) == k.path;
    k.identity = same ? before : std::nullopt;
    return k.file.get();
}

void drop(const QString& name, int recordLength) { kept().erase({name, recordLength}); }

#else

RecordFile* find(const QString&, int) { return nullptr; }
void drop(const QString&, int) {}

#endif

}  // namespace KeptRecordFiles
