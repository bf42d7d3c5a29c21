#include "communication/model/ListasImpressas.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Paginador.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace ListasImpressas {

namespace {

constexpr double Branco = 16777215;
constexpr double Passo = 0.5;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
const QString Cabecalho = QStringLiteral("soccab.inf");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

struct Coluna {
    const char* titulo;
    double esquerda, direita;
    int alinhamento;
};

// The boxes of one composition, written a page at a time.
class Composicao {
public:
    Composicao(const Fonte& fonte, const CoresListagem& cores, const QString& spool)
        : m_fonte(fonte), m_cores(cores), m_spool(spool)
    {}
    CxTxt& caixa(int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo)
    {
        m_lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, topo + Passo, m_spool));
        return m_lote.back();
    }
    void dados(CxTxt& c, bool moldura) const
    {
        c.ForeColor = m_cores.CorTextoDados;
        c.BackColor = m_cores.CorFundoDados;
        c.BorderColor = m_cores.CorRebordoDados;
        c.FontName = m_fonte.nome;
        c.FontSize = qint16(std::clamp(std::round(m_fonte.tamanho), 1.0, 32767.0));
        c.FontBold = m_fonte.negrito ? Sim : 0;
        c.FontItalic = m_fonte.italico ? Sim : 0;
        c.Borda = moldura ? Sim : 0;
    }
    void titulo(int pagina, const QString& t, double esquerda, double topo, const QString& fonte, bool negrito)
    {
        CxTxt& c = caixa(pagina, t, Centro, esquerda, 20, topo);
        c.Baixo = topo + 1;
        c.ForeColor = m_cores.CorTitulo;
        c.BackColor = c.BorderColor = Branco;
        c.FontName = fonte;
        c.FontSize = 14;
        c.FontBold = negrito ? Sim : 0;
    }
    void colunas(int pagina, const QList<Coluna>& colunas, double topo)
    {
        const QString fundo = m_cores.ImagemFundoFixo.trimmed();
        for (const Coluna& col : colunas) {
            CxTxt& c = caixa(pagina, QString::fromUtf8(col.titulo), Centro, col.esquerda, col.direita, topo);
            c.ForeColor = m_cores.CorTextoFixo;
            c.BackColor = m_cores.CorFundoFixo;
            c.BorderColor = m_cores.CorRebordoFixo;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = fundo;
        }
    }
    void inicio(int pagina)
    {
        despejar();
        Cabecos_Func::ImprimirCabecalho(Cabecalho, m_spool, qint16(pagina));
    }
    void despejar()
    {
        ImpreCxTxt::GravarCxTxt(m_lote);
        m_lote.clear();
    }

private:
    const Fonte& m_fonte;
    const CoresListagem& m_cores;
    QString m_spool;
    QList<CxTxt> m_lote;
};

QString rodape(int pagina, int total) { return QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total); }

}  // namespace

int ComporSms(int linhas, const std::function<LinhaSms(int)>& texto, const Fonte& fonte, const CoresListagem& cores,
              const QString& spool, const std::function<void(int, int)>& progresso)
{
    constexpr double Primeira = 5;
    const QList<Coluna> colunas = {
        {"Nº", 0, 1, Centro}, {"Nome do Sócio", 1, 6, Centro}, {"Mensagem", 6, 20.3, Centro}};
    const int total = std::max(1, (linhas + LinhasSms - 1) / LinhasSms);
    Composicao c(fonte, cores, spool);
    Paginador p(
        {LinhasSms, Passo, false},
        [&](int pagina) {
            c.inicio(pagina);
            c.titulo(pagina, TituloSms, 1, 3.5, Arial, true);
            c.colunas(pagina, colunas, 4.5);
        },
        [&](int pagina, double y) {
            c.dados(c.caixa(pagina, rodape(pagina, total), Direita, 15, 20, Primeira + y), false);
        });
    p.comecar();
    for (int i = 1; i <= linhas; ++i) {
        const double topo = Primeira + p.linha();
        const LinhaSms l = texto(i);
        c.dados(c.caixa(p.pagina(), l[0], Centro, 0, 1, topo), true);
        c.dados(c.caixa(p.pagina(), l[1], Esquerda, 1, 6, topo), true);
        c.dados(c.caixa(p.pagina(), l[2], Esquerda, 6, 20.3, topo), true);
        if (progresso)
            progresso(i, p.pagina());
        p.quebrar(i < linhas);
    }
    const int paginas = p.terminar();
    c.despejar();
    return paginas;
}

int ComporPresencas(int linhas, const std::function<LinhaPresenca(int)>& texto, const QString& titulo,
                    const Fonte& fonte, const CoresListagem& cores, const QString& spool,
                    const std::function<void(int, int)>& progresso)
{
    constexpr double Primeira = 5.5;  // one empty line below the headings
    const QList<Coluna> colunas = {{"Nº", 0.5, 2, Centro},
                                   {"Nome do Sócio", 2, 9, Centro},
                                   {"Morada", 9, 14.5, Centro},
                                   {"Localidade", 14.5, 20, Centro}};
    const int total = std::max(1, (linhas + LinhasPresencas - 1) / LinhasPresencas);
    Composicao c(fonte, cores, spool);
    Paginador p(
        {LinhasPresencas, Passo, false},
        [&](int pagina) {
            c.inicio(pagina);
            c.titulo(pagina, titulo, 0.5, 4, QStringLiteral("Verdana"), false);
            c.colunas(pagina, colunas, 5);
        },
        [&](int pagina, double y) {
            c.dados(c.caixa(pagina, rodape(pagina, total), Direita, 15, 20, Primeira + y), false);
        });
    p.comecar();
    for (int i = 1; i <= linhas; ++i) {
        const double topo = Primeira + p.linha();
        const LinhaPresenca l = texto(i);
        c.dados(c.caixa(p.pagina(), l[0], Centro, 0.5, 2, topo), true);
        c.dados(c.caixa(p.pagina(), l[1], Esquerda, 2, 9, topo), true);
        c.dados(c.caixa(p.pagina(), l[2], Esquerda, 9, 14.5, topo), true);
        c.dados(c.caixa(p.pagina(), l[3], Esquerda, 14.5, 20, topo), true);
        if (progresso)
            progresso(i, p.pagina());
        p.quebrar(i < linhas);
    }
    const int ultima = p.pagina();
    const double yTotal = (p.linhasNaPagina() + 1) * Passo;
    const int paginas = p.terminar();
    c.dados(c.caixa(ultima, QStringLiteral("Total..: %1 Sócios").arg(linhas), Esquerda, 0.5, 10, Primeira + yTotal),
            false);
    c.despejar();
    return paginas;
}

}  // namespace ListasImpressas
