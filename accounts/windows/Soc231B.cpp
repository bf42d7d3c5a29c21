/*
 * Takes a member's payment for open documents and offers its receipt. The work passes through
 * panels laid over the form: a member is picked in Grid2, his documents are ticked in GridDoc1,
 * continuar copies the ticked rows to Grid1, and gravar builds the request from Grid1 and the
 * boxes and runs PaymentPosting. The controls themselves carry the state between steps: the CodInt
 * caption identifies the member, the Total caption holds the sum, and the receipt is composed from
 * what the form still shows. Gravar is therefore switched on by continuar and off when the
 * selection is dropped.
 */
#include "accounts/windows/Soc231B.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "accounts/model/ImpressaoRecibos.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/Recebimentos.h"
#include "accounts/model/TotaisRefeitos.h"
#include "accounts/windows/SaidaRecibos.h"
#include "core/files/RecordFile.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/search/PesquisaSocios.h"
#include "core/server/Serv.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <functional>

namespace {

using L = DesignLayout;
using namespace Recebimentos;
using namespace WindowParts;

// In twips, 1440 to the inch: on a 96 dpi screen 15 twips make a pixel, so the design is 12000 /
// 15 = 800 by 9000 / 15 = 600 pixels.
constexpr double Largura = 12000, Altura = 9000;
// Enter is looked for in both KeyPress and KeyDown handlers. F10 produces no character, so it is
// tested in KeyDown alone.
constexpr qint16 TeclaEnter = 13, TeclaF10 = 121;
const QString Fonte = QStringLiteral("Liberation Sans");

// The messages of the window.
const QString SemDocumentos = QStringLiteral("O sócio não tem documentos por pagar.");
const QString NaoHaMais = QStringLiteral("Não existem mais documentos por liquidar...");
const QString SemDivida = QStringLiteral("Sócio sem documentos em dívida");
const QString NaoEncontrado = QStringLiteral("Sócio não encontrado no sistema");

// In an MSFlexGrid format string a bar parts the columns, and ^, < and > centre, left-align and
// right-align them. The order must match the column constants that the handlers index with.
const QString FormatoSocios = QStringLiteral("^Nº|<Nome|<Morada|<Localidade|codint|Contrib|Saldo C/c|1reg|Ureg");
// Width 0 hides a column whose cells can still be read, as codint is; -1 asks for the grid's
// default width.
constexpr double LargurasSocios[] = {800, 5000, 4000, 3000, 0, 0, -1, 0, 0};
const QString FormatoDocumentos =
    QStringLiteral(">NºReg.|^CodInt|^Data|<Documento|<NºDoc.|>Valor Doc.|nso|nd|reghf|Data|Pagar|Sel");
// Serves two grids: GridDoc1, and Grid1 for the columns before DocPagar. The leading columns of
// both grids must therefore keep the same order. Sel is hidden by its width of 0 and holds the
// tick as text.
constexpr double LargurasDocumentos[] = {0, 0, 1100, 2000, 1200, 1400, 0, 0, 0, 0, -1, 0};
const QString FormatoSeleccionados =
    QStringLiteral(">NºReg.|^CodInt|^Data|<Documento|<NºDoc.|>Valor Doc.|nso|nd|reghf|Data");
const QString FormatoPagos =
    QStringLiteral("^NºReg|^CodInt|^NºSócio|<Nome do Sócio|^Data Pag.|<Documento|<NºDoc.|>Valor Pago");
constexpr double LargurasPagos[] = {800, 0, 800, 3500, 1000, 1500, 1200, 1200};

// The panels' sizes in twips.
constexpr double Frame1L = 11400, Frame1A = 7200, Frame4L = 9000, Frame4A = 6660, Frame6L = 5400, Frame6A = 3000;

// The tick box of the "Pagar" column, ticked or empty, in the middle of a
// picture of the cell's size (the grid draws a cell's picture at its corner).
QPixmap caixaMarcacao(bool marcada, QSize celula)
{
    // At least 16 by 16 pixels, so that the box still fits when the cell is smaller.
    QPixmap imagem(celula.expandedTo(QSize(16, 16)));
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin so that the 16 pixel box is centred: in a picture of 100 by 22 the offset
    // is (100 - 16) / 2 = 42 and (22 - 16) / 2 = 3.
    p.translate((imagem.width() - 16) / 2, (imagem.height() - 16) / 2);
    p.setPen(QPen(QColor(0x1B, 0x3A, 0x5C), 1));
    p.setBrush(Qt::white);
    // The half coordinates centre the one-pixel pen on whole pixels; with antialiasing, whole
    // coordinates would smear each edge over two.
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (marcada) {
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2.2));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(6.5, 11), QPointF(12, 4.5)}));
    }
    return imagem;
}

// Works on its own copy of the bag, so a shared one such as decoracao stays visible for the other
// controls that use it.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// The captions hold accented letters, so the bytes are read as UTF-8.
PropertyBag rotulo(const char* texto) { return Legenda(QString::fromUtf8(texto)); }

