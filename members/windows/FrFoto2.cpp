/*
 * Lists members chosen by number range, balance range and presence of a photo in a grid with a
 * small photo per row, and prints what the grid holds. The query and print forms are panels laid
 * over the same window, shown and hidden by helpers from WindowParts. consultar() fills the grid,
 * and imprimir() reads the internal codes back from its zero-width last column, so the print
 * follows the grid's rows in their current order. Both take the window's LoopGuard before any
 * work, because they report progress while they run and must not overlap.
 */
#include "members/windows/FrFoto2.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/PushButton.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/Saldos.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/FotografiaSocio.h"
#include "members/model/ListagemFotografias.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

const QString Nome = QStringLiteral("FrFoto2");
const QString Titulo = QStringLiteral("Relação de Sócios c/ Fotografia");
// Twips, 15 to a pixel at 96 dpi, so the window is designed at 800 by 600 pixels; the places in
// tabela() use the same unit.
constexpr double W = 12000, H = 9000;
constexpr double LarguraConsulta = 6600, AlturaConsulta = 3600;
constexpr double LarguraImpressao = 7200, AlturaImpressao = 4560;
// The order must match the format string and widths in carregar() and the texts given to
// setRowTexts in consultar(). ColCodInt identifies a row after sorting, when its position no
// longer does.
enum Coluna { ColNumero, ColFoto, ColSocio, ColCategoria, ColAdmissao, ColSaldo, ColCodInt };

// A null `formato` makes a plain text box, as for the listing's name and the printer. The number
// boxes pass "0" for whole numbers or "0.00" for amounts.
ControlDesenho caixa(const char* nome, QRectF lugar, const char* contentor, const char* formato)
{
    PropertyBag b = Caixa(formato != nullptr, 2);
    if (formato) {
        b.add(QStringLiteral("FormatarNum"), QString::fromLatin1(formato));
        b.add(QStringLiteral("ValNum"), true);
    }
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, b, -1, QString::fromLatin1(contentor)};
}

// The three options share the query panel; the member function opcao() reads them back by name,
// from Option1 to Option3.
ControlDesenho opcao(const char* nome, const char* texto, QRectF lugar, bool marcada)
{
    return {"VB.OptionButton",       QString::fromLatin1(nome), lugar, Opcao(QString::fromUtf8(texto), marcada), -1,
            QStringLiteral("FrCons")};
}

// Captions are decoded as UTF-8 because they carry accents; control names are plain ASCII, so
// Latin-1 is enough for them.
ControlDesenho marca(const char* nome, const char* texto, QRectF lugar, bool ligada)
{
    return {"Vindal.ChBx",
            QString::fromLatin1(nome),
            lugar,
            Marca(QString::fromUtf8(texto), ligada),
            -1,
            QStringLiteral("FrPrint")};
}

