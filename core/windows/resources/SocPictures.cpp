#include "core/windows/resources/SocPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace SocPictures {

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
    QLinearGradient shine(0, 0, 0, image.height());
    shine.setColorAt(0, QColor(255, 255, 255, 60));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), shine);
    return image;
}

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

QImage atalho(int index, const QString& caption, QSize size)
{
    static const char16_t* const symbols[] = {u"☺", u"€", u"⌛", u"⚖", u"▤", u"☰", u"✍", u"⚠", u"◫",
                                              u"✉", u"✔", u"↻", u"✎", u"№", u"☑", u"⚑", u"★", u"◩"};
    const QString symbol = index >= 0 && index < 18 ? QString::fromUtf16(symbols[index]) : QString();
    static const QColor tones[] = {QColor(0x2E, 0x6B, 0x8A), QColor(0x3D, 0x8B, 0x5A), QColor(0xB0, 0x6A, 0x2C),
                                   QColor(0x7A, 0x4E, 0x9A), QColor(0xA8, 0x3F, 0x4B), QColor(0x2F, 0x86, 0x8E)};
    const QColor tone = tones[index % 6];
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF tile = QRectF(image.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    face.setColorAt(1, QColor(0xE6, 0xEC, 0xF1));
    p.setPen(QPen(tone.lighter(150), 1));
    p.setBrush(face);
    p.drawRoundedRect(tile, 8, 8);

    const double d = std::min(tile.width(), tile.height()) * 0.46;
    const QRectF badge(tile.center().x() - d / 2, tile.top() + tile.height() * 0.1, d, d);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, tone.lighter(125));
    fill.setColorAt(1, tone.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(badge);
    QFont symbolFont(QStringLiteral("DejaVu Sans"));
    symbolFont.setPixelSize(int(d * 0.55));
    p.setFont(symbolFont);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, symbol);

    QFont captionFont(QStringLiteral("Liberation Sans"));
    captionFont.setPixelSize(std::max(9, int(tile.height() * 0.12)));
    captionFont.setBold(true);
    p.setFont(captionFont);
    p.setPen(tone.darker(160));
    const QRectF text(tile.left() + 4, badge.bottom() + 2, tile.width() - 8, tile.bottom() - badge.bottom() - 4);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    return image;
}

}  // namespace SocPictures
