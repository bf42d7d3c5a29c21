/*
 * Lists the members' notes of a span of days in a grid, shows the text of the current row's note
 * below it, and lets the user annul, print or preview notes or go on to the SocNt1 window to enter
 * them. The constructor builds the controls from a table, wires them and runs a first query for
 * the current month. consultar() refills the grid, and the other methods work from its rows: the
 * hidden number column leads to the note, whose text is read through NotasSocios. A query panel
 * and a print panel open over the list and share the image SB1.
 */
#include "members/windows/SocNota1.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/CoresListagem.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/ImpressaoNotas.h"
#include "members/model/NotasSocios.h"
#include "members/windows/Aparencia.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/color/OleColor.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextMeasurer.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

const QString Nome = QStringLiteral("SocNota1");
const QString Titulo = QStringLiteral("Bloco de Notas dos Sócios");
constexpr double W = 12000, H = 9000;
constexpr double LC = 5400, AC = 2160;  // the query panel
constexpr double LI = 6000, AI = 3000;  // the print panel at its tallest

// Describes a date box. ValData is added only where validar is true: the print panel's Txt1 and
// Txt2 have it, the query panel's Desde and Ate do not.
ControlDesenho data(const char* nome, QRectF lugar, const char* contentor, bool validar)
{
    PropertyBag b = Caixa(true, 2);
    if (validar)
        b.add(QStringLiteral("ValData"), true);
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, b, -1, QString::fromLatin1(contentor)};
}

// Places are in twips and relative to the container named, and each container stands before the
// controls it holds. The stacked panels keep gaps of 120: LB2 ends at 660 + 4200 = 4860 and LB3
// starts at 4980, LB3 ends at 7920 and LB4 starts at 9000 - 960 = 8040. A change to one height has
// to be carried into the places below it.
QList<ControlDesenho> tabela()
{
    return {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, W, 60}, {{"Stretch", true}}, 0, {}, L::Width},
        {"VB.Image", "Image1", {0, 60, 60, H}, {{"Stretch", true}}, 1, {}, L::Height},
        {"Dunmar.LabelEscuro", "LB1", {120, 120, W - 240, 420}, Painel(Escuro, Titulo, Branco), -1, {}, L::Width},
        botao("BtImg14", "Ajuda", {W - 1320, 150, 1080, 360}, "", L::Left),
        {"Dunmar.LabelEscuro", "LB2", {120, 660, W - 240, 4200}, Painel(Face), -1, {}, L::Width | L::Height},
        {"MSFlexGridLib.MSFlexGrid",
         "Grid1",
         {60, 60, W - 360, 4080},
         {},
         -1,
         QStringLiteral("LB2"),
         L::Width | L::Height},
        // The note keeps its height under the list, which takes the height gained.
        {"Dunmar.LabelEscuro", "LB3", {120, 4980, W - 240, 2940}, Painel(Face), -1, {}, L::Width | L::Top},
        legenda("Label1", "NOTA", {120, 60, 900, 285}, "LB3"),
        {"RichTextLib.RichTextBox", "Text1", {60, 360, W - 360, 2520}, {}, -1, QStringLiteral("LB3"), L::Width},
        {"Dunmar.LabelEscuro", "LB4", {W - 10020, H - 960, 9900, 720}, Painel(Face), -1, {}, L::Left | L::Top},
        botao("Inserir", "Inserir ou Alterar Nota", {60, 120, 2400, 480}, "LB4"),
        botao("Anular", "Anular nota actual", {2520, 120, 2100, 480}, "LB4"),
        botao("Encerrar", "Consultar Notas", {4680, 120, 1800, 480}, "LB4"),
        botao("Imprimir", "Imprimir", {6540, 120, 1620, 480}, "LB4"),
        botao("Voltar", "Voltar", {8220, 120, 1620, 480}, "LB4"),
        // The query panel.
        {"Dunmar.LabelEscuro", "Frame1", {(W - LC) / 2, 2400, LC, AC}, Painel(Face), -1, {}},
        titulo("Frame1Titulo", "Consultar Notas", LC, "Frame1"),
        legenda("Label2", "Desde.:", {240, 690, 700, 285}, "Frame1"),
        data("Desde", {960, 660, 1500, 345}, "Frame1", false),
        legenda("Label3", "Até", {2700, 690, 500, 285}, "Frame1"),
        data("Ate", {3240, 660, 1500, 345}, "Frame1", false),
        botao("Confirmar", "Confirmar", {600, AC - 720, 1920, 480}, "Frame1"),
        botao("Cancelar", "Cancelar", {2880, AC - 720, 1920, 480}, "Frame1"),
        // The print panel.
        {"Dunmar.LabelEscuro", "FRame2", {(W - LI) / 2, 2400, LI, 2175}, Painel(Face), -1, {}},
        titulo("FRame2Titulo", "Imprimir Notas", LI, "FRame2"),
        {"VB.OptionButton",
         "Option1",
         {240, 540, 2600, 330},
         Opcao(QStringLiteral("Várias Notas (Data)")),
         -1,
         QStringLiteral("FRame2")},
        {"VB.OptionButton",
         "Option2",
         {3000, 540, 2600, 330},
         Opcao(QStringLiteral("Nota Actual"), true),
         -1,
         QStringLiteral("FRame2")},
        legenda("Label6", "Desde....:", {240, 1110, 900, 285}, "FRame2"),
        data("Txt1", {1200, 1080, 1500, 345}, "FRame2", true),
        legenda("Label7", "até", {2880, 1110, 400, 285}, "FRame2"),
        data("Txt2", {3360, 1080, 1500, 345}, "FRame2", true),
        {"Dunmar.LabelEscuro", "Frame5", {60, 960, LI - 120, 660}, Painel(Face), -1, QStringLiteral("FRame2")},
        botao("Botao1", "Imprimir", {180, 90, 1800, 480}, "Frame5"),
        botao("Botao2", "Ver Antes", {2040, 90, 1800, 480}, "Frame5"),
        botao("Botao3", "Cancelar", {3900, 90, 1800, 480}, "Frame5"),
    };
}

