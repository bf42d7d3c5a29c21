#pragma once
// The one rule for a member whose balance cannot be known: a valid movement of
// his in the ledger has a damaged amount (ValoresLidos skips it from every
// sum), or his account totals in "socccr.db_" are damaged. Such a member has
// no balance to state: every message, letter, SMS or print that would state
// his balance, and every selection by balance, asks here, leaves him out and
// says who and why (in his row, or in one message for a batch). A sum that
// skipped the damaged amount is not his balance, and "danificado" is no
// amount to send.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class SaldosDesconhecidos {
public:
    // Nobody's balance unknown (no file read).
    SaldosDesconhecidos() = default;
    // One pass over the ledger and one over the account totals of the data folder.
    static SaldosDesconhecidos Ler();

    // Why member `codInt`'s balance cannot be known; empty when it can.
    QString motivo(double codInt) const;
    bool conhecido(double codInt) const { return !m_motivos.contains(chave(codInt)); }
    bool vazio() const { return m_motivos.isEmpty(); }
    // Their internal codes, ascending.
    QList<qint64> codigos() const;
    // The first valid movement of `codInt` whose amount is damaged; 0 for none
    // (his balance may still be unknown: his totals are damaged).
    qint64 movimentoDanificado(double codInt) const { return m_movimentos.value(chave(codInt)); }

    // One message for a batch that left out the members `numeros` (their
    // member numbers) as their balance cannot be known; `oQue` says what they
    // were left out of ("da selecção", "do envio", ...).
    static QString MensagemLote(const QStringList& numeros, const QString& oQue);

private:
    static qint64 chave(double codInt) { return codInt >= 1 && codInt < 9e15 ? qint64(codInt) : -1; }
    QHash<qint64, QString> m_motivos;
    QHash<qint64, qint64> m_movimentos;
};
