#pragma once
// The effects switch: record 7 of "pos2996.db_" holds one self-describing
// number; above 1 the shadow and transparency effects are off. A missing file,
// a missing record or an empty value leaves them on. This system only reads it,
// afresh at every effect, and never creates the file.
#include <QImage>
#include <QSizeF>
#include <QString>

struct OpcoesEfeitos {
    static constexpr int Registo = 7;
    static inline const QString Ficheiro = QStringLiteral("pos2996.db_");

    double Valor = 0;

    bool efeitosLigados() const { return Valor <= 1; }
    static OpcoesEfeitos Ler();
};

namespace Efeitos {

// The source combined with a fill colour by bitwise AND, pixel by pixel: the
// picture behind a shadow box, tinted by the box's colour.
QImage MisturarCopia(const QImage& source, QRgb fill);

// A picture printed as large as the page allows: landscape when it is wider
// than high, then the page width or height, the other side in proportion.
bool Paisagem(QSizeF picture);
QSizeF TamanhoAjustado(QSizeF picture, QSizeF page);

}  // namespace Efeitos
