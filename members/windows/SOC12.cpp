/*
 * Shows one member's record at a time and finds members by number, by other fields, through the
 * search window or from a list. Each route that finds one puts the internal code in the hidden
 * Label17 and ends in mostrarSocio(), which reads the record and sets m_codIntActual, the code the
 * buttons act on. Lookups by field first yield a member number, which procurarNumero() seeks in
 * the list's grid, so the list must be filled before them. The list is either docked beside the
 * panel or laid over it, and colocarLista() applies that state on every change and resize.
 */
#include "members/windows/SOC12.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/PushButton.h"
#include "core/effects/Sombras.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/SociosFichasImpressao.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "members/model/FotografiaSocio.h"
#include "members/model/VisualizarFicha.h"
#include "members/windows/Aparencia.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// An extra field's box: `largura` twips as "subficha.par" gives it (46 a
// unit), but never too narrow for as many digits as it has units, up to the
// designed box: at 46 twips a unit a blood group "0+" or a year was cut.
int larguraCaixaExtra(const Txt& caixa, int largura)
{
    // Whole units only: a width of 460 gives 10, and anything under 46 gives none.
    const int unidades = largura / 46;
    // The box's frame (30 twips a side) and the line's own margins (2 pixels a side).
    const int molduras = Twips::toPixels(60) + 4;
    // Measures that many zeros in the box's own font and adds the frame, the margins and 2 pixels
    // to spare.
    const int digitos = QFontMetrics(caixa.box()->font()).horizontalAdvance(QString(unidades, u'0')) + molduras + 2;
    // The designed width caps the measured digits, not the width given by the file: a `largura`
    // over 4560 is still used as it is.
    return std::max(Twips::toPixels(largura), std::min(digitos, Twips::toPixels(4560)));
}

using L = DesignLayout;
using namespace AparenciaSocios;
using namespace VisualizarFicha;

constexpr double Largura = 12000, Altura = 9000;
constexpr qint16 TeclaF10 = 121;
const QString FonteGrelha = QStringLiteral("DejaVu Sans");  // stands in for Verdana

// The list frame, docked beside the panel and full over it (twips; dx adds to the widths).
constexpr double AcopladaL = 7680, AcopladaT = 4680, AcopladaW = 2655, AcopladaH = 4215;
constexpr double CompletaL = 120, CompletaT = 600, CompletaW = 10305, CompletaH = 8325;
// Both tables need one width for each of the ColunasLista columns. The last is 0 and so is not
// seen; the first is narrower when docked.
constexpr double LargurasAcoplada[] = {700, 5000, 4000, 3000, 1500, 0};
constexpr double LargurasCompleta[] = {1000, 5000, 4000, 3000, 1500, 0};

// The panel's rows: a caption and its value, in two columns.
constexpr double Linha = 345, Topo = 120, Cap1 = 120, Val1 = 1440, Cap2 = 4020, Val2 = 5220;
// A first-column value ends at 1440 + 2460 = 3900, which leaves 120 twips before the second
// caption at 4020.
constexpr double LarguraCampo = 2460;  // a value in one column
// Ends at 1440 + 5640 = 7080, in line with the second column's values, 5220 + 1860.
constexpr double LarguraTexto = 5640;  // name, address and locality

// eventFilter() picks a tip by position, so the order is number, name, address, locality.
const QString Dicas[] = {
    QStringLiteral("     Escreva o numero de sócio e digite a tecla enter para ver a respectiva ficha."),
    QStringLiteral("     Escreva um dos nomes do sócio e digite a tecla enter para iniciar uma pesquisa."),
    QStringLiteral(
        "     Escreva uma das palavras da morada do sócio e digite a tecla enter para iniciar uma pesquisa."),
    QStringLiteral(
        "     Escreva uma das palavras da localidade do sócio e digite a tecla enter para iniciar uma pesquisa."),
};

// The boxes whose Enter looks a member up by a field of the member file.
const struct {
    // The key handlers and procurarCampo() refer to these pairs by index.
    const char* caixa;
    CampoProcura campo;
} CaixasProcura[] = {{"Telef1", CampoProcura::Telefone},
                     {"Telef2", CampoProcura::TelefoneTrabalho},
                     {"Telem", CampoProcura::Telemovel},
                     {"BINum", CampoProcura::NumBI},
                     {"Contrib", CampoProcura::NIF}};

// The look of a value that is shown and not typed. Amounts pass 1 as `alinhamento` and texts keep
// 0.
PropertyBag valor(int alinhamento = 0)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9);
    return {{"LinInfDirCor", 0xE8D8C8u}, {"LinSupEsqCor", 0x808080u}, {"BackColor", 0xFFFFFFu},   {"ForeColor", 0u},
            {"Caption", QString()},      {"BorderSize", qint16(1)},   {"Alignment", alinhamento}, {"Font", f}};
}

// A notice in red on the panel's face, hidden until a member needs it.
PropertyBag aviso(const QString& legenda)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(7);
    // Colours are written blue, green, red, so 0x0000C0 is the red of the text.
    return {
        {"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", 0xF6F1ECu}, {"ForeColor", 0x0000C0u},
        {"Caption", legenda},        {"BorderSize", qint16(2)},   {"Alignment", 2},         {"Font", f},
        {"Visible", false}};
}

// Takes the bag by value, so the caller's own stays visible.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// The list's search box keeps what was typed when it takes the focus.
PropertyBag caixaPesquisa()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9);
    return {
        {"BackColor", 0xFFFFFFu}, {"CorFoco", 0xE1FFFFu}, {"ForeColorFoco", 0u}, {"AplicarFoco", false}, {"Font", f},
        {"Texto", QString()}};
}

