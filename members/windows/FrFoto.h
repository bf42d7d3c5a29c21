#pragma once
// "Album de Fotografias dos Sócios": the album of the chosen members' photos,
// one grid cell per member (each cell keeps the member's internal code), the
// album printed thirty photos a page and one member's poster. The query runs
// with events let through, so "Cancelar" stops it and keeps the cells drawn.
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class ProgressPicture;
class QComboBox;
class QLabel;
class WindowRegistry;

class FrFoto : public WindowBase {
    Q_OBJECT
public:
    explicit FrFoto(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    void carregar();
    void consultar();
    void imprimir();
    void poster();
    void abrirConsulta();
    void cancelarConsulta();
    void abrirImpressao();
    void estimarPaginas();
    void legendaPoster();
    void escolherImpressora();
    double codIntAtual() const;
    QString legenda(const QString& nome) const;
    void setLegenda(const QString& nome, const QString& texto);
    QComboBox* lista(int n) const;

    MSFlexGrid* m_grid1;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    ProgressPicture* m_pic1;
    ProgressPicture* m_esp;
    bool m_parar = false;
};
