#pragma once
// The corrections of the account statement, each written whole or not at all
// under the shared-workstation lock through the posting journal
// (PostingJournal), after completing a change a stopped process left behind:
//
//   AlteracaoMovimento  a document's date, code, number and amount; the amount
//                       moves between Debito and Credito with the code, and
//                       the member's totals follow (sochis.db_, socccr.db_)
//   AnulacaoMovimento   Estado 2 and the totals lowered; a payment's documents,
//                       found from its PrimLinhaLiq while the settlement lines
//                       name it, are open again (Pago 0, RegPagamento kept)
//   MarcacaoPorPagar    a settled document whose payment is annulled or gone
//                       is open again
//
// Under the lock the movement and the totals are read again, since the
// statement they were chosen from may be stale, and the refusals of the
// statement are checked again. Where the movement's old amount or the
// member's totals are damaged, what the movement counted in the totals cannot
// be known: the totals are rebuilt from the member's sound valid movements, in
// the same journal, and reconstruidos() tells the window to say so. Only the fields a change names are written;
// every other byte of the records stays as it was. Each stamps operator, date
// and time on the movement it changes (not on re-opened documents).
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QString>

namespace CorreccaoMovimento {

// The refusals the statement also makes from its grid.
inline const QString EhPagamento = QStringLiteral(
    "O movimento corresponde a um pagamento.\nOs pagamentos não podem ser alterados, só podem ser anulados.");
inline const QString JaPago = QStringLiteral("O documento já foi pago.\nElimine primeiro o pagamento.");
inline const QString ProblemasAnulacao = QStringLiteral("Problemas nesta anulação");
// Told after a change whose movement or account totals had a damaged amount.
inline const QString TotaisReconstruidos = QStringLiteral(
    "O valor do movimento ou os totais da conta do sócio estavam danificados: não é possível saber o que "
    "contavam nos totais.\nOs totais da conta foram refeitos a partir dos movimentos válidos do sócio.");

}  // namespace CorreccaoMovimento

struct PedidoAlteracao {
    double NumReg = 0;
    QString Data;       // "dd-mm-yyyy"
    int CodDescricao = 0;  // 1 to 30
    QString NumDoc;
    QString Valor;      // the amount as typed
    qint16 Operador = 0;
};

class AlteracaoMovimento {
public:
    explicit AlteracaoMovimento(PedidoAlteracao pedido) : m_pedido(std::move(pedido)) {}
    // The checks that need no file: a register, a date, a document code, an amount.
    Failure validar() const;
    [[nodiscard]] Failure run(Servidor::AvisoEspera* aviso = nullptr);
    // The last run rebuilt the member's totals from his movements.
    bool reconstruidos() const { return m_reconstruidos; }

private:
    PedidoAlteracao m_pedido;
    bool m_reconstruidos = false;
};

class AnulacaoMovimento {
public:
    AnulacaoMovimento(double numReg, qint16 operador) : m_numReg(numReg), m_operador(operador) {}
    // A payment whose settlement lines do not add up to its amount is annulled
    // only when `mesmoAssim`; otherwise nothing is written and diferenca() is true.
    [[nodiscard]] Failure run(bool mesmoAssim = false, Servidor::AvisoEspera* aviso = nullptr);
    bool diferenca() const { return m_diferenca; }
    // The documents re-opened by the last run.
    int reabertos() const { return m_reabertos; }
    // The last run rebuilt the member's totals from his movements.
    bool reconstruidos() const { return m_reconstruidos; }

private:
    double m_numReg;
    qint16 m_operador;
    bool m_diferenca = false;
    int m_reabertos = 0;
    bool m_reconstruidos = false;
};

class MarcacaoPorPagar {
public:
    explicit MarcacaoPorPagar(double numReg) : m_numReg(numReg) {}
    // Refused (JaPago) while the document's payment is valid.
    [[nodiscard]] Failure run(Servidor::AvisoEspera* aviso = nullptr);

private:
    double m_numReg;
};
