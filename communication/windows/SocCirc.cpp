/*
 * Builds the window from a table of control designs, adds by hand the grid, the page, its ruler
 * and markers, the option buttons and the progress pictures, and connects the command column. The
 * constructor builds first, then prepares the list and only then connects handlers, because these
 * steps look controls up by name and index and need them to exist. Positions come from a design in
 * twips; a layout step recomputes on a resize what the table's own flags do not cover. The panels
 * that open over the others share one shadow label, so one of them is meant to be open at a time.
 */
#include "communication/windows/SocCirc.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/CriteriosCircular.h"
#include "communication/model/PalavrasChave.h"
#include "communication/windows/Aparencia.h"
#include "core/effects/Sombras.h"
#include "core/help/Ajudas.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/OptionButton.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>

namespace {

// The design size in twips, 1440 to the inch. The table's outer rectangles are laid out against
// it: the lower strip at 8910 with height 90 ends at 9000, and the title bar, 120 + 11760, leaves
// 120 free on the right.
constexpr double Largura = 12000, Altura = 9000;
using namespace Aparencia;

// The bag with one value set (a bag keeps the first value of a key).
PropertyBag com(const PropertyBag& bag, const QString& chave, const QVariant& valor)
{
    // Adding the key to a plain copy would leave the old value in force, so the other entries go
    // into a new bag and the new value is added last. The key is compared without regard to case,
    // so an entry "visible" also gives way to "Visible". A key that was not there is simply added.
    PropertyBag r;
    for (const PropertyBag::Entry& e : bag.entries())
        if (e.key.compare(chave, Qt::CaseInsensitive) != 0)
            r.add(e.key, e.value);
    r.add(chave, valor);
    return r;
}

// For panels that must exist from the start, so that handlers and lookups find them, but stay out
// of sight until AbrirEditor, mostrarPainel or the file menu button shows them.
PropertyBag escondido(const PropertyBag& bag) { return com(bag, QStringLiteral("Visible"), false); }

PropertyBag caixaValor(const QString& texto)
{
    // ValNum and FormatarNum are added straight to the bag, not through com, so they take effect
    // only as long as caixa does not already set those keys.
    PropertyBag b = caixa(texto, true);
    b.add(QStringLiteral("ValNum"), true);
    b.add(QStringLiteral("FormatarNum"), QStringLiteral("###,##0.00"));
    return b;
}

// The captions of the tool images, whose pictures are ours to choose.
const char* const Ferramentas[14] = {"N", "I", "S", "≡◂", "≡", "▸≡", "•", "→", "←", "Cor", "Foto", "☰", "◂|", "|▸"};
// Runs in step with Ferramentas: entry i is the tip of tool i, and the same i selects the action
// in ferramentaPremida and ferramenta. Adding or moving a tool means changing both arrays, the
// loops that run to 14, the spreading rule in construir and the size of m_borda.
const char* const DicasFerramentas[14] = {
    "Clique para mudara letra para Bold",
    "Clique para mudara letra para modo Italico",
    "Clique para modo Sublinhado",
    "Alinhamento à esquerda",
    "Alinhamento ao centro",
    "Alinhamento à direita",
    "Avanço com ponto",
    "Avançar 0,5 cm para a direita",
    "Recuar 0,5 cm para a esquerda",
    "Clique para alterar a cor da letra",
    "Incluir uma fotografia",
    "Alinhamento Justificado",
    "Recuar margem direita 0,5 cm para a esquerda",
    "Avançar margem direita 0,5 cm para a direita",
};

// Each row gives the control's class, name, rectangle in twips, starting properties, index, parent
// name and resize flags. The rectangle is relative to the parent, so BtTexto at 120, 120 lies
// inside Comandos and not in the window's corner. Index -1 marks a control that stands alone;
// controls sharing a name, such as the two Image1, are told apart by index. A parent's row comes
// before the rows of its children, an order to keep when adding rows.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LbTitulo",
         {120, 120, 11760, 420},
         painel(Escuro, "Imprimir Circular aos Sócios", Branco, 11),
         -1,
         {},
         L::Width},
        {"Marvo.Botao", "Ajuda", {10560, 45, 1080, 330}, botao("Ajuda"), -1, "LbTitulo", L::Left},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, faixa(), 1, {}, L::Width | L::Top},
        // The command column.
        {"Dunmar.LabelEscuro", "Comandos", {9960, 660, 1920, 8220}, painel(Fundo), -1, {}, L::Left | L::Height},
        {"Marvo.Botao", "BtTexto", {120, 120, 1680, 450}, botao(" Texto a Imprimir"), -1, "Comandos"},
        {"Marvo.Botao", "BtSeleccionar", {120, 660, 1680, 450}, botao("Seleccionar Sócios"), -1, "Comandos"},
        {"Marvo.Botao", "BtAbrir", {120, 1200, 1680, 450}, botao("Abrir Selecção"), -1, "Comandos"},
        {"Marvo.Botao", "BtGuardar", {120, 1740, 1680, 450}, botao("Guardar Selecção"), -1, "Comandos"},
        {"Marvo.Botao", "BtLimpar", {120, 2280, 1680, 450}, botao("Limpar Selecção"), -1, "Comandos"},
        {"Marvo.Botao",
         "BtDefinicoes",
         {120, 6480, 1680, 450},
         botao("Definições da Impressora"),
         -1,
         "Comandos",
         L::Top},
        {"Marvo.Botao", "BtImprimir", {120, 7020, 1680, 450}, botao("Imprimir"), -1, "Comandos", L::Top},
        {"Marvo.Botao", "Voltar", {120, 7560, 1680, 450}, botao("Voltar"), -1, "Comandos", L::Top},
        // The add-one-member panel.
        {"Dunmar.LabelEscuro", "PainelSocio", {120, 660, 9720, 1860}, painel(Fundo), -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "TituloSocio",
         {60, 60, 9600, 300},
         painel(Escuro, "Indique o Sócio a adicionar à Selecção", Branco, 8),
         -1,
         "PainelSocio",
         L::Width},
        {"VB.Label", "LbNSocio", {120, 450, 1080, 300}, rotulo("Nº Sócio......:"), -1, "PainelSocio"},
        {"Quilla.Txt", "NSocio", {1200, 420, 1200, 330}, caixa("0"), -1, "PainelSocio"},
        {"VB.Label", "LbNome", {2520, 450, 1080, 300}, rotulo("Nome...........:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Nome", {3600, 420, 5880, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbMorada", {120, 810, 1080, 300}, rotulo("Morada........:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Morada", {1200, 780, 4200, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbLocalidade", {5520, 810, 1000, 300}, rotulo("Localidade.:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Localidade", {6520, 780, 2960, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbBI", {120, 1170, 1080, 300}, rotulo("B.I. Nº............:"), -1, "PainelSocio"},
        {"Quilla.Txt", "BI", {1200, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbContrib", {2730, 1170, 1090, 300}, rotulo("Contribuinte.:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Contrib", {3820, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTelefone", {5440, 1170, 1000, 300}, rotulo("Telefone......:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Telefone", {6440, 1140, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"VB.Label", "LbTelemovel", {120, 1530, 1080, 300}, rotulo("Telemóvel..:"), -1, "PainelSocio"},
        {"Quilla.Txt", "Telemovel", {1200, 1500, 1500, 330}, caixa(), -1, "PainelSocio"},
        {"Marvo.Botao", "BtLista", {5400, 1470, 1500, 330}, botao("Lista de Sócios"), -1, "PainelSocio"},
        {"Marvo.Botao", "Confirmar", {7020, 1470, 1200, 330}, botao("Confirmar"), -1, "PainelSocio"},
        {"Marvo.Botao", "Ajuda2", {8340, 1470, 1200, 330}, botao("Ajuda"), -1, "PainelSocio", L::Left},
        // The recipient list.
        {"Dunmar.LabelEscuro", "PainelLista", {120, 2580, 9720, 6300}, painel(Fundo), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "Titulo2",
         {60, 60, 9600, 330},
         painel(Escuro, "Sócios Seleccionados para Impressão", Branco, 8),
         -1,
         "PainelLista",
         L::Width},
        {"VB.Label",
         "LbRemover",
         {5880, 5880, 1620, 300},
         rotulo("Remover Sócio Nº"),
         -1,
         "PainelLista",
         L::Left | L::Top},
        {"Quilla.Txt", "Remover", {7500, 5850, 900, 330}, caixa("1", true), -1, "PainelLista", L::Left | L::Top},
        {"Marvo.Botao", "BtRemover", {8460, 5850, 1140, 330}, botao("Remover"), -1, "PainelLista", L::Left | L::Top},
        // The editor.
        {"Dunmar.LabelEscuro",
         "Editor",
         {120, 660, 9720, 8220},
         escondido(painel(Fundo)),
         -1,
         {},
         L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Ferramentas", {60, 60, 9600, 450}, painel(Fundo), -1, "Editor", L::Width},
        {"Quilla.Txt", "Fonte", {60, 60, 1500, 330}, caixa("Arial"), -1, "Ferramentas"},
        {"Quilla.Txt", "Tamanho", {1620, 60, 540, 330}, caixa("10", true), -1, "Ferramentas"},
        {"Marvo.Botao", "ConfirmarTexto", {8160, 60, 1380, 330}, botao("Confirmar Texto"), -1, "Ferramentas", L::Left},
        {"Dunmar.LabelEscuro",
         "AreaPagina",
         {60, 570, 7500, 6960},
         painel(0x808080),
         -1,
         "Editor",
         L::Width | L::Height},
        {"Marvo.Botao", "Fechar", {7140, 60, 300, 300}, botao("X"), -1, "AreaPagina", L::Left},
        {"Dunmar.LabelEscuro",
         "LbPalavras",
         {7620, 570, 2040, 330},
         painel(Escuro, "Palavras-Chave", Branco, 8),
         -1,
         "Editor",
         L::Left},
        {"Marvo.Botao", "Margens", {60, 7620, 1200, 450}, botao("Margens"), -1, "Editor", L::Top},
        {"Marvo.Botao", "Ficheiro", {1320, 7620, 1200, 450}, botao("Ficheiro"), -1, "Editor", L::Top},
        {"Marvo.Botao", "BtPrevisao", {2580, 7620, 1500, 450}, botao("Ver Previsão"), -1, "Editor", L::Top},
        {"Marvo.Botao", "GravarTexto", {4140, 7620, 1440, 450}, botao("Gravar Texto"), -1, "Editor", L::Top},
        {"Marvo.Botao", "Ajuda3", {5640, 7620, 1000, 450}, botao("Ajuda"), -1, "Editor", L::Top},
        {"Dunmar.LabelEscuro",
         "MenuFicheiro",
         {360, 6060, 3000, 1440},
         escondido(painel(0xFFFFFF)),
         -1,
         "Editor",
         L::Top},
        {"VB.Label", "Ponteiro", {60, 90, 240, 300}, rotulo("►"), -1, "MenuFicheiro"},
    };
    // The order is the contract with itemMenu, which acts on the index: 0 opens a letter, 1 saves
    // it, 2 loads the model and 3 starts an empty text.
    const char* itens[] = {"Abrir um Texto Existente", "Guardar Texto Actual", "Nova Circular com Morada",
                           "Novo Texto Livre"};
    // The items stand 330 twips apart from 60, so the last one runs from 1050 to 1350 inside the
    // menu's height of 1440. The 300 on the left leaves room for the arrow that sobreItemMenu
    // moves to the item under the pointer.
    for (int i = 0; i < 4; ++i) {
        PropertyBag b = painel(0xFFFFFF, QString::fromUtf8(itens[i]), 0, 8);
        // The panel's bag may already hold a border, an alignment and a font, and a second value
        // for a key would be ignored; hence com for each of them rather than add.
        b = com(com(com(b, QStringLiteral("BorderSize"), qint16(0)), QStringLiteral("Alignment"), 0),
                QStringLiteral("Font"), fonte(8));
        t << ControlDesenho{"Dunmar.LabelEscuro", "ItemMenu", {300, 60 + 330.0 * i, 2640, 300}, b, i, "MenuFicheiro"};
    }
    // Tool 13 starts at 2220 + 420 * 13 = 7680 and ends at 8070, just short of ConfirmarTexto at
    // 8160. A fifteenth tool would not fit at this spacing.
    for (int i = 0; i < 14; ++i)
        t << ControlDesenho{"Dunmar.LabelEscuro", "Ferramenta", {2220 + 420.0 * i, 60, 390, 330},
                            painel(0xFFFFFF, QString::fromUtf8(Ferramentas[i]), 0, 8), i, "Ferramentas"};
    // One label for each keyword, in the order of the list. The index ties the label to its
    // keyword: construir uses it for the tip and ligarEditor for the text to insert, so the three
    // must go on reading the same list.
    const QList<PalavrasChave::PalavraChave>& palavras = PalavrasChave::Lista();
    for (int i = 0; i < palavras.size(); ++i) {
        const PropertyBag b = com(painel(0xFFFFFF, palavras[i].texto, Escuro, 8), QStringLiteral("BorderSize"), qint16(1));
        t << ControlDesenho{"Dunmar.LabelEscuro", "Palavra", {7620, 960 + 330.0 * i, 2040, 300}, b, i, "Editor",
                            L::Left};
    }
    // The panels that open over the others, centred on every resize.
    t << ControlDesenho{"VB.Label", "Sombra", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}};
    // These come after the ordinary panels and hang from the window itself, not from the editor,
    // so they can open whether or not the editor is showing. Their places here matter little,
    // since mostrarPainel centres a panel when it opens it.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro", "PainelMargens", {3900, 2700, 4200, 2460}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro", "TituloMargens", {60, 60, 4080, 330}, painel(Escuro, "Margens do Documento", Branco, 8),
         -1, "PainelMargens"},
        {"Marvo.Botao", "BtMargens", {1500, 1980, 1200, 390}, botao("Confirmar"), -1, "PainelMargens"},
        {"Dunmar.LabelEscuro", "Criterios", {1800, 1200, 7200, 5520}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro", "TituloCriterios", {60, 60, 7080, 330},
         painel(Escuro, "Seleccionar Sócios em Massa", Branco, 8), -1, "Criterios"},
        {"VB.Label", "LbDesde", {240, 480, 1500, 300}, rotulo("Desde o Nº"), -1, "Criterios"},
        {"Quilla.Txt", "Desde", {1800, 450, 1200, 330}, caixa("1", true), -1, "Criterios"},
        {"VB.Label", "LbAte", {3240, 480, 1500, 300}, rotulo("Até ao Sócio Nº"), -1, "Criterios"},
        {"Quilla.Txt", "Ate", {4800, 450, 1200, 330}, caixa("0", true), -1, "Criterios"},
        {"VB.Label", "LbSaldo", {240, 2040, 1500, 300}, rotulo("Saldo c/c.....:"), -1, "Criterios"},
        {"Quilla.Txt", "Saldo", {1800, 2010, 1500, 330}, caixaValor("0,00"), 0, "Criterios"},
        {"VB.Label", "LbSaldoE", {3450, 2040, 300, 300}, rotulo("e"), -1, "Criterios"},
        {"Quilla.Txt", "Saldo", {3780, 2010, 1500, 330}, caixaValor("9.999,00"), 1, "Criterios"},
        {"Marvo.Botao", "BtEnviar", {1500, 4920, 2200, 450}, botao("Enviar para a Selecção"), -1, "Criterios"},
        {"Marvo.Botao", "BtCancelarCriterios", {3900, 4920, 1500, 450}, botao("Cancelar"), -1, "Criterios"},
        {"Dunmar.LabelEscuro", "ProgressoSeleccao", {3000, 3900, 6000, 1200},
         escondido(painel(Fundo, "A Enviar os dados Necessários...", 0, 8)), -1, {}},
        {"Dunmar.LabelEscuro", "PainelImprimir", {2700, 1800, 6600, 4260}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro", "TituloImprimir", {60, 60, 6480, 330}, painel(Escuro, "Imprimir Circular", Branco, 8),
         -1, "PainelImprimir"},
        {"VB.Label", "LbImpressora", {240, 510, 1500, 300}, rotulo("Impressora..:"), -1, "PainelImprimir"},
        {"VB.ComboBox", "Impressora", {1800, 480, 4560, 315}, {}, -1, "PainelImprimir"},
        {"VB.Label", "LbOrientacao", {240, 900, 2200, 300}, rotulo("Orientação da Impressão..:"), -1,
         "PainelImprimir"},
        {"VB.ComboBox", "Orientacao", {2400, 870, 3960, 315}, {}, -1, "PainelImprimir"},
        {"Marvo.Botao", "BtImprimirCircular", {1500, 3600, 1500, 450}, botao("Imprimir"), -1, "PainelImprimir"},
        {"Marvo.Botao", "BtCancelarImprimir", {3300, 3600, 1500, 450}, botao("Cancelar"), -1, "PainelImprimir"},
        {"Dunmar.LabelEscuro", "ProgressoImpressao", {2400, 4050, 7200, 1200},
         escondido(painel(Fundo, "A enviar dados para a impressora. Aguarde...", 0, 8)), -1, {}},
    };
    // The index fixes the meaning for margemTwips: 0 is the top, 1 the left, 2 the right and 3 the
    // bottom. Reordering the captions without changing definirImpressora, faixaMargem and
    // desenharRegua would apply a margin to the wrong side.
    const char* margens[] = {"Margem de Topo.....:", "Margem Esquerda...:", "Margem Direita........:",
                             "Margem Inferior.......:"};
    // Centimetres, written with a decimal comma as the user types them. The top one is replaced
    // when the window is first shown; see showEvent.
    const char* valores[] = {"1,0", "1,0", "1,0", "2,0"};
    for (int i = 0; i < 4; ++i) {
        t << ControlDesenho{"VB.Label", "LbMargem", {240, 480 + 360.0 * i, 1800, 300}, rotulo(margens[i]), i,
                            "PainelMargens"};
        t << ControlDesenho{"Quilla.Txt", "Margem", {2100, 450 + 360.0 * i, 900, 330}, caixa(valores[i], true), i,
                            "PainelMargens"};
        t << ControlDesenho{"VB.Label", "LbCm", {3060, 480 + 360.0 * i, 400, 300}, rotulo("Cm"), i, "PainelMargens"};
    }
    // Each criterion is a pair of lists of the same name, index 0 for the start of the range and 1
    // for its end. The rows fall at 840, 1230 and 1620, above the balance boxes at 2010. The lists
    // are built without items.
    const char* listas[][2] = {{"Da Categoria", "à"}, {"Do Sexo.......:", "ao"}, {"Da Idade......:", "aos"}};
    const char* nomes[] = {"Categoria", "Sexo", "Idade"};
    for (int i = 0; i < 3; ++i) {
        const double y = 840 + 390.0 * i;
        // The two labels need names of their own, so for "Sexo" they become "LbSexo" and, with the
        // closing A for the upper end, "LbSexoA".
        t << ControlDesenho{"VB.Label", QStringLiteral("Lb%1").arg(nomes[i]), {240, y + 30, 1500, 300},
                            rotulo(listas[i][0]), -1, "Criterios"};
        t << ControlDesenho{"VB.ComboBox", nomes[i], {1800, y, 2400, 315}, {}, 0, "Criterios"};
        t << ControlDesenho{"VB.Label", QStringLiteral("Lb%1A").arg(nomes[i]), {4260, y + 30, 500, 300},
                            rotulo(listas[i][1]), -1, "Criterios"};
        t << ControlDesenho{"VB.ComboBox", nomes[i], {4800, y, 2400, 315}, {}, 1, "Criterios"};
    }
    // The collectors' range goes one list below the other, at 2430 and 2820, because each list is
    // 5160 wide. The lower one ends at 3135, clear of the option buttons that construir places
    // from 3300 down.
    const char* cobradores[] = {"Do Cobrador:", "Ao Cobrador:"};
    for (int i = 0; i < 2; ++i) {
        t << ControlDesenho{"VB.Label", "LbCobrador", {240, 2460 + 390.0 * i, 1500, 300}, rotulo(cobradores[i]), i,
                            "Criterios"};
        t << ControlDesenho{"VB.ComboBox", "Cobrador", {1800, 2430 + 390.0 * i, 5160, 315}, {}, i, "Criterios"};
    }
    const char* ordens[] = {"Ordem Numérica  - Nº de Sócio", "Ordem Alfabética - Nome de Sócio",
                            "Ordem Alfabética - Morada", "Ordem Alfabética - Localidade"};
    // Only the first order starts pressed, so the letters go by member number unless another is
    // chosen. The last box ends at 2730, above Cabecalho at 2880.
    for (int i = 0; i < 4; ++i) {
        PropertyBag b = {{"Caption", QString::fromUtf8(ordens[i])}, {"Font", fonte(8, true)}, {"Pressed", i == 0},
                         {"Backcolor", Fundo}};
        t << ControlDesenho{"Vindal.ChBx", "Ordem", {240, 1320 + 360.0 * i, 6000, 330}, b, i, "PainelImprimir"};
    }
    t << ControlDesenho{"Vindal.ChBx", "Cabecalho", {240, 2880, 6000, 330},
                        {{"Caption", QStringLiteral("Imprimir Cabeçalho da Colectividade")},
                         {"Font", fonte(8, true)},
                         {"Pressed", true},
                         {"Backcolor", Fundo}},
                        -1, "PainelImprimir"};
    return t;
}

// One set for the whole program, not one per window. It starts with empty functions, and the code
// that opens a dialog takes an empty function to mean the platform's own dialog.
SocCirc::Dialogos g_dialogos;

}  // namespace

namespace SocCircDialogos {
// Gives the editor's code read access to the object above, which has internal linkage and cannot
// be named from another source file.
const SocCirc::Dialogos& dialogos() { return g_dialogos; }
}  // namespace SocCircDialogos

// Replaces the four functions together: a member left empty in the new set goes back to the
// platform's dialog, even if the former set had filled it. Windows already open see the change
// too, because the set is read at each use.
void SocCirc::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

void SocCirc::Registar(WindowRegistry& registry)
{
    // What is registered is a factory, so registering builds no window; each call of the factory
    // makes a new one without a parent.
    registry.add(QStringLiteral("SocCirc"), [] { return new SocCirc; });
}

SocCirc::SocCirc(QWidget* parent)
    : WindowBase(QStringLiteral("SocCirc"), QStringLiteral("Imprimir Circular aos Sócios"), QSizeF(Largura, Altura),
                 parent)
{
    setFont(fonte(8));
    m_apresenta = addHiddenLabel(QStringLiteral("Apresenta"), QStringLiteral("0"));
    m_cdInt = addHiddenLabel(QStringLiteral("CdInt"), QStringLiteral("0"));
    // The busy pointer covers the building and the preparing of the list, and the handlers are
    // connected after both. That way nothing written to the controls in those steps can set off
    // the handlers connected below.
    BusyPointer::set();
    construir();
    prepararLista();
    BusyPointer::clear();
    ligar();
    ligarEditor();
    ligarLista();
}

void SocCirc::construir()
{
    // Must come first: the rest of this method finds its controls by name, and the hand-made
    // widgets need their panels as parents.
    ConstruirControlos(*this, tabela());
    // Both ends of the balance range accept either sign, since a member's account can stand in
    // debit or in credit.
    for (int i = 0; i < 2; ++i)
        MoneyBox::prepare(*Controlo<Txt>(*this, "Saldo", i), QStringLiteral("Saldo c/c"), MoneyText::Sign::Any);
    const QList<PalavrasChave::PalavraChave>& palavras = PalavrasChave::Lista();
    for (int i = 0; i < palavras.size(); ++i)
        Controlo(*this, "Palavra", i)->setToolTip(palavras[i].dica);
    for (int i = 0; i < 14; ++i)
        Controlo(*this, "Ferramenta", i)->setToolTip(QString::fromUtf8(DicasFerramentas[i]));
    Controlo(*this, "Remover")->setToolTip(QStringLiteral("Digite Enter depois do Nº de Sócio para o Remover da Selecção"));
    Controlo(*this, "BtAbrir")->setToolTip(QStringLiteral("Permite abrir um ficheiro guardado com uma selecção de sócios"));
    Controlo(*this, "BtGuardar")->setToolTip(QStringLiteral("Permite guardar num ficheiro a selecção de sócios"));

    // What the control table does not build: the grid, the page and its ruler,
    // the indent markers, the option buttons and the progress pictures.
    QWidget* lista = Controlo(*this, "PainelLista");
    // Placed at 60 with width 9600 inside a panel 9720 wide, which leaves 60 on either side. Being
    // outside the table, it has to be given to the layout by hand in order to grow with its panel.
    m_grelha = new MSFlexGrid(lista);
    m_grelha->setObjectName(QStringLiteral("Grid1"));
    m_grelha->setGeometry(Twips::toPixels(60), Twips::toPixels(450), Twips::toPixels(9600), Twips::toPixels(5340));
    designLayout().add(m_grelha, DesignLayout::Width | DesignLayout::Height);

    QWidget* area = Controlo(*this, "AreaPagina");
    // Widgets made later lie above their earlier siblings, so the markers, created last, start out
    // over the page. Only the names, the parents and the first geometry are set here; AbrirEditor
    // settles the widths and places when the editor opens.
    m_regua = new QLabel(area);
    m_regua->setObjectName(QStringLiteral("Regua"));
    m_faixa = new QLabel(area);
    m_faixa->setObjectName(QStringLiteral("FaixaMargem"));
    m_faixa->setStyleSheet(QStringLiteral("background: #c8c8c8"));
    m_texto = new RichTextBox(area);
    m_texto->setObjectName(QStringLiteral("Texto"));
    m_texto->setGeometry(Twips::toPixels(120), Twips::toPixels(480), Twips::toPixels(7000),
                         Twips::toPixels(6360));
    for (QLabel** marca : {&m_marcaEsq, &m_marcaDir}) {
        *marca = new QLabel(area);
        (*marca)->setObjectName(marca == &m_marcaEsq ? QStringLiteral("MarcaEsq") : QStringLiteral("MarcaDir"));
        (*marca)->setStyleSheet(QStringLiteral("background: red"));
        (*marca)->setCursor(Qt::SizeHorCursor);
        (*marca)->setGeometry(Twips::toPixels(120), Twips::toPixels(480), 3, Twips::toPixels(6360));
    }
    const char* emails[] = {"Apenas sócios sem e-mail activo", "Apenas sócios com e-mail activo",
                            "Todos os sócios com ou sem email", "Sócios sem e-mail e sem telemóvel"};
    // Built by hand with a shared name and an "Index" property, the same shape as the indexed
    // controls of the table. The last choice, members with neither e-mail nor mobile phone, is the
    // one checked at the start: those a printed letter alone can reach.
    for (int i = 0; i < 4; ++i) {
        auto* o = new OptionButton(QString::fromUtf8(emails[i]), Controlo(*this, "Criterios"));
        o->setObjectName(QStringLiteral("OpEmail"));
        o->setProperty("Index", i);
        o->setFont(fonte(8, true));
        o->setChecked(i == 3);
        o->setGeometry(Twips::toPixels(240), Twips::toPixels(3300 + 360.0 * i), Twips::toPixels(6600),
                       Twips::toPixels(330));
    }
    // Each bar is named after its panel with "Barra" in front, for instance
    // "BarraProgressoSeleccao", and sits below the panel's caption.
    for (const char* nome : {"ProgressoSeleccao", "ProgressoImpressao"}) {
        auto* barra = new ProgressPicture(Controlo(*this, nome));
        barra->setObjectName(QStringLiteral("Barra") + QString::fromLatin1(nome));
        barra->setGeometry(Twips::toPixels(300), Twips::toPixels(780), Twips::toPixels(5400), Twips::toPixels(330));
    }

    auto* orientacao = Controlo<QComboBox>(*this, "Orientacao");
    orientacao->addItems({QStringLiteral("Imprimir na Vertical"), QStringLiteral("Imprimir na Horizontal")});
    auto* impressora = Controlo<QComboBox>(*this, "Impressora");
    impressora->addItems(installedPrinters());
    // Starts the list on the printer in use. In a list that cannot be edited, Qt ignores a name
    // that matches no item, and the selection then stays as it was.
    impressora->setCurrentText(currentPrinter().printerName());

    // Panels that open over the others stay centred.
    designLayout().addStep([this](int dx, int dy) {
        for (const char* nome : {"PainelMargens", "Criterios", "PainelImprimir", "ProgressoSeleccao"}) {
            QWidget* p = Controlo(*this, nome);
            p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
        }
        // The tools spread out as the bar widens: 0 to 2 stay, 3 to 5 move by
        // an eighth of the width gained, 6 to 13 by a quarter. No tool moves
        // less than the one before it, so none ever lies over its neighbour
        // ("Cor" staying while "←" moved onto it, "☰" moving less than "Foto").
        for (int i = 0; i < 14; ++i) {
            // The shift is worked out from the design position plus the width gained, not from
            // where the tool stands now, so repeated resizes do not add up. With dx at 80 pixels,
            // tools 3 to 5 stand 10 pixels to the right of their design place and tools 6 to 13
            // stand 20.
            const int parte = i >= 6 ? 4 : i >= 3 ? 8 : 0;
            QWidget* f = Controlo(*this, "Ferramenta", i);
            f->move(Twips::toPixels(2220 + 420.0 * i) + (parte ? dx / parte : 0), f->y());
        }
        // The page and its markers grow taller; where they stand across is the editor's.
        for (QWidget* c : {static_cast<QWidget*>(m_texto), static_cast<QWidget*>(m_marcaEsq),
                           static_cast<QWidget*>(m_marcaDir)})
            c->resize(c->width(), Twips::toPixels(6360) + dy);
        m_faixa->resize(m_faixa->width(), m_texto->height());
    });
    designLayout().setFirstPanel(Controlo(*this, "LbTitulo"));
}

void SocCirc::ligar()
{
    // The handlers call public methods, so the same commands can be run without a click. The
    // printer settings and the help have no method here and are called directly.
    AoClicar(*this, "Voltar", this, [this] { Voltar(); });
    AoClicar(*this, "BtTexto", this, [this] { AbrirEditor(); });
    AoClicar(*this, "BtImprimir", this, [this] { MostrarImprimir(); });
    AoClicar(*this, "BtDefinicoes", this, [this] { ImpreCxTxt::ConfigurarImpressora(this); });
    AoClicar(*this, "BtLimpar", this, [this] { LimparSeleccao(); });
    AoClicar(*this, "BtSeleccionar", this, [this] { MostrarCriterios(); });
    AoClicar(*this, "BtAbrir", this, [this] { AbrirSeleccao(); });
    AoClicar(*this, "BtGuardar", this, [this] { GuardarSeleccao(); });
    AoClicar(*this, "Ajuda", this, [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soccirc2.rtf"), this); });
}

void SocCirc::showEvent(QShowEvent* evento)
{
    WindowBase::showEvent(evento);
    // On the first showing alone, the top margin goes from the table's 1,0 to 5 centimetres. The
    // flag keeps a later showing, after the window has been hidden, from overwriting a margin the
    // user has typed. The change comes before the editor can be opened, so definirImpressora reads
    // it.
    if (!m_mostrada) {
        m_mostrada = true;
        EscreverMostrado(Controlo(*this, "Margem", 0), QStringLiteral("5"));
    }
}

// A short form for the members that need the common control interface. The default index of -1
// asks for a control that is not part of an indexed set.
ControlBase* SocCirc::controlo(const QString& nome, int indice) const { return Controlo<ControlBase>(*this, nome, indice); }

void SocCirc::mostrarPainel(const char* nome)
{
    QWidget* p = Controlo(*this, nome);
    // Centred again at each opening, because the window may have been resized since. The panel is
    // placed, shown and raised before the shadow is asked for, as the shadow is given the panel
    // and must fit its final place.
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    p->show();
    p->raise();
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
}

void SocCirc::esconderPainel(const char* nome)
{
    Controlo(*this, nome)->hide();
    // The shadow is hidden whatever panel is named, so closing one panel while another is open
    // would take the shadow from the one that stays.
    Controlo(*this, "Sombra")->hide();
}

void SocCirc::Voltar()
{
    // currentPrinter is shared with the rest of the program, so a landscape setting left by a
    // circular would carry over to whatever is printed next. The orientation is put back before
    // the window unloads.
    if (currentPrinter().pageLayout().orientation() == QPageLayout::Landscape)
        currentPrinter().setPageOrientation(QPageLayout::Portrait);
    unload();
}
