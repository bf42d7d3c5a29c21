#include "bank/model/LancamentoRetorno.h"

#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaBancaria.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace LancamentoRetorno {
namespace {

constexpr int CreditoExtraCodigo = 22;
const QString NadaGravado = QStringLiteral(" Nada foi gravado.");
constexpr int SituacaoOffset = 313;  // FichaBancaria.SituacaoUltMov

qint64 centimos(double v) { return std::llround(v * 100); }
double euros(qint64 c) { return double(c) / 100; }

QString quem(const LinhaRetorno& l)
{
    return QStringLiteral("Sócio Nº %1 %2 (%3)")
        .arg(l.NumSocio, l.Nome, Regional::formatNumber(euros(l.Valor), u"###,##0.00"));
}

// A posting's date that is no date, told with what it dates.
Failure dataInvalida(const QString& doQue, const QString& data)
{
    if (ValorDatas::ValorData(data) != 0)
        return {};
    return {0, QStringLiteral("A data do %1 (%2) não é uma data válida. Nada foi gravado.").arg(doQue, data)};
}

// Why a posting may not start: the lock not held, or a posting that a stopped
// workstation left half-written that cannot be completed first.
Failure naoPodeLancar(const ServerLock& lock)
{
    if (!lock.held()) {
        if (const VbError* e = lock.error())
            return {e->number, Servidor::TextoFalha(*e) + QStringLiteral(" Nada foi gravado.")};
        return {VbErrors::PermissionDenied, Servidor::TextoOcupado};
    }
    if (const Failure f = PostingJournal::recover(); f)
        return {f.number,
                QStringLiteral("Um lançamento anterior ficou por concluir e não foi possível completá-lo: ") + f.text};
    return {};
}

// What one block scan of the ledger tells about the members of the list.
struct Socio {
    ContaCorrente conta;
    // His totals record is rebuilt before his first posting (the source could
    // not vouch for it): his documents are looked for among all his movements.
    bool refeito = false;
    std::vector<Aberto> abertos;
    std::vector<MovimentoConta> documentos;  // beside abertos, the records as read
    QSet<qint64> valores;                    // the amounts of his rows, cents

    // Where his documents are looked for.
    std::optional<RegistosDoSocio> registos() const
    {
        return refeito ? RegistosDoSocio{1, std::numeric_limits<qint64>::max()} : conta.movimentos();
    }
};

QString chaveCredito(double codInt, const QString& numDoc, qint64 valor)
{
    return QStringLiteral("%1|%2|%3").arg(qint64(codInt)).arg(numDoc.trimmed()).arg(valor);
}

QString chaveDebito(double codInt, int codigo, const QString& numDoc, const QString& data, qint64 valor)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(qint64(codInt))
        .arg(codigo)
        .arg(numDoc.trimmed(), data.trimmed())
        .arg(valor);
}

// A movement as the ledger scan meets it: the fields that choose it read
// from its bytes, the others the posting reads decoded only when asked for
// (most movements of a long ledger are passed over on their member's code).
struct MovimentoLido {
    qint64 CodInt = 0;
    float CodDescricao = 0, Pago = 0, Estado = 0;
    QByteArrayView bytes;

    bool credito() const { return CodigosDescricao::Pagamento(CodDescricao) || CodDescricao == CreditoExtraCodigo; }
    // NumReg, Data, NumDoc, Debito and Credito besides the fields above.
    MovimentoConta campos() const
    {
        static const Projection<MovimentoConta> lidos(
            &MovimentoConta::NumReg, &MovimentoConta::Data, &MovimentoConta::CodInt, &MovimentoConta::CodDescricao,
            &MovimentoConta::NumDoc, &MovimentoConta::Debito, &MovimentoConta::Credito, &MovimentoConta::Pago,
            &MovimentoConta::Estado);
        MovimentoConta m;
        lidos.apply(bytes, m);
        return m;
    }
};

// Every valid movement of the ledger with a sound member code, in one block
// scan: `visitar(n, lido)`.
template <class F> bool lerRazao(F&& visitar)
{
    const FieldBytes codInt(&MovimentoConta::CodInt), codDescricao(&MovimentoConta::CodDescricao),
        pago(&MovimentoConta::Pago), estado(&MovimentoConta::Estado);
    MovimentoLido m;
    return RecordFile(MovimentoConta::fileName, MovimentoConta::length).scan([&](qint64 n, QByteArrayView r) {
        const double c = codInt.f64(r);  // a damaged code is no member's
        m.Estado = estado.f32(r);
        if (m.Estado == MovimentoConta::EstadoValido && c >= 1 && c <= std::numeric_limits<qint32>::max()) {
            m.CodInt = qint64(c);
            m.CodDescricao = codDescricao.f32(r);
            m.Pago = pago.f32(r);
            m.bytes = r;
            visitar(n, std::as_const(m));
        }
        return true;
    });
}

// The row's return code into the member's bank record, planned in the batch
// (the whole record, every other byte as it was); nothing when it holds it,
// nor when the record could not be read (its zeros would blank it). `fichas`:
// none while the bank records' file does not exist (opening would make it:
// the batch that writes a record makes it). `comprimento`: the length of its
// records, which the posting's plan has made sure are of the current layout.
void planearSituacao(PostingJournal& lote, const RecordFile* fichas, int comprimento, double codInt, int codigo)
{
    const qint64 n = qint64(codInt);
    QByteArray registo;
    if (fichas) {
        registo = lote.read(*fichas, FichaBancaria::fileName, n);
        if (fichas->error())
            return;
    } else {
        registo = lote.planned(FichaBancaria::fileName, n).value_or(QByteArray(comprimento, '\0'));
    }
    const qint64 registos =
        fichas ? lote.recordCount(*fichas, FichaBancaria::fileName) : lote.plannedEnd(FichaBancaria::fileName);
    const float atual = qFromLittleEndian<float>(registo.constData() + SituacaoOffset);
    if (atual == float(codigo) && registos >= n)
        return;
    qToLittleEndian(float(codigo), registo.data() + SituacaoOffset);
    lote.add(FichaBancaria::fileName, comprimento, n, registo);
}

