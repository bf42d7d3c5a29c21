#include "core/records/Saldos.h"

#include "core/files/FieldBytes.h"
#include "core/files/PorBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "core/server/Servidor.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

const QString MotivoTotais = QStringLiteral("Saldo desconhecido: os totais da conta estão danificados.");
const QString MotivoSemTotais =
    QStringLiteral("Saldo desconhecido: faltam os totais da conta no ficheiro \"%1\", e o diário tem movimentos do "
                   "sócio.")
        .arg(ContaCorrente::fileName);

const QString MotivoTotaisCortados =
    QStringLiteral("Saldo desconhecido: os totais da conta estão cortados (o ficheiro \"%1\" termina a meio deles).")
        .arg(ContaCorrente::fileName);

const QString MotivoSomaExcessiva =
    QStringLiteral("Saldo desconhecido: os movimentos do sócio somam mais do que um total da conta pode guardar.");

// Why a movement cannot be judged.
enum class Causa : quint8 { Nenhuma, Valor, Estado, Data, Cortado };

QString motivoMovimento(Causa causa, qint64 n)
{
    if (causa == Causa::Cortado)
        return QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário está cortado (o ficheiro \"%2\" "
                              "termina a meio dele).")
            .arg(n)
            .arg(MovimentoConta::fileName);
    const QString o = causa == Causa::Estado ? QStringLiteral("o estado danificado")
                      : causa == Causa::Data ? QStringLiteral("a data danificada")
                                             : QStringLiteral("o valor danificado");
    return QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem %2.").arg(n).arg(o);
}

// "1, 2, 3" for the first MaximoNomeados of `total` names, then " … e mais N".
QString juntarNomeados(const QStringList& primeiros, qsizetype total)
{
    QString t =
        primeiros.first(std::min<qsizetype>(primeiros.size(), Saldos::MaximoNomeados)).join(QStringLiteral(", "));
    if (total > Saldos::MaximoNomeados)
        t += QStringLiteral(" … e mais %1").arg(total - Saldos::MaximoNomeados);
    return t;
}

// The numbers of movements as a message names them.
QString movimentosNomeados(const QList<qint64>& l)
{
    QStringList t;
    for (qsizetype i = 0; i < std::min<qsizetype>(l.size(), Saldos::MaximoNomeados); ++i)
        t << QString::number(l[i]);
    return juntarNomeados(t, l.size());
}

// A file that is there but could not be read stops the job: the file layer
// raises its failure, naming the file and the system's reason.
void exigirLido(const RecordFile& f, bool lido = true)
{
    f.check();
    if (!lido)
        throw VbError(VbErrors::DeviceIO, f.path());
}

// Which members a pass keeps: all, or those named.
std::vector<bool> escolhidos(const QList<double>& codigos, qint64 entradas)
{
    std::vector<bool> quem;
    if (codigos.isEmpty())
        return quem;
    quem.assign(size_t(std::max<qint64>(entradas, 1)), false);
    for (const double c : codigos)
        if (const qint64 k = EntradaDoCodigo(c, entradas); k > 0)
            quem[size_t(k)] = true;
    return quem;
}

// The fields that decide whether and to whom a movement counts, as stored;
// its date is read only when the others leave it to decide.
struct Campos {
    float estado = 0;
    double codigo = 0, debito = 0, credito = 0;
};

// How a movement counts in every balance.
struct Juizo {
    enum Tipo { Fora, Conta, Danificado, SemSocio } tipo = Fora;
    qint64 socio = -1;  // the entry its code names (an annulled one's too); -1 for none
    Causa causa = Causa::Nenhuma;
    qint64 debito = 0, credito = 0;
    double dia = 0;
};

// The one judgement of a movement, for every balance: an annulled movement
// counts in none; one whose status is neither valid nor annulled cannot be
// judged, nor can a valid one whose amount or date is damaged; a movement
// that cannot be judged, or is valid, belongs to the member its code names,
// and names none when the code is 0, not whole or beyond the member file.
// `valores` counts the damaged amounts; `dia()` gives the day number of the
// movement's date, none when it is no date.
template <class Dia> Juizo julgar(const Campos& c, Dia&& dia, qint64 entradas, ValoresLidos& valores)
{
    Juizo j;
    j.socio = EntradaDoCodigo(c.codigo, entradas);
    if (c.estado == MovimentoConta::EstadoAnulado)
        return j;
    if (j.socio < 0) {
        j.tipo = Juizo::SemSocio;
    } else if (c.estado != MovimentoConta::EstadoValido) {
        j.tipo = Juizo::Danificado;
        j.causa = Causa::Estado;
    } else if (!valores.centimos(c.debito, c.credito, j.debito, j.credito)) {
        j.tipo = Juizo::Danificado;
        j.causa = Causa::Valor;
    } else if (const std::optional<double> d = dia(); !d) {
        j.tipo = Juizo::Danificado;
        j.causa = Causa::Data;
    } else {
        j.tipo = Juizo::Conta;
        j.dia = *d;
    }
    return j;
}

