/*
 * Shows a map picture with the localities drawn on it and the number of members in each, and lets
 * the user zoom, drag, print, add maps and place localities. The grid holds the working list:
 * escolherMapa reads a map's localities, mostrarLocalidades puts them in the grid, and desenhar
 * draws the picture from the grid's rows. Changes made in the editor go to the grid and set
 * m_alterou; sairEditor writes them to the file under the server lock, merging when another
 * workstation changed it meanwhile. Hidden and visible labels carry the state between methods,
 * above all the number of the map shown and its record. Grid rows and position labels hold twips
 * while widgets move in pixels, so positions are converted with Px on the way in and out.
 */
#include "members/windows/SocPort.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/PushButton.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/images/SaveImage.h"
#include "core/records/CoresListagem.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/MapasSocios.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/ComposedEntry.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

// Serves both as the window's own name and as the key it is registered under, so the two stay
// equal.
const QString Nome = QStringLiteral("SocPort");
constexpr double W = 12000, H = 9000;
constexpr double Px = 15;  // twips a pixel
const QString Hint = QStringLiteral("Click sobre local exacto no mapa...") + u'\r' +
                     QStringLiteral("Obs:Pode arrastar a imagem com o rato para baixo e para cima");
const QString CodigoInvalido = QStringLiteral("O código Postal que Introduziu não é válido...") + u'\r' +
                               QStringLiteral("Escreva por Exemplo Para 8200-514; Escreva 8200514");
// The order must match the grid's format string in carregar and the field order in Linhas. Columns
// up to ColY can be edited by hand; ColSocios is counted from the members and is refused by
// editarCelula.
enum Coluna { ColNome, ColCodigo, ColX, ColY, ColSocios };

// Visible goes into the bag only to hide a panel; a panel shown from the start leaves the property
// out. The resize flags say how the panel follows the window when its size changes.
ControlDesenho painel(const char* nome, const char* texto, QRectF lugar, const char* contentor = "", int resize = 0,
                      bool visivel = true)
{
    PropertyBag b = Painel(Face, QString::fromUtf8(texto), 0, 2);
    if (!visivel)
        b.add(QStringLiteral("Visible"), false);
    return {"Dunmar.LabelEscuro", QString::fromLatin1(nome), lugar, b, -1, QString::fromLatin1(contentor), resize};
}

ControlDesenho caixa(const char* nome, QRectF lugar, const char* contentor, bool numero = false)
{
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, Caixa(numero, 2), -1, QString::fromLatin1(contentor)};
}

// Places are in twips, so the 12000 by 9000 window is 800 by 600 pixels. Each container stands
// before the controls that name it. Fr4 and Fc1 share the same corner and width: the locality
// editor covers the toolbar while it is open. The map surfaces, the grid and its edit box are not
// here; the constructor makes them.
QList<ControlDesenho> tabela()
{
    return {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image3", {0, 0, W, 60}, {{"Stretch", true}}, 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LB2",
         {120, 120, W - 1800, 375},
         Painel(Escuro, MapasSocios::TituloPortugal, Branco),
         -1,
         {},
         L::Width},
        botao("BtImg1", "Ajuda", {W - 1560, 60, 1440, 465}, "", L::Left),
        // The map panel.
        {"Dunmar.LabelEscuro", "Fc3", {120, 600, W - 3240, H - 720}, Painel(Face), -1, {}, L::Width | L::Height},
        // The toolbar.
        painel("Fr4", "", {W - 3000, 600, 2880, H - 720}, "", L::Left | L::Height),
        legenda("Label6", "Mapa", {120, 120, 2600, 270}, "Fr4"),
        {"VB.ComboBox", "Combo1", {120, 400, 2640, 330}, {}, -1, QStringLiteral("Fr4")},
        legenda("Label7", "% Zoom", {120, 840, 2600, 270}, "Fr4"),
        {"VB.ComboBox", "Combo2", {120, 1120, 1200, 330}, {}, -1, QStringLiteral("Fr4")},
        painel("Lb6", "", {120, 1560, 2640, 1600}, "Fr4"),
        botao("Botao3", "Definir Localizações", {120, H - 3960, 2640, 495}, "Fr4", L::Top),
        botao("BtImg2", "Adicionar Mapa", {120, H - 3400, 2640, 495}, "Fr4", L::Top),
        botao("BtImg6", "Alterar Mapa", {120, H - 2840, 2640, 495}, "Fr4", L::Top),
        botao("Botao2", "Imprimir", {120, H - 2280, 2640, 495}, "Fr4", L::Top),
        botao("Botao1", "Voltar", {120, H - 1720, 2640, 495}, "Fr4", L::Top),
        // The map definition panel.
        {"Dunmar.LabelEscuro", "FrMapa", {0, 0, 7200, 2640}, Painel(Face), -1, {}},
        titulo("FrMapaTitulo", "Adicionar Mapa", 7200, "FrMapa"),
        legenda("Label8", "Nome da Localização", {240, 660, 2000, 300}, "FrMapa"),
        caixa("Txt3", {2280, 630, 4680, 345}, "FrMapa"),
        legenda("Label9", "Mapa a utilizar", {240, 1140, 2000, 300}, "FrMapa"),
        caixa("Txt2", {2280, 1110, 3480, 345}, "FrMapa"),
        botao("BtImg3", "Alterar", {5880, 1080, 1080, 420}, "FrMapa"),
        botao("BtImg5", "Gravar", {1440, 1920, 2000, 495}, "FrMapa"),
        botao("BtImg4", "Voltar", {3760, 1920, 2000, 495}, "FrMapa"),
        // The locality editor.
        painel("Fc1", "", {W - 3000, 600, 2880, 4800}, "", L::Left, false),
        titulo("Fc1Titulo", "Local no Mapa", 2880, "Fc1"),
        legenda("Label11", "Horizontal", {120, 600, 1200, 270}, "Fc1"),
        valor("Label3", "00", {1380, 570, 1380, 330}, "Fc1"),
        legenda("Label12", "Vertical", {120, 1000, 1200, 270}, "Fc1"),
        valor("Label4", "00", {1380, 970, 1380, 330}, "Fc1"),
        legenda("Label13", "Código Postal", {120, 1440, 2600, 270}, "Fc1"),
        caixa("Loca", {120, 1720, 2640, 345}, "Fc1"),
        legenda("Label14", "Localidade", {120, 2160, 2600, 270}, "Fc1"),
        caixa("Txt1", {120, 2440, 2640, 345}, "Fc1"),
        botao("Botao4", "Gravar", {120, 3000, 2640, 495}, "Fc1"),
        botao("Botao6", "Tabela Local. Definidas", {120, 3560, 2640, 495}, "Fc1"),
        botao("Botao5", "Voltar", {120, 4120, 2640, 495}, "Fc1"),
        // The table panel.
        painel("Fr7", "", {240, 720, W - 3600, H - 1200}, "", L::Width | L::Height, false),
        {"Dunmar.LabelEscuro",
         "Fr9",
         {60, 60, W - 3720, 390},
         Painel(Escuro, QStringLiteral("Localidades com Localização Definida"), Branco),
         -1,
         QStringLiteral("Fr7"),
         L::Width},
        {"Vindal.ChBx",
         "ChBx1",
         {W - 4200, 90, 480, 330},
         Marca(QStringLiteral(" X"), false),
         -1,
         QStringLiteral("Fr7"),
         L::Left},
        painel("Fr8", "", {60, 510, W - 3720, H - 2160}, "Fr7", L::Width | L::Height),
        {"VB.Label",
         "Label1",
         {60, H - 1620, W - 3780, 330},
         Legenda(QStringLiteral("Para alterar o texto, faça Double Click com o Rato sobre o texto a Alterar, Para "
                                "eliminar, Faça Delete...")),
         -1,
         QStringLiteral("Fr7"),
         L::Width | L::Top},
    };
}

}  // namespace

