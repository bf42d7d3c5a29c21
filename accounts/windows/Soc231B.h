#pragma once
// "Recebimento de Documentos": the user picks a member with a balance (from the
// members grid, by number, by the first extra field with F10, or through the
// member search), ticks the open documents being paid, confirms the payment's
// date, mode and document number, and saves. The save posts the payment whole
// (PaymentPosting) and lists it in the grid of this session's payments; an
// amount above 0 then asks whether to print the receipt. One window serves any
// number of payments in a row.
//
// The panels float over the base layout: the member panel Frame1, the
// documents panel Frame4 and the print question Frame6, each shown with its
// shadow. Another window hands a member over by writing its CodInt into
// Apresenta. The controls are a table (ControlTable) but for the grids and
// the options; the rules live in Recebimentos and PaymentPosting.
#include "core/windows/WindowBase.h"

class ControlBase;
class MSFlexGrid;
class PushButton;
class QComboBox;
class QLabel;
class QRadioButton;
class Txt;
class WindowRegistry;

class Soc231B : public WindowBase {
    Q_OBJECT
public:
    explicit Soc231B(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // What other windows write to.
    HiddenLabel* Apresenta() const { return m_apresenta; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Fills the members grid; what it tells of the member file's cut last record, or empty.
    QString encherSocios();
    void seguirSocio();
    void escolherSocio();
    void procurarNumero();
    void procurarCampo1();
    void pesquisar(int campo);
    void receberApresentado(const QString& codInt);
    void marcar();
    void mudarTotal(const QString& total);
    void continuar();
    void anterior();
    void gravar();
    void outro();
    void imprimir(bool impressora);
    void imprimirRecibo(bool tresVias, const QString& destino);
    void mostrar(QWidget& painel);
    void esconder(QWidget& painel);
    void ligar(PushButton* botao, bool ligado);
    PushButton* botao(const char* nome) const;
    Txt* caixa(const char* nome) const;
    QString legenda(const char* nome) const;
    void escrever(const char* nome, const QString& texto);

    HiddenLabel* m_apresenta;
    HiddenLabel* m_codInt;
    HiddenLabel* m_ndocPag2;
    HiddenLabel* m_label8;
    HiddenLabel* m_label9;
    QLabel* m_sb1 = nullptr;
    QWidget* m_frame1 = nullptr;
    QWidget* m_frame4 = nullptr;
    QWidget* m_frame6 = nullptr;
    MSFlexGrid* m_grid2 = nullptr;
    MSFlexGrid* m_gridDoc1 = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    MSFlexGrid* m_gridPago = nullptr;
    QComboBox* m_docPag = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QPixmap m_marcado, m_vazio;  // Image1(0), Image1(1)
    QString m_nif;               // the chosen member's taxpayer number, for the receipt
    QString m_numeroProposto;    // the receipt number proposed in NdocPag
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
};
