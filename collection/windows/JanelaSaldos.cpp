/*
 * Runs the window for members' balances, as a balance sheet or as a collection map, set by m_tipo.
 * The constructor builds and connects the controls, and carregar sets the headings and default
 * ranges and opens the query panel. consultar reads that panel into a filter, has Balancete
 * compute rows and totals, and fills the grid. Sorting and printing then work on the grid, with no
 * second copy of the rows. The two kinds have two heading rows or one, so turning a data row into
 * a grid row goes through primeiraLinha.
 */
#include "collection/windows/JanelaSaldos.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "collection/model/Balancete.h"
#include "core/dates/ValorDatas.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/soc.h"
#include "listings/model/Listagens.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

using namespace WindowParts;
using L = DesignLayout;

namespace {

constexpr double Largura = 12000, Altura = 9000;
constexpr double PainelL = 7200, ConsultaA = 4800, ImpressaoA = 4320;
constexpr int AlinhamentoCentro = 4, AlinhamentoDireita = 7;

PropertyBag rotulo(const char* t) { return Legenda(QString::fromUtf8(t)); }
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Describes the controls of either kind as a flat list, parents ahead of their children. Besides
// captions, the kinds differ in Botao3 and Check1, which the map lacks, so code that looks these
// up has to allow for a missing control.
QList<ControlDesenho> tabela(JanelaSaldos::Tipo tipo, const QString& legenda)
{
    const bool mapa = tipo == JanelaSaldos::Tipo::Mapa;
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, Largura, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 11760, 420}, Painel(Escuro, legenda, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 11760, 7260}, Painel(Face), -1, {}, L::Width | L::Height},
        {"VB.Image", "Image2", {60, 60, 11640, 60}, decoracao, -1, "LB2", L::Width},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 150, 11640, 7050}, {}, -1, "LB2", L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB3", {120, 8010, 11760, 840}, Painel(Face), -1, {}, L::Top | L::Width},
        {"VB.Image", "Image3", {0, 8910, Largura, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
    };
    const char* totais[3][2] = {
        {"Label5", "Total dos Débitos"}, {"Label6", "Total dos Créditos"}, {"Label7", "Total dos Saldos"}};
    const char* valores[3] = {"TdebT", "TCreT", "TSaldT"};
    for (int i = 0; i < 3; ++i) {
        t.append({"VB.Label", totais[i][0], {120 + i * 1560.0, 60, 1500, 300}, rotulo(totais[i][1]), -1, "LB3"});
        t.append({"Dunmar.LabelEscuro",
                  valores[i],
                  {120 + i * 1560.0, 390, 1500, 345},
                  Painel(Branco, QStringLiteral("0,00"), 0, 1),
                  -1,
                  "LB3"});
    }
    const QList<std::pair<const char*, const char*>> botoes =
        mapa ? QList<std::pair<const char*, const char*>>{{"Botao2", "Nova Consulta"},
                                                          {"Botao4", "Imprimir Mapa"},
                                                          {"Botao1", "Voltar"}}
             : QList<std::pair<const char*, const char*>>{{"Botao3", "Estatística de Saldos"},
                                                          {"Botao2", "Nova Consulta"},
                                                          {"Botao4", "Imprimir Balancete"},
                                                          {"Botao1", "Voltar"}};
    // Starts the row far enough left for it to end at the right edge: three buttons begin at 11640
    // - 4860 = 6780, four at 5160, still clear of the totals, which end at 4740.
    double x = 11760 - 120 - botoes.size() * 1620.0;
    for (const auto& [nome, texto] : botoes) {
        t.append({"Kestrin.BtImg", nome, {x, 180, 1560, 495}, Botao(QString::fromUtf8(texto)), -1, "LB3", L::Left});
        x += 1620;
    }

    // The query panel.
    const QString p = QStringLiteral("Frame1");
    t += {
        {"Dunmar.LabelEscuro", p, {0, 0, PainelL, ConsultaA}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "Frame1Titulo",
         {60, 60, PainelL - 120, 390},
         Painel(Escuro, mapa ? QStringLiteral("Consultar Sócios") : QStringLiteral("Consultar Balancete de Sócios"),
                Branco),
         -1,
         p},
    };
    // The cut-off date is checked by the window when it is left (today's date for no date).
    const PropertyBag data = Caixa(true, 2);
    // Rows go down by 440 from 600: the date, the member range at 1040, the four combos from 1480
    // to 2800 and, on the balance sheet, Check1 at 3240.
    double y = 600;
    t.append({"VB.Label",
              "Label1",
              {60, y + 30, 2690, 300},
              rotulo(mapa ? "Mapa de Cobrança c/saldos até..:" : "Balancete de Sócios em:"),
              -1,
              p});
    t.append({"Quilla.Txt", "DataB", {2760, y, 1500, 345}, data, -1, p});
    y += 440;
    t.append({"VB.Label", "Label2", {240, y + 30, 1700, 300}, rotulo("Desde o Sócio Nº..:"), -1, p});
    t.append({"Quilla.Txt", "Socio1", {2760, y, 1200, 345}, Caixa(true, 2), -1, p});
    t.append({"VB.Label", "Label3", {4140, y + 30, 600, 300}, rotulo("Até"), -1, p});
    t.append({"Quilla.Txt", "Socio2", {4740, y, 1200, 345}, Caixa(true, 2), -1, p});
    const char* linhas[4][2] = {{"Desde a Categoria:", "Combo1"},
                                {"até à Categoria......:", "Combo2"},
                                {mapa ? "Do Cobrador..:" : "Do Cobrador:", "Combo3"},
                                {mapa ? "Ao Cobrador..:" : "Ao Cobrador:", "Combo4"}};
    for (int i = 0; i < 4; ++i) {
        y += 440;
        // Numbers 10 to 13 keep these names apart from the other labels of the window, which
        // matters because lookups go by name.
        t.append(
            {"VB.Label", "Label" + QString::number(10 + i), {240, y + 30, 2500, 300}, rotulo(linhas[i][0]), -1, p});
        t.append({"VB.ComboBox", linhas[i][1], {2760, y, 4200, 345}, {}, -1, p});
    }
    if (!mapa) {
        y += 440;
        t.append({"Vindal.ChBx",
                  "Check1",
                  {240, y, 4200, 345},
                  Marca(QStringLiteral("Listar apenas sócios c/saldo "), false),
                  -1,
                  p});
    }
    // INB, the wait panel, covers 3300 to 4080 of the query panel, across the row of Check1. It
    // starts hidden and is shown for the length of a query.
    t += {
        {"Kestrin.BtImg", "Botao5", {1200, ConsultaA - 660, 2160, 495}, Botao(QStringLiteral("Consultar")), -1, p},
        {"Kestrin.BtImg", "Botao6", {3840, ConsultaA - 660, 2160, 495}, Botao(QStringLiteral("Cancelar")), -1, p},
        {"Dunmar.LabelEscuro",
         "INB",
         {240, ConsultaA - 1500, PainelL - 480, 780},
         oculto(Painel(Face, QStringLiteral("Aguarde a Leitura dos Dados Necessários..."), 0, 2)),
         -1,
         p},
        {"VB.PictureBox", "Picture1", {120, 400, PainelL - 720, 300}, {}, -1, "INB"},
    };

    // The print panel.
    const QString q = QStringLiteral("Frame2");
    // The chosen font, size and styles are kept in these controls: escolherFonte writes them and
    // fonte reads them back for printing. MG1, the wait panel, fits between the order buttons and
    // the button row at 3660.
    t += {
        {"Dunmar.LabelEscuro", q, {0, 0, PainelL, ImpressaoA}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "Frame2Titulo",
         {60, 60, PainelL - 120, 390},
         Painel(Escuro, mapa ? QStringLiteral("Imprimir Mapa") : QStringLiteral("Imprimir Balancete de Sócios"),
                Branco),
         -1,
         q},
        {"VB.Label", "Label20", {240, 630, 1500, 300}, rotulo("Tipo de Letra:"), -1, q},
        {"Dunmar.LabelEscuro", "Letra", {1800, 600, 2400, 345}, Painel(Branco, QStringLiteral("Arial"), 0, 0), -1, q},
        {"VB.Label", "Label21", {240, 1070, 1500, 300}, rotulo("Tamanho.......:"), -1, q},
        {"Dunmar.LabelEscuro", "TLetra", {1800, 1040, 600, 345}, Painel(Branco, QStringLiteral("8"), 0, 2), -1, q},
        {"Vindal.ChBx", "Bold", {2600, 1040, 900, 345}, Marca(QStringLiteral("Bold"), false), -1, q},
        {"Vindal.ChBx", "Italic", {3600, 1040, 900, 345}, Marca(QStringLiteral("Italico"), false), -1, q},
        {"VB.Label", "Label22", {240, 1510, 1500, 300}, rotulo("Impressora:"), -1, q},
        {"Dunmar.LabelEscuro", "Impre", {1800, 1480, 3600, 345}, Painel(Branco, {}, 0, 0), -1, q},
        {"Kestrin.BtImg", "Botao7", {5520, 1420, 1440, 465}, Botao(QStringLiteral("Alterar")), -1, q},
        {"VB.Label", "Label23", {240, 1950, 1500, 300}, rotulo("Listagem:"), -1, q},
        {"VB.OptionButton", "Option1", {1800, 1920, 2400, 300}, Opcao(QStringLiteral("Ordem numérica"), true), -1, q},
        {"VB.OptionButton", "Option2", {4260, 1920, 2400, 300}, Opcao(QStringLiteral("Ordem Alfabética")), -1, q},
        {"Kestrin.BtImg", "Botao10", {480, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Imprimir")), -1, q},
        {"Kestrin.BtImg", "Botao9", {2600, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Ver Antes")), -1, q},
        {"Kestrin.BtImg", "Botao8", {4720, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Cancelar")), -1, q},
        {"Dunmar.LabelEscuro",
         "MG1",
         {240, ImpressaoA - 1500, PainelL - 480, 780},
         oculto(Painel(Face, QStringLiteral("A Enviar os Dados Necessários. Aguarde..."), 0, 2)),
         -1,
         q},
        {"VB.PictureBox", "Picture2", {120, 400, PainelL - 720, 300}, {}, -1, "MG1"},
    };
    return t;
}

// Selects the whole range by default, the first entry at one end and the last at the other. An
// empty combo box has no index 0, so Qt leaves both without a selection.
void primeiroUltimo(QComboBox* de, QComboBox* ate, const QStringList& entradas)
{
    for (QComboBox* c : {de, ate}) {
        c->clear();
        c->addItems(entradas);
    }
    de->setCurrentIndex(0);
    ate->setCurrentIndex(ate->count() - 1);
}

}  // namespace

JanelaSaldos::JanelaSaldos(Tipo tipo, const QString& nome, const QString& legendaJanela, QWidget* parent)
    : WindowBase(nome, legendaJanela, {Largura, Altura}, parent), m_tipo(tipo)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela(tipo, legendaJanela));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = controlo(QStringLiteral("Frame1"));
    m_impressao = controlo(QStringLiteral("Frame2"));
    m_picture1 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture1"));
    m_picture2 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture2"));
    m_consulta->hide();
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // Holds the print destination between the click and imprimir, which tests its caption for "0";
    // LigarBotoes is given the label with the two buttons.
    addHiddenLabel(QStringLiteral("Label17"), QStringLiteral("0"));

    const auto clicar = [this](const char* n, std::function<void()> accao) {
        AoClicar(*this, QString::fromLatin1(n), this, std::move(accao));
    };
    clicar("Botao5", [this] { consultar(); });
    clicar("Botao6", [this] { EsconderPainel(*m_sb1, *m_consulta); });
    clicar("Botao1", [this] { unload(); });
    clicar("Botao2", [this] { MostrarPainel(*m_sb1, *m_consulta, *this); });
    clicar("Botao4", [this] { MostrarPainel(*m_sb1, *m_impressao, *this); });
    clicar("Botao8", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao9"), QStringLiteral("Botao10"), QStringLiteral("Label17"),
                                [this] { imprimir(); });
    // Shared by the Alterar button and the printer name itself. The name is read back after the
    // set-up, so the label shows the printer now in force.
    const auto impressora = [this] {
        ImpreCxTxt::ConfigurarImpressora(this);
        legenda(QStringLiteral("Impre"), currentPrinter().printerName());
    };
    clicar("Botao7", impressora);
    clicar("Impre", impressora);
    clicar("Letra", [this] { escolherFonte(); });
    clicar("TLetra", [this] { escolherFonte(); });
    // Option1 sorts from column 0, the member number, and Option2 from column 1, the name. Testing
    // on skips the signal of the button being switched off.
    connect(Controlo<QRadioButton>(*this, QStringLiteral("Option1")), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ordenar(0);
    });
    connect(Controlo<QRadioButton>(*this, QStringLiteral("Option2")), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ordenar(1);
    });
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        // The balance sheet sorts from its second heading row, the map from its only one.
        if (m_grid1->MouseRow() == primeiraLinha() - 1)
            ordenar(m_grid1->MouseCol());
    });
    onFocusChange([this](QWidget* antes, QWidget*) { validarFoco(antes); });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

