#include "core/print/ImpreCxTxt.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/LoteCxTxt.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/text/ComposedText.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace ImpreCxTxt {

namespace {

// The one spool kept open between appends, with the path it was opened by.
struct OpenSpool {
    std::unique_ptr<RecordFile> file;
    QString path;
    // A spool whose composition failed: appends to it keep failing until the
    // spool is released or another one is begun.
    QString failedPath;
    int failedError = 0;
    // Inside a Lote: the boxes of `path` not yet written, and whether a block
    // failed where nothing could raise it (the release, a Lote's end).
    int lotes = 0;
    QByteArray kept;
    bool failureUnraised = false;
};

// What a Lote gathers before it writes: about 550 boxes.
constexpr qsizetype LoteBytes = qsizetype{256} * 1024;

OpenSpool& spool()
{
    static OpenSpool s;
    return s;
}

[[noreturn]] void fail(const QString& path, int error)
{
    OpenSpool& s = spool();
    s.failedPath = path;
    s.failedError = error;
    throw VbError(error, path);
}

// Closes and deletes a spool whose box could not be written: a document with a
// box missing must not reach the printer.
[[noreturn]] void discard(const QString& path)
{
    OpenSpool& s = spool();
    const QString file = s.file ? s.file->path() : path;
    s.file.reset();
    s.path.clear();
    s.kept.clear();
    QFile::remove(file);
    fail(path, VbErrors::DiskFull);
}

// Writes boxes straight into one buffer through the boxes' own field list
// (CxTxt::fields), without a buffer of its own for every field and box.
class EscritorBloco {
public:
    explicit EscritorBloco(char* destino) : m_p(destino) {}
    void i16(const qint16& v) { put(qToLittleEndian(v)); }
    void f32(const float& v) { put(qToLittleEndian(v)); }
    void f64(const double& v) { put(qToLittleEndian(v)); }
    void text(const QString& given, int width)
    {
        // The page's one byte for "é" even when a text came as "e" and a mark:
        // composed first, then cut to the box's width.
        const QString v = ComposedText::composed(given);
        const qsizetype n = std::min<qsizetype>(v.size(), width);
        for (qsizetype i = 0; i < n; ++i)
            m_p[i] = Cp1252::encodeChar(v[i]);
        std::memset(m_p + n, ' ', size_t(width - n));
        m_p += width;
    }
    const char* fim() const { return m_p; }

private:
    template <class T> void put(T v)
    {
        std::memcpy(m_p, &v, sizeof v);
        m_p += sizeof v;
    }
    char* m_p;
};

void writeKept();

// The spool at `path`, opened (and created when missing) unless it is the one kept open.
RecordFile& abrir(const QString& path)
{
    OpenSpool& s = spool();
    if (!s.failedPath.isEmpty() && path == s.failedPath)
        throw VbError(s.failedError, path);
    if (s.file && s.path != path)
        writeKept();  // the boxes another spool's Lote kept go to it before it is closed
    // Reopen when another spool is begun, when the handle was closed under us,
    // or when the file was deleted (writes would go to a file nobody can read).
    if (!s.file || s.path != path || !s.file->isOpen() || FileAccess::entry(s.file->path()).missing()) {
        s.file.reset();
        s.path.clear();
        s.failedPath.clear();
        s.failureUnraised = false;
        // A missing spool is made under exactly the given name, readable by the user alone.
        if (FileAccess::entry(Paths::resolve(path)).missing()) {
            QFile made;
            (void)FileMaking::open(made, path, FileMaking::Need::New, nullptr, FileMaking::Share::Private);
        }
        auto file = std::make_unique<RecordFile>(path, CxTxt::length);
        if (!file->isWritable()) {
            // A file that exists but cannot be written is not ours to delete.
            fail(path, FileAccess::entry(file->path()).there() ? VbErrors::PermissionDenied : VbErrors::PathNotFound);
        }
        s.file = std::move(file);
        s.path = path;
    }
    return *s.file;
}

// Appends the boxes' bytes to `into`.
void codificar(const CxTxt* caixas, qsizetype n, QByteArray& into)
{
    const qsizetype at = into.size();
    into.resize(at + n * CxTxt::length);
    EscritorBloco escritor(into.data() + at);
    for (qsizetype i = 0; i < n; ++i)
        const_cast<CxTxt&>(caixas[i]).fields(escritor);
    Q_ASSERT(escritor.fim() == into.constData() + into.size());
}

// Whole boxes after the last one of the spool at `path`, in one write; a
// failure deletes the spool and raises.
void escrever(const QString& path, QByteArrayView bytes)
{
    RecordFile& file = abrir(path);
    // After the whole boxes: a box cut short by a write that failed is written over.
    const qint64 next = file.ProximoRegisto();
    if (!file.writeRecords(next, bytes))
        discard(path);
}

// The boxes a Lote kept, to the spool they were appended to.
void writeKept()
{
    OpenSpool& s = spool();
    if (s.kept.isEmpty())
        return;
    const QByteArray bytes = std::exchange(s.kept, {});
    const QString path = s.path;  // a copy: reopening the spool clears the one kept
    escrever(path, bytes);
}

// The same where no one can be told (the release, a Lote's end): the spool is
// deleted and the failure waits for the next append to it or the Lote's concluir().
void writeKeptQuietly()
{
    try {
        writeKept();
    } catch (const VbError&) {
        spool().failureUnraised = true;
    }
}

void acrescentar(const CxTxt* caixas, qsizetype n)
{
    if (n == 0)
        return;
    OpenSpool& s = spool();
    const QString& path = caixas[0].Ficheiro;
    if (s.lotes > 0) {
        if (!s.file || s.path != path)
            abrir(path);  // a spool begun is opened (or refused) at its first box, as without a Lote
        codificar(caixas, n, s.kept);
        if (s.kept.size() >= LoteBytes)
            writeKept();
        return;
    }
    QByteArray bytes;
    codificar(caixas, n, bytes);
    escrever(path, bytes);
}

}  // namespace

