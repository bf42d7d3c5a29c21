#pragma once
// "Relação de Sócios com Agregados Familiares": for a range of member numbers,
// every family member whose age lies in a range of years, in a grid that sorts
// on a heading click and finds rows by typing; the member's photo while a row
// is held down, the member's sheet, and the listing previewed or printed in a
// chosen font on a chosen printer. The rows come from ListagemAgregados.
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class ProgressPicture;
class QLabel;
class WindowRegistry;

class soc57a : public WindowBase {
    Q_OBJECT
public:
    explicit soc57a(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void carregar();
    void consultar();
    void imprimir();
    void ordenarCabecalho();
    void legendaFicha();
    void verFicha();
    void fotografia(bool mostrar);
    void escolherFonte();
    void escolherImpressora();
    void abrirConsulta();
    void abrirImpressao();
    void fechar();
    QString legenda(const QString& nome) const;
    void setLegenda(const QString& nome, const QString& texto);
    void ligar(const QString& nome, bool ligado);

    MSFlexGrid* m_grid1;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    ProgressPicture* m_picture1;
    ProgressPicture* m_esp;
    QFont m_fonteDialogo;
};
