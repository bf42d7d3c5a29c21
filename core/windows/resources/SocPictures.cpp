/*
 * Paints the main window's pictures in code, with gradients, paths and simple shapes, so no image
 * files are read. The three plain pictures are each built and returned by one function. A shortcut
 * picture takes three steps: atalho() prepares a transparent image, desenharAtalho() paints tile,
 * badge and caption on it, and simbolo() draws the white symbol inside the badge. The painter's
 * state is saved around the symbol, because it is drawn in scaled coordinates and the caption is
 * not.
 */
#include "core/windows/resources/SocPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace SocPictures {

// Nearly every coordinate is a fraction of the size, so the picture can be asked for at other
// sizes. Only the bends of the waves use fixed pixel offsets, which look steeper in a small
// picture.
QImage fundo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x23, 0x4A, 0x6E));
    sky.setColorAt(0.55, QColor(0x3C, 0x73, 0x8F));
    sky.setColorAt(1, QColor(0x7F, 0xAE, 0xB8));
    p.fillRect(image.rect(), sky);
    // Soft light from the upper right and gentle waves along the bottom.
    QRadialGradient glow(size.width() * 0.8, size.height() * 0.15, size.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        // At a height of 800 the three waves start at 576, 640 and 704. Each is closed along the
        // bottom edge, so they overlap there and the white adds up.
        const double base = size.height() * (0.72 + 0.08 * k);
        wave.moveTo(0, base);
        wave.cubicTo(size.width() * 0.3, base - 60 + 20 * k, size.width() * 0.6, base + 50, size.width(), base - 30);
        wave.lineTo(size.width(), size.height());
        wave.lineTo(0, size.height());
        wave.closeSubpath();
        p.fillPath(wave, QColor(255, 255, 255, 22 + 8 * k));
    }
    return image;
}

QImage faixa()
{
    QImage image(640, 36, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, image.width(), 0);
    g.setColorAt(0, QColor(0x1B, 0x3A, 0x5C));
    g.setColorAt(0.6, QColor(0x2E, 0x6B, 0x8A));
    g.setColorAt(1, QColor(0x4F, 0x9A, 0xA8));
    p.fillRect(image.rect(), g);
    // The second gradient lies over the first and runs downwards: a light upper edge fading to
    // nothing at the middle, then a darker lower edge, which gives the flat band a rounded look.
    QLinearGradient shine(0, 0, 0, image.height());
    shine.setColorAt(0, QColor(255, 255, 255, 60));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), shine);
    return image;
}

// The gradient runs only from top to bottom, so all 16 columns are alike and the picture can be
// stretched or repeated sideways without a seam.
QImage texturaCabecalho()
{
    QImage image(16, 24, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(0xF7, 0xF9, 0xFB));
    g.setColorAt(0.5, QColor(0xE4, 0xEA, 0xF0));
    g.setColorAt(1, QColor(0xCB, 0xD5, 0xDF));
    p.fillRect(image.rect(), g);
    return image;
}