// The table's controls are built first because the lines after look them up by name. carregar
// comes last: it fills the lists, reads the first map and draws it, so it needs the surfaces, the
// grid, the hidden labels and the connections already in place.
SocPort::SocPort(QWidget* parent) : WindowBase(Nome, QStringLiteral("Mapas de Localização"), QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    m_combo2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"));
    // The map's picture, chosen on the disk: its name is kept as the disk spells it.
    Controlo<TextBox>(*this, QStringLiteral("Txt2"))->setPathBox(true);
    QWidget* fc3 = Controlo(*this, QStringLiteral("Fc3"));
    // The map's frame: what lies outside it is cut off, so the map can be dragged beyond.
    m_frame1 = new QWidget(fc3);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(fc3->rect().adjusted(4, 4, -4, -4));
    // Watched for its resize, upon which eventFilter fits the map's frame to the panel again, 4
    // pixels in from each side.
    fc3->installEventFilter(this);
    // The map as seen outside the editor. The picture stretches to the label's size, so zoom only
    // has to resize the label.
    m_p1s = new QLabel(m_frame1);
    m_p1s->setObjectName(QStringLiteral("P1s"));
    m_p1s->setScaledContents(true);
    m_p1s->installEventFilter(this);
    // The editor's surface, at natural size: a point on it is a point of the picture, with no zoom
    // to undo. Mouse tracking makes moves arrive with no button held, which the two crossing lines
    // need to follow the pointer.
    m_pt1 = new QLabel(m_frame1);
    m_pt1->setObjectName(QStringLiteral("PT1"));
    m_pt1->hide();
    m_pt1->setMouseTracking(true);
    m_pt1->installEventFilter(this);
    m_shape1 = new QWidget(m_pt1);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setStyleSheet(QStringLiteral("border: 2px solid red; border-radius: 6px;"));
    m_shape1->resize(13, 13);
    m_shape1->hide();
    m_line1 = new QWidget(m_pt1);
    m_line2 = new QWidget(m_pt1);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line2->setObjectName(QStringLiteral("Line2"));
    for (QWidget* l : {m_line1, m_line2}) {
        l->setStyleSheet(QStringLiteral("background: #808080;"));
        // The lines lie right under the pointer. Unless they let the mouse through, they would
        // take the moves and clicks meant for m_pt1.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
    }
    m_image1 = new QLabel(Controlo(*this, QStringLiteral("Lb6")));
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->move(4, 4);
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, W - 3840, H - 2280}, QStringLiteral("Fr8"),
                     L::Width | L::Height);
    // A sibling of the grid, not its child, so that it can lie over a cell; editarCelula therefore
    // maps the cell's place to the common parent.
    m_text1 = new QLineEdit(m_grid1->parentWidget());
    m_text1->setObjectName(QStringLiteral("Text1"));
    ComposedEntry::keep(m_text1);
    m_text1->hide();
    m_text1->installEventFilter(this);
    Controlo(*this, QStringLiteral("FrMapa"))->hide();
    WindowParts::Centrar(*this, *Controlo(*this, QStringLiteral("FrMapa")));
    // Label5 holds the number of the map shown (1 is Portugal), Label10 the record number of that
    // map (0 when there is none to alter) and Label2 the temporary picture of the last print.
    addHiddenLabel(QStringLiteral("Label5"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("Label10"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("Label2"), QString());

    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QLatin1String(nome), this, std::move(accao));
    };
    clicar("BtImg1", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\localizacoes.rtf"), this); });
    clicar("Botao1", [this] { fechar(); });
    clicar("Botao2", [this] { imprimir(); });
    clicar("Botao3", [this] { entrarEditor(); });
    clicar("BtImg2", [this] { adicionarMapa(); });
    clicar("BtImg6", [this] { alterarMapa(); });
    clicar("BtImg3", [this] { escolherImagem(); });
    clicar("BtImg5", [this] { gravarMapa(); });
    clicar("BtImg4", [this] { EsconderPainel(*m_sb1, *Controlo(*this, QStringLiteral("FrMapa"))); });
    clicar("Botao4", [this] { adicionarLocalidade(); });
    clicar("Botao5", [this] { sairEditor(); });
    // ChBx1 acts as the table panel's close button. It is set back to unpressed at each opening,
    // because the click that closed the panel last time may have left it pressed.
    clicar("Botao6", [this] {
        Controlo(*this, QStringLiteral("Fr7"))->show();
        Controlo(*this, QStringLiteral("Fr7"))->raise();
        Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->writePressed(false);
    });
    clicar("ChBx1", [this] { Controlo(*this, QStringLiteral("Fr7"))->hide(); });
    for (const char* nome : {"Label3", "Label4"})
        clicar(nome, [this] { MsgBox::show(this, QMessageBox::NoIcon, Hint); });
    for (const char* nome : {"Loca", "Txt1"})
        Controlo<Txt>(*this, QLatin1String(nome))->box()->installEventFilter(this);
    // activated comes only from the user's choice, so code that moves Combo1 must call
    // escolherMapa itself, as carregar and gravarMapa do. Combo2 uses currentTextChanged instead,
    // which also fires from code: desenhar relies on that to apply 100%.
    connect(m_combo1, &QComboBox::activated, this, [this] { escolherMapa(); });
    connect(m_combo2, &QComboBox::currentTextChanged, this, [this] { zoom(); });
    // A click on the header row sorts by that column. Rows change place, so a row number kept from
    // before no longer points to the same locality.
    connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16, qint16, float, float) {
        if (m_grid1->MouseRow() == 0 && m_grid1->Rows() > 1) {
            m_grid1->setCol(m_grid1->MouseCol());
            m_grid1->sortColumns(m_grid1->MouseCol(), m_grid1->MouseCol(), GridRules::SortStringAscending);
        }
    });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { editarCelula(); });
    connect(m_grid1, &MSFlexGrid::KeyDown, this, [this](qint16& codigo, qint16) { teclaGrelha(codigo); });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