// Each entry gives the class, the name, the rectangle in twips, the properties, the index, the
// container and the resize flags. The rectangle is relative to the container, so moving a panel
// takes its contents along. Index -1 marks a name used once; names such as Label1, Image4 and
// BtImg5 repeat and are told apart by index. The handlers find controls by these names, so a
// renamed entry must be renamed there too.
QList<ControlDesenho> tabela()
{
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image4", {0, 0, 12000, 90}, decoracao, 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "Mg1",
         {120, 120, 11760, 420},
         Painel(Escuro, "Recebimento de Documentos", Branco),
         -1,
         {},
         L::Width},
        {"VB.Image", "Image4", {0, 570, 12000, 60}, decoracao, 1, {}, L::Width},
        // The member and the payment.
        {"Dunmar.LabelEscuro", "LabelEscuro2", {120, 690, 4320, 1500}, Painel(Face, {}, 0, 0), -1, {}},
        {"Dunmar.LabelEscuro",
         "Label3",
         {60, 60, 4200, 330},
         Painel(Escuro, "Elementos do Sócio", Branco),
         -1,
         "LabelEscuro2"},
        {"VB.Label", "Label1", {120, 540, 1320, 300}, rotulo("Nº do Sócio.:"), 0, "LabelEscuro2"},
        {"Dunmar.LabelEscuro", "Nsocio", {1440, 510, 1500, 360}, Mostrador(), -1, "LabelEscuro2"},
        {"VB.Label", "Label1", {120, 990, 1320, 300}, rotulo("Nome..........:"), 1, "LabelEscuro2"},
        {"Dunmar.LabelEscuro", "NomeSocio", {1440, 960, 2760, 360}, Mostrador(), -1, "LabelEscuro2"},
        {"Dunmar.LabelEscuro", "LabelEscuro3", {4560, 690, 4320, 1950}, Painel(Face, {}, 0, 0), -1, {}},
        {"Dunmar.LabelEscuro",
         "Label5",
         {60, 60, 4200, 330},
         Painel(Escuro, "Elementos do Recebimento", Branco),
         -1,
         "LabelEscuro3"},
        {"VB.Label", "Label1", {120, 480, 1440, 300}, rotulo("Data do Rec.....:"), 2, "LabelEscuro3"},
        {"Quilla.Txt", "DataPag", {1560, 450, 1440, 330}, CaixaData(), -1, "LabelEscuro3"},
        {"VB.Label", "Label1", {120, 840, 1440, 300}, rotulo("Descrição..........:"), 3, "LabelEscuro3"},
        {"VB.ComboBox", "DocPag", {1560, 810, 2640, 330}, {}, -1, "LabelEscuro3"},
        {"VB.Label", "Label1", {120, 1200, 1440, 300}, rotulo("Nº do Doc.........:"), 4, "LabelEscuro3"},
        {"Quilla.Txt", "NdocPag", {1560, 1170, 2040, 330}, Caixa(), -1, "LabelEscuro3"},
        {"VB.Label", "Label1", {120, 1560, 1440, 300}, rotulo("Valor Recebido.:"), 5, "LabelEscuro3"},
        {"Quilla.Txt", "ValorPag", {1560, 1530, 1440, 330}, Caixa(false, 1), -1, "LabelEscuro3"},
        {"Dunmar.LabelEscuro", "Shape2", {9000, 690, 2880, 1950}, Painel(Face), -1, {}, L::Left},
        {"Kestrin.BtImg", "Outro", {120, 150, 2640, 450}, Botao(QStringLiteral("Novo Recebimento")), -1, "Shape2"},
        {"Kestrin.BtImg", "Gravar", {120, 690, 2640, 450}, Botao(QStringLiteral("Gravar Recebimento")), -1, "Shape2"},
        {"Kestrin.BtImg", "Voltar", {120, 1230, 2640, 450}, Botao(QStringLiteral("Voltar")), -1, "Shape2"},
        {"VB.Image", "Image4", {0, 2685, 12000, 45}, decoracao, 2, {}, L::Width},
        // The documents of the payment.
        {"Dunmar.LabelEscuro",
         "Fmg2",
         {120, 2760, 11760, 330},
         Painel(Escuro, "Doc. Seleccionados Para Recebimento", Branco),
         -1,
         {},
         L::Width},
        {"Dunmar.LabelEscuro", "Label10", {120, 3090, 11760, 2190}, Painel(Face), -1, {}, L::Width},
        // The payments of this session.
        {"Dunmar.LabelEscuro", "FMrg3", {120, 5400, 11760, 3480}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "Mg3",
         {60, 60, 11640, 330},
         Painel(Escuro, "Recebimentos Registados Nesta Sessão", Branco),
         -1,
         "FMrg3",
         L::Width},
        {"VB.Image", "Image4", {0, 8910, 12000, 90}, decoracao, 3, {}, L::Top | L::Width},
        {"VB.Image", "Image4", {11520, 690, 60, 60}, oculto(decoracao), 4, {}},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
    };

    // The member panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame1", {300, 900, Frame1L, Frame1A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "BMg1", {60, 60, Frame1L - 120, 420},
         Painel(Escuro, "Indique o Sócio a Quem Efectuar o Recebimento", Branco), -1, "Frame1"},
        {"Kestrin.BtImg", "BtImg1", {Frame1L - 1380, 105, 1200, 330}, Botao(QStringLiteral("Ajuda")), -1, "Frame1"},
        {"Dunmar.LabelEscuro", "LBR1", {60, 540, Frame1L - 120, 1680}, Painel(Face), -1, "Frame1"},
        {"VB.Label", "Label1", {120, 120, 1680, 300}, rotulo("Nº Sócio............:"), 6, "LBR1"},
        {"Quilla.Txt", "Nsoc", {1800, 90, 1500, 330}, Caixa(), -1, "LBR1"},
        {"VB.Label", "Label1", {120, 510, 1680, 300}, rotulo("Nome do Sócio..:"), 7, "LBR1"},
        {"Quilla.Txt", "Nome", {1800, 480, 6000, 330}, Caixa(), -1, "LBR1"},
        {"VB.Label", "Label1", {120, 900, 1680, 300}, rotulo("Morada..............:"), 8, "LBR1"},
        {"Quilla.Txt", "Morada", {1800, 870, 6000, 330}, Caixa(), -1, "LBR1"},
        {"VB.Label", "Label1", {120, 1290, 1680, 300}, rotulo("Localidade.........:"), 9, "LBR1"},
        {"Quilla.Txt", "Localidade", {1800, 1260, 6000, 330}, Caixa(), -1, "LBR1"},
        {"Kestrin.BtImg", "BtImg5", {7860, 480, 1200, 330}, Botao(QStringLiteral("Procurar")), 0, "LBR1"},
        {"Kestrin.BtImg", "BtImg5", {7860, 870, 1200, 330}, Botao(QStringLiteral("Procurar")), 1, "LBR1"},
        {"Kestrin.BtImg", "BtImg5", {7860, 1260, 1200, 330}, Botao(QStringLiteral("Procurar")), 2, "LBR1"},
        {"Kestrin.BtImg", "Botao2", {9480, 480, 1620, 450}, Botao(QStringLiteral("Confirmar")), -1, "LBR1"},
        {"Kestrin.BtImg", "Botao1", {9480, 1080, 1620, 450}, Botao(QStringLiteral("Voltar")), -1, "LBR1"},
        {"Dunmar.LabelEscuro", "Mg4", {60, 2280, Frame1L - 120, Frame1A - 2340}, Painel(Face), -1, "Frame1"},
    };

    // The documents panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame4", {1500, 1170, Frame4L, Frame4A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "LrMg", {60, 60, Frame4L - 120, 900}, Painel(Branco, {}, 0, 0), -1, "Frame4"},
        {"VB.Label", "Label1", {120, 60, 1000, 300}, rotulo("Nota:"), 10, "LrMg"},
        {"VB.Label",
         "Label1",
         {120, 330, Frame4L - 360, 540},
         rotulo("Para efectuar o pagamento de um documento ou vários, seleccione-os na respectiva caixa de "
                "verificação. Em seguida clique sobre continuar recebimento."),
         11,
         "LrMg"},
        {"Dunmar.LabelEscuro",
         "Laz5",
         {60, 1020, Frame4L - 120, 360},
         Painel(Escuro, "Seleccione os Documentos a Liquidar", Branco),
         -1,
         "Frame4"},
        {"VB.Label", "Label1", {4560, 5580, 1800, 360}, rotulo("Total a Receber"), 12, "Frame4"},
        {"Dunmar.LabelEscuro", "Total", {6360, 5550, 2520, 390}, Mostrador(1), -1, "Frame4"},
        {"Kestrin.BtImg",
         "BackOff",
         {120, 6090, 2760, 450},
         Botao(QStringLiteral("Voltar ao menu Principal")),
         -1,
         "Frame4"},
        {"Kestrin.BtImg", "Anterior", {3120, 6090, 2760, 450}, Botao(QStringLiteral("Outro Sócio")), -1, "Frame4"},
        {"Kestrin.BtImg",
         "Continuar",
         {6120, 6090, 2760, 450},
         Botao(QStringLiteral("Continuar Recebimento")),
         -1,
         "Frame4"},
    };

    // The print question.
    t += {
        {"Dunmar.LabelEscuro", "Frame6", {3300, 3000, Frame6L, Frame6A}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "LabelEscuro4", {60, 60, Frame6L - 120, 390}, Painel(Escuro, "Imprimir Recibo", Branco),
         -1, "Frame6"},
        {"Kestrin.BtImg", "Sim", {180, 2280, 1560, 450}, Botao(QStringLiteral("Imprimir")), -1, "Frame6"},
        {"Kestrin.BtImg", "Botao3", {1920, 2280, 1560, 450}, Botao(QStringLiteral("Ver Antes")), -1, "Frame6"},
        {"Kestrin.BtImg", "Nao", {3660, 2280, 1560, 450}, Botao(QStringLiteral("Cancelar")), -1, "Frame6"},
        {"MSFlexGridLib.MSFlexGrid", "Grid2", {60, 60, Frame1L - 240, Frame1A - 2460}, {}, -1, "Mg4"},
        {"MSFlexGridLib.MSFlexGrid", "GridDoc1", {60, 1380, Frame4L - 120, 4080}, {}, -1, "Frame4"},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, 11640, 2070}, {}, -1, "Label10"},
        {"MSFlexGridLib.MSFlexGrid", "GridPago", {60, 390, 11640, 3030}, {}, -1, "FMrg3", L::Width | L::Height},
        {"VB.OptionButton", "Option1", {480, 780, 4400, 390}, Opcao("Imprimir Recibo - 2 Vias", true), -1, "Frame6"},
        {"VB.OptionButton", "Option2", {480, 1320, 4400, 390}, Opcao("Imprimir Recibo - 3 Vias"), -1, "Frame6"},
    };
    return t;
}

