/*
 * Builds a list of members in a grid and composes, for each of them, a letter asking payment of
 * the documents open up to a date, for the printer or for a preview. Grid2 is the one store of the
 * selection: the range filter, the lookups and the search window fill it, and sorting it sets the
 * order of the letters. Hidden labels serve as triggers: a caption written to CodInt adds a
 * member, one written to Label22 starts the letters. Long loops let events run between slices, so
 * they take a LoopGuard and test for a stop before using their results.
 */
#include "collection/windows/Soc5903b.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/LetterComposer.h"
#include "collection/model/PedidosLote.h"
#include "collection/windows/FRDef.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/LoteCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/records/Cobrador.h"
#include "core/records/CoresListagem.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Saldos.h"
#include "core/records/Ultimosocio.h"
#include "core/search/PesquisaSocios.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/Pesq.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "listings/model/Listagens.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

using namespace WindowParts;
using L = DesignLayout;
namespace PL = PedidosLote;

namespace {

constexpr double Largura = 12000, Altura = 9000;
constexpr qint16 TeclaEnter = 13, TeclaF10 = 121, TeclaDelete = 46;
const QString TituloLista = QStringLiteral("Relação de Sócios Seleccionados");
const QString Formato2 = QStringLiteral("CodInt|^Nº|<Nome|<Morada|<Localidade|Saldo C/c|Cobra|E-mail|VMail");
// One width per caption of Formato2, in the same order. The columns of width 0 (CodInt, Cobra,
// VMail) stay out of sight but hold data that the code reads back from the grid, so they cannot be
// dropped. Form_Load indexes this array up to PL::Colunas, so a new column needs an entry here as
// well.
constexpr double Larguras2[] = {0, 1000, 5000, 4000, 3000, 1200, 0, 5000, 0};
const QString Formato4 = QStringLiteral("Data|Dscr|Ndoc|deb|cre|sald|data");
// Indexed up to PL::DocColunas in Form_Load, so it must keep at least that many entries, in step
// with the captions of Formato4.
constexpr double Larguras4[] = {1000, 2500, 1500, 1000, 1000, 1000, 1000};
const QString Prompt = QStringLiteral("Indique o Sócio a adicionar à Selecção");

// The captions are UTF-8 literals with accented letters, hence fromUtf8; the Latin-1 conversion
// used elsewhere for control names would garble them.
PropertyBag rotulo(const char* t) { return Legenda(QString::fromUtf8(t)); }
// Takes the bag by value, so the caller's own bag stays as it was and can still serve visible
// controls.
PropertyBag oculto(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}
PropertyBag botao(const char* t) { return Botao(QString::fromUtf8(t)); }

// Gives the window's layout as data: class, name, rectangle, properties, index, parent and
// stretching. A rectangle counts from its parent's corner: Lab4 at 60, 60 inside LB2 at 120, 660
// lies at 180, 720 of the window. The rows here name a parent before its children. An index of -1
// marks a control that is alone under its name; the code finds all of them by name, so renaming
// one here breaks the lookups below.
QList<ControlDesenho> tabela()
{
    const PropertyBag decoracao = Faixa();
    QList<ControlDesenho> t = {
        {"VB.Image", "Image2", {0, 0, Largura, 90}, decoracao, -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LB1",
         {120, 120, 11760, 420},
         Painel(Escuro, QStringLiteral("Impressão de Pedidos de Liquidação"), Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg3", {10560, 30, 1140, 360}, botao("Ajuda"), -1, "LB1", L::Left},
        {"VB.Image", "Image3", {0, 8910, Largura, 90}, decoracao, -1, {}, L::Top | L::Width},
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Sb2", {0, 0, 100, 100}, Oculta(), -1, {}},
    };

    // The adding panel.
    const QString a = QStringLiteral("LB2");
    t += {
        {"Dunmar.LabelEscuro", a, {120, 660, 9600, 2400}, Painel(Face), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "Lab4", {60, 60, 9480, 360}, Painel(Escuro, Prompt, Branco), -1, a, L::Width},
    };
    // Six buttons share the name BtImg6 and differ by index: 0, 2, 3, 4 and 5 look a member up by
    // the box beside them, while 1 is the Confirmar button added after the loop. The constructor's
    // arrays rely on these same indexes.
    const struct {
        const char *legenda, *caixa, *botao;
        int indice;
    } campos[] = {{"Nº Sócio......:", "Nsoc", "BtImg6", 0},       {"Nome...........:", "Nome", "BtImg8", -1},
                  {"Morada........:", "Txt2", "BtImg7", -1},      {"Localidade.:", "Txt15", "BtImg5", -1},
                  {"B.I. Nº............:", "Txt16", "BtImg6", 2}, {"Contribuinte.:", "Txt17", "BtImg6", 3},
                  {"Telefone......:", "Txt18", "BtImg6", 4},      {"Telemóvel..:", "Txt19", "BtImg6", 5}};
    for (int i = 0; i < 8; ++i) {
        // Fills two columns of four rows: i = 5 falls in the second column at x = 4800, and 5 % 4
        // = 1 puts it at y = 480 + 390 = 870.
        const double x = i < 4 ? 120 : 4800, y = 480 + (i % 4) * 390.0;
        t.append(
            {"VB.Label", QStringLiteral("LbA%1").arg(i), {x, y + 30, 1320, 300}, rotulo(campos[i].legenda), -1, a});
        t.append({"Quilla.Txt", campos[i].caixa, {x + 1320, y, 2880, 330}, Caixa(i == 0, 0), -1, a});
        t.append({"Kestrin.BtImg", campos[i].botao, {x + 4230, y, 390, 330}, botao("»"), campos[i].indice, a});
    }
    t += {
        {"Kestrin.BtImg", "BtImg6", {4800, 1980, 2100, 390}, botao("Confirmar"), 1, a},
        {"Kestrin.BtImg", "BtImg4", {7020, 1980, 2100, 390}, botao("Lista de Sócios"), -1, a},
    };

    // The list.
    const QString l = QStringLiteral("LB3");
    t += {
        {"Dunmar.LabelEscuro", l, {120, 3180, 9600, 5640}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Label3", {60, 60, 9480, 360}, Painel(Escuro, TituloLista, Branco), -1, l, L::Width},
        {"MSFlexGridLib.MSFlexGrid", "Grid2", {60, 480, 9480, 3960}, {}, -1, l, L::Width | L::Height},
        {"VB.Label", "Label7", {60, 4680, 1800, 300}, rotulo("Remover Sócio Nº"), -1, l, L::Top},
        {"Quilla.Txt", "Txt1", {1920, 4650, 1200, 330}, Caixa(true, 2), -1, l, L::Top},
        {"VB.Image", "Q", {3300, 4620, 390, 390}, {}, -1, l, L::Top},
        {"MSFlexGridLib.MSFlexGrid", "Grid4", {0, 0, 100, 100}, oculto({}), -1, l},
    };

    // The button column with the letter options and the counters.
    const QString f = QStringLiteral("Frame1");
    t.append({"Dunmar.LabelEscuro", f, {9840, 660, 2040, 8160}, Painel(Face), -1, {}, L::Left | L::Height});
    const char* botoes[7][2] = {{"Botao5", "Seleccionar Sócios"},
                                {"BtImg12", "Limpar Selecção"},
                                {"Botao2", "Imprimir"},
                                {"Botao3", "Modelo de Impressão"},
                                {"Botao4", "Definições da Impressora"},
                                {"BtImg10", "Enviar por E-mail"},
                                {"Botao1", "Voltar"}};
    // Buttons stand 510 apart and are 450 high, so the seventh ends at 60 + 6 * 510 + 450 = 3570,
    // just above the counters at 3690. An eighth would run into them.
    for (int i = 0; i < 7; ++i)
        t.append({"Kestrin.BtImg", botoes[i][0], {60, 60 + i * 510.0, 1920, 450}, botao(botoes[i][1]), -1, f});
    t += {
        // The letter options under the list, where their captions fit.
        {"Dunmar.LabelEscuro", "Frame5", {3780, 4500, 5760, 1080}, Painel(Face), -1, l, L::Top},
        {"Vindal.ChBx",
         "Check1",
         {60, 30, 5640, 330},
         Marca(QStringLiteral("Aplicar informações do local de cobrança"), false),
         -1,
         "Frame5"},
        {"Vindal.ChBx",
         "Check2",
         {60, 375, 5640, 330},
         Marca(QStringLiteral("Aplicar informações de pagamento por multibanco"), false),
         -1,
         "Frame5"},
        {"Vindal.ChBx",
         "Check3",
         {60, 720, 5640, 330},
         Marca(QStringLiteral("Aplicar informações para transferência por multibanco"), false),
         -1,
         "Frame5"},
        {"VB.Label", "Label45", {60, 3720, 1100, 300}, rotulo("C/ E-mail.:"), -1, f},
        {"Dunmar.LabelEscuro", "Label47", {1200, 3690, 720, 330}, Painel(Branco, QStringLiteral("0"), 0, 1), -1, f},
        {"VB.Label", "Label44", {60, 4110, 1100, 300}, rotulo("S/ E-mail.:"), -1, f},
        {"Dunmar.LabelEscuro", "Label46", {1200, 4080, 720, 330}, Painel(Branco, QStringLiteral("0"), 0, 1), -1, f},
    };

    // The selection panel.
    const QString s = QStringLiteral("Frame3");
    t += {
        {"Dunmar.LabelEscuro", s, {0, 0, 7200, 4500}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "Frame3Titulo",
         {60, 60, 7080, 390},
         Painel(Escuro, QStringLiteral("Seleccionar Sócios"), Branco),
         -1,
         s},
        {"VB.Label", "LbS1", {240, 570, 1800, 300}, rotulo("Do Sócio Nº...:"), -1, s},
        {"Quilla.Txt", "Socio1", {2100, 540, 1200, 330}, Caixa(true, 2), -1, s},
        {"VB.Label", "LbS2", {3420, 570, 1200, 300}, rotulo("ao Sócio Nº"), -1, s},
        {"Quilla.Txt", "Socio2", {4680, 540, 1200, 330}, Caixa(true, 2), -1, s},
        {"VB.Label", "LbS3", {240, 990, 1800, 300}, rotulo("Da Categoria.:"), -1, s},
        {"VB.ComboBox", "Combo1", {2100, 960, 4800, 330}, {}, -1, s},
        {"VB.Label", "LbS4", {240, 1380, 1800, 300}, rotulo("à Categoria....:"), -1, s},
        {"VB.ComboBox", "Combo2", {2100, 1350, 4800, 330}, {}, -1, s},
        {"VB.Label", "LbS5", {240, 1800, 1800, 300}, rotulo("Com saldo c/c de:"), -1, s},
        {"Quilla.Txt", "Txt3", {2100, 1770, 1200, 330}, Caixa(true, 2), -1, s},
        {"VB.Label", "LbS6", {3420, 1800, 600, 300}, rotulo("até"), -1, s},
        {"Quilla.Txt", "Txt4", {4080, 1770, 1200, 330}, Caixa(true, 2), -1, s},
        {"VB.Label", "LbS7", {240, 2220, 1800, 300}, rotulo("Do Cobrador.:"), -1, s},
        {"VB.ComboBox", "Combo3", {2100, 2190, 4800, 330}, {}, -1, s},
        {"VB.Label", "LbS8", {240, 2610, 1800, 300}, rotulo("Ao Cobrador.:"), -1, s},
        {"VB.ComboBox", "Combo4", {2100, 2580, 4800, 330}, {}, -1, s},
        {"VB.OptionButton",
         "Option4",
         {240, 3000, 3300, 300},
         Opcao(QStringLiteral("Todos os Sócios c/s E-mail"), true),
         -1,
         s},
        {"VB.OptionButton",
         "Option2",
         {3660, 3000, 3300, 300},
         Opcao(QStringLiteral("Apenas Sócios c/ E-mail")),
         -1,
         s},
        {"VB.OptionButton", "Option3", {240, 3330, 3300, 300}, Opcao(QStringLiteral("Apenas Sócios s/ E-mail")), -1, s},
        {"Kestrin.BtImg", "Botao8", {1200, 3840, 2300, 450}, botao("Enviar para Selecção"), -1, s},
        {"Kestrin.BtImg", "Botao6", {3700, 3840, 2300, 450}, botao("Cancelar"), -1, s},
    };

    // The print panel.
    const QString p = QStringLiteral("Frame4");
    t += {
        {"Dunmar.LabelEscuro", p, {0, 0, 7200, 4380}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Frame4Titulo",
         {60, 60, 7080, 390},
         Painel(Escuro, QStringLiteral("Imprimir Pedidos de Liquidação"), Branco),
         -1,
         p},
        {"VB.Label",
         "LbP1",
         {240, 570, 4800, 300},
         rotulo("Pedir a liquidação de documentos pendentes até...:"),
         -1,
         p},
        {"Quilla.Txt", "Txt12", {5160, 540, 1500, 330}, Caixa(true, 2), -1, p},
        {"VB.Label", "LbP2", {240, 990, 3000, 300}, rotulo("Ordem de Impressão"), -1, p},
    };
    const char* ordens[4] = {"Ordem numérica", "Ordem Alfabética - Nome do Sócio",
                             "Ordem Alfabética - Morada / Localidade", "Ordem Alfabética - Localidade"};
    // The index of each option is its sort key: ordenar adds 1 to it to get the grid column. The
    // captions must therefore keep the order of the columns Nº, Nome, Morada and Localidade in
    // Formato2.
    for (int i = 0; i < 4; ++i)
        t.append({"VB.OptionButton",
                  "Option1",
                  {240, 1290 + i * 330.0, 6600, 300},
                  Opcao(QString::fromUtf8(ordens[i]), i == 0),
                  i,
                  p});
    t += {
        {"Vindal.ChBx",
         "Check4",
         {240, 2640, 6600, 360},
         Marca(QStringLiteral("Imprimir apenas para quem não tem E-mail"), true),
         -1,
         p},
        {"Dunmar.LabelEscuro",
         "IMBC",
         {240, 3030, 6720, 630},
         oculto(Painel(Face, QStringLiteral("A enviar dados necessários. Aguarde..."), 0, 2)),
         -1,
         p},
        {"VB.PictureBox", "IMBC2", {60, 330, 6600, 240}, {}, -1, "IMBC"},
        {"Kestrin.BtImg", "Botao7", {480, 3780, 2000, 450}, botao("Imprimir"), -1, p},
        {"Kestrin.BtImg", "Botao10", {2600, 3780, 2000, 450}, botao("Ver Antes"), -1, p},
        {"Kestrin.BtImg", "Botao9", {4720, 3780, 2000, 450}, botao("Cancelar"), -1, p},
    };

    // The e-mail panel.
    const QString e = QStringLiteral("Fr5");
    t += {
        {"Dunmar.LabelEscuro", e, {0, 0, 7200, 2580}, oculto(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Fr5Titulo",
         {60, 60, 7080, 390},
         Painel(Escuro, QStringLiteral("Enviar pedido de Liquidação por E-mail"), Branco),
         -1,
         e},
        {"VB.Label",
         "LbE1",
         {240, 570, 4800, 300},
         rotulo("Pedir a liquidação de documentos pendentes até...:"),
         -1,
         e},
        {"Quilla.Txt", "Txt20", {5160, 540, 1500, 330}, Caixa(true, 2), -1, e},
        {"VB.Label", "LbE2", {240, 990, 1000, 300}, rotulo("Assunto.:"), -1, e},
        {"Quilla.Txt", "Txt21", {1260, 960, 5400, 330}, Caixa(), -1, e},
        {"VB.Label", "InfoMail", {240, 1440, 6600, 300}, oculto(rotulo("Aguarde... A preparar E-mail")), -1, e},
        {"Kestrin.BtImg", "BtImg2", {1200, 1920, 2300, 450}, botao("Continuar"), -1, e},
        {"Kestrin.BtImg", "BtImg11", {3700, 1920, 2300, 450}, botao("Cancelar"), -1, e},
    };
    t += FRDef::Tabela(FRDef::BotoesSoc5903b(), {300, 300});
    return t;
}

}  // namespace

// Builds the controls first, since everything after looks them up by name, then connects them, and
// loads the data last. The hidden labels start at "0" or empty, which their slots take as nothing
// to do.
Soc5903b::Soc5903b(QWidget* parent)
    : WindowBase(QStringLiteral("Soc5903b"), QStringLiteral("Impressão de Pedidos de Liquidação"),
                 QSizeF(Largura, Altura), parent),
      m_codInt(addHiddenLabel(QStringLiteral("CodInt"), QStringLiteral("0"))),
      m_cdint(addHiddenLabel(QStringLiteral("Cdint"), QStringLiteral("0"))),
      m_ant(addHiddenLabel(QStringLiteral("ANT"), QStringLiteral("0"))),
      m_antk(addHiddenLabel(QStringLiteral("ANTK"), QStringLiteral("0"))),
      m_label22(addHiddenLabel(QStringLiteral("Label22"))),
      m_muda(addHiddenLabel(QStringLiteral("Muda"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    // Both balance limits accept either sign, so a range can also reach members in credit.
    for (const char* nome : {"Txt3", "Txt4"})
        MoneyBox::prepare(*caixa(nome), QStringLiteral("Com saldo c/c de"), MoneyText::Sign::Any);
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_grid2 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid2"));
    m_grid4 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid4"));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_sb2 = Controlo<QLabel>(*this, QStringLiteral("Sb2"));
    m_q = Controlo<QLabel>(*this, QStringLiteral("Q"));
    // The settings panel gets its own background image, Sb2, while the other panels share SB1. It
    // can thus open over the window without touching the state of the panel that uses SB1.
    m_frDef = new FRDef(*this, FRDef::BotoesSoc5903b(), *m_sb2, false);
    for (const char* nome : {"Frame3", "Frame4", "Fr5", "FRDef"})
        Centrar(*this, *Controlo(*this, QString::fromLatin1(nome)));
    // Unlike the other panels, Frame3 is not built hidden in the table. It is hidden here and
    // Form_Load opens it once the window is on screen.
    Controlo(*this, QStringLiteral("Frame3"))->hide();

    const auto painel = [this](const char* nome) { return Controlo(*this, QString::fromLatin1(nome)); };
    // Pairs each button with its action. The actions outlive this constructor, so the local helper
    // painel is captured by copy; a reference to it would dangle at the first click.
    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"Botao5", [this, painel] { MostrarPainel(*m_sb1, *painel("Frame3"), *this); }},
        {"BtImg12", [this] { limpar(); }},
        {"Botao2", [this] { abrirImpressao(); }},
        {"Botao3",
         [this] {
             // Form_Load already hides this button from other levels; the level is tested again at
             // the click because visibility was decided just once, at load.
             if (nivel9())
                 m_frDef->Abrir();
         }},
        {"Botao4", [this] { ImpreCxTxt::ConfigurarImpressora(this); }},
        {"BtImg10",
         [this, painel] {
             MostrarPainel(*m_sb1, *painel("Fr5"), *this);
             caixa("Txt20")->setFocus();
         }},
        {"Botao1", [this] { unload(); }},
        {"BtImg3", [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc5903.rtf"), this); }},
        {"Botao8", [this] { seleccionar(); }},
        {"Botao6", [this, painel] { EsconderPainel(*m_sb1, *painel("Frame3")); }},
        {"Botao7",
         [this] {
             // Emptying the caption first makes the next write a change even when the previous run
             // had the same target. The slot skips the empty caption, so one click gives one run.
             // "1" asks for the printer and "0", from Botao10, for the preview.
             m_label22->setCaption(QString());
             m_label22->setCaption(QStringLiteral("1"));
         }},
        {"Botao10",
         [this] {
             m_label22->setCaption(QString());
             m_label22->setCaption(QStringLiteral("0"));
         }},
        {"Botao9", [this, painel] { EsconderPainel(*m_sb1, *painel("Frame4")); }},
        {"BtImg2", [this] { continuarEmail(); }},
        {"BtImg11", [this, painel] { EsconderPainel(*m_sb1, *painel("Fr5")); }},
        {"BtImg8", [this] { pesquisar("Nome"); }},
        {"BtImg7", [this] { pesquisar("Txt2"); }},
        {"BtImg5", [this] { pesquisar("Txt15"); }},
        {"BtImg4", [this] { listaSocios(); }},
        {"Check2",
         [this] {
             // The tick itself is open to everyone; when the warning returns true, the settings
             // panel opens for level 9 alone.
             if (m_frDef->AvisoMultibanco(Controlo<ChBx>(*this, QStringLiteral("Check2"))->Pressed()) && nivel9())
                 m_frDef->Abrir();
         }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(*this, QString::fromLatin1(nome), this, accao);
    // Runs parallel to caixasLookup, both indexed by the BtImg6 index. Slot 1 is the Confirmar
    // button, which has no field and no box, so the loop must handle it before it uses the null
    // name.
    const int lookups[6] = {int(PL::Campo::Numero),   -1,
                            int(PL::Campo::BI),       int(PL::Campo::NIF),
                            int(PL::Campo::Telefone), int(PL::Campo::Telemovel)};
    const char* caixasLookup[6] = {"Nsoc", nullptr, "Txt16", "Txt17", "Txt18", "Txt19"};
    for (int i = 0; i < 6; ++i) {
        if (i == 1) {
            AoClicar(
                *this, QStringLiteral("BtImg6"), this, [this] { confirmar(); }, 1);
            continue;
        }
        const int campo = lookups[i];
        const char* nome = caixasLookup[i];
        // Field and name are captured by value because the loop variables are gone when the click
        // comes. The name points to a string literal, which lives as long as the program.
        AoClicar(
            *this, QStringLiteral("BtImg6"), this, [this, campo, nome] { procurar(campo, nome); }, i);
        // The key arrives by reference, so the slot must run inside the signal while that variable
        // still exists; this is what the direct connection ensures.
        connect(
            caixa(nome), &TextBox::KeyPress, this,
            [this, campo, nome](qint16& t) {
                if (t == TeclaEnter)
                    procurar(campo, nome);
            },
            Qt::DirectConnection);
    }
    for (const char* nome : {"Nome", "Txt2", "Txt15"})
        connect(
            caixa(nome), &TextBox::KeyDown, this,
            [this, nome](qint16& tecla, qint16&) {
                if (tecla == TeclaEnter || tecla == TeclaF10)
                    pesquisar(nome);
            },
            Qt::DirectConnection);
    connect(
        caixa("Txt1"), &TextBox::KeyPress, this,
        [this](qint16& t) {
            if (t == TeclaEnter)
                removerNumero();
        },
        Qt::DirectConnection);
    connect(
        m_grid2, &MSFlexGrid::KeyDown, this,
        [this](qint16& tecla, qint16) {
            if (tecla == TeclaDelete)
                removerActual();
        },
        Qt::DirectConnection);
    // The letter search needs the last key and the last row from one key press to the next. They
    // are kept as text in ANTK and ANT, read before the call and written back after it.
    connect(m_grid2, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        double tecla0 = m_antk->caption().toDouble(), linha = m_ant->caption().toDouble();
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid2, tecla, tecla0, linha);
        m_antk->setCaption(QString::number(tecla0));
        m_ant->setCaption(QString::number(linha));
    });
    // Copies the current member's number to the removal box, so that Enter there removes the row
    // just picked. The range test leaves the box alone on the heading row and when the current row
    // is no longer in the grid.
    connect(m_grid2, &MSFlexGrid::RowColChange, this, [this] {
        if (m_grid2->Row() >= 1 && m_grid2->Row() < m_grid2->Rows())
            caixa("Txt1")->writeTexto(m_grid2->TextMatrix(m_grid2->Row(), PL::ColNumero));
    });
    // A click on the heading sorts by that single column. With Rows() at 2 there is one member and
    // nothing to sort.
    connect(m_grid2, &MSFlexGrid::Click, this, [this] {
        if (m_grid2->MouseRow() == 0 && m_grid2->Rows() > 2) {
            const WaitCursor busy;
            m_grid2->sortColumns(m_grid2->MouseCol(), m_grid2->MouseCol(), GridRules::SortGenericAscending);
        }
    });
    // A change of option raises toggled twice, off for the old one and on for the new one. Acting
    // just on the on signal keeps it to one sort.
    for (int i = 0; i < 4; ++i)
        connect(Controlo<QRadioButton>(*this, QStringLiteral("Option1"), i), &QRadioButton::toggled, this,
                [this, i](bool on) {
                    if (on)
                        ordenar(i);
                });
    // Anything that writes a member's code to this label adds him to the list; confirmar uses it
    // this way. Adicionar sets the label back to "0" itself.
    connect(m_codInt, &HiddenLabel::changed, this, &Soc5903b::adicionar);
    connect(m_label22, &HiddenLabel::changed, this, [this](const QString& c) {
        if (!c.isEmpty())
            compor();
    });
    connect(m_muda, &HiddenLabel::changed, this, [this] { m_frDef->CarregarAssinatura(); });
    onFocusChange([this](QWidget* antes, QWidget*) { validarFoco(antes); });
    // Comes after the connections because it shows the window and runs events, so the user can
    // already click when it returns.
    Form_Load();
}

void Soc5903b::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc5903b"), [] { return new Soc5903b; });
}

// Searches by name on each call and keeps no pointer. Callers use the result without a test, so
// the name must be one from tabela().
Txt* Soc5903b::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }

QString Soc5903b::texto(const char* nome) const { return TextoMostrado(Controlo(*this, QString::fromLatin1(nome))); }

void Soc5903b::escrever(const char* nome, const QString& valor)
{
    EscreverMostrado(Controlo(*this, QString::fromLatin1(nome)), valor);
}

// Reads check boxes and option buttons alike, as they have no common call for their state. A
// control of another type, or none at all, counts as not marked.
bool Soc5903b::marcado(const char* nome, int indice) const
{
    QWidget* c = Controlo(*this, QString::fromLatin1(nome), indice);
    if (auto* b = qobject_cast<ChBx*>(c))
        return b->Pressed();
    if (auto* o = qobject_cast<QRadioButton*>(c))
        return o->isChecked();
    return false;
}

// The user's level lives as a caption on the main window and is compared as text. Without a main
// window the answer is false, so the restricted settings stay closed.
bool Soc5903b::nivel9() const
{
    const soc* principal = soc::instance();
    return principal && principal->Nivel()->caption() == u"9";
}

// The inner block holds the busy pointer until all the data is loaded. Only then is the window
// shown, and pending events run so that it is up before the selection panel opens over it.
void Soc5903b::Form_Load()
{
    {
        const WaitCursor busy;
        const QString gif = QStringLiteral("certo2.gif");
        if (GerirFicheiros::Existencia(gif).file()) {  // a decoration: none when it cannot be read
            // Set only when the file exists, so animar has to test the pointer before playing it.
            m_movie = new QMovie(gif, {}, this);
            m_movie->setSpeed(100);
            m_q->setMovie(m_movie);
            // Played once, then left on its last frame.
            connect(m_movie, &QMovie::frameChanged, this, [this](int f) {
                // A format that cannot tell its length reports 0 frames, and then the animation is
                // left running. With 10 frames it pauses at f = 9.
                if (m_movie->frameCount() > 0 && f == m_movie->frameCount() - 1)
                    m_movie->setPaused(true);
            });
        }
        caixa("Txt12")->writeTexto(Regional::formatDate(Clock::today()));
        caixa("Txt20")->writeTexto(QStringLiteral("00-00-0000"));
        caixa("Txt21")->writeTexto(QStringLiteral("Pedido de Liquidação de Documentos"));
        // The starting range leaves out members with a zero balance, who have nothing to be asked
        // for. The amounts are written with the decimal comma that the box shows.
        caixa("Txt3")->writeTexto(QStringLiteral("0,01"));
        caixa("Txt4")->writeTexto(QStringLiteral("999,99"));
        caixa("Txt1")->writeTexto(QStringLiteral("1"));
        caixa("Nsoc")->writeTexto(QStringLiteral("0"));
        m_frDef->CarregarAssinatura();
        const auto combo = [this](const char* n) { return Controlo<QComboBox>(*this, QString::fromLatin1(n)); };
        const QStringList cobradores = FicheiroCobradores::Entradas();
        for (const char* n : {"Combo3", "Combo4"})
            combo(n)->addItems(cobradores);
        // From the first entry to the last, so the collectors filter nothing until the user
        // narrows it. With no entries the last index becomes -1, which means no choice. The
        // categories below follow the same pattern.
        combo("Combo3")->setCurrentIndex(0);
        combo("Combo4")->setCurrentIndex(combo("Combo4")->count() - 1);
        Failure danificado;
        // Settings that cannot be read give way to the default ones, and the failure is handed to
        // the panel along with them.
        const std::optional<DefinicoesPedidoLiq> lidas = FicheiroPedidoLiq::Ler(&danificado);
        m_frDef->Carregar(lidas.value_or(DefinicoesPedidoLiq::Padrao()), danificado);
        m_grid2->setFixedCols(0);
        m_grid2->setFormatString(Formato2);
        // The heading is row 0 and stays. One row therefore means an empty selection, and Rows() -
        // 1 is the number of members throughout this class.
        m_grid2->setRows(1);
        for (int c = 0; c < PL::Colunas; ++c)
            m_grid2->setColWidth(c, Larguras2[c]);
        TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid2);
        m_grid4->setFormatString(Formato4);
        m_grid4->setRows(1);
        for (int c = 0; c < PL::DocColunas; ++c)
            m_grid4->setColWidth(c, Larguras4[c]);
        const QStringList categorias = Listagens::EntradasCategorias();
        for (const char* n : {"Combo1", "Combo2"})
            combo(n)->addItems(categorias);
        combo("Combo1")->setCurrentIndex(categorias.isEmpty() ? -1 : 0);
        combo("Combo2")->setCurrentIndex(combo("Combo2")->count() - 1);
        caixa("Socio1")->writeTexto(QStringLiteral("1"));
        caixa("Socio2")->writeTexto(Ultimosocio::UltimoSocio());
        // Remembers the loaded number on the box itself; validarFoco puts it back when the user
        // leaves something that is not a number.
        for (const char* n : {"Socio1", "Socio2"})
            caixa(n)->setProperty("valorCarregado", caixa(n)->Texto());
        Controlo(*this, QStringLiteral("Botao3"))->setVisible(nivel9());
    }
    show();
    QCoreApplication::processEvents();
    MostrarPainel(*m_sb1, *Controlo(*this, QStringLiteral("Frame3")), *this);
}

// Checks the two member numbers when the focus leaves them. The widget that loses it may be the
// edit inside the Txt, hence the ancestor test. With "1" loaded, typing "abc" in Socio1 and
// leaving brings back "1". A null widget means that no control had the focus before.
void Soc5903b::validarFoco(QWidget* perdeu)
{
    if (!perdeu)
        return;
    for (const char* n : {"Socio1", "Socio2"}) {
        Txt* c = caixa(n);
        if (!c || (perdeu != c && !c->isAncestorOf(perdeu)))
            continue;
        if (!Regional::parseNumber(c->Texto().trimmed()))
            c->writeTexto(c->property("valorCarregado").toString());
    }
}

// Derives the count from the grid: 4 rows give 3 members and the suffix " (3)", while a grid with
// just its heading gives the bare title. It must run after each change of rows, as nothing else
// refreshes the title.
void Soc5903b::actualizarTitulo()
{
    const int n = m_grid2->Rows() - 1;
    escrever("Label3", n > 0 ? TituloLista + QStringLiteral(" (%1)").arg(n) : TituloLista);
}

// The two captions are the only store of these counters, so each row added or removed must pass
// here with its own e-mail flag. The result is held at 0 or above.
void Soc5903b::contar(bool comEmail, int mais)
{
    const char* nome = comEmail ? "Label47" : "Label46";
    escrever(nome, QString::number(std::max(0, texto(nome).toInt() + mais)));
}

// Shows the tick beside the list title as a sign that the list changed. Changing a widget's parent
// can leave it hidden, so it is raised and shown again each time.
void Soc5903b::animar()
{
    ++m_animacoes;
    QWidget* titulo = Controlo(*this, QStringLiteral("Label3"));
    m_q->setParent(titulo->parentWidget());
    const QFontMetrics fm(titulo->font());
    // Puts the tick 120 pixels after the end of the title text, or at the right edge of the title
    // when the text is too long for that.
    m_q->move(titulo->x() + std::min(titulo->width() - m_q->width(), fm.horizontalAdvance(texto("Label3")) + 120),
              titulo->y());
    m_q->raise();
    m_q->show();
    if (m_movie) {
        // The movie is paused on its last frame after a run; stopping it first makes it start
        // again from the beginning.
        m_movie->stop();
        m_movie->start();
    }
}

// Resets rows, counters and title together. The counters are not derived from the grid, so
// clearing the rows alone would leave old counts on show.
void Soc5903b::limpar()
{
    m_grid2->setRows(1);
    escrever("Label47", QStringLiteral("0"));
    escrever("Label46", QStringLiteral("0"));
    escrever("Label3", TituloLista);
}

// Compares text, so the code must be written as the grid holds it, in plain digits with no
// decimals or exponent. Returns -1 when no row has it.
int Soc5903b::linhaDoCodigo(const QString& codInt) const
{
    for (int r = 1; r < m_grid2->Rows(); ++r)
        if (m_grid2->TextMatrix(r, PL::ColCodInt) == codInt)
            return r;
    return -1;
}

// Replaces the whole list with the members that pass the filter. The guard refuses a second run,
// which could start from a click while events are served during the first.
void Soc5903b::seleccionar()
{
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // The amounts are read before anything is cleared, so a bad amount leaves the present
    // selection as it was.
    double saldo1 = 0, saldo2 = 0;
    for (auto [nome, valor] : {std::pair{"Txt3", &saldo1}, std::pair{"Txt4", &saldo2}})
        if (!MoneyBox::readOrTell(this, *caixa(nome), *valor))
            return;
    std::vector<QStringList> linhas;
    QStringList semSaldo;
    QString segundaCortada;
    {
        const WaitCursor busy;
        escrever("Label47", QStringLiteral("0"));
        escrever("Label46", QStringLiteral("0"));
        m_grid2->setRows(1);
        RestoreOnThrow repor;  // a selection that fails half way gives the grid back
        repor.hide(m_grid2);
        // A refused selection counts nobody, with e-mail or without.
        for (const char* n : {"Label47", "Label46"})
            repor.blank(Controlo(*this, QString::fromLatin1(n)));
        // The combo entries carry a code inside their text; the filter wants that code alone.
        const auto codigo = [this](const char* n) {
            return EntradasCodigo::Codigo(Controlo<QComboBox>(*this, QString::fromLatin1(n))->currentText());
        };
        PL::Filtro f;
        f.socio1 = ConsultaSocios::Val(texto("Socio1"));
        f.socio2 = ConsultaSocios::Val(texto("Socio2"));
        f.categoria1 = codigo("Combo1");
        f.categoria2 = codigo("Combo2");
        f.saldo1 = saldo1;
        f.saldo2 = saldo2;
        f.cobrador1 = codigo("Combo3");
        f.cobrador2 = codigo("Combo4");
        // Option4, all members, needs no test of its own: it is what remains when neither of the
        // other two is marked.
        f.email = marcado("Option2")   ? PL::OpcaoEmail::ComEmail
                  : marcado("Option3") ? PL::OpcaoEmail::SemEmail
                                       : PL::OpcaoEmail::Todos;
        ProgressoFatiado fatia(guarda);
        linhas = PL::Seleccionar(
            f, [&](qint64, qint64) { return fatia(); }, &semSaldo, &segundaCortada);
        // After a stop the rows gathered so far are dropped, and the window's controls are not
        // touched again.
        if (guarda.stopRequested())
            return;
        // The grid is sized once for all rows, and each one is then written whole. Entry i goes to
        // row i + 1, below the heading. The flag test adds 1 or 0: 5 rows with two flags of "1"
        // give 2 with e-mail and 5 - 2 = 3 without.
        m_grid2->setRows(int(linhas.size()) + 1);
        int comEmail = 0;
        for (size_t i = 0; i < linhas.size(); ++i) {
            m_grid2->gridModel()->setRowTexts(int(i) + 1, linhas[i]);
            comEmail += linhas[i][PL::ColVMail] == u"1";
        }
        escrever("Label47", QString::number(comEmail));
        escrever("Label46", QString::number(int(linhas.size()) - comEmail));
        actualizarTitulo();
    }
    // The grid was hidden while it was being filled and must be shown by hand here. The messages
    // wait until the busy pointer is gone and the panel is closed.
    m_grid2->show();
    EsconderPainel(*m_sb1, *Controlo(*this, QStringLiteral("Frame3")));
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da selecção")));
    if (!segundaCortada.isEmpty())
        MsgBox::info(this, segundaCortada);
}

// Adds one member and leaves the trigger label at "0" on each path past the first test, so that
// writing the same code again is a change. When that reset calls this slot in turn, 0 fails the
// first test and ends it. The test is written as !(codInt > 0) so that a NaN is turned away too.
void Soc5903b::adicionar(const QString& valor)
{
    const double codInt = valor.toDouble();
    if (!(codInt > 0))
        return;
    // Format 'f' with no decimals gives the grid's plain digits. The default format would turn
    // 1234567 into "1.23457e+06", and the duplicate would not be found.
    const QString chave = QString::number(codInt, 'f', 0);
    if (linhaDoCodigo(chave) >= 0) {
        MsgBox::info(this, QStringLiteral("Sócio já adicionado."));
        m_codInt->setCaption(QStringLiteral("0"));
        return;
    }
    const std::optional<PL::Adicao> a = PL::LinhaDoSocio(codInt);
    if (!a) {
        m_codInt->setCaption(QStringLiteral("0"));
        return;
    }
    // A request states his balance: none for a member whose balance cannot be known.
    if (const QString motivo = a->saldo.motivo(); !motivo.isEmpty()) {
        MsgBox::info(this, motivo + QStringLiteral(" Não lhe pode ser feito um pedido de liquidação."));
        m_codInt->setCaption(QStringLiteral("0"));
        return;
    }
    // Whole cents make the test for zero exact. It comes after the check of motivo, since a
    // balance that cannot be known has no figure to compare.
    if (a->saldo.centimos() == 0) {
        MsgBox::info(this, QStringLiteral("O sócio não tem documentos em atraso."));
        m_codInt->setCaption(QStringLiteral("0"));
        return;
    }
    // Rows() is also the index of the row about to be added: with 3 rows, the new one is row 3.
    // The grid must grow before the texts are written.
    const int r = m_grid2->Rows();
    m_grid2->setRows(r + 1);
    m_grid2->gridModel()->setRowTexts(r, a->linha);
    m_grid2->setTopRow(r);
    contar(a->linha[PL::ColVMail] == u"1", 1);
    preencherPainel(a->ficha);
    // The title goes before the animation, because animar measures its text to place the tick.
    actualizarTitulo();
    animar();
    m_codInt->setCaption(QStringLiteral("0"));
}

// The two arrays run in parallel, one box per field. NUL characters are removed before trimming,
// because trimmed() does not count them as spaces and would stop at them.
void Soc5903b::preencherPainel(const FichaSocio& s)
{
    const QString valores[8] = {s.NumSocio, s.Nome, s.Morada, s.Localidade, s.NumBI, s.NIF, s.Telefone, s.Telemovel};
    const char* nomes[8] = {"Nsoc", "Nome", "Txt2", "Txt15", "Txt16", "Txt17", "Txt18", "Txt19"};
    for (int i = 0; i < 8; ++i)
        caixa(nomes[i])->writeTexto(QString(valores[i]).remove(QChar(0)).trimmed());
}

// Looks a member up by one field and shows him without adding him: his code waits in m_cdint, and
// the focus goes to Confirmar, which does the adding. An empty box sends the user to the name box
// instead. The busy pointer ends with its block, before any message.
void Soc5903b::procurar(int campo, const char* nome)
{
    const QString procurado = caixa(nome)->Texto().trimmed();
    if (procurado.isEmpty()) {
        caixa("Nome")->setFocus();
        return;
    }
    std::optional<FichaSocio> s;
    {
        const WaitCursor busy;
        s = PL::Procurar(PL::Campo(campo), procurado);
    }
    if (!s) {
        MsgBox::plain(this, PL::NaoAtribuido(PL::Campo(campo)));
        return;
    }
    preencherPainel(*s);
    m_cdint->setCaption(QString::number(s->CodInt, 'f', 0));
    Controlo(*this, QStringLiteral("BtImg6"), 1)->setFocus();
}

// Adds the member that procurar left in m_cdint, by writing his code to the trigger label.
void Soc5903b::confirmar()
{
    const QString cdint = m_cdint->caption();
    if (linhaDoCodigo(cdint) >= 0 &&
        !MsgBox::yesNo(this, QStringLiteral("O sócio já foi seleccionado...\nDeseja adicionar novamente?")))
        return;
    if (cdint.toDouble() > 0) {
        m_codInt->setCaption(cdint);
        // Back to "0", so that the same code written later counts as a change. The boxes are then
        // emptied for the next member, after adicionar has filled them; the number box keeps its
        // text and takes the focus.
        m_codInt->setCaption(QStringLiteral("0"));
        for (const char* n : {"Nome", "Txt2", "Txt15", "Txt16", "Txt17", "Txt18", "Txt19"})
            caixa(n)->writeTexto(QString());
    }
    caixa("Nsoc")->setFocus();
}

// Opens the search window under this window's name and hands it the typed text through the label
// that matches the box: name, address or, for the remaining box, locality. Nothing happens when
// the search window does not open.
void Soc5903b::pesquisar(const char* nome)
{
    const QString consulta = caixa(nome)->Texto();
    // Compares the characters; comparing the two pointers would depend on whether equal literals
    // share one address.
    const bool porNome = qstrcmp(nome, "Nome") == 0;
    Pesq* pesq = Pesq::Abrir(objectName(), porNome ? Prompt : QStringLiteral("Indique o Sócio a adicionar à selecção"));
    if (!pesq)
        return;
    if (porNome)
        pesq->Nome()->setCaption(consulta);
    else if (qstrcmp(nome, "Txt2") == 0)
        pesq->Mora()->setCaption(consulta);
    else
        pesq->Loca()->setCaption(consulta);
}

void Soc5903b::listaSocios()
{
    if (Pesq* pesq = Pesq::Abrir(objectName(), Prompt))
        pesq->Navegar();
}

// Removes the first row whose number equals the typed one. Both sides are compared as numbers, not
// as text.
void Soc5903b::removerNumero()
{
    if (m_grid2->Rows() > 1) {
        const WaitCursor busy;
        const double numero = ConsultaSocios::Val(caixa("Txt1")->Texto());
        int achada = -1;
        for (int r = 1; r < m_grid2->Rows() && achada < 0; ++r)
            if (ConsultaSocios::Val(m_grid2->TextMatrix(r, PL::ColNumero)) == numero)
                achada = r;
        if (achada < 0) {
            MsgBox::plain(this, QStringLiteral("Nº de Sócio Não encontrado ou já removido da selecção..."));
        } else if (m_grid2->Rows() == 2) {
            limpar();
        } else {
            // The e-mail flag has to be read before the row goes, as afterwards this index holds
            // another member or none. The last member takes the branch above, where limpar resets
            // the counters as well.
            contar(m_grid2->TextMatrix(achada, PL::ColVMail) == u"1", -1);
            m_grid2->RemoveItem(achada);
            animar();
        }
        actualizarTitulo();
    }
    // Leaves the number selected, so the next one typed replaces it.
    caixa("Txt1")->box()->selectAll();
}

// With one member left, or none, the whole list is cleared whatever the current row is. Otherwise
// the current row must be a member's, so Delete on the heading does nothing.
void Soc5903b::removerActual()
{
    if (m_grid2->Rows() <= 2) {
        limpar();
    } else {
        const int r = m_grid2->Row();
        if (r < 1 || r >= m_grid2->Rows())
            return;
        contar(m_grid2->TextMatrix(r, PL::ColVMail) == u"1", -1);
        m_grid2->RemoveItem(r);
    }
    animar();
    actualizarTitulo();
}

// Sorts from the chosen column through to the last one, so the columns to its right settle ties.
// Index 2 starts at column 3, Morada, and members with the same address then follow by Localidade.
void Soc5903b::ordenar(int indice)
{
    if (m_grid2->Rows() < 2)
        return;
    const WaitCursor busy;
    m_grid2->sortColumns(indice + 1, PL::Colunas - 1, GridRules::SortGenericAscending);
}

// Each opening starts from numeric order. setChecked raises toggled, and so the sort, only when
// the state changes; an option already checked has to be sorted by hand. Either way the grid is
// sorted once.
void Soc5903b::abrirImpressao()
{
    auto* numerica = Controlo<QRadioButton>(*this, QStringLiteral("Option1"), 0);
    if (numerica->isChecked())
        ordenar(0);
    else
        numerica->setChecked(true);
    MostrarPainel(*m_sb1, *Controlo(*this, QStringLiteral("Frame4")), *this);
    caixa("Txt12")->setFocus();
}

// Runs the letters for the target in Label22. It first collects all documents and reports the
// members it must leave out, then hands a local function, also called compor, to the spool, which
// decides between printer and preview.
void Soc5903b::compor()
{
    const QString alvo = m_label22->caption();
    if (m_grid2->Rows() < 2) {
        MsgBox::plain(this, QStringLiteral("Seleccione os sócios da tabela superior para a tabela inferior com double "
                                           "click ou enter, primeiro"));
        return;
    }
    // Events run between letters, so a second click could get in here while the first run is still
    // at work; the guard turns it away.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    QWidget* imbc = Controlo(*this, QStringLiteral("IMBC"));
    auto* barra = Controlo<ProgressPicture>(*this, QStringLiteral("IMBC2"));
    RestoreOnThrow repor;  // letters that fail half way take their wait panel away
    repor.show(imbc);
    barra->Cls();
    const double limite = ValorDatas::ValorData(caixa("Txt12")->Texto());
    const bool soSemEmail = marcado("Check4");
    const DefinicoesPedidoLiq d = m_frDef->Valores();
    const CoresListagem cores = CoresListagem::Ler();
    const std::vector<QString> descricoes = DocumentosPorLiquidar::Descricoes();
    LetterComposer::Opcoes o;
    o.janela = LetterComposer::Janela::Lote;
    o.localCobranca = marcado("Check1");
    o.multibanco = marcado("Check2");
    o.transferencia = marcado("Check3");
    o.hoje = Clock::today();
    o.assinatura = m_frDef->tamanhoAssinatura();
    // One record file serves the whole run; the collector's number in the grid is used directly as
    // the record number.
    const RecordFile cobradores(Cobrador::fileName, Cobrador::length);
    const int n = m_grid2->Rows() - 1;
    ProgressoFatiado fatia(guarda);
    // Every listed member's documents in one pass over the ledger.
    std::vector<double> codigos;
    // The same e-mail test stands in the three loops of this method and must stay alike in all of
    // them. With Check4 marked, 10 members of whom 4 have e-mail give 6 codes; the other 4 get no
    // documents, no warning and no letter.
    for (int r = 1; r <= n; ++r)
        if (!(soSemEmail && m_grid2->TextMatrix(r, PL::ColVMail) == u"1"))
            codigos.push_back(m_grid2->TextMatrix(r, PL::ColCodInt).toDouble());
    const std::unordered_map<qint64, PL::Documentos> todos = PL::DocumentosDe(codigos, limite, descricoes);
    // A member whose balance can no longer be known is sent no letter asking a figure.
    QStringList semSaldo;
    // Picks the members whose documents were found but whose total is empty. They are named in one
    // message before the letters start, and the loop below skips them by the same test of total.
    for (int r = 1; r <= n; ++r)
        if (const auto achados = todos.find(qint64(m_grid2->TextMatrix(r, PL::ColCodInt).toDouble()));
            achados != todos.end() && !achados->second.total &&
            !(soSemEmail && m_grid2->TextMatrix(r, PL::ColVMail) == u"1"))
            semSaldo << m_grid2->TextMatrix(r, PL::ColNumero).trimmed();
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("dos pedidos de liquidação")));
    // Writes all letters to the given spool and returns the number of the last page. The page
    // count starts at 0 inside it, so each call numbers its pages from 1.
    const auto compor = [&](const QString& spool) {
        qint16 pagina = 0;
        // The number of members is fixed before the run, but events between letters may let rows
        // be removed. The second test keeps the index inside the grid as it is now.
        for (int r = 1; r <= n && r < m_grid2->Rows(); ++r) {
            const auto col = [&](int c) { return m_grid2->TextMatrix(r, c); };
            if (!(soSemEmail && col(PL::ColVMail) == u"1")) {
                const auto achados = todos.find(qint64(col(PL::ColCodInt).toDouble()));
                if (achados != todos.end() && achados->second.total) {
                    const PL::Documentos& docs = achados->second;
                    std::vector<QStringList> linhas;
                    // Keeps the cells before PL::DocDia; that column and what follows it do not go
                    // to the letter.
                    for (const QStringList& l : docs.linhas)
                        linhas.push_back(l.mid(0, PL::DocDia));
                    const LetterComposer::Socio socio{col(PL::ColNumero), col(PL::ColNome), col(PL::ColMorada),
                                                      col(PL::ColLocalidade), col(PL::ColCobrador).toDouble()};
                    // A member without a collector has 0 here, which is no record to read, so the
                    // letter gets an empty one.
                    const Cobrador cobrador =
                        socio.cobrador > 0 ? cobradores.read<Cobrador>(qint64(socio.cobrador)) : Cobrador{};
                    // One letter's boxes in one write; events run between letters.
                    ImpreCxTxt::Lote lote;
                    // Takes the first page to use and gives back the number that the next letter
                    // builds on. If pagina is 3, the letter starts at page 4; should it return 5,
                    // the next one starts at page 6.
                    pagina = LetterComposer::Compor(spool, qint16(pagina + 1), d, socio, linhas, o, cores, cobrador);
                    lote.concluir();
                }
            }
            QImage& imagem = barra->image();
            QPainter pintor(&imagem);
            // The bar grows by rows looked at, not by letters, so skipped members count too and it
            // ends full. With 12 members and an image 600 wide, row 3 paints 150. The cast to
            // double keeps the division from being cut to whole numbers.
            pintor.fillRect(QRectF(0, 0, imagem.width() * double(r) / n, imagem.height()), QColor(0, 255, 0));
            // The painter must let go of the image before the bar is repainted by the events that
            // follow.
            pintor.end();
            barra->update();
            if (!fatia())
                break;
        }
        // A stopped run reports 0 pages, however many letters were already written.
        return guarda.stopRequested() ? 0 : int(pagina);
    };
    ImpressaoSpool::Saida saida(alvo == u"0", QStringLiteral("Pedido de Liquidação"));
    saida.falha = QStringLiteral("Não foi possível preparar os pedidos de liquidação.\n");
    // Takes the wait panel away before a message appears, so it is not left on show behind it.
    saida.antesDaMensagem = [imbc] { imbc->hide(); };
    const ImpressaoSpool::Resultado resultado = ImpressaoSpool::Imprimir(this, compor, saida);
    // When nothing was composed or the run was stopped, the print panel is not closed from here.
    if (resultado.fim == ImpressaoSpool::Fim::NaoComposto || guarda.stopRequested())
        return;
    // After printing, the panels and their shared background go. A preview leaves the print panel
    // open, so the same letters can be printed next.
    if (alvo != u"0") {
        for (const char* nome : {"Frame3", "Frame4"})
            Controlo(*this, QString::fromLatin1(nome))->hide();
        m_sb1->hide();
    }
    imbc->hide();
}
