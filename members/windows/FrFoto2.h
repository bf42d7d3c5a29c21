#pragma once
// "Relação de Sócios c/ Fotografia": the active members of a number range and
// balance range, with their photo, address, category, admission date and
// balance, chosen with or without a photo; printed seven entries a page with
// the photo at the left or right. The rows come from ListagemFotografias.
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class ProgressPicture;
class QLabel;
class WindowRegistry;

class FrFoto2 : public WindowBase {
    Q_OBJECT
public:
    explicit FrFoto2(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void carregar();
    void consultar();
    void imprimir();
    void ordenarCabecalho();
    void abrirConsulta();
    void abrirImpressao();
    void escolherImpressora();
    int opcao() const;
    QString legenda(const QString& nome) const;
    void setLegenda(const QString& nome, const QString& texto);

    MSFlexGrid* m_grid1;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    ProgressPicture* m_picture1;
    ProgressPicture* m_picture3;
};
