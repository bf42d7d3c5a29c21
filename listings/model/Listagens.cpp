/*
 * Describes the member listings as data, one builder function for a window or a pair of like
 * windows. A builder's `linha` reads the window's values from the context and returns a function
 * that tests one member, fills the row's cells, and returns false to leave the member out.
 * `depois` works on the collected rows, sorting and marking them, and `folha` lays out the printed
 * sheet from the control values. DaJanela finds a listing by its window name, here or in
 * ListagensCategorias. The functions at the end prepare the entries of profession and category
 * lists.
 */
#include "listings/model/Listagens.h"

#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/files/StoredDate.h"
#include "core/records/EntradasCodigo.h"
#include "listings/model/ListagensCategorias.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"

#include <charconv>
#include <set>

namespace Listagens {

using namespace ConsultaSocios;
using namespace ImpressaoListagem;

namespace {

// The text held by a ticked box or chosen option. A control missing from the values reads as an
// empty text, so marcado takes it as not ticked.
const QString Sim = QStringLiteral("True");

QString num(const FichaSocio& s) { return SemEspacosFinais(s.NumSocio); }
bool marcado(const Valores& v, const QString& nome) { return v.value(nome) == Sim; }

// A value within typed bounds; a bound that is no number lets it pass.
bool dentro(double valor, std::optional<double> de, std::optional<double> ate)
{
    // Both ends belong to the range: 5 to 10 keeps 5 and 10. A lower bound above the upper one
    // keeps nothing.
    return !(de && valor < *de) && !(ate && valor > *ate);
}
// Member `s`'s balance within the typed money bounds of `de` and `ate`,
// compared in cents; a bound that is no amount lets it pass. A bound typed
// asks a balance: a member whose balance cannot be known is left out, and
// noted for the message that names him.
bool saldoDentro(const Contexto& c, const FichaSocio& s, const Saldo& saldo, const QString& de, const QString& ate)
{
    const std::optional<qint64> a = c.limiteCentimos(de), b = c.limiteCentimos(ate);
    // Without a usable bound the balance is not looked at, so a member whose balance is unknown
    // stays in the listing and is not noted.
    if (!a && !b)
        return true;
    const std::optional<qint64> v = saldo.centimos();
    if (!v) {
        c.semSaldo << SemEspacosFinais(s.NumSocio);
        return false;
    }
    return !(a && *v < *a) && !(b && *v > *b);
}
// Reads both bound texts again at each call, so in a row function it costs two parses a member;
// alfabetica reads its number bounds beforehand instead.
bool dentro(double valor, const QString& de, const QString& ate) { return dentro(valor, Limite(de), Limite(ate)); }
// The number range of the windows whose bounds read 0 when they are no number.
bool numeroEntre(const FichaSocio& s, const Contexto& c, const char* de = "Socio1", const char* ate = "Socio2")
{
    const double n = Val(num(s));
    // An upper bound that is no number reads 0 and so leaves out the members numbered above 0,
    // whereas dentro would let them pass.
    return Limite(c.valor(de)).value_or(0) <= n && Limite(c.valor(ate)).value_or(0) >= n;
}

// Sets the title, the title's top and bottom, and the columns; the callers then add the font and
// colours with fonte.
FolhaListagem folha(const char* titulo, double topo, double baixo, std::vector<Coluna> colunas)
{
    FolhaListagem f;
    f.titulo = QString::fromUtf8(titulo);
    f.tituloTopo = topo;
    f.tituloBaixo = baixo;
    f.colunas = std::move(colunas);
    return f;
}

// The data font and colours every print takes from the print panel.
void fonte(FolhaListagem& f, const Valores& v)
{
    f.fonte.nome = v.value(QStringLiteral("Letra"), QStringLiteral("Arial"));
    // A size that does not parse becomes 8. The font name above falls back to Arial when its key
    // is missing, but an empty name that is present is kept.
    f.fonte.tamanho = Regional::parseNumber(v.value(QStringLiteral("TLetra"))).value_or(8);
    f.fonte.negrito = marcado(v, QStringLiteral("tBold"));
    f.fonte.italico = marcado(v, QStringLiteral("tItalic"));
    f.cores = CoresListagem::Ler();
}

// Gives the grid column that orders the print of the address windows: 0 is the member number, 1
// the name and 2 the address. Option2 is tested first, and the address serves when neither option
// is chosen.
std::vector<int> ordemMorada(const Valores& v)
{
    if (marcado(v, QStringLiteral("Option2")))
        return {0};
    if (marcado(v, QStringLiteral("Option3")))
        return {1};
    return {2};
}

// soc313's rule: a row is out of the order of admission when the row above
// has a number not below its own and an earlier admission.
bool foraDeOrdem(double numAnterior, double diaAnterior, double numero, double dia)
{
    // Number 120 admitted on day 40000 above number 95 admitted on day 40010 gives true. Equal
    // days give false, so a row compared with itself is never out of order; both callers use that
    // for the first row.
    return numAnterior >= numero && dia > diaAnterior;
}
double comoNumero(const QString& t)
{
    // Val is the fallback for a text that Numero refuses, so a cell still gets some number to
    // compare.
    const std::optional<double> n = Numero(t);
    return n ? *n : Val(t);
}
// Numero of a row's cell: digits alone (a day's number, most member numbers) read at once.
std::optional<double> NumeroDaCelula(QByteArrayView celula)
{
    // Up to 15 digits fit both qint64 and the exact whole numbers of a double, so the quick way
    // loses nothing. An empty, longer or otherwise written cell goes through Numero.
    if (celula.isEmpty() || celula.size() > 15 ||
        !std::all_of(celula.begin(), celula.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Numero(QString::fromUtf8(celula));
    qint64 v = 0;
    for (const char c : celula)
        v = v * 10 + (c - '0');
    return double(v);
}
double comoNumero(QByteArrayView celula)
{
    const std::optional<double> n = NumeroDaCelula(celula);
    return n ? *n : Val(QString::fromUtf8(celula));
}
// A date text in the form it is shown ("dd-mm-yyyy", a year of four digits
// from 1000 on) shows as it is.
bool formaMostrada(const QString& t)
{
    // Checks the shape alone: "99-99-2000" passes, so the caller must already know that the text
    // is a date. A year starting with 0 is refused, and the date is then formatted anew.
    if (t.size() != 10 || t[2] != u'-' || t[5] != u'-' || t[6] == u'0')
        return false;
    for (const int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

Listagem numerica()
{
    Listagem l =
        NovaListagem("soc311", "Relação de Sócios por Ordem Numérica", {12000, 9000},
                     "^Nº Sócio|<Nome do Sócio|<Morada|<Localidade|codint|Saldo C/c", {1200, 5000, 4500, 3500, 0, 1200},
                     0, 4, "Label12", "", "Listagem de Sócios por Ordem Numérica");
    // The row function asks for the balance and the collector of a member, which these two flags
    // go with.
    l.comSaldos = l.comCobradores = true;
    // A field newly read from `s` in the row function belongs in this list too.
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      &FichaSocio::Categoria);
    // The returned function holds a reference to the context, not a copy, so the context must live
    // as long as rows are being built.
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c](const FichaSocio& s, Celulas& linha) {
            // A number that is no number passes the number range.
            if (const std::optional<double> n = FichasSocios::ValorNumSocio(s.NumSocio))
                if (!dentro(*n, c.valor(QStringLiteral("Txt1")), c.valor(QStringLiteral("Txt2"))))
                    return false;
            // The category range compares the text that belongs to the code, in text order, while
            // alfabetica compares the codes themselves.
            if (!TextOrder::within(c.categoria(s.Categoria), c.valor(QStringLiteral("Combo2")),
                                   c.valor(QStringLiteral("Combo3"))))
                return false;
            const double cobrador = c.cobrador(s.CodInt);
            if (cobrador < EntradasCodigo::Codigo(c.valor(QStringLiteral("Combo6"))) ||
                cobrador > EntradasCodigo::Codigo(c.valor(QStringLiteral("Combo7"))))
                return false;
            // The balance is tested last on purpose: saldoDentro notes members without a known
            // balance, and a member already refused by number, category or collector must not be
            // named in that message.
            const Saldo saldo = c.saldo(s.CodInt);
            if (!saldoDentro(c, s, saldo, QStringLiteral("Txt9"), QStringLiteral("Txt10")))
                return false;
            // Number, name, address and locality fill columns 0 to 3 and CodInt the zero-width
            // column 4, which leaves column 5 for the balance.
            PoeMorada(linha, s, 0, 4);
            linha.poeTexto(5, saldo.mostrado(u"0.00"));
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 0); };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        std::array<bool, 5> marcadas;
        // A box missing from the values counts as ticked here, unlike in marcado, so a print
        // without these values shows all five columns.
        for (int i = 0; i < 5; ++i)
            marcadas[size_t(i)] = v.value(QStringLiteral("Check1(%1)").arg(i), Sim) == Sim;
        double d = 0;
        FolhaListagem f = folha("", 3.5, 4.5, ColunasNumerica(marcadas, &d));
        f.titulo = v.value(QStringLiteral("topo"));
        f.tituloEsquerda = 0.2;
        f.tituloTransparente = true;
        const QString cobrador = v.value(QStringLiteral("Combo6"));
        // The collector is named when the range begins and ends at the same entry. The line moves
        // by `d` together with the columns, so ColunasNumerica must have run before it.
        if (cobrador == v.value(QStringLiteral("Combo7")))
            f.linhas.push_back({QStringLiteral("Cobrador.: ") + cobrador, 0.2 + d, 20 + d, 4.2, 4.5, Esquerda, 6, false});
        fonte(f, v);
        return f;
    };
    return l;
}

Listagem alfabetica()
{
    Listagem l = NovaListagem("soc312", "Relação de Sócios por Ordem Alfabética", {9600, 7200},
                              "^Nº Sócio|<Nome do Sócio|<Morada|<Localidade|CdInt", {1200, 5000, 4500, 3500, 0}, 0, 4,
                              "Label1", "Ficha Sócio Nº", "Listagem de Sócios por Ordem Alfabética");
    l.comSaldos = l.comCobradores = true;
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      &FichaSocio::Categoria);
    l.linha = [](const Contexto& c) -> Construtor {
        // The bounds, read once per query.
        struct Limites {
            std::optional<double> socioDe, socioAte;
            QString nomeDe, nomeAte;
            int categoriaDe, categoriaAte, cobradorDe, cobradorAte;
        };
        const auto codigo = [&c](const char* nome) {
            return EntradasCodigo::Codigo(c.valor(QString::fromLatin1(nome)));
        };
        // Filled by position: the values must stay in the order in which the struct declares its
        // members, or a bound of one range would silently serve another.
        const Limites b{c.limite(QStringLiteral("Txt3")),
                        c.limite(QStringLiteral("Txt4")),
                        c.valor(QStringLiteral("Txt1")),
                        c.valor(QStringLiteral("Txt2")),
                        codigo("Combo1"),
                        codigo("Combo2"),
                        codigo("Combo6"),
                        codigo("Combo7")};
        // The bounds are copied into the returned function because `b` ends with this call; the
        // context is still held by reference.
        return [&c, b](const FichaSocio& s, Celulas& linha) {
            // A member number that is no number goes through Val and is tested against the range,
            // where numerica lets it pass.
            if (!dentro(Val(s.NumSocio), b.socioDe, b.socioAte))
                return false;
            if (!TextOrder::within(SemEspacosFinais(s.Nome), b.nomeDe, b.nomeAte))
                return false;
            if (s.Categoria < b.categoriaDe || s.Categoria > b.categoriaAte)
                return false;
            const double cobrador = c.cobrador(s.CodInt);
            if (cobrador < b.cobradorDe || cobrador > b.cobradorAte)
                return false;
            // No column of this listing shows the balance; it serves as a filter, and comes last
            // so that members refused above are not noted as lacking one.
            if (!saldoDentro(c, s, c.saldo(s.CodInt), QStringLiteral("Txt9"), QStringLiteral("Txt10")))
                return false;
            PoeMorada(linha, s, 0, 4);
            return true;
        };
    };
    l.depois = [](Resultado& r) {
        Ordenar(r, 1, 1);
        // A name exactly equal to the one above it shows on red.
        QString anterior;
        for (int i = 0; i < r.linhas.rows(); ++i) {
            QString nome = r.linhas.text(i, 1);
            // Neighbouring rows are compared, so this relies on the sort by name just above. Of
            // three equal names in a row, the second and third are marked.
            r.marcadas[size_t(i)] = nome == anterior;
            anterior = std::move(nome);
        }
    };
    l.colunasMarcadas = {1};
    l.marcaFundo = true;
    l.ordemImpressao = [](const Valores&) { return std::vector<int>{1}; };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha("Relação de Sócios por Ordem Alfabética", 3.5, 4.5,
                                {{"Nome do Sócio", 1, 8, 1, Esquerda},
                                 {"Morada", 8, 13.5, 2, Esquerda},
                                 {"Localidade", 13.5, 18.5, 3, Esquerda},
                                 {"NºSócio", 18.5, 20, 0, Centro}});
        fonte(f, v);
        return f;
    };
    return l;
}

