/*
 * Sums the members' ledger into ten yearly slots and presents the result as captions, a printed
 * table and a chart. Calcular makes the single pass over the ledger and keeps whole cents;
 * Legendas turns those sums into a Quadro of texts with totals and percentages. Tabela and Grafico
 * work from the Quadro alone, so print and chart agree with the captions on show. Slot 0 gathers
 * the oldest year and everything before it, and Rotulos labels the slots in the same order.
 */
#include "statistics/model/MovimentosAnos.h"
#include "core/records/TabelaSaldos.h"

#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "statistics/model/Formatos.h"

#include <cmath>

namespace MovimentosAnos {

using namespace Estatisticas;

namespace {

constexpr double Branco = 16777215;

// The year of a movement's date; none when the text is no date.
std::optional<int> anoDe(QByteArrayView data)
{
    const auto d = DataDe(data);
    return d ? std::optional<int>(d->year()) : std::nullopt;
}

}  // namespace

// For 2024 the labels run "<=2015", "2016" and so on up to "2024", matching the slots filled by
// Calcular.
std::array<QString, Anos> Rotulos(int ano)
{
    std::array<QString, Anos> r;
    r[0] = QStringLiteral("<=") + QString::number(ano - 9);
    for (int k = 1; k < Anos; ++k)
        r[size_t(k)] = QString::number(ano - 9 + k);
    return r;
}

Soma Calcular(const AoErro& aoErro, const Progresso& progresso)
{
    Soma s;
    s.ano = Clock::today().year();
    const EstadosSocios socios = EstadosSocios::Ler();
    // A date that is no date, on a movement that would count, is asked about:
    // "Abortar" stops with no figure; otherwise it stays out, named.
    const auto aoDeixar = [&](qint64 n, const Movimento& m) {
        // Only a bad date on a movement of an active member raises the question; anything else
        // left out lets the pass go on. RegistoDe is tested before it is dereferenced, so the
        // order of these conditions matters.
        if (!aoErro || m.juizo != Saldos::Julgado::Data || !RegistoDe(m.CodInt) ||
            socios.Estado(*RegistoDe(m.CodInt)) != 0)
            return true;
        Escolha e = Escolha::Repetir;
        // Repetir tests the same stored text again and asks once more while it is still no date.
        // Any other answer ends the loop, and only Abortar stops the pass.
        while (e == Escolha::Repetir && !anoDe(m.Data))
            e = aoErro(VbErrors::TypeMismatch, n, RecordReader::decodeText(m.Data));
        s.interrompida = e == Escolha::Abortar;
        return !s.interrompida;
    };
    const bool completo = PercorrerMovimentos(
        [&](const Movimento& m) {
            if (!DeSocioActivo(m, socios))
                return;
            const std::optional<int> ano = anoDe(m.Data);
            if (!ano)
                return;  // judged a date by the ledger's judgement: never met
            if (*ano > s.ano)
                return;  // after this year: no slot
            // With 2024 as the current year, 2016 goes to slot 1 and 2024 to slot 9, while 2015
            // and 1990 both fall in slot 0.
            const size_t slot = size_t(std::max(0, *ano - (s.ano - 9)));
            const double c = m.CodDescricao;
            // Debit less credit, in cents. Credits and receipts are subtracted so that they come
            // out positive: a receipt credited with 50,00 has a net of -5000 and adds 5000 to its
            // slot. Codes outside 1 to 40 enter no sum.
            const qint64 liquido = m.centimosDebito - m.centimosCredito;
            if (c >= 1 && c <= 20)
                s.debitos[slot] += liquido;
            else if (c >= 21 && c <= 30)
                s.creditos[slot] -= liquido;
            else if (c >= 31 && c <= 40)
                s.recebimentos[slot] -= liquido;
        },
        progresso, &s.deixados, aoDeixar);
    // Sums gathered before the stop cover only part of the ledger, so just the year is kept.
    if (!completo)
        s = Soma{s.ano, {}, {}, {}, true, {}};  // stopped: no figure stands
    return s;
}

// A null soma gives the empty window: this year's labels, zero amounts and shares of "0".
Quadro Legendas(const Soma* soma)
{
    Quadro q;
    const auto rotulos = Rotulos(soma ? soma->ano : Clock::today().year());
    qint64 vdt = 0, vct = 0, sdt = 0;
    for (size_t k = 0; k < Anos; ++k) {
        Linha& l = q.linhas[k];
        l.ano = rotulos[k];
        const qint64 d = soma ? soma->debitos[k] : 0, c = soma ? soma->creditos[k] : 0,
                     r = soma ? soma->recebimentos[k] : 0;
        l.vd = ValorSimples(d / 100.0);
        l.vc = ValorSimples(c / 100.0);
        l.sd = ValorSimples(r / 100.0);
        l.ac = ValorSimples((d - (c + r)) / 100.0);
        l.pd = l.pc = l.ps = l.ap = QStringLiteral("0");
        vdt += d;
        vct += c;
        sdt += r;
    }
    q.vdt = ValorSimples(vdt / 100.0);
    q.vct = ValorSimples(vct / 100.0);
    q.sdt = ValorSimples(sdt / 100.0);
    q.act = ValorSimples((vdt - (vct + sdt)) / 100.0);
    // The shares are percentages of total debits less total credits. With debits 1000, credits 200
    // and receipts 600 in a single year, the base is 800 and the shares are 125, 25, 75 and, for
    // the balance of 200, 25.
    const double base = (vdt - vct) / 100.0;
    if (soma && base != 0)  // a zero base leaves the shares at "0"
        for (Linha& l : q.linhas) {
            l.pd = ValorSimples(LerNumeroOuZero(l.vd) * 100 / base);
            l.pc = ValorSimples(LerNumeroOuZero(l.vc) * 100 / base);
            l.ps = ValorSimples(LerNumeroOuZero(l.sd) * 100 / base);
            l.ap = ValorSimples(LerNumeroOuZero(l.ac) * 100 / base);
        }
    return q;
}

Documento Tabela(const Quadro& q, const CoresListagem& cores)
{
    Documento d;
    d.comCabecalho = {1};
    auto& cx = d.caixas;
    cx << Caixa(QStringLiteral("Tabela de Movimentos dos Últimos 10 Anos nas C/c dos Sócios"), 2, 2, 18, 4, 5,
                cores.CorTitulo, Branco, Branco, 14, true, false, false, 1);
    // The order of these ten columns is shared with textos and alinhamentos below; a column added
    // or moved here must be changed in both.
    const struct {
        const char* titulo;
        double de, ate;
    } colunas[] = {{"ANO", 2, 4},           {"Débitos", 4, 6},    {"%", 6, 7},     {"Créditos", 7, 9},
                   {"%", 9, 10},            {"Recebimentos", 10, 12}, {"%", 12, 13}, {"Saldo Ano", 13, 15},
                   {"Soma", 15, 17},        {"%", 17, 18}};
    for (const auto& c : colunas)
        cx << Caixa(QString::fromUtf8(c.titulo), 2, c.de, c.ate, 5, 5.5, cores.CorTextoFixo, cores.CorFundoFixo,
                    cores.CorRebordoFixo, 10, true, false, true, 1, cores.ImagemFundoFixo);
    qint64 soma = 0;  // cents, of the captions as shown
    for (int k = 0; k < Anos; ++k) {
        const Linha& l = q.linhas[size_t(k)];
        const qint64 vd = Cents::ofSum(LerNumeroOuZero(l.vd)), vc = Cents::ofSum(LerNumeroOuZero(l.vc)),
                     sd = Cents::ofSum(LerNumeroOuZero(l.sd));
        const qint64 saldo = vd - (vc + sd);
        // The running balance grows row by row: balances of 200 and then -50 show 200 and 150
        // under "Soma".
        soma += saldo;
        const auto moeda = [](qint64 centimos) { return MoedaCentimos(centimos); };
        const QString textos[] = {l.ano, moeda(vd), l.pd, moeda(vc), l.pc, moeda(sd), l.ps, moeda(saldo), moeda(soma),
                                  l.ap};
        // Amounts take alignment 1, the year and the percentages 2.
        const float alinhamentos[] = {2, 1, 2, 1, 2, 1, 2, 1, 1, 2};
        for (int i = 0; i < 10; ++i)
            cx << Caixa(textos[i], alinhamentos[i], colunas[i].de, colunas[i].ate, 5.5 + 0.5 * k, 6 + 0.5 * k,
                        cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 8, false, false, true, 1);
    }
    return d;
}

Graficos::Parametros Grafico(const Quadro& q)
{
    std::vector<Graficos::ColunaMovimentos> colunas;
    for (const Linha& l : q.linhas)
        colunas.push_back({l.ano, l.vd, l.vc, l.sd, l.ac});
    return Graficos::Movimentos(1.5, colunas);
}

}  // namespace MovimentosAnos
