/*
 * Runs the window that lists members' pending documents, as a plain list or as a collection map,
 * picked by m_variante. The constructor builds the controls from one table and calls carregar,
 * which sets the default ranges and opens the query panel. consultar turns that panel into a
 * filter, runs the query under a progress bar and hands the rows to encherGrelha. From then on the
 * grid itself holds the result: ordenar, somar and imprimir read its rows back, hidden columns
 * included. The totals live in their labels in the same way, so totaisPorSocio has to run after
 * they are written.
 */
#include "collection/windows/JanelaDocumentos.h"

#include "OCX/Quilla/Txt.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "core/dates/ValorDatas.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/listing/ConsultaSocios.h"
#include "core/progress/SeeEspera.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/Ultimosocio.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/soc.h"
#include "listings/model/Listagens.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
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
namespace PT = PendentesTodos;

namespace {

constexpr double Largura = 12000, Altura = 9000;
constexpr double PainelL = 7200, ConsultaA = 5160, ImpressaoA = 2880;
constexpr qint16 TeclaF12 = 123;
constexpr int AlinhamentoCentroTopo = 3, AlinhamentoCentro = 4;

// In a grid format string the bar parts the columns, and a leading ^, < or > sets centre, left or
// right alignment. The nine headings up to Soma are shown; the five after it name columns that
// carregar gives no width, which hold sort keys and the record data marcarPago reads.
const QString Formato332 =
    QStringLiteral("^Nº|<Nome|^Data|<Descrição|<Nº Doc.|>Débito|>Crédito|>Saldo c/c|>Soma|nome|cod|data|CdInt|reg");
const QString FormatoMapa = QStringLiteral("^Nº|<Nome|^Data|<Descrição|<Nº Doc.|>Débito|>Crédito|>Saldo "
                                           "c/c|>Soma|nome|cod|int|data|Morada|Localidade|telef||");
constexpr double Larguras[] = {1000, 3000, 1000, 1400, 1000, 1000, 1000, 1000, 1000};

const QString Demasiados =
    QStringLiteral("São demasiados documentos a carregar.\nEscolha um intervalo menor de clientes");

PropertyBag rotulo(const char* t) { return Legenda(QString::fromUtf8(t)); }
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Lists the controls as flat rows, each parent ahead of its children. An index of -1 marks a
// control that belongs to no control array. The rest of the class finds controls by these names,
// so a rename here has to be made there as well.
QList<ControlDesenho> tabela(bool mapa, const QString& legenda)
{
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, Largura, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 11760, 420}, Painel(Escuro, legenda, Branco), -1, {}, L::Width},
        {"Kestrin.BtImg", "BtImg3", {10560, 30, 1140, 360}, Botao(QStringLiteral("Ajuda")), -1, "LB1", L::Left},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 11760, 6900}, Painel(Face), -1, {}, L::Width | L::Height},
        {"VB.Image", "Image2", {60, 60, 11640, 60}, decoracao, -1, "LB2", L::Width},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 150, 11640, 6690}, {}, -1, "LB2", L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB3", {120, 7650, 11760, 1200}, Painel(Face), -1, {}, L::Top | L::Width},
        {"Dunmar.LabelEscuro", "Fr6", {60, 60, 7680, 1080}, Painel(Face), -1, "LB3"},
        {"VB.Image", "Image3", {0, 8910, Largura, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
    };
    const char* totais[7][2] = {{"Tdeb", "Total Deb."},    {"Tcre", "Total Cre."},      {"Tsd", "Tot. Saldo"},
                                {"Nsoc", "Nº Sócios"},     {"Label18", "Média / Soc."}, {"Ndocs", "Nº Docs."},
                                {"Label8", "Média / Soc."}};
    // Seven columns of caption over value, 1080 apart: the last starts at 60 + 6 * 1080 = 6540 and
    // ends at 7590, inside the 7680 of Fr6.
    for (int i = 0; i < 7; ++i) {
        const double x = 60 + i * 1080.0;
        t.append({"VB.Label", QStringLiteral("Cap%1").arg(i), {x, 60, 1050, 300}, rotulo(totais[i][1]), -1, "Fr6"});
        t.append({"Dunmar.LabelEscuro",
                  totais[i][0],
                  {x, 420, 1050, 345},
                  Painel(Branco, QStringLiteral("0,00"), 0, 1),
                  -1,
                  "Fr6"});
    }
    t += {
        {"Kestrin.BtImg", "Botao7", {7860, 360, 1220, 495}, Botao(QStringLiteral("Imprimir")), -1, "LB3", L::Left},
        {"Kestrin.BtImg",
         "Botao1",
         {9140, 360, 1220, 495},
         Botao(QStringLiteral("   Nova   Consulta")),
         -1,
         "LB3",
         L::Left},
        {"Kestrin.BtImg", "Voltar", {10420, 360, 1220, 495}, Botao(QStringLiteral("Voltar")), -1, "LB3", L::Left},
    };

    // The query panel.
    const QString p = QStringLiteral("FR1");
    t += {
        {"Dunmar.LabelEscuro", p, {0, 0, PainelL, ConsultaA}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "FR1Titulo",
         {60, 60, PainelL - 120, 390},
         Painel(Escuro,
                mapa ? QStringLiteral("Consultar Documentos para o Mapa")
                     : QStringLiteral("Consultar Documentos por Liquidar"),
                Branco),
         -1,
         p},
    };
    double y = 600;
    // Lays a from/to pair. Text boxes share one row, so y advances once; combo boxes are 4800 wide
    // and take a row each, so it advances twice. Starting from 600, the boxes land on 600 and 1040
    // and the combos on 1480, 1920, 2360, 2800, 3240 and 3680.
    const auto par = [&](const char* c1, const char* n1, const char* c2, const char* n2, bool caixas) {
        t.append(
            {"VB.Label", QStringLiteral("L") + QString::fromLatin1(n1), {240, y + 30, 1800, 300}, rotulo(c1), -1, p});
        if (caixas) {
            t.append({"Quilla.Txt", n1, {2100, y, 1500, 345}, Caixa(true, 2), -1, p});
            t.append({"VB.Label",
                      QStringLiteral("L") + QString::fromLatin1(n2),
                      {3720, y + 30, 600, 300},
                      rotulo(c2),
                      -1,
                      p});
            t.append({"Quilla.Txt", n2, {4320, y, 1500, 345}, Caixa(true, 2), -1, p});
            y += 440;
        } else {
            t.append({"VB.ComboBox", n1, {2100, y, 4800, 345}, {}, -1, p});
            y += 440;
            t.append({"VB.Label",
                      QStringLiteral("L") + QString::fromLatin1(n2),
                      {240, y + 30, 1800, 300},
                      rotulo(c2),
                      -1,
                      p});
            t.append({"VB.ComboBox", n2, {2100, y, 4800, 345}, {}, -1, p});
            y += 440;
        }
    };
    par("Desde................:", "Txt1", "até", "Txt2", true);
    par("Do Sócio Nº.....:", "Txt3", "ao Nº", "Txt4", true);
    par("Do documento.:", "Combo1", "Ao documento.:", "Combo2", false);
    // The combo numbers do not follow the screen order: categories are Combo5 and Combo6,
    // collectors Combo3 and Combo4. carregar and consultar rely on this pairing.
    par("Da categoria....:", "Combo5", "À categoria.......:", "Combo6", false);
    par("Do Cobrador....:", "Combo3", "Ao Cobrador....:", "Combo4", false);
    // FR2 is the wait panel with the progress picture. It lies from 3720 to 4500, over the row of
    // Combo4, so it starts hidden and is shown for the length of a query.
    t += {
        {"Kestrin.BtImg", "Botao3", {1200, ConsultaA - 600, 2160, 495}, Botao(QStringLiteral("Consultar")), -1, p},
        {"Kestrin.BtImg", "Botao2", {3840, ConsultaA - 600, 2160, 495}, Botao(QStringLiteral("Cancelar")), -1, p},
        {"Dunmar.LabelEscuro", "FR2", {240, ConsultaA - 1440, PainelL - 480, 780}, oculto(Painel(Face)), -1, p},
        {"VB.Label", "Label5", {120, 60, PainelL - 720, 300}, rotulo(""), -1, "FR2"},
        {"VB.PictureBox", "Picture1", {120, 400, PainelL - 720, 300}, {}, -1, "FR2"},
    };

    // The print panel.
    const QString q = QStringLiteral("Fr3");
    t += {
        {"Dunmar.LabelEscuro", q, {0, 0, PainelL, ImpressaoA}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "Fr3Titulo",
         {60, 60, PainelL - 120, 390},
         Painel(Escuro, mapa ? QStringLiteral("Imprimir Mapa") : QStringLiteral("Imprimir Documentos por Liquidar"),
                Branco),
         -1,
         q},
        {"Dunmar.LabelEscuro", "Frame1", {240, 540, PainelL - 480, 780}, Painel(Face), -1, q},
        {"VB.PictureBox", "Picture2", {240, 1380, PainelL - 480, 300}, {}, -1, q},
        {"Kestrin.BtImg", "Botao4", {480, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Imprimir")), -1, q},
        {"Kestrin.BtImg", "Botao5", {2600, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Ver Antes")), -1, q},
        {"Kestrin.BtImg", "Botao6", {4720, ImpressaoA - 660, 2000, 495}, Botao(QStringLiteral("Cancelar")), -1, q},
    };
    // The map's orders are one control array, Option1 with indexes 0 to 2, and the index is the
    // order number given to ordenar. The other variant has two separate controls, Option1 and
    // Option2. The constructor connects them by the same split.
    if (mapa) {
        const char* ordens[3] = {"Ordem Numérica", "Ordem Alfabética", "Ordem Alfabética - Morada"};
        const double lugares[3][2] = {{120, 1900}, {2040, 1900}, {3960, 2640}};
        // The first order is checked while the controls are built, before its toggled signal is
        // connected, so it sets off no sort.
        for (int i = 0; i < 3; ++i)
            t.append({"VB.OptionButton",
                      "Option1",
                      {lugares[i][0], 240, lugares[i][1], 300},
                      Opcao(QString::fromUtf8(ordens[i]), i == 0),
                      i,
                      "Frame1"});
    } else {
        t.append({"VB.OptionButton",
                  "Option1",
                  {240, 240, 2600, 300},
                  Opcao(QStringLiteral("Ordem numérica"), true),
                  -1,
                  "Frame1"});
        t.append({"VB.OptionButton",
                  "Option2",
                  {3000, 240, 2600, 300},
                  Opcao(QStringLiteral("Ordem Alfabética")),
                  -1,
                  "Frame1"});
    }
    return t;
}

// Gives both ends of a range the same entries and selects the first in one and the last in the
// other, so the default covers the whole list: three entries give indexes 0 and 2. With no entries
// both stand at -1, no selection.
void primeiroUltimo(QComboBox* de, QComboBox* ate, const QStringList& entradas)
{
    for (QComboBox* c : {de, ate}) {
        c->clear();
        c->addItems(entradas);
    }
    de->setCurrentIndex(entradas.isEmpty() ? -1 : 0);
    ate->setCurrentIndex(ate->count() - 1);
}

double valorTexto(const QString& t) { return Regional::parseNumber(t).value_or(0); }

}  // namespace

JanelaDocumentos::JanelaDocumentos(Variante v, const QString& nome, const QString& legendaJanela, QWidget* parent)
    : WindowBase(nome, legendaJanela, {Largura, Altura}, parent), m_variante(v)
{
    const bool mapa = v == Variante::Mapa;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela(mapa, legendaJanela));
    designLayout().setFirstPanel(controlo(QStringLiteral("LB1")));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = controlo(QStringLiteral("FR1"));
    m_impressao = controlo(QStringLiteral("Fr3"));
    m_picture1 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture1"));
    m_picture2 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture2"));
    m_consulta->hide();
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // Carries the print destination: LigarBotoes gets this label's name along with the preview and
    // print buttons, and imprimir later tests whether its caption is "0".
    addHiddenLabel(QStringLiteral("Label6"), QStringLiteral("0"));

    const auto clicar = [this](const char* n, std::function<void()> accao) {
        AoClicar(*this, QString::fromLatin1(n), this, std::move(accao));
    };
    clicar("Botao3", [this] { consultar(); });
    clicar("Botao2", [this] { EsconderPainel(*m_sb1, *m_consulta); });
    clicar("Botao1", [this] {
        MostrarPainel(*m_sb1, *m_consulta, *this);
        controlo(QStringLiteral("Botao3"))->setFocus();
    });
    clicar("Botao7", [this] {
        MostrarPainel(*m_sb1, *m_impressao, *this);
        controlo(QStringLiteral("Botao4"))->setFocus();
    });
    clicar("Botao6", [this] { EsconderPainel(*m_sb1, *m_impressao); });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao5"), QStringLiteral("Botao4"), QStringLiteral("Label6"),
                                [this] { imprimir(); });
    clicar("Voltar", [this] { voltar(); });
    clicar("BtImg3", [this, mapa] {
        Ajudas::MostrarAjuda(mapa ? QStringLiteral("ajuda\\Mapa_cobra.rtf") : QStringLiteral("ajuda\\doc_liquidar.rtf"),
                             this);
    });
    // toggled fires for the button that goes off as well as for the one that comes on; testing on
    // makes one change of order sort the grid once.
    if (mapa) {
        for (int i = 0; i < 3; ++i)
            connect(Controlo<QRadioButton>(*this, QStringLiteral("Option1"), i), &QRadioButton::toggled, this,
                    [this, i](bool on) {
                        if (on)
                            ordenar(i);
                    });
    } else {
        connect(Controlo<QRadioButton>(*this, QStringLiteral("Option1")), &QRadioButton::toggled, this,
                [this](bool on) {
                    if (on)
                        ordenar(0);
                });
        connect(Controlo<QRadioButton>(*this, QStringLiteral("Option2")), &QRadioButton::toggled, this,
                [this](bool on) {
                    if (on)
                        ordenar(1);
                });
        // The paid mark belongs to the pending-documents variant alone. KeyDown passes its key by
        // reference, which a queued call cannot carry, so the connection is direct.
        connect(
            m_grid1, &MSFlexGrid::KeyDown, this,
            [this](qint16& tecla, qint16) {
                if (tecla == TeclaF12)
                    marcarPago();
            },
            Qt::DirectConnection);
    }
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
    });
    setWindowState(Qt::WindowMaximized);
    carregar();
}

