// A workstation of the payment tests, in the given data folder:
//   kill <folder> <n> <codInt> <numReg>...  posts a payment of those documents
//       with the clock pinned, killing itself just before record write n
//       (0: never); after a whole posting it prints the count of record writes.
//   stop <folder> <n> <codInt> <numReg>...  the same, but stops itself (SIGSTOP)
//       just before record write n, holding the lock, after printing "half":
//       a posting half landed until the test lets it go on (SIGCONT).
//   post <folder> <codInt>...  says "ready" and waits for the file "go";
//       then posts two open documents at a time of each member in turn until
//       none is left; prints "ok <NumReg> <receipt> <documents>" per posting,
//       "refused" when another workstation had settled a document first. A
//       posting that finds the lock busy is tried again.
// Exit codes: 2 wrong use, 3 a posting failed for another reason, 4 no end.
#include "tests/accounts/PaymentRequest.h"

#include "core/files/RecordFile.h"
#include "core/server/Servidor.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_writes = 0;
int g_killAt = 0;
int g_signal = SIGKILL;

void countWrite()
{
    if (++g_writes != g_killAt)
        return;
    if (g_signal == SIGSTOP) {
        std::printf("half\n");
        std::fflush(stdout);
    }
    ::kill(::getpid(), g_signal);
}

int postAndDie(int killAt, double codInt, const std::vector<int>& documents)
{
    g_killAt = killAt;
    WriteFaults::setRecordWriteHook(&countWrite);
    PaymentPosting posting(pedidoDe(codInt, documents));
    if (const Failure f = posting.run(); f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text));
        return 3;
    }
    std::printf("%d\n", g_writes);
    return 0;
}

int postUntilSettled(const std::vector<double>& members)
{
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0; i < 30000 && !QFile::exists(QStringLiteral("go")); ++i)
        QThread::msleep(1);
    for (int attempt = 0; attempt < 100000; ++attempt) {
        bool left = false;
        for (double codInt : members) {
            const QList<QStringList> open = Recebimentos::DocumentosEmAberto(codInt);
            if (open.isEmpty())
                continue;
            left = true;
            std::vector<int> two;
            for (int i = 0; i < std::min<int>(2, int(open.size())); ++i)
                two.push_back(open[i][Recebimentos::DocNumReg].toInt());
            PaymentPosting posting(pedidoDe(codInt, open, two));
            Failure f;
            do
                f = posting.run();
            while (f.text == Servidor::TextoOcupado);
            if (!f)
                std::printf("ok %.0f %s %zu\n", posting.NumReg(), qPrintable(posting.NumRecibo()), two.size());
            else if (f.text.contains(QStringLiteral("já não está por liquidar")))
                std::printf("refused\n");
            else {
                std::fprintf(stderr, "%s\n", qPrintable(f.text));
                return 3;
            }
            std::fflush(stdout);
        }
        if (!left)
            return 0;
    }
    return 4;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QByteArray mode = argv[1];
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    // Every run posts at the same moment; a busy lock is not waited for.
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
    std::vector<double> numbers;
    const bool kill = mode == "kill" || mode == "stop";
    for (int i = kill ? 4 : 3; i < argc; ++i)
        numbers.push_back(QByteArray(argv[i]).toDouble());
    if (mode == "stop")
        g_signal = SIGSTOP;
    if (kill && argc >= 5)
        return postAndDie(QByteArray(argv[3]).toInt(), numbers[0],
                          std::vector<int>(numbers.begin() + 1, numbers.end()));
    if (mode == "post")
        return postUntilSettled(numbers);
    return 2;
}
