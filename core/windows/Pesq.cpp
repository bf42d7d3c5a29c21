/*
 * Finds a member and hands the member's internal code to the window that asked. Requests arrive as
 * captions of hidden labels: VerData reloads the full list in Grid1, Nome, Mora and Loca search it
 * by text and copy the hits to Grid3, and Cod looks up one number. The window's own boxes write
 * into the same labels, so typed and outside requests share one path. Moving through a list keeps
 * CodInt on the current row; escolher() delivers it to the window named in Objecto, and cancelar()
 * closes without delivering.
 */
#include "core/windows/Pesq.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/search/ProcurarTextos.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/grid/GridRules.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <cmath>

namespace {

using namespace PesquisaSocios;

// In twips, like the rectangles of the table; pixeis() converts the one frame that is created by
// hand.
constexpr double DesignLargura = 12000, DesignAltura = 9000;
const QString NaoEncontradoTexto = QStringLiteral("Sócio não encontrado no sistema.");
const QString NaoEncontradoNumero = QStringLiteral("Sócio não encontrado");
// Both lists occupy this place: Grid3 lies over Grid1 while results are shown and is hidden to
// uncover the full list.
const QRectF LugarListas(180, 1290, 11655, 7530);

// Who receives the chosen member: the caller's window name, compared exactly,
// and its receiving label. The member file viewer then also gets "9" in Transfer.
struct Entrega {
    const char* objecto;
    const char* etiqueta;
};
// A caller that is not listed here receives nothing: escolher() finds no match, clears Objecto and
// hides the window. A new caller needs a row with its registered name and the hidden label it
// listens to.
constexpr Entrega Entregas[] = {
    {"SOC12", "Label17"},       {"SocNt1", "CodInt"},     {"soc32", "Apresenta"},     {"Soc231B", "Apresenta"},
    {"soc331", "Apresenta"},    {"Soc5903b", "CodInt"},   {"SocList", "Apresenta"},   {"SocCirc", "Apresenta"},
    {"SocEventos", "Apresenta"}, {"socSms", "CDInt"},      {"socMail", "CDInt"},
};


// A magnifying glass over a button's picture: the buttons that search.
QPixmap lupa(const QColor& cor)
{
    QPixmap imagem = BotoesImagem::Gradiente(cor, {33, 25});
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1B, 0x3A, 0x5C), 2));
    // In the 33 by 25 picture the lens is a circle of radius 5 round (14, 11), and the handle runs
    // from (18, 15) to (22, 19), starting just outside the rim.
    const QPointF centro(14, 11);
    p.drawEllipse(centro, 5, 5);
    p.drawLine(centro + QPointF(4, 4), centro + QPointF(8, 8));
    return imagem;
}

const QColor FaceNormal(0xD8, 0xC3, 0xA5), FaceFoco(0xF0, 0xB0, 0x50);

PropertyBag botao(const QString& legenda, bool procura = false)
{
    // Static locals, drawn once at the first button and shared by the rest. Being local also
    // delays them until a window is built, since a QPixmap needs the application object to exist.
    static const QPixmap normal = BotoesImagem::Gradiente(FaceNormal), foco = BotoesImagem::Gradiente(FaceFoco);
    static const QPixmap lupaNormal = lupa(FaceNormal), lupaFoco = lupa(FaceFoco);
    return {{"BackColor", 0xECF1F6u},
            {"ForeColor", 0x1B3A5Cu},
            {"ForeColorFoco", 0x000000u},
            {"Caption", legenda},
            {"ImgNrm", procura ? lupaNormal : normal},
            {"ImgFoc", procura ? lupaFoco : foco},
            {"Font", QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold)}};
}

PropertyBag painel(quint32 face, const QString& legenda = {}, quint32 texto = 0)
{
    QFont fonte(QStringLiteral("Liberation Sans"), 10);
    fonte.setBold(true);
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", face}, {"ForeColor", texto},
            {"Caption", legenda},        {"BorderSize", qint16(2)},   {"Alignment", 2},    {"Font", fonte}};
}