// The rows of a run land in batches of at most LinhasPorLote rows: one
// journal and one sync of each file a batch, each row whole or absent. A
// whole run (a payroll file's) is one batch, whatever its size: it lands
// whole or not at all. What a row's posting changes in the list (its mark,
// the counters) is kept until its batch has landed. A run that stops says
// exactly what landed before it stopped: how many rows, up to which.
class Lote {
public:
    explicit Lote(bool inteiro = false) : m_inteiro(inteiro) {}
    PostingJournal& diario() { return m_diario; }
    // After a row planned into the batch: who it is ("Sócio Nº ...") and what
    // to change once it lands.
    void planeada(const QString& quem, std::function<void()> depois)
    {
        m_quem = quem;
        m_depois.push_back(std::move(depois));
    }
    bool cheio() const { return !m_inteiro && int(m_depois.size()) >= LinhasPorLote; }

    // A row that cannot be planned, or a file that cannot be read, stops the
    // run for `motivo`: the rows planned before it land, unless the run is
    // whole.
    Failure parar(const Failure& motivo)
    {
        if (m_inteiro) {
            m_diario = PostingJournal();
            m_depois.clear();
        } else if (const Failure f = gravar(); f) {
            return f;
        }
        return {motivo.number, motivo.text + gravadas()};
    }

    // Writes the batch; empty when it landed.
    Failure gravar()
    {
        if (m_diario.writes().empty() && m_depois.empty())
            return {};
        bool depois = false;
        const Failure f = m_diario.run(&depois);
        m_diario = PostingJournal();
        std::vector<std::function<void()>> feitas;
        feitas.swap(m_depois);
        if (!f) {
            m_gravou = true;
            if (!feitas.empty()) {
                m_efectuados += qint64(feitas.size());
                m_ultima = m_quem;
            }
            for (const auto& marcar : feitas)
                marcar();
            return {};
        }
        return {f.number, f.text + gravadas(depois ? qsizetype(feitas.size()) : 0)};
    }

private:
    // What the batches that landed wrote, for a run that stopped; `aMeio`:
    // the rows of a batch left for the journal to complete.
    QString gravadas(qsizetype aMeio = 0) const
    {
        const QString completar = QStringLiteral(" Os últimos %1 registos ficaram a meio e serão completados no "
                                                 "próximo lançamento ou quando o programa voltar a arrancar.")
                                      .arg(aMeio);
        if (m_efectuados == 0 && aMeio > 0)
            return completar;
        if (m_efectuados == 0)
            return m_gravou ? QStringLiteral(" Não foi efectuado nenhum registo.") : NadaGravado;
        const QString feitos =
            m_efectuados == 1
                ? QStringLiteral(" Foi efectuado 1 registo, o do %1.").arg(m_ultima)
                : QStringLiteral(" Foram efectuados %1 registos, até ao do %2.").arg(m_efectuados).arg(m_ultima);
        return feitos + (aMeio > 0 ? completar : QStringLiteral(" Os restantes não foram gravados."));
    }

    bool m_inteiro;
    PostingJournal m_diario;
    std::vector<std::function<void()>> m_depois;
    QString m_quem;           // the last row planned
    bool m_gravou = false;    // a batch landed
    qint64 m_efectuados = 0;  // the rows of the batches that landed
    QString m_ultima;         // the last of them
};

// Plans and lands a run's rows through `lote` (`planear`, which returns why
// it stopped): a file that cannot be read stops it as a row that cannot be
// planned does, and what landed before is told.
template <class F> Failure lancarAte(Lote& lote, F&& planear)
{
    try {
        return planear();
    } catch (const RaisedFailure& e) {
        return lote.parar(e.failure);
    }
}

// What a run is, for the refusal of the whole of it: its rows to post, which
// are debits for a charge, and the file they came from (empty when unknown).
struct Corrida {
    bool debitos = false;
    QString ficheiro;
};

// The refusal of a run before its first write, `motivo` the reason: its first
// line says that no row of the file was posted (a reader would otherwise take
// the other rows for posted), then why, then what to do.
Failure nadaLancado(const Corrida& corrida, qsizetype registos, const Failure& motivo)
{
    const QString doFicheiro =
        corrida.ficheiro.isEmpty() ? QString() : QStringLiteral(" do ficheiro \"%1\"").arg(corrida.ficheiro);
    const QString oQue = corrida.debitos ? QStringLiteral("débito") : QStringLiteral("registo");
    const QString primeira =
        registos > 1 ? QStringLiteral("Nenhum dos %1 %2s a lançar%3 foi lançado.").arg(registos).arg(oQue, doFicheiro)
        : registos == 1 ? QStringLiteral("O %1 a lançar%2 não foi lançado.").arg(oQue, doFicheiro)
                        : QStringLiteral("Nenhum %1%2 foi lançado.").arg(oQue, doFicheiro);
    return {motivo.number,
            primeira + u'\n' + motivo.text + u'\n' +
                (corrida.debitos
                     ? QStringLiteral("Depois de reparado o que fica dito (por exemplo, repondo uma cópia de "
                                      "segurança), lance de novo os débitos.")
                     : QStringLiteral("Depois de reparado o que fica dito (por exemplo, repondo uma cópia de "
                                      "segurança), lance de novo o ficheiro.")) +
                NadaGravado};
}

// Whether the postings of a run may write every file it writes and the
// totals of every member of `linhas` that `lancar` keeps, asked of the source
// once for all before the first write: a run that cannot post one of them
// soundly posts none, and names him and why; `contas` tells whose totals
// record is rebuilt from the ledger first, and what the numberings go past.
template <class Lancar> Failure contasGravaveis(const std::vector<LinhaRetorno>& linhas, const QStringList& ficheiros,
                                                PaymentPosting::Contas& contas, const Corrida& corrida, Lancar&& lancar)
{
    QList<double> codigos;
    for (const LinhaRetorno& l : linhas)
        if (l.CodInt > 0 && lancar(l))
            codigos << l.CodInt;
    const qsizetype registos = codigos.size();
    try {
        if (const Failure f = PaymentPosting::ContasGravaveis(codigos, ficheiros, &contas); f)
            return nadaLancado(corrida, registos, f);
    } catch (const VbError& e) {
        return nadaLancado(corrida, registos, {e.number, ErrosNomes::Texto(e)});
    }
    return {};
}

