#include "accounts/model/PostingJournal.h"

#include "core/files/RecordFile.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcJournal, "ledora.journal")

namespace {

// The journal: this mark, the count of writes, each write (name, record
// length, record number, bytes), then the SHA-256 of everything before it.
const QByteArray Marca = QByteArrayLiteral("Ledora posting journal 1\n");
constexpr int Resumo = 32;

using Write = PostingJournal::Write;

template <class T> void put(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof b);
}

class Leitor {
public:
    explicit Leitor(QByteArrayView bytes) : m_bytes(bytes) {}
    template <class T> bool get(T& v)
    {
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool take(quint32 n, QByteArray& into)
    {
        if (quint64(m_bytes.size() - m_pos) < n)
            return false;
        into = m_bytes.sliced(m_pos, n).toByteArray();
        m_pos += n;
        return true;
    }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

QByteArray serializar(const std::vector<Write>& writes)
{
    QByteArray out = Marca;
    put<quint32>(out, quint32(writes.size()));
    for (const Write& w : writes) {
        const QByteArray nome = w.file.toUtf8();
        put<quint16>(out, quint16(nome.size()));
        out += nome;
        put<qint32>(out, w.recordLength);
        put<qint64>(out, w.record);
        put<quint32>(out, quint32(w.bytes.size()));
        out += w.bytes;
    }
    out += QCryptographicHash::hash(out, QCryptographicHash::Sha256);
    return out;
}

// The writes of a journal that reads back whole; false for anything else.
bool ler(const QByteArray& bytes, std::vector<Write>& writes)
{
    if (bytes.size() < Marca.size() + Resumo || !bytes.startsWith(Marca))
        return false;
    const QByteArrayView corpo(bytes.constData(), bytes.size() - Resumo);
    if (QCryptographicHash::hash(corpo, QCryptographicHash::Sha256) != bytes.right(Resumo))
        return false;
    Leitor in(corpo.sliced(Marca.size()));
    quint32 n = 0;
    if (!in.get(n))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        Write w;
        quint16 tamanhoNome = 0;
        quint32 tamanho = 0;
        QByteArray nome;
        if (!in.get(tamanhoNome) || !in.take(tamanhoNome, nome) || !in.get(w.recordLength) || !in.get(w.record) ||
            !in.get(tamanho) || !in.take(tamanho, w.bytes))
            return false;
        w.file = QString::fromUtf8(nome);
        if (w.file.isEmpty() || w.recordLength < 1 || w.record < 1 || w.bytes.size() > w.recordLength)
            return false;
        writes.push_back(std::move(w));
    }
    return in.atEnd();
}

// Why a record write failed.
Failure falhaDe(const RecordFile& f) { return f.failure(); }

// A rename is on the disk once the folder holding it is.
void sincronizarPasta()
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(QDir::currentPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) == -1 && errno == EINTR) {
    }
    ::close(fd);
#endif
}

// The data files a change writes, each opened once, with what each held
// before, so that a failed change can be put back.
class Ficheiros {
public:
    RecordFile& abrir(const Write& w)
    {
        const QString chave = w.file.toLower() + u'|' + QString::number(w.recordLength);
        auto it = m_abertos.find(chave);
        if (it == m_abertos.end()) {
            // Opening creates a missing file: one the change made is removed
            // again when the change is undone.
            bool existia = false;
            const QString caminho = Paths::resolve(w.file, &existia);
            existia = existia && FileAccess::entry(caminho).there();
            // Every read here is checked, and a failed one undoes the change:
            // the files are opened so that a read tells, rather than raising
            // half way through the writes.
            Aberto a{std::make_unique<RecordFile>(RecordFile::tolerant(w.file, w.recordLength)), 0, existia};
            a.tamanhoAntes = a.ficheiro->size();
            it = m_abertos.emplace(chave, std::move(a)).first;
        }
        return *it->second.ficheiro;
    }

    // Writes every planned record, noting the old bytes first; syncs them.
    Failure escrever(const std::vector<Write>& writes)
    {
        for (const Write& w : writes) {
            RecordFile& f = abrir(w);
            // Only what lay within the file is put back; the rest is cut off.
            const qint64 inicio = (w.record - 1) * w.recordLength;
            const qint64 dentro = std::clamp<qint64>(tamanhoAntes(f) - inicio, 0, w.bytes.size());
            if (dentro > 0) {
                QByteArray antes = f.readBytes(w.record, 0, int(dentro));
                // Old bytes that could not be read are zeros: kept to be put
                // back, they would blank the record when a later write fails.
                if (f.error())
                    return falhaDe(f);
                m_antes.push_back({&f, w.record, std::move(antes)});
            }
            if (f.error() || !f.writeBytes(w.record, w.bytes))
                return falhaDe(f);
        }
        for (auto& [chave, a] : m_abertos) {
            QFile ficheiro;
            errno = 0;
            if (!FileMaking::open(ficheiro, a.ficheiro->path(), FileMaking::Need::Existing) ||
                !WholeFiles::syncToDisk(ficheiro))
                return WholeFiles::fromSystemError(errno ? errno : EIO, QFileInfo(a.ficheiro->path()).fileName());
        }
        return {};
    }

