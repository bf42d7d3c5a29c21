/*
 * Encodes a page picture as JPEG and saves it, and gives a file name its JPEG ending.
 */
#include "core/print/PaginaJPG.h"

#include "platform/fs/SaveWholeFile.h"

#include <QBuffer>
#include <QImageWriter>

QString NomeComJpg(const QString& nome)
{
    // Case is ignored, so "pagina.JPG" stays as it is and "pagina" becomes "pagina.jpg".
    if (nome.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        nome.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return nome;
    return nome + QStringLiteral(".jpg");
}

Failure GravarPaginaJPG(const QImage& pagina, const QString& ficheiro, int qualidade)
{
    const Failure naoCodificada{0, QStringLiteral("Não foi possível converter a página numa imagem JPEG.")};
    if (pagina.isNull())
        return naoCodificada;
    // Encoding goes to memory first, so a failed conversion returns before the destination is
    // touched.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter escritor(&bytes, "jpeg");
    escritor.setQuality(qualidade);
    if (!escritor.write(pagina))
        return naoCodificada;
    return saveWholeFile(ficheiro, bytes.data());
}