PropertyBag caixa(const QString& texto)
{
    return {{"LinInfDirCor", 0xFFFFFFu}, {"LinSupEsqCor", 0x808080u},   {"BackColor", 0xFFFFFFu},
            {"CorFoco", 0xC0FFFFu},      {"ForeColorFoco", 0x000000u},  {"ForeColor", 0x000000u},
            {"AplicarFoco", true},       {"Font", QFont(QStringLiteral("Liberation Sans"), 10)},
            {"Texto", texto}};
}

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    // Uses the main window's strip picture when that window exists, and the built-in one
    // otherwise.
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : SocPictures::faixa());
    const PropertyBag decoracao{{"Stretch", true}, {"Picture", faixa}};
    const PropertyBag legenda{{"Font", QFont(QStringLiteral("Liberation Sans"), 9, QFont::Bold)}};
    PropertyBag nome = legenda, numero = legenda;
    nome.add(QStringLiteral("Caption"), QStringLiteral("Nome:"));
    numero.add(QStringLiteral("Caption"), QStringLiteral("Nº"));
    // The two buttons at the right carry the same Left flag as the frame Shape1, so that all three
    // move together when the window is resized. LB4 surrounds the lists with 60 twips on each
    // side.
    return {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, decoracao, 0, {}, L::Width},
        {"Dunmar.LabelEscuro", "Info", {120, 120, 11775, 375}, painel(0x5C3A1B, "Info", 0xFFFFFF), -1, {}, L::Width},
        {"VB.Image", "Image1", {0, 555, 12000, 60}, decoracao, 2, {}, L::Width},
        {"VB.Label", "Label1", {120, 735, 600, 255}, nome, -1, {}, 0},
        {"Quilla.Txt", "Txt1", {720, 675, 4200, 375}, caixa({}), -1, {}, 0},
        {"Kestrin.BtImg", "BtImg5", {4980, 675, 495, 375}, botao({}, true), -1, {}, 0},
        {"VB.Label", "Label2", {5640, 735, 300, 255}, numero, -1, {}, 0},
        {"Quilla.Txt", "Txt2", {5940, 675, 1200, 375}, caixa(QStringLiteral("000")), -1, {}, 0},
        {"Kestrin.BtImg", "BtImg1", {7200, 675, 495, 375}, botao({}, true), -1, {}, 0},
        {"Kestrin.BtImg", "Botao5", {9180, 660, 1290, 420}, botao(QStringLiteral("Confirmar")), -1, {}, L::Left},
        {"Kestrin.BtImg", "Botao6", {10545, 660, 1290, 420}, botao(QStringLiteral("Cancelar")), -1, {}, L::Left},
        {"VB.Image", "Image1", {0, 1170, 12000, 7830}, decoracao, 1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB4", {120, 1230, 11775, 7650}, painel(0xECF1F6), -1, {}, L::Width | L::Height},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", LugarListas, {}, -1, {}, L::Width | L::Height},
        {"MSFlexGridLib.MSFlexGrid", "Grid3", LugarListas, {}, -1, {}, L::Width | L::Height},
    };
}

QRect pixeis(const QRectF& twips)
{
    return QRect(Twips::toPixels(twips.left()), Twips::toPixels(twips.top()), Twips::toPixels(twips.width()),
                 Twips::toPixels(twips.height()));
}

}  // namespace

