/*
 * Lets the user pick one member, then list, write, change, annul and print that member's notes. A
 * change of the CodInt label loads the member record, and confirming the choice fills the grid and
 * starts a blank note. Two values steer the rest: the Nreg label, 0 for a new note or else the
 * record on screen, and m_lida, the snapshot taken when that record was read. Picking a grid row
 * sets both, and a save compares the snapshot under the server lock before it writes. On closing,
 * the window passes a refresh request to SocNota1 if that is open.
 */
#include "members/windows/SocNt1.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/Pesq.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/ImpressaoNotas.h"
#include "members/model/NotasSocios.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextMeasurer.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QLabel>
#include <QTextEdit>
#include <QTimer>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;

namespace {

const QString Nome = QStringLiteral("SocNt1");
const QString Titulo = QStringLiteral("Bloco de Notas de Sócios");
const QString Prompt = QStringLiteral("Escreva aqui a nota a registar ao sócio");
// Several places below are worked out from these sizes: the choice panel starts at (9600 - 6600) /
// 2 = 1500, and the notes list at 9600 - 3420 = 6180 with a width of 3300, which leaves 120 on the
// right. Other places are fixed numbers, such as those of the command buttons, and do not follow a
// change here.
constexpr double W = 9600, H = 7200;
constexpr double LP = 6600, AP = 3720;  // the member choice panel

// Row for a text box of the choice panel. The place counts from the corner of the container, not
// of the window.
ControlDesenho caixa(const char* nome, QRectF lugar, const char* contentor, int alinhamento = 0)
{
    return {"Quilla.Txt", QString::fromLatin1(nome),     lugar, Caixa(false, alinhamento),
            -1,           QString::fromLatin1(contentor)};
}

// The names are the keys by which the rest of the class finds its controls, so renaming one here
// means changing its look-ups too. A container stands ahead of the rows that name it as their
// parent; new rows should keep to that order.
QList<ControlDesenho> tabela()
{
    PropertyBag data = Caixa(true, 2);
    data.add(QStringLiteral("ValData"), true);
    PropertyBag valor = Legenda({});
    QFont negrito(QStringLiteral("Liberation Sans"), 9);
    negrito.setBold(true);
    valor.add(QStringLiteral("Font"), negrito);
    return {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro", "AA2", {120, 120, W - 240, 420}, Painel(Escuro, Titulo, Branco), -1, {}, L::Width},
        // The list of the member's notes.
        {"Dunmar.LabelEscuro", "AB2", {W - 3420, 660, 3300, H - 1500}, Painel(Face), -1, {}, L::Left | L::Height},
        legenda("Label7", "Notas Existentes", {60, 60, 3000, 285}, "AB2"),
        {"MSFlexGridLib.MSFlexGrid", "grid2", {60, 360, 3180, H - 1920}, {}, -1, QStringLiteral("AB2"), L::Height},
        // The note on screen.
        {"Dunmar.LabelEscuro", "FA1", {120, 660, W - 3660, H - 1500}, Painel(Face), -1, {}, L::Width | L::Height},
        legenda("Label1", "Nº Sócio:", {120, 120, 900, 285}, "FA1"),
        {"VB.Label", "Nsocio", {1080, 120, 1500, 285}, valor, -1, QStringLiteral("FA1")},
        legenda("Label2", "Nome.....:", {120, 420, 900, 285}, "FA1"),
        {"VB.Label", "Nome", {1080, 420, 4700, 285}, valor, -1, QStringLiteral("FA1")},
        legenda("Label6", "Para o dia...:", {W - 7140, 780, 1200, 285}, "FA1", L::Left),
        {"Quilla.Txt", "Data", {W - 5880, 750, 1440, 345}, data, -1, QStringLiteral("FA1"), L::Left},
        legenda("Label4", "NOTA", {120, 1020, 900, 285}, "FA1"),
        {"RichTextLib.RichTextBox",
         "Text1",
         {120, 1320, W - 3900, H - 3360},
         {},
         -1,
         QStringLiteral("FA1"),
         L::Width | L::Height},
        legenda("Label10",
                "Clique sobre uma nota existente para a alterar, ou sobre o botão Nova Nota para adicionar Nota.",
                {120, H - 1980, W - 3900, 420}, "FA1", L::Top),
        // The commands.
        {"Dunmar.LabelEscuro", "AB1", {120, H - 780, W - 240, 660}, Painel(Face), -1, {}, L::Top | L::Width},
        botao("Novo", "Nova Nota", {60, 90, 1500, 480}, "AB1"),
        botao("Gravar", "Gravar Nota", {1620, 90, 1500, 480}, "AB1"),
        botao("Apagar", "Eliminar Nota", {3180, 90, 1500, 480}, "AB1"),
        botao("Botao2", "Imprimir Nota", {4740, 90, 1500, 480}, "AB1"),
        botao("Outro", "Escolher Sócio", {6300, 90, 1500, 480}, "AB1"),
        botao("Voltar", "Voltar", {7860, 90, 1440, 480}, "AB1"),
        // The member choice panel.
        {"Dunmar.LabelEscuro", "Frame1", {(W - LP) / 2, 1200, LP, AP}, Painel(Face), -1, {}},
        titulo("BA1", "Indique o Sócio a para criar a Nota", LP, "Frame1"),
        legenda("Label8", "Nº Sócio.....:", {240, 630, 1300, 285}, "Frame1"),
        caixa("CodSocio", {1560, 600, 1500, 345}, "Frame1", 2),
        legenda("Label9", "Nome..........:", {240, 1050, 1300, 285}, "Frame1"),
        caixa("NomeSim", {1560, 1020, 4800, 345}, "Frame1"),
        legenda("Label12", "Morada.......:", {240, 1470, 1300, 285}, "Frame1"),
        caixa("MoradaSim", {1560, 1440, 4800, 345}, "Frame1"),
        legenda("Label13", "Localidade.:", {240, 1890, 1300, 285}, "Frame1"),
        caixa("LocaliSim", {1560, 1860, 4800, 345}, "Frame1"),
        legenda("Label5", "Indique o numero ou um dos nomes do sócio e digite a tecla enter para procurar o sócio.",
                {240, 2340, LP - 480, 600}, "Frame1"),
        botao("BtImg1", "Confirmar", {LP / 2 - 2040, AP - 660, 1920, 480}, "Frame1"),
        botao("Btimg2", "Cancelar", {LP / 2 + 120, AP - 660, 1920, 480}, "Frame1"),
    };
}

}  // namespace

