#include "core/print/FicheiroImpresso.h"

#include "core/print/PrintHost.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <cerrno>
#include <utility>

namespace {

bool branco(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f'; }

// The text after `i` up to the next white space, past white space before it.
QByteArrayView palavra(QByteArrayView b, qsizetype& i)
{
    while (i < b.size() && branco(b[i]))
        ++i;
    const qsizetype inicio = i;
    while (i < b.size() && !branco(b[i]))
        ++i;
    return b.sliced(inicio, i - inicio);
}

qint64 numero(QByteArrayView t)
{
    bool ok = false;
    const qint64 n = t.isEmpty() || t.size() > 12 ? -1 : QByteArray(t.data(), t.size()).toLongLong(&ok);
    return ok ? n : -1;
}

// Why the file at `caminho`, cut short, could not be written: the failure the
// disk gives to one more write at its end; a plain input/output error when the
// disk takes it now.
Failure razaoDoCorte(const QString& caminho, const QString& nome)
{
    QFile f;
    int erro = EIO;
    if (FileMaking::open(f, caminho, FileMaking::Need::Existing) && f.seek(f.size())) {
        const QByteArray mais(qsizetype(64) * 1024, ' ');
        errno = 0;
        if (f.write(mais) != mais.size() || !f.flush())
            erro = errno ? errno : EIO;
        f.close();
    }
    return WholeFiles::fromSystemError(erro, nome);
}

}  // namespace

bool PdfInteiro(QByteArrayView b)
{
    if (!b.startsWith("%PDF-"))
        return false;
    qsizetype fim = b.size();
    while (fim > 0 && branco(b[fim - 1]))
        --fim;
    if (!b.first(fim).endsWith("%%EOF"))
        return false;
    const qsizetype marca = b.first(fim).lastIndexOf(QByteArrayView("startxref"));
    if (marca < 0)
        return false;
    qsizetype i = marca + 9;
    const qint64 tabela = numero(palavra(b, i));
    if (tabela < 0 || tabela >= marca)
        return false;
    i = tabela;
    if (palavra(b, i) != "xref")
        return false;
    // Subsections "first count", each followed by its entries "offset generation n|f".
    for (;;) {
        const qsizetype antes = i;
        const QByteArrayView t = palavra(b, i);
        if (t == "trailer")
            return true;
        const qint64 primeiro = numero(t), quantos = numero(palavra(b, i));
        if (primeiro < 0 || quantos < 0 || i == antes)
            return false;
        for (qint64 k = 0; k < quantos; ++k) {
            const qint64 onde = numero(palavra(b, i)), geracao = numero(palavra(b, i));
            const QByteArrayView uso = palavra(b, i);
            if (onde < 0 || geracao < 0 || (uso != "n" && uso != "f"))
                return false;
            if (uso == "f")
                continue;
            // The object "first+k generation obj" begins there.
            if (onde >= marca)
                return false;
            qsizetype j = onde;
            if (numero(palavra(b, j)) != primeiro + k || numero(palavra(b, j)) != geracao || palavra(b, j) != "obj")
                return false;
        }
    }
}

FicheiroImpresso::FicheiroImpresso(QPaintDevice& impressora)
{
    const QString destino = printHost().ficheiroDe(impressora);
    if (destino.isEmpty())
        return;
    m_impressora = &impressora;
    m_destino = destino;
    m_temporario = WholeFiles::temporaryName(destino);
    printHost().escreverEm(impressora, m_temporario);
}

FicheiroImpresso::~FicheiroImpresso()
{
    if (!m_temporario.isEmpty())
        QFile::remove(m_temporario);
    repor();
}

void FicheiroImpresso::repor()
{
    if (m_impressora)
        printHost().escreverEm(*m_impressora, m_destino);
    m_impressora = nullptr;
}

Failure FicheiroImpresso::concluir()
{
    if (m_temporario.isEmpty())
        return {};
    repor();
    const QString temporario = std::exchange(m_temporario, QString());
    QFile f;
    Failure falha;
    if (!FileMaking::open(f, temporario, FileMaking::Need::Existing)) {
        falha = WholeFiles::fromSystemError(errno ? errno : EIO, m_destino, true);
    } else {
        const uchar* mapa = f.size() > 0 ? f.map(0, f.size()) : nullptr;
        const QByteArrayView pdf(mapa, mapa ? f.size() : 0);
        if (!mapa || !PdfInteiro(pdf)) {
            falha = razaoDoCorte(temporario, m_destino);
        } else {
            // Saved as every whole file is: a file this account may not write
            // is refused, and the one replaced keeps its group and bits.
            WholeFileWriter destino(m_destino);
            destino.write(pdf);
            falha = destino.commit();
        }
        if (mapa)
            f.unmap(const_cast<uchar*>(mapa));
        f.close();
    }
    QFile::remove(temporario);
    if (falha)
        falha.text += QStringLiteral(" A impressão não ficou guardada nesse ficheiro.");
    return falha;
}
