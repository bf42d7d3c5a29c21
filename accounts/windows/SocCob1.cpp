/*
 * Lets the user list, insert, change, delete and print payment collectors, kept through
 * FicheiroCobradores. The window has two faces in one place: a grid of collectors and, beneath it,
 * eight text boxes for one of them. Choosing a grid row loads the boxes and sets m_codigo, which
 * then decides whether a save rewrites that collector or, at 0, adds a new one. A snapshot taken
 * at loading lets the save notice a record changed since. The caption of Botao4 doubles as the
 * flag for which face is showing, so code that swaps the faces must keep it in step.
 */
#include "accounts/windows/SocCob1.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "accounts/model/CaixasListagem.h"
#include "accounts/model/ListagemCobradores.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/records/FicheiroCobradores.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/soc.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using namespace WindowParts;
using L = DesignLayout;

constexpr double Largura = 12000, Altura = 6915;
constexpr qint16 TeclaEnter = 13, TeclaCima = 38, TeclaBaixo = 40;

// The bars separate the columns and "<" aligns one to the left. These eight columns are not the
// eight boxes: the grid starts with the code and has no e-mail, so a column number cannot serve as
// a box index.
const QString Cabecalho = QStringLiteral("Código|<Nome|<Morada|<Localidade|<mora2|<Telef|<fax|<telem");
// Width 0 hides the mora2 column from the user, but its text stays in the grid and listar still
// passes it on.
constexpr double Larguras[] = {1000, 4500, 3500, 3000, 0, 1500, 1500, 1500};
const char* const Legendas[] = {"Nome.........:", "Morada......:", "", "Localidade:",
                                "Telefone....:", "Fax.............:", "Telemóvel.:", "Email..........:"};

// nome is the key botao() finds the button by; legenda is only its first caption, since several
// captions are rewritten as the window changes state.
struct BotaoBarra {
    const char* nome;
    const char* legenda;
};
// The button bar, from the left.
constexpr BotaoBarra Barra[] = {{"Botao1", "Voltar"},           {"Botao2", "Gravar"},
                                {"Botao5", "Eliminar Cobrador"}, {"Botao6", "Listagem Cobradores"},
                                {"Botao3", " Inserir Cobrador"}, {"Botao4", "Locais Existentes"}};

QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 11760, 420}, Painel(Escuro, "Locais de Cobrança", Branco), -1, {},
         L::Width},
        {"Dunmar.LabelEscuro", "Lb2", {120, 660, 11760, 5160}, Painel(Face), -1, {}, L::Width | L::Height},
    };
    for (int i = 0; i < 8; ++i) {
        // Boxes stand 570 apart: box 0 at 300, box 7 at 300 + 7 * 570 = 4290, ending at 4650
        // inside the 5160 high panel.
        const double topo = 300 + i * 570;
        // An empty legend creates no label, so Label1 has no index 2 although Txt1 does.
        if (*Legendas[i])
            t.append({"VB.Label", "Label1", {360, topo, 1560, 330}, Legenda(QString::fromUtf8(Legendas[i])), i, "Lb2"});
        t.append({"Quilla.Txt", "Txt1", {1980, topo, 7500, 360}, Caixa(), i, "Lb2"});
    }
    // FR1 has the same rectangle as Lb2, so showing it covers the boxes and hiding it uncovers
    // them. Lb2 itself is never hidden here; move or resize both together.
    t.append({"Dunmar.LabelEscuro", "FR1", {120, 660, 11760, 5160}, Painel(Face), -1, {}, L::Width | L::Height});
    t.append({"Dunmar.LabelEscuro", "LB3", {120, 5940, 11760, 735}, Painel(Face), -1, {}, L::Top | L::Width});
    double esquerda = 120;
    for (const BotaoBarra& b : Barra) {
        t.append({"Kestrin.BtImg", b.nome, {esquerda, 120, 1860, 495}, Botao(QString::fromUtf8(b.legenda)), -1, "LB3"});
        // Each step is the 1860 width plus a gap of 80. The sixth button starts at 9820 and ends
        // at 11680, just inside the 11760 wide bar, so a seventh would not fit.
        esquerda += 1940;
    }
    PropertyBag painelImpressao = Painel(Face);
    painelImpressao.add(QStringLiteral("Visible"), false);
    t += {
        {"Dunmar.LabelEscuro", "FrPrint2", {3000, 1800, 6000, 2700}, painelImpressao, -1, {}},
        {"Dunmar.LabelEscuro", "LbFrPrint2", {60, 60, 5880, 390},
         Painel(Escuro, "Imprimir Listagem de Cobradores", Branco), -1, "FrPrint2"},
        {"Kestrin.BtImg", "Botao14", {240, 1920, 1700, 495}, Botao("Imprimir"), -1, "FrPrint2"},
        {"Kestrin.BtImg", "Botao12", {2150, 1920, 1700, 495}, Botao("Ver Antes"), -1, "FrPrint2"},
        {"Kestrin.BtImg", "Botao13", {4060, 1920, 1700, 495}, Botao("Cancelar"), -1, "FrPrint2"},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, 11640, 5040}, {}, -1, "FR1", L::Width | L::Height},
        {"VB.OptionButton", "Option2", {360, 720, 2600, 360}, Opcao("Listagem Normal", true), -1, "FrPrint2"},
        {"VB.OptionButton", "Option3", {360, 1200, 2600, 360}, Opcao("Listagem Completa"), -1, "FrPrint2"},
    };
    return t;
}

}  // namespace