// The controls are built first, because the look-ups by name that follow need them. The hidden
// labels, the empty grid and the handlers come after, and the choice panel waits until the window
// can be seen.
SocNt1::SocNt1(QWidget* parent) : WindowBase(Nome, Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_frame1 = Controlo(*this, QStringLiteral("Frame1"));
    m_grid2 = Controlo<MSFlexGrid>(*this, QStringLiteral("grid2"));
    m_text1 = Controlo<QTextEdit>(*this, QStringLiteral("Text1"));
    m_data = Controlo<Txt>(*this, QStringLiteral("Data"));
    // Notes are saved through toPlainText, so the box refuses rich text and pasted formatting does
    // not show here only to be lost in the file.
    m_text1->setAcceptRichText(false);
    m_text1->setReadOnly(false);
    m_text1->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Centrar(*this, *m_frame1);
    Controlo<Txt>(*this, QStringLiteral("CodSocio"))->writeTexto(QStringLiteral("0"));
    for (const char* dica : {"Label5", "Label10"})
        Controlo<QLabel>(*this, QLatin1String(dica))->setWordWrap(true);

    m_codInt = addHiddenLabel(QStringLiteral("CodInt"), QStringLiteral("0"));
    m_nreg = addHiddenLabel(QStringLiteral("Nreg"), QStringLiteral("0"));
    m_label3 = addHiddenLabel(QStringLiteral("Label3"), QStringLiteral("0"));
    m_label11 = addHiddenLabel(QStringLiteral("Label11"), QStringLiteral("0"));
    // Connected after the label has received its starting 0, so building the window loads no
    // member. From then on a new caption is what brings a member in.
    connect(m_codInt, &HiddenLabel::changed, this, [this] { carregarSocio(); });
    // However the window closes, the notes by date get their turn back.
    connect(this, &WindowBase::unloaded, this, [this] { devolver(); });

    // Window load: the grid of five columns without fixed rows or columns.
    const WaitCursor busy;
    m_text1->clear();
    m_data->writeTexto(Regional::formatDate(Clock::today()));
    m_grid2->setFixedRows(0);
    m_grid2->setFixedCols(0);
    m_grid2->setCols(5);
    m_grid2->setRows(0);
    m_grid2->setFormatString(QStringLiteral("^data"));
    // The two columns of width 0 are hidden. Column 2 holds the record number of the note, by
    // which mostrarNota and tirarLinha know a row; column 1 holds the date.
    const double larguras[] = {600, 1400, 0, 1000, 0};
    for (int c = 0; c < 5; ++c)
        m_grid2->setColWidth(c, larguras[c]);

    for (const char* nome : {"CodSocio", "NomeSim"}) {
        Txt* t = Controlo<Txt>(*this, QLatin1String(nome));
        // The key arrives by reference and is set to 0 once Enter (13) has been handled. That only
        // works with a direct connection, where the handler has finished before the box goes on
        // with the key.
        connect(
            t, &TextBox::KeyPress, this,
            [this, t](qint16& tecla) {
                if (tecla == 13) {
                    tecla = 0;
                    procurar(t);
                }
            },
            Qt::DirectConnection);
    }
    for (const char* nome : {"MoradaSim", "LocaliSim"}) {
        Txt* t = Controlo<Txt>(*this, QLatin1String(nome));
        connect(
            t, &TextBox::KeyDown, this,
            [this, t](qint16& tecla, qint16&) {
                if (tecla == 13)
                    procurar(t);
            },
            Qt::DirectConnection);
    }
    connect(
        m_data, &TextBox::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == 13) {
                tecla = 0;
                m_text1->setFocus();
            }
        },
        Qt::DirectConnection);
    AoClicar(*this, QStringLiteral("BtImg1"), this, [this] { confirmar(); });
    AoClicar(*this, QStringLiteral("Btimg2"), this, [this] { cancelarEscolha(); });
    AoClicar(*this, QStringLiteral("Novo"), this, [this] { novaNota(); });
    AoClicar(*this, QStringLiteral("Gravar"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("Apagar"), this, [this] { apagar(); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { imprimir(); });
    AoClicar(*this, QStringLiteral("Outro"), this, [this] { outroSocio(); });
    AoClicar(*this, QStringLiteral("Voltar"), this, [this] { fechar(); });
    // Both signals are needed: a move to another row shows its note, while a click on the row that
    // is already current changes no row, yet must bring the note back after Nova Nota.
    connect(m_grid2, &MSFlexGrid::RowColChange, this, [this] { mostrarNota(); });
    connect(m_grid2, &MSFlexGrid::Click, this, [this] { mostrarNota(); });
    // The panel and its shadow once the window shows, laid out at its size.
    QTimer::singleShot(0, this, [this] { mostrarPainel(); });
}

void SocNt1::Registar(WindowRegistry& registry)
{
    // The factory shows the window itself before handing it back.
    registry.add(Nome, [] {
        auto* w = new SocNt1;
        w->show();
        return w;
    });
}

// Hidden labels keep numbers as text. Here 0 stands for no member chosen, and in nreg for a note
// that has no record yet.
double SocNt1::codInt() const { return ConsultaSocios::Val(m_codInt->caption()); }
double SocNt1::nreg() const { return ConsultaSocios::Val(m_nreg->caption()); }

void SocNt1::ligar(const char* nome, bool ligado)
{
    if (auto* b = Controlo<PushButton>(*this, QLatin1String(nome)))
        b->writeEnabled(ligado);
}

void SocNt1::mostrarPainel()
{
    // The call comes from a timer once control is back in the event loop, and by then the window
    // may not be on show.
    if (!isVisible())
        return;
    MostrarPainel(*m_sb1, *m_frame1, *this);
    Controlo(*this, QStringLiteral("CodSocio"))->setFocus();
}

// Opens the member search with the text of one box, placed in the search field that matches the
// box's name. No answer is read here: a choice takes effect when the CodInt caption changes and
// carregarSocio runs. If the search window does not open, the boxes stay as they were.
void SocNt1::procurar(Txt* caixa)
{
    const QString nome = caixa->objectName();
    if (nome != u"CodSocio")
        Controlo(*this, QStringLiteral("BtImg1"))->setFocus();
    Pesq* pesq = Pesq::Abrir(Nome, QStringLiteral("Indique o Sócio a Quem Registar Nota"));
    if (!pesq)
        return;
    const QString texto = caixa->Texto();
    if (nome == u"CodSocio")
        pesq->Cod()->setCaption(texto);
    else if (nome == u"NomeSim")
        pesq->Nome()->setCaption(texto);
    else if (nome == u"MoradaSim")
        pesq->Mora()->setCaption(texto);
    else
        pesq->Loca()->setCaption(texto);
}

// Runs on a change of the CodInt caption. That number is the position of the record in the member
// file, not the member number the user sees, which comes from NumSocio in the record. With 0 or
// less no record is read, and both confirming and saving are switched off.
void SocNt1::carregarSocio()
{
    if (codInt() <= 0) {
        ligar("Gravar", false);
        ligar("BtImg1", false);
        return;
    }
    const FichaSocio s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(codInt()));
    const auto poe = [this](const char* nome, const QString& texto) {
        Controlo<Txt>(*this, QLatin1String(nome))->writeTexto(texto.trimmed());
    };
    poe("CodSocio", s.NumSocio);
    poe("NomeSim", s.Nome);
    poe("MoradaSim", s.Morada);
    poe("LocaliSim", s.Localidade);
    Controlo<QLabel>(*this, QStringLiteral("Nsocio"))->setText(s.NumSocio.trimmed());
    Controlo<QLabel>(*this, QStringLiteral("Nome"))->setText(s.Nome.trimmed());
    for (const char* b : {"BtImg1", "Gravar", "Novo", "Botao2", "Apagar"})
        ligar(b, true);
}

