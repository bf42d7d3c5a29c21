#include "core/files/GerirFicheiros.h"
#include "core/files/LimparVectores.h"
#include "core/files/RecordFile.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif
#include <gtest/gtest.h>

namespace {
struct Sample {
    static constexpr int length = 24;
    qint16 Tipo = 0;
    qint32 Numero = 0;
    float Valor32 = 0;
    double Valor = 0;
    QString Nome;
    template <class IO> void fields(IO& io)
    {
        io.i16(Tipo);
        io.i32(Numero);
        io.f32(Valor32);
        io.f64(Valor);
        io.text(Nome, 6);
    }
};

// A member file's record, 722 bytes.
struct Big {
    static constexpr int length = 722;
    QString Texto = QStringLiteral("longo");
    template <class IO> void fields(IO& io) { io.text(Texto, 722); }
};

// A file of 1,000 records of 10 bytes, each its number padded with blanks,
// and the cut end of one more, "end".
RecordFile milNumerados(TempDataFolder& data, const QString& name)
{
    QByteArray content;
    for (int i = 1; i <= 1000; ++i)
        content += QByteArray::number(i).leftJustified(10, ' ');
    content += "end";
    data.writeBytes(name, content);
    return RecordFile(name, 10);
}

}  // namespace

TEST(RecordFile, OneShortWriteMakesATwoByteFile)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("server.inf"));
    ASSERT_TRUE(f.isOpen());
    EXPECT_TRUE(QFile::exists(data.file("server.inf")));  // created empty on open
    EXPECT_EQ(f.size(), 0);
    RecordWriter w;
    w.i16(-1);
    ASSERT_TRUE(f.writeBytes(1, w.data()));
    EXPECT_EQ(data.bytes("server.inf"), QByteArray("\xFF\xFF", 2));
}

TEST(RecordFile, ReadsPastTheEndAsZerosAndEmptyTexts)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("x.db_"), Sample::length);
    Sample s;
    s.Tipo = 7;
    s.Nome = QStringLiteral("Ana");
    ASSERT_TRUE(f.write(1, s));
    const Sample past = f.read<Sample>(5);
    EXPECT_EQ(past.Tipo, 0);
    EXPECT_EQ(past.Valor, 0.0);
    EXPECT_TRUE(past.Nome.isEmpty());
    EXPECT_EQ(f.readRecord(3), QByteArray(Sample::length, '\0'));
}

TEST(RecordFile, FieldsLieBackToBackLittleEndianWithPaddedTexts)
{
    TempDataFolder data;
    Sample s{3, 0x01020304, 1.5f, -2.25, QStringLiteral("Joãozinho")};
    RecordFile f(QStringLiteral("SAMPLE.DB_"), Sample::length);
    ASSERT_TRUE(f.write(2, s));
    const QByteArray bytes = data.bytes("sample.db_");  // created in lower case
    ASSERT_EQ(bytes.size(), 2 * Sample::length);
    const QByteArray rec = bytes.mid(Sample::length);
    EXPECT_EQ(rec.mid(0, 2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(rec.mid(2, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(rec.mid(18, 6), QByteArray("Jo\xE3ozi"));  // cut at its width
    const Sample back = f.read<Sample>(2);
    EXPECT_EQ(back.Numero, s.Numero);
    EXPECT_EQ(back.Valor32, 1.5f);
    EXPECT_EQ(back.Valor, -2.25);
    EXPECT_EQ(back.Nome, QStringLiteral("Joãozi"));

    Sample shortName;
    shortName.Nome = QStringLiteral("  7");
    ASSERT_TRUE(f.write(1, shortName));
    EXPECT_EQ(data.bytes("sample.db_").mid(18, 6), QByteArray("  7   "));
    EXPECT_EQ(f.read<Sample>(1).Nome, QStringLiteral("  7"));  // leading blanks kept
}

TEST(RecordFile, OpensExistingFileInAnyCase)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("SocSave.dbf"), QByteArray("\x05\x00", 2));
    RecordFile f(QStringLiteral("socsave.DBF"), 2);
    EXPECT_EQ(f.path(), QStringLiteral("SocSave.dbf"));
    EXPECT_EQ(f.readRecord(1), QByteArray("\x05\x00", 2));
}

TEST(RecordFile, TaggedValuesRoundTrip)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("pos2996.db_"));
    const QString text124(124, u'ç');
    const TaggedValue values[] = {std::monostate{}, qint16(-2), qint32(100000), 1.25f, 3.5, text124};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(f.writeTagged(i + 1, values[i])) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.readTagged(i + 1), values[i]) << i;
    EXPECT_EQ(f.readRecord(2).left(4), QByteArray("\x02\x00\xFE\xFF", 4));
    EXPECT_EQ(f.readRecord(6).left(4), QByteArray("\x08\x00\x7C\x00", 4));
    // 125 characters would spill into the next record.
    EXPECT_FALSE(f.writeTagged(7, QString(125, u'x')));
    EXPECT_EQ(f.readTagged(9), TaggedValue(std::monostate{}));
}

