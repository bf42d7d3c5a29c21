/*
 * Draws the tick and the cross as strokes on a white square and saves them as BMP files where
 * these are missing. Both shapes go through one drawing routine, which hands them a painter and a
 * scale.
 */
#include "bank/model/IconesDebito.h"

#include "core/images/SaveImage.h"
#include "platform/fs/Paths.h"

#include <QPainter>
#include <QPainterPath>

namespace IconesDebito {

namespace {

QImage desenhar(int lado, const QColor& cor, const std::function<void(QPainter&, double)>& traco)
{
    QImage i(lado, lado, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are laid out on a 16-unit square: at 32 pixels s is 2, so the tick starts at (6, 17)
    // and the pen is 4.8 wide.
    const double s = lado / 16.0;
    p.setPen(QPen(cor, 2.4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    traco(p, s);
    return i;
}

Failure gravar(const QString& nome, const QImage& icone)
{
    bool existe = false;
    Paths::resolve(nome, &existe);
    // An existing picture is kept whatever it holds, and counts as success.
    if (existe)
        return {};
    return saveImage(icone, nome, "BMP");
}

}  // namespace

QImage Aceite(int lado)
{
    return desenhar(lado, QColor(0, 150, 0), [](QPainter& p, double s) {
        QPainterPath v;
        v.moveTo(3 * s, 8.5 * s);
        v.lineTo(6.5 * s, 12 * s);
        v.lineTo(13 * s, 4 * s);
        p.drawPath(v);
    });
}

QImage Recusado(int lado)
{
    return desenhar(lado, QColor(210, 0, 0), [](QPainter& p, double s) {
        p.drawLine(QPointF(4 * s, 4 * s), QPointF(12 * s, 12 * s));
        p.drawLine(QPointF(12 * s, 4 * s), QPointF(4 * s, 12 * s));
    });
}

Failure GravarEmFalta()
{
    if (Failure f = gravar(FicheiroAceite, Aceite(32)); f)
        return f;
    return gravar(FicheiroRecusado, Recusado(32));
}

}  // namespace IconesDebito
