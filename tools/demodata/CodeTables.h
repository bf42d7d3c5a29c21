#pragma once
// The code tables and settings records of a data folder (categories,
// descriptions, collectors, operators, the association's data, receipt
// numbering, extra-field definitions), with the ordinary values of a
// Portuguese association.
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/DadosColectividade.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "tools/demodata/BlockWriter.h"

#include <array>
#include <map>
#include <vector>

namespace DemoData {

struct CodeTables {
    std::map<int, CategoriaSocio> categorias;     // by number 1..30
    std::array<QString, CodigosDescricao::Maximo + 1> descricoes;  // [code]
    std::map<int, Cobrador> cobradores;           // by code
    std::map<int, FichaOperador> operadores;      // by number
    DadosColectividade colectividade;
    NumeracaoRecibos numeracao;
    std::array<CampoSubFicha, SubFichaSocio::Campos> camposExtra;

    // The tables every folder starts from: descriptions, receipt numbering and
    // fifteen unused extra fields; no category, collector or operator.
    static CodeTables basic();
    // What the demo association uses.
    static CodeTables demo();
};

// Writes the tables into the current folder ("soctipo.dbf", "socdscr.dbf",
// "SocCobra.db_", "SocFun.db_", "socent.dbf", "subficha.par"). The receipt
// numbering is written with the ledger.
bool writeCodeTables(const CodeTables& tables);

// Records 1..n of a file from a map by record number; gaps are written as
// default records.
template <class R> bool writeNumbered(const QString& name, const std::map<int, R>& records)
{
    BlockWriter w(name, R::length);
    int n = 1;
    for (const auto& [number, record] : records) {
        for (; n < number; ++n)
            w.append(R{});
        w.append(record);
        ++n;
    }
    return w.finish();
}

}  // namespace DemoData
