#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Paths {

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

QString resolve(const QString& path)
{
    const QString norm = normalized(path);
    if (norm.isEmpty() || QFileInfo::exists(norm))
        return norm;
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
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            if (QFileInfo::exists(dir.filePath(part))) {
                next = part;
            } else {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        next = e;
                        break;
                    }
                }
            }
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
    return current;
}

}  // namespace Paths