// Every file a run may write, checked before its first change: one that can
// only be read is told and nothing is written, the register of posted files
// included.
Failure naoGravavel(const QStringList& ficheiros)
{
    const Failure f = PostingJournal::checkWritable(ficheiros);
    return f ? Failure{f.number, f.text + NadaGravado} : Failure{};
}

// Where the movements of an earlier posting of a file lie in the ledger:
// after its mark, up to the next posting's mark.
struct Intervalo {
    qint64 depois = 0, ate = 0;
    bool contem(qint64 n) const { return n > depois && n <= ate; }
};

// The credits that may be the rows of a file the register does not hold,
// gathered by the ledger scan.
//
// A payroll file's rows, which carry neither reference nor date, are
// compared with the credits no sound record vouches for (written before the
// register, or by a posting whose record is gone or damaged).
//
// A return row says who (the member's code), how much, and the transfer
// reference; it carries no date of its own, and only the header dates the
// operation. A row is the same row as an earlier credit of its member,
// reference and amount, whichever posting wrote it (registered, of another
// file, or from before the register), unless the two operations lie too far
// apart for one operation, as the member's earlier bank credits tell. The
// operation of a registered credit is its file's date. Of another the ledger
// keeps no operation date, only when it was credited: its payment date and
// the day it was written, on or after its operation date (a collection is
// credited once it is made, however late), so the earlier of the two is the
// latest its operation can be.
// - his references come back within the year (the same every month or
//   quarter): only the operation date tells the next month from the same
//   file, and operations less than MesmaOperacao days apart are one; a
//   credit the register cannot vouch for is this file's only when it was
//   credited on or after this file's operation date, the first so credited
//   the nearest (a month posted late, or several caught up on one day);
// - they change from one operation to the next (they name it), or come back
//   after a year (a month's name): operations less than half a year apart
//   are one;
// - one operation only has credited him: nothing tells whether they come
//   back next month, and operations less than MesmaOperacao days apart are
//   one, a credit the register cannot vouch for as in the first case.
// Where the operation date alone took the rows for the same, the question
// says so. Where the references come back and the register cannot vouch for
// the credits, a file sent again dated after the day its rows were credited
// is taken for a new month, and a month skipped then posted after a later
// one for one sent again: the README states that limit.
class Procura {
public:
    // Operation dates less than this apart are one operation where nothing
    // else tells (half the shortest period of a direct debit, a month).
    static constexpr qint64 MesmaOperacao = 15;
    // A reference that names its operation comes back, at the soonest, with
    // the same month's name a year later.
    static constexpr qint64 MeioAno = 183;
    // A reference that comes back after this long names its month.
    static constexpr qint64 VoltaDoAno = 300;

    Procura(const ImportacaoRetorno& importacao, const std::vector<FicheiroLancado>& registos)
        : m_folha(importacao.Ficheiro.Tipo == FicheiroLancado::Folha), m_registos(registos), m_contabilizados(registos),
          m_desde(m_folha ? 0 : FicheirosLancados::DiaOperacao(importacao.Ficheiro.DataOperacao))
    {
        m_porRegisto.assign(registos.size(), -1);
        if (!m_folha)
            for (const LinhaRetorno& l : importacao.linhas)
                if (l.cobrada() && l.CodInt > 0) {
                    Socio& s = m_socios[qint64(l.CodInt)];
                    s.numSocio = l.NumSocio.trimmed();
                    s.referencias.insert(l.Referencia.trimmed());
                }
    }

    // A valid credit of one of the rows' members, ledger record n, of
    // `valor` cents; `deUmaLinha`: the amount of one of his rows.
    void credito(qint64 n, const MovimentoLido& m, qint64 valor, bool deUmaLinha)
    {
        static const FieldBytes data(&MovimentoConta::Data), dataOp(&MovimentoConta::DataOp),
            numDoc(&MovimentoConta::NumDoc);
        if (m_folha && !deUmaLinha)
            return;
        const qint64 dia = FicheirosLancados::Dia(data.stored(m.bytes));
        const qint64 escrito = FicheirosLancados::Dia(dataOp.stored(m.bytes));
        const std::optional<size_t> registado = m_contabilizados.lancamento(n, escrito);
        const QString doc = numDoc.decoded(m.bytes).trimmed();
        if (!m_folha) {
            const auto socio = m_socios.find(m.CodInt);
            if (doc.isEmpty() || socio == m_socios.end())
                return;
            const bool daLinha = socio->referencias.contains(doc);
            // The operation that credited it: a registered posting's file's
            // date; else the latest it can be, the earlier of its payment
            // date and the day it was written.
            qint64 operacao = dia != 0 && escrito != 0 ? std::min(dia, escrito) : dia;
            if (registado) {
                const FicheiroLancado& f = m_registos[*registado];
                if (f.Tipo != FicheiroLancado::Retorno)
                    return;
                if (const qint64 d = FicheirosLancados::DiaOperacao(f.DataOperacao))
                    operacao = d;
            } else if (!daLinha && !DeTransferencia(doc, socio->numSocio)) {
                return;  // no bank credit: a receipt's or a cheque's number
            }
            if (operacao == 0)
                return;
            socio->historia[doc].push_back(operacao);
            if (!deUmaLinha || !daLinha)
                return;
            qsizetype i = -1;
            if (registado) {
                qsizetype& r = m_porRegisto[*registado];
                if (r < 0)
                    r = novoLancamento(data.decoded(m.bytes).trimmed(), m_registos[*registado].Nome);
                i = r;
            } else {
                // The posting that wrote it: its payment date and the day it was written.
                const QString lancamento =
                    QString::fromLatin1(data.stored(m.bytes)) + QString::fromLatin1(dataOp.stored(m.bytes));
                auto it = m_indices.constFind(lancamento);
                if (it == m_indices.cend())
                    it = m_indices.insert(lancamento, novoLancamento(data.decoded(m.bytes).trimmed(), {}));
                i = it.value();
            }
            m_achados[chaveCredito(double(m.CodInt), doc, valor)].push_back({i, dia, operacao, !registado});
            return;
        }
        // A payroll posting's credit the register does not vouch for: no
        // reference, or the old "FP" document number.
        if (registado || (!doc.isEmpty() && !(doc.startsWith(QStringLiteral("FP")) && doc.size() == 18)))
            return;
        Lancamento& l =
            m_lancamentos[QString::fromLatin1(data.stored(m.bytes)) + QString::fromLatin1(dataOp.stored(m.bytes))];
        l.dia = dia;
        l.data = data.decoded(m.bytes).trimmed();
        ++l.creditos[chaveCredito(double(m.CodInt), QString(), valor)];
    }

