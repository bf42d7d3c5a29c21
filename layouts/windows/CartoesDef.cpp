/*
 * Builds and runs the designer window for card models. A table of controls is laid out in twips,
 * their events are passed to one model object, and mostrar() then writes the model's state back
 * into the boxes, swatches, grid and page, so the model and not the controls holds the design.
 * Construction depends on its order: the controls first, then the page and the editor that lies on
 * it, then the wiring and the event filters, and last the first mostrar(). Opening another design
 * or leaving the window asks about unsaved work before the model is changed.
 */
#include "layouts/windows/CartoesDef.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/headers/TextosDesenho.h"
#include "core/help/Ajudas.h"
#include "core/server/Serv.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/JanelaDesenho.h"
#include "core/windows/PinturaDesenho.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/ComposicaoModelos.h"
#include "layouts/windows/PaginaCartoes.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

using namespace WindowParts;
using L = DesignLayout;
using Modelo = CartoesDefModelo;

const QString Nome = QStringLiteral("CartoesDef");
constexpr quint32 FacePainel = 0xFAE6D6, FaceBarra = 0xC2DFE7, FaceCanvas = 0xD8E7E6;
constexpr double Regua = 255;  // twips: the rulers' thickness
// Shared by the windows of this class. A function left empty falls back to the built-in dialog at
// the place of the call: pedirFicheiro(), pedirCor(), perguntar() and escolherFonte().
CartoesDef::Dialogos g_dialogos;

// A swatch is a label without text whose background is the value itself, so a new colour is shown
// by rewriting the background, as mostrar() does.
PropertyBag amostra(quint32 cor) { return {{"BackColor", cor}, {"Caption", QString()}, {"BorderSize", qint16(1)}}; }

PropertyBag medida(const QString& dica)
{
    PropertyBag b = Caixa(true, 2);
    b.add(QStringLiteral("BackColor"), 0x49F3BCu);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    b.add(QStringLiteral("Font"), f);
    b.add(QStringLiteral("ToolTipText"), dica);
    return b;
}

// Takes the bag by value, so the properties the caller passed stay as they were.
PropertyBag oculto(PropertyBag b)
{
    b.add(QStringLiteral("Visible"), false);
    return b;
}