Listagem admissao()
{
    // Column 0 holds the day number behind the date shown in column 1. Columns 9 and 10 repeat the
    // day and the member number as keys for the numbering sort, and 11 repeats the correct number
    // of column 3. The columns of width 0 are there for sorting and lookup, so moving one means
    // changing the indices used in `linha`, `depois` and `folha`.
    Listagem l =
        NovaListagem("soc313", "Relação de Sócios por Data de Admissão", {9600, 7200},
                     "DATA|^Admitido em|^Nº Sócio|^NºCorrecto|<Nome do Sócio|<Morada     |<Localidade |<Categoria|"
                     "CODINT|d|C|NºCorrecto",
                     {0, 1300, 1200, 1200, 5000, 4500, 3500, 2000, 0, 0, 0, 0}, 2, 8, "Label5", "Ver Ficha Sócio Nº",
                     "Listagem de Sócios por Data de Admissão");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      &FichaSocio::DataAdmissao, &FichaSocio::Categoria);
    l.linha = [](const Contexto& c) -> Construtor {
        // The option and the range, read once per query.
        const bool semData = marcado(c.valores, QStringLiteral("Option2"));
        const bool todas = marcado(c.valores, QStringLiteral("Option3"));
        const double desde = c.dia(QStringLiteral("Desde")), ate = c.dia(QStringLiteral("Ate"));
        return [&c, semData, todas, desde, ate](const FichaSocio& s, Celulas& linha) {
            // A result above 0 means a real date. Members without one are what Option2 lists, are
            // kept by Option3, and drop out of a date range.
            const double dia = storedDayNumber(s.DataAdmissao);
            if (semData) {
                if (dia > 0)
                    return false;
            } else if (!todas) {
                if (!(dia > 0 && desde <= dia && dia <= ate))
                    return false;
            }
            // A text that is no date stands for its own day number.
            if (dia > 0)
                linha.poeNumero(0, qint64(dia));
            else
                linha.poe(0, s.DataAdmissao);
            // A date already in the shown form is put as stored, which spares a conversion and a
            // formatting for that row.
            if (dia > 0 && !formaMostrada(s.DataAdmissao))
                linha.poeTexto(1, Regional::formatDate(Regional::dateFromDayNumber(dia)));
            else
                linha.poe(1, s.DataAdmissao);
            // The correct number (3 and 11) is worked out once the rows are sorted.
            linha.poeSemEspacosFinais(2, s.NumSocio);
            linha.poeSemEspacosFinais(4, s.Nome);
            linha.poeSemEspacosFinais(5, s.Morada);
            linha.poeSemEspacosFinais(6, s.Localidade);
            linha.poe(7, c.categoria(s.Categoria));
            linha.poeNumero(8, qint64(s.CodInt));
            // These copy cells 0 and 2 of the same row, so they must come after both have been
            // filled.
            linha.poe(9, linha.celula(0));
            linha.poe(10, linha.celula(2));
            return true;
        };
    };
    l.depois = [](Resultado& r) {
        const int n = r.linhas.rows();
        // The sorts below run to row n - 1, which does not exist in an empty result.
        if (n == 0)
            return;
        // Each row's member number and admission (as the marks compare them)
        // read once, by the row's place in the query; and the lowest number in
        // use less 1, the base of the correct numbers (0 when no number is a number).
        std::vector<double> numeros(static_cast<size_t>(n)), dias(static_cast<size_t>(n));
        std::optional<double> menor;
        for (int i = 0; i < n; ++i) {
            const QByteArrayView numero = r.linhas.cell(i, 2);
            const std::optional<double> v = NumeroDaCelula(numero);
            // Cells that read as numbers can lower the minimum; the Val fallback below serves the
            // marks alone, so a text such as "abc" cannot pull the base down.
            if (v && (!menor || *v < *menor))
                menor = v;
            numeros[size_t(i)] = v ? *v : Val(QString::fromUtf8(numero));
            dias[size_t(i)] = comoNumero(r.linhas.cell(i, 0));
        }
        // With 5 as the lowest number the base is 4, and the rows are numbered 5, 6, 7 and so on
        // without gaps.
        const qint64 base = menor ? qint64(*menor) - 1 : 0;
        // By admission, then number: the order that numbers them. The rows
        // are copied, in the order they are kept, into a new store with their
        // correct numbers (3 and 11), then put in that order: one copy each,
        // not two rewrites in place.
        const std::vector<int> ordem = GridRules::sortOrder(r.linhas, 0, n - 1, 9, 10, GridRules::SortGenericAscending);
        std::vector<qint64> correctos(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            correctos[size_t(ordem[size_t(i)])] = qint64(i) + 1 + base;
        PackedRows numeradas;
        numeradas.setCols(r.linhas.cols());
        numeradas.reserve(n, r.linhas.bytesUsed());
        std::vector<QByteArrayView> celulas(size_t(r.linhas.cols()));
        char digitos[24];
        for (int i = 0; i < n; ++i) {
            // These are views into the old store, not copies, so `r.linhas` must stay untouched
            // until the last row has been appended.
            for (int c = 0; c < r.linhas.cols(); ++c)
                celulas[size_t(c)] = r.linhas.cell(i, c);
            const auto fim = std::to_chars(digitos, digitos + sizeof digitos, correctos[size_t(i)]).ptr;
            // Both cells point into one buffer that the next round overwrites, so the row must be
            // appended before then. Its 24 characters hold any qint64, sign included.
            celulas[3] = celulas[11] = QByteArrayView(digitos, fim - digitos);
            numeradas.appendRowUtf8(celulas.data(), r.linhas.cols());
        }
        // The rows were appended in query order, the order that `ordem` refers to, so the
        // reordering has to wait until all of them are in.
        numeradas.reorder(0, ordem);
        r.linhas = std::move(numeradas);
        // Then by every column from the first, as shown: rows of one day in
        // the order of their numbers already are, unless a date shows in two
        // forms or a text that is no date reads as a day's number.
        std::vector<int> finais = GridRules::sortOrder(r.linhas, 0, n - 1, 0, 11, GridRules::SortGenericAscending);
        r.linhas.reorder(0, finais);
        // Turns places in the numbered order back into places in the query, by which `numeros` and
        // `dias` are kept. With `ordem` {2, 0, 1}, `finais` {1, 0, 2} becomes {0, 2, 1}. It must
        // follow the reorder above, which needs the untranslated places.
        for (int& i : finais)
            i = ordem[size_t(i)];
        for (int i = 0; i < n; ++i) {
            // The first row stands as its own predecessor, so it is not marked.
            const size_t antes = size_t(finais[size_t(i ? i - 1 : 0)]), esta = size_t(finais[size_t(i)]);
            r.marcadas[size_t(i)] = foraDeOrdem(numeros[antes], dias[antes], numeros[esta], dias[esta]);
        }
    };
    l.colunasMarcadas = {1, 2};
    // A sort on the shown date uses the day number in column 0, because "dd-mm-yyyy" as text would
    // order by day of the month first.
    l.colunaOrdenada = [](int coluna) { return coluna == 1 ? 0 : coluna; };
    l.ordemImpressao = [](const Valores&) { return std::vector<int>{0}; };
    l.folha = [](const Valores& v, const GridRules::CellText& texto) {
        FolhaListagem f = folha("Relação de Sócios por Data de Admissão", 3.5, 4.5,
                                {{"Nº", 1, 3, 2, Centro, Conteudo::Texto, true},
                                 {"Admitido Em:", 3, 5.5, 1, Centro, Conteudo::Texto, true},
                                 {"NºCorrecto", 5.5, 7.5, 3, Centro, Conteudo::Texto, true},
                                 {"Nome do Sócio", 7.5, 15, 4, Esquerda},
                                 {"Tipo/Categoria", 15, 20, 7, Esquerda}});
        if (v.value(QStringLiteral("Assinala")) == u"SIM") {
            // The print asks row after row: the row above's number and day are those read last.
            struct Lida {
                int linha = -1;
                double numero = 0, dia = 0;
            };
            // The cell reader is copied into the function, since the parameter's reference may not
            // outlive this call. `mutable` lets the remembered row change between calls.
            f.marcada = [texto, ultima = Lida()](int i) mutable {
                const auto ler = [&](int linha) {
                    if (ultima.linha != linha)
                        ultima = {linha, comoNumero(texto(linha, 2)), storedDayNumber(texto(linha, 1))};
                    return ultima;
                };
                // The row above is read first and this row second, so this row is the one
                // remembered and the next call finds its predecessor ready. Row 1 is compared with
                // itself. `ler` returns a copy, so the second reading does not change `antes`.
                const Lida antes = ler(i > 1 ? i - 1 : i);
                const Lida esta = ler(i);
                return foraDeOrdem(antes.numero, antes.dia, esta.numero, esta.dia);
            };
        }
        fonte(f, v);
        return f;
    };
    return l;
}