// Containers come before the controls placed in them. Rows that repeat a pattern are pushed by the
// small makers below, and those for the extra fields and the buttons by loops.
QList<ControlDesenho> tabela()
{
    // The stripe comes from the main window when there is one, else from the built-in pictures.
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : SocPictures::faixa());
    const PropertyBag decoracao{{"Stretch", true}, {"Picture", faixa}};
    QList<ControlDesenho> t = {
        {"VB.Image", "Image2", {0, 0, Largura, 90}, decoracao, -1, {}, L::Width},
        {Painel,
         "Lb1",
         {120, 120, 11760, 420},
         titulo(QStringLiteral("Visualizar uma Ficha de Sócio")),
         -1,
         {},
         L::Width},
        {Botao, "BtImg4", {9240, 165, 1200, 330}, botao(QStringLiteral("Ajuda")), -1, {}, L::Left},
        {Botao, "Botao1", {10560, 165, 1200, 330}, botao(QStringLiteral("Voltar")), -1, {}, L::Left},
        // The member panel, seen through Fundo0 and moved by the scroll bar.
        {Painel, "Fundo0", {120, 660, 7200, 7260}, painel(), -1, {}, L::Height},
        {Painel, "Fundo1", {0, 0, 7200, 6000}, painel(), -1, "Fundo0"},
        {"VB.VScrollBar",
         "VScroll1",
         {7335, 660, 240, 7260},
         {{"SmallChange", 10}, {"LargeChange", 100}},
         -1,
         {},
         L::Height},
        {"VB.Image", "Image1", {7680, 660, 1740, 2100}, {}, -1, {}},
        {Painel, "Label9", {9480, 660, 2400, 480}, aviso(QStringLiteral("Sócio com Observações na Ficha")), -1, {}},
        {Painel, "Label16", {9480, 1260, 2400, 480}, aviso(QStringLiteral("Paga por Transferência Bancária")), -1, {}},
        {Botao, "Botao7", {11400, 1800, 480, 300}, botao(QStringLiteral("...")), -1, {}},
    };
    // The member's fields.
    const auto rotuloEm = [&](const char* nome, double x, double y, double w, const char* legenda) {
        // The caption is 285 high and its box 315, so starting 15 lower centres one on the other.
        t.push_back(
            {Rotulo, QString::fromLatin1(nome), {x, y + 15, w, 285}, rotulo(QString::fromUtf8(legenda)), -1, "Fundo1"});
    };
    const auto caixaEm = [&](const char* nome, double x, double y, double w) {
        t.push_back({Caixa, QString::fromLatin1(nome), {x, y, w, 315}, caixa(), -1, "Fundo1"});
    };
    const auto valorEm = [&](const char* nome, double x, double y, double w, int alinhamento = 0) {
        t.push_back({Painel, QString::fromLatin1(nome), {x, y, w, 315}, valor(alinhamento), -1, "Fundo1"});
    };
    // The captions end 60 twips before their values: 1440 - 120 - 60 = 1260 wide in the first
    // column and 1140 in the second.
    const double W1 = Val1 - Cap1 - 60, W2 = Val2 - Cap2 - 60;
    // Line by line: a caption and its box or value in the first column, and
    // in the second where the line has one.
    struct Campo {
        // Left null when the line has nothing in that column; campoEm() then adds nothing.
        const char* rotulo = nullptr;
        const char* legenda = nullptr;
        const char* nome = nullptr;
        bool caixa = false;  // an entry box; else a value only shown
        double largura = 0;
    };
    // The names given here are the ones mostrarSocio() and LimparFrm() write to. An entry box is
    // filled through writeTexto and a shown value through its Caption, so changing `caixa` means
    // moving the name between their lists.
    const struct {
        Campo esquerda, direita;
    } linhas[] = {
        {{"Label1", "Nº de Sócio", "Nsocio", true, 1200}, {"Label2", "Admitido em", "Admitido", false, 1860}},
        {{"Label3", "Nome", "Nome", true, LarguraTexto}, {}},
        {{"Label4", "Morada", "Morada", true, LarguraTexto}, {}},
        {{"Label5", "Localidade", "Localidade", true, LarguraTexto}, {}},
        {{"Label6", "Telefone", "Telef1", true, LarguraCampo}, {"Label7", "Tel. Emprego", "Telef2", true, 1860}},
        {{"Label8", "Telemóvel", "Telem", true, LarguraCampo}, {"Label10", "Contribuinte", "Contrib", true, 1860}},
        {{"Label11", "E-mail", "Email", false, LarguraTexto}, {}},
        {{"Label12", "B.I. Nº", "BINum", true, LarguraCampo}, {"Label13", "Emitido em", "EmitidoEm", false, 1860}},
        {{"Label14", "Emitido por", "EmitidoPor", false, LarguraCampo},
         {"Label15", "Válido até", "BiVal", false, 1860}},
        {{"Label18", "Nascido em", "DataNasc", false, LarguraCampo}, {"Label19", "Sexo", "Sexo", false, 1860}},
        {{"Label20", "Naturalidade", "Natural", false, LarguraCampo},
         {"Label21", "Estado Civil", "Civil", false, 1860}},
        {{"Label22", "Nacionalidade", "Nacional", false, LarguraCampo},
         {"Label23", "Profissão", "Profissao", false, 1860}},
        {{"Label24", "Categoria", "Tipo", false, LarguraCampo}, {"Label25", "Cobrador", "TxtCobra", false, 1860}},
    };
    // campoEm() captures `y` by reference, so each call places its field on the line reached so
    // far.
    double y = Topo;
    const auto campoEm = [&](const Campo& c, double xRotulo, double larguraRotulo, double xValor) {
        if (!c.rotulo)
            return;
        rotuloEm(c.rotulo, xRotulo, y, larguraRotulo, c.legenda);
        if (c.caixa)
            caixaEm(c.nome, xValor, y, c.largura);
        else
            valorEm(c.nome, xValor, y, c.largura);
    };
    for (const auto& l : linhas) {
        campoEm(l.esquerda, Cap1, W1, Val1);
        campoEm(l.direita, Cap2, W2, Val2);
        y += Linha;
    }
    // The thirteen lines above end at 120 + 13 * 345 = 4605, where the quota goes. Debits follow
    // at 4950 and end at 5265, clear of the "Campos Extra" title at 5400.
    rotuloEm("Label26", Cap1, y, W1, "Quota");
    valorEm("TpQuot", Val1, y, 1200);
    valorEm("VlQuot", Val1 + 1260, y, 1200, 1);
    y += Linha;
    rotuloEm("Label27", Cap1, y, W1, "Débitos");
    valorEm("Debito", Val1, y, 1320, 1);
    rotuloEm("Label28", 2880, y, 840, "Créditos");
    valorEm("Credito", 3720, y, 1320, 1);
    rotuloEm("Label29", 5160, y, 600, "Saldo");
    valorEm("Saldo", 5760, y, 1320, 1);
    t.push_back({Painel, "Label30", {60, 5400, 7080, 330}, tituloPainel(QStringLiteral("Campos Extra")), -1, "Fundo1"});
    // The extra fields as designed; the load places them from "subficha.par".
    for (int i = 0; i < SubFichaSocio::Campos; ++i) {
        // The captions share one name and the boxes another; the index tells the fields apart, and
        // it is the same index used for the layout and for the member's extra values.
        const double topo = TopoCampos + PassoCampos * i;
        t.push_back(
            {Rotulo, "CAMPO1", {Cap1, topo + 30, 2340, 300}, rotulo(QStringLiteral("Por Definir")), i, "Fundo1"});
        t.push_back({Caixa, "Texto0", {2520, topo, 4560, 330}, caixa(), i, "Fundo1"});
    }
    // The tips.
    t += {
        {Painel, "Pesquisa", {7680, 2880, 4200, 1680}, oculto(painel()), -1, {}},
        {Rotulo, "Label31", {120, 60, 1200, 300}, rotulo(QStringLiteral("Dicas:"), true), -1, "Pesquisa"},
        {Rotulo,
         "Info",
         {120, 360, 3960, 840},
         rotulo(QStringLiteral("     Escreva o Nome; Morada ou Localidade a procurar e digite [ENTER]...")),
         -1,
         "Pesquisa"},
        {Botao, "BtImg5", {2880, 1230, 1200, 360}, botao(QStringLiteral("Fechar")), -1, "Pesquisa"},
    };
    // The buttons.
    t.push_back({Painel, "Fundo3", {120, 8010, 7200, 870}, painel(), -1, {}, L::Top | L::Width});
    // The names are matched to their actions in the constructor's `comandos`; the order here only
    // decides the place.
    const char* botoes[][2] = {
        {"Botao3", "Extracto de Conta"}, {"Botao8", "Pedido de Liquidação"}, {"Botao9", "Recebimento"},
        {"BtImg1", "Ficha Bancária"},    {"Botao6", "Agregados Familiares"}, {"BtImg3", "Observações"},
        {"Botao4", "Imprimir Ficha"},    {"Botao2", "Lista de Sócios"},
    };
    for (int i = 0; i < 8; ++i)
        t.push_back({Botao,
                     QString::fromLatin1(botoes[i][0]),
                     {60 + 1785.0 * (i % 4), 60 + 405.0 * (i / 4), 1725, 360},
                     botao(QString::fromUtf8(botoes[i][1])),
                     -1,
                     "Fundo3"});
    // The list of members, built at its full size and docked by the load.
    t += {
        {Painel, "Frame1", {CompletaL, CompletaT, CompletaW, CompletaH}, oculto(painel()), -1, {}},
        {Caixa, "Txt1", {120, 60, 5055, 330}, caixaPesquisa(), -1, "Frame1"},
        {Botao, "Botao16", {5235, 45, 1200, 360}, botao(QStringLiteral("Pesquisar")), -1, "Frame1"},
        {Botao, "Botao14", {7725, 45, 1200, 360}, botao(QStringLiteral("Minimizar")), -1, "Frame1"},
        {Botao, "Botao15", {8985, 45, 1200, 360}, botao(QStringLiteral("Fechar Lista")), -1, "Frame1"},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {120, 480, 10095, 7335}, {}, -1, "Frame1"},
        {Rotulo,
         "Label32",
         {120, 7890, 10095, 300},
         rotulo(QStringLiteral("Faça Duplo Clique com o Rato sobre o Sócio para Abrir a Ficha do Sócio.")),
         -1,
         "Frame1"},
    };
    // The print panel and the shadows.
    t += {
        {Painel, "FrImp", {3600, 3720, 4800, 1560}, oculto(painel()), -1, {}},
        {Painel, "Label33", {60, 60, 4680, 390}, tituloPainel(QStringLiteral("Imprimir Ficha de Sócio")), -1, "FrImp"},
        {Botao, "Botao20", {180, 780, 1380, 450}, botao(QStringLiteral("Imprimir")), -1, "FrImp"},
        {Botao, "Botao19", {1710, 780, 1380, 450}, botao(QStringLiteral("Ver Antes")), -1, "FrImp"},
        {Botao, "Botao21", {3240, 780, 1380, 450}, botao(QStringLiteral("Cancelar")), -1, "FrImp"},
        {"VB.Image", "SB1", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}},
        {"VB.Image", "Sb2", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}},
    };
    return t;
}

}  // namespace