// Shares extra width among the columns: at 900 twips over the design width each column gains 900 /
// 9 = 100. The sum starts from m_larguras and not from the present widths, so repeated resizes do
// not add up, and a window narrower than the design keeps the design widths.
void JanelaSaldos::resizeEvent(QResizeEvent* event)
{
    WindowBase::resizeEvent(event);
    // A resize can come before carregar has filled the widths, and then there is nothing to share
    // out.
    if (!m_grid1 || m_larguras.empty())
        return;
    const double dx = std::max(0.0, width() * Twips::PerPixel - Largura);
    for (size_t c = 0; c < m_larguras.size(); ++c)
        m_grid1->setColWidth(int(c), m_larguras[c] + std::round(dx / 9));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
}

QWidget* JanelaSaldos::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

void JanelaSaldos::legenda(const QString& nome, const QString& texto, int indice)
{
    EscreverMostrado(controlo(nome, indice), texto);
}

// The number of heading rows, and so the grid row of the first data row: 2 on the balance sheet, 1
// on the map.
int JanelaSaldos::primeiraLinha() const { return m_tipo == Tipo::Balancete ? 2 : 1; }

int JanelaSaldos::linhas() const { return std::max(0, m_grid1->Rows() - primeiraLinha()); }

// Gives the print font as the panel states it. A size that does not parse becomes 8, the size the
// panel starts with.
JanelaSaldos::FontePainel JanelaSaldos::fonte() const
{
    const QString tamanho = controlo(QStringLiteral("TLetra"))->property("Caption").toString();
    return {controlo(QStringLiteral("Letra"))->property("Caption").toString(),
            Regional::parseNumber(tamanho).value_or(8), Controlo<ChBx>(*this, QStringLiteral("Bold"))->Pressed(),
            Controlo<ChBx>(*this, QStringLiteral("Italic"))->Pressed()};
}

