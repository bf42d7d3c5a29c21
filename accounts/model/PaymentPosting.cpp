/*
 * Posts one movement to a member's account: a payment that settles documents, or an extra credit
 * or debit. The request is validated, the files and totals are judged into m_contas, and planear
 * or planearMovimento then builds each record to be written in a PostingJournal, which is run only
 * when the whole plan succeeded. run takes the server lock, runHeld leaves it to its caller, and
 * planearEm adds the plan to a caller's batch without running it. m_contas carries the numbers
 * that numbering must go past and the members whose totals are to be rebuilt.
 */
#include "accounts/model/PaymentPosting.h"

#include "accounts/model/ContasCorrentes.h"
#include "accounts/model/ExtensoFunc.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/Recebimentos.h"
#include "accounts/model/TotaisRefeitos.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/records/Contadores.h"
#include "core/records/DiarioInteiro.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcPosting, "ledora.posting")

namespace {

using Documento = PedidoPagamento::Documento;
// Outside both ranges that validar names in its messages, 1 to 20 for debits and 31 to 40 for
// payment modes.
constexpr int CodigoCreditoExtra = 22;
// Starts with a space because it is appended to a finished sentence.
const QString NadaGravado = QStringLiteral(" O recebimento não foi gravado.");

// A refusal by rule has number 0, unlike a file failure, which brings an error number. Callers
// therefore test the Failure itself and not its number.
Failure recusa(const QString& texto) { return {0, texto}; }

// "Quota Nº 2026/01 de 01-01-2026"
QString nomeDocumento(const Documento& d)
{
    // The number is left out when blank, and the space before it when there is no description, so
    // the quotes hold no stray blanks.
    QString nome = d.Descricao.trimmed();
    if (!d.NumDoc.trimmed().isEmpty())
        nome += (nome.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("Nº ") + d.NumDoc.trimmed();
    return QStringLiteral("\"%1\" de %2").arg(nome, d.Data);
}

// Sets one numeric field in a record's bytes, leaving every other byte as it was.
template <auto Member, class T> void alterar(QByteArray& registo, T valor)
{
    // The number of bytes written follows from the type of valor, so it must be the type of the
    // field: Pago is set with 1.0f and RegPagamento with a double. A wider type would run over the
    // next field.
    qToLittleEndian(valor, registo.data() + Fields<Member>::first());
}

// Why the posting cannot go on under `lock`: empty when it is held.
Failure semReserva(const ServerLock& lock)
{
    if (lock.held())
        return {};
    // An error of the lock is passed on with its own number; a lock that is neither held nor in
    // error is reported as busy.
    if (const VbError* e = lock.error())
        return {e->number, Servidor::TextoFalha(*e) + NadaGravado};
    return {VbErrors::PermissionDenied, Servidor::TextoOcupado};
}

// A counter held under its own lock. The numbers it gives are past the last
// number issued and past `depois`: the last record written of the file it
// numbers and every number other files name (PaymentPosting::Contas), so a
// counter that was lost, damaged or restored from a copy never makes a
// posting overwrite a record nor give a number already given; and it says so.
class Contador {
public:
    explicit Contador(const QString& nome) : m_nome(nome), m_bloqueado(nome) {}

    // The first of `quantos` numbers after the last one issued and after
    // `depois`; a counter behind `depois` is told in `avisos`.
    std::optional<qint64> seguinte(qint64 depois, qint64 quantos, const PostingJournal& diario, Failure& falha,
                                   QStringList& avisos)
    {
        if (m_bloqueado.falha()) {
            falha = m_bloqueado.falha();
            return std::nullopt;
        }
        // A number planned by an earlier posting of the batch is not in the file yet, so the plan
        // is asked first. With 100 in the file and 101 planned, the next number is 102; reading
        // the file alone would give 101 twice.
        const std::optional<QByteArray> planeado = diario.planned(m_nome, 1);
        const double guardado =
            recordFromBytes<ContadorRegistos>(planeado ? *planeado : m_bloqueado.ler(ContadorRegistos::length))
                .UltimoNum;
        if (m_bloqueado.falha()) {
            falha = m_bloqueado.falha();
            return std::nullopt;
        }
        const std::optional<qint32> valido = Contadores::ValorValido(guardado);
        // The higher of the two wins. A counter at 2900 with depois 2918 continues at 2919 and
        // leaves a notice; one at 2920 continues at 2921 in silence. A damaged counter counts as 0
        // here.
        const qint64 ultimo = std::max<qint64>(valido.value_or(0), depois);
        // Strictly behind, so new files with the counter and depois both at 0 start at number 1
        // without a notice.
        if (!valido || *valido < depois) {
            qCWarning(lcPosting).noquote()
                << m_nome << "holds" << guardado << "behind" << depois << "numbers given: numbering goes on after them";
            avisos << QStringLiteral("O contador do ficheiro \"%1\" estava %2, atrás dos números já dados (até ao "
                                     "nº %3): a numeração continuou no nº %4.")
                          .arg(m_nome, !valido ? QStringLiteral("danificado (valor guardado: %1)")
                                                     .arg(QString::number(guardado, 'g', 17))
                                       : *valido == 0 ? QStringLiteral("a zeros ou em falta")
                                                      : QStringLiteral("no nº %1").arg(*valido))
                          .arg(depois)
                          .arg(depois + 1);
        }
        // The last number of the block must still fit in 32 bits, not just the first. The sum is
        // made in 64 bits and cannot wrap.
        if (ultimo + quantos > std::numeric_limits<qint32>::max()) {
            falha = Contadores::Esgotado(m_nome);
            return std::nullopt;
        }
        return ultimo + 1;
    }
    Contadores::ContadorBloqueado& bloqueado() { return m_bloqueado; }

private:
    QString m_nome;
    Contadores::ContadorBloqueado m_bloqueado;
};

// A document whose amount in the ledger is damaged is never settled: what it
// was is unknown.
QString Danificado(const Documento& d)
{
    return QStringLiteral("O documento %1 tem um valor danificado no ficheiro de movimentos.").arg(nomeDocumento(d));
}

Failure falhaDeFicheiro(const RecordFile& f) { return f.failure(); }

// The member numbers of entries `entradas`, as messages name members.
QStringList numerosDe(const QList<qint64>& entradas)
{
    // One result per entry and in the same order, which ContasGravaveis relies on to pair each
    // number with its reason. A member file without a number for the entry gives the entry number
    // instead.
    QStringList r;
    const RecordFile fichas(FichaSocio::fileName, FichaSocio::length);
    for (const qint64 k : entradas) {
        const QString n = fichas.readFields<&FichaSocio::NumSocio>(k).NumSocio.trimmed();
        r << (n.isEmpty() ? QString::number(k) : n);
    }
    // Asked after the loop and before the result is used, so that a failed read is not taken for a
    // blank member number.
    fichas.check();
    return r;
}

// The record length of each file a posting may write, for the check of a
// file that ends inside a record (the bank records' from their opener).
int comprimentoDe(const QString& ficheiro)
{
    // The lookup lowers the name it is given, so a key must be in lower case to be found. A file
    // that is not listed gives 0, and cortado then has no length to check it by; a new file that
    // postings write belongs here.
    static const QHash<QString, int> comprimentos{
        {MovimentoConta::fileName, MovimentoConta::length},
        {ContaCorrente::fileName, ContaCorrente::length},
        {ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length},
        {ContadorRegistos::ficheiroLinhas, ContadorRegistos::length},
        {LinhaLiquidacao::fileName, LinhaLiquidacao::length},
        {NumeracaoRecibos::fileName, NumeracaoRecibos::length},
        {CabecalhoRecibo::fileName, CabecalhoRecibo::length},
        {DocPagamentoRecibo::fileName, DocPagamentoRecibo::length},
        {LinhaRecibo::fileName, LinhaRecibo::length},
    };
    return comprimentos.value(ficheiro.toLower(), 0);
}

// A file the posting would write that ends inside a record: named, with the
// record. The ledger and the totals say what their cut record holds.
Failure cortado(const QString& ficheiro)
{
    int comprimento = comprimentoDe(ficheiro);
    // The bank records are written only in their current layout, whose length
    // the file's own opener tells.
    if (ficheiro.compare(FichaBancaria::fileName, Qt::CaseInsensitive) == 0) {
        const FichasBancarias::FicheiroBancario bancos = FichasBancarias::FicheiroBancario::Abrir();
        if (Failure f = bancos.recusaEscrita(); f)
            return f;
        comprimento = bancos.comprimento();
    }
    // A file that does not exist yet has no cut record, and the posting can go on to create it.
    if (comprimento == 0 || !GerirFicheiros::FicheiroExiste(ficheiro))
        return {};
    const RecordFile f(ficheiro, comprimento);
    const qint64 n = f.registoCortado();
    f.check();
    if (n == 0)
        return {};
    // The three texts differ because the loss does: a cut movement, a member's totals, or some
    // other record.
    const bool razao = ficheiro == MovimentoConta::fileName;
    const QString oQue = razao ? QStringLiteral("o ficheiro não termina num movimento inteiro")
                         : ficheiro == ContaCorrente::fileName
                             ? QStringLiteral("os totais da conta desse sócio não podem ser conhecidos")
                             : QStringLiteral("o ficheiro não termina num registo inteiro");
    return {VbErrors::DeviceIO,
            QStringLiteral("O %1 nº %2, o último do ficheiro \"%3\", está cortado a meio: %4. Nenhum lançamento é "
                           "feito sobre ele até ser reparado (por exemplo, repondo uma cópia de segurança).")
                .arg(razao ? QStringLiteral("movimento") : QStringLiteral("registo"))
                .arg(n)
                .arg(ficheiro, oQue)};
}

// The last number a counter file holds, as a posting reads it: 0 when it is
// missing, at zeros or damaged (the posting then numbers past the records).
qint64 contador(const QString& ficheiro)
{
    // The existence test comes first, so a missing counter reads as 0 instead of as a file error.
    if (!GerirFicheiros::FicheiroExiste(ficheiro))
        return 0;
    const RecordFile f(ficheiro, ContadorRegistos::length);
    const double guardado = f.read<ContadorRegistos>(1).UltimoNum;
    f.check();
    return Contadores::ValorValido(guardado).value_or(0);
}

// The last record written past record `desde` of `ficheiro` (Contadores::UltimoEscrito).
qint64 ultimoEscrito(const QString& ficheiro, int comprimento, qint64 desde)
{
    // With no file there is nothing written past desde, so desde itself stands.
    if (!GerirFicheiros::FicheiroExiste(ficheiro))
        return desde;
    return Contadores::UltimoEscrito(RecordFile(ficheiro, comprimento), desde);
}

// "O diário ("sochis.db_") termina no movimento nº 2918 e o seu contador
// ("sochisreg.db_") está no nº 2918": where a numbered file and its counter stand.
QString ondeEstao(const QString& oFicheiro, const QString& ficheiro, qint64 ultimo, const QString& nenhum,
                  const QString& termina, const QString& nomeContador, qint64 valorContador)
{
    // The texts are handed over in one call, so a percent sign inside a file name is not taken for
    // a placeholder; termina has its own %1 filled in beforehand. A value of 0 means that there is
    // no number to tell.
    return QStringLiteral("%1 (\"%2\") %3 e o seu contador (\"%4\") %5")
        .arg(oFicheiro, ficheiro, ultimo == 0 ? nenhum : termina.arg(ultimo), nomeContador,
             valorContador == 0 ? QStringLiteral("não indica nenhum número")
                                : QStringLiteral("está no nº %1").arg(valorContador));
}

// The numbers the posting's numberings go past besides their counters, for
// those it writes (their counter among `escritos`): the last record written
// past the counter (a slot of zeros past it was never written, and is free)
// and every number another file names. A numbered file that, with its
// counter, stops before numbers other files name lost them (put back older
// than those files, or lost with its counter): a new number would be one
// already given, and the posting is refused, naming both.
Failure numeracoes(const QStringList& escritos, PaymentPosting::Contas* contas)
{
    const auto escreve = [&](const QString& f) { return escritos.contains(f, Qt::CaseInsensitive); };
    const bool movimentos = escreve(ContadorRegistos::ficheiroMovimentos),
               linhas = escreve(ContadorRegistos::ficheiroLinhas), recibos = escreve(NumeracaoRecibos::fileName);
    // Without a counter among the files written no number is given, so the other files need not be
    // searched.
    if (!movimentos && !linhas && !recibos)
        return {};
    const QString reporTudo = QStringLiteral(" Nenhum lançamento é feito até serem repostos de uma cópia de "
                                             "segurança do mesmo momento que os outros ficheiros das contas "
                                             "correntes.");
    // Also needed when only lines are numbered, because the search for the lines named in the
    // ledger starts from nomeados.ultimoPagamento.
    const Contadores::MovimentosNomeados nomeados =
        movimentos || linhas ? Contadores::NomeadosForaDoDiario() : Contadores::MovimentosNomeados();
    if (movimentos) {
        const qint64 c = contador(ContadorRegistos::ficheiroMovimentos);
        const qint64 escrito = ultimoEscrito(MovimentoConta::fileName, MovimentoConta::length, c);
        // With the counter at 2900 and the last written record at 2910, a name of 2905 elsewhere
        // is fine and the floor becomes 2910. A name of 2950 means that movements are gone, and
        // the posting is refused instead of reusing their numbers.
        if (nomeados.maior() > std::max(c, escrito)) {
            // Searched again from 0, because the message tells where the ledger itself ends, while
            // escrito was searched from the counter onwards.
            const qint64 fim = ultimoEscrito(MovimentoConta::fileName, MovimentoConta::length, 0);
            return {VbErrors::DeviceIO,
                    ondeEstao(QStringLiteral("O diário"), MovimentoConta::fileName, fim,
                              QStringLiteral("não tem nenhum movimento"), QStringLiteral("termina no movimento nº %1"),
                              ContadorRegistos::ficheiroMovimentos, c) +
                        QStringLiteral(", mas %1 indicam movimentos até ao nº %2: faltam ao diário movimentos já "
                                       "lançados, e um novo movimento tomaria um número já dado.")
                            .arg(nomeados.quem(std::max(c, escrito)))
                            .arg(nomeados.maior()) +
                        reporTudo};
        }
        // A caller that passes no contas wants only the verdict; the floor is kept for
        // Contador::seguinte. The counter need not be included, as seguinte compares with it
        // anyway.
        if (contas)
            contas->movimentos = std::max(escrito, nomeados.maior());
    }
    if (linhas) {
        const qint64 c = contador(ContadorRegistos::ficheiroLinhas);
        const qint64 escrita = ultimoEscrito(LinhaLiquidacao::fileName, LinhaLiquidacao::length, c);
        // The lines are held against the payments in the ledger, whose first line and documents
        // tell which numbers were given.
        const qint64 nomeada = Contadores::LinhasNomeadasNoDiario(nomeados.ultimoPagamento);
        if (nomeada > std::max(c, escrita)) {
            const qint64 fim = ultimoEscrito(LinhaLiquidacao::fileName, LinhaLiquidacao::length, 0);
            return {VbErrors::DeviceIO,
                    ondeEstao(QStringLiteral("As linhas de liquidação"), LinhaLiquidacao::fileName, fim,
                              QStringLiteral("não têm nenhuma linha"), QStringLiteral("terminam na linha nº %1"),
                              ContadorRegistos::ficheiroLinhas, c) +
                        QStringLiteral(", mas os pagamentos do diário (\"%1\") indicam linhas até à nº %2: faltam "
                                       "linhas de liquidação já lançadas, e uma nova linha tomaria um número já "
                                       "dado.")
                            .arg(MovimentoConta::fileName)
                            .arg(nomeada) +
                        reporTudo};
        }
        if (contas)
            contas->linhas = std::max(escrita, nomeada);
    }
    // Receipts are never refused here; only the floor is worked out, so without contas there is
    // nothing to do. A missing numbering file leaves the default record to start from.
    if (recibos && contas) {
        NumeracaoRecibos numeracao;
        if (GerirFicheiros::FicheiroExiste(NumeracaoRecibos::fileName)) {
            const RecordFile f(NumeracaoRecibos::fileName, NumeracaoRecibos::length);
            numeracao = f.read<NumeracaoRecibos>(1);
            f.check();
        }
        contas->recibos = Contadores::UltimoReciboEmitido(numeracao);
    }
    return {};
}

}  // namespace

// Judges whether a posting for these members may write these files, going from the general to the
// particular: cut records, lost numbers, then the totals of each member. Nothing is written. The
// first obstacle is returned; on success contas holds the floors for numbering and the members
// whose totals planearConta must rebuild. reparado is the one damaged movement that does not count
// against its member, because the caller is correcting it.
Failure PaymentPosting::ContasGravaveis(const QList<double>& codigos, const QStringList& ficheiros, Contas* contas,
                                        qint64 reparado)
{
    // Filled step by step from here on, so its contents count only when the returned Failure is
    // empty.
    if (contas)
        *contas = Contas{true, {}};
    // The ledger and the totals are checked even when the caller does not list them, and names
    // that differ only in case are taken once.
    QStringList escritos{MovimentoConta::fileName, ContaCorrente::fileName};
    for (const QString& f : ficheiros)
        if (!escritos.contains(f, Qt::CaseInsensitive))
            escritos << f;
    for (const QString& f : escritos)
        if (Failure falha = cortado(f); falha)
            return falha;
    if (Failure falha = numeracoes(escritos, contas); falha)
        return falha;
    // With no members there are no totals to judge; the checks of the files above still apply.
    if (codigos.isEmpty())
        return {};

    const RecordFile ficheiroContas(ContaCorrente::fileName, ContaCorrente::length);
    const qint64 registos = ficheiroContas.recordCount();
    ficheiroContas.check();
    qint64 ultimo = 0;
    // Codes below 1, NaN or past the 32-bit range do not count towards the furthest record; they
    // are judged with the other members further down.
    for (const double c : codigos)
        if (c >= 1 && c <= std::numeric_limits<qint32>::max())
            ultimo = std::max(ultimo, qint64(c));
    // Writing past the end also creates the records in between. With 480 records and a posting for
    // member 500, record 490 would appear as zeros; if member 490 has movements, those zeros would
    // pass for his real totals, so the posting is refused.
    if (ultimo > registos) {
        // The records past the end that the writes would make: the members'
        // own and, as zeros, every one before them.
        const Saldos saldos = Saldos::DasContas();
        QList<qint64> perdidos;
        for (const qint64 k : saldos.desconhecidos())
            if (k > registos && k <= ultimo)
                perdidos << k;
        if (!perdidos.isEmpty())
            return {VbErrors::DeviceIO,
                    QStringLiteral("O ficheiro \"%1\" acaba no registo %2 e faltam-lhe os totais da conta dos sócios "
                                   "Nº %3, que têm movimentos no diário: o seu saldo não pode ser conhecido, e um "
                                   "lançamento escrevê-los-ia sem esses movimentos. Reponha uma cópia de segurança do "
                                   "ficheiro.")
                        .arg(ContaCorrente::fileName)
                        .arg(registos)
                        .arg(Saldos::Nomeados(numerosDe(perdidos)))};
    }

    // Every member the posting touches, in one judgement of the source.
    const Saldos saldos = Saldos::DasContas(codigos);
    // Two outcomes for a member whose balance is unknown: desconhecidos stops the posting,
    // aRefazer lets it go on with rebuilt totals. motivos runs parallel to desconhecidos, so both
    // must be appended together.
    QList<qint64> desconhecidos, aRefazer;
    QStringList motivos;
    for (const double c : codigos) {
        const qint64 k = qint64(c);
        // Members with a known balance need nothing, and a member given twice is judged once.
        if (saldos.conhecido(c) || desconhecidos.contains(k) || aRefazer.contains(k))
            continue;
        // A movement of his that cannot be judged (but the one a correction
        // mends), or a code that names no member, leaves nothing to rebuild from.
        const qint64 danificado = saldos.movimentoDanificado(c);
        if ((danificado != 0 && danificado != reparado) || saldos.de(c).motivo() == Saldos::SemSocio) {
            desconhecidos << k;
            motivos << saldos.de(c).motivo();
        } else {
            aRefazer << k;
        }
    }
    // His totals record alone is unknown: rebuilt, where the ledger is whole.
    if (!aRefazer.isEmpty()) {
        // Rebuilding adds up the movements in the ledger, so it is worth only as much as the
        // ledger is complete. When part of it is lacking, the members to rebuild join the unknown
        // ones, with that reason added to their own.
        if (const QString falta = DiarioInteiro::Falta(); !falta.isEmpty()) {
            for (const qint64 k : std::as_const(aRefazer)) {
                desconhecidos << k;
                motivos << saldos.de(double(k)).motivo() + QStringLiteral(" Os totais não podem ser refeitos: ") +
                               falta;
            }
            // Emptied so that no member is in both lists.
            aRefazer.clear();
        }
    }
    if (!desconhecidos.isEmpty()) {
        const QStringList numeros = numerosDe(desconhecidos);
        QStringList linhas;
        // Only the first MaximoNomeados members get a line with their reason, to keep the message
        // readable; the rest are counted in the closing line.
        for (qsizetype i = 0; i < std::min<qsizetype>(numeros.size(), Saldos::MaximoNomeados); ++i)
            linhas << QStringLiteral("Sócio Nº %1: %2").arg(numeros[i], motivos[i]);
        if (numeros.size() > Saldos::MaximoNomeados)
            linhas << QStringLiteral("… e mais %1.").arg(numeros.size() - Saldos::MaximoNomeados);
        return {VbErrors::DeviceIO,
                (numeros.size() == 1 ? QStringLiteral("O saldo do sócio Nº %1 não pode ser conhecido e nada é lançado "
                                                      "na sua conta até ser reparada (por exemplo, repondo uma cópia "
                                                      "de segurança).\n")
                                     : QStringLiteral("O saldo dos sócios Nº %1 não pode ser conhecido e nada é "
                                                      "lançado nas suas contas até serem reparadas (por exemplo, "
                                                      "repondo uma cópia de segurança).\n"))
                        .arg(Saldos::Nomeados(numeros)) +
                    linhas.join(u'\n')};
    }
    // Reached only when no member is unknown, so a set that holds members means that each of them
    // can be rebuilt.
    if (contas)
        for (const qint64 k : std::as_const(aRefazer))
            contas->refazer.insert(k);
    return {};
}

// Judges the request by itself, without opening a file, so that run can refuse it before waiting
// for the lock. Whether the documents are still open and of the same amount is left to planear,
// which reads them.
Failure PaymentPosting::validar() const
{
    const PedidoPagamento& p = m_pedido;
    // Written as a negated comparison so that NaN is refused too.
    if (!(p.CodInt >= 1))
        return recusa(QStringLiteral("Indique o sócio a quem efectuar o recebimento."));
    // Every receipt spells its amount: one beyond the words is never posted.
    if (p.Valor > ExtensoFunc::Maximo)
        return recusa(QStringLiteral("O valor recebido (%1) excede o máximo de um recebimento (%2).")
                          .arg(Regional::formatNumber(p.Valor, u"###,##0.00"),
                               Regional::formatNumber(ExtensoFunc::Maximo, u"###,##0.00")));
    // Extra credits and debits need only a date, an amount and, for a debit, its code; the rules
    // for documents below do not concern them.
    if (p.tipo != PedidoPagamento::Pagamento) {
        if (!p.Documentos.empty())
            return recusa(QStringLiteral("Um crédito extra ou um débito não liquida documentos."));
        if (p.tipo == PedidoPagamento::Debito && !CodigosDescricao::Debito(p.CodigoDebito))
            return recusa(QStringLiteral("Indique a descrição do movimento a debitar: um código de 1 a 20."));
        if (ValorDatas::ValorData(p.Data) == 0)
            return recusa(QStringLiteral("A data do movimento (%1) não é uma data válida.").arg(p.Data));
        // The smallest amount that rounds to a cent: 0.004 is refused and 0.01 passes. NaN fails
        // the comparison.
        if (!(p.Valor >= 0.005) || !std::isfinite(p.Valor))
            return recusa(QStringLiteral("O valor do movimento tem de ser maior do que 0."));
        return {};
    }
    if (p.Documentos.empty())
        return recusa(QStringLiteral("Não foi seleccionado nenhum documento para liquidar."));
    // A document given twice would be counted twice in the sum and get two settlement lines.
    QSet<qint64> vistos;
    qint64 soma = 0;  // cents
    for (const Documento& d : p.Documentos) {
        // Record numbers travel as doubles, so this makes sure that the number is whole and fits a
        // record position: 2918.5 is refused, 2918 passes.
        if (!(d.NumReg >= 1) || d.NumReg != std::floor(d.NumReg) || d.NumReg > std::numeric_limits<qint32>::max())
            return recusa(QStringLiteral("O documento %1 não tem um número de registo válido.").arg(nomeDocumento(d)));
        if (vistos.contains(qint64(d.NumReg)))
            return recusa(
                QStringLiteral("O documento %1 está seleccionado mais do que uma vez.").arg(nomeDocumento(d)));
        vistos.insert(qint64(d.NumReg));
        // Added up in whole cents, so the comparison with the amount received is exact: 10.10 and
        // 5.25 give 1010 + 525 = 1535, which matches 15.35.
        const std::optional<qint64> valor = Cents::of(d.Valor);
        if (!valor)
            return recusa(Danificado(d));
        soma += *valor;
    }
    if (!CodigosDescricao::Pagamento(p.CodigoModo))
        return recusa(QStringLiteral("Indique a descrição do recebimento: um modo de pagamento, de código 31 a 40."));
    if (ValorDatas::ValorData(p.Data) == 0)
        return recusa(QStringLiteral("A data do recebimento (%1) não é uma data válida.").arg(p.Data));
    // Zero is allowed, as when debit and credit documents cancel out; such a payment is posted
    // without a receipt.
    if (p.Valor < 0)
        return recusa(Recebimentos::TotalNegativo);
    // An amount that has no value in cents is unequal to any sum and is refused here as well.
    if (Cents::of(p.Valor) != soma)
        return recusa(QStringLiteral("O valor recebido (%1) não é a soma dos documentos seleccionados (%2).")
                          .arg(Recebimentos::TextoValor(p.Valor), Recebimentos::TextoValor(Cents::euros(soma))));
    return {};
}

// Results of an earlier call are cleared first, so that a failure does not leave old numbers
// behind. The request is validated before the lock is asked for, and reserva stays alive until
// executar has returned, covering reading, planning and writing.
Failure PaymentPosting::run(Servidor::AvisoEspera* aviso)
{
    m_numReg = 0;
    m_numRecibo.clear();
    m_numDocPag.clear();
    m_reconstruidos = false;
    m_avisos.clear();
    if (const Failure f = validar(); f)
        return f;
    const ServerLock reserva(aviso);
    if (const Failure f = semReserva(reserva); f)
        return f;
    return executar();
}

// The same as run without taking the lock, so the caller must hold it for the whole call.
Failure PaymentPosting::runHeld()
{
    m_numReg = 0;
    m_numRecibo.clear();
    m_numDocPag.clear();
    m_reconstruidos = false;
    m_avisos.clear();
    if (const Failure f = validar(); f)
        return f;
    return executar();
}

// Plans the posting into a batch and writes nothing; the caller runs the batch. It does not
// complete a journal left pending either, which run and runHeld do through executar. contas lets
// the caller judge the members once for the whole batch.
Failure PaymentPosting::planearEm(PostingJournal& lote, const Contas* contas)
{
    m_numReg = 0;
    m_numRecibo.clear();
    m_numDocPag.clear();
    m_reconstruidos = false;
    m_avisos.clear();
    if (const Failure f = validar(); f)
        return f;
    if (const Failure f = julgar(contas); f)
        return f;
    // A journal of its own on top of the batch: the planning sees what earlier postings planned,
    // and a failure half way leaves lote as it was.
    PostingJournal diario(&lote);
    if (const Failure f = m_pedido.tipo == PedidoPagamento::Pagamento ? planear(diario) : planearMovimento(diario); f) {
        // The plan may have set some results before it failed; they are cleared so that they do
        // not describe a posting that was not made.
        m_numReg = 0;
        m_numRecibo.clear();
        m_numDocPag.clear();
        m_reconstruidos = false;
        m_avisos.clear();
        return f;
    }
    // Joined only when complete, so the batch holds whole postings.
    lote.append(diario);
    return {};
}

Failure PaymentPosting::julgar(const Contas* contas)
{
    // A judgement already made by the caller is taken as it is; otherwise this posting's own
    // member and files are judged now.
    if (contas && contas->julgadas) {
        m_contas = *contas;
        return {};
    }
    try {
        // The receipt condition must stay the same as comRecibo in planear. If they differed, a
        // receipt could be numbered without its floor in m_contas.recibos.
        if (const Failure f =
                ContasGravaveis({m_pedido.CodInt},
                                FicheirosEscritos(m_pedido.tipo, m_pedido.Valor > 0 && m_pedido.ComRecibo), &m_contas);
            f)
            return {f.number, f.text + NadaGravado};
    } catch (const VbError& e) {
        // Errors raised while the files are judged become a Failure here, so the callers have one
        // kind of result to handle.
        return {e.number, ErrosNomes::Texto(e) + NadaGravado};
    }
    return {};
}

Failure PaymentPosting::executar()
{
    // Completed before anything is read, because the pending journal still has records to write: a
    // plan made first would start from old counters, documents and totals.
    if (const Failure f = PostingJournal::recover(); f)
        return {f.number,
                QStringLiteral("Um recebimento anterior ficou por concluir e não foi possível completá-lo: ") + f.text +
                    NadaGravado};
    if (const Failure f = julgar(nullptr); f)
        return f;
    PostingJournal diario;
    if (const Failure f = m_pedido.tipo == PedidoPagamento::Pagamento ? planear(diario) : planearMovimento(diario); f) {
        m_reconstruidos = false;
        m_avisos.clear();
        return f;
    }
    // Tells the two kinds of failure apart: true means that the posting was left half way and will
    // be completed later, false that nothing was written. The operator must know which, since
    // repeating a posting that will be completed would post it twice.
    bool depois = false;
    if (const Failure f = diario.run(&depois); f) {
        m_numReg = 0;
        m_numRecibo.clear();
        m_reconstruidos = false;
        m_avisos.clear();
        if (depois)
            return {f.number, f.text + QStringLiteral(" O recebimento ficou a meio e será completado no próximo "
                                                      "recebimento ou quando o programa voltar a arrancar.")};
        return {f.number, f.text + NadaGravado};
    }
    return {};
}

// Plans a payment: checks the documents again, takes the numbers, then adds the movement, the
// settlement lines, the marked documents, the totals and, when wanted, the receipt. Nothing
// reaches the files here, so any return with a failure leaves them unchanged.
Failure PaymentPosting::planear(PostingJournal& diario)
{
    const PedidoPagamento& p = m_pedido;
    Contador contadorMovimentos(ContadorRegistos::ficheiroMovimentos);
    Contador contadorLinhas(ContadorRegistos::ficheiroLinhas);
    Contadores::ContadorBloqueado numeracao(NumeracaoRecibos::fileName);

    // Each document as it stands now: still open, of the payer, of the amount listed.
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    // Counts the records planned in the batch as well as those in the file, so a document posted
    // earlier in the same batch can be settled.
    const qint64 movimentos = diario.recordCount(razao, MovimentoConta::fileName);
    std::vector<QByteArray> registos;
    // The request holds the documents as they were listed, and another posting may have changed
    // them since. The read goes through the journal, so a document settled earlier in the batch is
    // no longer open here.
    for (const Documento& d : p.Documentos) {
        const qint64 n = qint64(d.NumReg);
        QByteArray bytes = n <= movimentos ? diario.read(razao, MovimentoConta::fileName, n) : QByteArray();
        if (razao.error())
            return {razao.error(), falhaDeFicheiro(razao).text + NadaGravado};
        const MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
        // The record must carry its own number; a slot of zeros or a number past the end fails
        // here.
        if (bytes.isEmpty() || m.NumReg != d.NumReg || m.CodInt == 0)
            return recusa(QStringLiteral("O documento %1 não existe no ficheiro de movimentos.").arg(nomeDocumento(d)) +
                          NadaGravado);
        if (m.CodInt != p.CodInt)
            return recusa(QStringLiteral("O documento %1 não é deste sócio.").arg(nomeDocumento(d)) + NadaGravado);
        if (!m.documento() || !m.pendente())
            return recusa(QStringLiteral("O documento %1 já não está por liquidar.").arg(nomeDocumento(d)) +
                          NadaGravado);
        const std::optional<qint64> debito = Cents::of(m.Debito), credito = Cents::of(m.Credito);
        if (!debito || !credito)
            return recusa(Danificado(d) + NadaGravado);
        // The open amount is debit minus credit, in cents: a debit of 25.00 without credit must
        // have been listed as 25.00. A credit document has a negative amount and lowers the sum.
        if (*debito - *credito != Cents::of(d.Valor))
            return recusa(QStringLiteral("O documento %1 foi alterado depois de listado.").arg(nomeDocumento(d)) +
                          NadaGravado);
        // The raw bytes are kept, as they are later copied into the settlement line and written
        // back with only two fields changed.
        registos.push_back(std::move(bytes));
    }

    Failure falha;
    const qint64 quantos = qint64(p.Documentos.size());
    // One number for the payment movement. The floor joins what the files were found to hold with
    // the furthest record planned in this batch.
    const std::optional<qint64> pagamento = contadorMovimentos.seguinte(
        std::max(m_contas.movimentos, diario.plannedEnd(MovimentoConta::fileName)), 1, diario, falha, m_avisos);
    if (!pagamento)
        return {falha.number, falha.text + NadaGravado};
    // A block of consecutive numbers, one per document, since the lines of a payment must form an
    // unbroken run.
    const std::optional<qint64> primeiraLinha = contadorLinhas.seguinte(
        std::max(m_contas.linhas, diario.plannedEnd(LinhaLiquidacao::fileName)), quantos, diario, falha, m_avisos);
    if (!primeiraLinha)
        return {falha.number, falha.text + NadaGravado};
    // The record fields hold numbers as doubles; these fit in 32 bits and are represented exactly.
    const double P = double(*pagamento), L = double(*primeiraLinha);

    const QDateTime agora = Clock::now();
    const bool comRecibo = p.Valor > 0 && p.ComRecibo;
    QByteArray numeracaoLida;
    std::optional<QString> recibo;
    if (comRecibo) {
        // As with the counters, a numbering planned earlier in the batch comes before the one in
        // the file. The bytes are kept whole, so that only UltimoNum changes when they are written
        // back.
        const std::optional<QByteArray> planeada = diario.planned(NumeracaoRecibos::fileName, 1);
        numeracaoLida = planeada ? *planeada : numeracao.ler(NumeracaoRecibos::length);
        if (numeracao.falha())
            return {numeracao.falha().number, numeracao.falha().text + NadaGravado};
        const NumeracaoRecibos lida = recordFromBytes<NumeracaoRecibos>(numeracaoLida);
        // Past every receipt of the numbering already issued, whatever the
        // numbering says (lost, at zeros or put back older).
        const NumeracaoRecibos numerada = ContasCorrentes::DepoisDosEmitidos(lida, m_contas.recibos);
        recibo = ContasCorrentes::NumeroRecibo(numerada, agora.date().year());
        // No number can be formed from the numbering, so it is reported as damaged and the payment
        // is not posted without its receipt.
        if (!recibo) {
            const Failure f = Contadores::Danificado(NumeracaoRecibos::fileName, lida.UltimoNum);
            return {f.number, f.text + NadaGravado};
        }
        // The two differ only when the numbering had to be moved past receipts already issued, and
        // the operator is told so.
        if (numerada.UltimoNum != lida.UltimoNum) {
            qCWarning(lcPosting).noquote() << NumeracaoRecibos::fileName << "holds" << lida.UltimoNum << "behind"
                                           << m_contas.recibos << "receipts issued: numbering goes on after them";
            m_avisos << QStringLiteral("A numeração dos recibos (\"%1\") estava %2, atrás dos recibos já emitidos "
                                       "(até ao nº %3): a numeração continuou no nº %4.")
                            .arg(NumeracaoRecibos::fileName,
                                 lida.UltimoNum == 0 ? QStringLiteral("a zeros ou em falta")
                                                     : QStringLiteral("no nº %1").arg(lida.UltimoNum, 0, 'f', 0))
                            .arg(m_contas.recibos)
                            .arg(*recibo);
        }
        // The number just used becomes the last one issued: 118 is stored as 119.
        alterar<&NumeracaoRecibos::UltimoNum>(numeracaoLida, std::floor(numerada.UltimoNum) + 1);
    }
    // When the operator left the proposed number in place, the number really issued replaces it,
    // as another receipt may have taken the proposed one meanwhile. With 119 proposed and 120
    // issued the payment gets 120; a number typed by hand is kept, and so is the field when there
    // is no receipt.
    const QString numDoc =
        recibo && !p.NumeroProposto.trimmed().isEmpty() && p.NumDocPag.trimmed() == p.NumeroProposto.trimmed()
            ? *recibo
            : p.NumDocPag;
    MovimentoConta mov;
    mov.NumReg = P;
    mov.Data = p.Data;
    mov.CodInt = p.CodInt;
    mov.NumSocio = p.NumSocio;
    mov.CodDescricao = float(p.CodigoModo);
    mov.NumDoc = numDoc;
    mov.Debito = 0;
    mov.Credito = p.Valor;
    mov.RegPagamento = 0;
    // The payment points to its first line; the others follow from there. LedgerCheck verifies the
    // lines against this number.
    mov.PrimLinhaLiq = L;
    mov.Pago = 0;
    mov.CodOperador = p.Operador;
    mov.DataOp = Regional::formatDate(agora.date());
    mov.HoraOp = agora.time().toString(QStringLiteral("hh:mm:ss"));
    mov.Estado = MovimentoConta::EstadoValido;

    ContadorRegistos contador;
    contador.UltimoNum = P;
    diario.add(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length, 1, recordBytes(contador));
    diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(P), recordBytes(mov));
    // The last line number given: with L at 501 and three documents the lines are 501 to 503 and
    // the counter stores 503.
    contador.UltimoNum = L + double(quantos) - 1;
    diario.add(ContadorRegistos::ficheiroLinhas, ContadorRegistos::length, 1, recordBytes(contador));

