#include "core/files/KeptRecordFiles.h"

#include "platform/fs/Paths.h"

#include <QFile>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace KeptRecordFiles {

namespace {
std::atomic<std::chrono::milliseconds::rep> recheckMs{1000};
}  // namespace

std::chrono::milliseconds setRecheckInterval(std::chrono::milliseconds interval)
{
    return std::chrono::milliseconds(recheckMs.exchange(interval.count()));
}

#ifdef Q_OS_UNIX
namespace {

using Clock = std::chrono::steady_clock;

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
    QString name;
    int recordLength = 0;
    std::unique_ptr<RecordFile> file;
    QByteArray path;                   // as the system takes it
    std::optional<Identity> identity;  // of the path when the file was opened
    std::uint64_t changes = 0;         // Paths::changes() at the last look
    Clock::time_point lookedAt;
};

// A handful of files per thread: a list is quicker to search than a map.
std::vector<Kept>& kept()
{
    thread_local std::vector<Kept> files;
    return files;
}

Kept& entry(const QString& name, int recordLength)
{
    for (Kept& k : kept())
        if (k.recordLength == recordLength && k.name == name)
            return k;
    Kept& k = kept().emplace_back();
    k.name = name;
    k.recordLength = recordLength;
    return k;
}

}  // namespace

RecordFile* find(const QString& name, int recordLength)
{
    Kept& k = entry(name, recordLength);
    // Taken before the look: a change made meanwhile makes the next use look again.
    const std::uint64_t changes = Paths::changes();
    const Clock::time_point now = Clock::now();
    if (k.file && k.identity && k.changes == changes && now - k.lookedAt < std::chrono::milliseconds(recheckMs.load()))
        return k.file.get();
    k.changes = changes;
    k.lookedAt = now;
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

void drop(const QString& name, int recordLength) { entry(name, recordLength).file.reset(); }

#else

RecordFile* find(const QString&, int) { return nullptr; }
void drop(const QString&, int) {}

#endif

}  // namespace KeptRecordFiles
