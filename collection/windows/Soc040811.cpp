/*
 * Builds the collection map as the shared balance window in its Mapa form, and registers the
 * factory that creates it.
 */
#include "collection/windows/Soc040811.h"

#include "core/windows/WindowRegistry.h"

Soc040811::Soc040811(QWidget* parent)
    : JanelaSaldos(Tipo::Mapa, QStringLiteral("Soc040811"),
                   QStringLiteral("Mapa de Cobranças geral por saldos c/corrente"), parent)
{}

void Soc040811::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc040811"), [] { return new Soc040811; });
}