    // The settlement line copies the document's fields from Data to Credito,
    // which lie at the same places in both records.
    const int copiaDe = Fields<&LinhaLiquidacao::Data>::first();
    const int copiaAte = Fields<&LinhaLiquidacao::RegDocumento>::first();
    // The copy below moves raw bytes and relies on this shared layout. The assertion runs only in
    // builds with assertions on, so a change to either record has to keep the two ranges equal.
    Q_ASSERT(copiaDe == Fields<&MovimentoConta::Data>::first() &&
             copiaAte == Fields<&MovimentoConta::RegPagamento>::first());
    for (size_t i = 0; i < registos.size(); ++i) {
        // Only the fields outside the copied range are set here; the others come from the
        // document.
        LinhaLiquidacao linha;
        linha.NumLinha = L + double(i);
        linha.RegDocumento = p.Documentos[i].NumReg;
        linha.RegPagamento = P;
        linha.Pago = 1;
        QByteArray bytes = recordBytes(linha);
        // The replacement is as long as what it replaces, so the record keeps its length.
        bytes.replace(copiaDe, copiaAte - copiaDe, registos[i].mid(copiaDe, copiaAte - copiaDe));
        diario.add(LinhaLiquidacao::fileName, LinhaLiquidacao::length, qint64(linha.NumLinha), bytes);

        QByteArray& documento = registos[i];
        // Marks the document as settled by this payment. Together with the line above it forms the
        // two-way link that LedgerCheck follows from either side.
        alterar<&MovimentoConta::Pago>(documento, 1.0f);
        alterar<&MovimentoConta::RegPagamento>(documento, P);
        diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(p.Documentos[i].NumReg), documento);
    }

    ContaCorrente conta;
    // After the movement has been added, because a rebuild of the totals must already find it in
    // the plan.
    if (const Failure f = planearConta(diario, false, p.Valor, conta); f)
        return f;
    // The payment settles documents of the same member, so it is not his first movement and only
    // the end of his range moves.
    conta.UltReg = P;
    diario.add(ContaCorrente::fileName, ContaCorrente::length, qint64(p.CodInt), recordBytes(conta));

    if (comRecibo) {
        diario.add(NumeracaoRecibos::fileName, NumeracaoRecibos::length, 1, numeracaoLida);

        const RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
        const RecordFile linhas(LinhaRecibo::fileName, LinhaRecibo::length);
        // The first free positions for the header and for the lines, counting what the batch has
        // planned. A result below 1 is a failure of the file, told just below.
        const qint32 H = diario.nextFree(cabecalhos, CabecalhoRecibo::fileName),
                     K = diario.nextFree(linhas, LinhaRecibo::fileName);
        if (H < 1 || K < 1)
            return {VbErrors::DeviceIO, falhaDeFicheiro(H < 1 ? cabecalhos : linhas).text + NadaGravado};
        for (qint64 i = 0; i < quantos; ++i) {
            const Documento& d = p.Documentos[size_t(i)];
            LinhaRecibo l;
            l.NumLinha = double(K + i);
            l.Data = d.Data;
            l.Descricao = d.Descricao;
            l.NumDoc = d.NumDoc;
            l.Valor = d.Valor;
            l.Estado = 1;
            diario.add(LinhaRecibo::fileName, LinhaRecibo::length, K + i, recordBytes(l));
        }
        CabecalhoRecibo h;
        h.NumCab = H;
        h.CodInt = p.CodInt;
        h.Data = p.Data;
        h.NumRecibo = *recibo;
        h.Valor = p.Valor;
        h.ModoPagamento = p.Modo;
        h.PrimLinha = K;
        h.UltLinha = double(K + quantos - 1);
        h.Estado = CabecalhoRecibo::EstadoEmitido;
        diario.add(CabecalhoRecibo::fileName, CabecalhoRecibo::length, H, recordBytes(h));
        DocPagamentoRecibo docPag;
        docPag.NumDocPag = numDoc;
        // Written at the header's own number H, since the two files are matched by position and
        // not by a field.
        diario.add(DocPagamentoRecibo::fileName, DocPagamentoRecibo::length, H, recordBytes(docPag));
        m_numRecibo = *recibo;
    }
    // Set at the end, when nothing more can fail in the plan.
    m_numReg = P;
    m_numDocPag = numDoc;
    return {};
}

