#pragma once
// "Enviar E-mail aos Sócios": a recipient list (by criteria, one member at a
// time, addresses typed by hand, a text file), one HTML message with keywords
// and attachments composed in its editor and kept as templates, the list on
// paper, and the sending: one message per row not yet sent, each with its own
// keyword values (or, for payment requests, the row's own letter), through
// the mail server named in the send panel.
//
// Modes travel through the hidden label `PLiq`: "1" payment requests (the
// opener fills the list and the letters), "2" e-mail to members (the window
// opens its selection), "3" birthday e-mail (the title comes through `Topo`).
// The rules live in communication/model.
//
// One class over three files: this one builds the window and runs the list,
// socMailCompositor.cpp the composer, socMailEnvio.cpp the sending and the
// printed list.
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class MSFlexGrid;
class QTextEdit;
class QTextBrowser;
class QPlainTextEdit;
class QListWidget;
class ControlBase;
class ProgressPicture;
class SmtpSender;
namespace MensagemEmail {
class FonteValores;
}
class WindowRegistry;

class socMail : public WindowBase {
    Q_OBJECT
public:
    explicit socMail(QWidget* parent = nullptr);
    ~socMail() override;

    static void Registar(WindowRegistry& registry);

    // The input boxes and the file, colour and font dialogs (tests answer
    // them); none given: the platform's. An empty path list or colour is a
    // cancelled dialog.
    struct Dialogos {
        std::function<std::optional<QString>(QWidget* dono, const QString& titulo, const QString& pedido,
                                             const QString& inicial)>
            entrada;
        std::function<QStringList(QWidget* dono, const QString& titulo, const QString& filtro, bool varios)> abrir;
        std::function<QString(QWidget* dono, const QString& filtro, const QString& extensao)> gravar;
        std::function<QColor(QWidget* dono, const QColor& inicial)> cor;
        std::function<std::optional<QFont>(QWidget* dono, const QFont& inicial)> fonte;
    };
    static void setDialogos(Dialogos dialogos);

    MSFlexGrid* Grid1() const { return m_grelha; }
    QTextEdit* WEB1() const { return m_editor; }

    // Appends one row as the payment-request opener does (columns 0, 1, 2, 3, 5).
    void AcrescentarPedido(const QString& numSocio, const QString& nome, const QString& email, const QString& codInt,
                           const QString& carta);
    void ClearTextBoxesOnForm();

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Building and the list (socMail.cpp).
    void construir();
    void carregar();
    void ligar();
    QString texto(const QString& nome, int indice = -1) const;
    void escrever(const QString& nome, const QString& valor, int indice = -1);
    void mostrarPainel(const QString& nome);
    void esconderPainel(const QString& nome);
    void mudarModo(const QString& modo);
    void acrescentarLinha(const QString& numSocio, const QString& nome, const QString& email, const QString& codInt);
    void contar();
    void Consultar();
    void CancelarConsulta();
    void membroEscolhido(const QString& codigo);
    void abrirPesquisa();
    void InserirEndereco();
    void ProcurarEndereco();
    void ordenar(int coluna);
    void removerPorEstado(bool enviados);
    void fotografia(bool mostrar);
    void Importar();
    void Exportar();
    void NovaLista();
    void LimparSeleccao();
    void Voltar();
    std::optional<QString> perguntar(const QString& titulo, const QString& pedido, const QString& inicial);
    // The corrected address of a member, written into the member's record:
    // none when the user gives none or will not have a letter turned into "?".
    std::optional<QString> corrigir(const QString& numero, const QString& nome, const QString& endereco);

    // The composer (socMailCompositor.cpp).
    void construirCompositor();
    void ligarCompositor();
    void AbrirCompositor();
    void FecharCompositor();
    void EnviarCompositor();
    void ferramenta(int indice);
    void escolherFonte();
    void tamanhoFonte();
    void palavra(int indice);
    void Modelo(int n);
    void InserirTabela();
    void inserirImagem();
    void AnexarFicheiro();
    void VerCodigo();
    void ImprimirMensagem();
    void GravarEmail();
    void AbrirEmail();
    void acrescentarAnexo(const QString& caminho);
    QString htmlEditor() const;
    void definirMensagem(const QString& html);

    // The sending and the printed list (socMailEnvio.cpp).
    void construirEnvio();
    void ligarEnvio();
    void EnviarMensagens();
    void painelEnvio(bool abrir);
    // "Enviar" logs in for each message; "Envio em Massa" (`massa`) carries as
    // many messages on one login as the count box says (1 to 100).
    void Enviar(bool massa = false);
    void enviarSeguinte();
    void linhaEnviada(int linha, const QString& estado);
    void terminarEnvio(const QString& estado);
    void progressoEnvio(int percentagem);
    void estadoEnvio(const QString& texto);
    void ImprimirLista(bool impressora);
    void escolherFonteLista();

    MSFlexGrid* m_grelha = nullptr;
    QTextEdit* m_editor = nullptr;
    QTextBrowser* m_previsao = nullptr;
    QPlainTextEdit* m_fonteHtml = nullptr;  // txtMsg
    QListWidget* m_estados = nullptr;
    ProgressPicture* m_barraConsulta = nullptr;
    ProgressPicture* m_barraLista = nullptr;
    ProgressPicture* m_barraEnvio = nullptr;
    HiddenLabel* m_pliq = nullptr;
    HiddenLabel* m_cdInt = nullptr;
    HiddenLabel* m_label5 = nullptr;
    HiddenLabel* m_topo = nullptr;
    bool m_parar = false;
    QString m_ultimaProcura;
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
    bool m_mostrada = false;

    // A sending in progress.
    struct Envio {
        QList<int> linhas;  // grid rows still to send, in grid order
        int feitas = 0, total = 0;
        QElapsedTimer tempo;
        QString corpo, assunto;
        QStringList anexos;
        std::shared_ptr<MensagemEmail::FonteValores> valores;  // the files, open for the run
        bool emCurso = false;
        int porSessao = 1;  // messages carried by one login
    };
    Envio m_envio;
    QPointer<SmtpSender> m_smtp;
};
