#include "core/records/Saldos.h"

#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/PorBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace {

const QString MotivoTotais = QStringLiteral("Saldo desconhecido: os totais da conta estão danificados.");

QString motivoMovimento(qint64 n)
{
    return QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem o valor danificado.").arg(n);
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

// The day number of a stored date's bytes as ValorDatas::ValorData reads its
// text; a ledger repeats few dates, so each is decoded once.
class Dias {
public:
    double operator()(QByteArrayView data)
    {
        return m_dias(data, [&] {
            RecordReader::decodeTextInto(m_texto, data);
            return ValorDatas::ValorData(m_texto);
        });
    }

private:
    PorBytes<double> m_dias;
    QString m_texto;
};

}  // namespace

QString Saldo::mostrado(QStringView padrao) const { return CentimosMostrados(centimos(), padrao); }

QString Saldo::moeda() const { return MoedaCentimos(centimos()); }

Saldos Saldos::DasContas() { return DasContas({}); }

Saldos Saldos::DasContas(const QList<double>& codigos)
{
    Saldos s;
    s.m_entradas = EntradasPorSocio();
    s.m_somas = TabelaPorSocio<Somas>(s.m_entradas);
    s.m_lidos = true;
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const auto guardar = [&](qint64 n, const ContaCorrente& c) {
        Somas* somas = s.m_somas.em(double(n));
        if (!somas)
            return;
        const std::optional<qint64> d = Cents::ofTotal(c.TotalDebitos), cr = Cents::ofTotal(c.TotalCreditos);
        if (d && cr) {
            somas->debito = *d;
            somas->credito = *cr;
        } else {
            s.m_motivos.insert(n, MotivoTotais);
        }
    };
    if (codigos.isEmpty()) {
        const bool lido = contas.scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(
            [&](qint64 n, const ContaCorrente& c) {
                guardar(n, c);
                return true;
            });
        exigirLido(contas, lido);
    } else {
        const qint64 registos = contas.recordCount();
        exigirLido(contas);
        for (const double codigo : codigos)
            if (const qint64 k = EntradaDoCodigo(codigo, s.m_entradas); k > 0 && k <= registos) {
                guardar(k, contas.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(k));
                exigirLido(contas);
            }
    }
    s.m_quem = escolhidos(codigos, s.m_entradas);
    s.lerDanos();
    return s;
}

// The first damaged movement of a member names him; an annulled one counts in
// no balance. The amounts are looked at where they lie: a sound one (nearly
// every record) costs two comparisons.
void Saldos::lerDanos()
{
    const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        codigo(&MovimentoConta::CodInt), estado(&MovimentoConta::Estado);
    constexpr double Maior = Cents::euros(Cents::Maximum);
    const auto sao = [](double v) { return v >= -Maior && v <= Maior; };
    ValoresLidos valores;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const bool lido = razao.scan([&](qint64 n, QByteArrayView r) {
        const double d = debito.f64(r), c = credito.f64(r);
        if (sao(d) && sao(c))
            return true;
        qint64 cd = 0, cc = 0;
        const qint64 k = chave(codigo.f64(r));
        if (k > 0 && estado.f32(r) == MovimentoConta::EstadoValido && !valores.centimos(d, c, cd, cc) &&
            !m_movimentos.contains(k)) {
            m_movimentos.insert(k, n);
            if (!m_motivos.contains(k))
                m_motivos.insert(k, motivoMovimento(n));
        }
        return true;
    });
    exigirLido(razao, lido);
    valores.registar(MovimentoConta::fileName);
    m_danificados = valores.danificados();
}

