#pragma once
// Posts an imported return or payroll list into the current accounts, and
// charges the debits that were not collected. Each collected row becomes a
// payment of the member's open documents that its amount pays (oldest first,
// one document of that amount, newest first), or an extra credit (code 22)
// when none matches; each refused row can be charged a fixed debit.
//
// One run takes the shared-workstation lock once and checks that every file
// it may write can be written before it changes any: a file that can only be
// read is told and nothing is written, the register included. A run the
// plan refuses before its first write (PaymentPosting::ContasGravaveis: a
// member whose balance cannot be known, a file that holds fewer numbers than
// others name) posts none of its rows, and its message says that first, with
// how many rows of which file, then why, then what to do. The open
// documents come from one block scan of the ledger, under the lock, for the
// members of the list; the rows are then planned through the one ledger
// writer (PaymentPosting), which re-reads each document it settles, and land
// in batches of rows with one journal and one sync each: after a crash every
// row is whole or absent, and the journal completes a batch it cut. A
// payroll run lands in one journal, whatever its size: whole or not at all.
// A return run that stops part-way (a row that cannot be planned, a file
// that cannot be read, a batch that cannot be written) keeps the batches
// that landed, and its failure says how many rows they posted and which was
// the last, as its counts do.
//
// Nothing posts twice unasked. A row posted or charged is marked and passed
// over by a second run of its list. Every run that posts enters the file in
// the register of posted files (FicheirosLancados) in the journal of its
// first batch, so the record is there exactly when that batch is. A return
// file of an operation found there (the same operation date and reference)
// is that operation again (a re-import, a run after a crash, another
// workstation's run): each row whose payment or extra credit one of the
// operation's postings already wrote (member, transfer reference, amount,
// among the movements between that posting's mark and the next one's) is
// passed over, up to their count, and the others are posted. A payroll file
// whose rows were posted before (in the register, or by a posting that
// carried the old document number RefFolha) posts nothing until the user
// confirms it: then every row posts anew. A file the register does not hold
// is compared with the credits of the ledger. A payroll file's rows, which
// carry neither reference nor date, with one posting's credits that the
// register cannot vouch for (FicheirosLancados::Contabilizados: written before
// the register, or by a posting whose record is missing or damaged): one
// posting day and payment date, no reference or an old "FP" one, the same
// members and amounts for every row. A return file's rows with the valid
// credits (payments and extra credits) of the same member, transfer
// reference and amount, whichever posting wrote them (of another file in the
// register, or one it cannot vouch for), unless their operation lies a whole
// recurrence of that reference away from this file's: a return row carries
// no date of its own, so where references come back (every month, or a
// month's name every year) the header's operation date tells a new period
// from the same rows sent again; a posting the register cannot vouch for
// keeps no operation date, only when it credited them, which was never
// before its operation (see Procura in the source). When they
// match, nothing posts until the user confirms it, asked with the matched
// rows' members and the dates of the postings that credited them, and, where
// only the operation date told, why (each return row meets the credit of
// its key of the nearest operation, then the earliest payment date: a file
// posted again meets its own posting before a later month's, whatever order
// they were posted in). A payroll posting cut by a crash
// is completed by its journal, never by a second posting. A charge already
// made (member, code, document number, date, amount) is passed over. A
// return row's document number is its transfer reference; a payroll row has
// none.
#include "bank/model/ImportacaoRetorno.h"
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace LancamentoRetorno {

// The rows of a return run or a charge that land together, with one journal
// and one sync of each file.
constexpr int LinhasPorLote = 2500;

inline const QString ValorADebitarEmFalta = QStringLiteral("Ainda não definiu o valor a debitar");

struct Opcoes {
    QString Data;        // the payment date, "dd-mm-yyyy"
    int CodigoModo = 0;  // the payment mode, 31 to 40
    QString Modo;        // its description, for the receipt
    bool ComRecibo = false;
    qint16 Operador = 0;
    // The posting of the same payroll rows that the user agreed to repeat
    // (a Resultado::Repetido of an earlier run).
    std::optional<FicheiroLancado> Repetir;
    // The credits found for the rows that the user agreed to post anyway (a
    // Resultado::Creditadas of an earlier run).
    std::optional<FicheirosLancados::Creditadas> Creditadas;
};

struct Resultado {
    int Efectuados = 0;  // payments and extra credits
    int Abatidos = 0;    // documents settled
    int CreditosExtra = 0;
    QStringList NaoLancadas;  // "Sócio Nº 12 ...: why", one a row passed over
    QStringList Refeitos;     // "Sócio Nº 12 ...", a member whose damaged totals were rebuilt
    // A numbering found behind the numbers already given, which the postings
    // that landed went past (PaymentPosting::avisos), each told once.
    QStringList Avisos;
    Failure falha;            // why the run stopped, and what a return run posted before it
    // The earlier posting of the same payroll rows: nothing was written. Ask
    // FicheirosLancados::PerguntaRepetir; on "Sim", run again with
    // Opcoes::Repetir set to it.
    std::optional<FicheiroLancado> Repetido;
    // Credits of the file's rows that the register cannot vouch for: nothing
    // was written. Ask FicheirosLancados::PerguntaCreditadas; on "Sim", run
    // again with Opcoes::Creditadas set to it.
    std::optional<FicheirosLancados::Creditadas> Creditadas;
    // What is wrong with the register of posted files, when it is damaged.
    QString AvisoRegisto;
};

// Called after each row, so that the window repaints.
using Progresso = std::function<void()>;

// The checks that need no file: a payment mode and a date.
Failure Validar(const Opcoes& opcoes);

// Posts the collected rows of the list, in order, writing each row's return
// code into the member's bank record; marks each row and fills Creditado.
Resultado Gravar(ImportacaoRetorno& importacao, const Opcoes& opcoes, const Progresso& progresso = {},
                 Servidor::AvisoEspera* aviso = nullptr);

struct OpcoesDebito {
    QString Data;
    int CodigoDescricao = 0;  // 1 to 20
    QString NumDoc;
    qint64 Valor = 0;  // cents, the same for every row
    qint16 Operador = 0;
    QString Ficheiro = {};  // the name of the file whose refused rows are charged, for messages
};

struct ResultadoDebito {
    int Efectuados = 0;
    qint64 TotalDebitado = 0;  // cents
    QStringList NaoLancadas;
    QStringList Refeitos;  // as in Resultado
    QStringList Avisos;    // as in Resultado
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
