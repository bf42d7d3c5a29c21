#pragma once
// The one source of a member's balance. Every screen, print, message, letter,
// card, selection by balance and statistic that states a balance takes it
// from here; only this source and the postings that write the account totals
// read "TotalDebitos"/"TotalCreditos" or sum ledger amounts to state one (a
// test over the source tree keeps it so).
//
// A member's balance is either whole cents or the reason it cannot be known:
// a valid movement of his has a damaged amount, his totals in "socccr.db_"
// are damaged, or the row names no member at all (code 0, blank, not a whole
// number, beyond the member file). Such a member has no balance to state, and
// a sum that skipped the damaged amount is not his balance.
//
// Every read is checked: a file that is there but cannot be opened or read
// stops the job before anything is shown, sent or printed as a balance (the
// failure names the file and the system's reason). Only a missing file reads
// as empty.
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

    // The balances of the account totals ("socccr.db_"), the ledger read for
    // damaged amounts. `codigos`, when given, limits the totals read to those
    // members (the ledger is still read whole).
    static Saldos DasContas();
    static Saldos DasContas(const QList<double>& codigos);

    // The balances summed from the ledger's valid movements dated up to `ate`
    // (inclusive); movements dated within year `ano` (0: none) are summed
    // apart too (somas()). `codigos`, when not empty, limits the sums to those
    // members.
    static Saldos DoDiario(const QDate& ate, int ano = 0, const QList<double>& codigos = {},
                           const Progresso& progresso = {});

    // Member `codInt`'s balance (a code that names no member has none).
    Saldo de(double codInt) const;
    // The same for a code as a row holds it ("12", "", "abc").
    Saldo deTexto(const QString& codigo) const;
    bool conhecido(double codInt) const { return de(codInt).conhecido(); }
    // The sums of a ledger pass (DoDiario); zeros otherwise or for no member.
    Somas somas(double codInt) const;

    // The members whose balance cannot be known, ascending.
    QList<qint64> desconhecidos() const;
    // The first valid movement of `codInt` whose amount is damaged; 0 for none.
    qint64 movimentoDanificado(double codInt) const { return m_movimentos.value(chave(codInt)); }

    // Valid movements that a ledger pass left out of every sum: those whose
    // member code names no member, and those whose amount is damaged.
    qint64 movimentosSemSocio() const { return m_semSocio; }
    qint64 movimentosDanificados() const { return m_danificados; }
    // What a run that summed the ledger says of the movements of no member
    // (empty when there were none).
    QString avisoSemSocio() const;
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

private:
    static qint64 chave(double codInt) { return codInt >= 1 && codInt < 9e15 ? qint64(codInt) : -1; }
    void lerDanos();

    qint64 m_entradas = 0;
    bool m_lidos = false;
    bool m_interrompido = false;
    std::vector<bool> m_quem;  // empty: every member was read
    // For the account totals, debito and credito are the totals.
    TabelaPorSocio<Somas> m_somas{1};
    QHash<qint64, QString> m_motivos;
    QHash<qint64, qint64> m_movimentos;
    qint64 m_semSocio = 0;
    qint64 m_danificados = 0;
};
