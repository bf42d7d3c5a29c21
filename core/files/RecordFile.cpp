/*
 * Reads and writes fixed-length records, numbered from 1, by position on one open descriptor.
 * Opening settles on a writable descriptor, a read-only one or none; reads then pass through
 * readAt() and writes through writeAt(), which carry on after short transfers. The first failure
 * is kept in the object and later ones do not replace it. A system read that fails also throws
 * unless the file is tolerant, while a failed open or write is only recorded, so a caller that
 * writes must look at the result or call check().
 */
#include "core/files/RecordFile.h"

#include "core/files/GerirFicheiros.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/fs/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The few calls a record file needs, over the C library's file descriptors.
#ifdef Q_OS_WIN
constexpr int ReadOnly = _O_RDONLY;
int sysOpen(const QString& path, int flags)
{
    int fd = -1;
    _wsopen_s(&fd, reinterpret_cast<const wchar_t*>(path.utf16()), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
              _S_IREAD | _S_IWRITE);
    return fd;
}
qint64 sysReadAt(int fd, char* into, qint64 count, qint64 pos)
{
    // One call moves at most 1 GiB, because the C library takes an unsigned count and returns an
    // int; the loop in readAt() fetches the rest.
    return _lseeki64(fd, pos, SEEK_SET) < 0 ? -1 : _read(fd, into, unsigned(std::min<qint64>(count, 1 << 30)));
}
qint64 sysWriteAt(int fd, const char* from, qint64 count, qint64 pos)
{
    return _lseeki64(fd, pos, SEEK_SET) < 0 ? -1 : _write(fd, from, unsigned(std::min<qint64>(count, 1 << 30)));
}
qint64 sysLength(int fd) { return _filelengthi64(fd); }
bool sysIsFolder(int) { return false; }  // a folder is never opened as a file here
bool sysTruncate(int fd, qint64 size) { return _chsize_s(fd, size) == 0; }
void sysClose(int fd) { _close(fd); }
#else
constexpr int ReadOnly = O_RDONLY | O_CLOEXEC;
qint64 sysReadAt(int fd, char* into, qint64 count, qint64 pos) { return ::pread(fd, into, size_t(count), off_t(pos)); }
qint64 sysWriteAt(int fd, const char* from, qint64 count, qint64 pos) { return ::pwrite(fd, from, size_t(count), off_t(pos)); }
qint64 sysLength(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}
// A folder opens for reading on some systems, and only its reads fail.
bool sysIsFolder(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
bool sysTruncate(int fd, qint64 size) { return ::ftruncate(fd, off_t(size)) == 0; }
void sysClose(int fd) { ::close(fd); }
#endif

// Opens a record file, but never a name that is neither a regular file nor a
// folder: a FIFO would wait for a writer at every read, a device give bytes
// for ever. It is refused before it is opened (errno WholeFiles::NotRegular),
// and what the name leads to once open is looked at again, without waiting,
// in case it changed between the two.
int openRegular(const QString& path, int flags)
{
    if (const FileAccess::Existence e = FileAccess::entry(path);
        e.state == FileAccess::Existence::Unusable && e.error == WholeFiles::NotRegular) {
        errno = WholeFiles::NotRegular;
        return -1;
    }
#ifdef Q_OS_WIN
    return sysOpen(path, flags);
#else
    return FileAccess::openWithoutWaiting(path, flags);
#endif
}

// The error a program meets for a failed system call, in VbError's numbering.
int vbNumber(int systemError, bool opening)
{
    switch (systemError) {
    // The same errno gets a different number by phase: a missing file is PathNotFound while
    // opening and FileNotFound in a later operation.
    case ENOENT: return opening ? VbErrors::PathNotFound : VbErrors::FileNotFound;
    case ENOTDIR: return VbErrors::PathNotFound;
    case EACCES:
    case EPERM:
    // IsLink travels in errno beside the system's own codes, so its value must differ from every
    // other case here.
    case WholeFiles::IsLink: return VbErrors::PermissionDenied;
    case EISDIR:
    case EROFS: return VbErrors::PathFileAccess;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return VbErrors::DiskFull;
    case EMFILE:
    case ENFILE: return VbErrors::TooManyFiles;
    default: return VbErrors::DeviceIO;
    }
}

}  // namespace

// A length of 0 or less becomes DefaultLength, because the record counts below divide by m_length.
RecordFile::RecordFile(const QString& name, int recordLength)
    : m_length(recordLength > 0 ? recordLength : DefaultLength), m_shown(name.trimmed())
{
    open(m_shown);
}

