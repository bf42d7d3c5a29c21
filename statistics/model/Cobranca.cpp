/*
 * Works out how much of the debits or credits dated in one range was settled by payments of a
 * second range, then turns the result into a grid of texts and a printed page. Calcular reads and
 * indexes the settlement lines first and then goes through the movements once, adding documents
 * and payments into tables by description code. Grelha fills those figures into the texts of
 * GrelhaInicial, and Relatorio reads the numbers back from the grid's texts, so the page follows
 * what the grid shows. Amounts are summed in whole cents; Figuras carries them in euros.
 */
#include "statistics/model/Cobranca.h"
#include "core/records/TabelaSaldos.h"

#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "statistics/model/Formatos.h"

#include <algorithm>

namespace Cobranca {

using namespace Estatisticas;

namespace {

constexpr double Branco = 16777215;
const QString Totais = QStringLiteral("T O T A I S   ");

// The highest index of the tables by code, which reach further than the grid: a debit table has 51
// places, 0 to 50, while its rows cover codes 1 to 20.
int maximo(Tipo t) { return t == Tipo::Debitos ? 50 : 40; }
int primeiro(Tipo t) { return t == Tipo::Debitos ? 1 : 21; }
int ultimo(Tipo t) { return t == Tipo::Debitos ? 20 : 30; }
int colunas(Tipo t) { return t == Tipo::Debitos ? 9 : 8; }
// Whether a movement is a document of this kind. Codes from 31 up are payments in Calcular, so a
// movement with code 25 is neither when debits are counted.
bool documento(Tipo t, double codigo) { return t == Tipo::Debitos ? codigo <= 20 : codigo > 20 && codigo < 31; }

// A settlement line that passes the line test, by its number.
struct LinhaConsiderada {
    qint64 numero;
    double regPagamento;
    int codigo;  // -1: outside the table
    qint64 valor;  // cents
};

// Keeps the settled lines dated in the documents' range, bounds included. The index and the walk
// in Calcular need them in ascending line number, so the order must not be changed.
std::vector<LinhaConsiderada> linhasConsideradas(Tipo tipo, const Intervalos& iv, Deixados& deixados)
{
    std::vector<LinhaConsiderada> linhas;
    PercorrerLinhas(
        [&](qint64 n, const Linha& l) {
            if (l.Pago != 1)
                return;
            const double dia = DiaDe(l.Data);
            if (dia < iv.documentosDesde || dia > iv.documentosAte)
                return;
            // A code outside the table is kept as -1 instead of dropped: a line of another payment
            // has to end the walk in Calcular even when its own code is not counted.
            linhas.push_back({n, l.RegPagamento, IndiceCodigo(l.CodDescricao, maximo(tipo)).value_or(-1),
                              tipo == Tipo::Debitos ? l.centimosDebito : l.centimosCredito});
        },
        &deixados);
    return linhas;
}

QStringList linhaVazia(Tipo tipo) { return QStringList(colunas(tipo)); }

}  // namespace

Figuras Calcular(Tipo tipo, const Intervalos& iv, bool anulados, const Progresso& progresso)
{
    const size_t n = size_t(maximo(tipo)) + 1;
    Figuras f{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), {}};
    const std::vector<LinhaConsiderada> linhas = linhasConsideradas(tipo, iv, f.deixados);
    const qint64 totalLinhas = RecordFile(LinhaLiquidacao::fileName, LinhaLiquidacao::length).recordCount();
    // seguinte[j]: where in `linhas` the first line numbered j or more lies.
    std::vector<qint32> seguinte(size_t(totalLinhas) + 2, qint32(linhas.size()));
    for (size_t k = linhas.size(); k-- > 0;)
        seguinte[size_t(linhas[k].numero)] = qint32(k);
    // Going downwards, a place takes the smaller of its own position and the next one's: in that
    // example places 1 to 3 get 0, 4 to 7 get 1, and 8 keeps 2, the end. The vector is two longer
    // than the file so that line numbers index it directly and j + 1 exists at the last line.
    for (qint64 j = totalLinhas; j >= 1; --j)
        seguinte[size_t(j)] = std::min(seguinte[size_t(j)], seguinte[size_t(j + 1)]);
    const EstadosSocios socios = anulados ? EstadosSocios() : EstadosSocios::Ler();
    // Whole cents keep the sums exact, however many movements are added.
    std::vector<qint64> documentos(n), cobrado(n);  // cents
    PercorrerMovimentos(
        [&](const Movimento& m) {
            const auto registo = RegistoDe(m.CodInt);
            if (!registo || m.Estado != MovimentoConta::EstadoValido)
                return;
            if (!anulados && socios.Estado(*registo) != 0)
                return;
            if (documento(tipo, m.CodDescricao)) {
                const double dia = DiaDe(m.Data);
                const auto c = IndiceCodigo(m.CodDescricao, maximo(tipo));
                if (c && iv.documentosDesde <= dia && dia <= iv.documentosAte) {
                    documentos[size_t(*c)] += tipo == Tipo::Debitos ? m.centimosDebito : m.centimosCredito;
                    f.registosDocumentos[size_t(*c)] += 1;
                }
            } else if (m.CodDescricao >= 31) {
                const double dia = DiaDe(m.Data);
                if (dia < iv.recebimentosDesde || dia > iv.recebimentosAte)
                    return;
                // seguinte has answers only for lines the file holds, so a first line beyond its
                // end must be turned away before the look-up.
                const auto primeira = RegistoDe(m.PrimLinhaLiq);
                if (!primeira || *primeira > totalLinhas)
                    return;  // adds nothing
                for (auto l = linhas.begin() + seguinte[size_t(*primeira)];
                     l != linhas.end() && l->regPagamento == m.NumReg; ++l)
                    if (l->codigo >= 0) {
                        cobrado[size_t(l->codigo)] += l->valor;
                        f.registosCobrado[size_t(l->codigo)] += 1;
                    }
            }
        },
        progresso, &f.deixados);
    for (size_t c = 0; c < n; ++c) {
        f.valorDocumentos[c] = Cents::euros(documentos[c]);
        f.valorCobrado[c] = Cents::euros(cobrado[c]);
    }
    return f;
}

