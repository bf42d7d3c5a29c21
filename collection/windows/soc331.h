#pragma once
// "Documentos por Liquidar de um Sócio": the user picks a member (number typed
// and Enter, a name searched or the list through the member search, or handed
// in through Apresenta by the member viewer and the search), a range of dates
// and of descriptions, and sees the member's documents still to settle in date
// order with a running balance; from the print panel he previews or prints the
// member's payment-request letter, and edits the letter's settings (FRDef).
//
// Loading another member empties the grid and the collector, so a letter never
// goes to one member with another's documents.
//
// The controls are a table (ControlTable); the rules live in
// DocumentosPorLiquidar, FicheiroPedidoLiq and LetterComposer.
#include "core/windows/WindowBase.h"

#include <QSizeF>

class FRDef;
class MSFlexGrid;
class ProgressPicture;
class PushButton;
class QComboBox;
class QLabel;
class Txt;
class WindowRegistry;
struct FichaSocio;

class soc331 : public WindowBase {
    Q_OBJECT
public:
    explicit soc331(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // What other windows write to: a member's CodInt as text shows that member.
    HiddenLabel* Apresenta() const { return m_apresenta; }
    // The public entry of the member viewer: loads the window, shows it and hands it the member.
    static soc331* Apresentar(double codInt);

    // The CodInt the last query used.
    double CodigoInterno = 0;

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    void Form_Load();
    void mostrarSocio(const FichaSocio& s);
    void procurarNumero();
    void listaSocios();
    void receberApresentado(const QString& codInt);
    void consultar();
    void outro();
    void abrirImpressao();
    void imprimir(const QString& alvo, const QString& aviso);
    void compor();
    void escolherFonte();
    bool nivel9() const;
    PushButton* botao(const char* nome) const;
    Txt* caixa(const char* nome) const;
    QString legenda(const char* nome) const;
    void escrever(const char* nome, const QString& texto);

    HiddenLabel* m_apresenta;
    HiddenLabel* m_label18;
    HiddenLabel* m_scobra;
    HiddenLabel* m_label8;
    HiddenLabel* m_muda;
    QLabel* m_sb1 = nullptr;
    QLabel* m_sb2 = nullptr;
    QWidget* m_fr2 = nullptr;
    QWidget* m_frame3 = nullptr;
    QWidget* m_infB = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    ProgressPicture* m_picture1 = nullptr;
    FRDef* m_frDef = nullptr;
};
