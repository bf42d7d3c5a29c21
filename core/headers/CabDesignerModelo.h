#pragma once
// The page-header designer without its widgets. It holds the design on the
// canvas (the document box, the text items XCampo with their frame rectangles
// SBorda, the picture items Foto), the item list that is both the save order
// and the stacking order, the selection with the press point and resize mode,
// the values of the three panels and what each does to the items, and the file
// side (loading, saving, "Abrir", "Novo", "Ver Teste", the field list).
//
// The window CabDesigner shows this state and forwards every event here. The
// position boxes act when their text changes, as text boxes do: writing a box
// with the text it already shows does nothing, and writing another text applies
// it to the item (so selecting an item rounds it to 0.01 cm).
//
// Items live in centimetres; the canvas' place and pointer positions are in
// twips (567 to the centimetre), pointer positions relative to the item's
// top-left corner. Items are numbered per kind from 0 and never renumbered while
// the design is in the window: a deleted item is only hidden.
#include "core/files/Snapshot.h"
#include "core/headers/ItemCabecalho.h"
#include "platform/Failure.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TextMeasurer;

struct LugarCm {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const LugarCm&) const = default;
};

// Element n of XCampo together with element n of SBorda.
struct ItemTexto {
    QString Caption = QStringLiteral("Campo");
    LugarCm lugar{0, 0, LarguraTextoNovo, AlturaTextoNovo};
    qint16 Alignment = 0;  // 0 left, 1 right, 2 centre
    quint32 BackColor = 0xFFFFFF;
    bool transparente = false;
    qint16 BorderStyle = 0;  // 1: a single-line border
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool FontBold = false, FontItalic = false, FontUnderline = false;
    quint32 ForeColor = 0x80000012;
    QString Tag;
    QString ToolTipText;
    bool Visible = false;
    // The frame rectangle.
    LugarCm moldura{0, 0, LarguraTextoNovo, AlturaTextoNovo};
    bool molduraVisivel = false;
    quint32 molduraCor = 0;
};

// Element n of Foto: a picture stretched over its box.
struct ItemFoto {
    LugarCm lugar{0, 0, LarguraImagemNova, AlturaImagemNova};
    QString Tag;
    QString caminho;  // the picture's path, kept as the image's tooltip
    bool Visible = false;
    QImage imagem;
};

// A row of the item list Grid1.
struct LinhaLista {
    int rank = 0;
    int n = 0;
    QChar tipo;  // 'T' text, 'F' picture
    bool operator==(const LinhaLista&) const = default;
};

// An item by kind and number.
struct RefItem {
    QChar tipo;  // 'T' or 'F'
    int n = 0;
    bool operator==(const RefItem&) const = default;
};

// What lies on the canvas, back to front: labels, frame rectangles, pictures and
// the five selection shapes (Pega 1 to 4 the corner handles, 5 the outline).
struct ObjectoCanvas {
    enum Tipo { Rotulo, Moldura, Foto, Pega };
    Tipo tipo;
    int n;
    bool operator==(const ObjectoCanvas&) const = default;
};

class CabDesignerModelo {
public:
    static constexpr double TwipsPorCm = 567;
    static constexpr double Faixa = 0.2;    // cm: the resizing band along the right and bottom edges
    static constexpr double Pega = 135;     // twips: the side of a selection handle
    static constexpr int TeclaDelete = 46, TeclaF12 = 123;
    static const QString TituloPorOmissao;  // "Definições do Cabeçalho nas Listagens"
    static const QString DicaTextoFixo;     // the tooltip "Texto Fixo" gives a text item
    static const QStringList TiposCampo;    // Combo1: "Texto Fixo", "Imagem"
    static const QStringList TamanhosLetra; // Combo2: 6 to 1000
    static const QStringList ColunasCampos; // the field list's 25 headings

    enum Caixa { Topo, Esq, Comp, Alt };
    enum class Ponteiro { Inalterado, OesteEste, NorteSul, Mover };

    // The window's start: both lists, "10", the document 5.4 × 8.6 cm and the
    // scroll maxima. `pastaDados` is the data folder (pictures there are kept by
    // their bare names; "Abrir" starts there).
    explicit CabDesignerModelo(const QString& pastaDados);

    // Measures captions for AlterarFonteTexto, in centimetres (the window's own surface).
    void setMedidor(TextMeasurer* medidor) { m_medidor = medidor; }
    // Lets the window's pending events run once (adding a text item does, before it selects it).
    void setProcessarEventos(std::function<void()> f) { m_processarEventos = std::move(f); }
    // The designer's placeholder of new picture items.
    static QImage ImagemNova();

    // --- The design.
    const QList<ItemTexto>& textos() const { return m_textos; }
    const QList<ItemFoto>& fotos() const { return m_fotos; }
    const QList<LinhaLista>& lista() const { return m_lista; }
    const QList<ObjectoCanvas>& ordem() const { return m_ordem; }
    int contadorTextos() const { return m_contadorTextos; }
    int contadorFotos() const { return m_contadorFotos; }
    bool existe(RefItem r) const;
    LugarCm lugar(RefItem r) const;
    // The picture drawn stretched over the canvas (the background of the document).
    const QImage& imagemFundo() const { return m_imagemFundo; }

