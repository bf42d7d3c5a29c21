/*
 * Lays the rows of a return or payroll list out as print boxes, with a carried amount on each page
 * and a total on the last. The mode decides three things together: which rows print, which amount
 * each shows, and the wording of the title and amount column. Compor counts the pages, collects
 * the indexes of the printed rows and places them through a Paginador, whose page callbacks share
 * the running sum and the last-page flag with the row loop.
 */
#include "bank/model/ListaRetorno.h"

#include "bank/model/GrelhaDebitos.h"
#include "bank/model/IconesDebito.h"
#include "core/listing/ComposicaoLista.h"
#include "core/listing/Paginador.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace ListaRetorno {
namespace {

using C = ComposicaoLista;
constexpr double PrimeiraLinha = 5.0;
constexpr double Passo = 0.5;
constexpr double Intervalo = 0.2;

bool imprime(const LinhaRetorno& l, Modo modo)
{
    // Code 0 is a collected row and a code above 0 a refused one; a row with a negative code
    // prints only with Todas.
    return modo == Todas || (modo == Cobradas && l.Codigo == 0) || (modo == Recusadas && l.Codigo > 0);
}

Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

// The amount a row prints: what the posting credited (nothing for a collected
// row it passed over), or what was to be debited on the refused-only list.
std::optional<qint64> valor(const LinhaRetorno& l, Modo modo)
{
    // With Todas a refused row also shows its Creditado, not the amount that was to be debited.
    return modo == Recusadas ? std::optional<qint64>(l.Valor) : l.Creditado;
}

}  // namespace

int Paginas(const std::vector<LinhaRetorno>& linhas, Modo modo)
{
    const auto n = std::count_if(linhas.begin(), linhas.end(), [&](const LinhaRetorno& l) { return imprime(l, modo); });
    return Paginador::paginas(int(n), regras());
}

int Compor(const std::vector<LinhaRetorno>& linhas, const Opcoes& o, const QString& spool)
{
    // Counted ahead because each footer prints the page number with the total.
    const int total = Paginas(linhas, o.modo);
    std::vector<size_t> impressas;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (imprime(linhas[i], o.modo))
            impressas.push_back(i);

    // Built anew on each call, since the last heading depends on the mode; a static list would
    // keep the heading of the first call.
    const QList<C::Coluna> colunas = {
        {QStringLiteral("NºSócio"), 0.5, 2},
        {QStringLiteral("Nome do Sócio"), 2, 7.5},
        {QStringLiteral("Sit.Mov"), 7.5, 9},
        {QStringLiteral("Descr.Mov"), 9, 14.5},
        {QStringLiteral("Ref.Transf."), 14.5, 17.5},
        {o.modo == Recusadas ? QStringLiteral("Valor p/Debitar") : QStringLiteral("Valor Pago"), 17.5, 20}};
    C c(o.cores, {o.fonte, qint16(Regional::roundHalfEven(o.tamanho)), o.negrito, o.italico}, spool);
    const auto inicio = [&](int pagina) {
        c.abrirPagina(pagina);
        c.titulo(pagina, (o.modo == Recusadas ? TituloFaltas : TituloPagos) + o.data, 0, 20, 3.5,
                 QStringLiteral("Verdana"));
        c.colunas(pagina, colunas, {.rebordoDados = true, .semFundo = true});
    };
    // Adds the amounts as printed, so the total always agrees with the column above it.
    qint64 soma = 0;
    bool ultima = false;
    const auto rodape = [&](int pagina, double y) {
        const double topo = PrimeiraLinha + y - Passo + Intervalo;
        c.dados(c.caixa(pagina, ultima ? QStringLiteral("Total") : QStringLiteral("A transportar"), C::Direita, 10,
                        17.5, topo, topo + Passo))
            .Transparente = C::Sim;
        c.celula(pagina, MoedaCentimos(soma), C::Direita, 17.5, 20, topo, topo + Passo);
        // The box starts further left on the last page, at 10 cm instead of 15, the same left edge
        // as the "Total" box over it.
        c.dados(c.caixa(pagina, C::paginaDe(pagina, total), C::Direita, ultima ? 10 : 15, 20, topo + Passo,
                        topo + 2 * Passo))
            .Transparente = C::Sim;
    };

    return c.compor([&] {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        size_t seguinte = 0;
        for (size_t i : impressas) {
            const LinhaRetorno& l = linhas[i];
            ++seguinte;
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            const int p = pag.pagina();
            const auto celula = [&](const QString& t, int alinhamento, double esquerda, double direita) -> CxTxt& {
                return c.celula(p, t, alinhamento, esquerda, direita, topo, baixo);
            };
            celula(l.NumSocio, C::Centro, 0.5, 2);
            celula(l.Nome, C::Esquerda, 2, 7.5);
            // A payroll row shows a plain 0 whatever its code, so only the icon and the text tell
            // whether it was refused. Other rows show at least two digits: 5 prints as 05.
            celula(l.Folha ? QStringLiteral("0") : QStringLiteral("%1").arg(l.Codigo, 2, 10, QLatin1Char('0')),
                   C::Centro, 7.5, 8.5);
            // This empty cell spans both the code and the icon; it is transparent because it lies
            // over the code already placed there.
            celula({}, C::Esquerda, 7.5, 9).Transparente = C::Sim;
            // The collected icon is 0.2 cm high and the refused one 0.3, both centred 0.25 cm
            // below the top of the row.
            c.dados(c.caixa(p, {}, C::Esquerda, 8.6, 8.9, l.Codigo == 0 ? topo + 0.15 : topo + 0.1,
                            l.Codigo == 0 ? topo + 0.35 : topo + 0.4))
                .Tipo = l.Codigo == 0 ? IconesDebito::FicheiroAceite : IconesDebito::FicheiroRecusado;
            celula(l.TextoSituacao, C::Esquerda, 9, 14.5);
            celula(l.Referencia.trimmed(), C::Esquerda, 14.5, 17.5);
            const std::optional<qint64> v = valor(l, o.modo);
            // Cents become units only for display: 1250 is formatted from 12.5. A row without an
            // amount prints a blank, not a zero, and adds nothing to the sum.
            celula(v ? Regional::formatNumber(double(*v) / 100, u"0.00") : QString(), C::Direita, 17.5, 20);
            soma += v.value_or(0);
            // The sum already holds this row when its page closes, and a page breaks only if
            // another row follows, so no empty page is opened at the end.
            pag.quebrar(seguinte < impressas.size());
        }
        // Set before terminar, whose closing footer then prints "Total" with the final sum.
        ultima = true;
        return pag.terminar();
    });
}

}  // namespace ListaRetorno
