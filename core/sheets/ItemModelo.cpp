/*
 * Reads and writes a design as a list of items. LerModelo corrects each record's numbers through
 * SanearModelo before handing it on, so callers work with bounded values, while BytesModelo lays
 * the list out as records and GravarModelo saves them in one go. Writing does not correct
 * anything: the items go out as given.
 */
#include "core/sheets/ItemModelo.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/EscritorDesenho.h"

#include <algorithm>

namespace ModelosDesenho {

bool SanearModelo(ItemModelo& item)
{
    bool mudou = SanearMedidas(item);
    if (item.Tipo == Documento)
        for (qint16* n : {&item.NcardH, &item.NcardV}) {
            // A count of -3 becomes 0 and one of 250 becomes 100; the old value is kept only to
            // report the change.
            const qint16 antes = *n;
            *n = std::clamp<qint16>(*n, 0, MaisDocumentos);
            mudou = mudou || *n != antes;
        }
    return mudou;
}

QList<ItemModelo> LerModelo(const QString& ficheiro)
{
    // Opening would create the file, and a design that exists is one that was saved.
    if (!GerirFicheiros::FicheiroExiste(ficheiro))
        return {};
    const RecordFile f(ficheiro, ItemModelo::length);
    QList<ItemModelo> itens;
    f.scanRecords<ItemModelo>([&](qint64, ItemModelo i) {
        SanearModelo(i);
        if (i.Tipo == Documento || i.Tipo == Imagem || i.Tipo == Texto)
            itens << i;
        return true;
    });
    // Checked before returning, so that a scan cut short by an error is not taken for a shorter
    // design.
    f.check();
    return itens;
}

QByteArray BytesModelo(const QList<ItemModelo>& itens)
{
    using I = ItemModelo;
    EscritorDesenho<I> w;
    for (const I& i : itens) {
        if (i.Tipo == Documento) {
            w.atribuir(i, &I::Tipo, &I::Height, &I::Width, &I::Left, &I::top, &I::DistVert, &I::DistHor, &I::NcardH,
                       &I::NcardV, &I::Backcolor, &I::BorderStyle, &I::BorderColor, &I::ToolTipText);
        } else if (i.Tipo == Imagem) {
            w.atribuir(i, &I::Nreg, &I::Tipo, &I::Height, &I::Width, &I::Left, &I::top, &I::FontName, &I::FontSize,
                       &I::Tag, &I::ToolTipText, &I::Visible);
        } else {
            // An item of another kind also comes here but keeps its own Tipo, so LerModelo would
            // leave it out when the file is read back.
            w.atribuir(i, &I::Nreg, &I::Tipo, &I::Height, &I::Width, &I::Left, &I::top, &I::Backcolor, &I::BackStile,
                       &I::BorderStyle, &I::BorderColor, &I::Texto, &I::Alinhamento, &I::ForeColor, &I::FontName,
                       &I::FontSize, &I::FontBold, &I::FontItalic, &I::FontUnderline, &I::Tag, &I::ToolTipText,
                       &I::Visible);
        }
        w.acrescentar();
    }
    return w.bytes();
}

Failure GravarModelo(const QString& ficheiro, const QList<ItemModelo>& itens)
{
    return saveWholeFile(ficheiro, BytesModelo(itens));
}

}  // namespace ModelosDesenho
