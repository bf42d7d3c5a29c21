#pragma once
// The layout designer CartoesDef without its widgets: the document being drawn
// (its size and the grid of documents on the paper, its frame, colours and
// background picture), the text items XCampo with their outlines SBorda and
// background pictures ImgCp, the picture items Foto, the fields grid whose row
// order is the save order, the counters and flags; and the gestures on the page
// (selecting, Shift multi-selection, the rubber band, moving and resizing), the
// adding of items, the document panel and its zoom.
//
// The window shows this state and forwards every event here, so each gesture
// can be driven and checked without a screen. Items live in centimetres; the
// page's place on its canvas and pointer positions over an item are in twips
// (567 to the centimetre), relative to the item's top-left corner. Indexes of
// items are never reused nor renumbered until the document is emptied or
// another is loaded: a deleted item is only hidden.
//
// The unsaved-changes flag is set by every change of the document (clicks on
// items, adds, panels, zoom, import, the header copy, "Novo Projecto") and
// cleared only by a save that reached the disk, so leaving asks before work is
// lost.
#include "core/files/Snapshot.h"
#include "core/headers/CabDesignerModelo.h"
#include "core/server/ServerLock.h"
#include "core/sheets/ItemModelo.h"
#include "platform/Failure.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// Element i of XCampo with its outline SBorda(i) (ItemTexto's moldura) and its
// background picture ImgCp(i), which always lies on the label's bounds.
struct TextoCartao {
    ItemTexto x;
    QImage imgCp;
    bool imgCpVisivel = false;
};

// One row of the fields grid Grid1 (rows from 1 on screen; here from 0).
struct LinhaCampos {
    QString obj;           // column 0: the object number
    int n = 0;             // column 1: the element index
    QChar tipo;            // column 2: 'T' text, 'F' picture
    QString texto;         // column 3
    QString imagem;        // column 4
    bool gravar = true;    // column 5: "True"
    bool marcada = false;  // column 0 cell coloured 4784044: in the multi-selection
};

// What lies on the page, back to front.
struct ObjectoPagina {
    enum Tipo { Imagem, Rotulo, Moldura, Foto };
    Tipo tipo;
    int n;
    bool operator==(const ObjectoPagina&) const = default;
};

// A line on the page (cm) or on a ruler (mm): its place and whether it shows.
struct Guia {
    double pos = 0;
    bool visivel = false;
};

class CartoesDefModelo {
public:
    static constexpr double TwipsPorCm = 567;
    static constexpr double Pega = 135;  // twips: the side of a selection handle
    static constexpr quint32 CorMarcada = 4784044;
    static const QString TituloPorOmissao;   // "Definições do Cartão de Sócio com Foto"
    static const QString TextoFixo;          // the caption of a new fixed text
    static const QString TextoQrCode;        // the caption of a new QR code
    static const QStringList TamanhosLetra;  // Combo2
    static const QString Pergunta;           // "Voltar" with unsaved changes

    enum class Ponteiro { Inalterado, OesteEste, NorteSul, Mover };
    enum class Botao { Nenhum = 0, Esquerdo = 1, Direito = 2 };

    explicit CartoesDefModelo(const QString& pastaDados);

    // The placeholder pictures of the window: Image2 (member photo), Image3 (other picture).
    static QImage Image2();
    static QImage Image3();

    // --- The kind list Combo1: 62 entries, the extra-field titles of "subficha.par" at 24 to 38.
    const QStringList& Combo1Lista() const { return m_combo1Lista; }
    int Combo1() const { return m_combo1; }
    void escolherCombo1(int k);

