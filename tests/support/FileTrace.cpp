/*
 * Gathers file names of one folder from two sources: an inotify watch for opens and creations, and
 * the FileAccess observer for lookups. The observer reaches the trace through the pointer active,
 * so only one trace should live at a time. Lookups are noted as they happen, while system events
 * wait in the descriptor until take() reads them.
 */
#include "tests/support/FileTrace.h"

#include "platform/fs/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
FileTrace* active = nullptr;
}  // namespace

FileTrace::FileTrace(const QString& folder) : m_folder(QDir(folder).canonicalPath())
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CREATE) < 0) {
        ::close(m_fd);
        // Without a watch the trace goes on with lookups alone.
        m_fd = -1;
    }
    active = this;
    FileAccess::setObserver([](const QString& path) {
        if (!active)
            return;
        const QFileInfo f(path);
        if (QDir(f.absolutePath()).canonicalPath() == active->m_folder)
            active->note(f.fileName());
    });
}

FileTrace::~FileTrace()
{
    FileAccess::setObserver(nullptr);
    active = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileTrace::note(const QString& name)
{
    if (!m_names.contains(name))
        m_names << name;
}

QStringList FileTrace::take()
{
    if (m_fd >= 0) {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            // The descriptor is non-blocking, so an empty queue ends the loop instead of waiting.
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events vary in size: a fixed header plus len bytes of name.
                at += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    note(QFile::decodeName(e->name));
            }
        }
    }
    QStringList names;
    names.swap(m_names);
    return names;
}
