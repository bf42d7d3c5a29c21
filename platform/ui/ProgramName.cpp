/*
 * Stores both names through QCoreApplication's static setters, so no application object is needed
 * yet.
 */
#include "platform/ui/ProgramName.h"

#include <QCoreApplication>

namespace ProgramName {

void set(const QString& application)
{
    QCoreApplication::setOrganizationName(Ledora);
    QCoreApplication::setApplicationName(application);
}

}  // namespace ProgramName
