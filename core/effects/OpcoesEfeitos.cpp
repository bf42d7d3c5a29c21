/*
 * Loads one stored option as a number, whatever type its tagged record holds, and provides picture
 * helpers for tinting, orientation and fitting to a page.
 */
#include "core/effects/OpcoesEfeitos.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "platform/regional/Regional.h"

OpcoesEfeitos OpcoesEfeitos::Ler()
{
    OpcoesEfeitos o;
    if (!GerirFicheiros::FicheiroExiste(Ficheiro))
        return o;
    const RecordFile file(Ficheiro);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Text that is no number gives 0, while an empty record leaves the default Valor.
            if constexpr (std::is_same_v<T, QString>)
                o.Valor = Regional::parseNumber(v).value_or(0);
            else if constexpr (!std::is_same_v<T, std::monostate>)
                o.Valor = static_cast<double>(v);
        },
        file.readTagged(Registo));
    return o;
}

namespace Efeitos {

QImage MisturarCopia(const QImage& source, QRgb fill)
{
    QImage out = source.convertToFormat(QImage::Format_RGB32);
    // The alpha bits are set so that the AND leaves every pixel opaque; a white fill changes
    // nothing, a black one blackens all.
    const QRgb mask = fill | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] &= mask;
    }
    return out;
}

bool Paisagem(QSizeF picture) { return picture.width() > picture.height(); }

QSizeF TamanhoAjustado(QSizeF picture, QSizeF page)
{
    if (picture.height() <= 0 || page.height() <= 0)
        return {};
    const double r = picture.width() / picture.height();
    const double p = page.width() / page.height();
    // The relatively wider picture takes the full page width: 300 x 200 on 150 x 150 has r = 1.5
    // against p = 1 and becomes 150 x 100.
    if (r >= p)
        return {page.width(), page.width() / r};
    return {page.height() * r, page.height()};
}

}  // namespace Efeitos