// Sets up the grid for the kind of window, then the defaults of the query and print panels, and
// queues the query panel. m_larguras is filled here and is from then on the base for resizeEvent.
void JanelaSaldos::carregar()
{
    const WaitCursor busy;
    const bool balancete = m_tipo == Tipo::Balancete;
    const int ano = Clock::today().year();
    m_grid1->setRows(primeiraLinha());
    m_grid1->setFixedRows(primeiraLinha());
    m_grid1->setFixedCols(0);
    if (balancete) {
        m_grid1->setCols(8);
        const QString anoTitulo = QStringLiteral("Movimentos do Ano ") + QString::number(ano);
        // The repeated texts are what the merge works on: equal neighbours in row 0 join, giving
        // one heading over two cells and two over three.
        const QString cima[8] = {QStringLiteral("Sócio"),
                                 QStringLiteral("Sócio"),
                                 anoTitulo,
                                 anoTitulo,
                                 anoTitulo,
                                 QStringLiteral("Movimentos Gerais"),
                                 QStringLiteral("Movimentos Gerais"),
                                 QStringLiteral("Movimentos Gerais")};
        const QString baixo[8] = {QStringLiteral("NºSócio"),   QStringLiteral("Nome do Sócio"),
                                  QStringLiteral("Débitos"),   QStringLiteral("Créditos"),
                                  QStringLiteral("Saldo C/c"), QStringLiteral("Débitos"),
                                  QStringLiteral("Créditos"),  QStringLiteral("Saldo C/c")};
        m_larguras = {1000, 4050, 1100, 1100, 1100, 1100, 1100, 1100};
        for (int c = 0; c < 8; ++c) {
            m_grid1->setColWidth(c, m_larguras[size_t(c)]);
            m_grid1->setTextMatrix(0, c, cima[c]);
            m_grid1->setTextMatrix(1, c, baixo[c]);
            if (c >= 2)
                m_grid1->setColAlignment(c, AlinhamentoDireita);
            for (int r = 0; r < 2; ++r) {
                m_grid1->gridModel()->setCellBold(r, c, true);
                m_grid1->gridModel()->setCellAlignment(r, c, AlinhamentoCentro);
            }
        }
        m_grid1->setMergeCells(2);
        m_grid1->setMergeRow(0, true);
        m_grid1->updateMerges();
    } else {
        m_grid1->setCols(7);
        const char* cabecas[7] = {"NºSócio",   "Nome do Sócio", "Valor a Cobrar", "Mod.Pagtº",
                                  "Doc.Pagtº", "Data Pagtº",    "Valor Rec."};
        m_larguras = {1000, 4050, 1200, 2000, 1200, 1200, 1200};
        for (int c = 0; c < 7; ++c) {
            m_grid1->setColWidth(c, m_larguras[size_t(c)]);
            m_grid1->setTextMatrix(0, c, QString::fromUtf8(cabecas[c]));
        }
        m_grid1->setColAlignment(2, AlinhamentoDireita);
    }
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    legenda(QStringLiteral("Socio1"), QStringLiteral("1"));
    legenda(QStringLiteral("Socio2"), Ultimosocio::UltimoSocio());
    const auto combo = [this](const char* n) { return Controlo<QComboBox>(*this, QString::fromLatin1(n)); };
    primeiroUltimo(combo("Combo1"), combo("Combo2"), Listagens::EntradasCategorias());
    primeiroUltimo(combo("Combo3"), combo("Combo4"), FicheiroCobradores::Entradas());
    // The balance sheet opens with the end of the current year as its date, the map with today.
    legenda(QStringLiteral("DataB"),
            balancete ? QStringLiteral("31-12-") + QString::number(ano) : Regional::formatDate(Clock::today()));
    legenda(QStringLiteral("Impre"), currentPrinter().printerName());
    QTimer::singleShot(0, this, [this] {
        MostrarPainel(*m_sb1, *m_consulta, *this);
        controlo(QStringLiteral("Botao5"))->setFocus();
    });
}

