#include "updater/model/FileReplacement.h"

#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString Leftover = QStringLiteral(".novarel-");

QString besideName(const QString& target, const char* kind)
{
    return target + Leftover + QLatin1String(kind) + u'-' +
           QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
}

// Copies `from` into a new file `to` (created exclusively: an existing name,
// a link included, is never opened; readable by this account alone until it
// is given what it replaces), synced to the disk.
Failure copyWhole(const QString& from, const QString& to, const QString& shown)
{
    QByteArray bytes;
    if (const Failure f = failureOf([&] { bytes = FileAccess::read(from, QDir::toNativeSeparators(from)).bytes; }); f)
        return f;
    QFile out;
    errno = 0;
    if (!FileMaking::open(out, to, FileMaking::Need::New, nullptr, FileMaking::Share::Private, QIODevice::Unbuffered))
        return WholeFiles::fromSystemError(errno == EEXIST ? EIO : errno ? errno : EIO, shown);
    Failure f;
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 put = out.write(bytes.constData() + done, bytes.size() - done);
        if (put <= 0) {
            f = WholeFiles::fromSystemError(errno ? errno : EIO, shown);
            break;
        }
        done += put;
    }
    errno = 0;
    if (!f && !WholeFiles::syncToDisk(out))
        f = WholeFiles::fromSystemError(errno ? errno : EIO, shown);
    errno = 0;
    out.close();
    if (!f && out.error() != QFileDevice::NoError)
        f = WholeFiles::fromSystemError(errno ? errno : EIO, shown);
    if (f)
        QFile::remove(to);
    return f;
}

// The file `made` (a copy this account just wrote) given the group and bits
// of `target`, which it is to take the place of.
Failure takeOverMade(const QString& made, const QString& target, const QString& shown)
{
    QFile f;
    if (!FileMaking::open(f, made, FileMaking::Need::Existing))
        return WholeFiles::fromSystemError(errno, shown);
    return WholeFiles::takeOver(f.handle(), target, shown);
}

// A second name for the old file, so it survives the rename over it: a hard
// link where the file system has them, elsewhere a synced copy with the
// file's own group and bits, as an undo puts it back.
Failure keep(const QString& target, QString* kept)
{
    const QString name = besideName(target, "anterior");
#ifndef Q_OS_WIN
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0) {
        *kept = name;
        return {};
    }
#endif
    const QString shown = QDir::toNativeSeparators(target);
    Failure f = copyWhole(target, name, shown);
    if (!f)
        f = takeOverMade(name, target, shown);
    if (f) {
        QFile::remove(name);
        return f;
    }
    *kept = name;
    return {};
}

// What a run that was cut short left beside `target`.
void removeLeftovers(const QString& target)
{
    const QFileInfo t(target);
    const QString prefix = t.fileName() + Leftover;
    for (const QString& name : t.dir().entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(prefix))
            QFile::remove(t.dir().filePath(name));
}

// The file `parts` names below `base`: existing folders and files of any
// letter case keep their spelling on disk, missing ones the spelling given.
QString targetBelow(const QString& base, const QStringList& parts)
{
    QString current = base;
    bool exists = true;
    for (const QString& part : parts) {
        QString next = current + u'/' + part;
        if (exists) {
            const QString found = Paths::resolve(next, &exists);
            if (exists)
                next = found;
        }
        current = next;
    }
    return current;
}

QString identityOf(const QString& target)
{
    const QFileInfo t(target);
    const QString folder = QFileInfo(t.path()).canonicalFilePath();
    return (folder.isEmpty() ? t.absolutePath() : folder) + u'/' + t.fileName();
}

}  // namespace

FileReplacement::FileReplacement(StepHook step) : m_step(std::move(step)) {}

FileReplacement::~FileReplacement()
{
    if (!m_done)
        undo();
}

void FileReplacement::step() const
{
    if (m_step)
        m_step();
}

