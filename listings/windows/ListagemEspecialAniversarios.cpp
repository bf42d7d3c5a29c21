// The birthday listing's window (SocAniv): its controls, the month counts and
// chart made at load, the page estimate, the prints, and the close that clears
// the main window's birthday alert.
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "core/dates/DataDiasFunc.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/images/SaveImage.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/DesignLayout.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/soc.h"
#include "listings/model/Aniversarios.h"
#include "listings/windows/ListagemEspecial.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPrinter>

using namespace WindowParts;
using L = DesignLayout;

namespace {

// The text kept in tBold and tItalic when a style is on. The check boxes write it and
// imprimirAniversarios compares with it exactly, so both sides must use this one constant.
const QString Verdadeiro = QStringLiteral("True");
// The query panel and the print panel share this size. Their button rows and wait panels are
// placed upwards from AlturaPainel, so a change of height moves those but leaves the fields, which
// count from the top, where they are.
constexpr double LarguraPainel = 7200, AlturaPainel = 4320;
constexpr double LarguraEstatistica = 8820, AlturaEstatistica = 5460;

// Adds one caption and moves n on. The captions share the name LbLegenda and differ only by index,
// so the caller must pass the same counter throughout one table.
void legenda(QList<ControlDesenho>& t, const QString& painel, int& n, const QString& texto, QRectF lugar)
{
    t.append({"VB.Label", "LbLegenda", lugar, Legenda(texto), n++, painel});
}

// Works on its own copy of the bag, so it can wrap a Painel(...) call inside an initialiser list
// and hand back the same properties with Visible set to false.
PropertyBag escondido(PropertyBag b)
{
    b.add(QStringLiteral("Visible"), false);
    return b;
}

}  // namespace

