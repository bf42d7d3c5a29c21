#pragma once
// Saving a picture as a JPEG file (the system always passes quality 80). A
// failure raises VbError 5 "Cannot save the image. GDI+ Error:" followed by a
// status number: 2 an empty picture or a quality outside 0 to 100, 7 the file
// could not be written (missing folder, no permission, full disk), 1 the
// encoder failed. The file is replaced whole or not at all.
#include <QImage>
#include <QString>

namespace SaveAsJPG {

constexpr int StatusGenericError = 1;
constexpr int StatusInvalidParameter = 2;
constexpr int StatusWin32Error = 7;

void GravarJPG(const QImage& picture, const QString& fileName, qint32 quality);

}  // namespace SaveAsJPG
