#pragma once
// Up to ten family members of a member, at the member's record number, and the
// older, shorter layout that a family file may still be in: the one place
// that tells them apart, and the one way into the file (FicheiroFamilias).
#include "core/files/RecordFields.h"
#include "core/files/Snapshot.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <vector>

class RecordFile;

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
// name, a relationship or its unused area. What the conversion decides by: a
// file with a damaged record is of no layout here.
Layout LayoutDoFicheiro(QByteArrayView file);

// The same judgement with damage set aside, for the readers and writers of a
// file the disk or a copy damaged: where neither layout holds every record as
// sound, a layout whose unsound records are only those one block of zeros
// spoils (two at most, with nothing but never-written records between), or
// the record the file ends inside, is still told by the same evidence.
// `danificado`: the layout was told only so. A file cut inside its last
// record whose whole records cannot tell its layout is taken for the current
// one, as it always was (`presumido`): read so, but written by nobody.
struct Formato {
    Layout layout = Layout::Indeterminado;
    bool danificado = false;
    bool presumido = false;
};
Formato FormatoDoFicheiro(QByteArrayView file);

// "socfam.dbf" as every reader and writer of the family file opens it, so that
// none reads or writes it in a layout it is not in. Its layout is judged first
// (FormatoDoFicheiro, the conversion's own evidence): a file still in the
// older layout is read as that layout, and nothing is written to it until it
// is converted; a file whose layout cannot be told is neither shown nor
// written. A missing or empty file is in the current layout: the first save
// makes it so. The conversion stays possible whatever was tried before it.
class FicheiroFamilias {
public:
    // The file as it is now, judged in one pass over its bytes; never created.
    // Raises when it is there but cannot be read.
    static FicheiroFamilias Abrir();
    // The record the file ends inside (0: none), in the layout it is in; a
    // file whose layout cannot be told is cut only where neither layout ends a
    // record. Its bytes are judged only when its length is no whole number of
    // current records.
    static qint64 RegistoCortado();

    bool existe() const { return m_existe; }
    Layout layout() const { return m_formato.layout; }
    // The length of its records: 650 in the older layout, else 2600.
    int comprimento() const;
    // The fields of a record of its layout, for the judgement of a damaged one.
    const std::vector<FieldPlace>& campos() const;
    // Why a reader can show nothing of it: a layout that cannot be told.
    // Empty otherwise.
    Failure ilegivel(const QString& consequencia) const;
    // Why nothing may be written to it (`oQue`: "o agregado familiar"): the
    // older layout, to be converted first (the family window's F12, «CORRIGIR
    // BASE»), or a layout that cannot be told or was only presumed. Empty for
    // the current layout.
    Failure recusaEscrita(const QString& oQue) const;
    // Its records, opened with their length (never creating the file: call
    // only when it exists).
    RecordFile registos() const;
    // Record n as it is now, in its layout (zeros when the file is missing).
    RecordSnapshot instantaneo(qint64 n) const;
    // A record's bytes in its layout as the current record: the older one's
    // names, dates and relationships as they are stored.
    AgregadoFamiliar registo(QByteArrayView bytes) const;
    // Writes `r` as record n, refused as recusaEscrita says; a damaged or cut
    // record is not written over (RegistosSocio::GravarRegisto).
    [[nodiscard]] Failure gravar(qint64 n, const AgregadoFamiliar& r, const QString& oQue) const;

private:
    bool m_existe = false;
    qint64 m_tamanho = 0;
    Formato m_formato{Layout::Actual, false, false};
};

// Converts a "socfam.dbf" in the 650-byte layout: every record is copied into
// "socfam_new.dbf" (made afresh) in the 2600-byte layout, texts padded with
// spaces, and the same bytes then replace "socfam.dbf" whole. A file in the
// current layout, or one whose layout cannot be told, is left alone, so a
// converted file is never converted twice.
Resultado ConverterLayoutAntigo();

}  // namespace AgregadosFamiliares
