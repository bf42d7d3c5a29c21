#pragma once
// An operator of "SocFun.db_", at record CodOperador. The name is stored
// scrambled with the operator-name shift.
#include <QString>

struct FichaOperador {
    static constexpr int length = 88;
    static inline const QString fileName = QStringLiteral("socfun.db_");

    qint16 CodOperador = 0;
    QString NomeOperador;  // scrambled: see EncriptarTxt
    QString Reservado1;
    qint16 Reservado2 = 0;
    float Activo = 0;  // 1: offered in the operator ranges

    template <class IO> void fields(IO& io)
    {
        io.i16(CodOperador);
        io.text(NomeOperador, 50);
        io.text(Reservado1, 30);
        io.i16(Reservado2);
        io.f32(Activo);
    }
    bool operator==(const FichaOperador&) const = default;
};
