/*
 * Keeps progress drawings in an image that paint events copy to the screen, and puts that picture
 * box in small frameless notices that stay on top. The BarraProgresso overloads draw into the
 * image and then ask the widget to repaint. MostrarAguarde makes a notice that deletes itself on
 * closing, and Aguarde closes it from its destructor.
 */
#include "core/progress/SeeEspera.h"

#include "core/progress/BarraProgresso.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

ProgressPicture::ProgressPicture(QWidget* parent) : QWidget(parent) {}

void ProgressPicture::Cls()
{
    // The count the bars remember is not touched here; a bar request for 0 puts it back, so the
    // next one starts at block 1.
    m_image.fill(palette().color(QPalette::Window));
    update();
}

void ProgressPicture::resizeEvent(QResizeEvent*)
{
    // The old drawing is kept at the top left; a smaller size cuts it off, a larger one adds
    // background.
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Window));
    QPainter p(&grown);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = grown;
}

void ProgressPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

SeeEsperaBase::SeeEsperaBase(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_label(new QLabel(caption, this)),
      m_picture(new ProgressPicture(this))
{
    setObjectName(name);
    setFixedSize(484, 78);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE7, 0xDF, 0xC2));
    setPalette(pal);
    setAutoFillBackground(true);
    m_label->setGeometry(12, 8, 460, 22);
    m_label->setFont(QFont(QStringLiteral("Verdana"), 9));
    m_picture->setGeometry(12, 36, 460, 22);
    // QRect::right() is the last column inside: on a screen 1920 wide starting at 0, 1919 + 1 -
    // 484 puts the notice at 1436.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().right() + 1 - width(), s->geometry().top());
    // Showing also delivers the picture box's pending resize, which first gives its image a size
    // to draw on.
    show();
}

void SeeEsperaBase::paintEvent(QPaintEvent*)
{
    // A raised frame of two lines a side.
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(0xF0, 0xF0, 0xDD));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0xA6, 0xA6, 0xA6));
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    // The outline lies one pixel outside the picture box, which would otherwise paint over it.
    p.drawRect(m_picture->geometry().adjusted(-1, -1, 0, 0));
}

SeeEspera::SeeEspera(QWidget* parent)
    : SeeEsperaBase(QStringLiteral("SeeEspera"), QStringLiteral("A preparar impressão em segundo plano"), parent) {}

SeeEspera2::SeeEspera2(QWidget* parent) : SeeEsperaBase(QStringLiteral("SeeEspera2"), QStringLiteral("Aguarde..."), parent) {}

namespace BarraProgresso {

void DesenharBarra(ProgressPicture& picture, qint16 n, qint16 top, qint16 left, qint16 green, qint16 red, qint16 blue)
{
    DesenharBarra(picture.image(), n, top, left, green, red, blue);
    picture.update();
}

void DesenharSegmento(ProgressPicture& picture, qint16 index)
{
    DesenharSegmento(picture.image(), index);
    picture.update();
    // Other queued events run here too, so the caller's own slots may be entered before this
    // returns.
    QCoreApplication::processEvents();
}

SeeEspera2* MostrarAguarde(QWidget* owner, const QString& texto)
{
    // Made without a parent: owner serves only to place the notice and does not delete it.
    auto* notice = new SeeEspera2;
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->raise();
    notice->Label1()->setText(texto);
    // Centred on the owner where it is on the screen.
    if (owner) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        notice->move(centre - notice->rect().center());
    }
    notice->show();
    // Paints now, without waiting for the event loop, which the caller's work may hold up.
    notice->repaint();
    return notice;
}

Aguarde::~Aguarde()
{
    // The QPointer is null once the notice has been closed and deleted elsewhere.
    if (!m_aviso)
        return;
    m_aviso->lower();
    m_aviso->close();
}

ProgressPicture* Aguarde::Picture1() const { return m_aviso ? m_aviso->Picture1() : nullptr; }

}  // namespace BarraProgresso
