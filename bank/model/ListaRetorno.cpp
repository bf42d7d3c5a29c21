#include "bank/model/ListaRetorno.h"

#include "bank/model/GrelhaDebitos.h"
#include "bank/model/IconesDebito.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Paginador.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"

#include <QFile>
#include <QList>
#include <algorithm>

namespace ListaRetorno {
namespace {

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
constexpr double PrimeiraLinha = 5.0;
constexpr double Passo = 0.5;
constexpr double Intervalo = 0.2;
constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

bool imprime(const LinhaRetorno& l, Modo modo)
{
    return modo == Todas || (modo == Cobradas && l.Codigo == 0) || (modo == Recusadas && l.Codigo > 0);
}

Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

// The amount a row prints: what the posting credited (nothing for a collected
// row it passed over), or what was to be debited on the refused-only list.
std::optional<qint64> valor(const LinhaRetorno& l, Modo modo)
{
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
    const CoresListagem& cores = o.cores;
    const qint16 tamanho = qint16(Regional::roundHalfEven(o.tamanho));
    const int total = Paginas(linhas, o.modo);
    std::vector<size_t> impressas;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (imprime(linhas[i], o.modo))
            impressas.push_back(i);

    QList<CxTxt> lote;
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        return lote.back();
    };
    const auto dados = [&](CxTxt& c) -> CxTxt& {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontName = o.fonte;
        c.FontSize = tamanho;
        c.FontBold = o.negrito ? Sim : 0;
        c.FontItalic = o.italico ? Sim : 0;
        return c;
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };
    const auto inicio = [&](int pagina) {
        despejar();
        Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, qint16(pagina));
        CxTxt& t = caixa(pagina, (o.modo == Recusadas ? TituloFaltas : TituloPagos) + o.data, Centro, 0, 20, 3.5, 4.5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = QStringLiteral("Verdana");
        t.FontSize = 14;
        t.FontBold = Sim;
        const struct {
            QString titulo;
            double esquerda, direita;
        } colunas[] = {
            {QStringLiteral("NºSócio"), 0.5, 2},
            {QStringLiteral("Nome do Sócio"), 2, 7.5},
            {QStringLiteral("Sit.Mov"), 7.5, 9},
            {QStringLiteral("Descr.Mov"), 9, 14.5},
            {QStringLiteral("Ref.Transf."), 14.5, 17.5},
            {o.modo == Recusadas ? QStringLiteral("Valor p/Debitar") : QStringLiteral("Valor Pago"), 17.5, 20}};
        for (const auto& col : colunas) {
            CxTxt& c = caixa(pagina, col.titulo, Centro, col.esquerda, col.direita, 4.5, 5.0);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoDados;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
        }
    };
    qint64 soma = 0;
    bool ultima = false;
    const auto rodape = [&](int pagina, double y) {
        const double topo = PrimeiraLinha + y - Passo + Intervalo;
        dados(caixa(pagina, ultima ? QStringLiteral("Total") : QStringLiteral("A transportar"), Direita, 10, 17.5, topo,
                    topo + Passo))
            .Transparente = Sim;
        dados(caixa(pagina, Regional::formatCurrency(double(soma) / 100), Direita, 17.5, 20, topo, topo + Passo))
            .Borda = Sim;
        dados(caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, ultima ? 10 : 15, 20,
                    topo + Passo, topo + 2 * Passo))
            .Transparente = Sim;
    };

    try {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        size_t seguinte = 0;
        for (size_t i : impressas) {
            const LinhaRetorno& l = linhas[i];
            ++seguinte;
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            const int p = pag.pagina();
            const auto celula = [&](const QString& t, int alinhamento, double esquerda, double direita) {
                dados(caixa(p, t, alinhamento, esquerda, direita, topo, baixo)).Borda = Sim;
            };
            celula(l.NumSocio, Centro, 0.5, 2);
            celula(l.Nome, Esquerda, 2, 7.5);
            celula(l.Folha ? QStringLiteral("0") : QStringLiteral("%1").arg(l.Codigo, 2, 10, QLatin1Char('0')), Centro,
                   7.5, 8.5);
            CxTxt& moldura = dados(caixa(p, {}, Esquerda, 7.5, 9, topo, baixo));
            moldura.Borda = Sim;
            moldura.Transparente = Sim;
            CxTxt& icone = dados(caixa(p, {}, Esquerda, 8.6, 8.9, l.Codigo == 0 ? topo + 0.15 : topo + 0.1,
                                       l.Codigo == 0 ? topo + 0.35 : topo + 0.4));
            icone.Tipo = l.Codigo == 0 ? IconesDebito::FicheiroAceite : IconesDebito::FicheiroRecusado;
            celula(l.TextoSituacao, Esquerda, 9, 14.5);
            celula(l.Referencia.trimmed(), Esquerda, 14.5, 17.5);
            const std::optional<qint64> v = valor(l, o.modo);
            celula(v ? Regional::formatNumber(double(*v) / 100, u"0.00") : QString(), Direita, 17.5, 20);
            soma += v.value_or(0);
            pag.quebrar(seguinte < impressas.size());
        }
        ultima = true;
        const int paginas = pag.terminar();
        despejar();
        return paginas;
    } catch (const VbError&) {
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
        throw;
    }
}

}  // namespace ListaRetorno
