/*
 * One window class serves the whole family of member listings; the Listagem it is built with
 * decides its controls, columns and special cases. The constructor builds the controls from a
 * table, wires clicks and grid events, fills in the query's defaults and queues the query panel. A
 * query goes from that panel through valores(), a snapshot of the controls as texts by name, to
 * Consultar, and mostrar() puts the result in the grid; printing takes the same kind of snapshot
 * and reads its rows back from the grid. Hidden labels carry small state between handlers, such as
 * bold, italic and where the print goes. Queries and prints handle events while they run, so both
 * hold a LoopGuard and check it for a stop before they touch the window again.
 */
#include "listings/windows/RelacaoSocios.h"

#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "core/dates/ValorDatas.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Saldos.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/SociosFichasImpressao.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "listings/model/Listagens.h"
#include "listings/model/ListagensCategorias.h"
#include "listings/windows/PaineisListagem.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"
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
#include <algorithm>
#include <cmath>
#include <optional>

using namespace WindowParts;
using namespace ConsultaSocios;
using L = DesignLayout;

namespace {

// Red sits in the lowest byte, so 255 is pure red.
constexpr quint32 Vermelho = 255;
// Two greys for a box's edges: dark above and light below looks sunken, the reverse looks raised.
// marcador() swaps them.
constexpr quint32 Afundado = 6447714, Saliente = 12632256;
// The texts that stand for a pressed or chosen control, in the snapshot of valores() and in the
// hidden labels tBold and tItalic alike.
const QString Verdadeiro = QStringLiteral("True"), Falso = QStringLiteral("False");

// The segments of the query's progress bar per window, and the least drawn.
int segmentosConsulta(const QString& janela)
{
    // The comparison is exact, capitals included: "Soc314MFs" is spelt with a capital S here and
    // wherever the window is tested.
    if (janela == u"soc311")
        return 32;
    if (janela == u"soc315")
        return 29;
    if (janela == u"soc316" || janela == u"soc314Prof")
        return 28;
    if (janela == u"soc314")
        return 25;
    if (janela == u"soc317" || janela == u"soc3191" || janela == u"Soc314MFs")
        return 30;
    if (janela == u"soc3192" || janela == u"soc3192BI")
        return 31;
    // Windows not named above, such as soc312 and soc313, use 24 segments.
    return 24;
}

// An option button added on top of the window's control table. Width and height are not kept here;
// the constructor gives each button 5400 by 300.
struct OpcaoDesenho {
    const char* janela;
    const char* nome;
    const char* legenda;
    // Name of the panel that holds the button, which must have been built before it.
    const char* painel;
    double x, y;
    // The initial choice; one row per window has it set.
    bool escolhida;
};
// The captions hold accented letters and are decoded as UTF-8, while the other texts are plain
// ASCII and go through Latin-1. Rows of a window stand 340 or 320 apart, so buttons 300 high do
// not overlap.
constexpr OpcaoDesenho Opcoes[] = {
    {"soc313", "Option1", "Considerar apenas datas válidas", "FramePri", 240, 1560, true},
    {"soc313", "Option2", "Considerar apenas datas inválidas", "FramePri", 240, 1900, false},
    {"soc313", "Option3", "Considerar Todas as datas", "FramePri", 240, 2240, false},
    {"soc40115", "Option1", "Apenas c/ Telefone de Casa", "FramePri", 240, 600, false},
    {"soc40115", "Option2", "Apenas c/ Telefone de Trabalho", "FramePri", 240, 940, false},
    {"soc40115", "Option3", "Apenas c/ Telemóvel", "FramePri", 240, 1280, false},
    {"soc40115", "Option4", "Que tenha Telefone de Casa, Trabalho ou Telemóvel", "FramePri", 240, 1620, true},
    {"soc40115", "Option5", "Todos os Sócios sem restrição", "FramePri", 240, 1960, false},
    {"soc40115", "Option6", "Apenas Sócios sem qualquer contacto telefónico", "FramePri", 240, 2300, false},
    {"soc315", "Option1", "Ordenar por Morada - Localidade", "Frame1", 1440, 1920, true},
    {"soc315", "Option2", "Ordenar por Numero de Sócio", "Frame1", 1440, 2240, false},
    {"soc315", "Option3", "Ordenar por Nome de Sócio", "Frame1", 1440, 2560, false},
    {"soc316", "Option1", "Ordenar por Morada - Localidade", "Frame1", 1440, 1920, true},
    {"soc316", "Option2", "Ordenar por Numero de Sócio", "Frame1", 1440, 2240, false},
    {"soc316", "Option3", "Ordenar por Nome de Sócio", "Frame1", 1440, 2560, false},
};

// The list comes by value, so sorting it leaves the caller's list as it was; carregar() passes the
// same categories to two combos.
void encher(QComboBox* c, QStringList itens)
{
    // Not every window has every combo, so a missing one is skipped.
    if (!c)
        return;
    TextOrder::sort(itens);
    c->clear();
    c->addItems(itens);
}

// Opens the range as wide as it goes, first entry to last. That is the full range only because the
// entries are already in order when this runs.
void primeiroUltimo(QComboBox* de, QComboBox* ate)
{
    if (de)
        de->setCurrentIndex(0);
    // An empty combo gives -1 here, which is Qt's "nothing selected".
    if (ate)
        ate->setCurrentIndex(ate->count() - 1);
}

}  // namespace

