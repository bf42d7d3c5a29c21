/*
 * Lists the members whose value in one extra field falls within a range, and lets the list be
 * sorted, previewed and printed. A change of the hidden label Marca starts it: preparar() reads
 * the field's definition into m_campo and sets up the titles, the columns and the range panel for
 * its type. consultar() takes the range from that panel and fills Grid1, and imprimir() composes
 * the printout from the grid's cells. Both rely on m_campo, so preparar() has to come first. The
 * query and print panels lie over the grid and share one shadow label, Picture1.
 */
#include "members/windows/SocExtra.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "core/dates/ValorDatas.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/CoresListagem.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/CamposExtra.h"
#include "members/windows/LinhasControlos.h"
#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

using namespace LinhasControlos;
using namespace WindowParts;
using L = DesignLayout;
namespace LCE = ListagemCamposExtra;

namespace {

const QString Nome = QStringLiteral("SocExtra");
const QString BaseTitulo = QStringLiteral("Relação de Sócios - ");
const QString BaseConsulta = QStringLiteral("Consultar - ");
// Sizes are in twips, and the places in tabela() are worked out from them: the query panel is
// centred at (W - LC) / 2 = (9600 - 6000) / 2 = 1800.
constexpr double W = 9600, H = 7200;
constexpr double LC = 6000, AC = 2880;  // the query panel
constexpr double LI = 5400, AI = 2160;  // the print panel
constexpr quint32 Zebra = 14545136;
// Indexed by m_campo.tipo, 0 to 4, so the order here must follow the field types.
const char* const Paineis[] = {"LblA1", "LblA2", "LblA3", "LblA4", "LblA5"};

ControlDesenho caixa(const char* nome, QRectF lugar, const char* contentor)
{
    return {"Quilla.Txt", QString::fromLatin1(nome), lugar, Caixa(false, 2), -1, QString::fromLatin1(contentor)};
}

// A range panel inside the query panel: its two captions and boxes.
QList<ControlDesenho> intervalo(const char* painel, const char* l1, const char* de, const char* l2, const char* ate,
                                bool listas = false)
{
    // The five range panels take the same rectangle and start hidden; preparar() shows the one for
    // the field's type. They end at 600 + 1380 = 1980, above the query buttons, which start at AC
    // - 720 = 2160.
    PropertyBag p = Painel(Face);
    p.add(QStringLiteral("Visible"), false);
    const QString pn = QString::fromLatin1(painel);
    // The captions hold accented letters and are read as UTF-8; the control names are plain ASCII,
    // for which Latin-1 is enough.
    QList<ControlDesenho> t = {
        {"Dunmar.LabelEscuro", pn, {120, 600, LC - 240, 1380}, p, -1, QStringLiteral("CS0")},
        {"VB.Label", pn + QStringLiteral("a"), {120, 240, 2040, 285}, Legenda(QString::fromUtf8(l1)), -1, pn},
        {"VB.Label", pn + QStringLiteral("b"), {120, 780, 2040, 285}, Legenda(QString::fromUtf8(l2)), -1, pn}};
    // A field of type 0 picks its two ends from lists of values; the other types have them typed
    // into text boxes.
    if (listas) {
        t.append({"VB.ComboBox", QString::fromLatin1(de), {2220, 210, 3300, 345}, {}, -1, pn});
        t.append({"VB.ComboBox", QString::fromLatin1(ate), {2220, 750, 3300, 345}, {}, -1, pn});
    } else {
        t.append(caixa(de, {2220, 210, 2400, 345}, painel));
        t.append(caixa(ate, {2220, 750, 2400, 345}, painel));
    }
    return t;
}

// Containers come before their contents: the range panels are appended at the end because they sit
// inside CS0. Distances from the right or bottom edge are written as W or H less a number, and the
// L flags name what follows the window's size.
QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t = {
        {"VB.Image", "Picture1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image1", {0, 0, W, 60}, {{"Stretch", true}}, 0, {}, L::Width},
        {"VB.Image", "Image1", {0, 60, 60, H}, {{"Stretch", true}}, 1, {}, L::Height},
        {"VB.Image", "Image1", {W - 60, 60, 60, H}, {{"Stretch", true}}, 2, {}, L::Left | L::Height},
        {"Dunmar.LabelEscuro", "LBL1", {120, 120, W - 240, 420}, Painel(Escuro, BaseTitulo, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "FND1", {120, 660, W - 240, H - 1500}, Painel(Face), -1, {}, L::Width | L::Height},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, W - 360, H - 1620}, {}, -1, QStringLiteral("FND1"), L::Height},
        {"Dunmar.LabelEscuro", "Frdm", {120, H - 720, 3600, 480}, Painel(Face), -1, {}, L::Top},
        legenda("Label10", "Nº de Sócios Listados: 0000", {120, 90, 3360, 285}, "Frdm"),
        botao("Botao3", "Nova Consulta", {W - 5160, H - 720, 1620, 480}, "", L::Left | L::Top),
        botao("Botao4", "Imprimir", {W - 3480, H - 720, 1620, 480}, "", L::Left | L::Top),
        botao("Botao5", "Voltar", {W - 1800, H - 720, 1620, 480}, "", L::Left | L::Top),
        // The query panel.
        {"Dunmar.LabelEscuro", "CS0", {(W - LC) / 2, 1500, LC, AC}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "LBLCS",
         {60, 60, LC - 120, 390},
         Painel(Escuro, BaseConsulta, Branco),
         -1,
         QStringLiteral("CS0")},
        botao("Botao1", "Consultar", {LC / 2 - 2040, AC - 720, 1920, 480}, "CS0"),
        botao("Botao2", "Cancelar", {LC / 2 + 120, AC - 720, 1920, 480}, "CS0"),
        // The print panel.
        {"Dunmar.LabelEscuro", "CS1", {(W - LI) / 2, 2100, LI, AI}, Painel(Face), -1, {}},
        titulo("CS1Titulo", "Imprimir Listagem", LI, "CS1"),
        {"Vindal.ChBx",
         "Check1",
         {240, 660, LI - 480, 360},
         Marca(QStringLiteral("Incluir Campo com Idade do Sócio"), false),
         -1,
         QStringLiteral("CS1")},
        botao("Botao8", "Ver Antes", {120, AI - 720, 1620, 480}, "CS1"),
        botao("Botao6", "Imprimir", {1890, AI - 720, 1620, 480}, "CS1"),
        botao("Botao7", "Cancelar", {3660, AI - 720, 1620, 480}, "CS1"),
    };
    t += intervalo("LblA1", "desde:", "Combo1", "até:", "Combo2", true);
    t += intervalo("LblA2", "desde:", "Txt1", "até:", "Txt2");
    t += intervalo("LblA3", "Das:", "Txt3", "às:", "Txt4");
    t += intervalo("LblA4", "Desde o Numero.:", "Txt5", "Até ao Numero.....:", "Txt6");
    t += intervalo("LblA5", "Desde o Valor.....:", "Txt7", "Até ao Valor.........:", "Txt8");
    return t;
}

