/*
 * Runs the window in which a header design is laid out, edited, previewed and saved. The design
 * lives in m_modelo: clicks, typing and keys become calls on it, and mostrar() copies the result
 * back into the controls, blocking signals where an echo would act on the model again. A file
 * enters through the caption of the hidden OpFile label, whose change handler asks about the open
 * design before loading another. Controls are built from tabela() and found by name, so they must
 * exist before ligar() connects them. Saving compares and writes the file under the server lock.
 */
#include "core/windows/CabDesigner.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "core/files/GerirFicheiros.h"
#include "core/headers/TextosDesenho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/CabDesignerCanvas.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/JanelaDesenho.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/TextMeasurer.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

using Modelo = CabDesignerModelo;

// The popup menu "Posicionamento": each entry's caption beside what it does.
const struct {
    const char* legenda;
    void (Modelo::*accao)();
} EntradasPx[] = {{"Enviar para a Frente", &Modelo::EnviarFrente},
                  {"Enviar Para Tráz", &Modelo::EnviarTras},
                  {"Eliminar", &Modelo::Eliminar}};

// Shared by the whole program and replaced whole by setDialogos(). A member left empty means the
// platform's dialog, so each use tests it first.
CabDesigner::Dialogos g_dialogos;

const QString Nome = QStringLiteral("CabDesigner");
// The file whose bytes a header that does not exist yet starts with; see the OpFile handler in
// ligar().
const QString ModeloCabecalho = QStringLiteral("soccab.inf");

constexpr quint32 Face = 0xF6F1EC, Escuro = 0x5C3A1B, Branco = 0xFFFFFF;

// The size goes through setPointSizeF because sizes such as 7.5 and 14.25 are used here, and the
// QFont constructor takes whole points only.
QFont fonte(const QString& familia, double pontos, bool negrito = false)
{
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

PropertyBag painel(quint32 face, const QString& legenda = {}, quint32 texto = 0)
{
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", face}, {"ForeColor", texto},
            {"Caption", legenda}, {"BorderSize", qint16(2)}, {"Alignment", 2}};
}

// The colour given here is just the starting one: mostrar() repaints the four swatches from the
// model.
PropertyBag amostra(quint32 cor) { return {{"BackColor", cor}, {"Caption", QString()}, {"BorderSize", qint16(1)}}; }

// `formato` sets the decimals: the item's four measures use "0.00", the document's height and
// length "0.0".
PropertyBag caixaNumerica(const QString& formato)
{
    return {{"BackColor", Branco}, {"SoNumero", true}, {"ValNum", true}, {"FormatarNum", formato}};
}

PropertyBag caixaTexto() { return {{"BackColor", Branco}}; }

PropertyBag marca(const QString& legenda)
{
    return {{"BackColor", Face}, {"Caption", legenda}, {"Font", fonte(QStringLiteral("Liberation Sans"), 7.5)}};
}

PropertyBag rotulo(const QString& legenda) { return {{"Caption", legenda}}; }

// The image buttons: a face lighter above than below, framed.
PropertyBag botao(const QString& legenda)
{
    // The two faces are painted at the first call and shared by the buttons made afterwards. They
    // are local statics because a QPixmap needs the application object, which does not exist yet
    // when globals are initialised.
    static const auto imagem = [](QColor cor) {
        QPixmap p(96, 44);
        p.fill(cor);
        QPainter pintor(&p);
        pintor.fillRect(QRect(0, 0, 96, 22), cor.lighter(125));
        pintor.setPen(cor.darker(150));
        pintor.drawRect(p.rect().adjusted(0, 0, -1, -1));
        return p;
    };
    static const QPixmap normal = imagem(QColor(0xB8, 0xC8, 0xDA)), foco = imagem(QColor(0xE8, 0xB8, 0x60));
    return {{"BackColor", Face}, {"ForeColor", 0x1B3A5Cu}, {"Caption", legenda}, {"ImgNrm", normal},
            {"ImgFoc", foco}};
}