// A child's rectangle counts from the corner of the parent named in its sixth field, and that
// parent stands earlier in the list. The second field is the key by which ligar(), mostrar() and
// the commands find a control, so a name changed here must be changed there too.
QList<ControlDesenho> tabela()
{
    const QString le = QStringLiteral("Dunmar.LabelEscuro"), txt = QStringLiteral("Quilla.Txt"),
                  chbx = QStringLiteral("Vindal.ChBx"), bt = QStringLiteral("Kestrin.BtImg"),
                  lbl = QStringLiteral("VB.Label");
    PropertyBag titulo = Painel(Escuro, Modelo::TituloPorOmissao, Branco);
    QList<ControlDesenho> t = {
        // The item panel.
        {le, "fr1", {0, 0, 1935, 9000}, Painel(FacePainel), -1, {}, L::Height},
        {lbl, "Label1", {120, 480, 1695, 240}, Legenda("Campo a adicionar", 8), -1, "fr1"},
        {"VB.ComboBox", "Combo1", {120, 720, 1695, 315}, {}, -1, "fr1"},
        {lbl, "Label2", {120, 1140, 1170, 255}, Legenda("Nº do Campo..:", 8), -1, "fr1"},
        {txt, "NCampo", {1290, 1140, 600, 255}, Caixa(), -1, "fr1"},
    };
    // The first column is the control's name, the second its label. The loop sets the rows 330
    // twips apart: Topo at 1500, Esq at 1830, Comp at 2160 and Alt at 2490.
    const char* posicoes[][2] = {{"Topo", "Topo...............:"},
                                 {"Esq", "Esquerda........:"},
                                 {"Comp", "Comprimento...:"},
                                 {"Alt", "Altura..............:"}};
    for (int i = 0; i < 4; ++i) {
        const double topo = 1500 + 330 * i;
        t.append({lbl,
                  QStringLiteral("LabelP%1").arg(i),
                  {120, topo, 1170, 255},
                  Legenda(QString::fromUtf8(posicoes[i][1]), 8),
                  -1,
                  "fr1"});
        t.append({txt, posicoes[i][0], {1290, topo, 600, 255}, Caixa(true), -1, "fr1"});
    }
    const char* cores[][2] = {
        {"Fundo", "Cor de Fundo..:"}, {"Borda", "Cor de Borda..:"}, {"Letra", "Cor da Letra...:"}};
    // The swatches go on below the boxes at 2880, 3210 and 3540. The last ends at 3795, clear of
    // ChBx9 at 3960.
    for (int i = 0; i < 3; ++i) {
        const double topo = 2880 + 330 * i;
        t.append({lbl,
                  QStringLiteral("LabelC%1").arg(i),
                  {120, topo, 1170, 255},
                  Legenda(QString::fromUtf8(cores[i][1]), 8),
                  -1,
                  "fr1"});
        // Starting colours for the first moment of the window; mostrar() paints the three swatches
        // from the model's panel at the end of the constructor.
        t.append({le, cores[i][0], {1290, topo, 600, 255}, amostra(i == 0 ? Branco : 0u), -1, "fr1"});
    }
    // Botao13 starts hidden, and whether it shows belongs to the design's presentation, which
    // apresentacao() notes and repor() puts back. FRame2 lies at 18000 twips, beyond the window's
    // width of 12000, until a layout step in the constructor centres it.
    t += QList<ControlDesenho>{
        {chbx, "ChBx9", {60, 3960, 1815, 285}, Marca("FundoTransparente", false), -1, "fr1"},
        {chbx, "ChBx10", {120, 4320, 1695, 285}, Marca("Com Borda", false), -1, "fr1"},
        {bt, "Botao10", {120, 4680, 1695, 435}, Botao("Substituir Texto no documento"), -1, "fr1"},
        {bt, "Botao11", {120, 5160, 1695, 435}, Botao("Substituir Cor de Fundo dos Campos"), -1, "fr1"},
        {bt, "Botao12", {120, 5640, 1695, 435}, Botao("Substituir Cor da Letra no Documento"), -1, "fr1"},
        {bt, "BtImg1", {120, 6180, 1695, 435}, Botao("Inserir Texto Livre"), -1, "fr1"},
        {bt, "BtImg2", {120, 6660, 1695, 435}, Botao("Rectangulo ou quadrado"), -1, "fr1"},
        {bt, "BtImg3", {120, 7140, 1695, 435}, Botao("Inserir Imagem"), -1, "fr1"},
        {bt, "Botao2", {120, 7740, 1695, 495}, Botao("Adicionar Campo"), -1, "fr1", L::Top},
        {bt, "Botao3", {120, 8340, 1695, 495}, Botao("Eliminar Campo"), -1, "fr1", L::Top},

        // The title bar.
        {le, "LB5", {1920, 0, 8535, 615}, Painel(Escuro), -1, {}, L::Width},
        {le, "Lb6", {60, 60, 7680, 495}, titulo, -1, "LB5", L::Width},
        {bt, "BtImg4", {7800, 120, 660, 375}, Botao("Ajuda"), -1, "LB5", L::Left},

        // The document panel.
        {le, "FRA1", {1920, 600, 8535, 855}, Painel(FaceBarra), -1, {}, L::Width},
        {lbl, "Label12", {30, 90, 1050, 255}, Legenda("Altura do Doc:", 8), -1, "FRA1"},
        {txt, "Txt1", {1080, 60, 615, 300}, Caixa(true), -1, "FRA1"},
        {lbl, "Label13", {0, 480, 1080, 255}, Legenda("Comprimento.:", 8), -1, "FRA1"},
        {txt, "Txt2", {1080, 450, 615, 300}, Caixa(true), -1, "FRA1"},
        {bt, "Command1", {1800, 60, 330, 300}, Botao("-"), -1, "FRA1"},
        {txt, "DivT", {2160, 60, 480, 300}, Caixa(false, 2), -1, "FRA1"},
        {bt, "Command2", {2670, 60, 330, 300}, Botao("+"), -1, "FRA1"},
        {lbl, "Label14", {1800, 480, 1200, 255}, Legenda("Zoom", 8), -1, "FRA1"},
        {lbl, "Label15", {3000, 90, 900, 255}, Legenda("Cor Borda..:", 8), -1, "FRA1"},
        {le, "Txt4", {3900, 90, 480, 255}, amostra(0x800000), -1, "FRA1"},
        {lbl, "Label16", {3000, 480, 900, 255}, Legenda("Cor Fundo.:", 8), -1, "FRA1"},
        {le, "LabelEscuro1", {3900, 480, 480, 255}, amostra(0x800000), -1, "FRA1"},
        {chbx, "ChBx7", {4470, 60, 960, 300}, Marca("C/Borda", false), -1, "FRA1"},
        {bt, "Botao13", {4470, 420, 1470, 375}, oculto(Botao("Aplicar Cabeçalho")), -1, "FRA1"},
        {lbl, "Label17", {6030, 90, 1500, 255}, Legenda("Imagem de Fundo..:", 8), -1, "FRA1"},
        {txt, "Txt5", {6030, 450, 1680, 300}, Caixa(), -1, "FRA1", L::Width},
        {bt, "Botao14", {7740, 420, 720, 375}, Botao("Alterar"), -1, "FRA1", L::Left},

        // The text format panel.
        {le, "FRA2", {1920, 1440, 8535, 855}, Painel(FacePainel), -1, {}, L::Width},
        {lbl, "Label10", {120, 90, 2655, 240}, Legenda("Tipo de Letra", 8), -1, "FRA2"},
        {txt, "Txt11", {120, 390, 2655, 315}, Caixa(), -1, "FRA2"},
        {lbl, "Label11", {2880, 90, 735, 240}, Legenda("Tam", 8), -1, "FRA2"},
        {"VB.ComboBox", "Combo2", {2880, 390, 735, 315}, {}, -1, "FRA2"},
        {chbx, "ChBx4", {3720, 90, 735, 285}, Marca("Esq.", false), -1, "FRA2"},
        {chbx, "ChBx5", {4560, 90, 810, 285}, Marca("Centro", false), -1, "FRA2"},
        {chbx, "ChBx6", {5400, 90, 810, 285}, Marca("Direita", false), -1, "FRA2"},
        {chbx, "ChBx1", {3720, 450, 735, 285}, Marca("Bold", false), -1, "FRA2"},
        {chbx, "ChBx2", {4560, 450, 735, 285}, Marca("Itálico", false), -1, "FRA2"},
        {chbx, "ChBx3", {5400, 450, 735, 285}, Marca("Subli.", false), -1, "FRA2"},
        {lbl, "Label18", {6240, 90, 2200, 240}, Legenda("Texto a Apresentar", 8), -1, "FRA2"},
        {txt, "Caption2", {6240, 390, 2200, 315}, Caixa(), -1, "FRA2", L::Width},

        // The page area, its scroll bars, the button bar and the fields panel.
        {le, "LB2", {1920, 2280, 8535, 6015}, Painel(FaceCanvas), -1, {}, L::Width | L::Height},
        {"VB.HScrollBar", "HS1", {1920, 8040, 8295, 255}, {}, -1, {}, L::Top | L::Width},
        {"VB.VScrollBar", "VS1", {10200, 2280, 255, 6015}, {}, -1, {}, L::Left | L::Height},
        {le, "LB1", {1920, 8280, 10060, 735}, Painel(FaceBarra), -1, {}, L::Top | L::Width},
        {bt, "Botao5", {120, 120, 1300, 495}, Botao("Ver Teste"), -1, "LB1"},
        {bt, "Botao6", {1500, 120, 1500, 495}, Botao("Definir Medidas"), -1, "LB1"},
        {bt, "Botao9", {3960, 120, 1400, 495}, Botao("Novo Projecto"), -1, "LB1", L::Left},
        {bt, "Botao7", {5420, 120, 1400, 495}, Botao(" Abrir  Ficheiro"), -1, "LB1", L::Left},
        {bt, "Botao8", {6880, 120, 1500, 495}, Botao("Gravar Ficheiro"), -1, "LB1", L::Left},
        {bt, "Botao1", {8440, 120, 1300, 495}, Botao("Voltar"), -1, "LB1", L::Left},
        {le, "FrBase", {10440, 0, 1575, 8295}, Painel(FaceBarra), -1, {}, L::Left | L::Height},

        // The card grid panel, outside the window until shown.
        {le, "FRame2", {18000, 1320, 6975, 6255}, oculto(Painel(FaceBarra)), -1, {}},
        {le,
         "InfMed",
         {120, 120, 6735, 420},
         Painel(Escuro, "Distância entre Cartões (Centímetros)", Branco),
         -1,
         "FRame2"},
    };
    // The columns are the box's name, the label beside it and the tooltip. The digits after "Txt"
    // are the number by which the model knows the measure, 6 to 10 and then 12: mostrar() reads
    // them out of the name and ligar() repeats them in its own list.
    const char* medidas[][3] = {
        {"Txt6", "Distância entre o topo do papel e o 1º cartão", "1 - Distância entre o topo do papel e o 1º cartão"},
        {"Txt7", "Distância entre a margem esquerda e o 1º cartão",
         "2 - Distância entre a margem esquerda ao 1º cartão"},
        {"Txt8", "Distância entre cartões na vertical", "3 - Distância entre cartões na vertical"},
        {"Txt9", "Distância entre cartões na horizontal", "4 - Distância entre cartões na horizontal"},
        {"Txt10", "Nº de Cartões na horizontal", "5 - Nº de Cartões na horizontal"},
        {"Txt12", "Nº de Cartões na Vertical", "6 - Nº de Cartões na Vertical"}};
    for (int i = 0; i < 6; ++i) {
        // Rows 720 twips apart: the first at 780, the sixth at 4380. The badges count from 1 to 6
        // and the labels from Label20 to Label25, names that Legendas lists again because a caller
        // may set those captions.
        const double topo = 780 + 720 * i;
        PropertyBag badge = Painel(0x0000C0, QString::number(i + 1), Branco);
        t.append({le, QStringLiteral("Badge%1").arg(i + 1), {180, topo, 360, 360}, badge, -1, "FRame2"});
        t.append({le,
                  QStringLiteral("Label%1").arg(20 + i),
                  {600, topo, 4560, 360},
                  Painel(FaceBarra, QString::fromUtf8(medidas[i][1]), 0, 0),
                  -1,
                  "FRame2"});
        t.append({txt, medidas[i][0], {5220, topo, 1500, 360}, medida(QString::fromUtf8(medidas[i][2])), -1, "FRame2"});
    }
    t.append({bt, "Botao4", {5400, 5640, 1380, 435}, Botao("Voltar"), -1, "FRame2"});
    return t;
}