// Decides whether a double click on a member goes on. With a main window its Nivel caption must be
// exactly "9"; with none the answer is yes.
bool nivel9()
{
    const soc* principal = soc::instance();
    return !principal || principal->Nivel()->caption() == u"9";
}

}  // namespace

// The controls are built first, since the steps after it look them up by name. The constructor
// runs no query: the grid is left with its heading row until a field is set and the user asks for
// the list.
SocExtra::SocExtra(QWidget* parent) : WindowBase(Nome, BaseTitulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sombra = Controlo<QLabel>(*this, QStringLiteral("Picture1"));
    m_cs0 = Controlo(*this, QStringLiteral("CS0"));
    m_cs1 = Controlo(*this, QStringLiteral("CS1"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    m_combo2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"));
    m_cs0->hide();
    m_cs1->hide();
    Centrar(*this, *m_cs0);
    Centrar(*this, *m_cs1);
    // The grid stays centred in its frame as the window grows.
    designLayout().addStep([this](int, int) {
        QWidget* fnd = Controlo(*this, QStringLiteral("FND1"));
        m_grid1->move(std::max(0, (fnd->width() - m_grid1->width()) / 2), m_grid1->y());
    });
    // Marca carries the number of the field to list. Its signal is connected after the starting
    // "25" is in place, so preparar() waits for a later change.
    m_marca = addHiddenLabel(QStringLiteral("Marca"), QStringLiteral("25"));
    m_label13 = addHiddenLabel(QStringLiteral("Label13"), QStringLiteral("0"));
    connect(m_marca, &HiddenLabel::changed, this, [this] { preparar(); });

    // The three Image1 strips are the top, left and right borders of the window. They stay without
    // a picture when there is no main window or its Image4 is null.
    if (const soc* principal = soc::instance(); principal && !principal->Image4().isNull())
        for (int i = 0; i < 3; ++i)
            Controlo<QLabel>(*this, QStringLiteral("Image1"), i)->setPixmap(QPixmap::fromImage(principal->Image4()));
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    m_grid1->setCols(LCE::Colunas);
    m_grid1->setRows(1);

    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { consultar(); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { EsconderPainel(*m_sombra, *m_cs0); });
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] { abrirConsulta(); });
    AoClicar(*this, QStringLiteral("Botao4"), this, [this] { MostrarPainel(*m_sombra, *m_cs1, *this); });
    AoClicar(*this, QStringLiteral("Botao5"), this, [this] { unload(); });
    AoClicar(*this, QStringLiteral("Botao8"), this, [this] {
        // Label13 tells imprimir() where to send the listing, "0" for a preview and "1" for the
        // printer, so it must be set before the call.
        m_label13->setCaption(QStringLiteral("0"));
        imprimir();
    });
    AoClicar(*this, QStringLiteral("Botao6"), this, [this] {
        m_label13->setCaption(QStringLiteral("1"));
        imprimir();
    });
    AoClicar(*this, QStringLiteral("Botao7"), this, [this] { EsconderPainel(*m_sombra, *m_cs1); });
    onFocusChange([this](QWidget* antes, QWidget*) { sairCaixa(antes); });
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        if (m_grid1->MouseRow() == 0)
            ordenarCabecalho();
    });
    connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        // The key is copied first because tecla is a reference that the search could alter, and
        // m_ultimaTecla has to keep the key as it was pressed. Key and row are remembered for the
        // next key press.
        const qint16 codigo = tecla;
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
        m_ultimaTecla = codigo;
        m_ultimaLinha = m_grid1->Row();
    });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { editarFicha(); });
}

