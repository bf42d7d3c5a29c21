#pragma once
// A member category, record 1 to 30 of "soctipo.dbf" (128-byte slots).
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
        io.skip(length - 45);
    }
    bool operator==(const CategoriaSocio&) const = default;
};