// Finds a control of this window by its name in tabela(), as the type wanted. The destructor and
// the focus branch of eventFilter() test the result before use; the rest of the code relies on the
// name being there.
template <class T> T* controlo(const QWidget& w, const char* nome) { return Controlo<T>(w, QLatin1String(nome)); }

using JanelaDesenho::Escrever;
using JanelaDesenho::Marcada;
using JanelaDesenho::Marcar;

// The positioning menu's entries.
constexpr int EntradasMenu = 3;

// The function given through setDialogos() answers when there is one. The built-in dialog takes a
// list of filters, here with a single entry.
QString pedirFicheiro(QWidget* dono, const QString& pasta, const QString& nome, const QString& filtro)
{
    return g_dialogos.ficheiro ? g_dialogos.ficheiro(dono, pasta, nome, filtro)
                               : JanelaDesenho::PedirFicheiro(dono, pasta, nome, {filtro});
}

}  // namespace

CartoesDef::CartoesDef(QWidget* parent)
    : WindowBase(Nome, QStringLiteral("Desenho de Modelos"), QSizeF(12000, 9000), parent),
      m_modelo(QDir::currentPath()), m_opFile(addHiddenLabel(QStringLiteral("OpFile")))
{
    WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // The lines below look controls up by name, so the table has to be built before them.
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("fr1")));
    QWidget* lb2 = Controlo(*this, QStringLiteral("LB2"));
    m_regua1 = new ReguaCartoes(m_modelo, true, lb2);
    m_regua2 = new ReguaCartoes(m_modelo, false, lb2);
    // The page must exist before the editor is built, since the editor is its child and so moves
    // with it and is clipped to it.
    m_pagina = new PaginaCartoes(m_modelo, lb2);
    // The in-place editor lies on the page, hidden until a double click opens it.
    PropertyBag editor = oculto(Caixa());
    editor.add(QStringLiteral("ToolTipText"), QStringLiteral("Faça duplo clique para aceitar a alteração"));
    ConstruirControlos(*this, {{QStringLiteral("Quilla.Txt"), "Txt3", {0, 0, 975, 255}, editor, -1, "Picture2"}});
    m_px = new QMenu(QStringLiteral("Posicionamento"), this);
    m_px->setObjectName(QStringLiteral("Px"));
    // The index i is the number ligar() later passes to Posicionamento() for the same action, so
    // the order of EntradasPx decides what an entry does.
    for (int i = 0; i < EntradasMenu; ++i)
        m_px->addAction(Modelo::EntradasPx[i])->setObjectName(QStringLiteral("Pxs%1").arg(i));
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 480, 1455, 7740}, QStringLiteral("FrBase"), L::Height);
    m_grid1->setCols(6);
    // Row 0 is taken by the headings, so line r of the model's list stands in grid row r + 1, and
    // ligar() subtracts 1 from a row before it hands it to the model.
    m_grid1->setRows(1);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    const QStringList cabecalho = {"NºObj", "Campo", "Tipo", "Texto", "Imagem", "Visivel"};
    for (int c = 0; c < 6; ++c) {
        m_grid1->setTextMatrix(0, c, cabecalho[c]);
        m_grid1->setColWidth(c, 1000);
    }
    auto* combo1 = controlo<QComboBox>(*this, "Combo1");
    combo1->addItems(m_modelo.Combo1Lista());
    auto* combo2 = controlo<QComboBox>(*this, "Combo2");
    combo2->addItems(Modelo::TamanhosLetra);
    // Any other size may be typed in.
    combo2->setEditable(true);
    // With Qt's default policy, Return would add a typed size to the list.
    combo2->setInsertPolicy(QComboBox::NoInsert);
    QWidget* frame2 = Controlo(*this, QStringLiteral("FRame2"));
    // Half of the space left over on both axes puts the panel in the middle. The step belongs to
    // the layout pass, so it works with the size the window has at that moment.
    designLayout().addStep(
        [this, frame2](int, int) { frame2->move((width() - frame2->width()) / 2, (height() - frame2->height()) / 2); });
    designLayout().addStep([this](int, int) { DesenharReguas(); });
    // The model can let pending events run in the middle of a method, so another click or key may
    // arrive before the first one is done. The insert buttons in ligar() take a LoopGuard for that
    // reason.
    m_modelo.setProcessarEventos([] { QCoreApplication::processEvents(); });
    // The model puts its questions through these three functions, in this order: a text answer, a
    // notice, a colour. They capture this window, of which the model is a member.
    m_modelo.setPerguntas({[this](const QString& pergunta, const QString& titulo, const QString& omissao) {
                               return perguntar(pergunta, titulo, omissao);
                           },
                           [this](const QString& texto) { MsgBox::plain(this, texto); },
                           [this](quint32 inicial) { return pedirCor(inicial); }});
    // The combos and the grid are filled before they are connected, so the filling does not reach
    // the model as if the user had done it.
    ligar();
    // findChildren() goes down the whole tree, so the inner boxes of the text controls get the
    // filter as well, which eventFilter() needs to see their focus leave. A control made after
    // this point would have to be given the filter on its own.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    mostrar();
}

CartoesDef::~CartoesDef()
{
    // The boxes' focus may leave them while the window's children go: no event reaches a window half gone.
    for (const char* nome : {"Txt3", "Caption2"})
        if (auto* t = controlo<Txt>(*this, nome))
            t->box()->removeEventFilter(this);
    // The grid's focus is passed to the model by eventFilter(), so its filter goes too, before the
    // members are destroyed.
    if (m_grid1)
        m_grid1->removeEventFilter(this);
}

// titulo() counts on this entry: it asks the registry for a fresh window under the same name.
void CartoesDef::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new CartoesDef; });
}

// Windows already open follow the change at once, because the dialogs are looked up at the time of
// each call. An empty set brings the built-in ones back.
void CartoesDef::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

void CartoesDef::resizeEvent(QResizeEvent* event)
{
    // The fit is done once, at the first real size (the opening, maximised); later resizes move nothing.
    if (m_ajustada || width() * Twips::PerPixel <= 5) {
        // This calls QWidget's handler and skips WindowBase's, which does the fitting. A width of
        // 5 twips or less leaves m_ajustada false, so the next resize gets its chance to be the
        // first real one.
        QWidget::resizeEvent(event);
        return;
    }
    WindowBase::resizeEvent(event);
    m_ajustada = true;
}

// Runs as a layout step and on a click on the top ruler. The model goes first because mostrar()
// places and repaints both rulers from what it holds.
void CartoesDef::DesenharReguas()
{
    m_modelo.DesenharReguas();
    mostrar();
}

// ---------------------------------------------------------------- wiring