// The flag can be set after the constructor has already opened the file, since a failed open is
// recorded and not thrown; only later reads consult m_tolerant.
RecordFile RecordFile::tolerant(const QString& name, int recordLength)
{
    RecordFile f(name, recordLength);
    f.m_tolerant = true;
    return f;
}

RecordFile::~RecordFile() { close(); }

// The descriptor is taken and -1 left behind, so just one of the two objects closes it.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_writable(other.m_writable), m_link(other.m_link),
      m_tolerant(other.m_tolerant), m_absent(other.m_absent), m_openErrno(other.m_openErrno),
      m_lastErrno(other.m_lastErrno), m_failedReading(other.m_failedReading), m_length(other.m_length),
      m_path(std::move(other.m_path)), m_shown(std::move(other.m_shown)), m_error(other.m_error),
      m_errorDescription(std::move(other.m_errorDescription))
{
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    // Without this test, assigning a file to itself would close its own descriptor.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_writable = other.m_writable;
        m_link = other.m_link;
        m_tolerant = other.m_tolerant;
        m_absent = other.m_absent;
        m_openErrno = other.m_openErrno;
        m_lastErrno = other.m_lastErrno;
        m_failedReading = other.m_failedReading;
        m_length = other.m_length;
        m_path = std::move(other.m_path);
        m_shown = std::move(other.m_shown);
        m_error = other.m_error;
        m_errorDescription = std::move(other.m_errorDescription);
    }
    return *this;
}

// Tries to open for writing, then for reading only, then once more under a freshly resolved name
// if the file vanished. What still fails is sorted into an absent file, which reads as empty, or a
// recorded failure.
void RecordFile::open(const QString& name)
{
    bool exists = false;
    m_path = Paths::resolve(name, &exists);
    bool made = false;
    auto attempt = [&](bool create) {
        m_writable = true;
        m_link = false;
        // Written and made only through the one way (never through a link in
        // the file's place, and made the folder's group's).
        m_fd = FileMaking::open(m_path, create ? FileMaking::Need::OrCreate : FileMaking::Need::Existing, &made);
        if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == WholeFiles::IsLink)) {
            // Kept because the read-only open below overwrites errno, and the first refusal may be
            // the one to report.
            const int refused = errno;
            m_writable = false;
            // A link is still read where it leads, as before; it is only never written.
            m_link = refused == WholeFiles::IsLink;
            m_fd = openRegular(m_path, ReadOnly);
            // Not there, and not ours to make; a link that leads to no file
            // this account may read is told as the link it is.
            if (m_fd < 0 && (errno == ENOENT || (m_link && errno != WholeFiles::NotRegular)))
                errno = refused;
        }
    };
    // A file believed to exist is opened without leave to create it, so one that has gone comes
    // back as ENOENT and its name is resolved again, instead of a new file being made at the old
    // path.
    attempt(!exists);
    if (m_fd < 0 && errno == ENOENT && exists) {
        // Known under this name a moment ago: another workstation removed or renamed it.
        Paths::forget(m_path);
        m_path = Paths::resolve(name);
        // Cleared for the m_absent test below too, which accepts only a name not known to exist.
        exists = false;
        attempt(true);
    }
    // A folder that could be opened for reading would fail only at its first read. errno is set
    // after the close, which may change it.
    if (m_fd >= 0 && sysIsFolder(m_fd)) {
        sysClose(m_fd);
        m_fd = -1;
        errno = EISDIR;
    }
    if (m_fd < 0) {
        // Taken at once, because the file queries below may change errno.
        const int e = errno;
        m_openErrno = e;
        // Not there, in a folder that is, and not ours to make: as empty as a
        // missing file, but never written. A missing folder is no such file
        // (a data folder gone from the network must not read as empty).
        const QFileInfo where(m_path);
        m_absent = !exists && FileAccess::entry(m_path).missing() && !where.isSymLink() &&
                   FileAccess::entry(where.absolutePath()).folder();
        // An absent file fails only when it is written: read, it is empty, as
        // a missing file is in a folder that can be written.
        if (!m_absent) {
            m_lastErrno = e;
            m_failedReading = true;
            fail(vbNumber(e, true), m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)));
        }
    } else if (made) {
        Paths::noteChange();  // the name leads to a file made just now
    }
}

// Can be called again without harm, since the descriptor becomes -1. The recorded failure stays,
// so failure() still tells it after closing.
void RecordFile::close()
{
    if (m_fd >= 0)
        sysClose(m_fd);
    m_fd = -1;
}

