#pragma once
// "Impressão de Pedidos de Liquidação": the list of members who owe, built by
// filters (which replace it) or member by member through the adding panel
// (lookups, member searches, a CodInt handed in by the member search), members
// removed one by one or all at once; from it the payment-request letters of
// every listed member in one spool, or one HTML message per member with an
// e-mail address handed to the e-mail window (Soc5903bEmail.cpp). The letter
// settings panel is FRDef.
//
// The controls are a table (ControlTable); the rules live in PedidosLote,
// LetterComposer and PedidoEmail.
#include "core/windows/WindowBase.h"

#include <QElapsedTimer>

class FRDef;
class MSFlexGrid;
class QLabel;
class QMovie;
class Txt;
class WindowRegistry;
struct FichaSocio;

class Soc5903b : public WindowBase {
    Q_OBJECT
public:
    explicit Soc5903b(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    MSFlexGrid* Grid2() const { return m_grid2; }
    // How many times the "certo2.gif" animation was started.
    int animacoes() const { return m_animacoes; }

private:
    void Form_Load();
    void seleccionar();
    void adicionar(const QString& codInt);
    void procurar(int campo, const char* caixa);
    void confirmar();
    void pesquisar(const char* caixa);
    void listaSocios();
    void removerNumero();
    void removerActual();
    void limpar();
    void ordenar(int indice);
    void abrirImpressao();
    void compor();
    void continuarEmail();
    void preencherPainel(const FichaSocio& s);
    void actualizarTitulo();
    void contar(bool comEmail, int mais);
    void animar();
    void validarFoco(QWidget* perdeu);
    bool nivel9() const;
    int linhaDoCodigo(const QString& codInt) const;
    Txt* caixa(const char* nome) const;
    QString texto(const char* nome) const;
    void escrever(const char* nome, const QString& valor);
    bool marcado(const char* nome, int indice = -1) const;

    HiddenLabel* m_codInt;
    HiddenLabel* m_cdint;
    HiddenLabel* m_ant;
    HiddenLabel* m_antk;
    HiddenLabel* m_label22;
    HiddenLabel* m_muda;
    MSFlexGrid* m_grid2 = nullptr;
    MSFlexGrid* m_grid4 = nullptr;
    QLabel* m_sb1 = nullptr;
    QLabel* m_sb2 = nullptr;
    QLabel* m_q = nullptr;
    QMovie* m_movie = nullptr;
    FRDef* m_frDef = nullptr;
    int m_animacoes = 0;
};
