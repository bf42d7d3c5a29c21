#pragma once
// A member's bank data and direct-debit state, at the member's record number in
// "socbnk.dbf", and the older layout without the situation code that a bank file
// may still be in. The NIB is not one field: it is the bank code, branch,
// account and check digits joined. A blank account number means the member
// has given no direct-debit authorisation.
#include <QString>
#include <QStringList>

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

// The member's record; blanks and situation 0 when it was never written.
FichaBancaria Ler(double codInt);

// Writes the whole record at `codInt`; FichaBancaria.CodInt gets the code when it
// fits its 16 bits and 0 otherwise, so bank data saves for any member.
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
