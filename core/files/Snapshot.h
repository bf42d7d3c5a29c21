#pragma once
// What a window loaded from the shared data folder, kept so that its save can
// tell whether another workstation wrote there meanwhile. A window takes the
// snapshot when it reads, and its save checks it under the shared-workstation
// lock just before writing: when the record or file is no longer what the
// window loaded, the save writes nothing and the user learns that another
// workstation changed it (and may reload, or merge where rows were added).
//
// A record is compared by its bytes. A whole file by its size and its bytes'
// digest: a modification time alone misses a second save within the file
// system's clock step, and one that only touched the file is no change.
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>

class RecordSnapshot {
public:
    // Nothing loaded (a record not stored yet): always current.
    RecordSnapshot() = default;
    // Record n of `file` as it is now (zeros when the file is missing, which
    // is not created; a file that is there but cannot be read raises).
    static RecordSnapshot take(const QString& file, int length, qint64 n);

    bool taken() const { return m_number > 0; }
    qint64 number() const { return m_number; }
    // The bytes loaded (zeros past the end of the file).
    const QByteArray& bytes() const { return m_bytes; }
    // The record as it is now, read again.
    QByteArray now() const;
    // True when the record still holds the bytes loaded.
    bool current() const { return !taken() || now() == m_bytes; }

private:
    QString m_file;
    int m_length = 0;
    qint64 m_number = 0;
    QByteArray m_bytes;
};

class FileSnapshot {
public:
    // Nothing loaded: always current.
    FileSnapshot() = default;
    // The file `name` (in the data folder, any letter case) as it is now; a
    // missing file counts as an empty one, which opening it would make. A
    // file that is there but cannot be read raises (RaisedFailure), here and
    // in current().
    static FileSnapshot take(const QString& name);

    bool taken() const { return m_taken; }
    // True when the file still has the size and bytes loaded.
    bool current() const;
    bool operator==(const FileSnapshot&) const = default;

private:
    QString m_name;
    bool m_taken = false;
    qint64 m_size = 0;
    QByteArray m_digest;
};

// The message of a save refused because another workstation changed `what`
// ("a nota", "as localidades deste mapa", ...) after it was loaded here.
Failure ChangedElsewhere(const QString& what);