bool nivel9()
{
    // With a main window the level is compared as text, so its caption must be exactly "9".
    const soc* principal = soc::instance();
    return !principal || principal->Nivel()->caption() == u"9";
}

// Today as regional text, the form the date boxes take. It is read from the clock on each call, so
// a window left open past midnight moves on to the new day.
QString hoje() { return Regional::formatDate(Clock::today()); }

}  // namespace

// The order matters: the controls must be built before Controlo can find them, and the member
// pointers must be set before confirmar() runs at the end, since it uses the grid, the text box
// and the query panel.
SocNota1::SocNota1(QWidget* parent) : WindowBase(Nome, Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_frame1 = Controlo(*this, QStringLiteral("Frame1"));
    m_frame2 = Controlo(*this, QStringLiteral("FRame2"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_text1 = Controlo<QTextEdit>(*this, QStringLiteral("Text1"));
    // Notes are loaded and printed as plain text, so formatting in pasted text is dropped as well.
    m_text1->setAcceptRichText(false);
    m_text1->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    m_frame1->hide();
    m_frame2->hide();
    Centrar(*this, *m_frame1);
    Centrar(*this, *m_frame2);
    // NregW holds the number of the note last shown or chosen for annulment. Label5 is a request
    // to refresh the list. Label3 (several notes) and Label4 (one note) receive "1" for the
    // printer or "0" for the preview.
    m_nregW = addHiddenLabel(QStringLiteral("NregW"), QStringLiteral("0"));
    m_label5 = addHiddenLabel(QStringLiteral("Label5"), QStringLiteral("0"));
    m_label3 = addHiddenLabel(QStringLiteral("Label3"), QStringLiteral("0"));
    m_label4 = addHiddenLabel(QStringLiteral("Label4"), QStringLiteral("0"));

    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        for (int i = 0; i < 2; ++i)
            Controlo<QLabel>(*this, QStringLiteral("Image1"), i)->setPixmap(QPixmap::fromImage(principal->Image4()));
    // Row 0 is the heading, so notes start at row 1 and Rows() equal to 1 means an empty list. The
    // row tests in the methods below rest on this.
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    m_grid1->setCols(NotasSocios::ColunasAgenda);
    m_grid1->setRows(1);
    // One field for each of the 11 columns, in the order of the widths below; "<" aligns a column
    // left and "^" centres it.
    m_grid1->setFormatString(
        QStringLiteral("Nreg|Codint|Data|<Para|^Data|<Nome do Sócio|<Morada|<Localidade|<Telemóvel|Data|nº"));
    // A width of 0 hides a column without removing it: columns 0, 1, 2, 9 and 10 still hold values
    // the code can read by TextMatrix. The loop takes ColunasAgenda entries, so a new column needs
    // a width here too.
    const double larguras[] = {0, 0, 0, 1500, 1000, 5000, 3000, 3000, 1500, 0, 0};
    for (int c = 0; c < NotasSocios::ColunasAgenda; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);

    connect(m_label5, &HiddenLabel::changed, this, [this](const QString& v) {
        if (v == u"0")
            return;
        // Put back to "0" so that a later request with the same value counts as a change again;
        // the test above keeps this reset from starting a query.
        m_label5->setCaption(QStringLiteral("0"));
        const double dia = ValorDatas::ValorData(hoje());
        // A refresh narrows the list to today's notes and leaves the query panel as it is.
        consultar(dia, dia, true);
    });
    // Despite its name, Encerrar carries the caption "Consultar Notas" and opens the query panel;
    // closing the window belongs to Voltar.
    AoClicar(*this, QStringLiteral("Encerrar"), this, [this] { abrirConsulta(); });
    AoClicar(*this, QStringLiteral("Confirmar"), this, [this] { confirmar(); });
    AoClicar(*this, QStringLiteral("Cancelar"), this, [this] { EsconderPainel(*m_sb1, *m_frame1); });
    AoClicar(*this, QStringLiteral("Imprimir"), this, [this] { abrirImpressao(); });
    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { imprimir(true); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { imprimir(false); });
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] {
        EsconderPainel(*m_sb1, *m_frame2);
        Controlo(*this, QStringLiteral("Imprimir"))->setFocus();
    });
    AoClicar(*this, QStringLiteral("Anular"), this, [this] { anular(); });
    AoClicar(*this, QStringLiteral("Inserir"), this, [this] { inserir(); });
    AoClicar(*this, QStringLiteral("BtImg14"), this,
             [this] { AparenciaSocios::MostrarAjuda(this, QStringLiteral("notas.rtf")); });
    AoClicar(*this, QStringLiteral("Voltar"), this, [this] { fechar(); });
    // Listening to one of the two options is enough, since choosing either one toggles Option1 on
    // or off.
    connect(Controlo<QRadioButton>(*this, QStringLiteral("Option1")), &QRadioButton::toggled, this,
            [this](bool on) { opcao(on); });
    // The connection came after the controls were built, so the layout for a single note, the
    // option marked in the table, is set here by hand.
    opcao(false);
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] { mostrarNota(); });
    // A click on the row that is already current moves no cell and raises no RowColChange, so the
    // note is shown from here too.
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        if (m_grid1->MouseRow() == 0)
            ordenarCabecalho();
        else
            mostrarNota();
    });
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        if (tecla == 13)
            return;
        // The typed code is kept before tecla goes to the search, so m_ultimaTecla holds the key
        // itself for the next call, whatever the search does to tecla.
        const qint16 codigo = tecla;
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
        m_ultimaTecla = codigo;
    });
    connect(m_grid1, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
        // In KeyDown 46 is the Delete key, not the full stop it would be in KeyPress. Setting it
        // to 0 swallows the key.
        if (tecla == 46) {
            tecla = 0;
            anular();
        }
    });
    // While the agenda is open the main window waits; it is given back however the window closes.
    if (soc* principal = soc::instance()) {
        principal->setEnabled(false);
        // With the main window as context object, Qt drops the connection if that window is
        // destroyed first, so the lambda cannot run on a dead pointer.
        connect(this, &WindowBase::unloaded, principal, [principal] { principal->setEnabled(true); });
    }
    // Both boxes must be filled before confirmar(), which reads its range from them.
    Controlo<Txt>(*this, QStringLiteral("Desde"))->writeTexto(DataDiasFunc::PrimeiroDiaMes(hoje()));
    Controlo<Txt>(*this, QStringLiteral("Ate"))->writeTexto(DataDiasFunc::UltimoDiaMes(hoje()));
    confirmar();
}