// Only a way to create the window is registered; each call makes a new one with no parent.
void SocPort::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new SocPort; });
}

// Looks for a text box first, then a hidden label, then the Caption of a visible control. A name
// found nowhere gives an empty text, which number conversions in the callers turn into 0.
QString SocPort::legenda(const QString& nome) const
{
    QWidget* c = Controlo(*this, nome);
    if (auto* t = qobject_cast<Txt*>(c))
        return t->Texto();
    if (HiddenLabel* h = const_cast<SocPort*>(this)->hiddenLabel(nome))
        return h->caption();
    return c ? c->property("Caption").toString() : QString();
}

// The writing side of legenda. A name that matches no text box, caption or hidden label is passed
// over without a word, so a misspelt name shows up only as a text that does not change.
void SocPort::setLegenda(const QString& nome, const QString& texto)
{
    QWidget* c = Controlo(*this, nome);
    if (auto* t = qobject_cast<Txt*>(c))
        t->writeTexto(texto);
    else if (auto* l = qobject_cast<CaptionBase*>(c))
        l->writeCaption(texto);
    else if (HiddenLabel* h = hiddenLabel(nome))
        h->setCaption(texto);
}

void SocPort::mostrarSombra(QWidget& painel) { MostrarPainel(*m_sb1, painel, *this); }

// The list of localities as the grid holds it.
struct SocPort::Linhas {
    // Row 0 is the header, so the localities start at row 1. Positions stay as texts, just as
    // typed or stored; a member count that is not a number becomes 0.
    static std::vector<MapasSocios::Linha> ler(const MSFlexGrid& g)
    {
        std::vector<MapasSocios::Linha> v;
        for (int r = 1; r < g.Rows(); ++r)
            v.push_back({g.TextMatrix(r, ColNome), g.TextMatrix(r, ColCodigo), g.TextMatrix(r, ColX),
                         g.TextMatrix(r, ColY), g.TextMatrix(r, ColSocios).toInt()});
        return v;
    }
    // Sets the row count to the list's size plus the header, so rows left from a longer list go
    // away and an empty list leaves the header alone.
    static void escrever(MSFlexGrid& g, const std::vector<MapasSocios::Linha>& v)
    {
        g.setRows(int(v.size()) + 1);
        for (int i = 0; i < int(v.size()); ++i) {
            const MapasSocios::Linha& l = v[size_t(i)];
            g.gridModel()->setRowTexts(i + 1, {l.localidade, l.codigo, l.x, l.y, QString::number(l.socios)});
        }
    }
};

