#pragma once
// The field codes of layout designs: "CD" and two digits ("CD04" to "CD61") in
// a text item, replaced when the design is printed for a member by that
// member's data, a date or time, or nothing; "CD49", "CD50" and "CD61" also
// turn the box into an EAN-8, EAN-13 or QR code. Only the text counts: the
// item's Tag plays no part.
//
// A value taken from the member's records is never searched for codes again:
// a name "CDU Lda" or an address holding "CD23" prints as written, and the codes
// after it are still replaced. The design's own text is searched from its start
// on every pass, so a "CD" of it that is not followed by a number (the "CDU" of
// "CDU CD05") stops the codes after it.
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"

#include <QString>
#include <optional>

namespace CodigosCampo {

constexpr int Primeiro = 4;
constexpr int Ultimo = 61;
// Passes of a substitution: mass printing, and the designer's test print.
constexpr int LimiteImpressao = 500;
constexpr int LimiteTeste = 100;

// The print-box kinds a code sets (CxTxt::Tipo).
inline const QString CodBar8 = QStringLiteral("CodBar8");
inline const QString CodBar = QStringLiteral("CodBar");
inline const QString QrCode = QStringLiteral("QrCode");

// "CD" and the number in two digits.
QString Codigo(int numero);

// The member's balance, "Saldo c/c": the account totals as currency (Saldos::
// DasContas). A design holding it states a balance, which a member whose
// balance cannot be known does not have: his document is left out.
constexpr int Saldo = 23;
// Whether a design's text holds the balance code.
bool DizSaldo(const QString& texto);

// A member number as the codes print it: read as a number and written with at
// least three digits ("7" -> "007", "00012" -> "012"); a text that is no number
// stays as it is (trailing blanks removed).
QString NumeroSocio(const QString& numSocio);

// The member a text is substituted for. The member record is read once; the
// other records (e-mail, extra fields, category) are read again each time a
// code needs them, by record number CodInt; a record beyond its file's end
// reads as zeros and blanks. His balance comes from the job's `saldos` (read
// once a job); without them it is read for him alone when a code asks. A read
// failure raises VbError.
class Socio {
public:
    // Reads record `codInt` of "socsave.dbf" (blank below 1).
    explicit Socio(double codInt, const Saldos* saldos = nullptr);
    Socio(double codInt, const FichaSocio& ficha, const Saldos* saldos = nullptr)
        : m_codInt(codInt), m_ficha(ficha), m_saldos(saldos)
    {}

    double codInt() const { return m_codInt; }
    const FichaSocio& ficha() const { return m_ficha; }
    QString email() const;
    // Extra field n, 1 to 15.
    QString campoExtra(int n) const;
    // His balance of the account totals, or why it cannot be known.
    ::Saldo saldo() const;
    // The annual quota of the member's category; none for a category outside 1 to 30.
    std::optional<double> quotaAnual() const;

private:
    double m_codInt;
    FichaSocio m_ficha;
    const Saldos* m_saldos = nullptr;
};

struct Valor {
    QString texto;
    QString tipo;  // empty, or the kind the code sets
};

// The value of a four-character token: a code of the table, or the empty value
// and no kind for anything else. Values that depend on the clock are taken now.
Valor Procurar(const QString& token, const Socio& socio);

// The caption the designer shows for code n (4 to 61): extra fields 1 to 15
// (codes 24 to 38) by their titles in "subficha.par", "Campo Livre n" when blank.
QString Legenda(int numero);

// Replaces the codes of an item's text for the member: the text trimmed, then
// one code a pass (every occurrence of it at once) until no "CD" is left, a
// "CD" is not followed by a number, or the passes exceed `limite`. The kind is
// that of the last code that sets one. With `datasAparadas` the admission and
// birth dates ("CD09", "CD12") lose their blanks at both ends.
Valor Substituir(const QString& texto, const Socio& socio, int limite, bool datasAparadas = false);

}  // namespace CodigosCampo
