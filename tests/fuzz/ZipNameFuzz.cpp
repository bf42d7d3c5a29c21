// Fuzz target of the unpack name check: a zip entry name is outside input. A
// name the check lets through, unpacked into a folder, stays inside it, with
// either separator and in any of the forms Windows also reads as a path.
#include "platform/zip/ComponenteZip.h"

#include <QDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!ComponenteZip::NomeSeguro(name))
        return 0;
    const QString base = QStringLiteral("/pasta/destino");
    QString relative = name;
    relative.replace(u'\\', u'/');
    const QString target = QDir::cleanPath(base + u'/' + relative);
    if (!target.startsWith(base + u'/') || relative.contains(u':') || relative.startsWith(u'/'))
        __builtin_trap();
    return 0;
}