// The hidden labels come first, with their starting captions, because the connections below need
// them.
Pesq::Pesq(QWidget* parent)
    : WindowBase(QStringLiteral("Pesq"), QStringLiteral("Pesquisar Sócio"), QSizeF(DesignLargura, DesignAltura),
                 parent),
      m_verData(addHiddenLabel(QStringLiteral("VerData"), QStringLiteral("00000"))),
      m_objecto(addHiddenLabel(QStringLiteral("Objecto"), QStringLiteral("xxxxxx"))),
      m_nome(addHiddenLabel(QStringLiteral("Nome"), QStringLiteral("Label1"))),
      m_mora(addHiddenLabel(QStringLiteral("Mora"), QStringLiteral("Label1"))),
      m_loca(addHiddenLabel(QStringLiteral("Loca"), QStringLiteral("Label1"))),
      m_cod(addHiddenLabel(QStringLiteral("Cod"), QStringLiteral("0"))),
      m_codInt(addHiddenLabel(QStringLiteral("CodInt"), QStringLiteral("0"))),
      m_email(addHiddenLabel(QStringLiteral("Email"), QStringLiteral("Email")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Info());
    Controlo(*this, QStringLiteral("Txt1"))->setToolTip(QStringLiteral("Pesquisar Sócio pelo Nome"));
    Controlo(*this, QStringLiteral("Txt2"))->setToolTip(QStringLiteral("Pesquisar Sócios Pelo Número"));

    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_grid3 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid3"));
    ligarLista(*m_grid1);
    ligarLista(*m_grid3);
    // The frame drawn round the two buttons; the clicks go through it.
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->setGeometry(pixeis({9120, 615, 2775, 510}));
    designLayout().add(shape, DesignLayout::Left);
    // Each of the three text columns gets a sixth of the added width, half of it in all: 1200
    // twips more give each column 200. The value is assigned, not added up, so dx is taken as the
    // whole growth and not the last step.
    designLayout().addStep([this](int dx, int) {
        m_extraColunas = std::round(Twips::fromPixels(dx) / 6);
        aplicarLarguras();
    });

    auto* txt1 = Controlo<TextBox>(*this, QStringLiteral("Txt1"));
    auto* txt2 = Controlo<TextBox>(*this, QStringLiteral("Txt2"));
    // The search runs inside setCaption(). A text equal to the label's present caption starts
    // none, which is why reporConsultas() clears the labels when the window is done.
    auto porNome = [this, txt1] { m_nome->setCaption(txt1->Texto()); };
    auto porNumero = [this, txt2] { m_cod->setCaption(txt2->Texto()); };
    auto enter = [](auto accao) {
        return [accao](qint16& tecla) {
            if (tecla == 13)
                accao();
        };
    };
    // The key is passed by reference, so the handler has to run within the signal's own call. Key
    // 13 is Enter.
    connect(txt1, &TextBox::KeyPress, this, enter(porNome), Qt::DirectConnection);
    connect(txt2, &TextBox::KeyPress, this, enter(porNumero), Qt::DirectConnection);
    auto clique = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QLatin1String(nome), this, std::move(accao));
    };
    clique("BtImg5", porNome);
    clique("BtImg1", porNumero);
    // The list is chosen at the moment of the click, since either may be showing by then.
    clique("Botao5", [this] { escolherLinha(*listaVisivel()); });
    clique("Botao6", [this] { cancelar(); });

    // Connected only after the labels have their starting captions, so those start no reload or
    // search.
    connect(m_verData, &HiddenLabel::changed, this, [this] { reconstruir(); });
    connect(m_nome, &HiddenLabel::changed, this, [this](const QString& q) { procurarTexto(Campo::Nome, q); });
    connect(m_mora, &HiddenLabel::changed, this, [this](const QString& q) { procurarTexto(Campo::Morada, q); });
    connect(m_loca, &HiddenLabel::changed, this, [this](const QString& q) { procurarTexto(Campo::Localidade, q); });
    connect(m_cod, &HiddenLabel::changed, this, &Pesq::procurarNumero);

    Form_Load();
}

void Pesq::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Pesq"), [] {
        auto* w = new Pesq;
        w->show();
        return w;
    });
}

Pesq* Pesq::Abrir(const QString& objecto, const QString& prompt)
{
    auto* w = qobject_cast<Pesq*>(WindowRegistry::instance().load(QStringLiteral("Pesq")));
    if (!w)
        return nullptr;
    // Comes before the caller's name is set. If the value differs from the one held, the list is
    // reloaded within this call; if it is equal, the loaded list is kept.
    w->VerData()->setCaption(PesquisaSocios::VerData());
    w->Objecto()->setCaption(objecto);
    w->Info()->writeMember(QStringLiteral("Caption"), prompt);
    return w;
}

ControlBase* Pesq::Info() const { return Controlo<ControlBase>(*this, QStringLiteral("Info")); }

