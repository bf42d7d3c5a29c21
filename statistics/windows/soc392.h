#pragma once
// "Evolução do Número de Sócios": per year, the members admitted, cancelled
// and the running number of members, counted once when the window opens, as a
// table beside a bar chart (or the chart over the table), each printed or
// previewed from the print panel.
#include "core/windows/WindowBase.h"

class MSFlexGrid;

class soc392 : public WindowBase {
    Q_OBJECT
public:
    explicit soc392(QWidget* parent = nullptr);
    ~soc392() override;

    // The chart routine: the click of the mode label Label1.
    void Label1_Click();
    // The table print: the click of the mode label Label2.
    void Label2_Click();
    void PainelImprimir(bool grafico);
    void Imprimir(bool previsao);
    void CancelarImpressao();
    void Visualizar(bool grafico);
    void Voltar();

private:
    MSFlexGrid* m_grelha = nullptr;
    bool m_graficoVisivel = false;
};
