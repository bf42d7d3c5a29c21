/*
 * Lays the rows of a direct-debit operation out as print boxes, page by page. Compor first counts
 * the pages, then walks the rows once, while a Paginador gives each printed row its place and
 * calls back to open and close pages. The closing callback reads the running sum and the last-page
 * flag by reference, so both must be up to date before a page is closed.
 */
#include "bank/model/ListaDebitos.h"

#include "bank/model/GrelhaDebitos.h"
#include "bank/model/IconesDebito.h"
#include "core/listing/ComposicaoLista.h"
#include "core/listing/Paginador.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace ListaDebitos {

namespace {

using C = ComposicaoLista;
constexpr double PrimeiraLinha = 5.0;  // cm: the top of a page's first row
constexpr double Passo = 0.5;
constexpr double Intervalo = 0.2;  // between the last row and the carried amount

// With Recusadas the inner comparison yields false, which matches the rows whose aceite() is
// false; with Aceites it yields true and matches the others.
bool imprime(const LinhaDebito& l, Filtro filtro) { return filtro == Todas || (filtro == Aceites) == l.aceite(); }

Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

}  // namespace

QString NIBAgrupado(const QString& nib)
{
    // The blanks are put in whatever the length: a shorter text leaves its last groups empty, and
    // an empty one gives three blanks.
    return nib.mid(0, 4) + u' ' + nib.mid(4, 4) + u' ' + nib.mid(8, 11) + u' ' + nib.mid(19, 2);
}

int Paginas(const std::vector<LinhaDebito>& linhas, Filtro filtro)
{
    const auto n =
        std::count_if(linhas.begin(), linhas.end(), [&](const LinhaDebito& l) { return imprime(l, filtro); });
    return Paginador::paginas(int(n), regras());
}

int Compor(const std::vector<LinhaDebito>& linhas, const Opcoes& o, const QString& spool)
{
    // The total is needed before the first page closes, as every footer prints it. It stays right
    // because the count and the composition share imprime and regras().
    const int total = Paginas(linhas, o.filtro);
    // Which rows print, so a page closes only when another printed row follows.
    std::vector<size_t> impressas;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (imprime(linhas[i], o.filtro))
            impressas.push_back(i);

    static const QList<C::Coluna> colunas = {
        {QStringLiteral("NºSócio"), 0, 1.5},         {QStringLiteral("Nome do Sócio"), 1.5, 7},
        {QStringLiteral("N.I.B."), 7, 12},           {QStringLiteral("Sit"), 12, 13},
        {QStringLiteral("Banco"), 13, 18.5},         {QStringLiteral("Ref.Empresa"), 18.5, 21.5},
        {QStringLiteral("Ref.Transf."), 21.5, 24.5}, {QStringLiteral("Valor Tranf."), 24.5, 27},
    };
    // The size goes in as a whole number, a half rounding to the even neighbour: 8.5 becomes 8 and
    // 9.5 becomes 10.
    C c(o.cores, {o.fonte, qint16(Regional::roundHalfEven(o.tamanho)), o.negrito, o.italico}, spool);
    const auto inicio = [&](int pagina) {
        c.abrirPagina(pagina);
        c.titulo(pagina, Titulo + o.dataOperacao, 0, 27, 3.5, QStringLiteral("Arial"));
        c.colunas(pagina, colunas, {.rebordoDados = true});
    };

    qint64 soma = 0;  // every accepted row met so far, printed or not
    bool ultima = false;
    const auto rodape = [&](int pagina, double y) {
        const double topo = PrimeiraLinha + y - Passo + Intervalo;
        // With the other two filters every accepted row is printed, so the sum covers just the
        // accepted amounts seen on paper.
        const qint64 mostrada = o.filtro == Recusadas ? 0 : soma;
        c.dados(c.caixa(pagina, ultima ? TotalADebitar : ATransportar, C::Direita, 15, 24, topo, topo + Passo));
        c.celula(pagina, GrelhaDebitos::Moeda(mostrada), C::Direita, 24.5, 27, topo, topo + Passo);
        c.dados(c.caixa(pagina, C::paginaDe(pagina, total), C::Direita, 15, 27, topo + Passo, topo + 2 * Passo))
            .Transparente = C::Sim;
    };

    return c.compor([&] {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        size_t seguinte = 0;  // the next printed row, in `impressas`
        for (const LinhaDebito& l : linhas) {
            // Summed before the filter and before the row can close its page, so that page's
            // carried amount includes its last row.
            if (l.aceite())
                soma += l.Valor;
            if (!imprime(l, o.filtro))
                continue;
            ++seguinte;
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            // Page and height are taken before quebrar below, which can move on to another page.
            const int p = pag.pagina();
            const auto celula = [&](const QString& t, int alinhamento, double esquerda, double direita) {
                c.celula(p, t, alinhamento, esquerda, direita, topo, baixo);
            };
            celula(l.NumSocio, C::Centro, 0, 1.5);
            celula(l.Nome, C::Esquerda, 1.5, 7);
            celula(NIBAgrupado(l.NIB), C::Centro, 7, 12);
            celula({}, C::Esquerda, 12, 13);
            // The icon is a box of its own, 0.3 cm square, laid over the empty cell that was just
            // drawn.
            c.dados(c.caixa(p, {}, C::Esquerda, 12.4, 12.7, topo + 0.1, topo + 0.4)).Tipo =
                l.aceite() ? IconesDebito::FicheiroAceite : IconesDebito::FicheiroRecusado;
            celula(l.BancoOuMotivo, C::Esquerda, 13, 18.5);
            celula(l.RefEmpresa, C::Esquerda, 18.5, 21.5);
            celula(l.RefTransferencia, C::Esquerda, 21.5, 24.5);
            // A refused amount is aligned left, apart from the right-aligned ones that the total
            // adds up.
            celula(GrelhaDebitos::Moeda(l.Valor), l.aceite() ? C::Direita : C::Esquerda, 24.5, 27);
            pag.quebrar(seguinte < impressas.size());
        }
        // Must come before terminar, so that the last footer says "Total a Debitar" instead of "A
        // transportar".
        ultima = true;
        return pag.terminar();
    });
}

}  // namespace ListaDebitos
