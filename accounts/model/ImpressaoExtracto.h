#pragma once
// The account statement printed as a letter for a window envelope: on page 1
// the statement's own header "soccab4.inf" (when asked), the corners of the
// address window, the fold mark, the salutation, name, address and locality,
// the place and date in words and the heading with the member number; then
// the statement's rows (30 on page 1, 48 on each later page) with "A
// Transportar" at each page end, "Totais" after the last row and "Página Nº1
// de N" at the foot of every page.
//
// The options (salutation text, place, heading, header) live in "Soc32.Lin",
// six 128-byte records of one typed value each, saved whole.
#include "core/records/CoresListagem.h"
#include "platform/Failure.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ImpressaoExtracto {

inline const QString FicheiroOpcoes = QStringLiteral("soc32.lin");
inline const QString Cabecalho = QStringLiteral("soccab4.inf");
// The statement letter states the member's balance: it is not printed while
// his balance cannot be known (`motivo`, the source's reason; `movimento`
// when a movement of his is the reason).
QString RecusaSemSaldo(const QString& motivo, bool movimento);
constexpr int TextoMaximo = 124;  // characters of an option text

struct Opcoes {
    QString saudacao = QStringLiteral("Exmº(s) Sr.(s)");
    QString local;  // before any save: the association's locality without its postal code
    QString titulo = QStringLiteral("Extracto de Conta do Sócio nº");
    bool cabecalho = true;
};
// Each stored value that is not empty replaces its default; a missing file leaves them.
Opcoes LerOpcoes();
// Records 1 to 6, texts cut at TextoMaximo, written whole through a temporary file.
[[nodiscard]] Failure GravarOpcoes(const Opcoes& opcoes);

// "Exmª Srª" when the first name ends in "a" or "A", else "Exmº Sr.".
QString Saudacao(const QString& nome);

// The pages of a statement of `linhas` rows: the totals follow the last full page.
qint16 Paginas(int linhas);

struct Carta {
    QString numSocio, nome, morada, localidade;
    // The statement's rows as shown, columns 1 to 6: date, description,
    // document number, debit, credit, balance.
    std::vector<QStringList> linhas;
    QDate hoje;
};

// Told the row just composed, to draw progress.
using Progresso = std::function<void(int linha, int linhas)>;

// Composes the letter into `spool`; returns the number of pages. Raises
// VbError when the spool cannot be written; a header design that fails is
// left out.
qint16 Compor(const Carta& carta, const Opcoes& opcoes, const CoresListagem& cores, const QString& spool,
              const Progresso& progresso = {});

}  // namespace ImpressaoExtracto
