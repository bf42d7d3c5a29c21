#pragma once
// "Imprimir Circular aos Sócios": the circular letter editor (a page with a
// ruler and indent markers, a toolbar, the keywords and a small file menu for
// letters kept as RTF files in "Circulares"), the list of recipients (one by
// one, by criteria, from a selection file) and the mail merge that prints one
// letter per recipient. The rules live in communication/model.
//
// The window is one class over three files: this one builds it and runs the
// command column, SocCircEditor.cpp the editor, SocCircLista.cpp the list of
// recipients and the printing.
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"

#include <QColor>
#include <QFont>
#include <array>
#include <functional>
#include <optional>

class MSFlexGrid;
class RichTextBox;
class QLabel;
class ControlBase;
class CaptionBase;
class WindowRegistry;

class SocCirc : public WindowBase {
    Q_OBJECT
public:
    explicit SocCirc(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The file, colour and font dialogs (tests answer them); none given: the
    // platform's. An empty name or colour is a cancelled dialog.
    struct Dialogos {
        std::function<QString(QWidget* dono, const QString& pasta, const QString& filtro)> abrir;
        std::function<QString(QWidget* dono, const QString& pasta, const QString& filtro, const QString& titulo)> gravar;
        std::function<QColor(QWidget* dono, const QColor& inicial)> cor;
        std::function<std::optional<QFont>(QWidget* dono, const QFont& inicial)> fonte;
    };
    static void setDialogos(Dialogos dialogos);

    RichTextBox* Texto() const { return m_texto; }
    MSFlexGrid* Grelha() const { return m_grelha; }
    // The line width in twips, kept from the last opening of the editor or
    // confirmation of the margins (0 before).
    int LarguraLinha() const { return m_largura; }

    // The command column.
    void Voltar();
    void AbrirEditor();
    void MostrarImprimir();
    void LimparSeleccao();
    void MostrarCriterios();
    void AbrirSeleccao();
    void GuardarSeleccao();

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Building (SocCirc.cpp).
    void construir();
    void ligar();
    ControlBase* controlo(const QString& nome, int indice = -1) const;
    void mostrarPainel(const char* painel);
    void esconderPainel(const char* painel);

    // The editor (SocCircEditor.cpp).
    void ligarEditor();
    int margemTwips(int indice) const;
    void definirImpressora();
    void ConfirmarMargens();
    void colocarMarcadores(int deslocDireita = 20, int deslocEsquerda = 20);
    void desenharRegua();
    void faixaMargem();
    void ferramentaPremida(int indice);
    void ferramentaLargada(int indice);
    void ferramenta(int indice);
    void cliqueTexto();
    void escolherFonte();
    void tamanhoFonte();
    void itemMenu(int indice);
    void sobreItemMenu(int indice);
    QString pastaCartas();
    Failure gravarCarta(const QString& nome);
    void GravarTexto();
    void Previsao();
    void fecharPrevisao();
    bool arrastarMarcador(QLabel* marcador, QEvent* evento);

    // The recipients and the printing (SocCircLista.cpp).
    void ligarLista();
    void prepararLista();
    void tituloLista();
    void acrescentarLinha(const QStringList& colunas);
    void localizar(int campo);
    void procurarPesq(int caixa);
    void ListaSocios();
    void Confirmar();
    void membroEscolhido(const QString& codigo);
    void limparCaixas();
    void removerPorNumero();
    void ordenar(int coluna);
    void SeleccionarCriterios();
    void ordemClicada(int indice);
    void ImprimirCircular();

    RichTextBox* m_texto = nullptr;
    MSFlexGrid* m_grelha = nullptr;
    QLabel* m_regua = nullptr;
    QLabel* m_faixa = nullptr;
    QLabel* m_marcaEsq = nullptr;
    QLabel* m_marcaDir = nullptr;
    HiddenLabel* m_apresenta = nullptr;
    HiddenLabel* m_cdInt = nullptr;
    int m_largura = 0;
    QString m_pastaCartas;
    std::array<bool, 14> m_borda{};
    QByteArray m_cartaPrevisao;  // the letter with its keywords while the preview shows
    // Drag state of an indent marker: the pointer's place at the press and the
    // offset from the indent, in twips.
    std::optional<double> m_arrastoInicio;
    double m_arrastoDesvio = 0;
    double m_arrastoMarca = 0;
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
    bool m_mostrada = false;
};