void SocNota1::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] {
        auto* w = new SocNota1;
        w->show();
        return w;
    });
}

QString SocNota1::caixa(const char* nome) const { return Controlo<Txt>(*this, QLatin1String(nome))->Texto(); }

// A name that yields no PushButton is passed over.
void SocNota1::ligar(const char* nome, bool ligado)
{
    if (auto* b = Controlo<PushButton>(*this, QLatin1String(nome)))
        b->writeEnabled(ligado);
}

void SocNota1::confirmar()
{
    consultar(ValorDatas::ValorData(caixa("Desde")), ValorDatas::ValorData(caixa("Ate")), false);
}

// Fills the list with the notes from day de to day ate. If the read fails, the user sees the
// message and the method goes on with no rows, leaving just the heading and an empty text. With
// refrescar false it also goes to column 1 and closes the query panel; with true it leaves both
// alone.
void SocNota1::consultar(double de, double ate, bool refrescar)
{
    const WaitCursor busy;
    m_grid1->setRows(1);
    std::vector<QStringList> linhas;
    try {
        linhas = NotasSocios::Agenda(de, ate);
    } catch (const VbError& e) {
        MsgBox::critical(this, ErrosNomes::Texto(e));
    }
    const int n = int(linhas.size());
    m_grid1->setRows(n + 1);
    GridModel* modelo = m_grid1->gridModel();
    for (int r = 0; r < n; ++r)
        modelo->setRowTexts(r + 1, linhas[size_t(r)]);
    // From here on the grid alone is read: the sort below breaks the match between linhas[r] and
    // row r + 1.
    linhas.clear();
    // The sort must come before the weekday work, because runs of the same weekday exist only once
    // the notes stand in day order.
    m_grid1->sortColumns(NotasSocios::ColDia, NotasSocios::ColNumSocio, GridRules::SortGenericAscending);
    if (!refrescar)
        m_grid1->setCol(1);
    // Each weekday in its colour, its name once per run; today's first note current.
    QStringList nomes;
    // The full names are gathered before the loop below overwrites the column. The colour comes
    // from them, so a row whose name is left out of a run is still coloured.
    for (int r = 1; r <= n; ++r)
        nomes << m_grid1->TextMatrix(r, NotasSocios::ColPara);
    const QStringList mostrados = NotasSocios::DiasMostrados(nomes);
    // The grid is compared as text, so the number is written without decimals or exponent: 1234567
    // gives "1234567", where the default format would give "1.23457e+06".
    const QString diaHoje = QString::number(ValorDatas::ValorData(hoje()), 'f', 0);
    // 0 is the heading row, so it can stand for "no note today"; the text then stays empty.
    int primeiraHoje = 0;
    for (int r = 1; r <= n; ++r) {
        const QColor cor = NotasSocios::CorDiaSemana(nomes[r - 1]);
        if (cor.isValid())
            modelo->setBackColour(r, NotasSocios::ColPara, OleColor::fromQColor(cor));
        m_grid1->setTextMatrix(r, NotasSocios::ColPara, mostrados[r - 1]);
        if (!primeiraHoje && m_grid1->TextMatrix(r, NotasSocios::ColDia) == diaHoje)
            primeiraHoje = r;
    }
    // The text shown is the current note's, never one no longer listed.
    m_text1->clear();
    if (primeiraHoje) {
        m_grid1->setTopRow(primeiraHoje);
        m_grid1->setRow(primeiraHoje);
        // Called directly because setRow raises no RowColChange when that row was already the
        // current one, and the text has just been cleared.
        mostrarNota();
    }
    if (!refrescar) {
        m_grid1->setCol(1);
        EsconderPainel(*m_sb1, *m_frame1);
    }
}

