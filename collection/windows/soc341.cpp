/*
 * Shows the movements of the members' accounts that match a set of from/to ranges, sums them by
 * description and prints or previews the list. The constructor builds the controls from one table,
 * and carregar fills the lists and defaults, then queues the opening of the query panel. consultar
 * reads the ranges, fills both grids and sets the note and page count that imprimir later uses, so
 * a query has to come before a print. Query and print both run under a LoopGuard with sliced
 * progress, and leave early when a stop is requested. m_omissao holds the defaults that
 * validarFoco puts back when a box is left with unusable text.
 */
#include "collection/windows/soc341.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "accounts/model/DocumentosRecebidos.h"
#include "collection/model/HistoricoMovimentos.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/listing/ConsultaSocios.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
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
#include <QTimer>
#include <cmath>

using namespace WindowParts;
using L = DesignLayout;
namespace H = HistoricoMovimentos;

namespace {

// Design sizes are in twips; resizeEvent converts the pixel width to twips before comparing it
// with Largura.
constexpr double Largura = 12000, Altura = 9000;
constexpr double ConsultaL = 7800, ConsultaA = 4680, ImpressaoL = 6000, ImpressaoA = 3000, ResumoL = 6000,
                 ResumoA = 5400;
// In the format string "|" parts the columns and ^, < and > centre, left-align or right-align
// them. Its fifteen columns must stay in step with Larguras, which is read by the same index; the
// two last, CodInt and Pago, have width 0, so they hold data without being seen.
const QString Formato =
    QStringLiteral("^NºReg.|^Data|^NºSócio|^NºAntigo|<Nome do Sócio|<Documento |<Nº Doc.|>Débito|>Crédito|>Soma|"
                   "Operador|Data Op|Hora Op|CodInt|Pago");
// Dates ("Data", "Data Op") whole in the grid's type.
constexpr double Larguras[] = {700, 1140, 800, 800, 3000, 1150, 1150, 970, 970, 1000, 2000, 1140, 1000, 0, 0};

// The captions carry accents such as "Nº" and "até", so the literals are read as UTF-8.
PropertyBag rotulo(const char* t) { return Legenda(QString::fromUtf8(t)); }
// The bag comes by value, so hiding one panel does not change the caller's properties.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Each row gives type, name, rectangle, properties, index, parent and layout flags. A child's
// rectangle is relative to the parent it names, and parents are listed before their children; keep
// that order when adding rows.
QList<ControlDesenho> tabela()
{
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, Largura, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LB1",
         {120, 120, 11760, 420},
         Painel(Escuro, QStringLiteral("Histórico de movimentos nas c/correntes dos Sócios"), Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg1", {10620, 45, 1000, 330}, Botao(QStringLiteral("Ajuda")), -1, "LB1", L::Left},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 11760, 7260}, Painel(Face), -1, {}, L::Width | L::Height},
        {"VB.Image", "Image2", {60, 60, 11640, 60}, decoracao, -1, "LB2", L::Width},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 150, 11640, 7050}, {}, -1, "LB2", L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB3", {120, 8010, 11760, 840}, Painel(Face), -1, {}, L::Top | L::Width},
        {"VB.Image", "Image3", {0, 8910, Largura, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
    };
    // The pairs are control name and caption, in left-to-right order; the handlers in the
    // constructor go by the name, so captions can change freely.
    const char* botoes[4][2] = {
        {"Botao6", "Resumo"}, {"Botao5", "Imprimir"}, {"Botao4", " Nova Consulta"}, {"Botao3", "Voltar"}};
    // Buttons are placed from the right edge of LB3 in steps of 1620, which leaves 60 between
    // them: the first starts at 11640 - 6480 = 5160 and the last at 10020, ending at 11580.
    for (int i = 0; i < 4; ++i)
        t.append({"Kestrin.BtImg",
                  botoes[i][0],
                  {11760 - 120 - (4 - i) * 1620.0, 180, 1560, 495},
                  Botao(QString::fromUtf8(botoes[i][1])),
                  -1,
                  "LB3",
                  L::Left});

    // The query panel. Its children take their parent from p, so the name must match the one the
    // constructor looks up for m_consulta.
    const QString p = QStringLiteral("Frame1");
    t += {{"Dunmar.LabelEscuro", p, {0, 0, ConsultaL, ConsultaA}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "Frame1Titulo",
           {60, 60, ConsultaL - 120, 390},
           Painel(Escuro, QStringLiteral("Consultar o Histórico de Sócios"), Branco),
           -1,
           p}};
    // Date boxes are ordinary text boxes plus ValData; only the Desde/Ate row uses this bag.
    PropertyBag data = Caixa(true, 2);
    data.add(QStringLiteral("ValData"), true);
    // One entry makes one line of the panel: two labels and two inputs. lista picks combo boxes
    // and is tested first, so datas only matters where lista is false. The names here are the ones
    // consultar and carregar ask for.
    const struct {
        const char *l1, *n1, *l2, *n2;
        bool lista, datas;
    } linhas[] = {
        {"Do nº Reg...:", "NReg1", "Até", "NReg2", false, false},
        {"Desde..........:", "Desde", "Até", "Ate", false, true},
        {"Do Sócio Nº", "Socio1", "Até ao Nº", "Socio2", false, false},
        {"Desde o Tipo.......:", "Tipo1", "Até ao Tipo..........:", "Tipo2", true, false},
        {"Do Documento....:", "Doc1", "Ao Documento....:", "Doc2", true, false},
        {"Do cobrador........:", "Combo3", "Até ao cobrador..:", "Combo4", true, false},
        {"Do operador........:", "Combo1", "Até ao operador..:", "Combo2", true, false},
    };
    double y = 600;
    // The labels share the name LbQ and are told apart by this index, which runs from 0 to 13.
    int n = 0;
    for (const auto& l : linhas) {
        t.append({"VB.Label", "LbQ", {180, y + 30, 1500, 300}, rotulo(l.l1), n++, p});
        t.append({"VB.Label", "LbQ", {3960, y + 30, 1500, 300}, rotulo(l.l2), n++, p});
        if (l.lista) {
            t.append({"VB.ComboBox", l.n1, {1680, y, 2200, 345}, {}, -1, p});
            t.append({"VB.ComboBox", l.n2, {5460, y, 2200, 345}, {}, -1, p});
        } else {
            t.append({"Quilla.Txt", l.n1, {1680, y, 1500, 345}, l.datas ? data : Caixa(true, 2), -1, p});
            t.append({"Quilla.Txt", l.n2, {5460, y, 1500, 345}, l.datas ? data : Caixa(true, 2), -1, p});
        }
        y += 440;
    }
    // Espera has no parent row, unlike Botao1 and Botao2, so the wait panel can be shown apart
    // from the query panel.
    t += {{"Kestrin.BtImg", "Botao1", {1500, ConsultaA - 660, 2160, 495}, Botao(QStringLiteral("Consultar")), -1, p},
          {"Kestrin.BtImg", "Botao2", {4140, ConsultaA - 660, 2160, 495}, Botao(QStringLiteral("Cancelar")), -1, p},
          {"Dunmar.LabelEscuro",
           "Espera",
           {0, 0, 6000, 1200},
           oculto(Painel(Face, QStringLiteral("Aguarde a leitura dos dados necessários..."), 0, 2)),
           -1,
           {}},
          {"VB.PictureBox", "Picture1", {120, 780, 5760, 300}, {}, -1, "Espera"}};

    // The print panel. InfP takes the band from 1500 to 2280, between the page boxes, which end at
    // 1385, and the buttons at 2340, so it covers neither while a print is prepared.
    const QString q = QStringLiteral("FrameP");
    t += {{"Dunmar.LabelEscuro", q, {0, 0, ImpressaoL, ImpressaoA}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "FramePTitulo",
           {60, 60, ImpressaoL - 120, 390},
           Painel(Escuro, QStringLiteral("Imprimir Histórico"), Branco),
           -1,
           q},
          {"VB.Label", "LbP1", {180, 630, 1200, 300}, rotulo("Impressora..:"), -1, q},
          {"VB.ComboBox", "Combo5", {1440, 600, 4380, 345}, {}, -1, q},
          {"VB.Label", "LbP2", {180, 1070, 1200, 300}, rotulo("Da página nº"), -1, q},
          {"Quilla.Txt", "Txt1", {1440, 1040, 900, 345}, Caixa(true, 2), -1, q},
          {"VB.Label", "LbP3", {2520, 1070, 500, 300}, rotulo("até"), -1, q},
          {"Quilla.Txt", "Txt2", {3060, 1040, 900, 345}, Caixa(true, 2), -1, q},
          {"Kestrin.BtImg", "Botao10", {180, ImpressaoA - 660, 1800, 495}, Botao(QStringLiteral("Imprimir")), -1, q},
          {"Kestrin.BtImg", "Botao9", {2100, ImpressaoA - 660, 1800, 495}, Botao(QStringLiteral("Ver Antes")), -1, q},
          {"Kestrin.BtImg", "Botao8", {4020, ImpressaoA - 660, 1800, 495}, Botao(QStringLiteral("Cancelar")), -1, q},
          {"Dunmar.LabelEscuro",
           "InfP",
           {180, 1500, ImpressaoL - 360, 780},
           oculto(Painel(Face, QStringLiteral("A preparar a impressão..."), 0, 2)),
           -1,
           q},
          {"VB.PictureBox", "Picture2", {120, 400, ImpressaoL - 600, 300}, {}, -1, "InfP"}};

    // The summary panel, whose grid ends at 540 + 4080 = 4620, just above the button at 4740.
    const QString r = QStringLiteral("Resumo");
    t += {{"Dunmar.LabelEscuro", r, {0, 0, ResumoL, ResumoA}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           "ResumoTitulo",
           {60, 60, ResumoL - 120, 390},
           Painel(Escuro, QStringLiteral("Resumo de Movimentos por Descrição"), Branco),
           -1,
           r},
          {"MSFlexGridLib.MSFlexGrid", "Grid2", {120, 540, ResumoL - 240, ResumoA - 1320}, {}, -1, r},
          {"Kestrin.BtImg", "Botao7", {1920, ResumoA - 660, 2160, 495}, Botao(QStringLiteral("Fechar Resumo")), -1, r}};
    return t;
}

}  // namespace

// The order matters: controls are built first, then looked up, then wired, and carregar comes last
// because it uses the grid pointers and the named boxes.
soc341::soc341(QWidget* parent)
    : WindowBase(QStringLiteral("soc341"), QStringLiteral("Histórico de movimentos nas c/correntes dos Sócios"),
                 {Largura, Altura}, parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_grid2 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid2"));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = controlo(QStringLiteral("Frame1"));
    m_impressao = controlo(QStringLiteral("FrameP"));
    m_resumo = controlo(QStringLiteral("Resumo"));
    m_espera = controlo(QStringLiteral("Espera"));
    m_picture1 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture1"));
    m_picture2 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture2"));
    // The four panels start hidden and centred over the window; carregar opens the query panel
    // once the window is running.
    for (QWidget* w : {m_consulta, m_impressao, m_resumo, m_espera}) {
        w->hide();
        Centrar(*this, *w);
    }
    // Holds which of the two print buttons' modes applies; imprimir compares the caption with "0"
    // when it builds the output settings.
    addHiddenLabel(QStringLiteral("Label9"), QStringLiteral("0"));

    // Shortens the wiring below; the window is passed as context along with the action.
    const auto clicar = [this](const char* n, std::function<void()> accao) {
        AoClicar(*this, QString::fromLatin1(n), this, std::move(accao));
    };
    clicar("Botao1", [this] { consultar(); });
    clicar("Botao2", [this] { EsconderPainel(*m_sb1, *m_consulta); });
    clicar("Botao3", [this] { unload(); });
    // Reopening the panel keeps the ranges of the previous query, since nothing here resets the
    // boxes.
    clicar("Botao4", [this] {
        MostrarPainel(*m_sb1, *m_consulta, *this);
        controlo(QStringLiteral("Botao1"))->setFocus();
    });
    clicar("Botao5", [this] { abrirImpressao(); });
    clicar("Botao6", [this] { MostrarPainel(*m_sb1, *m_resumo, *this); });
    clicar("Botao7", [this] { EsconderPainel(*m_sb1, *m_resumo); });
    clicar("Botao8", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao9"), QStringLiteral("Botao10"), QStringLiteral("Label9"),
                                [this] { imprimir(); });
    clicar("BtImg1", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\historico.rtf"), this); });
    // textActivated comes only from a choice by the user, so filling the list in abrirImpressao
    // does not change the current printer.
    connect(Controlo<QComboBox>(*this, QStringLiteral("Combo5")), &QComboBox::textActivated, this,
            [](const QString& nome) {
                // The name is matched against the printers installed at this moment; if it is no
                // longer among them, the current printer stays as it was.
                const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
                if (!instalada.isEmpty())
                    currentPrinter().setPrinterName(instalada);
            });
    // The last key and row are kept in members so that the letter search can carry on from one key
    // press to the next.
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
    });
    // Only the widget that loses the focus matters here, because values are checked on leaving a
    // box.
    onFocusChange([this](QWidget* antes, QWidget*) { validarFoco(antes); });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

// Shares the extra width of a larger window among the first ten columns.
void soc341::resizeEvent(QResizeEvent* event)
{
    WindowBase::resizeEvent(event);
    // Resize events can arrive before the constructor has found the grid, or before carregar has
    // given it its columns; setting widths then would reach a null pointer or missing columns.
    if (!m_grid1 || m_grid1->Cols() < H::Colunas)
        return;
    // A window narrower than the design counts as no extra, so columns never shrink below
    // Larguras. At 13500 twips dx is 1500 and each of the ten columns gains 150, the first going
    // from 700 to 850.
    const double dx = std::max(0.0, width() * Twips::PerPixel - Largura);
    // Stopping at column 9 leaves the operator columns at their design width and the two hidden
    // ones at 0. Widths are always worked out from Larguras, not from the current ones, so
    // repeated resizes do not add up.
    for (int c = 0; c <= 9; ++c)
        m_grid1->setColWidth(c, Larguras[c] + std::round(dx / 10));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
}

void soc341::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc341"), [] { return new soc341; });
}