    // What the credits found tell about the rows to post, `pendentes` (in
    // the file's order) and `linhas` (their count by key); none when they
    // match nothing that asks.
    std::optional<FicheirosLancados::Creditadas> resultado(const std::vector<const LinhaRetorno*>& pendentes,
                                                           const QHash<QString, int>& linhas) const
    {
        std::optional<FicheirosLancados::Creditadas> r;
        const int de = int(pendentes.size());
        const auto nomear = [&r](const LinhaRetorno& l) {
            if (!r->socios.contains(l.NumSocio))
                r->socios << l.NumSocio;
        };
        if (!m_folha) {
            // Each row takes a credit of its key not taken yet within its
            // reference's recurrence, the nearest operation first, then the
            // earliest payment date: a file's own posting comes before later
            // months' of the same key, posted in whatever order.
            r.emplace();
            r->de = de;
            QHash<QString, std::vector<Achado>> possiveis;
            QHash<QString, qsizetype> tomadas;
            std::vector<bool> usados(size_t(m_datas.size()), false);
            for (const LinhaRetorno* l : pendentes) {
                const QString referencia = l->Referencia.trimmed();
                const QString chave = chaveCredito(l->CodInt, referencia, l->Valor);
                auto p = possiveis.find(chave);
                if (p == possiveis.end())
                    p = possiveis.insert(chave, possiveisDe(qint64(l->CodInt), referencia, chave));
                qsizetype& k = tomadas[chave];
                if (k >= qsizetype(p->size()))
                    continue;
                const Achado& a = (*p)[size_t(k++)];
                usados[size_t(a.lancamento)] = true;
                ++r->linhas;
                nomear(*l);
                // Rows that only the operation date tells: the question says
                // so, with the farthest credit it took.
                if (a.motivo != FicheirosLancados::Creditadas::PelasLinhas &&
                    (r->motivo == FicheirosLancados::Creditadas::PelasLinhas || a.motivo < r->motivo))
                    r->motivo = a.motivo;
                if (const int d = int(std::abs(a.operacao - m_desde));
                    a.motivo != FicheirosLancados::Creditadas::PelasLinhas && d >= r->dias) {
                    r->dias = d;
                    r->peloLancamento = a.semRegisto;
                }
            }
            if (r->motivo != FicheirosLancados::Creditadas::PelasLinhas)
                r->dataOperacao = QDate::fromJulianDay(m_desde).toString(QStringLiteral("dd-MM-yyyy"));
            QStringList ficheiros;
            for (qsizetype i = 0; i < m_datas.size(); ++i) {
                bool dito = !usados[size_t(i)];
                for (qsizetype j = 0; j < r->datas.size() && !dito; ++j)
                    dito = r->datas[j] == m_datas[i] && ficheiros[j] == m_ficheiros[i];
                if (dito)
                    continue;
                r->datas << m_datas[i];
                ficheiros << m_ficheiros[i];
            }
            if (std::any_of(ficheiros.cbegin(), ficheiros.cend(), [](const QString& f) { return !f.isEmpty(); }))
                r->ficheiros = ficheiros;
            if (r->linhas == 0)
                r.reset();
            return r;
        }
        // The latest posting that credited every row.
        const Lancamento* ultimo = nullptr;
        for (const Lancamento& l : m_lancamentos) {
            int casadas = 0;
            for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
                casadas += std::min(it.value(), l.creditos.value(it.key()));
            if (de > 0 && casadas == de && (!ultimo || l.dia > ultimo->dia))
                ultimo = &l;
        }
        if (ultimo) {
            r.emplace();
            r->linhas = r->de = de;
            r->datas = QStringList{ultimo->data};
            for (const LinhaRetorno* l : pendentes)
                nomear(*l);
        }
        return r;
    }