// Leaves a grid with its heading row alone, ready to be filled. `larguras` must have at least
// `colunas` entries, because the loop reads that many.
void formatar(MSFlexGrid& g, const QString& formato, const double* larguras, int colunas)
{
    g.setFixedCols(0);
    // Comes before the widths, because a format string sets up the columns together with widths of
    // its own.
    g.setFormatString(formato);
    for (int c = 0; c < colunas; ++c)
        g.setColWidth(c, larguras[c]);
    g.setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(g);
}

}  // namespace

// The hidden labels exist before the body runs. The body builds the controls, looks them up,
// connects the handlers and calls Form_Load last, since filling the member list and writing the
// total already use those pointers and handlers.
Soc231B::Soc231B(QWidget* parent)
    : WindowBase(QStringLiteral("Soc231B"), QStringLiteral("Recebimento de Documentos"), QSizeF(Largura, Altura),
                 parent),
      m_apresenta(addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"))),
      m_codInt(addHiddenLabel(QStringLiteral("CodInt"), QStringLiteral("0"))),
      m_ndocPag2(addHiddenLabel(QStringLiteral("NdocPag2"))),
      m_label8(addHiddenLabel(QStringLiteral("Label8"))),
      m_label9(addHiddenLabel(QStringLiteral("Label9")))
{
    setFont(QFont(Fonte, 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("Mg1")));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_frame1 = Controlo(*this, QStringLiteral("Frame1"));
    m_frame4 = Controlo(*this, QStringLiteral("Frame4"));
    m_frame6 = Controlo(*this, QStringLiteral("Frame6"));
    m_docPag = Controlo<QComboBox>(*this, QStringLiteral("DocPag"));
    // Enter in the combo is caught by eventFilter, which moves on to the document number.
    m_docPag->installEventFilter(this);
    Controlo<QLabel>(*this, QStringLiteral("Label1"), 11)->setWordWrap(true);
    // The amount is not typed: continuar copies it from the total of the ticked documents, which
    // keeps the two equal.
    caixa("ValorPag")->writeEnabled(false);
    caixa("DataPag")->writeFormatarData(QStringLiteral("dd-mm-yyyy"));

    m_grid2 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid2"));
    formatar(*m_grid2, FormatoSocios, LargurasSocios, ColunasSocio);
    m_gridDoc1 = Controlo<MSFlexGrid>(*this, QStringLiteral("GridDoc1"));
    formatar(*m_gridDoc1, FormatoDocumentos, LargurasDocumentos, ColunasDocumento);
    m_gridDoc1->setRowHeightMin(350);
    m_gridDoc1->setFocusRect(0);
    // Measured after formatar has set the column widths. The two pictures are drawn once here and
    // used for the rows of every member; 350 is the minimum row height set above.
    const QSize celula(m_gridDoc1->columnWidth(DocPagar), Twips::toPixels(350) - 1);
    m_marcado = caixaMarcacao(true, celula);
    m_vazio = caixaMarcacao(false, celula);
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    formatar(*m_grid1, FormatoSeleccionados, LargurasDocumentos, DocPagar);
    m_gridPago = Controlo<MSFlexGrid>(*this, QStringLiteral("GridPago"));
    formatar(*m_gridPago, FormatoPagos, LargurasPagos, 8);
    m_option1 = Controlo<QRadioButton>(*this, QStringLiteral("Option1"));
    m_option2 = Controlo<QRadioButton>(*this, QStringLiteral("Option2"));
    // The caption that arrives is the destination: "1" for the printer, "0" for the preview.
    // Label8 stands for two copies and Label9 for three.
    connect(m_label8, &HiddenLabel::changed, this, [this](const QString& d) { imprimirRecibo(false, d); });
    connect(m_label9, &HiddenLabel::changed, this, [this](const QString& d) { imprimirRecibo(true, d); });

    // The member panel grows with the window, by at most 2500 by 1000 twips;
    // the three panels stay in the middle.
    const QRect frame1 = m_frame1->geometry(), mg4 = Controlo(*this, QStringLiteral("Mg4"))->geometry(),
                grid2 = m_grid2->geometry(), lbr1 = Controlo(*this, QStringLiteral("LBR1"))->geometry(),
                bmg1 = Controlo(*this, QStringLiteral("BMg1"))->geometry(),
                btImg1 = Controlo(*this, QStringLiteral("BtImg1"))->geometry(), grid1 = m_grid1->geometry();
    // The starting geometry is captured by value and the growth is added to it, so repeated steps
    // do not pile up on sizes already enlarged. The widths of LBR1, BMg1 and Grid1 follow the
    // panel, while their heights stay.
    designLayout().addStep([=, this](int dx, int dy) {
        // Growth up to the threshold passes unchanged, and beyond it the fixed maximum is used.
        // Across, a growth of 1800 twips gives 1800, but 2100 gives 2500; down, 1500 gives 1000.
        auto limitado = [](int pixeis, double acima, double maximo) {
            return Twips::fromPixels(pixeis) > acima ? Twips::toPixels(maximo) : pixeis;
        };
        const int mx = limitado(dx, 2000, 2500), my = limitado(dy, 1000, 1000);
        m_frame1->resize(frame1.width() + mx, frame1.height() + my);
        Controlo(*this, QStringLiteral("Mg4"))->resize(mg4.width() + mx, mg4.height() + my);
        m_grid2->resize(grid2.width() + mx, grid2.height() + my);
        Controlo(*this, QStringLiteral("LBR1"))->resize(lbr1.width() + mx, lbr1.height());
        Controlo(*this, QStringLiteral("BMg1"))->resize(bmg1.width() + mx, bmg1.height());
        Controlo(*this, QStringLiteral("BtImg1"))->move(btImg1.x() + mx, btImg1.y());
        m_grid1->resize(grid1.width() + mx, grid1.height());
    });
    for (QWidget* painel : {m_frame1, m_frame4, m_frame6})
        Centrar(*this, *painel);

    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"Botao2", [this] { escolherSocio(); }},
        {"Botao1",
         [this] {
             // Leaving the panel without choosing a member keeps saving off until continuar
             // switches it on again.
             esconder(*m_frame1);
             ligar(botao("Gravar"), false);
         }},
        {"BtImg1", [] { WindowRegistry::instance().show(QStringLiteral("HelpFrm")); }},
        {"Continuar", [this] { continuar(); }},
        {"Anterior", [this] { anterior(); }},
        {"BackOff", [this] { unload(); }},
        {"Voltar", [this] { unload(); }},
        {"Outro", [this] { outro(); }},
        {"Gravar", [this] { gravar(); }},
        {"Sim", [this] { imprimir(true); }},
        {"Botao3", [this] { imprimir(false); }},
        {"Nao",
         [this] {
             esconder(*m_frame6);
             botao("Outro")->setFocus();
         }},
    };
    // AoClicar ties each entry to its button, so a new command needs an entry above and a button
    // of that name in tabela().
    for (const auto& [nome, accao] : comandos)
        AoClicar(botao(nome), this, accao);
    // The three search buttons share one name, and the index chooses both the button and the
    // field: 0 name, 1 address, 2 locality.
    for (int i = 0; i < 3; ++i)
        AoClicar(*this, QStringLiteral("BtImg5"), this, [this, i] { pesquisar(i); }, i);

    // The key is passed by reference, so the handler has to run inside the emit; hence the direct
    // connection here and in the key handlers below.
    connect(caixa("Nsoc"), &TextBox::KeyPress, this,
            [this](qint16& tecla) {
                if (tecla == TeclaEnter)
                    procurarNumero();
            },
            Qt::DirectConnection);
    connect(caixa("Nsoc"), &TextBox::KeyDown, this,
            [this](qint16& tecla, qint16&) {
                if (tecla == TeclaF10)
                    procurarCampo1();
            },
            Qt::DirectConnection);
    const char* const pesquisas[] = {"Nome", "Morada", "Localidade"};
    for (int i = 0; i < 3; ++i)
        connect(caixa(pesquisas[i]), &TextBox::KeyDown, this,
                [this, i](qint16& tecla, qint16&) {
                    if (tecla == TeclaEnter || tecla == TeclaF10)
                        pesquisar(i);
                },
                Qt::DirectConnection);
    connect(caixa("DataPag"), &TextBox::KeyPress, this,
            [this](qint16& tecla) {
                if (tecla == TeclaEnter)
                    m_docPag->setFocus();
            },
            Qt::DirectConnection);
    connect(caixa("NdocPag"), &TextBox::KeyPress, this,
            [this](qint16& tecla) {
                if (tecla != TeclaEnter)
                    return;
                // An amount that is zero or cannot be read sends the focus to Outro, another
                // amount to Gravar. A disabled button is skipped, and the focus then stays in the
                // box.
                const bool zero = Cents::ofShown(caixa("ValorPag")->Texto()).value_or(0) == 0;
                PushButton* seguinte = botao(zero ? "Outro" : "Gravar");
                if (seguinte->isEnabled())
                    seguinte->setFocus();
            },
            Qt::DirectConnection);

    connect(m_grid2, &MSFlexGrid::RowColChange, this, &Soc231B::seguirSocio);
    connect(m_grid2, &MSFlexGrid::DblClick, this, &Soc231B::escolherSocio);
    connect(m_grid2, &MSFlexGrid::Click, this, [this] {
        // Row 0 is the heading: a click there sorts by the column under the mouse, provided there
        // is at least one member to sort.
        if (m_grid2->MouseRow() == 0 && m_grid2->Rows() > 1)
            m_grid2->sortColumns(m_grid2->MouseCol(), m_grid2->MouseCol(), 1);
    });
    connect(
        m_grid2, &MSFlexGrid::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == TeclaEnter)
                escolherSocio();
            // The search receives the previous key and the row where it ended. Both are stored
            // after the call, so that the next key starts from this result.
            TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid2, tecla, m_ultimaTecla, m_ultimaLinha);
            m_ultimaLinha = m_grid2->Row();
            m_ultimaTecla = tecla;
        },
        Qt::DirectConnection);
    connect(m_gridDoc1, &MSFlexGrid::Click, this, &Soc231B::marcar);
    // Another window hands a member over by writing his CodInt to the Apresenta label of this one.
    connect(m_apresenta, &HiddenLabel::changed, this, &Soc231B::receberApresentado);

    Form_Load();
}