// Builds the controls, connects them and only then calls Form_Load(), which already looks up and
// shows a member. The two hidden labels are made first: Label17 holds the code of the member to
// show, and Transfer tells that the member search has handed one in.
SOC12::SOC12(QWidget* parent)
    : WindowBase(QStringLiteral("SOC12"), QStringLiteral("Visualizar uma Ficha de Sócio"), QSizeF(Largura, Altura),
                 parent),
      m_label17(addHiddenLabel(QStringLiteral("Label17"))),
      m_transfer(addHiddenLabel(QStringLiteral("Transfer"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("Lb1")));
    m_fundo0 = Controlo(*this, QStringLiteral("Fundo0"));
    m_fundo1 = Controlo(*this, QStringLiteral("Fundo1"));
    m_frame1 = Controlo(*this, QStringLiteral("Frame1"));
    m_pesquisa = Controlo(*this, QStringLiteral("Pesquisa"));
    m_frImp = Controlo(*this, QStringLiteral("FrImp"));
    m_image1 = Controlo<QLabel>(*this, QStringLiteral("Image1"));
    // The photo keeps its proportions and may be smaller than the label, so it is centred in it.
    m_image1->setAlignment(Qt::AlignCenter);
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_sb2 = Controlo<QLabel>(*this, QStringLiteral("Sb2"));
    m_barra = Controlo<QScrollBar>(*this, QStringLiteral("VScroll1"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    Controlo<QLabel>(*this, QStringLiteral("Info"))->setWordWrap(true);
    Controlo<QLabel>(*this, QStringLiteral("Label32"))->setAlignment(Qt::AlignCenter);

    // The resize: the list frame by its state, the three first buttons
    // narrower on a wide window, the print panel centred, the scroll range.
    QWidget* estreitos[] = {Controlo(*this, QStringLiteral("Botao3")), Controlo(*this, QStringLiteral("Botao8")),
                            Controlo(*this, QStringLiteral("Botao9"))};
    // The designed width is kept before any resize; taking it from the button each time would make
    // it narrower on every step.
    const int larguraBotao = estreitos[0]->width();
    // `dx` is the growth in width, in pixels. It is stored because colocarLista() is also called
    // when the list changes state, with no resize to give it.
    designLayout().addStep([this, estreitos, larguraBotao](int dx, int) {
        m_dx = dx;
        colocarLista();
        // The buttons lose 240 twips, 16 pixels, once the window has grown by more than 1000
        // twips, about 67 pixels.
        const int menos = Twips::fromPixels(dx) > 1000 ? Twips::toPixels(240) : 0;
        for (QWidget* b : estreitos)
            b->resize(larguraBotao - menos, b->height());
        m_frImp->move((width() - m_frImp->width()) / 2, (height() - m_frImp->height()) / 2);
        ajustarBarra();
    });
    connect(m_barra, &QScrollBar::valueChanged, this, &SOC12::rolar);

    // The buttons.
    const auto precisaSocio = [this](std::function<void()> accao) {
        // The test runs at each click, not when the button is connected, so it sees the member
        // shown at that moment.
        return [this, accao = std::move(accao)] {
            if (comSocio())
                accao();
        };
    };
    // Actions that need a member go through precisaSocio. Botao19 and Botao20 are connected
    // without it because they sit on the print panel, which Botao4 opens after the test.
    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"Botao3", precisaSocio([this] { abrirJanela(QStringLiteral("soc32")); })},
        {"Botao8", precisaSocio([this] { abrirJanela(QStringLiteral("soc331")); })},
        {"Botao9", precisaSocio([this] { abrirJanela(QStringLiteral("Soc231B")); })},
        {"BtImg1", precisaSocio([this] {
             // The second name is the hidden label where the child window takes the member's code,
             // the third its save button. The notice Label16 leads to the same window.
             abrirFilha(QStringLiteral("soc141"), QStringLiteral("vAICOD"), QStringLiteral("Grava"));
         })},
        {"Label16", precisaSocio([this] {
             abrirFilha(QStringLiteral("soc141"), QStringLiteral("vAICOD"), QStringLiteral("Grava"));
         })},
        {"Botao6", precisaSocio([this] {
             abrirFilha(QStringLiteral("soc151"), QStringLiteral("vAICOD"), QStringLiteral("Command2"));
         })},
        {"BtImg3", precisaSocio([this] {
             abrirFilha(QStringLiteral("SocObs"), QStringLiteral("CodInt"), QStringLiteral("BtImg1"));
         })},
        {"Label9", precisaSocio([this] {
             abrirFilha(QStringLiteral("SocObs"), QStringLiteral("CodInt"), QStringLiteral("BtImg1"));
         })},
        {"Botao7", [this] { fichaBancariaSemTeste(); }},
        {"Botao4", precisaSocio([this] { mostrarPainelImpressao(); })},
        {"Botao20",
         [this] {
             // 0 prints and -1 shows the record beforehand. Printing closes the panel, while the
             // preview leaves it open.
             SociosFichas::ImprimirFichaModelo(m_codIntActual, 0, this);
             esconderPainelImpressao();
         }},
        {"Botao19", [this] { SociosFichas::ImprimirFichaModelo(m_codIntActual, -1, this); }},
        {"Botao21",
         [this] {
             esconderPainelImpressao();
             // The focus was inside the panel just hidden, so it goes to a button still in sight.
             Controlo(*this, QStringLiteral("Botao1"))->setFocus();
         }},
        {"BtImg4", [this] { MostrarAjuda(this, QStringLiteral("soc12.rtf")); }},
        {"Botao1",
         [this] {
             // Disabled first, so that a second click cannot ask for another unload.
             Controlo<PushButton>(*this, QStringLiteral("Botao1"))->writeEnabled(false);
             // The main window was waiting for this one; it is enabled before this one goes, so
             // that it can become active.
             if (soc* principal = soc::instance())
                 principal->setEnabled(true);
             unload();
         }},
        {"BtImg5",
         [this] {
             // Stays set for as long as this window lives, so closing the tips once keeps them
             // away from every box.
             m_dicasDesligadas = true;
             esconderDicas();
         }},
        {"Botao2", [this] { listaCompleta(); }},
        {"Botao14", [this] { minimizar(); }},
        {"Botao15", [this] { fecharLista(); }},
        {"Botao16", [this] { pesquisar(QStringLiteral("Nome"), caixa(QStringLiteral("Txt1"))->Texto()); }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(*this, QString::fromLatin1(nome), this, accao);

    // The keys of the boxes.
    const auto aoTeclar = [this](Txt* t, std::function<void(qint16&)> accao) {
        // The key is passed by reference, so the handler must run within the signal, while the
        // sender's variable still exists.
        connect(
            t, &TextBox::KeyDown, this, [accao = std::move(accao)](qint16& tecla, qint16&) { accao(tecla); },
            Qt::DirectConnection);
    };
    // Up goes to the previous number and Down to the next, as the rows of a list in ascending
    // order would.
    aoTeclar(caixa(QStringLiteral("Nsocio")), [this](qint16& tecla) {
        if (tecla == KeyCodes::Return)
            procurarNumero();
        else if (tecla == KeyCodes::Up)
            passoNumero(-1);
        else if (tecla == KeyCodes::Down)
            passoNumero(1);
    });
    // The second name is the hidden label of the search window that takes the text. The list's own
    // search box looks for names, like "Nome".
    const std::pair<const char*, const char*> pesquisas[] = {
        {"Nome", "Nome"}, {"Morada", "Mora"}, {"Localidade", "Loca"}, {"Txt1", "Nome"}};
    for (const auto& [nome, etiqueta] : pesquisas) {
        Txt* t = caixa(QString::fromLatin1(nome));
        aoTeclar(t, [this, t, etiqueta = QString::fromLatin1(etiqueta)](qint16& tecla) {
            if (tecla == KeyCodes::Return || tecla == TeclaF10)
                pesquisar(etiqueta, t->Texto());
        });
    }
    // Only the index is captured; the box's text is read when Enter is pressed.
    for (int i = 0; i < int(std::size(CaixasProcura)); ++i)
        aoTeclar(caixa(QString::fromLatin1(CaixasProcura[i].caixa)), [this, i](qint16& tecla) {
            if (tecla == KeyCodes::Return)
                procurarCampo(i);
        });
    for (int i = 0; i < SubFichaSocio::Campos; ++i)
        aoTeclar(caixa(QStringLiteral("Texto0"), i), [this, i](qint16& tecla) {
            if (tecla == KeyCodes::Return)
                procurarExtra(i);
        });
    // The filter goes on the inner line edit, since that is what receives the focus, and
    // eventFilter() compares against the same object.
    for (const char* nome : {"Nsocio", "Nome", "Morada", "Localidade", "Txt1"})
        caixa(QString::fromLatin1(nome))->box()->installEventFilter(this);
    m_grid1->installEventFilter(this);

    // The list.
    connect(m_grid1, &MSFlexGrid::RowColChange, this, &SOC12::percorrerLista);
    connect(m_grid1, &MSFlexGrid::DblClick, this, &SOC12::abrirDaLista);
    // A click on the header sorts by that column alone.
    connect(m_grid1, &MSFlexGrid::Click, this, [this] {
        if (m_grid1->MouseRow() == 0 && m_grid1->Rows() > 1)
            m_grid1->sortColumns(m_grid1->MouseCol(), m_grid1->MouseCol(), GridRules::SortGenericAscending);
    });
    connect(
        m_grid1, &MSFlexGrid::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == KeyCodes::Return) {
                abrirDaLista();
                return;
            }
            // The helper is given the key and row of the previous press, so both are updated only
            // after it has run.
            TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
            m_ultimaLinha = m_grid1->Row();
            m_ultimaTecla = tecla;
        },
        Qt::DirectConnection);

    // The member search hands a member in.
    connect(m_transfer, &HiddenLabel::changed, this, [this](const QString& v) {
        // Only "9" starts a read, so mostrarSocio() can write "0" back without starting another.
        if (v == u"9")
            mostrarSocio();
    });

    // Comes after every connection, since the load moves through the grid and fills boxes.
    Form_Load();
}