    // Whether `doc` reads as a transfer reference of member `numSocio`: up
    // to ten characters of the operation's reference, "N" and his number.
    static bool DeTransferencia(const QString& doc, const QString& numSocio)
    {
        const qsizetype n = doc.lastIndexOf(u'N');
        const QStringView numero = QStringView(doc).sliced(n + 1);
        if (n < 0 || n > 10 || numero.isEmpty() || numero.size() > 9 ||
            !std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        bool ok = false;
        const double socio = numSocio.toDouble(&ok);
        return ok && double(numero.toLongLong()) == socio;
    }

private:
    using Motivo = FicheirosLancados::Creditadas::Motivo;
    // A return file's credit of a key: the posting that wrote it (an index
    // into m_datas), its payment day, and the day of the operation that
    // credited it, or, where the register cannot vouch for it, the latest
    // that operation can be; beside the row, why it is taken for the row.
    struct Achado {
        qsizetype lancamento = 0;
        qint64 dia = 0;
        qint64 operacao = 0;
        bool semRegisto = false;
        Motivo motivo = FicheirosLancados::Creditadas::PelasLinhas;
    };
    struct Lancamento {
        QString data;  // the payment date, as stored
        qint64 dia = 0;
        QHash<QString, int> creditos;
    };
    // A member of the rows: his number, his rows' references, and the days
    // of the operations that credited each of his bank references.
    struct Socio {
        QString numSocio;
        QSet<QString> referencias;
        QHash<QString, std::vector<qint64>> historia;
    };

    // A new posting's index, with its payment date and the file the register
    // holds for it (empty: none).
    qsizetype novoLancamento(const QString& data, const QString& ficheiro)
    {
        m_datas << data;
        m_ficheiros << ficheiro;
        return m_datas.size() - 1;
    }

    // The shortest time between two operations that credited the member one
    // reference (`referencia`'s own first, then any of his), none when no
    // reference of his came back.
    static std::optional<qint64> recorrencia(const std::vector<qint64>& dias)
    {
        std::vector<qint64> d = dias;
        std::sort(d.begin(), d.end());
        std::optional<qint64> menor;
        for (size_t i = 1; i < d.size(); ++i)
            if (const qint64 g = d[i] - d[i - 1]; g >= MesmaOperacao && (!menor || g < *menor))
                menor = g;
        return menor;
    }

    // How far from this file's operation a credit of the member's
    // `referencia` is still this operation's, and what tells it.
    std::pair<qint64, Motivo> janela(const Socio& s, const QString& referencia) const
    {
        const std::vector<qint64> proprios = s.historia.value(referencia);
        const std::optional<qint64> propria = recorrencia(proprios);
        std::optional<qint64> volta = propria;
        bool outras = false;
        for (auto it = s.historia.cbegin(); it != s.historia.cend(); ++it) {
            if (it.key() == referencia)
                continue;
            if (const std::optional<qint64> g = propria ? std::nullopt : recorrencia(it.value());
                g && (!volta || *g < *volta))
                volta = g;
            for (qint64 d : it.value())
                outras = outras || std::all_of(proprios.begin(), proprios.end(),
                                               [d](qint64 p) { return std::abs(p - d) >= MesmaOperacao; });
        }
        // References that come back within the year: the same every month
        // (or quarter); only the operation date tells one from the next.
        if (volta && *volta < VoltaDoAno)
            return {MesmaOperacao, FicheirosLancados::Creditadas::Repetem};
        // References that name their operation, a month's name at most
        // coming back a year later.
        if (volta || outras)
            return {MeioAno, FicheirosLancados::Creditadas::PelasLinhas};
        return {MesmaOperacao, FicheirosLancados::Creditadas::UmaOperacao};
    }

    // The credits of `chave` that can be the row's: those of an operation
    // within the reference's recurrence of this file's, the nearest first
    // (then the earliest payment day, then the ledger's order). A file whose
    // header holds no date is near every one. Where only the operation date
    // tells, a credit the register cannot vouch for is this file's only when
    // it was credited on or after that date: its own operation is unknown,
    // and however late it was posted it came no sooner than its collection.
    std::vector<Achado> possiveisDe(qint64 codInt, const QString& referencia, const QString& chave) const
    {
        static const Socio ninguem;
        const auto socio = m_socios.constFind(codInt);
        const auto [dias, motivo] = janela(socio == m_socios.cend() ? ninguem : *socio, referencia);
        std::vector<Achado> v;
        const bool depois = motivo != FicheirosLancados::Creditadas::PelasLinhas;
        for (Achado a : m_achados.value(chave))
            if (m_desde == 0 ||
                (a.semRegisto && depois ? a.operacao >= m_desde : std::abs(a.operacao - m_desde) < dias)) {
                a.motivo = motivo;
                v.push_back(a);
            }
        std::stable_sort(v.begin(), v.end(), [this](const Achado& a, const Achado& b) {
            const qint64 da = std::abs(a.operacao - m_desde), db = std::abs(b.operacao - m_desde);
            return da != db ? da < db : a.dia < b.dia;
        });
        return v;
    }

    bool m_folha;
    const std::vector<FicheiroLancado>& m_registos;
    FicheirosLancados::Contabilizados m_contabilizados;
    qint64 m_desde;  // a return file's operation day; 0 when its header holds no date
    // A return file's: the credits of each key, in the ledger's order.
    QHash<QString, std::vector<Achado>> m_achados;
    QHash<qint64, Socio> m_socios;             // by member code
    QHash<QString, qsizetype> m_indices;       // an unregistered posting's payment date and day written: its index
    std::vector<qsizetype> m_porRegisto;       // a register record's posting: its index, -1 for none yet
    QStringList m_datas;                       // each posting's payment date, by index
    QStringList m_ficheiros;                   // and the file the register holds for it
    QHash<QString, Lancamento> m_lancamentos;  // a payroll file's: by payment date and posting day
};

// Where the earlier postings of `ficheiro` lie in the ledger.
std::vector<Intervalo> lancamentosDe(const std::vector<FicheiroLancado>& registo, const FicheiroLancado& ficheiro)
{
    std::vector<Intervalo> v;
    for (size_t i = 0; i < registo.size(); ++i)
        if (FicheirosLancados::MesmoFicheiro(registo[i], ficheiro))
            v.push_back({qint64(registo[i].Marca),
                         i + 1 < registo.size() ? qint64(registo[i + 1].Marca) : std::numeric_limits<qint64>::max()});
    return v;
}

// Plans the rows still to post into batches and lands them; `creditos`: the
// credits of each return row's key that earlier postings of the file wrote;
// `antesDoPrimeiro`, when given, plans its writes into the batch of the
// first row posted, once that row is planned. Why the run stopped, when it
// did: the batches before it stay.
Failure lancarLinhas(std::vector<LinhaRetorno>& linhas, bool folha, const Opcoes& o, std::map<qint64, Socio>& socios,
                     const QHash<QString, int>& creditos, const PaymentPosting::Contas& contas,
                     std::function<void(PostingJournal&)> antesDoPrimeiro, Lote& lote, Resultado& r,
                     const Progresso& progresso)
{
    const std::array<QString, 41> descricoes = DocumentosRecebidos::Descricoes();
    // Opened as its opener tells; the plan (ContasGravaveis) refused a file not
    // in the current layout before this.
    const FichasBancarias::FicheiroBancario bancos = FichasBancarias::FicheiroBancario::Abrir();
    const std::unique_ptr<const RecordFile> fichas =
        bancos.existe() ? std::make_unique<const RecordFile>(bancos.registos()) : nullptr;
    QHash<QString, int> ocorrencias;  // the rows of each key so far, the marked ones too
    for (LinhaRetorno& l : linhas) {
        if (lote.cheio())
            if (const Failure f = lote.gravar(); f)
                return f;
        if (l.CodInt > 0)
            planearSituacao(lote.diario(), fichas.get(), bancos.comprimento(), l.CodInt, l.Codigo);
        if (fichas && fichas->error())
            return lote.parar({VbErrors::DeviceIO, QStringLiteral("Não foi possível ler a situação do sócio Nº %1 em "
                                                                  "\"%2\".")
                                                       .arg(l.NumSocio, FichaBancaria::fileName)});
        if (!l.cobrada())
            continue;
        const QString numDoc = l.Referencia.trimmed();
        const QString chave = chaveCredito(l.CodInt, numDoc, l.Valor);
        const int ordem = !folha && l.CodInt > 0 && l.Valor > 0 ? ++ocorrencias[chave] : 0;
        if (l.Lancamento != LinhaRetorno::PorLancar && l.Lancamento != LinhaRetorno::NaoLancada)
            continue;
        const auto passar = [&](const QString& motivo) {
            l.Lancamento = LinhaRetorno::NaoLancada;
            l.Motivo = motivo;
            r.NaoLancadas << quem(l) + QStringLiteral(": ") + motivo;
        };
        if (l.CodInt <= 0) {
            passar(QStringLiteral("não existe no ficheiro de sócios"));
            continue;
        }
        if (l.Valor <= 0) {
            passar(QStringLiteral("valor 0"));
            continue;
        }
        // The n-th row of a key is posted once that posting holds n credits of it.
        if (ordem > 0 && ordem <= creditos.value(chave)) {
            passar(QStringLiteral("já lançado anteriormente"));
            continue;
        }
        Socio& s = socios[qint64(l.CodInt)];
        PedidoPagamento p;
        p.CodInt = l.CodInt;
        p.NumSocio = l.NumSocio;
        p.Data = o.Data;
        p.CodigoModo = o.CodigoModo;
        p.Modo = o.Modo.left(20);
        p.NumDocPag = numDoc;
        p.Valor = euros(l.Valor);
        p.Operador = o.Operador;
        p.ComRecibo = o.ComRecibo;
        const std::optional<std::vector<size_t>> escolha = s.registos() ? Emparelhar(s.abertos, l.Valor) : std::nullopt;
        if (escolha && !escolha->empty()) {
            for (size_t i : *escolha) {
                const MovimentoConta& d = s.documentos[i];
                const int codigo = int(d.CodDescricao);
                p.Documentos.push_back({d.NumReg, d.Data,
                                        codigo >= 1 && codigo <= 40 ? descricoes[size_t(codigo)].trimmed() : QString(),
                                        d.NumDoc.trimmed(), euros(s.abertos[i].Valor)});
            }
        } else {
            p.tipo = PedidoPagamento::CreditoExtra;
        }
        PaymentPosting lancamento(p);
        if (const Failure f = lancamento.planearEm(lote.diario(), &contas); f)
            return lote.parar({f.number, quem(l) + QStringLiteral(": ") + f.text});
        if (antesDoPrimeiro) {
            antesDoPrimeiro(lote.diario());
            antesDoPrimeiro = nullptr;
        }
        // What the next rows of the member find.
        const bool pagamento = p.tipo == PedidoPagamento::Pagamento;
        if (pagamento) {
            std::vector<size_t> idx = *escolha;
            std::sort(idx.rbegin(), idx.rend());
            for (size_t i : idx) {
                s.abertos.erase(s.abertos.begin() + qsizetype(i));
                s.documentos.erase(s.documentos.begin() + qsizetype(i));
            }
        } else {
            MovimentoConta d;
            d.NumReg = lancamento.NumReg();
            d.Data = p.Data;
            d.CodDescricao = CreditoExtraCodigo;
            d.NumDoc = p.NumDocPag;
            s.abertos.push_back({d.NumReg, -l.Valor, 0});
            s.documentos.push_back(d);
        }
        s.conta.acrescentarMovimento(lancamento.NumReg());
        const int abatidos = pagamento ? int(escolha->size()) : 0;
        lote.planeada(quem(l), [&r, &l, pagamento, abatidos, refeitos = lancamento.reconstruidos(),
                                avisos = lancamento.avisos()] {
            if (refeitos)
                r.Refeitos << quem(l);
            for (const QString& a : avisos)
                if (!r.Avisos.contains(a))
                    r.Avisos << a;
            r.Abatidos += abatidos;
            r.CreditosExtra += pagamento ? 0 : 1;
            l.Lancamento = pagamento ? LinhaRetorno::Lancada : LinhaRetorno::CreditoExtra;
            l.Creditado = l.Valor;
            l.Motivo.clear();
            ++r.Efectuados;
        });
        if (progresso)
            progresso();
    }
    return lote.gravar();
}

}  // namespace

