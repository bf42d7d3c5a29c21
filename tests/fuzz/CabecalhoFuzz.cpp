// Fuzz target of the page-header designs ("soccab.inf" and its siblings): any
// bytes load in the page-header designer without a crash, what it saves loads
// and saves again to the same bytes, and the header printed from the bytes
// into a spool reads back as boxes of that page.
#include "core/headers/CabDesignerModelo.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/Failure.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

QString folder;

void escrever(const QString& nome, const QByteArray& bytes) { PastaFuzz::Escrever(folder + u'/' + nome, bytes); }

QByteArray ler(const QString& nome)
{
    QFile f(folder + u'/' + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The designer opened on the bytes and saved at once: the bytes it writes,
// none when the save failed (a full disk), which must leave the file as it was.
std::optional<QByteArray> carregarEGravar(const QByteArray& bytes)
{
    escrever(QStringLiteral("soccab.inf"), bytes);
    CabDesignerModelo m(folder);
    m.abrirFicheiro(QStringLiteral("soccab.inf"));
    if (m.Gravar()) {
        if (ler(QStringLiteral("soccab.inf")) != bytes)
            __builtin_trap();
        return std::nullopt;
    }
    return ler(QStringLiteral("soccab.inf"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = PastaFuzz::Criar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    escrever(QStringLiteral("soccab.inf"), bytes);
    const QString spool = folder + QStringLiteral("/cabecalho.tmp");
    QFile::remove(spool);
    Cabecos_Func::ImprimirCabecalhoDeslocXY(QStringLiteral("soccab.inf"), spool, 2, 10, 0.5);
    ImpreCxTxt::closeSpool();
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
        if (c.Pagina != 2)
            __builtin_trap();

    // Bytes that hold no item of a header are refused, named, and nothing is loaded.
    std::optional<QByteArray> primeira;
    try {
        primeira = carregarEGravar(bytes);
    } catch (const RaisedFailure&) {
        return 0;
    }
    if (!primeira)
        return 0;
    const std::optional<QByteArray> segunda = carregarEGravar(*primeira);
    if (segunda && *segunda != *primeira)
        __builtin_trap();
    return 0;
}