// A panel's row stands before the rows that name it as their container; keep that order when
// adding controls. The grid and the two progress pictures are not here but in the constructor.
QList<ControlDesenho> tabela()
{
    // The bottom buttons are placed from the panel's height: in the query panel they start at 3600
    // - 660 = 2940 and end at 3435, leaving 165 twips below them.
    const double wc = LarguraConsulta, hc = AlturaConsulta, wi = LarguraImpressao, hi = AlturaImpressao;
    // The wait panel is built hidden; imprimir() shows it while the listing is composed.
    PropertyBag frame1 = Painel(Face, QStringLiteral("A preparar a Listagem. Aguarde."), 0, 2);
    frame1.add(QStringLiteral("Visible"), false);
    return {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, W, 60}, {{"Stretch", true}}, -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "La1", {120, 120, W - 240, 375}, Painel(Escuro, Titulo, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "Fr1", {120, 600, W - 240, H - 1560}, Painel(Face), -1, {}, L::Width | L::Height},
        botao("BtImg5", "Imprimir", {W - 4200, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("BtImg2", "Nova Consulta", {W - 2820, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("BtImg1", "Voltar", {W - 1440, H - 780, 1320, 495}, "", L::Left | L::Top),
        // The query panel.
        {"Dunmar.LabelEscuro", "FrCons", {0, 0, wc, hc}, Painel(Face), -1, {}},
        titulo("FrConsTitulo", "Consultar Sócios", wc, "FrCons"),
        legenda("Label1", "Desde o Sócio Nº", {240, 690, 1500, 300}, "FrCons"),
        caixa("Txt1", {1800, 660, 1500, 345}, "FrCons", "0"),
        legenda("Label2", "ao Sócio Nº", {3420, 690, 1100, 300}, "FrCons"),
        caixa("Txt2", {4560, 660, 1500, 345}, "FrCons", "0"),
        legenda("Label3", "Saldo c/c entre...:", {240, 1170, 1500, 300}, "FrCons"),
        caixa("Txt3", {1800, 1140, 1500, 345}, "FrCons", "0.00"),
        legenda("Label5", "e", {3420, 1170, 1100, 300}, "FrCons"),
        caixa("Txt4", {4560, 1140, 1500, 345}, "FrCons", "0.00"),
        opcao("Option1", "Todos os Sócios com ou sem foto", {240, 1620, 4000, 300}, false),
        opcao("Option2", "Apenas Sócios c/Foto", {240, 1920, 4000, 300}, true),
        opcao("Option3", "Apenas Sócios s/Foto", {240, 2220, 4000, 300}, false),
        botao("BtImg3", "Consultar", {1080, hc - 660, 2000, 495}, "FrCons"),
        botao("BtImg4", "Cancelar", {3480, hc - 660, 2000, 495}, "FrCons"),
        // The print panel.
        {"Dunmar.LabelEscuro", "FrPrint", {0, 0, wi, hi}, Painel(Face), -1, {}},
        titulo("FrPrintTitulo", "Imprimir Listagem", wi, "FrPrint"),
        legenda("Label6", "Nome a atribuir à Listagem:", {240, 630, 2400, 300}, "FrPrint"),
        caixa("Txt5", {240, 960, wi - 480, 345}, "FrPrint", nullptr),
        legenda("Label7", "Impressora:", {240, 1470, 1200, 300}, "FrPrint"),
        caixa("Txt6", {1440, 1440, 3600, 345}, "FrPrint", nullptr),
        botao("BtImg9", "Alterar", {5160, 1380, 1800, 465}, "FrPrint"),
        marca("Check1", "Apresentar Foto do Sócio à Esquerda/Direita", {240, 1950, 4800, 330}, false),
        marca("Check2", "Incluir Linhas de Separação", {240, 2340, 4800, 330}, true),
        marca("Check3", "Incluir Cabeçalho da Colectividade", {240, 2730, 4800, 330}, true),
        botao("BtImg8", "Ver Antes", {480, hi - 660, 2000, 495}, "FrPrint"),
        botao("BtImg6", "Imprimir", {2600, hi - 660, 2000, 495}, "FrPrint"),
        botao("BtImg7", "Cancelar", {4720, hi - 660, 2000, 495}, "FrPrint"),
        {"Dunmar.LabelEscuro", "Frame1", {240, hi - 1560, wi - 480, 780}, frame1, -1, QStringLiteral("FrPrint")},
    };
}

}  // namespace

// The controls are built first, since every lookup after that finds them by name. carregar() comes
// last, when the grid exists and its handlers are connected.
FrFoto2::FrFoto2(QWidget* parent) : WindowBase(Nome, Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = Controlo(*this, QStringLiteral("FrCons"));
    m_impressao = Controlo(*this, QStringLiteral("FrPrint"));
    // The grid and the progress pictures go inside Fr1, FrCons and Frame1, so they can be made
    // only after the table has built those panels.
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, W - 360, H - 1680}, QStringLiteral("Fr1"),
                     L::Width | L::Height);
    m_picture1 = ImagemProgresso(*this, QStringLiteral("Picture1"), {240, 2580, LarguraConsulta - 480, 300},
                                 QStringLiteral("FrCons"));
    m_picture3 = ImagemProgresso(*this, QStringLiteral("Picture3"), {120, 360, LarguraImpressao - 720, 360},
                                 QStringLiteral("Frame1"));
    m_picture1->hide();
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // Label4 carries the chosen output from the two print buttons to imprimir(), which takes "1"
    // as the printer and anything else as a preview.
    addHiddenLabel(QStringLiteral("Label4"), QStringLiteral("0"));
    // A balance can be a debt or a credit, so both boxes are prepared for either sign.
    for (const char* nome : {"Txt3", "Txt4"})
        MoneyBox::prepare(*Controlo<Txt>(*this, QLatin1String(nome)), QStringLiteral("Saldo c/c entre"),
                          MoneyText::Sign::Any);

    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QLatin1String(nome), this, std::move(accao));
    };
    clicar("BtImg3", [this] { consultar(); });
    clicar("BtImg4", [this] { EsconderPainel(*m_sb1, *m_consulta); });
    clicar("BtImg2", [this] { abrirConsulta(); });
    clicar("BtImg5", [this] { abrirImpressao(); });
    clicar("BtImg7", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    clicar("BtImg9", [this] { escolherImpressora(); });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("BtImg8"), QStringLiteral("BtImg6"), QStringLiteral("Label4"),
                                [this] { imprimir(); });
    // Cutting the grid to its header row drops the member rows and their pictures before the
    // window unloads.
    clicar("BtImg1", [this] {
        m_grid1->setRows(1);
        unload();
    });
    // This comes for a press anywhere in the grid; ordenarCabecalho() itself drops those outside
    // the header.
    connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16, qint16, float, float) { ordenarCabecalho(); });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