Saldos Saldos::DoDiario(const QDate& ate, int ano, const QList<double>& codigos, const Progresso& progresso)
{
    Saldos s;
    s.m_entradas = EntradasPorSocio();
    s.m_somas = TabelaPorSocio<Somas>(s.m_entradas);
    s.m_lidos = true;
    s.m_quem = escolhidos(codigos, s.m_entradas);
    const std::vector<bool>& quem = s.m_quem;
    const double corte = Regional::dayNumber(ate);
    const double anoDe = ano > 0 ? Regional::dayNumber(QDate(ano, 1, 1)) : 1;
    const double anoAte = ano > 0 ? Regional::dayNumber(QDate(ano, 12, 31)) : 0;

    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 registos = razao.recordCount();
    exigirLido(razao);
    const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        codigo(&MovimentoConta::CodInt), estado(&MovimentoConta::Estado), data(&MovimentoConta::Data);
    Dias dias;
    ValoresLidos valores;
    qint64 lidos = 0;
    const bool lido = razao.scan([&](qint64 n, QByteArrayView r) {
        ++lidos;
        if (progresso && (lidos & 1023) == 0 && !progresso(lidos, registos)) {
            s.m_interrompido = true;
            return false;
        }
        if (estado.f32(r) != MovimentoConta::EstadoValido)
            return true;
        Somas* somas = s.m_somas.em(codigo.f64(r));
        if (!somas)
            return true;  // counted as belonging to no member
        const qint64 k = somas - s.m_somas.linhas().data();
        if (!quem.empty() && !quem[size_t(k)])
            return true;
        qint64 d = 0, c = 0;
        if (!valores.centimos(debito.f64(r), credito.f64(r), d, c)) {
            if (!s.m_movimentos.contains(k)) {
                s.m_movimentos.insert(k, n);
                s.m_motivos.insert(k, motivoMovimento(n));
            }
            return true;
        }
        const double dia = dias(data.stored(r));
        if (dia > corte)
            return true;
        somas->debito += d;
        somas->credito += c;
        if (dia >= anoDe && dia <= anoAte) {
            somas->debitoAno += d;
            somas->creditoAno += c;
        }
        return true;
    });
    exigirLido(razao, lido);
    if (progresso)
        progresso(lidos, registos);
    s.m_semSocio = s.m_somas.ignorados();
    s.m_somas.registar(MovimentoConta::fileName);
    valores.registar(MovimentoConta::fileName);
    s.m_danificados = valores.danificados();
    return s;
}

Saldo Saldos::de(double codInt) const
{
    const qint64 k = EntradaDoCodigo(codInt, m_entradas);
    if (k < 0)
        return Saldo::Desconhecido(SemSocio);
    if (const auto m = m_motivos.constFind(k); m != m_motivos.cend())
        return Saldo::Desconhecido(*m);
    if (!m_lidos || m_interrompido || (!m_quem.empty() && !m_quem[size_t(k)]))
        return Saldo::Desconhecido(QStringLiteral("Saldo desconhecido: as contas correntes não foram lidas."));
    return Saldo::Sabido(m_somas.valor(codInt).saldo());
}

Saldo Saldos::deTexto(const QString& codigo) const
{
    const std::optional<double> c = Regional::parseNumber(codigo.trimmed());
    return de(c.value_or(0));
}

Saldos::Somas Saldos::somas(double codInt) const { return m_somas.valor(codInt); }

QList<qint64> Saldos::desconhecidos() const
{
    QList<qint64> c = m_motivos.keys();
    std::sort(c.begin(), c.end());
    return c;
}

QString Saldos::avisoSemSocio() const
{
    if (m_semSocio <= 0)
        return {};
    return QStringLiteral("%1 movimento(s) do diário indicam um sócio que não existe no ficheiro de sócios (código "
                          "danificado) e ficaram fora dos saldos.")
        .arg(m_semSocio);
}

QString Saldos::Nomeados(const QStringList& numeros)
{
    if (numeros.size() <= MaximoNomeados)
        return numeros.join(QStringLiteral(", "));
    return numeros.first(MaximoNomeados).join(QStringLiteral(", ")) +
           QStringLiteral(" … e mais %1").arg(numeros.size() - MaximoNomeados);
}

QString Saldos::MensagemLote(const QStringList& numeros, const QString& oQue)
{
    if (numeros.isEmpty())
        return {};
    return QStringLiteral("Ficaram de fora %1 os sócios Nº %2: o seu saldo não pode ser conhecido, pois um valor "
                          "dos seus movimentos ou os totais da sua conta estão danificados.")
        .arg(oQue, Nomeados(numeros));
}
