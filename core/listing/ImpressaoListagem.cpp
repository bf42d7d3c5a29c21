/*
 * Lays a listing's grid rows out on pages and writes them to a spool as text boxes. One walk over
 * the rows, dispor, serves twice: Total runs it without callbacks to count the pages, then Compor
 * runs it with callbacks that make the boxes, so that even the first footer can state the total.
 * Paginador gives each line's position and decides the page breaks, calling back to open a page or
 * write its footer. The boxes gather in one batch, which is written when the next page opens and
 * once more at the end.
 */
#include "core/listing/ImpressaoListagem.h"

#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/Paginador.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "platform/regional/Regional.h"

#include <QList>
#include <memory>

namespace ImpressaoListagem {

namespace {

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
constexpr double PrimeiraLinha = 5.0;  // cm: the top of a page's first line
constexpr double Passo = 0.5;
constexpr qint16 Sim = -1;

// On is -1 in these fields, as in Sim; converting the bool directly would store 1.
qint16 flag(bool b) { return b ? Sim : 0; }

// Lays the rows out: the group header before a row whose key changes, then the
// row; the callbacks write them (none on a dry run that only counts pages).
void dispor(const FolhaListagem& folha, int linhas, const GridRules::CellText& texto, Paginador& p,
            const std::function<void(const QString& chave, double y)>& grupo,
            const std::function<bool(int linha, double y)>& linha)
{
    p.comecar();
    // Rows whose key is empty at the start get no header: the empty key equals the one before the first row.
    QString anterior;
    for (int i = 1; i <= linhas; ++i) {
        if (folha.grupo) {
            const QString chave = texto(i, folha.grupo->coluna);
            // Each key is compared only with the one before it, so the rows must come sorted by
            // the group column; a key that returns later gets a second header.
            if (chave != anterior) {
                const double y = p.linha();
                if (grupo)
                    grupo(chave, y);
                anterior = chave;
                // The header takes a line of its own and its row always follows, hence true. The
                // group's own line limit is passed here, while the rows below pass none.
                p.quebrar(true, folha.grupo->limiteLinhas);
            }
        }
        const double y = p.linha();
        // A false from the callback ends the walk at once, before any further page break.
        if (linha && !linha(i, y))
            return;
        // Tells the paginator whether another row follows; for the last one it is false.
        p.quebrar(i < linhas);
    }
}

// Both the dry run and the real composition take their rules from here. Were they to differ, the
// pages would break elsewhere than counted and the footers would state a wrong total.
Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

}  // namespace

int Total(const FolhaListagem& folha, int linhas, const GridRules::CellText& texto)
{
    Paginador p(regras());
    dispor(folha, linhas, texto, p, {}, {});
    const int compostas = p.terminar();
    // The pages the rows alone take (none for no rows), or the window's own count.
    const int indicado = folha.totalIndicado ? *folha.totalIndicado : (linhas + LinhasPagina - 1) / LinhasPagina;
    // Group headers take lines that the row count leaves out, so the composed pages can exceed the
    // indicated ones; taking the larger keeps a footer from numbering a page above its total.
    return std::max(indicado, compostas);
}

// Returns the pages composed, or 0 when `progresso` stopped it. The group column is read through
// `texto` in both passes, so it must answer the same each time.
int Compor(const FolhaListagem& folha, int linhas, const GridRules::CellText& texto, const QString& spool,
           const std::function<bool(int feitas, int pagina)>& progresso)
{
    const CoresListagem& cores = folha.cores;
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Halves go to the even size: 8.5 prints at 8 and 9.5 at 10.
    const qint16 tamanhoDados = qint16(Regional::roundHalfEven(folha.fonte.tamanho));
    const int total = Total(folha, linhas, texto);

    // The account totals' balances, read once when a column states them.
    std::optional<Saldos> saldos;
    // The test on `saldos` keeps a second balance column from reading the accounts again; without
    // such a column they are not read at all.
    for (const Coluna& c : folha.colunas)
        if (c.conteudo == Conteudo::Saldo && !saldos)
            saldos = Saldos::DasContas();

    QList<CxTxt> lote;
    // The reference returned points into the batch, and the next append may move it, so each box
    // has to be finished before another is made.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        return lote.back();
    };
    const auto dadosFonte = [&](CxTxt& c) {
        c.FontName = folha.fonte.nome;
        c.FontSize = tamanhoDados;
        c.FontBold = flag(folha.fonte.negrito);
        c.FontItalic = flag(folha.fonte.italico);
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };

    // The page header's design, read once for all the pages; a page's header
    // goes to the spool with the rest of the page.
    const Cabecos_Func::Cabecalho cabecalho(Cabecalho);
    const auto inicio = [&](int pagina) {
        // Writes everything gathered for the earlier pages first, so the batch holds little more
        // than one page however long the list is.
        despejar();
        lote.append(cabecalho.caixas(spool, qint16(pagina)));
        CxTxt& t = caixa(pagina, folha.titulo, Centro, folha.tituloEsquerda, 20, folha.tituloTopo, folha.tituloBaixo);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = Arial;
        t.FontSize = 14;
        t.FontBold = Sim;
        t.Transparente = flag(folha.tituloTransparente);
        for (const LinhaTexto& l : folha.linhas) {
            CxTxt& c = caixa(pagina, l.texto, l.alinhamento, l.esquerda, l.direita, l.topo, l.baixo);
            c.ForeColor = cores.CorTextoDados;
            c.BackColor = c.BorderColor = Branco;
            c.FontName = Arial;
            c.FontSize = l.tamanho;
            c.FontItalic = flag(l.italico);
            c.Transparente = Sim;
        }
        // The headings end at 5.0 cm, exactly where PrimeiraLinha puts the first row; the two have
        // to move together.
        for (const Coluna& col : folha.colunas) {
            CxTxt& c = caixa(pagina, col.titulo, Centro, col.esquerda, col.direita, 4.5, 5.0);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = fundoFixo;
        }
    };
    // `y` is measured from the first line, not from the top of the page: 2.0 puts the box from 7.0
    // to 7.5 cm.
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 20,
                         PrimeiraLinha + y, PrimeiraLinha + y + Passo);
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        dadosFonte(c);
    };

    Paginador p(regras(), inicio, rodape);
    // Declared after `p`, as `linha` is, because both ask it for the current page. dispor calls
    // this only when the listing has a group, so folha.grupo can be read without a test.
    const auto grupo = [&](const QString& chave, double y) {
        CxTxt& c = caixa(p.pagina(), folha.grupo->texto(chave), Centro, 1, 20, PrimeiraLinha + y,
                         PrimeiraLinha + y + Passo);
        c.ForeColor = cores.CorTitulo;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontName = folha.fonte.nome;
        c.FontSize = 10;
        c.FontBold = Sim;
        c.Transparente = Sim;
    };
    bool parado = false;
    const auto linha = [&](int i, double y) {
        // Asked once per row; the red then reaches only the columns that are marcavel.
        const bool vermelha = folha.marcada && folha.marcada(i);
        for (const Coluna& col : folha.colunas) {
            QString t = texto(i, col.grelha);
            switch (col.conteudo) {
            case Conteudo::Texto:
                // Only trailing spaces are cut, so leading ones still indent the text;
                // TextoIntacto keeps both.
                while (t.endsWith(u' '))
                    t.chop(1);
                break;
            case Conteudo::TextoIntacto:
                break;
            case Conteudo::Data:
                t = FichasSocios::DataMostrada(t.trimmed());
                break;
            // The grid cell holds an account code, replaced here by that account's balance as
            // money. A cell that is no number is looked up as code 0. `saldos` is filled, since
            // this very column made the loop above read it.
            case Conteudo::Saldo: t = saldos->de(Regional::parseNumber(t).value_or(0)).moeda(); break;
            }
            CxTxt& c = caixa(p.pagina(), t, col.alinhamento, col.esquerda, col.direita, PrimeiraLinha + y,
                             PrimeiraLinha + y + Passo);
            c.ForeColor = vermelha && col.marcavel ? Vermelho : cores.CorTextoDados;
            c.BackColor = cores.CorFundoDados;
            c.BorderColor = cores.CorRebordoDados;
            dadosFonte(c);
            c.Borda = Sim;
        }
        // Reported once all the row's boxes are made, with the rows done counted from 1.
        if (progresso && !progresso(i, p.pagina())) {
            parado = true;
            return false;
        }
        return true;
    };
    dispor(folha, linhas, texto, p, grupo, linha);
    // A stopped composition drops the batch not yet written and skips terminar; pages already
    // written to the spool are not taken back.
    if (parado) {
        lote.clear();
        return 0;
    }
    // Closing the pages can still add a footer to the batch, so the last write has to come after
    // it.
    const int paginas = p.terminar();
    despejar();
    return paginas;
}

}  // namespace ImpressaoListagem