// The day number of a stored date's bytes, none when it is no date; a
// ledger repeats few dates, so each is decoded once.
class Dias {
public:
    std::optional<double> operator()(QByteArrayView data)
    {
        return m_dias(data, [&] {
            RecordReader::decodeTextInto(m_texto, data);
            return dia(m_texto);
        });
    }
    static std::optional<double> dia(const QString& texto)
    {
        const std::optional<QDate> d = Regional::parseDate(texto);
        return d ? std::optional<double>(Regional::dayNumber(*d)) : std::nullopt;
    }

private:
    PorBytes<std::optional<double>> m_dias;
    QString m_texto;
};

// What a pass over the ledger finds besides the movements that count.
struct Achados {
    QList<qint64> semSocio;  // the movements that name no member
    QList<qint64> perdidos;  // slots of zeros at or below the ledger's counter, and a cut one naming nobody
    qint64 danificados = 0;  // movements whose amount is damaged
    qint64 registos = 0;     // the ledger's whole records
    qint64 cortado = 0;      // its cut last record, 0 for none
    bool cortadoPerdido = false;  // it is among the lost, as it names nobody
    qint64 contador = 0;          // the last number the ledger's counter issued, as the pass read it

    // The numbers issued past the ledger's end: from the record after its
    // last (whole or cut) to the counter `ultimo`; none (0, 0) when it ends there.
    std::pair<qint64, qint64> falta(qint64 ultimo) const
    {
        const qint64 fim = std::max(registos, cortado);
        return ultimo > fim ? std::pair(fim + 1, ultimo) : std::pair<qint64, qint64>(0, 0);
    }
};

// What the ledger holds of one member.
struct Membro {
    qint64 debito = 0, credito = 0;          // his movements that count, of every date, each taken to the cent
    double somaDebito = 0, somaCredito = 0;  // the same amounts as stored, summed as the postings sum them
    qint64 movimento = 0;            // the first of his that cannot be judged
    Causa causa = Causa::Nenhuma;
    bool movimentos = false;  // he has a movement that is not annulled
    qint64 primeiro = 0, ultimo = 0;  // the first and last records naming him, annulled ones too
};

// The ledger judged, for the member file's entries as they were.
struct Diario {
    QString caminho;
    RecordFile::Stamp carimbo;
    qint64 entradas = 0;
    // Judged at a moment when no later change could leave the ledger's stamp
    // as it was (see recente()); and so, and read whole.
    bool firme = false;
    bool assente = false;
    std::vector<Membro> membros;  // by entry
    Achados achados;

    // Why member k's balance cannot be known from his own movements; empty when it can.
    QString motivo(qint64 k) const
    {
        const Membro& m = membros[size_t(k)];
        return m.movimento ? motivoMovimento(m.causa, m.movimento) : QString();
    }
    void somar(qint64 k, const Juizo& j, double debito, double credito)
    {
        Membro& m = membros[size_t(k)];
        m.movimentos = true;
        m.debito += j.debito;
        m.credito += j.credito;
        m.somaDebito += debito;
        m.somaCredito += credito;
    }
    void danificar(qint64 k, qint64 n, Causa causa)
    {
        Membro& m = membros[size_t(k)];
        m.movimentos = true;
        if (!m.movimento) {
            m.movimento = n;
            m.causa = causa;
        }
    }
    // Record n names member k: it lies on the chain his totals record marks.
    void encadear(qint64 k, qint64 n)
    {
        Membro& m = membros[size_t(k)];
        if (!m.primeiro)
            m.primeiro = n;
        m.ultimo = n;
    }
};

// A movement's fields that are all zeros is a slot never written (or, at or
// below the ledger's counter, a movement lost).
bool vazio(QByteArrayView r)
{
    return std::all_of(r.begin(), r.end(), [](char c) { return c == 0; });
}

// The last movement number issued ("sochisreg.db_"): 0 when none can be read
// from it, so that no slot is taken for a lost movement on its word.
qint64 contadorMovimentos()
{
    const RecordFile f(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length);
    const double n = f.read<ContadorRegistos>(1).UltimoNum;
    exigirLido(f);
    return n >= 1 && n < 1e15 ? qint64(n) : 0;
}