void FileReplacement::add(const QString& source, const QString& base, const QString& relative,
                          QFile::Permissions newPermissions)
{
    const QString root = QDir(base).absolutePath();
    const QString target = targetBelow(root, Paths::split(relative));
    const QString identity = identityOf(target);
    for (const Item& i : m_items)
        if (i.identity == identity)
            return;
    Item item;
    item.source = source;
    item.base = root;
    item.target = target;
    item.identity = identity;
    item.newPermissions = newPermissions;
    m_items.push_back(item);
}

Failure FileReplacement::makeFolders(const QString& base, const QString& folder)
{
    QStringList missing;
    for (QString f = folder; f.size() > base.size() && !QFileInfo(f).isDir(); f = QFileInfo(f).path())
        missing.prepend(f);
    for (const QString& f : missing) {
        step();
        // Made as every folder the program makes: the group's on a shared folder.
        QStringList made;
        const QFileInfo at(f);
        if (Failure failure = FileMaking::makeFolder(at.path(), at.fileName(), QDir::toNativeSeparators(f),
                                                     FileMaking::Share::LikeFolder, &made);
            failure)
            return failure;
        for (const QString& m : made)
            m_madeFolders.prepend(m);  // the deepest first, for undo
    }
    return {};
}

Failure FileReplacement::prepareOne(Item& item)
{
    const QString shown = QDir::toNativeSeparators(item.target);
    // Every part below the base that exists must be what it seems.
    for (QString f = item.target; f.size() > item.base.size(); f = QFileInfo(f).path())
        if (WholeFiles::isLink(f))
            return WholeFiles::linkRefused(QDir::toNativeSeparators(f));
    if (QFileInfo(item.target).isDir())
        return WholeFiles::fromSystemError(EISDIR, shown);
    // Replaced only as a save replaces a file: one this account may not write
    // (another account's) is refused, though the folder would let it go.
    if (Failure f = WholeFiles::mayReplace(item.target, shown); f)
        return f;
    if (Failure f = makeFolders(item.base, QFileInfo(item.target).path()); f)
        return f;
    step();
    removeLeftovers(item.target);
    step();
    const QString fresh = besideName(item.target, "novo");
    if (Failure f = copyWhole(item.source, fresh, shown); f)
        return f;
    item.fresh = fresh;
    // The replaced file's group and bits (never a set-id bit); a new file
    // gets the ones given, the group's as the owner's on a shared folder.
    if (FileAccess::entry(item.target).missing() && !QFile::setPermissions(fresh, item.newPermissions))
        return WholeFiles::fromSystemError(EACCES, shown);
    return takeOverMade(fresh, item.target, shown);
}

Failure FileReplacement::prepare()
{
    for (Item& item : m_items)
        if (Failure f = prepareOne(item); f) {
            undo();
            return f;
        }
    return {};
}

Failure FileReplacement::apply()
{
    for (Item& item : m_items) {
        const QString shown = QDir::toNativeSeparators(item.target);
        Failure f;
        if (FileAccess::entry(item.target).there()) {
            step();
            f = keep(item.target, &item.kept);
        }
        if (!f) {
            step();
            f = WholeFiles::renameOver(item.fresh, item.target, shown);
        }
        if (f) {
            undo();
            return f;
        }
        item.replaced = true;
    }
    return {};
}

void FileReplacement::commit()
{
    m_done = true;
    for (Item& item : m_items)
        if (!item.kept.isEmpty()) {
            step();
            QFile::remove(item.kept);
        }
}

void FileReplacement::undo()
{
    m_done = true;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->replaced) {
            if (it->kept.isEmpty())
                QFile::remove(it->target);  // there was none before
            else
                (void)WholeFiles::renameOver(it->kept, it->target, it->target);
        } else {
            if (!it->kept.isEmpty())
                QFile::remove(it->kept);
            if (!it->fresh.isEmpty())
                QFile::remove(it->fresh);
        }
    }
    for (const QString& f : m_madeFolders)
        QDir().rmdir(f);  // only when empty
}