// The member's totals as planned so far plus `valor` (a debit or a credit), the
// posting's movement already planned. A record the source could not vouch
// for, on a ledger whole for him, is rebuilt from his movements, that one
// included (m_contas); one an earlier posting of the batch planned is added to.
Failure PaymentPosting::planearConta(const PostingJournal& diario, bool debito, double valor, ContaCorrente& conta)
{
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const qint64 k = qint64(m_pedido.CodInt);
    // Read through the journal, so the second posting of a batch for the same member adds to the
    // totals that the first one planned.
    conta = recordFromBytes<ContaCorrente>(diario.read(contas, ContaCorrente::fileName, k));
    if (contas.error())
        return {contas.error(), falhaDeFicheiro(contas).text + NadaGravado};
    // Only the first posting of the batch rebuilds; a record already planned is sound and is added
    // to. The rebuilt totals include the movement just planned, hence the return before valor is
    // added: adding it as well would count it twice.
    if (m_contas.refazer.contains(k) && !diario.planned(ContaCorrente::fileName, k)) {
        if (const Failure f = TotaisRefeitos::refazer(diario, m_pedido.CodInt, conta); f)
            return {f.number, f.text + NadaGravado};
        qCWarning(lcPosting).noquote() << ContaCorrente::fileName << "record" << k
                                       << "could not be vouched for: rebuilt from the member's movements";
        m_reconstruidos = true;
        return {};
    }
    if (!conta.saldoCentimos())  // changed since the source was asked
        return {
            VbErrors::DeviceIO,
            QStringLiteral("Os totais da conta do sócio Nº %1 estão danificados.").arg(m_pedido.NumSocio.trimmed()) +
                NadaGravado};
    (debito ? conta.TotalDebitos : conta.TotalCreditos) += valor;
    return {};
}

