/*
 * Composes a listing as text boxes gathered in a batch and written to a spool file. The caller's
 * body, run by compor, opens each page with abrirPagina and then adds titles, column headings and
 * cells, all of which start in caixa. The batch is written out before each page's header and once
 * more at the end, so the spool receives everything in the order it was composed.
 */
#include "core/listing/ComposicaoLista.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/VbError.h"

#include <QFile>

namespace {

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
constexpr double Branco = 16777215;
constexpr double AlturaCabecalho = 0.5;

}  // namespace

ComposicaoLista::ComposicaoLista(const CoresListagem& cores, Letra letra, QString spool)
    : m_cores(cores), m_letra(std::move(letra)), m_spool(std::move(spool))
{}

CxTxt& ComposicaoLista::caixa(int pagina, const QString& t, int alinhamento, double esquerda, double direita,
                              double topo, double baixo)
{
    m_lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, m_spool));
    // Finish with this reference before adding another box: the batch may move its boxes as it
    // grows, and despejar empties it.
    return m_lote.back();
}

CxTxt& ComposicaoLista::dados(CxTxt& c) const
{
    c.ForeColor = m_cores.CorTextoDados;
    c.BackColor = m_cores.CorFundoDados;
    c.BorderColor = m_cores.CorRebordoDados;
    c.FontName = m_letra.nome;
    c.FontSize = m_letra.tamanho;
    c.FontBold = m_letra.negrito ? Sim : 0;
    c.FontItalic = m_letra.italico ? Sim : 0;
    return c;
}

CxTxt& ComposicaoLista::celula(int pagina, const QString& t, int alinhamento, double esquerda, double direita,
                               double topo, double baixo)
{
    CxTxt& c = dados(caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo));
    c.Borda = Sim;
    return c;
}

void ComposicaoLista::abrirPagina(int pagina)
{
    // The header goes to the spool directly, not through the batch. Without this, the previous
    // page's boxes would land after the new page's header.
    despejar();
    Cabecos_Func::ImprimirCabecalho(Cabecalho, m_spool, qint16(pagina));
}

void ComposicaoLista::titulo(int pagina, const QString& t, double esquerda, double direita, double topo,
                             const QString& fonte, bool negrito)
{
    CxTxt& c = caixa(pagina, t, Centro, esquerda, direita, topo, topo + 1);
    c.ForeColor = m_cores.CorTitulo;
    c.BackColor = c.BorderColor = Branco;
    c.FontName = fonte;
    c.FontSize = 14;
    c.FontBold = negrito ? Sim : 0;
}

void ComposicaoLista::colunas(int pagina, const QList<Coluna>& colunas, const Cabecalhos& estilo)
{
    // A setting of blanks only counts as no background picture.
    const QString fundo = estilo.semFundo ? QString() : m_cores.ImagemFundoFixo.trimmed();
    for (const Coluna& col : colunas) {
        CxTxt& c =
            caixa(pagina, col.titulo, Centro, col.esquerda, col.direita, estilo.topo, estilo.topo + AlturaCabecalho);
        c.ForeColor = m_cores.CorTextoFixo;
        c.BackColor = m_cores.CorFundoFixo;
        c.BorderColor = estilo.rebordoDados ? m_cores.CorRebordoDados : m_cores.CorRebordoFixo;
        // Headings keep this font whatever letter was chosen for the data.
        c.FontName = Arial;
        c.FontSize = 10;
        c.FontBold = Sim;
        c.Borda = Sim;
        c.Tipo = fundo;
    }
}

// The parameter hides the method of the same name, hence the call through this.
void ComposicaoLista::colunas(int pagina, const QList<Coluna>& colunas) { this->colunas(pagina, colunas, {}); }

QString ComposicaoLista::paginaDe(int pagina, int total)
{
    return QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total);
}

int ComposicaoLista::compor(const std::function<int()>& corpo)
{
    try {
        const int paginas = corpo();
        // No further page opens after the last one, so its boxes are still waiting in the batch.
        despejar();
        return paginas;
    } catch (const VbError&) {
        // Closed before it is removed, since Windows may refuse to delete an open file. The
        // half-written spool goes, and the caller still gets the error.
        ImpreCxTxt::closeSpool();
        QFile::remove(m_spool);
        throw;
    }
}

void ComposicaoLista::despejar()
{
    ImpreCxTxt::GravarCxTxt(m_lote);
    // Emptied once written, or the next call would write the same boxes again.
    m_lote.clear();
}
