#pragma once
// A random-access file of fixed-length records in the data folder, shared with
// other workstations. Record n lies at (n - 1) * length. Reads at or past the end
// give zeros; a write stores only its own bytes. Nothing is cached, so what
// another workstation wrote is read: each read of a record is one positioned
// read, and a scan reads in large blocks.
//
// A file of records of a stated length holds whole records: its record type
// fills that length, so a partial last record is the cut end of an append that
// did not finish (a program killed, a full disk) or of a copy cut short: a
// damaged record, whose number registoCortado() tells, so that it is never
// dropped in silence (the start-up names the file; the balances take a cut
// movement or account totals as damaged). Counts and scans give whole records
// only, so that no reader takes a cut record's fields for sound ones (an
// address or a number cut short reads as a shorter one), and the next append
// (ProximoRegisto) writes over it, so a torn record never becomes one. A file opened without a record length (128-byte
// slots: codes and settings shorter than their slot, written by number and never appended to) keeps a short last slot
// as a record, padded with zeros. A read by number gives whatever bytes record n holds.
//
// A file that cannot be opened, read or written is not a file that ends early,
// and a file that is there but cannot be read is not an empty file: shown as
// one, it would list no members, state balances of zero and send them. So a
// read, a count or a scan that fails raises a RaisedFailure (a VbError whose
// text names the file and the system's reason, as the whole-file saves word
// it), and the job that needed the file stops there. Only a missing file reads
// as empty (opening creates it; where it cannot be created it still reads as
// empty, and a write to it fails). A caller that may truly go on without the
// file's content opens it with tolerant(): its reads after a failure give
// zeros, a scan returns false, and error() tells why.
//
// A write that fails is never taken for success: it returns false and keeps
// the first failure (an error number of VbError's numbering: 53, 57, 59, 61,
// 63, 70, 75, 76, ...), which check() raises with the text to show. A record
// number or span out of range is the caller's error, not the file's: it is
// kept the same way and reads as zeros. A writer that begins a change calls
// requireWritable() first, so that a file opened for reading only is told
// before anything is changed, not after.
//
// Record types spell their file names as this class makes them on disk, in
// lower case, so an open finds the file at the first try; a name spelled
// otherwise is found through Paths' cache of the folder's names.
//
// To read a few fields of many records, name them: see RecordFields.h.
#include "core/files/LimparVectores.h"
#include "core/files/RecordFields.h"
#include "core/files/RecordIO.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <cstring>
#include <optional>
#include <variant>

// A settings record holding one self-describing value: a 16-bit tag, then the value.
using TaggedValue = std::variant<std::monostate, qint16, qint32, float, double, QString>;

class RecordFile {
public:
    static constexpr int DefaultLength = 128;

    // Opens `name` (any letter case, either separator, relative to the data
    // folder = the current folder), creating it empty when missing (made as
    // FileMaking makes every file: the group's in a folder a group shares). A
    // file that cannot be written is opened for reading only; so is a symbolic
    // link in the file's place, read where it leads as before but never written
    // nor made through (its writes fail, naming it as a link).
    explicit RecordFile(const QString& name, int recordLength = DefaultLength);
    // The same file for a caller that may go on without its content: reads
    // after a failure give zeros instead of raising (see above).
    static RecordFile tolerant(const QString& name, int recordLength = DefaultLength);
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool isWritable() const { return m_fd >= 0 && m_writable; }
    QString path() const { return m_path; }
    int recordLength() const { return m_length; }
    qint64 size() const;
    // What tells the file's content apart from what it held before, without
    // reading it: the file's identity (device and inode, where the system has
    // them), its size and its modification time. None when it is not open.
    struct Stamp {
        quint64 device = 0, inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;  // since the epoch
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> stamp() const;
    // The records: the whole ones (a short last slot counts in a file opened
    // without a record length).
    qint64 recordCount() const;
    // The number of the cut last record when the file ends inside it (its
    // length is not a whole number of records); 0 when it does not, and in a
    // file opened without a record length.
    qint64 registoCortado() const;
    // The record to append at: the one after the records, where a partial last
    // record begins (in a file of slots, the length / 128 + 1 rounded as it
    // always was, halves to even).
    qint32 ProximoRegisto() const;