// The format string gives the grid its five columns and must come before the widths and before
// escolherMapa writes rows. Combo1 must be filled first as well, since escolherMapa takes the map
// from its text.
void SocPort::carregar()
{
    const WaitCursor busy;
    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        Controlo<QLabel>(*this, QStringLiteral("Image3"), 0)->setPixmap(QPixmap::fromImage(principal->Image4()));
    m_combo1->addItems(MapasSocios::ListaMapas());
    m_grid1->setFixedCols(0);
    m_grid1->setFormatString(QStringLiteral("Localidade|Cód.Postal|Loc Hor.|Loc.vert|Nº Sócios"));
    m_grid1->setRows(1);
    const double larguras[] = {2850, 1200, 1200, 1200, 1200};
    for (int c = 0; c < 5; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    const soc* principal = soc::instance();
    // Adding maps, altering them and defining localities need level 9 or above. With no main
    // window to ask, the buttons are shown.
    const bool nivel9 = !principal || principal->Nivel()->caption().toInt() >= 9;
    for (const char* nome : {"BtImg2", "BtImg6", "Botao3"})
        Controlo(*this, QLatin1String(nome))->setVisible(nivel9);
    // Setting the index from code does not fire activated, so the first map is loaded by the call
    // that follows.
    m_combo1->setCurrentIndex(0);
    escolherMapa();
}

// Gathers what belongs to one reading: the rows, the damaged lines and the file's snapshot. A file
// that does not exist gives an empty list, unless LocalidadesDoMapaPortugal accepts it. Nothing in
// the window changes here, so a failed reading leaves the map shown as it was.
SocPort::Localidades SocPort::lerLocalidades(const QString& ficheiro)
{
    Localidades l;
    // Taken before the lines are read: if another workstation writes in between, the snapshot is
    // the older one and sairEditor notices the change. Taken afterwards, it would match a file
    // whose lines were never read here.
    l.lidas = FileSnapshot::take(ficheiro);
    if (MapasSocios::LocalidadesDoMapaPortugal(ficheiro) || GerirFicheiros::FicheiroExiste(ficheiro)) {
        l.linhas = MapasSocios::LerLocalidades(ficheiro, &l.danificadas);
        // Members are counted anew at each reading, so the count follows the members and not what
        // the file says.
        MapasSocios::Contar(l.linhas, MapasSocios::ContagemPostal::Ler());
    }
    return l;
}

// Replaces the whole locality state at once: file name, snapshot, damaged lines, grid rows and the
// unchanged copy that sairEditor later merges against. These must come from the same reading, and
// m_alterou goes back to false because grid and file then agree. The grid is written before the
// rows are moved away.
void SocPort::mostrarLocalidades(const QString& ficheiro, Localidades l)
{
    m_ficheiroLocalidades = ficheiro;
    m_lidas = l.lidas;
    m_danificadas = std::move(l.danificadas);
    Linhas::escrever(*m_grid1, l.linhas);
    m_carregadas = std::move(l.linhas);
    m_alterou = false;
}

void SocPort::escolherMapa()
{
    // What the chosen map needs is read before the window changes: a map whose
    // record or localities cannot be read is not shown (with no list, or the
    // list of another map), and the window keeps the map it showed, whole.
    RestoreOnThrow repor;
    // The index is copied now, so a failure puts Combo1 back on the map still shown and not on the
    // one just chosen.
    repor.onThrow([this, antes = m_entradaMostrada] { m_combo1->setCurrentIndex(antes); });
    // An entry number of 1 or less means the built-in map of Portugal, which has no record; higher
    // numbers have their name and picture in a record.
    const int n = MapasSocios::NumeroDaEntrada(m_combo1->currentText());
    const MapaLocalizacao m = n > 1 ? MapasSocios::LerMapa(n) : MapaLocalizacao{};
    const QString ficheiro = MapasLocalizacao::FicheiroLocalidades(n > 1 ? n : 1);
    Localidades lidas = lerLocalidades(ficheiro);
    if (n > 1) {
        m_caminhoImagem = m.CaminhoImagem.trimmed();
        setLegenda(QStringLiteral("LB2"), QStringLiteral("Localização de Sócios - ") + m.NomeMapa.trimmed());
        setLegenda(QStringLiteral("Txt3"), m.NomeMapa.trimmed());
        setLegenda(QStringLiteral("Txt2"), m_caminhoImagem);
        setLegenda(QStringLiteral("Label10"), QString::number(m.NumReg, 'f', 0));
        setLegenda(QStringLiteral("Label5"), QString::number(n));
    } else {
        // The picture path left by an earlier map may stay, since desenhar does not look at it
        // when Label5 is 1. Label10 at 0 makes alterarMapa refuse this map.
        setLegenda(QStringLiteral("Label5"), QStringLiteral("1"));
        setLegenda(QStringLiteral("Label10"), QStringLiteral("0"));
        setLegenda(QStringLiteral("LB2"), MapasSocios::TituloPortugal);
    }
    // The list goes into the grid before desenhar, which draws from the grid and from Label5. The
    // entry shown is recorded only now, after the readings succeeded.
    mostrarLocalidades(ficheiro, std::move(lidas));
    m_entradaMostrada = m_combo1->currentIndex();
    desenhar();
}

// Rebuilds the picture from the plain map and the grid's rows, then gives it to both surfaces and
// to the small view in Lb6. It also resets the view to 100% and sorts the grid by name, so after a
// call neither the zoom nor the row order can be taken as before.
void SocPort::desenhar()
{
    const WaitCursor busy;
    const int n = legenda(QStringLiteral("Label5")).toInt();
    if (n <= 1) {
        m_mapa = MapasSocios::MapaPortugal();
    } else {
        // A picture that cannot be loaded shows an empty surface: never the
        // previous map under this map's localities.
        QImageReader leitor(Paths::resolve(m_caminhoImagem));
        m_mapa = m_caminhoImagem.isEmpty() ? QImage() : leitor.read();
        if (m_mapa.isNull()) {
            m_mapa = QImage(800, 600, QImage::Format_RGB32);
            m_mapa.fill(Qt::white);
        }
    }
    m_desenho = MapasSocios::Desenhar(m_mapa, Linhas::ler(*m_grid1));
    m_pt1->setPixmap(QPixmap::fromImage(m_desenho));
    m_pt1->resize(m_desenho.size());
    m_line1->resize(1, m_desenho.height());
    m_line2->resize(m_desenho.width(), 1);
    m_p1s->setPixmap(QPixmap::fromImage(m_desenho));
    m_p1s->setGeometry(0, 0, m_desenho.width(), m_desenho.height());
    // The zoom list is filled once, on the first drawing. Adding the first entry to an empty list
    // makes it current, which already runs zoom; by then m_desenho and m_p1s hold the map.
    if (!m_zoomsCheios) {
        m_zoomsCheios = true;
        for (int z : MapasSocios::Zooms())
            m_combo2->addItem(QString::number(z));
    }
    // Setting a text that is already current fires nothing, so zoom is called directly in that
    // case; otherwise the change of text calls it.
    if (m_combo2->currentText() == u"100")
        zoom();
    else
        m_combo2->setCurrentText(QStringLiteral("100"));
    // The header counts as a row, so more than 2 means at least two localities. The picture is
    // already drawn; only the rows move, and labels matched to rows by position must be set again
    // afterwards.
    if (m_grid1->Rows() > 2)
        m_grid1->sortColumns(ColNome, ColNome, GridRules::SortGenericAscending);
    TeclarMsFlexGrid::EscalarImagem(m_desenho, *m_image1, 2.7);
    QWidget* lb6 = Controlo(*this, QStringLiteral("Lb6"));
    // 65 twips come to 4 whole pixels, so the panel is 8 pixels taller than the small picture,
    // which starts 4 pixels down.
    lb6->resize(lb6->width(), m_image1->height() + int(65 / Px) + 4);
}

// The size comes from the natural picture, not from the present one, so rounding does not build up
// over several zooms. Half the gain is taken from the position to grow around the middle: an 800
// by 600 map at (0, 0) going to 50% becomes 400 by 300, the gain is -300 in height and y becomes
// 150. Centrar then sets x anew. An empty zoom text reads as 0 and is ignored.
void SocPort::zoom()
{
    const int p = m_combo2->currentText().toInt();
    if (p <= 0 || m_desenho.isNull())
        return;
    const QSize novo(m_desenho.width() * p / 100, m_desenho.height() * p / 100);
    const QSize ganho = novo - m_p1s->size();
    m_p1s->setGeometry(m_p1s->x() - ganho.width() / 2, m_p1s->y() - ganho.height() / 2, novo.width(), novo.height());
    Centrar();
}

// Centres the map across but keeps its height as the user dragged it. Only a map pushed wholly
// past the top or left edge is centred vertically too, so that it can be seen again.
void SocPort::Centrar()
{
    m_frame1->setGeometry(m_frame1->parentWidget()->rect().adjusted(4, 4, -4, -4));
    int x = (m_frame1->width() - m_p1s->width()) / 2, y = m_p1s->y();
    if (m_p1s->geometry().bottom() < 0 || m_p1s->geometry().right() < 0)
        y = (m_frame1->height() - m_p1s->height()) / 2;
    m_p1s->move(x, y);
}

// Sends mouse events to the surface they belong to and handles focus leaving the edit boxes.
// Editor labels are told apart by being in m_nomLc. Events of the three kinds of surface return
// from here directly and do not reach WindowBase's filter.
bool SocPort::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_frame1->parentWidget() && evento->type() == QEvent::Resize)
        m_frame1->setGeometry(m_frame1->parentWidget()->rect().adjusted(4, 4, -4, -4));
    if (objecto == m_p1s)
        return ratoMapa(evento);
    if (objecto == m_pt1)
        return ratoSuperficie(evento);
    if (auto* etiqueta = qobject_cast<QLabel*>(objecto); etiqueta && m_nomLc.contains(etiqueta))
        return ratoEtiqueta(etiqueta, evento);
    if (evento->type() == QEvent::FocusOut) {
        if (objecto == m_text1) {
            acabarEdicao();
        } else if (objecto == Controlo<Txt>(*this, QStringLiteral("Loca"))->box() && isVisible()) {
            bool ok = false;
            legenda(QStringLiteral("Loca")).trimmed().toLongLong(&ok);
            if (ok) {
                setLegenda(QStringLiteral("Botao4"), QStringLiteral("Gravar"));
                Controlo<PushButton>(*this, QStringLiteral("Botao4"))->writeEnabled(true);
            } else {
                MsgBox::show(this, QMessageBox::NoIcon, CodigoInvalido);
            }
        } else if (objecto == Controlo<Txt>(*this, QStringLiteral("Txt1"))->box()) {
            // Puts back the caption that adicionarLocalidade changed to "Gravado" and allows
            // another save. The code itself is checked there, when the button is pressed.
            setLegenda(QStringLiteral("Botao4"), QStringLiteral("Gravar"));
            Controlo<PushButton>(*this, QStringLiteral("Botao4"))->writeEnabled(true);
        }
    }
    return WindowBase::eventFilter(objecto, evento);
}

