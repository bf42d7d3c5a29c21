/*
 * Shows an album of member photos in a grid, filled by a query panel and printed from a print
 * panel or one member at a time as a poster. The constructor builds the controls, loads the
 * choices and queues the query panel. A query writes each member's internal code into his grid
 * cell, and from then on the grid is the shared store: the poster, its button caption and the
 * album print all read the codes back from it. Long runs are held by a loop guard and let events
 * through, so clicks can arrive while they work. The hidden Label14 tells both prints whether to
 * use the printer or the preview.
 */
#include "members/windows/FrFoto.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/PushButton.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/AlbumFotografias.h"
#include "members/model/FotografiaSocio.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

const QString Nome = QStringLiteral("FrFoto");
// The start of the poster button's caption; legendaPoster puts the member number straight after
// it, and the constructor also keeps it in the button's Tag.
const QString EtiquetaPoster = QStringLiteral("Ver Ficha Sócio Nº");
// Sizes are in twips, 15 to a pixel, as the conversion in consultar shows: the 12000 by 9000
// design is 800 by 600 pixels.
constexpr double W = 12000, H = 9000;
constexpr double LarguraConsulta = 6600, AlturaConsulta = 4200;
constexpr double LarguraImpressao = 7200, AlturaImpressao = 4320;

// A box for a member number. It is still read as text and parsed by the callers, which take blank
// or unreadable text as 0.
ControlDesenho caixaNumero(const char* nome, QRectF lugar, const char* contentor)
{
    PropertyBag b = Caixa(true, 2);
    b.add(QStringLiteral("FormatarNum"), QStringLiteral("0"));
    b.add(QStringLiteral("ValNum"), true);
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, b, -1, QString::fromLatin1(contentor)};
}

ControlDesenho combo(int n, QRectF lugar)
{
    return {"VB.ComboBox", QStringLiteral("Combo%1").arg(n), lugar, {}, -1, QStringLiteral("FRA1")};
}

ControlDesenho opcao(const char* nome, const char* texto, QRectF lugar, bool marcada)
{
    return {"VB.OptionButton",     QString::fromLatin1(nome), lugar, Opcao(QString::fromUtf8(texto), marcada), -1,
            QStringLiteral("FRA1")};
}

