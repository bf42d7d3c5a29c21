#pragma once
// Posts an imported return or payroll list into the current accounts, and
// charges the debits that were not collected. Each collected row becomes a
// payment of the member's open documents that its amount pays (oldest first,
// one document of that amount, newest first), or an extra credit (code 22)
// when none matches; each refused row can be charged a fixed debit.
//
// One run takes the shared-workstation lock once. The open documents come
// from one block scan of the ledger, under the lock, for the members of the
// list; the rows are then planned through the one ledger writer
// (PaymentPosting), which re-reads each document it settles, and land in
// batches of rows with one journal and one sync each: after a crash every
// row is whole or absent. Nothing posts twice: a row posted or charged is
// marked and passed over by a second run; a collected row whose member
// already has valid payments or extra credits of that document number and
// amount is passed over (a re-import, a run after a crash, another
// workstation's run) up to their count, and so is a charge already made
// (member, code, document number, date, amount). A return row's document
// number is its transfer reference; a payroll row's names its file
// (ImportacoesRetorno::RefFolha).
#include "bank/model/ImportacaoRetorno.h"
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace LancamentoRetorno {

// The rows that land together, with one journal and one sync of each file.
constexpr int LinhasPorLote = 2500;

inline const QString ValorADebitarEmFalta = QStringLiteral("Ainda não definiu o valor a debitar");

struct Opcoes {
    QString Data;        // the payment date, "dd-mm-yyyy"
    int CodigoModo = 0;  // the payment mode, 31 to 40
    QString Modo;        // its description, for the receipt
    bool ComRecibo = false;
    qint16 Operador = 0;
};

struct Resultado {
    int Efectuados = 0;  // payments and extra credits
    int Abatidos = 0;    // documents settled
    int CreditosExtra = 0;
    QStringList NaoLancadas;  // "Sócio Nº 12 ...: why", one a row passed over
    Failure falha;            // why the run stopped; the rows before it stay posted
};

// Called after each row, so that the window repaints.
using Progresso = std::function<void()>;

// The checks that need no file: a payment mode and a date.
Failure Validar(const Opcoes& opcoes);

// Posts the collected rows of `linhas`, in order, writing each row's return
// code into the member's bank record; marks each row and fills Creditado.
Resultado Gravar(std::vector<LinhaRetorno>& linhas, const Opcoes& opcoes, const Progresso& progresso = {},
                 Servidor::AvisoEspera* aviso = nullptr);

struct OpcoesDebito {
    QString Data;
    int CodigoDescricao = 0;  // 1 to 20
    QString NumDoc;
    qint64 Valor = 0;  // cents, the same for every row
    qint16 Operador = 0;
};

struct ResultadoDebito {
    int Efectuados = 0;
    qint64 TotalDebitado = 0;  // cents
    QStringList NaoLancadas;
    Failure falha;
};

Failure ValidarDebito(const OpcoesDebito& opcoes);

// Charges every refused row with a member, once.
ResultadoDebito Debitar(std::vector<LinhaRetorno>& linhas, const OpcoesDebito& opcoes, const Progresso& progresso = {},
                        Servidor::AvisoEspera* aviso = nullptr);

// The documents a collected amount pays, by the three passes, among `abertos`
// (NumReg order, each with its open value in cents): the indexes chosen, or
// none when no pass matches.
struct Aberto {
    double NumReg = 0;
    qint64 Valor = 0;   // open value, cents (negative for a credit)
    qint64 Debito = 0;  // the document's Debito, cents
};
std::optional<std::vector<size_t>> Emparelhar(const std::vector<Aberto>& abertos, qint64 valor);

}  // namespace LancamentoRetorno
