// Downloads from a loopback server: pieces of 1024 bytes, the announced
// length, and no file at all unless a 2xx body arrived whole.
#include "platform/net/HttpTransfer.h"
#include "tests/platform/LoopbackHttp.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Letters a to z in turn. As 26 does not divide 1024, neighbouring pieces differ: byte 1024 is 'k'
// (1024 % 26 = 10), not 'a', so a piece lost, repeated or swapped shows up when the bodies are
// compared.
QByteArray bytes(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

}  // namespace

TEST(HttpTransfer, OnlyAWholeAnswerOf2xxLeavesAFile)
{
    using Send = LoopbackHttp::Send;
    LoopbackHttp server;
    // Two full pieces of 1024 and one byte more, so the last read is a short one.
    const QByteArray body = bytes(2049);
    struct Case {
        const char* name;
        LoopbackHttp::Answer answer;
        bool ok;
        // An answer without a length is told as 0, the same as an empty body. The -1 set in the
        // loop would mean that the callback was never called.
        qint64 announced;            // as the window is told
        // A refused status still has its body read: the 404 page gives one piece of 15 bytes. The
        // cut answer sends 2049 / 2 = 1024 bytes, hence one full piece.
        QList<qint64> pieces;        // the sizes read
    } cases[] = {
        {"with length", {200, body, Send::WithLength}, true, 2049, {1024, 1024, 1}},
        {"without length", {200, body, Send::WithoutLength}, true, 0, {1024, 1024, 1}},
        {"partial content", {206, body, Send::WithLength}, true, 2049, {1024, 1024, 1}},
        {"empty", {200, {}, Send::WithLength}, true, 0, {}},
        {"not found", {404, "<html>no</html>", Send::WithLength}, false, 15, {15}},
        {"server error", {500, body, Send::WithLength}, false, 2049, {1024, 1024, 1}},
        {"cut off", {200, body, Send::Cut}, false, 2049, {1024}},  // half the body, then the connection closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, so that a file left by one cannot satisfy or spoil the
        // checks of the next.
        TempDataFolder folder;
        QTemporaryDir work;
        const QString path = QStringLiteral("/f/") + QString::fromLatin1(c.name).replace(' ', '_');
        server.answer(path, c.answer);
        qint64 announced = -1, last = 0;
        QList<qint64> pieces;
        const HttpTransfer::Result r = HttpTransfer::Download(server.url(path), folder.file("ajuda.zip"),
                                                              HttpTransfer::MaxHelpArchive, work.path(),
                                                              {[&](qint64 n) { announced = n; },
                                                               [&](qint64 received) {
                                                                   // The callback is given the running total, so a
                                                                   // piece is the difference from the last one: totals
                                                                   // of 1024, 2048 and 2049 give 1024, 1024 and 1.
                                                                   pieces << received - last;
                                                                   last = received;
                                                                   // True lets the download go on; the next test
                                                                   // returns false to stop it.
                                                                   return true;
                                                               }});
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        EXPECT_EQ(r.error.isEmpty(), c.ok);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(QFile::exists(folder.file("ajuda.zip")), c.ok);
        if (c.ok) {
            EXPECT_EQ(folder.bytes("ajuda.zip"), c.answer.body);
        }
        // Hidden files are counted too, so a temporary file left beside the destination would also
        // fail here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.ok ? 1 : 0);  // no leftovers
        EXPECT_TRUE(QDir(work.path()).isEmpty());
    }
    // The first request asks for a range from byte 0, to which a server may answer 206 with the
    // whole body. That is why the partial content case must succeed.
    EXPECT_EQ(server.rangeHeaders().value(0), QByteArray("bytes=0-"));
}