// Each rectangle is relative to the container named in its row, or to the window when that name is
// empty. The names are the keys by which the rest of the code finds its controls, so renaming one
// here means changing each lookup too. Containers are listed before the controls they hold.
QList<ControlDesenho> tabela()
{
    const double wc = LarguraConsulta, hc = AlturaConsulta, wi = LarguraImpressao, hi = AlturaImpressao;
    return {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, W, 60}, {{"Stretch", true}}, -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "Topo",
         {120, 120, W - 240, 375},
         Painel(Escuro, AlbumFotografias::Titulo, Branco),
         -1,
         {},
         L::Width},
        {"Dunmar.LabelEscuro", "Fundo", {120, 600, W - 240, H - 1560}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Fundo2", {120, H - 840, 4200, 600}, Painel(Face), -1, {}, L::Top},
        legenda("Label1", "Nº de Sócios com Fotografia..:", {90, 30, 3000, 270}, "Fundo2"),
        valor("Label10", "000", {3180, 30, 900, 270}, "Fundo2"),
        legenda("Label2", "Nº de Sócios sem Fotografia..:", {90, 300, 3000, 270}, "Fundo2"),
        valor("Label11", "000", {3180, 300, 900, 270}, "Fundo2"),
        botao("Botao7", "Poster", {W - 6480, H - 780, 2160, 495}, "", L::Left | L::Top),
        botao("Botao2", "Imprimir", {W - 4200, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("Botao10", " Nova Consulta", {W - 2820, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("Botao1", "Voltar", {W - 1440, H - 780, 1320, 495}, "", L::Left | L::Top),
        // The query panel.
        {"Dunmar.LabelEscuro", "FRA1", {0, 0, wc, hc}, Painel(Face), -1, {}},
        titulo("FRA1Titulo", "Consultar Fotografias", wc, "FRA1"),
        legenda("Label3", "Desde o Sócio Nº", {240, 630, 1500, 300}, "FRA1"),
        caixaNumero("Txt1", {1800, 600, 1500, 345}, "FRA1"),
        legenda("Label4", "ao Sócio Nº", {3420, 630, 1100, 300}, "FRA1"),
        caixaNumero("Txt2", {4560, 600, 1500, 345}, "FRA1"),
        legenda("Label5", "Dos........:", {240, 1080, 1500, 300}, "FRA1"),
        combo(1, {1800, 1050, 1000, 330}),
        legenda("Label6", "aos", {2900, 1080, 400, 300}, "FRA1"),
        combo(2, {3360, 1050, 1000, 330}),
        legenda("Label7", "anos", {4440, 1080, 600, 300}, "FRA1"),
        legenda("Label8", "Do sexo:", {240, 1500, 1500, 300}, "FRA1"),
        combo(3, {1800, 1470, 1800, 330}),
        legenda("Label9", "ao", {3660, 1500, 400, 300}, "FRA1"),
        combo(4, {4080, 1470, 1800, 330}),
        legenda("Label12", "Est.Civil.:", {240, 1920, 1500, 300}, "FRA1"),
        combo(5, {1800, 1890, 1800, 330}),
        legenda("Label13", "a", {3660, 1920, 400, 300}, "FRA1"),
        combo(6, {4080, 1890, 1800, 330}),
        opcao("Option1", "Listar todos", {240, 2400, 1900, 300}, false),
        opcao("Option2", "Apenas c/foto", {2200, 2400, 1900, 300}, true),
        opcao("Option3", "Apenas S/Foto", {4160, 2400, 1900, 300}, false),
        botao("Botao8", "Consultar", {1080, hc - 660, 2000, 495}, "FRA1"),
        botao("Botao9", "Cancelar", {3480, hc - 660, 2000, 495}, "FRA1"),
        oculto("Fr9", "Aguarde a Leitura dos dados necessários", {240, 2760, wc - 480, 720}, "FRA1"),
        // The print panel.
        {"Dunmar.LabelEscuro", "Frame1", {0, 0, wi, hi}, Painel(Face), -1, {}},
        titulo("Frame1Titulo", "Imprimir a Relação de Sócios", wi, "Frame1"),
        legenda("Label15", "Desde o Sócio Número ...:", {240, 630, 2200, 300}, "Frame1"),
        caixaNumero("Socio1", {2520, 600, 1300, 345}, "Frame1"),
        legenda("Label16", "até ao Nº", {3960, 630, 900, 300}, "Frame1"),
        caixaNumero("Socio2", {4920, 600, 1300, 345}, "Frame1"),
        legenda("Label17", "Desde a Página Número..:", {240, 1110, 2200, 300}, "Frame1"),
        valor("Npag1", "1", {2520, 1080, 1300, 345}, "Frame1"),
        legenda("Label18", "até à Pág.", {3960, 1110, 900, 300}, "Frame1"),
        valor("Npag2", "1", {4920, 1080, 1300, 345}, "Frame1"),
        legenda("Label19", "Impressora:", {240, 1590, 1200, 300}, "Frame1"),
        valor("Impre", "", {1440, 1560, 3600, 345}, "Frame1"),
        botao("Botao6", "Alterar", {5160, 1500, 1800, 465}, "Frame1"),
        botao("Botao3", "Ver Antes", {480, hi - 660, 2000, 495}, "Frame1"),
        botao("Botao4", "Imprimir", {2600, hi - 660, 2000, 495}, "Frame1"),
        botao("Botao5", "Cancelar", {4720, hi - 660, 2000, 495}, "Frame1"),
        oculto("Aguarde", "Aguarde:", {240, hi - 1560, wi - 480, 780}, "Frame1"),
        legenda("Info", "A concluir a Página Nº", {120, 420, 4000, 300}, "Aguarde"),
    };
}

}  // namespace

FrFoto::FrFoto(QWidget* parent) : WindowBase(Nome, AlbumFotografias::Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = Controlo(*this, QStringLiteral("FRA1"));
    m_impressao = Controlo(*this, QStringLiteral("Frame1"));
    // The grid and the two progress pictures are made after the table because they are placed
    // inside Fundo, Fr9 and Aguarde, which the table creates.
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, W - 360, H - 1680}, QStringLiteral("Fundo"),
                     L::Width | L::Height);
    m_pic1 =
        ImagemProgresso(*this, QStringLiteral("pic1"), {120, 360, LarguraConsulta - 720, 300}, QStringLiteral("Fr9"));
    m_esp = ImagemProgresso(*this, QStringLiteral("Esp"), {1200, 60, LarguraImpressao - 1800, 300},
                            QStringLiteral("Aguarde"));
    // Just the print panel is hidden here. The query panel stays up until a query ends or is
    // cancelled, and legendaPoster relies on that to leave the caption alone meanwhile.
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // The print destination: "1" means the printer and anything else the preview. It starts as the
    // preview.
    addHiddenLabel(QStringLiteral("Label14"), QStringLiteral("0"));
    Controlo(*this, QStringLiteral("Botao7"))->setProperty("Tag", EtiquetaPoster);

    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QLatin1String(nome), this, std::move(accao));
    };
    clicar("Botao8", [this] { consultar(); });
    clicar("Botao9", [this] { cancelarConsulta(); });
    clicar("Botao10", [this] { abrirConsulta(); });
    clicar("Botao2", [this] { abrirImpressao(); });
    clicar("Botao5", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    clicar("Botao6", [this] { escolherImpressora(); });
    clicar("Impre", [this] { escolherImpressora(); });
    // Both buttons run the same imprimir, which tells them apart by reading Label14.
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao3"), QStringLiteral("Botao4"), QStringLiteral("Label14"),
                                [this] { imprimir(); });
    clicar("Botao7", [this] { poster(); });
    clicar("Botao1", [this] { unload(); });
    // The filter goes on the inner edit box because that is the widget that takes and loses the
    // focus; eventFilter compares against the same inner box.
    for (const char* nome : {"Socio1", "Socio2"})
        Controlo<Txt>(*this, QLatin1String(nome))->box()->installEventFilter(this);
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] { legendaPoster(); });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { poster(); });
    setWindowState(Qt::WindowMaximized);
    // Comes last because it writes to the controls and grid made above.
    carregar();
}

