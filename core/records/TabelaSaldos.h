#pragma once
// The one table kept by every reader that sums the ledger (or any other file)
// by member: one entry per record of the member file "socsave.dbf", whose
// record number is the internal code. It is never sized by a code or counter
// read from another file: members' folders are copied between workstations,
// restored from old backups and opened by older versions, so a stored code is
// outside input, and one movement coded 2,000,000,000 must not ask for gigabytes.
// A code that is 0, negative, not whole or beyond the member file belongs to no
// member: it is skipped and counted, and the count is logged when the pass ends.
//
// Amounts are summed in whole cents (Cents), read through ValoresLidos: a
// record whose amount is damaged (not finite, or beyond ±999.999.999,99) is
// skipped from every sum the same way, counted and logged, and a row that
// shows it says ValorDanificado in place of the amount; no total ever reads
// "nan" or "inf".
#include "platform/grid/GridRules.h"
#include "platform/regional/Cents.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// The entries for the member file as it is now: its record count + 1 (entry 0
// stays unused, as code 0 is no member).
qint64 EntradasPorSocio();

// The entry of a stored code in a table of `entradas` entries; -1 when the
// code is 0, negative, not whole, not a number or has no entry.
inline qint64 EntradaDoCodigo(double codigo, qint64 entradas)
{
    if (!(codigo >= 1) || !(codigo < double(entradas)))
        return -1;
    const auto k = qint64(codigo);
    return double(k) == codigo ? k : -1;
}

// Logs the codes a pass over `ficheiro` skipped (nothing when none was).
void RegistarCodigosIgnorados(const QString& ficheiro, qint64 ignorados);

template <class T> class TabelaPorSocio {
public:
    // Entries for the member file as it is now.
    TabelaPorSocio() : TabelaPorSocio(EntradasPorSocio()) {}
    explicit TabelaPorSocio(qint64 entradas) : m_t(size_t(std::max<qint64>(entradas, 1))) {}

    // The entry of a stored code, or null when it has none (counted).
    T* em(double codigo)
    {
        const qint64 k = EntradaDoCodigo(codigo, qint64(m_t.size()));
        if (k < 0) {
            ++m_ignorados;
            return nullptr;
        }
        return &m_t[size_t(k)];
    }
    // The value of a stored code; T() when it has no entry.
    T valor(double codigo) const
    {
        const qint64 k = EntradaDoCodigo(codigo, qint64(m_t.size()));
        return k < 0 ? T() : m_t[size_t(k)];
    }
    qint64 entradas() const { return qint64(m_t.size()); }
    qint64 ignorados() const { return m_ignorados; }
    // Logs the skipped codes of the pass over `ficheiro`.
    void registar(const QString& ficheiro) const { RegistarCodigosIgnorados(ficheiro, m_ignorados); }
    std::vector<T>& linhas() { return m_t; }
    const std::vector<T>& linhas() const { return m_t; }

private:
    std::vector<T> m_t;
    qint64 m_ignorados = 0;
};

// What a row shows in place of a damaged amount; the grids' sorts know it.
inline const QString& ValorDanificado = GridRules::DamagedAmount;

// The amounts of one pass over a record file, in whole cents.
class ValoresLidos {
public:
    // The cents of a record's amount; none, the record counted, when it is damaged.
    std::optional<qint64> centimos(double valor)
    {
        const std::optional<qint64> c = Cents::of(valor);
        if (!c)
            ++m_danificados;
        return c;
    }
    // A record's two amounts (its debit and credit): false, the record counted
    // once, when either is damaged.
    bool centimos(double a, double b, qint64& ca, qint64& cb)
    {
        const std::optional<qint64> x = Cents::of(a), y = Cents::of(b);
        if (!x || !y) {
            ++m_danificados;
            return false;
        }
        ca = *x;
        cb = *y;
        return true;
    }
    // Logs the records of the pass over `ficheiro` that were skipped (nothing when none was).
    void registar(const QString& ficheiro) const;
    // The records skipped so far.
    qint64 danificados() const { return m_danificados; }

private:
    qint64 m_danificados = 0;
};

// An amount of a record as a row shows it with `padrao` ("###,##0.00"), or
// ValorDanificado.
QString ValorMostrado(double valor, QStringView padrao = u"###,##0.00");
// The same for cents, none for a damaged amount.
QString CentimosMostrados(std::optional<qint64> centimos, QStringView padrao = u"###,##0.00");
// In the currency form ("1.234,50 €", Regional::formatCurrency), or ValorDanificado.
QString MoedaMostrada(double valor);
// Cents summed by the program in the currency form; ValorDanificado for none,
// or for a sum beyond what a double holds (Quantia).
QString MoedaCentimos(std::optional<qint64> centimos);
