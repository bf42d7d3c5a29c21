/*
 * Keeps one shared table of factories, where registering an identifier again replaces its earlier
 * factory.
 */
#include "OCX/frame/ControlRegistry.h"

#include "OCX/frame/ControlBase.h"

ControlRegistry& ControlRegistry::instance()
{
    static ControlRegistry registry;
    return registry;
}

void ControlRegistry::add(const QString& identifier, Factory factory)
{
    factories_.insert(identifier.toLower(), std::move(factory));
}

ControlBase* ControlRegistry::create(const QString& identifier, QWidget* parent)
{
    // An unknown identifier yields an empty function, which tests false.
    const Factory factory = instance().factories_.value(identifier.toLower());
    return factory ? factory(parent) : nullptr;
}
