/*
 * Puts six statistics windows into the registry, each name paired with a function that builds its
 * window. Nothing is built here: a window comes into being when its function is called, and it is
 * made without a parent widget.
 */
#include "statistics/windows/Registo.h"

#include "core/windows/WindowRegistry.h"
#include "statistics/windows/soc367.h"
#include "statistics/windows/soc367a.h"
#include "statistics/windows/soc369.h"
#include "statistics/windows/soc392.h"
#include "statistics/windows/soc396.h"

namespace Estatisticas {

void RegistarJanelas(WindowRegistry& registo)
{
    registo.add(QStringLiteral("soc367"), [] { return new soc367; });
    registo.add(QStringLiteral("soc367a"), [] { return new soc367a; });
    registo.add(QStringLiteral("soc367B"), [] { return new soc367B; });
    registo.add(QStringLiteral("soc369"), [] { return new soc369; });
    registo.add(QStringLiteral("soc396"), [] { return new soc396; });
    registo.add(QStringLiteral("soc392"), [] { return new soc392; });
}

}  // namespace Estatisticas