// An extra credit or a debit: the movement, then the member's totals.
Failure PaymentPosting::planearMovimento(PostingJournal& diario)
{
    const PedidoPagamento& p = m_pedido;
    Contador contadorMovimentos(ContadorRegistos::ficheiroMovimentos);
    Failure falha;
    // The same floor as for a payment: the numbers found in the files and the furthest record
    // planned.
    const std::optional<qint64> numero = contadorMovimentos.seguinte(
        std::max(m_contas.movimentos, diario.plannedEnd(MovimentoConta::fileName)), 1, diario, falha, m_avisos);
    if (!numero)
        return {falha.number, falha.text + NadaGravado};
    const double P = double(*numero);
    const bool debito = p.tipo == PedidoPagamento::Debito;

    const QDateTime agora = Clock::now();
    MovimentoConta mov;
    mov.NumReg = P;
    mov.Data = p.Data;
    mov.CodInt = p.CodInt;
    mov.NumSocio = p.NumSocio;
    mov.CodDescricao = float(debito ? p.CodigoDebito : CodigoCreditoExtra);
    mov.NumDoc = p.NumDocPag;
    m_numDocPag = p.NumDocPag;
    // The amount goes to one side only and the other stays at 0. The same choice decides which
    // total planearConta raises.
    mov.Debito = debito ? p.Valor : 0;
    mov.Credito = debito ? 0 : p.Valor;
    mov.CodOperador = p.Operador;
    mov.DataOp = Regional::formatDate(agora.date());
    mov.HoraOp = agora.time().toString(QStringLiteral("hh:mm:ss"));
    mov.Estado = MovimentoConta::EstadoValido;

    ContadorRegistos contador;
    contador.UltimoNum = P;
    diario.add(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length, 1, recordBytes(contador));
    // Planned before the totals, for the sake of a rebuild that reads the member's movements from
    // the plan.
    diario.add(MovimentoConta::fileName, MovimentoConta::length, qint64(P), recordBytes(mov));

    ContaCorrente conta;
    if (const Failure f = planearConta(diario, debito, p.Valor, conta); f)
        return f;
    // Unlike a payment, this can be the member's first movement, so the range is updated through
    // the record's own method instead of by setting UltReg.
    conta.acrescentarMovimento(P);
    diario.add(ContaCorrente::fileName, ContaCorrente::length, qint64(p.CodInt), recordBytes(conta));
    m_numReg = P;
    return {};
}