QWidget* soc341::controlo(const QString& nome) const { return Controlo(*this, nome); }

// Reads text boxes and combo boxes alike, so the query can collect its ranges by name; another
// kind of control gives an empty string.
QString soc341::texto(const QString& nome) const
{
    QWidget* c = controlo(nome);
    if (auto* t = qobject_cast<Txt*>(c))
        return t->Texto();
    if (auto* b = qobject_cast<QComboBox*>(c))
        return b->currentText();
    return {};
}

// Writes to text boxes only; a name that belongs to another kind of control is passed over
// silently.
void soc341::escrever(const QString& nome, const QString& t)
{
    if (auto* x = qobject_cast<Txt*>(controlo(nome)))
        x->writeTexto(t);
}

// Fills the lists, sets up both grids and writes the starting ranges, which also become the
// fallbacks of validarFoco.
void soc341::carregar()
{
    const WaitCursor busy;
    // Gives both lists the same entries and selects the first in one and the last in the other, so
    // the starting range spans the whole list. With no entries the index is -1 and nothing is
    // selected.
    const auto encher = [this](const char* de, const char* ate, const QStringList& entradas) {
        auto* a = Controlo<QComboBox>(*this, QString::fromLatin1(de));
        auto* b = Controlo<QComboBox>(*this, QString::fromLatin1(ate));
        for (QComboBox* c : {a, b}) {
            c->clear();
            c->addItems(entradas);
        }
        a->setCurrentIndex(0);
        b->setCurrentIndex(b->count() - 1);
    };
    encher("Combo3", "Combo4", FicheiroCobradores::Entradas());
    encher("Combo1", "Combo2", H::EntradasOperadores());
    // One row means the heading alone; consultar puts data from row 1 on.
    m_grid1->setFixedCols(0);
    m_grid1->setRows(1);
    m_grid1->setFormatString(Formato);
    for (int c = 0; c < H::Colunas; ++c)
        m_grid1->setColWidth(c, Larguras[c]);
    // Stops at 12 because columns 13 and 14 have no width.
    for (int c = 0; c <= 12; ++c) {
        m_grid1->gridModel()->setCellBold(0, c, true);
        m_grid1->gridModel()->setCellAlignment(0, c, 4);
    }
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    m_grid2->setFixedCols(0);
    m_grid2->setRows(1);
    m_grid2->setFormatString(QStringLiteral("<Descrição|>Débitos|>Créditos"));
    m_grid2->setColWidth(0, 3000);
    m_grid2->setColWidth(1, 1000);
    m_grid2->setColWidth(2, 1000);
    const QString ano = QString::number(Clock::today().year());
    // The starting ranges: the current calendar year, members from 1 to the last one, and records
    // from 1 to the last number held in the first record of the counter file. The keys are control
    // names, as escrever expects.
    const QHash<QString, QString> valores = {
        {QStringLiteral("Desde"), QStringLiteral("01-01-") + ano},
        {QStringLiteral("Ate"), QStringLiteral("31-12-") + ano},
        {QStringLiteral("Socio1"), QStringLiteral("1")},
        {QStringLiteral("Socio2"), Ultimosocio::UltimoSocio()},
        {QStringLiteral("NReg1"), QStringLiteral("1")},
        {QStringLiteral("NReg2"),
         Regional::formatNumber(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length)
                                    .read<ContadorRegistos>(1)
                                    .UltimoNum,
                                u"0")},
        {QStringLiteral("Txt1"), QStringLiteral("1")},
        {QStringLiteral("Txt2"), QStringLiteral("1")},
    };
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        escrever(i.key(), i.value());
    // Kept after the boxes are written, so a box left with bad text can return to its starting
    // value; Txt2 is replaced whenever the page count is worked out again.
    m_omissao = valores;
    encher("Doc1", "Doc2", DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40));
    encher("Tipo1", "Tipo2", DocumentosRecebidos::EntradasCategorias());
    // Waits for the event loop, so the panel opens after the constructor has returned and can take
    // the focus. Having the window as context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        MostrarPainel(*m_sb1, *m_consulta, *this);
        controlo(QStringLiteral("Botao1"))->setFocus();
    });
}