void SocNota1::abrirConsulta()
{
    // Each opening puts the boxes back to the current month; a range typed earlier is not kept.
    Controlo<Txt>(*this, QStringLiteral("Desde"))->writeTexto(DataDiasFunc::PrimeiroDiaMes(hoje()));
    Controlo<Txt>(*this, QStringLiteral("Ate"))->writeTexto(DataDiasFunc::UltimoDiaMes(hoje()));
    MostrarPainel(*m_sb1, *m_frame1, *this);
    Controlo(*this, QStringLiteral("Confirmar"))->setFocus();
}

// Shows the current row's note. The grid carries only the number, so the text is read again each
// time. With no note row, or a number that is not above 0, the text and NregW stay as they were.
void SocNota1::mostrarNota()
{
    if (m_grid1->Rows() < 2 || m_grid1->Row() < 1)
        return;
    const QString n = m_grid1->TextMatrix(m_grid1->Row(), NotasSocios::ColNreg);
    if (ConsultaSocios::Val(n) <= 0)
        return;
    m_nregW->setCaption(n);
    m_text1->setPlainText(NotasSocios::Ler(ConsultaSocios::Val(n)).TextoNota);
}

void SocNota1::ordenarCabecalho()
{
    // Fewer than 3 rows means the heading and at most one note, so there is nothing to sort.
    if (m_grid1->Rows() < 3)
        return;
    const WaitCursor busy;
    int col = m_grid1->MouseCol();
    // The clicked column becomes the current one, even where the sort below goes by ColDia
    // instead.
    m_grid1->setCol(col);
    // The weekday and the date as shown do not sort by date: their clicks sort by the day number.
    if (col == NotasSocios::ColPara || col == NotasSocios::ColData || col == NotasSocios::ColDataIso)
        col = NotasSocios::ColDia;
    // The sort range runs from the chosen column to the last one, and the order is ascending on
    // every click; a second click does not reverse it.
    m_grid1->sortColumns(col, m_grid1->Cols() - 1, GridRules::SortGenericAscending);
}