// Builds two windows that share grid, fields and sorting: with `comRua` the address is searched as
// well as the locality, and the titles and the printed search line change to match.
Listagem morada(bool comRua)
{
    Listagem l = comRua ? NovaListagem("soc315", "Relação de Sócios por Morada - Localidade", {9600, 7200},
                                       "^Nº|<Nome do Sócio|<Morada|<Localidade|codint", {1000, 5000, 4000, 3500, 0}, 0,
                                       4, "Label15", "Ver Ficha Sócio Nº", "Listagem de Sócios por Morada / Localidade")
                        : NovaListagem("soc316", "Relação de Sócios por Localidade", {9600, 7200},
                                       "^Nº|<Nome do Sócio|<Morada|<Localidade|codint", {1000, 5000, 4000, 3500, 0}, 0,
                                       4, "Label2", "Ver Ficha Sócio Nº", "Listagem de Sócios por Localidade");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade);
    // Static, so the row function can use them after this builder has returned, without capturing
    // them. Each names one field whose stored text TextoGuardado takes from the current record.
    static const Projection<FichaSocio> moradaGuardada(&FichaSocio::Morada), localidadeGuardada(&FichaSocio::Localidade);
    l.linha = [comRua](const Contexto& c) -> Construtor {
        return [comRua, &c](const FichaSocio& s, Celulas& linha) {
            if (!numeroEntre(s, c))
                return false;
            // Found anywhere in the field as stored, letters in any case; accents must match.
            const auto contem = [&](const Projection<FichaSocio>& campo, const char* controlo) {
                // With nothing typed the field is not read and the member passes this test.
                const QString procurado = Maiusculas(c.valor(controlo));
                return procurado.isEmpty() || Maiusculas(TextoGuardado(c.registo, campo)).contains(procurado);
            };
            if (comRua && !contem(moradaGuardada, "Rua"))
                return false;
            if (!contem(localidadeGuardada, "Cidade"))
                return false;
            PoeMorada(linha, s, 0, 4);
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 4); };
    l.ordemImpressao = ordemMorada;
    l.folha = [comRua](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = comRua ? folha("Relação de Sócios por Morada / Localidade", 3.4, 4.4, {})
                                 : folha("Relação de Sócios por Localidade", 3.1, 4.1, {});
        // The columns depend on the Assinala box, so folha was given an empty list and they are
        // set here.
        f.colunas = ColunasMorada(marcado(v, QStringLiteral("Assinala")), 0);
        const QString faixa = QStringLiteral(" ; do Sócio nº") + v.value(QStringLiteral("Socio1")) +
                              QStringLiteral(" Até ao Sócio Nº ") + v.value(QStringLiteral("Socio2"));
        const QString localidade = QStringLiteral("Localidade:") + v.value(QStringLiteral("Cidade"));
        f.linhas.push_back(
            {comRua ? QStringLiteral("Pesquisa efectuada a: Morada:") + v.value(QStringLiteral("Rua")) + " ;" + localidade + faixa
                    : QStringLiteral("Pesquisa efectuada a: ") + localidade + faixa});
        fonte(f, v);
        return f;
    };
    return l;
}