// Runs the query in the panel's ranges and replaces the contents of both grids.
void soc341::consultar()
{
    LoopGuard guarda(*this);
    // Leaves at once when the guard does not admit this run, before anything on screen is touched.
    if (!guarda.entered())
        return;
    H::Resultado r;
    {
        // The inner block ends the wait pointer and the restore guard before the panels are
        // switched below.
        const WaitCursor busy;
        RestoreOnThrow repor;  // a query that fails half way gives the grid back
        repor.show(m_espera);
        // Old rows and the old note go before the query starts, so a failure cannot leave them
        // beside new ranges.
        m_grid1->setRows(1);
        m_nota.clear();
        repor.hide(m_grid1);
        // A refused query leaves no summary, and neither it nor the print is
        // offered until a query is made.
        repor.blank(m_grid2);
        repor.onThrow([this] { oferecerResultado(false); });
        m_picture1->Cls();
        // Lists give a code taken from the text of the chosen entry, while number boxes go through
        // Val.
        const auto codigo = [this](const char* n) { return EntradasCodigo::Codigo(texto(QString::fromLatin1(n))); };
        const auto numeroDe = [this](const char* n) { return ConsultaSocios::Val(texto(QString::fromLatin1(n))); };
        H::Filtro f;
        f.registo1 = numeroDe("NReg1");
        f.registo2 = numeroDe("NReg2");
        f.dia1 = ValorDatas::ValorData(texto(QStringLiteral("Desde")));
        f.dia2 = ValorDatas::ValorData(texto(QStringLiteral("Ate")));
        f.documento1 = codigo("Doc1");
        f.documento2 = codigo("Doc2");
        f.socio1 = numeroDe("Socio1");
        f.socio2 = numeroDe("Socio2");
        f.tipo1 = codigo("Tipo1");
        f.tipo2 = codigo("Tipo2");
        // Combo3 and Combo4 hold the collectors, Combo1 and Combo2 the operators; the names do not
        // follow the order on the panel.
        f.cobrador1 = codigo("Combo3");
        f.cobrador2 = codigo("Combo4");
        f.operador1 = codigo("Combo1");
        f.operador2 = codigo("Combo2");
        // The descriptions are read back from the Doc1 list filled at load, so the query works
        // with the same entries the user chose from.
        QStringList descricoes;
        auto* doc1 = Controlo<QComboBox>(*this, QStringLiteral("Doc1"));
        for (int i = 0; i < doc1->count(); ++i)
            descricoes << doc1->itemText(i);
        ProgressoFatiado barra(guarda, m_picture1, 0, 2);
        // Scales the work done to 0..31 in whole steps: 500 of 1000 gives 15. The lower bound of 1
        // on total avoids dividing by zero, and the answer of barra goes back to the query.
        r = H::Consultar(f, descricoes, [&](qint64 feitos, qint64 total) {
            return barra(int(std::min<qint64>(31, 31 * feitos / std::max<qint64>(total, 1))));
        });
        // A stop leaves before any result reaches the grids or the page count.
        if (guarda.stopRequested())
            return;
        // The notice is kept as well as shown, because it counts towards the pages and is printed
        // with the list.
        m_nota = r.Aviso();
        if (!m_nota.isEmpty())
            MsgBox::exclamation(this, m_nota);
        // The rows are moved out of r, so their number is taken from the grid afterwards, less the
        // heading; r.linhas must not be read below this line.
        m_grid1->replaceRowsFrom(1, std::move(r.linhas));
        const int n = m_grid1->Rows() - 1;
        m_grid2->setRows(int(r.resumo.size()) + 1);
        for (size_t i = 0; i < r.resumo.size(); ++i)
            m_grid2->gridModel()->setRowTexts(int(i) + 1, r.resumo[i]);
        // The print's page count follows every query, so a print never announces an earlier one's.
        m_paginas = H::Paginas(n, m_nota);
        // The fallback changes together with the box, so clearing the last page brings back the
        // new count.
        m_omissao[QStringLiteral("Txt2")] = QString::number(m_paginas);
        escrever(QStringLiteral("Txt2"), QString::number(m_paginas));
    }
    EsconderPainel(*m_sb1, *m_consulta);
    m_espera->hide();
    m_grid1->show();
    // Reached only when the query finished; a result with no rows is offered too.
    oferecerResultado(true);
}

