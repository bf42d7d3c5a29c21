/*
 * Composes two printed lists, the SMS messages and the attendance at an event, through one shared
 * routine. Each public function describes its page in a Folha (positions, title, headings,
 * alignments) and supplies the cells of a row on request. The routine counts the pages, draws the
 * rows, closes each page with its number and returns the page count. The attendance list also
 * hooks in after the last page's footer to print its total.
 */
#include "communication/model/ListasImpressas.h"

#include "core/listing/ComposicaoLista.h"
#include "core/listing/Paginador.h"

#include <algorithm>
#include <cmath>

namespace ListasImpressas {

namespace {

using C = ComposicaoLista;
constexpr double Passo = 0.5;

C::Letra letra(const Fonte& f)
{
    // Rounds first and clamps after, so the size always fits qint16 and is at least 1: 10.5 gives
    // 11, 0.3 gives 1.
    return {f.nome, qint16(std::clamp(std::round(f.tamanho), 1.0, 32767.0)), f.negrito, f.italico};
}

// A list's page: its title, then each column's heading with the row cells below it.
struct Folha {
    int linhasPagina;
    double primeira;  // the top of a page's first row
    double topoColunas;
    std::function<void(C&, int pagina)> titulo;
    QList<C::Coluna> colunas;
    // Matched to colunas by index, so both lists need the same length and order.
    QList<int> alinhamentos;  // of the cells under each heading
};

// Rows 1..linhas, framed, 0.5 cm apart, each page closed by its page line.
// `fim` hears the last page and the top of the line below its footer.
int comporLinhas(const Folha& folha, int linhas, const std::function<QStringList(int)>& texto, const Fonte& fonte,
                 const CoresListagem& cores, const QString& spool, const std::function<void(int, int)>& progresso,
                 const std::function<void(C&, int pagina, double topo)>& fim = {})
{
    // Needed before the first footer is drawn. Rounds up in whole numbers: at 40 rows a page, 81
    // rows give (81 + 39) / 40 = 3. An empty list still takes one page.
    const int total = std::max(1, (linhas + folha.linhasPagina - 1) / folha.linhasPagina);
    C c(cores, letra(fonte), spool);
    return c.compor([&] {
        Paginador p(
            {folha.linhasPagina, Passo, false},
            [&](int pagina) {
                c.abrirPagina(pagina);
                folha.titulo(c, pagina);
                c.colunas(pagina, folha.colunas, {.topo = folha.topoColunas});
            },
            [&](int pagina, double y) {
                c.dados(c.caixa(pagina, C::paginaDe(pagina, total), C::Direita, 15, 20, folha.primeira + y,
                                folha.primeira + y + Passo));
            });
        p.comecar();
        for (int i = 1; i <= linhas; ++i) {
            const double topo = folha.primeira + p.linha();
            // Asked once per row, counting from 1. It must return at least one cell per heading,
            // because the loop below indexes it by column.
            const QStringList l = texto(i);
            for (qsizetype k = 0; k < folha.colunas.size(); ++k)
                c.celula(p.pagina(), l[k], folha.alinhamentos[k], folha.colunas[k].esquerda, folha.colunas[k].direita,
                         topo, topo + Passo);
            if (progresso)
                progresso(i, p.pagina());
            // Follows the row's cells and the progress call, so both still refer to the page the
            // row is on. The last row passes false, as nothing follows it.
            p.quebrar(i < linhas);
        }
        // The page and its row count are taken before terminar closes the list, for use by the
        // closing line.
        const int ultima = p.pagina();
        // The extra line steps over the footer. With 10 rows on the last page yFim is 5.5, so an
        // attendance list, whose rows start at 5.5 cm, gets its total at 11 cm.
        const double yFim = (p.linhasNaPagina() + 1) * Passo;
        const int paginas = p.terminar();
        if (fim)
            fim(c, ultima, folha.primeira + yFim);
        return paginas;
    });
}

}  // namespace

int ComporSms(int linhas, const std::function<LinhaSms(int)>& texto, const Fonte& fonte, const CoresListagem& cores,
              const QString& spool, const std::function<void(int, int)>& progresso)
{
    // Rows start at 5 cm, half a centimetre below the top of the headings, so they follow without
    // a gap. No closing hook is passed, so this list ends with its last footer.
    const Folha folha{
        LinhasSms,
        5,
        4.5,
        [](C& c, int pagina) { c.titulo(pagina, TituloSms, 1, 20, 3.5, QStringLiteral("Arial")); },
        {{QStringLiteral("Nº"), 0, 1}, {QStringLiteral("Nome do Sócio"), 1, 6}, {QStringLiteral("Mensagem"), 6, 20.3}},
        {C::Centro, C::Esquerda, C::Esquerda}};
    return comporLinhas(
        folha, linhas,
        [&](int i) {
            const LinhaSms l = texto(i);
            return QStringList(l.begin(), l.end());
        },
        fonte, cores, spool, progresso);
}

int ComporPresencas(int linhas, const std::function<LinhaPresenca(int)>& texto, const QString& titulo,
                    const Fonte& fonte, const CoresListagem& cores, const QString& spool,
                    const std::function<void(int, int)>& progresso)
{
    // The title lambda holds titulo by reference, which is sound because the composing finishes
    // before this function returns.
    const Folha folha{LinhasPresencas,
                      5.5,  // one empty line below the headings
                      5,
                      [&](C& c, int pagina) { c.titulo(pagina, titulo, 0.5, 20, 4, QStringLiteral("Verdana"), false); },
                      {{QStringLiteral("Nº"), 0.5, 2},
                       {QStringLiteral("Nome do Sócio"), 2, 9},
                       {QStringLiteral("Morada"), 9, 14.5},
                       {QStringLiteral("Localidade"), 14.5, 20}},
                      {C::Centro, C::Esquerda, C::Esquerda, C::Esquerda}};
    return comporLinhas(
        folha, linhas,
        [&](int i) {
            const LinhaPresenca l = texto(i);
            return QStringList(l.begin(), l.end());
        },
        fonte, cores, spool, progresso,
        [&](C& c, int pagina, double topo) {
            // The total is the number of rows in the whole list, not those on the last page.
            c.dados(c.caixa(pagina, QStringLiteral("Total..: %1 Sócios").arg(linhas), C::Esquerda, 0.5, 10, topo,
                            topo + Passo));
        });
}

}  // namespace ListasImpressas
