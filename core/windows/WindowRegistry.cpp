/*
 * Keeps factories and live windows in two hashes under the lower-cased name, with a list of the
 * keys in load order beside them. load() hands back the live window or runs the factory, then
 * hooks the new window's end so that its entry goes with it. The other calls go through load() or
 * find(), so a name has one live window at a time.
 */
#include "core/windows/WindowRegistry.h"

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Factory factory) { m_factories.insert(key(name), std::move(factory)); }

bool WindowRegistry::contains(const QString& name) const { return m_factories.contains(key(name)); }

QStringList WindowRegistry::names() const
{
    QStringList n = m_factories.keys();
    n.sort();
    return n;
}

WindowBase* WindowRegistry::find(const QString& name) const { return m_loaded.value(key(name)); }

WindowBase* WindowRegistry::load(const QString& name)
{
    if (WindowBase* w = find(name))
        return w;
    const Factory factory = m_factories.value(key(name));
    if (!factory)
        return nullptr;
    WindowBase* w = factory();
    if (!w)
        return nullptr;
    const QString k = key(name);
    m_loaded.insert(k, w);
    m_order.removeAll(k);
    m_order.push_back(k);
    // However the window ends, its name is free for a fresh instance.
    auto forget = [this, k, w] {
        // A null entry means that w is already being destroyed. An entry holding another window is
        // a newer one and stays.
        if (m_loaded.value(k) == w || !m_loaded.value(k)) {
            m_loaded.remove(k);
            m_order.removeAll(k);
        }
    };
    connect(w, &WindowBase::unloaded, this, forget);
    connect(w, &QObject::destroyed, this, forget);
    return w;
}

WindowBase* WindowRegistry::show(const QString& name)
{
    WindowBase* w = load(name);
    if (w) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

void WindowRegistry::unload(const QString& name)
{
    if (WindowBase* w = find(name))
        w->unload();
}

void WindowRegistry::unloadAll()
{
    const QStringList names = loaded();
    // The walk runs over a copy, as each unload may shorten m_order. The newest window goes first.
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        unload(*it);
}

QStringList WindowRegistry::loaded() const
{
    QStringList out;
    for (const QString& k : m_order)
        if (const WindowBase* w = m_loaded.value(k))
            out << w->name();
    return out;
}