std::optional<std::vector<size_t>> Emparelhar(const std::vector<Aberto>& abertos, qint64 valor)
{
    std::vector<size_t> lista;
    qint64 soma = 0;
    const auto passo = [&](size_t i) {
        lista.push_back(i);
        soma += abertos[i].Valor;
        return soma == valor;
    };
    for (size_t i = 0; i < abertos.size(); ++i)
        if (passo(i))
            return lista;
    if (soma == valor)
        return lista;
    lista.clear();
    soma = 0;
    for (size_t i = 0; i < abertos.size(); ++i)
        if (abertos[i].Debito == valor && passo(i))
            return lista;
    if (soma == valor)
        return lista;
    lista.clear();
    soma = 0;
    for (size_t i = abertos.size(); i-- > 0;)
        if (passo(i))
            return lista;
    if (soma == valor)
        return lista;
    return std::nullopt;
}

Failure Validar(const Opcoes& o)
{
    if (o.CodigoModo < 31 || o.CodigoModo > 40)
        return {0, QStringLiteral("Indique a descrição do movimento: um modo de pagamento com texto (códigos 31 a "
                                  "40). Nada foi gravado.")};
    return dataInvalida(QStringLiteral("recebimento"), o.Data);
}

static Resultado gravar(ImportacaoRetorno& importacao, const Opcoes& o, const Progresso& progresso,
                        Servidor::AvisoEspera* aviso);