void RecordFile::fail(int number, const QString& reason) const
{
    // The first failure is the cause and the later ones often follow from it, so number and
    // description stay as first set.
    if (m_error)
        return;
    m_error = number;
    m_errorDescription = reason;
}

void RecordFile::failErrno(int systemError) const
{
    // Must come before fail(), which sets m_error: afterwards this test would be false and the
    // errno lost. A later failure leaves the first one's errno alone, so it stays paired with its
    // number.
    if (!m_error)
        m_lastErrno = systemError;
    fail(vbNumber(systemError, false), m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError)));
}

void RecordFile::readFailed(int systemError) const
{
    // Set before failErrno() for the same reason: once m_error is set, the first failure could no
    // longer be marked as a read.
    if (!m_error)
        m_failedReading = true;
    failErrno(systemError);
    // What is thrown describes this failure, even when an earlier one is the one kept for
    // failure().
    if (!m_tolerant)
        throw RaisedFailure(
            {vbNumber(systemError, false), WholeFiles::fromSystemError(systemError, m_shown, true).text});
}

Failure RecordFile::failure() const
{
    if (!m_error)
        return {};
    // No errno means the failure was found here, such as a record number below 1, so the text
    // comes from the error number and names the file. With an errno, the system's reason is put
    // into words instead.
    if (!m_lastErrno)
        return {m_error, QStringLiteral("%1 (ficheiro \"%2\")")
                             .arg(ErrosNomes::NomeErro(qint16(m_error), m_errorDescription), m_shown)};
    return {m_error, WholeFiles::fromSystemError(m_lastErrno, m_shown, m_failedReading).text};
}

void RecordFile::check() const
{
    if (m_error)
        throw RaisedFailure(failure());
}

Failure RecordFile::unwritable() const
{
    if (isWritable())
        return {};
    // The most telling reason wins: a link first, then a file open for reading only, then whatever
    // stopped the opening, and EACCES when nothing was noted.
    const int why = m_link ? WholeFiles::IsLink : m_fd >= 0 ? EACCES : m_openErrno ? m_openErrno : EACCES;
    return {vbNumber(why, false), WholeFiles::fromSystemError(why, m_shown).text};
}

void RecordFile::requireWritable() const
{
    if (const Failure f = unwritable(); f)
        throw RaisedFailure(f);
}

// Gives 0 for an absent file. For one that is not open or cannot be measured it throws, or returns
// -1 when tolerant, so callers must tell -1 from an empty file.
qint64 RecordFile::length() const
{
    if (m_fd < 0) {
        if (m_absent)
            return 0;
        if (!m_tolerant)
            throw RaisedFailure(
                {vbNumber(m_openErrno, true), WholeFiles::fromSystemError(m_openErrno, m_shown, true).text});
        return -1;
    }
    const qint64 n = sysLength(m_fd);
    if (n < 0) {
        readFailed(errno);
        return -1;
    }
    return n;
}

qint64 RecordFile::size() const { return std::max<qint64>(0, length()); }

std::optional<RecordFile::Stamp> RecordFile::stamp() const
{
    if (m_fd < 0)
        return std::nullopt;
#ifdef Q_OS_WIN
    struct _stat64 st;
    if (_fstat64(m_fd, &st) != 0)
        return std::nullopt;
    // The time is in whole seconds here and is scaled to nanoseconds to match the other branch.
    return Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtime) * 1'000'000'000};
#else
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return std::nullopt;
    return Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                 qint64(st.st_mtim.tv_sec) * 1'000'000'000 + qint64(st.st_mtim.tv_nsec)};
#endif
}

// A slotted file counts a cut last record as a record, and other files leave it out: 250 bytes in
// records of 100 give (250 + 99) / 100 = 3 when slotted, otherwise 2.
qint64 RecordFile::recordCount() const { return (size() + (slotted() ? m_length - 1 : 0)) / m_length; }

// The number of the record cut short at the end of the file, or 0 if there is none: with records
// of 100, 250 bytes give 3 and 300 give 0. Slotted files give 0, since there a short tail counts
// as a record.
qint64 RecordFile::registoCortado() const
{
    const qint64 n = size();
    return !slotted() && n % m_length ? n / m_length + 1 : 0;
}

