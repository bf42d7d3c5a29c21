/*
 * Holds the face and bevel colours and paints them around a subclass's content. Property writes
 * store the value, request a repaint and then notify, so listeners already read the new value.
 */
#include "OCX/frame/FramedControl.h"

#include "OCX/frame/ControlErrors.h"
#include "platform/color/OleColor.h"

#include <QPainter>

FramedControl::FramedControl(QWidget* parent) : ControlBase(parent) {}

void FramedControl::writeBackcolor(quint32 colour)
{
    face_ = colour;
    update();
    notify(QStringLiteral("BackColor"));
}

void FramedControl::writeLinSupEsqCor(quint32 colour)
{
    bevel_.upperLeft = colour;
    update();
    notify(QStringLiteral("LinSupEsqCor"));
}

void FramedControl::writeLinInfDirCor(quint32 colour)
{
    bevel_.lowerRight = colour;
    update();
    notify(QStringLiteral("LinInfDirCor"));
}

void FramedControl::writeBorderSize(qint32 value)
{
    // Narrowing throws before the bevel is touched. Layout is redone only when the bevel returns
    // true.
    if (bevel_.writeBorderSize(ControlErrors::narrow16(value)))
        layoutControl();
    update();
    notify(QStringLiteral("BorderSize"));
}

void FramedControl::paintFace(QPainter& painter)
{
    painter.fillRect(rect(), OleColor::toQColor(face_));
}

void FramedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
    // Elements may cover the outer lines but stay beneath the inner ones, so this order matters.
    bevel_.paintOuter(painter, W(), H());
    paintElements(painter);
    bevel_.paintInner(painter, W(), H());
    paintFront(painter);
}