void CartoesDef::ligar()
{
    // The usual wiring of a button: do the action, then show the model. The action is copied into
    // the handler, as the parameter is gone when ligar() returns. An action that returns early is
    // followed by mostrar() just the same.
    const auto clique = [this](const char* nome, std::function<void()> accao) {
        AoClicar(controlo<QWidget>(*this, nome), this, [this, accao] {
            accao();
            mostrar();
        });
    };
    // A caller opens a design by writing its name into this label. repor() writes the old name
    // back, and abrirDesenho() recognises that by comparing it with the name the model holds.
    connect(m_opFile, &HiddenLabel::changed, this, [this] { abrirDesenho(m_opFile->caption()); });

    // The page.
    connect(m_pagina, &PaginaCartoes::MouseDown, this, [this](RefItem item, int botao, QPointF xy) {
        m_modelo.premir(item, Modelo::Botao(botao), xy);
        mostrar();
        if (botao == KeyCodes::RightButton) {
            // The menu acts on the item pressed.
            m_itemMenu = item;
            // The item's place is in centimetres; it is turned into page pixels and then into
            // screen coordinates, 4 pixels in from the item's corner. popup() returns at once, so
            // the item has to be kept in m_itemMenu for the entry chosen later.
            const QPointF canto =
                PinturaDesenho::rectangulo(m_modelo.lugar(item), PaginaCartoes::PixeisPorCm).topLeft();
            m_px->popup(m_pagina->mapToGlobal(canto.toPoint() + QPoint(4, 4)));
        }
    });
    connect(m_pagina, &PaginaCartoes::MouseMove, this,
            [this](RefItem item, int botoes, QPointF xy, Modelo::Ponteiro& ponteiro) {
                // The pointer shape goes back to the page through the reference. That works
                // because a signal between objects of one thread is a direct call, finished before
                // the emit returns.
                ponteiro = m_modelo.mover(item, botoes, xy);
                mostrar();
            });
    JanelaDesenho::LigarCliques(
        m_pagina, this, m_modelo, [this] { mostrar(); }, [this](int n) { escolherFicheiroFoto(n); });
    const QList<QAction*> accoes = m_px->actions();
    for (int i = 0; i < EntradasMenu; ++i)
        connect(accoes[i], &QAction::triggered, this, [this, i] {
            WaitCursor busy;
            m_modelo.Posicionamento(i, m_itemMenu);
            mostrar();
        });
    connect(m_pagina, &PaginaCartoes::PaginaDown, this, [this](int b, QPointF cm) {
        m_modelo.premirPagina(Modelo::Botao(b), cm);
        mostrar();
    });
    connect(m_pagina, &PaginaCartoes::PaginaMove, this, [this](int b, QPointF cm) {
        m_modelo.moverPagina(b, cm);
        mostrar();
    });
    connect(m_pagina, &PaginaCartoes::PaginaUp, this, [this](int b, QPointF cm) {
        m_modelo.soltarPagina(Modelo::Botao(b), cm);
        mostrar();
    });
    connect(m_pagina, &PaginaCartoes::PaginaClick, this, [this] {
        m_modelo.clicarPagina();
        // Taking the focus away from an open text box raises its FocusOut, and eventFilter() then
        // passes the text still pending to the model.
        controlo<QWidget>(*this, "Botao2")->setFocus();
        mostrar();
    });
    clique("LB2", [this] { m_modelo.clicarLB2(); });
    connect(m_regua1, &ReguaCartoes::Click, this, [this] { DesenharReguas(); });
    auto* hs1 = controlo<QScrollBar>(*this, "HS1");
    auto* vs1 = controlo<QScrollBar>(*this, "VS1");
    // mostrar() sets both bars with their signals blocked, so a value arriving here does not come
    // from the redraw.
    connect(hs1, &QScrollBar::valueChanged, this, [this](int v) {
        m_modelo.mudarHS1(v);
        mostrar();
    });
    connect(vs1, &QScrollBar::valueChanged, this, [this](int v) {
        m_modelo.mudarVS1(v);
        mostrar();
    });

    // Adding items.
    connect(controlo<QComboBox>(*this, "Combo1"), &QComboBox::activated, this, [this](int k) {
        // activated comes with a choice by the user, even of the entry already current, and not
        // with the setCurrentIndex() in mostrar().
        m_modelo.escolherCombo1(k);
        mostrar();
    });
    clique("Botao2", [this] { JanelaDesenho::Adicionar(*this, m_modelo); });

    // The item panel.
    const std::pair<const char*, Modelo::Caixa> geometria[] = {
        {"Topo", Modelo::Topo}, {"Esq", Modelo::Esq}, {"Comp", Modelo::Comp}, {"Alt", Modelo::Alt}};
    // Structured bindings cannot be captured by name before C++20, so the handlers take copies
    // with c = c. The copies also outlive the loop, as the handlers need. The loops further down
    // do the same.
    for (const auto& [nome, c] : geometria) {
        Txt* t = controlo<Txt>(*this, nome);
        connect(
            t, &Txt::Change, this,
            [this, t, c = c] {
                m_modelo.escreverCaixa(c, t->Texto());
                mostrar();
            },
            Qt::DirectConnection);
        // The key is passed by reference to the sender's own variable, so the handler has to run
        // inside the emit; a queued call would come too late for it.
        connect(
            t, &Txt::KeyPress, this,
            [this, c = c](qint16& tecla) {
                if (tecla == KeyCodes::Return) {
                    m_modelo.enterCaixa(c);
                    mostrar();
                }
            },
            Qt::DirectConnection);
    }
    const std::pair<const char*, Modelo::Amostra> amostras[] = {
        {"Fundo", Modelo::Amostra::Fundo}, {"Borda", Modelo::Amostra::Borda}, {"Letra", Modelo::Amostra::Letra}};
    for (const auto& [nome, a] : amostras)
        clique(nome, [this, a = a] {
            const Modelo::Painel& p = m_modelo.painel();
            // The dialog opens on the colour the swatch has now, read from the model's panel and
            // not from the control.
            const quint32 actual = a == Modelo::Amostra::Fundo   ? p.Fundo
                                   : a == Modelo::Amostra::Borda ? p.Borda
                                                                 : p.Letra;
            m_modelo.escolherAmostra(a, pedirCor(actual));
        });
    clique("ChBx9", [this] { m_modelo.clicarChBx9(Marcada(controlo<QWidget>(*this, "ChBx9"))); });
    clique("ChBx10", [this] { m_modelo.clicarChBx10(Marcada(controlo<QWidget>(*this, "ChBx10"))); });
    clique("Botao10", [this] { m_modelo.SubstituirTexto(); });
    clique("Botao11", [this] { m_modelo.SubstituirCor(true); });
    clique("Botao12", [this] { m_modelo.SubstituirCor(false); });
    const std::pair<const char*, void (Modelo::*)()> inserir[] = {{"BtImg1", &Modelo::InserirTextoLivre},
                                                                  {"BtImg2", &Modelo::InserirRectangulo},
                                                                  {"BtImg3", &Modelo::InserirImagem}};
    for (const auto& [nome, accao] : inserir)
        clique(nome, [this, accao = accao] {
            // Adding lets pending events run: the window must outlive them.
            const LoopGuard guarda(*this);
            // When the guard is not entered nothing is inserted and the model stays as it was.
            if (!guarda.entered())
                return;
            WaitCursor busy;
            (m_modelo.*accao)();
        });
    clique("Botao3", [this] {
        WaitCursor busy;
        m_modelo.EliminarCampo();
    });

    // The text format panel.
    Txt* txt11 = controlo<Txt>(*this, "Txt11");
    // Typing reaches the model without a redraw. Return is what runs enterTxt11() and then
    // mostrar(), so half a font name is not drawn from here.
    connect(
        txt11, &Txt::Change, this, [this, txt11] { m_modelo.escreverTxt11(txt11->Texto()); }, Qt::DirectConnection);
    connect(
        txt11, &Txt::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == KeyCodes::Return) {
                m_modelo.enterTxt11();
                mostrar();
            }
        },
        Qt::DirectConnection);
    connect(
        txt11, &Txt::dblClick, this,
        [this] {
            escolherFonte();
            mostrar();
        },
        Qt::DirectConnection);
    auto* combo2 = controlo<QComboBox>(*this, "Combo2");
    // A size has two ways in. Typing raises editTextChanged, which tells the model and draws
    // nothing; choosing a list entry raises textActivated, which is followed by mostrar(). A
    // choice that changes the text raises both, the text change first.
    connect(combo2, &QComboBox::editTextChanged, this, [this](const QString& t) { m_modelo.escreverCombo2(t); });
    connect(combo2, &QComboBox::textActivated, this, [this](const QString& t) {
        m_modelo.escolherCombo2(t);
        mostrar();
    });
    // ChBx1 to ChBx6 share one handler, told apart by the number in the name. mostrar() then
    // rewrites the marks from the model, so a click on one box can also change another, where the
    // model decides so.
    for (int i = 1; i <= 6; ++i) {
        QWidget* c = Controlo(*this, QStringLiteral("ChBx%1").arg(i));
        AoClicar(c, this, [this, c, i] {
            m_modelo.clicarChBx(i, Marcada(c));
            mostrar();
        });
    }
    Txt* caption2 = controlo<Txt>(*this, "Caption2");
    connect(
        caption2, &Txt::KeyPress, this,
        [this, caption2](qint16&) {
            // The label follows the typing one key behind: it takes the box as it stood before this key.
            m_modelo.teclaCaption2(caption2->Texto());
            // The page alone is repainted. mostrar() would rewrite Caption2 in the middle of the
            // key press, before the new letter is in the box.
            m_pagina->update();
        },
        Qt::DirectConnection);
    connect(
        caption2, &Txt::Change, this, [this, caption2] { m_modelo.escreverCaption2(caption2->Texto()); },
        Qt::DirectConnection);

    // The in-place editor.
    Txt* txt3 = controlo<Txt>(*this, "Txt3");
    connect(
        txt3, &Txt::Change, this, [this, txt3] { m_modelo.escreverEditor(txt3->Texto()); }, Qt::DirectConnection);
    connect(
        txt3, &Txt::dblClick, this,
        [this] {
            m_modelo.fecharEditor();
            // The model closes the editor first, so the focus loss caused here finds it already
            // closed when eventFilter() calls editorPerdeuFoco().
            controlo<QWidget>(*this, "Botao2")->setFocus();
            mostrar();
        },
        Qt::DirectConnection);

    // The fields grid.
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        // A click on the headings gives -1, which is passed on as it is: the model has to accept a
        // line number that names no field.
        m_modelo.clicarGrelha(m_grid1->MouseRow() - 1);
        mostrar();
    });
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] {
        // mostrar() moves the current cell while it colours the rows. It blocks the grid's signals
        // for that time; without the block this handler would call itself again and again.
        m_modelo.entrarCelula(m_grid1->Row() - 1);
        mostrar();
    });
    connect(m_grid1, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16 shift) {
        m_modelo.teclaGrelha(m_grid1->Row() - 1, tecla, shift);
        if (tecla == KeyCodes::Delete)
            mostrar();
    });

    // The document panel.
    const std::pair<const char*, int> caixas[] = {{"Txt1", 1}, {"Txt2", 2}, {"Txt6", 6},   {"Txt7", 7},
                                                  {"Txt8", 8}, {"Txt9", 9}, {"Txt10", 10}, {"Txt12", 12}};
    // The number beside the name picks the model's method: 1 and 2, the document's height and
    // length, have their own, and the others go to escreverMedida() with the number as the
    // measure's key.
    for (const auto& [nome, n] : caixas) {
        Txt* t = controlo<Txt>(*this, nome);
        connect(
            t, &Txt::Change, this,
            [this, t, n = n] {
                if (n == 1)
                    m_modelo.escreverTxt1(t->Texto());
                else if (n == 2)
                    m_modelo.escreverTxt2(t->Texto());
                else
                    m_modelo.escreverMedida(n, t->Texto());
                mostrar();
            },
            Qt::DirectConnection);
    }
    clique("Txt4", [this] { m_modelo.escolherTxt4(pedirCor(m_modelo.Txt4())); });
    clique("LabelEscuro1", [this] { m_modelo.escolherLabelEscuro1(pedirCor(m_modelo.corPagina())); });
    clique("ChBx7", [this] { m_modelo.clicarChBx7(Marcada(controlo<QWidget>(*this, "ChBx7"))); });
    Txt* txt5 = controlo<Txt>(*this, "Txt5");
    connect(
        txt5, &Txt::Change, this, [this, txt5] { m_modelo.escreverTxt5(txt5->Texto()); }, Qt::DirectConnection);
    connect(
        txt5, &Txt::dblClick, this, [this] { escolherImagem(); }, Qt::DirectConnection);
    clique("Botao14", [this] { escolherImagem(); });
    connect(
        txt5, &Txt::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == 13) {
                m_modelo.enterTxt5();
                mostrar();
            }
        },
        Qt::DirectConnection);
    connect(
        txt5, &Txt::KeyDown, this,
        [this](qint16& tecla, qint16&) {
            // 46 is the Delete key's code in KeyDown. As a KeyPress character the same number is a
            // full stop, so this test has to stay on KeyDown.
            if (tecla == 46) {
                m_modelo.deleteTxt5();
                mostrar();
            }
        },
        Qt::DirectConnection);
    Txt* divT = controlo<Txt>(*this, "DivT");
    // zoom() is told the direction alone and takes the factor from the model, so what is typed
    // here must get there before a zoom button is clicked.
    connect(
        divT, &Txt::Change, this, [this, divT] { m_modelo.escreverDivT(divT->Texto()); }, Qt::DirectConnection);
    clique("Command1", [this] { zoom(false); });
    clique("Command2", [this] { zoom(true); });
    clique("Botao6", [this] { m_modelo.mostrarFRame2(true); });
    clique("Botao4", [this] { m_modelo.mostrarFRame2(false); });

    // The document commands.
    clique("Botao8", [this] { gravar(); });
    clique("Botao7", [this] { importar(); });
    clique("Botao13", [this] {
        WaitCursor busy;
        m_modelo.AplicarCabecalho();
    });
    clique("Botao9", [this] { m_modelo.NovoProjecto(); });
    clique("Botao5", [this] { verTeste(); });
    clique("BtImg4", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\socdesigner.rtf"), this); });
    // These two can end in unload(), so they are wired without the helper above, whose mostrar()
    // would run on a window that is closing.
    AoClicar(controlo<QWidget>(*this, "Botao1"), this, [this] { voltar(); });
    AoClicar(controlo<QWidget>(*this, "Lb6"), this, [this] { titulo(); });
}

