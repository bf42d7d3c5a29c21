#pragma once
// What the balance sheet (Soc35) and the general collection map (Soc040811)
// share: one window of the same design (title, grid, totals bar, the query
// panel over a cut-off date and the member, category and collector ranges,
// the print panel with its font, printer and order), the query through
// Balancete, the sorts, and the report to the preview or the printer.
#include "core/windows/WindowBase.h"

#include <QFont>
#include <optional>
#include <vector>

class MSFlexGrid;
class ProgressPicture;
class QLabel;

class JanelaSaldos : public WindowBase {
    Q_OBJECT
public:
    enum class Tipo { Balancete, Mapa };
    JanelaSaldos(Tipo tipo, const QString& nome, const QString& legenda, QWidget* parent = nullptr);
    // Stops following the focus before the controls go: their deletion moves it.

    MSFlexGrid* grelha() const { return m_grid1; }
    // The data rows of the grid and the first of them.
    int linhas() const;
    int primeiraLinha() const;

protected:
    // The grid's columns widen by a ninth of the width gained over the design.
    void resizeEvent(QResizeEvent* event) override;
    QWidget* controlo(const QString& nome, int indice = -1) const;
    void legenda(const QString& nome, const QString& texto, int indice = -1);
    QLabel* sombra() const { return m_sb1; }
    // The print font as the panel shows it.
    struct FontePainel {
        QString nome;
        double tamanho;
        bool negrito, italico;
    };
    FontePainel fonte() const;

private:
    void carregar();
    void consultar();
    // The print and the statistic rest on the query's result: offered or not.
    void oferecerResultado(bool oferecer);
    void imprimir();
    void ordenar(int primeira);
    void escolherFonte();
    void validarFoco(QWidget* perdeu);

    Tipo m_tipo;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    ProgressPicture* m_picture1;
    ProgressPicture* m_picture2;
    std::vector<double> m_larguras;  // the columns' design widths
};