// The window's fixed controls: class, name, place, properties, then the name of the parent and the
// sides that follow a resize. A parent's row stands above the rows that name it. The names are
// what ligar() and mostrar() look controls up by, so a name changed here must change there too.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    const QString le = QStringLiteral("Dunmar.LabelEscuro"), txt = QStringLiteral("Quilla.Txt"),
                  chbx = QStringLiteral("Vindal.ChBx"), bt = QStringLiteral("Kestrin.BtImg"),
                  lbl = QStringLiteral("VB.Label");
    PropertyBag titulo = painel(Escuro, Modelo::TituloPorOmissao, Branco);
    titulo.add(QStringLiteral("Font"), fonte(QStringLiteral("DejaVu Sans"), 14.25));
    PropertyBag nCampo = caixaTexto();
    nCampo.add(QStringLiteral("Enabled"), false);
    QList<ControlDesenho> t = {
        {le, "LB5", {0, 0, 12015, 735}, painel(Escuro), -1, {}, L::Width},
        {le, "Lb6", {120, 120, 11775, 495}, titulo, -1, "LB5", L::Width},
        {le, "fr1", {0, 720, 1935, 8280}, painel(Face), -1, {}, L::Height},
        {lbl, "Label1", {120, 480, 1695, 240}, rotulo("Campo a adicionar"), -1, "fr1"},
        {"VB.ComboBox", "Combo1", {120, 720, 1695, 315}, {}, -1, "fr1"},
        {lbl, "Label2", {120, 1080, 1170, 255}, rotulo("Nº do Campo..:"), -1, "fr1"},
        {txt, "NCampo", {1290, 1080, 600, 255}, nCampo, -1, "fr1"},
    };
    const char* posicoes[][2] = {{"Topo", "Topo...............:"},
                                 {"Esq", "Esquerda........:"},
                                 {"Comp", "Comprimento...:"},
                                 {"Alt", "Altura..............:"}};
    // Rows 315 apart from 1380, so the tops are 1380, 1695, 2010 and 2325, with labels Label3 to
    // Label6. The box takes its name from the first column, which is the name ligar() and
    // mostrar() use.
    for (int i = 0; i < 4; ++i) {
        const double topo = 1380 + 315 * i;
        t.append({lbl,
                  QStringLiteral("Label%1").arg(3 + i),
                  {120, topo, 1170, 255},
                  rotulo(QString::fromUtf8(posicoes[i][1])),
                  -1,
                  "fr1"});
        t.append({txt, posicoes[i][0], {1290, topo, 600, 255}, caixaNumerica("0.00"), -1, "fr1"});
    }
    const char* cores[][2] = {
        {"Fundo", "Cor de Fundo..:"}, {"Borda", "Cor de Borda..:"}, {"Letra", "Cor da Letra...:"}};
    const quint32 iniciais[] = {Branco, Branco, 0x800000};
    // Rows 300 apart from 2640, so the tops are 2640, 2940 and 3240, with labels Label7 to Label9.
    for (int i = 0; i < 3; ++i) {
        const double topo = 2640 + 300 * i;
        t.append({lbl,
                  QStringLiteral("Label%1").arg(7 + i),
                  {120, topo, 1170, 255},
                  rotulo(QString::fromUtf8(cores[i][1])),
                  -1,
                  "fr1"});
        t.append({le, cores[i][0], {1290, topo, 600, 255}, amostra(iniciais[i]), -1, "fr1"});
    }
    // FRA2 and FRA1 share one rectangle, and mostrar() shows one of them at a time. The scroll
    // bars lie over the edges of LB2: its bottom is 1560 + 6495 = 8055, where HS1 ends (7800 +
    // 255), and its right side is 1920 + 9975 = 11895, where VS1 ends (11640 + 255).
    t += QList<ControlDesenho>{
        {chbx, "ChBx9", {120, 3600, 1695, 285}, marca("FundoTransparente"), -1, "fr1"},
        {chbx, "ChBx10", {120, 3960, 1695, 285}, marca("Com Borda"), -1, "fr1"},
        {bt, "Botao2", {120, 6960, 1695, 555}, botao("Adicionar Campo"), -1, "fr1", L::Top},
        {bt, "Botao3", {120, 7560, 1695, 555}, botao("Eliminar Campo"), -1, "fr1", L::Top},

        {le, "FRA2", {1920, 720, 9975, 855}, painel(Face), -1, {}, L::Width},
        {lbl, "Label10", {120, 120, 2655, 240}, rotulo("Tipo de Letra"), -1, "FRA2"},
        {txt, "Txt11", {120, 360, 2655, 315}, caixaTexto(), -1, "FRA2"},
        {lbl, "Label11", {2880, 120, 735, 240}, rotulo("Tam"), -1, "FRA2"},
        {"VB.ComboBox", "Combo2", {2880, 360, 735, 315}, {}, -1, "FRA2"},
        {chbx, "ChBx4", {3720, 120, 735, 255}, marca("Esq."), -1, "FRA2"},
        {chbx, "ChBx5", {4560, 120, 735, 255}, marca("Centro"), -1, "FRA2"},
        {chbx, "ChBx6", {5400, 120, 735, 255}, marca("Direita"), -1, "FRA2"},
        {chbx, "ChBx1", {3720, 480, 735, 255}, marca("Bold"), -1, "FRA2"},
        {chbx, "ChBx2", {4560, 480, 735, 255}, marca("Itálico"), -1, "FRA2"},
        {chbx, "ChBx3", {5400, 480, 735, 255}, marca("Subli."), -1, "FRA2"},

        {le, "FRA1", {1920, 720, 9975, 855}, painel(Face), -1, {}, L::Width},
        {lbl, "Label12", {120, 120, 1080, 255}, rotulo("Altura............:"), -1, "FRA1"},
        {txt, "Txt1", {1200, 120, 855, 255}, caixaNumerica("0.0"), -1, "FRA1"},
        {lbl, "Label13", {120, 480, 1080, 255}, rotulo("Comprimento.:"), -1, "FRA1"},
        {txt, "Txt2", {1200, 480, 855, 255}, caixaNumerica("0.0"), -1, "FRA1"},
        {chbx, "ChBx7", {2160, 120, 1455, 285}, marca("Com Borda"), -1, "FRA1"},
        {lbl, "Label14", {2160, 480, 1050, 255}, rotulo("Cor da Borda:"), -1, "FRA1"},
        {le, "Txt4", {3210, 480, 495, 255}, amostra(0x800000), -1, "FRA1"},
        {lbl, "Label15", {3720, 120, 3855, 255}, rotulo("Imagem de Fundo em:"), -1, "FRA1"},
        {txt, "Txt5", {3720, 480, 3855, 255}, caixaTexto(), -1, "FRA1"},

        {le, "LB2", {1920, 1560, 9975, 6495}, painel(0x808080), -1, {}, L::Width | L::Height},
        {"VB.HScrollBar", "HS1", {1920, 7800, 9975, 255}, {}, -1, {}, L::Top | L::Width},
        {"VB.VScrollBar", "VS1", {11640, 1560, 255, 6255}, {}, -1, {}, L::Left | L::Height},
        {le, "LB1", {2040, 8160, 9855, 735}, painel(Face), -1, {}, L::Top | L::Width},
    };
    const char* botoes[][2] = {
        {"Botao4", "Novo"}, {"Abrir", "Abrir"}, {"Botao8", "Gravar"}, {"Botao5", "Ver Teste"}, {"Botao1", "Voltar"}};
    // Neighbours stand 1320 apart, which leaves 105 between buttons 1215 wide. The wide gap after
    // the second parts the two groups, and only the last three carry the Left flag.
    const double esquerdas[] = {120, 1440, 5880, 7200, 8520};
    for (int i = 0; i < 5; ++i)
        t.append({bt, botoes[i][0], {esquerdas[i], 120, 1215, 555}, botao(botoes[i][1]), -1, "LB1",
                  i >= 2 ? int(L::Left) : 0});
    return t;
}

