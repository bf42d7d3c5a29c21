#pragma once
// The one table kept by every reader that sums the ledger (or any other file)
// by member: one entry per record of the member file "socsave.dbf", whose
// record number is the internal code. It is never sized by a code or counter
// read from another file: members' folders are copied between workstations,
// restored from old backups and opened by older versions, so a stored code is
// outside input, and one movement coded 2,000,000,000 must not ask for gigabytes.
// A code that is 0, negative, not whole or beyond the member file belongs to no
// member: it is skipped and counted, and the count is logged when the pass ends.
#include <QString>
#include <QtGlobal>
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
