#pragma once
// Statistics by movement description (soc367): the valid movements of active
// members dated in a range, both bounds included, summed by description code;
// a debit code nets Debito − Credito, a credit or payment mode shows the
// negated sum, so it reads positive. The grid of 24 rows × 8 columns is the
// only store of the results, and the one-page report prints its texts.
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"
#include "statistics/model/Leituras.h"

#include <QStringList>
#include <array>

namespace PorDescricao {

struct Figuras {
    std::array<double, CodigosDescricao::Maximo + 1> valor{}, registos{};  // by code 0 to 40
    Estatisticas::Deixados deixados;  // what could not be counted, named before the figures are shown
};

// `desde` and `ate` are day numbers (0 for a text that is no date).
Figuras Calcular(double desde, double ate, const Estatisticas::Progresso& progresso = {});

// The grid's texts, rows 0 to 23: before any calculation (no figures) every code
// row shows "0.00" and "0" and the totals "0,00" and "0"; with figures, amounts
// "###,##0.00" and counts "0". "Saldos C/c" has no count.
QList<QStringList> Grelha(const std::vector<QString>& descricoes, const Figuras* figuras);

// The one-page report of the grid's texts and the range as typed.
Estatisticas::Documento Relatorio(const QList<QStringList>& grelha, const QString& desde, const QString& ate,
                                  const CoresListagem& cores);

}  // namespace PorDescricao