// Lists the window's controls as data: class, name, place, properties, index, parent and anchors.
// A control with a parent is placed relative to that parent, and the parent comes earlier in the
// list than its children. Places that follow the window's size are worked out from m_def, while
// the three panels keep fixed sizes. The names given here are the ones ligarAniversarios,
// carregarAniversarios and the prints look up, so a renamed control must be renamed there too.
QList<ControlDesenho> ListagemEspecial::tabelaAniversarios() const
{
    const double w = m_def.largura, h = m_def.altura;
    const int fundo = L::Left | L::Top;
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, w, 60}, {{"Stretch", true}}, -1, {}, L::Width},
        {"VB.Image", "Image2", {0, 540, w, h - 1500}, {{"Stretch", true}}, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image3", {0, h - 60, w, 60}, {{"Stretch", true}}, -1, {}, L::Width | L::Top},
        {"Dunmar.LabelEscuro",
         "topo",
         {120, 90, w - 240, 375},
         Painel(Escuro, QString::fromUtf8(m_def.titulo), Branco),
         -1,
         {},
         L::Width},
        {"Dunmar.LabelEscuro", "Fundo", {120, 540, w - 240, h - 1500}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Fundo2", {120, h - 900, 3000, 600}, Painel(Face), -1, {}, L::Top},
    };
    // One counter runs through the count strip, the query panel and the print panel, so no two
    // LbLegenda captions get the same index.
    int n = 0;
    legenda(t, "Fundo2", n, QStringLiteral("Nº de Sócios"), {120, 150, 1400, 300});
    t.append({"Dunmar.LabelEscuro", "Numtot", {1600, 120, 1100, 345}, Painel(Branco, "00000", 0, 2), -1, "Fundo2"});
    // Four buttons at a step of 1620, counted back from the right edge. With w = 12000 the first
    // starts at 12000 - 120 - 6480 = 5400 and the last at 10260, ending at 11820. A fifth button
    // needs the 4 changed as well.
    double x = w - 120 - 4 * 1620;
    for (const auto& [nome, texto] : {std::pair{"Botao11", "Estatística"}, std::pair{"Botao2", "Imprimir"},
                                      std::pair{"Botao10", "Nova Consulta"}, std::pair{"Botao1", "Voltar"}}) {
        t.append({"Kestrin.BtImg", nome, {x, h - 840, 1560, 495}, Botao(QString::fromUtf8(texto)), -1, {}, fundo});
        x += 1620;
    }
    const QString p = QStringLiteral("FramePri");
    t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "FramePriTitulo",
           {60, 60, LarguraPainel - 120, 390},
           Painel(Escuro, "Consulta de Sócios", Branco),
           -1,
           p}};
    legenda(t, p, n, QStringLiteral("Com Aniversário desde o dia....:"), {240, 630, 2800, 300});
    t.append({"Quilla.Txt", "Txt1", {3120, 600, 1600, 345}, Caixa(true, 2), -1, p});
    legenda(t, p, n, QStringLiteral("até ào dia.....................................:"), {240, 1070, 2800, 300});
    t.append({"Quilla.Txt", "Txt2", {3120, 1040, 1600, 345}, Caixa(true, 2), -1, p});
    legenda(t, p, n, QStringLiteral("Desde o Nº Sócio......:"), {240, 1510, 2000, 300});
    t.append({"Quilla.Txt", "Socio1", {2300, 1480, 1400, 345}, Caixa(true, 2), -1, p});
    legenda(t, p, n, QStringLiteral("Até"), {3900, 1510, 500, 300});
    t.append({"Quilla.Txt", "Socio2", {4440, 1480, 1400, 345}, Caixa(true, 2), -1, p});
    // LAB5 starts hidden and takes the band just above the buttons: it runs from 4320 - 1500 =
    // 2820 to 3600, and the buttons begin at 3660. EDS lies inside it, 6480 wide in 6720, which
    // leaves 120 on both sides.
    t += {{"Kestrin.BtImg", "Botao8", {1200, AlturaPainel - 660, 2160, 495}, Botao("Consultar"), -1, p},
          {"Kestrin.BtImg", "Botao9", {3840, AlturaPainel - 660, 2160, 495}, Botao("Cancelar"), -1, p},
          {"Dunmar.LabelEscuro",
           "LAB5",
           {240, AlturaPainel - 1500, LarguraPainel - 480, 780},
           escondido(Painel(Face, "Aguarde a Leitura dos dados necessários", 0, 2)),
           -1,
           p},
          {"VB.PictureBox", "EDS", {120, 400, LarguraPainel - 720, 300}, {}, -1, "LAB5"}};

    const QString f = QStringLiteral("Frame1");
    t += {{"Dunmar.LabelEscuro", f, {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "Frame1Titulo",
           {60, 60, LarguraPainel - 120, 390},
           Painel(Escuro, "Imprimir a Relação de Sócios", Branco),
           -1,
           f}};
    double y = 600;
    legenda(t, f, n, QStringLiteral("Impressora....:"), {240, y + 30, 1200, 300});
    t += {{"Dunmar.LabelEscuro", "Impre", {1440, y, 3600, 345}, Painel(Branco, {}, 0, 0), -1, f},
          {"Kestrin.BtImg", "Botao6", {5160, y - 60, 1800, 465}, Botao("Alterar"), -1, f}};
    // The row moves on inside the caption's own rectangle: y goes from 600 to 1040 here, the
    // caption sits 30 lower, and the controls added next use the new y. The caption therefore has
    // to be added before the fields of its row.
    legenda(t, f, n, QStringLiteral("Letra....:"), {240, (y += 440) + 30, 1200, 300});
    t += {{"Dunmar.LabelEscuro", "Letra", {1440, y, 2400, 345}, Painel(Branco, "Arial", 0, 0), -1, f},
          {"Dunmar.LabelEscuro", "TLetra", {3900, y, 600, 345}, Painel(Branco, "8", 0, 2), -1, f},
          {"Vindal.ChBx", "ChBx1", {4620, y, 430, 345}, Marca("B", false), -1, f},
          {"Vindal.ChBx", "ChBx2", {5080, y, 400, 345}, Marca("I", false), -1, f}};
    legenda(t, f, n, QStringLiteral("Adicionar Campo com Saldo C/Corrente do Sócio"),
            {240, (y += 440) + 30, 4200, 300});
    // Starts unpressed with the caption "Não". The click handler in ligarAniversarios keeps
    // caption and state in step afterwards, so the two must agree here.
    t.append({"Vindal.ChBx", "Assinala", {4620, y, 800, 345}, Marca("Não", false), -1, f});
    legenda(t, f, n, QStringLiteral("Nº de Páginas a imprimir..:"), {240, (y += 440) + 30, 2400, 300});
    t.append({"Dunmar.LabelEscuro", "Npag2", {2700, y, 800, 345}, Painel(Branco, "1", 0, 2), -1, f});
    t += {{"Kestrin.BtImg", "Botao3", {480, AlturaPainel - 660, 2000, 495}, Botao("Ver Antes"), -1, f},
          {"Kestrin.BtImg", "Botao4", {2600, AlturaPainel - 660, 2000, 495}, Botao("Imprimir"), -1, f},
          {"Kestrin.BtImg", "Botao5", {4720, AlturaPainel - 660, 2000, 495}, Botao("Cancelar"), -1, f},
          {"Dunmar.LabelEscuro",
           "Aguarde",
           {240, AlturaPainel - 1500, LarguraPainel - 480, 780},
           escondido(Painel(Face, {}, 0, 2)),
           -1,
           f},
          {"VB.Label", "Info", {120, 60, 4000, 300}, Legenda("A concluir a Página Nº"), -1, "Aguarde"},
          {"VB.PictureBox", "Esp", {120, 400, LarguraPainel - 720, 300}, {}, -1, "Aguarde"}};

    const QString e = QStringLiteral("Estatistica");
    t += {{"Dunmar.LabelEscuro", e, {0, 0, LarguraEstatistica, AlturaEstatistica}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "LabelEscuro1",
           {60, 60, LarguraEstatistica - 120, 390},
           Painel(Escuro, "Estatística de Sócios por Mês de Aniversário", Branco),
           -1,
           e},
          {"MSFlexGridLib.MSFlexGrid", "Grid2", {120, 540, 3600, 3960}, {}, -1, e},
          {"VB.Image", "Picture1", {3840, 540, LarguraEstatistica - 3960, 3960}, {{"Stretch", true}}, -1, e},
          {"Kestrin.BtImg", "Botao12", {1140, AlturaEstatistica - 660, 2000, 495}, Botao("Ver Antes"), -1, e},
          {"Kestrin.BtImg", "Botao13", {3410, AlturaEstatistica - 660, 2000, 495}, Botao("Imprimir"), -1, e},
          {"Kestrin.BtImg", "Botao14", {5680, AlturaEstatistica - 660, 2000, 495}, Botao("Cancelar"), -1, e}};
    return t;
}

