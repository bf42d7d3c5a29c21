#pragma once
// The one way the program makes a file or a folder, and opens a file to write
// it in place (a record file, a counter, the workstations' lock). A source-tree
// check (tests/layers/check_file_making.py) fails on any other.
//
// On a data folder a group of accounts shares, what one account makes must be
// the group's to use: a file or folder made here in a folder its group may
// write takes that folder's group, with the group's bits equal to the owner's
// (WholeFiles::shareLikeFolder), whatever this account's primary group and
// umask; a folder made there also keeps the setgid bit its parent has. In a
// folder of one account (not group-writable) nothing changes: what is made has
// this account's group and umask, as it always had.
//
// Nothing is written or made through a symbolic link (or a junction) at the
// name: any account of the group can put one in a data file's place, and the
// program would then cut, write or create a file wherever it leads, outside the
// data folder. Such a name is refused with the error number WholeFiles::IsLink,
// which WholeFiles::fromSystemError words naming the file. Links are still
// followed to read, as before (a folder of pictures the user keeps elsewhere).
#include "platform/Failure.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

class QFile;

namespace FileMaking {

enum class Need {
    Existing,  // a file that is there (ENOENT when it is not)
    OrCreate,  // made empty when it is not there
    New,       // made now: a name already taken, by anything, a link included, fails (EEXIST)
};

enum class Share {
    LikeFolder,  // the group of a folder the group may write (see above)
    Private,     // this account's alone: the spool and the private temporary files
};

// Opens `path` (taken as given) to read and write. A link in its place is
// refused (errno WholeFiles::IsLink), as a FIFO, device or socket is
// (WholeFiles::NotRegular, never waited for) and a folder (EISDIR). Returns the
// descriptor, or -1 with errno saying why; `made` tells whether the file was
// made now.
int open(const QString& path, Need need, bool* made = nullptr, Share share = Share::LikeFolder);

// The same through `file` (its fileName() stays empty: keep the path), opened
// with `extra` modes (QIODevice::Unbuffered) besides reading and writing.
// False with errno saying why.
bool open(QFile& file, const QString& path, Need need, bool* made = nullptr, Share share = Share::LikeFolder,
          QIODevice::OpenMode extra = {});

// Makes the folder `relative` (parts split at either separator, taken as
// given) below the existing folder `base` (itself taken as it is, as the user
// keeps it), each missing part in turn, and adds each one made to `made`,
// outermost first. A part that is there must be a folder and not a link: a link
// is refused (the entries put in it would land wherever it leads), a file or
// anything else too. An empty `base`: the existing folders of `relative` are
// taken as they are and only the missing ones are made (a path the user gave).
// Why not, naming `shown`.
[[nodiscard]] Failure makeFolder(const QString& base, const QString& relative, const QString& shown,
                                 Share share = Share::LikeFolder, QStringList* made = nullptr);

// Copies the file `from` (read as any file is read) into a new file `to` made
// here (Need::New: an existing `to`, a link included, is never written). On a
// failure nothing is left at `to`, and the reason names `fromShown` (it could
// not be read) or `toShown` (it could not be written).
[[nodiscard]] Failure copy(const QString& from, const QString& fromShown, const QString& to, const QString& toShown);

// A working folder made new inside `in` ("<in>/<prefix><random letters and
// digits>", never one that was there), made as every folder here is, so that
// another account of the group can clear what a stopped run left; removed with
// everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder(const QString& in, const QString& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // Why it could not be made (errno), when it could not.
    int error() const { return m_error; }

private:
    QString m_path;
    int m_error = 0;
};

}  // namespace FileMaking
