#include "accounts/model/CorreccaoMovimento.h"

#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/ReservaServidor.h"
#include "accounts/model/TotaisRefeitos.h"
#include "core/dates/ValorDatas.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <cmath>
#include <limits>
#include <map>

using namespace CorreccaoMovimento;

namespace {

const QString NadaAlterado = QStringLiteral(" Nada foi alterado.");
const QString ValorCaixa = QStringLiteral("Valor");  // the amount box of the alteration panel

Failure recusa(const QString& texto) { return {0, texto}; }

Failure falhaDeFicheiro(const RecordFile& f) { return {f.error(), f.failure().text + NadaAlterado}; }

// Copies one field's bytes from `de` (a record with the new values) into `para`.
template <auto... Members> void copiar(QByteArray& para, const QByteArray& de)
{
    const auto um = [&](int inicio, int fim) { para.replace(inicio, fim - inicio, de.mid(inicio, fim - inicio)); };
    (um(Fields<Members>::first(), Fields<Members>::end()), ...);
}

// A record read to be changed: its bytes as they are and their decoding.
template <class R> struct Registo {
    QByteArray bytes;
    R r;
    bool existe = false;
};

template <class R> Registo<R> ler(const RecordFile& f, double n)
{
    Registo<R> out;
    if (!(n >= 1) || n != std::floor(n) || n > double(f.recordCount()))
        return out;
    out.bytes = f.readRecord(qint64(n));
    out.r = recordFromBytes<R>(out.bytes);
    out.existe = !f.error();
    return out;
}

// The movement `numReg` as it is now, valid; otherwise the refusal.
Failure lerValido(const RecordFile& razao, double numReg, Registo<MovimentoConta>& mov)
{
    mov = ler<MovimentoConta>(razao, numReg);
    if (razao.error())
        return falhaDeFicheiro(razao);
    if (!mov.existe || mov.r.NumReg != numReg || mov.r.CodInt < 1)
        return recusa(QStringLiteral("O registo nº %1 não existe no diário.").arg(numReg, 0, 'f', 0) + NadaAlterado);
    if (!mov.r.valido())
        return recusa(QStringLiteral("O registo nº %1 já foi anulado.").arg(numReg, 0, 'f', 0) + NadaAlterado);
    return {};
}

void carimbar(MovimentoConta& m, qint16 operador)
{
    const QDateTime agora = Clock::now();
    m.CodOperador = operador;
    m.DataOp = Regional::formatDate(agora.date());
    m.HoraOp = agora.time().toString(QStringLiteral("hh:mm:ss"));
}

// Whether the movement's member may be written, asked of the source before
// the first write (PaymentPosting::ContasGravaveis): refused when his balance
// cannot be known but for `reparado` (the movement the change mends) or his
// totals record on a whole ledger, or when a file the change writes ends cut.
Failure gravavel(double codInt, qint64 reparado, PaymentPosting::Contas& contas)
{
    try {
        if (const Failure f = PaymentPosting::ContasGravaveis({codInt}, {}, &contas, reparado); f)
            return {f.number, f.text + NadaAlterado};
    } catch (const VbError& e) {
        return {e.number, ErrosNomes::Texto(e) + NadaAlterado};
    }
    return {};
}

// The member's totals less the movement's amounts plus `debito` and `credito`,
// planned; his whole totals record rebuilt from his movements as the journal
// leaves them (`reconstruidos`) where the source could not vouch for it but
// the ledger is whole for him (a damaged amount of this movement, damaged or
// lost totals): the change is then the repair. The movement's own write is
// planned first.
Failure planearTotais(PostingJournal& diario, const MovimentoConta& antes, double debito, double credito,
                      bool& reconstruidos)
{
    PaymentPosting::Contas julgadas;
    if (const Failure f = gravavel(antes.CodInt, qint64(antes.NumReg), julgadas); f)
        return f;
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const QByteArray bytes = contas.readRecord(qint64(antes.CodInt));
    if (contas.error())
        return falhaDeFicheiro(contas);
    ContaCorrente conta = recordFromBytes<ContaCorrente>(bytes);
    reconstruidos = julgadas.refazer.contains(qint64(antes.CodInt));
    QByteArray nova = bytes;
    if (reconstruidos) {
        if (const Failure f = TotaisRefeitos::refazer(diario, antes.CodInt, conta); f)
            return {f.number, f.text + NadaAlterado};
        copiar<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos, &ContaCorrente::PrimReg,
               &ContaCorrente::UltReg>(nova, recordBytes(conta));
    } else {
        if (!Cents::of(antes.Debito) || !Cents::of(antes.Credito) || !conta.saldoCentimos())
            return {VbErrors::DeviceIO,
                    QStringLiteral("Os totais da conta do sócio estão danificados.") + NadaAlterado};
        // The totals are the amounts as stored, summed (the balance takes them
        // to the cent once, Saldos::Centimos): the old amount leaves them as
        // stored, and the part of a cent that an older folder's amounts carry
        // stays in them for the sums to come. A sum that is whole cents but
        // for the traces of binary fractions is kept at whole cents.
        const auto mudar = [](double total, double antigo, double novo) {
            const double soma = total - antigo + novo;
            const double inteiros = Regional::roundHalfEven(soma, 2);
            return std::abs(soma - inteiros) * 100 < 1e-6 ? inteiros : soma;
        };
        conta.TotalDebitos = mudar(conta.TotalDebitos, antes.Debito, debito);
        conta.TotalCreditos = mudar(conta.TotalCreditos, antes.Credito, credito);
        copiar<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(nova, recordBytes(conta));
    }
    diario.add(ContaCorrente::fileName, ContaCorrente::length, qint64(antes.CodInt), nova);
    return {};
}

// Under the lock, after completing a change left behind: plans the writes and runs them whole.
template <class Planear> Failure executar(Servidor::AvisoEspera* aviso, Planear&& planear)
{
    const ReservaServidor reserva(aviso, NadaAlterado);
    if (const Failure f = reserva.falha(); f)
        return f;
    if (const Failure f = PostingJournal::recover(); f)
        return {f.number, QStringLiteral("Uma alteração anterior ficou por concluir e não foi possível completá-la: ") +
                              f.text + NadaAlterado};
    PostingJournal diario;
    if (const Failure f = planear(diario); f)
        return f;
    if (diario.writes().empty())
        return {};
    bool depois = false;
    if (const Failure f = diario.run(&depois); f) {
        if (depois)
            return {f.number, f.text + QStringLiteral(" A alteração ficou a meio e será completada na próxima alteração "
                                                      "ou quando o programa voltar a arrancar.")};
        return {f.number, f.text + NadaAlterado};
    }
    return {};
}

}  // namespace

