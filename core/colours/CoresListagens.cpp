/*
 * Moves listing colours between the disk record, whose numbers are handled as doubles, and the
 * 32-bit swatches of a Definicao. Reading starts from the built-in colours and lays the usable
 * stored values over them; writing goes through Registo and swaps the record's bytes into a copy
 * of the whole file. The sample is drawn from the Definicao it is given, so colours need not be
 * saved first.
 */
#include "core/colours/CoresListagens.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <optional>

namespace CoresListagens {

namespace {

constexpr double Branco = 0xFFFFFF;

// A stored colour as the 32-bit number it was saved from (rounded halves to
// even); none when it is no such number.
std::optional<quint32> cor(double valor)
{
    const double r = std::nearbyint(valor);
    // The range test is negated so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // The step through qint64 keeps negative values defined: -1 becomes 0xFFFFFFFF.
    return quint32(qint64(r));
}

}  // namespace

Definicao Predefinida()
{
    const CoresListagem p = CoresListagem::Padrao();
    return {{quint32(p.CorTitulo), quint32(p.CorFundoFixo), quint32(p.CorTextoFixo), quint32(p.CorRebordoFixo),
             quint32(p.CorFundoDados), quint32(p.CorTextoDados), quint32(p.CorRebordoDados)},
            {}};
}

Definicao Ler()
{
    Definicao d = Predefinida();
    if (!GerirFicheiros::FicheiroExiste(CoresListagem::fileName))
        return d;
    const CoresListagem r = RecordFile(CoresListagem::fileName, CoresListagem::length).read<CoresListagem>(1);
    // Listed in swatch order, so index i here is the same swatch as cores[i]. A stored zero passes
    // cor() and replaces the built-in colour.
    const double porAmostra[7] = {r.CorTitulo,    r.CorFundoFixo,  r.CorTextoFixo,   r.CorRebordoFixo,
                                  r.CorFundoDados, r.CorTextoDados, r.CorRebordoDados};
    for (int i = 0; i < 7; ++i)
        if (const std::optional<quint32> c = cor(porAmostra[i]))
            d.cores[i] = *c;
    d.imagem = r.ImagemFundoFixo.trimmed();
    return d;
}

CoresListagem Registo(const Definicao& d)
{
    CoresListagem r;
    r.CorTitulo = d.cores[0];
    r.CorFundoFixo = d.cores[1];
    r.CorTextoFixo = d.cores[2];
    r.CorRebordoFixo = d.cores[3];
    r.CorFundoDados = d.cores[4];
    r.CorTextoDados = d.cores[5];
    r.CorRebordoDados = d.cores[6];
    r.ImagemFundoFixo = d.imagem;  // padded with blanks to 300, cut beyond
    return r;
}

Failure Gravar(const Definicao& d)
{
    const QString caminho = Paths::resolve(CoresListagem::fileName);
    QByteArray bytes;
    // A failed read returns here, before anything is written.
    if (const Failure f = failureOf([&] { bytes = FileAccess::read(caminho, CoresListagem::fileName).bytes; }); f)
        return f;
    const QByteArray registo = recordBytes(Registo(d));
    // Once the buffer holds at least one record, the replacement swaps equal lengths and the bytes
    // after the record keep their offsets.
    if (bytes.size() < registo.size())
        bytes.resize(registo.size());
    bytes.replace(0, registo.size(), registo);
    return saveWholeFile(caminho, bytes);
}

void ComporAmostra(const Definicao& d, const QString& spool)
{
    try {
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    } catch (const VbError&) {
        // A header that cannot be read leaves the sample without it.
    }
    // Indexes are one below the swatch numbers, and each call takes text, background, frame: the
    // data texts pass c[5], c[4], c[6], swatches 6, 5 and 7.
    const auto& c = d.cores;
    const QString arial = QStringLiteral("Arial");
    ImpreCxTxt::GravarCxTxt(QStringLiteral("1-Nome da Listagem"), 2, 0, 10, 4.5, 3.5, c[0], Branco, Branco, arial, 14,
                            -1, 0, 0, -1, 0, 1, spool, {});
    ImpreCxTxt::GravarCxTxt(QStringLiteral("Texto Fixo 2 3 4"), 2, 0, 9.5, 5.0, 4.5, c[2], c[1], c[3], arial, 10, -1,
                            0, 0, 0, -1, 1, spool, d.imagem);
    // Rows step by 0.5, the last (k = 4) at 7.5 and 7.0.
    for (int k = 0; k < 5; ++k)
        ImpreCxTxt::GravarCxTxt(QStringLiteral("Texto de Dados 5 6 7"), 2, 0, 9.5, 5.5 + 0.5 * k, 5.0 + 0.5 * k, c[5],
                                c[4], c[6], arial, 8, 0, 0, 0, 0, -1, 1, spool, {});
}

}  // namespace CoresListagens
