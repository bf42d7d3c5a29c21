#pragma once
// The main window: the start of the program (first-run installation, access
// level, extra-field commands, birthday and note alerts, desktop shortcut), the
// menu bar that opens every feature window, the panel of shortcut images, the
// shortcut bar, the status bar with clock and long date, and the background
// picture. Other windows read and write its public state.
#include "core/server/Servidor.h"
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"

#include <QImage>
#include <QMap>
#include <QMessageBox>
#include <QStringList>
#include <functional>

#include "OCX/frame/ControlBase.h"
struct ControlDesenho;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

class soc : public WindowBase {
    Q_OBJECT
public:
    // Work a stopped workstation left half-done, completed by the start-up
    // before anything reads the data folder. The program's composition hands it
    // over, since only the subsystems know their own; without it nothing is
    // recovered.
    using Recuperacao = std::function<Failure(Servidor::AvisoEspera*)>;

    // Builds the window and runs the start-up. `ficheiros` are the data files
    // the program knows: the start-up names, in one message, those that are
    // there but cannot be read or written, before the window is used.
    explicit soc(const Recuperacao& recuperar = {}, const QStringList& ficheiros = {}, QWidget* parent = nullptr);
    ~soc() override;

    // The member file cannot be read: the start-up said so and went no
    // further; the program ends.
    bool arranqueRecusado() const { return m_recusado; }

    // The main window while it is loaded, else null.
    static soc* instance();

    // The main window's messages, through the one message path (MsgBox).
    static QMessageBox::StandardButton mensagem(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Public state: what other windows read and write.
    HiddenLabel* Nivel() const { return m_nivel; }
    HiddenLabel* Operador() const { return m_operador; }
    bool FazAnos = false;
    bool TemNota = false;

    // A command or menu of the menu bar by name (and index, for MNUEXTRA).
    QAction* comando(const QString& nome, int indice = -1) const;
    // Visible and enabled: the access right of the command.
    bool comandoActivo(const QString& nome) const;

    // The panel of shortcut images, and the birthday marker on it.
    ControlBase* FRAM1() const { return m_fram1; }
    QWidget* Shape2() const { return m_shape2; }

    // The shared band picture.
    QImage Image4() const { return m_image4; }
    // The background picture; a null picture leaves the background empty.
    void setImage1(const QImage& picture);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers.
    void executarComando(const QString& nome, int indice = -1);
    void clicarAtalho(int i);
    void clicarBarra(int i);
    void tick();
    void Sair();
    // Creates the desktop shortcut once and tells the user; failures stay silent.
    void CriarAtalho(const QString& alvo, const QString& pastaEspecial, const QString& nome,
                     const QString& argumentos, const QString& pastaTrabalho, qint16 estilo, qint16 indiceIcone);

    void construirMenu();
    QList<ControlDesenho> tabela() const;
    void construirControlos();
    void Form_Load(const Recuperacao& recuperar, const QStringList& ficheiros);
    void relogio();
    void abrir(const QString& janela, const QList<std::pair<QString, QString>>& etiquetas, bool mostrar);
    void abrirFichaSocio();
    void abrirEmail(const QString& modo, const QString& titulo);
    void relatarErro(int numero, const QString& descricao);
    void piscar(ControlBase* button);
    void mostrarAjuda();

    HiddenLabel* m_nivel;
    HiddenLabel* m_operador;
    QMenuBar* m_menuBar = nullptr;
    QMap<QString, QAction*> m_comandos;  // by lower-case name, "mnuextra(i)" for the extra-field commands
    QWidget* m_client = nullptr;
    DesignLayout m_clientLayout;
    QLabel* m_image1 = nullptr;
    QImage m_image1Picture;
    QImage m_image3, m_image4;
    QLabel* m_image4Band = nullptr;
    QLabel* m_image5 = nullptr;
    QLabel* m_image6 = nullptr;
    QWidget* m_linha = nullptr;
    ControlBase* m_fram1 = nullptr;
    QWidget* m_shape2 = nullptr;
    QWidget* m_shape5 = nullptr;
    QMap<int, ControlBase*> m_lb1;
    ControlBase* m_chbx2 = nullptr;
    QLabel* m_hora = nullptr;
    QLabel* m_data = nullptr;
    QWidget* m_aguarde = nullptr;
    QTimer* m_timer = nullptr;
    // The birthday buttons blink until clicked.
    bool m_smsAniversario = false;
    bool m_emailAniversario = false;
    bool m_saindo = false;
    bool TemCopia = false;
    bool m_recusado = false;
};