void Soc231B::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc231B"), [] { return new Soc231B; });
}

PushButton* Soc231B::botao(const char* nome) const
{
    // Looked up by name at each call; the name must be that of a control in tabela() with the
    // button's class.
    return Controlo<PushButton>(*this, QString::fromLatin1(nome));
}

Txt* Soc231B::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }

QString Soc231B::legenda(const char* nome) const
{
    return Controlo<ControlBase>(*this, QString::fromLatin1(nome))->readMember(QStringLiteral("Caption")).toString();
}

// Writes a caption and stands in for a change event on Total. Write Total through here, since a
// direct write would not reach mudarTotal.
void Soc231B::escrever(const char* nome, const QString& texto)
{
    // Compared before the write, while the old caption can still be read. The comparison is of
    // text, so "0" after "0,00" counts as a change although the value is the same.
    const bool total = qstrcmp(nome, "Total") == 0, mudou = legenda(nome) != texto;
    Controlo<ControlBase>(*this, QString::fromLatin1(nome))->writeMember(QStringLiteral("Caption"), texto);
    if (total && mudou)
        mudarTotal(texto);
}

// The button's own Enabled: it takes no clicks and shows its disabled picture.
void Soc231B::ligar(PushButton* b, bool ligado) { b->writeEnabled(ligado); }

