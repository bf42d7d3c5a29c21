/*
 * Shows a small frameless window that counts the seconds while the shared lock is awaited.
 * Reservar lends the window to Servidor::ReservarServidor, which shows, updates and hides it
 * through the AvisoEspera calls, and then turns a failure into a message box. AvisarTomadas
 * registers the separate message for a lock taken over.
 */
#include "core/server/Serv.h"

#include "platform/VbError.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
QRect twips(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}
}  // namespace

Serv::Serv(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Serv"));
    setFixedSize(Twips::toPixels(5655), Twips::toPixels(855));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE7, 0xDF, 0xC2));  // &HC2DFE7
    setPalette(pal);
    setAutoFillBackground(true);
    QFont verdana(QStringLiteral("Verdana"));
    m_label1 = new QLabel(QStringLiteral("A contactar servidor aguarde..."), this);
    m_label1->setGeometry(twips(240, 240, 4575, 375));
    m_label2 = new QLabel(QStringLiteral("0"), this);
    m_label2->setGeometry(twips(4800, 240, 735, 375));
    for (QLabel* l : {m_label1, m_label2})
        l->setFont(verdana);
}

void Serv::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int r = width() - 1, b = height() - 1;
    p.setPen(QColor(0xF0, 0xF0, 0xDD));  // &HDDF0F0
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(QColor(0xA6, 0xA6, 0xA6));
    p.drawLine(r, 0, r, b);
    p.drawLine(0, b, r, b);
}

void Serv::mostrar()
{
    // Without a primary screen the window still shows, just not centred.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    raise();
}

void Serv::segundos(int n)
{
    m_label2->setText(QString::number(n));
    // Paints at once instead of queueing an update, so the new count does not depend on the event
    // loop.
    repaint();
}

void Serv::esconder() { hide(); }

void Serv::AvisarTomadas()
{
    // The callback runs inside TentarReservar, while its guard lock is still held; a modal box
    // opened there would keep other workstations from testing the flag until it was closed. The
    // zero timer defers it to the event loop, and `texto` is copied because the reference will be
    // gone by then.
    Servidor::AoTomarBloqueio(
        [](const QString& texto) { QTimer::singleShot(0, qApp, [texto] { MsgBox::info(nullptr, texto); }); });
}

QString Serv::contador() const { return m_label2->text(); }

// On true the lock stays taken after the notice is destroyed, and the caller must free it with
// Servidor::LibertarServidor.
bool Serv::Reservar(QWidget* janela)
{
    Serv aviso;
    try {
        if (Servidor::ReservarServidor(&aviso))
            return true;
        MsgBox::exclamation(janela, Servidor::TextoOcupado);
    } catch (const VbError& e) {
        // "server.inf" cannot be used: no other workstation is to blame.
        MsgBox::critical(janela, Servidor::TextoFalha(e));
    }
    return false;
}
