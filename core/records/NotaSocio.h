#pragma once
// One dated note about a member. Notes are never removed: deleting or annulling
// one sets Estado to 1 and leaves the rest of the record as it was.
#include <QString>

struct NotaSocio {
    static constexpr int length = 10028;
    static inline const QString fileName = QStringLiteral("socnotas.db_");
    static constexpr qint16 EstadoViva = 0;
    static constexpr qint16 EstadoAnulada = 1;
    static constexpr int LarguraTexto = 10000;

    double NumReg = 0;
    double CodInt = 0;
    QString DataNota;   // "dd-mm-yyyy"
    QString TextoNota;  // plain text, CR LF line breaks
    qint16 Estado = EstadoViva;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumReg);
        io.f64(CodInt);
        io.text(DataNota, 10);
        io.text(TextoNota, LarguraTexto);
        io.i16(Estado);
    }
    bool viva() const { return Estado == EstadoViva && NumReg > 0 && CodInt > 0; }
    bool operator==(const NotaSocio&) const = default;
};
