#pragma once
// The print preview of the whole system. A window that composed a document in
// a spool hands it over here: it writes the spool path into `Directorio`, the
// title into `Info`'s caption, "1" into `Portrait` for a landscape document,
// adds the page numbers to `Combo1` and selects "1", then shows the window.
// The user turns pages, zooms, drags and scrolls the page, prints the page
// shown, changes the printer, saves the page as a JPEG picture, and leaves
// with "Voltar". However the window goes ("Voltar", its close button, the end
// of the program), the spool goes with it; while it is shown it is held
// (SpoolInUse), so another instance's start leaves it alone. The document's
// pictures are decoded once, at the size the printer prints them, for the
// pages shown and printed alike, and kept until the document goes.
//
// Its controls are a table (ControlTable); the class holds the handlers.
#include "core/print/SpoolInUse.h"
#include "core/windows/WindowBase.h"

#include <QImage>
#include <functional>
#include <memory>

class ControlBase;
class QComboBox;
class QLabel;
class QScrollBar;
class QWheelEvent;
class WindowRegistry;
struct ImagensDocumento;

class VaCrv : public WindowBase {
    Q_OBJECT
public:
    explicit VaCrv(QWidget* parent = nullptr);
    ~VaCrv() override;

    // Registers the window and the print host that shows the wait notice,
    // tells the renderers whether the preview is shown and reports a print
    // that could not happen.
    static void Registar(WindowRegistry& registry);
    // Loads and shows the preview on a composed spool of `paginas` pages, on
    // page 1, headed `info` when one is given.
    static void Mostrar(const QString& spool, int paginas, const QString& info = {});

    // What other windows write to.
    HiddenLabel* Directorio() const { return m_directorio; }
    HiddenLabel* Portrait() const { return m_portrait; }
    HiddenLabel* pronto() const { return m_pronto; }
    HiddenLabel* NpagS() const { return m_npags; }
    ControlBase* Info() const;
    QComboBox* Combo1() const { return m_combo1; }
    QComboBox* Combo2() const { return m_combo2; }

    // The page as drawn (P1), its grey copy (P2), the image that shows it and its place in twips.
    const QImage& P1() const { return m_p1; }
    const QImage& P2() const { return m_p2; }
    QLabel* P1s() const { return m_p1s; }
    QRectF lugarP1s() const { return m_lugar; }
    QScrollBar* VS1() const { return m_vs1; }
    QScrollBar* HS1() const { return m_hs1; }
    // The scroll ranges as computed (a maximum may lie below its minimum).
    struct Limites {
        double minimo = 0, maximo = 0;
    };
    Limites limitesVS1() const { return m_limitesV; }
    Limites limitesHS1() const { return m_limitesH; }

    // The file dialog and the messages, replaceable by tests. `nome` proposes a
    // name; an empty result is a cancellation.
    struct Dialogos {
        std::function<QString(QWidget* dono, const QString& titulo, const QString& nome)> gravar;
        std::function<void(const QString& titulo, const QString& texto)> mensagem;
    };
    static void setDialogos(Dialogos dialogos);

    // The commands.
    void PaginaSeguinte();
    void PaginaAnterior();
    void ImprimirPagina();
    void Voltar();
    void Impressora();
    void CentrarPagina();
    void ExportarFicheiro(bool proporNome = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Render();
    void mudarZoom();
    void mudarDirectorio(const QString& novo);
    void mudarOrientacao();
    void calcularLimites();
    void dimensionarPagina();  // the page surface to the printer's page, the image to 100 %
    void moverPagina(QPointF topoEsquerdo);  // twips
    void mostrarPagina();
    int zoom() const;
    bool teclaSeta(int tecla);
    void rodarPagina(const QWheelEvent& e);

    HiddenLabel* m_directorio;
    HiddenLabel* m_portrait;
    HiddenLabel* m_pronto;
    HiddenLabel* m_npags;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QLabel* m_p1s = nullptr;
    QWidget* m_fr1 = nullptr;
    QScrollBar* m_vs1 = nullptr;
    QScrollBar* m_hs1 = nullptr;
    QList<QWidget*> m_anel;  // the buttons the arrow keys move the focus along
    QImage m_p1, m_p2;
    bool m_mostraCinzento = false;
    QRectF m_lugar;  // the page image, twips in the viewing frame
    Limites m_limitesV, m_limitesH;
    QString m_spoolAnterior;
    SpoolInUse m_emUso;
    std::unique_ptr<ImagensDocumento> m_imagens;  // the pictures of the document shown
    QPointF m_agarrado;  // Xvta, Yvta
};
