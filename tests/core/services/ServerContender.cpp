// One workstation of the contention test: takes and frees the lock over and
// over in the given data folder; while holding it, it claims a marker file that
// must not exist. Exit code 2 means two holders overlapped.
#include "core/server/Servidor.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const int rounds = QByteArray(argv[2]).toInt();
    Clock::pin(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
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
