#pragma once
// The pictures of one document, read once for all its drawings. A document
// printed straight away decodes each picture at the size it is drawn. A
// document shown in the preview before it is printed decodes each at the size
// the printer prints it, whatever it is drawn on (the screen draws it
// smaller), so the pages shown and the pages printed share one decode; the
// preview keeps them until the document is closed.
#include "core/images/ImagemAoTamanho.h"

struct ImagensDocumento {
    // The printer's dots per centimetre for a document shown before it is
    // printed; 0 for one printed straight away.
    double porCmImpressao = 0;
    ImagemAoTamanho::Cache cache;
};
