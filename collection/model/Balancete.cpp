/*
 * Makes the members' balance sheet and the collection map in two stages, a query and a
 * composition. A query sums the ledger up to the cut-off, then walks the members once, turning
 * those the filters keep into rows of shown texts while it adds up the totals in whole cents, and
 * sorts the rows. A composer gets only a row count and a function that gives cell texts; it lays
 * boxes on pages through CaixasRelatorio::Paginar and reads the amounts back from those texts for
 * its running sums. The composers therefore depend on the column order the queries give.
 */
#include "collection/model/Balancete.h"

#include "collection/model/CaixasRelatorio.h"
#include "collection/model/SociosBalancete.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QList>

namespace Balancete {

// These fill columns 3 to 6 of a map row, after number, name and balance. ComporMapa does not read
// them: it draws its own blanks, so a change here does not reach the printed map.
const QStringList BrancosMapa = {QStringLiteral("___________________"), QStringLiteral("______________"),
                                 QStringLiteral("___/___/______"), QStringLiteral("€________,____")};

namespace {

constexpr double Branco = 16777215;
// The "yes" of the box flags (bold, italic, border, transparent); "no" is 0.
constexpr qint16 Sim = -1;
enum { Esquerda = 0, Direita = 1, Centro = 2 };

QString valor(qint64 centimos) { return SociosBalancete::ValorCentimos(centimos); }

// The member pass shared by both queries: `linha` gives the member's row (none
// when the filters leave it out) and adds to the totals. The sums are the
// ledger's valid movements dated up to the cut-off (Saldos::DoDiario).
template <class Linha> Resultado percorrer(const Filtro& f, const Progresso& progresso, bool comAno, Linha&& linha)
{
    // Progress is told in two phases: 0 while the ledger is summed, 1 while the members are
    // walked. A callback that returns false stops the walk; without a callback nothing is reported
    // and the pass runs to its end.
    Resultado r;
    const qint64 codigos = SociosBalancete::Contador();
    const Saldos t = Saldos::DoDiario(
        Regional::dateFromDayNumber(f.corte), comAno ? f.ano : 0, {},
        [&](qint64 lidos, qint64 registos) { return !progresso || progresso(0, lidos, registos + 1); });
    // Stopped while summing, the sums would be partial and every balance made from them wrong, so
    // it returns before any row is made.
    if (t.interrompido()) {
        r.parado = true;
        return r;
    }
    r.avisoSemSocio = t.avisoDoDiario();
    SociosBalancete::PercorrerSocios(codigos, [&](const SociosBalancete::Socio& s, qint64 registos) {
        if (std::optional<QStringList> l = linha(s, t, r))
            r.linhas.push_back(std::move(*l));
        // Asked after the member's row is in, so a stop here keeps the rows made so far and the
        // totals agree with them; `parado` tells the caller that the list is not whole.
        if (progresso && !progresso(1, s.codigo, registos)) {
            r.parado = true;
            return false;
        }
        return true;
    });
    return r;
}

// Sorts by columns 0 to `ultima`. Only indexes are sorted, and each row is then moved once into
// its new place, so the order must hold each index exactly once: a repeated one would fetch a row
// already moved away. `value` gives an empty text for a column the row lacks. The callers skip the
// sort for an empty list, where the last row would be -1.
void ordenar(Resultado& r, int ultima)
{
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(r.linhas.size()) - 1, 0, ultima, GridRules::SortGenericAscending,
                             [&](int linha, int coluna) { return r.linhas[size_t(linha)].value(coluna); });
    std::vector<QStringList> linhas;
    linhas.reserve(ordem.size());
    for (const int i : ordem)
        linhas.push_back(std::move(r.linhas[size_t(i)]));
    r.linhas = std::move(linhas);
}

// Both ends belong to the range, and a range with its ends swapped holds nothing.
bool dentro(double v, double de, double ate) { return v >= de && v <= ate; }

// The boxes of a report in the print font and the listing colours.
class Caixas : public CaixasRelatorio {
public:
    // The print settings are kept by reference, so they must outlive this object. The font size is
    // rounded to a whole number, halves to the even one: 8.5 gives 8 and 9.5 gives 10.
    Caixas(const QString& spool, const Impressao& i)
        : CaixasRelatorio(spool), m_i(i), m_fundo(i.cores.ImagemFundoFixo.trimmed()),
          m_tamanho(qint16(Regional::roundHalfEven(i.fonte.tamanho)))
    {}
    // In the print font.
    CxTxt& letra(int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                 double baixo, qint16 mais = 0)
    {
        // The colours are left to the caller, who sets them through the returned reference before
        // asking for another box. `mais` enlarges this one text beyond the print size.
        CxTxt& c = caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo);
        c.FontName = m_i.fonte.nome;
        c.FontSize = qint16(m_tamanho + mais);
        c.FontBold = m_i.fonte.negrito ? Sim : 0;
        c.FontItalic = m_i.fonte.italico ? Sim : 0;
        return c;
    }
    // A column heading, centred in the colours of the fixed texts (on their picture with `imagem`).
    void cabeca(int pagina, const QString& t, double esquerda, double direita, double topo, double baixo, bool imagem,
                bool moldura, bool transparente)
    {
        CxTxt& c = letra(pagina, t, Centro, esquerda, direita, topo, baixo);
        c.ForeColor = m_i.cores.CorTextoFixo;
        c.BackColor = m_i.cores.CorFundoFixo;
        c.BorderColor = m_i.cores.CorRebordoFixo;
        if (imagem)
            c.Tipo = m_fundo;
        c.Borda = moldura ? Sim : 0;
        c.Transparente = transparente ? Sim : 0;
    }
    // A text in the colours of the data.
    void dados(int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
               double baixo, bool moldura, bool transparente, qint16 mais = 0)
    {
        CxTxt& c = letra(pagina, t, alinhamento, esquerda, direita, topo, baixo, mais);
        c.ForeColor = m_i.cores.CorTextoDados;
        c.BackColor = m_i.cores.CorFundoDados;
        c.BorderColor = m_i.cores.CorRebordoDados;
        c.Borda = moldura ? Sim : 0;
        c.Transparente = transparente ? Sim : 0;
    }
    void titulo(int pagina, const QString& texto)
    {
        // The title keeps its own font and size whatever print font is chosen; only its text
        // colour comes from the settings.
        CxTxt& t = caixa(pagina, texto, Centro, 0, 20, 3.8, 5.0);
        t.ForeColor = m_i.cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = QStringLiteral("Verdana");
        t.FontSize = 14;
    }
    // A page's number at the right, at `y` below the place of its first row.
    void rodape(int pagina, int paginas, double y)
    {
        dados(pagina, QStringLiteral("Página nº%1 de %2").arg(pagina).arg(paginas), Direita, 15, 20.3, 5.5 + y, 6.0 + y,
              false, true);
    }

private:
    const Impressao& m_i;
    QString m_fundo;
    qint16 m_tamanho;
};