void Soc231B::mostrar(QWidget& painel) { MostrarPainel(*m_sb1, painel, *this); }

void Soc231B::esconder(QWidget& painel) { EsconderPainel(*m_sb1, painel); }

// Sets the starting values, fills the member list and opens the member panel over the form.
void Soc231B::Form_Load()
{
    const WaitCursor busy;
    m_docPag->addItems(ModosPagamento());
    if (m_docPag->count() > 0)
        m_docPag->setCurrentIndex(0);
    caixa("DataPag")->writeTexto(Regional::formatDate(Clock::today()));
    caixa("Nsoc")->writeTexto(QStringLiteral("0"));
    caixa("ValorPag")->writeTexto(QStringLiteral("0"));
    escrever("Total", QStringLiteral("0,00"));
    const QString cortado = encherSocios();
    // These two come after the total is written, because a changed total can enable Continuar
    // through mudarTotal.
    ligar(botao("Gravar"), false);
    ligar(botao("Continuar"), false);
    show();
    m_grid2->setFocus();
    mostrar(*m_frame1);
    // Shown once the panel is up, so that the notice about the list appears over the list it
    // concerns.
    if (!cortado.isEmpty())
        MsgBox::info(this, cortado);
}

// Fills Grid2 with the members who have a balance and returns the notice that SociosComSaldo gave,
// empty when there is nothing to tell. With no members the heading alone remains.
QString Soc231B::encherSocios()
{
    QString cortado;
    const QList<QStringList> linhas = SociosComSaldo(&cortado);
    // One row more than the list, for the heading: member i goes to row i + 1, so three members
    // need four rows.
    m_grid2->setRows(int(linhas.size()) + 1);
    for (int i = 0; i < linhas.size(); ++i)
        m_grid2->gridModel()->setRowTexts(i + 1, linhas[i]);
    if (!linhas.isEmpty()) {
        m_grid2->sortColumns(SocioNome, SocioNome, 1);
        m_grid2->setRow(1);
        // Called outright, so that the boxes are filled even if row 1 was already current and the
        // grid reports no change.
        seguirSocio();
    }
    return cortado;
}