// The cells are joined by tabs, which AddItem splits into columns, so a text containing a tab
// would push the later cells one column along. The new row becomes the current one.
void SocNt1::acrescentarLinha(const QStringList& linha)
{
    m_grid2->AddItem(linha.join(u'\t'));
    m_grid2->setRow(m_grid2->Rows() - 1);
    m_grid2->setColAlignment(1, 1);  // left
}

// Goes from the last row to the first, because removing a row moves up the ones below it. With
// rows 0 to 3, taking out row 2 leaves rows 1 and 0 where they were, still to be checked. Repeated
// rows of the same note go too.
void SocNt1::tirarLinha(const QString& numero)
{
    for (int r = m_grid2->Rows() - 1; r >= 0; --r)
        if (m_grid2->TextMatrix(r, 2) == numero)
            m_grid2->RemoveItem(r);
}

// Without a member, confirming opens the search by name instead. With one, it reloads the list,
// closes the panel and ends in a blank note.
void SocNt1::confirmar()
{
    if (codInt() <= 0) {
        procurar(Controlo<Txt>(*this, QStringLiteral("NomeSim")));
        return;
    }
    Controlo<QLabel>(*this, QStringLiteral("Nome"))->setText(Controlo<Txt>(*this, QStringLiteral("NomeSim"))->Texto());
    {
        const WaitCursor busy;
        // Emptied before the read, so that if DoSocio throws, the list stays empty rather than
        // showing the notes of the member before. The window then carries on and a new note can
        // still be written.
        m_grid2->setRows(0);
        try {
            const std::vector<QStringList> linhas = NotasSocios::DoSocio(codInt());
            m_grid2->setRows(int(linhas.size()));
            for (int r = 0; r < int(linhas.size()); ++r)
                m_grid2->gridModel()->setRowTexts(r, linhas[size_t(r)]);
        } catch (const VbError& e) {
            MsgBox::critical(this, ErrosNomes::Texto(e));
        }
        m_grid2->setColAlignment(1, 1);
        m_grid2->sortColumns(3, 3, GridRules::SortStringDescending);
        if (m_grid2->Rows() > 0)
            m_grid2->setRow(m_grid2->Rows() - 1);
    }
    EsconderPainel(*m_sb1, *m_frame1);
    for (const char* b : {"Gravar", "Novo", "Botao2", "Apagar"})
        ligar(b, true);
    // Comes last because filling the grid and setting its row can run mostrarNota, which puts an
    // old note on screen. novaNota sets the number back to 0, so that a save does not go over that
    // note.
    novaNota();
}