void GravarCxTxt(const CxTxt& caixa) { acrescentar(&caixa, 1); }

void GravarCxTxt(const QList<CxTxt>& caixas) { acrescentar(caixas.constData(), caixas.size()); }

Lote::Lote() : m_excecoes(std::uncaught_exceptions()) { ++spool().lotes; }

Lote::~Lote()
{
    OpenSpool& s = spool();
    --s.lotes;
    if (std::uncaught_exceptions() > m_excecoes) {
        // The composition failed: its spool is not printed, and if someone
        // goes on appending to it, the boxes kept are missing from it.
        if (!s.kept.isEmpty()) {
            const QString path = s.path;
            try {
                discard(path);
            } catch (const VbError&) {
                // the composer's own failure is on its way to its caller
            }
        }
        return;
    }
    if (s.lotes == 0)
        writeKeptQuietly();
}

void Lote::concluir()
{
    OpenSpool& s = spool();
    writeKept();
    if (s.failureUnraised) {
        s.failureUnraised = false;
        throw VbError(s.failedError, s.failedPath);
    }
}

void GravarCxTxt(const QString& Texto, float Alinhamento, double Esquerda, double Direita, double Baixo,
                 double Topo, double ForeColor, double BackColor, double BorderColor, const QString& FontName,
                 qint16 FontSize, qint16 FontBold, qint16 FontItalic, qint16 FontUnderline, qint16 Transparente,
                 qint16 Borda, qint16 Pagina, const QString& Ficheiro, const QString& Tipo)
{
    GravarCxTxt(CxTxt{Texto, Alinhamento, Esquerda, Direita, Baixo, Topo, ForeColor, BackColor, BorderColor,
                      FontName, FontSize, FontBold, FontItalic, FontUnderline, Transparente, Borda, Pagina,
                      Ficheiro, Tipo});
}

void closeSpool()
{
    OpenSpool& s = spool();
    const bool calada = s.failureUnraised;
    writeKeptQuietly();  // a renderer reads the file: every box kept goes in first
    if (s.failureUnraised && !calada)
        return;  // failed just now: the spool stays refused until the failure is raised
    s.file.reset();
    s.path.clear();
    s.failedPath.clear();
    s.failureUnraised = false;
}

QString openSpoolPath() { return spool().path; }

QList<CxTxt> readSpool(const QString& path)
{
    QList<CxTxt> boxes;
    if (!GerirFicheiros::FicheiroExiste(path))
        return boxes;
    const RecordFile file(path, CxTxt::length);
    boxes.reserve(file.recordCount());
    file.scanRecords<CxTxt>([&](qint64, const CxTxt& box) {
        boxes.append(box);
        return true;
    });
    return boxes;
}

qint16 PaginasNecessarias(qint16 count, qint16 linhasPagina)
{
    if (linhasPagina == 0)
        throw VbError(11);
    return static_cast<qint16>(std::ceil(static_cast<double>(count) / linhasPagina));
}

double Percentagem(double a, double b) { return a * b / 100; }

}  // namespace ImpreCxTxt
