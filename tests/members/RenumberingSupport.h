#pragma once
// What the renumbering and text maintenance tests share: the member file's
// bytes by hand-typed offsets, and the backups found in the folder.
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QMap>
#include <QString>

namespace renumbering {

constexpr int Length = 722;  // one member record

// Bytes [offset, offset + width) of record n.
inline QByteArray field(const QByteArray& file, int n, int offset, int width)
{
    return file.mid((n - 1) * Length + offset, width);
}
inline QByteArray numSocio(const QByteArray& file, int n) { return field(file, n, 8, 10); }
inline QByteArray nome(const QByteArray& file, int n) { return field(file, n, 18, 100); }

// A text as a field of that width holds it.
inline QByteArray padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

// Where two files of equal length differ: the (record, offset in record) of every differing byte.
inline QList<std::pair<int, int>> differences(const QByteArray& a, const QByteArray& b)
{
    QList<std::pair<int, int>> d;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d.append({int(i / Length) + 1, int(i % Length)});
    return d;
}

// The backups "SocSave_NumAnt_nnnn.dbf" in the folder, by name.
inline QMap<QString, QByteArray> backups(const TempDataFolder& folder)
{
    QMap<QString, QByteArray> b;
    for (const QString& name : QDir(folder.path()).entryList({"SocSave_NumAnt_*.dbf"}, QDir::Files))
        b.insert(name, folder.bytes(name));
    return b;
}

}  // namespace renumbering