// The cents of a cell as the grid shows it; nothing for a cell that is no amount.
qint64 centimos(const QString& t) { return Cents::ofShown(t).value_or(0); }

}  // namespace

// The wording of the members left out depends on `balancete`, which Consultar sets at its end, so
// the message has to be asked for after the query. Empty parts are dropped, so that no blank lines
// stand alone.
QString Mensagem(const Resultado& r)
{
    QStringList partes;
    const QString deFora = r.balancete ? QStringLiteral("dos totais, sem saldo na sua linha,")
                                       : QStringLiteral("do mapa, sem valor a cobrar,");
    for (const QString& p : {r.avisoSemSocio, Saldos::MensagemLote(r.semSaldo, deFora)})
        if (!p.isEmpty())
            partes << p;
    return partes.join(QStringLiteral("\n\n"));
}

Resultado Consultar(const Filtro& f, const Progresso& progresso)
{
    Resultado r =
        percorrer(f, progresso, true,
                  [&](const SociosBalancete::Socio& s, const Saldos& t,
                      Resultado& totais) -> std::optional<QStringList> {
                      const std::optional<Saldos::Somas> somas = t.somas(double(s.codigo));
                      // The general balance decides here, not the year's: a member settled overall
                      // is left out even when his year's debits and credits differ. One without
                      // known sums passes this test, so that he can still be named below.
                      if (f.soComSaldo && somas && somas->debito == somas->credito)
                          return std::nullopt;
                      if (!dentro(s.numero, f.socio1, f.socio2) || !dentro(s.cobrador, f.cobrador1, f.cobrador2) ||
                          !dentro(s.categoria, f.categoria1, f.categoria2))
                          return std::nullopt;
                      // A member whose balance cannot be known has no figure in
                      // his row, and no part in the totals: he is named instead.
                      if (!somas) {
                          totais.semSaldo << s.numSocio;
                          // Two texts and six damaged marks make the same eight columns as a
                          // normal row, which the sort and the printing count on.
                          return QStringList{s.numSocio, s.nome} + QStringList(6, ValorDanificado);
                      }
                      const qint64 d = somas->debito, c = somas->credito;
                      totais.totalDebitos += d;
                      totais.totalCreditos += c;
                      const qint64 da = somas->debitoAno, ca = somas->creditoAno;
                      // Number, name, then debits, credits and balance of the year, and the same
                      // three overall. The balance is taken in cents before it becomes text:
                      // debits of 12000 and credits of 10000 give 2000. A negative balance means
                      // that the credits are the larger.
                      return QStringList{s.numSocio,     s.nome,   valor(da), valor(ca),
                                         valor(da - ca), valor(d), valor(c),  valor(d - c)};
                  });
    r.balancete = true;
    if (!r.linhas.empty())
        ordenar(r, 7);
    return r;
}

