/*
 * Composes three reports on members' payments into a spool: the payments alone, the payments with
 * the documents they paid, and a summary by description. The two listings read a grid of texts and
 * tell its rows apart by which cell holds a number. Each page line states the total, so pages are
 * counted before writing: by arithmetic for the payments, by a run that writes nothing for the
 * documents. A closing note on what the query left out may add pages, and the counts include them.
 */
#include "accounts/model/ImpressaoRecebimentos.h"

#include "accounts/model/CaixasListagem.h"
#include "core/print/NotaDoRelatorio.h"
#include "platform/regional/Regional.h"

namespace ImpressaoRecebimentos {

namespace {

using namespace CaixasListagem;

const QString Titulo = QStringLiteral("Listagem de Recebimentos aos Sócios");

struct Estilos {
    Estilo titulo, subtitulo, cabeca, pagamento, documento, linha, nota;
    explicit Estilos(const CoresListagem& c)
        : titulo{c.CorTitulo, Branco, Branco, 14, true, false, false, {}}, subtitulo{c.CorTitulo, Branco, Branco, 6,
                                                                                     false,       true,   false,  {}},
          cabeca{c.CorTextoFixo, c.CorFundoFixo, c.CorRebordoFixo, 10, true, false, true, c.ImagemFundoFixo.trimmed()},
          pagamento{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, false, false, true, {}},
          documento{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, false, true, false, {}},
          linha{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, false, true, false, QStringLiteral("Linha")},
          nota{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, true, true, false, {}}
    {
    }
};

struct Coluna {
    const char* titulo;
    int coluna;  // of the grid
    double x1, x2;
    int alinhamento;
};
constexpr Coluna ColunasRecebimentos[] = {
    {"Data Rec.", 0, 0, 2, Centro},          {"NºSócio", 1, 2, 4, Centro},      {"Nome do Sócio", 2, 4, 10, Esquerda},
    {"Modo Pgtº", 3, 10, 12.5, Esquerda},    {"NºDoc.", 4, 12.5, 15, Esquerda}, {"Valor Rec.", 5, 15, 17.5, Direita},
    {"Soma Rec.", 6, 17.5, 20.3, Direita},
};
// The payment row's columns; "Dias Atrazo" and "Soma Docs" head the document lines.
constexpr Coluna ColunasPagamento[] = {
    {"Data Rec.", 0, 0, 2, Centro},        {"NºSócio", 1, 2, 3.5, Centro},  {"Nome do Sócio", 2, 3.5, 10, Esquerda},
    {"M.Pag./Doc.", 3, 10, 12, Esquerda},  {"NºDoc.", 4, 12, 14, Esquerda}, {"Valor Rec.", 5, 14, 16, Direita},
};
// Headings without a cell behind them: their 0 is never read. The days come from ColunasDocumento
// and the sum is kept by Documentos.
constexpr Coluna CabecasDocumentos[] = {{"Dias Atrazo", 0, 16, 18, Centro}, {"Soma Docs", 0, 18, 20.3, Centro}};
// Has no titles of its own: the document lines stand under the payment headings, and grid columns
// 7 to 11 hold their texts.
constexpr Coluna ColunasDocumento[] = {
    {"", 7, 8, 10, Centro}, {"", 8, 10, 12, Esquerda}, {"", 9, 12, 14, Esquerda},
    {"", 10, 14, 16, Direita}, {"", 11, 16, 18, Centro},
};

// Drops blanks at the end but keeps those at the start, so padded descriptions leave no gaps in
// the subtitles and a cell of blanks counts as empty.
QString direita(const QString& s)
{
    qsizetype fim = s.size();
    while (fim > 0 && s[fim - 1].isSpace())
        --fim;
    return s.left(fim);
}

// Decides what a grid row is: a number in column 1 marks a payment.
bool ehNumero(const QString& s) { return Numero(s).has_value(); }

// The page top both listings share.
void topoPagina(const Estilos& e, const QString& spool, qint16 p, const QString& subtitulo, int alinhamento,
                const QList<Coluna>& cabecas)
{
    // The headings end at 5.5, the height from which both listings measure their rows.
    Cabecalho(spool, p);
    Gravar(spool, p, e.titulo, {Titulo, Centro, 1, 20, 3.7, 4.5});
    Gravar(spool, p, e.subtitulo, {subtitulo, alinhamento, 0, 20.3, 4.5, 5});
    for (const Coluna& c : cabecas)
        Gravar(spool, p, e.cabeca, {QString::fromUtf8(c.titulo), Centro, c.x1, c.x2, 5, 5.5});
}

// The documents listing, run once without writing to count its pages and
// once more to write them.
class Documentos {
public:
    // The page line takes 0.5 from m_h down, so it ends 0.1 above the bottom of the printable
    // height. The grid is held by reference and must outlive this object.
    Documentos(const Grelha& g, const Subtitulo& s, const CoresListagem& cores, double altura, const QString& spool)
        : m_g(g), m_subtitulo(TextoDocumentos(s)), m_nota(s.nota), m_e(cores), m_h(altura - 0.6), m_spool(spool)
    {
    }

