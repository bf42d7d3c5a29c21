/*
 * Turns the member, account and ledger files into rows of text for the payment receiving window,
 * and a chosen row back into what the posting takes. Listing the members joins two files: the
 * account records are first read into a table indexed by CodInt, which the member scan then looks
 * up. Listing the documents sorts a member's pending movements by date and puts the description of
 * each code beside them. Amounts are added and subtracted in whole cents and formatted last. No
 * records are kept between calls, so each listing reads its files anew.
 */
#include "accounts/model/Recebimentos.h"

#include "accounts/model/ContasCorrentes.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/records/Contadores.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Recebimentos {

namespace {

QString numero(double v) { return QString::number(v, 'f', 0); }

// The descriptions of codes 1 to 40, read once per listing.
std::array<QString, CodigosDescricao::Maximo + 1> descricoes()
{
    // One slot more than Maximo, so that a code is its own index; slot 0 stays empty.
    std::array<QString, CodigosDescricao::Maximo + 1> out;
    const RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    f.scanFields<&DescricaoMovimento::Descricao>([&](qint64 n, const DescricaoMovimento& d) {
        // The array has no slot past Maximo and its index is not checked, so this test has to come
        // before the store.
        if (n > CodigosDescricao::Maximo)
            return false;
        out[size_t(n)] = d.Descricao;
        return true;
    });
    return out;
}

}  // namespace

QString TextoValor(double valor) { return Regional::formatNumber(valor, u"0.00"); }

QList<QStringList> SociosComSaldo(QString* aviso)
{
    // The balances of the account totals, a damaged movement of a member
    // making his unknown, as his statement has it.
    const Saldos saldos = Saldos::DasContas();
    // Where each member's movements lie, by CodInt (0 and 0 where his record marks none).
    std::vector<RegistosDoSocio> registos(1);
    const RecordFile ficheiroContas(ContaCorrente::fileName, ContaCorrente::length);
    registos.reserve(size_t(ficheiroContas.recordCount()) + 1);
    ficheiroContas.scanFields<&ContaCorrente::PrimReg, &ContaCorrente::UltReg>([&](qint64, const ContaCorrente& c) {
        // The table began with one unused entry, so account record 1 lands at index 1. A record
        // that marks no movements still adds an entry: skipping it would give every later member
        // his neighbour's range.
        registos.push_back(c.movimentos().value_or(RegistosDoSocio()));
        return true;
    });
    ficheiroContas.check();

    QList<QStringList> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    using Campos = Fields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                          &FichaSocio::Localidade, &FichaSocio::NIF, &FichaSocio::Estado>;
    // Refilled for each record. A field missing from Campos would keep its default, so a new
    // column needs its field listed there too.
    FichaSocio s;
    QList<qint64> deFora;
    socios.scan([&](qint64 r, QByteArrayView bytes) {
        Campos::apply(Campos::places(), bytes.data(), 0, s);
        // A member past the end of the account totals is asked about like
        // any other: the file may have lost his totals.
        if (s.Estado != FichaSocio::EstadoActivo || !(s.CodInt >= 1))
            return true;
        // A member record whose texts hold zeros is left out, named.
        if (FichasSocios::FichaDanificada(bytes)) {
            // Reached after the tests of state and CodInt, so a damaged record of an inactive
            // member is not named.
            deFora << r;
            return true;
        }
        bool ok = false;
        const double n = s.NumSocio.trimmed().toDouble(&ok);
        if (!ok || !(n > 0))
            return true;
        // A balance that cannot be known is shown so, never as a figure.
        const Saldo saldo = saldos.de(s.CodInt);
        // Only an exact zero drops the row: a member in credit, whose balance is negative, stays
        // in the list.
        if (saldo.centimos() == 0)
            return true;
        // Compared as doubles before the cast, since a double too large for size_t has no defined
        // conversion. With 3 account records the table has 4 entries: CodInt 3 is looked up,
        // CodInt 4 gets an empty range.
        const RegistosDoSocio faixa =
            s.CodInt < double(registos.size()) ? registos[size_t(s.CodInt)] : RegistosDoSocio();
        // The order is that of ColunaSocio, SocioNumero to SocioUltReg; both have to change
        // together.
        linhas.append({s.NumSocio, s.Nome, s.Morada, s.Localidade, numero(s.CodInt), s.NIF, saldo.mostrado(u"0.00"),
                       numero(double(faixa.primeiro)), numero(double(faixa.ultimo))});
        return true;
    });
    if (aviso)
        *aviso = FichasSocios::AvisoRegistosDanificados(socios, deFora, QStringLiteral("da lista de sócios com saldo"));
    return linhas;
}