Failure AlteracaoMovimento::validar() const
{
    const PedidoAlteracao& p = m_pedido;
    if (!(p.NumReg >= 1))
        return recusa(QStringLiteral("Indique o registo a alterar."));
    if (ValorDatas::ValorData(p.Data.left(10)) == 0)
        return recusa(QStringLiteral("A data indicada (%1) não é uma data válida.").arg(p.Data));
    if (!CodigosDescricao::Documento(p.CodDescricao))
        return recusa(QStringLiteral("Indique o documento: uma descrição de código 01 a 30."));
    double valor = 0;
    if (const Failure f = MoneyText::read(p.Valor, ValorCaixa, valor); f)
        return recusa(f.text + NadaAlterado);
    return {};
}

Failure AlteracaoMovimento::run(Servidor::AvisoEspera* aviso)
{
    m_reconstruidos = false;
    if (const Failure f = validar(); f)
        return f;
    return executar(aviso, [this](PostingJournal& diario) -> Failure {
        const PedidoAlteracao& p = m_pedido;
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        Registo<MovimentoConta> mov;
        if (const Failure f = lerValido(razao, p.NumReg, mov); f)
            return f;
        if (mov.r.pagamento())
            return recusa(EhPagamento);
        if (mov.r.Pago != 0)
            return recusa(JaPago);
        double valor = 0;
        if (const Failure f = MoneyText::read(p.Valor, ValorCaixa, valor); f)
            return recusa(f.text + NadaAlterado);
        MovimentoConta m = mov.r;
        m.Data = p.Data.left(10);
        m.CodDescricao = float(p.CodDescricao);
        m.Debito = CodigosDescricao::Debito(p.CodDescricao) ? valor : 0;
        m.Credito = CodigosDescricao::Debito(p.CodDescricao) ? 0 : valor;
        m.NumDoc = p.NumDoc.left(18);
        carimbar(m, p.Operador);
        QByteArray nova = mov.bytes;
        copiar<&MovimentoConta::Data, &MovimentoConta::CodDescricao, &MovimentoConta::NumDoc, &MovimentoConta::Debito,
               &MovimentoConta::Credito, &MovimentoConta::CodOperador, &MovimentoConta::DataOp,
               &MovimentoConta::HoraOp>(nova, recordBytes(m));
        diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(p.NumReg), nova);
        return planearTotais(diario, mov.r, m.Debito, m.Credito, m_reconstruidos);
    });
}

