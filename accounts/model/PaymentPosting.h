#pragma once
// One payment of a member's open documents, posted whole or not at all: the
// payment movement, the settled documents with one settlement line each, the
// member's account totals and, for an amount above 0, the receipt (number,
// header, lines, payment document number). The payment receiving window and
// the bank return import both post through here.
//
// run() checks the request before anything else; then, under the
// shared-workstation lock and the counters' own locks, completes a posting
// left interrupted, re-reads each document (still open, of the payer, of the
// amount listed), takes the numbers past the counters, the last records
// written and every number another file names (a number is never given
// twice), plans every record and writes them through the journal
// (PostingJournal). The
// records are those the unprotected posting wrote, in its order:
//
//   sochisreg.db_  the ledger counter          -> payment P
//   sochis.db_     the payment at P
//   socrecreg.db_  the settlement counter      -> lines L, L+1, ...
//   socrec.db_ / sochis.db_  each line, then its document (Pago 1,
//                  RegPagamento P; every other byte as it was)
//   socccr.db_     TotalCreditos + amount, UltReg P (a record the source
//                  cannot vouch for is rebuilt from a whole ledger instead)
//   SocNotaNr.dbf  the receipt number R        (amount above 0 only)
//   SocRecLin.db_, SocRecCab.db_, SocRecCab2.db_  the receipt
//
// The bank return posting also writes through here, under the lock it holds
// for its whole run (runHeld): a payment without a receipt, an extra credit
// (code 22) and a debit (codes 1 to 20), each one movement with the member's
// totals; a member without movements gets his first (PrimReg) from it.
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class PostingJournal;
struct ContaCorrente;

// What the window (or the bank return) hands over.
struct PedidoPagamento {
    enum Tipo : int { Pagamento = 0, CreditoExtra, Debito };
    struct Documento {
        double NumReg = 0;
        QString Data;       // as listed
        QString Descricao;  // the description code's text, as listed
        QString NumDoc;
        double Valor = 0;   // the open amount as listed, to two decimal places
    };

    double CodInt = 0;
    QString NumSocio;     // the member number text
    QString Data;         // the payment date, "dd-mm-yyyy"
    int CodigoModo = 0;   // the payment mode, 31 to 40
    QString Modo;         // its description
    QString NumDocPag;    // the payment document number ("Acerto c/c" for 0)
    double Valor = 0;     // the amount received: the documents' sum
    qint16 Operador = 0;
    std::vector<Documento> Documentos;
    // Added last so that the payment window's requests read as before.
    Tipo tipo = Pagamento;
    bool ComRecibo = true;  // a payment above 0 gets a receipt
    int CodigoDebito = 0;   // a debit's description, 1 to 20
    // The receipt number the window proposed in NumDocPag when it opened.
    // While NumDocPag still holds it, the payment and its receipt store the
    // number issued at the save instead: another workstation may have
    // issued the proposed one meanwhile.
    QString NumeroProposto;
};

class PaymentPosting {
public:
    // What the one source holds of the members a posting touches, judged
    // once before its first write (ContasGravaveis).
    struct Contas {
        bool julgadas = false;
        // Members whose balance cannot be known only for their totals record,
        // on a ledger whole for them (DiarioInteiro): the posting first
        // rebuilds that record from the ledger (TotaisRefeitos), then posts
        // on it, so that their documents are found between PrimReg and UltReg.
        QSet<qint64> refazer;
        // What the numbered files and the files that name their numbers
        // already hold: the movement, settlement line and receipt numbers
        // the posting's new ones go past besides their counters (the last
        // record written past the counter, the highest number named).
        qint64 movimentos = 0, linhas = 0, recibos = 0;
    };

    explicit PaymentPosting(PedidoPagamento pedido) : m_pedido(std::move(pedido)) {}

    // The checks that need no file: something to settle, each document once,
    // a payment mode, a date, an amount that is the documents' sum and not
    // negative. The first refusal, in Portuguese; empty when all hold.
    Failure validar() const;

