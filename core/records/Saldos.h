#pragma once
// The one source of a member's balance. Every screen, print, message, letter,
// card, selection by balance and statistic that states a balance, or a sum of
// balances, takes it from here; only this source and the postings that write
// the account totals read "TotalDebitos"/"TotalCreditos" or sum ledger
// amounts to state one (a test over the source tree keeps it so).
//
// A member's balance is either whole cents or the reason it cannot be known.
// Every field that decides whether and to whom a movement counts is judged,
// here and nowhere else: its amount, its status (1 valid, 2 annulled, anything
// else cannot be judged), its member code and its date. A movement of his
// that cannot be judged makes his balance unknown, and so do damaged totals in
// "socccr.db_", and a totals record missing there while the ledger holds
// valid movements of his (the file lost them: he does not owe 0,00). A valid
// movement whose code names no member (0, not a whole number, beyond the
// member file) is told by its number; it was somebody's. A row that names no
// member has no balance either.
//
// A member's totals are by definition the sums of his valid movements, so the
// two files are checked against each other: a member whose totals and ledger
// sums differ to the cent (the amounts as stored summed, then taken to the
// cent once, as the postings build the totals; or each amount to the cent,
// as a rebuild of the totals sums them), whose totals record is cut, or whose
// last movement (UltReg) lies beyond the ledger's end (the ledger cut or
// missing) has a balance that cannot be known, named with both figures. So
// has a member whose totals record marks his movements on a chain that does
// not hold them: every record naming him lies from PrimReg (0: from the
// ledger's first record, as older folders hold it) to UltReg, his last; the
// readers find his movements there and nowhere else. A slot of zeros at or
// below the ledger's counter is a movement lost, told by its number (the
// comparison finds whose it was; where no member's account misses it, its
// number may have been taken by a posting that wrote no movement), and a cut
// last movement is a damaged movement of the member its code names.
//
// One member has one balance, whichever file it is read from: his amounts as
// stored summed, then taken to the cent once (Centimos), in the totals, in a
// ledger pass and in the running balance of his statement alike.
//
// The two files are read as one state: another workstation's posting writes
// them under the shared folder's lock, one after the other, so a
// disagreement seen while one is landing (the lock held elsewhere, or the
// files changed during the read) is looked at again once it is done; one seen
// with no posting landing is real.
//
// Such a member has no balance to state, and a sum that skipped the damaged
// movement is not his balance.
//
// What the ledger holds of each member (the judgement of every movement, and
// each member's sums of every date) is kept between calls while the ledger is
// unchanged (its size, modification time and identity), so that one member's
// balance costs his own records, not a pass over the ledger: a member sheet is
// shown member by member. After movements were appended only they are read;
// any other change reads the ledger whole, once.
//
// Every read is checked: a file that is there but cannot be opened or read
// stops the job before anything is shown, sent or printed as a balance (the
// failure names the file and the system's reason). Only a missing file reads
// as empty.
#include "core/files/PorBytes.h"
#include "core/records/TabelaSaldos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

struct MovimentoConta;

// A member's balance, or why it cannot be known.
class Saldo {
public:
    static Saldo Sabido(qint64 centimos) { return Saldo(centimos, {}); }
    static Saldo Desconhecido(const QString& motivo) { return Saldo(0, motivo); }

    bool conhecido() const { return m_motivo.isEmpty(); }
    // Positive: owed by the member. None when it cannot be known.
    std::optional<qint64> centimos() const { return conhecido() ? std::optional<qint64>(m_centimos) : std::nullopt; }
    // Why it cannot be known; empty when it can.
    const QString& motivo() const { return m_motivo; }
    // As a row or a print shows it with `padrao`, or ValorDanificado.
    QString mostrado(QStringView padrao = u"###,##0.00") const;
    // In the currency form ("1.234,50 €"), or ValorDanificado.
    QString moeda() const;

private:
    Saldo(qint64 centimos, const QString& motivo) : m_centimos(centimos), m_motivo(motivo) {}
    qint64 m_centimos;
    QString m_motivo;
};

class Saldos {
public:
    // A member's debits and credits in whole cents, and the part of them
    // dated within a chosen year.
    struct Somas {
        qint64 debito = 0, credito = 0, debitoAno = 0, creditoAno = 0;
        qint64 saldo() const { return debito - credito; }
    };

    // Called now and then with the movements read so far and the ledger's
    // record count; false stops the pass (what was summed so far stays).
    using Progresso = std::function<bool(qint64 lidos, qint64 registos)>;

    // Nobody's balance read (no file read): every member reads as having no
    // balance known. For a job that states no balance.
    Saldos() = default;

