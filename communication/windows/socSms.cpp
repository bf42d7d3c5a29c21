/*
 * Selects club members, lists them in a grid and sends each valid row an SMS through a gateway,
 * for general messages or for birthdays. A Variante carries what differs between the two windows,
 * above all the column numbers that the shared code uses. Consultar fills the grid; EnviarMensagem
 * then fixes the text, balances and connection for the whole sending. From there proximaLinha
 * sends one row and respostaLinha records its answer and calls it again, so one message is under
 * way at a time. m_aEnviar marks a sending in progress and m_parar asks it to stop before the next
 * row.
 */
#include "communication/windows/socSms.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/ContadoresSms.h"
#include "communication/model/CriteriosCircular.h"
#include "communication/model/LimiteAntesDoTraco.h"
#include "communication/model/ListasImpressas.h"
#include "communication/model/NumerosSms.h"
#include "communication/model/SeleccaoSms.h"
#include "communication/windows/Aparencia.h"
#include "core/effects/Sombras.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/help/InstalarAjuda.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/Ultimosocio.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/Pesq.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/VaCrv.h"
#include "core/windows/Web.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/settings/KeyStore.h"
#include "platform/sms/SmsGateway.h"
#include "platform/sms/SmsSettings.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTextCursor>
#include <cmath>