// ---------------------------------------------------------------- showing the model

void CartoesDef::mostrar()
{
    const auto px = [](double twips) { return Twips::toPixels(twips); };
    const QPointF pos = m_modelo.posicaoPagina();
    // A very small page could round to 0 pixels; the lower limit keeps it at least 1 pixel wide
    // and high.
    m_pagina->setGeometry(px(pos.x()), px(pos.y()), std::max(1, px(m_modelo.larguraPagina())),
                          std::max(1, px(m_modelo.alturaPagina())));
    QWidget* lb2 = Controlo(*this, QStringLiteral("LB2"));
    // The top ruler begins 237 twips left of the page and the side ruler 280 above it (300 less
    // 20): a page at (500, 500) gives 263 and 220. Their lengths start from LB2's size, which is
    // already in pixels, so just the added twips are converted.
    m_regua1->setGeometry(px(pos.x() - 237), 0, lb2->width() + px(237), px(Regua));
    m_regua2->setGeometry(0, px(pos.y() - 300 + 20), px(Regua), lb2->height() + px(300));
    m_regua1->update();
    m_regua2->update();
    m_pagina->update();
    // The range goes in before the value, because setValue() cuts a value to the range in force:
    // 40 under an old maximum of 20 would end as 20. A maximum below 1 is raised to 1, which
    // leaves the bar a single position.
    const auto barra = [](QScrollBar* b, int maximo, int valor) {
        const QSignalBlocker semEventos(b);
        b->setRange(1, std::max(1, maximo));
        b->setSingleStep(1);
        b->setPageStep(10);
        b->setValue(valor);
    };
    barra(controlo<QScrollBar>(*this, "HS1"), m_modelo.maximoHS1(), m_modelo.valorHS1());
    barra(controlo<QScrollBar>(*this, "VS1"), m_modelo.maximoVS1(), m_modelo.valorVS1());

    Escrever(controlo<Txt>(*this, "Txt1"), m_modelo.Txt1());
    Escrever(controlo<Txt>(*this, "Txt2"), m_modelo.Txt2());
    // mid(3) drops "Txt", so "Txt6" asks for measure 6 and "Txt12" for measure 12.
    for (const char* n : {"Txt6", "Txt7", "Txt8", "Txt9", "Txt10", "Txt12"})
        Escrever(controlo<Txt>(*this, n), m_modelo.medida(QString::fromLatin1(n).mid(3).toInt()));
    Escrever(controlo<Txt>(*this, "Txt5"), m_modelo.Txt5());
    Escrever(controlo<Txt>(*this, "DivT"), m_modelo.DivT());
    Marcar(controlo<QWidget>(*this, "ChBx7"), m_modelo.ChBx7());
    controlo<CaptionControl>(*this, "Txt4")->writeBackcolor(m_modelo.Txt4());
    controlo<CaptionControl>(*this, "LabelEscuro1")->writeBackcolor(m_modelo.LabelEscuro1());
    Controlo(*this, QStringLiteral("FRame2"))->setVisible(m_modelo.FRame2Visivel());
    // The panel shares the middle of the window with the page area, so it has to come to the front
    // while it is shown.
    if (m_modelo.FRame2Visivel())
        Controlo(*this, QStringLiteral("FRame2"))->raise();

    const Modelo::Painel& p = m_modelo.painel();
    {
        auto* combo1 = controlo<QComboBox>(*this, "Combo1");
        const QSignalBlocker semEventos(combo1);
        combo1->setCurrentIndex(m_modelo.Combo1());
        auto* combo2 = controlo<QComboBox>(*this, "Combo2");
        // On an editable combo setCurrentText() changes the edit text, and without the block
        // editTextChanged would send it to the model as typing.
        const QSignalBlocker semEventos2(combo2);
        combo2->setCurrentText(p.Combo2);
    }
    Escrever(controlo<Txt>(*this, "NCampo"), p.NCampo);
    Escrever(controlo<Txt>(*this, "Topo"), p.Topo);
    Escrever(controlo<Txt>(*this, "Esq"), p.Esq);
    Escrever(controlo<Txt>(*this, "Comp"), p.Comp);
    Escrever(controlo<Txt>(*this, "Alt"), p.Alt);
    Escrever(controlo<Txt>(*this, "Txt11"), p.Txt11);
    Escrever(controlo<Txt>(*this, "Caption2"), p.Caption2);
    controlo<CaptionControl>(*this, "Fundo")->writeBackcolor(p.Fundo);
    controlo<CaptionControl>(*this, "Borda")->writeBackcolor(p.Borda);
    controlo<CaptionControl>(*this, "Letra")->writeBackcolor(p.Letra);
    const std::pair<const char*, bool> marcas[] = {{"ChBx1", p.ChBx1}, {"ChBx2", p.ChBx2},  {"ChBx3", p.ChBx3},
                                                   {"ChBx4", p.ChBx4}, {"ChBx5", p.ChBx5},  {"ChBx6", p.ChBx6},
                                                   {"ChBx9", p.ChBx9}, {"ChBx10", p.ChBx10}};
    for (const auto& [nome, ligada] : marcas)
        Marcar(controlo<QWidget>(*this, nome), ligada);

    const QList<LinhaCampos>& g = m_modelo.grelha();
    const QSignalBlocker semEventos(m_grid1);
    // Colouring a row moves the current cell: the user's is put back after.
    const int linhaActual = m_grid1->Row();
    // One row more than the model's list, for the headings; with no fields the grid keeps row 0
    // alone.
    m_grid1->setRows(int(g.size()) + 1);
    for (int r = 0; r < g.size(); ++r) {
        const QString celulas[] = {g[r].obj,           QString::number(g[r].n),
                                   QString(g[r].tipo), g[r].texto,
                                   g[r].imagem,        g[r].gravar ? QStringLiteral("True") : QStringLiteral("False")};
        for (int c = 0; c < 6; ++c)
            m_grid1->setTextMatrix(r + 1, c, celulas[c]);
        m_grid1->setRow(r + 1);
        m_grid1->setCol(0);
        m_grid1->setCellBackColor(g[r].marcada ? Modelo::CorMarcada : 0xFFFFFF);
    }
    // With no fields the upper bound of the clamp would be 0, below its lower bound of 1, which
    // std::clamp does not allow. Otherwise the row noted above is kept within the list: row 7 with
    // 4 fields left becomes row 4, and row 0 becomes row 1.
    if (m_grid1->Rows() > 1) {
        m_grid1->setRow(std::clamp(linhaActual, 1, m_grid1->Rows() - 1));
        m_grid1->setCol(0);
    }
    mostrarEditor();
}