SocCob1::SocCob1(QWidget* parent)
    : WindowBase(QStringLiteral("SocCob1"), QStringLiteral("Cobradores ou Locais de Cobrança"),
                 QSizeF(Largura, Altura), parent),
      m_label10(addHiddenLabel(QStringLiteral("Label10"), QStringLiteral("0"))),
      m_label11(addHiddenLabel(QStringLiteral("Label11"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_lb1 = Controlo<ControlBase>(*this, QStringLiteral("LB1"));
    designLayout().setFirstPanel(m_lb1);
    m_fr1 = Controlo(*this, QStringLiteral("FR1"));
    m_frPrint2 = Controlo(*this, QStringLiteral("FrPrint2"));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_option2 = Controlo<QRadioButton>(*this, QStringLiteral("Option2"));
    m_option3 = Controlo<QRadioButton>(*this, QStringLiteral("Option3"));
    Centrar(*this, *m_frPrint2);
    for (int i = 0; i < 8; ++i) {
        Txt* caixa = Controlo<Txt>(*this, QStringLiteral("Txt1"), i);
        m_txt1 << caixa;
        // The index is captured by value so that each box knows its neighbours. The key arrives by
        // reference, which needs a direct connection.
        connect(caixa, &TextBox::KeyDown, this, [this, i](qint16& tecla, qint16&) { teclaCaixa(i, tecla); },
                Qt::DirectConnection);
    }

    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"Botao1", [this] { unload(); }},
        {"Botao2", [this] { gravar(); }},
        {"Botao5", [this] { eliminar(); }},
        {"Botao6", [this] { MostrarPainel(*m_sb1, *m_frPrint2, *this); }},
        {"Botao3", [this] { inserir(); }},
        {"Botao4", [this] { alternarTabela(); }},
        {"Botao14", [this] { imprimir(QStringLiteral("1")); }},
        {"Botao12", [this] { imprimir(QStringLiteral("0")); }},
        {"Botao13", [this] { EsconderPainel(*m_sb1, *m_frPrint2); }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(botao(nome), this, accao);
    connect(m_grid1, &MSFlexGrid::DblClick, this, &SocCob1::seleccionar);
    connect(
        m_grid1, &MSFlexGrid::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == TeclaEnter)
                seleccionar();
            // The search is given the key and row of the previous key press, so both fields are
            // updated only after it. The row is read again because the search may have moved it.
            TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
            m_ultimaTecla = tecla;
            m_ultimaLinha = m_grid1->Row();
        },
        Qt::DirectConnection);

    // Load.
    const WaitCursor busy;
    m_grid1->setFixedCols(0);
    m_grid1->setFormatString(Cabecalho);
    // Widths come after the format string, which creates the columns and gives them widths of its
    // own.
    for (int c = 0; c < 8; ++c)
        m_grid1->setColWidth(c, Larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    mostrarTabela();
    botao("Botao3")->setFocus();
}

CaptionBase* SocCob1::botao(const char* nome) const
{
    return Controlo<CaptionBase>(*this, QString::fromLatin1(nome));
}

void SocCob1::prompt(const QString& texto) { m_lb1->writeMember(QStringLiteral("Caption"), texto); }

void SocCob1::EncherGrid()
{
    const WaitCursor busy;
    // Cutting back to the header row drops the old collectors before the new ones are read. Row 0
    // is the header, so three collectors make four rows and the first goes to row 1; with none,
    // only the header remains.
    m_grid1->setRows(1);
    const QList<QStringList> linhas = FicheiroCobradores::LinhasTabela(FicheiroCobradores::LerActivos());
    m_grid1->setRows(int(linhas.size()) + 1);
    for (int i = 0; i < linhas.size(); ++i)
        m_grid1->gridModel()->setRowTexts(i + 1, linhas[i]);
}

void SocCob1::EncherTabela(int codigo)
{
    const WaitCursor busy;
    Cobrador c;
    // Taken first: a change between it and the read makes the save ask, never overwrite.
    m_lido = RecordSnapshot::take(Cobrador::fileName, Cobrador::length, codigo);
    if (const Failure f = FicheiroCobradores::Ler(codigo, c)) {
        MsgBox::critical(this, f.text);
        return;
    }
    const FicheiroCobradores::Textos textos = FicheiroCobradores::TextosDe(c);
    for (int i = 0; i < 8; ++i)
        m_txt1[i]->writeTexto(textos[size_t(i)]);
}

// Opens the current grid row for editing. A cell that is not a number, such as the header's,
// leaves m_codigo as it was.
void SocCob1::seleccionar()
{
    bool numero = false;
    const int codigo = m_grid1->TextMatrix(m_grid1->Row(), 0).toInt(&numero);
    if (numero)
        m_codigo = codigo;
    if (m_codigo <= 0)
        return;
    EncherTabela(m_codigo);
    // The grid is showing at this point, so this call hides it. It also disables Botao2 and Botao5
    // and sets another prompt, which is why the buttons and the prompt are set after it.
    alternarTabela();
    CaptionBase* gravar = botao("Botao2");
    gravar->writeCaption(QStringLiteral("Gravar Alteração"));
    gravar->setEnabled(true);
    gravar->show();
    botao("Botao5")->show();
    botao("Botao5")->setEnabled(true);
    prompt(QStringLiteral("Alterar ou Eliminar Cobrador"));
}

// Any caption other than "Locais Existentes" means the grid is showing and must be hidden.
// Changing that text in one place only would break the switch.
void SocCob1::alternarTabela()
{
    CaptionBase* alternar = botao("Botao4");
    if (alternar->Caption() != u"Locais Existentes") {
        prompt(QStringLiteral("Locais de Cobrança"));
        alternar->writeCaption(QStringLiteral("Locais Existentes"));
        botao("Botao6")->hide();
        m_fr1->hide();
        botao("Botao2")->setEnabled(false);
        botao("Botao5")->setEnabled(false);
    } else {
        mostrarTabela();
    }
}

// Refills the grid from the file each time it is shown, so saved changes appear then. Save and
// delete are hidden because they act on the boxes, now covered.
void SocCob1::mostrarTabela()
{
    botao("Botao4")->writeCaption(QStringLiteral("Ocultar Tabela"));
    m_fr1->show();
    EncherGrid();
    botao("Botao6")->show();
    prompt(QStringLiteral("Faça duplo clique para alterar ou eliminar cobrador"));
    botao("Botao2")->hide();
    botao("Botao5")->hide();
}

void SocCob1::inserir()
{
    prompt(QStringLiteral("Inserir Novo Cobrador"));
    // Code 0 makes gravar add a collector instead of rewriting the one last chosen.
    m_codigo = 0;
    for (Txt* caixa : m_txt1)
        caixa->writeTexto(QString());
    CaptionBase* gravar = botao("Botao2");
    gravar->writeCaption(QStringLiteral("Gravar"));
    gravar->show();
    gravar->setEnabled(true);
    botao("Botao5")->hide();
    botao("Botao4")->writeCaption(QStringLiteral("Locais Existentes"));
    m_fr1->hide();
    m_txt1[0]->setFocus();
}

void SocCob1::gravar()
{
    CaptionBase* gravar = botao("Botao2");
    FicheiroCobradores::Textos textos;
    for (int i = 0; i < 8; ++i)
        textos[size_t(i)] = m_txt1[i]->Texto();
    // Asked before anything is disabled, so a refusal leaves the window as it was.
    if (!ConfirmarGravacao(this, FicheiroCobradores::CamposAGravar(textos)))
        return;
    Failure falha;
    bool alterado = false;
    RestoreOnThrow repor;  // a save that fails half way gives the button back
    {
        const WaitCursor busy;
        // The button stays disabled after a successful save, until inserir or seleccionar enables
        // it. Otherwise a second click would save a new collector again, as m_codigo is still 0.
        // The early returns below must enable it themselves.
        repor.disable(gravar);
        if (m_codigo > 0) {
            // A collector is rewritten whole: only over the record the boxes
            // were filled from, checked and written while no other
            // workstation writes.
            const ServerLock lock([this] { return Serv::Reservar(this); });
            if (!lock.held()) {
                gravar->setEnabled(true);
                return;
            }
            alterado = !m_lido.current();
            if (!alterado)
                falha = FicheiroCobradores::Gravar(m_codigo, textos);
        } else {
            Serv aviso;
            falha = FicheiroCobradores::Gravar(m_codigo, textos, &aviso);
        }
    }
    // The lock and the wait pointer have ended by now, so no other workstation is held up while
    // the user answers. Accepting reloads the boxes and takes a new snapshot; declining keeps the
    // typed text and the old snapshot, so the next save asks again.
    if (alterado) {
        gravar->setEnabled(true);
        if (GravarSobreOLido::LerDeNovo(
                this, QStringLiteral("este cobrador"),
                QStringLiteral("Deseja ler o cobrador como ficou gravado? As alterações feitas aqui perdem-se.")))
            EncherTabela(m_codigo);
        return;
    }
    if (falha) {
        MsgBox::critical(this, falha.text);
        gravar->setEnabled(true);
        return;
    }
    gravar->writeCaption(QStringLiteral("Gravado"));
    botao("Botao3")->setFocus();
}

void SocCob1::eliminar()
{
    if (m_codigo > 0) {
        Failure falha;
        {
            const WaitCursor busy;
            falha = FicheiroCobradores::Eliminar(m_codigo);
        }
        if (falha) {
            MsgBox::critical(this, falha.text);
            return;
        }
        for (int r = 1; r < m_grid1->Rows(); ++r) {
            // The code is compared as text, so column 0 must hold the plain decimal number.
            if (m_grid1->TextMatrix(r, 0) != QString::number(m_codigo))
                continue;
            for (Txt* caixa : m_txt1)
                caixa->writeTexto(QString());
            // Two rows mean the header and one collector. MSFlexGrid refuses to remove its last
            // non-fixed row, so the row count is reduced instead.
            if (m_grid1->Rows() == 2)
                m_grid1->setRows(1);
            else
                m_grid1->RemoveItem(r);
            break;
        }
    }
    // The deleted collector is no longer in the boxes: a save must not write
    // a blank active collector over it.
    m_codigo = 0;
    botao("Botao2")->setEnabled(false);
    botao("Botao5")->setEnabled(false);
}

// onde is "1" for the printer and "0" for a preview. It travels in the caption of a hidden label,
// one per kind of listing, where listar reads it back.
void SocCob1::imprimir(const QString& onde)
{
    const bool completa = m_option3->isChecked();
    HiddenLabel* etiqueta = completa ? m_label11 : m_label10;
    etiqueta->setCaption(onde);
    listar(etiqueta, completa);
}

// Prints the rows held by the grid, hidden column included, without reading the file again.
void SocCob1::listar(HiddenLabel* etiqueta, bool completa)
{
    QList<QStringList> linhas;
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        QStringList linha;
        for (int c = 0; c < 8; ++c)
            linha << m_grid1->TextMatrix(r, c);
        linhas << linha;
    }
    const auto tipo = completa ? ListagemCobradores::Tipo::Completa : ListagemCobradores::Tipo::Normal;
    ImpressaoSpool::Resultado r;
    {
        const WaitCursor busy;
        ImpressaoSpool::Saida saida(etiqueta->caption() == u"0");
        r = ImpressaoSpool::Imprimir(
            this,
            [&](const QString& spool) {
                return ListagemCobradores::Compor(linhas, tipo, CaixasListagem::LerCores(), spool);
            },
            saida);
    }
    // The panel closes only when the listing went to the printer; after a preview it stays open,
    // ready for printing.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        EsconderPainel(*m_sb1, *m_frPrint2);
}

// Enter and Down go to the next box, Up to the previous one. In box 7 Enter moves on to the save
// button, if enabled, and Down does nothing; in box 0 Up does nothing.
void SocCob1::teclaCaixa(int i, qint16 tecla)
{
    if (tecla == TeclaEnter) {
        if (i < 7)
            m_txt1[i + 1]->setFocus();
        else if (botao("Botao2")->isEnabled())
            botao("Botao2")->setFocus();
    } else if (tecla == TeclaCima && i > 0) {
        m_txt1[i - 1]->setFocus();
    } else if (tecla == TeclaBaixo && i < 7) {
        m_txt1[i + 1]->setFocus();
    }
}