void FrFoto2::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new FrFoto2; });
}

// Inside the class this name hides LinhasControlos::legenda, which makes a label's row. tabela()
// is outside the class and so gets that one.
QString FrFoto2::legenda(const QString& nome) const { return TextoMostrado(Controlo(*this, nome)); }

void FrFoto2::setLegenda(const QString& nome, const QString& texto) { EscreverMostrado(Controlo(*this, nome), texto); }

// The result is cast to ListagemFotografias::Opcao, so that enum must keep the order of the
// buttons: 0 for everyone, 1 with a photo, 2 without. With none checked it falls back to 1, the
// option marked in the design.
int FrFoto2::opcao() const
{
    for (int i = 0; i < 3; ++i)
        if (Controlo<QRadioButton>(*this, QStringLiteral("Option%1").arg(i + 1))->isChecked())
            return i;
    return 1;
}

// Sets up the empty grid and the starting criteria; no member is listed until consultar() runs.
void FrFoto2::carregar()
{
    const WaitCursor busy;
    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        Controlo<QLabel>(*this, QStringLiteral("Image1"))->setPixmap(QPixmap::fromImage(principal->Image4()));
    m_grid1->setFixedCols(1);
    m_grid1->setRows(1);
    m_grid1->setCols(7);
    m_grid1->setRowHeightMin(300);
    // One section per column: ^ centres, < aligns left and > aligns right.
    m_grid1->setFormatString(QStringLiteral("^Nº Sócio|<Foto|<Sócio|<Categoria|<Admissão|>Saldo C/c|codint"));
    // Width 0 keeps the internal code out of sight while TextMatrix can still read it.
    const double larguras[] = {1000, 1300, 4400, 2200, 1450, 1100, 0};
    for (int c = 0; c < 7; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    setLegenda(QStringLiteral("Txt6"), currentPrinter().printerName());
    setLegenda(QStringLiteral("Txt1"), QStringLiteral("1"));
    // The number range starts as 1 to the highest number, so left untouched it spans them all.
    // Values are written with the regional format because consultar() parses them with the
    // regional rules.
    setLegenda(QStringLiteral("Txt2"), Regional::formatNumber(ListagemFotografias::MaiorNumero(), u"0"));
    setLegenda(QStringLiteral("Txt3"), Regional::formatNumber(0, u"0.00"));
    setLegenda(QStringLiteral("Txt4"), Regional::formatNumber(999, u"0.00"));
    // Waits for the event loop, so that the panel opens and takes the focus after the constructor
    // has returned, not while the window is still being built.
    QTimer::singleShot(0, this, [this] { abrirConsulta(); });
}

void FrFoto2::abrirConsulta()
{
    MostrarPainel(*m_sb1, *m_consulta, *this);
    Controlo(*this, QStringLiteral("BtImg3"))->setFocus();
}

// The proposed name follows the option marked now and replaces any name typed the last time the
// panel was open.
void FrFoto2::abrirImpressao()
{
    MostrarPainel(*m_sb1, *m_impressao, *this);
    setLegenda(QStringLiteral("Txt5"), ListagemFotografias::NomeListagem(ListagemFotografias::Opcao(opcao())));
}

void FrFoto2::escolherImpressora()
{
    ImpreCxTxt::ConfigurarImpressora(this);
    setLegenda(QStringLiteral("Txt6"), currentPrinter().printerName());
}

void FrFoto2::consultar()
{
    // A second click that arrives while a query or a print still holds the guard ends here.
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    ListagemFotografias::Criterios c;
    // Each box is tied to the criterion it fills. An amount that cannot be read returns before the
    // grid is touched, so the rows of the last query stay.
    for (auto [nome, saldo] : {std::pair{"Txt3", &c.saldoDe}, std::pair{"Txt4", &c.saldoAte}}) {
        if (!MoneyBox::readOrTell(this, *Controlo<Txt>(*this, QLatin1String(nome)), *saldo))
            return;
    }
    const WaitCursor busy;
    RestoreOnThrow repor;  // a query that fails half way gives the grid back
    repor.hide(m_grid1);
    m_grid1->setRows(1);
    repor.show(m_picture1);
    m_picture1->Cls();
    // Text that parseNumber rejects counts as 0.
    const auto valor = [this](const char* nome) {
        return Regional::parseNumber(legenda(QLatin1String(nome)).trimmed()).value_or(0);
    };
    c.socioDe = valor("Txt1");
    c.socioAte = valor("Txt2");
    c.opcao = ListagemFotografias::Opcao(opcao());
    // One date serves the whole query, even when it runs past midnight.
    c.hoje = Clock::today();
    std::vector<ListagemFotografias::Linha> linhas;
    QStringList semSaldo;
    try {
        // Progress is counted in 22 parts: 500 members read of 2000 give 22 * 500 / 2000 = 5.
        // Multiplying first keeps the integer division from giving 0 until the end, and a total of
        // 0 is not divided by.
        ProgressoFatiado progresso(guarda, m_picture1, 2, 6);
        linhas = ListagemFotografias::Consultar(
            c, [&](qint64 lidos, qint64 total) { progresso(total > 0 ? int(22 * lidos / total) : 0); }, &semSaldo);
    } catch (const VbError& e) {
        m_picture1->hide();
        MsgBox::critical(this, QString::number(e.number) + u'\n' + ErrosNomes::Texto(e));
        return;
    }
    // A stop asked for during the query leaves before any row is written.
    if (guarda.stopRequested())
        return;
    // The members whose balance could not be had are gathered during the query and told in one
    // message, not one by one.
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da listagem")));
    // Row 0 is the header, so n members need n + 1 rows and member i goes to row i + 1.
    const int n = int(linhas.size());
    m_grid1->setRows(n + 1);
    GridModel* modelo = m_grid1->gridModel();
    // A centimetre is 567 twips, which gives 37.8 pixels. The photo of 2 by 2.5 cm becomes 75 by
    // 94 pixels once the fractions are cut.
    constexpr double Cm = 567.0 / 15;  // pixels
    for (int i = 0; i < n; ++i) {
        const ListagemFotografias::Linha& l = linhas[size_t(i)];
        const int r = i + 1;
        modelo->setRowTexts(
            r, {l.numero, QString(), l.socio, l.categoria, l.admissao, l.saldo, QString::number(l.codInt, 'f', 0)});
        if (l.negrito)
            modelo->setCellBold(r, ColNumero, true);
        // 870 twips are 58 pixels, for a row without a picture. A row with one gets 1500, or 100
        // pixels, enough for the 94 of the photo.
        double altura = 870;
        if (!l.caminho.isEmpty()) {
            const QSize pixeis(int(2 * Cm), int(2.5 * Cm));
            const QImage foto = FotografiaSocio::Carregar(l.caminho, pixeis);
            if (!foto.isNull()) {
                // The photo is painted over an opaque white image of fixed size, so transparent
                // parts come out white and every picture fills the same area.
                QImage celula(pixeis, QImage::Format_RGB32);
                celula.fill(Qt::white);
                QPainter p(&celula);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(0, 0, celula.width(), celula.height()), foto);
                // The painter must let go of the image before it is turned into a pixmap.
                p.end();
                modelo->setCellPicture(r, ColFoto, QPixmap::fromImage(celula));
                // 4 is the grid's value for centred both ways.
                modelo->setCellAlignment(r, ColFoto, 4);
                altura = 1500;
            }
        }
        m_grid1->setRowHeight(r, altura);
    }
    // A normal end has to undo by hand what `repor` undoes only when an exception passes.
    m_picture1->hide();
    m_grid1->show();
    EsconderPainel(*m_sb1, *m_consulta);
}

