#pragma once
// A member's bank data and direct-debit state, at the member's record number in
// "socbnk.dbf", and the older layout without the situation code that a bank file
// may still be in. The NIB is not one field: it is the bank code, branch,
// account and check digits joined. A blank account number means the member
// has given no direct-debit authorisation.
#include "core/files/Snapshot.h"
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

class RecordFile;

struct FichaBancaria {
    static constexpr int length = 317;
    static inline const QString fileName = QStringLiteral("socbnk.dbf");

    qint16 CodInt = 0;  // the record number when it fits; nothing reads it
    QString NomeBanco;
    QString MoradaBanco;
    QString LocalidadeBanco;
    QString Agencia;
    QString NomeTitular;
    QString MoradaTitular;
    QString LocalidadeTitular;
    QString CodBanco;         // NIB digits 1-4
    QString CodBalcao;        // NIB digits 5-8
    QString NumConta;         // NIB digits 9-19
    QString DigitosControlo;  // NIB digits 20-21
    float SituacaoUltMov = 0;  // the bank's return code of the last debit; 0 collected

    template <class IO> void fields(IO& io)
    {
        camposAntigos(io);
        io.f32(SituacaoUltMov);
    }
    // The fields of the older 313-byte layout, which end before SituacaoUltMov.
    template <class IO> void camposAntigos(IO& io)
    {
        io.i16(CodInt);
        io.text(NomeBanco, 60);
        io.text(MoradaBanco, 50);
        io.text(LocalidadeBanco, 40);
        io.text(Agencia, 30);
        io.text(NomeTitular, 40);
        io.text(MoradaTitular, 40);
        io.text(LocalidadeTitular, 30);
        io.text(CodBanco, 4);
        io.text(CodBalcao, 4);
        io.text(NumConta, 11);
        io.text(DigitosControlo, 2);
    }

    // The four NIB parts, each without trailing blanks, joined.
    QString NIB() const;
    bool temAutorizacao() const { return !NumConta.trimmed().isEmpty(); }
    bool operator==(const FichaBancaria&) const = default;
};

struct FichaBancariaAntiga {
    static constexpr int length = 313;

    FichaBancaria ficha;  // every field but SituacaoUltMov, at the same offsets

    template <class IO> void fields(IO& io) { ficha.camposAntigos(io); }
    bool operator==(const FichaBancariaAntiga&) const = default;
};

namespace FichasBancarias {

inline const QString ficheiroNovo = QStringLiteral("socbnk_new.dbf");
inline const QString Finalizado = QStringLiteral("Finalizado!");

enum class Layout { Antigo, Actual, Indeterminado };

// Which layout the bytes of a bank records' file are in. Its length tells
// when only one of the two record lengths divides it. Otherwise its records
// do: each layout's records read as texts with no zero byte among them (the
// program pads texts with spaces) and, in the current layout, a situation code
// that is a whole number from 0 to 99, or as never written (all zeros). A
// length both divide: the layout whose records are all so (or, where neither
// is, all but for one block of zeros), and when both or neither are, it cannot
// be told. A file cut inside its last record: the
// current layout, as it always was taken, unless only the older layout's
// records are so, but for one block of zeros.
Layout LayoutDoFicheiro(QByteArrayView file);

// "socbnk.dbf" as every reader and writer of the bank records opens it, so
// that none reads or writes it in a layout it is not in. A file still in the
// older 313-byte layout is read as that layout (its fields lie where the
// current record has them; it has no situation code, which reads 0, as the
// conversion sets it), and nothing is written to it until it is converted; a
// file whose layout cannot be told is read as the current layout, as it always
// was, and written by nobody. A missing or empty file is in the current
// layout: the first save makes it so.
class FicheiroBancario {
public:
    // The file as it is now; never created. Raises when it is there but cannot be read.
    static FicheiroBancario Abrir();

    bool existe() const { return m_existe; }
    Layout layout() const { return m_layout; }
    // The length of its records: 313 in the older layout, else 317.
    int comprimento() const;
    // The record the file ends inside, in its layout (0: none).
    qint64 registoCortado() const;
    // Its records, opened with their length (call only when it exists). The
    // fields before FichaBancaria.SituacaoUltMov lie at their own offsets in
    // either layout.
    RecordFile registos() const;
    // Record n as the current record (blanks, situation 0 beyond the end or
    // for a missing file); from `registos` (what registos() opened) when a
    // caller reads many.
    FichaBancaria ler(qint64 n) const;
    FichaBancaria ler(const RecordFile& registos, qint64 n) const;
    // Record n as it is now, in its layout (zeros when the file is missing).
    RecordSnapshot instantaneo(qint64 n) const;
    // Why nothing may be written to it: the older layout, to be converted
    // first (the member bank data window's F12, «Actualizar Base»), or a layout
    // that cannot be told. Empty for the current layout.
    Failure recusaEscrita() const;

private:
    bool m_existe = false;
    qint64 m_tamanho = 0;
    Layout m_layout = Layout::Actual;
    std::shared_ptr<const RecordFile> m_registos;  // opened with the records' length, when the file exists
};

// The member's record; blanks and situation 0 when it was never written. A
// file in the older layout is read as that layout (FicheiroBancario).
FichaBancaria Ler(double codInt);

// Writes the whole record at `codInt`; FichaBancaria.CodInt gets the code when it
// fits its 16 bits and 0 otherwise, so bank data saves for any member. Nothing
// is written to a file not in the current layout (FicheiroBancario::recusaEscrita).
[[nodiscard]] bool Gravar(double codInt, FichaBancaria ficha);

// Copies every record of "socbnk.dbf", read in the 313-byte layout, into
// "socbnk_new.dbf" in the 317-byte layout with situation 0, under the same
// record numbers. "socbnk.dbf" stays as it is. The new file is saved whole
// beside and renamed, so it is either complete or as it was. Returns the text
// to show: Finalizado, or why the file could not be written.
QString ConverterLayoutAntigo();

// Every bank name the members' records hold (trailing blanks dropped, blank
// names left out), once each without regard to case, in the text order:
// the bank range of the PS2 selection.
QStringList NomesDosBancos();

}  // namespace FichasBancarias