RelacaoSocios::RelacaoSocios(const Listagem& listagem, QWidget* parent)
    : WindowBase(listagem.janela, listagem.titulo, listagem.desenho, parent), m_listagem(listagem)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const PaineisListagem::Desenho& d = PaineisListagem::DesenhoDe(listagem.janela);
    const double w = listagem.desenho.width(), h = listagem.desenho.height();
    // Has to come before the lookups below, which find the controls by name.
    ConstruirControlos(*this, PaineisListagem::Tabela(listagem.janela, listagem.desenho));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_consulta = Controlo(*this, d.painelConsulta);
    m_impressao = Controlo(*this, QStringLiteral("Frame1"));
    // The grid leaves 360 twips of the width and 1680 of the height to the rest of the window: a
    // design of 12000 by 9000 gives a grid of 11640 by 7320.
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, w - 360, h - 1680}, QStringLiteral("Fundo"),
                     L::Width | L::Height);
    m_progresso = ImagemProgresso(*this, d.progresso, {120, 360, 6480, 360}, QStringLiteral("LAB5"));
    m_esp = ImagemProgresso(*this, QStringLiteral("Esp"), {120, 360, 6480, 360}, QStringLiteral("Aguarde"));
    // Runs after the table, because each button names a panel built there as its place.
    for (const OpcaoDesenho& o : Opcoes)
        if (listagem.janela == QLatin1String(o.janela))
            ConstruirControlos(*this, {{"VB.OptionButton", QString::fromLatin1(o.nome), {o.x, o.y, 5400, 300},
                                        Opcao(QString::fromUtf8(o.legenda), o.escolhida), -1,
                                        QString::fromLatin1(o.painel)}});
    m_consulta->hide();
    m_impressao->hide();
    Centrar(*this, *m_consulta);
    Centrar(*this, *m_impressao);
    // The last key typed in the grid and the row its search ended on, kept as texts for the next
    // key press.
    for (const char* nome : {"aNT", "aNTK"})
        addHiddenLabel(QString::fromLatin1(nome), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("tBold"), Falso);
    addHiddenLabel(QStringLiteral("tItalic"), Falso);
    // Where the print goes: Botao3 writes "0" and Botao4 writes "1" just before imprimir() reads
    // it.
    addHiddenLabel(listagem.etiquetaImpressao, QStringLiteral("0"));
    // Only this window has Label3, so the other methods look it up and test for null before they
    // write it.
    if (listagem.janela == u"soc312")
        addHiddenLabel(QStringLiteral("Label3"), QStringLiteral("0"));
    // Either sign is accepted, since a balance limit may be negative, as the default "-999,00" is.
    for (const char* nome : {"Txt9", "Txt10"})
        if (auto* saldo = Controlo<Txt>(*this, QString::fromLatin1(nome)))
            MoneyBox::prepare(*saldo, QStringLiteral("Com saldo de"), MoneyText::Sign::Any);

    // Wires a control only if this window has it, which lets one list of clicks serve windows with
    // different buttons.
    const auto clicar = [this](const QString& nome, std::function<void()> accao, int indice = -1) {
        if (QWidget* c = Controlo(*this, nome, indice))
            AoClicar(c, this, std::move(accao));
    };
    clicar(d.consultar, [this] { consultar(); });
    clicar(d.cancelar, [this] { cancelarConsulta(); });
    clicar(d.novaConsulta, [this] { abrirConsulta(); });
    clicar(QStringLiteral("Botao1"), [this] { fechar(); });
    clicar(QStringLiteral("Botao2"), [this] { abrirImpressao(); });
    clicar(QStringLiteral("Botao3"), [this] {
        hiddenLabel(m_listagem.etiquetaImpressao)->setCaption(QStringLiteral("0"));
        imprimir();
    });
    clicar(QStringLiteral("Botao4"), [this] {
        hiddenLabel(m_listagem.etiquetaImpressao)->setCaption(QStringLiteral("1"));
        imprimir();
    });
    clicar(QStringLiteral("Botao5"), [this] { EsconderPainel(*m_sb1, *m_impressao); });
    clicar(QStringLiteral("Botao6"), [this] {
        ImpreCxTxt::ConfigurarImpressora(this);
        legenda(QStringLiteral("Impre"), currentPrinter().printerName());
    });
    // On soc315 and soc316 the printer's name does not react to clicks; Botao6 still opens the
    // printer settings there.
    if (listagem.janela != u"soc315" && listagem.janela != u"soc316")
        clicar(QStringLiteral("Impre"), [this] {
            ImpreCxTxt::ConfigurarImpressora(this);
            legenda(QStringLiteral("Impre"), currentPrinter().printerName());
        });
    clicar(QStringLiteral("Botao7"), [this] { verFicha(); });
    clicar(QStringLiteral("Letra"), [this] { escolherFonte(); });
    clicar(QStringLiteral("TLetra"), [this] { escolherFonte(); });
    // Whether the box means bold or italic is settled while wiring, so the handler only has to
    // copy the pressed state into the matching label.
    for (const char* nome : {"ChBx1", "ChBx2"})
        if (auto* caixa = Controlo<ChBx>(*this, QString::fromLatin1(nome)))
            AoClicar(caixa, this, [this, caixa, negrito = QByteArray(nome) == "ChBx1"] {
                hiddenLabel(negrito ? QStringLiteral("tBold") : QStringLiteral("tItalic"))
                    ->setCaption(caixa->Pressed() ? Verdadeiro : Falso);
            });
    // These two windows have three Assinala boxes told apart by index, of which marcador() keeps
    // one chosen. The others have a single box that toggles, called with -1.
    if (listagem.janela == u"soc314Prof" || listagem.janela == u"soc314")
        for (int i = 0; i < 3; ++i)
            clicar(QStringLiteral("Assinala"), [this, i] { marcador(i); }, i);
    else
        clicar(QStringLiteral("Assinala"), [this] { marcador(-1); });
    clicar(QStringLiteral("BtImg8"), [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\admissao.rtf"), this); });
    // The button opens and closes the help panel. The panel is raised so that it lies above its
    // neighbours, and the caption is read from its new state.
    if (listagem.janela == u"soc315")
        clicar(QStringLiteral("Botao11"), [this] {
            QWidget* helip = controlo(QStringLiteral("Helip"));
            helip->setVisible(!helip->isVisible());
            helip->raise();
            legenda(QStringLiteral("Botao11"), helip->isVisible() ? QStringLiteral("Fechar Ajuda") : QStringLiteral("Ajuda"));
        });
    // textActivated comes only from a choice by the user, so filling the combo in abrirImpressao()
    // does not change the printer. A name that is no longer installed is ignored.
    if (auto* impressoras = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
        impressoras && listagem.janela == u"soc311")
        connect(impressoras, &QComboBox::textActivated, this, [](const QString& nome) {
            const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
            if (!instalada.isEmpty())
                currentPrinter().setPrinterName(instalada);
        });

    // Runs for clicks on data rows and on the heading alike; ordenarCabecalho() returns at once
    // unless the mouse is on row 0.
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        if (m_listagem.janela == u"soc316" || m_listagem.janela == u"soc314" || m_listagem.janela == u"Soc314MFs")
            legendaFicha(false);
        ordenarCabecalho();
    });
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] { legendaFicha(false); });
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        HiddenLabel* ant = hiddenLabel(QStringLiteral("aNT"));
        HiddenLabel* antk = hiddenLabel(QStringLiteral("aNTK"));
        double ultimaTecla = ant->caption().toDouble(), ultimaLinha = antk->caption().toDouble();
        // The key arrives by reference, so its code is copied first and the label gets the key as
        // typed, whatever the search does to it.
        const qint16 codigo = tecla;
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, ultimaTecla, ultimaLinha);
        // Taken after the search, so it is the row the search ended on and not the one it started
        // from.
        antk->setCaption(QString::number(m_grid1->Row()));
        ant->setCaption(QString::number(codigo));
        legendaFicha(false);
    });
    if (listagem.janela == u"soc311")
        // F1 shows the internal codes.
        connect(m_grid1, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
            // 112 is the key code of F1. Nothing in this class narrows the column again, so it
            // stays visible until the window closes.
            if (tecla == 112)
                m_grid1->setColWidth(m_listagem.colunaCodInt, 1000);
        });
    // The photo shows only while the left button is held: pressing brings it up and releasing
    // takes it away.
    connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1)
            fotografia(true);
    });
    connect(m_grid1, &MSFlexGrid::MouseUp, this, [this](qint16 botao, qint16, float, float) {
        if (botao == 1)
            fotografia(false);
    });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] {
        const QString& j = m_listagem.janela;
        if (j == u"soc3192" || j == u"soc3192BI") {
            editarFicha();
            return;
        }
        // A listing without a caption for its sheet button has no sheet to open on a double click.
        if (m_listagem.etiquetaFicha.isEmpty())
            return;
        // Moves the current cell to the first column; the member shown does not depend on it,
        // because verFicha() goes by the row alone.
        if (j == u"soc315" || j == u"soc316" || j == u"soc317" || j == u"soc3191")
            m_grid1->setCol(0);
        verFicha();
    });
    m_desde = Controlo<Txt>(*this, QStringLiteral("Desde"));
    m_ate = Controlo<Txt>(*this, QStringLiteral("Ate"));
    // The check on leaving a date box is wired only where both boxes exist.
    if (m_desde && m_ate)
        onFocusChange([this](QWidget* antes, QWidget*) { validarDatas(antes); });
    if (Controlo(*this, QStringLiteral("Npag2")))
        onFocusChange([this](QWidget* antes, QWidget*) { paginasIntervalo(antes); });
    construirEstatistica();

    if (listagem.janela != u"soc311")
        setWindowState(Qt::WindowMaximized);
    // Comes last, since it fills the controls and the grid made above.
    carregar();
}

