#pragma once
// Whether a picture file reaches the end its own format promises. A JPEG or a
// BMP cut short still decodes: the reader fills what is missing with grey and
// only warns, so a card would print a grey block where the photo should be.
// Read before a run uses a picture (ImagensDoTrabalho::lerInteira).
#include <QByteArrayView>

namespace ImagemInteira {

// A JPEG: an end-of-image marker after the last scan's data, every segment
// before it whole. A BMP: every row of pixels its header counts. Any other
// format is whole here: its decoder refuses a file cut short.
bool TerminaInteira(QByteArrayView bytes);

}  // namespace ImagemInteira
