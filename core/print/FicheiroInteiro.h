#pragma once
// Replaces a file whole: the bytes go to a temporary file beside it, which is
// flushed and checked and only then renamed over the target. On any failure
// (a full disk, a missing folder) the old file stays as it was and no partial
// file is left behind. A bare name is a file of the data folder (any letter
// case); a full path is written exactly as given.
#include <QByteArrayView>
#include <QString>

[[nodiscard]] bool gravarFicheiroInteiro(const QString& path, QByteArrayView bytes);