QWidget* RelacaoSocios::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

// Writes the text a control shows, whatever its kind: carregar() uses it for entry boxes as well
// as for titles.
void RelacaoSocios::legenda(const QString& nome, const QString& texto, int indice)
{
    EscreverMostrado(controlo(nome, indice), texto);
}

void RelacaoSocios::carregar()
{
    const WaitCursor busy;
    const QString& j = m_listagem.janela;
    legenda(QStringLiteral("topo"), m_listagem.titulo);
    m_grid1->setFixedCols(0);
    // The heading counts as a row. One row therefore means an empty grid, which is why the other
    // methods test for Rows() < 2, and data row i of a result lands on grid row i + 1.
    m_grid1->setRows(1);
    // The format string sets the headings and also column widths, so the listing's own widths have
    // to be applied after it.
    m_grid1->setFormatString(m_listagem.formato);
    for (size_t c = 0; c < m_listagem.larguras.size(); ++c)
        m_grid1->setColWidth(int(c), m_listagem.larguras[c]);
    // soc314's heading keeps the grid's own look until the window widens it.
    if (j != u"soc40115" && j != u"soc314")
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    legenda(QStringLiteral("Impre"), currentPrinter().printerName());
    const auto combo = [this](const char* nome) { return Controlo<QComboBox>(*this, QString::fromLatin1(nome)); };
    if (j == u"soc311" || j == u"soc312") {
        encher(combo("Combo6"), FicheiroCobradores::Entradas());
        encher(combo("Combo7"), FicheiroCobradores::Entradas());
        primeiroUltimo(combo("Combo6"), combo("Combo7"));
        const QStringList categorias = j == u"soc311" ? Listagens::NomesCategoriasOrdenados()
                                                      : Listagens::EntradasCategorias();
        // The same name plays different parts: Combo2 is the lower category limit on soc311 and
        // the upper one on soc312.
        const char* de = j == u"soc311" ? "Combo2" : "Combo1";
        const char* ate = j == u"soc311" ? "Combo3" : "Combo2";
        encher(combo(de), categorias);
        encher(combo(ate), categorias);
        primeiroUltimo(combo(de), combo(ate));
        const bool numerica = j == u"soc311";
        // The range of member numbers, from 1 to the last member, sits in Txt1 and Txt2 on soc311
        // and in Txt3 and Txt4 on soc312.
        legenda(numerica ? QStringLiteral("Txt1") : QStringLiteral("Txt3"), QStringLiteral("1"));
        legenda(numerica ? QStringLiteral("Txt2") : QStringLiteral("Txt4"), Ultimosocio::UltimoSocio());
        // Written with a decimal comma, as a user would type it; consultar() reads both boxes back
        // through MoneyBox.
        legenda(QStringLiteral("Txt9"), QStringLiteral("-999,00"));
        legenda(QStringLiteral("Txt10"), QStringLiteral("999,99"));
        // Txt2 holds a text on this window, not a number, so its upper end is a run of the last
        // letter.
        if (!numerica)
            legenda(QStringLiteral("Txt2"), QStringLiteral("zzzzzz"));
    } else if (j == u"soc313") {
        // The same two defaults that validarDatas() puts back when a box holds no date.
        legenda(QStringLiteral("Desde"), QStringLiteral("01-01-1900"));
        legenda(QStringLiteral("Ate"), Regional::formatDate(Clock::today()));
    } else if (j == u"soc315" || j == u"soc316") {
        legenda(QStringLiteral("Socio1"), QStringLiteral("1"));
        legenda(QStringLiteral("Socio2"), Ultimosocio::UltimoSocio());
    } else if (std::ranges::any_of(ListagensCategorias::Todas(), [&](const Listagem& l) { return l.janela == j; })) {
        carregarValores();
    } else if (j == u"soc314Prof") {
        // The professions keep the order they are read in and are not sorted as encher() would do.
        // The first and last entries then mark the ends of that order.
        const Listagens::Profissoes p = Listagens::LerProfissoes();
        for (const char* nome : {"Combo1", "Combo2"})
            if (QComboBox* c = combo(nome))
                c->addItems(p.entradas);
        primeiroUltimo(combo("Combo1"), combo("Combo2"));
        legenda(QStringLiteral("Socio1"), QStringLiteral("1"));
        legenda(QStringLiteral("Socio2"), p.ultimoNumero);
    }
    // With no rows there is nothing to print or show, so both buttons wait for mostrar() to enable
    // them. On soc311 and soc312 they are usable from the start, and mostrar() leaves them alone
    // there when a query finds nothing.
    if (j != u"soc311" && j != u"soc312")
        for (const char* nome : {"Botao2", "Botao7"})
            if (QWidget* b = controlo(QString::fromLatin1(nome)))
                b->setEnabled(false);
    // The panel and its shadow once the window shows, laid out at its size.
    QTimer::singleShot(0, this, [this] { abrirConsulta(); });
}