namespace {

// The window's design size in twips. The layout table below is drawn for it: the lower strip, for
// instance, starts at 8910 and is 90 high, ending at 9000.
constexpr double Largura = 12000, Altura = 9000;
using namespace Aparencia;
// The marks are for the eye. Counting and sending test the 1 or 0 of the hidden Sit column, so the
// two must be written together.
const QString Valido = QStringLiteral("✔");
const QString Invalido = QStringLiteral("✖");
const QString Enviado = QStringLiteral("Enviado");
const QString SemCofre =
    QStringLiteral("A palavra-passe não foi guardada: este computador não tem um cofre de chaves disponível.\n"
                   "Indique-a na caixa \"Password\" sempre que enviar mensagens.");
const QString PromptManual = QStringLiteral("Indique o Sócio a Quem enviar Sms");

// Builds the layout of either variant as a list of class, name, place in twips, properties, index,
// parent and anchors. Index -1 stands for a single control, while 0 and 1 make a pair under one
// name. Each parent is listed before its children.
QList<ControlDesenho> tabela(const socSms::Variante& v)
{
    using L = DesignLayout;
    // The birthday window has fewer criteria, so its selection panel is 2100 twips high instead of
    // 4320 and its buttons sit higher.
    const bool aniv = v.tipo == socSms::Tipo::Aniversario;
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, 12000, 90}, faixa(), 0, {}, L::Width},
        {"Dunmar.LabelEscuro",
         "LbTitulo",
         {120, 120, 11775, 420},
         painel(Escuro, v.titulo, Branco, 11),
         -1,
         {},
         L::Width},
        {"Marvo.Botao", "Ajuda", {10560, 45, 1080, 330}, botao("Ajuda"), -1, "LbTitulo", L::Left},
        {"Dunmar.LabelEscuro", "MolduraGrelha", {120, 660, 11760, 6840}, painel(Fundo), -1, {}, L::Width | L::Height},
        {"VB.Label", "LbSms", {120, 7620, 1200, 300}, rotulo("Nº de Sms's"), -1, {}, L::Top},
        {"Dunmar.LabelEscuro", "Numtot", {1320, 7590, 900, 330}, painel(Branco, "00000", 0, 9), -1, {}, L::Top},
        {"Marvo.Botao", "BtVoltar", {120, 8100, 1560, 450}, botao("Voltar"), -1, {}, L::Top},
        {"Marvo.Botao", "BtImprimir", {1800, 8100, 1560, 450}, botao("Imprimir"), -1, {}, L::Top},
        {"Marvo.Botao", "BtSeleccao", {3480, 8100, 1800, 450}, botao(v.botaoSeleccao), -1, {}, L::Top},
        {"Marvo.Botao", "BtEnviar", {5400, 8100, 1800, 450}, botao("Enviar Mensagem"), -1, {}, L::Top},
        {"Marvo.Botao", "BtContador", {7320, 8100, 1800, 450}, botao("Contador de Sms´s"), -1, {}, L::Top},
        {"Marvo.Botao", "BtComprar", {9240, 8100, 2040, 450}, botao("Comprar Pacotes SMS"), -1, {}, L::Top},
        {"VB.Image", "Image1", {0, 8910, 12000, 90}, faixa(), 1, {}, L::Width | L::Top},
        {"VB.Label", "Sombra", {0, 0, 100, 100}, {{"Visible", false}}, -1, {}},
        // The selection panel.
        {"Dunmar.LabelEscuro",
         "Seleccao",
         {2400, 1500, 7200, aniv ? 2100.0 : 4320.0},
         painel(Fundo, {}, 0, 9, false),
         -1,
         {}},
        {"Dunmar.LabelEscuro",
         "TituloSeleccao",
         {60, 60, 7080, 330},
         painel(Escuro, "Seleccionar Sócios", Branco, 8),
         -1,
         "Seleccao"},
        {"Marvo.Botao", "Consultar", {360, aniv ? 1440.0 : 3660.0, 1800, 450}, botao("Consultar"), -1, "Seleccao"},
        {"Marvo.Botao",
         "CancelarSeleccao",
         {2280, aniv ? 1440.0 : 3660.0, 1800, 450},
         botao("Cancelar"),
         -1,
         "Seleccao"},
    };
    // The member numbers take the first line of the panel, at 480, unless the birthday dates are
    // there; then they move down to 870.
    const double yNumeros = aniv ? 870 : 480;
    // The Data pair exists in the birthday window alone, so code that looks it up has to test the
    // variant first.
    if (aniv) {
        t << ControlDesenho{"VB.Label", "LbData",  {240, 510, 1800, 300}, rotulo("Dia Aniversário....:"),
                            -1,         "Seleccao"};
        t << ControlDesenho{"Quilla.Txt", "Data", {2100, 480, 1500, 330}, caixa({}, false, true), 0, "Seleccao"};
        t << ControlDesenho{"VB.Label", "LbDataAte", {3720, 510, 500, 300}, rotulo("até"), -1, "Seleccao"};
        t << ControlDesenho{"Quilla.Txt", "Data", {4260, 480, 1500, 330}, caixa({}, false, true), 1, "Seleccao"};
    }
    t << ControlDesenho{"VB.Label", "LbSocio", {240, yNumeros + 30, 1800, 300}, rotulo("Do Sócio Nº........:"),
                        -1,         "Seleccao"};
    t << ControlDesenho{"Quilla.Txt", "Socio", {2100, yNumeros, 1500, 330}, caixa("1", true), 0, "Seleccao"};
    t << ControlDesenho{"VB.Label", "LbSocioAte", {3720, yNumeros + 30, 500, 300}, rotulo(aniv ? "ao" : "ao Nº"),
                        -1,         "Seleccao"};
    t << ControlDesenho{"Quilla.Txt", "Socio", {4260, yNumeros, 1500, 330}, caixa("0", true), 1, "Seleccao"};
    // Balances, collectors, categories, the e-mail filter and the manual choice belong to the
    // general window alone.
    if (!aniv) {
        PropertyBag saldo0 = caixa("0", true), saldo1 = caixa("999999", true);
        // Both boxes are made numeric with two decimals. Their starting values, 0 and 999999, form
        // the default range of balances.
        for (PropertyBag* b : {&saldo0, &saldo1}) {
            b->add(QStringLiteral("ValNum"), true);
            b->add(QStringLiteral("FormatarNum"), QStringLiteral("0.00"));
        }
        t << QList<ControlDesenho>{
            {"VB.Label", "LbSaldo", {240, 900, 1800, 300}, rotulo("Saldo c/c entre..:"), -1, "Seleccao"},
            {"Quilla.Txt", "Saldo", {2100, 870, 1500, 330}, saldo0, 0, "Seleccao"},
            {"VB.Label", "LbSaldoE", {3720, 900, 500, 300}, rotulo("e"), -1, "Seleccao"},
            {"Quilla.Txt", "Saldo", {4260, 870, 1500, 330}, saldo1, 1, "Seleccao"},
            {"VB.Label", "LbCobrador", {240, 1290, 1800, 300}, rotulo("Do Cobrador.......:"), 0, "Seleccao"},
            {"VB.ComboBox", "Cobrador", {2100, 1260, 4800, 315}, {}, 0, "Seleccao"},
            {"VB.Label", "LbCobrador", {240, 1680, 1800, 300}, rotulo("Ao Cobrador.......:"), 1, "Seleccao"},
            {"VB.ComboBox", "Cobrador", {2100, 1650, 4800, 315}, {}, 1, "Seleccao"},
            {"VB.Label", "LbCategoria", {240, 2070, 1800, 300}, rotulo("Da categoria.......:"), 0, "Seleccao"},
            {"VB.ComboBox", "Categoria", {2100, 2040, 4800, 315}, {}, 0, "Seleccao"},
            {"VB.Label", "LbCategoria", {240, 2460, 1800, 300}, rotulo("À categoria.........:"), 1, "Seleccao"},
            {"VB.ComboBox", "Categoria", {2100, 2430, 4800, 315}, {}, 1, "Seleccao"},
            {"Vindal.ChBx",
             "SemEmail",
             {240, 2880, 4800, 330},
             {{"Caption", QStringLiteral("Apenas Sócios s/ E-mail")},
              {"Font", fonte(8, true)},
              {"Pressed", true},
              {"Backcolor", Fundo}},
             -1,
             "Seleccao"},
            {"Marvo.Botao", "Manual", {4200, 3660, 1800, 450}, botao("Selecção Manual"), -1, "Seleccao"},
        };
    }
    t << QList<ControlDesenho>{
        {"Dunmar.LabelEscuro",
         "Espera",
         {120, 480, 6960, 2760},
         painel(Fundo, "Aguarde a Leitura dos dados necessários", 0, 9, false),
         -1,
         "Seleccao"},
        // The information panel of the birthday window.
        {"Dunmar.LabelEscuro", "Informacao", {120, 120, 6600, 3000}, painel(0xE0FFFF, {}, 0, 9, false), -1, {}},
        {"VB.Label", "LbObs", {120, 120, 600, 300}, rotulo("Obs:"), -1, "Informacao"},
        {"VB.Label",
         "TextoInformacao",
         {720, 120, 5760, 2160},
         {{"Caption",
           QStringLiteral("As mensagens de aniversário via Sms podem ser enviadas em qualquer altura e serão "
                          "entregues ao sócio no dia de aniversário às 15 horas.\n\nO débito da mensagem na sua "
                          "conta é feito à data de envio e não à data de entrega.\n\nPode enviar mensagens para os "
                          "próximos 30 dias. ")},
          {"Font", fonte(8)}},
         -1,
         "Informacao"},
        {"Marvo.Botao", "Continuar", {4800, 2400, 1560, 450}, botao("Continuar"), -1, "Informacao"},
        // The message panel.
        {"Dunmar.LabelEscuro", "Mensagem", {1200, 900, 9600, 6480}, painel(Fundo, {}, 0, 9, false), -1, {}},
        {"Dunmar.LabelEscuro",
         "TituloMensagem",
         {60, 60, 9480, 330},
         painel(Escuro, "Mensagem a Enviar", Branco, 8),
         -1,
         "Mensagem"},
        {"VB.Label", "LbMensagem", {120, 450, 1500, 300}, rotulo("Mensagem"), -1, "Mensagem"},
        {"VB.Label", "Letras", {120, 2310, 3000, 300}, rotulo("Nº de Letras.:0 de 160"), -1, "Mensagem"},
        {"VB.Label",
         "Nota",
         {120, 2640, 9000, 300},
         rotulo("Obs.: ao escrever [Saldo] coloca saldo c/corrente, [N] numero de sócio."),
         -1,
         "Mensagem"},
        {"VB.Label", "LbErros", {120, 3060, 1500, 300}, rotulo("Erros"), -1, "Mensagem"},
        {"Quilla.Txt", "ErroNumero", {120, 3360, 900, 330}, caixa(), -1, "Mensagem"},
        {"Quilla.Txt", "ErroDescricao", {1080, 3360, 8340, 330}, caixa(), -1, "Mensagem"},
        {"VB.Label", "LbResposta", {120, 3780, 3000, 300}, rotulo("Resposta do Servidor"), -1, "Mensagem"},
        {"Quilla.Txt", "Resposta", {120, 4080, 9300, 330}, caixa(), -1, "Mensagem"},
        {"Marvo.Botao", "EnviarSms", {1800, 5700, 1800, 450}, botao("Enviar Mensagem"), -1, "Mensagem"},
        {"Marvo.Botao", "CancelarMensagem", {3780, 5700, 1800, 450}, botao("Cancelar"), -1, "Mensagem"},
        {"Marvo.Botao", "GravarDados", {5760, 5700, 1800, 450}, botao("Gravar Dados"), -1, "Mensagem"},
        // The counter panel.
        {"Dunmar.LabelEscuro", "Contador", {3600, 2400, 4800, 2760}, painel(Fundo, {}, 0, 9, false), -1, {}},
        {"Dunmar.LabelEscuro",
         "TituloContador",
         {60, 60, 4680, 330},
         painel(Escuro, "Contador de Mensagens", Branco, 8),
         -1,
         "Contador"},
        {"Marvo.Botao", "Gravar", {600, 2040, 1560, 450}, botao("Gravar"), -1, "Contador"},
        {"Marvo.Botao", "VoltarContador", {2400, 2040, 1560, 450}, botao("Voltar"), -1, "Contador"},
        // The print panel.
        {"Dunmar.LabelEscuro", "Imprimir", {3000, 2100, 6000, 3600}, painel(Fundo, {}, 0, 9, false), -1, {}},
        {"Dunmar.LabelEscuro",
         "TituloImprimir",
         {60, 60, 5880, 330},
         painel(Escuro, "Imprimir a Relação de Sócios", Branco, 8),
         -1,
         "Imprimir"},
        {"VB.Label", "LbImpressora", {240, 540, 1500, 300}, rotulo("Impressora.....:"), -1, "Imprimir"},
        {"Dunmar.LabelEscuro", "NomeImpressora", {1800, 510, 3960, 330}, painel(Branco, {}, 0, 8), -1, "Imprimir"},
        {"VB.Label", "LbLetra", {240, 960, 1500, 300}, rotulo("Tipo de Letra.:"), -1, "Imprimir"},
        {"Dunmar.LabelEscuro", "Letra", {1800, 930, 2400, 330}, painel(Branco, "Arial", 0, 8), -1, "Imprimir"},
        {"Dunmar.LabelEscuro", "TLetra", {4320, 930, 600, 330}, painel(Branco, "8", 0, 8), -1, "Imprimir"},
        {"Marvo.Botao", "VerAntes", {240, 1560, 1320, 450}, botao("Ver Antes"), -1, "Imprimir"},
        {"Marvo.Botao", "ImprimirLista", {1680, 1560, 1320, 450}, botao("Imprimir"), -1, "Imprimir"},
        {"Marvo.Botao", "CancelarImprimir", {3120, 1560, 1320, 450}, botao("Cancelar"), -1, "Imprimir"},
        {"Marvo.Botao", "AlterarImpressora", {1680, 2160, 2760, 450}, botao("Alterar Impressora"), -1, "Imprimir"},
        {"Dunmar.LabelEscuro",
         "EsperaImpressao",
         {120, 2700, 5760, 780},
         painel(Fundo, "Aguarde:", 0, 8, false),
         -1,
         "Imprimir"},
        {"VB.Label", "TextoEspera", {120, 60, 3000, 300}, rotulo("A concluir a Página Nº"), -1, "EsperaImpressao"},
    };
    // Labels and names are two lists matched by position, so an entry added to one needs its
    // partner in the other. The names are those that lerDefinicoes and GravarDados look up.
    const char* definicoes[] = {"User.........: ", "Password.: ", "Gateway..:", "Nº Telef...:", "Cód. Pais..:"};
    const char* nomes[] = {"User", "Password", "Gateway", "Sender", "Pais"};
    // Each pair goes 360 twips below the one before: the label of the third, Gateway, lies at 480
    // + 720 = 1200.
    for (int i = 0; i < 5; ++i) {
        t << ControlDesenho{"VB.Label",
                            QStringLiteral("Lb%1").arg(QString::fromLatin1(nomes[i])),
                            {5760, 480 + 360.0 * i, 1200, 300},
                            rotulo(QString::fromUtf8(definicoes[i])),
                            -1,
                            "Mensagem"};
        PropertyBag b = caixa();
        // Position 1 is Password, the one box that is masked.
        if (i == 1)
            b.add(QStringLiteral("PassChar"), QStringLiteral("*"));
        t << ControlDesenho{"Quilla.Txt", QString::fromLatin1(nomes[i]), {6960, 450 + 360.0 * i, 2460, 330}, b, -1,
                            "Mensagem"};
    }
    const char* contadores[] = {"Quantidade Carregada...:", "Quantidade Utilizada......:", "Quantidade Disponível..:"};
    const char* caixasContador[] = {"Carregada", "Utilizada", "Disponivel"};
    // The boxes lie at 540, 960 and 1380 twips, which leaves them clear of the buttons at 2040.
    for (int i = 0; i < 3; ++i) {
        t << ControlDesenho{"VB.Label",
                            QStringLiteral("Lb%1").arg(QString::fromLatin1(caixasContador[i])),
                            {240, 570 + 420.0 * i, 2400, 300},
                            rotulo(QString::fromUtf8(contadores[i])),
                            -1,
                            "Contador"};
        t << ControlDesenho{"Quilla.Txt",
                            QString::fromLatin1(caixasContador[i]),
                            {2700, 540 + 420.0 * i, 1500, 330},
                            caixa("0", true, true),
                            -1,
                            "Contador"};
    }
    return t;
}