// Copies the current member to the search boxes and his CodInt to the hidden label. The document
// query and the posting later use that label, so it has to follow the row. The heading and rows
// out of range are ignored.
void Soc231B::seguirSocio()
{
    const int r = m_grid2->Row();
    if (r < 1 || r >= m_grid2->Rows())
        return;
    caixa("Nsoc")->writeTexto(m_grid2->TextMatrix(r, SocioNumero));
    caixa("Nome")->writeTexto(m_grid2->TextMatrix(r, SocioNome));
    caixa("Morada")->writeTexto(m_grid2->TextMatrix(r, SocioMorada));
    caixa("Localidade")->writeTexto(m_grid2->TextMatrix(r, SocioLocalidade));
    m_codInt->setCaption(m_grid2->TextMatrix(r, SocioCodInt));
}

// Takes the current row of Grid2 as the member to receive from, drops what was selected before and
// opens his open documents, unticked. With no valid row it does nothing, and the panel stays open.
void Soc231B::escolherSocio()
{
    const int r = m_grid2->Row();
    if (r < 1 || r >= m_grid2->Rows())
        return;
    const WaitCursor busy;
    esconder(*m_frame1);
    // The boxes may hold text typed for a search, so they are written again from the row before
    // the member's header is taken from them.
    seguirSocio();
    // Kept in a field because seguirSocio does not carry it; the receipt prints it as
    // Contribuinte.
    m_nif = m_grid2->TextMatrix(r, SocioNIF);
    escrever("Nsocio", caixa("Nsoc")->Texto());
    escrever("NomeSocio", caixa("Nome")->Texto());
    // A selection belongs to one member: choosing another starts it again.
    m_grid1->setRows(1);
    caixa("ValorPag")->writeTexto(QStringLiteral("0"));
    ligar(botao("Gravar"), false);

    // marcar adds to the caption it finds here, so the sum of the previous member must not remain.
    escrever("Total", QStringLiteral("0"));
    QString semSaldo;
    const QList<QStringList> linhas = DocumentosEmAberto(m_codInt->caption().toDouble(), &semSaldo);
    m_gridDoc1->setRows(int(linhas.size()) + 1);
    for (int i = 0; i < linhas.size(); ++i) {
        m_gridDoc1->gridModel()->setRowTexts(i + 1, linhas[i]);
        // Each row starts with the empty box; marcar swaps the picture when the row is ticked.
        m_gridDoc1->gridModel()->setCellPicture(i + 1, DocPagar, m_vazio);
        m_gridDoc1->gridModel()->setCellAlignment(i + 1, DocPagar, 4);
    }
    mostrar(*m_frame4);
    m_gridDoc1->setFocus();
    // No document found where his balance cannot be known: his totals may mark
    // his documents where they are not. Said, never an empty panel alone.
    if (linhas.isEmpty() && !semSaldo.isEmpty())
        MsgBox::info(this, semSaldo);
}

// Finds the typed number in the member list and moves to its row without opening the documents.
// Text that is not a number is ignored without a message.
void Soc231B::procurarNumero()
{
    bool numero = false;
    const double n = caixa("Nsoc")->Texto().trimmed().toDouble(&numero);
    if (!numero)
        return;
    for (int r = 1; r < m_grid2->Rows(); ++r) {
        bool ok = false;
        // Compared as numbers, so "007" finds member 7. A cell that cannot be read also converts
        // to 0, and `ok` keeps it from matching a typed 0.
        if (m_grid2->TextMatrix(r, SocioNumero).trimmed().toDouble(&ok) == n && ok) {
            m_grid2->setRow(r);
            m_grid2->setTopRow(r);
            seguirSocio();
            m_grid2->setFocus();
            return;
        }
    }
    // The list holds members with a balance, so a number that is not in it is reported as having
    // nothing in debt.
    MsgBox::show(this, QMessageBox::NoIcon, SemDivida);
}

// Turns the text in Nsoc into a member number through NumSocioPorCampo1, writes that number in its
// place and lets procurarNumero find the row.
void Soc231B::procurarCampo1()
{
    std::optional<QString> numero;
    {
        // The inner block ends the hourglass before a message is shown.
        const WaitCursor busy;
        numero = NumSocioPorCampo1(caixa("Nsoc")->Texto());
    }
    if (!numero) {
        MsgBox::show(this, QMessageBox::NoIcon, NaoEncontrado);
        return;
    }
    caixa("Nsoc")->writeTexto(*numero);
    procurarNumero();
}

// Loads the search window and hands it this window's name, a title and the text of the chosen box.
// When the window cannot be loaded nothing happens.
void Soc231B::pesquisar(int campo)
{
    WindowBase* pesq = WindowRegistry::instance().load(QStringLiteral("Pesq"));
    if (!pesq)
        return;
    // A label that the search window does not have is skipped.
    auto escreverEm = [pesq](const char* etiqueta, const QString& texto) {
        if (HiddenLabel* l = pesq->hiddenLabel(QString::fromLatin1(etiqueta)))
            l->setCaption(texto);
    };
    escreverEm("VerData", PesquisaSocios::VerData());
    escreverEm("Objecto", QStringLiteral("Soc231B"));
    if (auto* info = Controlo<ControlBase>(*pesq, QStringLiteral("Info")))
        info->writeMember(QStringLiteral("Caption"), QStringLiteral("Indique o Sócio a Receber Documentos"));
    // Two parallel lists indexed by `campo`: 1 reads the box Morada and writes the label Mora. A
    // field added to one needs its partner in the other.
    const char* const caixas[] = {"Nome", "Morada", "Localidade"};
    const char* const consultas[] = {"Nome", "Mora", "Loca"};
    escreverEm(consultas[campo], caixa(caixas[campo])->Texto());
}

