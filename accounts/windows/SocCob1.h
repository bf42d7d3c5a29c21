#pragma once
// "Cobradores ou Locais de Cobrança": the table of collectors, where a
// collector is added, changed or deleted, and from which the normal and the
// complete listing are printed. The edit area has three states, told by the
// prompt line LB1: the table shown, a new collector, an existing collector.
//
// Its controls are a table (ControlTable); the class holds the handlers.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"

#include <QList>

class CaptionBase;
class ControlBase;
class MSFlexGrid;
class QLabel;
class QRadioButton;
class Txt;

class SocCob1 : public WindowBase {
    Q_OBJECT
public:
    explicit SocCob1(QWidget* parent = nullptr);

    void EncherGrid();
    void EncherTabela(int codigo);

private:
    void seleccionar();
    void alternarTabela();
    void mostrarTabela();
    void inserir();
    void gravar();
    void eliminar();
    void imprimir(const QString& onde);
    void listar(HiddenLabel* etiqueta, bool completa);
    void teclaCaixa(int i, qint16 tecla);
    void prompt(const QString& texto);

    CaptionBase* botao(const char* nome) const;

    int m_codigo = 0;  // 0 while a new collector is entered
    RecordSnapshot m_lido;  // the collector's record as the boxes were filled from it
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    ControlBase* m_lb1 = nullptr;
    QWidget* m_fr1 = nullptr;
    QWidget* m_frPrint2 = nullptr;
    QLabel* m_sb1 = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    QList<Txt*> m_txt1;
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_option3 = nullptr;
    HiddenLabel* m_label10;
    HiddenLabel* m_label11;
};
