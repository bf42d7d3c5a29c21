/*
 * Counts members admitted and cancelled per year, with a running total, and presents the result as
 * a grid, a paged table and chart parameters. Contar makes the yearly rows and Grelha turns them
 * into texts; Tabela and Grafico work from those texts alone and rely on the column order year,
 * new, cancelled, total.
 */
#include "statistics/model/EvolucaoSocios.h"

#include "core/records/FichaSocio.h"
#include "platform/regional/Regional.h"
#include "statistics/model/AnulacaoSocio.h"
#include "statistics/model/Formatos.h"
#include "statistics/model/Leituras.h"

#include <cmath>

namespace EvolucaoSocios {

using namespace Estatisticas;

namespace {

constexpr double Branco = 16777215;
constexpr int Anos = UltimoAno - PrimeiroAno + 1;

std::optional<int> anoDe(QByteArrayView data)
{
    const auto d = DataDe(data);
    return d ? std::optional<int>(d->year()) : std::nullopt;
}

bool noIntervalo(int ano) { return ano >= PrimeiroAno && ano <= UltimoAno; }

}  // namespace

std::vector<Linha> Contar()
{
    std::vector<double> novos(Anos), anulados(Anos);
    std::vector<int> anosAnulacao;  // 0: no date
    // Read before the members, who look their year up by position. A record without a date still
    // adds a 0, otherwise the later ones would shift: CodInt 5 is found at index 4.
    PercorrerAnulacoes([&](QByteArrayView data) { anosAnulacao.push_back(anoDe(data).value_or(0)); });
    PercorrerSocios([&](const Socio& s) {
        const auto admissao = anoDe(s.DataAdmissao);
        // Without a usable admission year the member is left out altogether, from the
        // cancellations too.
        if (!admissao || *admissao <= 0)
            return;
        if (noIntervalo(*admissao))
            novos[size_t(*admissao - PrimeiroAno)] += 1;
        if (s.Estado >= 1) {
            const auto registo = RegistoDe(s.CodInt);
            const int anulacao =
                registo && *registo <= qint64(anosAnulacao.size()) ? anosAnulacao[size_t(*registo - 1)] : 0;
            // A cancellation without a date counts in the admission year, so the member adds one
            // and takes one away in the same row.
            const int ano = anulacao ? anulacao : *admissao;
            if (noIntervalo(ano))
                anulados[size_t(ano - PrimeiroAno)] += 1;
        }
    });
    std::vector<Linha> linhas;
    double total = 0;
    // Years without movement get no row, and the total carries over them unchanged. With 10 new
    // and 2 cancelled the total is 8; a later year with 3 and 5 brings it to 6.
    for (int i = 0; i < Anos; ++i)
        if (novos[size_t(i)] > 0 || anulados[size_t(i)] > 0) {
            total += novos[size_t(i)] - anulados[size_t(i)];
            linhas.push_back({PrimeiroAno + i, novos[size_t(i)], anulados[size_t(i)], total});
        }
    return linhas;
}

QList<QStringList> Grelha(const std::vector<Linha>& linhas)
{
    QList<QStringList> g{{"  Ano  ", "Novos", "Anulados", "Total"}};
    for (const Linha& l : linhas)
        g << QStringList{QString::number(l.ano), NumeroSimples(l.novos), NumeroSimples(l.anulados),
                         NumeroSimples(l.total)};
    return g;
}

Documento Tabela(const QList<QStringList>& grelha, const CoresListagem& cores)
{
    Documento d;
    const int linhas = int(grelha.size()) - 1;
    // Rounded up, and one page even without rows. The loop below breaks after 21 / 0.5 = 42 rows,
    // so LinhasPagina must agree with that or the footers announce a wrong number of pages.
    const int paginas = std::max(1, (linhas + LinhasPagina - 1) / LinhasPagina);
    auto& cx = d.caixas;
    const double colunas[5] = {4, 7, 10, 13, 16};
    // Opens a page: asks for its header and draws the title and column titles, which end at 5.5,
    // where the rows begin.
    const auto comecar = [&](qint16 p) {
        d.comCabecalho << p;
        cx << Caixa(QStringLiteral("Evolução do Nº de Sócios"), 2, 2, 18, 4, 5, cores.CorTitulo, Branco, Branco, 14,
                    true, true, true, p);
        const char* titulos[4] = {"ANO", "Novos", "Anulados", "Existentes"};
        for (int k = 0; k < 4; ++k)
            cx << Caixa(QString::fromUtf8(titulos[k]), 2, colunas[k], colunas[k + 1], 5, 5.5, cores.CorTextoFixo,
                        cores.CorFundoFixo, cores.CorRebordoFixo, 10, true, true, true, p, cores.ImagemFundoFixo);
    };
    const auto rodape = [&](qint16 p, double L) {
        cx << Caixa(QStringLiteral("Página Nº") + QString::number(p) + QStringLiteral(" de ") +
                        QString::number(paginas),
                    1, 3, 16, 5.5 + L, 6 + L, cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 8,
                    false, true, false, p);
    };
    qint16 p = 1;
    double L = 0;
    comecar(p);
    for (int r = 1; r <= linhas; ++r) {
        for (int k = 0; k < 4; ++k)
            cx << Caixa(grelha[r].value(k), 2, colunas[k], colunas[k + 1], 5.5 + L, 6 + L, cores.CorTextoDados,
                        cores.CorFundoDados, cores.CorRebordoDados, 8, false, false, true, p);
        L += 0.5;
        // A new page starts only when rows remain, so exactly 42 rows do not leave an empty second
        // page.
        if (L >= 21 && r < linhas) {
            // Leaves half a unit free above the footer, which on a full page then runs from 27 to
            // 27.5. The footer has to be placed before L goes back to 0.
            L += 0.5;
            rodape(p, L);
            L = 0;
            comecar(++p);
        }
    }
    L += 0.5;
    rodape(p, L);
    return d;
}

Graficos::Parametros Grafico(const QList<QStringList>& grelha)
{
    Graficos::Parametros p;
    p.estilo = Graficos::Estilo::Socios;
    p.titulo = QStringLiteral("Gráfico da Evolução do Número de Sócios");
    p.T = 3;
    p.B = 3;
    p.H = 5;
    p.X = 0;
    // Row 0 holds the titles. The values go in twice: as texts grouped by year, and as numbers in
    // one flat list, three per year, for the scale.
    for (qsizetype r = 1; r < grelha.size(); ++r) {
        p.rotulos << grelha[r].value(0);
        p.valores.push_back({grelha[r].value(1), grelha[r].value(2), grelha[r].value(3)});
        for (int k = 1; k <= 3; ++k)
            p.valoresEscala.push_back(LerNumeroOuZero(grelha[r].value(k)));
    }
    p.titulosLinhas = {QStringLiteral("Novos"), QStringLiteral("Anulados"), QStringLiteral("Nº Total")};
    return p;
}

}  // namespace EvolucaoSocios
