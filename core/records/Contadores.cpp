#include "core/records/Contadores.h"

#include "core/files/FieldBytes.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "platform/VbError.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QThread>

#include <cerrno>
#include <cmath>
#include <limits>

namespace Contadores {

std::optional<qint32> ValorValido(double guardado)
{
    if (!std::isfinite(guardado) || guardado < 0 || guardado != std::floor(guardado) ||
        guardado > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(guardado);
}

Failure Danificado(const QString& ficheiro, const QString& guardado)
{
    return {VbErrors::TypeMismatch,
            QStringLiteral("O contador do ficheiro \"%1\" está danificado (valor guardado: %2). Nada foi alterado.")
                .arg(ficheiro, guardado)};
}

Failure Danificado(const QString& ficheiro, double guardado)
{
    return Danificado(ficheiro, QString::number(guardado, 'g', 17));
}

Failure Atrasado(const QString& ficheiro, qint64 valor, const QString& numerado, qint64 registos)
{
    return {VbErrors::BadRecordNumber,
            QStringLiteral("O contador do ficheiro \"%1\" (%2) está atrás do ficheiro \"%3\", que já tem %4 registos. "
                           "Nada foi alterado.")
                .arg(ficheiro)
                .arg(valor)
                .arg(numerado)
                .arg(registos)};
}

Failure Esgotado(const QString& ficheiro)
{
    return {VbErrors::BadRecordNumber,
            QStringLiteral("O contador do ficheiro \"%1\" chegou ao último número possível. Nada foi alterado.")
                .arg(ficheiro)};
}

namespace {
constexpr qint64 ByteBloqueio = qint64(1) << 30;
constexpr int TentativasBloqueio = 5000;
}  // namespace

ContadorBloqueado::ContadorBloqueado(const QString& ficheiro) : m_nome(ficheiro)
{
    // A counter made by the first number it issues is every account's of the
    // group that shares the folder; a link in its place is never written.
    errno = 0;
    if (!FileMaking::open(m_file, Paths::resolve(ficheiro), FileMaking::Need::OrCreate, nullptr,
                          FileMaking::Share::LikeFolder, QIODevice::Unbuffered)) {
        m_falha = WholeFiles::fromSystemError(errno ? errno : EACCES, m_nome);
        return;
    }
    // A byte far past any record: on Windows a locked range also blocks plain
    // reads, and other workstations must still read the counter. The hold is
    // a read, a check and a write, so a short bounded wait is enough; a peer
    // stuck longer is reported rather than waited for without end.
    m_lock.emplace(m_file, ByteBloqueio, 1);
    for (int i = 0; !m_lock->tryLock() && i < TentativasBloqueio; ++i)
        QThread::msleep(1);
    if (!m_lock->locked())
        m_falha = {VbErrors::PermissionDenied,
                   QStringLiteral("Não foi possível reservar o contador do ficheiro \"%1\".").arg(m_nome)};
}

QByteArray ContadorBloqueado::ler(int bytes)
{
    QByteArray out(bytes, '\0');
    if (m_falha || !m_file.seek(0))
        return out;
    qint64 done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 got = m_file.read(out.data() + done, bytes - done);
        if (got < 0) {
            // A counter that could not be read must not be taken for 0 and
            // written back: the next number would overwrite a record.
            m_falha = WholeFiles::fromSystemError(errno ? errno : EIO, m_nome, true);
            return QByteArray(bytes, '\0');
        }
        if (got == 0)
            break;  // past the end: zeros, as a never-written counter
        done += got;
    }
    return out;
}

Failure ContadorBloqueado::gravar(QByteArrayView bytes)
{
    if (m_falha)
        return m_falha;
    errno = 0;
    if (!m_file.seek(0) || m_file.write(bytes.data(), bytes.size()) != bytes.size() || !m_file.flush())
        return WholeFiles::fromSystemError(errno ? errno : EIO, m_nome);
    return {};
}

namespace {

// Visits the records of `f` from `ultimo` back to `primeiro`, last first, read
// in blocks that grow from a few records (where a sound file holds what is
// looked for) to 1 MiB; stops when `visitar` returns false. A read that fails
// raises, naming the file.
template <class F> void paraTras(const RecordFile& f, qint64 primeiro, qint64 ultimo, F&& visitar)
{
    f.check();
    const qint64 comprimento = f.recordLength();
    const qint64 maximo = std::max<qint64>(1, (qint64(1) << 20) / comprimento);
    qint64 porBloco = std::max<qint64>(1, 4096 / comprimento);
    QByteArray bloco;
    for (qint64 fim = ultimo; fim >= std::max<qint64>(primeiro, 1);) {
        const qint64 inicio = std::max<qint64>({primeiro, 1, fim - porBloco + 1});
        bloco.resize((fim - inicio + 1) * comprimento);
        const qint64 lidos = f.readRecords(inicio, fim - inicio + 1, bloco.data());
        f.check();
        for (qint64 i = std::min(lidos, fim - inicio + 1); i-- > 0;)
            if (!visitar(inicio + i, QByteArrayView(bloco.constData() + i * comprimento, comprimento)))
                return;
        fim = inicio - 1;
        porBloco = std::min(porBloco * 4, maximo);
    }
}

bool aZeros(QByteArrayView r)
{
    return std::all_of(r.begin(), r.end(), [](char c) { return c == 0; });
}

// A number as a record names it: whole, from 1 to 2^31 - 1; 0 for none.
qint64 nomeado(double guardado) { return ValorValido(guardado).value_or(0); }

}  // namespace

qint64 UltimoEscrito(const RecordFile& f, qint64 desde)
{
    const qint64 registos = f.recordCount();
    f.check();
    qint64 ultimo = desde;
    paraTras(f, desde + 1, registos, [&](qint64 n, QByteArrayView r) {
        if (aZeros(r))
            return true;
        ultimo = n;
        return false;
    });
    return ultimo;
}

QString MovimentosNomeados::quem(qint64 ate) const
{
    const QString contas = QStringLiteral("os totais das contas (\"%1\")").arg(ContaCorrente::fileName);
    const QString liquidacoes = QStringLiteral("as linhas de liquidação (\"%1\")").arg(LinhaLiquidacao::fileName);
    if (totais > ate && linhas > ate)
        return contas + QStringLiteral(" e ") + liquidacoes;
    return totais > ate ? contas : liquidacoes;
}

MovimentosNomeados NomeadosForaDoDiario()
{
    MovimentosNomeados m;
    if (GerirFicheiros::FicheiroExiste(ContaCorrente::fileName)) {
        const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
        contas.scanFields<&ContaCorrente::PrimReg, &ContaCorrente::UltReg>([&](qint64, const ContaCorrente& c) {
            m.totais = std::max(m.totais, c.maiorNumeroNomeado());
            return true;
        });
        contas.check();
    }
    if (GerirFicheiros::FicheiroExiste(LinhaLiquidacao::fileName)) {
        const RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
        static const FieldBytes numLinha(&LinhaLiquidacao::NumLinha), documento(&LinhaLiquidacao::RegDocumento),
            pagamento(&LinhaLiquidacao::RegPagamento);
        // The last line that is one: numbered as its place (zeros, or a line
        // damaged, name nothing).
        paraTras(linhas, 1, linhas.recordCount(), [&](qint64 l, QByteArrayView r) {
            if (numLinha.f64(r) != double(l))
                return true;
            m.ultimoPagamento = nomeado(pagamento.f64(r));
            m.linhas = std::max(m.ultimoPagamento, nomeado(documento.f64(r)));
            return false;
        });
    }
    return m;
}

qint64 LinhasNomeadasNoDiario(qint64 desde)
{
    if (!GerirFicheiros::FicheiroExiste(MovimentoConta::fileName))
        return 0;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    static const FieldBytes numReg(&MovimentoConta::NumReg), linha(&MovimentoConta::PrimLinhaLiq);
    qint64 maior = 0;
    paraTras(razao, desde + 1, razao.recordCount(), [&](qint64 n, QByteArrayView r) {
        if (numReg.f64(r) == double(n))
            maior = nomeado(linha.f64(r));
        return maior == 0;
    });
    return maior;
}

std::optional<qint64> NumeroDoRecibo(QStringView numero, const NumeracaoRecibos& numeracao)
{
    const auto algarismos = [](QStringView t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QStringView t = numero.trimmed();
    if (numeracao.JuntarAno == -1) {
        if (t.size() < 4 || !algarismos(t.last(4)))
            return std::nullopt;
        t.chop(4);
    }
    QStringView serie = numeracao.Serie;
    while (serie.endsWith(u' '))
        serie.chop(1);
    if (!t.endsWith(serie))
        return std::nullopt;
    t.chop(serie.size());
    if (!algarismos(t) || t.size() > 10)
        return std::nullopt;
    return t.toLongLong();
}

qint64 UltimoReciboEmitido(const NumeracaoRecibos& numeracao)
{
    if (!GerirFicheiros::FicheiroExiste(CabecalhoRecibo::fileName))
        return 0;
    const RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    static const FieldBytes numRecibo(&CabecalhoRecibo::NumRecibo);
    qint64 ultimo = 0;
    paraTras(cabecalhos, 1, cabecalhos.recordCount(), [&](qint64, QByteArrayView r) {
        const std::optional<qint64> n = NumeroDoRecibo(numRecibo.decoded(r), numeracao);
        ultimo = n.value_or(0);
        return !n;
    });
    return ultimo;
}

}  // namespace Contadores
