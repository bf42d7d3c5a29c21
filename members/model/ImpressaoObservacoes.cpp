/*
 * Lays out a member's observations as boxes, gathers them in one list and writes that list to the
 * spool at the end. The running offset y and the page number are shared by the lambdas:
 * virarSeCheia changes both, and caixa stamps the page that is current when it is called. A text
 * passes through ParaFicheiro, is skipped when that leaves it empty, is wrapped with the help of
 * the measurer and then goes out line by line under its heading.
 */
#include "members/model/ImpressaoObservacoes.h"

#include "core/print/ImpreCxTxt.h"
#include "core/print/QuebraTexto.h"
#include "platform/regional/Regional.h"

namespace ImpressaoObservacoes {

namespace {

constexpr double Branco = 16777215;
constexpr double Vermelho = 255;
constexpr double Preto = 0;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

constexpr double FimDaPagina = 22;  // the offset at which the lines go on on the next page
// y is a sum of steps such as 0.1, which a double holds only nearly, so the page end is tested
// with this tolerance.
constexpr double Epsilon = 1e-9;

}  // namespace

int Compor(const FichaSocio& socio, const ObservacoesSocios::Textos& textos, const CoresListagem& cores,
           const QDate& hoje, TextMeasurer& medidor, const QString& spool)
{
    int pagina = 1;
    const auto caixa = [&](const QString& texto, int alinhamento, double esquerda, double direita, double topo,
                           double baixo, double cor, qint16 tamanho, bool negrito, const QString& tipo = {}) {
        CxTxt c;
        c.Texto = texto;
        c.Alinhamento = float(alinhamento);
        c.Esquerda = esquerda;
        c.Direita = direita;
        c.Topo = topo;
        c.Baixo = baixo;
        c.ForeColor = cor;
        c.BackColor = Branco;
        c.BorderColor = Branco;
        c.FontName = Arial;
        c.FontSize = tamanho;
        c.FontBold = negrito ? Sim : 0;
        c.Transparente = Sim;
        c.Pagina = qint16(pagina);
        c.Ficheiro = spool;
        c.Tipo = tipo;
        return c;
    };
    QList<CxTxt> lote;

    // The head of page 1.
    lote << caixa(QStringLiteral("Observações:"), Esquerda, 2, 18, 2, 3, Vermelho, 14, true)
         << caixa(Regional::formatDate(hoje), Direita, 2, 18, 2.4, 2.9, cores.CorTextoDados, 10, true);
    const auto linhaHorizontal = [&](double a) {
        CxTxt l = caixa({}, Centro, 2, 18, a, a, Vermelho, 10, false, QStringLiteral("Linha1"));
        l.BorderColor = Preto;
        return l;
    };
    lote << linhaHorizontal(2.8);
    const std::pair<const char*, QString> dados[] = {{"Nº Sócio.....: ", socio.NumSocio},
                                                     {"Nome.........: ", socio.Nome},
                                                     {"Morada.......: ", socio.Morada},
                                                     {"Localidade..: ", socio.Localidade}};
    double topo = 3;
    for (const auto& [rotulo, valor] : dados) {
        QString v = valor;
        // endsWith is false on an empty text, so a value of blanks alone ends the loop as an empty
        // one.
        while (v.endsWith(u' '))
            v.chop(1);
        lote << caixa(QString::fromUtf8(rotulo) + v, Esquerda, 2, 18, topo, topo + 0.5, cores.CorTextoDados, 10, false);
        topo += 0.5;
    }
    lote << linhaHorizontal(5.2);

    // Set before the wrapping below and equal to the font of the text lines; the bold headings are
    // not measured.
    QFont arial(Arial);
    arial.setPointSizeF(10);
    arial.setBold(false);
    arial.setItalic(false);
    medidor.setFont(arial);
    medidor.setScaleMode(ScaleMode::Centimetres);

    // In the order of the texts in `textos`, whose index picks the heading.
    static const char* const titulos[] = {"Louvores e Distinções ", "Cargos", "Castigos", "Outras Observações"};
    double y = 0.5;
    // Before each box: once the lines have reached the end of the page they go
    // on on the next one, the first at 0.5 cm. Tested before a box rather than
    // after a line, so a heading never lands below the last line's place and a
    // printout never ends on an empty page.
    const auto virarSeCheia = [&] {
        if (y >= FimDaPagina - Epsilon) {
            y = -5;
            ++pagina;
        }
    };
    for (int t = 0; t < 4; ++t) {
        const QString texto = ObservacoesSocios::ParaFicheiro(textos[size_t(t)]);
        if (texto.isEmpty())
            continue;
        // The gap goes by the text's place, not by what was printed: when the first text is empty,
        // the second one's heading has y = 1.5 and stands at 6.5 cm.
        if (t > 0)
            y += 1;
        virarSeCheia();
        lote << caixa(QString::fromUtf8(titulos[t]), Esquerda, 2.5, 18, 5 + y, 5.5 + y, cores.CorTextoDados, 10, true);
        // Lines count from 5.5 where the heading counts from 5, so the first line starts 0.6 cm
        // below the heading's top: 5.5 cm, then 6.1.
        y += 0.1;
        Impressao::TextoQuebrado q =
            Impressao::QuebrarTexto(medidor, texto, LarguraLinha, Impressao::PalavraLonga::Cortada);
        // The last piece joins the lines, so it gets the same page test and spacing as they do.
        q.linhas << q.resto;
        for (const QString& linha : q.linhas) {
            virarSeCheia();
            lote << caixa(linha, Esquerda, 3, 18, 5.5 + y, 6 + y, cores.CorTextoDados, 10, false,
                          QStringLiteral("Ndiminui"));
            y += 0.5;
        }
    }
    ImpreCxTxt::GravarCxTxt(lote);
    return pagina;
}

}  // namespace ImpressaoObservacoes
