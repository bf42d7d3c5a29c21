#pragma once
// A member's cancellation, "SocNulos.db_", at the member's CodInt: the reason
// and the date. A record beyond the end reads as blanks (no date).
#include "core/files/RecordFile.h"

#include <QString>

struct AnulacaoSocio {
    static constexpr int length = 20;
    static inline const QString fileName = QStringLiteral("SocNulos.db_");

    double Reservado = 0;
    qint16 CodCriterio = 0;
    QString DataAnulacao;  // "dd-mm-yyyy"

    template <class IO> void fields(IO& io)
    {
        io.f64(Reservado);
        io.i16(CodCriterio);
        io.text(DataAnulacao, 10);
    }
    bool operator==(const AnulacaoSocio&) const = default;
};