    // Posts the payment; `aviso` shows the wait while another workstation
    // holds the lock. Empty on success; otherwise the reason, and nothing of
    // the payment is written (or, when even putting back failed, it is
    // completed by the next posting or start, and the text says so).
    [[nodiscard]] Failure run(Servidor::AvisoEspera* aviso = nullptr);
    // The same for a caller that holds the shared-workstation lock itself
    // (a batch of postings takes it once).
    [[nodiscard]] Failure runHeld();
    // Plans the posting into `lote` and writes nothing: a batch whose caller
    // holds the lock, has completed any posting left behind, and lands the
    // batch with lote.run(). The records are read as the postings planned
    // before this one leave them. `contas`: the batch's members judged
    // before its first write (ContasGravaveis); without it the posting asks
    // for its own member. On a refusal `lote` is unchanged.
    [[nodiscard]] Failure planearEm(PostingJournal& lote, const Contas* contas = nullptr);

    // After a successful run: the payment's NumReg and the receipt number
    // issued (empty for an amount of 0).
    double NumReg() const { return m_numReg; }
    QString NumRecibo() const { return m_numRecibo; }
    // The payment document number stored (NumDocPag, or the receipt number
    // issued in place of the one proposed).
    QString NumDocPag() const { return m_numDocPag; }
    // The member's balance could not be known for his totals record alone,
    // and the posting wrote it rebuilt from the ledger (TotaisRefeitos) in
    // place of adding to it.
    bool reconstruidos() const { return m_reconstruidos; }
    // After a successful run: what to tell of a numbering found behind the
    // numbers already given (its counter lost, damaged or put back older),
    // which the posting's numbers went past; empty when none was.
    const QStringList& avisos() const { return m_avisos; }

    // The data files a posting of this kind may write (the receipt's only
    // with `comRecibo`), for a batch that checks them all before its first
    // change (PostingJournal::checkWritable).
    static QStringList FicheirosEscritos(PedidoPagamento::Tipo tipo, bool comRecibo);

    // The one place every writer of the ledger, the account totals, the
    // settlements, the receipts, their numbering or the bank records plans
    // through, before its first write: whether it may write the files
    // `ficheiros` (the ledger and the totals always among them) and the
    // account totals of members `codigos`. Refused, with the reason and
    // nothing to be written:
    // - a file that ends inside a record, named with that record (a write
    //   after it would complete it with the next record's bytes or zeros);
    // - a totals record the posting would write, or one it would make on the
    //   way to it, past the end of the account totals, of a member whose
    //   balance cannot be known (the file lost it);
    // - a member whose balance the source (Saldos) cannot know, named with
    //   why, unless the ledger is whole for him and none of his movements is
    //   damaged but `reparado` (the movement a correction mends): then his
    //   record is to be rebuilt (`contas->refazer`);
    // - where it takes new numbers (it writes their counters), a numbered
    //   file that holds fewer than other files name: the ledger ending, with
    //   its counter, before movements the account totals or the settlement
    //   lines name; the settlement lines, with their counter, before lines
    //   the ledger's payments name. A new number there would be one already
    //   given. Otherwise the numbers past which the posting numbers are kept
    //   (`contas->movimentos`, `linhas`, `recibos`).
    // The source is asked once for all the members: a batch asks for all its
    // members before its first write, and refuses whole.
    [[nodiscard]] static Failure ContasGravaveis(const QList<double>& codigos, const QStringList& ficheiros,
                                                 Contas* contas = nullptr, qint64 reparado = 0);

    // At start: completes (or drops) a posting a stopped process left behind,
    // when there is one and the lock can be had. Empty when all is well.
    [[nodiscard]] static Failure RecuperarNoArranque(Servidor::AvisoEspera* aviso = nullptr);

private:
    // Asks the source about the member, unless the batch's `contas` did.
    Failure julgar(const Contas* contas);
    Failure executar();
    Failure planear(PostingJournal& diario);
    Failure planearMovimento(PostingJournal& diario);
    Failure planearConta(const PostingJournal& diario, bool debito, double valor, ContaCorrente& conta);

    PedidoPagamento m_pedido;
    double m_numReg = 0;
    QString m_numRecibo;
    QString m_numDocPag;
    bool m_reconstruidos = false;
    QStringList m_avisos;
    Contas m_contas;
};