// Judges every movement of the ledger from record `desde` into `d` (for its
// entries): each one that counts also goes to `conta` (entry, the judgement,
// the amounts as stored, day number), each one that cannot be judged to
// `danificado` (entry, movement, why); each one that names no member and each
// movement lost go into its findings. A slot of zeros at or below the
// ledger's counter is a movement lost, not one never written; a cut last
// record is a damaged movement of the member its code names (lost when it
// names none). False when `progresso` stopped the pass.
template <class Conta, class Danificado> bool julgarDiario(const RecordFile& razao, const Saldos::Progresso& progresso,
                                                           Diario& d, Conta&& conta, Danificado&& danificado,
                                                           qint64 desde = 1)
{
    const qint64 entradas = d.entradas;
    Achados& p = d.achados;
    const qint64 registos = razao.recordCount();
    const qint64 cortado = razao.registoCortado();
    exigirLido(razao);
    const qint64 contador = contadorMovimentos();
    p.registos = registos;
    p.cortado = cortado;
    p.contador = contador;
    const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        codigo(&MovimentoConta::CodInt), estado(&MovimentoConta::Estado), data(&MovimentoConta::Data);
    Dias dias;
    ValoresLidos valores;
    qint64 lidos = 0;
    bool parado = false;
    // Up to the records counted: a record appended meanwhile is the next pass's.
    const bool lido = razao.scanRange(desde, std::max<qint64>(registos, 1), [&](qint64 n, QByteArrayView r) {
        if (progresso && (++lidos & 1023) == 0 && !progresso(lidos, registos)) {
            parado = true;
            return false;
        }
        const float e = estado.f32(r);
        if (e != MovimentoConta::EstadoValido && e != MovimentoConta::EstadoAnulado && vazio(r)) {
            if (n <= contador)
                p.perdidos << n;
            return true;
        }
        const Campos c{e, codigo.f64(r), debito.f64(r), credito.f64(r)};
        const Juizo j = julgar(
            c, [&] { return dias(data.stored(r)); }, entradas, valores);
        if (j.socio >= 0)
            d.encadear(j.socio, n);
        if (j.tipo == Juizo::Conta) {
            d.somar(j.socio, j, c.debito, c.credito);
            conta(j.socio, j, c.debito, c.credito, j.dia);
        } else if (j.tipo == Juizo::Danificado) {
            d.danificar(j.socio, n, j.causa);
            danificado(j.socio, n, j.causa);
        } else if (j.tipo == Juizo::SemSocio) {
            p.semSocio << n;
        }
        return true;
    });
    exigirLido(razao, lido);
    if (parado)
        return false;
    // The cut last record: its bytes as far as they go, the rest zeros.
    if (cortado >= desde) {
        const QByteArray r = razao.readRecord(cortado);
        exigirLido(razao);
        if (const qint64 k = EntradaDoCodigo(codigo.f64(r), entradas); k >= 0) {
            d.encadear(k, cortado);
            d.danificar(k, cortado, Causa::Cortado);
            danificado(k, cortado, Causa::Cortado);
        } else {
            p.perdidos << cortado;
            p.cortadoPerdido = true;
        }
    }
    if (progresso)
        progresso(lidos, registos);
    p.danificados += valores.danificados();
    valores.registar(MovimentoConta::fileName);
    RegistarCodigosIgnorados(MovimentoConta::fileName, p.semSocio.size());
    return true;
}

// The ledger last judged, kept while its stamp and the member file's entries
// stay as they were.
std::mutex guarda;
std::shared_ptr<Diario> guardado;

// A ledger changed within the last moments may change again within the same
// tick of the file system's clock (a coarse tick, or seconds on some shared
// folders), leaving its stamp as it was. A judgement read then is kept for
// the sheets that follow at once, but it is not settled: once those moments
// are over, the next one reads the ledger whole again, once.
constexpr qint64 Momento = qint64(3) * 1000 * 1000 * 1000;  // ns

qint64 agoraNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

bool recente(const RecordFile::Stamp& c) { return agoraNs() - c.modifiedNs < Momento; }

void guardar(const std::shared_ptr<Diario>& d)
{
    const std::lock_guard<std::mutex> trinco(guarda);
    guardado = d;
}

// Whether the ledger as stamped `agora` is the one judged in `antes` with
// movements appended: the same file, grown, from a judgement of whole records
// that were all there was. The records it held are taken as they were read:
// a posting that changes one of them changes its member's totals too, and
// the comparison with the totals then asks for a whole reading (inteiro).
bool acrescentado(const Diario& antes, const RecordFile::Stamp& agora)
{
    return agora.device == antes.carimbo.device && agora.inode == antes.carimbo.inode &&
           agora.size > antes.carimbo.size && antes.carimbo.size == antes.achados.registos * MovimentoConta::length;
}

// The ledger as it stands, judged: kept from before when it is unchanged;
// after movements were appended, only they are read. `inteiro` asks for a
// judgement read whole, unless the one kept is settled. `lidoInteiro`, when
// given, tells whether this call read it whole.
std::shared_ptr<const Diario> diarioJulgado(qint64 entradas, bool inteiro = false, bool* lidoInteiro = nullptr)
{
    if (lidoInteiro)
        *lidoInteiro = false;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    exigirLido(razao);
    const RecordFile::Stamp carimbo = razao.stamp().value_or(RecordFile::Stamp());
    const auto julgar = [&](Diario& d, qint64 desde) {
        d.caminho = razao.path();
        d.carimbo = carimbo;
        d.entradas = entradas;
        d.firme = !recente(carimbo);
        d.assente = desde == 1 && d.firme;
        julgarDiario(
            razao, {}, d, [](qint64, const Juizo&, double, double, double) {}, [](qint64, qint64, Causa) {}, desde);
    };
    std::shared_ptr<const Diario> antes;
    {
        const std::lock_guard<std::mutex> trinco(guarda);
        if (guardado && guardado->caminho == razao.path() && guardado->entradas == entradas) {
            if (guardado->carimbo != carimbo && !inteiro && acrescentado(*guardado, carimbo) &&
                guardado.use_count() == 1) {
                // Held by no one else: the appended movements are judged into it,
                // under the lock (they are few), rather than into a copy.
                try {
                    julgar(*guardado, guardado->achados.registos + 1);
                } catch (...) {
                    guardado.reset();
                    throw;
                }
            }
            antes = guardado;
        }
    }
    if (antes && antes->carimbo == carimbo && (antes->assente || (!inteiro && (antes->firme || recente(carimbo)))))
        return antes;
    auto d = std::make_shared<Diario>();
    qint64 desde = 1;
    if (antes && !inteiro && acrescentado(*antes, carimbo)) {
        *d = *antes;
        desde = antes->achados.registos + 1;
    } else {
        d->membros.assign(size_t(std::max<qint64>(entradas, 1)), Membro());
    }
    if (lidoInteiro)
        *lidoInteiro = desde == 1;
    julgar(*d, desde);
    guardar(d);
    return d;
}