Listagem telefones()
{
    Listagem l = NovaListagem("soc40115", "Relação de Sócios por Nº de Telefone", {9600, 7200},
                              "^Nº Sócio|<Nome do Sócio|Telef.Casa|Telef.Trabalho|Telemóvel|CODINT",
                              {1300, 5000, 1500, 1500, 1500, 0}, 0, 5, "Label5", "Ficha Sócio Nº",
                              "Listagem de Sócios por Telefones de Contacto");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome);
    // In the order of grid columns 2, 3 and 4: entry i fills column 2 + i, and the options below
    // count on the same order.
    static const Projection<FichaSocio> telefones[] = {Projection<FichaSocio>(&FichaSocio::Telefone),
                                                       Projection<FichaSocio>(&FichaSocio::TelefoneTrabalho),
                                                       Projection<FichaSocio>(&FichaSocio::Telemovel)};
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c](const FichaSocio& s, Celulas& linha) {
            // The phones as stored: a field of NULs is neither a phone nor empty.
            QString t[3];
            bool tem[3], vazio[3];
            for (int i = 0; i < 3; ++i) {
                t[i] = TextoGuardado(c.registo, telefones[i]);
                // Compared by character code: an empty text, a single blank or a text starting
                // with NUL is not above a blank, while one starting with a digit is.
                tem[i] = t[i] > u" ";
                vazio[i] = t[i].isEmpty();
            }
            // The first chosen option decides. Options 1 to 3 ask for the home, work or mobile
            // phone, Option5 lists everyone, and Option6 lists members with all three fields
            // empty. With none of them chosen, one phone of any kind is enough.
            const bool listado = marcado(c.valores, QStringLiteral("Option1"))   ? tem[0]
                                 : marcado(c.valores, QStringLiteral("Option2")) ? tem[1]
                                 : marcado(c.valores, QStringLiteral("Option3")) ? tem[2]
                                 : marcado(c.valores, QStringLiteral("Option5")) ? true
                                 : marcado(c.valores, QStringLiteral("Option6")) ? vazio[0] && vazio[1] && vazio[2]
                                                                                 : tem[0] || tem[1] || tem[2];
            if (!listado)
                return false;
            linha.poeSemEspacosFinais(0, s.NumSocio);
            linha.poeSemEspacosFinais(1, s.Nome);
            for (int i = 0; i < 3; ++i)
                linha.poeTexto(2 + i, t[i]);
            linha.poeNumero(5, qint64(s.CodInt));
            return true;
        };
    };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha("Relação de Sócios por Nº(s) Telefone", 3.5, 4.5,
                                {{"Nº", 1, 3, 0, Centro},
                                 {"Nome do Sócio", 3, 11, 1, Esquerda},
                                 {"Telef.Casa", 11, 14, 2, Esquerda},
                                 {"Telef.Trab.", 14, 17, 3, Esquerda},
                                 {"Telemóvel", 17, 20, 4, Esquerda}});
        fonte(f, v);
        return f;
    };
    return l;
}

