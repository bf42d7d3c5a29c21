#pragma once
// The bytes this process has read from files so far ("rchar" of its I/O
// counters, whether the system had them cached or not); -1 when the system
// does not tell it. Tests and benchmarks measure what a piece of work reads.
#include <QByteArray>
#include <QFile>
#include <QString>

inline qint64 BytesReadSoFar()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
