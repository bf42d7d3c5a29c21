#include "platform/fs/Paths.h"

#include "platform/fs/FileAccess.h"
#include "platform/text/ComposedText.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace Paths {

namespace {

// A name as the folder's listing is searched for it: composed and
// case-folded. A name the program makes from a text ("Festa São João.db_")
// then finds the file made from that text in either form: one made before
// texts were composed where they enter keeps its letters as two characters on
// disk.
QString keyOfName(const QString& name) { return ComposedText::composed(name).toCaseFolded(); }

// The names in the folders looked at, by each folder's absolute path: every
// entry's name by its key (keyOfName), to its spelling on disk.
class NameCache {
public:
    // The spelling on disk of `name` in `folder`; empty when there is none.
    QString find(const QString& folder, const QString& name)
    {
        const QString key = keyOf(folder);
        const QString folded = keyOfName(name);
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_folders.constFind(key); it != m_folders.cend())
            if (const auto hit = it->constFind(folded); hit != it->cend())
                return *hit;
        // Not among the names known: the folder may have changed since it was read.
        if (m_folders.size() >= MaxFolders && !m_folders.contains(key))
            m_folders.clear();
        Names& names = m_folders[key];
        names = list(key);
        return names.value(folded);
    }

    void forget(const QString& folder)
    {
        const QString key = keyOf(folder);
        QMutexLocker lock(&m_mutex);
        m_folders.remove(key);
    }

private:
    using Names = QHash<QString, QString>;
    static constexpr int MaxFolders = 64;

    static QString keyOf(const QString& folder)
    {
        return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath());
    }

    static Names list(const QString& folder)
    {
        Names names;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            // Two names that differ only in case: the same one wins every time.
            QString& known = names[keyOfName(name)];
            if (known.isEmpty() || name < known)
                known = name;
        }
        return names;
    }

    QMutex m_mutex;
    QHash<QString, Names> m_folders;
};

NameCache& cache()
{
    static NameCache c;
    return c;
}

}  // namespace

QStringList split(QStringView path)
{
    QStringList parts;
    QString cur;
    for (QChar c : path) {
        if (c == u'/' || c == u'\\') {
            if (!cur.isEmpty())
                parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        parts << cur;
    return parts;
}

QString normalized(QString path) { return path.replace(u'\\', u'/'); }

QString resolve(const QString& path, bool* exists)
{
    const QString norm = normalized(path);
    if (norm.isEmpty() || FileAccess::entry(norm).there()) {
        if (exists)
            *exists = !norm.isEmpty();
        return norm;
    }
    const bool absolute = QDir::isAbsolutePath(norm);
    QString base = absolute ? QDir::rootPath() : QString();
#ifdef Q_OS_WIN
    if (absolute && norm.size() >= 2 && norm[1] == u':')
        base = norm.left(2) + u'/';
#endif
    QStringList parts = split(norm);
#ifdef Q_OS_WIN
    if (absolute && !parts.isEmpty() && parts.first().endsWith(u':'))
        parts.removeFirst();
#endif
    QString current = base;
    bool found = true;
    for (const QString& part : parts) {
        QString next;
        if (found && part != u"." && part != u"..") {
            next = cache().find(current, part);
            if (next.isEmpty()) {
                found = false;
                next = part.toLower();
            }
        } else {
            next = found ? part : part.toLower();
        }
        if (current.isEmpty() || current.endsWith(u'/'))
            current += next;
        else
            current += u'/' + next;
    }
    if (exists)
        *exists = found;
    return current;
}

bool setCurrent(const QString& folder)
{
    const bool done = QDir::setCurrent(folder);
    noteChange();
    return done;
}

void forget(const QString& path)
{
    const QString norm = normalized(path);
    const qsizetype slash = norm.lastIndexOf(u'/');
    cache().forget(slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : norm.left(slash));
}

}  // namespace Paths