Listagem profissao()
{
    Listagem l =
        NovaListagem("soc314Prof", "Relação de Sócios por Profissão", {12000, 9000},
                     "<Profissão|^Nº|<Nome do Sócio|<Morada|<Localidade|codint", {2000, 1000, 4000, 3800, 3500, 0}, 1,
                     5, "Label20", "Ver Ficha Sócio Nº", "Listagem de sócios por profissão");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      &FichaSocio::Profissao);
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c](const FichaSocio& s, Celulas& linha) {
            const QString profissao = SemEspacosFinais(s.Profissao);
            // The blank entry reads as an empty text, below every profession.
            if (!TextOrder::within(profissao, SemEspacosFinais(c.valor(QStringLiteral("Combo1"))),
                                   SemEspacosFinais(c.valor(QStringLiteral("Combo2")))))
                return false;
            if (!numeroEntre(s, c))
                return false;
            linha.poeSemEspacosFinais(0, s.Profissao);
            PoeMorada(linha, s, 1, 5);
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 5); };
    l.ordemImpressao = [](const Valores& v) {
        // The marker that reads "Sim": profession, member number or member name.
        if (v.value(QStringLiteral("Assinala(1)")) == u"Sim")
            return std::vector<int>{0, 1};
        if (v.value(QStringLiteral("Assinala(2)")) == u"Sim")
            return std::vector<int>{0, 2};
        return std::vector<int>{0, 0};
    };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha("Relação de sócios por profissão", 3.5, 4.5,
                                {{"Nº", 0, 1.5, 1, Centro, Conteudo::TextoIntacto},
                                 {"Nome do Sócio", 1.5, 7.5, 2, Esquerda, Conteudo::TextoIntacto},
                                 {"Morada", 7.5, 12.5, 3, Esquerda, Conteudo::TextoIntacto},
                                 {"Localidade", 12.5, 16.5, 4, Esquerda, Conteudo::TextoIntacto},
                                 {"Profissão", 16.5, 20, 0, Esquerda, Conteudo::TextoIntacto}});
        fonte(f, v);
        return f;
    };
    return l;
}

