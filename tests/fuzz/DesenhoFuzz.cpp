// Fuzz target of the card and label designs: any bytes (a cut last record,
// unknown kinds, colours and sizes no control takes, texts no writer would
// make) load in the layout designer without a crash, and once a loaded design
// has been saved, loading and saving it again gives the same bytes and tells
// the same items off the document. The same bytes, read as the mass printing
// reads a design, lay out a few blank proposals into a spool whose boxes read
// back.
#include "core/print/ImpreCxTxt.h"
#include "core/sheets/ItemModelo.h"
#include "layouts/model/CartoesDefModelo.h"
#include "layouts/model/ComposicaoModelos.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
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

// The bytes a save writes after loading `bytes`; `fora` the items the load told off the document.
QByteArray carregarEGravar(const QByteArray& bytes, int* fora = nullptr)
{
    escrever(QStringLiteral("fuzz.inf"), bytes);
    CartoesDefModelo m(folder);
    const int f = m.mudarOpFile(QStringLiteral("fuzz.inf"));
    if (fora)
        *fora = f;
    (void)m.itensTeste();
    return m.bytesGravacao();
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
    // Bytes that hold no item of a design are refused, named, and nothing is loaded.
    std::optional<QByteArray> primeira;
    try {
        primeira = carregarEGravar(bytes);
    } catch (const RaisedFailure&) {}
    if (primeira) {
        // The first save drops the rows not saved; from then on the design is its own fixed point.
        // A saved design also tells the same items off the document at every load.
        int foraPrimeira = 0, foraSegunda = 0;
        const QByteArray segunda = carregarEGravar(*primeira, &foraPrimeira);
        if (carregarEGravar(segunda, &foraSegunda) != segunda || foraSegunda != foraPrimeira)
            __builtin_trap();
    }

    escrever(QStringLiteral("fuzz.inf"), bytes);
    const QString spool = folder + QStringLiteral("/propostas.tmp");
    QFile::remove(spool);
    int paginas = 0;
    try {
        paginas = ComposicaoModelos::ComporPropostas(ModelosDesenho::LerModelo(QStringLiteral("fuzz.inf")), 3, spool);
    } catch (const VbError&) {
        // A number no box can take (a font size beyond 16 bits) is an error the printing window shows.
        paginas = 0;
    }
    ImpreCxTxt::closeSpool();
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
        if (c.Pagina < 1 || c.Pagina > paginas)
            __builtin_trap();
    return 0;
}