// The factory is stored under the window's own name and builds nothing until the registry calls
// it.
void FrFoto::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new FrFoto; });
}

// Inside the class this name hides the table helper legenda used in tabela: here it reads the text
// a control shows, there it makes a caption row.
QString FrFoto::legenda(const QString& nome) const { return TextoMostrado(Controlo(*this, nome)); }

void FrFoto::setLegenda(const QString& nome, const QString& texto) { EscreverMostrado(Controlo(*this, nome), texto); }

// The six lists work in pairs, from and to: 1 and 2 for age, 3 and 4 for sex, 5 and 6 for marital
// status.
QComboBox* FrFoto::lista(int n) const { return Controlo<QComboBox>(*this, QStringLiteral("Combo%1").arg(n)); }

void FrFoto::carregar()
{
    const WaitCursor busy;
    setLegenda(QStringLiteral("Impre"), currentPrinter().printerName());
    // The banner is copied from the main window when that window exists and has a picture;
    // otherwise it stays blank.
    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        Controlo<QLabel>(*this, QStringLiteral("Image1"))->setPixmap(QPixmap::fromImage(principal->Image4()));
    // The fixed rows and columns go first, since a flex grid needs more rows than fixed rows and
    // so could not shrink to one cell while a fixed one remained.
    m_grid1->setFixedRows(0);
    m_grid1->setFixedCols(0);
    m_grid1->setRows(1);
    m_grid1->setCols(1);
    const AlbumFotografias::Escolhas e = AlbumFotografias::LerEscolhas(Clock::today());
    const QString maior = Regional::formatNumber(e.maiorNumero, u"0");
    // The highest number is also kept in each box's Tag, so that abrirImpressao can put it back
    // after the user has typed another.
    for (const char* nome : {"Socio2", "Txt2"}) {
        setLegenda(QLatin1String(nome), maior);
        Controlo(*this, QLatin1String(nome))->setProperty("Tag", maior);
    }
    setLegenda(QStringLiteral("Socio1"), QStringLiteral("1"));
    setLegenda(QStringLiteral("Txt1"), QStringLiteral("1"));
    // One entry for each age from 0 up to and including the highest, so an entry's index equals
    // its age.
    for (int idade = 0; idade <= e.maiorIdade; ++idade) {
        lista(1)->addItem(QString::number(idade));
        lista(2)->addItem(QString::number(idade));
    }
    lista(3)->addItems(e.sexos);
    lista(4)->addItems(e.sexos);
    lista(5)->addItems(e.estadosCivis);
    lista(6)->addItems(e.estadosCivis);
    // The "from" lists start on their first entry and the "to" lists below on their last, so an
    // untouched query spans the whole range. An empty list gets index -1, which selects nothing.
    for (int n : {1, 3, 5})
        lista(n)->setCurrentIndex(0);
    for (int n : {2, 4, 6})
        lista(n)->setCurrentIndex(lista(n)->count() - 1);
    estimarPaginas();
    // Queued rather than called, so that it runs once the constructor has returned and the event
    // loop is turning; it gives the focus to a button, which has little use before the window is
    // shown.
    QTimer::singleShot(0, this, [this] { abrirConsulta(); });
}

