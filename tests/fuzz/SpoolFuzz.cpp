// Fuzz target of the print-box spool as the preview draws it: a file of any
// bytes (474-byte boxes, a cut last one, places, sizes, colours and kinds no
// composer writes) reads and is drawn onto a small picture, at two zooms and
// with the picture's own offset, without a crash. The spool stays where it was.
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    folder = PastaFuzz::Criar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString spool = folder + QStringLiteral("/crvfuzz.tmp");
    {
        QFile f(spool);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    // A page about 5 cm by 7 cm at the preview's 96 dots to the inch: small, so
    // the boxes that lie on it are drawn and most of the time goes to reading them.
    QImage pagina(190, 265, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    (void)ImpreCxTxt::ImprimirCxTxtZoom(pagina, 1, 2, spool, -1, 25);
    (void)ImpreCxTxt::ImprimirCxTxtZoom(pagina, 1, 1, spool, -1, 100);
    (void)ImpreCxTxt::ImprimirCxTxt(pagina, 2, 3, spool, -1);
    if (!QFile::exists(spool))
        __builtin_trap();
    return 0;
}
