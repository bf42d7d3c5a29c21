/*
 * Imports the return file a bank sends back after a direct debit and carries its result into the
 * members' accounts. A click on Botao2 runs importar, which fills m_importacao; the grid, the
 * totals, both posting steps and the printed list are fed from it, not from the grid's texts.
 * Control then goes through floating panels: lancar posts the receipts of the operations that were
 * charged, debitar charges the refused ones, and imprimir prints the rows. The order is kept by
 * the toolbar buttons: while there are operations to post, the charge and the print stay disabled
 * until the posting's result box is closed. The layout is one table of controls, and the code
 * finds each control again by its name.
 */
#include "bank/windows/Soc814R.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/TotaisRefeitos.h"
#include "bank/model/IconesDebito.h"
#include "bank/model/LancamentoRetorno.h"
#include "bank/model/ListaRetorno.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/records/CoresListagem.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <cmath>

using namespace WindowParts;
using L = DesignLayout;

namespace {

// The design size in twips; the positions in tabela() are worked out from it, and the layout flags
// (L::Width, L::Top and so on) mark the controls that depend on the window's real size.
constexpr double Largura = 12000, Altura = 9000;
constexpr double LarguraPainel = 7200;
constexpr double MargemCelula = 120;  // twips around a cell's text
// The colour has its red in the lowest byte (blue, green, red from high to low), so 0x0000FF is
// red and not blue.
constexpr quint32 Vermelho = 0x0000FF;
const QString NaoDisponivel = QStringLiteral("Opção não disponível nesta versão.");

// The order here is shared by Titulos, Larguras and the text array in mostrarLinhas, which are
// filled by position. A column added or moved must change in all four places, with NumColunas kept
// last because it is the count.
enum Coluna {
    ColCodInt = 0,
    ColNumSocio,
    ColNome,
    ColRef,
    ColValor,
    ColCodigo,
    ColIcone,
    ColTexto,
    ColSoma,
    ColCreditado,
    ColTelemovel,
    ColMail,
    NumColunas
};
// Plain char texts in UTF-8, so they go through QString::fromUtf8 before they reach the grid; the
// accents would be lost otherwise.
const char* const Titulos[NumColunas] = {"cdint",     "NºSócio", "Nome do Sócio",  "Ref.Op.", "Valor Debitado",
                                         "Mov.",      "Sit",     "Descrição Mov.", "Soma",    "Valor Creditado",
                                         "Telemovel", "mail"};
// Twips. A width of 0 keeps a column out of sight (cdint, Telemovel, mail) although its texts are
// still written. ColTexto's width is only a minimum, since mostrarLinhas may widen it.
constexpr double Larguras[NumColunas] = {0, 1100, 4000, 1800, 1320, 500, 500, 2800, 1200, 1320, 0, 0};

// Amounts are kept as whole cents and become a decimal number only here, for showing: 12345 is
// formatted as 123.45 with two decimals.
QString dinheiro(qint64 centimos) { return Regional::formatNumber(double(centimos) / 100, u"0.00"); }

// Every caption has the same name, LbRotulo, and is told apart by its index. The counter n is
// taken by reference and goes up with each caption, so one counter must serve the whole table or
// two captions would share an index.
void rotulo(QList<ControlDesenho>& t, const QString& painel, int& n, const char* texto, QRectF lugar)
{
    t.append({"VB.Label", "LbRotulo", lugar, Legenda(QString::fromUtf8(texto)), n++, painel});
}

// A counter of a result box: its caption, then its value label.
void contador(QList<ControlDesenho>& t, const QString& painel, int& n, const char* texto, const char* nome, double y)
{
    // The caption starts 30 twips lower than its value box, which is taller than a line of text,
    // so that the two read as one line.
    rotulo(t, painel, n, texto, {240, y + 30, 3000, 300});
    t.append({"Dunmar.LabelEscuro", nome, {3300, y, 1600, 345}, Painel(Branco, "0", 0, 1), -1, painel});
}

// Builds the list of controls with their place, look, index, parent and layout flags. A parent's
// row is put before the rows of its children, an order to keep when adding controls. Places are
// relative to the parent named in the row.
QList<ControlDesenho> tabela()
{
    const double w = Largura, h = Altura;
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lb1",
         {120, 120, w - 240, 420},
         Painel(Escuro, "Importar Ficheiro de Retorno do Banco Tipo PS2", Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg8", {w - 1380, 52, 1100, 315}, Botao("Ajuda"), -1, "Lb1", L::Left},
        {"Dunmar.LabelEscuro", "Fr3", {120, 660, w - 240, h - 1620}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Totais", {60, h - 2220, w - 360, 540}, Painel(Face), -1, "Fr3", L::Top | L::Width},
    };
    int n = 0;
    // Each group is a 1700 caption and a 1000 value box, 2700 twips in all, and the groups start
    // 2830 apart: the first ends at 2820 and the second starts at 2950.
    const std::tuple<const char*, const char*, double, const char*> totais[] = {
        {"Total Debitado..:", "Label3", 120, "0,00"},
        {"Total N/Debitado..:", "Label4", 2950, "0,00"},
        {"Nº Operações...:", "Label9", 5780, "0"},
        {"Nº n/Efectuadas...:", "Label8", 8610, "0"}};
    for (const auto& [texto, nome, x, zero] : totais) {
        rotulo(t, "Totais", n, texto, {x, 130, 1700, 300});
        t.append({"Dunmar.LabelEscuro", nome, {x + 1700, 100, 1000, 345}, Painel(Branco, zero, 0, 1), -1, "Totais"});
    }
    // The toolbar, from right to left.
    const std::pair<const char*, const char*> barra[] = {{"Botao1", "Voltar"},
                                                         {"Botao2", "Importar Ficheiro"},
                                                         {"Botao3", "Gravar Recebimento"},
                                                         {"Botao4", "Debitar C/correntes"},
                                                         {"Botao5", "Imprimir"},
                                                         {"Botao6", "Mensagem SMS"},
                                                         {"Botao7", "Mensagem Email"}};
    // The first button starts at 12000 - 120 - 1620 = 10260 and each next one 1640 further left,
    // so the seventh, Botao7, starts at 420. An eighth would start at -1220, outside the window.
    double x = w - 120 - 1620;
    for (const auto& [nome, texto] : barra) {
        t.append({"Kestrin.BtImg",
                  nome,
                  {x, h - 840, 1580, 495},
                  Botao(QString::fromUtf8(texto)),
                  -1,
                  {},
                  L::Left | L::Top});
        x -= 1640;
    }

    // Adds a floating panel and its title bar, and returns the panel's name, which the rows that
    // follow use as their parent. The place 0, 0 is provisional: the constructor centres the
    // panels.
    const auto painel = [&](const char* nome, const char* titulo, double altura) {
        const QString p = QString::fromLatin1(nome);
        t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, altura}, Painel(Face), -1, {}},
              {"Dunmar.LabelEscuro",
               p + QStringLiteral("Titulo"),
               {60, 60, LarguraPainel - 120, 390},
               Painel(Escuro, QString::fromUtf8(titulo), Branco),
               -1,
               p}};
        return p;
    };
    {
        const QString p = painel("FrLanc", "Gravar Recebimentos nas Contas Correntes", 3300);
        rotulo(t, p, n, "Data..................:", {240, 630, 1800, 300});
        t.append({"Quilla.Txt", "TxtData", {2100, 600, 1400, 345}, Caixa(false, 2), -1, p});
        rotulo(t, p, n, "Descrição do Mov.:", {240, 1080, 1800, 300});
        t.append({"VB.ComboBox", "Combo1", {2100, 1050, 4800, 345}, {}, -1, p});
        t.append({"Vindal.ChBx",
                  "ChBx1",
                  {240, 1560, 6600, 345},
                  Marca("Gravar Recibos do Recebimento para Impressão posterior", false),
                  -1,
                  p});
        t += {{"Kestrin.BtImg", "BtGravarL", {2880, 2640, 2000, 495}, Botao("Gravar"), -1, p},
              {"Kestrin.BtImg", "BtCancelarL", {4980, 2640, 2000, 495}, Botao("Cancelar"), -1, p}};
        // The result box is a child of the same panel and lies over its fields and its Gravar and
        // Cancelar buttons, from 500 down to 3240 of the panel's 3300. Showing or hiding it is
        // what switches the panel between input and result.
        const QString r = QStringLiteral("FrRes");
        t.append({"Dunmar.LabelEscuro", r, {60, 500, LarguraPainel - 120, 2740}, Painel(Face), -1, p});
        contador(t, r, n, "Nº de Registos a Efectuar....:", "LbAEfectuar", 120);
        contador(t, r, n, "Nº de Registos Efectuados..:", "LbEfectuados", 520);
        contador(t, r, n, "Nº de Documentos Abatidos:", "LbAbatidos", 920);
        contador(t, r, n, "Nº de Créditos Extra............:", "LbExtra", 1320);
        t += {{"Kestrin.BtImg", "BtFechar", {4860, 2080, 2000, 495}, Botao("Fechar"), -1, r},
              {"Kestrin.BtImg", "BtInfo", {2760, 2080, 2000, 495}, Botao("Info"), -1, r}};
    }
    {
        const QString p = painel("FrDeb", "Debitar Contas Correntes", 3300);
        rotulo(t, p, n, "Data do Lançamento..:", {240, 630, 1900, 300});
        t.append({"Quilla.Txt", "TxtDataD", {2200, 600, 1400, 345}, Caixa(false, 2), -1, p});
        rotulo(t, p, n, "Descrição Movimento.:", {240, 1080, 1900, 300});
        t.append({"VB.ComboBox", "Combo2", {2200, 1050, 4700, 345}, {}, -1, p});
        rotulo(t, p, n, "Nº do Documento......:", {240, 1530, 1900, 300});
        t.append({"Quilla.Txt", "TxtDoc", {2200, 1500, 2400, 345}, Caixa(false, 0), -1, p});
        rotulo(t, p, n, "Valor a Debitar...........:", {240, 1980, 1900, 300});
        t.append({"Quilla.Txt", "TxtValor", {2200, 1950, 1400, 345}, Caixa(false, 1), -1, p});
        t += {{"Kestrin.BtImg", "BtInfoD", {240, 2640, 1200, 495}, Botao("Info"), -1, p},
              {"Kestrin.BtImg", "BtGravarD", {2880, 2640, 2000, 495}, Botao("Gravar"), -1, p},
              {"Kestrin.BtImg", "BtCancelarD", {4980, 2640, 2000, 495}, Botao("Cancelar"), -1, p}};
        // Same arrangement as FrRes: the box covers the debit panel's fields and buttons while the
        // result is shown.
        const QString r = QStringLiteral("FrResD");
        t.append({"Dunmar.LabelEscuro", r, {60, 500, LarguraPainel - 120, 2740}, Painel(Face), -1, p});
        contador(t, r, n, "Nº de Registos a Efectuar....:", "LbAEfectuarD", 120);
        contador(t, r, n, "Nº de Registos Efectuados..:", "LbEfectuadosD", 520);
        contador(t, r, n, "Total debitado......................:", "LbTotalD", 920);
        t.append({"Kestrin.BtImg", "BtFecharD", {4860, 2080, 2000, 495}, Botao("Fechar"), -1, r});
    }
    {
        const QString p = painel("FrImp", "Imprimir Relatório de Lançamentos", 3900);
        const char* opcoes[] = {"Imprimir toda a tabela", "Imprimir só operações válidas",
                                "Imprimir só operações inválidas"};
        // The index of each option is turned straight into a ListaRetorno::Modo by imprimir, so
        // the order of these texts must follow that enumeration. The second one starts chosen.
        for (int i = 0; i < 3; ++i)
            t.append({"VB.OptionButton",
                      "Option1",
                      {480, 600 + i * 340.0, 5400, 300},
                      Opcao(QString::fromUtf8(opcoes[i]), i == 1),
                      i,
                      p});
        rotulo(t, p, n, "Tipo de Letra........:", {240, 1710, 1900, 300});
        t += {{"Dunmar.LabelEscuro", "Letra", {2160, 1680, 2400, 345}, Painel(Branco, "Arial", 0, 0), -1, p},
              {"Dunmar.LabelEscuro", "TLetra", {4620, 1680, 600, 345}, Painel(Branco, "8", 0, 2), -1, p}};
        rotulo(t, p, n, "Impressora..:", {240, 2170, 1900, 300});
        t += {{"Dunmar.LabelEscuro", "Impre", {2160, 2140, 4800, 345}, Painel(Branco, {}, 0, 0), -1, p},
              {"Kestrin.BtImg", "BtVer", {480, 3240, 2000, 495}, Botao("Ver Antes"), -1, p},
              {"Kestrin.BtImg", "BtCancelarI", {2600, 3240, 2000, 495}, Botao("Cancelar"), -1, p},
              {"Kestrin.BtImg", "BtImprimir", {4720, 3240, 2000, 495}, Botao("Imprimir"), -1, p}};
    }
    return t;
}