// Joins the controls of tabelaAniversarios to their actions, so it needs them to exist already,
// m_grid1 and m_sb1 included. Some state passes between handlers through the captions of hidden
// labels: a click writes a caption and the print reads it later.
void ListagemEspecial::ligarAniversarios()
{
    if (QWidget* e = controlo(QStringLiteral("Estatistica"))) {
        e->hide();
        Centrar(*this, *e);
    }
    // Label11 is the stop flag of the listing print: "0" lets it run and any other text ends it.
    // Label17 is read by imprimirEstatistica to choose where its output goes. Both are created
    // here with "0".
    for (const char* nome : {"aNT", "aNTK", "Label11", "Label17"})
        addHiddenLabel(QString::fromLatin1(nome), QStringLiteral("0"));
    m_progresso = Controlo<ProgressPicture>(*this, QStringLiteral("EDS"));
    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(controlo(QString::fromLatin1(nome)), this, std::move(accao));
    };
    clicar("Botao1", [this] { fechar(); });
    clicar("Botao10", [this] { abrirConsulta(); });
    clicar("Botao11", [this] {
        const WaitCursor busy;
        MostrarPainel(*m_sb1, *controlo(QStringLiteral("Estatistica")), *this);
    });
    clicar("Botao2", [this] { abrirImpressaoAniversarios(); });
    clicar("Botao8", [this] { consultar(); });
    clicar("Botao9", [this] {
        cancelarConsulta();
        controlo(QStringLiteral("Botao1"))->setFocus();
    });
    // Label43 is written before imprimir is called, so the choice is in place when the print
    // begins: "0" from "Ver Antes" and "1" from "Imprimir".
    const auto gatilho = [this](const QString& valor) {
        hiddenLabel(QStringLiteral("Label43"))->setCaption(valor);
        imprimir();
    };
    clicar("Botao3", [gatilho] { gatilho(QStringLiteral("0")); });
    clicar("Botao4", [gatilho] { gatilho(QStringLiteral("1")); });
    clicar("Botao5", [this] {
        // Stops a print that is composing; what was composed is still output.
        hiddenLabel(QStringLiteral("Label11"))->setCaption(QStringLiteral("1"));
        EsconderPainel(*m_sb1, *controlo(QStringLiteral("Frame1")));
        controlo(QStringLiteral("Botao2"))->setFocus();
    });
    clicar("Botao6", [this] { escolherImpressora(); });
    clicar("Impre", [this] { escolherImpressora(); });
    clicar("Letra", [this] { escolherFonte(); });
    clicar("TLetra", [this] { escolherFonte(); });
    for (const char* nome : {"ChBx1", "ChBx2"}) {
        auto* caixa = Controlo<ChBx>(*this, QString::fromLatin1(nome));
        // Which style the box stands for is settled once, when the handler is connected: ChBx1
        // writes tBold and ChBx2 writes tItalic. The text is compared as a QByteArray because
        // comparing two char pointers would compare addresses.
        AoClicar(caixa, this, [this, caixa, negrito = QByteArray(nome) == "ChBx1"] {
            hiddenLabel(negrito ? QStringLiteral("tBold") : QStringLiteral("tItalic"))
                ->setCaption(caixa->Pressed() ? Verdadeiro : QStringLiteral("False"));
        });
    }
    auto* assinala = Controlo<ChBx>(*this, QStringLiteral("Assinala"));
    AoClicar(assinala, this, [assinala] {
        assinala->setProperty("Caption", assinala->Pressed() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao12"), QStringLiteral("Botao13"), QStringLiteral("Label17"),
                                [this] { imprimirEstatistica(); });
    clicar("Botao14", [this] { EsconderPainel(*m_sb1, *controlo(QStringLiteral("Estatistica"))); });

    // Leaving a member-number box brings the page estimate up to date, by the same rule as the print panel.
    onFocusChange([this](QWidget* antes, QWidget*) {
        // The focus may have been on a widget inside the box rather than on the box itself, hence
        // the isAncestorOf test. antes is null when no widget of the application had the focus
        // before, and then nothing is estimated.
        for (const char* nome : {"Socio1", "Socio2"})
            if (QWidget* caixa = controlo(QString::fromLatin1(nome));
                antes && caixa && (antes == caixa || caixa->isAncestorOf(antes))) {
                // The estimate reads the grid through this function and so needs no knowledge of
                // the widget. Row 0 holds the headings, which is why Rows() - 1 is passed as the
                // number of members.
                const GridRules::CellText celula = [this](int r, int c) { return m_grid1->TextMatrix(r, c); };
                escrever(QStringLiteral("Npag2"),
                         QString::number(Aniversarios::EstimarPaginas(m_grid1->Rows() - 1, celula)));
            }
    });
    // Only a click on the heading row sorts. A click on heading 3 sorts from column 3, while one
    // on heading 0 sorts from column 8.
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        if (m_grid1->MouseRow() != 0)
            return;
        // The birthday column sorts by its day number.
        const int coluna = m_grid1->MouseCol() == 0 ? 8 : m_grid1->MouseCol();
        ordenarDe(coluna, false);
    });
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& k) { teclaGrelha(k); });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { m_grid1->setCol(0); });
    // Button 1 is the left one. Pressing it calls fotografia with true and releasing it calls it
    // with false, so the two handlers form a pair and must test the same button.
    connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16 b, qint16, float, float) {
        if (b == 1)
            fotografia(true);
    });
    connect(m_grid1, &MSFlexGrid::MouseUp, this, [this](qint16 b, qint16, float, float) {
        if (b == 1)
            fotografia(false);
    });
}