// Finds a control by name and type. Most callers use the result unchecked, so the name must belong
// to a control already built.
template <class T> T* controlo(const QWidget& w, const char* nome) { return Controlo<T>(w, QLatin1String(nome)); }

using JanelaDesenho::Escrever;
using JanelaDesenho::Marcada;
using JanelaDesenho::Marcar;

}  // namespace

CabDesigner::CabDesigner(QWidget* parent)
    : WindowBase(Nome, Modelo::TituloPorOmissao, QSizeF(12000, 9000), parent), m_modelo(QDir::currentPath()),
      m_opFile(addHiddenLabel(QStringLiteral("OpFile"))),
      m_ripa(addHiddenLabel(QStringLiteral("Ripa"), QStringLiteral("0"))),
      m_lastFile(addHiddenLabel(QStringLiteral("LastFile"), QStringLiteral("0")))
{
    WaitCursor busy;
    setFont(fonte(QStringLiteral("Liberation Sans"), 8));
    // Has to come before any lookup by name, the one on the next line included.
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("Lb6")));

    QWidget* lb2 = Controlo(*this, QStringLiteral("LB2"));
    // Made before the second table below, because the text editor is placed on it. It draws from
    // m_modelo itself and holds no second copy of the design.
    m_canvas = new CabDesignerCanvas(m_modelo, lb2);
    // The text editor lies on the canvas, the two grids beside it on LB2; all three hidden until used.
    const PropertyBag oculto{{"Visible", false}};
    ConstruirControlos(*this, {{"Quilla.Txt", "Txt3", {}, oculto, -1, "Picture2"},
                               {"MSFlexGridLib.MSFlexGrid", "GridF", {}, oculto, -1, "LB2"},
                               {"MSFlexGridLib.MSFlexGrid", "Grid1", {}, oculto, -1, "LB2"}});
    m_gridF = controlo<MSFlexGrid>(*this, "GridF");
    m_grid1 = controlo<MSFlexGrid>(*this, "Grid1");
    // Rank, number and type of an item, in the order mostrar() fills them.
    m_grid1->setCols(3);
    // Keeps the field list 8 pixels inside LB2 when the window is resized while the list is open;
    // mostrarListaCampos() sets the same place when it opens it.
    designLayout().addStep([this, lb2](int, int) {
        m_gridF->setGeometry(lb2->rect().adjusted(8, 8, -8, -8));
    });
    m_px = new QMenu(QStringLiteral("Posicionamento"), this);
    m_px->setObjectName(QStringLiteral("Px"));
    // The actions are added in the order of EntradasPx, and ligar() pairs them with their methods
    // by index, so both loops must run over the same table in the same order.
    for (int i = 0; i < int(std::size(EntradasPx)); ++i)
        m_px->addAction(QString::fromUtf8(EntradasPx[i].legenda))->setObjectName(QStringLiteral("Pxs%1").arg(i));

    // The window owns the measurer and the model is handed the bare pointer, so the measurer must
    // stay in place for as long as the model may measure text.
    m_medidor = std::make_unique<FontMetricsMeasurer>(this, ScaleMode::Centimetres);
    m_modelo.setMedidor(m_medidor.get());
    // The model can let pending events through in the middle of its work. Slots of this window may
    // therefore run before a model call has returned.
    m_modelo.setProcessarEventos([] { QCoreApplication::processEvents(); });

    auto* combo1 = controlo<QComboBox>(*this, "Combo1");
    combo1->addItems(Modelo::TiposCampo);
    auto* combo2 = controlo<QComboBox>(*this, "Combo2");
    combo2->addItems(Modelo::TamanhosLetra);
    // Also puts this window as event filter on the editor's box. The loop below may install it
    // there again, which does no harm: Qt keeps one entry for a filter installed twice, so an
    // event is seen once and one removal in the destructor is enough.
    ligar();
    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Fills the controls from the still empty model before the window appears.
    mostrar();
    show();
}

CabDesigner::~CabDesigner()
{
    // The editor's focus may leave it while the window's children go: no event reaches a window half gone.
    if (auto* txt3 = controlo<Txt>(*this, "Txt3"))
        txt3->box()->removeEventFilter(this);
}

// Gives the registry the means to make the window; Abrir() then loads it under the same name.
void CabDesigner::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new CabDesigner; });
}

void CabDesigner::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

// Opens `ficheiro` in the designer and returns the window, or null when the registry gives no
// designer. When another design stays open because the user refused, the window is returned with
// that design and title. A file that is already open is not loaded again; its title is rewritten
// and the window shown.
CabDesigner* CabDesigner::Abrir(const QString& ficheiro, const QString& titulo)
{
    // A header that is there but cannot be read is told before the window opens.
    (void)GerirFicheiros::FicheiroExiste(ficheiro);
    auto* w = qobject_cast<CabDesigner*>(WindowRegistry::instance().load(Nome));
    if (!w)
        return nullptr;
    // Writing the caption is what loads the file: the handler connected in ligar() runs inside
    // this call, so the model's OpFile() tells on the next line whether the load went through.
    w->m_opFile->setCaption(ficheiro);
    // Refused, or not readable: the open design keeps its file and its title.
    if (w->m_modelo.OpFile() != ficheiro) {
        // The handler finds this name equal to the model's and stops there, so putting the caption
        // back starts no second load.
        w->m_opFile->setCaption(w->m_modelo.OpFile());
        return w;
    }
    controlo<CaptionControl>(*w, "Lb6")->writeCaption(titulo);
    w->setWindowTitle(titulo);  // the title bar says which header too
    WindowRegistry::instance().show(Nome);
    return w;
}