// Annuls the current row's note, from the button or the Delete key. The row, the level, the number
// and the user's answer are checked before anything changes.
void SocNota1::anular()
{
    if (m_grid1->Rows() < 2 || m_grid1->Row() < 1)
        return;
    // Annulling a note is an annulment like any other: level 9 only, and asked first.
    if (!nivel9()) {
        MsgBox::plain(this, QStringLiteral("Não tem acesso à anulação de notas."));
        return;
    }
    const double n = ConsultaSocios::Val(m_grid1->TextMatrix(m_grid1->Row(), NotasSocios::ColNreg));
    if (n <= 0)
        return;
    // Asked before the lock is taken, so the server is not held while the user makes up their
    // mind.
    if (!MsgBox::yesNo(this, QStringLiteral("Deseja anular a nota actual?")))
        return;
    // From here each way out must enable the button again: the branch without the lock does it
    // itself, the others reach the last line.
    ligar("Anular", false);
    {
        const WaitCursor busy;
        m_nregW->setCaption(QString::number(n, 'f', 0));
        // Declared outside the inner block so that it outlives the lock. The error message, which
        // waits for the user, and the work on the grid come after the lock has ended.
        Failure falha;
        {
            // Under the lock, so that no save checks the note between this
            // annulment and its own write.
            const ServerLock lock([this] { return Serv::Reservar(this); });
            if (!lock.held()) {
                ligar("Anular", true);
                return;
            }
            falha = NotasSocios::Anular(n);
        }
        if (falha) {
            MsgBox::critical(this, falha.text);
        } else {
            m_text1->clear();
            // MSFlexGrid does not let RemoveItem take the last row that is not fixed, so a sole
            // note goes by cutting the grid back to its heading.
            if (m_grid1->Rows() <= 2) {
                m_grid1->setRows(1);
            } else {
                const int linha = m_grid1->Row();
                m_grid1->RemoveItem(linha);
                // The note that followed moves up into the same row number. With notes in rows 1
                // to 3, removing row 2 stays on 2, while removing row 3 leaves Rows() at 3 and
                // gives min(3, 2) = 2.
                m_grid1->setRow(std::min(linha, m_grid1->Rows() - 1));
                m_grid1->setFocus();
                // The row number may not have changed, so the text cleared above is filled in here
                // rather than left to RowColChange.
                mostrarNota();
            }
        }
    }
    ligar("Anular", true);
}

