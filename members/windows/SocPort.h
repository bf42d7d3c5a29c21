#pragma once
// The location maps: a map (the built-in map of mainland Portugal or a user's
// picture) with its localities and, under each, a red badge with the number of
// active members of that postal code; zoomed, dragged, printed. At access level
// 9 user maps are added and altered, and the locality editor places, moves,
// corrects and removes localities, writing the map's localities file when it is
// left. The rules and the drawing are in MapasSocios.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"
#include "members/model/MapasSocios.h"

#include <QImage>
#include <QPoint>
#include <QPointer>

class MSFlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class WindowRegistry;

class SocPort : public WindowBase {
    Q_OBJECT
public:
    explicit SocPort(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // Puts the shown map back in view.
    void Centrar();
    // The drawing at natural size, names and badges included.
    QImage desenho() const { return m_desenho; }
    bool alterou() const { return m_alterou; }

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    void carregar();
    void escolherMapa();
    void desenhar();
    void zoom();
    void imprimir();
    void adicionarMapa();
    void alterarMapa();
    void escolherImagem();
    void gravarMapa();
    void fechar();
    // The locality editor.
    void entrarEditor();
    void sairEditor();
    void adicionarLocalidade();
    void criarEtiqueta(int linha);
    void apagarEtiquetas();
    void editarCelula();
    void acabarEdicao();
    void teclaGrelha(qint16& codigo);
    bool ratoSuperficie(QEvent* evento);
    bool ratoEtiqueta(QLabel* etiqueta, QEvent* evento);
    bool ratoMapa(QEvent* evento);

    // A map's localities as read from its file, with the file as it was then.
    struct Localidades {
        FileSnapshot lidas;
        std::vector<MapasSocios::Linha> linhas;
        QStringList danificadas;
    };
    // Raises when the file cannot be read: nothing of the window changes then.
    static Localidades lerLocalidades(const QString& ficheiro);
    void mostrarLocalidades(const QString& ficheiro, Localidades l);

    QString legenda(const QString& nome) const;
    void setLegenda(const QString& nome, const QString& texto);
    void mostrarSombra(QWidget& painel);
    struct Linhas;

    QLabel* m_sb1;
    QComboBox* m_combo1;
    QComboBox* m_combo2;
    QWidget* m_frame1;
    QLabel* m_p1s;
    QLabel* m_pt1;
    QWidget* m_shape1;
    QWidget* m_line1;
    QWidget* m_line2;
    QLabel* m_image1;
    MSFlexGrid* m_grid1;
    QLineEdit* m_text1;
    QList<QPointer<QLabel>> m_nomLc;

    QImage m_mapa;     // the picture of the map chosen
    QImage m_desenho;  // the picture with names and badges
    QString m_ficheiroLocalidades;
    QString m_caminhoImagem;
    bool m_alterou = false;
    // The localities file as the list was last read from it, for the editor's
    // save to keep what another workstation wrote there meanwhile.
    std::vector<MapasSocios::Linha> m_carregadas;
    QStringList m_danificadas;  // the file's lines that are no locality, told when the editor opens
    FileSnapshot m_lidas;
    bool m_zoomsCheios = false;
    int m_entradaMostrada = 0;  // the entry of Combo1 whose map is shown
    QPoint m_ultimo;   // the last mouse position seen without a button
    QPoint m_premido;  // where a locality label was pressed
    int m_celulaLinha = -1, m_celulaColuna = -1;
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
};