// A press records the point and a move with the left button held drags the map. Other events,
// painting among them, return false so the label handles them itself.
bool SocPort::ratoMapa(QEvent* evento)
{
    auto* rato = dynamic_cast<QMouseEvent*>(evento);
    if (!rato)
        return false;
    const QPoint p = rato->position().toPoint();
    if (evento->type() == QEvent::MouseButtonPress && rato->button() == Qt::LeftButton) {
        // The point on the map at natural size, whatever the zoom.
        const double escala = m_p1s->width() > 0 ? double(m_desenho.width()) / m_p1s->width() : 1;
        const QPoint natural(int(p.x() * escala), int(p.y() * escala));
        setLegenda(QStringLiteral("Label3"), QString::number(natural.x() * Px));
        setLegenda(QStringLiteral("Label4"), QString::number(natural.y() * Px));
        // The mark belongs to the editor's surface and stays hidden here; entrarEditor shows it,
        // so the editor opens with the last point clicked on the map.
        m_shape1->move(natural - QPoint(m_shape1->width() / 2, m_shape1->height() / 2));
        // Screen coordinates are used for dragging because the label moves under the pointer; its
        // own coordinates would shift with each step.
        m_ultimo = rato->globalPosition().toPoint();
        return true;
    }
    if (evento->type() == QEvent::MouseMove) {
        const QPoint global = rato->globalPosition().toPoint();
        if (rato->buttons() & Qt::LeftButton)
            m_p1s->move(m_p1s->pos() + (global - m_ultimo));
        m_ultimo = global;
        return true;
    }
    return false;
}

// The editor's surface is at natural size, so the pointer's place is turned into twips with no
// scale. With the left button held the surface is dragged; with it free, the crossing lines follow
// the pointer. A left press hides the lines and puts the mark on the point.
bool SocPort::ratoSuperficie(QEvent* evento)
{
    auto* rato = dynamic_cast<QMouseEvent*>(evento);
    if (!rato)
        return false;
    const QPoint p = rato->position().toPoint();
    switch (evento->type()) {
    case QEvent::MouseMove:
        if (rato->buttons() & Qt::LeftButton) {
            m_pt1->move(m_pt1->pos() + (rato->globalPosition().toPoint() - m_ultimo));
        } else {
            m_line1->move(p.x(), 0);
            m_line2->move(0, p.y());
        }
        m_ultimo = rato->globalPosition().toPoint();
        return true;
    case QEvent::MouseButtonPress:
        if (rato->button() == Qt::LeftButton) {
            m_line1->hide();
            m_line2->hide();
            setLegenda(QStringLiteral("Label3"), QString::number(p.x() * Px));
            setLegenda(QStringLiteral("Label4"), QString::number(p.y() * Px));
            m_shape1->move(p - QPoint(m_shape1->width() / 2, m_shape1->height() / 2));
            m_shape1->show();
            m_ultimo = rato->globalPosition().toPoint();
        } else if (rato->button() == Qt::RightButton) {
            m_line1->move(p.x(), 0);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (rato->button() == Qt::LeftButton) {
            m_line1->show();
            m_line2->show();
        }
        return true;
    default: return false;
    }
}

// Drags a locality's name to a new place. The grid is changed on release, not during the move, and
// the file only when sairEditor runs.
bool SocPort::ratoEtiqueta(QLabel* etiqueta, QEvent* evento)
{
    auto* rato = dynamic_cast<QMouseEvent*>(evento);
    if (!rato)
        return false;
    // Copies the label's place, code and name into the editor's boxes, so they show the locality
    // being dragged; the release then takes the new position from Label3 and Label4.
    const auto seguir = [&] {
        setLegenda(QStringLiteral("Label3"), QString::number(etiqueta->x() * Px));
        setLegenda(QStringLiteral("Label4"), QString::number(etiqueta->y() * Px));
        setLegenda(QStringLiteral("Loca"), etiqueta->property("Tag").toString());
        setLegenda(QStringLiteral("Txt1"), etiqueta->text());
    };
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        seguir();
        etiqueta->setCursor(Qt::ClosedHandCursor);
        m_premido = rato->position().toPoint();
        return true;
    case QEvent::MouseMove:
        if (rato->buttons() & Qt::LeftButton) {
            // Both points are relative to the label, so the spot first pressed stays under the
            // pointer: pressed at x 5 and now at x 12, the label moves 7 pixels.
            etiqueta->move(etiqueta->pos() + (rato->position().toPoint() - m_premido));
            seguir();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        etiqueta->setCursor(Qt::OpenHandCursor);
        if (rato->button() != Qt::LeftButton)
            return true;
        const WaitCursor busy;
        const QString tag = etiqueta->property("Tag").toString();
        // The row is found by postal code, not by the label's index, since sorting the grid may
        // have moved it. The first match takes the position and the search stops.
        for (int r = 1; r < m_grid1->Rows(); ++r)
            if (m_grid1->TextMatrix(r, ColCodigo) == tag) {
                // Positions come back as whole pixels times 15: a stored 1234 is shown at pixel 82
                // and is written as 1230 after a release.
                m_grid1->setTextMatrix(r, ColX, legenda(QStringLiteral("Label3")));
                m_grid1->setTextMatrix(r, ColY, legenda(QStringLiteral("Label4")));
                m_alterou = true;
                break;
            }
        desenhar();
        return true;
    }
    default: return false;
    }
}