// The files a balance is read from as they stand: the ledger and the totals.
struct Carimbos {
    std::optional<RecordFile::Stamp> razao, contas;
    bool operator==(const Carimbos&) const = default;
};
Carimbos carimbos()
{
    return {RecordFile(MovimentoConta::fileName, MovimentoConta::length).stamp(),
            RecordFile(ContaCorrente::fileName, ContaCorrente::length).stamp()};
}

// Waits, a few seconds at most, while another workstation holds the shared
// folder's lock: its posting is landing.
void esperarOutroPosto()
{
    using namespace std::chrono_literals;
    constexpr std::chrono::milliseconds Passo = 20ms, Maximo = 6s;
    for (std::chrono::milliseconds esperado = 0ms; esperado < Maximo && Servidor::OutroPostoGrava(); esperado += Passo)
        std::this_thread::sleep_for(Passo);
}

// A member's totals as read: none beyond the file's end, a damaged total none.
struct Totais {
    bool existe = false;
    bool cortado = false;  // the record the totals file ends inside
    std::optional<qint64> debitos, creditos;
    ContaCorrente cadeia;  // where the record marks his movements: its PrimReg and UltReg
};
Totais totais(const ContaCorrente& c)
{
    return {true, false, Saldos::Centimos(c.TotalDebitos), Saldos::Centimos(c.TotalCreditos), c};
}
// The totals record the file ends inside.
const Totais Cortados{true, true, std::nullopt, std::nullopt, {}};

// Whether a total agrees with the sum of the amounts it totals, to the cent:
// as the postings build it, the amounts as stored summed then taken to the
// cent once (amounts of more than two decimals, converted from another
// currency, may sum a cent apart from their cents summed), or as a rebuild of
// the totals makes it, each amount to the cent then summed.
bool confere(qint64 total, double soma, qint64 centimos)
{
    const std::optional<qint64> s = Saldos::Centimos(soma);
    return total == centimos || (s && total == *s);
}

// A record number of the totals as a message names it.
QString registo(double n) { return std::isfinite(n) ? QString::number(n, 'f', 0) : ValorDanificado; }

// What a message about member k's account adds of the ledger's own losses:
// the movement he misses may be among them.
QString perdasDoDiario(const Achados& a)
{
    QString t;
    if (!a.perdidos.isEmpty())
        t += QStringLiteral("; o diário perdeu os movimentos nº %1").arg(movimentosNomeados(a.perdidos));
    if (!a.semSocio.isEmpty())
        t += QStringLiteral("; o diário tem movimentos que não indicam nenhum sócio (nº %1)")
                 .arg(movimentosNomeados(a.semSocio));
    return t + u'.';
}

// Why the balance of member k cannot be known as his totals record marks his
// movements on a chain that does not hold them; empty when it does. His
// movements are found where the record marks them (ContaCorrente::movimentos,
// which every reader takes): every record naming him lies there, and the last
// marked is his last.
QString motivoCadeia(const Diario& d, qint64 k, const Totais& t)
{
    const Membro& m = d.membros[size_t(k)];
    const std::optional<RegistosDoSocio> marcas = t.cadeia.movimentos();
    if (m.ultimo == 0 ? t.cadeia.semMovimentos()
                      : marcas && marcas->ultimo == m.ultimo && marcas->primeiro <= m.primeiro)
        return {};
    // The figures as the record holds them.
    const double primeiro = t.cadeia.PrimReg, ultimo = t.cadeia.UltReg;
    const QString marcados =
        primeiro == 0 && ultimo == 0
            ? QStringLiteral("não indicam onde estão os movimentos do sócio no diário (o primeiro e o último estão a "
                             "zeros)")
        : primeiro == 0 ? QStringLiteral("indicam os movimentos do sócio até ao nº %1 do diário").arg(registo(ultimo))
                        : QStringLiteral("indicam os movimentos do sócio do nº %1 ao nº %2 do diário")
                              .arg(registo(primeiro), registo(ultimo));
    const QString achados =
        m.ultimo == 0 ? QStringLiteral("o diário não tem nenhum movimento dele")
                      : QStringLiteral("os seus movimentos vão do nº %1 ao nº %2").arg(m.primeiro).arg(m.ultimo);
    return QStringLiteral("Saldo desconhecido: os totais da conta %1, e %2").arg(marcados, achados) +
           perdasDoDiario(d.achados);
}

