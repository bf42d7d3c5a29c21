/*
 * Composes notes as positioned text boxes and writes them to the print spool as one batch.
 * Composicao holds what a run shares: the boxes so far and the current page number, which is
 * stamped on a box at the moment it is made. The two entry points draw a head, let the wrapped
 * text run down from it and over the page ends, and call despejar last, because until then the
 * boxes are only in memory. The vertical offset y travels through the calls as a value, so a
 * caller goes on from what texto returns.
 */
#include "members/model/ImpressaoNotas.h"

#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/QuebraTexto.h"
#include "members/model/NotasSocios.h"

#include <QList>

namespace ImpressaoNotas {

namespace {

constexpr double Branco = 16777215;
constexpr double Vermelho = 255;
constexpr double Preto = 0;
constexpr qint16 Sim = -1;
constexpr double FimDaPagina = 22;
constexpr double Epsilon = 1e-9;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

QString semEspacosFinais(QString t)
{
    // The empty test comes first because back() needs at least one character; a text of blanks
    // alone ends empty.
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

class Composicao {
public:
    Composicao(const CoresListagem& cores, TextMeasurer& medidor, const QString& spool)
        : m_cores(cores), m_medidor(medidor), m_spool(spool)
    {
        // The measuring font has to match the font emitir prints with, Arial 10 not bold, or lines
        // would break at the wrong width; centimetres because LarguraLinha is in them.
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSizeF(10);
        arial.setBold(false);
        arial.setItalic(false);
        m_medidor.setFont(arial);
        m_medidor.setScaleMode(ScaleMode::Centimetres);
    }

    // The reference points into m_lote and is good until the next box is added, which may move the
    // list.
    CxTxt& caixa(const QString& texto, int alinhamento, double esquerda, double direita, double topo, double baixo,
                 double cor, qint16 tamanho, bool negrito, const QString& tipo = {})
    {
        CxTxt c = CxTxt::Caixa(pagina, texto, alinhamento, esquerda, direita, topo, baixo, m_spool);
        c.ForeColor = cor;
        c.BackColor = Branco;
        c.BorderColor = Branco;
        c.FontName = QStringLiteral("Arial");
        c.FontSize = tamanho;
        c.FontBold = negrito ? Sim : 0;
        c.Transparente = Sim;
        c.Tipo = tipo;
        m_lote.append(c);
        return m_lote.back();
    }

    // The head of a note, `y` cm further down.
    void cabeca(const Nota& n, double y)
    {
        caixa(QStringLiteral("NOTA:"), Esquerda, 2, 18, 2 + y, 3 + y, Vermelho, 14, true);
        caixa(n.data, Direita, 2, 18, 2.4 + y, 2.9 + y, m_cores.CorTextoDados, 10, true);
        linha(2.8 + y);
        const std::pair<const char*, QString> dados[] = {{"Nº Sócio.....: ", n.numSocio},
                                                         {"Nome.........: ", n.nome},
                                                         {"Morada.......: ", n.morada},
                                                         {"Localidade..: ", n.localidade}};
        double topo = 3 + y;
        for (const auto& [rotulo, valor] : dados) {
            caixa(QString::fromUtf8(rotulo) + semEspacosFinais(valor), Esquerda, 3, 18, topo, topo + 0.5,
                  m_cores.CorTextoDados, 10, false);
            topo += 0.5;
        }
        linha(5.2 + y);
    }

    // The text's lines from 5.5 + y; `virar` runs when 22 cm of lines are down,
    // before the page number rises. Returns y after the last piece.
    template <class Virar> double texto(const QString& t, double y, Virar&& virar)
    {
        // A CR LF pair makes one break; a lone LF none (it is dropped).
        const Impressao::TextoQuebrado q = Impressao::QuebrarTexto(m_medidor, NotasSocios::ParaFicheiro(t),
                                                                   LarguraLinha, Impressao::PalavraLonga::Cortada);
        for (const QString& l : q.linhas) {
            emitir(l, y);
            y += 0.5;
            if (y >= FimDaPagina - Epsilon) {
                // y = -5 puts the next line at 5.5 - 5 = 0.5 cm. The caller's own y is untouched
                // until texto returns.
                y = -5;
                virar();
                ++pagina;
            }
        }
        // Together with the step after the last line this leaves the empty line: last line at y =
        // 3, the rest at y = 4.
        y += 0.5;
        emitir(q.resto, y);
        return y;
    }

    void rodape()
    {
        CxTxt& c = caixa(QStringLiteral("Página Nº ") + QString::number(pagina), Direita, 3, 20, 27, 27.5,
                         m_cores.CorTextoDados, 10, false);
        c.Transparente = Sim;
    }

    void despejar()
    {
        ImpreCxTxt::GravarCxTxt(m_lote);
        m_lote.clear();
    }

    int pagina = 1;

private:
    void linha(double a)
    {
        CxTxt& l = caixa({}, Centro, 2, 18, a, a, Vermelho, 14, true, QStringLiteral("Linha"));
        l.BorderColor = Preto;
    }
    void emitir(const QString& l, double y)
    {
        caixa(l, Esquerda, 3, 18, 5.5 + y, 6 + y, m_cores.CorTextoDados, 10, false, QStringLiteral("Ndiminui"));
    }

    const CoresListagem& m_cores;
    TextMeasurer& m_medidor;
    QString m_spool;
    QList<CxTxt> m_lote;
};

}  // namespace

int ComporNota(const Nota& nota, const CoresListagem& cores, TextMeasurer& medidor, const QString& spool)
{
    Composicao c(cores, medidor, spool);
    c.cabeca(nota, 0);
    // Nothing to do at a page end: a single note has no footers, and texto raises the page number
    // itself.
    c.texto(nota.texto, 0, [] {});
    c.despejar();
    return c.pagina;
}

int ComporVarias(const std::vector<Nota>& notas, const CoresListagem& cores, TextMeasurer& medidor,
                 const QString& spool)
{
    Composicao c(cores, medidor, spool);
    double y = 0;
    const auto paginaCheia = [&] {
        // With the 5 cm gap added, a text ending at y = 18 gives 23 and a new page; one ending at
        // 16 gives 21 and the next head still goes on this page.
        if (y >= FimDaPagina - Epsilon) {
            y = 0;
            c.rodape();
            ++c.pagina;
        }
    };
    for (const Nota& n : notas) {
        paginaCheia();
        c.cabeca(n, y);
        y = c.texto(n.texto, y, [&] { c.rodape(); });
        y += 5;
        paginaCheia();
    }
    // Footers are written on leaving a page, so the page still open gets its own here, before the
    // batch is written.
    c.rodape();
    c.despejar();
    return c.pagina;
}

}  // namespace ImpressaoNotas
