// A note appended by a process that the file-size signal kills half way:
//   tests_note_child <folder> <bytes>
// lets no file of <folder> grow past <bytes> (the signal left at its default,
// which ends the process) and appends a note for member 1, so the write is cut
// inside the record and the process dies before it can cut the file back.
#include "members/model/NotasSocios.h"
#include "tests/support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const FileSizeLimit limite(rlim_t(QByteArray(argv[2]).toLongLong()));
    std::signal(SIGXFSZ, SIG_DFL);
    const Failure f = NotasSocios::Gravar(0, 1, QStringLiteral("15-12-2026"), QString(9000, u'z'));
    std::printf("%s\n", f ? qPrintable(f.text) : "gravada");
    return 3;  // the signal should have ended it before
}