namespace {

// The symbol of shortcut `index`, drawn in white from lines and shapes of our
// own in the unit square (0 to 1 across and down) that `p` is scaled to: a
// font's symbol characters are not on every system, and a missing one shows
// as an empty box.
void simbolo(QPainter& p, int index)
{
    const auto pt = [](double x, double y) { return QPointF(x, y); };
    const auto linhas = [&](std::initializer_list<QPointF> pontos) { p.drawPolyline(QPolygonF(pontos)); };
    // The white brush is put back after the shape. Without that, the next rectangle or circle
    // meant as an outline would come out filled.
    const auto cheio = [&](std::initializer_list<QPointF> pontos) {
        p.save();
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF(pontos));
        p.restore();
    };
    const auto circulo = [&](double x, double y, double r, bool preenchido) {
        p.save();
        if (preenchido)
            p.setBrush(Qt::white);
        p.drawEllipse(pt(x, y), r, r);
        p.restore();
    };
    switch (index) {
    case 0:  // member file: a person
        circulo(0.5, 0.3, 0.16, true);
        p.save();
        p.setBrush(Qt::white);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. From 0 over
        // 180 degrees is the upper half of the ellipse, so the shoulders end at 0.87 although the
        // box reaches 1.22.
        p.drawChord(QRectF(0.18, 0.52, 0.64, 0.7), 0, 180 * 16);
        p.restore();
        break;
    case 1:  // payments received: the euro
        // Starts at 50 degrees and sweeps 260 to reach 310, which leaves a gap of 100 degrees open
        // to the right.
        p.drawArc(QRectF(0.28, 0.18, 0.6, 0.64), 50 * 16, 260 * 16);
        linhas({pt(0.14, 0.43), pt(0.62, 0.43)});
        linhas({pt(0.14, 0.58), pt(0.58, 0.58)});
        break;
    case 2:  // documents to receive: an hourglass
        linhas({pt(0.25, 0.12), pt(0.75, 0.12)});
        linhas({pt(0.25, 0.88), pt(0.75, 0.88)});
        linhas({pt(0.3, 0.12), pt(0.5, 0.5), pt(0.3, 0.88)});
        linhas({pt(0.7, 0.12), pt(0.5, 0.5), pt(0.7, 0.88)});
        cheio({pt(0.36, 0.84), pt(0.64, 0.84), pt(0.5, 0.62)});
        break;
    case 3:  // trial balance: scales
        linhas({pt(0.5, 0.14), pt(0.5, 0.86)});
        linhas({pt(0.32, 0.86), pt(0.68, 0.86)});
        linhas({pt(0.14, 0.28), pt(0.86, 0.28)});
        for (const double x : {0.24, 0.76}) {
            linhas({pt(x, 0.28), pt(x - 0.12, 0.56)});
            linhas({pt(x, 0.28), pt(x + 0.12, 0.56)});
            // From 180 over 180 degrees is the lower half. Its flat side lies at 0.56, where the
            // two lines of the pan end.
            p.drawChord(QRectF(x - 0.14, 0.44, 0.28, 0.24), 180 * 16, 180 * 16);
        }
        break;
    case 4:  // member cards: a card with a photo
        p.drawRoundedRect(QRectF(0.1, 0.24, 0.8, 0.52), 0.06, 0.06);
        circulo(0.3, 0.5, 0.1, true);
        linhas({pt(0.48, 0.42), pt(0.8, 0.42)});
        linhas({pt(0.48, 0.58), pt(0.72, 0.58)});
        break;
    case 5:  // account statement: a sheet of lines
        p.drawRect(QRectF(0.22, 0.1, 0.56, 0.8));
        for (const double y : {0.3, 0.45, 0.6, 0.75})
            linhas({pt(0.32, y), pt(0.68, y)});
        break;
    case 6:  // proposals: a pen on a line
        linhas({pt(0.12, 0.86), pt(0.88, 0.86)});
        cheio({pt(0.22, 0.76), pt(0.3, 0.56), pt(0.74, 0.12), pt(0.86, 0.24), pt(0.42, 0.68)});
        break;
    case 7:  // settlement requests: a warning
        // A polyline does not close itself, so the first point is given again as the last.
        linhas({pt(0.5, 0.12), pt(0.9, 0.84), pt(0.1, 0.84), pt(0.5, 0.12)});
        linhas({pt(0.5, 0.38), pt(0.5, 0.6)});
        circulo(0.5, 0.72, 0.035, true);
        break;
    case 8:  // labels: a sheet of four
        for (const double x : {0.14, 0.54})
            for (const double y : {0.18, 0.54})
                p.drawRoundedRect(QRectF(x, y, 0.32, 0.28), 0.04, 0.04);
        break;
    case 9:  // envelopes
        p.drawRect(QRectF(0.1, 0.24, 0.8, 0.52));
        linhas({pt(0.1, 0.24), pt(0.5, 0.54), pt(0.9, 0.24)});
        break;
    case 10:  // documents received: a tick
        linhas({pt(0.18, 0.52), pt(0.42, 0.76), pt(0.84, 0.26)});
        break;
    case 11:  // backups: a round arrow
        // Starts at the top and sweeps 280 degrees counter-clockwise, leaving a gap of 80 degrees
        // at the upper right. The filled head sits on the starting point and points into the gap.
        p.drawArc(QRectF(0.2, 0.2, 0.6, 0.6), 90 * 16, 280 * 16);
        cheio({pt(0.5, 0.08), pt(0.66, 0.2), pt(0.5, 0.32)});
        break;
    case 12:  // circulars: a letter with a folded corner
        linhas({pt(0.22, 0.1), pt(0.62, 0.1), pt(0.78, 0.26), pt(0.78, 0.9), pt(0.22, 0.9), pt(0.22, 0.1)});
        linhas({pt(0.62, 0.1), pt(0.62, 0.26), pt(0.78, 0.26)});
        for (const double y : {0.46, 0.6, 0.74})
            linhas({pt(0.32, y), pt(0.68, y)});
        break;
    case 13:  // member list: numbered rows
        for (const double y : {0.25, 0.5, 0.75}) {
            circulo(0.22, y, 0.06, true);
            linhas({pt(0.38, y), pt(0.84, y)});
        }
        break;
    case 14:  // receipts issued: a ticked box
        p.drawRect(QRectF(0.16, 0.16, 0.68, 0.68));
        linhas({pt(0.3, 0.5), pt(0.45, 0.66), pt(0.72, 0.32)});
        break;
    case 15:  // location maps: a flag
        linhas({pt(0.28, 0.1), pt(0.28, 0.9)});
        cheio({pt(0.28, 0.12), pt(0.82, 0.3), pt(0.28, 0.48)});
        break;
    case 16:  // birthdays: a star
    {
        QPolygonF estrela;
        for (int k = 0; k < 10; ++k) {
            // Ten corners 36 degrees apart, outer radius 0.42 and inner 0.18 by turns. The angle
            // starts at minus 90 degrees because y grows downwards, so the first corner is the
            // upper tip at (0.5, 0.12).
            const double r = k % 2 ? 0.18 : 0.42, a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
            estrela << pt(0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
        }
        p.save();
        p.setBrush(Qt::white);
        p.drawPolygon(estrela);
        p.restore();
        break;
    }
    case 17:  // background picture: a framed landscape
        p.drawRect(QRectF(0.1, 0.18, 0.8, 0.64));
        cheio({pt(0.14, 0.78), pt(0.4, 0.44), pt(0.56, 0.62), pt(0.66, 0.52), pt(0.86, 0.78)});
        circulo(0.7, 0.34, 0.07, true);
        break;
    default: break;
    }
}

}  // namespace

