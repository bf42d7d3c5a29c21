#include "tests/support/TempDataFolder.h"

#include <QFile>

TempDataFolder::TempDataFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }

TempDataFolder::~TempDataFolder() { QDir::setCurrent(m_previous); }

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
}