Resultado Gravar(ImportacaoRetorno& importacao, const Opcoes& o, const Progresso& progresso,
                 Servidor::AvisoEspera* aviso)
{
    // A file that cannot be read before the rows are planned (the register,
    // the ledger scan) stops the run before anything is written; one that
    // fails later is told by the batches with what they wrote (lancarAte).
    try {
        return gravar(importacao, o, progresso, aviso);
    } catch (const RaisedFailure& e) {
        Resultado r;
        r.falha = {e.failure.number, e.failure.text + NadaGravado};
        return r;
    }
}

static Resultado gravar(ImportacaoRetorno& importacao, const Opcoes& o, const Progresso& progresso,
                        Servidor::AvisoEspera* aviso)
{
    Resultado r;
    if ((r.falha = Validar(o)))
        return r;
    const ServerLock reserva(aviso);
    QStringList escritos = PaymentPosting::FicheirosEscritos(PedidoPagamento::Pagamento, o.ComRecibo);
    escritos << FichaBancaria::fileName << FicheiroLancado::fileName;
    if ((r.falha = naoPodeLancar(reserva)) || (r.falha = naoGravavel(escritos)))
        return r;
    PaymentPosting::Contas contas;
    if ((r.falha = contasGravaveis(
             importacao.linhas, escritos, contas, {false, importacao.Ficheiro.Nome}, [](const LinhaRetorno& l) {
                 return l.cobrada() && l.Valor > 0 &&
                        (l.Lancamento == LinhaRetorno::PorLancar || l.Lancamento == LinhaRetorno::NaoLancada);
             })))
        return r;
    std::vector<LinhaRetorno>& linhas = importacao.linhas;
    const bool folha = importacao.Ficheiro.Tipo == FicheiroLancado::Folha;

    // The file among those posted before: a return file's earlier posting
    // holds the movements its rows may already have.
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 movimentos = razao.recordCount();
    Failure falha;
    const std::optional<FicheirosLancados::Registo> registo = FicheirosLancados::Ler(falha, movimentos);
    if (!registo) {
        r.falha = {falha.number, falha.text + NadaGravado};
        return r;
    }
    r.AvisoRegisto = registo->dano;
    const std::vector<FicheiroLancado>& lancados = registo->registos;
    const std::vector<Intervalo> dessaOperacao =
        folha ? std::vector<Intervalo>() : lancamentosDe(lancados, importacao.Ficheiro);
    const std::optional<size_t> anterior =
        folha ? FicheirosLancados::Ultimo(lancados, importacao.Ficheiro) : std::nullopt;
    // A file the register does not hold: the credits it cannot vouch for.
    std::optional<Procura> procura;
    if (folha ? !anterior && !importacao.Registado : dessaOperacao.empty())
        procura.emplace(importacao, lancados);
    const auto dessaOperacaoContem = [&](qint64 n) {
        return std::any_of(dessaOperacao.begin(), dessaOperacao.end(), [n](const Intervalo& i) { return i.contem(n); });
    };

    // The members of the rows still to post, their totals, open documents and
    // the credits the operation's earlier postings gave them.
    std::map<qint64, Socio> socios;
    QHash<QString, int> porLancar;  // the rows still to post, by their credit's key
    std::vector<const LinhaRetorno*> pendentes;  // and in the file's order
    for (const LinhaRetorno& l : linhas)
        if (l.cobrada() && l.CodInt > 0 &&
            (l.Lancamento == LinhaRetorno::PorLancar || l.Lancamento == LinhaRetorno::NaoLancada)) {
            socios[qint64(l.CodInt)].valores.insert(l.Valor);
            if (l.Valor > 0) {
                ++porLancar[chaveCredito(l.CodInt, folha ? QString() : l.Referencia.trimmed(), l.Valor)];
                pendentes.push_back(&l);
            }
        }
    const RecordFile ficheiroContas(ContaCorrente::fileName, ContaCorrente::length);
    for (auto& [codInt, s] : socios) {
        s.conta = ficheiroContas.read<ContaCorrente>(codInt);
        s.refeito = contas.refazer.contains(codInt);
    }
    QHash<QString, int> creditos;  // valid payments and extra credits of each key
    qint64 antigo = 0;             // the last credit of these payroll bytes by their old document number
    const bool comCreditos = !dessaOperacao.empty() || folha;
    // A document whose amount is damaged is no open document: no debit is
    // matched to it, nor is it settled (counted and logged).
    ValoresLidos valores;
    const bool razaoLida = lerRazao([&](qint64 n, const MovimentoLido& lido) {
        const auto it = socios.find(lido.CodInt);
        if (it == socios.end())
            return;
        Socio& s = it->second;
        if (lido.credito() && procura) {
            static const FieldBytes credito(&MovimentoConta::Credito);
            if (const std::optional<qint64> c = Cents::of(credito.f64(lido.bytes)))
                procura->credito(n, lido, *c, s.valores.contains(*c));
        }
        if (lido.credito() && comCreditos) {
            const MovimentoConta m = lido.campos();
            // Only a credit of one of his rows' amounts can be one of theirs.
            const std::optional<qint64> credito = Cents::of(m.Credito);
            if (!dessaOperacao.empty() && credito && s.valores.contains(*credito) && dessaOperacaoContem(n))
                ++creditos[chaveCredito(m.CodInt, m.NumDoc, *credito)];
            if (folha && m.NumDoc == importacao.RefAntiga)
                antigo = n;
        }
        if (const std::optional<RegistosDoSocio> registos = s.registos();
            registos && registos->contem(n) && CodigosDescricao::Documento(lido.CodDescricao) && lido.Pago == 0) {
            const MovimentoConta m = lido.campos();
            qint64 debito = 0, credito = 0;
            if (!valores.centimos(m.Debito, m.Credito, debito, credito))
                return;
            s.abertos.push_back({m.NumReg, debito - credito, debito});
            MovimentoConta d;
            d.NumReg = m.NumReg;
            d.Data = m.Data;
            d.CodDescricao = m.CodDescricao;
            d.NumDoc = m.NumDoc;
            s.documentos.push_back(d);
        }
    });
    if (!razaoLida || ficheiroContas.error() || razao.error()) {
        r.falha = {VbErrors::DeviceIO, QStringLiteral("Não foi possível ler as contas correntes.") + NadaGravado};
        return r;
    }
    valores.registar(MovimentoConta::fileName);

    // A run that posts enters the register in its first batch (a return
    // file's run, once it reaches a row to post): after a kill the record and
    // that batch are both there or neither.
    bool registou = false;
    const auto registar = [&](PostingJournal& diario) {
        FicheiroLancado novo = importacao.Ficheiro;
        novo.DataLancamento = Regional::formatDate(Clock::today());
        novo.Marca = double(movimentos);
        FicheirosLancados::Acrescentar(diario, *registo, novo);
        registou = true;
    };
    Lote lote(folha);

    // The same payroll rows posted before: nothing until the user agrees.
    if (folha && !importacao.Registado) {
        std::optional<FicheiroLancado> antes;
        if (anterior) {
            antes = lancados[*anterior];
        } else if (antigo > 0) {
            antes = importacao.Ficheiro;
            antes->DataLancamento = razao.readFields<&MovimentoConta::DataOp>(antigo).DataOp.trimmed();
        }
        if (antes && o.Repetir != antes) {
            r.Repetido = antes;
            return r;
        }
    }
    // Rows the ledger holds credits of that the register cannot vouch for:
    // nothing until the user agrees.
    if (procura && !(folha && antigo > 0)) {
        const std::optional<FicheirosLancados::Creditadas> creditadas = procura->resultado(pendentes, porLancar);
        if (creditadas && o.Creditadas != creditadas) {
            r.Creditadas = creditadas;
            return r;
        }
    }
    if (folha && !importacao.Registado)
        registar(lote.diario());

    r.falha = lancarAte(lote, [&] {
        return lancarLinhas(linhas, folha, o, socios, creditos, contas,
                            folha ? std::function<void(PostingJournal&)>() : registar, lote, r, progresso);
    });
    importacao.Registado = importacao.Registado || (registou && !r.falha);
    return r;
}