TEST(HttpTransfer, AFailedDownloadLeavesTheOldFileAndSaysWhy)
{
    LoopbackHttp server;
    TempDataFolder folder;
    // Here the work folder is the destination folder itself, unlike in the test above.
    const QString work = folder.path();
    const qint64 max = HttpTransfer::MaxHelpArchive;
    // This content must outlive the failures that follow, whatever the stage they fail at: the
    // status, the connection or the middle of the body.
    folder.writeBytes("ajuda.zip", "antigo");
    const HttpTransfer::Result notFound =
        HttpTransfer::Download(server.url("/nada.zip"), folder.file("ajuda.zip"), max, work);
    EXPECT_EQ(notFound.status, 404);
    // "X" is the reason phrase that LoopbackHttp sends with each status.
    EXPECT_EQ(notFound.error, QStringLiteral("O servidor respondeu 404 X."));
    const HttpTransfer::Result refused =
        HttpTransfer::Download(LoopbackHttp::refused("/ajuda.zip"), folder.file("ajuda.zip"), max, work);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("Não foi possível ligar ao servidor 127.0.0.1"))) <<
        refused.error.toStdString();
    server.answer("/grande.zip", {200, bytes(5000)});
    // The first callback is left empty: the announced length need not be listened to. With pieces
    // of 1024 the second one returns true at 1024 and false at 2048, well before the 5000 bytes
    // are in.
    const HttpTransfer::Result stopped = HttpTransfer::Download(server.url("/grande.zip"), folder.file("ajuda.zip"),
                                                                max, work, {{}, [](qint64 n) { return n < 2048; }});
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(folder.bytes("ajuda.zip"), QByteArray("antigo"));
    EXPECT_FALSE(HttpTransfer::Download(QUrl("sem esquema"), folder.file("ajuda.zip"), max, work).ok);
}

TEST(HttpTransfer, ASiteAnswersWithAnyStatus)
{
    LoopbackHttp server;
    server.answer("/", {200, "<html>inicio</html>"});
    EXPECT_TRUE(HttpTransfer::Answers(server.url("/")));
    // No answer was set for this path, so the server gives its 404, which still proves that a site
    // is there.
    EXPECT_TRUE(HttpTransfer::Answers(server.url("/nao-existe")));
    EXPECT_FALSE(HttpTransfer::Answers(LoopbackHttp::refused("/")));
    EXPECT_FALSE(HttpTransfer::Answers(QUrl()));
    // The question is put with HEAD, so no page body travels just to learn that the site answers.
    EXPECT_EQ(server.requests().value(0), QStringLiteral("HEAD /"));
}

TEST(HttpTransfer, AFileOverItsLimitLeavesNothingAndSaysSo)
{
    using Send = LoopbackHttp::Send;
    LoopbackHttp server;
    const qint64 limit = 4096;
    struct Case {
        const char* name;
        LoopbackHttp::Answer answer;
        bool ok;
        // Zero: the announced 4097 bytes are enough to refuse, before any of the body is taken in.
        // Without a length the excess shows only while reading, and no more than the limit may be
        // counted.
        qint64 mostReceived;  // what was taken in at most
    } cases[] = {
        {"announced over", {200, bytes(limit + 1), Send::WithLength}, false, 0},
        {"unannounced over", {200, bytes(3 * int(limit)), Send::WithoutLength}, false, limit},
        {"at the limit", {200, bytes(limit), Send::WithLength}, true, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        QTemporaryDir work;
        folder.writeBytes("ajuda.zip", "antigo");
        const QString path = QStringLiteral("/l/") + QString::fromLatin1(c.name).replace(' ', '_');
        server.answer(path, c.answer);
        const HttpTransfer::Result r =
            HttpTransfer::Download(server.url(path), folder.file("ajuda.zip"), limit, work.path());
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.tooLarge, !c.ok);
        // A limit of 4096 bytes is told as 1 MB: the figure in the text is in whole megabytes and
        // does not fall to 0 for a small limit.
        EXPECT_EQ(r.error, c.ok ? QString()
                                : QStringLiteral("O ficheiro a transferir excede o tamanho máximo permitido (1 MB). "
                                                 "Nada foi gravado."));
        EXPECT_LE(r.received, c.mostReceived);
        EXPECT_EQ(folder.bytes("ajuda.zip"), c.ok ? c.answer.body : QByteArray("antigo"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ajuda.zip"});
        EXPECT_TRUE(QDir(work.path()).isEmpty()) << "no partial body left";
    }
}
