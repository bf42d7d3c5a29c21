#include "tests/support/TempDataFolder.h"

#include "platform/fs/Paths.h"

#include <QFile>

TempDataFolder::TempDataFolder() : m_previous(QDir::currentPath()) { Paths::setCurrent(m_dir.path()); }

TempDataFolder::~TempDataFolder() { Paths::setCurrent(m_previous); }

QByteArray TempDataFolder::bytes(const QString& name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TempDataFolder::writeBytes(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    Paths::noteChange();  // the test's own write, as a save of the program's own would be
}
