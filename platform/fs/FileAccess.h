#pragma once
// Whether a file is there, and a whole file's content: the one answer and the
// one read the whole program goes through (a test over the source tree keeps
// every other existence check and whole-file read out).
//
// A name is there unless the system says there is no such entry. Anything
// else (no permission, a folder in a file's place, an input/output error, a
// file another program holds locked) is a file that is there and cannot be
// used, and it says why. It is never "missing": a caller that took it so
// would create, recreate or start blank over it, or read it as empty, and a
// file another workstation's account made, or one mode 000, would be lost.
// A name that is neither a regular file nor a folder (a FIFO, a device, a
// socket) is there and unusable too: it is never opened in a way that waits,
// and never read (a device can give bytes for ever).
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>
#include <limits>

namespace FileAccess {

struct Existence {
    enum State {
        Missing,   // the system says there is no such entry
        File,      // a file that could be opened for reading
        Folder,    // a folder
        Unusable,  // there, but it cannot be used: `error` says why (WholeFiles::NotRegular
                   // for a FIFO, a device or a socket)
    };
    State state = Missing;
    int error = 0;  // the system's error number (errno) when Unusable

    bool missing() const { return state == Missing; }
    bool there() const { return state != Missing; }
    bool file() const { return state == File; }
    bool folder() const { return state == Folder; }
    // Why it cannot be read as a file (a folder, no permission, ...), worded
    // for `shown` as every read failure is; empty for a readable or missing file.
    Failure failure(const QString& shown) const;
};

// What `path` names, taken as given (a data file's bare name is resolved by
// the caller, through Paths or GerirFicheiros). A file is opened for reading
// and closed again, so one that cannot be read is told here.
Existence of(const QString& path);

// The same without opening the entry: whether anything is there, and whether
// it is a folder. For the lookups that only need to know that a name is taken
// (a new name for a file, the folder listing's cache).
Existence entry(const QString& path);

// The file `path` opened to read, without ever waiting (as
// openWithoutWaiting): its descriptor, or -1 with errno.
int openForReading(const QString& path);
// Up to `count` bytes of `fd` read into `into`, read again when a signal
// interrupts: how many, 0 at the end, -1 with errno.
qint64 readSome(int fd, char* into, qint64 count);

#ifndef Q_OS_WIN
// Opens `path` (open(2) flags and mode) without ever waiting: a FIFO put in a
// file's place since it was looked at opens at once and is refused after it,
// as a device or socket is (-1, errno WholeFiles::NotRegular), instead of
// waiting for a writer or giving bytes for ever.
int openWithoutWaiting(const QString& path, int flags, int mode = 0666);
#endif

// When the answer is a file that is there but cannot be used: raises its
// failure (a RaisedFailure naming `shown`). Returns whether it is a file.
bool fileOrRaise(const Existence& e, const QString& shown);

// Why a file that had to be read is not there: «O ficheiro "X" não existe.»
Failure missing(const QString& shown);

struct Content {
    QByteArray bytes;
    bool existed = false;  // false: the file is missing, and the content empty
};

// The whole file at `path` (taken as given). A missing file gives an empty
// content that says so; a file that is there but cannot be read (a folder, no
// permission, a failed read) raises a RaisedFailure naming `shown`, never an
// empty content. At most `limit` + 1 bytes are read, so that a caller can
// tell a file over its limit.
Content read(const QString& path, const QString& shown, qint64 limit = std::numeric_limits<qint32>::max() - 1);

// For tests: called with every path asked or read here (a test learns which
// files a window looks for, missing ones included); null for none.
void setObserver(void (*observer)(const QString& path));

}  // namespace FileAccess
