#pragma once
// The lists of file types the windows give their file dialogs are written the
// way the program always wrote them, "Description|*.a;*.b|Other|*.c"; a Qt
// file dialog takes "Description (*.a *.b)" filters. Read as they are, the
// dialog showed the bare "Imagens |*.bmp;..." as one odd type.
#include <QString>
#include <QStringList>

namespace FileDialogs {

// The filters of such a list, each "Description (patterns)"; a description
// that already shows its patterns in brackets is not given them twice. A text
// without "|" is taken as Qt filters already.
QStringList nameFilters(const QString& lista);
// The same, joined as the static QFileDialog functions take them.
QString nameFilter(const QString& lista);

}  // namespace FileDialogs
