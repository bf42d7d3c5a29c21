#include "core/images/SaveAsJPG.h"

#include "platform/VbError.h"
#include "platform/fs/Paths.h"

#include <QImageWriter>
#include <QSaveFile>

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
    QSaveFile file(Paths::resolve(fileName));
    if (!file.open(QIODevice::WriteOnly))
        fail(StatusWin32Error);
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture)) {
        file.cancelWriting();
        fail(writer.error() == QImageWriter::DeviceError ? StatusWin32Error : StatusGenericError);
    }
    if (!file.commit())
        fail(StatusWin32Error);
}

}  // namespace SaveAsJPG