// carregar disables the main window, so each way out enables it again: voltar, closeEvent and, for
// a window destroyed without either, this destructor. Enabling it twice changes nothing, and the
// test covers a main window that is already gone.
JanelaDocumentos::~JanelaDocumentos()
{
    if (soc* principal = soc::instance())
        principal->setEnabled(true);
}

void JanelaDocumentos::closeEvent(QCloseEvent* event)
{
    if (soc* principal = soc::instance())
        principal->setEnabled(true);
    WindowBase::closeEvent(event);
}

void JanelaDocumentos::voltar()
{
    if (soc* principal = soc::instance())
        principal->setEnabled(true);
    unload();
}

QWidget* JanelaDocumentos::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

void JanelaDocumentos::legenda(const QString& nome, const QString& texto) { EscreverMostrado(controlo(nome), texto); }

// The totals are stored nowhere but in their labels, so a figure read back through here has
// already been rounded and formatted for display.
QString JanelaDocumentos::textoLegenda(const QString& nome) const { return TextoMostrado(controlo(nome)); }

void JanelaDocumentos::carregar()
{
    const WaitCursor busy;
    const bool mapa = m_variante == Variante::Mapa;
    if (soc* principal = soc::instance())
        principal->setEnabled(false);
    const int colunas = PT::ColunasDe(m_variante);
    m_grid1->setFixedCols(0);
    m_grid1->setFormatString(mapa ? FormatoMapa : Formato332);
    m_grid1->setCols(colunas);
    m_grid1->setRows(1);
    // Columns from the tenth on get width 0: out of sight, yet still there for sorting, marking
    // and printing.
    for (int c = 0; c < colunas; ++c)
        m_grid1->setColWidth(c, c < 9 ? Larguras[c] : 0);
    for (int c = 0; c <= PT::ColSoma; ++c) {
        m_grid1->gridModel()->setCellBold(0, c, true);
        m_grid1->gridModel()->setCellAlignment(0, c, AlinhamentoCentroTopo);
    }
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);

    const int ano = Clock::today().year();
    legenda(QStringLiteral("Txt1"), QStringLiteral("01-01-") + QString::number(ano - 10));
    legenda(QStringLiteral("Txt2"), QStringLiteral("31-12-") + QString::number(ano));
    legenda(QStringLiteral("Txt3"), QStringLiteral("1"));
    legenda(QStringLiteral("Txt4"), Ultimosocio::UltimoSocio());
    const auto combo = [this](const char* n) { return Controlo<QComboBox>(*this, QString::fromLatin1(n)); };
    primeiroUltimo(combo("Combo3"), combo("Combo4"), FicheiroCobradores::Entradas());
    QStringList categorias;
    // The map builds its own list from the names: slots 1 to 30, with slot 0 passed over and
    // unnamed categories skipped. A name X in slot 7 becomes "7 - X", and consultar takes the code
    // back out of that text.
    if (mapa) {
        const std::array<QString, 31> nomes = ConsultaSocios::NomesCategorias();
        for (int i = 1; i <= 30; ++i)
            if (!nomes[size_t(i)].isEmpty())
                categorias << QString::number(i) + QStringLiteral(" - ") + nomes[size_t(i)];
    } else {
        categorias = Listagens::EntradasCategorias();
    }
    primeiroUltimo(combo("Combo5"), combo("Combo6"), categorias);
    primeiroUltimo(combo("Combo1"), combo("Combo2"),
                   DocumentosPorLiquidar::ListaDescricoes(DocumentosPorLiquidar::Descricoes()));
    // Deferred to the event loop, so the panel is shown after the constructor has returned. With
    // this as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        MostrarPainel(*m_sb1, *m_consulta, *this);
        controlo(QStringLiteral("Botao3"))->setFocus();
    });
}

