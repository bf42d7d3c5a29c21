// Fuzz target of the conversion of a family file still in the older, shorter
// layout: any bytes as "socfam.dbf" are told apart as one layout, the other or
// neither without a crash; a file converted is four times the size, never
// taken for the old layout again, and a second conversion leaves it alone; a
// file not converted is left as it was.
#include "members/model/AgregadoFamiliar.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

QByteArray ler()
{
    QFile f(folder + u'/' + AgregadoFamiliar::fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = PastaFuzz::Criar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace AgregadosFamiliares;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(folder + u'/' + AgregadoFamiliar::fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    const Layout layout = LayoutDoFicheiro(bytes);
    const Resultado r = ConverterLayoutAntigo();
    // A write that failed (a full disk) leaves the file as it was, like every refusal.
    if (r.estado != Conversao::Falhou && (r.estado == Conversao::Convertido) != (layout == Layout::Antigo))
        __builtin_trap();
    if (r.estado != Conversao::Convertido) {
        if (ler() != bytes)
            __builtin_trap();
        return 0;
    }
    // A converted file without a birth date may fit both layouts: it need not
    // read as the current one, but it must never be converted again.
    const QByteArray convertido = ler();
    if (convertido.size() != bytes.size() / AgregadoFamiliarAntigo::length * AgregadoFamiliar::length ||
        LayoutDoFicheiro(convertido) == Layout::Antigo || ConverterLayoutAntigo().estado == Conversao::Convertido ||
        ler() != convertido)
        __builtin_trap();
    return 0;
}
