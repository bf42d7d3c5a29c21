#pragma once
// "Tabela de Movimentos do Ano": the ledger of the active members for the
// year typed, month by month, with the running balance and the totals; the
// table printed or shown as a bar chart that the mouse drags about.
#include "core/windows/WindowBase.h"
#include "statistics/model/MovimentosMes.h"

#include <memory>

namespace Janelas {
class GraficoGuardado;
}

class soc396 : public WindowBase {
    Q_OBJECT
public:
    explicit soc396(QWidget* parent = nullptr);
    ~soc396() override;

    void Consultar();
    void Cancelar();
    void NovaConsulta();
    void VerGrafico();
    void ImprimirGrafico();
    void ImprimirTabela();
    void Voltar();
    // The chart routine: the click of the mode label Label18.
    void Label18_Click();

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    void mostrar(const MovimentosMes::Quadro& q);
    // The chart of the figures shown, with what they left out.
    Graficos::Parametros grafico() const;
    void mostrarPainel();
    QString ano() const;

    MovimentosMes::Quadro m_quadro;
    std::unique_ptr<Janelas::GraficoGuardado> m_grafico;
    QString m_nota;  // what the last query's figures left out, as told: printed with them
};
