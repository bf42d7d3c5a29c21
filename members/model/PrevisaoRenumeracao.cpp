/*
 * Lays the proposed numbering out as print boxes in a spool, page by page. Compor gives a
 * Paginador the callbacks that write a page's top and its footer, and itself writes the six cells
 * of each row at the height the paginator returns. The page total is worked out before the first
 * row, because every footer prints it.
 */
#include "members/model/PrevisaoRenumeracao.h"

#include "core/headers/Cabecos_Func.h"
#include "core/listing/Paginador.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/fs/Paths.h"

namespace PrevisaoRenumeracao {

using namespace RenumeracaoAutomatica;

namespace {

constexpr double Branco = 16777215;
constexpr double Passo = 0.5;
const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");

// A column of the printout: its heading and its left and right edges.
struct ColunaImpressa {
    const char* titulo;
    double esquerda, direita;
};
// Each column starts where the one before it ends, so the boxes leave no gap. Compor fills them by
// index: a change of order here needs the same change in its `textos`.
constexpr ColunaImpressa ColunasImpressas[] = {{"Novo Nº", 1, 3},           {"NºActual", 3, 5}, {"Nome do Sócio", 5, 14},
                              {"Data de Admissão", 14, 17}, {"Dif.", 17, 18.15}, {"Act.", 18.15, 19.3}};

// These numbers go to GravarCxTxt as they stand, so they must stay in step with the alignment
// codes it takes.
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

int Compor(const std::vector<Linha>& linhas, const QString& spool, const CoresListagem& cores,
           const std::function<void(int)>& progresso)
{
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Writes one cell of a row, 0.5 high from `topo` down, in the data colours.
    const auto caixa = [&](const QString& texto, Alinhamento a, double esq, double dir, double topo, double tamanho,
                           int pagina) {
        ImpreCxTxt::GravarCxTxt(texto, a, esq, dir, topo + 0.5, topo, cores.CorTextoDados, cores.CorFundoDados,
                                cores.CorRebordoDados, Arial, qint16(tamanho), 0, 0, 0, 0, -1,
                                qint16(pagina), spool, QString());
    };
    // A full page is closed at once, even after the last row, so a printout whose
    // rows fill their pages exactly ends on a page of headings and footer alone.
    const Paginador::Regras regras{LinhasPagina, Passo, true};
    const int paginas = Paginador::paginas(int(linhas.size()), regras);
    const auto inicio = [&](int pagina) {
        Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, qint16(pagina));
        ImpreCxTxt::GravarCxTxt(Titulo, Centro, 1, 19.3, 5, 4, cores.CorTitulo, Branco, Branco, Arial, 14, -1, 0, 0,
                                0, 0, qint16(pagina), spool, QString());
        for (const ColunaImpressa& c : ColunasImpressas)
            ImpreCxTxt::GravarCxTxt(QString::fromUtf8(c.titulo), Centro, c.esquerda, c.direita, 5.5, 5,
                                    cores.CorTextoFixo, cores.CorFundoFixo, cores.CorRebordoDados, Arial, 8, -1, 0, 0,
                                    0, -1, qint16(pagina), spool, fundoFixo);
    };
    // The footer's `y` counts from 5.5, the same origin as the rows.
    const auto rodape = [&](int pagina, double y) {
        ImpreCxTxt::GravarCxTxt(QStringLiteral("Página nº%1 de %2").arg(pagina).arg(paginas), Direita, 10, 19.3,
                                6 + y, 5.5 + y, cores.CorTextoDados, Branco, Branco, Arial, 8, 0, 0, 0, -1, 0,
                                qint16(pagina), spool, QString());
    };
    Paginador p(regras, inicio, rodape);
    p.comecar();
    for (int i = 0; i < int(linhas.size()); ++i) {
        // Page and height are taken before `quebrar` at the foot of the loop, which may close the
        // page.
        const int pagina = p.pagina();
        const double y = p.linha();
        const Linha& l = linhas[size_t(i)];
        // The headings end at 5.5, so a row with `y` 0 starts right under them and one with `y`
        // 1.5 runs from 7 to 7.5.
        const double topo = 5.5 + y;
        // Positive when the member moves to a lower number: from 120 to 115 gives 5. No difference
        // leaves the cell blank.
        const double diferenca =
            RenumeracaoSocios::ValorNumero(l[ColNumAnterior]) - RenumeracaoSocios::ValorNumero(l[ColNovoNum]);
        // In the order of ColunasImpressas. The "X" compares the two numbers as texts, while the
        // difference compares their values.
        const QString textos[] = {l[ColNovoNum], l[ColNumAnterior], l[ColNome], l[ColDataAdmissao],
                                  diferenca ? RenumeracaoSocios::NumeroGravado(diferenca).trimmed() : QString(),
                                  l[ColNovoNum] != l[ColNumAnterior] ? QStringLiteral("X") : QString()};
        // The name alone is left-aligned, and the "X" alone is printed at size 12.
        for (int c = 0; c < 6; ++c)
            caixa(textos[c], c == 2 ? Esquerda : Centro, ColunasImpressas[c].esquerda, ColunasImpressas[c].direita, topo, c == 5 ? 12 : 8,
                  pagina);
        if (progresso)
            progresso(i);
        // Tells the paginator whether another row follows this one.
        p.quebrar(i + 1 < int(linhas.size()));
    }
    return p.terminar();
}

}  // namespace PrevisaoRenumeracao