    // The first failure on this file: 0 when none.
    int error() const { return m_error; }
    QString errorDescription() const { return m_errorDescription; }
    // The first failure as the user is told it: the file and the reason.
    Failure failure() const;
    // Raises the first failure (a RaisedFailure); nothing when there was none.
    void check() const;
    // Raises, before a change begins, when the file cannot be written (opened
    // for reading only, or not opened): the file and the reason.
    void requireWritable() const;
    // Why the file cannot be written (the same text), or nothing when it can.
    Failure unwritable() const;

    // Bytes within one record; a span that crosses the record's end is refused
    // (error 59, zeros).
    QByteArray readRecord(qint64 n) const;
    QByteArray readBytes(qint64 n, int offset, int count) const;
    // Up to `count` records from record n on into `into` (room for count
    // records), in one read: how many were read (a short last slot padded with
    // zeros); -1 after a failure.
    qint64 readRecords(qint64 n, qint64 count, char* into) const;
    [[nodiscard]] bool writeBytes(qint64 n, QByteArrayView bytes, int offset = 0);
    // Whole records from record n on, in one write.
    [[nodiscard]] bool writeRecords(qint64 n, QByteArrayView bytes);

    template <class R> R read(qint64 n) const { return recordFromBytes<R>(readBytes(n, 0, R::length)); }
    // A record longer than the file's records is refused (error 59).
    template <class R> [[nodiscard]] bool write(qint64 n, const R& r) { return writeBytes(n, recordBytes(r)); }

    // The named fields of record n (see RecordFields.h), in one positioned read
    // of the bytes they span.
    template <auto First, auto... Rest> typename Fields<First, Rest...>::Record readFields(qint64 n) const
    {
        typename Fields<First, Rest...>::Record r;
        readFields<First, Rest...>(n, r);
        return r;
    }
    template <auto First, auto... Rest> void readFields(qint64 n, typename Fields<First, Rest...>::Record& into) const;
    template <class R> R readFields(qint64 n, const Projection<R>& fields) const
    {
        R r;
        readFields(n, fields, r);
        return r;
    }
    template <class R> void readFields(qint64 n, const Projection<R>& fields, R& into) const;

    TaggedValue readTagged(qint64 n) const;
    [[nodiscard]] bool writeTagged(qint64 n, const TaggedValue& value);

    // Visits the records from `first` to `last` (to the end of the file when
    // `last` is below 1), reading in large blocks. The visitor gets (record
    // number, the record's bytes) and returns false to stop; a short last slot
    // is given padded with zeros, as a read would. False when the file could
    // not be read (error() tells why); stopping early and a file that ends
    // early are no failure.
    template <class F> bool scanRange(qint64 first, qint64 last, F&& visit, qint64 blockBytes = DefaultBlock) const;
    template <class F> bool scan(F&& visit, qint64 blockBytes = DefaultBlock) const
    {
        return scanRange(1, 0, std::forward<F>(visit), blockBytes);
    }
    // The way to scan: only the named fields of every record (RecordFields.h).
    template <auto First, auto... Rest, class F> bool scanFields(F&& visit, qint64 blockBytes = DefaultBlock) const
    {
        using Named = Fields<First, Rest...>;
        const typename Named::Places& at = Named::places();
        typename Named::Record r;
        return scan(
            [&](qint64 n, QByteArrayView bytes) {
                Named::apply(at, bytes.data(), 0, r);
                return visit(n, std::as_const(r));
            },
            blockBytes);
    }
    template <class R, class F> bool scanFields(const Projection<R>& fields, F&& visit, qint64 blockBytes = DefaultBlock) const
    {
        R r;
        return scan([&](qint64 n, QByteArrayView bytes) { fields.apply(bytes, r); return visit(n, std::as_const(r)); },
                    blockBytes);
    }
    // Every field of every record, for callers that need them all.
    template <class R, class F> bool scanRecords(F&& visit, qint64 blockBytes = DefaultBlock) const
    {
        return scan([&](qint64 n, QByteArrayView bytes) { return visit(n, recordFromBytes<R>(bytes)); }, blockBytes);
    }

