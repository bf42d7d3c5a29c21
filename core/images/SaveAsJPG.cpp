#include "core/images/SaveAsJPG.h"

#include "platform/VbError.h"
#include "platform/fs/SaveWholeFile.h"

#include <QImageWriter>
#include <QBuffer>

namespace {
[[noreturn]] void fail(int status)
{
    throw VbError(5, QStringLiteral("Cannot save the image. GDI+ Error:") + QString::number(status));
}
}  // namespace

namespace SaveAsJPG {

void GravarJPG(const QImage& picture, const QString& fileName, qint32 quality)
{
    if (picture.isNull() || quality < 0 || quality > 100)
        fail(StatusInvalidParameter);
    // Encoded whole first, so the file is replaced only by a complete picture.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture))
        fail(StatusGenericError);
    // The file could not be written: its own numbered cause (disk full, no
    // permission, missing folder) tells the user more than a status number.
    if (const Failure f = saveWholeFile(fileName, encoded); f)
        throw VbError(f.number, f.text);
}

}  // namespace SaveAsJPG
