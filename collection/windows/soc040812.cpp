/*
 * Sets up the shared JanelaDocumentos window in its Mapa variant and gives the registry a factory
 * that creates it.
 */
#include "collection/windows/soc040812.h"

#include "core/windows/WindowRegistry.h"

soc040812::soc040812(QWidget* parent)
    : JanelaDocumentos(Variante::Mapa, QStringLiteral("soc040812"), QStringLiteral("Mapa para Cobranças Detalhado"),
                       parent)
{}

void soc040812::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc040812"), [] { return new soc040812; });
}
