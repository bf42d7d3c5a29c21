#pragma once
// "Mapa para Cobranças Detalhado": the pending documents member by member with
// the member's address and phone, running balances, and on paper the blanks
// the collector fills in (date, mode, amount received).
#include "collection/windows/JanelaDocumentos.h"

class WindowRegistry;

class soc040812 : public JanelaDocumentos {
    Q_OBJECT
public:
    explicit soc040812(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);
};
