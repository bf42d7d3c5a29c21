#pragma once
// A collector or collection place, at record CodCobrador. Collector 0, the
// association's office, is not stored.
#include <QString>

struct Cobrador {
    static constexpr int length = 343;
    static inline const QString fileName = QStringLiteral("soccobra.db_");
    static constexpr float EstadoActivo = 0;
    static constexpr float EstadoApagado = 2;

    double CodCobrador = 0;  // 0 or less: an empty slot
    QString Nome;
    QString Morada;
    QString Morada2;
    QString Localidade;
    QString Telefone;
    QString Fax;
    QString Telemovel;
    QString Email;
    double Reservado1 = 0;
    double Reservado2 = 0;
    float Estado = EstadoActivo;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodCobrador);
        io.text(Nome, 70);
        io.text(Morada, 50);
        io.text(Morada2, 50);
        io.text(Localidade, 50);
        io.text(Telefone, 15);
        io.text(Fax, 15);
        io.text(Telemovel, 15);
        io.text(Email, 50);
        io.f64(Reservado1);
        io.f64(Reservado2);
        io.f32(Estado);
    }
    // Offered in the collector lists.
    bool listado() const { return CodCobrador > 0 && Estado == EstadoActivo; }
    bool operator==(const Cobrador&) const = default;
};

namespace Cobradores {
inline const QString Secretaria = QStringLiteral("00 - Secretaria");
// The entry of a collector: the code in (at least) two digits, " - " and the
// trimmed name; "00 - Secretaria" for code 0 or less. A code is looked up by
// record number whatever its Estado.
QString EntradaCobrador(double codCobrador);
}  // namespace Cobradores
