// The member file rewrite of the kill test, in a process of its own:
//   tests_renumber_child <folder> [etapa | copia]
// moves every member's number up by one in the member file of <folder>,
// printing "etapa n" at each step of the rewrite (ReescritaSocios::Etapa) and
// "feito" at the end. Given a step, it stops there after printing it and waits
// to be killed (two minutes at most, so that no test leaves it behind); given
// "copia", it stops so when the backup copy is written whole and about to take
// its name.
#include "members/model/RenumeracaoSocios.h"
#include "platform/fs/WriteFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 1;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const int parar = argc >= 3 ? QByteArray(argv[2]).toInt() : -1;
    if (argc >= 3 && QByteArray(argv[2]) == "copia")
        WriteFaults::setRenameHook([] {
            std::printf("copia\n");
            std::fflush(stdout);
            QThread::sleep(120);
        });
    ReescritaSocios::setGancho([parar](ReescritaSocios::Etapa e) {
        std::printf("etapa %d\n", int(e));
        std::fflush(stdout);
        if (int(e) == parar)
            QThread::sleep(120);
    });
    RenumeracaoSocios::PorValor alteracao(QStringLiteral("1"), QStringLiteral("1000000000"), QStringLiteral("-1"));
    const ResultadoReescrita r = ReescritaSocios(alteracao).executar();
    std::printf("%s\n", r.falha ? qPrintable(r.falha.text) : "feito");
    return r.falha ? 2 : 0;
}