void Pesq::Form_Load()
{
    WaitCursor busy;
    m_grid1->setFormatString(QStringLiteral("^Nº|<Nome|<Morada|<Localidade|codint|Email"));
    // The results have three more columns, Row, Nv and nm, ahead of Email. Email is therefore
    // column 5 in Grid1 and 8 in Grid3, and each list needs its own constant.
    m_grid3->setFormatString(QStringLiteral("^Nº|<Nome|<Morada|<Localidade |codint|Row|Nv|nm|Email"));
    for (MSFlexGrid* lista : {m_grid1, m_grid3}) {
        lista->setColWidth(ColNumero, 900);
        // A width of 0 hides the code from the user while TextMatrix() can still read it.
        lista->setColWidth(ColCodInt, 0);
    }
    m_grid3->setColWidth(ColLinha, 0);
    m_grid3->setColWidth(ColChave, 0);
    m_grid3->setColWidth(ColDesempate, 0);
    m_grid3->hide();
    aplicarLarguras();
    if (m_grid1->Rows() > 1) {
        m_grid1->setRow(1);
        m_grid1->setTopRow(1);
    }
}

// Always starts from the widths in m_larguras and adds the extra, so repeated calls do not widen
// the columns further. The Email columns take no share of the extra.
void Pesq::aplicarLarguras()
{
    for (MSFlexGrid* lista : {m_grid1, m_grid3}) {
        lista->setColWidth(ColNome, m_larguras.nome + m_extraColunas);
        lista->setColWidth(ColMorada, m_larguras.morada + m_extraColunas);
        lista->setColWidth(ColLocalidade, m_larguras.localidade + m_extraColunas);
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*lista);
    }
    m_grid1->setColWidth(ColEmail, m_larguras.emailLista);
    m_grid3->setColWidth(ColEmailResultados, m_larguras.emailResultados);
}

// Hiding the results makes Grid1 the list that listaVisivel() returns again.
void Pesq::Navegar()
{
    m_grid3->hide();
    show();
    raise();
    activateWindow();
}

void Pesq::reconstruir()
{
    // The processEvents() below can deliver another change of VerData; the guard turns away a
    // reload started inside this one.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QString cortado;
    {
        WaitCursor busy;
        const Larguras antes = m_larguras;
        // Row 0 holds the headings and is kept. LerSocios() also updates m_larguras, hence the
        // copy taken just before, and may fill `cortado` with a notice for the user.
        m_grid1->replaceRowsFrom(1, LerSocios(m_larguras, MedidaImpressora(), &cortado));
        m_grid1->sortColumns(ColNome, ColNome, GridRules::SortStringAscending);
        // The upper-case texts are stored by row number, so they are void once the rows are
        // replaced and sorted.
        m_maiusculas = {};
        if (m_larguras != antes)  // the headings are drawn again only for new widths
            aplicarLarguras();
        if (m_grid1->Rows() > 1) {
            m_grid1->setRow(1);
            m_grid1->setTopRow(1);
            seguirLinha(*m_grid1);
        }
    }
    QCoreApplication::processEvents();
    m_grid1->show();
    // Told last, when the wait cursor is gone and the list is already on screen.
    if (!cortado.isEmpty())
        MsgBox::info(this, cortado);
}

