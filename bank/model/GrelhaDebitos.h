#pragma once
// What the PS2 window's list shows of each debit row, column by column, and the
// order a click on a column title gives the rows. The rows themselves stay in
// the model in the list's order: the grid only shows them, so the export and the
// printed list read the amounts from the rows, never back from the texts shown.
#include "bank/model/LinhaDebito.h"

#include <QString>
#include <optional>
#include <vector>

namespace GrelhaDebitos {

inline const QString Formato = QStringLiteral(
    "CodInt|^Nº Sócio|<Nome do Sócio|<NIB|Sit|<Banco|<Ref. Empresa|<Ref. Transferência.|>Valor|>Soma|Sit");

enum Coluna : int {
    ColCodInt = 0,
    ColNumSocio,
    ColNome,
    ColNIB,
    ColIcone,  // the accepted or refused icon; no text
    ColBanco,  // the bank name, or the reason of a refusal
    ColRefEmpresa,
    ColRefTransferencia,
    ColValor,
    ColSoma,    // running total of the accepted amounts
    ColEstado,  // hidden: 1 accepted, 2 refused
    NumColunas
};

// Twips; the internal code and the state are hidden.
constexpr double Larguras[NumColunas] = {0, 800, 3500, 2100, 500, 3000, 2200, 2200, 1200, 1200, 0};

// An amount of cents in the currency form ("1.234,50 €").
QString Moeda(qint64 centimos);
// An amount of cents with two decimals and no grouping ("1234,50"), as the total under the list.
QString DuasDecimais(qint64 centimos);

// The text of one cell; `soma` is the row's running total (column 9).
QString Texto(const LinhaDebito& linha, int coluna, std::optional<qint64> soma);

// The rows of a whole list, as the grid shows them (column 9 from the running totals).
std::vector<QStringList> Textos(const std::vector<LinhaDebito>& linhas);

// Sorts the rows ascending on `coluna` and then on each column to its right, as a
// click on that column's title does: texts that both read as numbers compare as
// numbers, amounts by their value; rows that compare equal keep their order.
void Ordenar(std::vector<LinhaDebito>& linhas, int coluna);

}  // namespace GrelhaDebitos