// ---------------------------------------------------------------- wiring

void CabDesigner::ligar()
{
    // Wraps an action so that the controls are refreshed after it. The returned lambda takes
    // whatever arguments the signal carries and drops them, so one wrapper serves signals of
    // different shapes.
    const auto depois = [this](auto accao) {
        return [this, accao](auto&&...) {
            accao();
            mostrar();
        };
    };
    // The same wrapping for a plain click on the control called `nome`.
    const auto clique = [this](const char* nome, const std::function<void()>& accao) {
        AoClicar(controlo<QWidget>(*this, nome), this, [this, accao] {
            accao();
            mostrar();
        });
    };

    // The opener's file name. A design repaired at load is told over the design as loaded.
    connect(m_opFile, &HiddenLabel::changed, this, [this] {
        // The name comparison comes first, so a caption put back to the open file neither asks nor
        // loads. A refusal in deixarDesenho() restores the caption, which keeps the label and the
        // model on the same file.
        const QString nome = m_opFile->caption();
        if (nome == m_modelo.OpFile() || !deixarDesenho(nome)) {
            m_opFile->setCaption(m_modelo.OpFile());
            return;
        }
        try {
            WaitCursor busy;
            // A header not designed yet starts as the association's listing
            // header, made only now that the user has answered for the open one.
            if (!GerirFicheiros::FicheiroExiste(nome)) {
                if (const FileAccess::Content modelo = GerirFicheiros::LerFicheiro(ModeloCabecalho); modelo.existed)
                    (void)saveWholeFile(nome, modelo.bytes);  // a failed copy leaves an empty design
            }
            // Comes after the copy above, so that a new header is read with the listing header's
            // content already in it.
            m_modelo.abrirFicheiro(nome);
        } catch (...) {
            // The load failed: the label goes back to the file the model still names, and the
            // error travels on to whoever handles it.
            m_opFile->setCaption(m_modelo.OpFile());
            throw;
        }
        mostrar();
        avisarCarga(m_modelo.OpFile());
    });

    // The canvas and its frame.
    connect(m_canvas, &CabDesignerCanvas::MouseDown, this, [this](RefItem item, int botao, QPointF xy) {
        // The model takes the press before the menu opens, since the menu's entries carry no item
        // and act on what the model has selected.
        m_modelo.premir(item, botao, xy);
        mostrar();
        if (botao == 2)
            menuPosicionamento(item);
    });
    connect(m_canvas, &CabDesignerCanvas::MouseMove, this,
            [this](RefItem item, int botoes, QPointF xy, Modelo::Ponteiro& ponteiro) {
                // `ponteiro` is filled by reference for the canvas to read once the signal
                // returns, so this slot has to run directly and not queued. The controls are
                // refreshed just for a drag with button 1; a plain move over the canvas changes
                // the pointer alone.
                ponteiro = m_modelo.mover(item, botoes, xy);
                if (botoes == 1)
                    mostrar();
            });
    JanelaDesenho::LigarCliques(
        m_canvas, this, m_modelo, [this] { mostrar(); }, [this](int n) { escolherImagem(n); });
    connect(m_canvas, &CabDesignerCanvas::ClickVazio, this, depois([this] { m_modelo.clicarCanvas(); }));
    clique("LB2", [this] { m_modelo.clicarMoldura(); });
    // A scroll goes to the model, which moves the canvas; mostrar() then writes the bar back with
    // its signals blocked, so the round ends there.
    connect(controlo<QScrollBar>(*this, "HS1"), &QScrollBar::valueChanged, this,
            depois([this] { m_modelo.mudarHS1(controlo<QScrollBar>(*this, "HS1")->value()); }));
    connect(controlo<QScrollBar>(*this, "VS1"), &QScrollBar::valueChanged, this,
            depois([this] { m_modelo.mudarVS1(controlo<QScrollBar>(*this, "VS1")->value()); }));

    // The item panel.
    const std::pair<const char*, Modelo::Caixa> caixas[] = {
        {"Topo", Modelo::Topo}, {"Esq", Modelo::Esq}, {"Comp", Modelo::Comp}, {"Alt", Modelo::Alt}};
    for (const auto& [nome, caixa] : caixas) {
        Txt* t = controlo<Txt>(*this, nome);
        // The box is named by its enum value, copied into the lambda as `c` because a structured
        // binding cannot be captured by name in C++17. The text goes to the model as typed, and
        // mostrar() brings the outcome back.
        connect(t, &Txt::Change, this, depois([this, t, c = caixa] { m_modelo.escreverCaixa(c, t->Texto()); }),
                Qt::DirectConnection);
    }
    clique("Letra", [this] { escolherCor(m_modelo.Letra(), &Modelo::escolherLetra); });
    clique("Borda", [this] { escolherCor(m_modelo.Borda(), &Modelo::escolherBorda); });
    // The background colour opens its dialog on a double click, the letter and border colours on a
    // single one.
    connect(controlo<CaptionControl>(*this, "Fundo"), &CaptionControl::DblClick, this, depois([this] {
        escolherCor(m_modelo.Fundo(), &Modelo::escolherFundo);
    }), Qt::DirectConnection);
    const std::pair<const char*, void (Modelo::*)(bool)> marcas[] = {
        {"ChBx9", &Modelo::clicarChBx9}, {"ChBx10", &Modelo::clicarChBx10}, {"ChBx7", &Modelo::clicarChBx7}};
    // Marcada() is read when the click arrives, so the model receives the state of the box at that
    // moment and not the one at connection time.
    for (const auto& [nome, accao] : marcas) {
        auto* c = controlo<CaptionControl>(*this, nome);
        connect(c, &CaptionControl::Click, this, depois([this, c, a = accao] { (m_modelo.*a)(Marcada(c)); }),
                Qt::DirectConnection);
    }
    // QComboBox::activated is sent for a choice by the user and not for setCurrentIndex(), so
    // mostrar() can set the combo without coming back here.
    connect(controlo<QComboBox>(*this, "Combo1"), &QComboBox::activated, this,
            depois([this] { m_modelo.escolherCombo1(controlo<QComboBox>(*this, "Combo1")->currentIndex()); }));
    clique("Botao2", [this] { JanelaDesenho::Adicionar(*this, m_modelo); });
    clique("Botao3", [this] { m_modelo.Eliminar(); });

    // The font panel.
    Txt* txt11 = controlo<Txt>(*this, "Txt11");
    // Typing a font name is passed on without a refresh; the Enter key (code 13) below calls
    // enterTxt11() and then refreshes the controls.
    connect(txt11, &Txt::Change, this, [this, txt11] { m_modelo.escreverTxt11(txt11->Texto()); },
            Qt::DirectConnection);
    connect(txt11, &Txt::KeyPress, this, [this](qint16& tecla) {
        if (tecla == 13) {
            m_modelo.enterTxt11();
            mostrar();
        }
    }, Qt::DirectConnection);
    connect(txt11, &Txt::dblClick, this, depois([this] { escolherFonte(); }), Qt::DirectConnection);
    connect(controlo<QComboBox>(*this, "Combo2"), &QComboBox::textActivated, this,
            depois([this] { m_modelo.escolherCombo2(controlo<QComboBox>(*this, "Combo2")->currentText()); }));
    // ChBx1 to ChBx6 share one slot, told apart by the number in their name: ChBx4 calls
    // clicarChBx(4, ...).
    for (int i = 1; i <= 6; ++i) {
        auto* c = Controlo<CaptionControl>(*this, QStringLiteral("ChBx%1").arg(i));
        connect(c, &CaptionControl::Click, this, depois([this, c, i] { m_modelo.clicarChBx(i, Marcada(c)); }),
                Qt::DirectConnection);
    }

    // The document panel.
    Txt* txt1 = controlo<Txt>(*this, "Txt1");
    Txt* txt2 = controlo<Txt>(*this, "Txt2");
    Txt* txt5 = controlo<Txt>(*this, "Txt5");
    connect(txt1, &Txt::Change, this, depois([this, txt1] { m_modelo.escreverTxt1(txt1->Texto()); }),
            Qt::DirectConnection);
    connect(txt2, &Txt::Change, this, depois([this, txt2] { m_modelo.escreverTxt2(txt2->Texto()); }),
            Qt::DirectConnection);
    clique("Txt4", [this] { escolherCor(m_modelo.Txt4(), &Modelo::escolherTxt4); });
    // Passed on without a refresh while the path is being typed.
    connect(txt5, &Txt::Change, this, [this, txt5] { m_modelo.escreverTxt5(txt5->Texto()); }, Qt::DirectConnection);
    connect(txt5, &Txt::dblClick, this, depois([this] { escolherImagemFundo(); }), Qt::DirectConnection);
    connect(txt5, &Txt::KeyDown, this, [this](qint16& tecla, qint16&) {
        // The Delete key takes the background image away, and repainting the canvas is enough to
        // show it. The key also passes through eventFilter(), which runs before the control sees
        // it.
        if (tecla == Modelo::TeclaDelete) {
            m_modelo.apagarImagemFundo();
            m_canvas->update();
        }
    }, Qt::DirectConnection);

    // The in-place editor: it writes when it loses the focus (not when the window does).
    auto* txt3 = controlo<Txt>(*this, "Txt3");
    // Typing goes to the model without mostrar(); the controls are refreshed when eventFilter()
    // sees the editor lose the focus.
    connect(txt3, &Txt::Change, this, [this, txt3] { m_modelo.escreverEditor(txt3->Texto()); },
            Qt::DirectConnection);
    connect(txt3, &Txt::dblClick, this, depois([this] { m_modelo.duploCliqueEditor(); }), Qt::DirectConnection);
    txt3->box()->installEventFilter(this);

    // The bottom bar and the popup menu.
    clique("Botao4", [this] { m_modelo.Novo(); });
    clique("Abrir", [this] { abrirOutro(); });
    clique("Botao8", [this] { gravar(); });
    clique("Botao5", [this] { verTeste(); });
    clique("Botao1", [this] { voltar(); });
    const QList<QAction*> accoes = m_px->actions();
    // accoes[i] belongs to EntradasPx[i]: the constructor added them in this order and nothing
    // else may be put in the menu between them.
    for (int i = 0; i < int(std::size(EntradasPx)); ++i)
        connect(accoes[i], &QAction::triggered, this,
                depois([this, accao = EntradasPx[i].accao] { (m_modelo.*accao)(); }));
    connect(m_grid1, &MSFlexGrid::RowColChange, this, depois([this] {
        // Row 0 holds the headings, so row 1 is lista()[0]. The heading row gives -1 and is passed
        // over, as is a row past the end of the list.
        const int linha = m_grid1->Row() - 1;
        if (linha >= 0 && linha < m_modelo.lista().size())
            m_modelo.Seleccionar({m_modelo.lista()[linha].tipo, m_modelo.lista()[linha].n});
    }));
}