// Takes one query from the panel to the grid. Old rows and totals are cleared, the filter is read,
// PT::Consultar returns the rows, and the totals are written once the grid holds them. Once begun
// it can end early in three ways: a stop, a grid that refuses the rows, or an exception, after
// which repor puts the window right.
void JanelaDocumentos::consultar()
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool mapa = m_variante == Variante::Mapa;
    QWidget* espera = controlo(QStringLiteral("FR2"));
    PT::Resultado r;
    {
        const WaitCursor busy;
        EscreverMostrado(controlo(QStringLiteral("Label5")), QStringLiteral("Aguarde a Leitura dos Dados Necessários"));
        m_picture1->Cls();
        m_picture2->Cls();
        m_grid1->setRows(1);
        RestoreOnThrow repor;  // a query that fails half way gives the grid back
        repor.hide(m_grid1);
        for (const char* n : {"Tdeb", "Tcre", "Tsd", "Label18", "Label8"})
            legenda(QString::fromLatin1(n), QStringLiteral("0,00"));
        legenda(QStringLiteral("Nsoc"), QStringLiteral("0"));
        legenda(QStringLiteral("Ndocs"), QStringLiteral("0"));
        // A refused query states no totals and no count, and its print is not
        // offered until a query is made.
        for (const char* n : {"Tdeb", "Tcre", "Tsd", "Label18", "Label8", "Nsoc", "Ndocs"})
            repor.blank(controlo(QString::fromLatin1(n)));
        QWidget* imprimir = controlo(QStringLiteral("Botao7"));
        // The print button comes back with the setEnabled(true) near the end, which a later query
        // reaches if it completes.
        repor.onThrow([imprimir] { imprimir->setEnabled(false); });
        repor.show(espera);

        const auto texto = [this](const char* n) { return textoLegenda(QString::fromLatin1(n)); };
        const auto codigo = [this](const char* n) {
            return EntradasCodigo::Codigo(Controlo<QComboBox>(*this, QString::fromLatin1(n))->currentText());
        };
        PT::Filtro f;
        f.dia1 = ValorDatas::ValorData(texto("Txt1"));
        f.dia2 = ValorDatas::ValorData(texto("Txt2"));
        f.socio1 = ConsultaSocios::Val(texto("Txt3"));
        f.socio2 = ConsultaSocios::Val(texto("Txt4"));
        f.descricao1 = codigo("Combo1");
        f.descricao2 = codigo("Combo2");
        f.categoria1 = codigo("Combo5");
        f.categoria2 = codigo("Combo6");
        f.cobrador1 = codigo("Combo3");
        f.cobrador2 = codigo("Combo4");
        ProgressoFatiado barra(guarda, m_picture1, 2, 3);
        // The + 1 keeps the division valid for a total of 0 and the step below 23: with 99 in
        // total, 50 read gives 1150 / 100 = 11 and 99 read gives 22. The bar's answer goes back to
        // the query as the callback's result.
        r = PT::Consultar(m_variante, f,
                          [&](qint64 lidos, qint64 total) { return barra(int(23 * lidos / (total + 1))); });
        // A stop is a plain return, for which the restore object does nothing, so the wait panel
        // is hidden by hand. Rows read so far are dropped with r.
        if (guarda.stopRequested() || r.parado) {
            espera->hide();
            return;
        }
        // What the query left out is told before any of it is listed.
        m_deixados = PT::Aviso(r);
        if (!m_deixados.isEmpty())
            MsgBox::exclamation(this, m_deixados);
        EscreverMostrado(controlo(QStringLiteral("Label5")), QStringLiteral("A preparar apresentação"));
        // soc332's subtotals are checked against the accounts once the grid holds them.
        if (mapa) {
            // The map's subtotals are worked out in r.linhas before the grid is filled. The list
            // of rows that SomarGrid returns for painting is not used here.
            const Saldos contas = Saldos::DasContas();
            PT::SomarGrid(m_variante, r.linhas, &contas);
        }
        try {
            encherGrelha(r.linhas);
        } catch (const VbError& e) {
            // The grid refused the rows, or a file could not be read while they
            // were written: none of them stays, and it stays hidden.
            m_grid1->setRows(1);
            espera->hide();
            // Error 30006 is answered here, with the advice to choose fewer members. Rethrowing
            // anything else from inside the block lets repor undo its changes on the way out.
            if (e.number != 30006)
                throw;  // a file's failure is told by the event boundary, with its name
            MsgBox::critical(this, Demasiados);
            return;
        }
    }
    espera->hide();
    EsconderPainel(*m_sb1, *m_consulta);
    m_grid1->show();
    controlo(QStringLiteral("Botao7"))->setEnabled(true);
    if (mapa) {
        legenda(QStringLiteral("Tdeb"), MoedaMostrada(r.debitos));
        legenda(QStringLiteral("Tcre"), MoedaMostrada(r.creditos));
        legenda(QStringLiteral("Tsd"), MoedaMostrada(r.debitos - r.creditos));
    } else {
        legenda(QStringLiteral("Tdeb"), Regional::formatNumber(r.debitos, u"0.00"));
        legenda(QStringLiteral("Tcre"), Regional::formatNumber(r.creditos, u"0.00"));
        // The balance is taken from the two shown texts and not from the raw sums, so the three
        // figures agree on screen. Debits of 10.006 and credits of 3.004 show as 10,01 and 3,00
        // and give 7,01, where the raw difference, 7.002, would show 7,00.
        legenda(QStringLiteral("Tsd"), Regional::formatNumber(valorTexto(textoLegenda(QStringLiteral("Tdeb"))) -
                                                                  valorTexto(textoLegenda(QStringLiteral("Tcre"))),
                                                              u"0.00"));
    }
    legenda(QStringLiteral("Ndocs"), QString::number(r.documentos));
    // Comes last because it reads Nsoc, written by encherGrelha, and the Tsd and Ndocs labels
    // written just above.
    totaisPorSocio();
}