// Takes the state of the window at one moment as name and text pairs, so that queries and print
// layouts need no access to the controls.
Valores RelacaoSocios::valores() const
{
    Valores v;
    // The search goes through all levels, so controls inside panels are found too, even while
    // their panel is hidden.
    for (QWidget* c : findChildren<QWidget*>()) {
        QString nome = c->objectName();
        if (nome.isEmpty())
            continue;
        // Controls that share a name are told apart by their index: the second Assinala box
        // becomes "Assinala(1)".
        if (const QVariant i = c->property("Index"); i.isValid())
            nome += QStringLiteral("(%1)").arg(i.toInt());
        if (auto* t = qobject_cast<Txt*>(c))
            v.insert(nome, t->Texto());
        else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            v.insert(nome, cb->currentText());
            // A combo gives three entries: its text, its position counted from 0 (-1 when nothing
            // is chosen) and its number of items. With both numbers a reader can tell the last
            // entry without knowing its text.
            v.insert(nome + QStringLiteral(".ListIndex"), QString::number(cb->currentIndex()));
            v.insert(nome + QStringLiteral(".ListCount"), QString::number(cb->count()));
        } else if (auto* o = qobject_cast<QRadioButton*>(c))
            v.insert(nome, o->isChecked() ? Verdadeiro : Falso);
        else if (auto* x = qobject_cast<ChBx*>(c))
            v.insert(nome, x->Pressed() ? Verdadeiro : Falso);
        else if (auto* l = qobject_cast<CaptionBase*>(c))
            v.insert(nome, l->Caption());
    }
    for (const HiddenLabel* h : hiddenLabels())
        v.insert(h->objectName(), h->caption());
    return v;
}

