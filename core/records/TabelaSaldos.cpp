#include "core/records/TabelaSaldos.h"

#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTabelaSaldos, "ledora.codes")

qint64 EntradasPorSocio()
{
    return std::max<qint64>(0, RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount()) + 1;
}

void RegistarCodigosIgnorados(const QString& ficheiro, qint64 ignorados)
{
    if (ignorados > 0)
        qCWarning(lcTabelaSaldos).noquote()
            << ficheiro << ":" << ignorados << "records skipped: member code 0, negative, not whole or beyond"
            << FichaSocio::fileName;
}