// Copies the hits from Grid1 into Grid3 in the order Procurar() returns them. The value of `campo`
// doubles as the column number in Grid1. Without a hit the user is told and the search ends as if
// cancelled.
void Pesq::procurarTexto(Campo campo, const QString& consulta)
{
    if (!ConsultaValida(consulta))
        return;
    std::vector<Resultado> resultados;
    {
        WaitCursor busy;
        // Drops the rows of the previous search but keeps the headings. The final row count is
        // then set in one go, before the rows are filled.
        m_grid3->setRows(1);
        resultados = Procurar(campo, consulta, maiusculas(campo),
                              [this, campo](int r) { return m_grid1->TextMatrix(r, int(campo)); });
        m_grid3->setRows(1 + int(resultados.size()));
        GridModel* modelo = m_grid3->gridModel();
        QStringList linha;
        for (size_t i = 0; i < resultados.size(); ++i) {
            const Resultado& r = resultados[i];
            const int n = int(i) + 1;
            linha.clear();
            for (int c = ColNumero; c <= ColCodInt; ++c)
                linha << m_grid1->TextMatrix(r.linha, c);
            // Goes into the columns Row, Nv and nm, which have no width: the row in Grid1 and the
            // two values of the result.
            linha << QString::number(r.linha) << r.chave() << r.desempate;
            modelo->setRowTexts(n, linha);
            // Only a result that has a colour is painted and set in bold, from the number to the
            // locality.
            if (const std::optional<quint32> cor = r.cor(campo)) {
                modelo->setRowBackColour(n, ColNumero, ColLocalidade, *cor);
                for (int c = ColNumero; c <= ColLocalidade; ++c)
                    modelo->setCellBold(n, c, true);
            }
        }
    }
    show();
    if (!resultados.empty()) {
        m_grid3->setCol(ColNome);
        m_grid3->setRow(1);
        m_grid3->setTopRow(1);
        m_grid3->show();
        m_grid3->raise();
        m_grid3->setFocus();
        // Called directly because the cursor may already have been on row 1, in which case
        // RowColChange cannot be relied on to fill CodInt and the boxes.
        seguirLinha(*m_grid3);
    } else {
        MsgBox::show(this, QMessageBox::NoIcon, NaoEncontradoTexto);
        cancelar();
        return;
    }
    // The results take the keyboard at once: the name was typed in the
    // calling window, whose focus would otherwise keep the arrow keys.
    raise();
    activateWindow();
}

// A number leads to at most one member, so no list is shown: the window hides first, then a match
// is delivered at once through escolher(). A row of 0 or less means that the number was not found.
void Pesq::procurarNumero(const QString& numero)
{
    if (!NumeroValido(numero))
        return;
    hide();
    const int linha = LinhaDoNumero(numero, m_grid1->Rows() - 1,
                                    [this](int r) { return m_grid1->TextMatrix(r, ColNumero); });
    if (linha > 0) {
        m_codInt->setCaption(m_grid1->TextMatrix(linha, ColCodInt));
        escolher();
    } else {
        MsgBox::critical(this, NaoEncontradoNumero);
        cancelar();
    }
}

// Fills the texts of a field at its first search and reuses them until Grid1 is reloaded or
// sorted. Entry 0 belongs to grid row 1, as the headings are left out. Code that reorders Grid1
// must reset m_maiusculas, or hits would point at the wrong members.
const TextosMaiusculos& Pesq::maiusculas(Campo campo)
{
    std::optional<TextosMaiusculos>& textos = m_maiusculas[size_t(int(campo) - ColNome)];
    if (!textos) {
        textos.emplace();
        textos->reserve(size_t(std::max(0, m_grid1->Rows() - 1)));
        for (int r = 1; r < m_grid1->Rows(); ++r)
            textos->push_back(ProcurarTextos::Maiusculas(m_grid1->TextMatrix(r, int(campo))));
    }
    return *textos;
}

// isVisibleTo() asks whether Grid3 would show if this window did, so the answer holds while the
// window itself is hidden; isVisible() would then be false.
MSFlexGrid* Pesq::listaVisivel() const { return m_grid3->isVisibleTo(this) ? m_grid3 : m_grid1; }

// Writing the boxes starts no search, since only Enter and the buttons do. On the headings or
// outside the rows nothing changes, and CodInt keeps its earlier value.
void Pesq::seguirLinha(MSFlexGrid& lista)
{
    const int r = lista.Row();
    if (r < lista.FixedRows() || r >= lista.Rows())
        return;
    m_codInt->setCaption(lista.TextMatrix(r, ColCodInt));
    Controlo<TextBox>(*this, QStringLiteral("Txt1"))->writeTexto(lista.TextMatrix(r, ColNome));
    Controlo<TextBox>(*this, QStringLiteral("Txt2"))->writeTexto(lista.TextMatrix(r, ColNumero));
}