const std::vector<Listagem>& todas()
{
    // Built once, at the first call, and not changed afterwards, so the pointers DaJanela hands
    // out stay valid while the program runs. A new listing must be added here to be found.
    static const std::vector<Listagem> l = {numerica(), alfabetica(), admissao(), morada(true), morada(false),
                                            telefones(), profissao()};
    return l;
}

}  // namespace

const Listagem* DaJanela(const QString& janela)
{
    // The window name must match exactly, letter case included. This file's listings are searched
    // first; the result belongs to the table and must not be deleted, and is null for an unknown
    // window.
    for (const auto* tabela : {&todas(), &ListagensCategorias::Todas()})
        for (const Listagem& l : *tabela)
            if (l.janela == janela)
                return &l;
    return nullptr;
}

QStringList Janelas()
{
    QStringList nomes;
    // Goes through the tables in the same order as DaJanela.
    for (const auto* tabela : {&todas(), &ListagensCategorias::Todas()})
        for (const Listagem& l : *tabela)
            nomes << l.janela;
    return nomes;
}

// Places the ticked columns side by side, closing the gaps of the unticked ones, and reports the
// shift through `desvio`, which may be null. No ticks give an empty list and a shift of 10.
std::vector<Coluna> ColunasNumerica(const std::array<bool, 5>& marcadas, double* desvio)
{
    // The fourth figure is the grid column: the balance takes 5, since 4 holds CodInt.
    const Coluna todas[] = {{"Nº", 0.2, 1.7, 0, Centro},
                            {"Nome do Sócio", 1.7, 8, 1, Esquerda},
                            {"Morada", 8, 14, 2, Esquerda},
                            {"Localidade", 14, 18.5, 3, Esquerda},
                            {"Saldo c/c", 18.5, 20, 5, Direita}};
    // These widths serve to work out the shift; the widths drawn come from the edges above, where
    // the name takes 6.3.
    constexpr double nominais[] = {1.5, 6.8, 6, 4.5, 1.5};
    double w = 0;
    for (int i = 0; i < 5; ++i)
        if (marcadas[size_t(i)])
            w += nominais[i];
    // With number and name ticked, w is 1.5 + 6.8 = 8.3 and d is 5.85: the number runs from 6.05
    // to 7.55 and the name from 7.55 to 13.85.
    const double d = 10 - w / 2;
    std::vector<Coluna> colunas;
    // Below 0 means that no column has been placed yet; the left edges in the table are all
    // positive, so the two cannot be confused.
    double x = -1;
    for (int i = 0; i < 5; ++i) {
        if (!marcadas[size_t(i)])
            continue;
        Coluna c = todas[i];
        // Packed from the first ticked column's place, so a gap never pushes one past the page's edge.
        if (x < 0)
            x = c.esquerda;
        const double largura = c.direita - c.esquerda;
        c.esquerda = x + d;
        c.direita = x + largura + d;
        // `x` advances without the shift, which is added to each edge separately; including it
        // here would add it again for the next column.
        x += largura;
        colunas.push_back(c);
    }
    if (desvio)
        *desvio = d;
    return colunas;
}