    // --- The selection.
    bool seleccionado() const { return m_seleccionado; }
    bool pegasVisiveis() const { return m_pegas; }
    LugarCm seleccao() const { return m_seleccao; }  // Shape5; the handles lie at its corners
    int NCampo() const { return m_nCampo; }
    int marcadorFoto() const { return m_marcadorFoto; }
    QPointF pontoPremido() const { return m_premido; }
    bool modoRedimensionar() const { return m_redimensionar; }
    QString caminhoLembrado() const { return m_caminhoLembrado; }

    // --- The canvas (twips inside its frame LB2) and its scroll bars.
    QSizeF canvas() const { return m_canvas; }
    QPointF posicaoCanvas() const { return m_posicaoCanvas; }
    int maximoHS1() const { return m_maxHS1; }
    int maximoVS1() const { return m_maxVS1; }
    int valorHS1() const { return m_valorHS1; }
    int valorVS1() const { return m_valorVS1; }
    void mudarHS1(int valor);
    void mudarVS1(int valor);

    // --- The item panel fr1.
    int Combo1() const { return m_combo1; }
    QString caixa(Caixa c) const { return m_caixas[c]; }
    // A box's text changes (typed, or written by a gesture): applied at once.
    void escreverCaixa(Caixa c, const QString& texto);
    quint32 Fundo() const { return m_fundo; }
    quint32 Borda() const { return m_borda; }
    quint32 Letra() const { return m_letra; }
    bool ChBx9() const { return m_chbx9; }
    bool ChBx10() const { return m_chbx10; }
    // The colour dialogs' answers (a cancelled dialog gives back the swatch's colour).
    void escolherLetra(quint32 cor);
    void escolherBorda(quint32 cor);
    void escolherFundo(quint32 cor);
    void clicarChBx9(bool marcada);
    void clicarChBx10(bool marcada);
    // The user chooses an entry of Combo1.
    void escolherCombo1(int indice);

    // --- The font panel FRA2 (shown while a text item is selected) and the document panel FRA1.
    bool FRA2Visivel() const { return m_fra2; }
    QString Txt11() const { return m_txt11; }
    void escreverTxt11(const QString& texto) { m_txt11 = texto; }
    void enterTxt11();
    QString Combo2() const { return m_combo2; }
    void escolherCombo2(const QString& tamanho);
    // ChBx1 bold, 2 italic, 3 underline, 4 left, 5 centre, 6 right.
    bool ChBx(int i) const { return m_chbx[i]; }
    void clicarChBx(int i, bool marcada);
    struct Fonte {
        QString nome;
        double tamanho = 10;
        bool negrito = false, italico = false, sublinhado = false;
    };
    // What the font dialog preset with the panel gives; a cancelled one gives the preset.
    Fonte fonteDoPainel() const;
    void escolherFonte(const Fonte& f);
    void AlterarFonteTexto();

    QString Txt1() const { return m_txt1; }
    QString Txt2() const { return m_txt2; }
    void escreverTxt1(const QString& texto);
    void escreverTxt2(const QString& texto);
    bool ChBx7() const { return m_chbx7; }
    void clicarChBx7(bool marcada) { m_chbx7 = marcada; }
    quint32 Txt4() const { return m_txt4; }
    void escolherTxt4(quint32 cor) { m_txt4 = cor; }
    QString Txt5() const { return m_txt5; }
    void escreverTxt5(const QString& texto) { m_txt5 = texto; }
    // The background picture chosen in the file dialog (as it returns it, with its folder).
    void escolherImagemFundo(const QString& caminho);
    // The Delete key in Txt5: the picture leaves the canvas, the path stays.
    void apagarImagemFundo() { m_imagemFundo = QImage(); }

    // --- Gestures on the canvas. Buttons as the controls give them: 1 left, 2 right, 4 middle.
    void Seleccionar(RefItem r);
    void premir(RefItem r, int botao, QPointF twips);
    void clicar(RefItem r);
    Ponteiro mover(RefItem r, int botoes, QPointF twips);
    void clicarCanvas();
    void clicarMoldura();
    // A double click: a fixed text opens the editor; true when a picture's file dialog is due.
    bool duploClique(RefItem r);
    // The picture file chosen for picture item n (the dialog's answer; empty: cancelled, nothing changes).
    void escolherImagem(int n, const QString& caminho);
    void Adicionar();
    void Eliminar();
    void EnviarFrente();
    void EnviarTras();
    // A key the window sees before its controls.
    void tecla(int codigo);

    // --- The in-place editor Txt3.
    struct Editor {
        bool visivel = false;
        int aberturas = 0; // how many times it was opened (a new opening moves it)
        int n = 0;         // the item it writes to
        ItemTexto aspecto; // place, font, colours and alignment taken from the item
        QString texto;
    };
    const Editor& editor() const { return m_editor; }
    void escreverEditor(const QString& texto) { m_editor.texto = texto; }
    void editorPerdeuFoco();
    void duploCliqueEditor();