// Closes the panel with the note commands off. Escolher Sócio is left as it was, and it opens the
// panel again.
void SocNt1::cancelarEscolha()
{
    for (const char* b : {"Gravar", "Novo", "Botao2", "Apagar"})
        ligar(b, false);
    EsconderPainel(*m_sb1, *m_frame1);
}

// Number 0 and an empty snapshot are what make the next save a new note. The prompt is left
// selected, so that the first key typed replaces it.
void SocNt1::novaNota()
{
    m_text1->setEnabled(true);
    m_nreg->setCaption(QStringLiteral("0"));
    m_lida = {};
    m_text1->setPlainText(Prompt);
    m_text1->selectAll();
    m_text1->setFocus();
    m_data->writeTexto(Regional::formatDate(Clock::today()));
    auto* g = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    g->writeEnabled(true);
    g->writeCaption(QStringLiteral("Gravar Nota"));
}

// Loads the note of the current row, and Ler fills m_lida at the same time, so number, text and
// snapshot belong to one read. Any text on screen that was not saved is replaced without a
// question.
void SocNt1::mostrarNota()
{
    if (m_grid2->Rows() < 1 || m_grid2->Row() < 0 || m_grid2->Row() >= m_grid2->Rows())
        return;
    const QString n = m_grid2->TextMatrix(m_grid2->Row(), 2);
    // A row has no number while the grid is sized but not yet filled, as in confirmar. Such rows
    // leave the note on screen alone.
    if (ConsultaSocios::Val(n) <= 0)
        return;
    m_nreg->setCaption(n);
    const NotaSocio nota = NotasSocios::Ler(ConsultaSocios::Val(n), &m_lida);
    m_text1->setPlainText(nota.TextoNota);
    m_data->writeTexto(NotasSocios::LinhaDoSocio(nota.NumReg, nota.DataNota).at(1));
    auto* g = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    // After a save the button is off and reads Gravado, and after a deletion it is also off.
    // Picking a note makes it usable again.
    if (!g->Enabled()) {
        g->writeCaption(QStringLiteral("Gravar Nota"));
        g->writeEnabled(true);
    }
}

