/*
 * Turns debit rows into the texts of a grid and reorders the rows themselves for a sort on one
 * column. Cell texts and sort keys come from the same function, except that the two money columns
 * get ungrouped keys. Running totals depend on the order of the rows, so each call computes them
 * from the list as it stands.
 */
#include "bank/model/GrelhaDebitos.h"
#include "core/records/TabelaSaldos.h"

#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"

#include <QStringList>

namespace GrelhaDebitos {

QString Moeda(qint64 centimos) { return MoedaCentimos(centimos); }

QString DuasDecimais(qint64 centimos) { return Regional::formatNumber(double(centimos) / 100.0, u"0.00"); }

QString Texto(const LinhaDebito& l, int coluna, std::optional<qint64> soma)
{
    switch (coluna) {
    // Fixed notation without decimals: the default format of a double would turn 1234567 into
    // "1.23457e+06".
    case ColCodInt: return QString::number(l.CodInt, 'f', 0);
    case ColNumSocio: return l.NumSocio;
    case ColNome: return l.Nome;
    case ColNIB: return l.NIB;
    case ColIcone: return {};
    case ColBanco: return l.BancoOuMotivo;
    case ColRefEmpresa: return l.RefEmpresa;
    case ColRefTransferencia: return l.RefTransferencia;
    case ColValor: return Moeda(l.Valor);
    case ColSoma: return soma ? Moeda(*soma) : QString();
    case ColEstado: return QString::number(l.EstadoDebito);
    default: return {};
    }
}

std::vector<QStringList> Textos(const std::vector<LinhaDebito>& linhas)
{
    const std::vector<std::optional<qint64>> somas = DebitosDirectos::SomasCorridas(linhas);
    std::vector<QStringList> t;
    t.reserve(linhas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        QStringList linha;
        linha.reserve(NumColunas);
        for (int c = 0; c < NumColunas; ++c)
            linha << Texto(linhas[i], c, somas[i]);
        t.push_back(std::move(linha));
    }
    return t;
}

void Ordenar(std::vector<LinhaDebito>& linhas, int coluna)
{
    if (linhas.size() < 2 || coluna < 0 || coluna >= NumColunas)
        return;
    // Taken before any row moves, so a sort on the totals uses those of the order being replaced.
    const std::vector<std::optional<qint64>> somas = DebitosDirectos::SomasCorridas(linhas);
    // Amounts are compared by their value, not by their currency text.
    const auto chave = [&](int linha, int c) -> QString {
        // The sort numbers rows from 1, so its row 1 is element 0 here.
        const size_t i = size_t(linha - 1);
        if (c == ColValor)
            return DuasDecimais(linhas[i].Valor);
        if (c == ColSoma)
            return somas[i] ? DuasDecimais(*somas[i]) : QString();
        return Texto(linhas[i], c, somas[i]);
    };
    const std::vector<int> ordem =
        GridRules::sortOrder(1, int(linhas.size()), coluna, NumColunas - 1, GridRules::SortGenericAscending, chave);
    std::vector<LinhaDebito> ordenadas;
    ordenadas.reserve(linhas.size());
    // Rows are moved out only now because the keys read them during the sort; each must appear
    // once in the order.
    for (const int antiga : ordem)
        ordenadas.push_back(std::move(linhas[size_t(antiga - 1)]));
    linhas = std::move(ordenadas);
}

}  // namespace GrelhaDebitos
