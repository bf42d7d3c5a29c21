/*
 * Lists members with their family lines for a range of member numbers and ages, and prints or
 * previews that list. Two panels lie over the grid: the query panel, opened by a timer once the
 * window shows, and the print panel. A query fills the grid, the two counts and the state of the
 * buttons; printing then reads its lines back from the grid. Hidden labels carry the font style,
 * the choice of printer or preview and the last key searched from one handler to another. Query
 * and print both run under a loop guard, since their progress lets events through.
 */
#include "members/windows/soc57a.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/PushButton.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/Ultimosocio.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/SociosFichasImpressao.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/ListagemAgregados.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QTimer>
#include <cmath>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

const QString Nome = QStringLiteral("soc57a");
const QString Titulo = QStringLiteral("Relação de Sócios com Agregados Familiares");
// legendaFicha adds the current member number to this for the caption of Botao7.
const QString EtiquetaFicha = QStringLiteral("Ver Ficha Nº");
// The font style is kept in hidden labels as these texts; imprimir compares with the same
// constants.
const QString Verdadeiro = QStringLiteral("True"), Falso = QStringLiteral("False");
constexpr double W = 12000, H = 9000;
// Both panels have this size and are listed at 0, 0; the constructor centres them.
constexpr double LarguraPainel = 7200, AlturaPainel = 4320;

// A count of the statistics strip.
ControlDesenho contador(const char* nome, double x)
{
    // The zeros show until the first query writes a count.
    return {"Dunmar.LabelEscuro",
            QString::fromLatin1(nome),
            {x, 120, 700, 345},
            Painel(Branco, QStringLiteral("0000"), 0, 2),
            -1,
            QStringLiteral("LB4")};
}

ControlDesenho caixaNumero(const char* nome, QRectF lugar)
{
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, Caixa(true, 2), -1, QStringLiteral("FCons")};
}

