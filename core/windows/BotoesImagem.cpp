/*
 * Paints the image-button faces and packs them with colours, caption and font into the properties
 * a button is built from; the band comes from the main window when there is one.
 */
#include "core/windows/BotoesImagem.h"

#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace BotoesImagem {

QPixmap Gradiente(const QColor& cor, QSize tamanho, int rebordo)
{
    QPixmap imagem(tamanho);
    QPainter p(&imagem);
    QLinearGradient g(0, 0, 0, imagem.height());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, cor);
    p.fillRect(imagem.rect(), g);
    p.setPen(cor.darker(rebordo));
    // The outline falls one pixel past its rectangle, so a 94 by 33 picture needs one of 93 by 32.
    p.drawRect(imagem.rect().adjusted(0, 0, -1, -1));
    return imagem;
}

PropertyBag Botao(const QString& legenda)
{
    // Painted at the first call and shared by later buttons.
    static const QPixmap normal = Gradiente(QColor(0xC8, 0xD8, 0xE8), {94, 33}, 150),
                         foco = Gradiente(QColor(0xF0, 0xB0, 0x50), {94, 33}, 150);
    return {{"BackColor", 0xF6F1ECu}, {"ForeColor", 0x5C3A1Bu}, {"ForeColorFoco", 0x000000u},
            {"Caption", legenda},     {"ImgNrm", normal},       {"ImgFoc", foco},
            {"Font", QFont(QStringLiteral("Liberation Sans"), 8)}};
}

QPixmap Faixa() { return QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : SocPictures::faixa()); }

}  // namespace BotoesImagem
