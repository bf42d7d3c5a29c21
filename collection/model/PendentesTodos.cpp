/*
 * Lists the unsettled documents of the members who pass a filter, totals them, prints them and
 * marks one as paid. Consultar loads the member, collector and description tables, then reads the
 * ledger once and turns the matching movements into rows of texts. Those rows are all that passes
 * on: SomarGrid reads the amounts back from the cells and fills in the subtotals, Faixas colours
 * by comparing neighbouring rows, and Compor lays the rows out twice, first to count pages and
 * then to write. Subtotals depend on row order, so SomarGrid belongs after any sorting. MarcarPago
 * works on the ledger file alone and uses no rows.
 */
#include "collection/model/PendentesTodos.h"

#include "core/records/Saldos.h"

#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "collection/model/CaixasRelatorio.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/TabelaLinhas.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/NotaDoRelatorio.h"
#include "core/records/FichaSocio.h"
#include "core/records/JuizoDiario.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/TextoUtil.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace PendentesTodos {

namespace {

constexpr int Esquerda = 0, Direita = 1, Centro = 2;
// The flags of a print box are 16-bit numbers: -1, with all bits set, turns one on and 0 turns it
// off.
constexpr qint16 Sim = -1;
constexpr double Branco = 16777215;

// Drops spaces and NUL characters from the end only, in whatever mix they come; leading spaces
// stay, unlike in aparado.
QString semFim(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return t.left(n);
}
// NULs go first, wherever they are, because trimmed() does not count them as white space and would
// stop at one. The copy is needed since remove() changes the string it is called on.
QString aparado(const QString& t) { return QString(t).remove(QChar(0)).trimmed(); }
// The cents of a cell as shown; a damaged amount or an empty cell adds nothing.
qint64 centimos(const QString& t) { return Cents::ofShown(t).value_or(0); }
// Format 'f' keeps long codes whole: 1234567 gives "1234567", where the default format would give
// "1.23457e+06" and no longer work as a key.
QString codigo(double v) { return QString::number(v, 'f', 0); }

// What the query needs of each member, by record number.
struct Socios {
    // Parallel arrays with one entry per member record; an index is valid in all of them or in
    // none, except for the address, locality and telephone arrays, which stay empty unless the map
    // is asked for.
    std::vector<qint16> estado, categoria;
    std::vector<double> valor;  // the member number's value
    std::vector<QString> numero, nome, morada, localidade, telefone;
    std::vector<bool> existe;

    explicit Socios(bool mapa)
    {
        const RecordFile f(FichaSocio::fileName, FichaSocio::length);
        // Records are numbered from 1, so one entry more lets the record number be the index;
        // entry 0 stays unused and marked as not existing.
        const size_t n = size_t(f.recordCount()) + 1;
        estado.resize(n);
        categoria.resize(n);
        valor.resize(n);
        numero.resize(n);
        nome.resize(n);
        existe.resize(n);
        if (mapa) {
            morada.resize(n);
            localidade.resize(n);
            telefone.resize(n);
        }
        const auto guardar = [&](qint64 r, const FichaSocio& s) {
            const size_t i = size_t(r);
            // A record without a positive code holds no member; tem() answers from this flag, so
            // its other fields are never used for a document.
            existe[i] = s.CodInt > 0;
            estado[i] = s.Estado;
            categoria[i] = s.Categoria;
            numero[i] = semFim(s.NumSocio);
            valor[i] = ConsultaSocios::Val(s.NumSocio);
            nome[i] = semFim(s.Nome);
        };
        if (mapa)
            f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                         &FichaSocio::Localidade, &FichaSocio::Categoria, &FichaSocio::Telefone, &FichaSocio::Telemovel,
                         &FichaSocio::Estado>([&](qint64 r, const FichaSocio& s) {
                guardar(r, s);
                morada[size_t(r)] = aparado(s.Morada);
                localidade[size_t(r)] = LocalidadeSemCodPostal::LocalidadeSemCodigo(aparado(s.Localidade));
                const QString movel = aparado(s.Telemovel);
                // The mobile number is preferred; the fixed one is shown only when the mobile
                // field holds nothing but blanks.
                telefone[size_t(r)] = movel.isEmpty() ? aparado(s.Telefone) : movel;
                return true;
            });
        else
            f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                         &FichaSocio::Estado>([&](qint64 r, const FichaSocio& s) {
                guardar(r, s);
                return true;
            });
    }
    // The range is tested before the conversion to an index, since converting a negative or huge
    // double would be undefined. NaN fails the first comparison and counts as no member.
    bool tem(double codInt) const { return codInt >= 1 && codInt < double(existe.size()) && existe[size_t(codInt)]; }
};

std::vector<double> cobradores()
{
    // The one leading entry stands for record 0, so the collector read from record 1 lands at
    // index 1 and the vector can be indexed by member code.
    std::vector<double> r(1);
    const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
    f.scanFields<&CobradorSocio::CodCobrador>([&](qint64, const CobradorSocio& c) {
        r.push_back(c.CodCobrador);
        return true;
    });
    return r;
}

// The boxes of one report in Arial and the listing colours; `escrever` false only counts pages.
class Folha : public CaixasRelatorio {
public:
    // Keeps only a reference to the colours, so the Impressao they come from must outlive the
    // sheet.
    Folha(const QString& spool, const CoresListagem& c, bool escrever) : CaixasRelatorio(spool, escrever), m_c(c) {}