// Controls that lie inside a panel name it as their parent, and their positions count from its
// corner. The grid and the two progress pictures are not in this table; the constructor adds them.
QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, W, 60}, {{"Stretch", true}}, -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "topo", {120, 120, W - 240, 375}, Painel(Escuro, Titulo, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "Fundo", {120, 600, W - 240, H - 1560}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB4", {120, H - 840, 6120, 600}, Painel(Face), -1, {}, L::Top},
        legenda("Label8", "Nº de Sócios Listados.:", {90, 150, 1950, 300}, "LB4"),
        contador("Label9", 2040),
        legenda("Label2", "Nº de Agregados Listados.:", {2820, 150, 2300, 300}, "LB4"),
        contador("Label3", 5160),
        botao("Botao7", "Ver Ficha", {W - 5580, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("Botao2", "Imprimir", {W - 4200, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("Botao8", " Nova Consulta", {W - 2820, H - 780, 1320, 495}, "", L::Left | L::Top),
        botao("Botao1", "Voltar", {W - 1440, H - 780, 1320, 495}, "", L::Left | L::Top),
        // The query panel.
        {"Dunmar.LabelEscuro", "FCons", {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
        titulo("FConsTitulo", "Consultar Agregados dos Sócios", LarguraPainel, "FCons"),
        legenda("Label4", "Do Sócio Nº", {240, 750, 1600, 300}, "FCons"),
        caixaNumero("Txt1", {1900, 720, 1800, 345}),
        legenda("Label5", "ao Nº", {3900, 750, 900, 300}, "FCons"),
        caixaNumero("Txt2", {4860, 720, 1800, 345}),
        legenda("Label6", "C/Idade entre os", {240, 1290, 1600, 300}, "FCons"),
        caixaNumero("Txt3", {1900, 1260, 1800, 345}),
        legenda("Label7", "e os", {3900, 1290, 900, 300}, "FCons"),
        caixaNumero("Txt4", {4860, 1260, 1800, 345}),
        legenda("Label10", "anos", {6720, 1290, 460, 300}, "FCons"),
        botao("Botao9", "Consultar", {1200, AlturaPainel - 660, 2160, 495}, "FCons"),
        botao("Botao10", "Cancelar", {3840, AlturaPainel - 660, 2160, 495}, "FCons"),
        oculto("Frame2", "A consultar dados necessários... Aguarde.",
               {240, AlturaPainel - 1560, LarguraPainel - 480, 780}, "FCons"),
        // The print panel.
        {"Dunmar.LabelEscuro", "Frame1", {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
        titulo("Frame1Titulo", "Imprimir a Relação de Sócios", LarguraPainel, "Frame1"),
        legenda("Label11", "Impressora:", {240, 630, 1200, 300}, "Frame1"),
        {"Dunmar.LabelEscuro", "Impre", {1440, 600, 3600, 345}, Painel(Branco, {}, 0, 0), -1, QStringLiteral("Frame1")},
        botao("BtImg1", "Alterar", {5160, 540, 1800, 465}, "Frame1"),
        legenda("Label13", "Tipo de Letra da Listagem", {240, 1110, 2200, 300}, "Frame1"),
        {"Dunmar.LabelEscuro",
         "Letra",
         {2520, 1080, 2520, 345},
         Painel(Branco, QStringLiteral("Arial"), 0, 0),
         -1,
         QStringLiteral("Frame1")},
        legenda("Label14", "Tamanho da Letra.............:", {240, 1590, 2200, 300}, "Frame1"),
        valor("TLetra", "10", {2520, 1560, 600, 345}, "Frame1"),
        botao("Botao3", "Ver Antes", {480, AlturaPainel - 660, 2000, 495}, "Frame1"),
        botao("Botao4", "Imprimir", {2600, AlturaPainel - 660, 2000, 495}, "Frame1"),
        botao("Botao5", "Cancelar", {4720, AlturaPainel - 660, 2000, 495}, "Frame1"),
        oculto("Aguarde", "", {240, AlturaPainel - 1560, LarguraPainel - 480, 780}, "Frame1"),
        legenda("Info", "A concluir a Página Nº", {120, 60, 4000, 300}, "Aguarde"),
    };
    return t;
}

}  // namespace

soc57a::soc57a(QWidget* parent) : WindowBase(Nome, Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = Controlo(*this, QStringLiteral("FCons"));
    m_impressao = Controlo(*this, QStringLiteral("Frame1"));
    // The grid lies in "Fundo" and grows with it both ways, as "Fundo" does with the window.
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, W - 360, H - 1680}, QStringLiteral("Fundo"),
                     L::Width | L::Height);
    // The two progress pictures sit in the wait panels: Picture1 in the one for the query, Esp in
    // the one for printing.
    m_picture1 = ImagemProgresso(*this, QStringLiteral("Picture1"), {120, 360, LarguraPainel - 720, 360},
                                 QStringLiteral("Frame2"));
    m_esp =
        ImagemProgresso(*this, QStringLiteral("Esp"), {120, 360, LarguraPainel - 720, 360}, QStringLiteral("Aguarde"));
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // These labels hold state between events: aNT the last key and aNTK the row it led to, tBold
    // and tItalic the print font's style, Label12 the destination of the print.
    addHiddenLabel(QStringLiteral("aNT"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("aNTK"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("tBold"), Falso);
    addHiddenLabel(QStringLiteral("tItalic"), Falso);
    addHiddenLabel(QStringLiteral("Label12"), QStringLiteral("0"));

    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QLatin1String(nome), this, std::move(accao));
    };
    clicar("Botao9", [this] { consultar(); });
    clicar("Botao10", [this] { EsconderPainel(*m_sb1, *m_consulta); });
    clicar("Botao8", [this] { abrirConsulta(); });
    clicar("Botao1", [this] { fechar(); });
    clicar("Botao2", [this] { abrirImpressao(); });
    clicar("Botao5", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    // Both buttons end in imprimir, which learns from Label12 which was meant: "1" is the printer,
    // anything else the preview.
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao3"), QStringLiteral("Botao4"), QStringLiteral("Label12"),
                                [this] { imprimir(); });
    clicar("Botao7", [this] { verFicha(); });
    clicar("Impre", [this] { escolherImpressora(); });
    clicar("Letra", [this] { escolherFonte(); });
    clicar("TLetra", [this] { escolherFonte(); });

    connect(m_grid1, &MSFlexGrid::Click, this, [this] { ordenarCabecalho(); });
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] { legendaFicha(); });
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        HiddenLabel* ant = hiddenLabel(QStringLiteral("aNT"));
        HiddenLabel* antk = hiddenLabel(QStringLiteral("aNTK"));
        double ultimaTecla = ant->caption().toDouble(), ultimaLinha = antk->caption().toDouble();
        // The key is a reference that is handed on to the search, so its code is copied first. The
        // row is stored after the search, as the place from which the next key press goes on.
        const qint16 codigo = tecla;
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, ultimaTecla, ultimaLinha);
        antk->setCaption(QString::number(m_grid1->Row()));
        ant->setCaption(QString::number(codigo));
    });
    // The photograph is shown while the left button is held down and hidden when it is released.
    connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1)
            fotografia(true);
    });
    connect(m_grid1, &MSFlexGrid::MouseUp, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1)
            fotografia(false);
    });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] {
        m_grid1->setCol(0);
        verFicha();
    });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

