#pragma once
// The controls the host can create, by identifier ("Dunmar.LabelEscuro":
// library and class joined by a point, case ignored). Each control library
// registers its class when the host starts.
#include "OCX/frame/OcxExport.h"

#include <QHash>
#include <QString>
#include <functional>

class ControlBase;
class QWidget;

class OCX_FRAME_EXPORT ControlRegistry {
public:
    using Factory = std::function<ControlBase*(QWidget* parent)>;

    static ControlRegistry& instance();

    void add(const QString& identifier, Factory factory);
    // A new control of that identifier (nullptr when none is registered),
    // created without a bag: it shows the values of a new instance.
    static ControlBase* create(const QString& identifier, QWidget* parent = nullptr);

private:
    QHash<QString, Factory> factories_;  // by lower-case identifier
};