void RelacaoSocios::consultar()
{
    WindowBase::LoopGuard guarda(*this);
    // A second "Consultar" while one runs is refused.
    if (!guarda.entered())
        return;
    // The balances are checked before anything is hidden or disabled, so a refused one leaves the
    // window as it was. The number read is dropped here; the query takes the text from valores().
    for (const char* nome : {"Txt9", "Txt10"}) {
        auto* saldo = Controlo<Txt>(*this, QString::fromLatin1(nome));
        double valor = 0;
        if (saldo && !MoneyBox::readOrTell(this, *saldo, valor))
            return;
    }
    const PaineisListagem::Desenho& d = PaineisListagem::DesenhoDe(m_listagem.janela);
    QWidget* botao = controlo(d.consultar);
    QWidget* lab5 = controlo(QStringLiteral("LAB5"));
    // Cancelling sets this flag even when no query is running, so an old cancel must be cleared or
    // it would stop the new query.
    m_parar = false;
    if (HiddenLabel* label3 = hiddenLabel(QStringLiteral("Label3")))
        label3->setCaption(QStringLiteral("0"));
    // A query that fails half way gives the button, the grid and the bar back.
    RestoreOnThrow repor;
    // These changes are undone by repor only when something throws. On the normal path the button
    // is enabled below, and mostrar() hides the wait panel and shows the grid.
    repor.disable(botao);
    // A refused query states no count, and neither prints, shows a sheet nor
    // counts ages of rows it did not list.
    repor.blank({controlo(d.totais), controlo(QStringLiteral("NumUlt"))});
    repor.onThrow([this] {
        for (const char* nome : {"Botao2", "Botao7"})
            if (QWidget* b = controlo(QString::fromLatin1(nome)))
                b->setEnabled(false);
        // Botao11 is named for this window only, because elsewhere it does other work; on soc315
        // it opens the help and must stay usable.
        if (QWidget* idades = m_listagem.janela == u"soc3192" ? controlo(QStringLiteral("Botao11")) : nullptr)
            idades->setEnabled(false);
    });
    Resultado r;
    {
        const WaitCursor busy;
        repor.hide(m_grid1);
        // Drops the rows of the previous query, keeping the heading.
        m_grid1->setRows(1);
        // The listing by number shows the small wait notice; the others their own panel.
        std::optional<BarraProgresso::Aguarde> aviso;
        ProgressPicture* barra = m_progresso;
        qint16 esquerda = 5;
        if (m_listagem.janela == u"soc311") {
            aviso.emplace(this, QStringLiteral("Aguarde a Leitura dos dados necessários..."));
            barra = aviso->Picture1();
            esquerda = 4;
        } else {
            repor.show(lab5);
            m_progresso->Cls();
        }
        // Lets the wait notice paint before the reading starts.
        QCoreApplication::processEvents();
        // Taken once, before the reading: what the user changes in the controls while the query
        // runs does not affect it.
        const Valores v = valores();
        const int segmentos = segmentosConsulta(m_listagem.janela);
        ProgressoFatiado progresso(guarda, barra, 2, esquerda);
        r = Consultar(m_listagem, v, [&](qint64 lidos, qint64 total) {
            // With 32 segments, 250 of 1000 records read gives 8. The division rounds down, so
            // with 29 segments 10 of 1000 gives 0, which the next step raises to 1 on two windows.
            // A total of zero also gives 0 instead of a division by zero.
            int s = total > 0 ? int(segmentos * lidos / total) : 0;
            if (m_listagem.janela == u"soc315" || m_listagem.janela == u"soc314")
                s = std::max(s, 1);
            // The progress call comes first because it handles events: a click on cancel during it
            // sets m_parar, which is then read straight away. False tells Consultar to stop.
            return progresso(s) && !m_parar;
        });
    }
    // Once a stop is requested, the controls are not touched any more.
    if (guarda.stopRequested())
        return;
    botao->setEnabled(true);
    // Both notices are taken out of the result first and shown last, so the user reads them with
    // the new list already on screen.
    const QStringList semSaldo = std::move(r.semSaldo);
    const QString cortado = std::move(r.cortado);
    mostrar(r);
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da listagem")));
    if (!cortado.isEmpty())
        MsgBox::info(this, cortado);
}

