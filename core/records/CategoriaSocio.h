#pragma once
// A member category, record 1 to 30 of "soctipo.dbf" (128-byte slots of which
// a category owns the first 45 bytes; a write leaves the rest as it was).
#include "core/files/RecordFile.h"

#include <QString>

struct CategoriaSocio {
    static constexpr int length = RecordFile::DefaultLength;
    static inline const QString fileName = QStringLiteral("soctipo.dbf");
    static constexpr int Maximo = 30;

    qint16 Reservado = 0;
    QString Designacao;
    double QuotaAnual = 0;

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado);
        io.text(Designacao, 35);
        io.f64(QuotaAnual);
    }
    bool operator==(const CategoriaSocio&) const = default;
};