void FrFoto::abrirConsulta()
{
    MostrarPainel(*m_sb1, *m_consulta, *this);
    Controlo(*this, QStringLiteral("Botao8"))->setFocus();
}

// Hides the panel at once, but a running query sees the flag only at its next progress call. When
// no query runs the flag does no harm, as consultar clears it before reading members.
void FrFoto::cancelarConsulta()
{
    EsconderPainel(*m_sb1, *m_consulta);
    m_parar = true;
}

// Reads the criteria, empties the grid and fills it cell by cell while the progress callback lets
// events in. A cancelled query still goes through the closing steps, so the members read up to
// then stay in the album with their counts.
void FrFoto::consultar()
{
    // Events are handled during the loop, so the button can be pressed again while a query runs; a
    // call that does not enter the guard leaves without touching the grid.
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* fr9 = Controlo(*this, QStringLiteral("Fr9"));
    // Declared outside the inner block so that it outlives the steps it may have to undo.
    RestoreOnThrow repor;  // a query that fails half way gives the album back
    // ... without the photos and counts of the members it read before it failed.
    repor.blank({m_grid1, Controlo(*this, QStringLiteral("Label10")), Controlo(*this, QStringLiteral("Label11"))});
    {
        const WaitCursor busy;
        // As many whole cells as fit across the grid, after turning pixels into twips. With cells
        // of 2400 twips, for example, a grid 700 pixels wide is 10500 twips and takes 4 columns
        // (4.375 rounded down). A grid narrower than one cell still gets one column, which the row
        // arithmetic below needs.
        const int colunas =
            std::max(1, int(std::floor(m_grid1->width() * 15.0 / AlbumFotografias::CelulaLarguraTwips)));
        repor.hide(m_grid1);
        m_parar = false;
        setLegenda(QStringLiteral("Label10"), QStringLiteral("0"));
        setLegenda(QStringLiteral("Label11"), QStringLiteral("0"));
        // Dropping to no rows first discards the previous album's pictures and codes, so none is
        // left in a cell that the new query does not reach.
        m_grid1->setRows(0);
        m_grid1->setCols(colunas);
        m_grid1->setRows(1);
        for (int c = 0; c < colunas; ++c)
            m_grid1->setColWidth(c, AlbumFotografias::CelulaLarguraTwips);
        m_grid1->setRowHeight(0, AlbumFotografias::CelulaAlturaTwips);
        repor.show(fr9);
        m_pic1->Cls();
        AlbumFotografias::Criterios c;
        // Blank or unreadable text counts as 0, so a limit left empty reaches the criteria as 0.
        const auto numero = [this](const char* nome) {
            return Regional::parseNumber(legenda(QLatin1String(nome)).trimmed()).value_or(0);
        };
        // The criteria carry two number ranges: this one from the boxes of the print panel and the
        // next from the query panel. Values typed for an earlier print are therefore handed to the
        // query as well.
        c.socioDe = numero("Socio1");
        c.socioAte = numero("Socio2");
        c.numeroDe = numero("Txt1");
        c.numeroAte = numero("Txt2");
        c.idadeDe = lista(1)->currentText().toInt();
        c.idadeAte = lista(2)->currentText().toInt();
        c.sexoDe = lista(3)->currentText();
        c.sexoAte = lista(4)->currentText();
        c.civilDe = lista(5)->currentText();
        c.civilAte = lista(6)->currentText();
        // Photos only is the fallback: it is chosen whenever neither of the other two options is
        // marked.
        c.opcao = Controlo<QRadioButton>(*this, QStringLiteral("Option1"))->isChecked() ? AlbumFotografias::Opcao::Todos
                  : Controlo<QRadioButton>(*this, QStringLiteral("Option3"))->isChecked()
                      ? AlbumFotografias::Opcao::SemFoto
                      : AlbumFotografias::Opcao::ComFoto;
        c.hoje = Clock::today();
        int linha = 0, coluna = 0;
        GridModel* modelo = m_grid1->gridModel();
        AlbumFotografias::Contagem contagem;
        ProgressoFatiado progresso(guarda, m_pic1, 2, 7);
        progresso.antesDosEventos = [&] { setLegenda(QStringLiteral("Label10"), QString::number(contagem.comFoto)); };
        contagem =
            AlbumFotografias::Consultar(
                c,
                [&](const AlbumFotografias::Celula& celula) {
                    // The photo is loaded at the cell's size and then drawn into one image with
                    // the name and number, so the grid holds a finished picture and no separate
                    // caption.
                    const QImage img = AlbumFotografias::ImagemCelula(
                        FotografiaSocio::Carregar(celula.caminho, AlbumFotografias::PixeisFotoCelula), celula.nome,
                        celula.numSocio);
                    modelo->setCellPicture(linha, coluna, QPixmap::fromImage(img));
                    // The member's code, drawn in the cell's own colour: the prints read it back.
                    modelo->setText(linha, coluna, QString::number(celula.codInt, 'f', 0));
                    modelo->setForeColour(linha, coluna, 0xFFFFFF);
                    modelo->setCellAlignment(linha, coluna, 5);
                    // Moves to the next cell. With 4 columns the fourth member brings the column
                    // to 4, so it returns to 0 and a new row is added and sized at once; the fifth
                    // member then finds row 1, column 0 ready. The last row may thus be started
                    // for nobody, which is put right after the query.
                    if (++coluna >= colunas) {
                        coluna = 0;
                        ++linha;
                        m_grid1->setRows(linha + 1);
                        m_grid1->setRowHeight(linha, AlbumFotografias::CelulaAlturaTwips);
                    }
                },
                [&](qint64 feitos, qint64 total) {
                    // The bar runs from 0 to 26: 50 members of 200 give 1300 / 200 = 6. A total of
                    // 0 gives 0 instead of a division by zero. The cancel flag is tested after the
                    // progress call because that call may handle the very click that sets it.
                    return progresso(total > 0 ? int(26 * feitos / total) : 0) && !m_parar;
                });
        // A row begun but left empty is not shown.
        if (coluna == 0 && linha > 0)
            m_grid1->setRows(linha);
        // The final counts are written after a cancelled query too, and cover what Consultar
        // returned.
        setLegenda(QStringLiteral("Label10"), QString::number(contagem.comFoto));
        setLegenda(QStringLiteral("Label11"), QString::number(contagem.semFoto));
    }
    // When the guard has been asked to stop, the panels and grid are left as they are.
    if (guarda.stopRequested())
        return;
    // The panel must be hidden before legendaPoster is called below, since that method does
    // nothing while the query panel is up.
    EsconderPainel(*m_sb1, *m_consulta);
    fr9->hide();
    m_grid1->show();
    legendaPoster();
}

