#pragma once
// The movements of the last ten years (soc369): the ledger of the active
// members summed into ten year slots (the current year Y, the eight before
// it, and one slot for every year up to Y − 9), with the slot balances, the
// totals and each figure's share of the total debits less the total credits.
// Each addition is kept as its caption keeps it, to the cent ("0.00").
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"
#include "statistics/model/Graficos.h"
#include "statistics/model/Leituras.h"

#include <array>
#include <functional>

namespace MovimentosAnos {

constexpr int Anos = 10;

struct Soma {
    int ano = 0;  // Y
    std::array<qint64, Anos> debitos{}, creditos{}, recebimentos{};  // cents, slot 0 the oldest
    bool interrompida = false;  // stopped by the user after an error (Abort)
    Estatisticas::Deixados deixados;  // what could not be counted, named before the figures are shown
};

// What the user chose after a movement could not be read (its date is no date).
enum class Escolha { Abortar, Repetir, Ignorar };
// Error number, the movement's number and its date as stored -> the choice.
using AoErro = std::function<Escolha(int numero, qint64 movimento, const QString& data)>;

// Sums the ledger for today's year. A movement whose date cannot be read is
// left out and named; with `aoErro` it is asked about first, and "Abortar"
// leaves no figure (interrompida, every sum zero).
Soma Calcular(const AoErro& aoErro = {}, const Estatisticas::Progresso& progresso = {});

// The captions of the table, as the window shows them.
struct Linha {
    QString ano, vd, pd, vc, pc, sd, ps, ac, ap;
};
struct Quadro {
    std::array<Linha, Anos> linhas;
    QString vdt, vct, sdt, act;
};
// `soma` null: the design captions ("0,00" and "0") under the slot labels of today's year.
Quadro Legendas(const Soma* soma);

// The slot labels for year Y: "<=" Y − 9, then Y − 8 to Y.
std::array<QString, Anos> Rotulos(int ano);

// The printed table (one page) and the chart of the captions.
Estatisticas::Documento Tabela(const Quadro& q, const CoresListagem& cores);
Graficos::Parametros Grafico(const Quadro& q);

}  // namespace MovimentosAnos
