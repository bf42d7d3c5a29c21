#include "OCX/frame/CaptionControl.h"

#include "OCX/frame/CaptionLayout.h"
#include "OCX/frame/ControlErrors.h"
#include "platform/color/OleColor.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

CaptionControl::CaptionControl(QWidget* parent) : FramedControl(parent), font_(QApplication::font()) {}

void CaptionControl::writeAlignment(qint32 value)
{
    if (value < CaptionLayout::Left || value > CaptionLayout::Centre)
        ControlErrors::invalidPropertyValue();
    alignment_ = value;
    notify(QStringLiteral("Alignment"));
    layoutControl();
}

void CaptionControl::writeForeColor(quint32 colour)
{
    fore_ = colour;
    update();
    notify(QStringLiteral("ForeColor"));
}

void CaptionControl::writeEnabled(bool enabled)
{
    captionEnabled_ = enabled;
    update();
    notify(QStringLiteral("Enabled"));
}

void CaptionControl::writeCaption(const QString& text)
{
    caption_ = text;
    notify(QStringLiteral("Caption"));
    layoutControl();
}

void CaptionControl::writeFont(const QFont& font)
{
    font_ = font;
    notify(QStringLiteral("Font"));
    layoutControl();
}

QSizeF CaptionControl::captionSize() const
{
    const QFontMetricsF metrics(font_, this);
    return QSizeF(std::ceil(metrics.horizontalAdvance(caption_)) * Twips::PerPixel,
                  std::ceil(metrics.height()) * Twips::PerPixel);
}

void CaptionControl::paintElements(QPainter& painter)
{
    const QSizeF size = captionSize() / Twips::PerPixel;
    const QPointF at(std::round(captionPos_.x() / Twips::PerPixel), std::round(captionPos_.y() / Twips::PerPixel));
    painter.setFont(font_);
    painter.setPen(OleColor::toQColor(captionEnabled_ ? fore_ : OleColor::GrayText));
    painter.drawText(QRectF(at, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

void CaptionControl::raiseMouse(MouseSignal signal, QMouseEvent* event, Qt::MouseButtons buttons)
{
    qint16 button = KeyCodes::mouseButtons(buttons);
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    QPointF at = event->position() * Twips::PerPixel;
    if (QRectF(captionPos_, captionSize()).contains(at))
        at -= captionPos_;
    float x = float(at.x());
    float y = float(at.y());
    (this->*signal)(button, shift, x, y);
}

void CaptionControl::mousePressEvent(QMouseEvent* event)
{
    raiseMouse(&CaptionControl::MouseDown, event, event->button());
}

void CaptionControl::mouseMoveEvent(QMouseEvent* event)
{
    raiseMouse(&CaptionControl::MouseMove, event, event->buttons());
}

void CaptionControl::mouseReleaseEvent(QMouseEvent* event)
{
    raiseMouse(&CaptionControl::MouseUp, event, event->button());
    const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick && rect().contains(event->position().toPoint()))
        clicked();
}

void CaptionControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    releaseEndsDoubleClick_ = true;
    emit DblClick();
}