void CartoesDef::mostrarEditor()
{
    // The editor takes the item's place a little larger.
    const Modelo::Editor& e = m_modelo.editor();
    // The place is turned from centimetres into page pixels, the editor being a child of the page.
    // The lower limit of 1 is there because Qt does not accept a font size of 0.
    JanelaDesenho::MostrarEditor(*controlo<Txt>(*this, "Txt3"), e, m_editorAberto,
                                 PinturaDesenho::rectangulo(e.lugar, PaginaCartoes::PixeisPorCm),
                                 std::max(1.0, e.aspecto.FontSize));
}

// ---------------------------------------------------------------- commands

std::optional<quint32> CartoesDef::pedirCor(quint32 inicial)
{
    // The result may be empty, meaning that no colour was given. The callers hand it to the model
    // as it is and do not test it themselves.
    return g_dialogos.cor ? g_dialogos.cor(this, inicial) : JanelaDesenho::PedirCor(this, inicial);
}

QString CartoesDef::perguntar(const QString& pergunta, const QString& titulo, const QString& omissao)
{
    // A cancelled box answers nothing, as an empty answer does.
    const QString t = titulo.isEmpty() ? windowTitle() : titulo;
    if (g_dialogos.entrada)
        return g_dialogos.entrada(this, t, pergunta, omissao).value_or(QString());
    QString texto = pergunta;
    // A question may carry CR as its line break, while Qt's label breaks at LF: "a\rb" becomes two
    // lines. A CR LF pair would give two breaks.
    texto.replace(QChar(13), QChar(10));
    bool ok = false;
    const QString r = QInputDialog::getText(this, t, texto, QLineEdit::Normal, omissao, &ok);
    return ok ? r : QString();
}

