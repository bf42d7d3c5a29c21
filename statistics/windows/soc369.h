#pragma once
// "Tabela de Movimentos dos últimos 10 Anos": the ledger of the active members
// summed into ten year slots while the window opens, the table printed or
// shown as a bar chart that the mouse drags about. The main window is disabled
// while it is open and enabled again however it closes.
#include "core/windows/WindowBase.h"
#include "statistics/model/MovimentosAnos.h"

#include <memory>

namespace Janelas {
class GraficoGuardado;
}

class soc369 : public WindowBase {
    Q_OBJECT
public:
    explicit soc369(QWidget* parent = nullptr);
    ~soc369() override;

    // The opening's calculation (run once the window is shown).
    void Calcular();
    void VerGrafico();
    void ImprimirGrafico();
    void ImprimirTabela();
    void Voltar();
    // The chart routine: the click of the mode label Label1.
    void Label1_Click();

private:
    void mostrar(const MovimentosAnos::Quadro& q);
    // The chart of the figures shown, with what they left out.
    Graficos::Parametros grafico() const;

    MovimentosAnos::Quadro m_quadro;
    std::unique_ptr<Janelas::GraficoGuardado> m_grafico;
    bool m_calculado = false;
    QString m_nota;  // what the last query's figures left out, as told: printed with them
};
