// Fuzz target of the RTF reader and writer: any bytes load without a crash,
// a hang or unbounded memory; what was loaded saves, loads again and lays out.
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument doc;
    Rtf::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), doc);
    doc.setTextWidth(400);
    (void)doc.pageCount();  // lays the document out
    const QByteArray saved = Rtf::write(doc);
    QTextDocument again;
    if (!Rtf::read(saved, again))
        __builtin_trap();  // what the writer writes is always well-formed
    return 0;
}