void CartoesDef::escolherFonte()
{
    // With another kind of object selected, the double click opens no dialog and leaves the model
    // alone.
    if (m_modelo.ObjectoSeleccionado() != QStringLiteral("XCampo"))
        return;
    const Modelo::Painel& p = m_modelo.painel();
    const QFont inicial = EscolhaFonte::DoPainel(p.Txt11, p.Combo2, 10, p.ChBx1, p.ChBx2);
    const std::optional<QFont> f =
        g_dialogos.fonte ? g_dialogos.fonte(this, inicial) : EscolhaFonte::Escolher(this, inicial);
    if (!f) {
        // The model is told of the refusal too, as an empty choice.
        m_modelo.escolherFonte(std::nullopt);
        return;
    }
    // pointSizeF() gives -1 for a font set in pixels, so a function given through setDialogos()
    // has to return a font sized in points.
    m_modelo.escolherFonte(Modelo::Fonte{f->family(), f->pointSizeF(), f->bold(), f->italic(), f->underline()});
}

void CartoesDef::escolherFicheiroFoto(int n)
{
    // The dialog starts in the folder of the last picture; the current folder stays the data folder.
    const QString pasta = QDir::currentPath();
    const QString inicio = m_modelo.PastaImagens().isEmpty() ? pasta : m_modelo.PastaImagens();
    const QString escolhido =
        pedirFicheiro(this, inicio, {}, QStringLiteral("Imagens (*.bmp *.jpg *.gif *.wmf *.emf *.ico *.rle *.cur)"));
    // The dialog may move the process's current folder. It is put back before the model gets the
    // answer, so that relative names are still looked up from the data folder.
    Paths::setCurrent(pasta);
    m_modelo.escolherFicheiroFoto(n, escolhido);
}

void CartoesDef::escolherImagem()
{
    const QString pasta = m_modelo.PastaImagens().isEmpty() ? QDir::currentPath() : m_modelo.PastaImagens();
    const QString escolhido = pedirFicheiro(
        this, pasta, {}, QStringLiteral("Imagens (*.bmp *.jpg *.gif *.ico *.wmf *.emf *.rle *.cur *.png)"));
    m_modelo.escolherImagem(escolhido);
    // The double click on Txt5 reaches this method without the button helper, so the redraw has to
    // be done here.
    mostrar();
}

void CartoesDef::zoom(bool aumentar)
{
    auto* botao = controlo<ControlBase>(*this, aumentar ? "Command2" : "Command1");
    Modelo::Zoom feito = Modelo::Zoom::Feito;
    {
        WaitCursor busy;
        // The button is disabled while the model works, so that a second click arriving meanwhile
        // does not start another zoom inside the first. The block ends before the messages, which
        // are therefore shown without the hourglass and with the button enabled again.
        botao->writeMember(QStringLiteral("Enabled"), false);
        feito = m_modelo.zoom(aumentar);
        botao->writeMember(QStringLiteral("Enabled"), true);
    }
    if (feito == Modelo::Zoom::FactorInvalido)
        MsgBox::exclamation(this, QStringLiteral("O factor de zoom tem de ser um número maior que zero."));
    else if (feito == Modelo::Zoom::ForaDosLimites)
        MsgBox::exclamation(this, QStringLiteral("O zoom não foi aplicado: o documento ou um dos seus objectos ficaria "
                                                 "maior do que a maior folha de papel, ou a letra maior do que 2160 "
                                                 "pontos."));
}

// The captions a caller gives with the design it names, before its file.
const char* const CartoesDef::Legendas[] = {"Lb6",     "InfMed",  "Label20", "Label21",
                                            "Label22", "Label23", "Label24", "Label25"};

CartoesDef::Apresentacao CartoesDef::apresentacao() const
{
    Apresentacao a;
    // The captions are kept in the order of Legendas, and repor() matches them by index, so both
    // have to go by the same list.
    for (const char* nome : Legendas)
        a.legendas << controlo<ControlBase>(*this, nome)->readMember(QStringLiteral("Caption")).toString();
    // isHidden() tells the button's own state. isVisible() would also be false while the window
    // itself is not shown yet, and repor() would then hide a button that belongs to the design.
    a.aplicarCabecalho = !controlo<QWidget>(*this, "Botao13")->isHidden();
    return a;
}

void CartoesDef::repor(const Apresentacao& a)
{
    for (int i = 0; i < a.legendas.size(); ++i)
        controlo<ControlBase>(*this, Legendas[i])->writeMember(QStringLiteral("Caption"), a.legendas[i]);
    controlo<QWidget>(*this, "Botao13")->setVisible(a.aplicarCabecalho);
    // This comes last because setting the name leads back to abrirDesenho(), which finds its own
    // name and records the presentation anew. By then the captions and the button must already be
    // the old ones.
    m_opFile->setCaption(m_modelo.OpFile());
}

bool CartoesDef::deixarDesenho(const QString& outro)
{
    // Text typed in the in-place editor is part of the design asked about and saved.
    m_modelo.editorPerdeuFoco();
    // gravar() is handed over as a function, so that the question to the user can come before the
    // saving.
    return JanelaDesenho::DeixarDesenho(this, m_modelo.OpFile(), outro, m_modelo.alterado(),
                                        [this] { return gravar(); });
}

void CartoesDef::abrirDesenho(const QString& nome)
{
    // The name of the open design loads nothing again and keeps unsaved work. The captions are
    // still recorded, since the caller may have written new ones before setting the name.
    if (nome == m_modelo.OpFile()) {
        m_aberto = apresentacao();
        return;
    }
    // Noted before the load, because the catch block has to know whether a design was open
    // earlier, and OpFile() may have changed by then.
    const bool haOutro = !m_modelo.OpFile().isEmpty();
    // The design on screen stays, under its own title, unless the user lets it go.
    if (haOutro && !deixarDesenho(nome)) {
        // The caller writes the captions before the name, so the window already shows those of the
        // design that was refused; m_aberto holds those of the one that stays.
        repor(m_aberto);
        return;
    }
    int fora = 0;
    try {
        WaitCursor busy;
        fora = m_modelo.mudarOpFile(nome);
    } catch (...) {
        // A design that cannot be read is not opened: no blank design stands
        // in for it, and the next opening reads it again. The design that
        // was open stays, with its title and its file.
        if (haOutro)
            repor(m_aberto);
        else
            unload();
        // The window is put right first, then the failure goes on to the outer code.
        throw;
    }
    // Recorded once the load has succeeded, so a later refusal or failure goes back to a design
    // that was really open.
    m_aberto = apresentacao();
    mostrar();
    // Comes after the redraw, so the notice stands over the design it speaks of.
    avisarFora(fora);
}

void CartoesDef::avisarFora(int fora)
{
    // The two notices are independent: a design with damaged measures and 3 objects outside brings
    // both, one after the other.
    if (m_modelo.medidasDanificadas())
        MsgBox::exclamation(this, AvisoMedidasDanificadas(m_modelo.OpFile()));
    if (fora <= 0)
        return;
    MsgBox::info(this, QStringLiteral("%1 objecto(s) deste modelo estão fora dos limites do documento. Foram "
                                      "mantidos: use as barras de deslocamento para os encontrar.")
                           .arg(fora));
}

