#pragma once
// The PS2 export window: the association's bank and creditor settings and the
// operation (panel FR1), the choice of the members to debit (panel Fr2), the
// list of members accepted or refused with their amounts (Grid1), the PS2 file
// written from it ("Exportar Ficheiro") and the printed debit list (panel
// Frame1, "Imprimir Mapa").
//
// The rows live in m_linhas in the list's order; the grid only shows them. A
// click on a column title sorts the rows and shows them again, and the export
// and the print read the rows, never the texts shown.
#include "bank/model/LinhaDebito.h"
#include "bank/windows/PainelImpressaoBanco.h"
#include "core/windows/WindowBase.h"

#include <QPixmap>
#include <functional>
#include <vector>

class MSFlexGrid;
class QLabel;
class Txt;
class WindowRegistry;

class Soc814 : public WindowBase {
    Q_OBJECT
public:
    explicit Soc814(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The save dialog of the export: the chosen path, or an empty text when it
    // was cancelled. Tests replace it; an empty function brings the dialog back.
    using DialogoGravar = std::function<QString(QWidget* dono)>;
    static void setDialogoGravar(DialogoGravar dialogo);

    // The rows as listed, in the list's order.
    const std::vector<LinhaDebito>& linhas() const { return m_linhas; }

    // Recomputes the running totals of column 9 and the total `Label16`.
    void SomaGrd();

private:
    void abrir();
    void lerDefinicoes();
    void nomeDoBanco();
    void continuarFR1();
    void seleccionar();
    // The file and the map rest on the selection: offered or not.
    void oferecerSeleccao(bool oferecer);
    void mostrarLinhas();
    void ordenarCabecalho();
    void exportar();
    void imprimir();
    void voltar();
    void focoSaiu(QWidget* antes, QWidget* agora);
    void teclaRef(qint16& tecla);

    QWidget* controlo(const QString& nome, int indice = -1) const;
    Txt* caixa(const QString& nome) const;
    QString texto(const QString& nome) const;
    void legenda(const QString& nome, const QString& texto);

    std::vector<LinhaDebito> m_linhas;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1 = nullptr;
    QWidget* m_fr1 = nullptr;
    QWidget* m_fr2 = nullptr;
    QWidget* m_frame1 = nullptr;
    QPixmap m_iconeAceite, m_iconeRecusado;
    PainelImpressaoBanco m_painelImpressao{*this, QStringLiteral("Label26")};
    QSize m_tamanhoSombra;  // the window's size when the panel's shadow was last valid
};
