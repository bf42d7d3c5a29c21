// One run of the updater's installation for the kill test: with a step
// number n above 0 the process kills itself, with no clean-up of any kind,
// just before its n-th change on the disk. Exit 0 when the program was
// installed, 2 when the installation failed, 3 when there was no archive.
#include "updater/model/UpdateInstaller.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 1;
    const int killAt = QByteArray(argv[3]).toInt();
    int steps = 0;
    UpdateInstaller::Hooks hooks;
    hooks.fileStep = [&] {
        if (++steps == killAt)
            std::raise(SIGKILL);
    };
    const UpdateInstaller::Outcome o = UpdateInstaller::install(
        QString::fromLocal8Bit(argv[1]), UpdateInstaller::Roots::ofHome(QString::fromLocal8Bit(argv[2])), hooks);
    std::printf("%s\n", qPrintable(o.text));
    return o.kind == UpdateInstaller::Outcome::Installed ? 0 : o.kind == UpdateInstaller::Outcome::Failed ? 2 : 3;
}