void RelacaoSocios::mostrar(Resultado& r)
{
    const QString& j = m_listagem.janela;
    // Counted before the rows are moved into the grid, after which r.linhas no longer holds them.
    const int n = r.linhas.rows();
    {
        const WaitCursor busy;
        m_grid1->replaceRowsFrom(1, std::move(r.linhas));
        GridModel* modelo = m_grid1->gridModel();
        for (int i = 0; i < n; ++i) {
            // marcadas runs parallel to the rows and needs an entry for each. Row i of the result
            // is row i + 1 of the grid, below the heading.
            if (r.marcadas[size_t(i)])
                for (const int c : m_listagem.colunasMarcadas) {
                    if (m_listagem.marcaFundo)
                        modelo->setBackColour(i + 1, c, Vermelho);
                    else
                        modelo->setForeColour(i + 1, c, Vermelho);
                }
        }
    }
    legenda(PaineisListagem::DesenhoDe(j).totais, QString::number(n));
    // Because the heading is row 0, n is also the number of the last row.
    if (j == u"soc311" && n > 0)
        legenda(QStringLiteral("NumUlt"), m_grid1->TextMatrix(n, 0));
    EsconderPainel(*m_sb1, *m_consulta);
    controlo(QStringLiteral("LAB5"))->hide();
    m_grid1->show();
    if (n > 0) {
        for (const char* nome : {"Botao2", "Botao7"})
            if (QWidget* b = controlo(QString::fromLatin1(nome)))
                b->setEnabled(true);
        // The caption below is made from the current row, so the first data row has to be selected
        // before it.
        m_grid1->setRow(1);
        legendaFicha(true);
        pintarGrupos();
    } else if (j != u"soc311" && j != u"soc312") {
        for (const char* nome : {"Botao2", "Botao7"})
            if (QWidget* b = controlo(QString::fromLatin1(nome)))
                b->setEnabled(false);
    }
    if (j == u"soc314")
        if (QWidget* b = controlo(QStringLiteral("Botao11")))
            b->setEnabled(n > 0);
    // Enabled after a query even if it found nothing; this also undoes the disabling that follows
    // a failed one.
    if (j == u"soc3192")
        if (QWidget* b = controlo(QStringLiteral("Botao11")))
            b->setEnabled(true);
    // With the focus on the grid, the user can search by typing a letter at once. In the other
    // cases it goes to the button that closes the window.
    if (j == u"soc312" && n > 0)
        m_grid1->setFocus();
    else if (QWidget* voltar = controlo(QStringLiteral("Botao1")))
        voltar->setFocus();
}

// Puts the current row's member number in the caption of the sheet button. Straight after a query
// the number follows the tag as the grid has it, so "12" adds "12"; on later moves it is rewritten
// as a number after a blank, adding " 12".
void RelacaoSocios::legendaFicha(bool aposConsulta)
{
    const QString& tag = m_listagem.etiquetaFicha;
    if (tag.isEmpty() || m_grid1->Rows() < 2)
        return;
    const QString& j = m_listagem.janela;
    // On these two windows row changes are ignored while the grid is hidden, as it is from the
    // start of a query until mostrar() shows it.
    if (!aposConsulta && (j == u"soc313" || j == u"soc40115") && !m_grid1->isVisible())
        return;
    const QString numero = m_grid1->TextMatrix(m_grid1->Row(), m_listagem.colunaNumero);
    if (aposConsulta || j == u"soc312") {
        // After a query even an empty number is written, which leaves the bare tag and removes the
        // number of an earlier list. When moving through soc312, an empty number leaves the
        // caption as it is.
        if (!numero.isEmpty() || aposConsulta)
            legenda(QStringLiteral("Botao7"), tag + numero);
        return;
    }
    // Read as a number and written back with a blank before it; a text that is no number leaves the caption.
    if (const std::optional<double> valor = Regional::parseNumber(numero))
        legenda(QStringLiteral("Botao7"), tag + u' ' + QString::number(*valor, 'f', 0));
}

void RelacaoSocios::ordenarCabecalho()
{
    // Only a click on the heading sorts, and with fewer than two data rows there is nothing to
    // order.
    if (m_grid1->MouseRow() != 0 || m_grid1->Rows() < 3)
        return;
    // A listing may send a heading to another column for sorting; without such a rule the clicked
    // column is used.
    const int coluna = m_listagem.colunaOrdenada ? m_listagem.colunaOrdenada(m_grid1->MouseCol()) : m_grid1->MouseCol();
    const WaitCursor busy;
    // The age and identity-card listings compare their headings' columns as texts: "10" before "9".
    const bool texto = m_listagem.janela == u"soc3192" || m_listagem.janela == u"soc3192BI";
    // The keys run from the chosen column to the last one, so rows equal in the first are ordered
    // by the columns to its right.
    m_grid1->sortColumns(coluna, m_grid1->Cols() - 1,
                         texto ? GridRules::SortStringAscending : GridRules::SortGenericAscending);
}

void RelacaoSocios::verFicha()
{
    if (m_grid1->Rows() < 2)
        return;
    // Val gives 0 for an empty cell, and the test below then opens nothing.
    const double codInt = Val(m_grid1->TextMatrix(m_grid1->Row(), m_listagem.colunaCodInt));
    if (codInt > 0)
        SociosFichas::ImprimirFichaModelo(codInt, -1, this);
}

