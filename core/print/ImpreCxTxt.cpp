#include "core/print/ImpreCxTxt.h"

#include "core/files/RecordFile.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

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
};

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
    void text(const QString& v, int width)
    {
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

// The spool at `path`, opened (and created when missing) unless it is the one kept open.
RecordFile& abrir(const QString& path)
{
    OpenSpool& s = spool();
    if (!s.failedPath.isEmpty() && path == s.failedPath)
        throw VbError(s.failedError, path);
    // Reopen when another spool is begun, when the handle was closed under us,
    // or when the file was deleted (writes would go to a file nobody can read).
    if (!s.file || s.path != path || !s.file->isOpen() || !QFileInfo::exists(s.file->path())) {
        s.file.reset();
        s.path.clear();
        s.failedPath.clear();
        // A missing spool is made under exactly the given name, readable by the user alone.
        if (!QFileInfo::exists(Paths::resolve(path))) {
            QFile made(path);
            if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
                made.close();
        }
        auto file = std::make_unique<RecordFile>(path, CxTxt::length);
        if (!file->isWritable()) {
            // A file that exists but cannot be written is not ours to delete.
            fail(path, QFileInfo::exists(file->path()) ? VbErrors::PermissionDenied : VbErrors::PathNotFound);
        }
        s.file = std::move(file);
        s.path = path;
    }
    return *s.file;
}

}  // namespace

void GravarCxTxt(const CxTxt& caixa)
{
    RecordFile& file = abrir(caixa.Ficheiro);
    const qint64 next = file.size() / CxTxt::length + 1;
    if (!file.write(next, caixa))
        discard(caixa.Ficheiro);
}

void GravarCxTxt(const QList<CxTxt>& caixas)
{
    if (caixas.isEmpty())
        return;
    const QString& path = caixas.front().Ficheiro;
    RecordFile& file = abrir(path);
    QByteArray bytes(qsizetype(caixas.size()) * CxTxt::length, Qt::Uninitialized);
    EscritorBloco escritor(bytes.data());
    for (const CxTxt& caixa : caixas)
        const_cast<CxTxt&>(caixa).fields(escritor);
    Q_ASSERT(escritor.fim() == bytes.constData() + bytes.size());
    const qint64 next = file.size() / CxTxt::length + 1;
    if (!file.writeRecords(next, bytes))
        discard(path);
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
    s.file.reset();
    s.path.clear();
    s.failedPath.clear();
}

QString openSpoolPath() { return spool().path; }

QList<CxTxt> readSpool(const QString& path)
{
    QList<CxTxt> boxes;
    if (!QFileInfo::exists(Paths::resolve(path)))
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