// Takes one query from the panel to the grid. Rows and totals are cleared, the filter is filled,
// the model computes, and the rows are written while the grid is hidden. What follows the block is
// reached by a completed query: the grid is shown, the buttons are offered and the totals are
// written.
void JanelaSaldos::consultar()
{
    // imprimir takes the same guard on this window, so neither a second query nor a print is meant
    // to run inside this one.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool balancete = m_tipo == Tipo::Balancete;
    QWidget* inb = controlo(QStringLiteral("INB"));
    Balancete::Resultado r;
    {
        const WaitCursor busy;
        m_grid1->setRows(primeiraLinha());
        // A query that fails half way leaves neither the progress panel nor a hidden grid behind.
        RestoreOnThrow repor;
        repor.hide(m_grid1);
        repor.show(inb);
        repor.onThrow([this] { m_picture1->Cls(); });
        // A refused query states no totals, and what rests on its result (the
        // print, the balance sheet's statistic) is not offered until one is made.
        for (const char* n : {"TdebT", "TCreT", "TSaldT"}) {
            // The zero is for the time of the query, the blank for a failure, where a zero left
            // standing would read as a result.
            legenda(QString::fromLatin1(n), QStringLiteral("0,00"));
            repor.blank(controlo(QString::fromLatin1(n)));
        }
        repor.onThrow([this] { oferecerResultado(false); });
        m_picture1->Cls();
        const auto texto = [this](const char* n) { return Controlo<Txt>(*this, QString::fromLatin1(n))->Texto(); };
        const auto codigo = [this](const char* n) {
            return EntradasCodigo::Codigo(Controlo<QComboBox>(*this, QString::fromLatin1(n))->currentText());
        };
        Balancete::Filtro f;
        f.corte = ValorDatas::ValorData(texto("DataB"));
        // The year is today's, like the one carregar wrote in the heading, whatever the cut-off
        // date says.
        f.ano = Clock::today().year();
        f.socio1 = ConsultaSocios::Val(texto("Socio1"));
        f.socio2 = ConsultaSocios::Val(texto("Socio2"));
        f.categoria1 = codigo("Combo1");
        f.categoria2 = codigo("Combo2");
        f.cobrador1 = codigo("Combo3");
        f.cobrador2 = codigo("Combo4");
        // Null on the map, where soComSaldo keeps its default.
        if (auto* c = Controlo<ChBx>(*this, QStringLiteral("Check1")))
            f.soComSaldo = c->Pressed();
        ProgressoFatiado barra(guarda, m_picture1, 3, 4);
        int fase = 0;
        // The query reports in stages, each with its own total, and a change of stage starts the
        // bar over. Within a stage 30 of 120 gives 25 * 30 / 120 = 6, and a total of 0 gives 0
        // without dividing.
        const auto progresso = [&](int etapa, qint64 feitos, qint64 total) {
            if (etapa != fase) {
                fase = etapa;
                barra.recomecar();
                m_picture1->Cls();
            }
            return barra(total > 0 ? int(25 * feitos / total) : 0);
        };
        r = balancete ? Balancete::Consultar(f, progresso) : Balancete::ConsultarMapa(f, progresso);
        // A stopped query lists nothing: it returns before r reaches the grid and, being no
        // exception, sets off none of the restore steps.
        if (guarda.stopRequested())
            return;
        m_picture1->Cls();
        const int n = int(r.linhas.size());
        m_grid1->setRows(primeiraLinha() + n);
        GridModel* modelo = m_grid1->gridModel();
        for (int i = 0; i < n; ++i)
            modelo->setRowTexts(primeiraLinha() + i, r.linhas[size_t(i)]);
        if (balancete)
            m_grid1->updateMerges();
    }
    // The restore object acts on exceptions, so after a completed query the wait panel and the
    // hidden grid are set right by hand.
    inb->hide();
    EsconderPainel(*m_sb1, *m_consulta);
    m_grid1->show();
    oferecerResultado(true);
    legenda(QStringLiteral("TdebT"), Regional::formatNumber(Cents::euros(r.totalDebitos), u"0.00"));
    legenda(QStringLiteral("TCreT"), Regional::formatNumber(Cents::euros(r.totalCreditos), u"0.00"));
    // The totals are kept in cents and subtracted there, before the conversion: 1050 - 300 = 750
    // gives 7.50, with no error from subtracting two euro values.
    legenda(QStringLiteral("TSaldT"), Regional::formatNumber(Cents::euros(r.totalDebitos - r.totalCreditos), u"0.00"));
    if (const QString m = Balancete::Mensagem(r); !m.isEmpty())
        MsgBox::info(this, m);
}

