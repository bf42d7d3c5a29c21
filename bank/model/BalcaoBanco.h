#pragma once
// The table of Portuguese bank branches, "Bnk_Nomes.db_", delivered with the
// system and only read: one record per branch, in no key order, the bank name
// repeated in every record of its bank. A missing table makes every lookup
// find nothing.
#include <QString>
#include <optional>

struct BalcaoBanco {
    static constexpr int length = 284;
    static inline const QString fileName = QStringLiteral("Bnk_Nomes.db_");

    qint16 CodBanco = 0;
    QString NomeBanco;
    qint16 CodBalcao = 0;
    QString NomeBalcao;
    QString Morada;
    QString Localidade;  // postal code, one space, locality

    template <class IO> void fields(IO& io)
    {
        io.i16(CodBanco);
        io.text(NomeBanco, 70);
        io.i16(CodBalcao);
        io.text(NomeBalcao, 70);
        io.text(Morada, 70);
        io.text(Localidade, 70);
    }
    bool operator==(const BalcaoBanco&) const = default;
};

namespace BalcoesBanco {

// The name of the bank of the first record with that code, for a typed code
// whose number is above 0.
std::optional<QString> NomeDoBanco(const QString& codBanco);

struct Procura {
    std::optional<QString> NomeBanco;    // known when any record of the bank was met
    std::optional<BalcaoBanco> Balcao;   // the first record of that bank and branch
};

// Looks up a typed bank and branch code (the branch's number above 0): the scan
// stops at the first record of that branch, or gives only the bank name when the
// bank has no such branch.
Procura ProcurarBalcao(const QString& codBanco, const QString& codBalcao);

}  // namespace BalcoesBanco