// Swaps the zoomed map for the natural-size surface and gives each locality in the grid a movable
// label. Save starts disabled and opens when focus leaves one of the text boxes. Lines of the file
// that could not be read are told to the user here, before any change is made.
void SocPort::entrarEditor()
{
    m_p1s->hide();
    m_pt1->move(0, 0);
    m_pt1->show();
    QWidget* fc1 = Controlo(*this, QStringLiteral("Fc1"));
    fc1->show();
    fc1->raise();
    m_shape1->show();
    m_line1->setGeometry(0, 0, 1, m_pt1->height());
    m_line2->setGeometry(0, 0, m_pt1->width(), 1);
    m_line1->show();
    m_line2->show();
    Controlo<PushButton>(*this, QStringLiteral("Botao4"))->writeEnabled(false);
    Controlo(*this, QStringLiteral("Botao5"))->setFocus();
    for (int r = 1; r < m_grid1->Rows(); ++r)
        criarEtiqueta(r);
    if (const QString aviso = MapasSocios::AvisoLinhasDanificadas(m_ficheiroLocalidades, m_danificadas);
        !aviso.isEmpty())
        MsgBox::show(this, QMessageBox::Warning, aviso);
}

// Label r - 1 belongs to grid row r. An existing label is reused, so calling this again for a row
// brings its text, code and place up to date after a sort. Slots not yet used are null. A position
// of 3000 twips lands on pixel 200, and one that is not a number on 0.
void SocPort::criarEtiqueta(int r)
{
    while (m_nomLc.size() < r)
        m_nomLc.append(nullptr);
    QPointer<QLabel>& e = m_nomLc[r - 1];
    if (!e) {
        e = new QLabel(m_pt1);
        e->setObjectName(QStringLiteral("NomLc"));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        e->setFont(f);
        e->setStyleSheet(QStringLiteral("color: #000080;"));
        e->setCursor(Qt::OpenHandCursor);
        e->installEventFilter(this);
    }
    e->setText(m_grid1->TextMatrix(r, ColNome));
    e->setProperty("Tag", m_grid1->TextMatrix(r, ColCodigo));
    e->adjustSize();
    e->move(int(Regional::parseNumber(m_grid1->TextMatrix(r, ColX)).value_or(0) / Px),
            int(Regional::parseNumber(m_grid1->TextMatrix(r, ColY)).value_or(0) / Px));
    e->show();
}

// Deletion waits for the event loop, which matters if a label is still handling an event. Clearing
// the list at once means eventFilter no longer takes those labels for localities, and the next
// entrarEditor makes new ones.
void SocPort::apagarEtiquetas()
{
    for (const QPointer<QLabel>& e : std::as_const(m_nomLc))
        if (e)
            e->deleteLater();
    m_nomLc.clear();
}

// Adds the locality in the boxes as a new grid row at the point last clicked. The refusal is
// checked first, so a rejected code or name leaves grid and button as they were.
void SocPort::adicionarLocalidade()
{
    const QString codigo = legenda(QStringLiteral("Loca")).trimmed();
    const QString nome = legenda(QStringLiteral("Txt1"));
    if (const std::optional<QString> recusa = MapasSocios::RecusaNovaLocalidade(Linhas::ler(*m_grid1), codigo, nome)) {
        MsgBox::critical(this, *recusa);
        return;
    }
    const WaitCursor busy;
    auto* botao4 = Controlo<PushButton>(*this, QStringLiteral("Botao4"));
    // Disabled at once, so a second press does not add the same locality; leaving one of the text
    // boxes enables it again.
    botao4->writeEnabled(false);
    const int socios = MapasSocios::ContagemPostal::Ler().contar(codigo);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    // Half the width of the code in twips, so the text is centred on the point clicked, and 400
    // twips higher. With a code 50 pixels wide this is 375: a click at 3000, 1500 gives the
    // position 2625, 1100.
    const double meia = QFontMetricsF(f).horizontalAdvance(codigo) * Px / 2;
    const double x = Regional::parseNumber(legenda(QStringLiteral("Label3"))).value_or(0) - meia;
    const double y = Regional::parseNumber(legenda(QStringLiteral("Label4"))).value_or(0) - 400;
    // Positions as the system's number texts: whole twips without a separator.
    const auto texto = [](double v) {
        return v == std::round(v) ? QString::number(qint64(v)) : Regional::formatNumber(v, u"0.00");
    };
    setLegenda(QStringLiteral("Label3"), texto(x));
    setLegenda(QStringLiteral("Label4"), texto(y));
    // The old row count is the index of the new last row, since the header is row 0.
    const int r = m_grid1->Rows();
    m_grid1->setRows(r + 1);
    m_grid1->gridModel()->setRowTexts(r, {nome, codigo, legenda(QStringLiteral("Label3")),
                                          legenda(QStringLiteral("Label4")), QString::number(socios)});
    criarEtiqueta(r);
    m_alterou = true;
    desenhar();
    // The drawing sorted the list: the labels follow their rows again.
    for (int k = 1; k < m_grid1->Rows(); ++k)
        criarEtiqueta(k);
    // At this point the locality is in the grid and not yet in the file. Focus moves to Botao5,
    // whose sairEditor does the writing.
    setLegenda(QStringLiteral("Botao4"), QStringLiteral("Gravado"));
    Controlo(*this, QStringLiteral("Botao5"))->setFocus();
}