    // With `paginas` 0 it counts: the heights and breaks run as usual but no box is written. With
    // the count it writes the same pages. Position, sum and break flag are all reset here, so the
    // second run repeats the first; a change that makes a height depend on m_escrever would make
    // the stated total wrong.
    qint16 compor(qint16 paginas, const Progresso& progresso)
    {
        m_escrever = paginas > 0;
        m_n = paginas;
        m_p = 1;
        topo();
        m_o = 0.2;
        m_s = 0;
        m_aposQuebra = false;
        bool omitir = false;
        for (int i = 1; i < m_g.linhas; ++i) {
            if (ehNumero(m_g.texto(i, 1))) {
                const auto valor = Numero(m_g.texto(i, 5));
                // A payment whose amount is zero or unreadable is left out together with the rows
                // below it, up to the next payment.
                omitir = !valor || *valor == 0;
                if (!omitir)
                    pagamento(i);
            } else if (ehNumero(m_g.texto(i, 15))) {
                if (!omitir)
                    documentoSeguinte(i);
            } else if (!omitir) {
                // What remains is a separator row, which prints nothing and moves the next payment
                // down by 1.
                m_o += 1;
                if (m_o >= 22)
                    quebra();
            }
            if (progresso && m_escrever)
                progresso(i, m_g.linhas);
        }
        // What the query left out, under the last row and above the page
        // line at the foot; on a page of its own where there is no room.
        const double fundo = m_h > 10 ? m_h - 0.2 : NotaDoRelatorio::Fundo;  // a page of no known height: A4's
        // The new-page callback ends the current page with its foot and returns where the note
        // goes on, 0.2 below the headings. The result is the note's last page, which becomes m_p
        // so that the closing foot is written there.
        m_p = qint16(NotaDoRelatorio::Escrever(
            m_nota, {m_p, 6.7 + m_o, 0, 20.3, fundo},
            [&](int) {
                quebra();
                return 5.7;
            },
            [&](int, const QString& t, double a, double b) {
                caixa(m_e.nota, {t, Esquerda, 0, 20.3, a, b});
            }));
        rodape();
        return m_p;
    }

private:
    void caixa(const Estilo& estilo, const Caixa& c)
    {
        // The rows, the feet and the note all pass through here, which is what keeps the counting
        // run silent; topo makes the same test itself.
        if (m_escrever)
            Gravar(m_spool, m_p, estilo, c);
    }
    void topo()
    {
        if (!m_escrever)
            return;
        QList<Coluna> cabecas(std::begin(ColunasPagamento), std::end(ColunasPagamento));
        for (const Coluna& c : CabecasDocumentos)
            cabecas.append(c);
        topoPagina(m_e, m_spool, m_p, m_subtitulo, Esquerda, cabecas);
    }
    void rodape()
    {
        caixa(m_e.linha, {QString(), Esquerda, 0.3, 20, m_h - 0.1, m_h - 0.1});
        caixa(m_e.documento, {QStringLiteral("Página nº %1 de %2").arg(m_p).arg(m_n), Direita, 15, 20, m_h, m_h + 0.5});
    }
    void quebra()
    {
        // The foot belongs to the page being left, so it comes before the page number moves on.
        rodape();
        ++m_p;
        m_o = 0.2;
        topo();
        m_aposQuebra = true;
    }
    // The first row printed after a page break stands at 5.7 cm.
    void colocar(double o)
    {
        // Each kind of row adds its own base to m_o, so each passes the offset that gives 5.7: 5.5
        // + 0.2 for a payment, 6.1 - 0.4 for its first document, 6.4 - 0.7 for a further one. It
        // acts once per break, and it also cancels the space of a separator that fell at the page
        // top.
        if (m_aposQuebra) {
            m_o = o;
            m_aposQuebra = false;
        }
    }
    void linhaDocumento(int i, double topo)
    {
        for (const Coluna& c : ColunasDocumento)
            caixa(m_e.documento, {m_g.texto(i, c.coluna), c.alinhamento, c.x1, c.x2, topo, topo + 0.3});
        // The sum runs on through the whole listing, not per payment, and includes the line it is
        // printed on. An amount that cannot be read is shown but not added.
        if (const auto v = Numero(m_g.texto(i, 10)))
            m_s += *v;
        caixa(m_e.documento, {Moeda(m_s), Centro, 18.1, 20.3, topo, topo + 0.3});
    }
    void pagamento(int i)
    {
        colocar(0.2);
        for (const Coluna& c : ColunasPagamento)
            caixa(m_e.pagamento, {m_g.texto(i, c.coluna), c.alinhamento, c.x1, c.x2, 5.5 + m_o, 6 + m_o});
        // Kept because quebra resets m_o, and the choice below needs to know whether the page has
        // already changed.
        const bool quebrou = m_o >= 21.5;
        if (quebrou)
            quebra();
        // The row may carry its first document, drawn 0.6 below the payment. m_o stays as it is,
        // since a further document starts from the larger base 6.4.
        if (!m_g.texto(i, 7).trimmed().isEmpty()) {
            colocar(-0.4);
            linhaDocumento(i, 6.1 + m_o);
            if (m_o >= 21)
                quebra();
        } else if (!quebrou) {
            // No document line and no separator row follow: the next row
            // goes below this one, 0.1 cm apart as a document line would be.
            m_o += 0.6;
            if (m_o >= 21)
                quebra();
        }
    }
    void documentoSeguinte(int i)
    {
        colocar(-0.7);
        // With m_o at 0.2 the payment stands at 5.7, its first document at 6.3, the second at 6.6
        // and, after the step of 0.3, the third at 6.9.
        linhaDocumento(i, 6.4 + m_o);
        if (m_o >= 21) {
            quebra();
            m_o = 0.5;
        } else {
            m_o += 0.3;
        }
    }

