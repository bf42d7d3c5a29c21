// Fuzz target of record decoding: a data folder file of any bytes (a short
// last record, a stray tag, texts that are no Windows-1252 a writer would
// make) reads without a crash, as a self-describing value, as member records
// whole and by fields, and as print boxes through the spool reader. A decoded
// record written back and decoded again gives the same bytes.
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

void writeFile(const QString& name, const uint8_t* data, size_t size)
{
    QFile f(folder + u'/' + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
}

// decode(encode(decode(b))) == decode(b), compared through their bytes.
template <class R> void roundTrips(QByteArrayView bytes)
{
    const QByteArray once = recordBytes(recordFromBytes<R>(bytes));
    if (recordBytes(recordFromBytes<R>(once)) != once)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = PastaFuzz::Criar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(QStringLiteral("fuzz.dat"), data, size);
    {
        const RecordFile f(QStringLiteral("fuzz.dat"));
        for (qint64 n = 1; n <= f.recordCount() + 1; ++n)
            (void)f.readTagged(n);
    }
    {
        const RecordFile f(QStringLiteral("fuzz.dat"), FichaSocio::length);
        f.scanRecords<FichaSocio>([](qint64, const FichaSocio&) { return true; });
        f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Estado>(
            [](qint64, const FichaSocio&) { return true; });
        (void)f.readFields<&FichaSocio::Nome, &FichaSocio::DataNascimento>(1);
    }
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size >= size_t(FichaSocio::length))
        roundTrips<FichaSocio>(bytes.first(FichaSocio::length));
    if (size >= size_t(CxTxt::length))
        roundTrips<CxTxt>(bytes.first(CxTxt::length));

    writeFile(QStringLiteral("crvfuzz.tmp"), data, size);
    (void)ImpreCxTxt::readSpool(QStringLiteral("crvfuzz.tmp"));
    return 0;
}