void SocNota1::inserir()
{
    WindowBase* notas = WindowRegistry::instance().load(QStringLiteral("SocNt1"));
    if (!notas)
        return;
    // The label is set before the window is shown. This window is disabled only once the other has
    // loaded, so a failed load leaves it usable.
    notas->hiddenLabel(QStringLiteral("Label11"))->setCaption(QStringLiteral("1"));
    setEnabled(false);
    notas->show();
    notas->raise();
}

void SocNota1::abrirImpressao()
{
    // The range starts as today alone at each opening; the choice between one note and several
    // stays as it was last made.
    Controlo<Txt>(*this, QStringLiteral("Txt1"))->writeTexto(hoje());
    Controlo<Txt>(*this, QStringLiteral("Txt2"))->writeTexto(hoje());
    MostrarPainel(*m_sb1, *m_frame2, *this);
    Controlo(*this, QStringLiteral("Botao1"))->setFocus();
}

// Lays out the print panel for several notes or for one. For one, the button strip Frame5 moves up
// to 960, over the place of the hidden date boxes, and ends at 1620 in a panel of 2175. For
// several, it starts at 1800, below the boxes that end at 1080 + 345 = 1425, and ends at 2460 in a
// panel of 3000.
void SocNota1::opcao(bool varias)
{
    const double altura = varias ? 3000 : 2175, topo = varias ? 1800 : 960;
    QWidget* frame5 = Controlo(*this, QStringLiteral("Frame5"));
    m_frame2->resize(m_frame2->width(), Twips::toPixels(altura));
    frame5->move(frame5->x(), Twips::toPixels(topo));
    for (const char* nome : {"Label6", "Txt1", "Label7", "Txt2"})
        Controlo(*this, QLatin1String(nome))->setVisible(varias);
    // An open panel is shown again at its new size. During construction it is still hidden, and
    // nothing is opened.
    if (m_frame2->isVisible())
        MostrarPainel(*m_sb1, *m_frame2, *this);
}

// True prints and false previews. The destination is noted in the hidden label of the chosen kind
// before the work starts.
void SocNota1::imprimir(bool impressora)
{
    const bool varias = Controlo<QRadioButton>(*this, QStringLiteral("Option1"))->isChecked();
    HiddenLabel* l = varias ? m_label3 : m_label4;
    l->setCaption(impressora ? QStringLiteral("1") : QStringLiteral("0"));
    if (varias)
        imprimirVarias(impressora);
    else
        imprimirNota(impressora);
}

