#pragma once
// Saving a picture as a JPEG file (the system always passes quality 80). A
// picture that cannot be encoded raises VbError 5 "Cannot save the image. GDI+
// Error:" followed by a status number: 2 an empty picture or a quality outside
// 0 to 100, 1 the encoder failed. A file that cannot be written raises the
// write's own error (61 disk full, 70 no permission, 76 missing folder, 57
// other) with its Portuguese reason as the description. The file is replaced
// whole or not at all.
#include <QImage>
#include <QString>

namespace SaveAsJPG {

constexpr int StatusGenericError = 1;
constexpr int StatusInvalidParameter = 2;

void GravarJPG(const QImage& picture, const QString& fileName, qint32 quality);

}  // namespace SaveAsJPG
