// Fuzz target of the events list reader: any bytes read as a list without a
// crash; a text the reader gives that passes the file-name test holds no
// separator, no ".." and no quote, and a list written back reads the same.
// Adding an event to any list and deleting it again changes no other byte (a
// line end goes before it when the last line had none), reads as the list
// plus that event, and leaves a damaged list as damaged as it was.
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

    const QString novo = QStringLiteral("2024-01-01 - Fuzz");
    if (textos.contains(novo))
        return 0;
    const QByteArray com = ListaEventos::Acrescentar(bytes, novo);
    if (ListaEventos::Textos(com) != textos + QStringList{novo} ||
        ListaEventos::Danificada(com) != ListaEventos::Danificada(bytes))
        __builtin_trap();
    QByteArray fim;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        fim = bytes.endsWith('\r') ? "\n" : "\r\n";
    if (ListaEventos::Retirar(com, novo) != bytes + fim)
        __builtin_trap();
    return 0;
}
