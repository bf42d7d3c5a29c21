// Fuzz target of the localities files of the location maps: any bytes read as
// lines of localities without a crash, and a locality written back reads as
// the same four items when none of them holds a double quote.
#include "members/model/MapaLocalizacao.h"
#include "platform/text/Cp1252.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Cp1252::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const std::optional<LocalidadeMapa> l = LocalidadeMapa::ler(line);
        if (!l)
            continue;
        const bool semAspas = !l->X.contains(u'"') && !l->Y.contains(u'"') && !l->CodigoPostal.contains(u'"') &&
                              !l->Localidade.contains(u'"');
        if (semAspas && LocalidadeMapa::ler(l->linha()) != l)
            __builtin_trap();
    }
    return 0;
}