// Leaving either number box of the print panel recalculates the last page. The event is passed on
// to the base class afterwards, so the box still handles its own loss of focus.
bool FrFoto::eventFilter(QObject* objecto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut)
        for (const char* nome : {"Socio1", "Socio2"})
            if (objecto == Controlo<Txt>(*this, QLatin1String(nome))->box())
                estimarPaginas();
    return WindowBase::eventFilter(objecto, evento);
}

// Gives the internal code written in the current cell, not the member number. A grid without cells
// or an empty cell gives 0.
double FrFoto::codIntAtual() const
{
    if (m_grid1->Rows() < 1 || m_grid1->Cols() < 1)
        return 0;
    return Regional::parseNumber(m_grid1->TextMatrix(m_grid1->Row(), m_grid1->Col())).value_or(0);
}

// Runs on each change of cell. While the query panel is up the grid may be half filled and its
// current cell may be moving, so the caption waits until consultar calls this at its end.
void FrFoto::legendaPoster()
{
    if (m_consulta->isVisibleTo(this))
        return;
    // The cell holds the internal code, so it is turned into the member number before it is shown.
    setLegenda(QStringLiteral("Botao7"),
               EtiquetaPoster + Regional::formatNumber(AlbumFotografias::NumeroDoSocio(codIntAtual()), u"0"));
}