void soc57a::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new soc57a; });
}

QString soc57a::legenda(const QString& nome) const { return TextoMostrado(Controlo(*this, nome)); }

void soc57a::setLegenda(const QString& nome, const QString& texto) { EscreverMostrado(Controlo(*this, nome), texto); }

// A name that does not belong to a PushButton is passed over.
void soc57a::ligar(const QString& nome, bool ligado)
{
    if (auto* b = Controlo<PushButton>(*this, nome))
        b->writeEnabled(ligado);
}

// Sets up the empty grid and the default limits; no member is read for the list yet. Printing and
// the member's sheet stay off until a query finds lines.
void soc57a::carregar()
{
    const WaitCursor busy;
    for (const char* nome : {"Botao2", "Botao7"})
        ligar(QLatin1String(nome), false);
    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        Controlo<QLabel>(*this, QStringLiteral("Image1"))->setPixmap(QPixmap::fromImage(principal->Image4()));
    m_grid1->setFixedCols(0);
    m_grid1->setRows(1);
    // Each part between bars makes a column with its heading; ^ centres it and < aligns it left.
    // With one row, the grid has the headings alone.
    m_grid1->setFormatString(QStringLiteral("^Nº de Sócio|<Nome do Sócio|<Agregados|<Parentesco |^Idade|codint"));
    // The width of 0 keeps the sixth column, codint, out of sight, while verFicha and fotografia
    // still read it.
    const double larguras[] = {1200, 5000, 5000, 2000, 1000, 0};
    for (int c = 0; c < 6; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    // With free merging, neighbouring cells of the name column that hold the same text are drawn
    // as one, so a member with several family lines shows the name once.
    m_grid1->setMergeCells(1);
    m_grid1->setMergeCol(ListagemAgregados::ColNome, true);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    // The defaults run from member 1 to the last one and from 1 to 18 years of age.
    setLegenda(QStringLiteral("Txt1"), QStringLiteral("1"));
    setLegenda(QStringLiteral("Txt2"), Ultimosocio::UltimoSocio());
    setLegenda(QStringLiteral("Txt3"), QStringLiteral("1"));
    setLegenda(QStringLiteral("Txt4"), QStringLiteral("18"));
    setLegenda(QStringLiteral("Impre"), currentPrinter().printerName());
    // The panel and its shadow once the window shows, laid out at its size.
    QTimer::singleShot(0, this, [this] { abrirConsulta(); });
}

// Empties the grid, collects the lines with the wait panel up, and only then fills, sorts and
// shows the grid. A failed query leaves by the catch, a requested stop by the return after it.
void soc57a::consultar()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* frame2 = Controlo(*this, QStringLiteral("Frame2"));
    const WaitCursor busy;
    RestoreOnThrow repor;  // a query that fails half way gives the grid back
    repor.show(frame2);
    m_picture1->Cls();
    repor.hide(m_grid1);
    m_grid1->setRows(1);
    // Lets the wait panel be painted before the query starts to keep the thread busy.
    QCoreApplication::processEvents();
    ListagemAgregados::Criterios c;
    c.socioDe = ConsultaSocios::Val(legenda(QStringLiteral("Txt1")));
    c.socioAte = ConsultaSocios::Val(legenda(QStringLiteral("Txt2")));
    c.idadeDe = ConsultaSocios::Val(legenda(QStringLiteral("Txt3")));
    c.idadeAte = ConsultaSocios::Val(legenda(QStringLiteral("Txt4")));
    // Taken once, so all ages in one listing are measured to the same day.
    c.hoje = Clock::today();
    std::vector<ListagemAgregados::Linha> linhas;
    QString deFora;
    try {
        ProgressoFatiado progresso(guarda, m_picture1, 2, 3);
        // The share read is scaled to 0 to 23 in whole numbers: 50 of 200 gives 23 * 50 / 200 = 5.
        // A total of 0 gives 0 and avoids the division. What progresso answers is passed back to
        // the query.
        linhas = ListagemAgregados::Consultar(
            c, [&](qint64 lidos, qint64 total) { return progresso(total > 0 ? int(23 * lidos / total) : 0); }, &deFora);
    } catch (const VbError& e) {
        // The panel stays as it was and the grid hidden; every file is closed.
        // Nothing was listed: no count is stated, nothing to print or show.
        for (const char* nome : {"Label9", "Label3"})
            setLegenda(QLatin1String(nome), QString());
        // They may still be on from an earlier query whose lines are no longer in the grid.
        for (const char* nome : {"Botao2", "Botao7"})
            ligar(QLatin1String(nome), false);
        MsgBox::critical(this, QString::number(e.number) + u'\n' + ErrosNomes::Texto(e));
        return;
    }
    // Events run during the query, so a stop may have been asked for meanwhile; the controls are
    // then left alone.
    if (guarda.stopRequested())
        return;
    const int n = int(linhas.size());
    setLegenda(QStringLiteral("Label9"),
               QString::number(ListagemAgregados::SociosListados(n, [&](int i) { return linhas[size_t(i - 1)][0]; })));
    // This counts family lines, so a member with three of them adds 3 here and 1 to Label9.
    setLegenda(QStringLiteral("Label3"), QString::number(n));
    m_grid1->setRows(n + 1);
    GridModel* modelo = m_grid1->gridModel();
    for (int i = 0; i < n; ++i) {
        const ListagemAgregados::Linha& l = linhas[size_t(i)];
        // Row 0 is the heading, so line i goes to row i + 1; the texts follow the order of the
        // columns.
        modelo->setRowTexts(i + 1, QStringList(l.begin(), l.end()));
    }
    // Nothing below reads the lines again; n keeps their number.
    linhas.clear();
    for (const char* nome : {"Botao2", "Botao7"})
        ligar(QLatin1String(nome), n > 0);
    // Row 1 exists only if something was listed. It is made current after the sort, so the
    // selection falls on the first line as sorted.
    if (n > 0) {
        m_grid1->sortColumns(ListagemAgregados::ColNumero, ListagemAgregados::ColNumero,
                             GridRules::SortGenericAscending);
        m_grid1->setRow(1);
    }
    // Called directly because an empty result sets no row, and the caption would keep the earlier
    // number.
    legendaFicha();
    // repor acts when an exception leaves the method; on the normal way out the panels and the
    // grid are switched here.
    frame2->hide();
    EsconderPainel(*m_sb1, *m_consulta);
    m_grid1->show();
    // Told last, when the list is already on show behind the message.
    if (!deFora.isEmpty())
        MsgBox::exclamation(this, deFora);
}

