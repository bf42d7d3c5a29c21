#pragma once
// A picture written to a file as every file is (saveWholeFile): encoded whole
// first, then put in place, so that no picture is written another way (a link
// at the name is never followed, a file this account may not write is
// refused, one replaced keeps its group and bits).
#include "platform/Failure.h"

#include <QImage>
#include <QString>

// Why `picture` was not written to `path` in `format` ("PNG"); empty when it was.
[[nodiscard]] Failure saveImage(const QImage& picture, const QString& path, const char* format = "PNG");