// An estimate from the number range alone, at 25 members a page, without looking at the album: 1
// to 60 gives 60 / 25 = 2.4, rounded down to 2, plus 1, so 3 pages.
void FrFoto::estimarPaginas()
{
    const auto numero = [this](const char* nome) {
        return Regional::parseNumber(legenda(QLatin1String(nome)).trimmed()).value_or(0);
    };
    setLegenda(QStringLiteral("Npag2"),
               QString::number(qint64(std::floor((numero("Socio2") - numero("Socio1") + 1) / 25)) + 1));
}

// Each opening starts afresh with the first page and the full range of numbers, whatever was typed
// the last time.
void FrFoto::abrirImpressao()
{
    const WaitCursor busy;
    MostrarPainel(*m_sb1, *m_impressao, *this);
    setLegenda(QStringLiteral("Npag1"), QStringLiteral("1"));
    setLegenda(QStringLiteral("Socio1"), QStringLiteral("1"));
    // The Tag holds the highest member number, stored by carregar.
    setLegenda(QStringLiteral("Socio2"), Controlo(*this, QStringLiteral("Socio2"))->property("Tag").toString());
    int cheias = 0;
    // Cells with text are those filled with a member; the unused end of the last row is not
    // counted.
    for (int r = 0; r < m_grid1->Rows(); ++r)
        for (int c = 0; c < m_grid1->Cols(); ++c)
            if (!m_grid1->TextMatrix(r, c).isEmpty())
                ++cheias;
    // Rounds up at 36 photos a page: 36 cells give 71 / 36 = 1 and 37 give 72 / 36 = 2, while an
    // empty album gives 0. Leaving a number box later replaces this count with that of
    // estimarPaginas.
    setLegenda(QStringLiteral("Npag2"), QString::number((cheias + 35) / 36));
}

void FrFoto::escolherImpressora()
{
    ImpreCxTxt::ConfigurarImpressora(this);
    // The name is read again from the current printer, so the panel shows the printer in force
    // after the dialog.
    setLegenda(QStringLiteral("Impre"), currentPrinter().printerName());
}