void soc341::oferecerResultado(bool oferecer)
{
    for (const char* n : {"Botao5", "Botao6"})
        controlo(QString::fromLatin1(n))->setEnabled(oferecer);
}

// Prepares the print panel from the current grid and printers each time it opens.
void soc341::abrirImpressao()
{
    auto* impressoras = Controlo<QComboBox>(*this, QStringLiteral("Combo5"));
    impressoras->clear();
    // The list is rebuilt on each opening, so printers added or removed since then show up.
    impressoras->addItems(installedPrinters());
    impressoras->setCurrentText(currentPrinter().printerName());
    // Counted from the rows now in the grid and the kept note, the same inputs as after a query,
    // and the last page is set back to the full count.
    m_paginas = H::Paginas(m_grid1->Rows() - 1, m_nota);
    m_omissao[QStringLiteral("Txt2")] = QString::number(m_paginas);
    escrever(QStringLiteral("Txt2"), QString::number(m_paginas));
    MostrarPainel(*m_sb1, *m_impressao, *this);
    controlo(QStringLiteral("Botao10"))->setFocus();
}

// Composes the grid's rows into a spool and prints or previews the chosen pages.
void soc341::imprimir()
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* infP = controlo(QStringLiteral("InfP"));
    const WaitCursor busy;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(infP);
    m_picture2->Cls();
    const int n = m_grid1->Rows() - 1;
    // Compor counts rows from 0 while grid row 0 is the heading, hence the + 1.
    const GridRules::CellText celula = [this](int r, int c) { return m_grid1->TextMatrix(r + 1, c); };
    ProgressoFatiado barra(guarda, m_picture2, 0, 4);
    ImpressaoSpool::Saida saida(hiddenLabel(QStringLiteral("Label9"))->caption() == u"0");
    // The page limits come from the boxes, which validarFoco has already brought back to numbers
    // when they lost the focus.
    saida.primeira = int(ConsultaSocios::Val(texto(QStringLiteral("Txt1"))));
    saida.ultima = int(ConsultaSocios::Val(texto(QStringLiteral("Txt2"))));
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // Progress runs to 25: 30 of 120 rows gives 750 / 120 = 6. The product is taken in 64
            // bits so a long list cannot overflow it, and an empty list reports 0 instead of
            // dividing by zero.
            return H::Compor(
                n, celula, m_paginas, CoresListagem::Ler(), spool,
                [&](int feitas) { return barra(n > 0 ? int(25 * qint64(feitas) / n) : 0); }, m_nota);
        },
        saida);
    // Unless imprimiu() is true the panel stays open, so the pages or printer can be changed for
    // another try.
    if (r.imprimiu())
        EsconderPainel(*m_sb1, *m_impressao);
    if (guarda.stopRequested())
        return;
    infP->hide();
}