// With member 25 current the caption reads "Ver Ficha Nº25"; with the heading alone in the grid,
// it ends after "Nº".
void soc57a::legendaFicha()
{
    const QString numero =
        m_grid1->Rows() > 1 ? m_grid1->TextMatrix(m_grid1->Row(), ListagemAgregados::ColNumero) : QString();
    setLegenda(QStringLiteral("Botao7"), EtiquetaFicha + numero);
}

// Reacts to clicks on the heading row, and only with two lines or more to put in order. The key
// runs from the clicked column to the last, so the columns to its right settle ties.
void soc57a::ordenarCabecalho()
{
    if (m_grid1->MouseRow() != 0 || m_grid1->Rows() < 3)
        return;
    const WaitCursor busy;
    m_grid1->sortColumns(m_grid1->MouseCol(), m_grid1->Cols() - 1, GridRules::SortGenericAscending);
}

// Opens the sheet by the internal code in the hidden column, not by the member number on show. A
// code that is not above 0 opens nothing.
void soc57a::verFicha()
{
    if (m_grid1->Rows() < 2)
        return;
    const double codInt = ConsultaSocios::Val(m_grid1->TextMatrix(m_grid1->Row(), ListagemAgregados::ColCodInt));
    if (codInt > 0)
        SociosFichas::ImprimirFichaModelo(codInt, -1, this);
}

// Hiding comes first and has no conditions, so a release clears the photograph wherever the mouse
// is by then. Showing needs a line under the mouse: MouseRow 0 is the heading.
void soc57a::fotografia(bool mostrar)
{
    if (!mostrar) {
        FotoDaLinha::Esconder();
        return;
    }
    if (m_grid1->Rows() < 2 || m_grid1->MouseRow() < 1)
        return;
    FotoDaLinha::Mostrar(m_grid1->TextMatrix(m_grid1->Row(), ListagemAgregados::ColCodInt));
}

