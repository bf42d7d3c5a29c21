// A workstation of the lock tests, in the given data folder:
//   contend <folder> <rounds>  takes and frees the lock over and over; while
//                              holding it, it claims a marker file that must not
//                              exist. Exit code 2 means two holders overlapped.
//   hold <folder>              takes the lock, says "held" and keeps it until
//                              it is killed (or two minutes have passed, so
//                              that no test leaves it behind).
#include "core/server/Servidor.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

int contend(int rounds)
{
    int held = 0;
    for (int i = 0; i < rounds; ++i) {
        if (!Servidor::ReservarServidor())
            continue;
        QFile marker(QStringLiteral("holder"));
        if (!marker.open(QIODevice::NewOnly))
            return 2;
        ++held;
        QThread::usleep(200);
        marker.close();
        marker.remove();
        Servidor::LibertarServidor();
    }
    std::printf("%d\n", held);
    return 0;
}

int hold()
{
    if (!Servidor::ReservarServidor())
        return 3;
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(120);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    const QByteArray mode = argv[1];
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    // Waits for a busy lock pass at once: a contender that finds it held gives up.
    Clock::pin(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    if (mode == "contend" && argc >= 4)
        return contend(QByteArray(argv[3]).toInt());
    if (mode == "hold")
        return hold();
    return 1;
}