QList<QStringList> DocumentosEmAberto(double codInt, QString* semSaldo)
{
    if (semSaldo)
        *semSaldo = Saldos::DasContas({codInt}).de(codInt).motivo();
    std::vector<MovimentoConta> docs = ContasCorrentes::MovimentosDoSocio(codInt, ContasCorrentes::Filtro::Pendentes);
    // Holds pointers into docs, which therefore must not grow or be reassigned until the rows are
    // built.
    std::vector<std::pair<double, const MovimentoConta*>> porData;
    porData.reserve(docs.size());
    for (const MovimentoConta& m : docs)
        porData.push_back({ValorDatas::ValorData(m.Data), &m});
    // Stable, so that movements of the same date keep the order in which they were read.
    std::stable_sort(porData.begin(), porData.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const auto textos = descricoes();
    QList<QStringList> linhas;
    ValoresLidos valores;
    for (const auto& [dia, m] : porData) {
        const int codigo = int(m->CodDescricao);
        const bool conhecido = codigo >= 1 && codigo <= CodigosDescricao::Maximo;
        const QString descricao = conhecido ? textos[size_t(codigo)] : QString();
        qint64 debito = 0, credito = 0;
        // A debit of 12,50 without credit gives 1250 - 0 cents, shown as "12,50"; a credit alone
        // comes out negative. Values that cannot be read put the damaged mark in place of a
        // figure.
        const QString valor = valores.centimos(m->Debito, m->Credito, debito, credito)
                                  ? TextoValor(Cents::euros(debito - credito))
                                  : ValorDanificado;
        // Twelve texts in the order of ColunaDocumento. The record number stands twice, as
        // DocNumReg and DocNumReg2, and DocDia carries the day number the rows were sorted by.
        linhas.append({numero(m->NumReg), numero(m->CodInt), m->Data, descricao, m->NumDoc.trimmed(), valor, QString(),
                       QString::number(m->CodDescricao), numero(m->NumReg), numero(dia), QString(),
                       QStringLiteral("0")});
    }
    valores.registar(MovimentoConta::fileName);
    return linhas;
}

PedidoPagamento::Documento DocumentoDaLinha(const QStringList& linha)
{
    PedidoPagamento::Documento d;
    // DocValor is the highest column read below, so a row of six texts is enough; a shorter one
    // gives an empty document.
    if (linha.size() <= DocValor)
        return d;
    d.NumReg = linha[DocNumReg].toDouble();
    d.Data = linha[DocData];
    d.Descricao = linha[DocDescricao];
    d.NumDoc = linha[DocNumDoc];
    d.Valor = Regional::parseNumber(linha[DocValor]).value_or(0);
    return d;
}

QString DocumentoDanificado(const QString& numReg)
{
    return QStringLiteral("O valor deste documento (registo nº %1 do diário) está danificado: não pode ser pago.\n"
                          "Corrija-o no Extracto de Conta (\"Alterar Registo\") ou anule-o.")
        .arg(numReg);
}

QStringList ModosPagamento()
{
    QStringList modos;
    const auto textos = descricoes();
    // Each entry is two digits, a dash and the name. CodigoModo and NomeModo cut it at those fixed
    // positions, so the three have to agree.
    for (int codigo = 31; codigo <= CodigosDescricao::Maximo; ++codigo) {
        const QString d = textos[size_t(codigo)].trimmed();
        if (!d.isEmpty())
            modos << QStringLiteral("%1-%2").arg(codigo, 2, 10, QChar(u'0')).arg(d);
    }
    return modos;
}

int CodigoModo(const QString& entrada)
{
    bool ok = false;
    // "31-Numerário" gives 31; "3-Outro" gives 0, as "3-" is no number.
    const int codigo = entrada.left(2).toInt(&ok);
    return ok ? codigo : 0;
}

QString NomeModo(const QString& entrada) { return entrada.mid(3).trimmed(); }

std::optional<QString> NumSocioPorCampo1(const QString& texto)
{
    // Campo1 is the field after Reservado.
    static const FieldPlace campo1 = fieldPlaces<SubFichaSocio>().at(1);
    std::optional<QString> achado;
    const RecordFile extras(SubFichaSocio::fileName, SubFichaSocio::length);
    extras.scan([&](qint64 n, QByteArrayView registo) {
        const QString valor = RecordReader::decodeText(registo.sliced(campo1.offset, campo1.width));
        // An empty field is passed over first, so an empty `texto` finds nobody.
        if (valor.isEmpty() || valor.compare(texto, Qt::CaseInsensitive) != 0)
            return true;
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        // The extra fields and the member share a record number: a match in record 7 here names
        // the member in record 7 of FichaSocio.
        achado = socios.readFields<&FichaSocio::NumSocio>(n).NumSocio.trimmed();
        return false;
    });
    return achado;
}

std::optional<QString> SomarAoTotal(const QString& total, const QString& valor, bool somar)
{
    const std::optional<qint64> t = Cents::ofShown(total), v = Cents::ofShown(valor);
    if (!t || !v)
        return std::nullopt;
    // Unticking "12,50" from "100,00" gives 10000 - 1250 = 8750 cents, "87,50". The result may
    // fall below zero; it is returned as it is.
    return Regional::formatNumber(Cents::euros(somar ? *t + *v : *t - *v), FormatoTotal);
}

QString NumeroReciboProposto()
{
    // Without a numbering file the proposal starts from this default record.
    NumeracaoRecibos numeracao;
    if (GerirFicheiros::FicheiroExiste(NumeracaoRecibos::fileName)) {
        const RecordFile f(NumeracaoRecibos::fileName, NumeracaoRecibos::length);
        numeracao = f.read<NumeracaoRecibos>(1);
        f.check();
    }
    // As the posting issues it: past every receipt of the numbering issued.
    return ContasCorrentes::NumeroRecibo(
               ContasCorrentes::DepoisDosEmitidos(numeracao, Contadores::UltimoReciboEmitido(numeracao)),
               Clock::today().year())
        .value_or(QString());
}

}  // namespace Recebimentos