// Gives the window its starting values. A single ContarMeses result feeds the upper member number,
// the month table, the chart and m_meses, which imprimirEstatistica prints later, so these agree
// with one another even if the members change while the window is open.
void ListagemEspecial::carregarAniversarios()
{
    m_parar = false;
    escrever(QStringLiteral("Impre"), currentPrinter().printerName());
    const QString hoje = Regional::formatDate(Clock::today());
    // Both ends of the range start at today, so a query made without touching the dates asks for
    // one day.
    escrever(QStringLiteral("Txt1"), hoje);
    escrever(QStringLiteral("Txt2"), hoje);
    const Aniversarios::Meses m = Aniversarios::ContarMeses();
    m_meses.assign(m.contagem.begin(), m.contagem.end());
    escrever(QStringLiteral("Socio1"), QStringLiteral("1"));
    escrever(QStringLiteral("Socio2"), QString::number(qint64(m.maiorNumero)));
    if (auto* g2 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid2"))) {
        g2->setFixedCols(0);
        // One heading row and twelve months. The rows must exist before the loop writes to them:
        // month index 2 goes to row 3 and takes its name from NomeDoMes(3).
        g2->setRows(13);
        g2->setFormatString(QStringLiteral("Mês|Nº Sócios"));
        g2->setColWidth(0, 2100);
        g2->setColWidth(1, 1200);
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*g2);
        for (int i = 0; i < 12; ++i) {
            g2->setTextMatrix(i + 1, 0, DataDiasFunc::NomeDoMes(qint16(i + 1)));
            g2->setTextMatrix(i + 1, 1, QString::number(m.contagem[size_t(i)]));
        }
    }
    // The chart picture for the panel and the statistics print, in the private
    // temporary folder; it goes when the window closes.
    const QImage grafico = Aniversarios::Grafico(m.contagem, {900, 700});
    // A result from saveImage that tests true clears the path, and imprimirEstatistica then passes
    // an empty one. The picture on the panel is taken from the image in memory, so it does not
    // depend on the file.
    m_grafico = GerirFicheiros::FicheiroTemporario();
    if (!m_grafico.isEmpty() && saveImage(grafico, m_grafico))
        m_grafico.clear();
    if (auto* p = Controlo<QLabel>(*this, QStringLiteral("Picture1")))
        p->setPixmap(QPixmap::fromImage(grafico));
    // The print button starts disabled, since this load puts no members into m_grid1.
    controlo(QStringLiteral("Botao2"))->setEnabled(false);
}