void Soc231B::receberApresentado(const QString& codInt)
{
    // Also ends the call that this method causes itself when it writes "0" back to the label
    // below.
    if (!(codInt.toDouble() > 0))
        return;
    std::optional<int> linha;
    {
        const WaitCursor busy;
        // CodInt is compared as text, so it has to arrive written exactly as in the grid; the
        // search stops at the first match.
        for (int r = 1; r < m_grid2->Rows() && !linha; ++r)
            if (m_grid2->TextMatrix(r, SocioCodInt) == codInt)
                linha = r;
    }
    // Back to "0", so that the same member can be handed over again.
    m_apresenta->setCaption(QStringLiteral("0"));
    if (!linha) {
        MsgBox::info(this, SemDocumentos);
        return;
    }
    // escolherSocio works on the current row, so the row is set first.
    m_grid2->setRow(*linha);
    escolherSocio();
}

// Ticks or unticks the clicked document and moves the total with it. Clicks on the heading, below
// the rows or in columns other than the four tested are ignored.
void Soc231B::marcar()
{
    const int r = m_gridDoc1->MouseRow(), c = m_gridDoc1->MouseCol();
    if (r < 1 || r >= m_gridDoc1->Rows() ||
        (c != DocPagar && c != DocNumDoc && c != DocValor && c != DocDescricao))
        return;
    // The text in DocSel is the tick itself, and the picture merely shows it; continuar reads
    // DocSel.
    const bool marcado = m_gridDoc1->TextMatrix(r, DocSel) == u"1";
    // The last argument is true when the row is being ticked. From a total of 10,00, ticking 5,50
    // gives 15,50, and a second click brings it back to 10,00.
    const std::optional<QString> total = SomarAoTotal(legenda("Total"), m_gridDoc1->TextMatrix(r, DocValor), !marcado);
    // A document whose amount is damaged is never ticked: it adds nothing known.
    if (!total) {
        // The message is for an amount that cannot be read. When the amount is readable and the
        // sum still fails, the click changes nothing and says nothing.
        if (!Cents::ofShown(m_gridDoc1->TextMatrix(r, DocValor)))
            MsgBox::info(this, DocumentoDanificado(m_gridDoc1->TextMatrix(r, DocNumReg)));
        return;
    }
    // Tick, picture and total change together, and only once the new sum is known, so they cannot
    // disagree.
    m_gridDoc1->setTextMatrix(r, DocSel, marcado ? QStringLiteral("0") : QStringLiteral("1"));
    m_gridDoc1->gridModel()->setCellPicture(r, DocPagar, marcado ? m_vazio : m_marcado);
    escrever("Total", *total);
}

// Only ever enables. Continuar is switched off in Form_Load, anterior and outro.
void Soc231B::mudarTotal(const QString& total)
{
    if (Regional::parseNumber(total))
        ligar(botao("Continuar"), true);
}

// Carries the ticked documents and their total to the main form, proposes a receipt number and
// allows saving.
void Soc231B::continuar()
{
    // A negative total is refused with the panel still open, so the ticks can be corrected. A
    // total that cannot be read goes on, but Gravar is not enabled for it at the end.
    const std::optional<qint64> total = Cents::ofShown(legenda("Total"));
    if (total && *total < 0) {
        MsgBox::critical(this, TotalNegativo);
        return;
    }
    const WaitCursor busy;
    esconder(*m_frame4);
    caixa("DataPag")->setFocus();
    caixa("ValorPag")->writeTexto(legenda("Total"));
    // The selection is made again from the ticks, never added to.
    m_grid1->setRows(1);
    for (int r = 1; r < m_gridDoc1->Rows(); ++r) {
        if (m_gridDoc1->TextMatrix(r, DocSel) != u"1")
            continue;
        QStringList linha;
        // Copies the columns up to DocDia, leaving out the tick columns. gravar reads the same
        // range back, so both loops must change together.
        for (int c = 0; c <= DocDia; ++c)
            linha << m_gridDoc1->TextMatrix(r, c);
        m_grid1->setRows(m_grid1->Rows() + 1);
        m_grid1->gridModel()->setRowTexts(m_grid1->Rows() - 1, linha);
    }
    // Kept apart from the box, where the number can be edited; gravar sends both the number in the
    // box and the one proposed.
    m_numeroProposto = NumeroReciboProposto();
    caixa("NdocPag")->writeTexto(m_numeroProposto);
    if (total) {
        // Ticks of 25,00 and -25,00 total zero: no money is received, so the box takes the account
        // settlement text instead of a receipt number.
        if (*total == 0)
            caixa("NdocPag")->writeTexto(MovimentoConta::AcertoCC);
        ligar(botao("Gravar"), true);
    }
}

// Goes back to the member list. The ticks need no clearing here, since escolherSocio refills the
// documents.
void Soc231B::anterior()
{
    ligar(botao("Continuar"), false);
    esconder(*m_frame4);
    mostrar(*m_frame1);
    m_grid2->setFocus();
}

