/*
 * Turns receipt values into print boxes: a small page object stamps each box with its current page
 * number, converts its position to centimetres and passes it to the spool. Every layout builds the
 * member sentence and breaks it into lines, draws the top of a page, then places the document rows
 * downwards while adding their amounts in cents. A running height, set by the top part and
 * advanced per row, decides when a page or half page is full. At that point the carried total must
 * be recorded before the page or offset moves on, because boxes go wherever those stand at the
 * time of the call. Copies of a receipt share the same heights and differ mainly by a vertical
 * offset.
 */
#include "accounts/model/ImpressaoRecibos.h"

#include "accounts/model/CaixasListagem.h"
#include "accounts/model/ExtensoFunc.h"
#include "core/dates/DataDiasFunc.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/Impressao.h"
#include "core/print/QuebraTexto.h"
#include "core/records/TabelaSaldos.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <array>

namespace ImpressaoRecibos {

namespace {

using namespace CaixasListagem;

// A member number with at least three digits; a text that is no number stays as it is.
QString numeroSocio(const QString& s)
{
    // Blanks are trimmed for the parse alone: " 7" becomes "007", while a text that does not parse
    // is returned with its blanks intact.
    if (const std::optional<double> v = Regional::parseNumber(s.trimmed()))
        return Regional::formatNumber(*v, u"000");
    return s;
}

QString dataPorExtenso(const QString& data)
{
    // A date that cannot be put into words leaves its box empty instead of stopping the receipt
    // halfway through composing. Other exceptions than VbError still pass through.
    try {
        return DataDiasFunc::DataExtensoDiaSemana(data);
    } catch (const VbError&) {
        return {};
    }
}

// An amount in the currency form; a damaged one reads "danificado".
QString moeda(double v) { return MoedaMostrada(v); }

// The receipt's lines added in whole cents (Cents); a damaged amount adds nothing.
void mais(double& soma, double valor) { soma = Cents::euros(Cents::ofSum(soma) + Cents::of(valor).value_or(0)); }

const QString Transportar = QStringLiteral("Total a transportar.........:");
const QString Recebido = QStringLiteral("Total Recebido.........:");
// Indexed by copy: the three-copy layouts use offset / 1000, so 0, 1000 and 2000 give 0, 1 and 2.
// Reordering the labels would mislabel the copies.
const QString Rotulos[] = {QStringLiteral("( Original )"), QStringLiteral("( Duplicado )"),
                           QStringLiteral("( Contabilidade )")};
const QString Cabecas[] = {QStringLiteral("Data"), QStringLiteral("Documento"), QStringLiteral("Nº Doc."),
                           QStringLiteral("Valor")};
// Five edges for four columns: heading i runs from edge i to edge i + 1, so neighbours share a
// border. The document rows have their own edges, which must stay within these when a column is
// moved.
constexpr std::array<int, 5> ColunasCabecas = {100, 400, 1150, 1500, 1950};

// The boxes of one page, positions in hundredths of a centimetre.
class Folha {
public:
    // The colours are kept by reference and must outlive the Folha; the spool name is copied.
    Folha(const CoresListagem& c, const QString& spool) : m_c(c), m_spool(spool) {}

    // Written into each box as it is recorded. Raising it does not move boxes already in the
    // spool, so a page's foot has to be composed before the increment.
    qint16 pagina = 1;

