#pragma once
// Up to ten family members of a member, at the member's record number, and the
// older, shorter layout that a family file may still be in.
#include <QByteArray>
#include <QString>
#include <array>

struct AgregadoFamiliar {
    static constexpr int length = 2600;
    static inline const QString fileName = QStringLiteral("socfam.dbf");
    static constexpr int Familiares = 10;

    std::array<QString, Familiares> NomeFamiliar;      // NomeFamiliar[0] is NomeFamiliar1
    std::array<QString, Familiares> DataNascFamiliar;  // "dd-mm-yyyy"
    std::array<QString, Familiares> Parentesco;
    // Reservado1 .. Reservado10, never read: zero bytes from the family window,
    // spaces from the conversion.
    QByteArray Reservado = QByteArray(1000, '\0');

    template <class IO> void fields(IO& io)
    {
        for (QString& t : NomeFamiliar)
            io.text(t, 100);
        for (QString& t : DataNascFamiliar)
            io.text(t, 10);
        for (QString& t : Parentesco)
            io.text(t, 50);
        io.bytes(Reservado, 1000);
    }
    bool operator==(const AgregadoFamiliar&) const = default;
};

struct AgregadoFamiliarAntigo {
    static constexpr int length = 650;

    std::array<QString, AgregadoFamiliar::Familiares> NomeFamiliar;
    std::array<QString, AgregadoFamiliar::Familiares> DataNascFamiliar;
    std::array<QString, AgregadoFamiliar::Familiares> Parentesco;

    template <class IO> void fields(IO& io)
    {
        for (QString& t : NomeFamiliar)
            io.text(t, 40);
        for (QString& t : DataNascFamiliar)
            io.text(t, 10);
        for (QString& t : Parentesco)
            io.text(t, 15);
    }
    bool operator==(const AgregadoFamiliarAntigo&) const = default;
};

namespace AgregadosFamiliares {

inline const QString ficheiroNovo = QStringLiteral("socfam_new.dbf");

enum class Conversao { Convertido, NadaAConverter, Falhou };

// Converts a "socfam.dbf" still in the 650-byte layout: every record is copied
// into "socfam_new.dbf" (made afresh) in the 2600-byte layout, texts padded with
// spaces, and that file then replaces "socfam.dbf" in one rename, so a failure
// leaves the old file whole. A file that is not plainly in the old layout (its
// length is no whole number of old records, or it reads as well in the new
// layout) is left alone, so a converted file is never converted twice.
Conversao ConverterLayoutAntigo();

}  // namespace AgregadosFamiliares