Failure ValidarDebito(const OpcoesDebito& o)
{
    if (o.Valor <= 0)
        return {0, ValorADebitarEmFalta};
    if (!CodigosDescricao::Debito(o.CodigoDescricao))
        return {0, QStringLiteral("Indique a descrição do movimento a debitar (códigos 1 a 20 com texto). Nada foi "
                                  "gravado.")};
    return dataInvalida(QStringLiteral("lançamento"), o.Data);
}

ResultadoDebito Debitar(std::vector<LinhaRetorno>& linhas, const OpcoesDebito& o, const Progresso& progresso,
                        Servidor::AvisoEspera* aviso)
{
    ResultadoDebito r;
    if ((r.falha = ValidarDebito(o)))
        return r;
    const ServerLock reserva(aviso);
    const QStringList escritos = PaymentPosting::FicheirosEscritos(PedidoPagamento::Debito, false);
    PaymentPosting::Contas contas;
    if ((r.falha = naoPodeLancar(reserva)) || (r.falha = naoGravavel(escritos)) ||
        (r.falha = contasGravaveis(linhas, escritos, contas, {true, o.Ficheiro},
                                   [](const LinhaRetorno& l) { return !l.cobrada() && !l.Debito && l.CodInt > 0; })))
        return r;
    Lote lote;
    r.falha = lancarAte(lote, [&]() -> Failure {
        QSet<qint64> membros;
        for (const LinhaRetorno& l : linhas)
            if (!l.cobrada() && l.CodInt > 0)
                membros.insert(qint64(l.CodInt));
        QSet<QString> feitos;
        if (!lerRazao([&](qint64, const MovimentoLido& lido) {
                if (membros.contains(lido.CodInt) && CodigosDescricao::Debito(lido.CodDescricao)) {
                    const MovimentoConta m = lido.campos();
                    feitos.insert(chaveDebito(m.CodInt, int(m.CodDescricao), m.NumDoc, m.Data, centimos(m.Debito)));
                }
            }))
            return {VbErrors::DeviceIO, QStringLiteral("Não foi possível ler as contas correntes. Nada foi gravado.")};
        const QString numDoc = o.NumDoc.left(18);
        for (LinhaRetorno& l : linhas) {
            if (l.cobrada() || l.CodInt <= 0 || l.Debito)
                continue;
            if (lote.cheio())
                if (const Failure f = lote.gravar(); f)
                    return f;
            const QString chave = chaveDebito(l.CodInt, o.CodigoDescricao, numDoc, o.Data, o.Valor);
            if (feitos.contains(chave)) {
                l.Debito = true;
                r.NaoLancadas << quem(l) + QStringLiteral(": já debitado anteriormente");
                continue;
            }
            PedidoPagamento p;
            p.tipo = PedidoPagamento::Debito;
            p.CodInt = l.CodInt;
            p.NumSocio = l.NumSocio;
            p.Data = o.Data;
            p.CodigoDebito = o.CodigoDescricao;
            p.NumDocPag = numDoc;
            p.Valor = euros(o.Valor);
            p.Operador = o.Operador;
            p.ComRecibo = false;
            PaymentPosting lancamento(p);
            if (const Failure f = lancamento.planearEm(lote.diario(), &contas); f)
                return lote.parar({f.number, quem(l) + QStringLiteral(": ") + f.text});
            feitos.insert(chave);
            lote.planeada(quem(l), [&r, &l, valor = o.Valor, refeitos = lancamento.reconstruidos(),
                                    avisos = lancamento.avisos()] {
                if (refeitos)
                    r.Refeitos << quem(l);
                for (const QString& a : avisos)
                    if (!r.Avisos.contains(a))
                        r.Avisos << a;
                l.Debito = true;
                ++r.Efectuados;
                r.TotalDebitado += valor;
            });
            if (progresso)
                progresso();
        }
        return lote.gravar();
    });
    return r;
}

}  // namespace LancamentoRetorno
