/*
 * Reads the record files for the statistics and hands each record's useful fields to a visitor.
 * The scans share one pattern: field offsets come from the record type, numero decodes the
 * little-endian bytes, and exigirLido turns an unfinished scan into a Failure. The ledger and
 * settlement passes also convert amounts to cents, and set aside by record number what cannot be
 * counted, which Deixados::Aviso later puts into words. RegistoDe, IndiceCodigo and DataDe turn
 * raw stored values into usable ones or into none, and DeSocioActivo combines them with the states
 * loaded by EstadosSocios::Ler.
 */
#include "statistics/model/Leituras.h"

#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/ErrosNomes.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "statistics/model/AnulacaoSocio.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Estatisticas {

namespace {

// Where a field of record type R lies in its record, from the type's own field list.
template <class R, class T> int lugar(T R::*membro) { return Projection<R>(membro).first(); }

template <class T> T numero(QByteArrayView registo, int lugar) { return qFromLittleEndian<T>(registo.data() + lugar); }

// A file that is there but could not be read to its end stops the
// statistic: figures summed from part of it, or from none, would be shown as
// if they were the whole. Only a missing file reads as empty.
void exigirLido(const RecordFile& f, bool lido)
{
    const auto falha = [&](int numero) {
        return Failure{numero,
                       QStringLiteral("Não foi possível ler o ficheiro \"%1\": %2\nNenhum valor foi "
                                      "calculado.")
                           .arg(QFileInfo(f.path()).fileName(), ErrosNomes::NomeErro(qint16(numero)).simplified())};
    };
    // The file's own error is asked for first, so the message names the real cause. The general
    // DeviceIO error serves only when check() finds nothing and the scan still did not finish.
    try {
        f.check();
    } catch (const VbError& e) {
        throw falha(e.number);
    }
    if (!lido)
        throw falha(VbErrors::DeviceIO);
}

// Gives -1 as soon as one character is not a digit, so signs and spaces are refused as well.
// Callers pass 2 or 4 characters, which cannot overflow an int.
int digitos(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

}  // namespace

// The range is tested before the conversion, so NaN and huge values never reach the cast. A half
// goes to the even number: 1.5 and 2.5 both give 2, while 0.5 gives 0 and therefore none.
std::optional<qint64> RegistoDe(double codInt)
{
    if (!std::isfinite(codInt) || codInt <= 0 || codInt > 2147483647.0)
        return std::nullopt;
    const qint64 n = codInt == std::floor(codInt) ? qint64(codInt) : qint64(Regional::roundHalfEven(codInt));
    return n >= 1 ? std::optional<qint64>(n) : std::nullopt;
}

// The bounds are half a unit wide because rounding comes after them, and the result is tested
// again. With maximo 40, 40.5 rounds to 40 and is accepted; with maximo 41, 41.5 rounds to 42 and
// is refused.
std::optional<int> IndiceCodigo(double codigo, int maximo)
{
    if (!std::isfinite(codigo) || codigo < -0.5 || codigo > maximo + 0.5)
        return std::nullopt;
    const int i = codigo == std::floor(codigo) ? int(codigo) : int(Regional::roundHalfEven(codigo));
    return i >= 0 && i <= maximo ? std::optional<int>(i) : std::nullopt;
}

std::optional<QDate> DataDe(QByteArrayView g)
{
    // Movements posted together share their date: the last one read is kept.
    thread_local char ultima[10] = {};
    // An empty answer is remembered too, so a repeated bad text is not parsed again. The starting
    // state, ten zero bytes with no date, already answers for a zeroed field. Being per thread, it
    // needs no lock.
    thread_local std::optional<QDate> lida;
    if (g.size() == 10 && std::memcmp(g.data(), ultima, 10) == 0)
        return lida;
    std::optional<QDate> data;
    // The form the program writes, read at once; any other through the regional reading.
    const int d = g.size() == 10 && g[2] == '-' && g[5] == '-' ? digitos(g.data(), 2) : -1;
    // A failed part makes the following ones -1, so one test of the year covers all three. Years
    // below 100 go to the regional reading, while "31-02-2020" has the right form but is no date,
    // and gives none at once.
    const int m = d >= 0 ? digitos(g.data() + 3, 2) : -1, a = m >= 0 ? digitos(g.data() + 6, 4) : -1;
    if (a >= 100) {
        const QDate dma(a, m, d);
        if (dma.isValid())
            data = dma;
    } else {
        data = Regional::parseDate(RecordReader::decodeText(g));
    }
    if (g.size() == 10) {
        std::memcpy(ultima, g.data(), 10);
        lida = data;
    }
    return data;
}

double DiaDe(QByteArrayView g)
{
    const auto d = DataDe(g);
    return d ? Regional::dayNumber(*d) : 0.0;
}

// The Estado test is needed because PercorrerMovimentos also visits annulled movements. A CodInt
// past the end of the member file has state 0 and so counts as active.
bool DeSocioActivo(const Movimento& m, const EstadosSocios& socios)
{
    const auto registo = RegistoDe(m.CodInt);
    return registo && m.Estado == MovimentoConta::EstadoValido && socios.Estado(*registo) == 0;
}

EstadosSocios EstadosSocios::Ler()
{
    EstadosSocios e;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const int estado = lugar(&FichaSocio::Estado);
    e.m_estados.reserve(size_t(std::max<qint64>(0, socios.recordCount())));
    // The states are appended in record order, so record n lands at index n - 1, which is where
    // Estado looks for it.
    exigirLido(socios, socios.scan([&](qint64, QByteArrayView r) {
        e.m_estados.push_back(numero<qint16>(r, estado));
        return true;
    }));
    return e;
}

QString Deixados::Aviso() const
{
    const auto nomeados = [](const QList<qint64>& l) {
        QStringList t;
        for (const qint64 n : l)
            t << QString::number(n);
        return Saldos::Nomeados(t);
    };
    QStringList t;
    if (const QString m = movimentos.Aviso(QStringLiteral("destes valores")); !m.isEmpty())
        t << m;
    if (!linhas.isEmpty())
        t << QStringLiteral("Ficaram fora destes valores as linhas de liquidação nº %1 do ficheiro \"%2\": o seu "
                            "valor está danificado.")
                 .arg(nomeados(linhas), LinhaLiquidacao::fileName);
    if (!linhasPerdidas.isEmpty())
        t << QStringLiteral("Ficaram fora destes valores as linhas de liquidação nº %1 do ficheiro \"%2\": "
                            "perderam-se (estão a zeros ou cortadas).")
                 .arg(nomeados(linhasPerdidas), LinhaLiquidacao::fileName);
    return t.join(u' ');
}

// Free records are passed over in silence, valid and annulled ones are visited, and the others are
// offered to aoDeixar. m.Data is a view into the scanned record, not a copy, so a visitor that
// needs the date later must take its own.
bool PercorrerMovimentos(const std::function<void(const Movimento&)>& visitar, const Progresso& progresso,
                         Deixados* deixados, const std::function<bool(qint64 numero, const Movimento&)>& aoDeixar)
{
    using M = MovimentoConta;
    using J = Saldos::Julgado;
    static const int numReg = lugar(&M::NumReg), codInt = lugar(&M::CodInt), codigo = lugar(&M::CodDescricao),
                     debito = lugar(&M::Debito), credito = lugar(&M::Credito), linha = lugar(&M::PrimLinhaLiq),
                     estado = lugar(&M::Estado), data = lugar(&M::Data);
    const RecordFile razao(M::fileName, M::length);
    const qint64 total = razao.recordCount();
    ValoresLidos valores;
    Deixados local;
    // Without a caller's list the judgement still needs one to write to, so a local one stands in
    // and is dropped at the end.
    DeixadosDoDiario& deixadosDiario = deixados ? deixados->movimentos : local.movimentos;
    JuizoDiario juizo(deixadosDiario);
    bool parado = false;
    const bool lido = razao.scan([&](qint64 n, QByteArrayView r) {
        Movimento m;
        m.juizo = juizo(n, r);
        const J j = m.juizo;
        if (j == J::Livre)
            return true;
        m.NumReg = numero<double>(r, numReg);
        m.CodInt = numero<double>(r, codInt);
        m.CodDescricao = numero<float>(r, codigo);
        m.Debito = numero<double>(r, debito);
        m.Credito = numero<double>(r, credito);
        m.PrimLinhaLiq = numero<double>(r, linha);
        m.Estado = numero<float>(r, estado);
        m.Data = r.sliced(data, 10);
        if (j == J::Valor)
            valores.centimos(m.Debito, m.Credito, m.centimosDebito, m.centimosCredito);  // counted and logged
        // Only these three judgements are entered here. juizo works on the same list, so entering
        // another kind here could name a record twice.
        if (j == J::Valor || j == J::Estado || j == J::Data)
            deixadosDiario.deixar(n, j);
        if (j == J::Valido || j == J::Anulado) {
            valores.centimos(m.Debito, m.Credito, m.centimosDebito, m.centimosCredito);
            visitar(m);
        } else if (aoDeixar && !aoDeixar(n, m)) {
            parado = true;
            return false;
        }
        // For 10000 records the reports come at 4096, 8192 and 10000, unless that record is free.
        if (progresso && (n % PassoProgresso == 0 || n == total))
            progresso(n, total);
        return true;
    });
    // A stop asked for by aoDeixar also ends the scan early, and must not be reported as a read
    // error.
    exigirLido(razao, lido || parado);
    if (parado)
        return false;
    juizo.fim(razao);
    valores.registar(M::fileName);
    return true;
}

void PercorrerLinhas(const std::function<void(qint64 numero, const Linha&)>& visitar, Deixados* deixados)
{
    using LL = LinhaLiquidacao;
    static const int codigo = lugar(&LL::CodDescricao), pago = lugar(&LL::Pago), debito = lugar(&LL::Debito),
                     credito = lugar(&LL::Credito), pagamento = lugar(&LL::RegPagamento), data = lugar(&LL::Data);
    const RecordFile linhas(LL::fileName, LL::length);
    ValoresLidos valores;
    const bool lido = linhas.scan([&](qint64 n, QByteArrayView r) {
        Linha l;
        l.CodDescricao = numero<float>(r, codigo);
        l.Pago = numero<float>(r, pago);
        l.Debito = numero<double>(r, debito);
        l.Credito = numero<double>(r, credito);
        l.RegPagamento = numero<double>(r, pagamento);
        l.Data = r.sliced(data, 10);
        // A line is never written as zeros: a record of them was lost.
        if (std::all_of(r.begin(), r.end(), [](char c) { return c == 0; })) {
            // The test for zeros comes before the amounts are converted, since two zero amounts
            // could otherwise pass for a real line.
            if (deixados)
                deixados->linhasPerdidas << n;
        } else if (valores.centimos(l.Debito, l.Credito, l.centimosDebito, l.centimosCredito)) {
            visitar(n, l);
        } else if (deixados) {
            deixados->linhas << n;
        }
        return true;
    });
    exigirLido(linhas, lido);
    // The cut last record is asked for separately and added after the scan, so it comes last in
    // the list.
    if (const qint64 cortada = linhas.registoCortado(); cortada > 0 && deixados)
        deixados->linhasPerdidas << cortada;
    valores.registar(LL::fileName);
}

void PercorrerSocios(const std::function<void(const Socio&)>& visitar)
{
    static const int codInt = lugar(&FichaSocio::CodInt), estado = lugar(&FichaSocio::Estado),
                     admissao = lugar(&FichaSocio::DataAdmissao);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    exigirLido(socios, socios.scan([&](qint64, QByteArrayView r) {
        // No state is filtered out here; choosing which members count is left to the visitor.
        visitar(Socio{numero<double>(r, codInt), numero<qint16>(r, estado), r.sliced(admissao, 10)});
        return true;
    }));
}

void PercorrerAnulacoes(const std::function<void(QByteArrayView data)>& visitar)
{
    static const int data = lugar(&AnulacaoSocio::DataAnulacao);
    const RecordFile anulacoes(AnulacaoSocio::fileName, AnulacaoSocio::length);
    exigirLido(anulacoes, anulacoes.scan([&](qint64, QByteArrayView r) {
        visitar(r.sliced(data, 10));
        return true;
    }));
}

std::vector<QString> LerDescricoes()
{
    // One place more than the highest code, so that a code is its own index.
    std::vector<QString> d(CodigosDescricao::Maximo + 1);
    const RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    for (int c = 1; c <= CodigosDescricao::Maximo; ++c)
        d[size_t(c)] = f.read<DescricaoMovimento>(c).Descricao;
    return d;
}

}  // namespace Estatisticas