void Pesq::escolherLinha(MSFlexGrid& lista)
{
    const int r = lista.Row();
    if (r < lista.FixedRows() || r >= lista.Rows())
        return;  // a list without members hands nothing over
    // Read again from the row, so that what is delivered is the row chosen and not an earlier
    // value of CodInt.
    m_codInt->setCaption(lista.TextMatrix(r, ColCodInt));
    escolher();
}

void Pesq::ligarLista(MSFlexGrid& lista)
{
    connect(&lista, &MSFlexGrid::RowColChange, this, [this, &lista] { seguirLinha(lista); });
    connect(&lista, &MSFlexGrid::DblClick, this, [this, &lista] { escolherLinha(lista); });
    connect(
        &lista, &MSFlexGrid::KeyPress, this,
        [this, &lista](qint16& tecla) {
            TeclarMsFlexGrid::ProcurarLetraGrelha(lista, tecla, m_ultimaTecla, m_ultimaLinha);
            seguirLinha(lista);  // the row the type-ahead chose
            // Saved after the type-ahead has used the previous pair, so the next key is compared
            // with this one. Both lists share the pair.
            m_ultimaTecla = tecla;
            m_ultimaLinha = lista.Row();
            if (tecla == 13)
                escolherLinha(lista);
        },
        Qt::DirectConnection);
    connect(&lista, &MSFlexGrid::Click, this, [this, &lista] {
        if (lista.MouseRow() != 0)
            return;
        // Sorts from the clicked column through the last one. A click on Morada, column 2 of the
        // six in Grid1, sorts by columns 2 to 5.
        lista.sortColumns(lista.MouseCol(), lista.Cols() - 1, GridRules::SortGenericAscending);
        // Only Grid1 is behind the stored upper-case texts; sorting the results leaves them valid.
        if (&lista == m_grid1)
            m_maiusculas = {};
    });
    // The member's photo pop-up while the left button is held down on a list.
    connect(&lista, &MSFlexGrid::MouseDown, this, [&lista](qint16 botao, qint16, float, float) {
        // With the headings or no row current there is no member whose photo could be shown.
        if (botao == 1 && lista.Row() >= lista.FixedRows() && lista.Row() < lista.Rows())
            FotoDaLinha::Mostrar(lista.TextMatrix(lista.Row(), ColCodInt));
    });
    connect(&lista, &MSFlexGrid::MouseUp, this, [](qint16 botao, qint16, float, float) {
        if (botao == 1)
            FotoDaLinha::Esconder();
    });
}

// Returns the labels to a neutral state so that the next request, even for the same text, counts
// as a change. These writes reach the search handlers too, so ConsultaValida() has to refuse an
// empty text and NumeroValido() "0", or closing would start a new search.
void Pesq::reporConsultas()
{
    m_cod->setCaption(QStringLiteral("0"));
    m_nome->setCaption({});
    m_mora->setCaption({});
    m_loca->setCaption({});
}

// CodInt must be set before the call; clearing the queries does not touch it. If the caller's
// window is no longer registered nothing is delivered, but this window still clears Objecto and
// hides.
void Pesq::escolher()
{
    reporConsultas();
    m_grid3->hide();
    const QString objecto = m_objecto->caption();
    for (const Entrega& e : Entregas) {
        if (objecto != QLatin1String(e.objecto))
            continue;
        if (WindowBase* janela = WindowRegistry::instance().find(objecto)) {
            // The receiver's handler runs inside this setCaption(), while this window has yet to
            // hide. For "SOC12" the code goes to Label17 first and Transfer is set after it, so a
            // handler on Transfer already finds the member's code in place.
            if (HiddenLabel* l = janela->hiddenLabel(QLatin1String(e.etiqueta)))
                l->setCaption(m_codInt->caption());
            if (objecto == u"SOC12")
                if (HiddenLabel* t = janela->hiddenLabel(QStringLiteral("Transfer")))
                    t->setCaption(QStringLiteral("9"));
        }
        break;
    }
    m_objecto->setCaption({});
    hide();
}

// The same ending as escolher() without a delivery: the caller's label is not written, and CodInt
// keeps the last row followed.
void Pesq::cancelar()
{
    reporConsultas();
    m_objecto->setCaption({});
    hide();
}