// Writes the rows under the heading, sets the merging, paints the bands and counts the members;
// for the pending documents it also adds the subtotals. Element i of linhas becomes grid row 1 + i
// throughout.
void JanelaDocumentos::encherGrelha(const std::vector<QStringList>& linhas)
{
    const int n = int(linhas.size());
    m_grid1->setRows(1 + n);
    GridModel* modelo = m_grid1->gridModel();
    for (int i = 0; i < n; ++i)
        modelo->setRowTexts(1 + i, linhas[size_t(i)]);
    for (int c = 0; c < m_grid1->Cols(); ++c)
        modelo->setCellAlignment(0, c, AlinhamentoCentro);
    // With no rows, the member count keeps the 0 that consultar wrote, and totaisPorSocio then
    // leaves the averages at 0,00.
    if (n == 0)
        return;
    m_grid1->setMergeCells(4);
    for (int c : {0, 1, 3, 6})
        m_grid1->setMergeCol(c, true);
    // Faixas answers with lists parallel to the rows: a colour, a flag for the middle columns and
    // a flag for a member's last row. It also gives the number of members.
    const PT::Bandas b = PT::Faixas(linhas);
    for (int i = 0; i < n; ++i) {
        const int r = 1 + i;
        // A colour of 0 stands for no band. Otherwise columns 0 and 7 take it, and columns 2 to 6
        // join in when meio is set; the name column is left out.
        if (b.cor[size_t(i)] != 0) {
            for (int c : {0, 7})
                modelo->setBackColour(r, c, quint32(b.cor[size_t(i)]));
            if (b.meio[size_t(i)])
                for (int c = 2; c <= 6; ++c)
                    modelo->setBackColour(r, c, quint32(b.cor[size_t(i)]));
        }
        if (m_variante == Variante::Mapa) {
            modelo->setCellBold(r, 0, true);
            modelo->setCellFontSize(r, 0, 10);
            if (b.ultimoSocio[size_t(i)])
                modelo->setCellBold(r, PT::ColSaldo, true);
        }
    }
    legenda(QStringLiteral("Nsoc"), QString::number(b.socios));
    // somar reads the rows back from the grid and paints cells in it, so it has to wait until they
    // are there.
    if (m_variante == Variante::Documentos)
        somar();
    // Merges are worked out at the end, over the final texts, as somar may have rewritten some of
    // them.
    m_grid1->updateMerges();
}