// Must name each file that planear and planearMovimento add records to: julgar passes the list to
// ContasGravaveis, which checks these files for cut records and picks the numberings to examine by
// their counters.
QStringList PaymentPosting::FicheirosEscritos(PedidoPagamento::Tipo tipo, bool comRecibo)
{
    QStringList f{ContadorRegistos::ficheiroMovimentos, MovimentoConta::fileName, ContaCorrente::fileName};
    if (tipo != PedidoPagamento::Pagamento)
        return f;
    f << ContadorRegistos::ficheiroLinhas << LinhaLiquidacao::fileName;
    if (comRecibo)
        f << NumeracaoRecibos::fileName << LinhaRecibo::fileName << CabecalhoRecibo::fileName
          << DocPagamentoRecibo::fileName;
    return f;
}

// Completes a posting that was interrupted before the program closed. With nothing pending it
// returns without asking for the lock, so a normal start does not wait, and a lock that cannot be
// had is no failure.
Failure PaymentPosting::RecuperarNoArranque(Servidor::AvisoEspera* aviso)
{
    if (!PostingJournal::pending())
        return {};
    const ServerLock reserva(aviso);
    if (!reserva.held())
        return {};  // the next posting completes it, under the lock
    if (const Failure f = PostingJournal::recover(); f)
        return {f.number,
                QStringLiteral("Um recebimento ficou por concluir e não foi possível completá-lo: ") + f.text};
    return {};
}