TEST(RecordFile, ScanVisitsEveryWholeRecord)
{
    TempDataFolder data;
    const RecordFile f = milNumerados(data, QStringLiteral("big.db_"));
    EXPECT_EQ(f.recordCount(), 1000);
    qint64 seen = 0;
    f.scan(
        [&](qint64 n, QByteArrayView rec) {
            ++seen;
            EXPECT_EQ(rec.toByteArray().trimmed().toInt(), n);
            return true;
        },
        64);  // tiny blocks to cross block boundaries
    EXPECT_EQ(seen, 1000) << "the cut end \"end\" is no record";
    qint64 stoppedAt = 0;
    f.scan([&](qint64 n, QByteArrayView) { stoppedAt = n; return n < 5; });
    EXPECT_EQ(stoppedAt, 5);
}

TEST(RecordFile, ProximoRegistoFollowsTheWholeRecords)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("n.db_"), 10);
    EXPECT_EQ(f.ProximoRegisto(), 1);
    ASSERT_TRUE(f.writeBytes(3, QByteArray(10, 'x')));
    EXPECT_EQ(f.ProximoRegisto(), 4);
}

// A file appended to whose last record was cut short (a process ended or a
// disk full inside the write), whatever the length of the cut end: its number
// is told, counts, scans and block reads give the whole records only, and the
// next append writes its record where the cut one began, so the half record
// never becomes one.
TEST(RecordFile, APartialLastRecordIsToldAndTheNextAppendWritesOverIt)
{
    for (const int corte : {1, 5, 9}) {
        SCOPED_TRACE(corte);
        TempDataFolder data;
        data.writeBytes(QStringLiteral("razao.db_"), QByteArray("primeiro..segundo...") + QByteArray(corte, 'T'));
        RecordFile f(QStringLiteral("razao.db_"), 10);
        EXPECT_EQ(f.recordCount(), 2);
        EXPECT_EQ(f.registoCortado(), 3);
        QList<QByteArray> lidos;
        EXPECT_TRUE(f.scan([&](qint64, QByteArrayView r) {
            lidos << r.toByteArray();
            return true;
        }));
        EXPECT_EQ(lidos, (QList<QByteArray>{"primeiro..", "segundo..."}));
        char bloco[50];
        EXPECT_EQ(f.readRecords(1, 5, bloco), 2);

        const qint32 n = f.ProximoRegisto();
        EXPECT_EQ(n, 3);
        ASSERT_TRUE(f.writeBytes(n, QByteArray("terceiro..")));
        EXPECT_EQ(data.bytes(QStringLiteral("razao.db_")), "primeiro..segundo...terceiro..");
        EXPECT_EQ(f.recordCount(), 3);
        EXPECT_EQ(f.registoCortado(), 0);
    }
    // A file of 128-byte slots (opened without a record length) holds codes
    // shorter than their slot, written by number: its short last slot is one.
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socdscr.dbf"), QByteArray(2 * 128, ' ') + "Quota de Dezembro");
    const RecordFile codigos(QStringLiteral("socdscr.dbf"));
    EXPECT_EQ(codigos.recordCount(), 3);
    EXPECT_EQ(codigos.registoCortado(), 0) << "a file of slots has no cut record";
    qint64 vistos = 0;
    codigos.scan([&](qint64, QByteArrayView) { return ++vistos > 0; });
    EXPECT_EQ(vistos, 3);
}