// The values are given by position. The heading text, the widths and the closing column numbers
// must agree: in the general window Saldo C/c is column 5, Sit 6, Status 7 and the message 8.
// Moving a heading means changing all three.
socSms::Variante fazerVariante(socSms::Tipo tipo)
{
    // A width of 0 hides a column that the code still reads, here CODINT and Sit. The final -1
    // says that this variant has no time stamp column.
    if (tipo == socSms::Tipo::Geral)
        return {tipo,
                QStringLiteral("socSms"),
                QStringLiteral("Enviar SMS para o telemóvel dos Sócios"),
                QStringLiteral("ajuda\\socsms.rtf"),
                QStringLiteral("^Nº Sócio|<Nome do Sócio|<Nº Telemóvel|Val.|CODINT|Saldo C/c|Sit|<Status|<Mensagem "
                               "Enviada"),
                QStringLiteral("Nova Selecção"),
                {1000, 5000, 2000, 500, 0, 1000, 0, 3000, 14500},
                5,
                6,
                7,
                8,
                -1};
    // Three birthday columns stand before the balance, so the same roles fall on columns 8 to 11,
    // and the hidden stamp is column 12.
    return {tipo,
            QStringLiteral("SocSmsAniv"),
            QStringLiteral("Enviar SMS de Feliz Aniversário aos Sócios"),
            QStringLiteral("ajuda\\socsms2.rtf"),
            QStringLiteral("^Nº Sócio|<Nome do Sócio|<Nº Telemóvel|Val.|CODINT|Dia Aniv.|Completa|Data Nasc.|Saldo "
                           "C/c|Sit|<Status|<Mensagem Enviada|DataHora|data"),
            QStringLiteral("Seleccionar Sócios"),
            {1000, 5000, 2000, 500, 0, 1200, 1000, 1200, 1000, 0, 2500, 14000, 0, 0},
            8,
            9,
            10,
            11,
            12};
}

}  // namespace

const socSms::Variante& socSms::Geral()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid for every window.
    static const Variante v = fazerVariante(Tipo::Geral);
    return v;
}

const socSms::Variante& socSms::Aniversario()
{
    static const Variante v = fazerVariante(Tipo::Aniversario);
    return v;
}

// Registers one class under two window names; each factory call makes a new window with its own
// variant.
void socSms::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("socSms"), [] { return new socSms(Geral()); });
    registry.add(QStringLiteral("SocSmsAniv"), [] { return new socSms(Aniversario()); });
}

// The order matters: construir makes the controls, abrir fills them, and ligar connects the
// signals last, so that the filling sets off no handler.
socSms::socSms(const Variante& variante, QWidget* parent)
    : WindowBase(variante.nome,
                 variante.tipo == Tipo::Geral ? QStringLiteral("Enviar SMS para o Telemóvel dos Sócios")
                                              : QStringLiteral("Enviar SMS Feliz aniversário aos Sócios"),
                 QSizeF(Largura, Altura), parent),
      m_v(variante), m_gateway(std::make_unique<SmsGateway>())
{
    setFont(fonte(8));
    // Receives the code of a manually chosen member, and its change runs membroManual. The
    // birthday window does not create it, so code there must not use m_cdInt.
    if (m_v.tipo == Tipo::Geral)
        m_cdInt = addHiddenLabel(QStringLiteral("CDInt"), QStringLiteral("0"));
    m_label5 = addHiddenLabel(QStringLiteral("Label5"), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("tBold"), QStringLiteral("False"));
    addHiddenLabel(QStringLiteral("tItalic"), QStringLiteral("False"));
    // Has to match the Arial and 8 that the layout writes in the print panel's labels, because
    // printing reads the labels.
    m_fonte = QFont(QStringLiteral("Arial"), 8);
    BusyPointer::set();
    construir();
    abrir();
    BusyPointer::clear();
    ligar();
}

socSms::~socSms() = default;

void socSms::construir()
{
    ConstruirControlos(*this, tabela(m_v));
    // The lookup gives null in the birthday window, which has no balance boxes.
    for (int i = 0; i < 2; ++i)
        if (auto* saldo = Controlo<Txt>(*this, "Saldo", i))
            MoneyBox::prepare(*saldo, QStringLiteral("Saldo c/c entre"), MoneyText::Sign::Any);
    QWidget* moldura = Controlo(*this, "MolduraGrelha");
    m_grelha = new MSFlexGrid(moldura);
    m_grelha->setObjectName(QStringLiteral("Grid1"));
    m_grelha->setGeometry(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(11640), Twips::toPixels(6720));
    designLayout().add(m_grelha, DesignLayout::Width | DesignLayout::Height);

    m_texto = new RichTextBox(Controlo(*this, "Mensagem"));
    m_texto->setObjectName(QStringLiteral("Text1"));
    // An SMS carries plain characters, so formatting in pasted text is dropped at the box.
    m_texto->setAcceptRichText(false);
    m_texto->setGeometry(Twips::toPixels(120), Twips::toPixels(750), Twips::toPixels(5400), Twips::toPixels(1500));
    // Lets eventFilter see the Enter key before the box does.
    m_texto->installEventFilter(this);

    Controlo<QLabel>(*this, "TextoInformacao")->setWordWrap(true);
    Controlo<QLabel>(*this, "TextoInformacao")->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_barra = new ProgressPicture(Controlo(*this, "Espera"));
    m_barra->setObjectName(QStringLiteral("Progresso"));
    m_barra->setGeometry(Twips::toPixels(300), Twips::toPixels(900), Twips::toPixels(6300), Twips::toPixels(330));
    auto* barraImpressao = new ProgressPicture(Controlo(*this, "EsperaImpressao"));
    barraImpressao->setObjectName(QStringLiteral("ProgressoImpressao"));
    barraImpressao->setGeometry(Twips::toPixels(120), Twips::toPixels(390), Twips::toPixels(5400),
                                Twips::toPixels(300));
    // The box stays empty even when a password is kept, so the hint is what tells the user which
    // case applies.
    if (auto* p = Controlo<TextBox>(*this, "Password"))
        p->box()->setPlaceholderText(KeyStore::instance().read(SmsSettings::PasswordKey)
                                         ? QStringLiteral("(guardada; escreva para mudar)")
                                         : QStringLiteral("(por indicar)"));

    // The panels stay centred in the window.
    designLayout().addStep([this](int, int) {
        // Informacao is left out of this list and so keeps the corner given to it in the layout.
        for (const char* nome : {"Imprimir", "Seleccao", "Mensagem", "Contador"}) {
            QWidget* p = Controlo(*this, nome);
            p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
        }
    });
    designLayout().setFirstPanel(Controlo(*this, "LbTitulo"));
}

