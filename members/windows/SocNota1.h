#pragma once
// "Bloco de Notas dos Sócios": the agenda of every member's live notes within
// a range of days (the current month at first), sorted by day and member
// number, each weekday in its colour and named once per run; the text of the
// note picked; annulling a note (level 9, after a question); printing the
// current note or every listed note of a range of days; and the member notes
// window to add or change notes, after which it lists today's notes.
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class QLabel;
class QTextEdit;
class WindowRegistry;

class SocNota1 : public WindowBase {
    Q_OBJECT
public:
    explicit SocNota1(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void consultar(double de, double ate, bool refrescar);
    void confirmar();
    void abrirConsulta();
    void mostrarNota();
    void ordenarCabecalho();
    void anular();
    void inserir();
    void abrirImpressao();
    void opcao(bool varias);
    void imprimir(bool impressora);
    void imprimirNota(bool impressora);
    void imprimirVarias(bool impressora);
    void fechar();
    void ligar(const char* nome, bool ligado);
    QString caixa(const char* nome) const;

    HiddenLabel* m_nregW;
    HiddenLabel* m_label5;
    HiddenLabel* m_label3;
    HiddenLabel* m_label4;
    MSFlexGrid* m_grid1;
    QTextEdit* m_text1;
    QLabel* m_sb1;
    QWidget* m_frame1;
    QWidget* m_frame2;
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
};