    // Hides the base method to set font and size in one place, and returns the box by reference so
    // that the callers below colour that same box.
    CxTxt& caixa(int pagina, const QString& t, int alinhamento, double e, double d, double topo, double baixo,
                 qint16 tamanho)
    {
        CxTxt& c = CaixasRelatorio::caixa(pagina, t, alinhamento, e, d, topo, baixo);
        c.FontName = QStringLiteral("Arial");
        c.FontSize = tamanho;
        return c;
    }
    // Boxes for row contents, in the data colours. Frame, transparency, bold and italic come as
    // plain booleans and are turned into the box's -1 or 0 flags here.
    void dados(int p, const QString& t, int al, double e, double d, double topo, double baixo, qint16 tamanho,
               bool moldura, bool transparente, bool negrito = false, bool italico = false)
    {
        CxTxt& c = caixa(p, t, al, e, d, topo, baixo, tamanho);
        c.ForeColor = m_c.CorTextoDados;
        c.BackColor = m_c.CorFundoDados;
        c.BorderColor = m_c.CorRebordoDados;
        c.Borda = moldura ? Sim : 0;
        c.Transparente = transparente ? Sim : 0;
        c.FontBold = negrito ? Sim : 0;
        c.FontItalic = italico ? Sim : 0;
    }
    // Boxes for headings: centred, bold and framed, in the fixed colours. Only with `imagem` do
    // they also take the background image named in the colours.
    void fixo(int p, const QString& t, double e, double d, double topo, double baixo, qint16 tamanho, bool imagem,
              bool transparente)
    {
        CxTxt& c = caixa(p, t, Centro, e, d, topo, baixo, tamanho);
        c.ForeColor = m_c.CorTextoFixo;
        c.BackColor = m_c.CorFundoFixo;
        c.BorderColor = m_c.CorRebordoFixo;
        c.FontBold = Sim;
        c.Borda = Sim;
        c.Transparente = transparente ? Sim : 0;
        if (imagem)
            c.Tipo = m_c.ImagemFundoFixo.trimmed();
    }
    void titulo(int p, const QString& t)
    {
        CxTxt& c = caixa(p, t, Centro, 0, 20, 4, 5, 14);
        c.ForeColor = m_c.CorTitulo;
        c.BackColor = c.BorderColor = Branco;
        c.FontBold = Sim;
    }
    // A page's number at the right, at `y` below the place of its first row.
    void rodape(int p, int paginas, double y)
    {
        dados(p, QStringLiteral("Página nº %1 de %2").arg(p).arg(paginas), Direita, 0, 20.3, 5.5 + y, 6 + y, 8, false,
              true);
    }

private:
    const CoresListagem& m_c;
};

// Lays the rows out and, once they are written, sends the last page to the spool.
int paginar(Folha& f, const Impressao& im, const std::vector<QStringList>& linhas, const CaixasRelatorio::Descida& d,
            int total, const std::function<void(int pagina)>& topo,
            const std::function<void(int pagina, const QStringList& l, bool socioNovo, double& y)>& linha,
            const ProgressoImpressao& progresso)
{
    // Stays 0 until the last page is closed and the note about what was left out is placed; then
    // it holds the page on which that note ends.
    int ultima = 0;
    const int paginas = CaixasRelatorio::Paginar(
        int(linhas.size()), d, topo,
        [&](int p, int r, double& y) {
            // Only the previous row's number decides whether a member is new, not the page. A
            // member whose rows run over a page break therefore does not get his number and name
            // printed again.
            const QStringList& l = linhas[size_t(r)];
            linha(p, l, r == 0 || l.value(ColNumero) != linhas[size_t(r) - 1].value(ColNumero), y);
        },
        [&](int p, double y, bool fim) {
            // The page line takes 5.5 + y to 6 + y, which is why the note below starts at 6.1 + y.
            f.rodape(p, total, y);
            if (!fim)
                return;
            // What the query left out, under the last row, or on a page of its
            // own (its heading and page line first) where the last has no room.
            ultima = NotaDoRelatorio::Escrever(
                im.deixados, {p, 6.1 + y, 0, 20.3},
                [&](int nova) {
                    topo(nova);
                    f.rodape(nova, total, d.seguintes);
                    return 6.1 + d.seguintes;
                },
                [&](int pagina, const QString& t, double a, double b) {
                    f.dados(pagina, t, Esquerda, 0, 20.3, a, b, 8, false, true, true);
                });
        },
        progresso);
    if (paginas)  // a stopped report leaves its spool to be thrown away
        f.despejar();
    // The note may run on past the page of the last row: rows ending on page 3 with a note ending
    // on page 4 make 4 pages. A stopped report gives 0.
    return paginas ? std::max(paginas, ultima) : 0;
}

// Lays out the list with a frame around each cell; number and name are printed only on a member's
// first row. Called with `escrever` false it goes through the same steps just to count, so both
// passes must get the same rows and settings.
int compor332(const Impressao& im, const std::vector<QStringList>& linhas, const QString& spool, bool escrever,
              int total, const ProgressoImpressao& progresso)
{
    Folha f(spool, im.cores, escrever);
    const auto topo = [&](int p) {
        f.pagina(p);
        f.titulo(p, QStringLiteral("Relação de Documentos por Liquidar"));
        if (im.cobrador)
            f.dados(p, QStringLiteral("Cobrador.:") + *im.cobrador, Esquerda, 0, 20.3, 4.7, 5.2, 10, false, true, true);
        const struct {
            const char* t;
            double e, d;
        } cabecas[] = {{"Nº", 0, 1.5},           {"Nome", 1.5, 6.2},        {"Data", 6.2, 7.8},
                       {"Descrição", 7.8, 10.3}, {"Nº Doc.", 10.3, 12.3},   {"Débito", 12.3, 14.3},
                       {"Crédito", 14.3, 16.3},  {"Soma Soc.", 16.3, 18.3}, {"Soma Geral", 18.3, 20.3}};
        for (size_t i = 0; i < std::size(cabecas); ++i)
            f.fixo(p, QString::fromUtf8(cabecas[i].t), cabecas[i].e, cabecas[i].d, 5.2, 5.7, i >= 7 ? 8 : 10, true,
                   false);
    };
    const auto linha = [&](int p, const QStringList& l, bool socioNovo, double& y) {
        if (socioNovo) {
            // Leaves a gap before each member. y is taken by reference, so the added depth goes
            // back to the paging code.
            y += 0.2;
            f.dados(p, l.value(ColNumero), Centro, 0, 1.5, 5.5 + y, 6 + y, 8, true, false);
            f.dados(p, l.value(ColNome), Esquerda, 1.5, 6.2, 5.5 + y, 6 + y, 8, true, false);
        }
        // The subtotal and running total cells are empty as Consultar leaves them; they print
        // blank on all rows unless SomarGrid has filled them beforehand, and then only on a
        // member's last row.
        const struct {
            int col, al;
            double e, d;
        } cols[] = {{ColData, Centro, 6.2, 7.8},       {ColDescricao, Esquerda, 7.8, 10.3},
                    {ColNumDoc, Esquerda, 10.3, 12.3}, {ColDebito, Direita, 12.3, 14.3},
                    {ColCredito, Direita, 14.3, 16.3}, {ColSaldo, Direita, 16.3, 18.3},
                    {ColSoma, Direita, 18.3, 20.3}};
        for (const auto& c : cols)
            f.dados(p, l.value(c.col), c.al, c.e, c.d, 5.5 + y, 6 + y, 8, true, false);
    };
    return paginar(f, im, linhas, {0.2, 0.2, 20.5}, total, topo, linha, progresso);
}

int comporMapa(const Impressao& im, const std::vector<QStringList>& linhas, const QString& spool, bool escrever,
               int total, const ProgressoImpressao& progresso)
{
    Folha f(spool, im.cores, escrever);
    // A right edge beyond the 20.3 used for the other boxes is cut back to it: 25 becomes 20.3,
    // while 19 stays 19.
    const double R = std::min(im.direita, 20.3);
    const auto topo = [&](int p) {
        f.pagina(p);
        f.titulo(p, QStringLiteral("Mapa de Cobrança"));
        const struct {
            const char* t;
            double e, d;
        } cabecas[] = {{"Nº", 0, 1.25},      {"Nome", 1.2, 5.5},   {"Doc.", 5.5, 7.5},
                       {"NºDoc.", 7.5, 9.5}, {"Valor", 9.5, 11.5}, {"Soma", 11.5, 13.5}};
        for (const auto& c : cabecas)
            f.fixo(p, QString::fromUtf8(c.t), c.e, c.d, 5, 5.6, 10, true, false);
        // These three headings stand over columns that the rows leave blank to be filled in by
        // hand, so they are transparent and carry no background image.
        f.fixo(p, QStringLiteral("Data"), 13.5, 15.5, 5, 5.6, 10, false, true);
        f.fixo(p, QStringLiteral("Mod.Pagtº"), 15.5, 18.05, 5, 5.6, 10, false, true);
        f.fixo(p, QStringLiteral("Valor Rec."), 18, R, 5, 5.6, 10, false, true);
    };
    const auto linha = [&](int p, const QStringList& l, bool socioNovo, double& y) {
        if (socioNovo) {
            // A member opens with a line of his own before his first document. From y = 0 the
            // heading takes 5.7 to 6.2, y becomes 0.7, and the document row follows at 6.2 to 6.7.
            y += 0.2;
            const double a = 5.5 + y, b = 6 + y;
            f.dados(p, l.value(ColNumero), Centro, 0, 1.2, a, b, 10, false, false, true, true);
            f.dados(p, l.value(ColNome), Esquerda, 1.2, 8, a, b, 10, false, false, true, true);
            f.dados(p, l.value(ColMorada) + QStringLiteral(" - ") + l.value(ColLocalidade), Esquerda, 8, 17, a, b, 10,
                    false, false, true, true);
            f.dados(p, l.value(ColTelefone), Esquerda, 17, R, a, b, 10, false, false, true, true);
            y += 0.5;
        }
        const double a = 5.5 + y, b = 6 + y;
        f.dados(p, l.value(ColDescricao), Esquerda, 5.5, 7.5, a, b, 8, true, false);
        f.dados(p, l.value(ColNumDoc), Esquerda, 7.5, 9.5, a, b, 8, true, false);
        // The map has one amount column, debit less credit: 50,00 and 20,00 print as 30,00. If
        // either cell cannot be read back as cents the damaged mark is printed, never a partial
        // figure.
        const std::optional<qint64> debito = Cents::ofShown(l.value(ColDebito)),
                                    credito = Cents::ofShown(l.value(ColCredito));
        f.dados(p,
                debito && credito ? Regional::formatNumber(Cents::euros(*debito - *credito), u"0.00") : ValorDanificado,
                Direita, 9.5, 11.5, a, b, 8, true, false);
        f.dados(p, l.value(ColSaldo), Direita, 11.5, 13.5, a, b, 8, true, false);
        f.dados(p, {}, Centro, 13.5, 15.5, a, b, 8, true, false);
        f.dados(p, {}, Centro, 15.5, 18, a, b, 8, true, false);
        f.dados(p, {}, Centro, 18, R, a, b, 8, true, false);
        f.dados(p, QStringLiteral("____/____/____"), Centro, 13.5, 15.5, 5.6 + y, 6 + y, 8, false, true);
        f.dados(p, QStringLiteral("Din"), Esquerda, 16.1, 17, a, b, 8, false, true);
        f.dados(p, QStringLiteral("ch"), Esquerda, 17.3, 18, a, b, 8, false, true);
        // Two small squares to tick, each ending where its label starts: 15.75 to 16.1 before
        // "Din" and 16.95 to 17.3 before "ch".
        f.dados(p, {}, Centro, 15.75, 16.1, 5.575 + y, 5.925 + y, 8, true, true);
        f.dados(p, {}, Centro, 16.95, 17.3, 5.575 + y, 5.925 + y, 8, true, true);
        f.dados(p, QStringLiteral(" €___________"), Esquerda, 18, R, 5.6 + y, 6 + y, 8, false, true);
    };
    return paginar(f, im, linhas, {0, 0.2, 21}, total, topo, linha, progresso);
}

}  // namespace

