// Fuzz target of the checks that a picture (a JPEG, a BMP, a PNG, a GIF, an
// icon, a netpbm or X picture) and a printed PDF are whole: any bytes get an
// answer, with no read past their end and no endless walk.
#include "core/images/ImagemInteira.h"
#include "core/print/FicheiroImpresso.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ImagemInteira::TerminaInteira(bytes);
    (void)PdfInteiro(bytes);
    return 0;
}
