#pragma once
// The general collection map ("Mapa de Cobranças geral por saldos c/corrente"):
// the active members whose balance at a cut-off date is not zero, with the
// balance to collect and the blanks the collector fills in, printed with the
// balances carried from page to page.
#include "collection/windows/JanelaSaldos.h"

class WindowRegistry;

class Soc040811 : public JanelaSaldos {
    Q_OBJECT
public:
    explicit Soc040811(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);
};
