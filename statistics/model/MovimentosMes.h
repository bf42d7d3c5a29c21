#pragma once
// The movements of one year by month (soc396): the ledger of the active
// members dated in the year typed, summed by month into debits (codes 1 to 20
// with a non-zero Debito), credits and receipts (codes 21 to 30 and 31 to 40
// with a non-zero Credito), with the running balance "Acumulado" and the
// year's totals. A column whose total is above 0 is shown "###,##0.00"; any
// other keeps its plain number texts.
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"
#include "statistics/model/Graficos.h"
#include "statistics/model/Leituras.h"

#include <array>

namespace MovimentosMes {

constexpr int Meses = 12;

struct Soma {
    std::array<double, Meses> debitos{}, creditos{}, recebimentos{};
    // Whether anything was added: a caption never added to keeps its reset "0,00".
    std::array<bool, Meses> comDebitos{}, comCreditos{}, comRecebimentos{};
    Estatisticas::Deixados deixados;  // what could not be counted, named before the figures are shown
};

// `ano` is the year box's text, taken for its numeric value.
Soma Calcular(const QString& ano, const Estatisticas::Progresso& progresso = {});

struct Quadro {
    std::array<QString, Meses> vd, vc, sd, ac;
    QString vdt, vct, sdt, act;
};
// `soma` null: every caption reset to "0,00".
Quadro Legendas(const Soma* soma);

// " JANEIRO" to " DEZEMBRO".
const std::array<QString, Meses>& NomesMeses();

// The printed table (one page) under `titulo`, and the chart of the captions.
Estatisticas::Documento Tabela(const Quadro& q, const QString& titulo, const CoresListagem& cores);
Graficos::Parametros Grafico(const Quadro& q);

}  // namespace MovimentosMes
