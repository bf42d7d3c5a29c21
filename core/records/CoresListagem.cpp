/*
 * Supplies the colours for listings: the built-in set, or the saved record when its bytes are not
 * all zero.
 */
#include "core/records/CoresListagem.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "platform/fs/Paths.h"

namespace {
// Red takes the lowest byte, so rgb(0, 0, 128) gives 128 * 65536 = 8388608.
double rgb(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }
}  // namespace

CoresListagem CoresListagem::Padrao()
{
    CoresListagem c;
    c.CorTitulo = rgb(67, 152, 222);
    c.CorFundoFixo = rgb(224, 247, 254);
    c.CorTextoFixo = rgb(0, 0, 128);
    c.CorRebordoFixo = rgb(0, 0, 128);
    c.CorFundoDados = rgb(255, 255, 255);
    c.CorTextoDados = rgb(0, 0, 128);
    c.CorRebordoDados = rgb(0, 0, 128);
    return c;
}

CoresListagem CoresListagem::Ler()
{
    if (!GerirFicheiros::FicheiroExiste(Paths::resolve(fileName)))
        return Padrao();
    const RecordFile f(fileName, length);
    const QByteArray bytes = f.readRecord(1);
    // An empty array passes this test too (0 == 0) and gives the built-in colours.
    if (bytes.count('\0') == bytes.size())
        return Padrao();
    CoresListagem c = recordFromBytes<CoresListagem>(bytes);
    c.ImagemFundoFixo = c.ImagemFundoFixo.trimmed();
    return c;
}