    // The balances of the account totals ("socccr.db_"), judged against the
    // ledger. `codigos`, when given, limits the totals read to those members.
    static Saldos DasContas();
    static Saldos DasContas(const QList<double>& codigos);

    // The balances summed from the ledger's valid movements dated up to `ate`
    // (inclusive); movements dated within year `ano` (0: none) are summed
    // apart too (somas()). `codigos`, when not empty, limits the sums to those
    // members. The whole ledger is read, and judged.
    static Saldos DoDiario(const QDate& ate, int ano = 0, const QList<double>& codigos = {},
                           const Progresso& progresso = {});

    // A member's cents from his amounts as stored, summed (a total of the
    // account, or a ledger pass's sum): taken to the cent once. The one rule
    // by which stored amounts become a member's balance; none for a sum no
    // total holds (not finite, or beyond what a double holds in cents).
    static std::optional<qint64> Centimos(double somaGuardada);

    // What a payment request, a letter or a window states beside a member's
    // documents to settle (his valid movements not yet paid), from the same
    // cents as his balance: one member, one figure. The total asked is his
    // balance `saldo` less the documents the list leaves out (dated after its
    // cut-off, or of other codes), and the balance beside each document listed
    // is that total less the documents listed after it; each part is its
    // amounts as stored, summed, then taken to the cent once (Centimos). A
    // document shown to the cent may add up a cent apart from these; the
    // total is the member's figure, the one every other window states. With
    // no document listed nothing is asked (0). None when his balance cannot be
    // known, or a sum no total holds.
    struct Documento {
        double debito = 0, credito = 0;  // as stored
    };
    struct SaldosDocumentos {
        std::vector<qint64> apos;  // the balance after each document listed, in cents
        qint64 total = 0;          // cents
    };
    static std::optional<SaldosDocumentos> DosDocumentos(const Saldo& saldo, const std::vector<Documento>& listados,
                                                         const std::vector<Documento>& deixados);

    // Member `codInt`'s balance (a code that names no member has none).
    Saldo de(double codInt) const;
    // The same for a code as a row holds it ("12", "", "abc").
    Saldo deTexto(const QString& codigo) const;
    bool conhecido(double codInt) const { return de(codInt).conhecido(); }
    // The sums of a ledger pass (DoDiario) of a member whose balance is
    // known; none for any other, so no partial sum can be shown for him.
    std::optional<Somas> somas(double codInt) const;

    // The members whose balance cannot be known, ascending.
    QList<qint64> desconhecidos() const;
    // The first movement of `codInt` that cannot be judged; 0 for none.
    qint64 movimentoDanificado(double codInt) const;

    // The movements of a ledger pass (DoDiario) that name no member, by
    // number, and how many of the movements were left out for a damaged amount.
    const QList<qint64>& movimentosSemSocio() const { return m_semSocio; }
    qint64 movimentosDanificados() const { return m_danificados; }
    // The movements lost (a slot of zeros at or below the ledger's counter, a
    // cut last movement that names nobody), by number.
    const QList<qint64>& movimentosPerdidos() const { return m_perdidos; }
    // What a run that read the ledger tells, before it prints, sends or lists
    // anything, of the movements lost and of those that name no member (empty
    // when there were none).
    QString avisoSemSocio() const;
    // The same, and the numbers the ledger's counter issued past its end: what
    // a window that states balances tells.
    QString avisoDoDiario() const;
    // Whether no member's account misses a movement: none is unknown as his
    // totals disagree with the ledger, and the ledger's cut last record is
    // some member's. A slot of zeros below the counter, or a number issued
    // past the ledger's end, is then no figure's loss: it may be a number a
    // posting took and wrote no movement at (SemMovimento).
    bool nenhumaContaEmFalta() const { return !m_desacordo && m_cortadoPerdido == 0; }

    // Numbers the ledger's counter issued with no movement behind them, while
    // no member's account misses one (nenhumaContaEmFalta): the slots of zeros
    // `aZeros` below the counter and the numbers `de` to `ate` past the
    // ledger's end (none when `ate` is 0; `de` − 1 is the ledger's last
    // record). Told as what they may be, lost or taken by a posting that wrote
    // no movement, in the same words by every reader of the ledger and every
    // window that states balances; empty for none.
    static QString SemMovimento(const QList<qint64>& aZeros, qint64 de, qint64 ate);
    // Where the ledger ends when the numbers from `de` on are not in it: «o
    // ficheiro "sochis.db_" termina no movimento nº `de` − 1», or is empty.
    static QString FimDoDiario(qint64 de);
    // Whether a ledger pass was stopped before its end (its balances are then
    // none of them known).
    bool interrompido() const { return m_interrompido; }
    // The entries of the member file the source was read for.
    qint64 entradas() const { return m_entradas; }