// Why the balance of member k, whose totals are `t`, cannot be known as his
// totals and his movements disagree; empty when they agree. A member's totals
// are by definition the sums of his valid movements.
QString motivoConferencia(const Diario& d, qint64 k, const Totais& t)
{
    const Membro& m = d.membros[size_t(k)];
    const qint64 fim = std::max(d.achados.registos, d.achados.cortado);
    if (t.cadeia.UltReg > double(fim))
        return fim == 0 ? QStringLiteral("Saldo desconhecido: falta o diário (\"%1\"), e os totais da conta indicam o "
                                         "movimento nº %2 do sócio.")
                              .arg(MovimentoConta::fileName)
                              .arg(qint64(t.cadeia.UltReg))
                        : QStringLiteral("Saldo desconhecido: o diário termina no movimento nº %1, antes do último "
                                         "movimento do sócio (nº %2).")
                              .arg(fim)
                              .arg(qint64(t.cadeia.UltReg));
    if (confere(*t.debitos, m.somaDebito, m.debito) && confere(*t.creditos, m.somaCredito, m.credito))
        return motivoCadeia(d, k, t);
    const auto moeda = [](double soma, qint64 centimos) {
        return MoedaCentimos(Saldos::Centimos(soma).value_or(centimos));
    };
    return QStringLiteral("Saldo desconhecido: os totais da conta (débitos %1, créditos %2) não conferem "
                          "com os movimentos do sócio no diário (débitos %3, créditos %4)")
               .arg(MoedaCentimos(t.debitos), MoedaCentimos(t.creditos), moeda(m.somaDebito, m.debito),
                    moeda(m.somaCredito, m.credito)) +
           perdasDoDiario(d.achados);
}

// Why the totals' balance of member k cannot be known; empty when it can.
QString motivoContas(const Diario& d, qint64 k, const Totais& t)
{
    if (QString m = d.motivo(k); !m.isEmpty())
        return m;
    if (!t.existe)
        return d.membros[size_t(k)].movimentos ? MotivoSemTotais : QString();
    if (t.cortado)
        return MotivoTotaisCortados;
    if (!t.debitos || !t.creditos)
        return MotivoTotais;
    return motivoConferencia(d, k, t);
}

// The totals of every member of the member file, by entry.
std::vector<Totais> todosOsTotais(const RecordFile& contas, qint64 entradas)
{
    std::vector<Totais> lidos(size_t(std::max<qint64>(entradas, 1)));
    const qint64 cortado = contas.registoCortado();
    const bool lido =
        contas.scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos, &ContaCorrente::PrimReg,
                          &ContaCorrente::UltReg>([&](qint64 n, const ContaCorrente& c) {
            if (n >= entradas)
                return false;  // beyond the member file: nobody's
            lidos[size_t(n)] = totais(c);
            return true;
        });
    exigirLido(contas, lido);
    if (cortado > 0 && cortado < entradas)
        lidos[size_t(cortado)] = Cortados;
    return lidos;
}

}  // namespace

QString Saldo::mostrado(QStringView padrao) const { return CentimosMostrados(centimos(), padrao); }

QString Saldo::moeda() const { return MoedaCentimos(centimos()); }

Saldos Saldos::DasContas() { return DasContas({}); }

Saldos Saldos::DasContas(const QList<double>& codigos)
{
    return umSoEstado([&] {
        Saldos s = lerContas(codigos, false);
        // A member unknown on a judgement not settled (read while the ledger was
        // changing, or only its appended movements read) is judged again on the
        // ledger read whole, once.
        if (!s.m_motivos.isEmpty() && !s.m_assente)
            s = lerContas(codigos, true);
        return s;
    });
}

std::optional<qint64> Saldos::Centimos(double somaGuardada) { return Cents::ofTotal(somaGuardada); }

std::optional<Saldos::SaldosDocumentos> Saldos::DosDocumentos(const Saldo& saldo,
                                                              const std::vector<Documento>& listados,
                                                              const std::vector<Documento>& deixados)
{
    const std::optional<qint64> deve = saldo.centimos();
    if (!deve)
        return std::nullopt;
    // The cents of documents: their debits and credits each summed as
    // stored, then taken to the cent once.
    const auto centimos = [](double debito, double credito) -> std::optional<qint64> {
        const std::optional<qint64> d = Centimos(debito), c = Centimos(credito);
        return d && c ? std::optional<qint64>(*d - *c) : std::nullopt;
    };
    SaldosDocumentos r;
    if (listados.empty())
        return r;
    double debito = 0, credito = 0;
    for (const Documento& d : deixados) {
        debito += d.debito;
        credito += d.credito;
    }
    const std::optional<qint64> fora = centimos(debito, credito);
    if (!fora)
        return std::nullopt;
    r.total = *deve - *fora;
    r.apos.resize(listados.size());
    // From the last document back: the total less those listed after each.
    debito = credito = 0;
    for (size_t i = listados.size(); i-- > 0;) {
        const std::optional<qint64> depois = centimos(debito, credito);
        if (!depois)
            return std::nullopt;
        r.apos[i] = r.total - *depois;
        debito += listados[i].debito;
        credito += listados[i].credito;
    }
    return r;
}

Saldos Saldos::umSoEstado(const std::function<Saldos()>& ler)
{
    for (int vez = 1;; ++vez) {
        const Carimbos antes = carimbos();
        Saldos s = ler();
        // Files that agree were read as one state; a disagreement seen while
        // no posting was landing is real.
        if ((s.m_motivos.isEmpty() && s.m_perdidos.isEmpty() && s.m_faltaAte == 0) || s.m_interrompido ||
            vez == TentativasEstado || (!Servidor::OutroPostoGrava() && carimbos() == antes))
            return s;
        esperarOutroPosto();
    }
}

