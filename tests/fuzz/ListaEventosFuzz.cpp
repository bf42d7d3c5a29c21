// Fuzz target of the events list reader: any bytes read as a list without a
// crash; a text the reader gives that passes the file-name test holds no
// separator, no ".." and no quote, and a list written back reads the same.
#include "communication/model/ListaEventos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList textos = ListaEventos::Textos(bytes);
    QStringList seguros;
    for (const QString& t : textos) {
        if (!ListaEventos::TextoSeguro(t))
            continue;
        if (t.contains(u'/') || t.contains(u'\\') || t.contains(QStringLiteral("..")) || t.contains(u'"'))
            __builtin_trap();
        seguros << t;
    }
    if (ListaEventos::Textos(ListaEventos::Bytes(seguros)) != seguros)
        __builtin_trap();
    return 0;
}
