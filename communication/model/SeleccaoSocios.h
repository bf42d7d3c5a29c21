#pragma once
// A member selection file (".crv"): one line per member, the internal code as
// decimal digits between double quotation marks, ended by CR LF. Writers
// append to a file that exists; readers take every quoted item in order.
#include "platform/Failure.h"

#include <QList>
#include <QString>

namespace SeleccaoSocios {

struct Leitura {
    QList<double> codigos;
    int ignorados = 0;  // items that name no member record
    Failure falha;      // the file could not be read (the codes read before stay)
};

// Every quoted item that is a whole number from 1 to `registos` (the member
// file's record count); the others are skipped and counted.
Leitura Ler(const QString& caminho, qint64 registos);

// Appends one line per code (texts as the list holds them).
Failure Acrescentar(const QString& caminho, const QStringList& codigos);

}  // namespace SeleccaoSocios
