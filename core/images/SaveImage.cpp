/*
 * Encodes into memory first, so a null picture or a failed encoding returns its error before
 * anything is written at the path.
 */
#include "core/images/SaveImage.h"

#include "platform/fs/SaveWholeFile.h"

#include <QBuffer>

Failure saveImage(const QImage& picture, const QString& path, const char* format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, format))
        return {VbErrors::DeviceIO, QStringLiteral("Não foi possível gravar a imagem \"%1\".").arg(path)};
    return saveWholeFile(path, encoded);
}