TEST(RecordFile, ReadOnlyFileReadsButRefusesWrites)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    data.writeBytes(QStringLiteral("ro.db_"), "abc");
    QFile::setPermissions(data.file("ro.db_"), QFile::ReadOwner);
    RecordFile f(QStringLiteral("ro.db_"), 3);
    EXPECT_FALSE(f.isWritable());
    EXPECT_EQ(f.readRecord(1), QByteArray("abc"));
    EXPECT_FALSE(f.writeBytes(1, "xyz"));
}

TEST(RecordFile, AWriteCutShortByAFullDiskIsReported)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("cheio.db_"), 100);
    ASSERT_TRUE(f.writeBytes(1, QByteArray(100, 'a')));
    {
        FileSizeLimit full(150);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(f.writeBytes(2, QByteArray(100, 'b')));
        EXPECT_FALSE(f.writeTagged(3, 1.5));
    }
    EXPECT_EQ(f.readRecord(1), QByteArray(100, 'a'));  // what was there stays whole
}

// A file that is there but cannot be read stops whatever reads it, whichever
// way it is read, with the file and the reason as the user is told them; a
// caller that opts in by name gets today's zeros and the kept error instead.
TEST(RecordFile, AFileThatCannotBeOpenedOrReadIsNotAnEmptyFile)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("pasta.db_"));  // a folder where the file is expected: no account reads it
    data.writeBytes(QStringLiteral("bom.db_"), QByteArray(10, 'a') + QByteArray(10, 'b') + "c");
    struct Case {
        const char* name;
        int error;
        const char* told;  // what the user reads
    } cases[] = {
        {"pasta.db_", VbErrors::PathFileAccess, "\"pasta.db_\" é uma pasta, não um ficheiro."},
        {"nao/existe.db_", VbErrors::PathNotFound,
         "Não foi possível ler o ficheiro \"nao/existe.db_\": a pasta não existe."},
        {"bom.db_", 0, ""},
    };
    using Read = std::function<void(const RecordFile&)>;
    const std::pair<const char*, Read> reads[] = {
        {"a record", [](const RecordFile& f) { f.readRecord(1); }},
        {"some fields", [](const RecordFile& f) { f.readFields<&Sample::Numero>(1); }},
        {"a scan", [](const RecordFile& f) { f.scan([](qint64, QByteArrayView) { return true; }); }},
        {"the count", [](const RecordFile& f) { f.recordCount(); }},
        {"the next record", [](const RecordFile& f) { f.ProximoRegisto(); }},
    };
    for (const Case& c : cases) {
        for (const auto& [what, read] : reads) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(what)).toStdString());
            const RecordFile f(QString::fromLatin1(c.name), 10);
            if (!c.error) {
                EXPECT_NO_THROW(read(f));
                continue;
            }
            try {
                read(f);
                ADD_FAILURE() << "read as if empty";
            } catch (const RaisedFailure& e) {
                EXPECT_EQ(e.number, c.error);
                EXPECT_EQ(e.failure.text, QString::fromUtf8(c.told));
            }
        }
        SCOPED_TRACE(c.name);
        const RecordFile f = RecordFile::tolerant(QString::fromLatin1(c.name), 10);
        const QByteArray first = f.readRecord(1);
        EXPECT_EQ(f.readRecord(9), QByteArray(10, '\0'));  // past the end: zeros, no failure
        qint64 seen = 0;
        EXPECT_EQ(f.scan([&](qint64, QByteArrayView) { return ++seen > 0; }), c.error == 0);
        EXPECT_EQ(f.error(), c.error);
        EXPECT_EQ(f.failure().text, QString::fromUtf8(c.told));
        if (c.error) {
            EXPECT_EQ(first, QByteArray(10, '\0'));
            EXPECT_EQ(seen, 0);
            try {
                f.check();
                ADD_FAILURE() << "no error raised";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number, c.error);
                EXPECT_EQ(e.description, QString::fromUtf8(c.told));
            }
        } else {
            EXPECT_EQ(first, QByteArray(10, 'a'));
            EXPECT_EQ(seen, 2);  // the cut end "c" is no record
            EXPECT_NO_THROW(f.check());
        }
    }
}

