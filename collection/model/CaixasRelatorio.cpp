/*
 * Gathers a report's text boxes in a batch and writes them to the spool a page at a time, while a
 * separate static loop decides where rows and page breaks fall. Beginning a page flushes the batch
 * of the page before. The last page has no successor, so it needs a despejar call after Paginar
 * returns.
 */
#include "collection/model/CaixasRelatorio.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"

CaixasRelatorio::CaixasRelatorio(QString spool, bool escrever) : m_spool(std::move(spool)), m_escrever(escrever) {}

CxTxt& CaixasRelatorio::caixa(int pagina, const QString& texto, int alinhamento, double esquerda, double direita,
                              double topo, double baixo)
{
    // While counting, calls share this one box, so settings made on it carry over to the next
    // call.
    if (!m_escrever)
        return m_rascunho;
    m_lote.append(CxTxt::Caixa(pagina, texto, alinhamento, esquerda, direita, topo, baixo, m_spool));
    return m_lote.back();
}

void CaixasRelatorio::pagina(int pagina)
{
    if (!m_escrever)
        return;
    despejar();
    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), m_spool, qint16(pagina));
}

void CaixasRelatorio::despejar()
{
    if (!m_lote.isEmpty())
        ImpreCxTxt::GravarCxTxt(m_lote);
    m_lote.clear();
}

int CaixasRelatorio::Paginar(int linhas, const Descida& d, const std::function<void(int pagina)>& topo,
                             const std::function<void(int pagina, int linha, double& y)>& linha,
                             const std::function<void(int pagina, double y, bool ultima)>& fecho,
                             const std::function<bool(int feitas)>& progresso)
{
    int p = 1;
    double y = d.primeira;
    topo(p);
    for (int r = 0; r < linhas; ++r) {
        linha(p, r, y);
        y += 0.5;
        // With primeira 0 and limite 20, row 40 lies at 19.5, y becomes 20, and the page closes at
        // 20.5.
        if (y >= d.limite) {
            fecho(p, y + 0.5, false);
            ++p;
            y = d.seguintes;
            topo(p);
        }
        if (progresso && !progresso(r + 1))
            return 0;
    }
    fecho(p, y + 0.5, true);
    return p;
}
