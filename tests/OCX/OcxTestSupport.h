#pragma once
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"

#include <QFont>
#include <QStringList>

// The keys a control notified, in order.
struct Notifications {
    explicit Notifications(ControlBase& control)
    {
        QObject::connect(&control, &ControlBase::propertyChanged, &control,
                         [this](const QString& key) { keys.append(key); }, Qt::DirectConnection);
    }
    QStringList keys;
};

inline QFont pinnedFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

// Shows a control at a size in pixels (15 twips each), so it is laid out.
template <class Control>
Control& shown(Control& control, int width = 120, int height = 34)
{
    control.resize(width, height);
    control.show();
    return control;
}
