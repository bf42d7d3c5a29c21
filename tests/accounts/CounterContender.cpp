// One workstation of the counter test: takes numbers from a counter of the
// given data folder over and over and prints each one on a line. Exit code 3
// means a number could not be taken.
#include "accounts/model/ContasCorrentes.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 1;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const int rounds = QByteArray(argv[2]).toInt();
    const QByteArray counter = argv[3];
    for (int i = 0; i < rounds; ++i) {
        if (counter == "recibos") {
            const auto n = ContasCorrentes::EmitirNumeroRecibo(2026);
            if (!n)
                return 3;
            std::printf("%s\n", qPrintable(*n));
        } else {
            const auto n = ContasCorrentes::TomarNumero(QString::fromLatin1(counter));
            if (!n)
                return 3;
            std::printf("%.0f\n", *n);
        }
    }
    return 0;
}