    // --- The document (texts of the panel boxes, in the regional number format).
    QString Txt1() const { return m_txt1; }  // height, cm
    QString Txt2() const { return m_txt2; }  // width, cm
    void escreverTxt1(const QString& t);
    void escreverTxt2(const QString& t);
    // The measures panel FRame2: 6 top, 7 left, 8 vertical gap, 9 horizontal gap, 10 across, 12 down.
    QString medida(int txt) const;
    void escreverMedida(int txt, const QString& t);
    bool FRame2Visivel() const { return m_frame2; }
    void mostrarFRame2(bool v) { m_frame2 = v; }
    bool ChBx7() const { return m_chbx7; }
    void clicarChBx7(bool premida);
    quint32 Txt4() const { return m_txt4; }
    quint32 LabelEscuro1() const { return m_labelEscuro1; }
    quint32 corPagina() const { return m_corPagina; }
    // The colour dialogs' answers; a cancelled dialog gives nothing.
    void escolherTxt4(std::optional<quint32> cor);
    void escolherLabelEscuro1(std::optional<quint32> cor);
    QString Txt5() const { return m_txt5; }
    QString Txt5Tag() const { return m_txt5Tag; }
    void escreverTxt5(const QString& t) { m_txt5 = t; }
    // The picture dialog's answer (a full path); empty: cancelled, nothing changes.
    void escolherImagem(const QString& caminho);
    void enterTxt5();
    void deleteTxt5();
    QString PastaImagens() const { return m_pastaImagens; }
    // The page's painting: the background picture stretched over it, or none.
    const QImage& imagemPagina() const { return m_imagemPagina; }

    // --- Zoom by the factor in DivT. Nothing is scaled for a factor of 0,
    // below 0 or no number, nor when the scaled design would be one the next
    // load calls damaged (a document or item beyond the largest sheet, a font
    // size beyond 2160 points): a save after a zoom is always read back as saved.
    enum class Zoom { Feito, FactorInvalido, ForaDosLimites };
    QString DivT() const { return m_divT; }
    void escreverDivT(const QString& t) { m_divT = t; }
    [[nodiscard]] Zoom zoom(bool aumentar);

    // --- The page on its canvas (twips) and the scroll bars.
    double larguraPagina() const { return m_largura; }
    double alturaPagina() const { return m_altura; }
    QPointF posicaoPagina() const { return m_posicao; }
    int maximoHS1() const { return m_maxHS1; }
    int maximoVS1() const { return m_maxVS1; }
    int valorHS1() const { return m_hs1; }
    int valorVS1() const { return m_vs1; }
    void mudarHS1(int v);
    void mudarVS1(int v);
    // DesenharReguas places the page at its home and the rulers beside it.
    void DesenharReguas();

    // --- The items.
    const QList<TextoCartao>& textos() const { return m_textos; }
    const QList<ItemFoto>& fotos() const { return m_fotos; }
    const QList<ObjectoPagina>& ordem() const { return m_ordem; }
    const QList<LinhaCampos>& grelha() const { return m_grelha; }
    int NumCampos() const { return m_numCampos; }
    int NumFotos() const { return m_numFotos; }
    LugarCm lugar(RefItem r) const;

    // --- The item panel values the add takes and the selection writes.
    struct Painel {
        // The start values of the item panel: a white background, dark blue
        // border and text, an item half a centimetre in, 2 by 0.5 cm.
        quint32 Fundo = 0xFFFFFF, Letra = 0x800000, Borda = 0x800000;
        QString Txt11 = QStringLiteral("Arial");
        QString Combo2 = QStringLiteral("10");
        bool ChBx1 = false, ChBx2 = false, ChBx3 = false;  // bold, italic, underline
        bool ChBx4 = false, ChBx5 = false, ChBx6 = false;  // left, centred, right
        bool ChBx9 = false;                                // transparent background
        bool ChBx10 = false;                               // framed
        QString Esq = QStringLiteral("0,50"), Topo = QStringLiteral("0,50"), Comp = QStringLiteral("2,00"),
                Alt = QStringLiteral("0,50");
        QString NCampo = QStringLiteral("0");
        QString Caption2;
        int Caption2Tag = -2;
    };
    const Painel& painel() const { return m_painel; }
    Painel& painel() { return m_painel; }

    // --- Adding an item of the kind chosen in Combo1.
    void setProcessarEventos(std::function<void()> f) { m_processarEventos = std::move(f); }
    void Adicionar();