// Row 0 holds the titles, the codes follow from row 1 and row 21 is left for the totals. Credit
// code 21 lands in row 1 and 30 in row 10, so rows 11 to 20 stay blank. descricoes must reach the
// last code shown, since at() throws beyond its end.
QList<QStringList> GrelhaInicial(Tipo tipo, const std::vector<QString>& descricoes)
{
    QList<QStringList> g(22, linhaVazia(tipo));
    g[0] = tipo == Tipo::Debitos
               ? QStringList{"Nº", "Descrições a Débito", "Valor Debitado", "Nº Regs", "Valor Cobrado", "Nº Regs",
                             "Valor a Cobrar", "Nº Regs", "%"}
               : QStringList{"Nº", "Descrições a Crédito", "Valor Creditado", "Nº Regs", "Valor Abatido", "Nº Regs",
                             "p/Abater", "Nº Regs"};
    for (int c = primeiro(tipo); c <= ultimo(tipo); ++c) {
        QStringList& linha = g[c - primeiro(tipo) + 1];
        linha[0] = Regional::formatNumber(c, u"00");
        linha[1] = descricoes.at(size_t(c));
        linha[2] = ValorSimples(0);
    }
    return g;
}

QList<QStringList> Grelha(Tipo tipo, const std::vector<QString>& descricoes, const Figuras& f)
{
    QList<QStringList> g = GrelhaInicial(tipo, descricoes);
    qint64 debitado = 0, cobrado = 0;  // cents
    double registos[2] = {};
    const auto euros = [](qint64 centimos) { return Valor(Cents::euros(centimos)); };
    for (int c = primeiro(tipo); c <= ultimo(tipo); ++c) {
        const size_t i = size_t(c);
        QStringList& linha = g[c - primeiro(tipo) + 1];
        // Back to cents, so that the differences and totals below are exact too.
        const qint64 valorDocumentos = Cents::ofSum(f.valorDocumentos[i]),
                     valorCobrado = Cents::ofSum(f.valorCobrado[i]);
        linha[2] = euros(valorDocumentos);
        linha[3] = Registos(f.registosDocumentos[i]);
        linha[4] = euros(valorCobrado);
        linha[5] = Registos(f.registosCobrado[i]);
        linha[6] = euros(valorDocumentos - valorCobrado);
        linha[7] = Registos(f.registosDocumentos[i] - f.registosCobrado[i]);
        if (tipo == Tipo::Debitos) {
            // The share is taken from the counts as shown, not from the amounts: 3 open of 12
            // documents gives 25.
            const double abertos = LerNumeroOuZero(linha[7]), documentos = LerNumeroOuZero(linha[3]);
            if (documentos != 0)  // no documents: no share
                linha[8] = Registos(abertos * 100 / documentos) + QStringLiteral("%");
        }
        // Added up before the blank rows are removed, so the totals row also holds the figures of
        // codes without a description.
        debitado += valorDocumentos;
        registos[0] += f.registosDocumentos[i];
        cobrado += valorCobrado;
        registos[1] += f.registosCobrado[i];
    }
    QStringList& t = g[21];
    t[1] = Totais;
    t[2] = euros(debitado);
    t[3] = Registos(registos[0]);
    t[4] = euros(cobrado);
    t[5] = Registos(registos[1]);
    t[6] = euros(debitado - cobrado);
    t[7] = Registos(registos[0] - registos[1]);
    // Starts after the titles. The totals row survives because its column 1 was filled above; this
    // is also what removes the unused rows 11 to 20 of the credits.
    g.erase(std::remove_if(g.begin() + 1, g.end(), [](const QStringList& l) { return l.value(1).isEmpty(); }),
            g.end());
    return g;
}

