/*
 * Gathers members into a grid and prints their cards, card backs or other designs from it. Rows
 * come from the lookup boxes, the filter or a selection file, and the grid's order is the order
 * handed to the composition. The hidden label FileInf holds the stem that picks the design file,
 * the counters and the front or back route. Writing some hidden labels runs a slot, so a caption
 * can pass in a mode or a member code. Both print routes end in executar, which composes, then
 * previews or prints, and counts what was printed.
 */
#include "layouts/windows/SocList.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/Saldos.h"
#include "core/records/Ultimosocio.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/Pesq.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "layouts/model/ComposicaoModelos.h"
#include "layouts/model/ContadorImpressao.h"
#include "layouts/model/PacoteCartoes.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "layouts/model/SeleccaoSocios.h"
#include "layouts/windows/TrabalhoImpressao.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>

namespace {

using namespace WindowParts;
using namespace SeleccaoImpressao;
using L = DesignLayout;

// The window's size in twips, the unit of the whole control table.
constexpr double Largura = 12000, Altura = 9000;
// Key codes as the KeyDown signals deliver them.
constexpr qint16 TeclaEnter = 13, TeclaDelete = 46, TeclaF10 = 121;
// These texts are compared as well as shown: the first two with FileInf, to choose the side and
// the layout of the print panel, and the third with the caption of BtImg10, to tell which side is
// active. A change of wording has to reach whatever writes those captions.
const QString Verso = QStringLiteral("SocCardVerso");
const QString Cartoes = QStringLiteral("SocCrd");
const QString ImprimirVerso = QStringLiteral("Imprimir Verso do Cartão");

// Shared by all windows of this class; when its ficheiro function is set, dialogo calls that in
// place of Qt's file dialogs.
SocList::Dialogos g_dialogos;

// The lookup boxes: name, label, left, top.
struct CaixaProcura {
    const char* nome;
    const char* legenda;
    double esquerda, topo;
};
constexpr CaixaProcura Caixas[] = {
    {"Nsoc", "Nº Sócio......:", 240, 480},   {"Nome", "Nome...........:", 240, 900},
    {"Txt2", "Morada........:", 240, 1320},  {"Txt4", "Localidade.:", 240, 1740},
    {"Txt5", "B.I. Nº............:", 6240, 480}, {"Txt6", "Contribuinte.:", 6240, 900},
    {"Txt7", "Telefone......:", 6240, 1320}, {"Txt8", "Telemóvel..:", 6240, 1740},
};

PropertyBag escondido(PropertyBag b)
{
    b.add(QStringLiteral("Visible"), false);
    return b;
}

QList<ControlDesenho> tabela()
{
    // A row gives class, name, place in twips within the container, properties, index, container
    // and, where present, the layout flags for a resized window. A container's row stands before
    // the rows of its contents.
    QList<ControlDesenho> t = {
        // The decoration: a backdrop under every panel, a strip along the top
        // and one down the left edge; the pictures come with the load.
        {"VB.Image", "Image2", {0, 0, Largura, Altura}, {{"Stretch", true}}, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image1", {0, 0, Largura, 90}, {{"Stretch", true}}, -1, {}, L::Width},
        {"VB.Image", "Image3", {0, 90, 90, Altura - 90}, {{"Stretch", true}}, -1, {}, L::Height},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro",
         "LB1",
         {120, 120, 11760, 420},
         Painel(Escuro, "Impressão de Cartões de Sócio", Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg8", {10680, 150, 1100, 360}, Botao("Ajuda"), -1, {}, L::Left},
        {"Dunmar.LabelEscuro", "LB2", {120, 600, 11760, 2280}, Painel(Face), -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "Lab4",
         {60, 60, 11640, 330},
         Painel(Face, "Indique o Sócio a adicionar à Selecção", 0, 0),
         -1,
         "LB2",
         L::Width},
        {"Kestrin.BtImg", "BtImg9", {10560, 60, 1100, 330}, Botao("Ajuda"), -1, "LB2", L::Left},
    };
    for (const CaixaProcura& c : Caixas) {
        // The name in Caixas serves twice: the box takes it as it is, and its label takes it with
        // "Leg" added, as in "NsocLeg".
        t.append({"VB.Label", QString::fromLatin1(c.nome) + "Leg", {c.esquerda, c.topo, 1500, 330},
                  Legenda(QString::fromUtf8(c.legenda)), -1, "LB2"});
        t.append({"Quilla.Txt", c.nome, {c.esquerda + 1560, c.topo - 30, 3600, 360}, Caixa(), -1, "LB2"});
    }
    // Five buttons share one name and differ by index. Index 0 stands beside the left column at
    // top 450; indexes 1 to 4 go down the right column at 450, 870, 1290 and 1710. The index must
    // agree with the order of m_procura, because it is what procurarExacto receives.
    for (int i = 0; i < 5; ++i)
        t.append({"Kestrin.BtImg", "BtImg6", {i < 1 ? 5460.0 : 11460.0, i < 1 ? 450.0 : 450 + 420.0 * (i - 1), 300, 360},
                  Botao({}), i, "LB2"});
    t += {
        {"Kestrin.BtImg", "BtImg5", {5460, 870, 300, 360}, Botao({}), -1, "LB2"},
        {"Kestrin.BtImg", "BtImg4", {5460, 1290, 300, 360}, Botao({}), -1, "LB2"},
        {"Kestrin.BtImg", "BtImg3", {5460, 1710, 300, 360}, Botao({}), -1, "LB2"},
        {"Kestrin.BtImg", "BtImg2", {5200, 60, 2400, 330}, Botao("Confirmar"), -1, "LB2"},
        {"Kestrin.BtImg", "BtImg1", {7800, 60, 2600, 330}, Botao("Lista de Sócios"), -1, "LB2"},
        {"Dunmar.LabelEscuro", "LB3", {120, 2940, 9240, 5940}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "Label3",
         {60, 60, 5000, 330},
         Painel(Face, "Sócios Seleccionados para Impressão (0)", 0, 0),
         -1,
         "LB3"},
        {"VB.Label", "Label7", {5400, 90, 1800, 300}, Legenda("Remover Sócio Nº"), -1, "LB3", L::Left},
        {"Quilla.Txt", "Txt1", {7200, 60, 1200, 360}, Caixa(true, 2), -1, "LB3", L::Left},
        {"Kestrin.BtImg", "BtImg7", {8460, 60, 600, 360}, Botao("OK"), -1, "LB3", L::Left},
        {"Dunmar.LabelEscuro", "Frame1", {9420, 2940, 2460, 5940}, Painel(Face), -1, {}, L::Left | L::Height},
    };
    const char* const botoes[][2] = {
        {"Botao1", "Voltar"},        {"Botao2", "Imprimir"},          {"Botao3", "Definir Cartão"},
        {"Botao4", "Definições da Impressora"}, {"Botao14", "Limpar Lista"}, {"Botao5", "Seleccionar entre Números"},
        {"BtImg11", "Abrir Selecção"}, {"BtImg12", "Guardar Selecção"}, {"BtImg10", "Imprimir Verso do Cartão"},
        {"BtImg13", "Criar Ficheiro Zip p/Cartões"}};
    double topo = 1500;
    // The buttons are stacked 440 twips apart, hidden ones included, so showing BtImg10 and
    // BtImg13 later moves nothing. The tenth starts at 1500 + 9 * 440 = 5460 and ends at 5880,
    // just inside Frame1's height of 5940; another button would not fit.
    for (const auto& b : botoes) {
        PropertyBag bag = Botao(QString::fromUtf8(b[1]));
        if (!qstrcmp(b[0], "BtImg10") || !qstrcmp(b[0], "BtImg13"))
            bag = escondido(bag);
        t.append({"Kestrin.BtImg", b[0], {120, topo, 2220, 420}, bag, -1, "Frame1", L::Top});
        topo += 440;
    }
    PropertyBag copias = Caixa(true, 2);
    copias.add(QStringLiteral("FormatarNum"), QStringLiteral("0"));
    t += {
        {"VB.Label", "Label5", {120, 120, 2220, 300}, Legenda("Modelo a imprimir"), -1, "Frame1"},
        {"VB.ComboBox", "Combo3", {120, 420, 2220, 315}, {}, -1, "Frame1"},
        {"VB.Label", "Label6", {120, 780, 2280, 300}, Legenda("Nº de Impressões por Sócio"), -1, "Frame1"},
        {"Quilla.Txt", "Txt3", {600, 1080, 1200, 360}, copias, -1, "Frame1"},
        // The print panel.
        {"Dunmar.LabelEscuro", "Frame4", {2400, 1500, 7200, 4815}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lab2",
         {60, 60, 7080, 390},
         Painel(Escuro, "Imprimir Cartões de Sócio", Branco),
         -1,
         "Frame4"},
        {"VB.Label", "Label8", {240, 600, 2400, 300}, Legenda("Impressora..:"), -1, "Frame4"},
        {"VB.ComboBox", "Combo4", {2700, 570, 4200, 315}, {}, -1, "Frame4"},
        {"VB.Label", "Label9", {240, 1020, 2400, 300}, Legenda("Orientação da Impressão..:"), -1, "Frame4"},
        {"VB.ComboBox", "Combo5", {2700, 990, 4200, 315}, {}, -1, "Frame4"},
        {"Vindal.ChBx", "ChBx3", {240, 1440, 6660, 360}, Marca("Imprimir Frente e Verso", false), -1, "Frame4"},
        {"Dunmar.LabelEscuro", "Frame5", {240, 1800, 6720, 1900}, Painel(Face), -1, "Frame4"},
    };
    const char* const ordens[] = {"Ordem Numérica  - Nº de Sócio", "Ordem Alfabética - Nome de Sócio",
                                  "Ordem Alfabética - Morada", "Ordem Alfabética - Localidade"};
    // The index of an order box is what ordenar turns into a sort column, so these texts must stay
    // in the order of the grid's columns.
    for (int i = 0; i < 4; ++i)
        t.append({"Vindal.ChBx", "ChBx1", {120, 100 + 440.0 * i, 6480, 360}, Marca(QString::fromUtf8(ordens[i]), false),
                  i, "Frame5"});
    t += {
        {"Kestrin.BtImg", "Botao7", {240, 3960, 2100, 495}, Botao("Imprimir"), -1, "Frame4"},
        {"Kestrin.BtImg", "Botao10", {2550, 3960, 2100, 495}, Botao("Ver Antes"), -1, "Frame4"},
        {"Kestrin.BtImg", "Botao9", {4860, 3960, 2100, 495}, Botao("Cancelar"), -1, "Frame4"},
        {"Dunmar.LabelEscuro", "IMBC", {240, 480, 6720, 3255}, escondido(Painel(Face)), -1, "Frame4"},
        {"VB.Label", "Label21", {240, 600, 6240, 300}, Legenda("A enviar os dados necessários. Aguarde..."), -1,
         "IMBC"},
        // The filter panel.
        {"Dunmar.LabelEscuro", "Frame3", {2100, 1200, 7800, 5400}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "Lab3", {60, 60, 7680, 390}, Painel(Escuro, "Seleccionar Sócios entre Números", Branco),
         -1, "Frame3"},
        {"VB.Label", "Label10", {240, 600, 1800, 300}, Legenda("Do Sócio Nº...:"), -1, "Frame3"},
        {"Quilla.Txt", "Socio1", {2100, 570, 1500, 360}, Caixa(true, 2), -1, "Frame3"},
        {"VB.Label", "Label11", {3900, 600, 1500, 300}, Legenda("ao Sócio Nº"), -1, "Frame3"},
        {"Quilla.Txt", "Socio2", {5400, 570, 1500, 360}, Caixa(true, 2), -1, "Frame3"},
        {"VB.Label", "Label12", {240, 1080, 1800, 300}, Legenda("Da Categoria.:"), -1, "Frame3"},
        {"VB.ComboBox", "Combo1", {2100, 1050, 4800, 315}, {}, -1, "Frame3"},
        {"VB.Label", "Label13", {240, 1500, 1800, 300}, Legenda("à Categoria....:"), -1, "Frame3"},
        {"VB.ComboBox", "Combo2", {2100, 1470, 4800, 315}, {}, -1, "Frame3"},
        {"VB.Label", "Label14", {240, 1980, 1800, 300}, Legenda("Com saldo c/c de:"), -1, "Frame3"},
        {"Quilla.Txt", "Txt9", {2100, 1950, 1500, 360}, Caixa(false, 1), -1, "Frame3"},
        {"VB.Label", "Label15", {3900, 1980, 600, 300}, Legenda("até"), -1, "Frame3"},
        {"Quilla.Txt", "Txt10", {4500, 1950, 1500, 360}, Caixa(false, 1), -1, "Frame3"},
        {"VB.Label", "Label16", {240, 2460, 1800, 300}, Legenda("Do Cobrador.:"), -1, "Frame3"},
        {"VB.ComboBox", "Combo6", {2100, 2430, 4800, 315}, {}, -1, "Frame3"},
        {"VB.Label", "Label17", {240, 2880, 1800, 300}, Legenda("Ao Cobrador.:"), -1, "Frame3"},
        {"VB.ComboBox", "Combo7", {2100, 2850, 4800, 315}, {}, -1, "Frame3"},
        {"Vindal.ChBx", "Check2", {240, 3360, 3600, 360}, Marca("Apenas Sócios com Foto", false), -1, "Frame3"},
        {"Vindal.ChBx", "Check1", {3960, 3360, 3600, 360}, Marca("Apenas Sócios sem E-mail", false), -1, "Frame3"},
        {"Kestrin.BtImg", "Botao8", {1200, 4560, 2600, 495}, Botao("Enviar para a Selecção"), -1, "Frame3"},
        {"Kestrin.BtImg", "Botao6", {4000, 4560, 2600, 495}, Botao("Cancelar"), -1, "Frame3"},
        // The work notice.
        {"Dunmar.LabelEscuro", "Frame2", {3000, 3600, 6000, 1200}, escondido(Painel(Face)), -1, {}},
        {"VB.Label", "Label18", {240, 120, 5520, 300}, Legenda("A Enviar os dados Necessários..."), -1, "Frame2"},
    };
    return t;
}

// An index of -1 asks for a control that has none; ChBx1 is the one here that needs an index from
// 0 to 3.
ChBx* marca(const QWidget& w, const char* nome, int indice = -1)
{
    return Controlo<ChBx>(w, QString::fromLatin1(nome), indice);
}
Txt* caixa(const QWidget& w, const char* nome) { return Controlo<Txt>(w, QString::fromLatin1(nome)); }
QComboBox* lista(const QWidget& w, const char* nome) { return Controlo<QComboBox>(w, QString::fromLatin1(nome)); }

// The number in the first two characters of a list entry ("07 - Efectivo").
int numeroDaEntrada(const QComboBox* c) { return c->currentText().left(2).trimmed().toInt(); }

}  // namespace

void SocList::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

// Builds the controls, connects them and fills them last. The hidden labels come first, in the
// initialiser list, because the connections below need them. Failures while the lists are read in
// Form_Load leave the constructor as exceptions, so the window does not open half filled.
SocList::SocList(QWidget* parent)
    : WindowBase(QStringLiteral("SocList"), QStringLiteral("Impressão de Cartões de Sócio"),
                 QSizeF(Largura, Altura), parent),
      m_fileInf(addHiddenLabel(QStringLiteral("FileInf"))),
      m_opName(addHiddenLabel(QStringLiteral("OpName"))),
      m_verso(addHiddenLabel(QStringLiteral("verso"))),
      m_apresenta(addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"))),
      m_cdInt(addHiddenLabel(QStringLiteral("CdInt"), QStringLiteral("0"))),
      m_label22(addHiddenLabel(QStringLiteral("Label22"), QStringLiteral("0"))),
      m_label23(addHiddenLabel(QStringLiteral("Label23"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    // Balances may be negative, so both boxes accept either sign.
    for (const char* nome : {"Txt9", "Txt10"})
        MoneyBox::prepare(*caixa(*this, nome), QStringLiteral("Com saldo c/c de"), MoneyText::Sign::Any);
    Controlo<Txt>(*this, QStringLiteral("Txt3"))->writeTexto(QStringLiteral("1"));
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_grid2 = Grelha(*this, QStringLiteral("Grid2"), {60, 480, 9120, 5400}, QStringLiteral("LB3"),
                     L::Width | L::Height);
    m_fls = ImagemProgresso(*this, QStringLiteral("FLS"), {240, 600, 5520, 420}, QStringLiteral("Frame2"));
    m_imbc2 = ImagemProgresso(*this, QStringLiteral("IMBC2"), {240, 1080, 6240, 420}, QStringLiteral("IMBC"));
    for (const char* p : {"Frame2", "Frame3", "Frame4"})
        Centrar(*this, *Controlo(*this, QString::fromLatin1(p)));
    // The captions the main window writes come through hidden labels of the controls' names.
    for (const char* c : {"LB1", "Botao3", "Lab2", "BtImg10"}) {
        const QString nome = QString::fromLatin1(c);
        // The hidden label and the visible control bear the same name; a text written to the first
        // is copied to the second.
        connect(addHiddenLabel(nome), &HiddenLabel::changed, this,
                [this, nome](const QString& t) { caption(nome, t); });
    }
    // From here on a changed caption acts as a call: FileInf switches the mode, verso reveals the
    // buttons for the back, and Apresenta adds the member whose code it holds.
    connect(m_fileInf, &HiddenLabel::changed, this, &SocList::mudarModo);
    connect(m_verso, &HiddenLabel::changed, this, &SocList::mudarVerso);
    connect(m_apresenta, &HiddenLabel::changed, this, &SocList::adicionar);

    // The order is fixed by two other places: the index of the BtImg6 buttons and the list of
    // searches in procurarExacto. Swapping two names would search one field with the text of
    // another.
    for (const char* n : {"Nsoc", "Txt5", "Txt6", "Txt7", "Txt8"})
        m_procura << caixa(*this, n);
    for (int i = 0; i < 5; ++i) {
        // The key is passed by reference, so the connection is direct: a queued slot would run
        // after the signal's arguments were gone.
        connect(m_procura[i], &TextBox::KeyDown, this,
                [this, i](qint16& tecla, qint16&) {
                    if (tecla == TeclaEnter)
                        procurarExacto(i);
                },
                Qt::DirectConnection);
        AoClicar(*this, QStringLiteral("BtImg6"), this, [this, i] { procurarExacto(i); }, i);
    }
    // Each pair joins a text box to its search button; the pair's index is the field number that
    // pesquisar expects.
    const char* const pesquisas[][2] = {{"Nome", "BtImg5"}, {"Txt2", "BtImg4"}, {"Txt4", "BtImg3"}};
    for (int i = 0; i < 3; ++i) {
        connect(caixa(*this, pesquisas[i][0]), &TextBox::KeyDown, this,
                [this, i](qint16& tecla, qint16&) {
                    if (tecla == TeclaEnter || tecla == TeclaF10)
                        pesquisar(i);
                },
                Qt::DirectConnection);
        AoClicar(*this, QString::fromLatin1(pesquisas[i][1]), this, [this, i] { pesquisar(i); });
    }
    connect(caixa(*this, "Txt1"), &TextBox::KeyDown, this,
            [this](qint16& tecla, qint16&) {
                if (tecla == TeclaEnter)
                    removerNumero();
            },
            Qt::DirectConnection);
    for (const char* s : {"Socio1", "Socio2"}) {
        Txt* t = caixa(*this, s);
        // A text that is not a number gives way to the default kept in the "primeiro" property,
        // which Form_Load sets to 1 for the first box and to the last member's number for the
        // second. An empty box is treated by the same test.
        connect(t->box(), &QLineEdit::editingFinished, this, [t] {
            if (!Regional::parseNumber(t->Texto().trimmed()))
                t->writeTexto(t->property("primeiro").toString());
        });
    }
    for (int i = 0; i < 4; ++i)
        AoClicar(*this, QStringLiteral("ChBx1"), this, [this, i] { ordenar(i); }, i);

    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"LB1",
         [this] {
             // The caption bar doubles as a minimise button, and the window title takes its text
             // so that the minimised window can be recognised.
             setWindowTitle(caption(QStringLiteral("LB1")));
             showMinimized();
         }},
        {"BtImg8", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\") + m_fileInf->caption() + ".rtf", this); }},
        {"BtImg9", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soccirc3.rtf"), this); }},
        {"BtImg1", [this] { listaSocios(); }},
        {"BtImg2",
         [this] {
             // CdInt holds the code of the member found but not yet added, and 0 when there is
             // none. Copying it to Apresenta is what runs adicionar.
             if (m_cdInt->caption().toDouble() > 0)
                 m_apresenta->setCaption(m_cdInt->caption());
             m_procura[0]->setFocus();
         }},
        {"BtImg7", [this] { removerNumero(); }},
        {"Botao1", [this] { voltar(); }},
        {"Botao2", [this] { mostrarPainel(Controlo(*this, QStringLiteral("Frame4"))); }},
        {"Botao3", [this] { abrirDesenhador(); }},
        {"Botao4", [this] { ImpreCxTxt::ConfigurarImpressora(this); }},
        {"Botao14", [this] { limpar(); }},
        {"Botao5", [this] { abrirFiltro(); }},
        {"Botao7", [this] { imprimir(QStringLiteral("1")); }},
        {"Botao10", [this] { imprimir(QStringLiteral("0")); }},
        {"Botao9", [this] { esconderPaineis(); }},
        {"Botao8", [this] { enviarParaSeleccao(); }},
        {"Botao6", [this] { esconderPaineis(); }},
        {"BtImg10", [this] { alternarFrenteVerso(); }},
        {"BtImg11", [this] { abrirSeleccao(); }},
        {"BtImg12", [this] { guardarSeleccao(); }},
        {"BtImg13", [this] { criarZip(); }},
    };
    // The connection keeps its own copy of each function, so the local table may go when the
    // constructor ends.
    for (const auto& [nome, accao] : comandos)
        AoClicar(*this, QString::fromLatin1(nome), this, accao);

    QComboBox* impressoras = lista(*this, "Combo4");
    connect(impressoras, &QComboBox::textActivated, this, [](const QString& nome) {
        // The name is matched against the installed printers again, so one removed since the list
        // was filled is ignored. The printer is shared with the rest of the program, and is
        // touched only when the choice differs.
        const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
        if (!instalada.isEmpty() && instalada != currentPrinter().printerName())
            currentPrinter().setPrinterName(instalada);
    });
    connect(lista(*this, "Combo5"), &QComboBox::activated, this, [](int i) {
        currentPrinter().setPageOrientation(i == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    });
    connect(m_grid2, &MSFlexGrid::KeyDown, this,
            [this](qint16& tecla, qint16) {
                // Row 0 is the header and is not to be deleted, hence both tests.
                if (tecla == TeclaDelete && m_grid2->Rows() > 1 && m_grid2->Row() >= 1)
                    removerLinha(m_grid2->Row());
            },
            Qt::DirectConnection);
    connect(m_grid2, &MSFlexGrid::KeyPress, this,
            [this](qint16& tecla) {
                // The previous key and row go into the search before they are replaced, so the
                // order of these three statements matters.
                TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid2, tecla, m_ultimaTecla, m_ultimaLinha);
                m_ultimaLinha = m_grid2->Row();
                m_ultimaTecla = tecla;
            },
            Qt::DirectConnection);
    connect(m_grid2, &MSFlexGrid::RowColChange, this, [this] {
        // Moving to a row puts its member number in the removal box, ready for the OK button. The
        // range test keeps the header row out.
        if (m_grid2->Row() >= 1 && m_grid2->Row() < m_grid2->Rows())
            caixa(*this, "Txt1")->writeTexto(m_grid2->TextMatrix(m_grid2->Row(), ColNumSocio));
        Certo();
    });
    // The member's photo while a row is held down.
    connect(m_grid2, &MSFlexGrid::MouseDown, this, [this](qint16 botao, qint16, float, float) {
        // MouseRow is the row under the pointer and keeps presses on the header away from the
        // photo; other buttons than the left do nothing.
        if (botao != 1 || m_grid2->MouseRow() < 1)
            return;
        FotoDaLinha::Mostrar(m_grid2->TextMatrix(m_grid2->Row(), ColCodInt));
    });
    connect(m_grid2, &MSFlexGrid::MouseUp, this, [this](qint16 botao, qint16, float, float) {
        if (m_grid2->MouseRow() == 0) {
            ordenarCabecalho(botao);
            return;
        }
        FotoDaLinha::Esconder();
    });
    // Comes last because it writes to the grid, the lists and the boxes made above, and some of
    // those writes run the slots just connected.
    Form_Load();
}

void SocList::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SocList"), [] {
        auto* w = new SocList;
        w->show();
        return w;
    });
}


// --- Mode, captions, panels ------------------------------------------------

void SocList::caption(const QString& controlo, const QString& texto)
{
    // A name that matches no control of this kind is passed over silently, so a misspelt name
    // shows up as a caption that does not change.
    if (auto* c = Controlo<ControlBase>(*this, controlo))
        c->writeMember(QStringLiteral("Caption"), texto);
}

QString SocList::caption(const QString& controlo) const
{
    const auto* c = Controlo<ControlBase>(*this, controlo);
    return c ? c->readMember(QStringLiteral("Caption")).toString() : QString();
}

void SocList::mostrarPainel(QWidget* painel)
{
    // The other panels are put away first, so at most one of the three is open at a time.
    esconderPaineis();
    MostrarPainel(*m_sb1, *painel, *this);
}

void SocList::esconderPaineis()
{
    for (const char* p : {"Frame2", "Frame3", "Frame4"})
        EsconderPainel(*m_sb1, *Controlo(*this, QString::fromLatin1(p)));
}

void SocList::Form_Load()
{
    const WaitCursor busy;
    QComboBox* orientacao = lista(*this, "Combo5");
    orientacao->addItems({QStringLiteral("Imprimir na Vertical"), QStringLiteral("Imprimir na Horizontal")});
    // The main window's decoration, when there is one.
    if (const soc* principal = soc::instance()) {
        // The picture belongs to the main window; without one the decoration stays empty and
        // nothing else depends on it.
        const QPixmap faixa = QPixmap::fromImage(principal->Image4());
        for (const char* n : {"Image1", "Image2"})
            Controlo<QLabel>(*this, QString::fromLatin1(n))->setPixmap(faixa);
    }
    // Collectors: the office first, then every active one.
    QComboBox* de = lista(*this, "Combo6");
    QComboBox* ate = lista(*this, "Combo7");
    // A file of the filter's lists that cannot be read keeps the window from
    // opening: a short range would select short of what the user asked.
    QStringList cobradores{QStringLiteral("00 - Secretaria")};
    const RecordFile cobradoresLidos(Cobrador::fileName, Cobrador::length);
    // Code 0 is left out because the office already stands at the head of the list under 00.
    // Returning true keeps the scan going to the end of the file.
    cobradoresLidos.scanRecords<Cobrador>([&](qint64, const Cobrador& c) {
        if (c.Estado == Cobrador::EstadoActivo && c.CodCobrador > 0)
            cobradores << Regional::formatNumber(c.CodCobrador, u"00") + QStringLiteral(" - ") + c.Nome.trimmed();
        return true;
    });
    // The check comes before the lists are filled, so a failed read leaves them empty and not cut
    // short.
    cobradoresLidos.check();
    de->addItems(cobradores);
    ate->addItems(cobradores);
    // The first list stays on its first entry and the second goes to its last, so the default
    // range runs from the office to the last collector listed.
    ate->setCurrentIndex(ate->count() - 1);
    QComboBox* impressoras = lista(*this, "Combo4");
    impressoras->addItems(installedPrinters());
    impressoras->setCurrentText(currentPrinter().printerName());
    QComboBox* modelos = lista(*this, "Combo3");
    for (int n = 1; n <= ModelosDesenho::Modelos; ++n)
        modelos->addItem(QStringLiteral("Modelo %1").arg(n));
    m_grid2->setFixedCols(0);
    // One row means the header alone. Members start at row 1 throughout this class, and Rows() - 1
    // is their number.
    m_grid2->setRows(1);
    m_grid2->setCols(Colunas);
    m_grid2->setFormatString(Formato);
    for (int c = 0; c < Colunas; ++c)
        m_grid2->setColWidth(c, Larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid2);
    QComboBox* categoriaDe = lista(*this, "Combo1");
    QComboBox* categoriaAte = lista(*this, "Combo2");
    const RecordFile categorias(CategoriaSocio::fileName, CategoriaSocio::length);
    // The record number is the category's number. Records without a name are skipped, so an
    // entry's position in the list may differ from its number; that is why the number is written
    // in front as two digits and read back from there.
    for (int n = 1; n <= CategoriaSocio::Maximo; ++n) {
        const QString nome = categorias.readFields<&CategoriaSocio::Designacao>(n).Designacao;
        if (nome.trimmed().isEmpty())
            continue;
        const QString entrada = Regional::formatNumber(n, u"00") + QStringLiteral(" - ") + nome;
        categoriaDe->addItem(entrada);
        categoriaAte->addItem(entrada);
    }
    categorias.check();
    categoriaAte->setCurrentIndex(categoriaAte->count() - 1);
    const QString primeiro = QStringLiteral("1"), ultimo = Ultimosocio::UltimoSocio();
    caixa(*this, "Socio1")->writeTexto(primeiro);
    // The property holds the value to go back to when the box is left with something that is not a
    // number.
    caixa(*this, "Socio1")->setProperty("primeiro", primeiro);
    caixa(*this, "Socio2")->writeTexto(ultimo);
    caixa(*this, "Socio2")->setProperty("primeiro", ultimo);
    caixa(*this, "Txt9")->writeTexto(QStringLiteral("-999,00"));
    caixa(*this, "Txt10")->writeTexto(QStringLiteral("999,99"));
    Controlo(*this, QStringLiteral("Botao3"))->setVisible(TrabalhoImpressao::NivelTotal());
    marca(*this, "ChBx3")->hide();
    Certo();
}

// Lays out the print panel for the current stem. The box for printing both sides belongs to the
// "SocCrd" stem, which makes the panel 480 twips taller: 4815 becomes 5295 and the buttons go from
// 3960 to 4440. The places are worked out from the design's figures and not from the current ones,
// so repeated switches do not add up.
void SocList::mudarModo()
{
    const bool cartoes = m_fileInf->caption() == Cartoes;
    marca(*this, "ChBx3")->setVisible(cartoes);
    QWidget* frame4 = Controlo(*this, QStringLiteral("Frame4"));
    QWidget* frame5 = Controlo(*this, QStringLiteral("Frame5"));
    QWidget* imbc = Controlo(*this, QStringLiteral("IMBC"));
    const int extra = cartoes ? Twips::toPixels(480) : 0;
    frame5->move(frame5->x(), Twips::toPixels(cartoes ? 2320 : 1800));
    frame4->resize(frame4->width(), Twips::toPixels(4815) + extra);
    imbc->resize(imbc->width(), Twips::toPixels(3255) + extra);
    for (const char* b : {"Botao7", "Botao10", "Botao9"}) {
        QWidget* w = Controlo(*this, QString::fromLatin1(b));
        w->move(w->x(), Twips::toPixels(3960) + extra);
    }
    if (frame4->isVisible())
        MostrarPainel(*m_sb1, *frame4, *this);
}

void SocList::mudarVerso()
{
    // Any value but "1" is ignored, so writing "0" later does not hide the buttons again.
    if (m_verso->caption() != u"1")
        return;
    Controlo(*this, QStringLiteral("BtImg10"))->show();
    Controlo(*this, QStringLiteral("BtImg13"))->show();
}

// Switches between front and back, using the button's own caption as the state: it names the side
// that a click leads to. Found with "Imprimir Verso do Cartão", the window is on the front and
// goes to the back; with any other text it goes to the front.
void SocList::alternarFrenteVerso()
{
    if (caption(QStringLiteral("BtImg10")) != ImprimirVerso) {
        caption(QStringLiteral("BtImg10"), ImprimirVerso);
        caption(QStringLiteral("LB1"), QStringLiteral("Impressão de Cartões de Sócio"));
        caption(QStringLiteral("Botao3"), QStringLiteral("Definir Cartão"));
        caption(QStringLiteral("Lab2"), QStringLiteral("Imprimir Cartões de Sócio"));
        m_fileInf->setCaption(Cartoes);
        m_opName->setCaption(QStringLiteral("Cartões"));
    } else {
        caption(QStringLiteral("BtImg10"), QStringLiteral("Imprimir Frente do Cartão"));
        caption(QStringLiteral("LB1"), QStringLiteral("Imprimir Verso do Cartão de Sócio"));
        caption(QStringLiteral("Botao3"), QStringLiteral("Definir Verso"));
        caption(QStringLiteral("Lab2"), QStringLiteral("Imprimir Verso do Cartão"));
        m_fileInf->setCaption(Verso);
        m_opName->setCaption(QStringLiteral("Verso do Cartão"));
    }
    // Runs after FileInf has its new stem, because that stem names the counters' file; the rows on
    // show still carry the other side's figures until then.
    lerContadores();
}

void SocList::lerContadores()
{
    if (m_grid2->Rows() < 2)
        return;
    // Read whole before any is shown: the grid never shows the counters of
    // the other side, nor some of each; unread, they are left blank.
    QList<ContadorImpressao> lidos;
    try {
        const RecordFile f(ContadoresImpressao::Ficheiro(m_fileInf->caption()), ContadorImpressao::length);
        // The member's internal code is the record number in the counters' file. One record is
        // read for each row, so lidos[r - 1] belongs to grid row r.
        for (int r = 1; r < m_grid2->Rows(); ++r)
            lidos << f.read<ContadorImpressao>(m_grid2->TextMatrix(r, ColCodInt).toLongLong());
        f.check();
    } catch (const VbError&) {
        for (int r = 1; r < m_grid2->Rows(); ++r)
            for (const int c : {ColUltImpressao, ColNumImpressoes})
                m_grid2->setTextMatrix(r, c, {});
        // The failure goes on to the caller once the two columns are blank.
        throw;
    }
    for (int r = 1; r < m_grid2->Rows(); ++r) {
        m_grid2->setTextMatrix(r, ColUltImpressao, TextoUltImpressao(lidos[r - 1].UltImpressao));
        m_grid2->setTextMatrix(r, ColNumImpressoes, QString::number(lidos[r - 1].NumImpressoes));
    }
}

void SocList::abrirDesenhador()
{
    // The operation's name is woven into the designer's labels, so "Cartões" gives "Definir
    // Cartões". It also decides the last argument, which is true for three names and false for the
    // rest.
    const QString op = m_opName->caption();
    TrabalhoImpressao::AbrirDesenhador(
        ficheiroModelo(m_fileInf->caption()),
        {{QStringLiteral("Lb6"), QStringLiteral("Definir ") + op},
         {QStringLiteral("InfMed"), QStringLiteral("Distribuição - ") + op + QStringLiteral(" no papel")},
         {QStringLiteral("Label20"), QStringLiteral("Distãncia entre o Topo do Papel e o 1ª Sócio")},
         {QStringLiteral("Label21"), QStringLiteral("Distãncia da Margem esquerda ao 1º Sócio")},
         {QStringLiteral("Label22"), QStringLiteral("Distãncia entre ") + op + QStringLiteral(" de Sócios na Vertical")},
         {QStringLiteral("Label23"),
          QStringLiteral("Distãncia entre ") + op + QStringLiteral(" de Sócios na Horizontal")},
         {QStringLiteral("Label24"), QStringLiteral("Nº de Sócios na Horizontal")},
         {QStringLiteral("Label25"), QStringLiteral("Nº de Sócios na Vertical")}},
        op == u"Fichas" || op == u"Envelopes" || op == u"Endereços");
}

QString SocList::ficheiroModelo(const QString& stem) const
{
    // The list counts from 0 and the files from 1: the stem "SocCrd" with the second model chosen
    // gives "SocCrd2.inf". The name has no directory, so it depends on the current one.
    return stem + QString::number(lista(*this, "Combo3")->currentIndex() + 1) + QStringLiteral(".inf");
}

void SocList::voltar()
{
    // The orientation list and the preview turn the shared printer, so a landscape setting is
    // undone before the window goes.
    if (currentPrinter().pageLayout().orientation() == QPageLayout::Landscape)
        currentPrinter().setPageOrientation(QPageLayout::Portrait);
    unload();
}

// --- Building the selection ------------------------------------------------

void SocList::Certo()
{
    // The header is not a member, hence the - 1. This has to be called after whatever changes the
    // number of rows.
    caption(QStringLiteral("Label3"),
            QStringLiteral("Sócios Seleccionados para Impressão (%1)").arg(m_grid2->Rows() - 1));
}

// Compares the internal code and not the member number on show. The scan covers the whole grid,
// header aside.
bool SocList::VerExiste(qint64 codInt) const
{
    for (int r = 1; r < m_grid2->Rows(); ++r)
        if (m_grid2->TextMatrix(r, ColCodInt).toLongLong() == codInt)
            return true;
    return false;
}

// Keeps the rows' order and their repetitions, since a member may be in the grid twice on purpose.
// Sorting the grid therefore changes the list that is printed, saved and compared with the last
// front.
QList<qint64> SocList::codigos() const
{
    QList<qint64> l;
    l.reserve(m_grid2->Rows());
    for (int r = 1; r < m_grid2->Rows(); ++r)
        l << m_grid2->TextMatrix(r, ColCodInt).toLongLong();
    return l;
}

void SocList::mostrarSocio(const FichaSocio& s)
{
    // Fills the eight lookup boxes by name; the fields are trimmed so that padding from the record
    // does not end up in a later search.
    const std::pair<const char*, QString> valores[] = {
        {"Nsoc", s.NumSocio}, {"Nome", s.Nome}, {"Txt2", s.Morada},    {"Txt4", s.Localidade},
        {"Txt5", s.NumBI},    {"Txt6", s.NIF},  {"Txt7", s.Telefone}, {"Txt8", s.Telemovel}};
    for (const auto& [nome, valor] : valores)
        caixa(*this, nome)->writeTexto(valor.trimmed());
}

void SocList::procurarExacto(int i)
{
    // In step with the boxes in m_procura: index 0 searches by member number, 1 by BI, 2 by NIF, 3
    // by telephone and 4 by mobile.
    static const Procura procuras[] = {Procura::NumSocio, Procura::BI, Procura::NIF, Procura::Telefone,
                                       Procura::Telemovel};
    const QString texto = m_procura[i]->Texto();
    // An empty box is not searched: the focus moves on to the name box, where the search by text
    // begins.
    if (texto.isEmpty()) {
        caixa(*this, "Nome")->setFocus();
        return;
    }
    std::optional<FichaSocio> achado;
    try {
        const WaitCursor busy;
        achado = Procurar(procuras[i], texto);
    } catch (const VbError& e) {
        MsgBox::critical(this, ErrosNomes::Texto(e));
        return;
    }
    if (!achado) {
        MsgBox::show(this, QMessageBox::NoIcon, NaoEncontrado(procuras[i]));
        return;
    }
    mostrarSocio(*achado);
    // The member found is only proposed here. The code waits in CdInt, and the focus goes to the
    // confirm button, which does the adding.
    m_cdInt->setCaption(QString::number(qint64(achado->CodInt)));
    Controlo(*this, QStringLiteral("BtImg2"))->setFocus();
}

// Opens the search window and hands it the text through the hidden label of the chosen field: 0
// for the name, 1 for the address and 2 for the locality. This window's name goes along to tell
// the search who asked.
void SocList::pesquisar(int campo)
{
    static const char* const caixas[] = {"Nome", "Txt2", "Txt4"};
    const QString prompt = campo == 0 ? QStringLiteral("Indique o Sócio a adicionar à Selecção")
                                      : QStringLiteral("Indique o Sócio a adicionar à selecção");
    Pesq* pesq = Pesq::Abrir(name(), prompt);
    if (!pesq)
        return;
    const QString texto = caixa(*this, caixas[campo])->Texto();
    HiddenLabel* consulta = campo == 0 ? pesq->Nome() : campo == 1 ? pesq->Mora() : pesq->Loca();
    // Emptied first so that the next write changes the caption even when the same text was
    // searched before; the change is what sets the search off.
    consulta->setCaption(QString());
    consulta->setCaption(texto);
}

void SocList::listaSocios()
{
    if (Pesq* pesq = Pesq::Abrir(name(), QStringLiteral("Indique o Sócio a adicionar à Selecção")))
        pesq->Navegar();
}

// Slot of Apresenta: adds the member whose code was written there. The whole row is built before
// the grid is touched, so a failed read shows its message and leaves the selection as it was.
void SocList::adicionar(const QString& codigo)
{
    const qint64 codInt = codigo.toLongLong();
    // Text that is not a number converts to 0 and stops here, and so does the "0" written to
    // Apresenta further down, which comes back through the same slot.
    if (codInt <= 0)
        return;
    if (VerExiste(codInt) &&
        MsgBox::show(this, QMessageBox::Information,
                     QStringLiteral("O sócio já foi seleccionado...\nDeseja adicionar novamente?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QStringList linha;
    try {
        const WaitCursor busy;
        linha = Linha(codInt, m_fileInf->caption(), TabelasConta::Ler(Clock::today(), codInt));
    } catch (const VbError& e) {
        MsgBox::critical(this, ErrosNomes::Texto(e));
        return;
    }
    acrescentarLinhas({linha});
    // Both codes go back to 0, so the confirm button has nothing left to add and the same member
    // can be asked for again as a change of caption.
    m_cdInt->setCaption(QStringLiteral("0"));
    m_apresenta->setCaption(QStringLiteral("0"));
    mostrarSocio(RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(codInt));
    m_grid2->setRow(m_grid2->Rows() - 1);
    m_grid2->setCol(ColNumSocio);
    // Works out how many rows fit, less two, and scrolls so that the new one shows. With a height
    // of 352 and rows of 16 that is 22 - 2 = 20; in a grid of 30 rows the top row becomes 10. The
    // max guards against a row height of zero.
    const int visiveis = int(m_grid2->height() / std::max(1.0, double(m_grid2->rowHeight(0)))) - 2;
    if (m_grid2->Rows() > visiveis && visiveis > 0)
        m_grid2->setTopRow(std::max(1, m_grid2->Rows() - visiveis));
    Certo();
    m_procura[0]->setFocus();
}

// Grows the grid once and then fills the new rows, which are cheaper and steadier than single
// additions. Rows already there stay, an empty list changes nothing, and the caller brings the
// count up to date.
void SocList::acrescentarLinhas(const QList<QStringList>& linhas)
{
    const int primeira = m_grid2->Rows();
    m_grid2->setRows(primeira + int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        m_grid2->gridModel()->setRowTexts(primeira + i, linhas[i]);
}

void SocList::removerLinha(int linha)
{
    // A FlexGrid does not let RemoveItem take its last row below the header, so the last member
    // goes by cutting the grid back to one row.
    if (m_grid2->Rows() == 2)
        m_grid2->setRows(1);
    else
        m_grid2->RemoveItem(linha);
    Certo();
}

void SocList::removerNumero()
{
    if (m_grid2->Rows() < 2)
        return;
    Txt* txt1 = caixa(*this, "Txt1");
    const auto procurado = Regional::parseNumber(txt1->Texto().trimmed());
    // The comparison is between numbers, so "007" finds member 7. The first match is removed and
    // the search ends, so a member listed twice needs two removals. Text that is no number skips
    // the loop and ends in the message below.
    for (int r = 1; procurado && r < m_grid2->Rows(); ++r) {
        if (Regional::parseNumber(m_grid2->TextMatrix(r, ColNumSocio)) == procurado) {
            removerLinha(r);
            txt1->writeTexto(QString());
            return;
        }
    }
    MsgBox::show(this, QMessageBox::NoIcon, QStringLiteral("Nº de Sócio Não encontrado ou já removido da selecção..."));
}

void SocList::limpar()
{
    m_grid2->setRows(1);
    Certo();
}

void SocList::abrirFiltro()
{
    // A stem with a periodicity selects by quotas, and for those the photo and e-mail conditions
    // are not offered.
    const bool quotas = Periodicidade(m_fileInf->caption()) != 0;
    marca(*this, "Check1")->setVisible(!quotas);
    marca(*this, "Check2")->setVisible(!quotas);
    mostrarPainel(Controlo(*this, QStringLiteral("Frame3")));
}

void SocList::enviarParaSeleccao()
{
    // The progress callback below runs events, so a second click could arrive during the reading;
    // the guard refuses it.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    double saldoDe = 0, saldoAte = 0;
    for (auto [nome, valor] : {std::pair{"Txt9", &saldoDe}, std::pair{"Txt10", &saldoAte}})
        if (!MoneyBox::readOrTell(this, *caixa(*this, nome), *valor))
            return;
    const WaitCursor busy;
    QWidget* frame2 = Controlo(*this, QStringLiteral("Frame2"));
    m_fls->Cls();
    MostrarPainel(*m_sb1, *frame2, *this);
    // A selection that fails half way gives the grid back as it was: the
    // list is replaced only once the whole selection is read.
    RestoreOnThrow repor;
    // On an exception this closes the notice, and the next line's undo brings the grid back. On
    // success neither happens by itself, so both are done by hand further down.
    repor.onThrow([this] { esconderPaineis(); });
    repor.hide(m_grid2);
    QCoreApplication::processEvents();
    Filtro f;
    // An unreadable number counts as 0 and is left for the filter to interpret.
    f.socioDe = Regional::parseNumber(caixa(*this, "Socio1")->Texto().trimmed()).value_or(0);
    f.socioAte = Regional::parseNumber(caixa(*this, "Socio2")->Texto().trimmed()).value_or(0);
    // The number comes from the entry's first two characters; an empty list gives 0.
    f.categoriaDe = numeroDaEntrada(lista(*this, "Combo1"));
    f.categoriaAte = numeroDaEntrada(lista(*this, "Combo2"));
    f.saldoDe = saldoDe;
    f.saldoAte = saldoAte;
    f.cobradorDe = numeroDaEntrada(lista(*this, "Combo6"));
    f.cobradorAte = numeroDaEntrada(lista(*this, "Combo7"));
    f.comFoto = marca(*this, "Check2")->Pressed();
    f.semEmail = marca(*this, "Check1")->Pressed();
    int desenhados = -1;
    QStringList semSaldo;
    QString segundaCortada;
    const QList<QStringList> linhas = Todos(
        f, m_fileInf->caption(), Clock::today(),
        [&](qint64 lidos, qint64 total) {
            // The bar has 23 segments: 500 of 2000 records give 23 * 500 / 2000 = 5. It is redrawn
            // when that number changes, which spares a repaint for each record, and the max keeps
            // an empty file from dividing by zero.
            const int segmentos = int(23 * lidos / std::max<qint64>(total, 1));
            if (segmentos == desenhados)
                return;
            desenhados = segmentos;
            BarraProgresso::DesenharBarra(m_fls->image(), qint16(segmentos), 2, 3, 172, 0, 0);
            m_fls->update();
            // Needed for the bar to be painted, as update only asks for it and this thread is busy
            // reading.
            QCoreApplication::processEvents();
        },
        &semSaldo, &segundaCortada);
    m_grid2->setRows(1);
    acrescentarLinhas(linhas);
    Certo();
    // The rows arrive in the order of the reading, so they are put in order of member number
    // before being shown.
    if (!linhas.isEmpty())
        ordenarPorColunas(ColNumSocio, 1);
    m_grid2->show();
    esconderPaineis();
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da selecção")));
    if (!segundaCortada.isEmpty())
        MsgBox::info(this, segundaCortada);
    if (Periodicidade(m_fileInf->caption()) && linhas.isEmpty())
        MsgBox::info(this, SemQuota(m_fileInf->caption()));
}

// The sort key begins at the given column and runs on to the last one. The method numbers are the
// FlexGrid's: 1 and 2 generic, 7 and 8 by text, the first of each pair ascending. With the header
// alone there is nothing to sort.
void SocList::ordenarPorColunas(int primeira, int metodo)
{
    if (m_grid2->Rows() < 2)
        return;
    m_grid2->sortColumns(primeira, Colunas - 1, metodo);
}

void SocList::ordenar(int i)
{
    // The four boxes act as one choice, so the others are released. Box i stands for column i + 1:
    // the third box, index 2, sorts from column 3.
    for (int j = 0; j < 4; ++j)
        if (j != i)
            marca(*this, "ChBx1", j)->writePressed(false);
    ordenarPorColunas(i + 1, 1);
}

void SocList::ordenarCabecalho(qint16 botao)
{
    const int coluna = m_grid2->MouseCol();
    // The column's contents decide how it is sorted. The left button gives method 1 for numbers or
    // 7 for text, and the right button gives 2 or 8.
    const bool numerica = GridRules::numericColumn(1, m_grid2->Rows() - 1, coluna,
                                                   [this](int r, int c) { return m_grid2->TextMatrix(r, c); });
    const bool descer = botao == 2;
    ordenarPorColunas(coluna, numerica ? (descer ? 2 : 1) : (descer ? 8 : 7));
}

// --- Selection files and the card package ----------------------------------

QString SocList::dialogo(const QString& titulo, const QString& filtro, bool gravar)
{
    // Returns the chosen path, or an empty string when the user cancels; the callers test for
    // that.
    if (g_dialogos.ficheiro)
        return g_dialogos.ficheiro(this, titulo, filtro, gravar);
    return gravar ? QFileDialog::getSaveFileName(this, titulo, QDir::currentPath(), filtro)
                  : QFileDialog::getOpenFileName(this, titulo, QDir::currentPath(), filtro);
}

void SocList::guardarSeleccao()
{
    // A file dialog may move the current directory, and the design names used here have no path,
    // so the directory is put back as soon as the dialog closes.
    const QString antes = QDir::currentPath();
    QString nome = dialogo(QStringLiteral("Guardar selecção de Sócios em:"),
                           QStringLiteral("Ficheiro de Selecção (*.crv)"), true);
    Paths::setCurrent(antes);
    if (nome.trimmed().isEmpty())
        return;
    // An extension typed by the user is kept; a bare name gets the usual one.
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".crv");
    if (const Failure f = SeleccaoSocios::Acrescentar(nome, codigos()); f) {
        MsgBox::show(this, QMessageBox::NoIcon, f.text);
        return;
    }
    MsgBox::show(this, QMessageBox::NoIcon, QStringLiteral("Concluido"));
}

void SocList::abrirSeleccao()
{
    const QString antes = QDir::currentPath();
    const QString nome = dialogo({}, QStringLiteral("Ficheiros de Selecção (*.crv)"), false);
    Paths::setCurrent(antes);
    // A cancelled dialog and a file that does not exist end in the same way, without a message.
    if (nome.trimmed().isEmpty() || FileAccess::entry(nome).missing()) {
        Certo();
        return;
    }
    const WaitCursor busy;
    try {
        // The number of member records goes along with the name, and the reader reports the codes
        // it left out, which are told to the user after the rows are in.
        const qint64 registos = RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount();
        const SeleccaoSocios::Lidos lidos = SeleccaoSocios::LerFicheiro(nome, registos);
        if (lidos.falha) {
            MsgBox::show(this, QMessageBox::NoIcon, lidos.falha.text);
            return;
        }
        // Adds to the rows already in the grid, unlike the filter, and does not look for repeated
        // members.
        acrescentarLinhas(DoFicheiro(lidos.codigos, m_fileInf->caption(), Clock::today()));
        Certo();
        if (const QString aviso = SeleccaoSocios::AvisoIgnorados(lidos.ignorados); !aviso.isEmpty())
            MsgBox::info(this, aviso);
    } catch (const VbError& e) {
        Certo();
        MsgBox::show(this, QMessageBox::NoIcon, ErrosNomes::Texto(e));
    }
}

void SocList::criarZip()
{
    if (m_grid2->Rows() < 2) {
        MsgBox::info(this, QStringLiteral("Não tem Sócios na tabela.\nFaça uma selecção de sócios para os cartões a "
                                          "imprimir."));
        return;
    }
    const QString dia = PacoteCartoes::FicheiroDoDia(Clock::today());
    // The day's file has to be written before the package that includes it. It comes before the
    // question for the zip's name, so a cancel there leaves the codes already in the day's file.
    if (const Failure f = SeleccaoSocios::Acrescentar(dia, codigos()); f) {
        MsgBox::critical(this, f.text);
        return;
    }
    const QString antes = QDir::currentPath();
    QString arquivo = dialogo(QStringLiteral("Guardar Ficheiro Zip em:"), QStringLiteral("Ficheiro Zip (*.zip)"), true);
    Paths::setCurrent(antes);
    if (arquivo.trimmed().isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".zip");
    QStringList fotos;
    // One photo path for each row, in the grid's order, repeated members included.
    for (int r = 1; r < m_grid2->Rows(); ++r)
        fotos << m_grid2->TextMatrix(r, ColCaminhoFoto);
    PacoteCartoes::Resultado r;
    {
        // The inner block ends the wait cursor before the messages below appear.
        const WaitCursor busy;
        r = PacoteCartoes::Criar(arquivo, dia, fotos);
    }
    if (r.falha) {
        MsgBox::critical(this, QStringLiteral("Problemas ao criar ficheiro.") + u'\n' + r.falha.text);
        return;
    }
    QString texto = QStringLiteral("Ficheiro criado com sucesso.\nO ficheiro encontra-se em:\n\n") + arquivo;
    // A package that left something out still counts as made; the omissions are listed after the
    // path.
    if (!r.deixados.isEmpty())
        texto += QStringLiteral("\n\nNão foram incluídos:\n") + r.deixados.join(u'\n');
    MsgBox::info(this, texto);
}

// --- Printing --------------------------------------------------------------

void SocList::imprimir(const QString& onde)
{
    // FileInf decides the route: the stem of the back goes to imprimirVerso and any other stem to
    // imprimirFrente. Each route keeps its destination in its own hidden label, "1" for the
    // printer and "0" for the preview.
    if (m_fileInf->caption() != Verso) {
        m_label22->setCaption(onde);
        imprimirFrente(m_label22->caption());
    } else {
        m_label23->setCaption(onde);
        imprimirVerso(m_label23->caption());
    }
}

// Checks the grid and the design file before composing, so a refused request changes neither the
// spool nor the remembered front. The two functions given to executar hold what is peculiar to the
// front: how it is composed and how its preview opens.
void SocList::imprimirFrente(const QString& onde)
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    if (m_grid2->Rows() < 2) {
        MsgBox::info(this, QStringLiteral("Seleccione os sócios para impressão"));
        return;
    }
    const QString ficheiro = ficheiroModelo(m_fileInf->caption());
    if (!GerirFicheiros::FicheiroExiste(ficheiro)) {
        MsgBox::critical(this, QStringLiteral("Ainda não foi definido o ") + lista(*this, "Combo3")->currentText() +
                                   QStringLiteral(" modelo a imprimir.\nDefina o modelo de impressão e volte a pedir "
                                                  "a impressão..."));
        return;
    }
    // A box that was pressed and then hidden by a change of mode does not count; its visibility is
    // part of the answer.
    const bool frenteVerso = marca(*this, "ChBx3")->isVisibleTo(this) && marca(*this, "ChBx3")->Pressed();
    // No entry chosen, index -1, counts as vertical.
    const bool vertical = lista(*this, "Combo5")->currentIndex() <= 0;
    // The preview turns the paper as the list says; the printer prints on the paper as it is.
    const ComposicaoModelos::PapelCm papel = TrabalhoImpressao::PapelImpressora(
        onde == u"0" ? std::optional(vertical ? QPageLayout::Portrait : QPageLayout::Landscape) : std::nullopt);
    executar(
        onde, m_fileInf->caption(), 29, 4,
        [&](const QList<qint64>& socios, int copias, const QString& spool, const ComposicaoModelos::Progresso& p) {
            // A missing back reads as empty (an empty slot after each front); no file is made for it.
            // The back is read whether printed or not: its balance leaves out the same members.
            const ComposicaoModelos::Modelo modelo{ModelosDesenho::LerModelo(ficheiro),
                                                   ComposicaoModelos::LerOutroLado(ficheiro)};
            // The old front is forgotten before the new one is composed. If the composition
            // throws, no stale front remains for the backs to follow.
            m_frente.reset();
            ComposicaoModelos::Trabalho t =
                ComposicaoModelos::ComporFrente(socios, copias, modelo, frenteVerso, spool, p, papel);
            // Kept with everything that identifies it: the design file, the members in order and
            // the copies. imprimirVerso compares these before it reuses the work.
            m_frente = FrenteComposta{ficheiro, socios, copias, t};
            return t;
        },
        [&](const QString& spool, int paginas) {
            // The printer is turned before the preview opens, so the page agrees with the paper
            // size used in composing; the text "0" or "1" tells the preview the same thing.
            currentPrinter().setPageOrientation(vertical ? QPageLayout::Portrait : QPageLayout::Landscape);
            TrabalhoImpressao::Prever(spool, paginas, caption(QStringLiteral("LB1")),
                                      vertical ? QStringLiteral("0") : QStringLiteral("1"));
        });
}

void SocList::imprimirVerso(const QString& onde)
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    if (m_grid2->Rows() < 2) {
        MsgBox::info(this, QStringLiteral("Seleccione os sócios da tabela superior para a tabela inferior com double "
                                          "click ou enter, primeiro"));
        return;
    }
    const QString ficheiro = ficheiroModelo(Verso);
    if (!GerirFicheiros::FicheiroExiste(ficheiro)) {
        MsgBox::critical(this, QStringLiteral("Ainda não foi definido o ") + lista(*this, "Combo3")->currentText() +
                                   QStringLiteral(" do verso do cartão.\nDefina o verso do cartão e volte a efectuar "
                                                  "a impressão..."));
        return;
    }
    // The printable width comes in millimetres and is divided by 10, so 200 mm become 20 cm.
    const double largura = currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).width() / 10;
    executar(
        onde, Verso, 27, 3,
        [&](const QList<qint64>& socios, int copias, const QString& spool, const ComposicaoModelos::Progresso& p) {
            // The model takes the front first and the back second. Here the chosen file is the
            // back, so the front is the one read as the other side, the reverse of imprimirFrente.
            const ComposicaoModelos::Modelo modelo{ComposicaoModelos::LerOutroLado(ficheiro),
                                                   ModelosDesenho::LerModelo(ficheiro)};
            // The backs of the fronts composed for these members: exactly the members placed there.
            if (m_frente && m_frente->socios == socios && m_frente->copias == copias &&
                ComposicaoModelos::OutroLado(m_frente->ficheiro).compare(ficheiro, Qt::CaseInsensitive) == 0)
                return ComposicaoModelos::ComporVersoDaFrente(m_frente->trabalho, copias, modelo, largura, spool, p,
                                                              TrabalhoImpressao::PapelImpressora());
            return ComposicaoModelos::ComporVerso(socios, copias, modelo, largura, spool, p,
                                                  TrabalhoImpressao::PapelImpressora());
        },
        [](const QString& spool, int paginas) {
            TrabalhoImpressao::Prever(spool, paginas, QStringLiteral("Impressão do Verso do Cartão de Sócio"));
        });
}

// Common path of both sides: shows the wait panel, composes the spool through compor, reports who
// was left out, and then previews or prints. segmentos and esquerda shape the progress bar, 29 and
// 4 for the front, 27 and 3 for the back; contador is the stem whose counters grow.
void SocList::executar(const QString& onde, const QString& contador, int segmentos, int esquerda,
                       const Composicao& compor, const std::function<void(const QString&, int)>& prever)
{
    QWidget* imbc = Controlo(*this, QStringLiteral("IMBC"));
    m_imbc2->Cls();
    imbc->show();
    imbc->raise();
    QCoreApplication::processEvents();
    // Members and copies are taken once, so the composition and the counting rest on the same
    // list.
    const QList<qint64> socios = codigos();
    const int copias = TrabalhoImpressao::Numero(caixa(*this, "Txt3")->Texto());
    const auto progresso = [&](qint64 feitos, qint64 total) {
        // With 29 segments, 50 of 100 give 29 * 50 / 101 = 14, and 100 of 100 give 28. The + 1
        // avoids a division by zero and keeps the bar one short of full.
        BarraProgresso::DesenharBarra(m_imbc2->image(), qint16(segmentos * feitos / (total + 1)), 3, qint16(esquerda),
                                      172, 0, 0);
        m_imbc2->update();
    };
    ComposicaoModelos::Trabalho trabalho;
    int paginas = 1;
    const QString spool = TrabalhoImpressao::Compor(
        [&](const QString& s) {
            // The result is kept outside the lambda because the messages and the counters need it
            // after the spool is closed; only the page count goes back to Compor.
            trabalho = compor(socios, copias, s, progresso);
            return trabalho.paginas;
        },
        paginas, this);
    imbc->hide();
    // An empty name means there is no spool to show or print, so the job ends with the counters
    // untouched.
    if (spool.isEmpty())
        return;
    TrabalhoImpressao::AvisarNaoColocados(this, trabalho);
    // Everyone left out for his balance or a picture: no blank page to show or print.
    if (trabalho.contagens.isEmpty() && (!trabalho.semSaldo.isEmpty() || !trabalho.semImagem.isEmpty())) {
        // The spool is resolved to its real path and deleted here, as neither the preview nor the
        // printer will receive it.
        QFile::remove(Paths::resolve(spool));
        return;
    }
    // A preview ends here, before the counters, so looking at the cards does not count as printing
    // them.
    if (onde == u"0") {
        prever(spool, paginas);
        return;
    }
    const ImpreCxTxt::ResultadoImpressao r = TrabalhoImpressao::Imprimir(spool, paginas, true);
    esconderPaineis();
    // The counters grow only after the printer has accepted the job, and by the composition's own
    // tally, which leaves out the members not placed.
    if (r.imprimiu())
        contarImpressos(contador, trabalho.contagens);
}

// Stores the new counts first and then copies them to the grid. A member listed twice has both
// rows refreshed, and rows without a new counter keep their texts. A failure is told at the end,
// after the counters that were returned are on show.
void SocList::contarImpressos(const QString& fileInf, const QMap<qint64, int>& contagens)
{
    const ContadoresImpressao::Aplicados a = ContadoresImpressao::Aplicar(fileInf, contagens, Clock::today());
    for (int r = 1; r < m_grid2->Rows(); ++r) {
        const auto c = a.contadores.constFind(m_grid2->TextMatrix(r, ColCodInt).toLongLong());
        if (c == a.contadores.cend())
            continue;
        m_grid2->setTextMatrix(r, ColUltImpressao, TextoUltImpressao(c->UltImpressao));
        m_grid2->setTextMatrix(r, ColNumImpressoes, QString::number(c->NumImpressoes));
    }
    if (a.falha)
        MsgBox::critical(this, a.falha.text);
}
