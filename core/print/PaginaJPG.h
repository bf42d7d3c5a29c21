#pragma once
// Saving a drawn page as a JPEG picture (the preview's export). The file is
// replaced whole or not at all: on a full disk no partial picture is left.
#include "platform/Failure.h"

#include <QImage>
#include <QString>

// The name with ".jpg" added, unless it already ends in ".jpg" or ".jpeg" (any case).
QString NomeComJpg(const QString& nome);

// Encodes the page at `qualidade` (0 to 100) and writes it; why not, when that failed.
[[nodiscard]] Failure GravarPaginaJPG(const QImage& pagina, const QString& ficheiro, int qualidade);
