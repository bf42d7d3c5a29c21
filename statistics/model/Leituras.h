#pragma once
// What the statistics read and how: the movement ledger and the settlement
// lines in one pass each, in large blocks; the members' states once, by a
// block scan, instead of one read of the member file per movement (a record
// beyond the end of the file reads as zeros, so its state is 0, as a read of
// it would give); date texts turned into day numbers once per distinct text.
// Every scan of a record file goes through one function here.
#include "accounts/model/LedgerRecords.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Estatisticas {

// Told now and then how far a pass has gone: records done of the total.
using Progresso = std::function<void(qint64 feitos, qint64 total)>;
// How many records pass between two reports.
constexpr qint64 PassoProgresso = 4096;

// A CodInt as a record number (rounded as a record number always was, halves
// to even); none when it is not a positive number.
std::optional<qint64> RegistoDe(double codInt);

// A description code as the index of a table of codes 0 to `maximo`; none
// outside it, so such a movement or line is skipped, never written outside
// a table.
std::optional<int> IndiceCodigo(double codigo, int maximo);

// The state of every member of "socsave.dbf", by record number.
class EstadosSocios {
public:
    static EstadosSocios Ler();
    // FichaSocio::Estado of record n; 0 beyond the end of the file.
    qint16 Estado(qint64 registo) const
    {
        return registo >= 1 && registo <= qint64(m_estados.size()) ? m_estados[size_t(registo - 1)] : 0;
    }

private:
    std::vector<qint16> m_estados;
};

// Day numbers of date texts, as ValorDatas::ValorData gives them (0 for no date).
class DiasDatas {
public:
    double Dia(const QString& data);

private:
    QHash<QString, double> m_dias;
};

// Every movement of "sochis.db_" in record order; `visitar` returns nothing.
void PercorrerMovimentos(const std::function<void(const MovimentoConta&)>& visitar, const Progresso& progresso);
// Every settlement line of "socrec.db_" in record order.
void PercorrerLinhas(const std::function<void(qint64 numero, const LinhaLiquidacao&)>& visitar);

// The texts of description codes 1 to 40 ([0] stays empty), right-trimmed.
std::vector<QString> LerDescricoes();

}  // namespace Estatisticas