    void cabecalho(int desloc) const
    {
        // The offset arrives in hundredths like all positions here and is handed on in
        // centimetres: 1470 becomes 14.7.
        if (desloc == 0)
            Cabecos_Func::ImprimirCabecalho(CabecalhoRecibos, m_spool, pagina);
        else
            Cabecos_Func::ImprimirCabecalhoDesloc(CabecalhoRecibos, m_spool, pagina, desloc / 100.0);
    }
    void texto(const QString& t, int alinhamento, int x1, int x2, int topo, int baixo, qint16 tamanho,
               bool negrito = false, bool moldura = false) const
    {
        gravar({m_c.CorTextoDados, m_c.CorFundoDados, m_c.CorRebordoDados, tamanho, negrito, true, moldura, {}},
               t, alinhamento, x1, x2, topo, baixo);
    }
    void frase(const QString& t, int topo, int baixo, qint16 tamanho) const
    {
        // The box is 18.5 cm wide (100 to 1950), so the width given to quebrar() must not exceed
        // that, or a line broken there would no longer fit here.
        gravar({m_c.CorTextoDados, Branco, Branco, tamanho, false, true, false, QStringLiteral("Ndiminui")}, t,
               Esquerda, 100, 1950, topo, baixo);
    }
    void cabecas(int topo) const
    {
        const Estilo e{m_c.CorTextoFixo, m_c.CorFundoFixo, m_c.CorRebordoFixo, 10, true, true, true,
                       m_c.ImagemFundoFixo.trimmed()};
        for (int i = 0; i < 4; ++i)
            gravar(e, Cabecas[i], Centro, ColunasCabecas[size_t(i)], ColunasCabecas[size_t(i) + 1], topo, topo + 50);
    }
    // The empty frames under the headings.
    void colunas(int topo, int baixo) const
    {
        const Estilo e{Branco, m_c.CorFundoDados, m_c.CorRebordoDados, 10, true, true, true, {}};
        for (size_t i = 0; i < 4; ++i)
            gravar(e, {}, Centro, ColunasCabecas[i], ColunasCabecas[i + 1], topo, baixo);
    }
    // A document line: date centred, description and number left, value right.
    void documento(const LinhaDocumento& l, const std::array<int, 7>& x, int topo, int baixo) const
    {
        // Seven edges serve four texts: 0-1 the date, 2-3 the description, 4-5 the number and 5-6
        // the value. The separate edges 1 and 2, and 3 and 4, leave a gap before the left-aligned
        // texts; the number and the value share edge 5.
        texto(l.Data, Centro, x[0], x[1], topo, baixo, 9);
        texto(l.Descricao, Esquerda, x[2], x[3], topo, baixo, 9);
        texto(l.NumDoc, Esquerda, x[4], x[5], topo, baixo, 9);
        texto(moeda(l.Valor), Direita, x[5], x[6], topo, baixo, 9);
    }
    void linha(const QString& tipo, int x1, int x2, int y, qint16 tamanho) const
    {
        // Top and bottom are the same height, so the box collapses to a horizontal rule at y.
        gravar({m_c.CorTextoDados, m_c.CorFundoDados, m_c.CorRebordoDados, tamanho, false, true, false, tipo}, {},
               Centro, x1, x2, y, y);
    }
    // A cut line or mark: white, opaque, its border black.
    void corte(const QString& tipo, int x1, int x2, int y) const
    {
        gravar({Branco, Branco, 0, 8, false, false, false, tipo}, {}, Esquerda, x1, x2, y, y);
    }
    void tesoura(int topo) const
    {
        // In Wingdings character 34 is a pair of scissors; in an ordinary font it would print as a
        // quotation mark. The box is 0.4 cm high, so a cut line at topo + 20 passes through its
        // middle.
        ImpreCxTxt::GravarCxTxt(QString(QChar(34)), 0, 0.1, 10, (topo + 40) / 100.0, topo / 100.0, 0, Branco, 0,
                                QStringLiteral("Wingdings"), 12, 0, 0, 0, -1, 0, pagina, m_spool, {});
    }
    void gravar(const Estilo& e, const QString& t, int alinhamento, int x1, int x2, int topo, int baixo) const
    {
        // The one conversion from whole hundredths to centimetres for boxes that go through a
        // style. Callers keep to integers so that the page-break comparisons involve no rounding.
        Gravar(m_spool, pagina, e, {t, alinhamento, x1 / 100.0, x2 / 100.0, topo / 100.0, baixo / 100.0});
    }

private:
    const CoresListagem& m_c;
    QString m_spool;
};

// The sentence broken for a layout: its full lines and its last piece.
Impressao::TextoQuebrado quebrar(const QString& frase, qint16 tamanho, double largura)
{
    TextMeasurer& impressora = printerMeasurer();
    // Scale and font are set before each measurement because the width is in centimetres and the
    // breaks depend on the font size. The size must be the one later given to frase(), or the
    // lines would be broken for another text width.
    impressora.setScaleMode(ScaleMode::Centimetres);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(tamanho);
    impressora.setFont(fonte);
    return Impressao::QuebrarTexto(impressora, frase, largura, Impressao::PalavraLonga::Inteira);
}

// Rows sit inside the heading columns: the description starts at 450 in a column that starts at
// 400, and the value ends at 1900, 0.5 cm short of the frame at 1950.
constexpr std::array<int, 7> LinhaEmissao = {100, 400, 450, 1150, 1200, 1500, 1900};

}  // namespace

QString SemEspacosFinais(const QString& s)
{
    // Works from the end only, so leading blanks survive; a text that is empty or all blanks comes
    // out empty.
    qsizetype fim = s.size();
    while (fim > 0 && s[fim - 1].isSpace())
        --fim;
    return s.left(fim);
}

// Only a run of digits at the start counts, so a sign gives 0 ("-5") and a separator ends the
// number ("12,50" gives 12).
double NumeroInicial(const QString& s)
{
    const QStringView t = QStringView(s).trimmed();
    qsizetype n = 0;
    bool ascii = true;
    while (n < t.size() && t[n].isDigit())
        ascii = ascii && t[n++].unicode() <= u'9';
    if (n == 0)
        return 0;
    if (!ascii || n > 15)
        return t.left(n).toDouble();
    // Up to 15 plain digits the number is exact as a double: added up at once
    // (this runs for every header a receipt search looks at).
    double v = 0;
    // For "12abc" n is 2 and v goes 0, 1, 12. Fifteen digits stay below 2^53, the limit up to
    // which a double holds each whole number.
    for (qsizetype i = 0; i < n; ++i)
        v = v * 10 + (t[i].unicode() - u'0');
    return v;
}

QString Titulo(const Recibo& r) { return SemEspacosFinais(r.Titulo) + QStringLiteral(" Nº ") + r.NumRecibo; }

QString Frase(const Recibo& r, const FormaFrase& f)
{
    QString s = QStringLiteral("    Recebemos do Sócio nº ") + numeroSocio(r.NumSocio) + QStringLiteral(", ") + r.Nome;
    // At payment the taxpayer part is written whatever the field holds. In a reprint a field such
    // as "0" or "abc" has no leading number above 0, and the sentence goes straight on to the
    // amount.
    if (!f.contribuinteSoComNumero || NumeroInicial(r.Contribuinte) > 0)
        s += (f.espacoAposContribuinte ? QStringLiteral(", Contribuinte nº ") : QStringLiteral(", Contribuinte nº")) +
             r.Contribuinte + QStringLiteral(",  a quantia de ");
    else
        s += QStringLiteral(", a quantia de ");
    // Formatted once because the same text is printed and then searched for "€": in a reprint, an
    // amount whose text lacks the sign gets no words in brackets.
    const QString valor = moeda(r.Valor);
    s += valor;
    if (!f.extensoSoComEuro || valor.contains(u'€'))
        s += QStringLiteral(" (") + ExtensoFunc::ValorPorExtenso(r.Valor) +
             (f.virgulaAntesDeEm ? QStringLiteral("), em ") : QStringLiteral(") em "));
    else
        s += QStringLiteral(" em ");
    s += SemEspacosFinais(r.Modo);
    // The payment document is named only when it differs from the receipt number. The comparison
    // is between texts, so "12" and "012" count as different.
    if (r.NumRecibo != r.NumDocPag)
        s += QStringLiteral(" Nº") + r.NumDocPag;
    return s + QStringLiteral(", para pagamento dos documentos abaixo discriminados:");
}

int LinhaDanificada(const Recibo& r)
{
    // Uses the same Cents::of test as mais(), so a result of 0 also means that no line would be
    // dropped from a total. Counting from 1 keeps 0 free for that answer.
    for (size_t i = 0; i < r.Linhas.size(); ++i)
        if (!Cents::of(r.Linhas[i].Valor))
            return int(i) + 1;
    return 0;
}

// Both copies are drawn side by side in the code, the second 14.7 cm lower, so they break at the
// same document. The total printed is the sum of the lines, not r.Valor; a receipt without lines
// still gets one page, with a total of zero.
qint16 ComporDuasVias(const Recibo& r, const CoresListagem& cores, const QString& spool)
{
    Folha f(cores, spool);
    const QString titulo = Titulo(r);
    const QString data = dataPorExtenso(r.Data);
    // Broken once, as size and width are the same on each page; topo() only redraws the pieces.
    const Impressao::TextoQuebrado frase = quebrar(Frase(r, FormaFrase::Emissao()), 9, 18.5);
    constexpr int Vias[] = {0, 1470};
    int y = 0;
    // Draws on the page f.pagina names at the time of the call and leaves y as the distance of the
    // first row below 600. With one full sentence line y goes 45, 115, 125: headings at 665,
    // frames from 715 to 1135, where the total begins, and the first row at 725.
    const auto topo = [&] {
        f.cabecalho(0);
        f.cabecalho(1470);
        f.texto(titulo, Direita, 100, 1950, 300, 400, 14, true);
        f.texto(Rotulos[0], Direita, 100, 1950, 400, 450, 8, true);
        f.texto(titulo, Direita, 100, 1950, 1800, 1900, 14, true);
        f.texto(Rotulos[1], Direita, 100, 1950, 1900, 1950, 8, true);
        for (const int o : Vias) {
            f.texto(data, Centro, 100, 900, 1155 + o, 1185 + o, 8);
            f.linha(QStringLiteral("Linha"), 200, 800, 1235 + o, 9);
            f.texto(QStringLiteral("O Presidente"), Centro, 200, 800, 1235 + o, 1265 + o, 6);
        }
        y = 0;
        for (const QString& l : frase.linhas) {
            // Both copies take the line at the same y before it advances; moving the step inside
            // the inner loop would push the lower copy down.
            for (const int o : Vias)
                f.frase(l, 580 + y + o, 610 + y + o, 9);
            y += 45;
        }
        for (const int o : Vias)
            f.frase(frase.resto, 570 + y + o, 600 + y + o, 9);
        y += 70;
        for (const int o : Vias) {
            f.cabecas(550 + y + o);
            f.colunas(600 + y + o, 1020 + y + o);
        }
        y += 10;
    };
    const auto total = [&](const QString& legenda, double valor, bool final) {
        for (const int o : Vias) {
            f.texto(legenda, Direita, 100, 1500, 1135 + o, 1235 + o, 14, true);
            f.texto({}, Direita, 1500, 1950, 1135 + o, 1235 + o, 14, true, true);
            f.texto(moeda(valor), Direita, 1500, o > 0 && !final ? 1950 : 1900, 1135 + o, 1235 + o, 14, true);
        }
    };
    topo();
    double soma = 0;
    for (size_t i = 0; i < r.Linhas.size(); ++i) {
        for (const int o : Vias)
            f.documento(r.Linhas[i], LinhaEmissao, 600 + y + o, 635 + y + o);
        mais(soma, r.Linhas[i].Valor);
        // Tested before y advances and only while another line follows, so the last document stays
        // on the page with the final total. With one full sentence line y starts at 125 and the
        // twelfth row stands at 125 + 11 * 33 = 488, which breaks the page exactly at the bound.
        if (i + 1 < r.Linhas.size() && y >= 488) {
            // Carried total first, then the page number, then the new top: total() records on the
            // current page, and topo() resets y for the next one.
            total(Transportar, soma, false);
            ++f.pagina;
            topo();
            y += 3;
        } else {
            y += 33;
        }
    }
    total(Recebido, soma, true);
    return f.pagina;
}

// Three copies 10 cm apart on one page, with the same rows in each. The foot of the third depends
// on the paper height, since it is the one that may run out of room.
qint16 ComporTresVias(const Recibo& r, const CoresListagem& cores, const Papel& papel, const QString& spool)
{
    Folha f(cores, spool);
    // At 28.5 cm or more the third copy's signature rule lies at 830 + 2010 = 2840, just inside
    // the paper. On shorter paper its total moves up 0.3 cm, shrinks to 10 points, and its date
    // and signature are left out.
    const bool alto = papel.altura >= 28.5;
    const int o3 = alto ? 2010 : 1980;        // the third copy's closing block
    const qint16 tamanho3 = alto ? 14 : 10;
    const QString titulo = Titulo(r);
    const Impressao::TextoQuebrado frase = quebrar(Frase(r, FormaFrase::Emissao()), 8, 18.5);
    constexpr int Vias[] = {0, 1000, 2000};
    int y = 0;
    // Unlike the two-copy layout, y is left at the height of the full sentence lines alone. The
    // headings take 400 to 450 below it, so rows starting at 450 + y touch them.
    const auto topo = [&] {
        for (const int o : Vias) {
            f.cabecalho(o);
            f.texto(titulo, Direita, 100, 1950, 200 + o, 300 + o, 14, true);
            f.texto(Rotulos[o / 1000], Direita, 100, 1950, 280 + o, 330 + o, 8, true);
        }
        y = 0;
        for (const QString& l : frase.linhas) {
            for (const int o : Vias)
                f.frase(l, 350 + y + o, 400 + y + o, 8);
            y += 30;
        }
        for (const int o : Vias) {
            f.frase(frase.resto, 350 + y + o, 400 + y + o, 8);
            f.cabecas(400 + y + o);
        }
    };
    // The first two copies share one position; the third is placed through o3 so that it follows
    // the paper height.
    const auto total = [&](const QString& legenda, double valor) {
        for (const int o : {0, 1000}) {
            f.texto(legenda, Direita, 100, 1500, 750 + o, 800 + o, 14, true);
            f.texto(moeda(valor), Direita, 1500, 1900, 750 + o, 800 + o, 14, true, true);
        }
        f.texto(legenda, Direita, 100, 1500, 720 + o3, 770 + o3, tamanho3, true);
        f.texto(moeda(valor), Direita, 1500, 1900, 720 + o3, 770 + o3, tamanho3, true, true);
    };
    const auto cortes = [&](int direita) {
        for (const int c : {970, 1960})
            f.corte(QStringLiteral("LinhaP2"), 0, direita, c);
    };
    topo();
    double soma = 0;
    for (size_t i = 0; i < r.Linhas.size(); ++i) {
        for (const int o : Vias)
            f.documento(r.Linhas[i], LinhaEmissao, 450 + y + o, 500 + y + o);
        mais(soma, r.Linhas[i].Valor);
        y += 35;
        // Tested after y has moved to the next free row. With one full sentence line y runs 30, 65
        // and on to 205, then 240 after the sixth row, which breaks the page if a seventh document
        // follows.
        if (i + 1 < r.Linhas.size() && y >= 220) {
            total(Transportar, soma);
            cortes(2000);
            ++f.pagina;
            topo();
        }
    }
    const QString data = dataPorExtenso(r.Data);
    // The -1 marks a third copy without room for its closing block; the loop skips it. The first
    // two copies are signed whatever the paper.
    for (const int o : {0, 1000, alto ? o3 : -1}) {
        if (o < 0)
            continue;
        f.texto(data, Centro, 100, 800, 720 + o, 750 + o, 8);
        f.texto(QStringLiteral("O Presidente"), Centro, 100, 800, 760 + o, 790 + o, 6);
        f.linha(QStringLiteral("Linha"), 100, 800, 830 + o, 9);
    }
    total(Recebido, soma);
    // The scissors boxes start 20 above the cut lines at 970 and 1960, which centres them on the
    // lines. They are drawn on the last page alone.
    for (const int t : {950, 1940})
        f.tesoura(t);
    // The closing page's cut lines end 0.1 cm before the printable edge: a width of 20 cm gives
    // 2000 - 10 = 1990. Pages left by an overflow use a fixed 2000.
    cortes(int(std::lround(papel.largura * 100)) - 10);
    return f.pagina;
}

namespace {

// Reprinted rows run closer to the frames than LinhaEmissao: 0.2 cm before the left-aligned texts
// and after the value.
constexpr std::array<int, 7> LinhaReimpressao = {100, 400, 420, 1150, 1170, 1500, 1930};

// The top part of a one- or two-copy reprint at offset `o`, down to the
// column frames; leaves y below the frames.
struct TopoReimpressao {
    // The page is held by reference, so a call draws on whatever page has been reached since this
    // object was built. The object is filled by a braced list in declaration order; a member added
    // or moved here must be matched where it is created.
    const Folha& f;
    const Recibo& r;
    bool morada;
    // Selects the two-copy heights: the sentence's last piece 0.1 cm higher and frames 0.6 cm
    // shorter than with one copy.
    bool duasVias;
    Impressao::TextoQuebrado frase;