// Enables or disables the buttons that need a query's result. consultar passes false when it fails
// and true when it completes. Botao3 is missing on the map, hence the null test.
void JanelaSaldos::oferecerResultado(bool oferecer)
{
    for (const char* n : {"Botao3", "Botao4"})
        if (QWidget* b = controlo(QString::fromLatin1(n)))
            b->setEnabled(oferecer);
}

// Sorts ascending, with primeira as the first column and the grid's last column as the other
// bound. The option buttons pass 0 or 1, a heading click the column clicked. Without data rows
// there is nothing to sort.
void JanelaSaldos::ordenar(int primeira)
{
    if (linhas() < 1)
        return;
    const WaitCursor busy;
    m_grid1->sortColumns(primeira, m_grid1->Cols() - 1, GridRules::SortGenericAscending);
}

// Composes the report straight from the grid, so it comes out in the order on screen, with the
// date, font and collector read from the panels at this moment.
void JanelaSaldos::imprimir()
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool balancete = m_tipo == Tipo::Balancete;
    QWidget* mg1 = controlo(QStringLiteral("MG1"));
    const WaitCursor busy;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(mg1);
    m_picture2->Cls();
    Balancete::Impressao im;
    im.data = Controlo<Txt>(*this, QStringLiteral("DataB"))->Texto();
    const FontePainel f = fonte();
    im.fonte = {f.nome, f.tamanho, f.negrito, f.italico};
    im.cores = CoresListagem::Ler();
    const QString c3 = Controlo<QComboBox>(*this, QStringLiteral("Combo3"))->currentText();
    // The report names a collector when both ends of the range are the same entry. The entry's
    // first five characters are dropped, so a text of five or fewer leaves the name empty.
    if (balancete && c3 == Controlo<QComboBox>(*this, QStringLiteral("Combo4"))->currentText())
        im.cobrador = c3.mid(5);
    const int n = linhas(), base = primeiraLinha();
    // The composers count data rows from 0; base shifts them past the headings, so row 0 is grid
    // row 2 on the balance sheet and 1 on the map. Cells are read as they are asked for, so the
    // grid must keep its rows until Imprimir returns.
    const GridRules::CellText texto = [this, base](int r, int c) { return m_grid1->TextMatrix(base + r, c); };
    ProgressoFatiado barra(guarda, m_picture2, 3, 4);
    // With 90 rows, 30 done gives 27 * 30 / 90 = 9; an empty grid gives 0 without dividing.
    const auto progresso = [&](int feitas) { return barra(n > 0 ? int(27 * qint64(feitas) / n) : 0); };
    ImpressaoSpool::Saida saida(hiddenLabel(QStringLiteral("Label17"))->caption() == u"0",
                                balancete ? QStringLiteral("Imprimir Balancete de Sócios") : QString());
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            return balancete ? Balancete::ComporBalancete(im, n, texto, spool, progresso)
                             : Balancete::ComporMapa(im, n, texto, spool, progresso);
        },
        saida);
    // When nothing was printed the panel stays, with its settings ready for another try.
    if (r.imprimiu())
        EsconderPainel(*m_sb1, *m_impressao);
    if (guarda.stopRequested())
        return;
    mg1->hide();
}