void SOC12::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SOC12"), [] { return new SOC12; });
}

ControlBase* SOC12::controlo(const QString& nome, int indice) const
{
    return Controlo<ControlBase>(*this, nome, indice);
}

Txt* SOC12::caixa(const QString& nome, int indice) const { return Controlo<Txt>(*this, nome, indice); }

// Writes the caption through the control's member name, so one method serves the panels that show
// the values.
void SOC12::escrever(const QString& nome, const QString& texto, int indice)
{
    controlo(nome, indice)->writeMember(QStringLiteral("Caption"), texto);
}

// The order matters: files, extra fields and list come first, then the window is shown, and only
// then is its width read to choose how the list behaves. The first lookup needs both the list's
// rows and that mode.
void SOC12::Form_Load()
{
    const WaitCursor ampulheta;
    // The files of the member's other data, made when missing (in a folder
    // that may only be read, nothing is made and nothing said).
    Failure falha;
    const Criacao fichas2 = CriarFicha2SeFaltar(&falha);
    if (fichas2 == Criacao::Criado)
        MsgBox::plain(this, AvisoFicha2Criada);
    else if (fichas2 == Criacao::Falhou)
        MsgBox::critical(this, falha.text);
    // A failure with the same text as the one above is not told again, since the two files can
    // fail for one shared reason.
    Failure falhaObs;
    const ObservacoesSocios::Criacao obs = ObservacoesSocios::CriarFicheiroSeFaltar(&falhaObs);
    if (obs == ObservacoesSocios::Criacao::Criado)
        MsgBox::plain(this, AvisoObservacoesCriadas);
    else if (obs == ObservacoesSocios::Criacao::Falhou && falhaObs.text != falha.text)
        MsgBox::critical(this, falhaObs.text);

    // The extra fields.
    const DisposicaoCampos d = LerDisposicao();
    // The width is applied to every box, shown or not; the place and visibility depend on the
    // field's state.
    for (int i = 0; i < SubFichaSocio::Campos; ++i) {
        const LugarCampo& l = d.campos[size_t(i)];
        QWidget* legenda = Controlo(*this, QStringLiteral("CAMPO1"), i);
        Txt* t = caixa(QStringLiteral("Texto0"), i);
        static_cast<QLabel*>(legenda)->setText(l.titulo);
        t->resize(larguraCaixaExtra(*t, l.largura), t->height());
        // Three cases: a field marked as shown is moved to its place and shown, one left as
        // designed keeps what tabela() gave it, and any other is hidden.
        if (l.estado == LugarCampo::Mostrado) {
            // The caption starts 30 twips below the top of its box, as in the design.
            legenda->move(legenda->x(), Twips::toPixels(l.topo + 30));
            t->move(t->x(), Twips::toPixels(l.topo));
        }
        if (l.estado != LugarCampo::Desenho) {
            legenda->setVisible(l.estado == LugarCampo::Mostrado);
            t->setVisible(l.estado == LugarCampo::Mostrado);
        }
    }
    // Kept in twips, because ajustarBarra() works out the scroll range from it.
    m_alturaPainel = d.alturaPainel;
    m_fundo1->resize(m_fundo1->width(), Twips::toPixels(m_alturaPainel));

    // While this is set percorrerLista() does nothing, so filling, sorting and choosing a row do
    // not read a member for each move.
    m_carregando = true;
    construirLista();

    // The main window waits while the viewer is open.
    if (soc* principal = soc::instance())
        principal->openChild(this);
    else
        show();
    // Without members the list frame stays hidden, as it was built.
    if (m_grid1->Rows() > 1) {
        m_frame1->show();
        m_grid1->sortColumns(0, 0, GridRules::SortGenericAscending);
        m_grid1->setRow(1);
        m_grid1->setCol(0);
    }
    // Measured after the window is shown, when its real width is known. At 15 twips a pixel, 800
    // pixels give 12000 and mode 2, 1024 give 15360 and mode 3, 640 give 9600 and mode 1, and 700
    // give 10500 and mode 0.
    const double largura = Twips::fromPixels(width());
    m_modo = largura >= 9600 && largura <= 10000    ? 1
             : largura >= 12000 && largura <= 12500 ? 2
             : largura > 12500                      ? 3
                                                    : 0;
    m_carregando = false;
    ajustarBarra();

    // The viewer opens on number 1. The list is docked before the lookup where the mode allows it,
    // so that mostrarSocio() finds it already out of the way of the panel.
    caixa(QStringLiteral("Nsocio"))->writeTexto(QStringLiteral("1"));
    minimizar();
    procurarNumero();
    // procurarNumero() leaves the focus in the number box; this moves it to the name.
    caixa(QStringLiteral("Nome"))->setFocus();
}