int ColunasDe(Variante v) { return v == Variante::Mapa ? ColunasMapa : Colunas; }

// Reads the ledger in file order and sorts only at the end. Each record passes through cheaper
// tests first: the judgement, then whether it is pending, then the member's filter, and last the
// dates and descriptions.
Resultado Consultar(Variante v, const Filtro& f, const Progresso& progresso)
{
    const bool mapa = v == Variante::Mapa;
    Resultado r;
    const Socios socios(mapa);
    const std::vector<double> cob = cobradores();
    const std::vector<QString> descricoes = DocumentosPorLiquidar::Descricoes();
    // Whose documents may be summed: a member whose balance cannot be known
    // is never totalled.
    const Saldos contas = Saldos::DasContas();
    // Members whose totals cannot be stated, either because a document of theirs could not be
    // judged or because their account balance is unknown. As a set, it names a member once however
    // many documents are affected.
    QSet<size_t> semSaldo;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 total = razao.recordCount();
    // Most movements are settled: whether one is pending is read from its
    // bytes, and only a pending one's texts are decoded.
    const FieldBytes numReg(&MovimentoConta::NumReg), data(&MovimentoConta::Data),
        codigoInterno(&MovimentoConta::CodInt), codDescricao(&MovimentoConta::CodDescricao),
        numDoc(&MovimentoConta::NumDoc), debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        pago(&MovimentoConta::Pago), estado(&MovimentoConta::Estado);
    // One movement is reused for all records and filled in two stages, so its date, document
    // number and amounts are those of the current record only after the pending test below.
    MovimentoConta m;
    ValoresLidos valores;
    // Sums are kept in whole cents and converted to euros after each addition, so rounding errors
    // do not build up over many documents.
    qint64 debitos = 0, creditos = 0;  // cents
    JuizoDiario juizo(r.deixados);
    QSet<size_t> listados;
    // Whether the member of entry s is one the query lists.
    const auto doFiltro = [&](size_t s) {
        const double c = s < cob.size() ? cob[s] : 0;
        return socios.estado[s] == FichaSocio::EstadoActivo && socios.valor[s] >= f.socio1 &&
               socios.valor[s] <= f.socio2 && socios.categoria[s] >= f.categoria1 &&
               socios.categoria[s] <= f.categoria2 && c >= f.cobrador1 && c <= f.cobrador2;
    };
    const bool completo =
        razao.scan(
            [&](qint64 n, QByteArrayView bytes) {
                // Every path out of the record callback ends here, so skipped records are reported
                // too and the caller can stop the query at any of them.
                const auto seguir = [&] { return !progresso || progresso(n, total); };
                const Saldos::Julgado j = juizo(n, bytes);
                if (j == Saldos::Julgado::Livre || j == Saldos::Julgado::Perdido || j == Saldos::Julgado::Anulado ||
                    j == Saldos::Julgado::SemSocio)
                    return seguir();  // the lost and the member-less are noted by the judgement
                m.Estado = estado.f32(bytes);
                m.Pago = pago.f32(bytes);
                m.CodDescricao = codDescricao.f32(bytes);
                m.CodInt = codigoInterno.f64(bytes);
                // A status that is neither valid nor annulled, on what reads
                // as an unsettled document, may be a pending document.
                const bool julgado = j != Saldos::Julgado::Estado;
                // With a damaged status the choice rests on the two other fields: unpaid with
                // description code 30 goes on to be reported as unjudged, while code 31 is passed
                // over.
                if (julgado ? !m.pendente() : !(m.Pago == 0 && m.CodDescricao < 31))
                    return seguir();
                if (!socios.tem(m.CodInt)) {
                    r.deixados.deixar(n, Saldos::Julgado::SemSocio);  // whose it is cannot be told
                    return seguir();
                }
                m.NumReg = numReg.f64(bytes);
                m.Data = data.decoded(bytes);
                m.NumDoc = numDoc.decoded(bytes);
                m.Debito = debito.f64(bytes);
                m.Credito = credito.f64(bytes);
                const size_t s = size_t(m.CodInt);
                // Tested before the date and status are complained about, so that damaged
                // documents of members outside the query are not reported.
                if (!doFiltro(s))
                    return seguir();
                // Such a document is reported whatever the date and description bounds, as it
                // cannot be placed against them with certainty. When both status and date are bad,
                // the status is the reason given.
                if (!julgado || !Regional::parseDate(m.Data)) {
                    r.deixados.deixar(n, julgado ? Saldos::Julgado::Data : j);
                    semSaldo.insert(s);
                    return seguir();
                }
                const double dia = ValorDatas::ValorData(m.Data);
                if (dia < f.dia1 || dia > f.dia2 || m.CodDescricao < f.descricao1 || m.CodDescricao > f.descricao2)
                    return seguir();
                // A description code of 0 or past the end of the table leaves the description cell
                // empty; the document is still listed.
                const int cd = int(m.CodDescricao);
                const QString codInt = codigo(m.CodInt), diaTexto = codigo(dia);
                QStringList l{socios.numero[s],
                              socios.nome[s],
                              m.Data,
                              cd >= 1 && cd < int(descricoes.size()) ? descricoes[size_t(cd)] : QString(),
                              m.NumDoc.trimmed(),
                              ValorMostrado(m.Debito),
                              ValorMostrado(m.Credito),
                              QString(),
                              QString(),
                              socios.nome[s],
                              socios.numero[s],
                              codInt,
                              diaTexto};
                // The common part has 13 cells, 0 to 12. The map adds five to make 18 and the list
                // adds one to make 14; the order here must match the Coluna values.
                if (mapa)
                    l << socios.localidade[s] << socios.morada[s] << codInt << diaTexto << socios.telefone[s];
                else
                    l << codigo(m.NumReg);
                r.linhas.push_back(std::move(l));
                listados.insert(s);
                qint64 deb = 0, cred = 0;
                // The row is already listed at this point and is counted below in any case; an
                // unknown balance or a damaged amount only keeps it out of the two sums.
                if (!contas.conhecido(m.CodInt)) {
                    semSaldo.insert(s);
                } else if (valores.centimos(m.Debito, m.Credito, deb, cred)) {
                    r.debitos = Cents::euros(debitos += deb);
                    r.creditos = Cents::euros(creditos += cred);
                }
                ++r.documentos;
                return seguir();
            });
    valores.registar(MovimentoConta::fileName);
    // An early end counts as stopped only if the file reports no error. After a read error the
    // query carries on with the rows it has, whereas a stopped one returns them unsorted and
    // without the list of members.
    r.parado = !completo && razao.error() == 0;
    if (r.parado)
        return r;
    // Closes the judgement once the scan is over, and must come before r.deixados is consulted
    // below.
    juizo.fim(razao);
    QList<size_t> quem(semSaldo.begin(), semSaldo.end());
    // A QSet has no order of its own. Members are named by number value, with the code deciding
    // between equal numbers so that the result is the same each time.
    std::sort(quem.begin(), quem.end(),
              [&](size_t a, size_t b) { return std::pair(socios.valor[a], a) < std::pair(socios.valor[b], b); });
    for (const size_t s : quem)
        r.semSaldo << socios.numero[s].trimmed();
    // A member of the query whose account no longer agrees with the ledger,
    // while movements were lost, may have had his documents among them: with
    // none listed, nothing else would name him.
    if (r.deixados.perdidos())
        for (const qint64 k : contas.desconhecidos())
            if (size_t(k) < socios.existe.size() && socios.existe[size_t(k)] && doFiltro(size_t(k)) &&
                !listados.contains(size_t(k)) && !semSaldo.contains(size_t(k)))
                r.deixados.socio(socios.numero[size_t(k)].trimmed());
    r.naoJulgados = r.deixados.movimentos();
    // Either order puts a member's documents together by date, which SomarGrid needs since it
    // compares each row only with the one before.
    if (mapa)
        TabelaLinhas::Ordenar(r.linhas, ColCodInt, ColDia);
    else
        TabelaLinhas::Ordenar(r.linhas, ColNumeroChave, ColDia);
    return r;
}

