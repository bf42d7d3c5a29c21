#pragma once
// Whether a picture file reaches the end its own format promises. A picture
// cut short still decodes in most formats: the reader fills what is missing
// with grey or black and at most warns, so a card would print a block over
// the member's name where the photo or the background should be. Read before
// a run uses a picture (ImagensDoTrabalho::lerInteira).
#include <QByteArrayView>

namespace ImagemInteira {

// Every format the program's picture readers open: a JPEG, an end-of-image
// marker after the last scan's data, every segment before it whole; a BMP,
// every row of pixels its header counts; a PNG, every chunk whole up to its
// end chunk; a GIF, every extension and image whole up to its trailer (or up
// to the end of a whole image); an icon or cursor, every picture its
// directory names; a netpbm picture, every pixel value its header counts; an
// X bitmap or pixmap, every byte or row up to its closing brace. Bytes of no
// such format are no picture this check knows: its decoder decides.
bool TerminaInteira(QByteArrayView bytes);

}  // namespace ImagemInteira