// ---------------------------------------------------------------- showing the model

void CabDesigner::mostrar()
{
    // Copies the whole model into the controls and changes nothing in the design. It runs after
    // nearly every action, so whatever it writes must not reach the model again as if the user had
    // done it. The canvas place is kept in twips and turned into pixels here.
    const auto px = [](double twips) { return Twips::toPixels(twips); };
    m_canvas->setGeometry(px(m_modelo.posicaoCanvas().x()), px(m_modelo.posicaoCanvas().y()),
                          px(m_modelo.canvas().width()), px(m_modelo.canvas().height()));
    m_canvas->update();
    // setRange() may clamp the value and announce it, which would scroll the model, so signals are
    // blocked for both calls. A negative maximum becomes 0: -300 gives a bar from 0 to 0, which
    // cannot move.
    const auto barra = [](QScrollBar* b, int maximo, int valor) {
        const QSignalBlocker semEventos(b);
        b->setRange(0, std::max(0, maximo));
        b->setValue(valor);
    };
    barra(controlo<QScrollBar>(*this, "HS1"), m_modelo.maximoHS1(), m_modelo.valorHS1());
    barra(controlo<QScrollBar>(*this, "VS1"), m_modelo.maximoVS1(), m_modelo.valorVS1());

    Escrever(controlo<Txt>(*this, "NCampo"), QString::number(m_modelo.NCampo()));
    // The index is cast to Modelo::Caixa, so these names must stay in the order of that enum.
    const char* caixas[] = {"Topo", "Esq", "Comp", "Alt"};
    for (int c = 0; c < 4; ++c)
        Escrever(controlo<Txt>(*this, caixas[c]), m_modelo.caixa(Modelo::Caixa(c)));
    const std::pair<const char*, quint32> amostras[] = {
        {"Fundo", m_modelo.Fundo()},
        {"Borda", m_modelo.Borda()},
        {"Letra", m_modelo.Letra()},
        {"Txt4", m_modelo.Txt4()}};
    for (const auto& [nome, cor] : amostras)
        controlo<CaptionControl>(*this, nome)->writeBackcolor(cor);
    Marcar(controlo<QWidget>(*this, "ChBx9"), m_modelo.ChBx9());
    Marcar(controlo<QWidget>(*this, "ChBx10"), m_modelo.ChBx10());
    Marcar(controlo<QWidget>(*this, "ChBx7"), m_modelo.ChBx7());
    for (int i = 1; i <= 6; ++i)
        Marcar(Controlo(*this, QStringLiteral("ChBx%1").arg(i)), m_modelo.ChBx(i));
    // Setting the combos from code does not send the activated signals that ligar() listens to.
    controlo<QComboBox>(*this, "Combo1")->setCurrentIndex(m_modelo.Combo1());
    controlo<QComboBox>(*this, "Combo2")->setCurrentText(m_modelo.Combo2());
    Escrever(controlo<Txt>(*this, "Txt11"), m_modelo.Txt11());
    Escrever(controlo<Txt>(*this, "Txt1"), m_modelo.Txt1());
    Escrever(controlo<Txt>(*this, "Txt2"), m_modelo.Txt2());
    Escrever(controlo<Txt>(*this, "Txt5"), m_modelo.Txt5());
    // The two panels lie on the same spot, so their visibility must stay opposite.
    Controlo(*this, QStringLiteral("FRA2"))->setVisible(m_modelo.FRA2Visivel());
    Controlo(*this, QStringLiteral("FRA1"))->setVisible(!m_modelo.FRA2Visivel());

    for (auto [label, valor] : {std::pair{m_opFile, m_modelo.OpFile()}, std::pair{m_ripa, m_modelo.Ripa()},
                                std::pair{m_lastFile, m_modelo.LastFile()}}) {
        // Without the block, writing OpFile here would start its change handler, which asks about
        // the design and loads a file.
        const QSignalBlocker semEventos(label);
        label->setCaption(valor);
    }
    const QList<LinhaLista>& lista = m_modelo.lista();
    {
        // Resizing or filling the grid could move its current row, and RowColChange would then
        // select another item in the model.
        const QSignalBlocker semEventos(m_grid1);
        // One row more than the items, for the headings: three items need four rows, and an empty
        // list leaves the heading row alone.
        m_grid1->setRows(int(lista.size()) + 1);
        for (int i = 0; i < lista.size(); ++i) {
            m_grid1->setTextMatrix(i + 1, 0, QString::number(lista[i].rank));
            m_grid1->setTextMatrix(i + 1, 1, QString::number(lista[i].n));
            m_grid1->setTextMatrix(i + 1, 2, lista[i].tipo);
        }
    }
    mostrarEditor();
    mostrarListaCampos();
}