    // Cuts or extends the file to exactly `records` records.
    [[nodiscard]] bool resize(qint64 records);
    bool flush();
    void close();

    // Tests make a write or read fail through WriteFaults (platform/fs).

private:
    static constexpr qint64 DefaultBlock = 1 << 20;

    void open(const QString& name);
    // Reads up to `count` bytes at `pos`: the bytes read (fewer at the end of
    // the file), or -1 after a failure, which is noted.
    qint64 readAt(qint64 pos, char* into, qint64 count) const;
    // Bytes [offset, offset + count) of record n into `into`, zeros past the end
    // of the file and after a failure; false on a failure.
    bool readSpan(qint64 n, int offset, char* into, int count) const;
    bool writeAt(qint64 pos, QByteArrayView bytes);
    // The file's length, or -1 after a failure.
    qint64 length() const;
    // Notes a failure (the first one is kept): a VbError number and its reason.
    void fail(int number, const QString& reason) const;
    void failErrno(int systemError) const;
    // A read that failed with `systemError`: noted, and raised unless tolerant.
    void readFailed(int systemError) const;
    // Opened without a record length: 128-byte slots, the last one may be short.
    bool slotted() const { return m_length == DefaultLength; }

    int m_fd = -1;
    bool m_writable = false;
    bool m_link = false;  // a link in the file's place: read where it leads, never written
    bool m_tolerant = false;
    // Not opened because the file is not there and could not be made: empty.
    bool m_absent = false;
    int m_openErrno = 0;                   // why the open failed
    mutable int m_lastErrno = 0;           // the system's reason for the first failure, when it has one
    mutable bool m_failedReading = false;  // the first failure was a read's (or the open's)
    int m_length;
    QString m_path;
    QString m_shown;  // the name the caller gave, for messages
    mutable int m_error = 0;
    mutable QString m_errorDescription;
};

template <auto First, auto... Rest>
void RecordFile::readFields(qint64 n, typename Fields<First, Rest...>::Record& into) const
{
    using Named = Fields<First, Rest...>;
    QVarLengthArray<char, 256> buffer(Named::end() - Named::first());
    readSpan(n, Named::first(), buffer.data(), int(buffer.size()));
    Named::apply(Named::places(), buffer.data(), Named::first(), into);
}

template <class R> void RecordFile::readFields(qint64 n, const Projection<R>& fields, R& into) const
{
    QVarLengthArray<char, 256> buffer(fields.end() - fields.first());
    readSpan(n, fields.first(), buffer.data(), int(buffer.size()));
    fields.apply(QByteArrayView(buffer.data(), buffer.size()), into, fields.first());
}

template <class F> bool RecordFile::scanRange(qint64 first, qint64 last, F&& visit, qint64 blockBytes) const
{
    const qint64 bytes = length();
    if (bytes < 0)
        return false;  // tolerant: the failure is noted
    const qint64 total = slotted() ? bytes : bytes / m_length * m_length;
    first = std::max<qint64>(first, 1);
    const qint64 stop = last >= 1 ? std::min(total, last * m_length) : total;
    const qint64 perBlock = std::max<qint64>(1, blockBytes / m_length);
    QByteArray block(perBlock * m_length, Qt::Uninitialized);
    qint64 n = first;
    for (qint64 pos = (first - 1) * m_length; pos < stop; pos += perBlock * m_length) {
        const qint64 want = std::min<qint64>(perBlock * m_length, stop - pos);
        const qint64 got = readAt(pos, block.data(), want);
        if (got < 0)
            return false;
        const qint64 records = (got + m_length - 1) / m_length;
        if (got % m_length)
            std::memset(block.data() + got, 0, m_length - got % m_length);
        limparVectores();
        for (qint64 i = 0; i < records; ++i, ++n)
            if (!visit(n, QByteArrayView(block.constData() + i * m_length, m_length)))
                return true;
        if (got < want)
            return true;  // the file got shorter meanwhile: that is its end now
    }
    return true;
}
