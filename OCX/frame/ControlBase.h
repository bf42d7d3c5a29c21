#pragma once
// The base of every custom control: a widget with properties and events only.
// The host creates it through the ControlRegistry, hands it its stored property
// bag, sizes it and connects to its events (signals with reference arguments,
// connected with Qt::DirectConnection: the control goes on with what the
// handlers left). Every property write notifies propertyChanged with the
// property's bag key, which a design tool uses to mark its window as changed.
//
// The controls' own properties are Q_PROPERTYs declared by each control class
// in its member order; getters carry the property's name, setters are
// write<Name> (never clashing with QWidget's own setters).
#include "OCX/frame/OcxExport.h"
#include "OCX/frame/PropertyBag.h"

#include <QMetaProperty>
#include <QPixmap>
#include <QWidget>

class OCX_FRAME_EXPORT ControlBase : public QWidget {
    Q_OBJECT
public:
    explicit ControlBase(QWidget* parent = nullptr);

    // Reads the stored values (a control created without a bag keeps the values
    // of a new instance); writes its values, each key only when unlike its default.
    virtual void readBag(const PropertyBag& bag) = 0;
    virtual void writeBag(PropertyBag& bag) const = 0;

    // The control's own properties by name, case ignored (the host asks a text
    // box for "TEXTO"); QWidget's properties are not among them. Reading or
    // writing a member the control lacks raises error 438; a value the member
    // cannot take, error 13.
    QMetaProperty member(const QString& name) const;
    QVariant readMember(const QString& name) const;
    void writeMember(const QString& name, const QVariant& value);

    // The control's size in twips.
    float W() const;
    float H() const;

    // The pointer shape over the control: 0 the default pointer, 1 to 15 the
    // platform's shapes, 99 the control's pointer picture. A value outside 16
    // bits overflows; another constant is an invalid property value.
    qint16 MousePointer() const { return mousePointer_; }
    void writeMousePointer(qint32 value);
    QPixmap MouseIcon() const { return mouseIcon_; }

signals:
    void propertyChanged(const QString& key);

protected:
    void notify(const QString& key) { emit propertyChanged(key); }
    // The host's font, the default of a bag without "Font".
    QFont ambientFont() const;
    BagReader reader(const PropertyBag& bag, const BagDefaults& defaults) const
    {
        return BagReader(bag, defaults, ambientFont());
    }
    // The pointer picture and shape as every control stores them.
    void setMouseIcon(const QPixmap& icon);
    void readPointer(const BagReader& in);
    void writePointer(BagWriter& out) const;

    // Lays the control out for its current size; runs on every resize.
    virtual void layoutControl() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPointer();
    qint16 mousePointer_ = 0;
    QPixmap mouseIcon_;
};