void CabDesigner::mostrarEditor()
{
    // The editor's place is asked of the canvas at each refresh, so it follows the item when that
    // is moved or resized. mostrar() calls this after it has placed the canvas.
    const Modelo::Editor& e = m_modelo.editor();
    JanelaDesenho::MostrarEditor(*controlo<Txt>(*this, "Txt3"), e, m_editorAberto,
                                 m_canvas->rectangulo(e.aspecto.lugar), e.aspecto.FontSize);
}

void CabDesigner::mostrarListaCampos()
{
    // Follows the model: hides the list, or fills it when it goes from hidden to shown. While it
    // is visible nothing is written, so a refresh keeps the user's place in it, but rows changed
    // in the model meanwhile appear only at the next opening.
    if (!m_modelo.listaCamposVisivel()) {
        m_gridF->hide();
        return;
    }
    if (m_gridF->isVisible())
        return;
    WaitCursor busy;
    m_gridF->setCols(int(Modelo::ColunasCampos.size()));
    // Cut to the heading row first, so that rows of an earlier showing do not stay behind.
    m_gridF->setRows(1);
    m_gridF->setFixedRows(1);
    m_gridF->setFixedCols(0);
    for (int c = 0; c < Modelo::ColunasCampos.size(); ++c)
        m_gridF->setTextMatrix(0, c, Modelo::ColunasCampos[c]);
    const QList<QStringList>& linhas = m_modelo.listaCampos();
    // Data starts under the headings, so row r of the model goes to grid row r + 1.
    m_gridF->setRows(int(linhas.size()) + 1);
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size(); ++c)
            m_gridF->setTextMatrix(r + 1, c, linhas[r][c]);
    m_gridF->setGeometry(Controlo(*this, QStringLiteral("LB2"))->rect().adjusted(8, 8, -8, -8));
    m_gridF->show();
    // Puts the list above the canvas, which lies on the same panel.
    m_gridF->raise();
}