void SocExtra::showEvent(QShowEvent* e)
{
    WindowBase::showEvent(e);
    // The query panel once the window first shows, laid out at its size: a
    // message told while the window was being built (a damaged width) may
    // have held it back until then.
    if (std::exchange(m_consultaPendente, false))
        QTimer::singleShot(0, this, [this] {
            // The window may have been hidden again before the timer fires. Having this as the
            // timer's context also drops the call when the window is destroyed.
            if (isVisible()) {
                abrirConsulta();
                Controlo(*this, QStringLiteral("Botao1"))->setFocus();
            }
        });
}

void SocExtra::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new SocExtra; });
}

QString SocExtra::texto(const char* nome) const { return Controlo<Txt>(*this, QLatin1String(nome))->Texto(); }

void SocExtra::escrever(const char* nome, const QString& t)
{
    Controlo<Txt>(*this, QLatin1String(nome))->writeTexto(t);
}

void SocExtra::abrirConsulta() { MostrarPainel(*m_sombra, *m_cs0, *this); }

// Sets up again whatever depends on the field: range panel, default range, titles, headings and
// widths. The old rows are dropped too, so values of the former field never stand under the new
// heading.
void SocExtra::preparar()
{
    const WaitCursor busy;
    // A field whose definition cannot be read is not listed: no count is stated for it.
    RestoreOnThrow repor;
    repor.blank(Controlo(*this, QStringLiteral("Label10")));
    const int n = int(ConsultaSocios::Val(m_marca->caption()));
    m_campo = LCE::LerCampo(n);
    // Hiding all five first leaves at most one visible. A type outside 0 to 4 shows none and gets
    // no default range, though titles and headings are still written.
    for (const char* p : Paineis)
        Controlo(*this, QLatin1String(p))->hide();
    // The first pair is empty because type 0 uses the combo boxes; type 3, for example, finds Txt5
    // and Txt6.
    static const char* const Caixas[][2] = {
        {nullptr, nullptr}, {"Txt1", "Txt2"}, {"Txt3", "Txt4"}, {"Txt5", "Txt6"}, {"Txt7", "Txt8"}};
    m_combo1->clear();
    m_combo2->clear();
    if (m_campo.tipo >= 0 && m_campo.tipo <= 4) {
        Controlo(*this, QLatin1String(Paineis[m_campo.tipo]))->show();
        const LCE::Preparacao p = LCE::Preparar(m_campo, Clock::now());
        if (m_campo.tipo == 0) {
            m_combo1->addItems(p.valores);
            m_combo2->addItems(p.valores);
            // The default range spans the whole list, from the first value to the last. An empty
            // list gives count() - 1 = -1, which a QComboBox takes as no selection.
            m_combo1->setCurrentIndex(0);
            m_combo2->setCurrentIndex(m_combo2->count() - 1);
        } else {
            escrever(Caixas[m_campo.tipo][0], p.desde);
            escrever(Caixas[m_campo.tipo][1], p.ate);
        }
    }
    Controlo<CaptionBase>(*this, QStringLiteral("LBL1"))->writeCaption(BaseTitulo + m_campo.titulo);
    Controlo<CaptionBase>(*this, QStringLiteral("LBLCS"))->writeCaption(BaseConsulta + m_campo.titulo);
    setWindowTitle(BaseTitulo + m_campo.titulo);
    m_grid1->setRows(1);
    // In a FlexGrid format string | parts the columns, ^ centres and < aligns left. It sets column
    // widths as well, so the widths below must come after it.
    m_grid1->setFormatString(QStringLiteral("CodInt|^NºSócio|<Nome do Sócio|<") + m_campo.titulo +
                             QStringLiteral("|^Idade"));
    // Column 0 has width 0 but keeps the member's code for editarFicha(). The value column gets 55
    // twips per unit of m_campo.largura, so 20 gives 1100; consultar() widens it when a text needs
    // more, and gives Idade its width there.
    const double larguras[] = {0, 1100, 4000, 55.0 * m_campo.largura};
    for (int c = 0; c < 4; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    if (m_campo.tipo == 0)
        for (int c = 0; c < LCE::Colunas; ++c) {
            m_grid1->setRow(0);
            m_grid1->setCol(c);
            m_grid1->setCellAlignment(4);  // the headings centred
        }
    // The notice comes last, so the window is already set up behind the message box.
    if (!m_campo.aviso.isEmpty())
        MsgBox::exclamation(this, m_campo.aviso);
}

// Puts a range box in order when the focus leaves it. A date that cannot be read is emptied, an
// unreadable number becomes "0", and an amount is rewritten in money format, with 0 for unreadable
// text. Txt3 and Txt4, the boxes of type 2, are not in the list and stay as typed.
void SocExtra::sairCaixa(QWidget* antes)
{
    if (!antes)
        return;
    for (const char* nome : {"Txt1", "Txt2", "Txt5", "Txt6", "Txt7", "Txt8"}) {
        Txt* c = Controlo<Txt>(*this, QLatin1String(nome));
        // The focus may have been in a child widget of the Txt, so a descendant counts as the box
        // itself.
        if (!(antes == c || c->isAncestorOf(antes)))
            continue;
        const QString t = c->Texto();
        QString novo = t;
        // The digit in the name chooses the rule: in "Txt5" the character at index 3 is '5', so
        // the text is checked as a number.
        const char tipo = nome[3];
        if (tipo == '1' || tipo == '2')
            novo = ValorDatas::ValorData(t) > 0 ? t : QString();
        else if (tipo == '5' || tipo == '6')
            novo = CamposExtra::LerNumero(t) ? t : QStringLiteral("0");
        else
            novo = CamposExtra::FormatarMoeda(CamposExtra::LerNumero(t).value_or(0));
        if (novo != t)
            c->writeTexto(novo);
    }
}

// Runs the query and fits the grid to its result. The grid is hidden from the start and shown as
// the last step, so the stages between are not seen. A query that finds nobody ends the normal
// way, with the heading row alone and a count of 0000.
void SocExtra::consultar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    RestoreOnThrow repor;  // a query that fails half way gives the grid back
    repor.hide(m_grid1);
    repor.blank(Controlo(*this, QStringLiteral("Label10")));  // and states no count
    m_grid1->setRows(1);
    PackedRows linhas;
    {
        const WaitCursor busy;
        QString de, ate;
        // Reads the pair of controls that preparar() showed for this type; a type outside 0 to 4
        // leaves both ends empty.
        switch (m_campo.tipo) {
        case 0:
            de = m_combo1->currentText();
            ate = m_combo2->currentText();
            break;
        case 1: de = texto("Txt1"), ate = texto("Txt2"); break;
        case 2: de = texto("Txt3"), ate = texto("Txt4"); break;
        case 3: de = texto("Txt5"), ate = texto("Txt6"); break;
        case 4: de = texto("Txt7"), ate = texto("Txt8"); break;
        default: break;
        }
        linhas = LCE::Consultar(m_campo, de, ate, Clock::today());
    }
    // The rows come built as the grid keeps them: it takes them whole.
    const int n = linhas.rows();
    // The row count was taken before this line because linhas must not be read after the move.
    m_grid1->replaceRowsFrom(1, std::move(linhas));
    // The value column fits its widest text, heading included.
    const QFontMetricsF fm(m_grid1->font());
    // Starting from the present width means the column can grow here but not shrink, even when a
    // second query has shorter texts; preparar() sets it back.
    double largura = m_grid1->ColWidth(LCE::ColValor);
    QSet<QString> medidos;  // values repeat: each text is measured once
    for (int r = 0; r <= n; ++r) {
        const QString t = m_grid1->TextMatrix(r, LCE::ColValor);
        if (medidos.contains(t))
            continue;
        medidos.insert(t);
        // Pixels become twips at 15 each, plus 120 twips of margin: a text 100 pixels wide needs
        // 100 * 15 + 120 = 1620.
        const double w = fm.horizontalAdvance(t) * 15 + 120;
        if (w >= largura)
            largura = w;
    }
    m_grid1->setColWidth(LCE::ColValor, largura);
    // The count is padded to four digits: 37 shows as 0037, while 12345 stays whole.
    Controlo<QLabel>(*this, QStringLiteral("Label10"))
        ->setText(QStringLiteral("Nº de Sócios Listados: ") + QString::number(n).rightJustified(4, u'0'));
    m_grid1->setColWidth(LCE::ColIdade, 600);
    // The sum stops at the value column; the starting 1000 covers the 600 of Idade and leaves 400
    // over. Columns of 0, 1100, 4000 and 1100 give 7200 twips, which is 480 pixels.
    double total = 1000;
    for (int c = 0; c <= LCE::ColValor; ++c)
        total += m_grid1->ColWidth(c);
    // The grid may not outgrow its frame: the frame's width less 8 pixels is the limit, however
    // wide the columns are.
    m_grid1->resize(std::min(Controlo(*this, QStringLiteral("FND1"))->width() - 8, int(std::lround(total / 15))),
                    m_grid1->height());
    QWidget* fnd = Controlo(*this, QStringLiteral("FND1"));
    // The layout step centres the grid when the window is laid out; here the grid's own width has
    // changed, so the same sum is needed again.
    m_grid1->move(std::max(0, (fnd->width() - m_grid1->width()) / 2), m_grid1->y());
    EsconderPainel(*m_sombra, *m_cs0);
    TeclarMsFlexGrid::ZebrarLinhasBranco(*m_grid1, Zebra);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    m_grid1->show();
}