// Gathers the payment from the form, asks for confirmation, posts it, adds it to the session's
// list and offers the receipt. A refusal or a failure leaves the form as it was, so the operator
// can try again.
void Soc231B::gravar()
{
    // Waiting for the lock lets events run: the window stays until the save ends.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    PedidoPagamento pedido;
    pedido.CodInt = m_codInt->caption().toDouble();
    pedido.NumSocio = legenda("Nsocio");
    pedido.Data = caixa("DataPag")->Texto();
    pedido.CodigoModo = CodigoModo(m_docPag->currentText());
    pedido.Modo = NomeModo(m_docPag->currentText());
    pedido.NumDocPag = caixa("NdocPag")->Texto();
    pedido.NumeroProposto = m_numeroProposto;
    // Text that cannot be read counts as 0, and a payment of 0 gets no print question below.
    pedido.Valor = Regional::parseNumber(caixa("ValorPag")->Texto()).value_or(0);
    // Without the main window the operator keeps the default of the request.
    if (const soc* principal = soc::instance())
        pedido.Operador = principal->Operador()->caption().toShort();
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        QStringList linha;
        for (int c = 0; c <= DocDia; ++c)
            linha << m_grid1->TextMatrix(r, c);
        pedido.Documentos.push_back(DocumentoDaLinha(linha));
    }

    if (!ConfirmarGravacao(this, {{QStringLiteral("Nº do Doc."), pedido.NumDocPag}}))
        return;
    // Switched off before posting, so that one payment is not posted twice. Failure switches it on
    // again; after a success it stays off until the next continuar.
    ligar(botao("Gravar"), false);
    PaymentPosting lancamento(pedido);
    Failure falha;
    {
        // The block ends the hourglass and the Serv notice before a message box can open.
        const WaitCursor busy;
        Serv aviso;
        falha = lancamento.run(&aviso);
    }
    if (falha) {
        MsgBox::critical(this, falha.text);
        ligar(botao("Gravar"), true);
        return;
    }
    // The number issued in place of the one proposed, for the list and the print.
    if (lancamento.NumDocPag() != pedido.NumDocPag) {
        pedido.NumDocPag = lancamento.NumDocPag();
        caixa("NdocPag")->writeTexto(pedido.NumDocPag);
    }

    m_gridPago->setRows(m_gridPago->Rows() + 1);
    // The register number is a double: without 'f' and 0 decimals, 1234567 would show as
    // 1.23457e+06. The values follow the column order of FormatoPagos.
    m_gridPago->gridModel()->setRowTexts(m_gridPago->Rows() - 1,
                                         {QString::number(lancamento.NumReg(), 'f', 0), m_codInt->caption(),
                                          pedido.NumSocio, legenda("NomeSocio"), pedido.Data, m_docPag->currentText(),
                                          pedido.NumDocPag, caixa("ValorPag")->Texto()});
    if (lancamento.reconstruidos())
        MsgBox::info(this, TotaisRefeitos::Aviso);
    if (!lancamento.avisos().isEmpty())
        MsgBox::info(this, lancamento.avisos().join(u'\n'));
    if (pedido.Valor != 0) {
        // Stored for imprimirRecibo, which runs later from the print question and no longer has
        // the posting object.
        m_ndocPag2->setCaption(lancamento.NumRecibo());
        mostrar(*m_frame6);
        botao("Sim")->setFocus();
    }
}

// Starts another payment: drops the selection, closes the print question and returns to the member
// list, or says that there is nothing more when the list has no members. The session's list of
// payments is kept.
void Soc231B::outro()
{
    ligar(botao("Gravar"), false);
    m_grid1->setRows(1);
    ligar(botao("Continuar"), false);
    esconder(*m_frame6);
    if (m_grid2->Rows() > 1) {
        mostrar(*m_frame1);
        m_grid2->setFocus();
    } else {
        MsgBox::info(this, NaoHaMais);
    }
}

void Soc231B::imprimir(bool impressora)
{
    // The two- or three-copy receipt runs on the trigger's change: "1" prints,
    // "0" previews. The caption is cleared first so every click runs it.
    HiddenLabel* gatilho = m_option1->isChecked() ? m_label8 : m_label9;
    gatilho->setCaption(QString());
    gatilho->setCaption(impressora ? QStringLiteral("1") : QStringLiteral("0"));
    // After a preview the question stays open, so the receipt can still be printed from it.
    if (impressora)
        esconder(*m_frame6);
}

// Composes the receipt from the boxes, captions and Grid1, not from the saved records. They must
// still show the posted payment, which is why outro closes the print question when it empties
// Grid1.
void Soc231B::imprimirRecibo(bool tresVias, const QString& destino)
{
    // imprimir clears the caption before setting it, and that clearing arrives here as an empty
    // destination.
    if (destino.isEmpty())
        return;
    ImpressaoRecibos::Recibo r;
    r.Titulo = RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1).Designacao;
    r.NumRecibo = m_ndocPag2->caption();
    r.NumDocPag = caixa("NdocPag")->Texto();
    r.Data = caixa("DataPag")->Texto();
    r.Modo = NomeModo(m_docPag->currentText());
    r.Valor = Regional::parseNumber(caixa("ValorPag")->Texto()).value_or(0);
    r.NumSocio = legenda("Nsocio");
    r.Nome = legenda("NomeSocio");
    r.Contribuinte = m_nif;
    // Row 0 is the heading. Columns 2 to 5 are the date, the description, the number and the
    // amount of the document.
    for (int l = 1; l < m_grid1->Rows(); ++l)
        r.Linhas.push_back({m_grid1->TextMatrix(l, 2), m_grid1->TextMatrix(l, 3), m_grid1->TextMatrix(l, 4),
                            Regional::parseNumber(m_grid1->TextMatrix(l, 5)).value_or(0)});
    const CoresListagem cores = CoresListagem::Ler();
    const ImpressaoRecibos::Papel papel{SaidaRecibos::LarguraImprimivel(), SaidaRecibos::AlturaImprimivel()};
    // "1" goes to the printer and another text to the preview. The paper size is used by the
    // three-copy layout alone.
    SaidaRecibos::Imprimir(
        this, destino == u"1",
        [&](const QString& spool) {
            return tresVias ? ImpressaoRecibos::ComporTresVias(r, cores, papel, spool)
                            : ImpressaoRecibos::ComporDuasVias(r, cores, spool);
        },
        QStringLiteral("Imprirmir Recibo"));
}

bool Soc231B::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_docPag && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true keeps the key
        // from the combo itself; other keys go on to the base class.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            caixa("NdocPag")->setFocus();
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}