QString Aviso(const Resultado& r)
{
    QStringList t;
    if (!r.deixados.vazio())
        t << r.deixados.Aviso(QStringLiteral("da lista e dos totais"));
    if (!r.semSaldo.isEmpty())
        t << Saldos::MensagemLote(r.semSaldo, QStringLiteral("dos totais"));
    return t.join(QStringLiteral("\n\n"));
}

// A member is a run of adjacent rows with the same code. Two documents of one member, debit 50,00
// and credit 20,00, then one of another with debit 10,00, give subtotals 30,00 and 10,00 and
// running totals 30,00 and 40,00. Both total cells are cleared or rewritten on each row, so it can
// be run again after a new sort.
std::vector<int> SomarGrid(Variante v, std::vector<QStringList>& linhas, const Saldos* contas)
{
    const auto valor = [](qint64 centimos) { return CentimosMostrados(centimos); };
    qint64 debitos = 0, creditos = 0, corrido = 0;  // cents
    bool sabido = true;                             // the member's balance can be known
    const int n = int(linhas.size());
    const auto subtotal = [&](QStringList& l) {
        l[ColSaldo] = sabido ? valor(debitos - creditos) : ValorDanificado;
        l[ColSoma] = sabido ? valor(corrido) : QString();
    };
    for (int r = 0; r < n; ++r) {
        QStringList& l = linhas[size_t(r)];
        if (r == 0 || l.value(ColCodInt) != linhas[size_t(r) - 1].value(ColCodInt)) {
            // Closes the previous member, and must do so before the sums and `sabido` are reset
            // for the new one.
            if (r > 0 && v == Variante::Documentos)
                subtotal(linhas[size_t(r) - 1]);
            l[ColNome] = l.value(ColNomeChave);
            debitos = creditos = 0;
            sabido = !contas || contas->deTexto(l.value(ColCodInt)).conhecido();
        }
        l[ColSaldo].clear();
        const qint64 d = centimos(l.value(ColDebito)), c = centimos(l.value(ColCredito));
        debitos += d;
        creditos += c;
        // The check comes before adding, so a member with an unknown balance leaves the running
        // total as it was for those after him.
        if (sabido)
            corrido += d - c;
        if (v == Variante::Mapa) {
            subtotal(l);
        } else {
            l[ColSoma].clear();
        }
    }
    std::vector<int> rosa;
    if (v != Variante::Documentos || n == 0)
        return rosa;
    // The last member has no following row to close him. The return above guarantees that there is
    // a row here.
    subtotal(linhas.back());
    if (!contas)
        return rosa;
    for (int r = 0; r < n; ++r) {
        const QStringList& l = linhas[size_t(r)];
        const double codInt = l.value(ColCodInt).toDouble();
        // Only rows carrying a readable subtotal are compared, which leaves out all but a member's
        // last row and the members marked as damaged. A code that is not a number reads as 0 and
        // is skipped too.
        if (!(codInt > 0) || l.value(ColSaldo).trimmed().isEmpty() || l.value(ColSaldo) == ValorDanificado)
            continue;
        if (Cents::ofShown(l.value(ColSaldo)) != contas->de(codInt).centimos())
            rosa.push_back(r);
    }
    return rosa;
}

