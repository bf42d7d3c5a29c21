#include "bank/model/ListaDebitos.h"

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

namespace ListaDebitos {

namespace {

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
constexpr double PrimeiraLinha = 5.0;  // cm: the top of a page's first row
constexpr double Passo = 0.5;
constexpr double Intervalo = 0.2;  // between the last row and the carried amount
constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

struct Coluna {
    const char* titulo;
    double esquerda, direita;
};
constexpr Coluna Colunas[] = {
    {"NºSócio", 0, 1.5}, {"Nome do Sócio", 1.5, 7},   {"N.I.B.", 7, 12},           {"Sit", 12, 13},
    {"Banco", 13, 18.5}, {"Ref.Empresa", 18.5, 21.5}, {"Ref.Transf.", 21.5, 24.5}, {"Valor Tranf.", 24.5, 27},
};

bool imprime(const LinhaDebito& l, Filtro filtro) { return filtro == Todas || (filtro == Aceites) == l.aceite(); }

Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

}  // namespace

QString NIBAgrupado(const QString& nib)
{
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
    const CoresListagem& cores = o.cores;
    const qint16 tamanho = qint16(Regional::roundHalfEven(o.tamanho));
    const int total = Paginas(linhas, o.filtro);
    // Which rows print, so a page closes only when another printed row follows.
    std::vector<size_t> impressas;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (imprime(linhas[i], o.filtro))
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
        CxTxt& t = caixa(pagina, Titulo + o.dataOperacao, Centro, 0, 27, 3.5, 4.5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = Arial;
        t.FontSize = 14;
        t.FontBold = Sim;
        for (const Coluna& col : Colunas) {
            CxTxt& c = caixa(pagina, QString::fromUtf8(col.titulo), Centro, col.esquerda, col.direita, 4.5, 5.0);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoDados;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = cores.ImagemFundoFixo.trimmed();
        }
    };

    qint64 soma = 0;  // every accepted row met so far, printed or not
    bool ultima = false;
    const auto rodape = [&](int pagina, double y) {
        const double topo = PrimeiraLinha + y - Passo + Intervalo;
        const qint64 mostrada = o.filtro == Recusadas ? 0 : soma;
        dados(caixa(pagina, ultima ? TotalADebitar : ATransportar, Direita, 15, 24, topo, topo + Passo));
        CxTxt& v = dados(caixa(pagina, GrelhaDebitos::Moeda(mostrada), Direita, 24.5, 27, topo, topo + Passo));
        v.Borda = Sim;
        CxTxt& p = dados(caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 27,
                               topo + Passo, topo + 2 * Passo));
        p.Transparente = Sim;
    };

    try {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        size_t seguinte = 0;  // the next printed row, in `impressas`
        for (size_t i = 0; i < linhas.size(); ++i) {
            const LinhaDebito& l = linhas[i];
            if (l.aceite())
                soma += l.Valor;
            if (!imprime(l, o.filtro))
                continue;
            ++seguinte;
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            const int p = pag.pagina();
            const auto celula = [&](const QString& t, int alinhamento, double esquerda, double direita) {
                dados(caixa(p, t, alinhamento, esquerda, direita, topo, baixo)).Borda = Sim;
            };
            celula(l.NumSocio, Centro, 0, 1.5);
            celula(l.Nome, Esquerda, 1.5, 7);
            celula(NIBAgrupado(l.NIB), Centro, 7, 12);
            celula({}, Esquerda, 12, 13);
            CxTxt& icone = dados(caixa(p, {}, Esquerda, 12.4, 12.7, topo + 0.1, topo + 0.4));
            icone.Tipo = l.aceite() ? IconesDebito::FicheiroAceite : IconesDebito::FicheiroRecusado;
            celula(l.BancoOuMotivo, Esquerda, 13, 18.5);
            celula(l.RefEmpresa, Esquerda, 18.5, 21.5);
            celula(l.RefTransferencia, Esquerda, 21.5, 24.5);
            celula(GrelhaDebitos::Moeda(l.Valor), l.aceite() ? Direita : Esquerda, 24.5, 27);
            pag.quebrar(seguinte < impressas.size());
        }
        ultima = true;
        const int paginas = pag.terminar();
        despejar();
        return paginas;
    } catch (const VbError&) {
        // A list with missing boxes is never shown: the spool goes.
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
        throw;
    }
}

}  // namespace ListaDebitos