// The data folder's convention: a missing file reads as empty, even where it
// cannot be made; only writing it fails.
TEST(RecordFile, AMissingFileReadsAsEmptyEvenWhereItCannotBeMade)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("fechada"));
    QFile::setPermissions(QStringLiteral("fechada"), QFile::ReadOwner | QFile::ExeOwner);
    for (const char* name : {"novo.db_", "fechada/novo.db_"}) {
        SCOPED_TRACE(name);
        RecordFile f(QString::fromLatin1(name), 10);
        EXPECT_EQ(f.recordCount(), 0);
        EXPECT_EQ(f.readRecord(1), QByteArray(10, '\0'));
        EXPECT_TRUE(f.scan([](qint64, QByteArrayView) { return true; }));
        EXPECT_NO_THROW(f.check());  // read whole: no failure to tell
        const bool podeSerFeito = QByteArray(name) == "novo.db_";
        EXPECT_EQ(f.writeBytes(1, "x"), podeSerFeito);
        if (!podeSerFeito) {
            EXPECT_EQ(f.failure().text, QStringLiteral("Não foi possível gravar o ficheiro \"fechada/novo.db_\": "
                                                       "permissão de acesso negada."));
        }
    }
}

// A file this account may not read (mode 000: on a shared folder, a file
// another workstation's account made) is there: never read as empty.
TEST(RecordFile, AFileThisAccountMayNotReadIsThereAndNeverEmpty)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socobs.db_"), QByteArray(20, 'a'));
    QFile::setPermissions(data.file("socobs.db_"), {});
    const RecordFile f(QStringLiteral("socobs.db_"), 10);
    try {
        f.recordCount();
        ADD_FAILURE() << "read as empty";
    } catch (const RaisedFailure& e) {
        EXPECT_EQ(e.failure.text,
                  QStringLiteral("Não foi possível ler o ficheiro \"socobs.db_\": permissão de acesso negada."));
    }
    QFile::setPermissions(data.file("socobs.db_"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(data.bytes(QStringLiteral("socobs.db_")), QByteArray(20, 'a'));
}

// A file that can be read but not written says so before a change begins,
// in the words of a failed save.
TEST(RecordFile, AFileOpenedForReadingOnlySaysSoBeforeAChange)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    data.writeBytes(QStringLiteral("ro.db_"), "abc");
    data.writeBytes(QStringLiteral("rw.db_"), "abc");
    QFile::setPermissions(data.file("ro.db_"), QFile::ReadOwner);
    EXPECT_NO_THROW(RecordFile(QStringLiteral("rw.db_"), 3).requireWritable());
    try {
        RecordFile(QStringLiteral("ro.db_"), 3).requireWritable();
        ADD_FAILURE() << "not told";
    } catch (const RaisedFailure& e) {
        EXPECT_EQ(e.failure.text,
                  QStringLiteral("Não foi possível gravar o ficheiro \"ro.db_\": permissão de acesso negada."));
    }
}

// A FIFO, or a link to a device, in a data file's place: there, unusable and
// told at once by every way the program looks at a file, never waited on and
// never read as a file's bytes (a writer holds the FIFO open with bytes in it,
// so that a reader that took it for a file gets those bytes, not a hang).
TEST(RecordFile, ANameThatIsNotARegularFileIsUnusableAndNeverWaitedOn)
{
    TempDataFolder data;
    ASSERT_EQ(::mkfifo("socobs.db_", 0644), 0);
    const int escritor = ::open("socobs.db_", O_RDWR | O_NONBLOCK);
    ASSERT_GE(escritor, 0);
    ASSERT_EQ(::write(escritor, "0123456789", 10), 10);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("Eventos.db_")));
    for (const QString& nome : {QStringLiteral("socobs.db_"), QStringLiteral("Eventos.db_")}) {
        SCOPED_TRACE(nome.toStdString());
        QElapsedTimer tempo;
        tempo.start();
        const QString dito = QStringLiteral("\"%1\" não é um ficheiro: é um canal, um dispositivo ou um socket.");
        EXPECT_EQ(FileAccess::of(nome).state, FileAccess::Existence::Unusable);
        EXPECT_EQ(FileAccess::entry(nome).state, FileAccess::Existence::Unusable);
        EXPECT_EQ(GerirFicheiros::Existencia(nome).failure(nome).text, dito.arg(nome));
        try {
            FileAccess::read(nome, nome, 1000);
            ADD_FAILURE() << "read as a file";
        } catch (const RaisedFailure& e) {
            EXPECT_EQ(e.failure.text, dito.arg(nome));
        }
        try {
            RecordFile(nome, 10).recordCount();
            ADD_FAILURE() << "opened as a record file";
        } catch (const RaisedFailure& e) {
            EXPECT_EQ(e.failure.text, dito.arg(nome));
        }
        RecordFile tolerante = RecordFile::tolerant(nome, 10);
        EXPECT_FALSE(tolerante.writeBytes(1, "x"));
        EXPECT_EQ(tolerante.failure().text, dito.arg(nome));
        EXPECT_TRUE(saveWholeFile(nome, "x"));
        EXPECT_LT(tempo.elapsed(), 1000);
    }
    char resto[16];
    EXPECT_EQ(::read(escritor, resto, sizeof resto), 10);  // nobody took the FIFO's bytes
    ::close(escritor);
    EXPECT_TRUE(QFileInfo(QStringLiteral("Eventos.db_")).isSymLink());
}