void JanelaDocumentos::totaisPorSocio()
{
    const double socios = valorTexto(textoLegenda(QStringLiteral("Nsoc")));
    // Zero members, or a text that does not parse, leaves before the division, and the averages
    // stay as consultar reset them.
    if (!(socios > 0))
        return;
    // The map shows its balance as currency, so the euro sign and the spaces come off before the
    // text is parsed.
    const double saldo =
        m_variante == Variante::Mapa
            ? Regional::parseNumber(textoLegenda(QStringLiteral("Tsd")).remove(u'€').trimmed()).value_or(0)
            : valorTexto(textoLegenda(QStringLiteral("Tsd")));
    const double docs = valorTexto(textoLegenda(QStringLiteral("Ndocs")));
    legenda(QStringLiteral("Label18"), m_variante == Variante::Mapa ? MoedaMostrada(saldo / socios)
                                                                    : Regional::formatNumber(saldo / socios, u"0.00"));
    legenda(QStringLiteral("Label8"), Regional::formatNumber(docs / socios, u"0"));
}

// Copies the grid's rows without the heading, in their current order and with the hidden columns.
// Grid row 1 becomes element 0, so whoever writes back has to add 1.
std::vector<QStringList> JanelaDocumentos::linhasDaGrelha() const
{
    std::vector<QStringList> r;
    const int colunas = m_grid1->Cols();
    for (int i = 1; i < m_grid1->Rows(); ++i) {
        QStringList l;
        for (int c = 0; c < colunas; ++c)
            l << m_grid1->TextMatrix(i, c);
        r.push_back(std::move(l));
    }
    return r;
}