Documento Relatorio(Tipo tipo, const QList<QStringList>& grelha, const QString& titulo, const Datas& datas,
                    const CoresListagem& cores)
{
    const bool debitos = tipo == Tipo::Debitos;
    Documento d;
    d.comCabecalho = {1};
    auto& cx = d.caixas;
    cx << Caixa(titulo, 2, 1, 20, 3.8, 5, cores.CorTitulo, Branco, Branco, 14, true, true, false, 1);
    const QString intervalo =
        debitos ? QStringLiteral("Documentos recebidos entre ") + datas.recebimentosDesde + QStringLiteral(" e ") +
                      datas.recebimentosAte + QStringLiteral(" dos debitados entre ") + datas.documentosDesde +
                      QStringLiteral(" e ") + datas.documentosAte
                : QStringLiteral("Documentos descontados entre ") + datas.recebimentosDesde + QStringLiteral(" e ") +
                      datas.recebimentosAte + QStringLiteral(" dos créditos lançados entre ") +
                      datas.documentosDesde + QStringLiteral(" e ") + datas.documentosAte;
    cx << Caixa(intervalo, 1, 1, 19, 4.7, 5, cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 7,
                false, false, false, 1);
    const struct {
        QString titulo;
        double de, ate;
        qint16 tamanho;
        bool negrito;
        float alinhamento;
        bool moeda;
    } colunas[] = {
        {"Nº", 0.5, 1.5, 10, true, 2, false},
        {debitos ? "Descrições a Débito" : "Descrições a Crédito", 1.5, 7, 10, true, 0, false},
        {debitos ? "Valor Debitado" : "Valor Creditado", 7, 9.5, 8, true, 1, true},
        {"NºReg(s)", 9.5, 11, 8, true, 1, false},
        {debitos ? "Valor Cobrado" : "Valor Descontado", 11, 13.5, 8, true, 1, true},
        {"NºReg(s)", 13.5, 15, 8, true, 1, false},
        {debitos ? "Valor a Cobrar" : "Valor a Descontar", 15, 17.5, 8, true, 1, true},
        {"NºReg(s)", 17.5, 19, 8, false, 1, false},
    };
    for (const auto& c : colunas)
        cx << Caixa(c.titulo, 2, c.de, c.ate, 5, 5.5, cores.CorTextoFixo, cores.CorFundoFixo, cores.CorRebordoFixo,
                    c.tamanho, c.negrito, false, true, 1, cores.ImagemFundoFixo);
    // Amount columns are read back as numbers and shown as currency; a text that does not read as
    // a number is printed as it stands.
    const auto celula = [&](const QString& texto, int k, double y, bool moldura) {
        const auto n = LerNumero(texto);
        cx << Caixa(colunas[k].moeda && n ? MoedaMostrada(*n) : texto, colunas[k].alinhamento, colunas[k].de,
                    colunas[k].ate, y, y + 0.5, cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 8,
                    false, false, moldura, 1);
    };
    // The grid must hold at least the titles and the totals row. An unfiltered credit grid of 22
    // rows would give 20 here, of which only the first 10 have codes.
    int linhasCodigo = int(grelha.size()) - 2;  // between the titles and the totals row
    if (!debitos)
        linhasCodigo = std::min(linhasCodigo, 10);
    double y = 5.5;
    for (int r = 1; r <= linhasCodigo; ++r) {
        const QStringList& linha = grelha[r];
        // Both texts must read as zero for the row to be left out; one that does not read as a
        // number keeps it.
        const auto valor = LerNumero(linha.value(2)), registos = LerNumero(linha.value(3));
        if (valor && registos && *valor == 0 && *registos == 0)
            continue;
        // Eight columns are printed, so the percentage of the debit grid stays off the page.
        // Twenty rows end at 5.5 + 20 * 0.5 = 15.5, which puts the totals between 15.7 and 16.2.
        for (int k = 0; k < 8; ++k)
            celula(linha.value(k), k, y, true);
        y += 0.5;
    }
    y += 0.2;
    const QStringList& totais = grelha.last();
    cx << Caixa(totais.value(1), 1, 1.5, 7, y, y + 0.5, cores.CorTextoDados, cores.CorFundoDados,
                cores.CorRebordoDados, 8, false, false, false, 1);
    for (int k = 2; k < 8; ++k)
        celula(totais.value(k), k, y, true);
    return d;
}

}  // namespace Cobranca
