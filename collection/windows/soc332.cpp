/*
 * Passes the Documentos variant, window key and title to the shared base, and registers a factory
 * under that key.
 */
#include "collection/windows/soc332.h"

#include "core/windows/WindowRegistry.h"

soc332::soc332(QWidget* parent)
    : JanelaDocumentos(Variante::Documentos, QStringLiteral("soc332"), QStringLiteral("Documentos por Liquidar"),
                       parent)
{}

void soc332::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc332"), [] { return new soc332; });
}