    // --- The selection (Part of the page gestures).
    int CampoActual() const { return m_campoActual; }
    int FotoActual() const { return m_fotoActual; }
    bool SeleccaoVisivel() const { return m_seleccaoVisivel; }
    bool RedimensionarActivo() const { return m_redimensionar; }
    QString ObjectoSeleccionado() const { return m_objSeleccionado; }
    LugarCm Shape5() const { return m_shape5; }
    LugarCm Shape16() const { return m_shape16; }
    bool Shape16Visivel() const { return m_shape16Visivel; }
    const QList<int>& List1() const { return m_list1; }
    const QList<int>& List2() const { return m_list2; }
    bool modoShift() const { return m_modoShift; }
    // The key handling's part in Shift mode: on with Shift alone (mask 1), off with any other key.
    void tecla(int mascara) { m_modoShift = mascara == 1; }
    Guia Line(int n) const;  // 21 to 24 on the page (cm), 12 and 13 on the rulers (mm), 25 and 29 on the canvas (twips)
    int grelhaTopo() const { return m_grelhaTopo; }

    void Seleccionar(RefItem r);
    void SeleccionarGrupo();
    // Item events: `twips` is the pointer relative to the item's top-left corner.
    void premir(RefItem r, Botao b, QPointF twips);
    Ponteiro mover(RefItem r, int botoes, QPointF twips);
    void clicar(RefItem r);
    void duploCliqueShift(RefItem r);
    // Page events: `cm` is the pointer on the page.
    void premirPagina(Botao b, QPointF cm);
    void moverPagina(int botoes, QPointF cm);
    void soltarPagina(Botao b, QPointF cm);
    void clicarPagina();
    // A click of the canvas LB2 around the page.
    void clicarLB2();

    // --- The file side.
    QString OpFile() const { return m_opFile; }
    bool PrimeiraCarga() const { return m_primeiraCarga; }
    // A change made, or text typed in the in-place editor that its item has not taken yet.
    bool alterado() const;
    // The caller names the design: an existing file loads it, a missing one
    // starts the new document. Another name while a design is open opens
    // that design afresh in place of this one (the caller asks about unsaved
    // changes first). Returns how many items lie outside the document (kept,
    // reachable by scrolling). A file that is there but cannot be read
    // raises and changes nothing: the document keeps the file it had (none
    // at the first naming, so that nothing is saved over a design not shown).
    int mudarOpFile(const QString& nome);
    // Loads the file named in OpFile (the click of Label26); the items outside the document it kept.
    // A file that cannot be read raises and leaves the document as it was.
    int Carregar();
    // Whether the last design loaded held places, sizes or font sizes that had to be corrected (SanearModelo).
    bool medidasDanificadas() const { return m_medidasDanificadas; }
    // Alterado: the file was loaded here and another workstation saved it
    // since; nothing was written.
    enum class Gravacao { Gravado, Ocupado, Falhou, Alterado };
    struct ResultadoGravacao {
        Gravacao estado = Gravacao::Gravado;
        Failure falha;
    };
    // Writes the design whole under the shared-workstation lock (`reservar` takes it; plain by default).
    ResultadoGravacao Gravar(const ServerLock::Take& reservar = {});
    // The bytes a save writes.
    QByteArray bytesGravacao() const;
    // Whether a load of those bytes would find places, sizes or font sizes to correct.
    bool gravacaoDanificada() const;
    // The import's answer: `escolhido` another design file; empty: cancelled, nothing changes.
    int Importar(const QString& escolhido);
    // "Aplicar Cabeçalho": the items of "soccab.inf" added to the document. A
    // header that cannot be read raises and leaves the document as it was.
    void AplicarCabecalho();
    void NovoProjecto();
    // The design as the test print and readers see it: the document first, then every grid row.
    QList<ItemModelo> itensTeste() const;

    // ================================================================ the commands
    // Keyboard, "Posicionamento", the in-place editor, the item panel, the text
    // panel and the fields grid. Every command that changes the document sets the
    // unsaved-changes flag.

    // What the commands ask the user (set by the window; tests answer them).
    struct Perguntas {
        // An input box: the answer, empty when cancelled.
        std::function<QString(const QString& pergunta, const QString& titulo, const QString& omissao)> entrada;
        // A message with an OK button and no icon.
        std::function<void(const QString& texto)> aviso;
        // The colour dialog opened on `inicial`; nothing when cancelled.
        std::function<std::optional<quint32>(quint32 inicial)> cor;
    };
    void setPerguntas(Perguntas p) { m_perguntas = std::move(p); }
    static const QString PerguntaDescer;  // F3
    static const QString AvisoCopia;      // Ctrl+V

