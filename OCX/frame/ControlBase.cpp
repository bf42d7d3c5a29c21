/*
 * Supplies what controls share: finding properties by name, the size in twips, the mouse pointer
 * and layout on resize. Access by name goes through Qt's meta-object, so a property that a
 * subclass declares is reachable without registration here. The pointer number and picture are
 * separate state, and applyPointer turns the pair into a cursor after either changes.
 */
#include "OCX/frame/ControlBase.h"

#include "OCX/frame/ControlErrors.h"
#include "platform/ui/Twips.h"

#include <QApplication>

ControlBase::ControlBase(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

QMetaProperty ControlBase::member(const QString& name) const
{
    const QMetaObject* meta = metaObject();
    // propertyCount includes inherited properties, so this start index skips those of QWidget and
    // reaches only those declared below ControlBase.
    for (int i = ControlBase::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return meta->property(i);
    return {};
}

namespace {
QMetaProperty existing(const QMetaProperty& property)
{
    if (!property.isValid())
        throw VbError(ControlErrors::NoSuchMember);
    return property;
}
}  // namespace

QVariant ControlBase::readMember(const QString& name) const
{
    return existing(member(name)).read(this);
}

void ControlBase::writeMember(const QString& name, const QVariant& value)
{
    if (!existing(member(name)).write(this, value))
        throw VbError(ControlErrors::TypeMismatch);
}

float ControlBase::W() const { return float(width() * Twips::PerPixel); }
float ControlBase::H() const { return float(height() * Twips::PerPixel); }

void ControlBase::writeMousePointer(qint32 value)
{
    // Both checks come before the assignment, so a refused value leaves the pointer as it was:
    // 70000 raises error 6, 16 raises error 380.
    const qint16 pointer = ControlErrors::narrow16(value);
    if ((pointer < 0 || pointer > 15) && pointer != 99)
        ControlErrors::invalidPropertyValue();
    mousePointer_ = pointer;
    applyPointer();
    notify(QStringLiteral("MousePointer"));
}

QFont ControlBase::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void ControlBase::setMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    applyPointer();
}

void ControlBase::readPointer(const BagReader& in)
{
    setMouseIcon(in.picture(QStringLiteral("MouseIcon")));
    // Unlike writeMousePointer, this checks only the 16-bit range and notifies nothing; a stored
    // 40 ends as the unset cursor. The second applyPointer is needed because setMouseIcon applied
    // the previous number.
    mousePointer_ = in.int16(QStringLiteral("MousePointer"));
    applyPointer();
}

void ControlBase::writePointer(BagWriter& out) const
{
    out.picture(QStringLiteral("MouseIcon"), mouseIcon_);
    out.int16(QStringLiteral("MousePointer"), mousePointer_);
}

void ControlBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControl();
}

void ControlBase::applyPointer()
{
    // Indexed directly by pointer number; entry 0 only keeps the positions aligned, since 0 takes
    // the unsetCursor branch, as does 99 without a picture.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,   Qt::IBeamCursor,     Qt::ArrowCursor,
        Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::UpArrowCursor,   Qt::WaitCursor,    Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor,
        Qt::SizeAllCursor,
    };
    if (mousePointer_ == 99 && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else if (mousePointer_ > 0 && mousePointer_ <= 15)
        setCursor(shapes[mousePointer_]);
    else
        unsetCursor();
}
