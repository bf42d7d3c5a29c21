/*
 * Finds bank and branch names by scanning the branch table from its start, through one shared
 * helper that stops as soon as a visitor returns false. Nothing is cached, so a lookup opens the
 * table anew.
 */
#include "bank/model/BalcaoBanco.h"

#include "bank/model/ValorInicial.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"

namespace BalcoesBanco {
namespace {

// Visits the table's records in file order until the visitor returns false;
// nothing when the table is missing (it is never created).
template <class F> void percorrer(F&& visit)
{
    if (!GerirFicheiros::FicheiroExiste(BalcaoBanco::fileName))
        return;
    const RecordFile f(BalcaoBanco::fileName, BalcaoBanco::length);
    f.scanRecords<BalcaoBanco>([&](qint64, const BalcaoBanco& b) { return visit(b); }, 256 << 10);
}

}  // namespace

std::optional<QString> NomeDoBanco(const QString& codBanco)
{
    const double banco = BancoTexto::valorInicial(codBanco);
    std::optional<QString> nome;
    if (banco <= 0)
        return nome;
    percorrer([&](const BalcaoBanco& b) {
        // Compared as doubles: a typed code beyond 16 bits, such as 70000, matches no record
        // instead of wrapping round to another bank's code.
        if (b.CodBanco != banco)
            return true;
        nome = b.NomeBanco;
        return false;
    });
    return nome;
}

Procura ProcurarBalcao(const QString& codBanco, const QString& codBalcao)
{
    const double banco = BancoTexto::valorInicial(codBanco);
    const double balcao = BancoTexto::valorInicial(codBalcao);
    Procura r;
    if (balcao <= 0)
        return r;
    percorrer([&](const BalcaoBanco& b) {
        if (b.CodBanco != banco)
            return true;
        // Set again at each record of the bank, so without a matching branch the name comes from
        // the bank's last record.
        r.NomeBanco = b.NomeBanco;
        if (b.CodBalcao != balcao)
            return true;
        r.Balcao = b;
        return false;
    });
    return r;
}

}  // namespace BalcoesBanco
