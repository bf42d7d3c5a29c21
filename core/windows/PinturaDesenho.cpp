/*
 * Paints one design item at a time with the caller's painter, in pixel boxes that rectangulo
 * derives from centimetres. texto restores the painter's state afterwards; moldura and pegas can
 * leave their pen and brush set for the next drawing.
 */
#include "core/windows/PinturaDesenho.h"

#include "platform/color/OleColor.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace PinturaDesenho {

namespace {

Qt::Alignment alinhamento(qint16 a)
{
    // 1 is right, 2 is centred and every other value, 0 included, falls to left; the text starts
    // at the top in each case.
    return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
}

}  // namespace

QRectF rectangulo(const LugarCm& l, double pixeisPorCm)
{
    return {l.Left * pixeisPorCm, l.Top * pixeisPorCm, l.Width * pixeisPorCm, l.Height * pixeisPorCm};
}

void texto(QPainter& p, const QRectF& r, const ItemTexto& t)
{
    p.save();
    p.setClipRect(r);
    if (!t.transparente)
        p.fillRect(r, OleColor::toQColor(t.BackColor));
    QFont fonte(t.FontName);
    fonte.setPointSizeF(t.FontSize);
    fonte.setBold(t.FontBold);
    fonte.setItalic(t.FontItalic);
    fonte.setUnderline(t.FontUnderline);
    p.setFont(fonte);
    p.setPen(OleColor::toQColor(t.ForeColor));
    p.drawText(r, int(alinhamento(t.Alignment)) | Qt::TextWordWrap, t.Caption);
    if (t.BorderStyle != 0) {
        p.setPen(Qt::black);
        // A one-pixel pen paints the right and bottom edges outside the rectangle; the shrink
        // keeps them within the clip.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

void moldura(QPainter& p, const QRectF& r, quint32 cor)
{
    p.setPen(OleColor::toQColor(cor));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void imagem(QPainter& p, const QRectF& r, const QImage& i)
{
    if (!i.isNull())
        p.drawImage(r, i);
}

void pegas(QPainter& p, const QRectF& s, double pega, const QColor& contorno, const QColor& enchimento)
{
    for (int n = 1; n <= 4; ++n) {
        // Odd n is left and n up to 2 is top: with s from (10,10) to (50,30) and pega 6, handle 1
        // starts at (4,4) and handle 4 at (50,30).
        const QPointF canto(n % 2 ? s.left() - pega : s.right(), n <= 2 ? s.top() - pega : s.bottom());
        const QRectF q(canto, QSizeF(pega, pega));
        p.fillRect(q, enchimento);
        if (contorno != enchimento) {
            p.setPen(contorno);
            p.setBrush(Qt::NoBrush);
            p.drawRect(q.adjusted(0, 0, -1, -1));
        }
    }
}

}  // namespace PinturaDesenho