// The dialog starts from the font and size on the panel and the style last chosen; cancelling
// changes nothing. The choice goes both to m_fonteDialogo, for the next opening, and to the
// labels, which are what imprimir reads.
void soc57a::escolherFonte()
{
    const std::optional<QFont> escolhida = EscolhaFonte::Escolher(
        this, EscolhaFonte::DoPainel(legenda(QStringLiteral("Letra")), legenda(QStringLiteral("TLetra")), 10,
                                     m_fonteDialogo.bold(), m_fonteDialogo.italic()));
    if (!escolhida)
        return;
    m_fonteDialogo = *escolhida;
    setLegenda(QStringLiteral("Letra"), m_fonteDialogo.family());
    setLegenda(QStringLiteral("TLetra"), EscolhaFonte::TextoTamanho(m_fonteDialogo.pointSizeF()));
    hiddenLabel(QStringLiteral("tBold"))->setCaption(m_fonteDialogo.bold() ? Verdadeiro : Falso);
    hiddenLabel(QStringLiteral("tItalic"))->setCaption(m_fonteDialogo.italic() ? Verdadeiro : Falso);
}

void soc57a::escolherImpressora()
{
    ImpreCxTxt::ConfigurarImpressora(this);
    // Read again after the dialog, so the panel names the printer now in force.
    setLegenda(QStringLiteral("Impre"), currentPrinter().printerName());
}

// The panel is shown first, since a hidden button cannot take the focus. Enabling the query button
// is not needed: consultar never turns it off.
void soc57a::abrirConsulta()
{
    MostrarPainel(*m_sb1, *m_consulta, *this);
    Controlo(*this, QStringLiteral("Botao9"))->setFocus();
}

void soc57a::abrirImpressao()
{
    const WaitCursor busy;
    ligar(QStringLiteral("Botao2"), false);
    MostrarPainel(*m_sb1, *m_impressao, *this);
    // Botao2 can be turned on again without a check: it is the button that leads here, and
    // consultar enables it only when lines were listed.
    ligar(QStringLiteral("Botao2"), true);
}

void soc57a::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* aguarde = Controlo(*this, QStringLiteral("Aguarde"));
    auto* info = Controlo<QLabel>(*this, QStringLiteral("Info"));
    ListagemAgregados::Fonte fonte;
    fonte.nome = legenda(QStringLiteral("Letra"));
    // Read with the regional decimal sign; text that is no number gives size 10, the value the
    // panel starts with.
    fonte.tamanho = Regional::parseNumber(legenda(QStringLiteral("TLetra"))).value_or(10);
    fonte.negrito = hiddenLabel(QStringLiteral("tBold"))->caption() == Verdadeiro;
    fonte.italico = hiddenLabel(QStringLiteral("tItalic"))->caption() == Verdadeiro;
    const bool impressora = hiddenLabel(QStringLiteral("Label12"))->caption() == u"1";
    {
        const WaitCursor busy;
        RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
        repor.show(aguarde);
        m_esp->Cls();
        // The heading row is not counted.
        const int linhas = m_grid1->Rows() - 1;
        ProgressoFatiado progresso(guarda, m_esp, 2, 4);
        int paginaActual = 0;
        // Runs before progresso lets events through, so the caption is painted with the page just
        // reached.
        progresso.antesDosEventos = [&] {
            info->setText(QStringLiteral("A concluir a Página Nº") + QString::number(paginaActual));
        };
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
            this,
            [&](const QString& spool) {
                // The cells come from the grid itself, so the print follows the order on screen,
                // including a sort by a clicked heading.
                return ListagemAgregados::Compor(
                    linhas, [this](int l, int c) { return m_grid1->TextMatrix(l, c); }, fonte, CoresListagem::Ler(),
                    spool,
                    [&](int feitas, int pagina) {
                        // The page is stored before progresso is called, because the hook above
                        // reads it. The bar runs from 0 to 30: 40 lines of 120 give 30 * 40 / 120
                        // = 10, and without lines it stays at 0.
                        paginaActual = pagina;
                        progresso(linhas > 0 ? int(30 * qint64(feitas) / linhas) : 0);
                    });
            },
            ImpressaoSpool::Saida(!impressora, ListagemAgregados::TituloPrevisao));
        // Only a print sent to the printer closes the panel; after a preview it stays open for
        // another choice.
        if (r.fim == ImpressaoSpool::Fim::Impressora)
            EsconderPainel(*m_sb1, *m_impressao);
    }
    // Tested after the block has ended, when the busy pointer and the progress are already gone. A
    // stop leaves the buttons and the wait panel untouched.
    if (guarda.stopRequested())
        return;
    for (const char* nome : {"Botao3", "Botao4"})
        ligar(QLatin1String(nome), true);
    aguarde->hide();
}

void soc57a::fechar()
{
    m_grid1->setRows(1);
    unload();
}