    // --- The file side.
    QString OpFile() const { return m_opFile; }
    QString Ripa() const { return m_ripa; }
    QString LastFile() const { return m_lastFile; }
    // An opener names the design file: a fresh opening of that file (a
    // missing file is an empty design). The file is read whole first: one
    // that cannot be read raises and changes nothing. The caller asks about
    // unsaved changes first.
    void abrirFicheiro(const QString& nome);
    // Loads the design file named in OpFile; a missing file is an empty
    // design, and one that cannot be read raises and changes nothing.
    void Carregar();
    // The design on screen differs from what its file held when it was loaded
    // or last saved, counting text typed in the in-place editor that its item
    // has not taken yet.
    bool alterado() const;
    // The bytes a save writes.
    QByteArray bytesGravacao() const;
    // Whether the last design loaded held places, sizes or font sizes that had to be corrected (SanearMedidas).
    bool medidasDanificadas() const { return m_medidasDanificadas; }
    // How many items of the last design loaded lie off the document (kept, and saved with it).
    int foraDoDocumento() const { return m_fora; }
    // Writes the design into the window's own file, whole or not at all.
    [[nodiscard]] Failure Gravar();
    // The window's own file was loaded here and another workstation saved it
    // since: a save would overwrite that. Checked under the workstation lock.
    bool AlteradoNoutroPosto() const;
    // "Abrir" after its file dialog: `escolhido` is the chosen design, empty
    // when cancelled. One that cannot be read raises and changes nothing.
    void Abrir(const QString& escolhido);
    void Novo();
    // Composes the current design as page 1 into `spool` (VbError when it cannot).
    void VerTeste(const QString& spool) const;
    // F12: the field list of the file as last saved (a stored number that is none reads "inválido").
    bool listaCamposVisivel() const { return m_listaCamposVisivel; }
    const QList<QStringList>& listaCampos() const { return m_listaCampos; }

    // Text of a number as the boxes receive it ("5,4"), and read back from one.
    static QString textoNumero(double v);
    static std::optional<double> numero(const QString& texto);

private:
    static QImage desenharImagemNova();
    ItemTexto* texto(int n);
    ItemFoto* foto(int n);
    const ItemTexto* texto(int n) const;
    const ItemFoto* foto(int n) const;
    ItemTexto* textoDoPainel();
    void criarTexto(int n);
    void criarFoto(int n);
    void definirLegenda(ItemTexto& t, const QString& legenda);
    void aplicarCaixa(Caixa c, double valor);
    void ajustarMoldura(int n);
    void regraMoldura();
    void trazerFrente(ObjectoCanvas o);
    void enviarTras(ObjectoCanvas o);
    void mostrarPainelTexto(int n);
    void definirCombo1PorTag(const QString& tag);
    void definirCombo2(const QString& tamanho);
    QPointF lugarNovo() const;
    void limparDesenho();
    void actualizarCanvas();
    void carregarRegisto(const ItemCabecalho& r, int& sequencia);
    void removerLinha(int n, QChar tipo);
    void moverLinha(int n, QChar tipo, bool paraOFim);
    void alternarListaCampos();

    QString m_pastaDados;
    TextMeasurer* m_medidor = nullptr;
    std::function<void()> m_processarEventos;

    QList<ItemTexto> m_textos{ItemTexto{}};
    QList<ItemFoto> m_fotos{ItemFoto{}};
    QList<LinhaLista> m_lista;
    QList<ObjectoCanvas> m_ordem;
    int m_contadorTextos = 0, m_contadorFotos = 0;
    QImage m_imagemFundo;

    bool m_seleccionado = false, m_pegas = false;
    LugarCm m_seleccao;
    int m_nCampo = 0, m_marcadorFoto = 0;
    QPointF m_premido;
    bool m_redimensionar = false;
    QString m_caminhoLembrado;

    QSizeF m_canvas;
    QPointF m_posicaoCanvas{120, 120};
    int m_maxHS1 = 0, m_maxVS1 = 0, m_valorHS1 = 0, m_valorVS1 = 0;

    int m_combo1 = 0;
    QString m_caixas[4];
    quint32 m_fundo = 0xFFFFFF, m_borda = 0xFFFFFF, m_letra = 0x800000;
    bool m_chbx9 = false, m_chbx10 = false;
    bool m_fra2 = false;
    QString m_txt11 = QStringLiteral("Arial");
    QString m_combo2;
    bool m_chbx[7] = {};
    QString m_txt1, m_txt2;
    bool m_chbx7 = false;
    quint32 m_txt4 = 0x800000;
    QString m_txt5;

    Editor m_editor;

    // The canvas made from the records of a design read whole (RegrasDesenho::lerDesenho).
    void aplicar(const QList<ItemCabecalho>& registos);

    bool m_medidasDanificadas = false;
    int m_fora = 0;
    QString m_opFile, m_ripa = QStringLiteral("0"), m_lastFile = QStringLiteral("0");
    FileSnapshot m_lido;   // the file m_opFile as it was loaded or last saved
    QByteArray m_gravado;  // what a save wrote, or would have written, when it was loaded or last saved
    bool m_listaCamposVisivel = false;
    QList<QStringList> m_listaCampos;
};