// Order matters: the question to the user comes before the lock, so that other workstations do not
// wait for an answer, and the messages about the outcome come after its release. Only the check,
// the write and the new snapshot happen while it is held. The guard makes a second call return at
// once while the first is still running.
void SocNt1::gravar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // Raised before the checks, so it records the attempt and not its success. devolver reads it
    // when the window closes.
    m_label3->setCaption(QStringLiteral("1"));
    if (codInt() <= 0) {
        MsgBox::plain(this, QStringLiteral("Ainda não definiu a quem registar a nota."));
        return;
    }
    const QString dia = m_data->Texto();
    const QString texto = m_text1->toPlainText();
    if (!ConfirmarGravacao(this, {{QStringLiteral("Nota"), NotasSocios::ParaFicheiro(texto), NotaSocio::LarguraTexto}}))
        return;
    double gravado = 0;
    Failure falha;
    NotasSocios::Estado estado = NotasSocios::Estado::ComoLida;
    {
        const ServerLock lock([this] { return Serv::Reservar(this); });
        if (!lock.held())
            return;
        const WaitCursor busy;
        // A note is rewritten whole: only over the record this window read.
        estado = nreg() > 0 ? NotasSocios::Verificar(m_lida) : estado;
        // For a new note nreg() is 0, the check is skipped and estado keeps ComoLida, so the write
        // goes ahead. gravado brings back the record number, which the list needs for its row.
        if (estado == NotasSocios::Estado::ComoLida)
            falha = NotasSocios::Gravar(nreg(), codInt(), dia, texto, &gravado);
        // Taken again with the lock still held, so that the next save of this note compares with
        // what was just written. With the old snapshot it would take its own change for someone
        // else's.
        if (!falha && estado == NotasSocios::Estado::ComoLida && nreg() > 0)
            m_lida = RecordSnapshot::take(NotaSocio::fileName, NotaSocio::length, qint64(gravado));
    }
    if (estado == NotasSocios::Estado::Anulada) {
        MsgBox::exclamation(this, NotasSocios::TextoAnulada);
        // The row is removed while Nreg still names it. Number, snapshot and text are cleared
        // afterwards, because removing a row may make mostrarNota load another note.
        tirarLinha(m_nreg->caption());
        m_nreg->setCaption(QStringLiteral("0"));
        m_lida = {};
        m_text1->clear();
        ligar("Gravar", false);
        return;
    }
    if (estado == NotasSocios::Estado::Alterada) {
        // On a refusal the text stays and m_lida is not renewed, so another save meets the same
        // difference and asks again.
        if (MsgBox::yesNo(this, ChangedElsewhere(QStringLiteral("esta nota")).text +
                                    QStringLiteral("\nDeseja ler a nota como ficou gravada? As alterações feitas "
                                                   "aqui perdem-se."))) {
            mostrarNota();
            // Its line shows the date as it was saved there.
            const QStringList linha = NotasSocios::LinhaDoSocio(nreg(), m_data->Texto());
            for (int r = 0; r < m_grid2->Rows(); ++r)
                if (m_grid2->TextMatrix(r, 2) == m_nreg->caption())
                    for (int c = 0; c < linha.size(); ++c)
                        m_grid2->setTextMatrix(r, c, linha[c]);
        }
        return;
    }
    if (falha) {
        // Nothing was written: the note stays on screen and can be saved again.
        MsgBox::critical(this, falha.text);
        return;
    }
    ligar("Novo", true);
    m_grid2->setEnabled(true);
    // Written with format 'f' and no decimals to match the text in column 2: by default 1234567
    // would become 1.23457e+06 and find no row. The old row goes before the new one is added, so a
    // changed note is not listed twice.
    tirarLinha(QString::number(gravado, 'f', 0));
    acrescentarLinha(NotasSocios::LinhaDoSocio(gravado, dia));
    m_grid2->sortColumns(3, 3, GridRules::SortStringAscending);
    auto* g = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    g->writeCaption(QStringLiteral("Gravado"));
    // Switched off so that a second click does not store the same new note twice. novaNota or
    // picking a note switches it on again.
    g->writeEnabled(false);
    Controlo(*this, QStringLiteral("Novo"))->setFocus();
}

