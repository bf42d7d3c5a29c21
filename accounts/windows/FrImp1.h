#pragma once
// The print panel of the documents-received window: the payments alone or
// with the documents they settled (a pair of check boxes, one always ticked),
// the printer to use, and the two listings composed from the report grid as
// it stands, drawn on the printer or shown in the preview.
#include "accounts/model/ImpressaoRecebimentos.h"
#include "core/windows/ControlTable.h"

#include <QObject>
#include <functional>

class MSFlexGrid;
class ProgressPicture;
class QComboBox;
class QLabel;
class WindowBase;
class HiddenLabel;

class FrImp1 : public QObject {
    Q_OBJECT
public:
    // The panel's controls, on the window that holds it.
    static QList<ControlDesenho> Tabela();

    // `limites`: the bounds the subtitles name.
    FrImp1(WindowBase& janela, MSFlexGrid& grid1, QLabel& sb1,
           std::function<ImpressaoRecebimentos::Subtitulo()> limites);

    // The window's "Imprimir": the printers listed, the panel shown.
    void Abrir();
    QWidget* painel() const { return m_painel; }
    QLabel* Label17() const { return m_label17; }

private:
    void imprimir(const QString& onde);
    void listar(HiddenLabel* etiqueta, bool documentos);
    void escolherImpressora(const QString& nome);

    WindowBase& m_janela;
    MSFlexGrid& m_grid1;
    QLabel& m_sb1;
    std::function<ImpressaoRecebimentos::Subtitulo()> m_limites;
    QWidget* m_painel;
    QWidget* m_ins;
    QLabel* m_label17;
    QComboBox* m_combo9;
    ProgressPicture* m_picture3;
    HiddenLabel* m_label12;
    HiddenLabel* m_label3;
};