Resultado ConsultarMapa(const Filtro& f, const Progresso& progresso)
{
    Resultado r = percorrer(
        f, progresso, false,
        [&](const SociosBalancete::Socio& s, const Saldos& t, Resultado& totais) -> std::optional<QStringList> {
            if (!dentro(s.numero, f.socio1, f.socio2) || !dentro(s.cobrador, f.cobrador1, f.cobrador2) ||
                !dentro(s.categoria, f.categoria1, f.categoria2))
                return std::nullopt;
            // The map states what each member is to pay: none for one whose
            // balance cannot be known, who is named instead.
            const std::optional<Saldos::Somas> somas = t.somas(double(s.codigo));
            // The ranges were tested first, so only members the user asked for are named as having
            // no known balance.
            if (!somas) {
                totais.semSaldo << s.numSocio;
                return std::nullopt;
            }
            const qint64 d = somas->debito, c = somas->credito;
            // Settled members get no row. One whose credits exceed his debits stays, with a
            // negative amount that lowers what the map has to collect.
            if (d == c)
                return std::nullopt;
            totais.totalDebitos += d;
            totais.totalCreditos += c;
            return QStringList{s.numSocio, s.nome, valor(d - c)} + BrancosMapa;
        });
    // Columns 0 to 6 are the whole map row: three of data and four blanks.
    if (r.linhas.size() >= 2)
        ordenar(r, 6);
    return r;
}

// Rows are 0.5 high, so 40 of them take 20 units; the collector's line uses the height of one,
// which leaves 39.
int LinhasPagina(bool comCobrador) { return comCobrador ? 39 : 40; }

// At least one page, even for no rows or a negative count. A full last page counts one more:
// without a collector 39 rows give 39 / 40 + 1 = 1 page, and 40 rows give 2.
int PaginasBalancete(int linhas, bool comCobrador) { return std::max(linhas, 0) / LinhasPagina(comCobrador) + 1; }

int PaginasMapa(int linhas) { return std::max(linhas, 0) / 40 + 1; }