// Whatever the blocks, the range and where the visitor stops, a scan meets
// the same records in the same order as reads one at a time give them, and
// the visitor may read the same file meanwhile.
TEST(RecordFile, ARangeMeetsItsRecordsInOrderWhateverTheBlocksAndWhereItStops)
{
    TempDataFolder data;
    const RecordFile f = milNumerados(data, QStringLiteral("faixa.db_"));
    const struct {
        qint64 first, last;
    } faixas[] = {{1, 0}, {1, 1}, {7, 7}, {3, 33}, {0, 12}, {995, 1001}, {990, 5000}, {1001, 0}, {1002, 0}, {9, 8}};
    for (const qint64 block : {qint64(10), qint64(30), qint64(64), qint64(1000), qint64(1) << 20})
        for (const auto& faixa : faixas) {
            const qint64 first = std::max<qint64>(1, faixa.first);
            const qint64 last = faixa.last >= 1 ? std::min<qint64>(faixa.last, 1000) : 1000;
            const qint64 count = std::max<qint64>(0, last - first + 1);
            for (const qint64 stopAfter : {qint64(-1), qint64(1), count / 2, count - 1, count}) {
                SCOPED_TRACE(QStringLiteral("block %1, range %2-%3, stop after %4")
                                 .arg(block)
                                 .arg(faixa.first)
                                 .arg(faixa.last)
                                 .arg(stopAfter)
                                 .toStdString());
                qint64 seen = 0;
                const bool read = f.scanRange(
                    faixa.first, faixa.last,
                    [&](qint64 n, QByteArrayView rec) {
                        EXPECT_EQ(n, first + seen);
                        EXPECT_EQ(rec.toByteArray(), f.readRecord(n));
                        return ++seen != stopAfter;
                    },
                    block);
                EXPECT_TRUE(read);
                EXPECT_EQ(seen, stopAfter >= 1 ? std::min(stopAfter, count) : count);
            }
        }
    EXPECT_EQ(f.error(), 0);
}

#if defined(__GNUC__) && defined(__x86_64__)
namespace {
// Whether the upper halves of the wide vector registers are in use, as the
// processor tracks them; nullopt where it does not tell.
std::optional<bool> metadesAltasEmUso()
{
    unsigned a, b, c, d;
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & 4))
        return std::nullopt;
    unsigned lo, hi;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) != 0;
}
void usarMetadesAltas() { asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0"); }
}  // namespace

// Code under us may leave the upper halves of the wide registers in use,
// which slows every 128-bit instruction after it: a scan clears them before
// its visitor works on a block.
TEST(RecordFile, AScanClearsTheWideRegistersOtherCodeLeftInUse)
{
    usarMetadesAltas();
    const std::optional<bool> sujos = metadesAltasEmUso();
    if (!sujos || !*sujos)
        GTEST_SKIP() << "this processor does not tell whether they are in use";
    limparVectores();
    EXPECT_EQ(metadesAltasEmUso(), false);

    TempDataFolder data;
    data.writeBytes(QStringLiteral("v.db_"), QByteArray(300, 'x'));
    const RecordFile f(QStringLiteral("v.db_"), 10);
    int emUso = 0, vistos = 0;
    f.scan(
        [&](qint64, QByteArrayView) {
            emUso += metadesAltasEmUso().value_or(true);
            ++vistos;
            usarMetadesAltas();  // as a call the visitor makes might
            return true;
        },
        100);
    EXPECT_EQ(vistos, 30);
    EXPECT_EQ(emUso, 3 * 9);  // three blocks: each one's first record finds them clear, not the others
}
#endif