// Works out the subtotals from the rows as they now stand. SomarGrid changes the copy in place and
// returns the rows, counted from 0, whose subtotal cell is to be painted. Three columns are
// written back; the others keep their text.
void JanelaDocumentos::somar()
{
    const WaitCursor busy;
    std::vector<QStringList> linhas = linhasDaGrelha();
    const bool documentos = m_variante == Variante::Documentos;
    const Saldos contas = documentos ? Saldos::DasContas() : Saldos();
    const std::vector<int> rosa = PT::SomarGrid(m_variante, linhas, documentos ? &contas : nullptr);
    GridModel* modelo = m_grid1->gridModel();
    for (size_t i = 0; i < linhas.size(); ++i)
        for (int c : {int(PT::ColNome), int(PT::ColSaldo), int(PT::ColSoma)})
            m_grid1->setTextMatrix(int(i) + 1, c, linhas[i][c]);
    for (int r : rosa)
        modelo->setBackColour(r + 1, PT::ColSoma, quint32(PT::Rosa));
}

// Sorts the grid and then does the subtotals and merges again, since both depend on which rows
// follow one another. ordem is 0 for number and 1 for name; the map also has 2, for locality.
void JanelaDocumentos::ordenar(int ordem)
{
    if (m_grid1->Rows() < 2)
        return;
    const WaitCursor busy;
    // The grid's own sort, so each row's colours move with it.
    const bool mapa = m_variante == Variante::Mapa;
    // The sort uses key columns of their own, ColNomeChave and ColNumeroChave. The shown name
    // column is rewritten along with the subtotals, so it would make an unsteady key.
    if (!mapa)
        m_grid1->sortColumns(ordem == 1 ? PT::ColNomeChave : PT::ColNumeroChave, PT::ColDia,
                             GridRules::SortGenericAscending);
    else if (ordem == 1)
        m_grid1->sortColumns(PT::ColNomeChave, PT::ColMorada, GridRules::SortGenericAscending);
    else if (ordem == 2)
        m_grid1->sortColumns(PT::ColLocalidade, PT::ColDia2, GridRules::SortGenericAscending);
    else
        m_grid1->sortColumns(PT::ColNumeroChave, PT::ColDia, GridRules::SortGenericAscending);
    if (mapa) {
        std::vector<QStringList> linhas = linhasDaGrelha();
        const Saldos contas = Saldos::DasContas();
        PT::SomarGrid(m_variante, linhas, &contas);
        for (size_t i = 0; i < linhas.size(); ++i)
            for (int c : {int(PT::ColNome), int(PT::ColSaldo), int(PT::ColSoma)})
                m_grid1->setTextMatrix(int(i) + 1, c, linhas[i][c]);
    } else {
        somar();
    }
    m_grid1->updateMerges();
}