// Collects the professions and the highest member number in one pass over the file, counting
// active members alone.
Profissoes LerProfissoes()
{
    std::set<QString> distintas;
    // Left empty until an active member is met, so a highest number of 0 stays distinct from
    // having no members, which gives an empty text.
    std::optional<double> maior;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio, &FichaSocio::Profissao>(
        [&](qint64, const FichaSocio& s) {
            if (!s.activo())
                return true;
            const double n = Val(s.NumSocio.trimmed());
            if (!maior || n > *maior)
                maior = n;
            // Blank professions are not entered. Trailing blanks are cut so that one profession
            // makes one entry, but spellings that differ in letter case stay apart.
            if (!s.Profissao.trimmed().isEmpty())
                distintas.insert(SemEspacosFinais(s.Profissao));
            return true;
        });
    Profissoes p;
    for (const QString& d : distintas)
        p.entradas << d;
    // The set is ordered by character code, so the entries are sorted again in the text order that
    // the range test uses. The blank entry is added afterwards to keep it first.
    TextOrder::sort(p.entradas);
    p.entradas.prepend(QStringLiteral(" "));
    p.ultimoNumero = maior ? QString::number(qint64(*maior)) : QString();
    return p;
}

QStringList EntradasCategorias()
{
    const std::array<QString, 31> nomes = NomesCategorias();
    QStringList e;
    // The index is the category code, and place 0 is not used. Codes without a name are skipped,
    // so an entry's place in the list does not tell its code; the entry is built from both code
    // and name.
    for (int i = 1; i <= 30; ++i)
        if (!nomes[size_t(i)].isEmpty())
            e << EntradasCodigo::Entrada(i, nomes[size_t(i)]);
    return e;
}

QStringList NomesCategoriasOrdenados()
{
    const std::array<QString, 31> nomes = NomesCategorias();
    QStringList e;
    for (int i = 1; i <= 30; ++i)
        if (!nomes[size_t(i)].isEmpty())
            e << nomes[size_t(i)];
    TextOrder::sort(e);
    // Added after the sort, so the empty choice is first whatever the names are.
    e.prepend(QString());
    return e;
}

}  // namespace Listagens
