#include "OCX/frame/ControlRegistry.h"

#include "OCX/frame/ControlBase.h"

ControlRegistry& ControlRegistry::instance()
{
    static ControlRegistry registry;
    return registry;
}

void ControlRegistry::add(const QString& identifier, Factory factory)
{
    factories_.insert(identifier.toLower(), {identifier, std::move(factory)});
}

bool ControlRegistry::contains(const QString& identifier) const
{
    return factories_.contains(identifier.toLower());
}

QStringList ControlRegistry::identifiers() const
{
    QStringList names;
    for (const auto& entry : factories_)
        names.append(entry.first);
    names.sort();
    return names;
}

ControlBase* ControlRegistry::create(const QString& identifier, QWidget* parent)
{
    const auto found = instance().factories_.constFind(identifier.toLower());
    return found == instance().factories_.constEnd() ? nullptr : found->second(parent);
}