// Returns an empty text when the dialog is cancelled, which importar takes as nothing to import.
QString dialogoPadrao(QWidget* dono)
{
    QFileDialog f(dono, QStringLiteral("Indique a Localização do Ficheiro PS2 ou CSV"));
    f.setAcceptMode(QFileDialog::AcceptOpen);
    f.setFileMode(QFileDialog::ExistingFile);
    f.setDefaultSuffix(QStringLiteral("csv"));
    f.setNameFilters({QStringLiteral("Ficheiro PS2 (*.ps2)"), QStringLiteral("Ficheiro CSV (*.csv)")});
    return f.exec() == QDialog::Accepted && !f.selectedFiles().isEmpty() ? f.selectedFiles().constFirst() : QString();
}

// The dialog function is held in one static shared by every window of this class. It is returned
// by reference so that setDialogoAbrir can replace it.
Soc814R::DialogoAbrir& dialogoAbrir()
{
    static Soc814R::DialogoAbrir d = dialogoPadrao;
    return d;
}

// Draws the icon in the middle of a transparent picture as wide as the column, with one pixel free
// above and below. At 15 twips to the pixel a column of 500 gives 33 pixels, so an icon 16 wide
// would start at pixel 8. An icon wider than the column keeps its full width.
QPixmap celula(const QImage& icone, double larguraTwips)
{
    const int largura = std::max(icone.width(), int(std::lround(larguraTwips / 15.0)));
    QPixmap p(largura, icone.height() + 2);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.drawImage(QPoint((largura - icone.width()) / 2, 1), icone);
    return p;
}