    // --- Keys, as the window sees them before its controls: the key code and the
    // Shift mask (1 Shift, 2 Ctrl, 4 Alt). `doControlo`: the focused control edits
    // text with the key, so a Del there is the control's own.
    static constexpr int TeclaDel = 46, TeclaF3 = 114, TeclaV = 86;
    void teclaAbaixo(int codigo, int mascara, bool doControlo = false);
    // F3's answer: every item moves down that many centimetres (up when negative).
    void Descer(const QString& resposta);
    // Ctrl+V: the listed text items (and pictures) copied behind everything.
    void CopiarSeleccao();
    // Del on a multi-selection: the listed items removed, both lists emptied.
    void EliminarGrupo();

    // --- The positioning menu Px, popped up by a right press on `item`.
    static const QStringList EntradasPx;  // Pxs(0) to Pxs(2)
    void Posicionamento(int entrada, RefItem item);
    void EnviarFrente(RefItem item);
    void EnviarTras(RefItem item);
    // The items back to front as the page shows them (live items only).
    QList<RefItem> ordemEcra() const;
    bool vivo(RefItem r) const;

    // --- The in-place editor Txt3.
    struct Editor {
        bool visivel = false;
        int aberturas = 0;  // a new opening places it again
        int n = 0;          // the text item it writes to
        LugarCm lugar;
        ItemTexto aspecto;
        QString texto;
    };
    const Editor& editor() const { return m_editor; }
    void escreverEditor(const QString& t) { m_editor.texto = t; }
    // A double click on an item: true when the picture dialog of an "Outra Imagem" is due.
    bool duploClique(RefItem r);
    void editorPerdeuFoco();
    // Its own double click or a click on the page: hidden, which commits.
    void fecharEditor();
    // The picture dialog's answer for picture n (a full path); empty: cancelled.
    void escolherFicheiroFoto(int n, const QString& caminho);

    // --- The item panel.
    enum Caixa { Topo, Esq, Comp, Alt };
    QString caixa(Caixa c) const;
    // A box's text changes (typed, or written when an item becomes current).
    void escreverCaixa(Caixa c, const QString& t);
    void enterCaixa(Caixa c);
    enum class Amostra { Fundo, Borda, Letra };
    void escolherAmostra(Amostra a, std::optional<quint32> cor);
    quint32 ultimaCor() const { return m_ultimaCor; }
    void clicarChBx9(bool premida);
    void clicarChBx10(bool premida);
    void SubstituirTexto();
    void SubstituirCor(bool fundo);
    void InserirTextoLivre();
    void InserirRectangulo();
    void InserirImagem();
    void EliminarCampo();  // Botao3
    static const QString TextoLivre;

    // --- The text format panel.
    struct Fonte {
        QString nome;
        double tamanho = 10;
        bool negrito = false, italico = false, sublinhado = false;
    };
    void escreverTxt11(const QString& t) { m_painel.Txt11 = t; }
    void enterTxt11();
    void escreverCombo2(const QString& t) { m_painel.Combo2 = t; }
    void escolherCombo2(const QString& t);
    // The font dialog's answer; nothing when cancelled.
    void escolherFonte(std::optional<Fonte> f);
    void AlterarFonteTexto();
    // ChBx1 bold, 2 italic, 3 underline, 4 left, 5 centre, 6 right: the box now pressed or not.
    void clicarChBx(int i, bool premida);
    // "Texto a Apresentar": a key pressed (the box as it stood before it), its text, the focus leaving.
    void teclaCaption2(const QString& antes);
    void escreverCaption2(const QString& t) { m_painel.Caption2 = t; }
    void caption2PerdeuFoco(const QString& t);

    // --- The fields grid Grid1 (rows from 0 here).
    QString Grid1Tag() const { return m_grid1Tag; }
    void focoGrelha(bool ganhou);
    void clicarGrelha(int linha);
    void entrarCelula(int linha);
    void teclaGrelha(int linha, int codigo, int mascara);

