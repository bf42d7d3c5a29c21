#pragma once
// A member's photo: the path in "SocFotos.DB_" and the picture it names. The
// path was written on a Windows workstation, full or relative to the data
// folder, with backslashes and in any letter case; it is found through Paths.
// What cannot be shown gives no picture rather than a wrong one: a blank path,
// a missing file, a drive letter this system has no drive for, the Windows
// metafile kinds (WMF, EMF) and anything the image readers cannot decode.
#include "platform/Failure.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace FotografiaSocio {

// CaminhoFoto of the member at `codInt`, without the blanks after it; empty
// for a code below 1, a member beyond the file or a path never written.
QString Caminho(double codInt);

// The picture of `caminho`; a null image when there is none to show. With
// `mostrado` it is decoded at the size that covers those pixels with its
// proportions kept (never enlarged); without, a very large picture is still
// read scaled down, so a photo cannot exhaust the memory.
QImage Carregar(const QString& caminho, QSize mostrado = {});

// Why the photo `caminho`, there, cannot be read: read and worded as a print
// run reads and words its pictures (ImagensDoTrabalho), so that the sheet
// and the prints judge a photo alike. Empty when it can be read, and when
// there is none (a blank path, a missing file, another machine's drive).
Failure Ilegivel(const QString& caminho);

}  // namespace FotografiaSocio
