#pragma once
// "Visualizar uma Ficha de Sócio": one member's whole file, read-only, beside
// the list of active members with their balances. A member is found by number
// (a scanned card too), by phone, identity card, taxpayer number or an extra
// field, by name, address or locality through the member search, or from the
// list; every way ends in a member number looked up in the list, so one path
// decides who is shown. The buttons open the member's statement, payment
// request, payment, bank data, family and observations windows and print the
// member's sheet; each acts on the member shown (CodIntActual).
//
// The member search hands a member in through Label17 and then "9" in Transfer.
// The family, observations and bank data windows are opened as children: the
// viewer stays disabled until they close. The main window hides buttons by
// their names (Botao3, Botao8, Botao9, Botao6, BtImg1, BtImg3, Botao4).
//
// The controls are a table (ControlTable); the rules live in VisualizarFicha.
#include "core/windows/WindowBase.h"

class ControlBase;
class MSFlexGrid;
class QLabel;
class QScrollBar;
class Txt;
class WindowRegistry;

class SOC12 : public WindowBase {
    Q_OBJECT
public:
    explicit SOC12(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    HiddenLabel* Label17() const { return m_label17; }
    HiddenLabel* Transfer() const { return m_transfer; }
    double CodIntActual() const { return m_codIntActual; }
    // Fixed at load from the window's width: 1 for 9600 to 10000 twips, 2 for
    // 12000 to 12500, 3 above, 0 otherwise.
    int modoDisposicao() const { return m_modo; }
    bool listaAcoplada() const { return m_acoplada; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Estado { Acoplada, Completa };

    void Form_Load();
    void construirLista();
    void mostrarSocio();  // the click of Label17
    void LimparFrm();
    void procurarNumero();
    void passoNumero(int passo);
    void procurarCampo(int caixa);
    void procurarExtra(int campo);
    void pesquisar(const QString& etiqueta, const QString& texto);
    void abrirDaLista();
    void percorrerLista();
    void minimizar();
    void listaCompleta();
    void fecharLista();
    void colocarLista();
    void abrirJanela(const QString& nome);
    void abrirFilha(const QString& nome, const QString& etiquetaCodigo, const QString& gravar);
    void fichaBancariaSemTeste();
    bool comSocio();
    void mostrarPainelImpressao();
    void esconderPainelImpressao();
    void mostrarDicas(const QString& texto);
    void esconderDicas();
    void rolar(int valor);
    void ajustarBarra();

    ControlBase* controlo(const QString& nome, int indice = -1) const;
    Txt* caixa(const QString& nome, int indice = -1) const;
    void escrever(const QString& nome, const QString& texto, int indice = -1);

    HiddenLabel* m_label17;
    HiddenLabel* m_transfer;
    double m_codIntActual = 0;
    QString m_numeroMostrado;  // the number of the member the panel shows
    int m_modo = 0;
    bool m_carregando = false;
    bool m_dicasDesligadas = false;
    bool m_acoplada = false;
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
    int m_alturaPainel = 6000;  // twips
    QWidget* m_fundo0 = nullptr;
    QWidget* m_fundo1 = nullptr;
    QWidget* m_frame1 = nullptr;
    QWidget* m_pesquisa = nullptr;
    QWidget* m_frImp = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_sb1 = nullptr;
    QLabel* m_sb2 = nullptr;
    QScrollBar* m_barra = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    int m_dx = 0;  // the resize's dx, for the list frame placed by state
};
