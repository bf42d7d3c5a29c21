// The controls of "Enviar E-mail aos Sócios", as a table.
#include "communication/model/CorpoEmail.h"
#include "communication/windows/Aparencia.h"
#include "core/windows/ControlTable.h"
#include "core/windows/DesignLayout.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"

#include <QFont>
#include <QPixmap>

namespace {

using namespace Aparencia;

// The bag comes in by value, so the caller's copy is untouched and the call can wrap another
// builder, as in escondido(painel(Fundo)). The panels that open on demand start this way, and so
// do the Pop3 row and BtEnvioMassa. Sombra has no other property and writes the same entry by
// hand.
PropertyBag escondido(PropertyBag bag)
{
    // A hidden panel also keeps its children from showing, so the controls inside Compositor need
    // no such entry and come up with it. EsperaLista has its own because it must stay hidden when
    // its parent PainelImprimir opens.
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// A band whose caption stands at its left, clear of the buttons on its right.
PropertyBag faixaEsquerda(const QString& legenda)
{
    // painel() supplies the fill, caption colour and size shared with other dark bands. Only the
    // alignment has to differ, so the bag is rebuilt from these entries instead of listing the
    // properties a second time here.
    const PropertyBag base = painel(Escuro, legenda, Branco, 8);
    PropertyBag b;
    // Entries are copied in their order, except an alignment one. The comparison ignores case, as
    // key spelling varies: marca() writes "Backcolor" where the composer uses "BackColor". Without
    // the filter the bag could carry two alignments, and the result would hang on which of them is
    // applied last.
    for (const PropertyBag::Entry& e : base.entries())
        if (e.key.compare(QStringLiteral("Alignment"), Qt::CaseInsensitive) != 0)
            b.add(e.key, e.value);
    // Added after the loop so that it is the one alignment in the bag. Left is needed because
    // other controls lie on these bands: on LbLista the counter caption begins at 8400, and over
    // LbMensagem, which starts at 120, BtCriar begins at 6600. A much longer caption could still
    // run under them.
    b.add(QStringLiteral("Alignment"), 0);
    return b;
}

// A check box; its tip is set by the window.
PropertyBag marca(const QString& legenda, bool premida, const QString& = {})
{
    // Pressed is the state the box opens with: Html and Autenticacao start ticked, while Recibo,
    // Login and Massa do not. The fill is Fundo, the same as the panels these boxes stand on, so
    // that no differently coloured rectangle shows around the caption.
    return {{"Caption", legenda}, {"Font", fonte(8, true)}, {"Pressed", premida}, {"Backcolor", Fundo}};
}

const char* const Ferramentas[16] = {"N", "I",   "S",    "≡◂", "≡", "▸≡", "1.", "•",
                                     "←", "Cor", "Foto", "☰",  "→", "▦",  "↶",  "↷"};

}  // namespace

namespace socMailTabela {

// Nothing is created here; the result is a flat list describing the window. An entry gives class,
// name, rectangle, property bag, index, parent and layout flags. The rectangle is measured from
// the parent, so Ajuda at 9480, 45 lies inside LbTitulo; an empty parent means the window itself.
// Index -1 marks a single control, while 0 and up tell apart those sharing a name, such as the two
// Categoria boxes. Names and indices are what Controlo() and AoClicar() look up, so renaming one
// here means renaming it there.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    // The main window is drawn on a base of 12000 by 9000, and its titled bands keep margins of
    // 120: LbTitulo runs from 120 to 120 + 11760 = 11880. The button row is packed with gaps of
    // 60, BtImportar ending at 120 + 1380 = 1500 and BtExportar starting at 1560, up to
    // BtNovaLista, which ends at 11880; widening one button means shifting those after it.
    // Throughout the table a parent stands before its children, an order to keep when adding
    // entries.
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LbTitulo",
         {120, 120, 11760, 420},
         painel(Escuro, "Enviar E-mail aos Sócios", Branco, 11),
         -1,
         {},
         L::Width},
        {"Marvo.Botao", "Ajuda", {9480, 45, 1080, 330}, botao("Ajuda"), -1, "LbTitulo", L::Left},
        {"Marvo.Botao", "Min", {10620, 45, 1080, 330}, botao("Min _"), -1, "LbTitulo", L::Left},
        // The row of buttons above the list.
        {"Marvo.Botao", "BtImportar", {120, 600, 1380, 390}, botao("Importar de Ficheiro"), -1, {}},
        {"Marvo.Botao", "BtExportar", {1560, 600, 1380, 390}, botao("Exportar para Ficheiro"), -1, {}},
        {"Marvo.Botao", "BtProcurar", {3000, 600, 1380, 390}, botao("Procurar Endereço"), -1, {}, L::Left},
        {"Marvo.Botao", "BtInserirEndereco", {4440, 600, 1380, 390}, botao("Inserir Endereço"), -1, {}, L::Left},
        {"Marvo.Botao", "BtImprimirLista", {5880, 600, 1560, 390}, botao("Imprimir Lista de Sócios"), -1, {}, L::Left},
        {"Marvo.Botao", "BtInserirSocio", {7500, 600, 1380, 390}, botao("Inserir Sócio"), -1, {}, L::Left},
        {"Marvo.Botao", "BtLimpar", {8940, 600, 1380, 390}, botao("Limpar Selecção"), -1, {}, L::Left},
        {"Marvo.Botao", "BtNovaLista", {10380, 600, 1500, 390}, botao("Nova Lista Sócios"), -1, {}, L::Left},
        {"Dunmar.LabelEscuro",
         "LbLista",
         {120, 1050, 11760, 330},
         faixaEsquerda("Sócios a quem enviar E-mail"),
         -1,
         {},
         L::Width},
        {"VB.Label", "LbNumtot", {8400, 30, 1500, 270}, rotulo("Nº de Sócios..:"), -1, "LbLista", L::Left},
        {"VB.Label", "Numtot", {9960, 30, 1200, 270}, rotulo("00000"), -1, "LbLista", L::Left},
        {"Dunmar.LabelEscuro", "FrLista", {120, 1380, 11760, 3600}, painel(Fundo), -1, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LbMensagem",
         {120, 5040, 11760, 420},
         faixaEsquerda("Mensagem a Enviar"),
         -1,
         {},
         L::Width},
        {"Marvo.Botao", "BtCriar", {6600, 5085, 1680, 330}, botao("Criar/Ver Mensagem"), -1, {}, L::Left},
        {"Marvo.Botao", "BtEnviarMensagens", {8340, 5085, 1680, 330}, botao("Enviar Mensagens"), -1, {}, L::Left},
        {"Marvo.Botao", "Voltar", {10080, 5085, 1680, 330}, botao("Voltar"), -1, {}, L::Left},
        {"Dunmar.LabelEscuro", "FrPrevisao", {120, 5460, 11760, 2580}, painel(Fundo), -1, {}, L::Width},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, faixa(), 1, {}, L::Width | L::Top},
        {"VB.Label", "Sombra", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}},
    };

    // The composer over the whole window.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro",
         "Compositor",
         {0, 0, 12000, 9000},
         escondido(painel(Fundo)),
         -1,
         {},
         L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "LbCompositor",
         {60, 60, 11880, 360},
         painel(Escuro, "Escreva o texto a enviar aos sócios seleccionados", Branco, 10),
         -1,
         "Compositor",
         L::Width},
        {"Marvo.Botao", "AjudaCompositor", {10740, 30, 1080, 300}, botao("Ajuda"), -1, "LbCompositor", L::Left},
        {"Dunmar.LabelEscuro", "Ferramentas", {60, 480, 9600, 420}, painel(Fundo), -1, "Compositor"},
        {"Quilla.Txt", "Fonte", {60, 45, 1500, 330}, caixa("Verdana"), -1, "Ferramentas"},
        {"VB.ComboBox", "Tamanho", {1620, 45, 660, 315}, {}, -1, "Ferramentas"},
        {"VB.Label", "LbAssunto", {120, 1020, 1500, 300}, rotulo("Assunto...........:"), -1, "Compositor"},
        {"Quilla.Txt", "txtSubject", {1680, 990, 7920, 330}, caixa("Escreva aqui o assunto"), -1, "Compositor"},
        {"VB.Label", "LbMensagemCompositor", {120, 1380, 1500, 300}, rotulo("Mensagem.......:"), -1, "Compositor"},
        {"Marvo.Botao", "BtVerCodigo", {120, 1740, 1440, 330}, botao("Ver Código"), -1, "Compositor"},
        {"Dunmar.LabelEscuro",
         "LbPalavras",
         {9780, 480, 2100, 330},
         painel(Escuro, "Palavras-Chave", Branco, 8),
         -1,
         "Compositor",
         L::Left},
        {"Dunmar.LabelEscuro",
         "LbCabecalho",
         {9780, 5220, 2100, 330},
         painel(Escuro, "Cabeçalho", Branco, 8),
         -1,
         "Compositor",
         L::Left},
        {"Marvo.Botao", "Modelo1", {9780, 5610, 1020, 330}, botao("Modelo 1"), -1, "Compositor", L::Left},
        {"Marvo.Botao", "Modelo2", {10860, 5610, 1020, 330}, botao("Modelo 2"), -1, "Compositor", L::Left},
        {"VB.Label", "LbAnexos", {60, 7500, 1620, 300}, rotulo("Ficheiros Anexados"), -1, "Compositor", L::Top},
        {"Quilla.Txt", "txtAttach", {1680, 7470, 10200, 330}, caixa(), -1, "Compositor", L::Top | L::Width},
        {"Marvo.Botao", "BtAnexar", {1680, 8400, 1440, 420}, botao("Anexar Ficheiro"), -1, "Compositor", L::Top},
        {"Marvo.Botao", "BtImprimirMensagem", {3180, 8400, 1440, 420}, botao("Imprimir"), -1, "Compositor", L::Top},
        {"Marvo.Botao", "BtAbrirEmail", {4680, 8400, 1440, 420}, botao("Abrir E-mail"), -1, "Compositor", L::Top},
        {"Marvo.Botao", "BtGravarEmail", {6180, 8400, 1440, 420}, botao("Gravar E-mail"), -1, "Compositor", L::Top},
        {"Marvo.Botao",
         "BtEnviarCompositor",
         {8940, 8400, 1440, 420},
         botao("Enviar"),
         -1,
         "Compositor",
         L::Top | L::Left},
        {"Marvo.Botao",
         "BtVoltarCompositor",
         {10440, 8400, 1440, 420},
         botao("Voltar"),
         -1,
         "Compositor",
         L::Top | L::Left},
    };
    // The tools are placed by formula, 400 wide every 440. Index 0 starts at 2400, past Tamanho,
    // which ends at 1620 + 660 = 2280; index 15 starts at 2400 + 6600 = 9000 and ends at 9400,
    // within the 9600 of Ferramentas. A seventeenth would end at 9840, beyond the bar. fromUtf8()
    // is needed since the captions hold characters outside ASCII in plain char strings.
    for (int i = 0; i < 16; ++i)
        t << ControlDesenho{"Dunmar.LabelEscuro",
                            "Ferramenta",
                            {2400 + 440.0 * i, 45, 400, 330},
                            painel(0xFFFFFF, QString::fromUtf8(Ferramentas[i]), 0, 8),
                            i,
                            "Ferramentas"};
    // The same list sets the number of buttons here, the number of click handlers in
    // ligarCompositor() and the text palavra() inserts, so a keyword added to it reaches all three
    // without touching this table. Its order is the control index.
    const QStringList& palavras = CorpoEmail::PalavrasChave();
    // Rows are 330 apart, with index 0 at 870, just below LbPalavras, which ends at 480 + 330 =
    // 810. The column must stop before LbCabecalho at 5220: index 12 starts at 870 + 3960 = 4830
    // and ends at 5130, but index 13 would start at 5160 and reach 5460. There is room for 13
    // keywords; a longer list needs the header controls moved down or the rows made shorter.
    for (int i = 0; i < palavras.size(); ++i)
        t << ControlDesenho{"Dunmar.LabelEscuro",
                            "Palavra",
                            {9780, 870 + 330.0 * i, 2100, 300},
                            painel(0xFFFFFF, palavras[i], Escuro, 8),
                            i,
                            "Compositor",
                            L::Left};

    // The table panel.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro", "PainelTabela", {3600, 2700, 4800, 2760}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro",
         "LbTabela",
         {60, 60, 4680, 330},
         painel(Escuro, "Inserir Tabela", Branco, 8),
         -1,
         "PainelTabela"},
        {"VB.Label", "LbLinhas", {240, 510, 1500, 300}, rotulo("Nº de Linhas...:"), -1, "PainelTabela"},
        {"Quilla.Txt", "Linhas", {1800, 480, 720, 330}, caixa("2", true), -1, "PainelTabela"},
        {"VB.Label", "LbColunas", {240, 900, 1500, 300}, rotulo("Nº de Colunas.:"), -1, "PainelTabela"},
        {"Quilla.Txt", "Colunas", {1800, 870, 720, 330}, caixa("2", true), -1, "PainelTabela"},
        {"VB.Label", "LbCorLinha", {240, 1290, 1500, 300}, rotulo("Cor da Linha...:"), -1, "PainelTabela"},
        {"Dunmar.LabelEscuro", "CorLinha", {1800, 1260, 720, 330}, painel(8388608), -1, "PainelTabela"},
        {"VB.Label", "LbTamLinha", {2640, 510, 1300, 300}, rotulo("Tam Linha......:"), -1, "PainelTabela"},
        {"Quilla.Txt", "TamLinha", {3900, 480, 720, 330}, caixa("1", true), -1, "PainelTabela"},
        {"VB.Label", "LbCorTabela", {2640, 1290, 1300, 300}, rotulo("Cor da Tabela.:"), -1, "PainelTabela"},
        {"Dunmar.LabelEscuro", "CorTabela", {3900, 1260, 720, 330}, painel(16443094), -1, "PainelTabela"},
        {"VB.Label", "LbLargura", {2640, 900, 1300, 300}, rotulo("Tamanho px...:"), -1, "PainelTabela"},
        {"Quilla.Txt", "Largura", {3900, 870, 720, 330}, caixa("600", true), -1, "PainelTabela"},
        {"Marvo.Botao", "BtInserirTabela", {960, 2040, 1300, 420}, botao("Inserir"), -1, "PainelTabela"},
        {"Marvo.Botao", "BtCancelarTabela", {2520, 2040, 1300, 420}, botao("Cancelar"), -1, "PainelTabela"},
    };

    // The selection panel and its wait panel.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro", "PainelConsulta", {2520, 2100, 6960, 3900}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro",
         "LbConsulta",
         {60, 60, 6840, 330},
         painel(Escuro, "Consultar Sócios", Branco, 8),
         -1,
         "PainelConsulta"},
        {"VB.Label", "LbDoNumero", {240, 540, 1500, 300}, rotulo("Do Sócio Nº...:"), -1, "PainelConsulta"},
        {"Quilla.Txt", "DoNumero", {1800, 510, 1200, 330}, caixa("1", true), -1, "PainelConsulta"},
        {"VB.Label", "LbAoNumero", {3240, 540, 700, 300}, rotulo("ao Nº"), -1, "PainelConsulta"},
        {"Quilla.Txt", "AoNumero", {3960, 510, 1200, 330}, caixa("0", true), -1, "PainelConsulta"},
        {"VB.Label", "LbCategoria0", {240, 960, 1500, 300}, rotulo("Da categoria..:"), -1, "PainelConsulta"},
        {"VB.ComboBox", "Categoria", {1800, 930, 4800, 315}, {}, 0, "PainelConsulta"},
        {"VB.Label", "LbCategoria1", {240, 1350, 1500, 300}, rotulo("À categoria.....:"), -1, "PainelConsulta"},
        {"VB.ComboBox", "Categoria", {1800, 1320, 4800, 315}, {}, 1, "PainelConsulta"},
        {"VB.Label", "LbCobrador0", {240, 1800, 1500, 300}, rotulo("Do Cobrador..:"), -1, "PainelConsulta"},
        {"VB.ComboBox", "Cobrador", {1800, 1770, 4800, 315}, {}, 0, "PainelConsulta"},
        {"VB.Label", "LbCobrador1", {240, 2190, 1500, 300}, rotulo("Ao Cobrador..:"), -1, "PainelConsulta"},
        {"VB.ComboBox", "Cobrador", {1800, 2160, 4800, 315}, {}, 1, "PainelConsulta"},
        {"Marvo.Botao", "BtSeleccaoManual", {600, 3240, 1800, 450}, botao("Selecção Manual"), -1, "PainelConsulta"},
        {"Marvo.Botao", "BtCancelarConsulta", {2580, 3240, 1800, 450}, botao("Cancelar"), -1, "PainelConsulta"},
        {"Marvo.Botao", "BtConsultar", {4560, 3240, 1800, 450}, botao("Consultar"), -1, "PainelConsulta"},
        {"Dunmar.LabelEscuro",
         "EsperaConsulta",
         {3000, 3900, 6000, 1020},
         escondido(painel(Fundo, "Aguarde a Leitura dos dados necessários", 0, 8)),
         -1,
         {}},
    };

    // The print panel.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro", "PainelImprimir", {3000, 2400, 6000, 3300}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro",
         "LbImprimir",
         {60, 60, 5880, 330},
         painel(Escuro, "Imprimir a Relação de Sócios", Branco, 8),
         -1,
         "PainelImprimir"},
        {"VB.Label", "LbTipoLetra", {240, 540, 1400, 300}, rotulo("Tipo de Letra.:"), -1, "PainelImprimir"},
        {"Dunmar.LabelEscuro",
         "LbFonte",
         {1680, 510, 2400, 330},
         painel(0xFFFFFF, "Arial", 0, 8),
         -1,
         "PainelImprimir"},
        {"Dunmar.LabelEscuro",
         "LbTamanhoLista",
         {4140, 510, 600, 330},
         painel(0xFFFFFF, "10", 0, 8),
         -1,
         "PainelImprimir"},
        {"VB.Label", "LbImpressoraLegenda", {240, 960, 1400, 300}, rotulo("Impressora.....:"), -1, "PainelImprimir"},
        {"Dunmar.LabelEscuro",
         "LbImpressora",
         {1680, 930, 4080, 330},
         painel(0xFFFFFF, {}, 0, 8),
         -1,
         "PainelImprimir"},
        {"Marvo.Botao",
         "BtAlterarImpressora",
         {1680, 1380, 2000, 390},
         botao("Alterar Impressora"),
         -1,
         "PainelImprimir"},
        {"Marvo.Botao", "BtVerAntes", {480, 2640, 1500, 450}, botao("Ver Antes"), -1, "PainelImprimir"},
        {"Marvo.Botao", "BtImprimirListaPainel", {2250, 2640, 1500, 450}, botao("Imprimir"), -1, "PainelImprimir"},
        {"Marvo.Botao", "BtCancelarImprimir", {4020, 2640, 1500, 450}, botao("Cancelar"), -1, "PainelImprimir"},
        {"Dunmar.LabelEscuro",
         "EsperaLista",
         {240, 1860, 5520, 660},
         escondido(painel(Fundo, "Aguarde:", 0, 8)),
         -1,
         "PainelImprimir"},
        {"VB.Label", "LbPaginaLista", {3600, 60, 1800, 270}, rotulo({}), -1, "EsperaLista"},
    };

    // The send panel; its lower part (status, progress, "Abortar envio") lies below 5745.
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro", "PainelEnvio", {2872, 427, 6255, 8145}, escondido(painel(Fundo)), -1, {}},
        {"Dunmar.LabelEscuro",
         "LbEnvio",
         {60, 60, 6135, 330},
         painel(Escuro, "Enviar da conta de E-mail", Branco, 8),
         -1,
         "PainelEnvio"},
        {"VB.Label", "LbServidor", {120, 510, 1400, 300}, rotulo("Servidor SMTP.:"), -1, "PainelEnvio"},
        {"Quilla.Txt", "Servidor", {1560, 480, 4560, 330}, caixa(), -1, "PainelEnvio"},
        {"VB.Label", "LbNomeRemetente", {120, 870, 1400, 300}, rotulo("Nome..............:"), -1, "PainelEnvio"},
        {"Quilla.Txt", "NomeRemetente", {1560, 840, 4560, 330}, caixa(), -1, "PainelEnvio"},
        {"VB.Label", "LbEmailRemetente", {120, 1230, 1400, 300}, rotulo("Email..............:"), -1, "PainelEnvio"},
        {"Quilla.Txt", "EmailRemetente", {1560, 1200, 4560, 330}, caixa(), -1, "PainelEnvio"},
        {"VB.Label", "LbPop3", {120, 1590, 1400, 300}, escondido(rotulo("Servidor Pop3..:")), -1, "PainelEnvio"},
        {"Quilla.Txt", "Pop3", {1560, 1560, 4560, 330}, escondido(caixa()), -1, "PainelEnvio"},
        {"Dunmar.LabelEscuro", "FrOpcoes", {120, 1620, 6015, 1860}, painel(Fundo), -1, "PainelEnvio"},
        {"VB.Label", "LbOpcoes", {120, 60, 2400, 240}, rotulo(" Opções de envio "), -1, "FrOpcoes"},
        {"Vindal.ChBx",
         "Html",
         {120, 330, 1200, 300},
         marca("Html", true, "Texto em  HTML / Text normal"),
         -1,
         "FrOpcoes"},
        {"Vindal.ChBx", "Recibo", {1500, 330, 2600, 300}, marca("Pedir Recibo de Leitura", false), -1, "FrOpcoes"},
        {"VB.Label", "LbPorta", {120, 1050, 900, 300}, rotulo("Porta.:"), -1, "FrOpcoes"},
        {"Quilla.Txt", "Porta", {1020, 1020, 900, 330}, caixa("25", true), -1, "FrOpcoes"},
        {"VB.Label", "LbPrioridade", {2100, 1050, 1300, 300}, rotulo("Prioridade....:"), -1, "FrOpcoes"},
        {"VB.ComboBox", "Prioridade", {3420, 1020, 1500, 315}, {}, -1, "FrOpcoes"},
        {"VB.Label", "LbUtilizador", {120, 3630, 1400, 300}, rotulo("Utilizador......:"), -1, "PainelEnvio"},
        {"Quilla.Txt", "Utilizador", {1560, 3600, 3000, 330}, caixa(), -1, "PainelEnvio"},
        {"Vindal.ChBx",
         "Login",
         {4680, 3600, 1400, 300},
         marca("Login", false, "Utilizar o Login no servidor"),
         -1,
         "PainelEnvio"},
        {"VB.Label", "LbPassword", {120, 3990, 1400, 300}, rotulo("Password.....:"), -1, "PainelEnvio"},
        {"Quilla.Txt", "Password", {1560, 3960, 3000, 330}, caixa(), -1, "PainelEnvio"},
        {"Vindal.ChBx",
         "Autenticacao",
         {120, 4350, 5000, 300},
         marca("O meu servidor requer autenticação", true, "O meu servidor requer autenticação"),
         -1,
         "PainelEnvio"},
        {"Vindal.ChBx",
         "Massa",
         {120, 4710, 4200, 300},
         marca("Enviar email's em massa. -> Quant. p/1...:", false,
               "Indique a quantidade de email's por autenticação a enviar. max 100.."),
         -1,
         "PainelEnvio"},
        {"Quilla.Txt", "Quantidade", {4380, 4680, 720, 330}, caixa("25", true), -1, "PainelEnvio"},
        {"Marvo.Botao", "BtEnviar", {600, 5160, 1800, 450}, botao("Enviar"), -1, "PainelEnvio"},
        {"Marvo.Botao", "BtEnvioMassa", {600, 5160, 1800, 450}, escondido(botao("Envio em Massa")), -1, "PainelEnvio"},
        {"Marvo.Botao", "BtVoltarEnvio", {3840, 5160, 1800, 450}, botao("Voltar"), -1, "PainelEnvio"},
        {"VB.Label", "LbProgresso", {120, 7020, 3000, 270}, rotulo("Não iniciado ainda."), -1, "PainelEnvio"},
        {"VB.Label", "LbTempoDecorrido", {120, 7260, 2000, 240}, rotulo("Tempo Decorrido"), -1, "PainelEnvio"},
        {"VB.Label", "TempoDecorrido", {120, 7500, 2000, 240}, rotulo("00:00:00"), -1, "PainelEnvio"},
        {"VB.Label", "LbTempoRestante", {2160, 7260, 2000, 240}, rotulo("Tempo Restante"), -1, "PainelEnvio"},
        {"VB.Label", "TempoRestante", {2160, 7500, 2000, 240}, rotulo("00:00:00"), -1, "PainelEnvio"},
        {"VB.Label", "LbMedia", {4200, 7260, 2000, 240}, rotulo("Média por E-mail"), -1, "PainelEnvio"},
        {"VB.Label", "MediaEmail", {4200, 7500, 2000, 240}, rotulo("00:00:00"), -1, "PainelEnvio"},
        {"VB.Label", "LbEstado", {120, 7800, 4000, 270}, rotulo("Aguarda ordem de envio"), -1, "PainelEnvio"},
        {"Marvo.Botao", "BtAbortar", {4260, 7680, 1800, 400}, botao("Abortar envio"), -1, "PainelEnvio"},
    };
    // The pop-up panels are children of the window, not of the composer, so hiding Compositor does
    // not hide PainelTabela. Their captions can be working defaults: InserirTabela() reads 2 rows,
    // 2 columns, a border of 1 and a width of 600 unless the user changes them. Two overlaps in
    // PainelEnvio rest on escondido(): BtEnvioMassa has the same rectangle as BtEnviar, so one
    // must be hidden while the other shows, and the Pop3 box, from 1560 to 1890, crosses FrOpcoes,
    // which begins at 1620.
    return t;
}

}  // namespace socMailTabela