    // Puts back the old bytes, last write first, and cuts every file back to
    // its old length. False when some of it could not be done.
    bool desfazer()
    {
        bool feito = true;
        for (auto it = m_antes.rbegin(); it != m_antes.rend(); ++it)
            feito = it->ficheiro->writeBytes(it->record, it->bytes) && feito;
        for (auto& [chave, a] : m_abertos) {
            if (!a.existia) {
                const QString caminho = a.ficheiro->path();
                a.ficheiro.reset();
                feito = QFile::remove(caminho) && feito;
                Paths::forget(caminho);
            } else if (a.ficheiro->size() != a.tamanhoAntes) {
                feito = QFile::resize(a.ficheiro->path(), a.tamanhoAntes) && feito;
            }
        }
        return feito;
    }

private:
    qint64 tamanhoAntes(const RecordFile& f) const
    {
        for (const auto& [chave, a] : m_abertos)
            if (a.ficheiro.get() == &f)
                return a.tamanhoAntes;
        return 0;
    }

    struct Aberto {
        std::unique_ptr<RecordFile> ficheiro;
        qint64 tamanhoAntes = 0;
        bool existia = true;
    };
    struct Antes {
        RecordFile* ficheiro;
        qint64 record;
        QByteArray bytes;
    };
    std::map<QString, Aberto> m_abertos;
    std::vector<Antes> m_antes;
};

QString caminhoDiario() { return Paths::resolve(PostingJournal::fileName); }

bool removerDiario()
{
    QFile diario(caminhoDiario());
    if (FileAccess::entry(diario.fileName()).missing() || diario.remove())
        return true;
    qCWarning(lcJournal).noquote() << "could not remove" << diario.fileName() << diario.errorString();
    return false;
}

}  // namespace

void PostingJournal::add(const QString& file, int recordLength, qint64 record, const QByteArray& bytes)
{
    Indice& i = m_indice[file.toLower()];
    i.ultima.insert(record, m_writes.size());
    i.fim = std::max(i.fim, record);
    m_writes.push_back({file, recordLength, record, bytes});
}

void PostingJournal::append(const PostingJournal& other)
{
    for (const Write& w : other.m_writes)
        add(w.file, w.recordLength, w.record, w.bytes);
}

std::optional<QByteArray> PostingJournal::planned(const QString& file, qint64 record) const
{
    const auto i = m_indice.constFind(file.toLower());
    if (i != m_indice.cend())
        if (const auto w = i->ultima.constFind(record); w != i->ultima.cend())
            return m_writes[*w].bytes;
    return m_base ? m_base->planned(file, record) : std::nullopt;
}

qint64 PostingJournal::plannedEnd(const QString& file) const
{
    const auto i = m_indice.constFind(file.toLower());
    const qint64 aqui = i != m_indice.cend() ? i->fim : 0;
    return std::max(aqui, m_base ? m_base->plannedEnd(file) : 0);
}

QByteArray PostingJournal::read(const RecordFile& f, const QString& file, qint64 record) const
{
    std::optional<QByteArray> bytes = planned(file, record);
    if (!bytes)
        return f.readRecord(record);
    if (bytes->size() < f.recordLength())
        return f.readRecord(record).replace(0, bytes->size(), *bytes);
    return *bytes;
}

qint64 PostingJournal::recordCount(const RecordFile& f, const QString& file) const
{
    return std::max(f.recordCount(), plannedEnd(file));
}

qint32 PostingJournal::nextFree(const RecordFile& f, const QString& file) const
{
    const qint32 livre = f.ProximoRegisto();
    return livre < 1 ? livre : qint32(std::max<qint64>(livre, plannedEnd(file) + 1));
}

Failure PostingJournal::checkWritable(const QStringList& files)
{
    QSet<QString> vistos;
    for (const QString& file : files) {
        bool existe = false;
        const QString caminho = Paths::resolve(file, &existe);
        if (!existe || FileAccess::entry(caminho).missing() || vistos.contains(file.toLower()))
            continue;
        vistos.insert(file.toLower());
        try {
            RecordFile(file).requireWritable();
        } catch (const RaisedFailure& e) {
            return e.failure;
        }
    }
    return {};
}

Failure PostingJournal::run(bool* completedLater) const
{
    if (completedLater)
        *completedLater = false;
    // A file that can only be read is told before anything is written, not by
    // a failed write and its undo.
    QStringList files;
    for (const Write& w : m_writes)
        files << w.file;
    if (const Failure f = checkWritable(files); f)
        return f;
    if (const Failure f = saveWholeFile(fileName, serializar(m_writes)); f)
        return f;
    sincronizarPasta();
    Ficheiros ficheiros;
    const Failure f = ficheiros.escrever(m_writes);
    if (!f) {
        removerDiario();
        return {};
    }
    if (ficheiros.desfazer()) {
        removerDiario();
        return f;
    }
    // The journal stays: the next change or start completes what was begun.
    if (completedLater)
        *completedLater = true;
    return f;
}

bool PostingJournal::pending() { return FileAccess::entry(caminhoDiario()).there(); }

Failure PostingJournal::recover(bool* replayed)
{
    if (replayed)
        *replayed = false;
    QByteArray bytes;
    try {
        const FileAccess::Content diario = FileAccess::read(caminhoDiario(), fileName);
        if (!diario.existed)
            return {};
        bytes = diario.bytes;
    } catch (const RaisedFailure& e) {
        return e.failure;  // the caller tells it: the journal stays for the next start
    }
    std::vector<Write> writes;
    if (!ler(bytes, writes)) {
        qCWarning(lcJournal) << "dropped a damaged journal of" << bytes.size() << "bytes";
        removerDiario();
        return {};
    }
    Ficheiros ficheiros;
    if (const Failure f = ficheiros.escrever(writes); f)
        return f;
    if (replayed)
        *replayed = true;
    qCInfo(lcJournal) << "completed an interrupted change of" << writes.size() << "record writes";
    removerDiario();
    return {};
}
