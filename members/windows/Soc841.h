#pragma once
// "Actualizar Números de Sócio Automáticamente": proposes the numbers 1, 2, 3 ...
// for the active members in the order of their current number or of their
// admission date (a click on the column's header), previews or prints the
// proposal, and saves it ("Gravar Nova Numeração") once per opening of the
// window. The list and the work are RenumeracaoAutomatica's; the printout is
// PrevisaoRenumeracao's.
#include "core/windows/WindowBase.h"
#include "members/model/RenumeracaoSocios.h"

class MSFlexGrid;
class PushButton;
class QLabel;
class QProgressBar;
class QRadioButton;
class WindowRegistry;

class Soc841 : public WindowBase {
    Q_OBJECT
public:
    explicit Soc841(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void mostrarLista();
    void clicarGrelha();
    void gravar();
    void mostrarPainel(QWidget* painel, bool mostrar);
    void ordenarImpressao(RenumeracaoAutomatica::OrdemImpressao ordem);
    void imprimir(bool naImpressora);

    RenumeracaoAutomatica::Lista m_lista;
    MSFlexGrid* m_grid;
    QWidget* m_painelImpressao;
    QWidget* m_painelGravacao;
    QLabel* m_sombra;
    QProgressBar* m_barraImpressao;
    QProgressBar* m_barraGravacao;
    QList<QRadioButton*> m_ordens;
};
