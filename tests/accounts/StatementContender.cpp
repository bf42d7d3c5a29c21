// A workstation of the statement tests: `<folder> <n> <numReg>` annuls the
// movement with the clock pinned, killing itself just before record write n
// (0: never); after a whole annulment it prints the count of record writes.
#include "accounts/model/CorreccaoMovimento.h"
#include "core/files/RecordFile.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_writes = 0;
int g_killAt = 0;

void countWrite()
{
    if (++g_writes == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1]))
        return 2;
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
    g_killAt = args[2].toInt();
    WriteFaults::setRecordWriteHook(&countWrite);
    AnulacaoMovimento anular(args[3].toDouble(), 3);
    if (const Failure f = anular.run(true); f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text));
        return 3;
    }
    std::printf("%d\n", g_writes);
    return 0;
}
