#pragma once
// "Extracto de Conta de um Sócio": the user picks a member (by number, by name
// or from the list through the member search, or handed in through
// Apresenta), a range of dates, and sees the member's movements with the
// balance brought forward, a running balance and the totals; walks to the next
// or previous member; with the annulment rights alters or annuls a movement
// (the panel Fr5) or marks a document unpaid (F12); and prints the statement
// as a letter (the print panel Frame2 and its options FrameOpc).
//
// The controls are a table (ControlTable) but for the grid and the progress
// picture; the rules live in ExtractoConta, CorreccaoMovimento and
// ImpressaoExtracto.
#include "accounts/model/ExtractoConta.h"
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class ProgressPicture;
class PushButton;
class QComboBox;
class QLabel;
class Txt;
class WindowRegistry;

class soc32 : public WindowBase {
    Q_OBJECT
public:
    explicit soc32(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // What other windows write to.
    HiddenLabel* Apresenta() const { return m_apresenta; }

private:
    void Form_Load();
    void procurarNumero();
    void listaSocios();
    void receberApresentado(const QString& codInt);
    void consultar();
    void vizinho(int passo);
    void outro();
    void abrirCorreccao(int modo);
    void confirmar();
    void marcarPorPagar();
    void imprimir(const QString& alvo);
    void compor();
    void guardarOpcoes();
    void mostrar(QWidget& painel, QLabel* sombra = nullptr);
    void esconder(QWidget& painel, QLabel* sombra = nullptr);
    void ligar(const char* nome, bool ligado);
    bool comDireitos() const;
    PushButton* botao(const char* nome) const;
    Txt* caixa(const char* nome) const;
    QString legenda(const char* nome) const;
    void escrever(const char* nome, const QString& texto);

    HiddenLabel* m_apresenta;
    HiddenLabel* m_label18;
    HiddenLabel* m_label33;
    HiddenLabel* m_lab12;
    QLabel* m_sb1 = nullptr;
    QLabel* m_sb2 = nullptr;
    QLabel* m_image1 = nullptr;
    QWidget* m_fr1 = nullptr;
    QWidget* m_fr5 = nullptr;
    QWidget* m_frame2 = nullptr;
    QWidget* m_frameOpc = nullptr;
    QWidget* m_framePara = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    ProgressPicture* m_paco = nullptr;
    std::vector<ExtractoConta::SocioLista> m_gridN;
};
