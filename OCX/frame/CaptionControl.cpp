/*
 * Keeps a caption's text, font and alignment, and turns Qt mouse input into the control's own
 * events. Changes to those three end in a new layout, whereas colour and enabled state only need a
 * repaint. Caption measurement serves both hit testing and drawing, in twips for the first and
 * pixels for the second. A flag carried from a double click to the next release decides whether
 * that release counts as a click.
 */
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

CaptionBase::CaptionBase(QWidget* parent) : FramedControl(parent), font_(QApplication::font()) {}

void CaptionBase::writeAlignment(qint32 value)
{
    // Checked before the assignment, so a refused value leaves the alignment and layout untouched.
    if (value < CaptionLayout::Left || value > CaptionLayout::Centre)
        ControlErrors::invalidPropertyValue();
    alignment_ = value;
    notify(QStringLiteral("Alignment"));
    layoutControl();
}

void CaptionBase::writeCaption(const QString& text)
{
    caption_ = text;
    notify(QStringLiteral("Caption"));
    layoutControl();
}

void CaptionBase::writeFont(const QFont& font)
{
    font_ = font;
    notify(QStringLiteral("Font"));
    layoutControl();
}

// Rounded up in pixels before the conversion, so the box is not narrower than the text's advance:
// 41.2 pixels become 42, or 630 twips.
QSizeF CaptionBase::captionSize() const
{
    const QFontMetricsF metrics(font_, this);
    return QSizeF(std::ceil(metrics.horizontalAdvance(caption_)) * Twips::PerPixel,
                  std::ceil(metrics.height()) * Twips::PerPixel);
}

// With the caption's left edge at 385 twips, a pointer over it at pixel 30 is at 450 and reports x
// = 65. The arguments are local variables, so what a handler writes into them is dropped after the
// call.
void CaptionBase::mouse(Mouse kind, QMouseEvent* event, Qt::MouseButtons buttons)
{
    qint16 button = KeyCodes::mouseButtons(buttons);
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    QPointF at = event->position() * Twips::PerPixel;
    if (QRectF(captionPos_, captionSize()).contains(at))
        at -= captionPos_;
    float x = float(at.x());
    float y = float(at.y());
    raiseMouse(kind, button, shift, x, y);
}

void CaptionBase::mousePressEvent(QMouseEvent* event) { mouse(Mouse::Down, event, event->button()); }

// A move event has no causing button in Qt, so the buttons held down are passed instead.
void CaptionBase::mouseMoveEvent(QMouseEvent* event) { mouse(Mouse::Move, event, event->buttons()); }

void CaptionBase::mouseReleaseEvent(QMouseEvent* event)
{
    mouse(Mouse::Up, event, event->button());
    // Read and cleared in one step, whichever button was released, so the flag affects one release
    // only.
    const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick && rect().contains(event->position().toPoint()))
        clicked();
}

// Qt sends this in place of the second press. With Event, DblClick replaces the Down event, though
// the release still raises Up; otherwise the press is replayed, and only PressOnly keeps the
// release from clicking.
void CaptionBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    const DoubleClick kind = event->button() == Qt::LeftButton ? doubleClick() : DoubleClick::SecondClick;
    if (kind == DoubleClick::Event) {
        releaseEndsDoubleClick_ = true;
        raiseDblClick();
        return;
    }
    mousePressEvent(event);
    releaseEndsDoubleClick_ = kind == DoubleClick::PressOnly;
}

CaptionControl::CaptionControl(QWidget* parent) : CaptionBase(parent) {}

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

void CaptionControl::paintElements(QPainter& painter)
{
    // Rounds to whole pixels, so a caption at 385 twips is drawn at 26.
    paintCaption(painter, QPointF(std::round(captionPos_.x() / Twips::PerPixel),
                                  std::round(captionPos_.y() / Twips::PerPixel)));
}

void CaptionControl::paintCaption(QPainter& painter, QPointF at)
{
    const QSizeF size = captionSize() / Twips::PerPixel;
    painter.setFont(font_);
    painter.setPen(OleColor::toQColor(captionEnabled_ ? fore_ : OleColor::GrayText));
    painter.drawText(QRectF(at, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}
