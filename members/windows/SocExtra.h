#pragma once
// "Relação de Sócios - " + a field's title: the active members listed by the
// value of one extra field within a range suited to its kind, with their
// number, name, value and age, sorted by a heading click, found by typing, and
// previewed or printed as a listing. The main window's extra-field command n
// writes n into the hidden label `Marca`, whose every change prepares the
// window for that field anew. The rows and the printout come from
// ListagemCamposExtra.
#include "core/windows/WindowBase.h"
#include "members/model/ListagemCamposExtra.h"

class MSFlexGrid;
class QComboBox;
class QLabel;
class Txt;
class WindowRegistry;

class SocExtra : public WindowBase {
    Q_OBJECT
public:
    explicit SocExtra(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preparar();
    void consultar();
    void imprimir();
    void ordenarCabecalho();
    void editarFicha();
    void sairCaixa(QWidget* antes);
    void abrirConsulta();
    QString texto(const char* nome) const;
    void escrever(const char* nome, const QString& texto);

    HiddenLabel* m_marca;
    HiddenLabel* m_label13;
    MSFlexGrid* m_grid1;
    QLabel* m_sombra;
    QWidget* m_cs0;
    QWidget* m_cs1;
    QComboBox* m_combo1;
    QComboBox* m_combo2;
    ListagemCamposExtra::Campo m_campo;
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
    bool m_consultaPendente = true;  // the query panel opens as the window first shows
};
