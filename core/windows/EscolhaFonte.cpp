/*
 * Converts between the font fields of a panel and a QFont, and runs the font dialog between the
 * two: DoPainel builds the starting font, Escolher returns the choice, TextoTamanho writes its
 * size back.
 */
#include "core/windows/EscolhaFonte.h"

#include "platform/regional/Regional.h"

#include <QFontDialog>
#include <cmath>

namespace EscolhaFonte {

QFont DoPainel(const QString& familia, const QString& tamanho, double padrao, bool negrito, bool italico)
{
    QFont f(familia);
    // Qt needs a size above zero. A text of "0" is a number, so it gives 1 and not padrao.
    f.setPointSizeF(std::max(1.0, Regional::parseNumber(tamanho).value_or(padrao)));
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

std::optional<QFont> Escolher(QWidget* pai, const QFont& inicial, const QString& nome)
{
    QFontDialog dialogo(inicial, pai);
    dialogo.setObjectName(nome);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.selectedFont();
}

QString TextoTamanho(double pontos)
{
    // Whole sizes avoid the pattern, which would add a decimal.
    return pontos == std::floor(pontos) ? QString::number(qint64(pontos)) : Regional::formatNumber(pontos, u"0.0");
}

}  // namespace EscolhaFonte