// Composes the report from the grid's present rows, so it follows the order on screen. The print
// panel closes after a print and otherwise stays open for another try.
void JanelaDocumentos::imprimir()
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool mapa = m_variante == Variante::Mapa;
    const WaitCursor busy;
    // Frame1 holds the order buttons, which sort the grid when toggled. Hiding it keeps the order
    // from being changed while the report is composed.
    QWidget* ordens = controlo(QStringLiteral("Frame1"));
    RestoreOnThrow repor;  // a print that fails half way gives the print orders back
    repor.hide(ordens);
    m_picture2->Cls();
    PT::Impressao im;
    im.cores = CoresListagem::Ler();
    const QString c3 = Controlo<QComboBox>(*this, QStringLiteral("Combo3"))->currentText();
    if (!mapa && c3 == Controlo<QComboBox>(*this, QStringLiteral("Combo4"))->currentText())
        im.cobrador = c3;
    if (mapa) {
        // The printable width in millimetres over 10 gives centimetres, held to 20.3: 210 mm would
        // give 21.0 and becomes 20.3, while 190 mm stays 19.0. A width of 0 or less is of no use
        // and also falls back to 20.3.
        const double largura = currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).width() / 10;
        im.direita = largura > 0 ? std::min(largura, 20.3) : 20.3;
    }
    im.deixados = m_deixados;
    const std::vector<QStringList> linhas = linhasDaGrelha();
    const int n = int(linhas.size());
    ProgressoFatiado barra(guarda, m_picture2, 2, 7);
    // With 200 rows, 50 done gives 23 * 50 / 200 = 5. The 64-bit product avoids overflow on long
    // lists, and an empty grid reports 0 without dividing.
    const auto progresso = [&](int feitas) { return barra(n > 0 ? int(23 * qint64(feitas) / n) : 0); };
    ImpressaoSpool::Saida saida(hiddenLabel(QStringLiteral("Label6"))->caption() == u"0",
                                QStringLiteral("Documentos por Liquidar"));
    saida.falha = QStringLiteral("Não foi possível preparar a impressão.\n");
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this, [&](const QString& spool) { return PT::Compor(m_variante, im, linhas, spool, progresso); }, saida);
    if (r.imprimiu())
        EsconderPainel(*m_sb1, *m_impressao);
    if (guarda.stopRequested())
        return;
    ordens->show();
}