Saldos Saldos::lerContas(const QList<double>& codigos, bool inteiro)
{
    Saldos s;
    s.m_entradas = EntradasPorSocio();
    s.m_lidos = true;
    bool lidoInteiro = false;
    const std::shared_ptr<const Diario> d = diarioJulgado(s.m_entradas, inteiro, &lidoInteiro);
    s.m_assente = d->assente || lidoInteiro;
    s.m_danificados = d->achados.danificados;
    s.m_perdidos = d->achados.perdidos;
    s.m_cortadoPerdido = d->achados.cortadoPerdido ? d->achados.cortado : 0;
    // The counter as it is now: a posting that failed after taking its number
    // left the ledger, and so its kept judgement, as they were.
    std::tie(s.m_faltaDe, s.m_faltaAte) = d->achados.falta(contadorMovimentos());
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const qint64 registos = contas.recordCount();
    exigirLido(contas);
    const auto guardarSaldo = [&](qint64 k, const Totais& t, Somas& somas) {
        if (const QString m = motivoContas(*d, k, t); !m.isEmpty()) {
            s.m_motivos.insert(k, m);
            if (d->motivo(k).isEmpty())
                s.m_desacordo = true;
            // A cut movement is no row of a statement: its sums stop from the first.
            if (const Membro& mb = d->membros[size_t(k)]; mb.movimento && mb.causa != Causa::Cortado)
                s.m_movimentos.insert(k, mb.movimento);
        } else if (t.existe) {
            somas.debito = *t.debitos;
            somas.credito = *t.creditos;
        }
    };
    if (codigos.isEmpty()) {
        s.m_somas = TabelaPorSocio<Somas>(s.m_entradas);
        std::vector<Somas>& linhas = s.m_somas.linhas();
        const std::vector<Totais> lidos = todosOsTotais(contas, s.m_entradas);
        for (qint64 k = 1; k < s.m_entradas; ++k)
            guardarSaldo(k, lidos[size_t(k)], linhas[size_t(k)]);
    } else {
        s.m_porNome = true;
        const qint64 cortado = contas.registoCortado();
        for (const double codigo : codigos) {
            const qint64 k = EntradaDoCodigo(codigo, s.m_entradas);
            if (k <= 0 || s.m_alguns.contains(k))
                continue;
            Totais t;
            if (k == cortado) {
                t = Cortados;
            } else if (k <= registos) {
                t = totais(contas.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos,
                                             &ContaCorrente::PrimReg, &ContaCorrente::UltReg>(k));
                exigirLido(contas);
            }
            guardarSaldo(k, t, s.m_alguns[k]);
        }
    }
    return s;
}

Saldos Saldos::DoDiario(const QDate& ate, int ano, const QList<double>& codigos, const Progresso& progresso)
{
    return umSoEstado([&] { return lerDiario(ate, ano, codigos, progresso); });
}

Saldos Saldos::lerDiario(const QDate& ate, int ano, const QList<double>& codigos, const Progresso& progresso)
{
    Saldos s;
    s.m_entradas = EntradasPorSocio();
    s.m_somas = TabelaPorSocio<Somas>(s.m_entradas);
    s.m_lidos = true;
    s.m_quem = escolhidos(codigos, s.m_entradas);
    const std::vector<bool>& quem = s.m_quem;
    const auto escolhido = [&](qint64 k) { return quem.empty() || quem[size_t(k)]; };
    const double corte = Regional::dayNumber(ate);
    const double anoDe = ano > 0 ? Regional::dayNumber(QDate(ano, 1, 1)) : 1;
    const double anoAte = ano > 0 ? Regional::dayNumber(QDate(ano, 12, 31)) : 0;

    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    exigirLido(razao);
    // Each chosen member's amounts as stored, summed: taken to the cent once
    // at the end, as his totals are.
    struct Guardadas {
        double debito = 0, credito = 0, debitoAno = 0, creditoAno = 0;
    };
    std::vector<Guardadas> guardadas(size_t(std::max<qint64>(s.m_entradas, 1)));
    // The same pass judges the ledger for the totals' balances too, kept as
    // they would be by the next of them.
    auto d = std::make_shared<Diario>();
    d->caminho = razao.path();
    d->carimbo = razao.stamp().value_or(RecordFile::Stamp());
    d->entradas = s.m_entradas;
    d->firme = d->assente = !recente(d->carimbo);
    d->membros.assign(size_t(std::max<qint64>(s.m_entradas, 1)), Membro());
    Achados& achados = d->achados;
    const bool completo = julgarDiario(
        razao, progresso, *d,
        [&](qint64 k, const Juizo&, double debito, double credito, double dia) {
            if (!escolhido(k) || dia > corte)
                return;
            Guardadas& g = guardadas[size_t(k)];
            g.debito += debito;
            g.credito += credito;
            if (dia >= anoDe && dia <= anoAte) {
                g.debitoAno += debito;
                g.creditoAno += credito;
            }
        },
        [&](qint64 k, qint64 n, Causa causa) {
            if (escolhido(k) && !s.m_motivos.contains(k)) {
                if (causa != Causa::Cortado)
                    s.m_movimentos.insert(k, n);
                s.m_motivos.insert(k, motivoMovimento(causa, n));
            }
        });
    if (!completo) {
        s.m_interrompido = true;
        return s;
    }
    guardar(d);
    s.m_semSocio = achados.semSocio;
    s.m_perdidos = achados.perdidos;
    s.m_cortadoPerdido = achados.cortadoPerdido ? achados.cortado : 0;
    std::tie(s.m_faltaDe, s.m_faltaAte) = achados.falta(achados.contador);
    s.m_danificados = achados.danificados;
    // A member's sums stand only where his totals agree with his movements
    // (of every date): where they do not, a movement of his was lost, or his
    // totals were.
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const std::vector<Totais> lidos = todosOsTotais(contas, s.m_entradas);
    std::vector<Somas>& linhas = s.m_somas.linhas();
    for (qint64 k = 1; k < s.m_entradas; ++k) {
        if (!escolhido(k) || s.m_motivos.contains(k))
            continue;
        if (const QString m = motivoContas(*d, k, lidos[size_t(k)]); !m.isEmpty()) {
            s.m_motivos.insert(k, m);
            s.m_desacordo = true;
            continue;
        }
        const Guardadas& g = guardadas[size_t(k)];
        const std::optional<qint64> deb = Centimos(g.debito), cred = Centimos(g.credito),
                                    debAno = Centimos(g.debitoAno), credAno = Centimos(g.creditoAno);
        if (!deb || !cred || !debAno || !credAno)
            s.m_motivos.insert(k, MotivoSomaExcessiva);
        else
            linhas[size_t(k)] = {*deb, *cred, *debAno, *credAno};
    }
    return s;
}