    const Grelha& m_g;
    QString m_subtitulo;
    QString m_nota;
    Estilos m_e;
    double m_h;
    QString m_spool;
    bool m_escrever = false;
    qint16 m_n = 0, m_p = 1;
    double m_o = 0, m_s = 0;
    bool m_aposQuebra = false;
};

}  // namespace

QString TextoRecebimentos(const Subtitulo& s)
{
    return QStringLiteral(" Valores recebidos desde, ") + s.desde1 + QStringLiteral(" até ") + s.ate1 +
           QStringLiteral(" do modo de pagtº ") + direita(s.modo1) + QStringLiteral(" ao modo de pgtº ") +
           direita(s.modo2) + u',';
}

QString TextoDocumentos(const Subtitulo& s)
{
    // Continues the sentence of TextoRecebimentos, which ends in a comma for this.
    return TextoRecebimentos(s) + QStringLiteral(" e dos respectivos documentos pagos emitidos entre ") + s.desde2 +
           QStringLiteral(" e ") + s.ate2 + QStringLiteral(", da descrição ") + direita(s.descricao1) +
           QStringLiteral(" à descrição ") + direita(s.descricao2) + u'.';
}

namespace {

// The page line of the payments listing stands one row below the last, and
// the note of what the query left out below it; on a page of its own, the
// note stands below that page's page line.
constexpr double NotaRecebimentos = 5.6;

}  // namespace

qint16 PaginasRecebimentos(const Grelha& g, const QString& nota)
{
    // Repeats in arithmetic what ComporRecebimentos does, so the two must change together.
    int pagamentos = 0;
    for (int i = 1; i < g.linhas; ++i)
        pagamentos += ehNumero(g.texto(i, 1));
    // A full page breaks at once, so a number of payments that exactly fills its pages still opens
    // one more, which holds just the page line and the note.
    const int paginas = pagamentos / PagamentosPorPagina + 1;
    // With 3 payments on the last page this gives 2.5: the page line stands at 7.5 and the note
    // starts at 8.1.
    const double o = 0.5 * (pagamentos % PagamentosPorPagina) + 1;  // the last page's page line
    return qint16(paginas +
                  NotaDoRelatorio::PaginasAMais(nota, {paginas, NotaRecebimentos + o, 0, 20.3}, NotaRecebimentos + 1));
}

qint16 ComporRecebimentos(const Grelha& g, const Subtitulo& s, const CoresListagem& cores, const QString& spool,
                          const Progresso& progresso)
{
    const Estilos e(cores);
    const QString subtitulo = TextoRecebimentos(s);
    const qint16 n = PaginasRecebimentos(g, s.nota);
    qint16 p = 1;
    double o = 0;
    const auto topo = [&] {
        topoPagina(e, spool, p, subtitulo, Direita, {std::begin(ColunasRecebimentos), std::end(ColunasRecebimentos)});
    };
    // Moves o down by 1 before writing, and leaves it there because the note's position is
    // measured from it.
    const auto rodape = [&] {
        o += 1;
        Gravar(spool, p, e.documento,
               {QStringLiteral("Página nº %1 de %2").arg(p).arg(n), Direita, 15, 20.3, 5 + o, 5.5 + o});
    };
    topo();
    for (int i = 1; i < g.linhas; ++i) {
        // Document and separator rows of the grid are passed over here, though they still count
        // for the progress.
        if (ehNumero(g.texto(i, 1))) {
            for (const Coluna& c : ColunasRecebimentos)
                Gravar(spool, p, e.pagamento, {g.texto(i, c.coluna), c.alinhamento, c.x1, c.x2, 5.5 + o, 6 + o});
            o += 0.5;
            // Reached after 42 rows of 0.5, which puts the page line at 27. PagamentosPorPagina
            // has to agree with this limit, or the stated total is wrong.
            if (o >= 21) {
                rodape();
                o = 0;
                ++p;
                topo();
            }
        }
        if (progresso)
            progresso(i, g.linhas);
    }
    rodape();
    // A page opened for the note has no rows, so its page line is written at once and the note
    // starts at 6.6, the height PaginasRecebimentos counted with.
    return qint16(NotaDoRelatorio::Escrever(
        s.nota, {p, NotaRecebimentos + o, 0, 20.3},
        [&](int nova) {
            p = qint16(nova);
            o = 0;
            topo();
            rodape();
            return NotaRecebimentos + o;
        },
        [&](int pagina, const QString& t, double a, double b) {
            Gravar(spool, pagina, e.nota, {t, Esquerda, 0, 20.3, a, b});
        }));
}

qint16 ComporDocumentos(const Grelha& g, const Subtitulo& s, const CoresListagem& cores, double alturaImprimivel,
                        const QString& spool, const Progresso& progresso)
{
    Documentos d(g, s, cores, alturaImprimivel, spool);
    // The first run returns the number of pages, those of the note included. The second must get
    // at least 1, because 0 would make it count again and write nothing.
    const qint16 paginas = d.compor(0, {});
    return d.compor(std::max<qint16>(1, paginas), progresso);
}

void ComporResumo(const Totais& t, const GridRules::CellText& grid2, const Subtitulo& s, const CoresListagem& cores,
                  const QString& spool)
{
    // Columns 0 and 1 of `grid2` hold a debit description and its amount, columns 2 and 3 a credit
    // one. The running sums are worked out here and not read from the grid.
    const Estilos e(cores);
    Estilo cabecaPequena = e.cabeca;
    cabecaPequena.tamanho = 8;
    Cabecalho(spool, 1);
    Gravar(spool, 1, e.titulo,
           {QStringLiteral("Resumo por descrições dos Recebimentos aos Sócios"), Centro, 0, 20.3, 3.7, 4.5});
    Gravar(spool, 1, e.subtitulo, {TextoRecebimentos(s), Centro, 0, 20.3, 4.5, 5});
    const struct {
        const char* titulo;
        QString valor;
    } totais[] = {{"NºCobranças", t.t1}, {"Valor Cobrado", t.t2}, {"Méd/Cobrança", t.t5},
                  {"Nº Docs.", t.t3},    {"Valor Abatido", t.t4}};
    // Five boxes 2 wide from 5.15 to 15.15, centred on the width of 20.3.
    double x = 5.15;
    for (const auto& c : totais) {
        Gravar(spool, 1, cabecaPequena, {QString::fromUtf8(c.titulo), Centro, x, x + 2, 5.2, 5.7});
        Gravar(spool, 1, e.pagamento, {c.valor, Centro, x, x + 2, 5.7, 6.2});
        x += 2;
    }
    // The grid column given here is not used: the rows take their texts from `textos` by index, so
    // both lists must keep the same order.
    const Coluna tabela[] = {
        {"Descrição - Débitos", 0, 1.5, 5, Esquerda},   {"Valor Mov.", 1, 5, 7.5, Direita},
        {"Soma-Débitos", 0, 7.5, 10, Direita},          {"Descrição - Créditos", 2, 10.5, 14, Esquerda},
        {"Valor Mov.", 3, 14, 16.5, Direita},           {"Soma-Créditos", 0, 16.5, 19, Direita},
    };
    for (const Coluna& c : tabela)
        Gravar(spool, 1, e.cabeca, {QString::fromUtf8(c.titulo), Centro, c.x1, c.x2, 6.4, 6.9});

    // The first row stands at 5.5 + 1.4 = 6.9, right below the headings. Twenty rows end at 16.9,
    // so the table never needs a second page.
    double o = 1.4, debitos = 0, creditos = 0;
    for (int r = 1; r <= 20; ++r) {
        // A row with both descriptions blank is skipped before its amounts are added. With one
        // side blank the row is printed, and that side's sum normally just repeats.
        if (direita(grid2(r, 0)).isEmpty() && direita(grid2(r, 2)).isEmpty())
            continue;
        if (const auto v = Numero(grid2(r, 1)))
            debitos += *v;
        if (const auto v = Numero(grid2(r, 3)))
            creditos += *v;
        const QString textos[] = {grid2(r, 0),
                                  grid2(r, 1),
                                  Regional::formatNumber(debitos, u"###,##0.00"),
                                  grid2(r, 2),
                                  grid2(r, 3),
                                  Regional::formatNumber(creditos, u"###,##0.00")};
        for (int i = 0; i < 6; ++i)
            Gravar(spool, 1, e.pagamento,
                   {textos[i], tabela[i].alinhamento, tabela[i].x1, tabela[i].x2, 5.5 + o, 6 + o});
        o += 0.5;
    }
    o += 1;
    // What the query left out, below the page line; on a page of its own
    // (with the page header and its page line) where there is no room.
    const NotaDoRelatorio::Lugar nota{1, 5.6 + o, 0, 20.3};
    // Counted before the first page line, which states the total. The last argument must equal the
    // height the new-page callback returns, below that page's own line at 4 to 4.5.
    const int n = 1 + NotaDoRelatorio::PaginasAMais(s.nota, nota, 4.6);
    const auto paginaNr = [&](int p, double topo) {
        Gravar(spool, p, e.documento,
               {QStringLiteral("Página nº %1 de %2").arg(p).arg(n), Direita, 15, 18.3, topo, topo + 0.5});
    };
    paginaNr(1, 5 + o);
    NotaDoRelatorio::Escrever(
        s.nota, nota,
        [&](int p) {
            Cabecalho(spool, p);
            paginaNr(p, 4);
            return 4.6;
        },
        [&](int p, const QString& linha, double a, double b) {
            Gravar(spool, p, e.nota, {linha, Esquerda, 0, 20.3, a, b});
        });
}

}  // namespace ImpressaoRecebimentos
