#pragma once
// What the balance sheet and the collection map read of the members, besides
// their balances (Saldos::DoDiario): the counter of internal codes, one pass
// over the active members in use, and the amounts written as the sheet shows
// them.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace SociosBalancete {

// The highest internal code in use as "soccod.dbf" holds it: 0 when the file is
// missing or empty, or holds no whole number above 0.
qint64 Contador();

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

}  // namespace SociosBalancete
