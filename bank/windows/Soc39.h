#pragma once
// "Situações de Movimentos Bancários": the editor of the texts shown for each
// bank return situation code. Row r of the grid is code r - 1; a double click
// opens the edit box over a cell, Enter or a click on another cell puts the
// text in, "Novo" appends a row, Delete empties a row (only the last row is
// removed, so no code below it shifts onto another text), and "Gravar" saves
// the table whole, once per opening.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class Txt;
class WindowRegistry;

class Soc39 : public WindowBase {
    Q_OBJECT
public:
    explicit Soc39(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void carregar();
    void editar();
    void fecharEdicao();
    void apagar();
    void novo();
    void gravar();

    MSFlexGrid* m_grid1 = nullptr;
    Txt* m_txt1 = nullptr;
    int m_linha = 0;  // the row being edited; 0: no edit open
    int m_coluna = 0;
    // The table's file as the grid was read from it.
    FileSnapshot m_lida;
};