const Saldos::Somas* Saldos::somasDe(qint64 k) const
{
    if (m_porNome) {
        const auto i = m_alguns.constFind(k);
        return i == m_alguns.cend() ? nullptr : &*i;
    }
    if (!m_quem.empty() && !m_quem[size_t(k)])
        return nullptr;
    return &m_somas.linhas()[size_t(k)];
}

Saldo Saldos::de(double codInt) const
{
    const qint64 k = EntradaDoCodigo(codInt, m_entradas);
    if (k < 0)
        return Saldo::Desconhecido(SemSocio);
    if (const auto m = m_motivos.constFind(k); m != m_motivos.cend())
        return Saldo::Desconhecido(*m);
    const Somas* somas = m_lidos && !m_interrompido ? somasDe(k) : nullptr;
    if (!somas)
        return Saldo::Desconhecido(QStringLiteral("Saldo desconhecido: as contas correntes não foram lidas."));
    return Saldo::Sabido(somas->saldo());
}

Saldo Saldos::deTexto(const QString& codigo) const
{
    const std::optional<double> c = Regional::parseNumber(codigo.trimmed());
    return de(c.value_or(0));
}

std::optional<Saldos::Somas> Saldos::somas(double codInt) const
{
    if (!conhecido(codInt))
        return std::nullopt;
    return *somasDe(EntradaDoCodigo(codInt, m_entradas));
}

qint64 Saldos::movimentoDanificado(double codInt) const
{
    return m_movimentos.value(EntradaDoCodigo(codInt, m_entradas));
}

QList<qint64> Saldos::desconhecidos() const
{
    QList<qint64> c = m_motivos.keys();
    std::sort(c.begin(), c.end());
    return c;
}

QString Saldos::SemMovimento(const QList<qint64>& aZeros, qint64 de, qint64 ate)
{
    QStringList t;
    if (!aZeros.isEmpty())
        t << (aZeros.size() == 1
                  ? QStringLiteral("O movimento nº %1 do diário está a zeros: perdeu-se, ou o seu número "
                                   "foi tomado sem movimento.")
                  : QStringLiteral("Os movimentos nº %1 do diário estão a zeros: perderam-se, ou os seus "
                                   "números foram tomados sem movimento."))
                 .arg(movimentosNomeados(aZeros));
    if (ate > 0) {
        const QString fim = FimDoDiario(de);
        t << (de == ate ? QStringLiteral("O movimento nº %1 não está no diário (%2): perdeu-se, ou o seu número foi "
                                         "tomado sem movimento.")
                              .arg(de)
                              .arg(fim)
                        : QStringLiteral("Os movimentos nº %1 a %2 não estão no diário (%3): perderam-se, ou os seus "
                                         "números foram tomados sem movimento.")
                              .arg(de)
                              .arg(ate)
                              .arg(fim));
    }
    return t.join(u' ');
}

QString Saldos::FimDoDiario(qint64 de)
{
    return QStringLiteral("o ficheiro \"%1\" %2")
        .arg(MovimentoConta::fileName, de <= 1 ? QStringLiteral("está vazio ou falta")
                                               : QStringLiteral("termina no movimento nº %1").arg(de - 1));
}

QString Saldos::avisoSemSocio() const { return aviso(false); }

QString Saldos::avisoDoDiario() const { return aviso(true); }