// Fills the list and leaves it in its full state; Form_Load() docks it later, once the mode is
// known.
void SOC12::construirLista()
{
    m_grid1->setFixedCols(0);
    m_grid1->setCols(ColunasLista);
    m_grid1->setFormatString(CabecalhoLista);
    for (int c = 0; c < ColunasLista; ++c)
        m_grid1->setColWidth(c, LargurasCompleta[c]);
    m_grid1->setRows(1);
    QString cortado;
    // Rows are replaced from 1 on, so the header in row 0 stays. A text in `cortado` is shown to
    // the user once the rows are in.
    m_grid1->replaceRowsFrom(1, ListaSocios(&cortado));
    if (!cortado.isEmpty())
        MsgBox::exclamation(this, cortado);
    m_acoplada = false;
    colocarLista();
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
}

// The click of Label17: the member whose code it holds. His files are read,
// his photo included, before the panel changes: when one cannot be read, the
// panel keeps the member it showed, whole, his number in the number box too.
void SOC12::mostrarSocio()
{
    const WaitCursor ampulheta;
    RestoreOnThrow repor;
    // Runs only when an exception leaves the method. The number last shown is kept in
    // m_numeroMostrado because the box may already hold the one being looked for.
    repor.onThrow([this] {
        caixa(QStringLiteral("Nsocio"))->writeTexto(m_numeroMostrado);
        // Format 'f' with no decimals writes the code in full: the default would turn 1234567 into
        // 1.23457e+06. With no member shown the label goes back to blank.
        m_label17->setCaption(m_codIntActual > 0 ? QString::number(m_codIntActual, 'f', 0) : QString());
        m_transfer->setCaption(QStringLiteral("0"));
    });
    QString recusa;
    // A refusal is told to the user, and without a record the fields below are left as they were.
    const std::optional<Ficha> f = LerFicha(m_label17->caption().toDouble(), &recusa);
    if (!recusa.isEmpty())
        MsgBox::exclamation(this, recusa);
    if (f) {
        // A photo that cannot be shown leaves no picture, never the last member's.
        const QImage foto = f->fotoIlegivel
                                ? QImage()
                                : FotografiaSocio::Carregar(f->foto, m_image1->size() * m_image1->devicePixelRatio());
        // The record and the photo are in hand by now, so from here on the panel changes to the
        // new member. The code and the number are kept together, since the rollback above uses
        // both.
        m_codIntActual = f->CodInt;
        m_numeroMostrado = f->Nsocio;
        controlo(QStringLiteral("Label9"))->setVisible(f->observacoes);
        escrever(QStringLiteral("Email"), f->Email);
        // A member without a quota gets both boxes blank, not the last member's values.
        escrever(QStringLiteral("TpQuot"), f->quota ? f->quota->tipo : QString());
        escrever(QStringLiteral("VlQuot"), f->quota ? f->quota->valor : QString());
        // These are pointers into the record, which outlives both loops, so no text is copied to
        // build the tables.
        const std::pair<const char*, const QString*> caixas[] = {
            {"Nsocio", &f->Nsocio},         {"Nome", &f->Nome},     {"Morada", &f->Morada},
            {"Localidade", &f->Localidade}, {"Telef1", &f->Telef1}, {"Telef2", &f->Telef2},
            {"Telem", &f->Telem},           {"BINum", &f->BINum},   {"Contrib", &f->Contrib}};
        for (const auto& [nome, texto] : caixas)
            caixa(QString::fromLatin1(nome))->writeTexto(*texto);
        const std::pair<const char*, const QString*> legendas[] = {
            {"Nacional", &f->Nacional},   {"Natural", &f->Natural},   {"Sexo", &f->Sexo},
            {"Profissao", &f->Profissao}, {"Civil", &f->Civil},       {"EmitidoPor", &f->EmitidoPor},
            {"Admitido", &f->Admitido},   {"DataNasc", &f->DataNasc}, {"EmitidoEm", &f->EmitidoEm},
            {"BiVal", &f->BiVal},         {"Tipo", &f->Tipo},         {"Debito", &f->Debito},
            {"Credito", &f->Credito},     {"Saldo", &f->Saldo}};
        for (const auto& [nome, texto] : legendas)
            escrever(QString::fromLatin1(nome), *texto);
        for (int i = 0; i < SubFichaSocio::Campos; ++i)
            caixa(QStringLiteral("Texto0"), i)->writeTexto(f->extra[size_t(i)]);
        escrever(QStringLiteral("TxtCobra"), f->cobrador);
        controlo(QStringLiteral("Label16"))->setVisible(f->pagaPorBanco);
        // Scaled to fit the label without distortion; the unused part stays empty.
        if (foto.isNull())
            m_image1->clear();
        else
            m_image1->setPixmap(
                QPixmap::fromImage(foto).scaled(m_image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_image1->setToolTip(f->foto);
        // Must be tested before the reset below: "9" means the member came from the search window,
        // and then the focus goes to the bank data button.
        if (m_transfer->caption() == u"9")
            Controlo(*this, QStringLiteral("BtImg1"))->setFocus();
        m_transfer->setCaption(QStringLiteral("0"));
        // What the panel shows blank, or without a photo, because it could not be read.
        if (!f->avisos.isEmpty())
            MsgBox::exclamation(this, f->avisos.join(QStringLiteral("\n\n")));
    }
    // The full list covers the panel, so it gives way once a member has been asked for. A docked
    // list stays, which lets the user go on browsing.
    if (!m_acoplada)
        fecharLista();
}

// Empties the member panel. Nothing of the member shown before is left, so
// that after a failed lookup no button acts on that member.
void SOC12::LimparFrm()
{
    // Code 0 is what comSocio() takes as no member.
    m_codIntActual = 0;
    m_numeroMostrado.clear();
    for (const char* nome : {"Nsocio", "Nome", "Morada", "Localidade", "Telef1", "Telef2", "Telem", "BINum", "Contrib"})
        caixa(QString::fromLatin1(nome))->writeTexto(QString());
    for (const char* nome : {"Admitido", "Nacional", "DataNasc", "Natural", "Sexo", "Tipo", "Profissao", "Civil",
                             "EmitidoPor", "EmitidoEm", "BiVal", "Email", "TpQuot", "VlQuot", "TxtCobra"})
        escrever(QString::fromLatin1(nome), QString());
    for (int i = 0; i < SubFichaSocio::Campos; ++i)
        caixa(QStringLiteral("Texto0"), i)->writeTexto(QString());
    m_image1->clear();
    m_image1->setToolTip(QString());
    // Amounts go back to a written zero and not to blank like the other values.
    for (const char* nome : {"Debito", "Credito", "Saldo"})
        escrever(QString::fromLatin1(nome), ValorZero());
    controlo(QStringLiteral("Label9"))->hide();
    controlo(QStringLiteral("Label16"))->hide();
}

// Tries each form of the typed number in the order given and shows the first one found in the
// list. The search is in the grid's text, not in the files, so a member missing from the list is
// not found here.
void SOC12::procurarNumero()
{
    Txt* nsocio = caixa(QStringLiteral("Nsocio"));
    const QStringList numeros = NumerosAProcurar(nsocio->Texto());
    // 0 stands for not found, which no member can have because row 0 is the header.
    int linha = 0;
    {
        const WaitCursor ampulheta;
        for (const QString& numero : numeros) {
            for (int r = 1; r < m_grid1->Rows() && !linha; ++r)
                if (m_grid1->TextMatrix(r, ColNumero) == numero)
                    linha = r;
            if (linha) {
                // The box takes the form of the number that the list uses.
                nsocio->writeTexto(numero);
                break;
            }
        }
        if (linha) {
            const QString codigo = m_grid1->TextMatrix(linha, ColCodInt);
            // A row without a positive code leaves the panel as it is.
            if (codigo.toDouble() > 0) {
                m_label17->setCaption(codigo);
                mostrarSocio();
                // The number is left selected, so the next digit typed starts a new one.
                nsocio->setFocus();
                nsocio->box()->selectAll();
            }
        } else {
            // The typed number is cleared too, along with the last member shown.
            LimparFrm();
            nsocio->setFocus();
        }
    }
    // Giving the number box the focus can bring the tips back through eventFilter(), so they are
    // hidden last.
    esconderDicas();
}

// When there is no number to step to, the box and the panel stay as they are.
void SOC12::passoNumero(int passo)
{
    Txt* nsocio = caixa(QStringLiteral("Nsocio"));
    if (const std::optional<QString> seguinte = PassoNumero(nsocio->Texto(), passo)) {
        nsocio->writeTexto(*seguinte);
        procurarNumero();
    }
}

// Looks up the field for a member number and then lets procurarNumero() show the member, so both
// ways of searching end the same.
void SOC12::procurarCampo(int i)
{
    // Declared outside the block so that the wait pointer is gone before a message is shown.
    std::optional<QString> numero;
    {
        const WaitCursor ampulheta;
        numero = ProcurarPorCampo(CaixasProcura[i].campo, caixa(QString::fromLatin1(CaixasProcura[i].caixa))->Texto());
    }
    if (!numero) {
        // The message comes before the clearing, so the text searched for is still in its box
        // while the user reads it.
        MsgBox::plain(this, NaoEncontrado);
        LimparFrm();
        return;
    }
    caixa(QStringLiteral("Nsocio"))->writeTexto(*numero);
    procurarNumero();
}

// As procurarCampo(), but `campo` is the index of the extra field, the same for the box and for
// the search.
void SOC12::procurarExtra(int campo)
{
    std::optional<QString> numero;
    {
        const WaitCursor ampulheta;
        numero = ProcurarCampoExtra(campo, caixa(QStringLiteral("Texto0"), campo)->Texto());
    }
    if (!numero) {
        MsgBox::plain(this, NaoEncontrado);
        LimparFrm();
        return;
    }
    caixa(QStringLiteral("Nsocio"))->writeTexto(*numero);
    procurarNumero();
}

// Opens the member search in this window's name and hands it the text. Nothing is returned here: a
// member chosen there arrives later through Label17 and Transfer.
void SOC12::pesquisar(const QString& etiqueta, const QString& texto)
{
    Pesq* pesq = Pesq::Abrir(objectName(), QStringLiteral("Indique o Sócio a Visualizar a Ficha"));
    if (!pesq)
        return;
    if (HiddenLabel* l = pesq->hiddenLabel(etiqueta)) {
        // A search runs on every Enter, even for the text searched last time.
        l->setCaption(QString());
        l->setCaption(texto);
    }
}

void SOC12::abrirDaLista()
{
    const WaitCursor ampulheta;
    const int r = m_grid1->Row();
    // The header row, or a current row outside the grid, gives an empty code and so opens nothing.
    const QString codigo = r >= 1 && r < m_grid1->Rows() ? m_grid1->TextMatrix(r, ColCodInt) : QString();
    if (codigo.trimmed().isEmpty())
        return;
    if (m_grid1->Rows() > 1 && codigo.toDouble() > 0) {
        m_label17->setCaption(codigo);
        mostrarSocio();
    }
    // mostrarSocio() may have closed or docked the list, so the focus goes to a box of the panel.
    caixa(QStringLiteral("Nsocio"))->setFocus();
}

// Moving in the docked list shows the member under the mouse's row.
void SOC12::percorrerLista()
{
    // In the full list moving only selects, and a double click or Enter opens. A mouse over the
    // header is ignored too, so sorting does not change the member.
    if (!m_acoplada || m_carregando || m_grid1->MouseRow() < 1)
        return;
    const int r = m_grid1->Row();
    const QString codigo = r >= 1 && r < m_grid1->Rows() ? m_grid1->TextMatrix(r, ColCodInt) : QString();
    if (codigo.trimmed().isEmpty())
        return;
    if (codigo.toDouble() > 0) {
        // With Transfer at "0", mostrarSocio() leaves the focus where it is and the user can keep
        // moving in the list.
        m_transfer->setCaption(QStringLiteral("0"));
        m_label17->setCaption(codigo);
        mostrarSocio();
    }
}

// Docking needs the room of modes 2 and 3, a window at least 12000 twips wide; in the others the
// list keeps its state.
void SOC12::minimizar()
{
    if (m_modo != 2 && m_modo != 3)
        return;
    m_acoplada = true;
    colocarLista();
}

void SOC12::listaCompleta()
{
    if (!m_frame1->isVisible()) {
        m_frame1->show();
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    }
    // The state is changed before colocarLista(), which reads it, and the frame is raised after,
    // because at full size it overlaps the member panel.
    m_acoplada = false;
    colocarLista();
    m_frame1->raise();
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
}

// What closing means depends on the width: mode 1 hides the list, modes 2 and 3 dock it, and mode
// 0 leaves it as it is.
void SOC12::fecharLista()
{
    if (m_modo == 1)
        m_frame1->hide();
    else if (m_modo == 2 || m_modo == 3)
        minimizar();
}

// The list frame and what it holds, by its state and the resize's dx.
void SOC12::colocarLista()
{
    // Designed places are in twips and converted here, while `dx` is already in pixels and is
    // added after the conversion.
    const auto px = [](double twips) { return Twips::toPixels(twips); };
    const int dx = m_dx;
    Txt* txt1 = caixa(QStringLiteral("Txt1"));
    QWidget* pesquisar = Controlo(*this, QStringLiteral("Botao16"));
    QWidget* minimizarB = Controlo(*this, QStringLiteral("Botao14"));
    QWidget* fechar = Controlo(*this, QStringLiteral("Botao15"));
    QWidget* dica = Controlo(*this, QStringLiteral("Label32"));
    const double* larguras = m_acoplada ? LargurasAcoplada : LargurasCompleta;
    if (m_acoplada) {
        // The docked frame is 177 pixels wide at 15 twips a pixel, plus the window's whole growth;
        // the grid and the search box grow by the same amount, and the search button moves along.
        m_frame1->setGeometry(px(AcopladaL), px(AcopladaT), px(AcopladaW) + dx, px(AcopladaH));
        m_grid1->setGeometry(px(20), px(430), px(2620) + dx, px(3760));
        m_grid1->setFont(QFont(FonteGrelha, 7));
        // "Pesquisar" whole beside the search box.
        txt1->setGeometry(px(20), px(60), px(1570) + dx, px(330));
        pesquisar->setGeometry(px(1650) + dx, px(45), px(960), px(360));
    } else {
        m_frame1->setGeometry(px(CompletaL), px(CompletaT), px(CompletaW) + dx, px(CompletaH));
        m_grid1->setGeometry(px(120), px(480), px(10095) + dx, px(7335));
        m_grid1->setFont(QFont(FonteGrelha, 10));
        txt1->setGeometry(px(120), px(60), px(5055) + dx, px(330));
        pesquisar->setGeometry(px(5235) + dx, px(45), px(1200), px(360));
        minimizarB->move(px(7725) + dx, px(45));
        fechar->move(px(8985) + dx, px(45));
        // The hint keeps its width, so moving it by half the growth keeps it centred under the
        // grid.
        dica->move(px(120) + dx / 2, px(7890));
    }
    // The docked frame has no room for these three, which are placed only in the full state.
    minimizarB->setVisible(!m_acoplada);
    fechar->setVisible(!m_acoplada);
    dica->setVisible(!m_acoplada);
    for (int c = 0; c < ColunasLista; ++c)
        m_grid1->setColWidth(c, larguras[c]);
    // The header is painted again because the font and the column widths have just changed.
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    // Moving to the first column is no browsing.
    const bool carregando = m_carregando;
    // The previous value is put back, not false: this also runs inside Form_Load(), where the flag
    // must stay set until the load ends.
    m_carregando = true;
    m_grid1->setCol(0);
    m_carregando = carregando;
}

bool SOC12::comSocio()
{
    if (m_codIntActual > 0)
        return true;
    MsgBox::plain(this, SeleccioneSocio);
    return false;
}

// Loads the window, gives it the member's code and only then shows it, so that it opens with the
// member in place. A window without an "Apresenta" label is shown all the same.
void SOC12::abrirJanela(const QString& nome)
{
    const WaitCursor ampulheta;
    WindowRegistry& registo = WindowRegistry::instance();
    WindowBase* w = registo.load(nome);
    if (!w)
        return;
    if (HiddenLabel* apresenta = w->hiddenLabel(QStringLiteral("Apresenta")))
        apresenta->setCaption(QString::number(m_codIntActual, 'f', 0));
    registo.show(nome);
}

// The bank data, family and observations windows: the viewer waits disabled
// until they close, under their shadow.
void SOC12::abrirFilha(const QString& nome, const QString& etiquetaCodigo, const QString& gravar)
{
    // Loaded but not yet shown, so the code, the save button and the opener's name are in place
    // when it appears.
    WindowBase* w = WindowRegistry::instance().load(nome);
    if (!w)
        return;
    // A child that cannot load the member (a record of his that cannot be
    // read), or cannot be shown under its shadow, is taken back, and the
    // viewer given back, before anything can be done in it.
    RestoreOnThrow repor;
    // The name is captured by value, as the rollback may run while this method is being left.
    repor.onThrow([nome] { WindowRegistry::instance().unload(nome); });
    if (HiddenLabel* codigo = w->hiddenLabel(etiquetaCodigo))
        codigo->setCaption(QString::number(m_codIntActual, 'f', 0));
    // A level other than "9" takes the save button away, which leaves the child for looking only.
    const soc* principal = soc::instance();
    if (principal && principal->Nivel()->caption() != u"9")
        if (QWidget* b = Controlo(*w, gravar))
            b->hide();
    // Tells the child who opened it: through its hidden label when it has one, else through a
    // property of the same name.
    if (HiddenLabel* obj = w->hiddenLabel(QStringLiteral("Obj")))
        obj->setCaption(objectName());
    else
        w->setProperty("Obj", objectName());
    openChild(w);
    // The shadow is drawn from the child's place, so it comes after the child is opened.
    Sombras::SombraJanela(*m_sb2, *w, *this);
    // The child hides the shadow when it closes; so does its end here.
    connect(w, &WindowBase::unloaded, m_sb2, &QWidget::hide, Qt::UniqueConnection);
    // Unique connections, because loading the same window again may give the same object, and each
    // opening would add another pair.
    connect(w, &QObject::destroyed, m_sb2, &QWidget::hide, Qt::UniqueConnection);
}

// The small picture beside "Paga por Transferência Bancária": the bank data to
// look at, without saving, whoever is shown.
void SOC12::fichaBancariaSemTeste()
{
    // Goes through neither comSocio() nor the level test: with no member shown the code passed is
    // 0, and the save button is hidden whatever the level.
    WindowRegistry& registo = WindowRegistry::instance();
    WindowBase* w = registo.load(QStringLiteral("soc141"));
    if (!w)
        return;
    if (HiddenLabel* codigo = w->hiddenLabel(QStringLiteral("vAICOD")))
        codigo->setCaption(QString::number(m_codIntActual, 'f', 0));
    if (QWidget* b = Controlo(*w, QStringLiteral("Grava")))
        b->hide();
    registo.show(QStringLiteral("soc141"));
}

void SOC12::mostrarPainelImpressao()
{
    // The shadow goes first and the panel is raised after it, otherwise the shadow could cover the
    // buttons.
    Sombras::SombraPainel(*m_sb1, *m_frImp, *this);
    m_frImp->show();
    m_frImp->raise();
    Controlo(*this, QStringLiteral("Botao20"))->setFocus();
}

void SOC12::esconderPainelImpressao()
{
    m_sb1->hide();
    m_frImp->hide();
}

void SOC12::mostrarDicas(const QString& texto)
{
    // The text is changed even when the tips are turned off; only showing them depends on the
    // flag.
    static_cast<QLabel*>(Controlo(*this, QStringLiteral("Info")))->setText(texto);
    if (!m_dicasDesligadas) {
        m_pesquisa->show();
        m_pesquisa->raise();
    }
}

void SOC12::esconderDicas() { m_pesquisa->hide(); }

// One step of the bar is 10 twips: at 100 the panel stands 1000 twips, about 67 pixels, above its
// start.
void SOC12::rolar(int valor) { m_fundo1->move(m_fundo1->x(), -Twips::toPixels(10.0 * valor)); }

void SOC12::ajustarBarra()
{
    // With 7260 twips in view and a panel of 9000, the maximum is (9000 - 7260) / 10 = 174 and a
    // page is 726. A panel that fits gives 0, so there is nothing to scroll. Rounding up keeps the
    // last line within reach.
    const double visivel = Twips::fromPixels(m_fundo0->height());
    m_barra->setMaximum(std::max(0, int(std::ceil((m_alturaPainel - visivel) / 10))));
    m_barra->setPageStep(std::max(1, int(visivel / 10)));
}

// Only watches the focus to show and hide the tips. Every event is passed on to the base class, so
// the boxes and the grid still treat it as usual.
bool SOC12::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (watched == m_grid1) {
        if (tipo == QEvent::FocusIn)
            esconderDicas();
        return WindowBase::eventFilter(watched, event);
    }
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut)
        return WindowBase::eventFilter(watched, event);
    // In the order of `Dicas`, with the list's search box added at the end.
    const char* nomes[] = {"Nsocio", "Nome", "Morada", "Localidade", "Txt1"};
    for (int i = 0; i < 5; ++i) {
        if (watched != caixa(QString::fromLatin1(nomes[i]))->box())
            continue;
        // The list's search box, the fifth, borrows the tip for names. Leaving it does not hide
        // the tips, as leaving the other four does; the grid hides them when it takes the focus.
        if (tipo == QEvent::FocusIn)
            mostrarDicas(i < 4 ? Dicas[i] : Dicas[1]);
        else if (i < 4)
            esconderDicas();
    }
    return WindowBase::eventFilter(watched, event);
}
