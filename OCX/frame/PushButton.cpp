/*
 * Implements a button's caption box, colours, keyboard events and focus tracking. placeCaption
 * stores the box in twips and paintElements draws from it, so it must run again whenever the size,
 * caption or font changes. Focus and enabled changes choose the current caption colour, then call
 * a hook where a subclass adjusts the rest of its look.
 */
#include "OCX/frame/PushButton.h"

#include "OCX/frame/ControlKeys.h"
#include "platform/color/OleColor.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QPainter>
#include <cmath>
#include <utility>

PushButton::PushButton(QWidget* parent, float inset, float left) : CaptionBase(parent), inset_(inset), left_(left)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::writeForeColor(quint32 colour)
{
    fore_ = colour;
    showCaptionColour(colour);
    notify(QStringLiteral("ForeColor"));
}

void PushButton::writeForeColorFoco(quint32 colour)
{
    foreFocus_ = colour;
    notify(QStringLiteral("ForeColorFoco"));
}

void PushButton::writeCorFoco(quint32 colour)
{
    focusColour_ = colour;
    notify(QStringLiteral("CorFoco"));
}

void PushButton::writeCorEnabled(quint32 colour)
{
    disabledColour_ = colour;
    notify(QStringLiteral("CorEnabled"));
}

void PushButton::writeEnabled(bool on)
{
    setEnabled(on);
    notify(QStringLiteral("Enabled"));
    // Enabling shows the normal colour even while the button has the focus; the focus colour
    // returns with the next focus change.
    showCaptionColour(on ? fore_ : disabledColour_);
    enabledChanged();
}

int PushButton::captionLines(float width, float m)
{
    // For a box 1000 wide, a caption of 900 gives 1 line, 1000 gives 2 because the first test is
    // strict, 2000 still gives 2, and 2500 gives 1.
    if (width > m)
        return 1;
    return width * 2 >= m ? 2 : 1;
}

QRectF PushButton::captionBoxFor(float W, float H, QSizeF oneLine, float inset, float left)
{
    // With W 1500, inset 100, H 600 and a caption of 2000 by 200, the width is 1400, two lines
    // make 400, and the top is 300 - 200 = 100.
    const float width = W - inset;
    const float height = float(oneLine.height()) * captionLines(width, float(oneLine.width()));
    return QRectF(left, H / 2 - height / 2, width, height);
}

void PushButton::placeCaption()
{
    // The qualified call bypasses this class's override, which returns the box being computed
    // here.
    const QRectF box = captionBoxFor(W(), H(), CaptionBase::captionSize(), inset_, left_);
    captionPos_ = box.topLeft();
    captionBox_ = box.size();
}

void PushButton::showCaptionColour(quint32 colour)
{
    captionColour_ = colour;
    update();
}

void PushButton::paintElements(QPainter& painter)
{
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // An alignment outside 0 to 2 must not index the table, so it draws from the left.
    const Qt::Alignment horizontal = alignment_ >= 0 && alignment_ <= 2 ? flags[alignment_] : Qt::AlignLeft;
    const QRectF box(captionPos_ / Twips::PerPixel, captionBox_ / Twips::PerPixel);
    painter.save();
    painter.setClipRect(box);
    painter.setFont(font_);
    painter.setPen(OleColor::toQColor(captionColour_));
    painter.drawText(box, int(horizontal | Qt::AlignTop | Qt::TextWordWrap), caption_);
    painter.restore();
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    qint16 code = KeyCodes::fromQtKey(event->key(), event->modifiers());
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    emit KeyDown(code, shift);
    // Read from the original event, so a KeyDown handler's changes to its arguments do not alter
    // KeyPress. A KeyPress handler can cause a click by setting 13 or prevent one by replacing it.
    qint16 key = ControlKeys::typedCode(*event);
    if (key != 0) {
        emit KeyPress(key);
        if (key == 13)
            clicked();
    }
    event->accept();
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    qint16 code = KeyCodes::fromQtKey(event->key(), event->modifiers());
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    emit KeyUP(code, shift);
}

void PushButton::focusInEvent(QFocusEvent* event)
{
    CaptionBase::focusInEvent(event);
    // focusOutEvent leaves focused_ set after a window switch or popup, so the focus-in that
    // follows stops here and focusChanged(true) is not repeated.
    if (std::exchange(focused_, true))
        return;
    showCaptionColour(foreFocus_);
    focusChanged(true);
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    CaptionBase::focusOutEvent(event);
    // Switching to another application, or a popup menu, leaves the focus where it is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
        !std::exchange(focused_, false))
        return;
    showCaptionColour(restingCaptionColour());
    focusChanged(false);
}