    // One message for a batch that left out the members `numeros` (member
    // numbers) as their balance cannot be known; `oQue` says what they were
    // left out of ("da selecção", "do envio", ...). It names at most
    // MaximoNomeados of them and says how many more.
    static constexpr int MaximoNomeados = 20;
    static QString MensagemLote(const QStringList& numeros, const QString& oQue);
    // "1, 2, 3" for at most MaximoNomeados numbers, then " … e mais N".
    static QString Nomeados(const QStringList& numeros);

    static inline const QString SemSocio =
        QStringLiteral("Sem saldo: a linha não indica nenhum sócio do ficheiro de sócios.");

    // How the source judges one movement as stored (record `n` of the ledger,
    // its bytes), for a member file of `entradas` entries and the ledger's
    // counter `contador`: a slot of zeros never written (Livre) or lost at or
    // below the counter (Perdido), annulled, valid, naming no member, or not
    // to be judged for its status, amount or date. The one judgement every
    // reader of the ledger takes (JuizoDiario); `dias` keeps the dates decoded.
    enum class Julgado : quint8 { Livre, Perdido, Anulado, Valido, SemSocio, Estado, Valor, Data };
    static Julgado Julgar(qint64 n, QByteArrayView registo, qint64 entradas, qint64 contador,
                          PorBytes<std::optional<double>>& dias);
    // The last movement number issued, as the source reads it (0 when none can be read).
    static qint64 ContadorMovimentos();

private:
    // DasContas, on the ledger's judgement read whole when `inteiro`.
    static Saldos lerContas(const QList<double>& codigos, bool inteiro);
    static Saldos lerDiario(const QDate& ate, int ano, const QList<double>& codigos, const Progresso& progresso);
    // `ler` again while what it found unknown may be another workstation's
    // posting landing, a few times at most.
    static constexpr int TentativasEstado = 3;
    static Saldos umSoEstado(const std::function<Saldos()>& ler);
    // avisoSemSocio, with the numbers past the ledger's end when `comFalta`.
    QString aviso(bool comFalta) const;
    // The sums kept for entry k; null for a member not read.
    const Somas* somasDe(qint64 k) const;

    qint64 m_entradas = 0;
    bool m_lidos = false;
    bool m_interrompido = false;
    bool m_assente = true;  // the ledger's judgement settled, or read whole now
    // Every member's sums by entry; or, when some members were named
    // (m_alguns), only theirs. For the account totals, debito and credito are
    // the totals.
    TabelaPorSocio<Somas> m_somas{1};
    std::vector<bool> m_quem;  // of the table: empty when every member was read
    bool m_porNome = false;
    QHash<qint64, Somas> m_alguns;
    QHash<qint64, QString> m_motivos;
    QHash<qint64, qint64> m_movimentos;
    QList<qint64> m_semSocio;
    QList<qint64> m_perdidos;
    qint64 m_danificados = 0;
    qint64 m_cortadoPerdido = 0;  // the cut last movement among the lost, 0 for none
    qint64 m_faltaDe = 0, m_faltaAte = 0;  // numbers issued past the ledger's end
    bool m_desacordo = false;     // a member read is unknown as his totals disagree with the ledger
};

// One member's balance taken movement by movement, beside each movement of
// an account statement. Each movement is judged as every pass of the source
// judges it, and the sums stand only while the member's balance can be known:
// they stop at the movement that makes it unknown (from the first movement
// summed when the reason is none of his movements, as for damaged or missing
// totals), and a member whose balance cannot be known has no total at all.
class SaldoCorrido {
public:
    // For member `codInt`, whose balance `saldos` holds (Saldos::DasContas).
    SaldoCorrido(const Saldos& saldos, double codInt);

    // Adds a movement of the member's (an annulled one adds nothing).
    void acrescentar(const MovimentoConta& m);
    // The sums so far; none from the movement that stopped them on.
    std::optional<qint64> debitos() const;
    std::optional<qint64> creditos() const;
    std::optional<qint64> saldo() const;
    // The sums of every movement added: none when the balance cannot be known.
    std::optional<qint64> totalDebitos() const { return m_conhecido ? debitos() : std::nullopt; }
    std::optional<qint64> totalCreditos() const { return m_conhecido ? creditos() : std::nullopt; }
    std::optional<qint64> totalSaldo() const { return m_conhecido ? saldo() : std::nullopt; }
    // Why the balance cannot be known; empty when it can.
    const QString& motivo() const { return m_motivo; }

private:
    qint64 m_entradas;
    bool m_conhecido;
    qint64 m_causa;  // the movement that makes the balance unknown, 0 for none of his
    QString m_motivo;
    bool m_parado;
    double m_debitos = 0, m_creditos = 0;  // as stored, summed (Saldos::Centimos)
};