// Opens Text1 over the current cell. The header, places outside the grid and the member count are
// refused. The cell is remembered because the grid's current cell may have changed by the time the
// edit ends.
void SocPort::editarCelula()
{
    const int r = m_grid1->Row(), c = m_grid1->Col();
    if (r < 1 || r >= m_grid1->Rows() || c < 0 || c > ColY)
        return;
    const QRect celula = m_grid1->visualRect(m_grid1->model()->index(r, c));
    m_text1->setGeometry(QRect(m_grid1->viewport()->mapTo(m_text1->parentWidget(), celula.topLeft()), celula.size()));
    m_text1->setText(m_grid1->TextMatrix(r, c));
    m_celulaLinha = r;
    m_celulaColuna = c;
    m_text1->show();
    m_text1->raise();
    m_text1->setFocus();
}

// Called when Text1 loses focus. An accepted text goes into the grid and marks the list as
// changed; a refused one leaves the cell as it was. The member count of an altered postal code is
// brought up to date when sairEditor reads the file back.
void SocPort::acabarEdicao()
{
    if (m_celulaLinha < 1 || !m_text1->isVisible())
        return;
    const int r = m_celulaLinha, c = m_celulaColuna;
    // Cleared before hiding: hiding a box that has focus makes it lose focus, which would call
    // this method again, and the test at the top then ends that second call. The message box could
    // do the same.
    m_celulaLinha = m_celulaColuna = -1;
    m_text1->hide();
    const QString texto = m_text1->text();
    if (const std::optional<QString> recusa = MapasSocios::RecusaEdicao(c, texto)) {
        MsgBox::critical(this, *recusa);
    } else if (r < m_grid1->Rows()) {
        m_grid1->setTextMatrix(r, c, texto);
        m_alterou = true;
    }
    m_grid1->setFocus();
}

void SocPort::teclaGrelha(qint16& codigo)
{
    // 46 is the Delete key. The grid does not let its last ordinary row be removed, so with a
    // single locality left the row count is cut down to the header instead.
    if (codigo == 46) {
        if (m_grid1->Rows() > 2)
            m_grid1->RemoveItem(m_grid1->Row());
        else
            m_grid1->setRows(1);
        m_alterou = true;
        return;
    }
    // Key codes for letters are those of the capitals; adding 32 gives the small letter, so A goes
    // from 65 to 97. Other keys pass unchanged.
    qint16 tecla = codigo >= 65 && codigo <= 90 ? qint16(codigo + 32) : codigo;
    const double anterior = m_ultimaTecla;
    TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
    // Whatever the search did with m_ultimaTecla, it ends up holding this key.
    m_ultimaTecla = anterior == tecla ? anterior : double(tecla);
}

// Writes the changes, if there are any, and closes the editor. Each return on the way leaves the
// editor open with the changes in the grid and m_alterou still true, so the user can try again.
void SocPort::sairEditor()
{
    {
        const WaitCursor busy;
        if (m_alterou) {
            // A name the file cannot hold is asked about before anything is written.
            if (!ConfirmarGravacao(this, MapasSocios::NomesAGravar(Linhas::ler(*m_grid1))))
                return;  // the changes stay in the list
            Failure falha;
            // Runs at most twice. The first turn writes only if the file is unchanged since it was
            // read. If not, the inner block ends and frees the lock before the question, so other
            // workstations do not wait for the answer. A yes sets juntar, and the second turn
            // takes a new lock and merges.
            for (bool juntar = false;;) {
                {
                    const ServerLock lock([this] { return Serv::Reservar(this); });
                    if (!lock.held())
                        return;
                    // The list replaces the file only when the file is still
                    // what it was read from, or once the user chose to merge;
                    // the file's damaged lines stay in it as they are now.
                    if (juntar || m_lidas.current()) {
                        // Read again under the lock, so both the merge and the damaged lines come
                        // from the file as it is at the moment of writing.
                        QStringList danificadas;
                        const std::vector<MapasSocios::Linha> actuais =
                            MapasSocios::LerLocalidades(m_ficheiroLocalidades, &danificadas);
                        std::vector<MapasSocios::Linha> linhas = Linhas::ler(*m_grid1);
                        if (juntar)
                            linhas = MapasSocios::JuntarLocalidades(m_carregadas, linhas, actuais);
                        falha = MapasSocios::GravarLocalidades(m_ficheiroLocalidades, linhas, danificadas);
                        break;
                    }
                }
                const QString pergunta =
                    ChangedElsewhere(QStringLiteral("as localidades deste mapa")).text +
                    QStringLiteral("\nDeseja manter as localidades do outro posto e aplicar as suas alterações por "
                                   "cima?");
                if (!MsgBox::yesNo(this, pergunta))
                    return;  // the changes stay in the list
                juntar = true;
            }
            if (falha) {
                // The changes stay in the list, to be written again.
                MsgBox::critical(this, falha.text);
                return;
            }
            // Read back: the list shows what was written, merge included.
            mostrarLocalidades(m_ficheiroLocalidades, lerLocalidades(m_ficheiroLocalidades));
            desenhar();
        }
    }
    // Reached when nothing had changed or the write succeeded. It undoes entrarEditor: the labels
    // go and the zoomed map takes the place of the editor's surface.
    Controlo(*this, QStringLiteral("Fr7"))->hide();
    apagarEtiquetas();
    Controlo(*this, QStringLiteral("Fc1"))->hide();
    m_shape1->hide();
    m_pt1->hide();
    m_line1->hide();
    m_line2->hide();
    m_p1s->show();
    Controlo(*this, QStringLiteral("Botao1"))->setFocus();
}