// A press outside the header row, or in a grid without members, sorts nothing.
void FrFoto2::ordenarCabecalho()
{
    if (m_grid1->MouseRow() != 0 || m_grid1->Rows() < 2)
        return;
    const WaitCursor busy;
    // Row heights follow their rows: a photo row stays tall wherever it goes.
    QHash<QString, double> alturas;
    // Heights are kept by internal code because the sort changes the row numbers.
    for (int r = 1; r < m_grid1->Rows(); ++r)
        alturas.insert(m_grid1->TextMatrix(r, ColCodInt), m_grid1->RowHeight(r));
    // The sort keys run from the clicked column to the last one, so rows equal in the first are
    // ordered by those to its right.
    m_grid1->sortColumns(m_grid1->MouseCol(), ColCodInt, GridRules::SortStringAscending);
    for (int r = 1; r < m_grid1->Rows(); ++r)
        m_grid1->setRowHeight(r, alturas.value(m_grid1->TextMatrix(r, ColCodInt), 870));
}

void FrFoto2::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* frame1 = Controlo(*this, QStringLiteral("Frame1"));
    const bool impressora = hiddenLabel(QStringLiteral("Label4"))->caption() == u"1";
    ListagemFotografias::Impressao opcoes;
    opcoes.titulo = legenda(QStringLiteral("Txt5"));
    opcoes.fotoEsquerda = Controlo<ChBx>(*this, QStringLiteral("Check1"))->Pressed();
    opcoes.linhas = Controlo<ChBx>(*this, QStringLiteral("Check2"))->Pressed();
    opcoes.cabecalho = Controlo<ChBx>(*this, QStringLiteral("Check3"))->Pressed();
    // The codes are taken in grid order, so a listing sorted on screen is handed to the print in
    // that same order.
    std::vector<double> codInts;
    for (int r = 1; r < m_grid1->Rows(); ++r)
        codInts.push_back(Regional::parseNumber(m_grid1->TextMatrix(r, ColCodInt)).value_or(0));
    const WaitCursor busy;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(frame1);
    m_picture3->Cls();
    // Progress here is counted in 21 parts: 5 members done of 30 give 105 / 30 = 3.
    ProgressoFatiado progresso(guarda, m_picture3, 2, 2);
    // The composer receives the spool name from Imprimir and works on locals captured by
    // reference, so it has to run before this method returns.
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            return ListagemFotografias::Compor(
                codInts, opcoes, CoresListagem::Ler(), spool,
                [&](int feitas, int total) { progresso(total > 0 ? 21 * feitas / total : 0); });
        },
        ImpressaoSpool::Saida(!impressora, ListagemFotografias::TituloPrevisao));
    // A finished print closes the panel. A preview leaves it open, so the same settings can go on
    // to the printer.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        EsconderPainel(*m_sb1, *m_impressao);
    if (guarda.stopRequested())
        return;
    frame1->hide();
}