// The description list entries "31 - Numerário" of the codes with a text.
QStringList entradas(int primeiro, int ultimo)
{
    // The array holds the codes 0 to 40, so ultimo must not go over 40. Codes with a blank
    // description are left out, and the list may therefore have gaps; the code has to be read from
    // the entry's text, not from its position.
    const std::array<QString, 41> d = DocumentosRecebidos::Descricoes();
    QStringList l;
    for (int c = primeiro; c <= ultimo; ++c)
        if (!d[size_t(c)].trimmed().isEmpty())
            l << QStringLiteral("%1 - %2").arg(c, 2, 10, QLatin1Char('0')).arg(d[size_t(c)].trimmed());
    return l;
}

// The reverse of entradas: the two digits in front are the code, which is why they are padded
// there ("05 - ..." gives 5). An empty entry, or one that does not start with a number, gives 0.
int codigoDe(const QString& entrada)
{
    bool ok = false;
    const int c = entrada.left(2).toInt(&ok);
    return ok ? c : 0;
}

// The operator's number is read from the caption in the main window. It is 0 when there is no main
// window or the caption is not a number.
qint16 operador()
{
    const soc* principal = soc::instance();
    return principal ? qint16(principal->Operador()->caption().toInt()) : qint16(0);
}

}  // namespace