// Annuls the record first and touches the screen only when that worked. Whether the lock is
// refused or the write fails, the note, its row and the button are as before.
void SocNt1::apagar()
{
    const double n = nreg();
    if (n <= 0 || m_grid2->Rows() < 1)
        return;
    // Deleting a note cannot be undone from this window: the user confirms it.
    if (!MsgBox::yesNo(this, QStringLiteral("Deseja eliminar a nota actual?")))
        return;
    ligar("Apagar", false);
    {
        Failure falha;
        {
            // Under the lock, so that no save checks the note between this
            // annulment and its own write.
            const ServerLock lock([this] { return Serv::Reservar(this); });
            if (!lock.held()) {
                ligar("Apagar", true);
                return;
            }
            const WaitCursor busy;
            falha = NotasSocios::Anular(n);
        }
        if (falha) {
            MsgBox::critical(this, falha.text);
            ligar("Apagar", true);
            return;
        }
        const WaitCursor busy;
        m_lida = {};
        m_text1->clear();
        const QString numero = QString::number(n, 'f', 0);
        // The current row is only the fallback. The row with the annulled number is preferred,
        // since the user may have started from another one.
        int linha = m_grid2->Row();
        for (int r = 0; r < m_grid2->Rows(); ++r)
            if (m_grid2->TextMatrix(r, 2) == numero)
                linha = r;
        if (m_grid2->Rows() <= 1) {
            m_grid2->setRows(0);
            m_nreg->setCaption(QStringLiteral("0"));
        } else {
            m_grid2->RemoveItem(linha);
            // The note that moves up takes the place, or the new last one: with 5 rows, removing
            // row 4 leaves 4 rows and min(4, 3) gives row 3. Removing row 1 keeps index 1, where
            // no row change may be signalled, so mostrarNota is called directly.
            m_grid2->setRow(std::min(linha, m_grid2->Rows() - 1));
            m_grid2->setFocus();
            mostrarNota();
        }
    }
    ligar("Apagar", true);
    // Has to follow mostrarNota, which may have switched the button on for the neighbouring note.
    ligar("Gravar", false);
}