int ComporBalancete(const Impressao& im, int linhas, const GridRules::CellText& texto, const QString& spool,
                    const std::function<bool(int feitas)>& progresso)
{
    Caixas cx(spool, im);
    // The footer of the first page already states the number of pages, so it is worked out from
    // the row count before any page is laid out.
    const int total = PaginasBalancete(linhas, im.cobrador.has_value());
    // The collector's line stands from 5.5 to 6.0, where the first row would otherwise go, so the
    // rows start 0.5 lower.
    const double inicio = im.cobrador ? 0.5 : 0;
    const auto topo = [&](int p) {
        cx.pagina(p);
        cx.titulo(p, QStringLiteral("Balancete de Sócios em ") + im.data);
        cx.cabeca(p, QStringLiteral("Nº"), 0, 1.5, 4.8, 5.5, true, true, false);
        cx.cabeca(p, QStringLiteral("Nome do Sócio"), 1.5, 8.1, 4.8, 5.5, true, true, false);
        const QString grupos[2] = {QStringLiteral("Movimentos do Ano"), QStringLiteral("Movimentos Gerais")};
        for (int g = 0; g < 2; ++g) {
            const double x = g ? 14.3 : 8.2;
            // One empty box carries the picture and frame of the whole group. The group's name and
            // its three headings are transparent and have no picture of their own, so this box
            // shows through them.
            cx.cabeca(p, {}, x, x + 6, 4.8, 5.5, true, true, false);
            cx.cabeca(p, grupos[g], x, x + 6, 4.8, 5.15, false, false, true);
            const QString nomes[3] = {QStringLiteral("Débitos"), QStringLiteral("Créditos"),
                                      QStringLiteral("Saldo D/C")};
            for (int k = 0; k < 3; ++k)
                cx.cabeca(p, nomes[k], x + 2 * k, x + 2 * k + 2, 5.125, 5.5, false, true, true);
        }
        if (im.cobrador) {
            CxTxt& c = cx.caixa(p, QStringLiteral("Cobrador: ") + *im.cobrador, Esquerda, 0, 20, 5.5, 6.0);
            c.ForeColor = im.cores.CorTextoDados;
            c.BackColor = c.BorderColor = Branco;
            c.FontName = QStringLiteral("Arial");
            c.FontSize = 8;
            c.FontBold = Sim;
            c.Transparente = Sim;
        }
    };
    // Left and right edges of the eight columns, in the order of the query's row. They must agree
    // with the headings above, where a group starts at 8.2 or 14.3 and its columns are 2 wide.
    constexpr double Colunas[8][2] = {{0, 1.5},     {1.5, 8.1},   {8.2, 10.2},  {10.2, 12.2},
                                      {12.2, 14.2}, {14.3, 16.3}, {16.3, 18.3}, {18.3, 20.3}};
    qint64 somas[4] = {0, 0, 0, 0};  // cents: year debits, year credits, general debits, general credits
    const auto linha = [&](int p, int r, double& y) {
        for (int k = 0; k < 8; ++k)
            cx.dados(p, texto(r, k),
                     k == 0   ? Centro
                     : k == 1 ? Esquerda
                              : Direita,
                     Colunas[k][0], Colunas[k][1], 5.5 + y, 6.0 + y, true, false);
        // Sums what the cells show, not the query's totals, so the printed sums match the printed
        // rows. Columns 4 and 7 are balances and are not read: `fecho` works them out from these
        // four. A cell that is no amount adds 0.
        somas[0] += centimos(texto(r, 2));
        somas[1] += centimos(texto(r, 3));
        somas[2] += centimos(texto(r, 5));
        somas[3] += centimos(texto(r, 6));
    };
    // The sums so far, then the page number.
    const auto fecho = [&](int p, double y, bool ultima) {
        cx.dados(p, ultima ? QStringLiteral(" T O T A I S ") : QStringLiteral("A transportar"), Direita, 1, 8.1,
                 5.5 + y, 6.0 + y, false, true);
        // The sums are never reset between pages, so each page closes with everything up to there.
        // Sums of 12000, 10000, 50000 and 45000 print as 12000, 10000, 2000, 50000, 45000 and
        // 5000, under columns 2 to 7.
        const qint64 v[6] = {somas[0], somas[1], somas[0] - somas[1], somas[2], somas[3], somas[2] - somas[3]};
        for (int k = 0; k < 6; ++k)
            cx.dados(p, MoedaCentimos(v[k]), Direita, Colunas[k + 2][0], Colunas[k + 2][1], 5.5 + y, 6.0 + y, true,
                     false);
        cx.rodape(p, total, y + 1);
    };
    const int paginas = CaixasRelatorio::Paginar(linhas, {inicio, inicio, 20}, topo, linha, fecho, progresso);
    if (paginas)  // a stopped report leaves its spool to be thrown away
        cx.despejar();
    return paginas;
}