// Brings the print panel up with a fresh page estimate. The estimate is written to Npag2, from
// where imprimirAniversarios reads it back as a number.
void ListagemEspecial::abrirImpressaoAniversarios()
{
    const WaitCursor busy;
    QWidget* botao = controlo(QStringLiteral("Botao2"));
    // Clears the stop left by an earlier "Cancelar". With "1" still in Label11 the progress
    // function of the next print would answer false on its first call and end it.
    hiddenLabel(QStringLiteral("Label11"))->setCaption(QStringLiteral("0"));
    RestoreOnThrow repor;  // an estimate that fails gives the button back
    repor.disable(botao);
    const GridRules::CellText celula = [this](int r, int c) { return m_grid1->TextMatrix(r, c); };
    escrever(QStringLiteral("Npag2"), QString::number(Aniversarios::EstimarPaginas(m_grid1->Rows() - 1, celula)));
    // The normal path has to enable the button itself, because repor acts only when an exception
    // leaves the function.
    botao->setEnabled(true);
    MostrarPainel(*m_sb1, *controlo(QStringLiteral("Frame1")), *this);
    controlo(QStringLiteral("Botao4"))->setFocus();
}

// Gathers the font, the criteria and the balance choice from the controls, has
// Aniversarios::Imprimir compose the listing into spool, and returns the number of pages. The
// function passed to Imprimir draws the progress, keeps the window answering and tells Imprimir
// whether to go on.
int ListagemEspecial::imprimirAniversarios(const QString& spool)
{
    const int linhas = m_grid1->Rows() - 1;
    const GridRules::CellText celula = [this](int r, int c) { return m_grid1->TextMatrix(r, c); };
    ListagensEspeciais::FonteListagem fonte;
    fonte.nome = texto(QStringLiteral("Letra"));
    // A size that cannot be read as a number becomes 8, the same size the panel starts with.
    fonte.tamanho = Regional::parseNumber(texto(QStringLiteral("TLetra"))).value_or(8);
    fonte.negrito = hiddenLabel(QStringLiteral("tBold"))->caption() == Verdadeiro;
    fonte.italico = hiddenLabel(QStringLiteral("tItalic"))->caption() == Verdadeiro;
    const Aniversarios::Criterios c{texto(QStringLiteral("Txt1")), texto(QStringLiteral("Txt2")),
                                    texto(QStringLiteral("Socio1")), texto(QStringLiteral("Socio2"))};
    const bool saldo = Controlo<ChBx>(*this, QStringLiteral("Assinala"))->Pressed();
    auto* info = Controlo<QLabel>(*this, QStringLiteral("Info"));
    // Measures the time since events were last let through, so that a long list does not spend its
    // time repainting and handling events after each row.
    QElapsedTimer fatia;
    fatia.start();
    RestoreOnThrow repor;  // a print that fails half way gives the buttons back
    // Both print buttons go off because events are handled during the print, and a second click
    // would otherwise start another print inside this one. "Cancelar" stays on.
    for (const char* nome : {"Botao3", "Botao4"})
        repor.disable(controlo(QString::fromLatin1(nome)));
    const int paginas = Aniversarios::Imprimir(
        linhas, celula, c, saldo, fonte, int(ConsultaSocios::Val(texto(QStringLiteral("Npag2")))), spool,
        [&](int feitas, int pagina) {
            // Scales the rows done to 0..29: with 200 rows and 100 done, 2900 / 200 gives 14. The
            // product is made in 64 bits so that it cannot overflow for a long list, and std::max
            // keeps an empty list from dividing by zero.
            BarraProgresso::DesenharBarra(*m_esp, qint16(29 * qint64(feitas) / std::max(1, linhas)), 2, 5, 172, 0, 0);
            if (fatia.elapsed() >= 40) {
                if (info)
                    info->setText(QStringLiteral("A concluir a Página Nº") + QString::number(pagina));
                // Lets the click on "Cancelar" be handled, which is what changes Label11. Without
                // this call the test below would keep finding "0" until the print ended. At 40 ms
                // a slice, the stop is noticed soon after the click.
                QCoreApplication::processEvents();
                fatia.restart();
            }
            return hiddenLabel(QStringLiteral("Label11"))->caption() == u"0";
        });
    for (const char* nome : {"Botao3", "Botao4"})
        controlo(QString::fromLatin1(nome))->setEnabled(true);
    return paginas;
}