// Forgets the member and the note before the panel returns. Clearing CodInt also makes confirmar
// open the search until another member is chosen.
void SocNt1::outroSocio()
{
    m_text1->clear();
    m_nreg->setCaption(QStringLiteral("0"));
    m_codInt->setCaption(QStringLiteral("0"));
    Controlo<Txt>(*this, QStringLiteral("CodSocio"))->writeTexto(QStringLiteral("0"));
    for (const char* nome : {"NomeSim", "MoradaSim", "LocaliSim"})
        Controlo<Txt>(*this, QLatin1String(nome))->writeTexto({});
    m_grid2->setRows(0);
    m_grid2->setEnabled(true);
    MostrarPainel(*m_sb1, *m_frame1, *this);
    Controlo(*this, QStringLiteral("CodSocio"))->setFocus();
}

// Prints what is on screen, saved or not. The member's details come from the boxes of the choice
// panel, which keep their text after it is hidden.
void SocNt1::imprimir()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    ImpressaoNotas::Nota nota;
    nota.data = m_data->Texto();
    nota.numSocio = Controlo<Txt>(*this, QStringLiteral("CodSocio"))->Texto();
    nota.nome = Controlo<Txt>(*this, QStringLiteral("NomeSim"))->Texto();
    nota.morada = Controlo<Txt>(*this, QStringLiteral("MoradaSim"))->Texto();
    nota.localidade = Controlo<Txt>(*this, QStringLiteral("LocaliSim"))->Texto();
    nota.texto = m_text1->toPlainText();
    const WaitCursor busy;
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            FontMetricsMeasurer medidor(nullptr, ScaleMode::Centimetres);
            return ImpressaoNotas::ComporNota(nota, CoresListagem::Ler(), medidor, spool);
        },
        ImpressaoSpool::Saida(true));
}

void SocNt1::fechar() { unload(); }

// Hangs on the unloaded signal rather than on the Voltar button, so other ways of closing also
// reach it. If SocNota1 is not open, nothing is done.
void SocNt1::devolver()
{
    // The notes by date hear of a save only while they are open.
    if (WindowBase* agenda = WindowRegistry::instance().find(QStringLiteral("SocNota1"))) {
        if (m_label3->caption() == u"1") {
            if (HiddenLabel* refrescar = agenda->hiddenLabel(QStringLiteral("Label5")))
                refrescar->setCaption(QStringLiteral("1"));
            if (QWidget* sombra = Controlo(*agenda, QStringLiteral("SB1")))
                sombra->hide();
        }
        // Tested apart from the save flag, because a window that stepped aside for this one must
        // be enabled again even when no save was tried.
        if (m_label11->caption() == u"1") {
            if (QWidget* sombra = Controlo(*agenda, QStringLiteral("SB1")))
                sombra->hide();
            agenda->setEnabled(true);
        }
    }
}
