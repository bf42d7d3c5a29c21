#pragma once
// "Resumo de Movimentos Por Descrição": the movements of a date range summed
// by description code into a grid of 24 rows (debits on the left, credits and
// payment modes on the right, then the totals and the current accounts'
// balance), and its one-page report in the preview. The query panel opens
// over the grid with 1 January of this year to today.
#include "core/windows/WindowBase.h"

class MSFlexGrid;

class soc367 : public WindowBase {
    Q_OBJECT
public:
    explicit soc367(QWidget* parent = nullptr);

    void Consultar();
    void Cancelar();
    void NovaConsulta();
    void Imprimir();
    void Voltar();

private:
    void mostrarPainel();

    MSFlexGrid* m_grelha = nullptr;
    QString m_nota;  // what the last query's figures left out, as told: printed with them
};