// Prints the album from the codes in the grid, so it needs no new query and keeps the order on
// screen. The number range in the print panel is handed to the composer together with those codes.
void FrFoto::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* aguarde = Controlo(*this, QStringLiteral("Aguarde"));
    auto* info = Controlo<QLabel>(*this, QStringLiteral("Info"));
    auto* verAntes = Controlo<PushButton>(*this, QStringLiteral("Botao3"));
    // Read once before any event is handled, so the destination cannot change halfway through the
    // run.
    const bool impressora = hiddenLabel(QStringLiteral("Label14"))->caption() == u"1";
    std::vector<double> codInts;
    const int colunas = m_grid1->Cols();
    // Goes row by row from left to right. Empty cells go in as 0 and are not skipped, so the
    // list's length is always rows times columns, which the progress steps below count on.
    for (int r = 0; r < m_grid1->Rows(); ++r)
        for (int c = 0; c < colunas; ++c)
            codInts.push_back(Regional::parseNumber(m_grid1->TextMatrix(r, c)).value_or(0));
    const auto numero = [this](const char* nome) {
        return Regional::parseNumber(legenda(QLatin1String(nome)).trimmed()).value_or(0);
    };
    RestoreOnThrow repor;  // a print that fails half way gives the button back
    {
        const WaitCursor busy;
        repor.show(aguarde);
        m_esp->Cls();
        // Switched off while the run lasts, since events are handled in the meantime. The line
        // after it covers a failure, and the end of the method covers a normal finish.
        verAntes->writeEnabled(false);
        repor.onThrow([verAntes] { verAntes->writeEnabled(true); });
        ProgressoFatiado fatiado(guarda, m_esp, 2, 6);
        fatiado.antesDosEventos = [info] { info->setText(QStringLiteral("A concluir a Página Nº")); };
        // Moves the bar just when a whole grid row is done, on a scale of 30. With 4 columns and
        // 40 cells, 20 done is row 5 of 10, which gives 30 * 4 / 10 = 12. The test for at least
        // one column comes first because it guards the remainder and the divisions.
        const auto progresso = [&](int feitas, int total) {
            if (colunas >= 1 && feitas % colunas == 0)
                fatiado(30 * (feitas / colunas - 1) / std::max(1, total / colunas));
        };
        // The composer writes to the spool name it is given and reads the number range when it is
        // called.
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
            this,
            [&](const QString& spool) {
                return AlbumFotografias::ComporAlbum(codInts, numero("Socio1"), numero("Socio2"), CoresListagem::Ler(),
                                                     spool, progresso);
            },
            ImpressaoSpool::Saida(!impressora, AlbumFotografias::TituloPrevisao));
        // The panel closes just when the album went to the printer. After a preview or any other
        // end it stays open, so the user can go on to print with the same range.
        if (r.fim == ImpressaoSpool::Fim::Impressora)
            EsconderPainel(*m_sb1, *m_impressao);
    }
    if (guarda.stopRequested())
        return;
    // Done by hand because the restorer acts just when an exception is thrown.
    verAntes->writeEnabled(true);
    aguarde->hide();
}

// Makes a poster of the member in the current cell, for both the button and a double click on the
// grid. It does not set the destination itself but follows what Label14 holds, which is the
// preview at first.
void FrFoto::poster()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool impressora = hiddenLabel(QStringLiteral("Label14"))->caption() == u"1";
    // Taken before the print starts, so the poster keeps to this member even if the current cell
    // changes later.
    const double codInt = codIntAtual();
    const WaitCursor busy;
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            AlbumFotografias::ComporPoster(codInt, CoresListagem::Ler(), spool);
            // The composer has to return a number, and ComporPoster's call supplies none here; 1
            // stands for the single page.
            return 1;
        },
        ImpressaoSpool::Saida(!impressora));
    // The poster is one large page: the preview opens it at 40%.
    if (r.fim == ImpressaoSpool::Fim::Previsao)
        if (auto* v = qobject_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv"))))
            v->Combo2()->setCurrentText(QStringLiteral("40"));
}