qint32 RecordFile::ProximoRegisto() const
{
    const qint64 n = length();
    // Records start at 1, so 0 tells the caller that there is no next record to use.
    if (n < 0)
        return 0;
    if (slotted())
        return GerirFicheiros::ProximoRegisto(n, m_length);
    // A cut tail is not counted, so its place is the next one: 250 bytes in records of 100 give 3.
    // The result is capped at the largest qint32 and does not wrap.
    return qint32(std::min<qint64>(n / m_length + 1, std::numeric_limits<qint32>::max()));
}

// Returns the bytes read, fewer than `count` only when the file ends first, or -1 on failure. An
// absent file gives 0 bytes, just like reading past the end.
qint64 RecordFile::readAt(qint64 pos, char* into, qint64 count) const
{
    if (m_fd < 0) {
        if (m_absent)
            return 0;
        length();  // raises, unless tolerant
        return -1;
    }
    qint64 done = 0;
    while (done < count) {
        qint64 got;
        // A simulated failure takes the same path as a real one, errno included.
        if (WriteFaults::readFails()) {
            got = -1;
            errno = EIO;
        } else {
            got = sysReadAt(m_fd, into + done, count - done, pos + done);
        }
        // A signal interrupted the call before it moved any bytes, so the same read is simply
        // repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            readFailed(errno);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool RecordFile::readSpan(qint64 n, int offset, char* into, int count) const
{
    if (count <= 0)
        return true;
    // Zeroed before anything else, so bytes past the end of the file read as zeros and the call
    // still returns true; a record that does not exist is therefore not an error. Bad arguments
    // also leave zeros, with the failure recorded and nothing thrown.
    std::memset(into, 0, size_t(count));
    if (n < 1) {
        fail(VbErrors::BadRecordNumber, QStringLiteral("%1: record %2").arg(m_path).arg(n));
        return false;
    }
    if (offset < 0 || offset + count > m_length) {
        fail(VbErrors::BadRecordLength,
             QStringLiteral("%1: %2 bytes at %3 in records of %4").arg(m_path).arg(count).arg(offset).arg(m_length));
        return false;
    }
    // Record 3 at offset 20 in records of 100 starts at byte 2 * 100 + 20 = 220.
    const qint64 got = readAt((n - 1) * m_length + offset, into, count);
    if (got < 0) {
        // Earlier passes of the read loop may have left part of the data, so it is wiped and a
        // failed read hands back only zeros.
        std::memset(into, 0, size_t(count));
        return false;
    }
    return true;
}

QByteArray RecordFile::readBytes(qint64 n, int offset, int count) const
{
    // May start uninitialized because readSpan() zeroes it before any other step. A negative count
    // gives an empty array.
    QByteArray out(std::max(0, count), Qt::Uninitialized);
    readSpan(n, offset, out.data(), count);
    return out;
}

// `into` must hold `count` whole records. Returns how many were read, or -1, with the cut last
// record treated as in recordCount().
qint64 RecordFile::readRecords(qint64 n, qint64 count, char* into) const
{
    if (n < 1) {
        fail(VbErrors::BadRecordNumber, QStringLiteral("%1: record %2").arg(m_path).arg(n));
        return -1;
    }
    const qint64 got = readAt((n - 1) * m_length, into, std::max<qint64>(0, count) * m_length);
    if (got < 0)
        return -1;
    if (!slotted())
        return got / m_length;
    // Fills up the cut last record with zeros: 250 bytes in records of 100 clear bytes 250 to 299
    // and count as 3. This stays inside the buffer, since a partial record can only lie within the
    // `count` asked for.
    if (got % m_length)
        std::memset(into + got, 0, size_t(m_length - got % m_length));
    return (got + m_length - 1) / m_length;
}

QByteArray RecordFile::readRecord(qint64 n) const { return readBytes(n, 0, m_length); }

// Every write of record bytes ends here. The checks run from absent to link to read-only so that
// the recorded reason is the most exact one. Nothing is thrown, and when a write fails midway the
// bytes already put stay in the file.
bool RecordFile::writeAt(qint64 pos, QByteArrayView bytes)
{
    if (m_fd < 0) {
        if (m_absent)
            failErrno(m_openErrno);  // not there, and not ours to make
        return false;
    }
    if (m_link) {
        failErrno(WholeFiles::IsLink);  // named as the link it is
        return false;
    }
    if (!m_writable) {
        fail(VbErrors::PermissionDenied, m_path + QStringLiteral(": opened for reading only"));
        return false;
    }
    if (WriteFaults::recordWriteFails()) {
        failErrno(ENOSPC);
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 put = sysWriteAt(m_fd, bytes.data() + done, bytes.size() - done, pos + done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that accepts nothing is taken as a full disk; going round again could loop for
        // ever.
        if (put <= 0) {
            failErrno(put < 0 ? errno : ENOSPC);
            return false;
        }
        done += put;
    }
    return true;
}

bool RecordFile::writeBytes(qint64 n, QByteArrayView bytes, int offset)
{
    if (n < 1) {
        fail(VbErrors::BadRecordNumber, QStringLiteral("%1: record %2").arg(m_path).arg(n));
        return false;
    }
    // A value longer than its record would overwrite the records after it.
    if (offset < 0 || offset + bytes.size() > m_length) {
        fail(VbErrors::BadRecordLength, QStringLiteral("%1: %2 bytes at %3 in records of %4")
                                            .arg(m_path).arg(bytes.size()).arg(offset).arg(m_length));
        return false;
    }
    // Only these bytes are written; the rest of the record keeps what it held.
    return writeAt((n - 1) * m_length + offset, bytes);
}

bool RecordFile::writeRecords(qint64 n, QByteArrayView bytes)
{
    if (n < 1) {
        fail(VbErrors::BadRecordNumber, QStringLiteral("%1: record %2").arg(m_path).arg(n));
        return false;
    }
    // A partial record would leave the last one mixed with old bytes, so the block is refused
    // before anything is written.
    if (bytes.size() % m_length) {
        fail(VbErrors::BadRecordLength,
             QStringLiteral("%1: %2 bytes are no whole records of %3").arg(m_path).arg(bytes.size()).arg(m_length));
        return false;
    }
    return writeAt((n - 1) * m_length, bytes);
}

// A record holds a 2-byte tag and then the value; a text has a 2-byte length before its Cp1252
// bytes. A record past the end reads as zeros, so its tag is 0 and the result is empty.
TaggedValue RecordFile::readTagged(qint64 n) const
{
    const QByteArray rec = readRecord(n);
    RecordReader r(rec);
    qint16 tag = 0;
    r.i16(tag);
    switch (tag) {
    case 2: { qint16 v; r.i16(v); return v; }
    case 3: { qint32 v; r.i32(v); return v; }
    case 4: { float v; r.f32(v); return v; }
    case 5: { double v; r.f64(v); return v; }
    case 8: {
        qint16 len = 0;
        r.i16(len);
        // The stored length is not taken on trust: tag and length use 4 bytes, so a record of 20
        // yields at most 16 bytes of text, and a negative length yields none.
        const int width = std::clamp<int>(len, 0, std::max(0, m_length - 4));
        QByteArray raw;
        r.bytes(raw, width);
        return Cp1252::decode(raw);
    }
    default: return std::monostate{};
    }
}

// The tags must match those readTagged() switches on.
bool RecordFile::writeTagged(qint64 n, const TaggedValue& value)
{
    RecordWriter w;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.i16(0);
            } else if constexpr (std::is_same_v<T, qint16>) {
                w.i16(2); w.i16(v);
            } else if constexpr (std::is_same_v<T, qint32>) {
                w.i16(3); w.i32(v);
            } else if constexpr (std::is_same_v<T, float>) {
                w.i16(4); w.f32(v);
            } else if constexpr (std::is_same_v<T, double>) {
                w.i16(5); w.f64(v);
            } else {
                const QByteArray b = Cp1252::encode(v);
                // "abc" becomes tag 8, length 3 and three bytes, 7 in all.
                w.i16(8); w.i16(static_cast<qint16>(b.size())); w.bytes(b, static_cast<int>(b.size()));
            }
        },
        value);
    // A shorter value leaves the tail of a longer old one in the record, which reading passes over
    // because the tag and length bound it. A value that does not fit the record is refused and
    // nothing is written.
    return writeBytes(n, w.data());
}

bool RecordFile::resize(qint64 records)
{
    if (m_fd < 0) {
        if (m_absent)
            failErrno(m_openErrno);
        return false;
    }
    if (m_link) {
        failErrno(WholeFiles::IsLink);  // named as the link it is
        return false;
    }
    if (!m_writable) {
        fail(VbErrors::PermissionDenied, m_path + QStringLiteral(": opened for reading only"));
        return false;
    }
    // Cuts the file or extends it with zeros to exactly this many records: 3 records of 100 make
    // 300 bytes.
    if (sysTruncate(m_fd, records * m_length))
        return true;
    failErrno(errno);
    return false;
}

// Writes go straight to the descriptor and this class buffers nothing, so the result tells only
// whether a file is open, not that the data has reached the disk.
bool RecordFile::flush() { return m_fd >= 0; }