    void operator()(int o, const QString& rotulo, int& y) const
    {
        f.cabecalho(o);
        if (morada) {
            const CoresListagem& c = cores;
            // The framed panel is followed by two white boxes, one covering the middle of its top
            // and bottom edges, the other the middle of its sides. What remains are four corner
            // marks with arms of 0.3 cm, so these three boxes must keep their order, ahead of the
            // address text.
            f.gravar({c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 10, false, true, true, {}}, {}, Esquerda,
                     950, 1950, 150 + o, 450 + o);
            const Estilo branco{Branco, Branco, Branco, 10, false, false, true, {}};
            f.gravar(branco, {}, Esquerda, 980, 1920, 140 + o, 460 + o);
            f.gravar(branco, {}, Esquerda, 940, 1960, 180 + o, 420 + o);
            f.texto(QStringLiteral("Para:"), Esquerda, 1000, 2000, 180 + o, 230 + o, 10);
            // Three lines at 250, 300 and 350 end at 400, within the panel that closes at 450.
            int t = 250;
            for (const QString& s : {r.Nome, r.Morada, r.Localidade}) {
                f.texto(s, Esquerda, 1030, 2000, t + o, t + 50 + o, 10);
                t += 50;
            }
        }
        f.texto(Titulo(r), morada ? Esquerda : Direita, 100, 1950, 480 + o, 560 + o, 14, true);
        f.texto(rotulo, Direita, 100, 1950, o, 50 + o, 8, true);
        // y is an output: it restarts at each call, so drawing a second copy at another offset
        // leaves the same value as the first.
        y = 0;
        for (const QString& l : frase.linhas) {
            f.frase(l, 580 + y + o, 610 + y + o, 9);
            y += 45;
        }
        const int ultima = duasVias ? 570 : 580;
        f.frase(frase.resto, ultima + y + o, ultima + 30 + y + o, 9);
        y += 70;
        f.cabecas(550 + y + o);
        f.colunas(600 + y + o, (duasVias ? 1020 : 1080) + y + o);
        y += 10;
    }
    const CoresListagem& cores;
};

Impressao::TextoQuebrado fraseReimpressao(const Recibo& r, bool tresVias)
{
    // The font size must agree with the one the layout prints the sentence in: 8 for three copies,
    // 9 otherwise. The narrower 18 cm leaves half a centimetre spare in the 18.5 cm box.
    return quebrar(Frase(r, FormaFrase::Reimpressao(tresVias)), tresVias ? 8 : 9, tresVias ? 18.5 : 18);
}

}  // namespace

// Fills half pages in sequence, for the next receipt as well as for the overflow of a long one, so
// a receipt may start in the upper half and continue in the lower. No receipts means nothing is
// written and page 0 is returned.
qint16 ReimprimirUmaVia(const std::vector<Recibo>& recibos, bool morada, const CoresListagem& cores,
                        const QString& spool)
{
    if (recibos.empty())
        return 0;
    Folha f(cores, spool);
    bool primeira = true;
    int o = 0;
    // Two receipts to a page: the upper half, then the lower one.
    const auto seguinte = [&] {
        // The first call keeps page 1 and the upper half, the second moves to 1470 on the same
        // page, the third to page 2 at offset 0. Calling it before each top part is what keeps two
        // receipts from sharing a half.
        if (primeira)
            primeira = false;
        else if (o == 0)
            o = 1470;
        else {
            ++f.pagina;
            o = 0;
        }
    };
    const auto total = [&](const QString& legenda, double valor, int direita) {
        f.texto(legenda, Direita, 100, 1500, 1200 + o, 1300 + o, 14, true);
        f.texto({}, Direita, 1500, 1950, 1200 + o, 1300 + o, 14, true, true);
        f.texto(moeda(valor), Direita, 1500, direita, 1200 + o, 1300 + o, 14, true);
    };
    for (const Recibo& r : recibos) {
        const TopoReimpressao topo{f, r, morada, false, fraseReimpressao(r, false), cores};
        int y = 0;
        seguinte();
        topo(o, Rotulos[0], y);
        double soma = 0;
        for (const LinhaDocumento& l : r.Linhas) {
            f.documento(l, LinhaReimpressao, 600 + y + o, 635 + y + o);
            mais(soma, l.Valor);
            y += 35;
            // With one full sentence line y starts at 125; after twelve rows it is 545, after
            // thirteen 580, and the half is full.
            if (y >= 560) {
                // total() reads the shared offset o, so it has to run before seguinte() changes
                // it.
                total(Transportar, soma, 1900);
                seguinte();
                topo(o, Rotulos[0], y);
            }
        }
        f.texto(dataPorExtenso(r.Data), Centro, 100, 900, 1230 + o, 1260 + o, 8);
        f.linha(QStringLiteral("Linha"), 200, 800, 1300 + o, 9);
        f.texto(QStringLiteral("O Presidente"), Centro, 200, 800, 1300 + o, 1330 + o, 6);
        total(Recebido, soma, 1930);
    }
    return f.pagina;
}

// Each receipt starts a page of its own, with both copies on it, and runs over to further pages
// independently of the others.
qint16 ReimprimirDuasVias(const std::vector<Recibo>& recibos, bool morada, const CoresListagem& cores,
                          const QString& spool)
{
    if (recibos.empty())
        return 0;
    Folha f(cores, spool);
    // Starts at 0 because pagina() raises the number before drawing, for the first receipt too.
    f.pagina = 0;
    for (const Recibo& r : recibos) {
        const TopoReimpressao topo{f, r, morada, true, fraseReimpressao(r, false), cores};
        // A sentence of exactly two full lines moves the closing block down.
        const int d = topo.frase.linhas.size() == 2 ? 45 : 0;
        int y = 0;
        // One step for a new page: the number goes up first, then both tops are drawn. The two
        // calls set y alike, so the rows of both copies can share it.
        const auto pagina = [&] {
            ++f.pagina;
            topo(0, Rotulos[0], y);
            topo(1470, Rotulos[1], y);
        };
        pagina();
        double soma = 0;
        for (size_t i = 0; i < r.Linhas.size(); ++i) {
            for (const int o : {0, 1470})
                f.documento(r.Linhas[i], LinhaReimpressao, 600 + y + o, 635 + y + o);
            mais(soma, r.Linhas[i].Valor);
            // With one full sentence line the twelfth row reaches 488 and breaks the page if
            // another document follows; the new page starts again at y = 125.
            if (i + 1 < r.Linhas.size() && y >= 488) {
                f.texto(Transportar, Direita, 100, 1500, 1135 + d, 1235 + d, 14, true);
                f.texto({}, Direita, 1500, 1950, 1134, 1234, 14, true, true);
                f.texto(moeda(soma), Direita, 1500, 1900, 1134, 1234, 14, true);
                f.texto(Transportar, Direita, 100, 1500, 2605, 2705, 14, true);
                f.texto({}, Direita, 1500, 1950, 2605, 2705, 14, true, true);
                f.texto(moeda(soma), Direita, 1500, 1900, 2605, 2705, 14, true);
                pagina();
            } else {
                y += 33;
            }
        }
        const QString data = dataPorExtenso(r.Data);
        for (const int o : {0, 1470}) {
            f.texto(data, Centro, 100, 900, 1155 + d + o, 1185 + d + o, 10);
            f.linha(QStringLiteral("Linha"), 200, 800, 1235 + d + o, 9);
            f.texto(QStringLiteral("O Presidente"), Centro, 200, 800, 1235 + d + o, 1265 + d + o, 6);
            f.texto(Recebido, Direita, 100, 1500, 1135 + d + o, 1235 + d + o, 14, true);
            f.texto({}, Direita, 1500, 1950, 1135 + d + o, 1235 + d + o, 14, true, true);
            f.texto(moeda(soma), Direita, 1500, 1930, 1135 + d + o, 1235 + d + o, 14, true);
        }
    }
    return f.pagina;
}

qint16 ReimprimirTresVias(const std::vector<Recibo>& recibos, const CoresListagem& cores, const QString& spool)
{
    if (recibos.empty())
        return 0;
    Folha f(cores, spool);
    f.pagina = 0;
    constexpr int Vias[] = {0, 1000, 2000};
    const auto total = [&](const QString& legenda, double valor) {
        for (const int o : Vias) {
            // The third copy's total sits 0.3 cm higher than in the others: 2720 to 2770 instead
            // of 2750 to 2800.
            const int t = o == 2000 ? 720 : 750;
            f.texto(legenda, Direita, 100, 1500, t + o, t + 50 + o, 14, true);
            f.texto(moeda(valor), Direita, 1500, 1900, t + o, t + 50 + o, 14, true, true);
        }
        // Short marks of 0.5 cm at the left edge show where to cut. They belong to total(), which
        // closes each page once, so a page left by an overflow gets them too.
        for (const int c : {970, 1960})
            f.corte(QStringLiteral("Linha"), 0, 50, c);
    };
    for (const Recibo& r : recibos) {
        const Impressao::TextoQuebrado frase = fraseReimpressao(r, true);
        const QString titulo = Titulo(r);
        const QString data = dataPorExtenso(r.Data);
        int y = 0;
        const auto pagina = [&] {
            ++f.pagina;
            for (const int o : Vias) {
                f.cabecalho(o);
                f.texto(titulo, Direita, 100, 1950, 200 + o, 300 + o, 14, true);
                f.texto(Rotulos[o / 1000], Direita, 100, 1950, 280 + o, 330 + o, 8, true);
                f.texto(data, Esquerda, 100, 1950, 300 + o, 350 + o, 8);
                // Reset per copy, as the loop below advances y for this copy alone; without it the
                // second and third copies would slide down by the height of the sentence before
                // them.
                y = 0;
                for (const QString& l : frase.linhas) {
                    f.frase(l, 350 + y + o, 400 + y + o, 8);
                    y += 30;
                }
                f.frase(frase.resto, 350 + y + o, 400 + y + o, 8);
                f.cabecas(400 + y + o);
            }
            // Added once, after the three copies, to start the rows 0.1 cm below the headings.
            // With one full sentence line y is then 40.
            y += 10;
        };
        pagina();
        double soma = 0;
        for (const LinhaDocumento& l : r.Linhas) {
            // The same edges as LinhaEmissao, not those of the other reprints.
            for (const int o : Vias)
                f.documento(l, {100, 400, 450, 1150, 1200, 1500, 1900}, 450 + y + o, 500 + y + o);
            mais(soma, l.Valor);
            y += 35;
            // From y = 40 five rows give 215 and the sixth 250, so six rows fill a page with one
            // full sentence line. The total is recorded before pagina() raises the page number.
            if (y >= 220) {
                total(Transportar, soma);
                pagina();
            }
        }
        for (const int o : Vias) {
            f.texto(QStringLiteral("A Direcção"), Centro, 200, 700, 720 + o, 750 + o, 6);
            f.linha(QStringLiteral("Linha1"), 200, 700, 800 + o, 9);
        }
        total(Recebido, soma);
    }
    return f.pagina;
}

}  // namespace ImpressaoRecibos