// Moves whole rows, subtotals included, so SomarGrid has to run again afterwards. Any order number
// not named falls back to the member number.
void Ordenar(Variante v, std::vector<QStringList>& linhas, int ordem)
{
    if (v == Variante::Documentos) {
        if (ordem == 1)
            TabelaLinhas::Ordenar(linhas, ColNomeChave, ColDia);
        else
            TabelaLinhas::Ordenar(linhas, ColNumeroChave, ColDia);
        return;
    }
    switch (ordem) {
    case 1: TabelaLinhas::Ordenar(linhas, ColNomeChave, ColMorada); break;
    case 2: TabelaLinhas::Ordenar(linhas, ColLocalidade, ColDia2); break;
    default: TabelaLinhas::Ordenar(linhas, ColNumeroChave, ColDia); break;
    }
}

Bandas Faixas(const std::vector<QStringList>& linhas)
{
    Bandas b;
    const int n = int(linhas.size());
    b.cor.assign(size_t(n), 0);
    b.meio.assign(size_t(n), false);
    b.ultimoSocio.assign(size_t(n), false);
    // The heading row counts: 9998 rows are still coloured, 9999 are not. Member count and
    // last-row marks are worked out in both cases.
    const bool cores = n + 1 < 10000;
    double banda = 0;
    for (int r = 0; r < n; ++r) {
        const QStringList& l = linhas[size_t(r)];
        // Counting and last-row marks go by the shown number, whereas the band below changes with
        // the member code.
        const bool novoNumero = r == 0 || l.value(ColNumero) != linhas[size_t(r) - 1].value(ColNumero);
        if (novoNumero) {
            ++b.socios;
            if (r > 0)
                b.ultimoSocio[size_t(r) - 1] = true;
        }
        // A member's first row changes the band.
        if (r == 0 || l.value(ColCodInt) != linhas[size_t(r) - 1].value(ColCodInt))
            banda = banda == BandaA ? BandaB : BandaA;
        if (cores) {
            b.cor[size_t(r)] = banda;
            b.meio[size_t(r)] = r % 2 == 1;
        }
    }
    if (n > 0)
        b.ultimoSocio.back() = true;
    return b;
}