// ---------------------------------------------------------------- dialogs

void CabDesigner::escolherCor(quint32 actual, void (CabDesignerModelo::*aplicar)(quint32))
{
    // `aplicar` says which of the model's colours is meant, so one method serves the four
    // swatches. It does not refresh the controls; the callers in ligar() do that afterwards.
    const std::optional<quint32> cor =
        g_dialogos.cor ? g_dialogos.cor(this, actual) : JanelaDesenho::PedirCor(this, actual);
    // A cancelled dialog gives back the colour it started with, which is applied again.
    (m_modelo.*aplicar)(cor.value_or(actual));
}

void CabDesigner::escolherFonte()
{
    // The dialog starts from the font the panel shows. When it is cancelled, `escolhida` stays
    // empty and this same font is applied again, as escolherCor() does with a colour.
    const Modelo::Fonte inicial = m_modelo.fonteDoPainel();
    std::optional<Modelo::Fonte> escolhida;
    if (g_dialogos.fonte) {
        escolhida = g_dialogos.fonte(this, inicial);
    } else {
        QFont f(inicial.nome);
        f.setPointSizeF(inicial.tamanho);
        f.setBold(inicial.negrito);
        f.setItalic(inicial.italico);
        f.setUnderline(inicial.sublinhado);
        bool ok = false;
        const QFont r = QFontDialog::getFont(&ok, f, this);
        if (ok)
            escolhida = Modelo::Fonte{r.family(), r.pointSizeF(), r.bold(), r.italic(), r.underline()};
    }
    m_modelo.escolherFonte(escolhida.value_or(inicial));
}

namespace {
// The one way to a file dialog in this window, so a dialog set with setDialogos() stands in for
// the image and the header choices alike.
QString pedirFicheiro(QWidget* dono, const QString& pasta, const QString& nome, const QStringList& filtros)
{
    return g_dialogos.ficheiro ? g_dialogos.ficheiro(dono, pasta, nome, filtros)
                               : JanelaDesenho::PedirFicheiro(dono, pasta, nome, filtros);
}

// A file pattern that matches whatever the letter case ("Soc*.inf" -> "[Ss][Oo][Cc]*.[Ii][Nn][Ff]").
QString semCaixa(const QString& padrao)
{
    QString r;
    // Characters that are not letters, such as the star and the dot, pass unchanged: "*.inf"
    // becomes "*.[Ii][Nn][Ff]".
    for (QChar c : padrao)
        r += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toUpper(), c.toLower()) : QString(c);
    return r;
}
}  // namespace

void CabDesigner::escolherImagemFundo()
{
    // The current folder is noted before the dialog and restored after it, because a file dialog
    // may leave the program in another one and the files here are opened by names relative to it.
    const QString pasta = QDir::currentPath();
    const QString escolhido = pedirFicheiro(this, pasta, m_modelo.caminhoLembrado(),
                                            {QStringLiteral("Imagens (*.bmp *.jpg)")});
    Paths::setCurrent(pasta);
    m_modelo.escolherImagemFundo(escolhido);
}

void CabDesigner::escolherImagem(int n)
{
    const QString pasta = QDir::currentPath();
    // An index past the end of the pictures gives an empty path, so the dialog opens with no file
    // proposed instead of reading outside the list.
    const QString actual = n < m_modelo.fotos().size() ? m_modelo.fotos()[n].caminho : QString();
    const QString escolhido = pedirFicheiro(this, pasta, actual.isEmpty() ? QString() : Paths::resolve(actual),
                                            {QStringLiteral("Imagens (*.bmp *.jpg *.gif *.wmf *.emf *.ico)")});
    // Restored before the model is given the choice, so that it works from the program's own
    // folder.
    Paths::setCurrent(pasta);
    m_modelo.escolherImagem(n, escolhido);
}

// ---------------------------------------------------------------- the bottom bar

bool CabDesigner::deixarDesenho(const QString& outro)
{
    // Text typed in the in-place editor is part of the design asked about and saved.
    if (m_modelo.editor().visivel)
        m_modelo.editorPerdeuFoco();
    // With no file open there is nothing to ask about, whatever alterado() says. The flag is
    // worked out after the editor was closed above, so text just typed counts as a change. A save
    // that returns false is reported to DeixarDesenho through the callback.
    return JanelaDesenho::DeixarDesenho(this, m_modelo.OpFile(), outro,
                                        !m_modelo.OpFile().isEmpty() && m_modelo.alterado(),
                                        [this] { return gravar(); });
}

