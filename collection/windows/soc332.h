#pragma once
// "Documentos por Liquidar": the pending documents of all members, member by
// member with subtotals checked against the account totals, printed or
// previewed; F12 marks one document settled.
#include "collection/windows/JanelaDocumentos.h"

class WindowRegistry;

class soc332 : public JanelaDocumentos {
    Q_OBJECT
public:
    explicit soc332(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);
};