// Hiding comes before the check for rows, so a photo on screen goes away even if the grid has been
// emptied meanwhile.
void RelacaoSocios::fotografia(bool mostrar)
{
    if (!mostrar) {
        FotoDaLinha::Esconder();
        return;
    }
    if (m_grid1->Rows() < 2)
        return;
    FotoDaLinha::Mostrar(m_grid1->TextMatrix(m_grid1->Row(), m_listagem.colunaCodInt));
}

void RelacaoSocios::escolherFonte()
{
    const auto caption = [this](const char* nome) { return TextoMostrado(controlo(QString::fromLatin1(nome))); };
    if (const std::optional<QFont> f =
            EscolhaFonte::Escolher(this, EscolhaFonte::DoPainel(caption("Letra"), caption("TLetra"), 8,
                                                                m_fonteDialogo.bold(), m_fonteDialogo.italic()))) {
        legenda(QStringLiteral("Letra"), f->family());
        legenda(QStringLiteral("TLetra"), EscolhaFonte::TextoTamanho(f->pointSizeF()));
        // Has to be stored before the labels and boxes below are written, as they take bold and
        // italic from it.
        m_fonteDialogo = *f;
    }
    // A cancel keeps the name and size; bold and italic take the dialog's own state.
    hiddenLabel(QStringLiteral("tBold"))->setCaption(m_fonteDialogo.bold() ? Verdadeiro : Falso);
    hiddenLabel(QStringLiteral("tItalic"))->setCaption(m_fonteDialogo.italic() ? Verdadeiro : Falso);
    // Keeps the boxes in step with the hidden labels, which the print snapshot also contains.
    if (auto* b = Controlo<ChBx>(*this, QStringLiteral("ChBx1")))
        b->writePressed(m_fonteDialogo.bold());
    if (auto* i = Controlo<ChBx>(*this, QStringLiteral("ChBx2")))
        i->writePressed(m_fonteDialogo.italic());
}

void RelacaoSocios::marcador(int indice)
{
    const QString& j = m_listagem.janela;
    if (j == u"soc313") {
        auto* a = Controlo<CaptionBase>(*this, QStringLiteral("Assinala"));
        // This window writes its answers in capitals, unlike the "Sim" and "Não" of the others.
        a->writeCaption(a->Caption() == u"SIM" ? QStringLiteral("NÃO") : QStringLiteral("SIM"));
        return;
    }
    const auto pintar = [](QWidget* c, bool sim) {
        c->setProperty("Caption", sim ? QStringLiteral("Sim") : QStringLiteral("Não"));
        c->setProperty("LinSupEsqCor", sim ? Afundado : Saliente);
        c->setProperty("LinInfDirCor", sim ? Saliente : Afundado);
    };
    if (j == u"soc314Prof" || j == u"soc314") {
        // Works like a group of option buttons: the clicked box becomes "Sim" and the other two
        // "Não", and a click on the chosen one changes nothing.
        for (int i = 0; i < 3; ++i)
            pintar(controlo(QStringLiteral("Assinala"), i), i == indice);
        return;
    }
    auto* caixa = Controlo<ChBx>(*this, QStringLiteral("Assinala"));
    // Any caption other than "Sim" counts as off, so the first click turns the box on whatever it
    // showed.
    const bool sim = caixa->Caption() != u"Sim";
    pintar(caixa, sim);
    // valores() reads the pressed state of a ChBx and not its caption, so the two must change
    // together.
    caixa->writePressed(sim);
}

void RelacaoSocios::abrirImpressao()
{
    QWidget* botao2 = controlo(QStringLiteral("Botao2"));
    const WaitCursor busy;
    RestoreOnThrow repor;  // an estimate that fails gives the button back
    repor.disable(botao2);
    // The printers are read again each time the panel opens, with the current one selected, and
    // the destination goes back to "0".
    if (m_listagem.janela == u"soc311") {
        auto* impressoras = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
        impressoras->clear();
        impressoras->addItems(installedPrinters());
        impressoras->setCurrentText(currentPrinter().printerName());
        hiddenLabel(m_listagem.etiquetaImpressao)->setCaption(QStringLiteral("0"));
    }
    paginasImpressao();
    MostrarPainel(*m_sb1, *m_impressao, *this);
    // On the normal path the button has to be given back here; repor does it only after an
    // exception.
    botao2->setEnabled(true);
    if (m_listagem.janela == u"soc314")
        controlo(QStringLiteral("Botao3"))->setFocus();
}