// Puts a box in order when the focus leaves it; combo boxes are not checked.
void soc341::validarFoco(QWidget* perdeu)
{
    if (!perdeu)
        return;
    for (const char* nome : {"NReg1", "NReg2", "Socio1", "Socio2", "Txt1", "Txt2", "Desde", "Ate"}) {
        auto* c = Controlo<Txt>(*this, QString::fromLatin1(nome));
        // The focus may have been on a widget inside the box, so an ancestor of the loser counts
        // as the box itself.
        if (!c || (perdeu != c && !c->isAncestorOf(perdeu)))
            continue;
        const QString n = QString::fromLatin1(nome);
        if (n == u"Desde" || n == u"Ate") {
            // A readable date is rewritten in the regional format; otherwise the box returns to
            // the first or last day of the year set at load.
            const std::optional<QDate> d = Regional::parseDate(c->Texto());
            c->writeTexto(d ? Regional::formatDate(*d) : m_omissao.value(n));
        } else if (!ConsultaSocios::Numero(c->Texto().trimmed())) {
            // Text that is not a number gives "1" in NReg1 and Txt1 and the stored default
            // elsewhere: "abc" in Socio2 becomes the last member's number, and in Txt2 the current
            // page count.
            c->writeTexto(n == u"NReg1" || n == u"Txt1" ? QStringLiteral("1") : m_omissao.value(n));
        }
    }
}
