#pragma once
// Replacing a whole file so that the old one is never lost: the new bytes go to
// a new file beside the target, are flushed and synced to the disk with every
// error checked, and only then take the target's name in one rename. On any
// failure the old file stays byte-identical and the reason comes back in
// Portuguese. QSaveFile is not used: Qt 6.4's commit() can report success
// after a failed flush.
//
// The new file gives the other accounts what the old one gave them: its group
// and its permission bits are kept (on a folder a group of accounts shares,
// every account of the group can still write the file after any save). Where
// they cannot be (a group this account does not belong to), nothing is
// written and the reason names the file.
//
// Neither the target nor the temporary name is ever written through a link: a
// target that is a link is refused, and the temporary file is created new and
// exclusively (a link planted at its name makes it pick another name).
//
// The temporary file carries the program's own mark in its name (see
// WholeFiles::temporaryName), so that the start-up clean-up can tell what a
// killed save left from a user's file of a similar name.
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cerrno>

// Writes `bytes` as the whole content of `path` (either separator; an existing
// file of any letter case is replaced under its own name, a new file gets the
// name as given).
[[nodiscard]] Failure saveWholeFile(const QString& path, QByteArrayView bytes);

// The same, for content written in pieces (a large file):
//
//   WholeFileWriter out(path);
//   while (...) out.write(piece);
//   if (Failure f = out.commit(); f) ...
//
// Until commit() succeeds the target is untouched; a writer destroyed without
// a commit removes its temporary file.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False once any write failed (the reason is kept for commit()).
    bool write(QByteArrayView bytes);
    [[nodiscard]] Failure commit();

    QString target() const { return m_target; }

private:
    void fail(const Failure& f);
    QString m_shown;   // the name the caller gave, for messages
    QString m_target;  // resolved path
    QString m_tempName;
    QFile m_temp;
    Failure m_failure;
    bool m_created = false;  // the temporary file is ours to remove
    bool m_done = false;
};

namespace WholeFiles {

// The error number that stands for a name that is neither a regular file nor
// a folder (a FIFO, a device, a socket): there, never opened, never replaced.
constexpr int NotRegular = ESPIPE;
// The error number that stands for a symbolic link or a junction in a file's
// place, where the program would write or make a file (FileMaking): never
// written or made through, whatever it leads to.
constexpr int IsLink = EMLINK;

// Why a save may not replace `path` (taken as given): a file this account may
// not write (another account's file, a read-only one), whatever way the save
// writes it; a folder, a link or a FIFO, device or socket in its place. Empty
// when the name is missing or a regular file this account may write. Every
// whole-file save asks it before it writes anything; a job that writes other
// files first (a backup, a second file) asks it before the first of them.
[[nodiscard]] Failure mayReplace(const QString& path, const QString& shown);

// Removes the file at `path` (any letter case), as a save would replace it:
// never a file this account may not write (nor a link, folder or FIFO in its
// place), though its folder would let it go. Nothing when it is missing.
[[nodiscard]] Failure remove(const QString& path, const QString& shown);

// Whether this account may make a new file at `path` (its folder may be
// written). A window that makes a file for later (a file that only a change
// needs) asks it first: in a folder that may only be read it makes nothing
// and says nothing until a change must be written.
bool mayCreate(const QString& path);

// A file just made at `path` (open as `fd`) in a folder its group may write
// (a folder a group of accounts shares) becomes the folder's group's to read
// and write as its owner may, whatever this account's primary group and
// umask, so that the other accounts of the group can use it; a folder made
// there, the group's to enter and write as its owner may, keeping the setgid
// bit of its parent. Nothing where this account is not in that group, or the
// folder's group may not write. Files and folders are made through
// FileMaking, which calls it.
void shareLikeFolder(int fd, const QString& path);

// A file made beside or away from `target` (open as `fd`), about to take its
// name: given what the file it replaces gave the other accounts, its group and
// its permission bits (never a set-id bit), or, where there is none, what a
// file made new there gets (shareLikeFolder). Why not, naming `shown`.
[[nodiscard]] Failure takeOver(int fd, const QString& target, const QString& shown);

// The program's own temporary files beside the files they become carry its
// mark: "<path>.~ledora-<random letters and digits>.tmp" (for "socsave.dbf",
// "socsave.dbf.~ledora-k3j9x2.tmp"). No user names a file so, and the start-up
// clean-up removes only names with the mark. A new random name at each call.
QString temporaryName(const QString& path);
// Whether a file name (without its folder) carries the mark.
bool isTemporaryName(const QString& fileName);

// The Portuguese reason for a failed write, read or rename of `shown` from the
// system's error number (errno): full disk, no permission, missing folder, a
// folder where the file should be (EISDIR), links in a loop (ELOOP), a link
// in the file's place (IsLink: never written through), or a plain
// input/output error.
// Every message of a file that could not be read or written is worded here.
Failure fromSystemError(int error, const QString& shown, bool reading = false);
// The same reason alone ("o disco está cheio"), with its error number, for a
// message that names the file its own way.
Failure reason(int error);

// True when `path` itself is a symbolic link or a junction (not followed).
bool isLink(const QString& path);
// Why a file of a group this account does not belong to was not replaced: a
// new file in its place could not be given that group.
Failure groupRefused(const QString& shown, unsigned group);
// Why a file that is a link was not replaced.
Failure linkRefused(const QString& shown);

// Flushes what the system holds of an open file to the disk.
bool syncToDisk(QFile& file);

// What is left to read of an open file, but never more than `limit` + 1 bytes,
// so the caller can tell a file over its limit. The buffer grows with what is
// read, never to the limit at once: a small file costs little however large
// the limit.
QByteArray readAtMost(QFile& file, qint64 limit);

// Renames `from` over `to` in one step (an existing `to` is replaced, never
// deleted first). Refuses a `to` that is a link.
[[nodiscard]] Failure renameOver(const QString& from, const QString& to, const QString& shown);

}  // namespace WholeFiles