Soc814R::Soc814R(QWidget* parent)
    : WindowBase(QStringLiteral("Soc814R"), QStringLiteral("Importar Ficheiro de Retorno do Banco Tipo PS2"),
                 QSizeF(Largura, Altura), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // The controls must exist before anything below, since the pointers and the settings that
    // follow look them up by name.
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_frLanc = controlo(QStringLiteral("FrLanc"));
    m_frRes = controlo(QStringLiteral("FrRes"));
    m_frDeb = controlo(QStringLiteral("FrDeb"));
    m_frResD = controlo(QStringLiteral("FrResD"));
    m_frImp = controlo(QStringLiteral("FrImp"));
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 450, Largura - 360, Altura - 2760}, QStringLiteral("Fr3"),
                     L::Width | L::Height);
    // The panels stay hidden until their toolbar button shows them.
    for (QWidget* p : {m_frLanc, m_frDeb, m_frImp}) {
        p->hide();
        Centrar(*this, *p);
    }
    m_frRes->hide();
    m_frResD->hide();
    // These buttons need an imported file, so they stay hidden until importar decides which of
    // them apply.
    for (const char* b : {"Botao3", "Botao4", "Botao5", "Botao6", "Botao7"})
        controlo(QString::fromLatin1(b))->hide();
    for (const char* d : {"TxtData", "TxtDataD"}) {
        caixa(QString::fromLatin1(d))->writeValData(true);
        caixa(QString::fromLatin1(d))->writeFormatarData(QStringLiteral("dd-mm-yyyy"));
    }
    MoneyBox::prepare(*caixa(QStringLiteral("TxtValor")), QStringLiteral("Valor a Debitar"));
    legenda(QStringLiteral("TxtValor"), QStringLiteral("0,00"));
    m_iconeAceite = celula(IconesDebito::Aceite(), Larguras[ColIcone]);
    m_iconeRecusado = celula(IconesDebito::Recusado(), Larguras[ColIcone]);

    // Only the title row exists at first; the data rows start at 1, so row r of the grid is
    // element r - 1 of m_importacao.linhas.
    m_grid1->setCols(NumColunas);
    m_grid1->setFixedCols(0);
    m_grid1->setRows(1);
    for (int c = 0; c < NumColunas; ++c) {
        m_grid1->setTextMatrix(0, c, QString::fromUtf8(Titulos[c]));
        m_grid1->setColWidth(c, Larguras[c]);
    }
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    // The receipt codes 31 to 40 are loaded once here, while the charge codes 1 to 20 are loaded
    // each time abrirDebito runs.
    qobject_cast<QComboBox*>(controlo(QStringLiteral("Combo1")))->addItems(entradas(31, 40));
    // The date is needed from the start, not only when the posting panel opens: imprimir reads
    // this same box for the list's date, and a file with nothing to post can be printed without
    // that panel ever being shown.
    legenda(QStringLiteral("TxtData"), Regional::formatDate(Clock::today()));

    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        AoClicar(*this, QString::fromLatin1(nome), this, std::move(accao));
    };
    clicar("Botao1", [this] { unload(); });
    clicar("Botao2", [this] { importar(); });
    clicar("Botao3", [this] { abrirLancamento(); });
    clicar("Botao4", [this] { abrirDebito(); });
    clicar("Botao5", [this] { m_painelImpressao.abrir(); });
    clicar("Botao6", [this] { MsgBox::info(this, NaoDisponivel); });
    clicar("Botao7", [this] { MsgBox::info(this, NaoDisponivel); });
    clicar("BtImg8", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc814RB.rtf"), this); });
    clicar("BtGravarL", [this] { lancar(); });
    clicar("BtCancelarL", [this] { EsconderPainel(*m_sb1, *m_frLanc); });
    clicar("BtFechar", [this] { fecharLancamento(); });
    clicar("BtInfo", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc814R.rtf"), this); });
    clicar("BtGravarD", [this] { debitar(); });
    clicar("BtCancelarD", [this] { EsconderPainel(*m_sb1, *m_frDeb); });
    // The result box is hidden along with the panel, so that the fields are uncovered. Unlike
    // fecharLancamento, this changes no toolbar button.
    clicar("BtFecharD", [this] {
        m_frResD->hide();
        EsconderPainel(*m_sb1, *m_frDeb);
    });
    clicar("BtInfoD", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc814RC.rtf"), this); });
    clicar("BtCancelarI", [this] { EsconderPainel(*m_sb1, *m_frImp); });
    // The preview and print buttons both end in imprimir; the panel object handles the printing
    // choices around it.
    m_painelImpressao.ligar(m_sb1, m_frImp, QStringLiteral("BtVer"), QStringLiteral("BtImprimir"),
                            [this] { imprimir(); });
}

void Soc814R::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc814R"), [] { return new Soc814R; });
}

// Replaces the dialog for every window of the class; an empty function brings the standard dialog
// back, so importar can call it without a check.
void Soc814R::setDialogoAbrir(DialogoAbrir dialogo)
{
    dialogoAbrir() = dialogo ? std::move(dialogo) : DialogoAbrir(dialogoPadrao);
}

// The index picks one control among several with the same name, such as the three Option1 buttons.
QWidget* Soc814R::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

Txt* Soc814R::caixa(const QString& nome) const { return Controlo<Txt>(*this, nome); }

// texto and legenda work on the text a control shows, whatever its kind: labels, Txt boxes and
// combo boxes are all read or written through them.
QString Soc814R::texto(const QString& nome) const { return TextoMostrado(controlo(nome)); }

void Soc814R::legenda(const QString& nome, const QString& t) { EscreverMostrado(controlo(nome), t); }

// Asks for the file, empties the window, reads the file and offers the buttons that fit its
// contents. The messages come last, once the rows are on show.
void Soc814R::importar()
{
    QString caminho;
    {
        // The current folder is noted and put back because a file dialog can change it, and
        // relative paths elsewhere would then point to the wrong place.
        const QString pasta = QDir::currentPath();
        caminho = dialogoAbrir()(this);
        Paths::setCurrent(pasta);
    }
    // Declared outside the block below so that the messages can use it after the wait pointer is
    // gone.
    ImportacaoRetorno i;
    {
        const WaitCursor espera;
        // The previous import is dropped before the path is looked at. Cancelling the dialog or
        // naming a file that is missing therefore leaves an empty grid, zero totals and hidden
        // buttons, never the old rows beside a new attempt.
        m_importacao = {};
        mostrarLinhas();
        for (const char* b : {"Botao3", "Botao4", "Botao5", "Botao6", "Botao7"})
            controlo(QString::fromLatin1(b))->hide();
        legenda(QStringLiteral("Label3"), QStringLiteral("0,00"));
        legenda(QStringLiteral("Label4"), QStringLiteral("0,00"));
        legenda(QStringLiteral("Label8"), QStringLiteral("0"));
        legenda(QStringLiteral("Label9"), QStringLiteral("0"));
        if (caminho.trimmed().isEmpty() || FileAccess::entry(caminho).missing())
            return;
        // A file that could not be checked (the creditor code unreadable, the
        // file itself) is not counted: no totals of zero as if it held nothing.
        RestoreOnThrow repor;
        for (const char* n : {"Label3", "Label4", "Label8", "Label9"})
            repor.blank(controlo(QString::fromLatin1(n)));
        i = ImportacoesRetorno::Importar(caminho);
        // Only an accepted file reaches m_importacao. After a refusal it stays empty, the buttons
        // stay hidden and the four totals are not written.
        if (i.recusa.isEmpty()) {
            m_importacao = i;
            mostrarLinhas();
            legenda(QStringLiteral("Label3"), dinheiro(i.TotalDebitado));
            legenda(QStringLiteral("Label4"), dinheiro(i.TotalNaoDebitado));
            legenda(QStringLiteral("Label8"), QString::number(i.NumNaoEfectuadas));
            legenda(QStringLiteral("Label9"), QString::number(i.NumOperacoes));
            // With 10 operations and 2 refused, Botao3 is enabled while Botao4 and Botao5 are
            // shown but disabled until fecharLancamento. With 0 and 3, Botao3 stays hidden and
            // Botao4 and Botao5 can be used at once.
            if (i.NumNaoEfectuadas > 0) {
                controlo(QStringLiteral("Botao4"))->show();
                // With nothing to post first, the charge is open at once.
                controlo(QStringLiteral("Botao4"))->setEnabled(i.NumOperacoes == 0);
            }
            if (i.NumOperacoes > 0) {
                controlo(QStringLiteral("Botao3"))->show();
                controlo(QStringLiteral("Botao3"))->setEnabled(true);
            }
            controlo(QStringLiteral("Botao5"))->show();
            controlo(QStringLiteral("Botao5"))->setEnabled(i.NumOperacoes == 0);
            // Shown only when there are operations, and disabled until the posting's result box is
            // closed.
            for (const char* b : {"Botao6", "Botao7"}) {
                controlo(QString::fromLatin1(b))->setVisible(i.NumOperacoes > 0);
                controlo(QString::fromLatin1(b))->setEnabled(false);
            }
        }
    }
    // A refusal takes the place of the list of members not found; the notices about repeated
    // details and damaged e-mails are tested separately and may follow either.
    if (!i.recusa.isEmpty())
        MsgBox::critical(this, i.recusa);
    else if (!i.naoEncontrados.isEmpty())
        MsgBox::show(this, QMessageBox::Critical, i.naoEncontrados, QMessageBox::Ok,
                     ImportacoesRetorno::TituloNaoEncontrados);
    if (!i.repetidos.isEmpty())
        MsgBox::show(this, QMessageBox::Information, i.repetidos, QMessageBox::Ok, ImportacoesRetorno::TituloRepetidos);
    if (!i.emailsDanificados.isEmpty())
        MsgBox::info(this, i.emailsDanificados);
}

// Fills the whole grid again from m_importacao.linhas. It is also used to empty it: with no rows
// only the titles are left.
void Soc814R::mostrarLinhas()
{
    m_grid1->setRows(1 + int(m_importacao.linhas.size()));
    // The situation column widens to show a repeated detail's flag whole.
    const QFontMetricsF medida(m_grid1->font());
    double largura = Larguras[ColTexto];
    for (size_t k = 0; k < m_importacao.linhas.size(); ++k) {
        const LinhaRetorno& l = m_importacao.linhas[k];
        const int r = int(k) + 1;
        // The texts stand in the order of Coluna, and the empty one in the middle is ColIcone,
        // which gets a picture instead. A sheet row (Folha) shows the code "0"; other codes are
        // padded to two digits, 5 as "05". Soma and Creditado are optional and stay blank, not
        // zero, when they have no value.
        const QString t[NumColunas] = {QString::number(l.CodInt, 'f', 0),
                                       l.NumSocio,
                                       l.Nome,
                                       l.Referencia.trimmed(),
                                       dinheiro(l.Valor),
                                       l.Folha ? QStringLiteral("0")
                                               : QStringLiteral("%1").arg(l.Codigo, 2, 10, QLatin1Char('0')),
                                       {},
                                       l.TextoSituacao + ImportacoesRetorno::MarcaRepetida(l),
                                       l.Soma ? dinheiro(*l.Soma) : QString(),
                                       l.Creditado ? dinheiro(*l.Creditado) : QString(),
                                       l.Telemovel,
                                       l.Email};
        for (int c = 0; c < NumColunas; ++c)
            m_grid1->setTextMatrix(r, c, t[c]);
        // Only rows with a repetition can widen the column. The text's width in pixels is turned
        // into twips, and the margin is added so that the cell's edge does not cut it.
        if (!l.Repeticoes.isEmpty())
            largura = std::max(largura, Twips::fromPixels(medida.horizontalAdvance(t[ColTexto])) + MargemCelula);
        if (!l.Folha) {
            // The picture and the back colour go to the current cell, so the row and column must
            // be set first; the column moves from the icon to the amount for the red mark of a
            // refused row.
            m_grid1->setRow(r);
            m_grid1->setCol(ColIcone);
            m_grid1->setCellPicture(l.cobrada() ? m_iconeAceite : m_iconeRecusado);
            if (!l.cobrada()) {
                m_grid1->setCol(ColValor);
                m_grid1->setCellBackColor(Vermelho);
            }
        }
    }
    // Set on every fill, so the column goes back to 2800 when the new rows have no repetition.
    m_grid1->setColWidth(ColTexto, largura);
}

// The date goes back to today and the result box is hidden at each opening, so a result left from
// before does not cover the fields. The chosen description is kept.
void Soc814R::abrirLancamento()
{
    legenda(QStringLiteral("TxtData"), Regional::formatDate(Clock::today()));
    m_frRes->hide();
    MostrarPainel(*m_sb1, *m_frLanc, *this);
}

// Checks the options, shows the result box over the panel and posts the receipts, asking before
// rows already posted or credited are posted again.
void Soc814R::lancar()
{
    // The posting lets events through while it runs, so a second click could come in here again;
    // the guard turns that second call away.
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    LancamentoRetorno::Opcoes o;
    o.Data = texto(QStringLiteral("TxtData")).trimmed();
    // The entry "31 - Numerário" gives both values: code 31 from its first two characters, and
    // "Numerário" from position 5, after the " - ".
    const QString modo = texto(QStringLiteral("Combo1"));
    o.CodigoModo = codigoDe(modo);
    o.Modo = modo.mid(5).trimmed();
    o.ComRecibo = Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed();
    o.Operador = operador();
    // Checked before the result box appears, so that the fields are still there to be corrected.
    if (const Failure f = LancamentoRetorno::Validar(o); f) {
        MsgBox::critical(this, f.text);
        return;
    }
    legenda(QStringLiteral("LbAEfectuar"), texto(QStringLiteral("Label9")));
    for (const char* c : {"LbEfectuados", "LbAbatidos", "LbExtra"})
        legenda(QString::fromLatin1(c), QStringLiteral("0"));
    // A posting that fails half way leaves the window as it was, its buttons back.
    RestoreOnThrow repor;
    // The closing buttons are hidden while the posting runs, so the box cannot be closed through
    // them halfway; they come back once the counts are written.
    repor.hide(controlo(QStringLiteral("BtFechar")));
    repor.hide(controlo(QStringLiteral("BtInfo")));
    repor.show(m_frRes);
    LancamentoRetorno::Resultado r;
    bool avisado = false;
    // Each pass tries the posting and asks at most one question. A yes puts the answer into the
    // options and tries again, so a file both repeated and with credited rows takes two questions
    // and three passes. A pass with no question, or a no, ends the loop.
    for (;;) {
        {
            const WaitCursor espera;
            // The callback keeps the window repainting during a long posting.
            r = LancamentoRetorno::Gravar(m_importacao, o, [] { QCoreApplication::processEvents(); });
        }
        // Each pass may return this notice again; avisado shows it once.
        if (!r.AvisoRegisto.isEmpty() && !avisado) {
            MsgBox::exclamation(this, r.AvisoRegisto);
            avisado = true;
        }
        // Rows posted before: posted (again) only when the user says so.
        const bool folha = m_importacao.Ficheiro.Tipo == FicheiroLancado::Folha;
        // No is the default button, so pressing Enter by habit does not post the rows twice.
        if (r.Repetido && MsgBox::yesNo(this, FicheirosLancados::PerguntaRepetir(*r.Repetido), QMessageBox::Question,
                                        QMessageBox::No))
            o.Repetir = r.Repetido;
        else if (r.Creditadas && MsgBox::yesNo(this, FicheirosLancados::PerguntaCreditadas(*r.Creditadas, folha),
                                               QMessageBox::Question, QMessageBox::No))
            o.Creditadas = r.Creditadas;
        else
            break;
    }
    if (r.Repetido || r.Creditadas) {  // "Não": nothing was posted, the panel closes as on "Cancelar"
        m_frRes->hide();
        EsconderPainel(*m_sb1, *m_frLanc);
        return;
    }
    // The counts are written before any message, so they can be read behind a failure text as
    // well.
    legenda(QStringLiteral("LbEfectuados"), QString::number(r.Efectuados));
    legenda(QStringLiteral("LbAbatidos"), QString::number(r.Abatidos));
    legenda(QStringLiteral("LbExtra"), QString::number(r.CreditosExtra));
    // The rows are shown again as the posting left them, so the grid agrees with m_importacao.
    mostrarLinhas();
    // The help text is offered only when there are extra credits.
    controlo(QStringLiteral("BtInfo"))->setVisible(r.CreditosExtra > 0);
    controlo(QStringLiteral("BtFechar"))->show();
    if (r.falha)
        MsgBox::critical(this, r.falha.text);
    if (!r.NaoLancadas.isEmpty())
        MsgBox::info(this, QStringLiteral("Registos não lançados:\n") + r.NaoLancadas.join(u'\n'));
    if (!r.Refeitos.isEmpty())
        MsgBox::info(this, TotaisRefeitos::AvisoLote + r.Refeitos.join(u'\n'));
    if (!r.Avisos.isEmpty())
        MsgBox::info(this, r.Avisos.join(u'\n'));
}

// Ends the posting step and opens the next ones. Enabling does not show a button: Botao4 stays
// hidden when the file had no refused operation.
void Soc814R::fecharLancamento()
{
    m_frRes->hide();
    EsconderPainel(*m_sb1, *m_frLanc);
    for (const char* b : {"Botao4", "Botao5", "Botao6", "Botao7"})
        controlo(QString::fromLatin1(b))->setEnabled(true);
}

void Soc814R::abrirDebito()
{
    const WaitCursor espera;
    legenda(QStringLiteral("LbAEfectuarD"), texto(QStringLiteral("Label8")));
    legenda(QStringLiteral("LbEfectuadosD"), QStringLiteral("0"));
    legenda(QStringLiteral("LbTotalD"), QStringLiteral("0"));
    auto* lista = qobject_cast<QComboBox*>(controlo(QStringLiteral("Combo2")));
    // Without this the entries would be added again at each opening.
    lista->clear();
    lista->addItems(entradas(1, 20));
    legenda(QStringLiteral("TxtDataD"), Regional::formatDate(Clock::today()));
    m_frResD->hide();
    MostrarPainel(*m_sb1, *m_frDeb, *this);
}

// Charges the refused operations with the amount and description given in the panel. The order is
// to read the amount, validate, ask for confirmation and only then post, so turning back at any of
// these points leaves nothing charged.
void Soc814R::debitar()
{
    // As in lancar, events run during the debit, and the guard stops a second one from starting
    // inside the first.
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    LancamentoRetorno::OpcoesDebito o;
    o.Data = texto(QStringLiteral("TxtDataD")).trimmed();
    o.CodigoDescricao = codigoDe(texto(QStringLiteral("Combo2")));
    o.NumDoc = texto(QStringLiteral("TxtDoc"));
    // Reads the amount into o.Valor; when the text is not accepted, the focus goes back to the box
    // so that it can be corrected.
    if (const Failure f = MoneyBox::read(*caixa(QStringLiteral("TxtValor")), o.Valor); f) {
        MsgBox::critical(this, f.text);
        caixa(QStringLiteral("TxtValor"))->setFocus();
        return;
    }
    o.Operador = operador();
    o.Ficheiro = m_importacao.Ficheiro.Nome;
    if (const Failure f = LancamentoRetorno::ValidarDebito(o); f) {
        // A missing amount gets a plain message, without the critical icon of the other failures.
        if (f.text == LancamentoRetorno::ValorADebitarEmFalta)
            MsgBox::plain(this, f.text);
        else
            MsgBox::critical(this, f.text);
        return;
    }
    if (!ConfirmarGravacao(this, {{QStringLiteral("Nº do Documento"), o.NumDoc}}))
        return;
    RestoreOnThrow repor;  // a debit that fails half way leaves the window as it was
    // Hidden until the debit is over, so the result box cannot be closed through it while rows are
    // being charged.
    repor.hide(controlo(QStringLiteral("BtFecharD")));
    repor.show(m_frResD);
    LancamentoRetorno::ResultadoDebito r;
    {
        const WaitCursor espera;
        // The whole list of rows is handed over, the charged ones included; the choice of which to
        // debit is not made here.
        r = LancamentoRetorno::Debitar(m_importacao.linhas, o, [] { QCoreApplication::processEvents(); });
    }
    legenda(QStringLiteral("LbEfectuadosD"), QString::number(r.Efectuados));
    legenda(QStringLiteral("LbTotalD"), dinheiro(r.TotalDebitado));
    controlo(QStringLiteral("BtFecharD"))->show();
    if (r.falha)
        MsgBox::critical(this, r.falha.text);
    if (!r.NaoLancadas.isEmpty())
        MsgBox::info(this, QStringLiteral("Registos não debitados:\n") + r.NaoLancadas.join(u'\n'));
    if (!r.Refeitos.isEmpty())
        MsgBox::info(this, TotaisRefeitos::AvisoLote + r.Refeitos.join(u'\n'));
    if (!r.Avisos.isEmpty())
        MsgBox::info(this, r.Avisos.join(u'\n'));
}

// Gathers the print options from the panel and hands over the function that composes the list into
// the spool file.
void Soc814R::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor espera;
    (void)IconesDebito::GravarEmFalta();
    ListaRetorno::Opcoes o;
    // The position of the checked option is the mode itself: the second button, index 1, gives
    // Modo(1).
    for (int i = 0; i < 3; ++i)
        if (Controlo<QRadioButton>(*this, QStringLiteral("Option1"), i)->isChecked())
            o.modo = ListaRetorno::Modo(i);
    // The date comes from the posting panel's box, so a date changed there also appears in the
    // print.
    o.data = texto(QStringLiteral("TxtData"));
    m_painelImpressao.lerFonte(o);
    o.cores = CoresListagem::Ler();
    // The list is composed from the rows in m_importacao, so neither the widths nor the texts of
    // the grid affect it.
    m_painelImpressao.imprimir(
        [&](const QString& spool) { return ListaRetorno::Compor(m_importacao.linhas, o, spool); },
        ListaRetorno::TituloPrevisao, QPageLayout::Portrait);
}
