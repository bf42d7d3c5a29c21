#pragma once
// The payment-request letter of one member, composed as print boxes appended
// to a spool: the letterhead "soccab3.inf" (when asked), the address window's
// corners and the fold mark, the salutation and address, place and date,
// subject, reference and greeting, the introduction and free lines, the table
// of documents with its running balance ("A Transportar" at each page end and
// the heading again on the next page), "Total por Liquidar", the closing
// lines, the signature "assinatura.jpg", the signatory and up to three payment
// blocks (collection place, Multibanco reference, transfer).
//
// The batch window and the one-member window compose the same letter and
// differ only in the points Opcoes names. Everything comes in as plain values
// (the settings as the panel shows them, the member, the lines), so both
// windows call this one composer.
//
// Vertical places are offsets d from fixed lines, summed in 64-bit floating
// point: how many lines fit a page (31 in a batch letter, 22 then 42 in the
// one-member window) follows from those sums and is kept as it always was.
#include "collection/model/DefinicoesPedidoLiq.h"
#include "core/records/CoresListagem.h"

#include <QDate>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct Cobrador;

namespace LetterComposer {

inline const QString Cabecalho = QStringLiteral("soccab3.inf");
inline const QString Assinatura = QStringLiteral("assinatura.jpg");
inline const QString LogoMultibanco = QStringLiteral("multibanco.jpg");

enum class Janela { Lote, UmSocio };  // Soc5903b, soc331

struct Socio {
    QString numero, nome, morada, localidade;
    double cobrador = 0;  // collector code; 0 or less: none
};

struct Opcoes {
    Janela janela = Janela::UmSocio;
    bool localCobranca = false;  // Check1
    bool multibanco = false;     // Check2
    bool transferencia = false;  // Check3
    // The font of the address, heading and introduction lines (the batch window: Arial 10).
    QString fonte = QStringLiteral("Arial");
    qint16 tamanho = 10;
    bool negrito = false, italico = false;
    QDate hoje;
    // The signature picture's own size (pixels); its height over its width
    // gives the printed height at 4 cm wide.
    QSizeF assinatura;
};

// "Exmª Srª" when the first name ends in "a" or "A", else "Exmº Sr.".
QString Saudacao(const QString& nome);

// The printed height of the signature: 4 × height ÷ width, 1 when that is no positive number.
double AlturaAssinatura(QSizeF tamanho);

// The Multibanco reference of a member: the band's prefix (4 digits), the tail
// of the member number (3) and the two check digits over entity, prefix, tail
// and the amount in cents (8). None when the member has no band (number 5000
// or more), the amount does not fit (below 0, or 1 000 000,00 or more) or the
// entity or prefix is longer than its place: such a reference could not be paid.
struct Referencia {
    QString entidade;    // 5 digits
    QString digitos;     // the 20 digits the check digits are made of
    QString referencia;  // 9 digits
};
std::optional<Referencia> ReferenciaMultibanco(const DefinicoesPedidoLiq& d, const QString& numSocio, double valor);
// "123 456 789"; "12 345" for an entity.
QString EmGrupos(const QString& referencia);
QString EntidadeMostrada(const QString& entidade);

// Why member `codInt` (number `numero`) is sent no letter: his balance
// cannot be known (a damaged amount among his valid movements, or damaged
// account totals), so the letter's lines, its "Total por Liquidar" and its
// Multibanco reference would ask a wrong amount. Empty when he can have one.
// A file that cannot be read raises VbError.
QString Recusa(double codInt, const QString& numero);

// Told each line composed, to draw progress.
using Progresso = std::function<void(int linha, int linhas)>;

// Appends the letter of `socio`, with `linhas` (six texts each: date,
// description, document number, debit, credit, balance), to `spool` from page
// `pagina` on; returns the last page used. "Total por Liquidar" and the
// amount of the payment blocks are the balance of the last line, the
// member's figure (Saldos::DosDocumentos), whatever the lines shown to the
// cent add up to. `cobrador` is the member's collector
// record (read by the caller). Raises VbError when the spool cannot be written
// (a letterhead that cannot be read is left out).
qint16 Compor(const QString& spool, qint16 pagina, const DefinicoesPedidoLiq& d, const Socio& socio,
              const std::vector<QStringList>& linhas, const Opcoes& o, const CoresListagem& cores,
              const Cobrador& cobrador, const Progresso& progresso = {});

}  // namespace LetterComposer