bool CartoesDef::gravar()
{
    QList<ItemTexto> textos;
    for (const TextoCartao& t : m_modelo.textos())
        textos.append(t.x);
    // A refusal counts as not saved. titulo() relies on that answer to leave the window open.
    if (!ConfirmarGravacao(this, TextosDesenho::DoModelo(textos, m_modelo.fotos(), m_modelo.Txt5Tag())))
        return false;
    Modelo::ResultadoGravacao r;
    {
        WaitCursor busy;
        // The model calls this function to take the lock itself, so the lock is asked for after
        // the user has confirmed and not before.
        r = m_modelo.Gravar([this] { return Serv::Reservar(this); });
    }
    switch (r.estado) {
    case Modelo::Gravacao::Gravado:
        MsgBox::info(this,
                     QStringLiteral("O ficheiro ") + m_modelo.OpFile() + QStringLiteral(" foi gravado com sucesso."));
        return true;
    case Modelo::Gravacao::Ocupado: return false;  // the lock's notice told the user
    case Modelo::Gravacao::Falhou: MsgBox::critical(this, r.falha.text); return false;
    // Whether or not the user loads the file as it was saved, the answer is false: the work done
    // here was not written, so the caller must not go on as after a save.
    case Modelo::Gravacao::Alterado:
        if (MsgBox::yesNo(this, r.falha.text + QStringLiteral("\nDeseja abrir o ficheiro como ficou gravado? As "
                                                              "alterações feitas aqui perdem-se."))) {
            int fora = 0;
            {
                WaitCursor busy;
                fora = m_modelo.Carregar();
            }
            mostrar();
            avisarFora(fora);
        }
        return false;
    }
    // Reached with a state that none of the cases handles, and it counts as not saved.
    return false;
}

void CartoesDef::importar()
{
    if (m_modelo.alterado() &&
        !MsgBox::yesNo(this, QStringLiteral("Ainda não gravou o documento. Deseja abrir outro ficheiro sem gravar?"),
                       QMessageBox::Information))
        return;
    const QString pasta = QDir::currentPath();
    const QString escolhido = pedirFicheiro(this, pasta, m_modelo.OpFile(), QStringLiteral("Modelos (*.inf)"));
    Paths::setCurrent(pasta);
    int fora = 0;
    {
        WaitCursor busy;
        // The path goes straight to the model, not through the hidden label, so abrirDesenho()
        // does not run and the captions recorded in m_aberto stay.
        fora = m_modelo.Importar(escolhido);
    }
    mostrar();
    avisarFora(fora);
}

void CartoesDef::verTeste()
{
    // Held in an optional so that the hourglass can be ended from inside the function below. If
    // that function is not called, it ends with this method.
    std::optional<WaitCursor> busy(std::in_place);
    const QList<ItemModelo> itens = m_modelo.itensTeste();
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& s) {
            // The items and the cursor are captured by reference, so Imprimir() has to call this
            // function before it returns.
            const int paginas =
                ComposicaoModelos::ComporTeste(itens, ComposicaoModelos::LerOutroLado(m_modelo.OpFile()), s);
            // The hourglass ends with the composing, before the test page is shown.
            busy.reset();
            return paginas;
        },
        ImpressaoSpool::Saida(true));
}

void CartoesDef::voltar()
{
    // Without changes the window closes with no question; with changes, a yes gives them up, as
    // nothing is saved on this way out.
    if (m_modelo.alterado() && !MsgBox::yesNo(this, Modelo::Pergunta, QMessageBox::Information))
        return;
    unload();
}

void CartoesDef::titulo()
{
    // Saved, the window starts afresh; a save that failed keeps the work on screen.
    if (!gravar())
        return;
    // The connection is made before unload(), which may bring the window's end. It captures
    // nothing of this window, because by the time the signal comes the window's own part is
    // already destroyed.
    connect(this, &QObject::destroyed, [] { WindowRegistry::instance().show(Nome); });
    unload();
}

// ---------------------------------------------------------------- keys

void CartoesDef::tecla(const QKeyEvent* event)
{
    const int codigo = KeyCodes::fromQtKey(event->key(), event->modifiers());
    // A modifier key pressed is held, whatever state the platform reports with its own press.
    int mascara = KeyCodes::shiftState(event->modifiers());
    if (codigo == KeyCodes::Shift)
        mascara |= KeyCodes::ShiftMask;
    else if (codigo == KeyCodes::Control)
        mascara |= KeyCodes::CtrlMask;
    // A Del typed in a text box or in the fields grid is theirs (one Delete removes one thing at most).
    QWidget* foco = QApplication::focusWidget();
    // The focus may lie on a widget inside the grid and not on the grid itself, hence the test for
    // an ancestor.
    const bool doControlo =
        qobject_cast<QLineEdit*>(foco) || (foco && (foco == m_grid1 || m_grid1->isAncestorOf(foco)));
    {
        // Only Delete gets the hourglass. The block ends it before the redraw.
        std::optional<WaitCursor> busy;
        if (codigo == Modelo::TeclaDel)
            busy.emplace();
        m_modelo.teclaAbaixo(codigo, mascara, doControlo);
    }
    // The model hears of the other keys as well, but the redraw follows just these three, so
    // ordinary typing does not rewrite the whole window at each letter.
    if (codigo == Modelo::TeclaDel || codigo == Modelo::TeclaF3 || codigo == Modelo::TeclaV)
        mostrar();
}

void CartoesDef::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took reach the window; the filter saw those a control had first.
    QWidget* foco = QApplication::focusWidget();
    // With the focus on a child, eventFilter() has already given the key to tecla(); a second pass
    // would, for one Delete, delete twice.
    if (!foco || foco == this)
        tecla(event);
    WindowBase::keyPressEvent(event);
}

// A key that a control ignores goes up to its parent, which may carry the filter too. Testing that
// the watched object has the focus lets the key through to tecla() at its first stop and not again
// on the way up.
bool CartoesDef::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees every key before its controls.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        // A key that opened a dialog (F3, the copy's message) leaves the focus elsewhere when it closes: it is
        // spent, and passed on it would reach the new focus on its way up and act twice.
        const QPointer<QWidget> antes = QApplication::focusWidget();
        tecla(static_cast<QKeyEvent*>(event));
        // The QPointer reads null if the key's action destroyed the control that had the focus, so
        // the comparison holds in that case too.
        if (QApplication::focusWidget() != antes)
            return true;
    } else if (event->type() == QEvent::FocusIn && watched == m_grid1) {
        // Unlike the text boxes below, the grid's focus is reported whatever the reason, a change
        // of window included.
        m_modelo.focoGrelha(true);
    } else if (event->type() == QEvent::FocusOut && watched == m_grid1) {
        m_modelo.focoGrelha(false);
    } else if (event->type() == QEvent::FocusOut) {
        // The editor and "Texto a Apresentar" write when they lose the focus (not when the window does).
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        // After a popup such as the positioning menu, or a switch to another window, the focus
        // normally comes back to the same box, so the text in it is still being written.
        const bool perdeu = razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
        auto* txt3 = controlo<Txt>(*this, "Txt3");
        auto* caption2 = controlo<Txt>(*this, "Caption2");
        if (perdeu && txt3 && watched == txt3->box()) {
            m_modelo.editorPerdeuFoco();
            mostrar();
        } else if (perdeu && caption2 && watched == caption2->box()) {
            // The whole text goes along because teclaCaption2() runs one key behind: typing "abc"
            // hands it "ab" at the last key, and this call brings the "c".
            m_modelo.caption2PerdeuFoco(caption2->Texto());
            mostrar();
        }
    }
    return WindowBase::eventFilter(watched, event);
}