// Returns true only when the file was written. A refusal, a lock not obtained, a change by another
// workstation and a write error all give false, so a caller about to leave the design must not
// take false as saved.
bool CabDesigner::gravar()
{
    if (!ConfirmarGravacao(this, TextosDesenho::DoCabecalho(m_modelo.textos(), m_modelo.fotos(), m_modelo.Txt5())))
        return false;
    // Declared outside the block so that the lock and the wait pointer are released before a
    // message opens; otherwise the other workstations would wait while the user reads it.
    Failure falha;
    bool alterado = false;
    {
        // The design is written whole: only over the file as it was loaded,
        // checked and written while no other workstation writes.
        const ServerLock lock([this] { return Serv::Reservar(this); });
        // Nothing has been written yet, so the design stays open with its changes.
        if (!lock.held())
            return false;
        WaitCursor busy;
        // Compared while the lock is held: done earlier, another workstation could write between
        // the comparison and Gravar(), and its work would be overwritten.
        alterado = m_modelo.AlteradoNoutroPosto();
        if (!alterado)
            falha = m_modelo.Gravar();
    }
    if (alterado) {
        if (MsgBox::yesNo(this, ChangedElsewhere(QStringLiteral("o ficheiro ") + m_modelo.OpFile()).text +
                                    QStringLiteral("\nDeseja abrir o ficheiro como ficou gravado? As alterações "
                                                   "feitas aqui perdem-se."))) {
            // Replaces the design with the one on disk, then shows it before any warning about it.
            // Whether the user accepts or not, the result is false, because this design was not
            // saved.
            m_modelo.Carregar();
            mostrar();
            avisarCarga(m_modelo.OpFile());
        }
        return false;
    }
    if (falha) {
        MsgBox::critical(this, falha.text);
        return false;
    }
    MsgBox::info(this, QStringLiteral("O ficheiro ") + m_modelo.OpFile() + QStringLiteral(" foi gravado com sucesso."));
    return true;
}

// Lets the user choose another header and hands it to the model. The program's folder is restored
// before the file is opened.
void CabDesigner::abrirOutro()
{
    const QString pasta = QDir::currentPath();
    QString escolhido;
    {
        WaitCursor busy;
        // The first filter offers the open file's name beside the Soc*.inf pattern, the second any
        // .inf file; the patterns go through semCaixa() so that SOCCAB.INF is listed as well.
        escolhido = pedirFicheiro(this, pasta, m_modelo.OpFile(),
                                  {QStringLiteral("Cabeçalhos (%1 %2)").arg(m_modelo.OpFile(), semCaixa("Soc*.inf")),
                                   QStringLiteral("*.inf (%1)").arg(semCaixa("*.inf"))});
    }
    Paths::setCurrent(pasta);
    {
        WaitCursor busy;
        m_modelo.Abrir(escolhido);
    }
    mostrar();
    // A cancelled dialog gives an empty name, so the warnings then speak of the file still open.
    // Otherwise the folder is left out and just the file's name is told.
    avisarCarga(escolhido.isEmpty() ? m_modelo.OpFile() : QFileInfo(escolhido).fileName());
}

// Tells what the model found while loading. The two notices are independent, so a design may give
// both, one or none, and both are judged from the model's present state. It is called after
// mostrar(), so that the user sees the design behind the message.
void CabDesigner::avisarCarga(const QString& ficheiro)
{
    if (m_modelo.medidasDanificadas())
        MsgBox::exclamation(this, AvisoMedidasDanificadas(ficheiro));
    // With a count of 0 nothing is said.
    if (const int fora = m_modelo.foraDoDocumento(); fora > 0)
        MsgBox::info(this, QStringLiteral("%1 objecto(s) deste modelo estão fora dos limites do documento. Foram "
                                          "mantidos e são gravados com ele: aumente a altura ou o comprimento do "
                                          "documento para os ver.")
                               .arg(fora));
}

void CabDesigner::verTeste()
{
    const WaitCursor busy;
    // A page with boxes missing is not shown as the design.
    ImpressaoSpool::Imprimir(
        this,
        [this](const QString& spool) {
            // The model draws the design as it stands, unsaved changes included, into the spool
            // file it is given.
            m_modelo.VerTeste(spool);
            return 1;
        },
        ImpressaoSpool::Saida(true));
}

void CabDesigner::voltar()
{
    // Every file the program holds open is closed, the spool kept by the print-box append too.
    ImpreCxTxt::closeSpool();
    // The click wrapper in ligar() still calls mostrar() after this returns, so the window object
    // must live on until that slot has ended.
    unload();
}

// Opens the menu at the item's top left corner, not at the pointer. popup() returns at once, so
// the chosen entry runs later, through its own connection.
void CabDesigner::menuPosicionamento(RefItem item)
{
    const QPointF canto = m_canvas->rectangulo(m_modelo.lugar(item)).topLeft();
    m_px->popup(m_canvas->mapToGlobal(canto.toPoint()));
}

// ---------------------------------------------------------------- keys

bool CabDesigner::tecla(int codigo)
{
    // Takes Delete and F12 and leaves other keys alone. The result says whether the key was taken,
    // but both callers pass the event on either way.
    if (codigo != Modelo::TeclaDelete && codigo != Modelo::TeclaF12)
        return false;
    m_modelo.tecla(codigo);
    mostrar();
    return true;
}

void CabDesigner::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took reach the window; the filter saw those a control had first.
    QWidget* foco = QApplication::focusWidget();
    // When a control has the focus, eventFilter() has already given the key to the model. A key
    // the control did not use climbs up to the window, and without this test Delete would act
    // twice.
    if (!foco || foco == this)
        tecla(KeyCodes::fromQtKey(event->key(), event->modifiers()));
    // Passed on in either case, so the handling common to the windows still takes place.
    WindowBase::keyPressEvent(event);
}

bool CabDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // An unused key is offered to each parent in turn, and these are filtered as well. Comparing
    // with the focus widget lets the first delivery through alone, so one press counts once
    // however deep the control lies.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto* e = static_cast<QKeyEvent*>(event);
        tecla(KeyCodes::fromQtKey(e->key(), e->modifiers()));
    } else if (event->type() == QEvent::FocusOut && watched == controlo<Txt>(*this, "Txt3")->box()) {
        // Another window coming to the front or a popup menu opening takes the focus for a while,
        // and the editor stays open for both. Any other loss, such as Tab or a click on another
        // control, ends the editing and writes the text.
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            m_modelo.editorPerdeuFoco();
            mostrar();
        }
    }
    // The result of tecla() is not used to stop the event, so Delete still erases a character in a
    // text box.
    return WindowBase::eventFilter(watched, event);
}
