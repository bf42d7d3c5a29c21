/*
 * Gathers the movements a pass over the ledger had to leave out and words them as one message. A
 * reader builds a JuizoDiario on its DeixadosDoDiario, calls it for each movement, adds what it
 * rejects itself, then calls fim, and only then asks for Aviso or movimentos. Before fim, the cut
 * record, the numbers past the end and the choice between lost and merely unused numbers are not
 * yet known. The collector is held by reference and must outlive the judge.
 */
#include "core/records/JuizoDiario.h"

#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"

#include <algorithm>

void DeixadosDoDiario::deixar(qint64 n, Saldos::Julgado j)
{
    using J = Saldos::Julgado;
    // Any verdict other than lost or member-less is filed as damaged, so a sound movement must not
    // be passed here.
    QList<qint64>& l = j == J::Perdido ? m_perdidos : j == J::SemSocio ? m_semSocio : m_danificados;
    // Compares with the last entry only, so a movement noted twice in a row is listed once: 7, 7,
    // 9 gives 7, 9.
    if (l.isEmpty() || l.last() != n)
        l << n;
}

void DeixadosDoDiario::socio(const QString& numero)
{
    // Searches the whole list, because one member's movements can turn up far apart in the ledger.
    if (!m_socios.contains(numero))
        m_socios << numero;
}

void DeixadosDoDiario::cortado(qint64 n) { m_cortado = n; }

void DeixadosDoDiario::faltam(qint64 de, qint64 ate)
{
    m_faltaDe = de;
    m_faltaAte = ate;
}

bool DeixadosDoDiario::vazio() const
{
    return m_danificados.isEmpty() && m_perdidos.isEmpty() && m_semSocio.isEmpty() && m_socios.isEmpty() &&
           m_cortado == 0 && m_faltaAte == 0;
}

QList<qint64> DeixadosDoDiario::movimentos() const
{
    QList<qint64> t = m_danificados + m_semSocio;
    // The cut record below is added whatever this flag says: a movement was begun there, so it is
    // not an unused number.
    if (!m_semMovimento)
        t += m_perdidos;
    if (m_cortado > 0)
        t << m_cortado;
    std::sort(t.begin(), t.end());
    return t;
}

QString DeixadosDoDiario::Aviso(const QString& oQue) const
{
    // Works on a copy, sorted so that when the list is shortened the lowest numbers are the ones
    // named.
    const auto nomeados = [](QList<qint64> l) {
        std::sort(l.begin(), l.end());
        QStringList t;
        for (const qint64 n : l)
            t << QString::number(n);
        return Saldos::Nomeados(t);
    };
    const auto frase = [&](const QList<qint64>& l, const char* porque) {
        return QStringLiteral("Ficaram fora %1 os movimentos nº %2 do ficheiro \"%3\": %4")
            .arg(oQue, nomeados(l), MovimentoConta::fileName, QString::fromUtf8(porque));
    };
    QStringList t;
    if (!m_danificados.isEmpty())
        t << frase(m_danificados, "o seu valor, o seu estado ou a sua data está danificado.");
    // The cut record shares the sentence of the zeroed ones, and is named even when those are not
    // counted as losses.
    QList<qint64> perdidos = m_semMovimento ? QList<qint64>() : m_perdidos;
    if (m_cortado > 0)
        perdidos << m_cortado;
    if (!perdidos.isEmpty())
        t << frase(perdidos, "estão a zeros ou cortados (perderam-se, ou os seus números foram tomados sem "
                             "movimento).");
    if (m_faltaAte > 0 && !m_semMovimento)
        t << QStringLiteral("Ficaram fora %1 os movimentos nº %2 a %3: %4 (perderam-se, ou os seus números foram "
                            "tomados sem movimento).")
                 .arg(oQue)
                 .arg(m_faltaDe)
                 .arg(m_faltaAte)
                 .arg(Saldos::FimDoDiario(m_faltaDe));
    if (!m_semSocio.isEmpty())
        t << frase(m_semSocio, "não indicam nenhum sócio do ficheiro de sócios (código danificado).");
    if (!m_socios.isEmpty())
        t << QStringLiteral("Ficaram fora %1 os sócios Nº %2: a sua conta não confere com os seus movimentos no "
                            "diário, e os que faltam podem estar entre os perdidos.")
                 .arg(oQue, Saldos::Nomeados(m_socios));
    // The zeroed and missing numbers skipped above are told here instead, so they appear once, in
    // one wording or the other.
    if (m_semMovimento)
        if (const QString m = Saldos::SemMovimento(m_perdidos, m_faltaDe, m_faltaAte); !m.isEmpty())
            t << m;
    return t.join(u' ');
}

// The member count and the ledger's counter are read once here, so the whole pass is judged
// against the same two limits.
JuizoDiario::JuizoDiario(DeixadosDoDiario& deixados)
    : m_deixados(deixados), m_entradas(EntradasPorSocio()), m_contador(Saldos::ContadorMovimentos())
{}

Saldos::Julgado JuizoDiario::operator()(qint64 n, QByteArrayView registo)
{
    const Saldos::Julgado j = Saldos::Julgar(n, registo, m_entradas, m_contador, m_dias);
    if (j == Saldos::Julgado::Perdido || j == Saldos::Julgado::SemSocio)
        m_deixados.deixar(n, j);
    return j;
}

void JuizoDiario::fim(const RecordFile& razao, qint64 ate)
{
    const qint64 cortado = razao.registoCortado();
    if (cortado > 0 && (ate <= 0 || cortado <= ate))
        m_deixados.cortado(cortado);
    // The cut record is already noted by itself, so the missing numbers start after it. With 100
    // whole records, record 101 cut and the counter at 105, 102 to 105 are missing; with `ate` at
    // 103, only 102 and 103.
    const qint64 ultimo = std::max(razao.recordCount(), cortado);
    const qint64 dados = ate > 0 ? std::min(ate, m_contador) : m_contador;
    if (dados > ultimo)
        m_deixados.faltam(ultimo + 1, dados);
    // Must come after faltam, whose numbers count in this test. The accounts are consulted only
    // when there is something to decide.
    if (m_deixados.numerosSemMovimento() && Saldos::DasContas().nenhumaContaEmFalta())
        m_deixados.semMovimento();
}
