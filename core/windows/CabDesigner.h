#pragma once
// The page-header designer: the user draws the header of the association's
// listings, receipts and statements (a document box with fixed texts and
// pictures placed in centimetres), saves it as a design file and sees it as a
// printed page ("Ver Teste").
//
// An opener names the design file in the hidden label `OpFile` and the title in
// `Lb6` (see Abrir). The window is built from its control table; the design,
// the gestures and the panels' rules live in CabDesignerModelo, and this class
// forwards the controls' events there and shows the result.
#include "core/headers/CabDesignerModelo.h"
#include "core/windows/WindowBase.h"

#include <functional>
#include <memory>
#include <optional>

class CabDesignerCanvas;
class FontMetricsMeasurer;
class MSFlexGrid;
class QMenu;
class WindowRegistry;

class CabDesigner : public WindowBase {
    Q_OBJECT
public:
    explicit CabDesigner(QWidget* parent = nullptr);
    ~CabDesigner() override;

    static void Registar(WindowRegistry& registry);

    // Opens the designer on the design file `ficheiro` (a bare name in the data
    // folder) under `titulo`: a missing file is first made a copy of
    // "soccab.inf"; then the window is loaded, `OpFile` and `Lb6` written and
    // the window shown. The caller stays enabled and is told nothing.
    static CabDesigner* Abrir(const QString& ficheiro, const QString& titulo);

    // The common dialog Com1, replaceable by tests. A cancelled dialog answers
    // nothing (colour, font) or an empty path.
    struct Dialogos {
        std::function<std::optional<quint32>(QWidget* dono, quint32 inicial)> cor;
        std::function<std::optional<CabDesignerModelo::Fonte>(QWidget* dono, const CabDesignerModelo::Fonte& inicial)>
            fonte;
        std::function<QString(QWidget* dono, const QString& pasta, const QString& nome, const QStringList& filtros)>
            ficheiro;
    };
    static void setDialogos(Dialogos dialogos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ligar();
    void mostrar();
    void mostrarEditor();
    void mostrarListaCampos();
    // Whether the design was saved.
    bool gravar();
    // Whether the open design may give way to `outro`: unchanged, saved, or
    // its changes dropped at the user's word.
    bool deixarDesenho(const QString& outro);
    void abrirOutro();
    // What the design just loaded from `ficheiro` held: numbers corrected, items off the document kept.
    void avisarCarga(const QString& ficheiro);
    void verTeste();
    void voltar();
    void escolherCor(quint32 actual, void (CabDesignerModelo::*aplicar)(quint32));
    void escolherFonte();
    void escolherImagemFundo();
    void escolherImagem(int n);
    void menuPosicionamento(RefItem item);
    bool tecla(int codigo);

    CabDesignerModelo m_modelo;
    std::unique_ptr<FontMetricsMeasurer> m_medidor;
    CabDesignerCanvas* m_canvas = nullptr;
    MSFlexGrid* m_gridF = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    QMenu* m_px = nullptr;
    HiddenLabel* m_opFile;
    HiddenLabel* m_ripa;
    HiddenLabel* m_lastFile;
    int m_editorAberto = 0;  // the editor opening shown
};
