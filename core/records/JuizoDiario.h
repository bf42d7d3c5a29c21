#pragma once
// The one judgement of the ledger for every reader that reads fields of its
// own from it (the documents to collect, the movement history, the
// statistics, the payments received): each movement is judged as the balance
// source judges it (Saldos::Julgar), and what a reader leaves out it cannot
// judge is collected here and told one way, by number, before anything is
// listed, printed or sent. A figure summed without them says so.
//
// A slot of zeros at or below the ledger's counter (a movement lost) and a
// movement whose code names no member are noted as they are met, and so is
// the cut last movement and the numbers issued beyond the ledger's end (a
// ledger lost or cut short) at the end of the pass (fim): no reader can tell
// whether they were its to show. A movement whose status, amount or date
// cannot be judged is noted by the reader that would have used it
// (deixar), since its member is known. A member whose rows were all lost is
// named by the member too (socio): his account no longer agrees with the
// ledger, which is how the source finds whose a lost movement was.
//
// A slot of zeros below the counter and a number issued past the ledger's
// end are no figure's loss while the source finds no member's account missing
// a movement (Saldos::nenhumaContaEmFalta): a posting may have taken the
// number and written no movement at it. They are then not told as left out
// of anything, only as what they may be, in the words every reader and every
// window that states balances uses (Saldos::SemMovimento).
#include "core/files/PorBytes.h"
#include "core/records/Saldos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class RecordFile;

class DeixadosDoDiario {
public:
    // Movement n left out as it was judged `j` (lost, naming no member, its
    // status, amount or date damaged).
    void deixar(qint64 n, Saldos::Julgado j);
    // The member numbered `numero`, whose rows may be among the lost.
    void socio(const QString& numero);
    // The ledger's cut last record, left out.
    void cortado(qint64 n);
    // Movements `de` to `ate`, numbers issued beyond the ledger's end (the
    // ledger missing, or cut between records).
    void faltam(qint64 de, qint64 ate);
    // The slots of zeros and the numbers past the ledger's end are no
    // figure's loss (no member's account misses a movement): told as what
    // they may be, not as left out.
    void semMovimento() { m_semMovimento = true; }

    // Nothing left out, and nothing to tell.
    bool vazio() const;
    // Every movement left out, ascending (those beyond the ledger's end apart;
    // numbers with no movement behind them are none).
    QList<qint64> movimentos() const;
    const QStringList& socios() const { return m_socios; }
    // Whether movements were lost (zeros, cut, past the ledger's end) that
    // may have been somebody's figure.
    bool perdidos() const { return m_cortado > 0 || (!m_semMovimento && (!m_perdidos.isEmpty() || m_faltaAte > 0)); }
    // Whether slots of zeros or numbers past the ledger's end were met, told
    // or left out; the readers ask the source which (JuizoDiario::fim).
    bool numerosSemMovimento() const { return !m_perdidos.isEmpty() || m_faltaAte > 0; }
    // The message: what was left out of `oQue` ("destes valores", "da lista e
    // dos totais"), by number (the first twenty of each kind, then how many
    // more), and the numbers with no movement behind them; empty when nothing
    // was.
    QString Aviso(const QString& oQue) const;

private:
    QList<qint64> m_danificados, m_perdidos, m_semSocio;
    QStringList m_socios;
    qint64 m_cortado = 0;
    qint64 m_faltaDe = 0, m_faltaAte = 0;
    bool m_semMovimento = false;
};

class JuizoDiario {
public:
    // For the member file and the ledger's counter as they are now; lost and
    // member-less movements go to `deixados`.
    explicit JuizoDiario(DeixadosDoDiario& deixados);
    // Movement n, its record's bytes.
    Saldos::Julgado operator()(qint64 n, QByteArrayView registo);
    // The ledger's cut last record, and the numbers issued beyond its end,
    // when the pass reached them (`ate`, the last record the pass was to
    // read; 0 for the whole file). Where slots of zeros or numbers past the
    // end were met, the source is asked whether any member's account misses
    // a movement (a sound ledger costs nothing more).
    void fim(const RecordFile& razao, qint64 ate = 0);
    qint64 entradas() const { return m_entradas; }

private:
    DeixadosDoDiario& m_deixados;
    qint64 m_entradas, m_contador;
    PorBytes<std::optional<double>> m_dias;
};