ControlBase* socSms::controlo(const QString& nome, int indice) const
{
    return Controlo<ControlBase>(*this, nome, indice);
}

// Gives back the count that contar wrote, as text; it is the number of valid rows, not of all rows
// listed.
QString socSms::Numtot() const { return TextoMostrado(Controlo(*this, "Numtot")); }

// Puts the starting values in the controls and prepares the empty grid. It runs before ligar, so
// anything that normally follows a signal must be called here directly.
void socSms::abrir()
{
    lerDefinicoes();
    if (m_v.tipo == Tipo::Geral) {
        const QStringList cobradores = FicheiroCobradores::Entradas();
        const QStringList categorias = CriteriosCircular::Categorias();
        for (int k = 0; k < 2; ++k) {
            auto* c = Controlo<QComboBox>(*this, "Cobrador", k);
            c->addItems(cobradores);
            // The first box of a pair starts on the first entry and the second on the last, so the
            // untouched range covers the whole list. An empty list gives -1, which a combo box
            // takes as no selection.
            c->setCurrentIndex(k == 0 ? 0 : int(c->count()) - 1);
            auto* g = Controlo<QComboBox>(*this, "Categoria", k);
            g->addItems(categorias);
            g->setCurrentIndex(k == 0 ? 0 : int(g->count()) - 1);
        }
    } else {
        // Both dates start on today, so the first query looks for today's birthdays.
        const QString hoje = Regional::formatDate(Clock::today());
        EscreverMostrado(Controlo(*this, "Data", 0), hoje);
        EscreverMostrado(Controlo(*this, "Data", 1), hoje);
        m_texto->setPlainText(SeleccaoSms::MensagemAniversario());
    }
    // The lower number is 1 in the layout, so with the last member's number here the range starts
    // out covering everyone.
    EscreverMostrado(Controlo(*this, "Socio", 1), Ultimosocio::UltimoSocio());
    // The heading text sets up the columns, so it comes before their widths and alignment.
    m_grelha->setFormatString(m_v.formato);
    for (int c = 0; c < m_v.larguras.size(); ++c)
        m_grelha->setColWidth(c, m_v.larguras[c]);
    // One row means the heading alone. The grid counts it, so members start at row 1 and an empty
    // list has Rows() equal to 1.
    m_grelha->setRows(1);
    m_grelha->setColAlignment(3, 4);  // the mark centred
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    EscreverMostrado(Controlo(*this, "NomeImpressora"), currentPrinter().printerName());
    // The signal is not connected yet, so the letter count of the starting text is worked out by
    // hand.
    textoMudou();
}

// Qt calls this each time the window is shown; m_mostrada lets the opening steps run the first
// time only.
void socSms::showEvent(QShowEvent* evento)
{
    WindowBase::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (m_v.tipo == Tipo::Geral) {
        mostrarPainel("Seleccao");
        Controlo(*this, "Consultar")->setFocus();
    } else {
        QWidget* info = Controlo(*this, "Informacao");
        info->show();
        // Queued so that the window comes up first and the query runs afterwards. Consultar shows
        // the grid again, hence the information panel is raised once more at the end.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Consultar();
                Controlo(*this, "Informacao")->raise();
            },
            Qt::QueuedConnection);
    }
}

void socSms::ligar()
{
    AoClicar(*this, "Ajuda", this, [this] { Ajudas::MostrarAjuda(m_v.ajuda, this); });
    AoClicar(*this, "BtVoltar", this, [this] { Voltar(); });
    AoClicar(*this, "BtImprimir", this, [this] { MostrarImprimir(); });
    AoClicar(*this, "BtSeleccao", this, [this] {
        mostrarPainel("Seleccao");
        if (m_v.tipo == Tipo::Geral)
            Controlo(*this, "Consultar")->setFocus();
    });
    AoClicar(*this, "BtEnviar", this, [this] { EnviarMensagemGrelha(); });
    AoClicar(*this, "BtContador", this, [this] { MostrarContador(); });
    AoClicar(*this, "BtComprar", this, [this] { ComprarPacotes(); });
    AoClicar(*this, "Consultar", this, [this] { Consultar(); });
    AoClicar(*this, "CancelarSeleccao", this, [this] {
        esconderPainel("Seleccao");
        Controlo(*this, "BtVoltar")->setFocus();
    });
    if (m_v.tipo == Tipo::Geral) {
        AoClicar(*this, "Manual", this, [this] { SeleccaoManual(); });
        // A choice arrives as a change of this hidden label, so there is no return value to wait
        // for.
        connect(m_cdInt, &HiddenLabel::changed, this, [this](const QString& c) { membroManual(c); });
    } else {
        AoClicar(*this, "Continuar", this, [this] { Controlo(*this, "Informacao")->hide(); });
        // Leaving either date box runs sairData through eventFilter.
        for (int i = 0; i < 2; ++i)
            Controlo<TextBox>(*this, "Data", i)->box()->installEventFilter(this);
    }
    AoClicar(*this, "EnviarSms", this, [this] { EnviarMensagem(); });
    AoClicar(*this, "CancelarMensagem", this, [this] { CancelarMensagem(); });
    AoClicar(*this, "GravarDados", this, [this] { GravarDados(); });
    AoClicar(*this, "Gravar", this, [this] { GravarContador(); });
    AoClicar(*this, "VoltarContador", this, [this] { esconderPainel("Contador"); });
    for (const char* nome : {"Carregada", "Utilizada", "Disponivel"})
        Controlo<TextBox>(*this, nome)->box()->installEventFilter(this);
    AoClicar(*this, "VerAntes", this, [this] { ImprimirLista(false); });
    AoClicar(*this, "ImprimirLista", this, [this] { ImprimirLista(true); });
    AoClicar(*this, "CancelarImprimir", this, [this] { esconderPainel("Imprimir"); });
    const auto impressora = [this] {
        ImpreCxTxt::ConfigurarImpressora(this);
        EscreverMostrado(Controlo(*this, "NomeImpressora"), currentPrinter().printerName());
    };
    AoClicar(*this, "AlterarImpressora", this, impressora);
    AoClicar(*this, "NomeImpressora", this, impressora);
    // Shared by both font labels. ImprimirLista reads the labels and hidden captions, not m_fonte,
    // so they are all rewritten together; m_fonte is what the dialog opens with next time.
    const auto letra = [this] {
        QFontDialog dialogo(m_fonte, this);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        m_fonte = dialogo.selectedFont();
        EscreverMostrado(Controlo(*this, "Letra"), m_fonte.family());
        // The label holds whole points, so a size of 8.5 is shown, and later printed, as 9.
        EscreverMostrado(Controlo(*this, "TLetra"), QString::number(qRound(m_fonte.pointSizeF())));
        hiddenLabel(QStringLiteral("tBold"))
            ->setCaption(m_fonte.bold() ? QStringLiteral("True") : QStringLiteral("False"));
        hiddenLabel(QStringLiteral("tItalic"))
            ->setCaption(m_fonte.italic() ? QStringLiteral("True") : QStringLiteral("False"));
    };
    AoClicar(*this, "Letra", this, letra);
    AoClicar(*this, "TLetra", this, letra);
    connect(m_texto, &QTextEdit::textChanged, this, [this] { textoMudou(); });

    connect(m_grelha, &MSFlexGrid::Click, this, [this] {
        // Row 0 is the heading: a click there sorts by the column clicked, and a grid without
        // members is left alone.
        if (m_grelha->MouseRow() == 0 && m_grelha->Rows() > 1 && m_grelha->MouseCol() >= 0)
            m_grelha->sortColumns(m_grelha->MouseCol(), m_grelha->Cols() - 1, GridRules::SortGenericAscending);
    });
    connect(m_grelha, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        // Lets through the characters from the space to z; control keys do not start a search.
        if (tecla < 32 || tecla > 'z')
            return;
        double ultimaTecla = 0, ultimaLinha = 0;  // no memory: the same key finds the same row
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grelha, tecla, ultimaTecla, ultimaLinha);
    });
    connect(m_grelha, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
        // Deleting is refused during a sending because m_linhaEnvio is a row number, and removing
        // a row would move the later ones under it.
        if (tecla != KeyCodes::Delete || m_grelha->Rows() < 2 || m_grelha->Row() < 1 || m_aEnviar)
            return;
        // This kind of grid does not let its last ordinary row be removed, so the row count is cut
        // back to the heading instead.
        if (m_grelha->Rows() == 2)
            m_grelha->setRows(1);
        else
            m_grelha->RemoveItem(m_grelha->Row());
        contar();
    });
    // The member's photograph stays up while the left button is held, and goes away when it is
    // released.
    connect(m_grelha, &MSFlexGrid::MouseDown, this, [this](qint16 b, qint16, float, float) {
        if (b == 1)
            fotografia(true);
    });
    connect(m_grelha, &MSFlexGrid::MouseUp, this, [this](qint16 b, qint16, float, float) {
        if (b == 1)
            fotografia(false);
    });
    // Every answer of the gateway, good or bad, comes back through this one connection.
    connect(m_gateway.get(), &SmsGateway::terminado, this, [this](const SmsResposta& r) { respostaLinha(r); });
}

