/*
 * Turns one year of ledger movements into a monthly table and chart in stages. Calcular sums cents
 * by month into a Soma, Legendas turns that into caption texts with a running balance, and Tabela
 * and Grafico take their figures from those captions. What is printed or charted therefore follows
 * what the captions say, not the raw sums. Amounts are added as whole cents and pass through the
 * double fields of Soma by way of Cents, so binary rounding does not build up. Month indexes run
 * from 0 to 11.
 */
#include "statistics/model/MovimentosMes.h"
#include "core/records/TabelaSaldos.h"

#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "statistics/model/Formatos.h"

namespace MovimentosMes {

using namespace Estatisticas;

namespace {
constexpr double Branco = 16777215;
}

const std::array<QString, Meses>& NomesMeses()
{
    static const std::array<QString, Meses> nomes = {
        QStringLiteral(" JANEIRO"), QStringLiteral(" FEVEREIRO"), QStringLiteral(" MARÇO"),
        QStringLiteral(" ABRIL"),   QStringLiteral(" MAIO"),      QStringLiteral(" JUNHO"),
        QStringLiteral(" JULHO"),   QStringLiteral(" AGOSTO"),    QStringLiteral(" SETEMBRO"),
        QStringLiteral(" OUTUBRO"), QStringLiteral(" NOVEMBRO"),  QStringLiteral(" DEZEMBRO")};
    return nomes;
}

Soma Calcular(const QString& ano, const Progresso& progresso)
{
    Soma s;
    // Compared as a double with the whole year of each date, so a typed value with a fraction
    // matches no movement and every sum stays zero.
    const double alvo = LerNumeroOuZero(ano);
    const EstadosSocios socios = EstadosSocios::Ler();
    std::array<qint64, Meses> debitos{}, creditos{}, recebimentos{};  // cents
    PercorrerMovimentos(
        [&](const Movimento& m) {
            if (!DeSocioActivo(m, socios))
                return;
            const auto data = DataDe(m.Data);
            if (!data || data->year() != alvo)
                return;
            const size_t mes = size_t(data->month() - 1);
            const double c = m.CodDescricao;
            // Debit codes add this net and the others subtract it: a debit of 10.00 with a credit
            // of 2.00 adds 8.00 to the debits, while a credit of 5.00 alone gives −5.00 and adds
            // 5.00 to the credits.
            const qint64 liquido = m.centimosDebito - m.centimosCredito;
            if (c >= 1 && c <= 20 && m.centimosDebito != 0) {
                debitos[mes] += liquido;
                // Set even when the net is zero, so that Legendas can tell a month whose movements
                // cancel out from one that had none.
                s.comDebitos[mes] = true;
            } else if (c >= 21 && c <= 30 && m.centimosCredito != 0) {
                creditos[mes] -= liquido;
                s.comCreditos[mes] = true;
            } else if (c >= 31 && c <= 40 && m.centimosCredito != 0) {
                recebimentos[mes] -= liquido;
                s.comRecebimentos[mes] = true;
            }
        },
        progresso, &s.deixados);
    for (size_t mes = 0; mes < Meses; ++mes) {
        s.debitos[mes] = Cents::euros(debitos[mes]);
        s.creditos[mes] = Cents::euros(creditos[mes]);
        s.recebimentos[mes] = Cents::euros(recebimentos[mes]);
    }
    return s;
}

Quadro Legendas(const Soma* soma)
{
    Quadro q;
    if (!soma) {
        const QString zero = ValorSimples(0);
        q.vd.fill(zero);
        q.vc.fill(zero);
        q.sd.fill(zero);
        q.ac.fill(zero);
        q.vdt = q.vct = q.sdt = q.act = zero;
        return q;
    }
    // Added in cents.
    std::array<double, Meses> ac{};
    qint64 vdt = 0, vct = 0, sdt = 0, acumulado = 0;
    for (size_t m = 0; m < Meses; ++m) {
        const qint64 d = Cents::ofSum(soma->debitos[m]), c = Cents::ofSum(soma->creditos[m]),
                     r = Cents::ofSum(soma->recebimentos[m]);
        // The balance runs on through the year: 100.00 of debits against 30.00 of credits and
        // 20.00 of receipts leaves 50.00 in January, and 10.00 of debits alone in February raises
        // it to 60.00. After December it equals act below.
        acumulado += d - (c + r);
        ac[m] = Cents::euros(acumulado);
        vdt += d;
        vct += c;
        sdt += r;
    }
    const qint64 act = vdt - (vct + sdt);
    // A column whose total is above 0 is shown with grouping and two decimals.
    const auto coluna = [](std::array<QString, Meses>& legendas, const std::array<double, Meses>& v,
                           const std::array<bool, Meses>& somado, qint64 total) {
        // The column's total, not the month's value, picks the format for all twelve captions.
        // With 5.00 in one month and −5.00 in another the total is 0, so those two go through
        // NumeroSimples and the untouched months get the reset text.
        for (size_t m = 0; m < Meses; ++m)
            legendas[m] = total > 0 ? Valor(v[m]) : somado[m] ? NumeroSimples(v[m]) : ValorSimples(0);
    };
    // The running balance has a figure in every month, with or without movements, so no month of
    // it may fall back to the reset text.
    std::array<bool, Meses> todos;
    todos.fill(true);
    coluna(q.vd, soma->debitos, soma->comDebitos, vdt);
    coluna(q.vc, soma->creditos, soma->comCreditos, vct);
    coluna(q.sd, soma->recebimentos, soma->comRecebimentos, sdt);
    coluna(q.ac, ac, todos, act);
    q.vdt = Valor(Cents::euros(vdt));
    q.vct = Valor(Cents::euros(vct));
    q.sdt = Valor(Cents::euros(sdt));
    q.act = Valor(Cents::euros(act));
    return q;
}

Documento Tabela(const Quadro& q, const QString& titulo, const CoresListagem& cores)
{
    Documento d;
    d.comCabecalho = {1};
    auto& cx = d.caixas;
    cx << Caixa(titulo, 2, 2, 18, 4, 5, cores.CorTitulo, Branco, Branco, 14, true, false, false, 1);
    // Headings and data rows share these bounds, and each column ends where the next begins, so a
    // changed width must be carried into its neighbour.
    const struct {
        const char* titulo;
        double de, ate;
    } colunas[] = {{"Mês", 2, 5.5},           {"Débitos", 5.5, 8},    {"Créditos", 8, 10.5},
                   {"Recebimentos", 10.5, 13}, {"Saldo Mês", 13, 15.5}, {"Soma", 15.5, 18}};
    for (const auto& c : colunas)
        cx << Caixa(QString::fromUtf8(c.titulo), 2, c.de, c.ate, 5, 5.5, cores.CorTextoFixo, cores.CorFundoFixo,
                    cores.CorRebordoFixo, 10, true, false, true, 1, cores.ImagemFundoFixo);
    for (int m = 0; m < Meses; ++m) {
        const size_t i = size_t(m);
        // Cents, of the captions as shown.
        const qint64 vd = Cents::ofSum(LerNumeroOuZero(q.vd[i])), vc = Cents::ofSum(LerNumeroOuZero(q.vc[i])),
                     sd = Cents::ofSum(LerNumeroOuZero(q.sd[i]));
        const auto moeda = [](qint64 centimos) { return MoedaCentimos(centimos); };
        // No caption holds the month's own balance, so it is worked out here from the three
        // amounts, while the last column takes the running balance as shown. The order must match
        // colunas, which is walked by the same index.
        const QString textos[] = {NomesMeses()[i],
                                  moeda(vd),
                                  moeda(vc),
                                  moeda(sd),
                                  moeda(vd - (vc + sd)),
                                  moeda(Cents::ofSum(LerNumeroOuZero(q.ac[i])))};
        for (int k = 0; k < 6; ++k)
            cx << Caixa(textos[k], k == 0 ? 0 : 1, colunas[k].de, colunas[k].ate, 5.5 + 0.5 * m, 6 + 0.5 * m,
                        cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 8, false, false, true, 1);
    }
    return d;
}

Graficos::Parametros Grafico(const Quadro& q)
{
    std::vector<Graficos::ColunaMovimentos> colunas;
    for (size_t m = 0; m < Meses; ++m)
        colunas.push_back({NomesMeses()[m], q.vd[m], q.vc[m], q.sd[m], q.ac[m]});
    return Graficos::Movimentos(-0.5, colunas);
}

}  // namespace MovimentosMes