int Paginas(Variante v, const Impressao& i, const std::vector<QStringList>& linhas)
{
    return v == Variante::Mapa ? comporMapa(i, linhas, {}, false, 0, {}) : compor332(i, linhas, {}, false, 0, {});
}

int Compor(Variante v, const Impressao& i, const std::vector<QStringList>& linhas, const QString& spool,
           const ProgressoImpressao& progresso)
{
    // The total must be known before page 1 is written, since each page line states it. This
    // counting pass takes no progress callback and so cannot be stopped.
    const int total = Paginas(v, i, linhas);
    return v == Variante::Mapa ? comporMapa(i, linhas, spool, true, total, progresso)
                               : compor332(i, linhas, spool, true, total, progresso);
}

// The checks run from the file to the member to the document, and the record is read only after
// any half-written posting is completed, so that they see its final state. Nothing is written
// unless all of them pass.
Marca MarcarPago(double numReg, double codInt, QString* motivo)
{
    // The half-written posting may settle this very document.
    if (PostingJournal::recover())
        return Marca::PorConcluir;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    // Written as a negation so that NaN is refused as well. Fractions such as 12.5 are refused
    // rather than rounded to some other record.
    if (!(numReg >= 1) || numReg != std::floor(numReg) || qint64(numReg) > razao.recordCount())
        return Marca::SemRegisto;
    const qint64 n = qint64(numReg);
    MovimentoConta m = razao.read<MovimentoConta>(n);
    if (razao.error())
        return Marca::Falhou;
    // The caller's row may be older than the file; comparing the member code keeps the mark off a
    // record that now belongs to someone else.
    if (m.CodInt != codInt)
        return Marca::OutroSocio;
    if (!m.pendente())
        return Marca::JaLiquidado;
    // Asked of the source before the write, as every posting asks.
    if (const Failure f = PaymentPosting::ContasGravaveis({codInt}, {}); f) {
        if (motivo)
            *motivo = f.text;
        return Marca::Recusado;
    }
    m.Pago = 1;
    static const Projection<MovimentoConta> pago(&MovimentoConta::Pago);
    // Builds the whole record but cuts out just the bytes of Pago, so the write below leaves the
    // other fields on disk as they are.
    const QByteArray bytes = recordBytes(m).mid(pago.first(), pago.end() - pago.first());
    if (!razao.writeBytes(n, bytes, pago.first()))
        return Marca::Falhou;
    return Marca::Feito;
}

}  // namespace PendentesTodos
