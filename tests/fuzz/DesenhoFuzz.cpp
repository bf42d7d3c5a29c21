// Fuzz target of the layout designer's loading of a design file: any bytes (a
// cut last record, unknown kinds, colours and sizes no control takes, texts no
// writer would make) load without a crash, and once a loaded design has been
// saved, loading and saving it again gives the same bytes.
#include "layouts/model/CartoesDefModelo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

QByteArray carregarEGravar(const QByteArray& bytes)
{
    QFile f(folder + QStringLiteral("/fuzz.inf"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        __builtin_trap();
    f.close();
    CartoesDefModelo m(folder);
    (void)m.mudarOpFile(QStringLiteral("fuzz.inf"));
    (void)m.itensTeste();
    return m.bytesGravacao();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static std::unique_ptr<QTemporaryDir> dir(new QTemporaryDir);
    folder = dir->path();
    QDir::setCurrent(folder);  // the data folder is the current folder
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray primeira = carregarEGravar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The first save drops the rows not saved; from then on the design is its own fixed point.
    const QByteArray segunda = carregarEGravar(primeira);
    if (carregarEGravar(segunda) != segunda)
        __builtin_trap();
    return 0;
}