Failure AnulacaoMovimento::run(bool mesmoAssim, Servidor::AvisoEspera* aviso)
{
    m_diferenca = false;
    m_reabertos = 0;
    m_reconstruidos = false;
    return executar(aviso, [&](PostingJournal& diario) -> Failure {
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        Registo<MovimentoConta> mov;
        if (const Failure f = lerValido(razao, m_numReg, mov); f)
            return f;
        if (mov.r.Pago != 0)
            return recusa(JaPago);

        // A payment's documents, walked before anything is written.
        std::map<qint64, QByteArray> documentos;
        if (mov.r.pagamento()) {
            const RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
            const qint64 n = linhas.recordCount();
            std::optional<qint64> soma = 0;  // cents; none once a line's amount is damaged
            for (qint64 l = std::max<qint64>(1, qint64(mov.r.PrimLinhaLiq)); mov.r.PrimLinhaLiq >= 1 && l <= n; ++l) {
                const LinhaLiquidacao linha = linhas.read<LinhaLiquidacao>(l);
                if (linhas.error())
                    return falhaDeFicheiro(linhas);
                if (linha.RegPagamento != m_numReg)
                    break;
                const std::optional<qint64> debito = Cents::of(linha.Debito), credito = Cents::of(linha.Credito);
                soma = soma && debito && credito ? std::optional<qint64>(*soma + *debito - *credito) : std::nullopt;
                const Registo<MovimentoConta> doc = ler<MovimentoConta>(razao, linha.RegDocumento);
                if (razao.error())
                    return falhaDeFicheiro(razao);
                if (!doc.existe)
                    continue;
                const qint64 r = qint64(linha.RegDocumento);
                if (!documentos.count(r))
                    documentos[r] = doc.bytes;
            }
            if ((!soma || soma != Cents::of(mov.r.Credito)) && !mesmoAssim) {
                m_diferenca = true;
                return recusa(ProblemasAnulacao);
            }
        }

        MovimentoConta m = mov.r;
        m.Estado = MovimentoConta::EstadoAnulado;
        carimbar(m, m_operador);
        QByteArray nova = mov.bytes;
        copiar<&MovimentoConta::Estado, &MovimentoConta::CodOperador, &MovimentoConta::DataOp,
               &MovimentoConta::HoraOp>(nova, recordBytes(m));
        diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(m_numReg), nova);
        if (const Failure f = planearTotais(diario, mov.r, 0, 0, m_reconstruidos); f)
            return f;
        for (auto& [r, bytes] : documentos) {
            MovimentoConta d = recordFromBytes<MovimentoConta>(bytes);
            d.Pago = 0;
            copiar<&MovimentoConta::Pago>(bytes, recordBytes(d));
            diario.add(MovimentoConta::fileName, MovimentoConta::length, r, bytes);
        }
        m_reabertos = int(documentos.size());
        return {};
    });
}

Failure MarcacaoPorPagar::run(Servidor::AvisoEspera* aviso)
{
    return executar(aviso, [this](PostingJournal& diario) -> Failure {
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        const Registo<MovimentoConta> doc = ler<MovimentoConta>(razao, m_numReg);
        if (razao.error())
            return falhaDeFicheiro(razao);
        if (!doc.existe || doc.r.NumReg != m_numReg || doc.r.Pago == 0)
            return {};
        const Registo<MovimentoConta> pagamento = ler<MovimentoConta>(razao, doc.r.RegPagamento);
        if (razao.error())
            return falhaDeFicheiro(razao);
        const bool existe = pagamento.existe && pagamento.r.NumReg == doc.r.RegPagamento && pagamento.r.pagamento() &&
                            pagamento.r.CodInt == doc.r.CodInt;
        if (existe && pagamento.r.valido())
            return recusa(JaPago);
        PaymentPosting::Contas julgadas;
        if (const Failure f = gravavel(doc.r.CodInt, 0, julgadas); f)
            return f;
        MovimentoConta d = doc.r;
        d.Pago = 0;
        // A payment that is gone leaves nothing to name.
        if (!existe)
            d.RegPagamento = 0;
        QByteArray nova = doc.bytes;
        copiar<&MovimentoConta::Pago, &MovimentoConta::RegPagamento>(nova, recordBytes(d));
        diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(m_numReg), nova);
        return {};
    });
}