// Draws on any painter at its current origin. Pen, brush, font and render hints are left changed,
// so a caller that goes on painting must save them first.
void desenharAtalho(QPainter& p, int index, const QString& caption, QSize size)
{
    static const QColor tones[] = {QColor(0x2E, 0x6B, 0x8A), QColor(0x3D, 0x8B, 0x5A), QColor(0xB0, 0x6A, 0x2C),
                                   QColor(0x7A, 0x4E, 0x9A), QColor(0xA8, 0x3F, 0x4B), QColor(0x2F, 0x86, 0x8E)};
    // The six tones repeat: index 7 takes the second. A negative index falls back to the first
    // instead of reading before the array.
    const QColor tone = tones[std::max(0, index) % 6];
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    face.setColorAt(1, QColor(0xE6, 0xEC, 0xF1));
    p.setPen(QPen(tone.lighter(150), 1));
    p.setBrush(face);
    p.drawRoundedRect(tile, 8, 8);

    // The badge follows the shorter side of the tile. For 180 by 160 pixels the tile is 176 by
    // 156, the badge is about 72 across and stands from about 18 to 89, and the caption gets the
    // rest below.
    const double d = std::min(tile.width(), tile.height()) * 0.46;
    const QRectF badge(tile.center().x() - d / 2, tile.top() + tile.height() * 0.1, d, d);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, tone.lighter(125));
    fill.setColorAt(1, tone.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(badge);
    // An index outside the range still gives a tile with an empty badge and its caption.
    if (index >= 0 && index < 18) {
        p.save();
        const double lado = d * 0.56;
        p.translate(badge.center() - QPointF(lado / 2, lado / 2));
        p.scale(lado, lado);
        // The pen is scaled with the unit square: 0.09 on a symbol 40 pixels wide gives a line of
        // about 3.6 pixels.
        p.setPen(QPen(Qt::white, 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        simbolo(p, index);
        p.restore();
    }

    QFont captionFont(QStringLiteral("Liberation Sans"));
    // Small tiles would make the text unreadable, so it does not go below 9 pixels.
    captionFont.setPixelSize(std::max(9, int(tile.height() * 0.12)));
    captionFont.setBold(true);
    p.setFont(captionFont);
    p.setPen(tone.darker(160));
    const QRectF text(tile.left() + 4, badge.bottom() + 2, tile.width() - 8, tile.bottom() - badge.bottom() - 4);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, caption);
}

QImage atalho(int index, const QString& caption, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The clear fill also keeps the area outside the rounded
    // corners transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    desenharAtalho(p, index, caption, size);
    return image;
}

}  // namespace SocPictures
