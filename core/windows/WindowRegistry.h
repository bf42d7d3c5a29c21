#pragma once
// The system's windows by name: one instance per name, created by its factory
// on first use (load), shown, and destroyed again (unload). A window that hands
// work to another finds it here. The list of loaded windows serves leaving the
// program.
#include "core/windows/WindowBase.h"

#include <QHash>
#include <QStringList>
#include <functional>

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<WindowBase*()>;

    static WindowRegistry& instance();

    void add(const QString& name, Factory factory);
    bool contains(const QString& name) const;
    // Every name registered (in lower case, as load() takes any case), sorted.
    QStringList names() const;

    // The loaded window, created when it is not loaded yet; null for an
    // unknown name.
    WindowBase* load(const QString& name);
    WindowBase* show(const QString& name);
    // The loaded window or null; never creates one.
    WindowBase* find(const QString& name) const;
    void unload(const QString& name);
    void unloadAll();

    // Names of the loaded windows, in the order they were loaded.
    QStringList loaded() const;

private:
    static QString key(const QString& name) { return name.toLower(); }

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<WindowBase>> m_loaded;
    QStringList m_order;
};
