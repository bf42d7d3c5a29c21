#pragma once
// "Alterar Números de Sócio": moves the member numbers of a range down (or up,
// with a negative value) by a fixed value. The main window stays disabled
// while it is open. The work itself is RenumeracaoSocios::PorValor.
#include "core/windows/WindowBase.h"

#include <QString>
#include <array>
#include <vector>

class PushButton;
class MSFlexGrid;
class QLabel;
class Txt;
class WindowRegistry;

class soc84 : public WindowBase {
    Q_OBJECT
public:
    explicit soc84(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void preencherLista();
    void prepararNovaExecucao();
    void gravar();
    void voltar();

    Txt* m_socio1;
    Txt* m_socio2;
    Txt* m_menos;
    QLabel* m_feito;
    MSFlexGrid* m_grid;
    PushButton* m_gravar;
    PushButton* m_voltar;
    std::vector<std::array<QString, 2>> m_lista;  // what the grid shows
};
