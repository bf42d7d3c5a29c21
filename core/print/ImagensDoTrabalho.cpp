#include "core/print/ImagensDoTrabalho.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/images/ImagemInteira.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"

#include <QBuffer>
#include <QImageReader>

Failure ImagensDoTrabalho::lerInteira(const QString& caminho)
{
    const QString nome = caminho.trimmed();
    const FileAccess::Existence e = GerirFicheiros::Existencia(caminho);
    if (e.missing())
        return {};
    if (!e.file())
        return e.failure(nome);
    QByteArray bytes;
    if (const Failure f = failureOf([&] { bytes = FileAccess::read(Paths::resolve(nome), nome).bytes; }); f)
        return f;
    // Decoded small: a photo's reader then skips most of the work, and a file
    // that is no picture is found before any page. A picture cut short still
    // decodes, grey where its end is missing: its own end is looked for too.
    QBuffer dados;
    dados.setData(bytes);
    QImageReader leitor(&dados);
    leitor.setScaledSize(QSize(16, 16));
    if (!leitor.read().isNull() && ImagemInteira::TerminaInteira(bytes))
        return {};
    return {
        0,
        QStringLiteral("A imagem \"%1\" não pode ser lida: o ficheiro não é uma imagem ou está danificado.").arg(nome)};
}

Failure ImagensDoTrabalho::falha(const QString& caminho)
{
    const auto lida = m_lidas.constFind(caminho);
    if (lida != m_lidas.cend())
        return *lida;
    return *m_lidas.insert(caminho, lerInteira(caminho));
}

Failure ImagensDoTrabalho::falha(const QList<CxTxt>& caixas)
{
    for (const CxTxt& c : caixas)
        if (tipoCaixa(c.Tipo) == TipoCaixa::Imagem)
            if (Failure f = falha(c.Tipo))
                return f;
    return {};
}

Failure ImagensDoTrabalho::falhaDoSpool(const QString& spool)
{
    Failure primeira;
    if (!GerirFicheiros::FicheiroExiste(spool))
        return primeira;
    const RecordFile ficheiro(spool, CxTxt::length);
    ficheiro.scanFields<&CxTxt::Tipo>([&](qint64, const CxTxt& c) {
        if (tipoCaixa(c.Tipo) == TipoCaixa::Imagem)
            primeira = falha(c.Tipo);
        return !primeira;
    });
    ficheiro.check();
    return primeira;
}

bool ImagensDoTrabalho::legivel(const QString& caminho)
{
    // A list of thousands of members asks for each: the file opened and its
    // kind read from its first bytes, without decoding the picture.
    return GerirFicheiros::Existencia(caminho).file() && QImageReader(Paths::resolve(caminho.trimmed())).canRead();
}
