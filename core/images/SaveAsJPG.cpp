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
    if (saveWholeFile(fileName, encoded))
        fail(StatusWin32Error);
}

}  // namespace SaveAsJPG