void socSms::fotografia(bool mostrar)
{
    if (!mostrar) {
        FotoDaLinha::Esconder();
        return;
    }
    // Pressing on the heading or in an empty grid has no member to show.
    if (m_grelha->Rows() < 2 || m_grelha->MouseRow() < 1)
        return;
    FotoDaLinha::Mostrar(m_grelha->TextMatrix(m_grelha->MouseRow(), 4));
}

// Centres the panel at each showing, since the window may have changed size, and raises it above
// its neighbours. The panels share a single shadow label, which is fitted to the one shown last.
void socSms::mostrarPainel(const char* nome, bool sombra)
{
    QWidget* p = Controlo(*this, nome);
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    p->show();
    p->raise();
    if (sombra)
        Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
}

// Hides the shared shadow as well, whichever panel it was last drawn for.
void socSms::esconderPainel(const char* nome)
{
    Controlo(*this, nome)->hide();
    Controlo(*this, "Sombra")->hide();
}

// Adds one member as the last row. ConsultarGrelha packs the general query's rows itself, so a
// change of column meaning here must be made there too.
void socSms::acrescentar(const SeleccaoSms::Linha& l)
{
    const int r = m_grelha->Rows();
    m_grelha->setRows(r + 1);
    m_grelha->setTextMatrix(r, 0, l.numSocio);
    m_grelha->setTextMatrix(r, 1, l.nome);
    m_grelha->setTextMatrix(r, 2, l.telemovel);
    m_grelha->setTextMatrix(r, 3, l.valido ? Valido : Invalido);
    m_grelha->setTextMatrix(r, 4, QString::number(l.codInt, 'f', 0));
    m_grelha->setTextMatrix(r, m_v.colSaldo, MoedaMostrada(l.saldo));
    m_grelha->setTextMatrix(r, m_v.colSit, l.valido ? QStringLiteral("1") : QStringLiteral("0"));
    // These numbers fit the birthday headings only; in the general window column 5 is the balance
    // and columns 12 and 13 do not exist.
    if (m_v.tipo == Tipo::Aniversario) {
        m_grelha->setTextMatrix(r, 5, Regional::formatDate(l.aniversario));
        m_grelha->setTextMatrix(r, 6, QStringLiteral("%1 anos").arg(l.idade));
        m_grelha->setTextMatrix(r, 7, l.nascimento);
        m_grelha->setTextMatrix(r, 12, l.carimbo);
        m_grelha->setTextMatrix(r, 13, l.aniversario.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

// Counts the rows marked 1 in the Sit column. It has to be called after each change of the rows,
// because the count is compared with the messages available.
void socSms::contar()
{
    int n = 0;
    for (int r = 1; r < m_grelha->Rows(); ++r)
        if (m_grelha->TextMatrix(r, m_v.colSit) == u"1")
            ++n;
    EscreverMostrado(Controlo(*this, "Numtot"), QString::number(n));
}

// Replaces the grid's contents with the members that fit the criteria. The general window gets its
// rows packed from the query, the birthday window gets a list added row by row, and both end in
// the same count and messages.
void socSms::Consultar()
{
    // New rows under a running sending would make m_linhaEnvio point to another member.
    if (m_aEnviar)
        return;
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    double saldos[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // An amount that cannot be read stops here, before the old list is cleared. The birthday
        // window has no such boxes, so the pointer is null and both limits stay 0 unused.
        auto* saldo = m_v.tipo == Tipo::Geral ? Controlo<Txt>(*this, "Saldo", i) : nullptr;
        if (saldo && !MoneyBox::readOrTell(this, *saldo, saldos[i]))
            return;
    }
    const WaitCursor ampulheta;
    // Text that is not a number counts as 0.
    const auto numero = [this](const char* nome, int indice) {
        return Regional::parseNumber(TextoMostrado(Controlo(*this, QString::fromLatin1(nome), indice))).value_or(0);
    };
    QList<SeleccaoSms::Linha> linhas;
    QStringList semSaldo;
    QString emailCortado;
    m_grelha->setRows(1);
    EscreverMostrado(Controlo(*this, "Numtot"), QStringLiteral("0"));
    RestoreOnThrow repor;  // a query that fails half way gives the list back, and counts nothing
    repor.blank(Controlo(*this, "Numtot"));
    if (m_v.tipo == Tipo::Geral) {
        // The grid is hidden while the rows are read and is shown again near the end, or by the
        // guard on an exception.
        repor.hide(m_grelha);
        m_barra->Cls();
        repor.show(Controlo(*this, "Espera"));
        SeleccaoSms::Criterios c;
        c.socioDe = numero("Socio", 0);
        c.socioAte = numero("Socio", 1);
        c.saldoDe = saldos[0];
        c.saldoAte = saldos[1];
        c.categoriaDe = EntradasCodigo::Codigo(Controlo<QComboBox>(*this, "Categoria", 0)->currentText());
        c.categoriaAte = EntradasCodigo::Codigo(Controlo<QComboBox>(*this, "Categoria", 1)->currentText());
        c.cobradorDe = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Cobrador", 0)->currentText());
        c.cobradorAte = LimiteAntesDoTraco(Controlo<QComboBox>(*this, "Cobrador", 1)->currentText());
        c.soSemEmail = controlo(QStringLiteral("SemEmail"))->readMember(QStringLiteral("Pressed")).toBool();
        qint64 desenhado = -1;
        // Tells the query which columns this grid uses for balance and state, and which marks to
        // write, so that its rows match those of acrescentar.
        const SeleccaoSms::ColunasGrelha g{m_grelha->Cols(), m_v.colSaldo, m_v.colSit, Valido, Invalido};
        PackedRows seleccionados = SeleccaoSms::ConsultarGrelha(
            c, g,
            [&](qint64 lidos, qint64 registos) {
                // The bar has 24 steps: 300 records of 1200 give step 6. An unknown total gives 0
                // instead of a division by zero.
                const qint64 segmentos = registos > 0 ? lidos * 24 / registos : 0;
                if (segmentos != desenhado) {
                    desenhado = segmentos;
                    BarraProgresso::DesenharBarra(m_barra->image(), qint16(segmentos), 2, 5, 172, 0, 0);
                    m_barra->update();
                }
                // Handling events every 512 records keeps the window alive without slowing each
                // record. It also lets other clicks in, which is why the loop guard is taken at
                // the top.
                if (lidos % 512 == 0)
                    QCoreApplication::processEvents();
                // Returning false ends the query early once a stop has been asked for.
                return !guarda.stopRequested();
            },
            &semSaldo, &emailCortado);
        if (guarda.stopRequested())
            return;
        Controlo(*this, "Espera")->hide();
        // The rows go into the grid whole, as the query packed them.
        m_grelha->replaceRowsFrom(1, std::move(seleccionados));
    } else {
        const std::optional<QDate> de = Regional::parseDate(TextoMostrado(Controlo(*this, "Data", 0)));
        const std::optional<QDate> ate = Regional::parseDate(TextoMostrado(Controlo(*this, "Data", 1)));
        // If either date cannot be read no query is made, and the list ends up empty with a count
        // of 0.
        if (de && ate)
            linhas =
                SeleccaoSms::ConsultarAniversarios({*de, *ate, numero("Socio", 0), numero("Socio", 1)}, Clock::today());
    }
    // Empty for the general window, whose rows are in the grid already.
    for (const SeleccaoSms::Linha& l : linhas)
        acrescentar(l);
    contar();
    if (m_grelha->Rows() > 1)
        m_grelha->setCol(0);
    m_grelha->show();
    esconderPainel("Seleccao");
    Controlo(*this, "BtVoltar")->setFocus();
    // The messages wait until the list is back and the panel closed, so the user reads them over
    // the finished result.
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da selecção")));
    if (!emailCortado.isEmpty())
        MsgBox::info(this, emailCortado);
}

// Opens the member search for this window with its own prompt. A null result means there is no
// search to run.
void socSms::SeleccaoManual()
{
    if (Pesq* p = Pesq::Abrir(m_v.nome, PromptManual))
        p->Navegar();
}

// Adds the chosen member to the rows already listed, or tells the user why not. A code of 0, or
// text that is no number, is ignored.
void socSms::membroManual(const QString& codigo)
{
    const double cod = codigo.toDouble();
    if (cod <= 0)
        return;
    if (const std::optional<SeleccaoSms::Linha> l = SeleccaoSms::Manual(cod)) {
        acrescentar(*l);
        contar();
    } else {
        MsgBox::info(this, SeleccaoSms::RecusaManual);
    }
    // Back to 0, so that choosing the same member again counts as a change. The reset may call
    // this method once more, and the test on cod ends that call at once.
    m_cdInt->setCaption(QStringLiteral("0"));
}

// Holds the message to its limit and shows its length. The excess is taken from just before the
// cursor, where typed or pasted text ends, so the older text survives. Pasting 5 characters at
// position 10 of a text of 158 gives 163; the cursor is at 15, and positions 12 to 15 are removed.
void socSms::textoMudou()
{
    // The corrections below change the text and so raise the same signal; the flag keeps that from
    // starting another correction inside this one.
    if (m_aCorrigirTexto)
        return;
    QString t = m_texto->toPlainText();
    if (t.size() > NumerosSms::MaximoCaracteres) {
        // The box takes no more than 160 characters: what went beyond is undone.
        m_aCorrigirTexto = true;
        QTextCursor c = m_texto->textCursor();
        const int onde = c.position();
        const int excesso = int(t.size()) - NumerosSms::MaximoCaracteres;
        c.setPosition(std::max(0, onde - excesso));
        c.setPosition(onde, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        m_texto->setTextCursor(c);
        m_aCorrigirTexto = false;
        t = m_texto->toPlainText();
        // Still too long when fewer characters stand before the cursor than have to go, as with a
        // text of 170 set whole with the cursor at 0. The end is then cut instead.
        if (t.size() > NumerosSms::MaximoCaracteres) {
            m_aCorrigirTexto = true;
            m_texto->setPlainText(t.left(NumerosSms::MaximoCaracteres));
            m_texto->moveCursor(QTextCursor::End);
            m_aCorrigirTexto = false;
            t = m_texto->toPlainText();
        }
    }
    if (auto* l = Controlo<QLabel>(*this, "Letras"))
        l->setText(QStringLiteral("Nº de Letras..:%1 de 160").arg(t.size()));
}

// Watches the message box for Enter, and the date and counter boxes for loss of focus. It passes
// the events on, so the boxes still behave as usual.
bool socSms::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_texto && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            MsgBox::plain(this, QStringLiteral("Não digite enter. Perde um caracter na mensagem."));
        return false;  // the line break still goes in
    }
    if (evento->type() == QEvent::FocusOut) {
        if (m_v.tipo == Tipo::Aniversario)
            for (int i = 0; i < 2; ++i)
                if (objecto == Controlo<TextBox>(*this, "Data", i)->box())
                    sairData(i);
        // Disponivel is watched too: a figure typed there is replaced by the computed difference
        // on leaving the box.
        for (const char* nome : {"Carregada", "Utilizada", "Disponivel"})
            if (objecto == Controlo<TextBox>(*this, nome)->box())
                disponivel();
    }
    return WindowBase::eventFilter(objecto, evento);
}

// Checks a date as its box is left. A refusal brings both a message and the text to put in its
// place, so the box does not keep the refused date.
void socSms::sairData(int caixa)
{
    const QDate hoje = Clock::today();
    if (const auto c = SeleccaoSms::SairData(TextoMostrado(Controlo(*this, "Data", caixa)), hoje)) {
        MsgBox::critical(this, c->mensagem);
        EscreverMostrado(Controlo(*this, "Data", caixa), c->texto);
    }
    // The last date is also compared with the first. This comes second because the box may just
    // have been corrected, and the corrected text is what must be compared.
    if (caixa == 1)
        if (const auto c = SeleccaoSms::SairDataFinal(TextoMostrado(Controlo(*this, "Data", 0)),
                                                      TextoMostrado(Controlo(*this, "Data", 1)), hoje)) {
            MsgBox::critical(this, c->mensagem);
            EscreverMostrado(Controlo(*this, "Data", 1), c->texto);
        }
}

// Fills the service and counter boxes from what is saved. A damaged counter file is reported last,
// once the boxes hold the values that could be had.
void socSms::lerDefinicoes()
{
    const SmsSettings d = SmsSettings::read();
    EscreverMostrado(Controlo(*this, "User"), d.user);
    EscreverMostrado(Controlo(*this, "Gateway"), d.gateway);
    EscreverMostrado(Controlo(*this, "Sender"), d.sender);
    EscreverMostrado(Controlo(*this, "Pais"), d.pais);
    EscreverMostrado(Controlo(*this, "Password"), QString());  // never shown: the placeholder tells whether one is kept
    Failure danificado;
    const ContadoresSms c = ContadoresSms::Ler(&danificado);
    EscreverMostrado(Controlo(*this, "Carregada"), ContadoresSms::Texto(c.QuantidadeCarregada));
    EscreverMostrado(Controlo(*this, "Utilizada"), ContadoresSms::Texto(c.QuantidadeUtilizada));
    // The difference needs both counters in their boxes, so it comes after them.
    disponivel();
    if (danificado)
        MsgBox::exclamation(this, danificado.text);
}

// Works from the boxes, not from the saved file, so it follows unsaved typing: 500 loaded and 120
// used show 380. The result is not saved, since it can always be worked out again.
void socSms::disponivel()
{
    EscreverMostrado(Controlo(*this, "Disponivel"),
                     ContadoresSms::Texto(ContadoresSms::DoTexto(TextoMostrado(Controlo(*this, "Carregada"))) -
                                          ContadoresSms::DoTexto(TextoMostrado(Controlo(*this, "Utilizada")))));
}

void socSms::GravarDados()
{
    // Starts from the saved settings and replaces four fields, so the others, such as the
    // service's url, are written back unchanged.
    SmsSettings d = SmsSettings::read();
    d.user = TextoMostrado(Controlo(*this, "User")).trimmed();
    d.gateway = TextoMostrado(Controlo(*this, "Gateway")).trimmed();
    d.sender = TextoMostrado(Controlo(*this, "Sender")).trimmed();
    d.pais = TextoMostrado(Controlo(*this, "Pais")).trimmed();
    d.write();
    const QString senha = TextoMostrado(Controlo(*this, "Password")).trimmed();
    if (senha.isEmpty())
        return;  // an empty box keeps the password already kept
    // The four settings are saved by now, so a missing key store costs the password alone. The box
    // then keeps what was typed, and it can still be used for sending.
    if (!KeyStore::instance().write(SmsSettings::PasswordKey, senha)) {
        MsgBox::exclamation(this, SemCofre);
        return;
    }
    // Once stored, the password leaves the screen and the hint changes to say that one is kept.
    EscreverMostrado(Controlo(*this, "Password"), QString());
    Controlo<TextBox>(*this, "Password")->box()->setPlaceholderText(QStringLiteral("(guardada; escreva para mudar)"));
}

// Gives the button its caption back and enables it, because GravarContador leaves it disabled as
// Gravado.
void socSms::MostrarContador()
{
    mostrarPainel("Contador");
    QWidget* g = Controlo(*this, "Gravar");
    g->setEnabled(true);
    EscreverMostrado(Controlo(*this, "Gravar"), QStringLiteral("Gravar"));
}

void socSms::GravarContador()
{
    // Recomputed first, since the figures may have been typed without the box losing focus.
    disponivel();
    ContadoresSms c;
    c.QuantidadeCarregada = ContadoresSms::DoTexto(TextoMostrado(Controlo(*this, "Carregada")));
    c.QuantidadeUtilizada = ContadoresSms::DoTexto(TextoMostrado(Controlo(*this, "Utilizada")));
    // On a failure the button stays enabled with its old caption, so the user can try again.
    if (const Failure f = c.Gravar(); f) {
        MsgBox::critical(this, f.text);
        return;
    }
    // Written back through Texto, so the boxes show the figures as they were understood and saved.
    EscreverMostrado(Controlo(*this, "Carregada"), ContadoresSms::Texto(c.QuantidadeCarregada));
    EscreverMostrado(Controlo(*this, "Utilizada"), ContadoresSms::Texto(c.QuantidadeUtilizada));
    Controlo(*this, "Gravar")->setEnabled(false);
    EscreverMostrado(Controlo(*this, "Gravar"), QStringLiteral("Gravado"));
}

void socSms::ComprarPacotes()
{
    const QString sitio = InstalarAjuda::SitioEditor();
    // The address comes from a setting, so one that is empty or does not begin with https is
    // refused and not opened.
    if (sitio.isEmpty() || !sitio.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        MsgBox::info(this, QStringLiteral("Não está indicado o endereço seguro (https) do site do editor "
                                          "(definição \"Web/SitioEditor\")."));
        return;
    }
    QString endereco = sitio;
    // Final slashes are dropped because the path added next begins with one.
    while (endereco.endsWith(u'/'))
        endereco.chop(1);
    endereco += QStringLiteral("/clubes/sms.htm");
    // The result may be null if the registry shows no window of this class; then nothing is
    // opened.
    if (auto* w = qobject_cast<Web*>(WindowRegistry::instance().show(QStringLiteral("Web"))))
        w->Label4()->setCaption(endereco);
}

void socSms::EnviarMensagemGrelha()
{
    // A warning only: with 120 valid rows and 100 messages available the panel still opens, and
    // the user decides.
    if (Numtot().toDouble() > ContadoresSms::DoTexto(TextoMostrado(Controlo(*this, "Disponivel"))))
        MsgBox::show(this, QMessageBox::Information, Aviso13, QMessageBox::Ok, QStringLiteral("Atenção"));
    mostrarPainel("Mensagem");
}

// Starts a sending over the valid rows. All checks run before any state changes, and everything
// that must be the same for each row is fixed here. It returns after the first row is handed over;
// the answers drive the rest.
void socSms::EnviarMensagem()
{
    if (m_aEnviar)
        return;
    // The url comes from the saved settings, while user, gateway and sender are taken below from
    // the boxes, so changes there count even when not saved.
    const SmsSettings d = SmsSettings::read();
    if (const QString recusa = SmsGateway::RecusaEndereco(d.url); !recusa.isEmpty()) {
        MsgBox::critical(this, recusa);
        return;
    }
    if (m_texto->toPlainText().trimmed().isEmpty()) {
        MsgBox::info(this, QStringLiteral("Escreva a mensagem a enviar."));
        return;
    }
    // A password typed now goes before the one kept, which is read only when the box is empty.
    QString senha = TextoMostrado(Controlo(*this, "Password")).trimmed();
    if (senha.isEmpty())
        senha = KeyStore::instance().read(SmsSettings::PasswordKey).value_or(QString());
    if (senha.isEmpty()) {
        MsgBox::info(this, QStringLiteral("Indique a palavra-passe do serviço de SMS."));
        return;
    }
    // Asked before the first message leaves: messages that could not be counted would make the
    // quantity used wrong.
    if (const Failure f = ContadoresSms::PodeContar(); f) {
        MsgBox::critical(this, f.text);
        return;
    }
    // Copied so that typing in the box during the sending does not change the messages still to
    // go. respostaLinha also rebuilds each sent text from this copy.
    m_mensagemEnvio = m_texto->toPlainText();
    // The balances the message states are read once, as the sending starts: a
    // file that cannot be read stops it here, before anything is sent.
    m_comSaldo = m_mensagemEnvio.contains(QStringLiteral("[Saldo]"), Qt::CaseInsensitive);
    // The whole totals file in one pass: cheaper than a read per row for a
    // selection of thousands.
    m_saldos = m_comSaldo ? Saldos::DasContas() : Saldos();
    // Holds the connection data for every row of this sending; terminarEnvio wipes the password
    // from it.
    m_ligacao = {d.url, TextoMostrado(Controlo(*this, "User")).trimmed(), senha,
                 TextoMostrado(Controlo(*this, "Gateway")).trimmed(),
                 TextoMostrado(Controlo(*this, "Sender")).trimmed()};
    m_aEnviar = true;
    m_parar = false;
    // 0 is the heading row. proximaLinha steps forward before it looks, so the first row tested is
    // 1.
    m_linhaEnvio = 0;
    EscreverMostrado(Controlo(*this, "ErroNumero"), QString());
    EscreverMostrado(Controlo(*this, "ErroDescricao"), QString());
    EscreverMostrado(Controlo(*this, "Resposta"), QString());
    Controlo(*this, "EnviarSms")->setEnabled(false);
    // Stays set between answers until terminarEnvio clears it. All of this state has to be in
    // place before the call below, which may already end the sending if no row is valid.
    BusyPointer::set();
    proximaLinha();
}

// Goes down the grid to the next row that can be sent, hands it to the gateway and returns. Rows
// passed over for balance or length get their reason in the status column, while rows marked not
// valid are skipped untouched.
void socSms::proximaLinha()
{
    RestoreOnThrow repor;  // a message that cannot be made ends the sending, the button given back
    repor.onThrow([this] { terminarEnvio(); });
    for (++m_linhaEnvio; m_linhaEnvio < m_grelha->Rows(); ++m_linhaEnvio) {
        // Tested before a row is begun, so a request to stop lets the message under way finish.
        if (m_parar)
            break;
        if (m_grelha->TextMatrix(m_linhaEnvio, m_v.colSit) != u"1")
            continue;
        const Saldo saldo = m_saldos.de(m_grelha->TextMatrix(m_linhaEnvio, 4).toDouble());
        // An unknown balance holds a row back only when the message states it; other texts go out
        // regardless.
        if (m_comSaldo && !saldo.conhecido()) {
            m_grelha->setTextMatrix(m_linhaEnvio, m_v.colStatus, QStringLiteral("Não enviada: ") + saldo.motivo());
            continue;
        }
        const QString pessoal =
            NumerosSms::Personalizar(m_mensagemEnvio, saldo.moeda(), m_grelha->TextMatrix(m_linhaEnvio, 0));
        // Measured again because the filled-in values may be longer than their marks. A text of
        // 158 with [N] for member 123456 becomes 158 - 3 + 6 = 161 and is not sent.
        if (pessoal.size() > NumerosSms::MaximoCaracteres) {
            m_grelha->setTextMatrix(
                m_linhaEnvio, m_v.colStatus,
                QStringLiteral("Não enviada: a mensagem personalizada tem %1 caracteres (máximo 160).")
                    .arg(pessoal.size()));
            continue;
        }
        SmsPedido p;
        p.numero =
            NumerosSms::Internacional(m_grelha->TextMatrix(m_linhaEnvio, 2), TextoMostrado(Controlo(*this, "Pais")));
        p.texto = pessoal;
        // The stamp goes along only where the variant has a column for it; the general window's -1
        // leaves it empty.
        if (m_v.colCarimbo >= 0)
            p.carimbo = m_grelha->TextMatrix(m_linhaEnvio, m_v.colCarimbo);
        // respostaLinha replaces this text with the outcome of the same row, found through
        // m_linhaEnvio.
        m_grelha->setTextMatrix(m_linhaEnvio, m_v.colStatus, QStringLiteral("A enviar..."));
        m_gateway->enviar(m_ligacao, p);
        return;  // the answer comes by respostaLinha
    }
    // Reached when the rows run out or a stop was asked for, not after a row has been handed over.
    terminarEnvio();
}

// Writes the gateway's answer into the row being sent and moves on. A failed row keeps its error
// as its status and does not stop the others.
void socSms::respostaLinha(const SmsResposta& r)
{
    // Ignores an answer that comes after the sending has ended, or after Voltar has emptied the
    // grid, when the row it belongs to is gone.
    if (!m_aEnviar || m_linhaEnvio >= m_grelha->Rows())
        return;
    RestoreOnThrow repor;  // a count that fails ends the sending, the button given back
    repor.onThrow([this] { terminarEnvio(); });
    const int linha = m_linhaEnvio;
    if (r.ok) {
        m_grelha->setTextMatrix(linha, m_v.colStatus, Enviado);
        // Rebuilt from the same text, balance and member number that proximaLinha used, so the
        // column shows what was sent. ImprimirLista prints it.
        m_grelha->setTextMatrix(linha, m_v.colMensagem,
                                NumerosSms::Personalizar(m_mensagemEnvio,
                                                         m_saldos.de(m_grelha->TextMatrix(linha, 4).toDouble()).moeda(),
                                                         m_grelha->TextMatrix(linha, 0)));
        EscreverMostrado(Controlo(*this, "Resposta"), r.resposta);
        // The message has already gone, so a failure reported by the count does not undo the row;
        // it is shown in the error boxes and the sending goes on.
        if (const Failure f = ContadoresSms::ContarEnviada(); f) {
            EscreverMostrado(Controlo(*this, "ErroNumero"), QString::number(f.number));
            EscreverMostrado(Controlo(*this, "ErroDescricao"), f.text);
        } else {
            // Read again after counting, so the boxes show the stored figures and not a sum made
            // here.
            const ContadoresSms c = ContadoresSms::Ler();
            EscreverMostrado(Controlo(*this, "Carregada"), ContadoresSms::Texto(c.QuantidadeCarregada));
            EscreverMostrado(Controlo(*this, "Utilizada"), ContadoresSms::Texto(c.QuantidadeUtilizada));
            disponivel();
        }
    } else {
        m_grelha->setTextMatrix(linha, m_v.colStatus, r.erro);
        EscreverMostrado(Controlo(*this, "ErroNumero"), QString::number(r.status));
        EscreverMostrado(Controlo(*this, "ErroDescricao"), r.erro);
        if (!r.resposta.isEmpty())
            EscreverMostrado(Controlo(*this, "Resposta"), r.resposta);
    }
    proximaLinha();
}

// The common end of a sending, whether it is finished, stopped or broken off. It undoes what
// EnviarMensagem set: the flag, the disabled button, the busy pointer and the password held in
// memory.
void socSms::terminarEnvio()
{
    m_aEnviar = false;
    m_ligacao.password.clear();
    Controlo(*this, "EnviarSms")->setEnabled(true);
    BusyPointer::clear();
}

// Has two meanings: during a sending it asks for a stop and leaves the panel open, and otherwise
// it closes the panel.
void socSms::CancelarMensagem()
{
    if (m_aEnviar) {
        m_parar = true;  // the row being sent ends; no further row starts
        return;
    }
    esconderPainel("Mensagem");
}

void socSms::MostrarImprimir()
{
    const WaitCursor ampulheta;
    QWidget* b = Controlo(*this, "BtImprimir");
    RestoreOnThrow repor;  // a printer list that fails gives the button back
    repor.disable(b);
    mostrarPainel("Imprimir");
    // The guard gives the button back on an exception; the normal path does it here.
    b->setEnabled(true);
}

// Prints or previews the listed members. Composing goes through a spool, and the two lambdas let
// the composer fetch each line and report its progress.
void socSms::ImprimirLista(bool naImpressora)
{
    m_label5->setCaption(naImpressora ? QStringLiteral("1") : QStringLiteral("0"));
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor ampulheta;
    QWidget* espera = Controlo(*this, "EsperaImpressao");
    auto* barra = Controlo<ProgressPicture>(*this, "ProgressoImpressao");
    barra->Cls();
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(espera);
    ListasImpressas::Fonte f;
    // The font is read from the labels the user sees; a size that cannot be read becomes 8.
    f.nome = controlo(QStringLiteral("Letra"))->readMember(QStringLiteral("Caption")).toString();
    f.tamanho =
        Regional::parseNumber(controlo(QStringLiteral("TLetra"))->readMember(QStringLiteral("Caption")).toString())
            .value_or(8);
    f.negrito = hiddenLabel(QStringLiteral("tBold"))->caption() == u"True";
    f.italico = hiddenLabel(QStringLiteral("tItalic"))->caption() == u"True";
    // The heading row is not printed, so an empty grid gives 0 lines.
    const int n = m_grelha->Rows() - 1;
    const auto compor = [&](const QString& spool) {
        return ListasImpressas::ComporSms(
            n,
            [this](int linha) -> ListasImpressas::LinhaSms {
                const auto t = [&](int col) {
                    QString s = m_grelha->TextMatrix(linha, col);
                    // Blanks at the end are dropped, so they take no room in the printed columns.
                    while (s.endsWith(u' '))
                        s.chop(1);
                    return s;
                };
                // Prints number, name and the message sent, the last from the variant's own
                // column.
                return {t(0), t(1), t(m_v.colMensagem)};
            },
            f, CoresListagem::Ler(), spool,
            [&](int linha, int pagina) {
                BarraProgresso::DesenharBarra(barra->image(), qint16(n > 0 ? linha * 24 / n : 0), 2, 5, 172, 0, 0);
                Controlo<QLabel>(*this, "TextoEspera")->setText(QStringLiteral("A concluir a Página Nº%1").arg(pagina));
            });
    };
    ImpressaoSpool::Saida saida(!naImpressora, ListasImpressas::TituloSms);
    saida.antesDaMensagem = [espera] { espera->hide(); };
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(this, compor, saida);
    if (r.fim == ImpressaoSpool::Fim::NaoComposto)
        return;
    // The panel closes once the list has gone to the printer; after a preview it stays, ready for
    // printing.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        esconderPainel("Imprimir");
    espera->hide();
}

// Closes the window, breaking off a sending that is still under way.
void socSms::Voltar()
{
    if (m_aEnviar) {
        // Set before the cancel, so that an answer raised by the cancel itself starts no further
        // row.
        m_parar = true;
        m_gateway->cancelar();
    }
    // With the heading alone left, a late answer finds its row beyond the grid and respostaLinha
    // drops it.
    m_grelha->setRows(1);
    unload();
}