// Prints the month counts taken at load, not new ones, together with the chart file made from the
// same counts.
void ListagemEspecial::imprimirEstatistica()
{
    // Tested before anything else, because a click can arrive while a listing print is letting
    // events through. When the guard was not entered, nothing is printed.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // Starts with twelve zeros and copies at most twelve counts. An m_meses that is still
            // empty, or shorter than twelve, therefore prints zeros for the remaining months
            // instead of reading past its end.
            std::array<int, 12> meses{};
            std::copy_n(m_meses.begin(), std::min<size_t>(12, m_meses.size()), meses.begin());
            Aniversarios::ImprimirEstatistica(meses, m_grafico,
                                              {texto(QStringLiteral("Txt1")), texto(QStringLiteral("Txt2")),
                                               texto(QStringLiteral("Socio1")), texto(QStringLiteral("Socio2"))},
                                              spool);
            return 1;
        },
        ImpressaoSpool::Saida(hiddenLabel(QStringLiteral("Label17"))->caption() == u"0"));
}

// The main window's part is skipped when there is no soc instance, but the chart file is removed
// in both cases.
void ListagemEspecial::fecharAniversarios()
{
    // Whoever has seen the birthday listing is no longer reminded.
    if (soc* principal = soc::instance()) {
        principal->FazAnos = false;
        principal->setEnabled(true);
        if (QWidget* marca = principal->Shape2())
            marca->hide();
    }
    if (!m_grafico.isEmpty())
        QFile::remove(m_grafico);
    // With the path cleared, a second call finds nothing to remove.
    m_grafico.clear();
}