int ComporMapa(const Impressao& im, int linhas, const GridRules::CellText& texto, const QString& spool,
               const std::function<bool(int feitas)>& progresso)
{
    Caixas cx(spool, im);
    const int total = PaginasMapa(linhas);
    const auto topo = [&](int p) {
        cx.pagina(p);
        cx.titulo(p, QStringLiteral("Mapa de Cobrança em ") + im.data);
        cx.cabeca(p, QStringLiteral("Nº"), 0, 1.5, 4.8, 5.5, true, true, false);
        cx.cabeca(p, QStringLiteral("Nome do Sócio"), 1.5, 8.1, 4.8, 5.5, true, true, false);
        cx.cabeca(p, QStringLiteral("Saldo C/c"), 8.2, 10.2, 4.8, 5.5, true, true, false);
        cx.cabeca(p, {}, 10.3, 20.3, 4.8, 5.5, true, true, false);
        cx.cabeca(p, QStringLiteral("Modo de Recebimento"), 10.3, 20.3, 4.8, 5.15, false, false, true);
        cx.cabeca(p, QStringLiteral("Dinheiro/Cheque"), 10.3, 13.3, 5.15, 5.5, false, true, true);
        cx.cabeca(p, QStringLiteral("NºCheque"), 13.3, 15.8, 5.15, 5.5, false, true, true);
        cx.cabeca(p, QStringLiteral("Data Pgtº"), 15.8, 18.3, 5.15, 5.5, false, true, true);
        cx.cabeca(p, QStringLiteral("Valor Rec."), 18.3, 20.3, 5.15, 5.5, false, true, true);
    };
    qint64 transportado = 0;  // cents
    const auto linha = [&](int p, int r, double& y) {
        // Runs on from page to page, so a page's closing line carries the amount of all rows
        // printed so far, and the last one that of the whole map.
        transportado += centimos(texto(r, 2));
        const double a = 5.5 + y, b = 6.0 + y;
        cx.dados(p, texto(r, 0), Centro, 0, 1.5, a, b, true, false);
        cx.dados(p, texto(r, 1), Esquerda, 1.5, 8.1, a, b, true, false);
        cx.dados(p, texto(r, 2), Direita, 8.2, 10.2, a, b, true, false);
        cx.dados(p, {}, Direita, 10.3, 13.3, a, b, true, false);
        cx.dados(p, {}, Direita, 13.3, 15.8, a, b, true, false);
        // The date and the amount to be filled in by hand take two boxes each: an empty framed one
        // as high as the row, and over it a transparent one without a frame that holds the blank.
        // The second reaches a little lower (6.1 or 6.2 against 6.0), which gives the larger
        // letters room without making the frame uneven with its neighbours.
        cx.dados(p, {}, Centro, 15.8, 18.3, a, b, true, false, 2);
        cx.dados(p, QStringLiteral("___/___/_____"), Centro, 15.8, 18.3, a, 6.1 + y, false, true, 2);
        cx.dados(p, {}, Centro, 18.3, 20.3, a, b, true, false, 2);
        cx.dados(p, QStringLiteral("€_______,___"), Centro, 18.3, 20.3, a, 6.2 + y, false, true, 2);
    };
    // The amount so far and the blank for the amount received, then the page number.
    const auto fecho = [&](int p, double y, bool ultima) {
        const double a = 5.5 + y, b = 6.0 + y;
        cx.dados(p, ultima ? QStringLiteral(" Valor por Receber ") : QStringLiteral("A transportar"), Direita, 1, 8.1,
                 a, b, false, true);
        cx.dados(p, MoedaCentimos(transportado), Direita, 8.2, 10.2, a, b, true, false);
        // Only the label and an empty frame are printed for the amount received; nothing is worked
        // out for it.
        cx.dados(p, QStringLiteral("Total Recebido"), Direita, 14.3, 18.2, a, b, false, false);
        cx.dados(p, {}, Direita, 18.3, 20.3, a, b, true, false);
        cx.rodape(p, total, y + 1);
    };
    const int paginas = CaixasRelatorio::Paginar(linhas, {0, 0, 20}, topo, linha, fecho, progresso);
    if (paginas)  // a stopped report leaves its spool to be thrown away
        cx.despejar();
    return paginas;
}

}  // namespace Balancete
