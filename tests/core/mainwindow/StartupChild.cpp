// A stopped instance of the program, for the start-up tests:
//   install <folder> <n>  runs the first-run installation in that data folder,
//       killing itself just before its n-th rename of a finished file (0:
//       never); after a whole installation it prints the count of renames.
//   hold <spool>  holds the spool as a preview does, says "held" and waits
//       until its input closes.
// Exit codes: 2 wrong use, 3 the installation failed.
#include "core/print/SpoolInUse.h"
#include "core/startup/Arranque.h"
#include "platform/fs/WriteFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_renames = 0;
int g_killAt = 0;

void countRename()
{
    if (++g_renames == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"install") {
        QDir::setCurrent(args[2]);
        g_killAt = args[3].toInt();
        WriteFaults::setRenameHook(&countRename);
        const Arranque::Instalacao r = Arranque::InstalarPrimeiraExecucao();
        if (r.resultado != Arranque::Instalacao::Instalada) {
            std::fprintf(stderr, "%s\n", qPrintable(r.mensagem));
            return 3;
        }
        std::printf("%d\n", g_renames);
        return 0;
    }
    if (args.size() == 3 && args[1] == u"hold") {
        SpoolInUse spool;
        spool.hold(args[2]);
        std::printf("held\n");
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {}
        return 0;
    }
    return 2;
}
