/*
 * Sums the movements of a date range by description code and lays them out as a grid of texts.
 * Calcular gathers cents and counts by code, and Grelha sets each debit code beside the code 20
 * higher and adds the totals below. Relatorio prints the texts it finds in the grid and takes the
 * totals from rows 21 to 23 by number. A change to the grid's rows or columns must therefore be
 * made in both.
 */
#include "statistics/model/PorDescricao.h"

#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "statistics/model/Formatos.h"

namespace PorDescricao {

using namespace Estatisticas;

namespace {
constexpr int Linhas = 24, Colunas = 8;
constexpr double Branco = 16777215;
}  // namespace

Figuras Calcular(double desde, double ate, const Progresso& progresso)
{
    Figuras f;
    const EstadosSocios socios = EstadosSocios::Ler();
    // Indexed by the code itself, hence the extra slot; slot 0 is not shown, since Grelha reads
    // only codes 1 to 40.
    std::array<qint64, CodigosDescricao::Maximo + 1> centimos{};
    PercorrerMovimentos(
        [&](const Movimento& m) {
            if (!DeSocioActivo(m, socios))
                return;
            const auto codigo = IndiceCodigo(m.CodDescricao, CodigosDescricao::Maximo);
            if (!codigo)
                return;
            const double dia = DiaDe(m.Data);
            // A range that starts after it ends matches nothing and leaves all figures at zero.
            if (desde <= dia && dia <= ate) {
                // The sum keeps its sign, so a code with only credits ends negative here and
                // Grelha turns it round. The count rises even for a movement whose net is zero.
                centimos[size_t(*codigo)] += m.centimosDebito - m.centimosCredito;
                f.registos[size_t(*codigo)] += 1;
            }
        },
        progresso, &f.deixados);
    for (size_t c = 0; c < centimos.size(); ++c)
        f.valor[c] = Cents::euros(centimos[c]);
    return f;
}

QList<QStringList> Grelha(const std::vector<QString>& descricoes, const Figuras* figuras)
{
    // The cells are created up front because the total rows are filled by index; those left alone,
    // such as the left half of rows 22 and 23, stay empty.
    QList<QStringList> g(Linhas, QStringList(Colunas));
    g[0] = QStringList{"Nº", "Descrições a Débito", "Valor", "Registos", "Nº", "Descrições a Crédito", "Valor",
                       "Registos"};
    const auto amount = [&](qint64 v) { return figuras ? Valor(Cents::euros(v)) : ValorSimples(0); };
    qint64 debitos = 0, creditos = 0, recebimentos = 0;  // cents
    double nDebitos = 0, nCreditos = 0, nRecebimentos = 0;
    // Row 5 holds codes 5 and 25, for example. descricoes needs 41 entries, with or without
    // figures, because at() throws beyond the end.
    for (int r = 1; r <= 20; ++r) {
        const int c = r + 20;
        const qint64 vd = figuras ? Cents::ofSum(figuras->valor[size_t(r)]) : 0;
        const qint64 vc = figuras ? -Cents::ofSum(figuras->valor[size_t(c)]) : 0;
        const double nd = figuras ? figuras->registos[size_t(r)] : 0, nc = figuras ? figuras->registos[size_t(c)] : 0;
        g[r] = QStringList{Regional::formatNumber(r, u"00"), descricoes.at(size_t(r)), amount(vd), Registos(nd),
                           Regional::formatNumber(c, u"00"), descricoes.at(size_t(c)), amount(vc), Registos(nc)};
        // The right-hand side splits at code 30: rows 1 to 10 go to the credits and rows 11 to 20
        // to the receipts.
        debitos += vd;
        nDebitos += nd;
        (c <= 30 ? creditos : recebimentos) += vc;
        (c <= 30 ? nCreditos : nRecebimentos) += nc;
    }
    g[21][1] = QStringLiteral("Total dos Débitos");
    g[21][2] = Valor(Cents::euros(debitos));
    g[21][3] = Registos(nDebitos);
    g[21][5] = QStringLiteral("Total dos Créditos");
    g[21][6] = Valor(Cents::euros(creditos));
    g[21][7] = Registos(nCreditos);
    g[22][5] = QStringLiteral("Total dos Recebimentos");
    g[22][6] = Valor(Cents::euros(recebimentos));
    g[22][7] = Registos(nRecebimentos);
    g[23][5] = QStringLiteral("Saldos C/c");
    // Credits and receipts were already turned positive above, so they are subtracted: 500.00 less
    // 120.00 and 300.00 leaves 80.00.
    g[23][6] = Valor(Cents::euros(debitos - (creditos + recebimentos)));
    return g;
}

Documento Relatorio(const QList<QStringList>& grelha, const QString& desde, const QString& ate,
                    const CoresListagem& cores)
{
    Documento d;
    d.comCabecalho = {1};
    auto& cx = d.caixas;
    cx << Caixa(QStringLiteral("Resumo de Movimentos por Descrição"), 2, 1, 20, 3.8, 5, cores.CorTitulo, Branco,
                Branco, 14, true, true, false, 1);
    const auto dados = [&](const QString& t, float alinhamento, double x1, double x2, double y1, double y2,
                           bool moldura) {
        cx << Caixa(t, alinhamento, x1, x2, y1, y2, cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados,
                    8, false, false, moldura, 1);
    };
    dados(QStringLiteral("Desde ") + desde + QStringLiteral(" até ") + ate, 1, 1, 19.5, 4.7, 5, false);
    // Alters the box just added, so it has to stay directly after that call.
    cx.last().FontSize = 7;
    const struct {
        const char* titulo;
        double de, ate;
        float alinhamento;
    } colunas[Colunas] = {{"Nº", 1, 2, 2},           {"Descrições a Débito", 2, 6.5, 0},
                          {"Valor", 6.5, 8.5, 1},     {"NºReg(s)", 8.5, 10, 1},
                          {"Nº", 10.5, 11.5, 2},      {"Descrições a Crédito", 11.5, 16, 0},
                          {"Valor", 16, 18, 1},       {"NºReg(s)", 18, 19.5, 1}};
    for (const auto& c : colunas)
        cx << Caixa(QString::fromUtf8(c.titulo), 2, c.de, c.ate, 5, 5.5, cores.CorTextoFixo, cores.CorFundoFixo,
                    cores.CorRebordoFixo, 10, true, false, true, 1, cores.ImagemFundoFixo);
    // One heading row and three total rows are taken off, which leaves 20 of 24. Code row 20 then
    // ends at 15.5 and the totals start at 15.7.
    const int linhasCodigo = grelha.size() - 4;
    for (int r = 1; r <= linhasCodigo; ++r)
        for (int k = 0; k < Colunas; ++k)
            dados(grelha[r].value(k), colunas[k].alinhamento, colunas[k].de, colunas[k].ate, 5 + 0.5 * r,
                  5.5 + 0.5 * r, true);
    // The totals, 0.2 cm below the last row: row 21 on the left, rows 21 to 23 on the right.
    const double y = 5.5 + 0.5 * linhasCodigo + 0.2;
    dados(grelha.value(21).value(1), 1, 2, 6.5, y, y + 0.5, false);
    dados(grelha.value(21).value(2), 1, 6.5, 8.5, y, y + 0.5, true);
    dados(grelha.value(21).value(3), 1, 8.5, 10, y, y + 0.5, true);
    for (int i = 0; i < 3; ++i) {
        // value() gives an empty row when the grid is too short, and the const reference keeps
        // that temporary alive for the loop body.
        const QStringList& linha = grelha.value(21 + i);
        const double t = y + 0.5 * i;
        dados(linha.value(5), 1, 11.5, 16, t, t + 0.5, false);
        dados(linha.value(6), 1, 16, 18, t, t + 0.5, true);
        dados(linha.value(7), 1, 18, 19.5, t, t + 0.5, true);
    }
    return d;
}

}  // namespace PorDescricao