// The heading and one member make two rows, so below three there is nothing to sort. Stripes
// belong to row positions and not to members, so they are painted again once the rows have moved.
void SocExtra::ordenarCabecalho()
{
    if (m_grid1->Rows() < 3)
        return;
    const WaitCursor busy;
    m_grid1->sortColumns(m_grid1->MouseCol(), m_grid1->Cols() - 1, GridRules::SortGenericAscending);
    TeclarMsFlexGrid::ZebrarLinhasBranco(*m_grid1, Zebra);
}

void SocExtra::editarFicha()
{
    if (!nivel9())
        return;
    // The code comes from the hidden first column of the current row. A grid with just its heading
    // gives 0, which leads to the message below.
    const double codInt =
        m_grid1->Rows() > 1 ? ConsultaSocios::Val(m_grid1->TextMatrix(m_grid1->Row(), LCE::ColCodInt)) : 0;
    if (codInt <= 0) {
        MsgBox::plain(this, QStringLiteral("Seleccione primeiro o Sócio para Alterar a Respectiva Ficha."));
        return;
    }
    // The member-file editing window takes the member's code in Label6 and 0 in
    // Transfer; the system has no such window yet, so the double click ends here.
}

// The cells are read from the grid while the listing is composed, so a sort made on a heading
// carries over to the printout.
void SocExtra::imprimir()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool impressora = m_label13->caption() == u"1";
    LCE::Impressao imp;
    imp.titulo = Controlo<CaptionBase>(*this, QStringLiteral("LBL1"))->Caption();
    imp.cabecalho = m_campo.titulo;
    imp.idade = Controlo<ChBx>(*this, QStringLiteral("Check1"))->Pressed();
    // 567 is the number of twips in a centimetre (1440 / 2.54), so the printed column follows the
    // width fitted on screen: 1134 twips give 2.
    imp.medidas = LCE::Larguras(m_campo.largura, m_grid1->ColWidth(LCE::ColValor) / 567, imp.idade);
    const WaitCursor busy;
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // Rows() includes the heading, so one is taken off to get the number of members.
            return LCE::Compor(
                m_grid1->Rows() - 1, [this](int l, int c) { return m_grid1->TextMatrix(l, c); }, imp,
                CoresListagem::Ler(), spool);
        },
        ImpressaoSpool::Saida(!impressora));
    // When nothing was printed the panel stays open, ready for another choice.
    if (r.imprimiu())
        EsconderPainel(*m_sombra, *m_cs1);
}