QString Saldos::aviso(bool comFalta) const
{
    QStringList t;
    const qint64 faltaAte = comFalta ? m_faltaAte : 0;
    // A slot of zeros, or a number past the ledger's end, that no member's
    // account misses may be a number a posting took and wrote no movement at:
    // it is told as what it may be.
    if (nenhumaContaEmFalta()) {
        if (const QString m = SemMovimento(m_perdidos, m_faltaDe, faltaAte); !m.isEmpty())
            t << m;
    } else {
        if (!m_perdidos.isEmpty())
            t << (m_perdidos.size() == 1
                      ? QStringLiteral("O movimento nº %1 do diário perdeu-se (está a zeros ou cortado).")
                      : QStringLiteral("Os movimentos nº %1 do diário perderam-se (estão a zeros ou cortados)."))
                     .arg(movimentosNomeados(m_perdidos));
        if (faltaAte > 0) {
            const QString fim = FimDoDiario(m_faltaDe);
            t << (m_faltaDe == faltaAte
                      ? QStringLiteral("O movimento nº %1 do diário perdeu-se (%2).").arg(m_faltaDe).arg(fim)
                      : QStringLiteral("Os movimentos nº %1 a %2 do diário perderam-se (%3).")
                            .arg(m_faltaDe)
                            .arg(faltaAte)
                            .arg(fim));
        }
    }
    if (!m_semSocio.isEmpty())
        t << (m_semSocio.size() == 1
                  ? QStringLiteral("O movimento nº %1 do diário não indica nenhum sócio do ficheiro de sócios (código "
                                   "danificado) e ficou fora dos saldos.")
                  : QStringLiteral("Os movimentos nº %1 do diário não indicam nenhum sócio do ficheiro de sócios "
                                   "(código danificado) e ficaram fora dos saldos."))
                 .arg(movimentosNomeados(m_semSocio));
    if (!t.isEmpty() && m_desacordo)
        t << QStringLiteral("O sócio cuja conta deixou de conferir com os seus movimentos fica sem saldo.");
    return t.join(u' ');
}

QString Saldos::Nomeados(const QStringList& numeros) { return juntarNomeados(numeros, numeros.size()); }

QString Saldos::MensagemLote(const QStringList& numeros, const QString& oQue)
{
    if (numeros.isEmpty())
        return {};
    return QStringLiteral("Ficaram de fora %1 os sócios Nº %2: o seu saldo não pode ser conhecido, pois um dos seus "
                          "movimentos ou os totais da sua conta estão danificados ou em falta.")
        .arg(oQue, Nomeados(numeros));
}

SaldoCorrido::SaldoCorrido(const Saldos& saldos, double codInt) : m_entradas(saldos.entradas())
{
    const Saldo s = saldos.de(codInt);
    m_conhecido = s.conhecido();
    m_motivo = s.motivo();
    m_causa = saldos.movimentoDanificado(codInt);
    m_parado = !m_conhecido && m_causa == 0;
}

void SaldoCorrido::acrescentar(const MovimentoConta& m)
{
    if (m_parado)
        return;
    ValoresLidos valores;
    const Juizo j = julgar(
        {m.Estado, m.CodInt, m.Debito, m.Credito}, [&] { return Dias::dia(m.Data); }, m_entradas, valores);
    if (j.tipo == Juizo::Fora)
        return;
    if (j.tipo != Juizo::Conta || (m_causa != 0 && m.NumReg == double(m_causa))) {
        m_parado = true;
        if (m_conhecido) {  // the ledger changed since its balance was read
            m_conhecido = false;
            m_motivo = motivoMovimento(j.causa, qint64(m.NumReg));
        }
        return;
    }
    m_debitos += m.Debito;
    m_creditos += m.Credito;
}

std::optional<qint64> SaldoCorrido::debitos() const { return m_parado ? std::nullopt : Saldos::Centimos(m_debitos); }

std::optional<qint64> SaldoCorrido::creditos() const { return m_parado ? std::nullopt : Saldos::Centimos(m_creditos); }

std::optional<qint64> SaldoCorrido::saldo() const
{
    const std::optional<qint64> d = debitos(), c = creditos();
    return d && c ? std::optional(*d - *c) : std::nullopt;
}

Saldos::Julgado Saldos::Julgar(qint64 n, QByteArrayView r, qint64 entradas, qint64 contador,
                               PorBytes<std::optional<double>>& dias)
{
    static const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        codigo(&MovimentoConta::CodInt), estado(&MovimentoConta::Estado), data(&MovimentoConta::Data);
    const float e = estado.f32(r);
    if (e != MovimentoConta::EstadoValido && e != MovimentoConta::EstadoAnulado && vazio(r))
        return n <= contador ? Julgado::Perdido : Julgado::Livre;
    ValoresLidos valores;
    const Juizo j = julgar(
        {e, codigo.f64(r), debito.f64(r), credito.f64(r)},
        [&] {
            const QByteArrayView d = data.stored(r);
            return dias(d, [&] { return Dias::dia(RecordReader::decodeText(d)); });
        },
        entradas, valores);
    switch (j.tipo) {
    case Juizo::Fora: return Julgado::Anulado;
    case Juizo::Conta: return Julgado::Valido;
    case Juizo::SemSocio: return Julgado::SemSocio;
    case Juizo::Danificado: break;
    }
    return j.causa == Causa::Estado ? Julgado::Estado : j.causa == Causa::Data ? Julgado::Data : Julgado::Valor;
}

qint64 Saldos::ContadorMovimentos() { return contadorMovimentos(); }