void JanelaSaldos::escolherFonte()
{
    // The dialogue opens on its own defaults; a cancel keeps the panel's choice.
    const std::optional<QFont> escolhida = EscolhaFonte::Escolher(this, QFont());
    if (!escolhida)
        return;
    const QFont f = *escolhida;
    // A font without a family name falls back to Arial, the panel's starting value, so the report
    // has a name to use.
    legenda(QStringLiteral("Letra"), f.family().isEmpty() ? QStringLiteral("Arial") : f.family());
    legenda(QStringLiteral("TLetra"), EscolhaFonte::TextoTamanho(f.pointSizeF()));
    Controlo<ChBx>(*this, QStringLiteral("Bold"))->writePressed(f.bold());
    Controlo<ChBx>(*this, QStringLiteral("Italic"))->writePressed(f.italic());
}

// Checks a query field when focus leaves it. perdeu is null when no widget of the program had the
// focus, and then there is nothing to check.
void JanelaSaldos::validarFoco(QWidget* perdeu)
{
    if (!perdeu)
        return;
    // The widget that lost focus may be an inner part of a field, such as its editor, so
    // descendants count as the field itself.
    const auto de = [&](const char* n) {
        QWidget* c = controlo(QString::fromLatin1(n));
        return c && (perdeu == c || c->isAncestorOf(perdeu));
    };
    if (de("DataB")) {
        auto* corte = Controlo<Txt>(*this, QStringLiteral("DataB"));
        // Text that does not parse as a date is replaced by today's. Focus is set back from the
        // event loop because at this point the move to the other widget is still under way.
        if (!Regional::parseDate(corte->Texto())) {
            corte->writeTexto(Regional::formatDate(Clock::today()));
            QTimer::singleShot(0, corte, [corte] { corte->setFocus(); });
        }
    } else if (de("Combo1") || de("Combo2")) {
        auto* c1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
        auto* c2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"));
        // Keeps the category range in order by swapping its ends, so indexes 5 and 2 become 2 and
        // 5. Both boxes hold the same entries, so an index means the same in each. The comparison
        // is of the entries' text, and i1 keeps the first index, which the swap overwrites.
        if (c1->currentText() > c2->currentText()) {
            const int i1 = c1->currentIndex();
            c1->setCurrentIndex(c2->currentIndex());
            c2->setCurrentIndex(i1);
        }
    }
}