void RelacaoSocios::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    QWidget* aguarde = controlo(QStringLiteral("Aguarde"));
    auto* info = Controlo<QLabel>(*this, QStringLiteral("Info"));
    const Valores v = valores();
    const bool porNumero = m_listagem.janela == u"soc311";
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    {
        const WaitCursor busy;
        // The listing by number shows the small wait notice; the others their own panel.
        std::optional<BarraProgresso::Aguarde> aviso;
        ProgressPicture* barra = m_esp;
        if (porNumero) {
            // The choice in the combo counts only if a printer of exactly that name is installed;
            // otherwise the current printer stays.
            const QString nome = findPrinter(installedPrinters(), v.value(QStringLiteral("Combo1")), Qt::CaseSensitive);
            if (!nome.isEmpty())
                currentPrinter().setPrinterName(nome);
            aviso.emplace(this, QStringLiteral("Aguarde, a preparar a listagem!..."));
            barra = aviso->Picture1();
        } else {
            repor.show(aguarde);
            m_esp->Cls();
        }
        // The grid itself is sorted, so the order on screen changes with the print and remains
        // afterwards. The columns are sorted one after another, which makes the last one listed
        // the main key.
        if (m_listagem.ordemImpressao)
            for (const int c : m_listagem.ordemImpressao(v))
                m_grid1->sortColumns(c, c, GridRules::SortGenericAscending);
        // Reads straight from the grid, so what is printed follows the sort above.
        const GridRules::CellText texto = [this](int r, int c) { return m_grid1->TextMatrix(r, c); };
        const ImpressaoListagem::FolhaListagem folha = m_listagem.folha(v, texto);
        const int linhas = m_grid1->Rows() - 1;
        ProgressoFatiado progresso(guarda, barra, 2, 5);
        int paginaActual = 0;
        // Updates the page label just before events are handled, so the new text can be painted at
        // once. On soc311 the small notice is shown instead.
        if (!porNumero)
            progresso.antesDosEventos = [&] {
                info->setText(QStringLiteral("A concluir a Página Nº") + QString::number(paginaActual));
            };
        const ImpressaoSpool::Saida saida(hiddenLabel(m_listagem.etiquetaImpressao)->caption() == u"0",
                                          m_listagem.tituloPrevisao);
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
            this,
            [&](const QString& spool) {
                return ImpressaoListagem::Compor(folha, linhas, texto, spool, [&](int feitas, int pagina) {
                    paginaActual = pagina;
                    // Multiplied in 64 bits, so a long list cannot overflow: 50 of 200 rows gives
                    // 7 of 29 segments. The page is stored first because this call writes it to
                    // the label.
                    return progresso(linhas > 0 ? int(29 * qint64(feitas) / linhas) : 0);
                });
            },
            saida);
        // The panel closes only after a print that ended at the printer; after other endings it
        // stays open for another try.
        if (r.fim == ImpressaoSpool::Fim::Impressora)
            EsconderPainel(*m_sb1, *m_impressao);
    }
    if (guarda.stopRequested())
        return;
    for (const char* nome : {"Botao3", "Botao4"})
        controlo(QString::fromLatin1(nome))->setEnabled(true);
    aguarde->hide();
}

void RelacaoSocios::abrirConsulta()
{
    if (HiddenLabel* label3 = hiddenLabel(QStringLiteral("Label3")))
        label3->setCaption(QStringLiteral("0"));
    // The panel is shown first so that its button can take the focus.
    MostrarPainel(*m_sb1, *m_consulta, *this);
    controlo(PaineisListagem::DesenhoDe(m_listagem.janela).consultar)->setFocus();
}

void RelacaoSocios::cancelarConsulta()
{
    EsconderPainel(*m_sb1, *m_consulta);
    const QString& j = m_listagem.janela;
    // On this window cancelling just closes the panel: m_parar stays unset, so a query already
    // running goes on to its end.
    if (j == u"soc311")
        return;
    // Read by the progress callback of consultar(); without a running query it has no effect, as
    // the next one clears it.
    m_parar = true;
    if (HiddenLabel* label3 = hiddenLabel(QStringLiteral("Label3"))) {
        label3->setCaption(QStringLiteral("1"));
        // A window with Label3 stops here, so its focus is not moved to Botao1.
        return;
    }
    if (QWidget* voltar = controlo(QStringLiteral("Botao1")))
        voltar->setFocus();
}

void RelacaoSocios::fechar()
{
    m_grid1->setRows(1);
    // The listings by value hand the main window back its input as they close, whichever
    // window took it away meanwhile.
    const QString& j = m_listagem.janela;
    if (j == u"soc317" || j == u"soc3191" || j == u"soc3192" || j == u"soc3192BI" || j == u"Soc314MFs")
        if (WindowBase* principal = WindowRegistry::instance().find(QStringLiteral("soc")))
            principal->setEnabled(true);
    unload();
}

void RelacaoSocios::validarDatas(QWidget* perdeu)
{
    for (Txt* campo : {m_desde.data(), m_ate.data()}) {
        // The focus may have been on a widget inside the box, so a child of it counts as the box
        // itself. No widget at all, as when the focus comes from outside, is ignored.
        if (!campo || !perdeu || (perdeu != campo && !campo->isAncestorOf(perdeu)))
            continue;
        const std::optional<QDate> lida = Regional::parseDate(campo->Texto());
        // A valid date is written back in the regional form. Anything else, an unreadable text
        // included, becomes 01-01-1900 in the first box and today in the second, so both hold a
        // date once left.
        campo->writeTexto(lida               ? Regional::formatDate(*lida)
                          : campo == m_desde ? QStringLiteral("01-01-1900")
                                             : Regional::formatDate(Clock::today()));
    }
}

void RelacaoSocios::Registar(WindowRegistry& registo)
{
    // The name is captured by copy because the window is made later, when the loop variable is
    // gone. Each name in Janelas() must be known to DaJanela(), whose result is dereferenced
    // without a test.
    for (const QString& janela : Listagens::Janelas())
        registo.add(janela, [janela] { return new RelacaoSocios(*Listagens::DaJanela(janela)); });
}
