#pragma once
// The members' debits and credits up to a cut-off date, from one pass over the
// movement ledger "sochis.db_" read in large blocks: general sums and, for one
// calendar year, the year's own sums, each indexed by internal code. The
// balance sheet and the collection map both read them.
//
// A movement counts when it is valid (Estado 1) and dated on or before the
// cut-off day; a movement whose date is no date counts too (its day number is
// 0). The sums are whole cents; a movement with a damaged amount counts in
// none (ValoresLidos). The tables have one entry per record of the member file (TabelaPorSocio),
// whatever the counter of "soccod.dbf" says, so a counter left behind never
// drops a member's sums and a hostile code never sizes them.
#include "core/files/PorBytes.h"
#include "core/records/TabelaSaldos.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace SaldosSocios {

// Cents.
struct Somas {
    qint64 debito = 0, credito = 0, debitoAno = 0, creditoAno = 0;
};

struct Tabelas {
    TabelaPorSocio<Somas> somas;
    qint64 danificados = 0;  // movements left out of every sum: an amount damaged

    qint64 debito(qint64 k) const { return somas.valor(double(k)).debito; }
    qint64 credito(qint64 k) const { return somas.valor(double(k)).credito; }
    qint64 debitoAno(qint64 k) const { return somas.valor(double(k)).debitoAno; }
    qint64 creditoAno(qint64 k) const { return somas.valor(double(k)).creditoAno; }
    qint64 saldo(qint64 k) const { return debito(k) - credito(k); }
};

// The highest internal code in use as "soccod.dbf" holds it: 0 when the file is
// missing or empty, or holds no whole number above 0.
qint64 Contador();

// Sums the ledger up to day number `corte`; movements of year `ano` (0: none)
// go to the year tables too. `progresso` runs now and then with the movements counted so far and
// the ledger's record count; returning false stops the pass (the sums so far
// are returned).
Tabelas Acumular(double corte, int ano, const std::function<bool(qint64 contados, qint64 registos)>& progresso = {});

// What the balance sheet and the collection map read of an active member in
// use: its record number (= internal code), number, name, category and
// collector (0 without an assignment).
struct Socio {
    qint64 codigo = 0;
    QString numSocio;   // trailing blanks removed
    double numero = 0;  // the number's numeric value (0 when it is none)
    QString nome;       // trailing blanks removed
    qint16 categoria = 0;
    double cobrador = 0;
};

// Visits the active members in use of "socsave.dbf" in record order, read in
// large blocks; `visita` gets the member and the file's record count, and stops
// the pass by returning false. Nothing is visited when `codigos` is 0 (no
// counter: the members are not numbered yet).
void PercorrerSocios(qint64 codigos, const std::function<bool(const Socio&, qint64 registos)>& visita);

// An amount as "###,##0.00" writes it ("1.234,50", "-3,00"), made without
// parsing the pattern for each of the many cells of a sheet; exactly what
// Regional::formatNumber gives.
QString Valor(double v);
// An amount of cents the same way.
QString ValorCentimos(qint64 centimos);

// The day number of a stored date's bytes as ValorDatas::ValorData reads its text.
class Dias {
public:
    double operator()(QByteArrayView data);

private:
    PorBytes<double> m_dias;
    QString m_texto;  // a date decoded, its buffer kept
};

}  // namespace SaldosSocios