// Saves the drawn map to a temporary picture and composes the print from it and the grid's rows.
// The picture stays on disk after printing; its name in Label2 lets the next print or fechar
// remove it.
void SocPort::imprimir()
{
    const WaitCursor busy;
    const CoresListagem cores = CoresListagem::Ler();
    const QString anterior = legenda(QStringLiteral("Label2"));
    if (!anterior.isEmpty()) {
        QFile::remove(anterior);
        setLegenda(QStringLiteral("Label2"), QString());
    }
    const QString imagem = GerirFicheiros::FicheiroTemporario();
    // saveImage gives a true value when it fails. Having no temporary name and failing to save end
    // in the same message, and Label2 is then left empty.
    if (imagem.isEmpty() || saveImage(m_desenho, imagem)) {
        MsgBox::critical(this, ErrosNomes::NomeErro(qint16(VbErrors::PathNotFound), {}));
        return;
    }
    setLegenda(QStringLiteral("Label2"), imagem);
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            return MapasSocios::ComporImpressao(legenda(QStringLiteral("LB2")), imagem, m_desenho.size(),
                                                legenda(QStringLiteral("Label5")) == u"1", Linhas::ler(*m_grid1), cores,
                                                spool);
        },
        ImpressaoSpool::Saida(true, legenda(QStringLiteral("LB2"))));
}

// Label10 at 0 tells gravarMapa to add a record instead of altering one. The boxes are emptied
// because they may still hold the name and picture of the map shown.
void SocPort::adicionarMapa()
{
    setLegenda(QStringLiteral("Label10"), QStringLiteral("0"));
    QWidget* frMapa = Controlo(*this, QStringLiteral("FrMapa"));
    mostrarSombra(*frMapa);
    setLegenda(QStringLiteral("Txt3"), QString());
    setLegenda(QStringLiteral("Txt2"), QString());
}

// The panel opens with the name and picture that escolherMapa put in the boxes. The map of
// Portugal has record 0 and cannot be altered.
void SocPort::alterarMapa()
{
    if (legenda(QStringLiteral("Label10")).toDouble() > 0)
        mostrarSombra(*Controlo(*this, QStringLiteral("FrMapa")));
    else
        MsgBox::show(this, QMessageBox::NoIcon, QStringLiteral("Este mapa não pode ser alterado."));
}

void SocPort::escolherImagem()
{
    const QString pasta = QDir::currentPath();
    QFileDialog dialogo(this, QStringLiteral("Indique a Imagem a inserir"), pasta,
                        QStringLiteral("Imagens (*.bmp *.ico *.jpg *.gif *.png *.wmf *.emf)"));
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    QString escolhido;
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        escolhido = dialogo.selectedFiles().constFirst();
    // A file dialog can change the working folder. It is put back because the path made next is
    // relative to it.
    Paths::setCurrent(pasta);
    QString base = pasta + u'/';
    // Cancelling empties the box, even if it held a picture before. A chosen file is kept relative
    // to the working folder, and desenhar resolves it when loading.
    setLegenda(QStringLiteral("Txt2"),
               escolhido.isEmpty() ? QString() : GerirFicheiros::CaminhoRelativo(escolhido, base));
}

// Adds a map when Label10 is 0 and alters the record it names otherwise. Texts the record cannot
// hold are asked about before the lock is taken, so the lock is not kept while the user decides.
void SocPort::gravarMapa()
{
    const double numReg = legenda(QStringLiteral("Label10")).toDouble();
    const QString nome = legenda(QStringLiteral("Txt3"));
    const QString caminho = legenda(QStringLiteral("Txt2"));
    if (!ConfirmarGravacao(this, {{QStringLiteral("Nome da Localização"), nome, MapaLocalizacao::LarguraNome},
                                  TextoGravavel::Inteiro(QStringLiteral("Mapa a utilizar"), caminho,
                                                         MapaLocalizacao::LarguraCaminho)}))
        return;
    std::optional<qint64> n;
    Failure falha;
    {
        // The next free record and its write under one lock: two workstations
        // adding a map at once never write the same record.
        const ServerLock lock([this] { return Serv::Reservar(this); });
        if (!lock.held())
            return;
        n = MapasSocios::GravarMapa(numReg, nome, caminho, &falha);
    }
    // The lock has been released by the end of the block above, so the message does not hold up
    // other workstations. The panel stays open with its texts.
    if (!n) {
        MsgBox::critical(this, falha.text);
        return;
    }
    EsconderPainel(*m_sb1, *Controlo(*this, QStringLiteral("FrMapa")));
    if (numReg <= 0) {
        // Map numbers run one ahead of the records, number 1 being Portugal: record 1 becomes the
        // entry "02-" followed by the name. The number is padded to two digits.
        m_combo1->addItem(QStringLiteral("%1-%2").arg(*n + 1, 2, 10, QLatin1Char('0')).arg(nome.trimmed()));
        m_combo1->setCurrentIndex(m_combo1->count() - 1);
        // Selecting from code loads nothing by itself. This call reads the new map back and sets
        // Label10 to its record, so a later save alters it and does not add it again.
        escolherMapa();
        return;
    }
    // The map altered is the one shown: its picture anew, its localities read again.
    const QString ficheiro = MapasLocalizacao::FicheiroLocalidades(int(*n + 1));
    // The grid, the picture path and the map number are set before desenhar, which builds the
    // picture from these three.
    mostrarLocalidades(ficheiro, lerLocalidades(ficheiro));
    m_caminhoImagem = caminho.trimmed();
    setLegenda(QStringLiteral("Label5"), QString::number(*n + 1));
    desenhar();
}

// Removes the last print's temporary picture before unloading, since Label2, the only note of its
// name, goes with the window.
void SocPort::fechar()
{
    const QString anterior = legenda(QStringLiteral("Label2"));
    if (!anterior.isEmpty())
        QFile::remove(anterior);
    setLegenda(QStringLiteral("Label2"), QString());
    unload();
}