namespace {

// Hands the composed spool to the preview or the printer; on a failure nothing
// half-composed is shown and the user learns why.
template <class Compor> bool compor(QWidget* janela, bool impressora, Compor&& c)
{
    const WaitCursor busy;
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        janela,
        [&](const QString& spool) {
            // The measurer has no device and works in centimetres, so the composing functions
            // receive text sizes in that unit.
            FontMetricsMeasurer medidor(nullptr, ScaleMode::Centimetres);
            return c(medidor, spool);
        },
        ImpressaoSpool::Saida(!impressora));
    // True when the preview was reached or the job was printed; the callers close the print panel
    // on this result only if the printer was asked for.
    return r.fim == ImpressaoSpool::Fim::Previsao || r.imprimiu();
}

}  // namespace

void SocNota1::imprimirNota(bool impressora)
{
    // Both print methods take this guard on the window and leave at once when it is refused, so
    // one run does not start inside another.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    ImpressaoNotas::Nota nota;
    if (m_grid1->Rows() > 1 && m_grid1->Row() >= 1) {
        const int r = m_grid1->Row();
        nota.data = m_grid1->TextMatrix(r, NotasSocios::ColData);
        nota.numSocio = m_grid1->TextMatrix(r, NotasSocios::ColNumSocio);
        nota.nome = m_grid1->TextMatrix(r, NotasSocios::ColNome);
        nota.morada = m_grid1->TextMatrix(r, NotasSocios::ColMorada);
        nota.localidade = m_grid1->TextMatrix(r, NotasSocios::ColLocalidade);
    }
    // The text comes from the box as it stands, while imprimirVarias() reads each note again. With
    // no current row the heading fields stay empty.
    nota.texto = m_text1->toPlainText();
    const CoresListagem cores = CoresListagem::Ler();
    // The panel closes only after a successful print. A preview leaves it open, so the user can go
    // on to print with the same choice.
    if (compor(
            this, impressora,
            [&](TextMeasurer& m, const QString& spool) { return ImpressaoNotas::ComporNota(nota, cores, m, spool); }) &&
        impressora)
        EsconderPainel(*m_sb1, *m_frame2);
}

void SocNota1::imprimirVarias(bool impressora)
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const double de = ValorDatas::ValorData(caixa("Txt1")), ate = ValorDatas::ValorData(caixa("Txt2"));
    std::vector<ImpressaoNotas::Nota> notas;
    // The dates choose among the rows already listed, both end days included, and start no new
    // query: a note outside the listed range is not found. The notes are printed in the grid's
    // present order.
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        const double dia = ConsultaSocios::Val(m_grid1->TextMatrix(r, NotasSocios::ColDia));
        const double n = ConsultaSocios::Val(m_grid1->TextMatrix(r, NotasSocios::ColNreg));
        if (dia < de || dia > ate || n <= 0)
            continue;
        // Read again for its text, and to pass over a note that has ceased to be viva since the
        // list was filled.
        const NotaSocio registo = NotasSocios::Ler(n);
        if (!registo.viva())
            continue;
        // Filled by position, so the order must stay that of the fields of Nota: date, member
        // number, name, address, locality, text.
        notas.push_back({m_grid1->TextMatrix(r, NotasSocios::ColData), m_grid1->TextMatrix(r, NotasSocios::ColNumSocio),
                         m_grid1->TextMatrix(r, NotasSocios::ColNome), m_grid1->TextMatrix(r, NotasSocios::ColMorada),
                         m_grid1->TextMatrix(r, NotasSocios::ColLocalidade), registo.TextoNota});
    }
    const CoresListagem cores = CoresListagem::Ler();
    if (compor(this, impressora,
               [&](TextMeasurer& m, const QString& spool) {
                   return ImpressaoNotas::ComporVarias(notas, cores, m, spool);
               }) &&
        impressora)
        EsconderPainel(*m_sb1, *m_frame2);
}

// Unloading raises the unloaded signal, on which the constructor's connection enables the main
// window again.
void SocNota1::fechar() { unload(); }