// Checks the selected row, the user's level and the record number, then has the model mark the
// document as paid under the server lock. The answer decides between painting the cell and one of
// the messages. No new query is made, so the row stays listed and the totals stay as they were.
void JanelaDocumentos::marcarPago()
{
    const int linha = m_grid1->Row();
    if (m_grid1->Rows() < 2 || linha < 1 || linha >= m_grid1->Rows())
        return;
    const soc* principal = soc::instance();
    if (!principal || principal->Nivel()->caption() != u"9") {
        MsgBox::info(this, QStringLiteral("Só um utilizador de nível 9 pode marcar um documento como liquidado."));
        return;
    }
    bool ok = false;
    const double numReg = m_grid1->TextMatrix(linha, PT::ColReg).toDouble(&ok);
    const double codInt = m_grid1->TextMatrix(linha, PT::ColCodInt).toDouble();
    if (!ok) {
        MsgBox::info(this, QStringLiteral("O documento não foi encontrado no ficheiro de movimentos."));
        return;
    }
    PT::Marca m;
    QString motivo;
    {
        // The lock covers the marking alone. Its block ends before the switch, so the lock is
        // given back before a message box waits for the user.
        const ServerLock lock([this] { return Serv::Reservar(this); });
        if (!lock.held())
            return;
        const WaitCursor busy;
        m = PT::MarcarPago(numReg, codInt, &motivo);
    }
    switch (m) {
    case PT::Marca::Feito: m_grid1->setCellBackColor(quint32(PT::Vermelho)); break;
    case PT::Marca::SemRegisto:
        MsgBox::info(this, QStringLiteral("O documento não foi encontrado no ficheiro de movimentos."));
        break;
    case PT::Marca::JaLiquidado:
        MsgBox::info(this, QStringLiteral("O documento já foi liquidado ou anulado entretanto. Nada foi alterado."));
        break;
    case PT::Marca::OutroSocio:
        MsgBox::info(this, QStringLiteral("O documento já não pertence a este sócio. Nada foi alterado."));
        break;
    case PT::Marca::Falhou:
        MsgBox::critical(this, QStringLiteral("Não foi possível marcar o documento como liquidado."));
        break;
    case PT::Marca::PorConcluir:
        MsgBox::critical(this, QStringLiteral("Um lançamento anterior ficou por concluir e não foi possível "
                                              "completá-lo. Nada foi alterado."));
        break;
    case PT::Marca::Recusado: MsgBox::critical(this, motivo + QStringLiteral(" Nada foi alterado.")); break;
    }
}