TEST(RecordFile, AScanThatCannotReadToTheEndSaysSo)
{
    TempDataFolder data;
    QByteArray content;
    for (int i = 1; i <= 100; ++i)
        content += QByteArray::number(i).leftJustified(10, ' ');
    data.writeBytes(QStringLiteral("longo.db_"), content);
    const RecordFile f = RecordFile::tolerant(QStringLiteral("longo.db_"), 10);
    qint64 last = 0;
    {
        const WriteFaults fault({.read = 3});  // the third block read fails, as a failing disk would
        EXPECT_FALSE(f.scan([&](qint64 n, QByteArrayView) { last = n; return true; }, 200));
    }
    EXPECT_EQ(last, 40);  // the two blocks read before it
    EXPECT_EQ(f.error(), VbErrors::DeviceIO);
    // Read the usual way, the scan stops the job there.
    const RecordFile g(QStringLiteral("longo.db_"), 10);
    last = 0;
    {
        const WriteFaults fault({.read = 3});
        EXPECT_THROW(g.scan(
                         [&](qint64 n, QByteArrayView) {
                             last = n;
                             return true;
                         },
                         200),
                     RaisedFailure);
    }
    EXPECT_EQ(last, 40);
    EXPECT_EQ(g.failure().text,
              QStringLiteral("Não foi possível ler o ficheiro \"longo.db_\": erro de leitura ou escrita no disco."));
}

TEST(RecordFile, NothingCrossesARecordsEnd)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("curto.db_"), 100);
    for (int n = 1; n <= 9; ++n)
        ASSERT_TRUE(f.writeBytes(n, QByteArray(100, char('0' + n))));
    const QByteArray before = data.bytes(QStringLiteral("curto.db_"));
    EXPECT_FALSE(f.write(1, Big{}));            // would overwrite records 2 to 8
    EXPECT_EQ(f.error(), VbErrors::BadRecordLength);
    EXPECT_FALSE(f.writeBytes(3, "abc", 98));   // two bytes over the end of record 3
    EXPECT_FALSE(f.writeRecords(2, QByteArray(150, 'x')));  // a record and a half
    EXPECT_EQ(data.bytes(QStringLiteral("curto.db_")), before);

    EXPECT_EQ(f.readBytes(2, 90, 20), QByteArray(20, '\0'));  // ten bytes of record 3 refused
    EXPECT_EQ(f.readBytes(2, 90, 10), QByteArray(10, '2'));
    EXPECT_EQ(f.read<Big>(1).Texto, QString());

    ASSERT_TRUE(f.writeRecords(10, QByteArray(200, 'z')));  // whole records, in one write
    EXPECT_EQ(f.readRecord(11), QByteArray(100, 'z'));
}

TEST(RecordFile, FindsAFileWhoseNameChangedCaseSinceTheFolderWasRead)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("SocSave.dbf"), "um");
    EXPECT_EQ(RecordFile(QStringLiteral("socsave.DBF"), 2).readRecord(1), QByteArray("um"));  // the folder is read
    // Another workstation renames one file and makes another after that.
    ASSERT_TRUE(QFile::rename(data.file(QStringLiteral("SocSave.dbf")), data.file(QStringLiteral("SOCSAVE.DBF"))));
    data.writeBytes(QStringLiteral("SocNotas.DB_"), "dois");
    EXPECT_EQ(RecordFile(QStringLiteral("socsave.DBF"), 2).readRecord(1), QByteArray("um"));
    EXPECT_EQ(RecordFile(QStringLiteral("socnotas.db_"), 4).readRecord(1), QByteArray("dois"));
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), 2);  // nothing made in their place
}
