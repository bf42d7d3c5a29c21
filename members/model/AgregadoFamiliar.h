#pragma once
// Up to ten family members of a member, at the member's record number, and the
// older, shorter layout that a family file may still be in.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

struct AgregadoFamiliar {
    static constexpr int length = 2600;
    static inline const QString fileName = QStringLiteral("socfam.dbf");
    static constexpr int Familiares = 10;
    static constexpr int LarguraNome = 100, LarguraParentesco = 50;

    std::array<QString, Familiares> NomeFamiliar;      // NomeFamiliar[0] is NomeFamiliar1
    std::array<QString, Familiares> DataNascFamiliar;  // "dd-mm-yyyy"
    std::array<QString, Familiares> Parentesco;
    // Reservado1 .. Reservado10, never read: zero bytes from the family window,
    // spaces from the conversion.
    QByteArray Reservado = QByteArray(1000, '\0');

    template <class IO> void fields(IO& io)
    {
        for (QString& t : NomeFamiliar)
            io.text(t, LarguraNome);
        for (QString& t : DataNascFamiliar)
            io.text(t, 10);
        for (QString& t : Parentesco)
            io.text(t, LarguraParentesco);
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

enum class Conversao {
    Convertido,           // "socfam.dbf" is now in the current layout
    NadaAConverter,       // no family file, or one already in the current layout
    FormatoDesconhecido,  // the layout cannot be told: nothing was converted
    Falhou,               // a read or write failed: "socfam.dbf" is as it was
};
struct Resultado {
    Conversao estado;
    QString mensagem;  // what to tell the user ("Finalizado" after a conversion)
};

enum class Layout { Antigo, Actual, Indeterminado };

// Which layout a family file's bytes are in, told by what only one layout can
// hold: zero bytes (a never-written record is all zeros; the current layout's
// unused last 1000 bytes are zeros or spaces and nothing else, while the old
// layout has no unused bytes) and birth dates where the other layout keeps a
// name, a relationship or its unused area.
Layout LayoutDoFicheiro(QByteArrayView file);

// Converts a "socfam.dbf" in the 650-byte layout: every record is copied into
// "socfam_new.dbf" (made afresh) in the 2600-byte layout, texts padded with
// spaces, and the same bytes then replace "socfam.dbf" whole. A file in the
// current layout, or one whose layout cannot be told, is left alone, so a
// converted file is never converted twice.
Resultado ConverterLayoutAntigo();

}  // namespace AgregadosFamiliares