    static QString textoNumero(double v) { return CabDesignerModelo::textoNumero(v); }
    static std::optional<double> numero(const QString& t) { return CabDesignerModelo::numero(t); }

private:
    // The document record: the page, the card grid and the page's frame and colour.
    ItemModelo documento() const;
    TextoCartao* texto(int n);
    ItemFoto* foto(int n);
    void criarTexto(int n);
    void criarFoto(int n);
    // The next picture or text slot of a design being read, made by `criar` and
    // counted in `contagem` (m_numFotos or m_numCampos): its number.
    int novoItem(int& contagem, void (CartoesDefModelo::*criar)(int));
    // Text item n's frame as a record gives it: its outline, in the record's colour when that is one.
    void lerMoldura(int n, bool visivel, std::optional<quint32> cor);
    void trazerFrente(ObjectoPagina o);
    void limpar();
    void dimensionarPagina();
    void pintarPagina();
    void carregarRegisto(const ItemModelo& r, int& fora);
    QString nomeImagem(const QString& caminho) const;
    void marcarLinha(int n, QChar tipo, bool rolar);
    void calcularGrupo();
    void seguirTexto(int n);
    void moverTexto(TextoCartao& t, double dx, double dy);
    void guiasItem(RefItem r, int botoes, QPointF twips);
    QPointF lugarNovo(double extraTopo) const;
    bool ehTexto(int n) const;
    // Commands.
    QList<int> alvosTexto() const;
    TextoCartao* textoActual();
    void definirLegenda(int n, const QString& texto);
    // After text item n's caption changed: its row of the fields grid and, when
    // linked to it, "Texto a Apresentar" show the new caption.
    void legendaMudou(int n);
    void aplicarCaixa(Caixa c);
    void tornarFotoActual(int n);
    void eliminar(RefItem r);
    void numerar(RefItem r, bool frente);
    void enviarTras(ObjectoPagina o);
    void aplicarBorda(int n, bool premida);

    QString m_pastaDados;
    std::function<void()> m_processarEventos;
    QStringList m_combo1Lista;
    int m_combo1 = 0;

    QString m_txt1, m_txt2;
    std::array<QString, 13> m_medidas;
    bool m_frame2 = false;
    bool m_chbx7 = false;
    quint32 m_txt4 = 0x800000, m_labelEscuro1 = 0x800000, m_corPagina = 0x80000005;
    QString m_txt5, m_txt5Tag, m_pastaImagens;
    QImage m_imagemPagina;
    QString m_divT;

    double m_largura = 0, m_altura = 0;
    QPointF m_posicao{317, 300};
    int m_maxHS1 = 0, m_maxVS1 = 0, m_hs1 = 1, m_vs1 = 1;

    QList<TextoCartao> m_textos{TextoCartao{}};
    QList<ItemFoto> m_fotos{ItemFoto{}};
    QList<ObjectoPagina> m_ordem;
    QList<LinhaCampos> m_grelha;
    int m_numCampos = 0, m_numFotos = 0;
    Painel m_painel;

    int m_campoActual = 0, m_fotoActual = 0;
    bool m_seleccaoVisivel = false, m_redimensionar = false;
    double m_xInicial = 0, m_yInicial = 0, m_bandaEsq = 0, m_bandaTopo = 0;
    QString m_objSeleccionado;
    LugarCm m_shape5, m_shape16{100, 100, 0, 0};
    bool m_shape16Visivel = false;
    QList<int> m_list1, m_list2;
    bool m_modoShift = false;
    Guia m_line21, m_line22, m_line23, m_line24, m_line25, m_line29, m_line12, m_line13;
    int m_grelhaTopo = 0;

    Perguntas m_perguntas;
    Editor m_editor;
    quint32 m_ultimaCor = 0;
    QString m_grid1Tag = QStringLiteral("0");

    // The document made from the records of a design read whole (RegrasDesenho::lerDesenho).
    int aplicar(const QList<ItemModelo>& registos);

    QString m_opFile;
    // The file m_opFile as it was loaded or last saved, for a save over it
    // to see another workstation's save since.
    FileSnapshot m_lido;
    bool m_primeiraCarga = true;
    bool m_medidasDanificadas = false;
    bool m_alterado = false;
};
