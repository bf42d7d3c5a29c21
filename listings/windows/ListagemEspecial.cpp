/*
 * Runs a family of member listings in one window class, with a table entry describing each window.
 * The constructor builds the controls from tabela(), wires them by name and calls carregar(),
 * which fills the defaults and opens the query panel once the window shows. consultar() reads the
 * criteria, asks the family's model for rows and puts them in the grid, which then feeds the
 * sorting, the member's card and photo, and the bank, observation and cancelled-member prints.
 * Query and print each enter a LoopGuard, as events may run meanwhile; m_parar carries the user's
 * cancel into a running query.
 */
#include "listings/windows/ListagemEspecial.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/DesignLayout.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/FotoDaLinha.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/ProgressoFatiado.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/SociosFichasImpressao.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "listings/model/Aniversarios.h"
#include "listings/model/ListagensEspeciais.h"
#include "listings/model/SociosAnulados.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextMeasurer.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

using namespace WindowParts;
using L = DesignLayout;
using Familia = ListagemEspecial::Familia;

namespace {

// The font style travels from escolherFonte() to imprimir() as these texts, in the captions of
// tBold and tItalic; writer and reader must use the same constants.
const QString Verdadeiro = QStringLiteral("True"), Falso = QStringLiteral("False");

ListagensEspeciais::TipoBanco tipoBanco(const QString& janela)
{
    if (janela == u"soc312bk")
        return ListagensEspeciais::TipoBanco::UmBanco;
    if (janela == u"soc312bw")
        return ListagensEspeciais::TipoBanco::Situacao;
    return ListagensEspeciais::TipoBanco::Todos;
}

// `n` is the index within the label array LbLegenda and is raised after each use. One counter must
// run through a whole table, or two labels would share an index.
void legenda(QList<ControlDesenho>& t, const QString& painel, int& n, const QString& texto, QRectF lugar)
{
    t.append({"VB.Label", "LbLegenda", lugar, Legenda(texto), n++, painel});
}

// Works on its own copy of the bag. It serves the wait panels, which stay hidden until a query or
// a print shows them.
PropertyBag escondido(PropertyBag b)
{
    b.add(QStringLiteral("Visible"), false);
    return b;
}

// With `painel` empty the button lies on the window itself; otherwise `lugar` counts from the
// corner of that panel.
void botao(QList<ControlDesenho>& t, const char* nome, const QString& texto, QRectF lugar, const QString& painel = {},
           int redimensionar = 0)
{
    t.append({"Kestrin.BtImg", nome, lugar, Botao(texto), -1, painel, redimensionar});
}

// The place 0, 0 is provisional: the constructor hides and centres the panel. The title strip is a
// child that ends at 60 + 390 = 450, so the contents have to start below that.
void painel(QList<ControlDesenho>& t, const char* nome, const QString& titulo, double w, double h)
{
    const QString p = QString::fromLatin1(nome);
    t += {{"Dunmar.LabelEscuro", p, {0, 0, w, h}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro", p + "Titulo", {60, 60, w - 120, 390}, Painel(Escuro, titulo, Branco), -1, p}};
}

// The decoration images, the title bar and the grid frame every window of the family has.
void moldura(QList<ControlDesenho>& t, double w, double h, const char* barra, const QString& titulo, const char* fundo)
{
    // The background runs from 540 to h - 960, which leaves the strip below it for the buttons: in
    // a window 9000 high it ends at 8040 and the buttons start around 8160.
    t += {{"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
          {"VB.Image", "Image1", {0, 0, w, 60}, {{"Stretch", true}}, -1, {}, L::Width},
          {"VB.Image", "Image2", {0, 540, w, h - 1500}, {{"Stretch", true}}, -1, {}, L::Width | L::Height},
          {"VB.Image", "Image3", {0, h - 60, w, 60}, {{"Stretch", true}}, -1, {}, L::Width | L::Top},
          {"Dunmar.LabelEscuro", barra, {120, 90, w - 240, 375}, Painel(Escuro, titulo, Branco), -1, {}, L::Width},
          {"Dunmar.LabelEscuro", fundo, {120, 540, w - 240, h - 1500}, Painel(Face), -1, {}, L::Width | L::Height}};
}

}  // namespace

// The table is built at the first call and lives as long as the program, so references to its
// entries stay valid; Registar() depends on that.
const std::vector<ListagemEspecial::Definicao>& ListagemEspecial::Definicoes()
{
    using D = Definicao;
    // These windows have no format text here: carregar() composes it from the heading in the
    // window's own description. The last width, 0, hides the internal code in column 3.
    const auto obs = [](const ListagensEspeciais::JanelaObservacao& j, const char* legendaJanela) {
        return D{j.janela, legendaJanela,         9600,    7200, Familia::Observacoes, "La1", j.titulo, 3,
                 nullptr,  {1000, 5000, 5450, 0}, "Label1"};
    };
    // Window descriptions and captions are paired by position, so the order of this list must stay
    // that of the four entries below.
    const auto& o = ListagensEspeciais::JanelasObservacao();
    // The number after the title is the grid column of the internal code, counted from 0 in the
    // format text: in soc512bka codint is the sixth title, so 5. Whoever adds or moves a column
    // must change it too, because the card and the photo find the member there. Columns of width 0
    // are hidden but can still be read and sorted by.
    static const std::vector<Definicao> d = {
        obs(o[0], "Observações - Louvores"),
        obs(o[1], "Observações - Cargos"),
        obs(o[2], "Observações - Castigos"),
        obs(o[3], "Observações - Outras Observações"),
        {"Soc92",
         "Relação de Sócios Anulados",
         12000,
         9000,
         Familia::Anulados,
         "LB1",
         "Relação de Sócios Anulados",
         0,
         "Codint|^Nº|<Nome do Sócio|^Admitido em:|^Demitido em:|Motivo da Demissão|admi|demi|>Saldo C/c",
         {0, 800, 4500, 1500, 1500, 4000, 0, 0, 1500},
         "Label1"},
        {"soc512bka",
         "Sócios com dados Bancários",
         12000,
         9000,
         Familia::Bancos,
         "topo",
         "Sócios que efectuam Pgtº por Transferência Bancária",
         5,
         "^Nº de Sócio|<Nome do Sócio|^N.I.B.|<Banco |>Saldo C/c|codint",
         {1200, 3500, 2500, 3000, 1200, 0},
         "Label12"},
        {"soc312bk",
         "Sócios de um determinado Banco",
         12000,
         9000,
         Familia::Bancos,
         "topo",
         "Sócios que pagam pelo Banco ",
         6,
         "^Nº de Sócio|<Nome do Sócio|^N.I.B.|SitMov|<Banco |>Saldo C/c|codint",
         {1200, 3500, 2500, 1000, 3000, 1200, 0},
         "Label12"},
        {"soc312bw",
         "Sócios por situação de movimento",
         12000,
         9000,
         Familia::Bancos,
         "topo",
         "Sócios que pagam pelo Banco ",
         6,
         "^Nº de Sócio|<Nome do Sócio|<Banco|SitMov|Descrição do Movimento|>Saldo C/c|codint",
         {1200, 3500, 3000, 800, 3000, 1200, 0},
         "Label12"},
        {"SocAniv",
         "Aniversariantes",
         12000,
         9000,
         Familia::Aniversarios,
         "topo",
         "Relação de Sócios Aniversariantes",
         7,
         "^Dia Aniv.|Completa|Nasceu em:|^Nº|<Nome do Sócio|<Morada|<Localidade|codint|Data|Telemóvel",
         {1200, 1000, 1200, 1000, 4000, 3000, 3000, 0, 0},
         "Label43"},
    };
    return d;
}

// Describes the controls and creates none; the constructor passes the list to
// ConstruirControlos(). The names matter: the wiring, the loading, the query and the print find
// their controls by them, and the same name can play another part in another family.
QList<ControlDesenho> ListagemEspecial::tabela() const
{
    const double w = m_def.largura, h = m_def.altura;
    const QString janela = QString::fromLatin1(m_def.janela);
    QList<ControlDesenho> t;
    int n = 0;
    const int fundo = L::Left | L::Top;
    switch (m_def.familia) {
    case Familia::Observacoes: {
        moldura(t, w, h, "La1", QString::fromUtf8(m_def.titulo), "Fr1");
        // Placed back from the right edge: with w = 9600 the three buttons start at 4560, 6240 and
        // 7920, and the last ends at 9480, 120 short of the edge.
        botao(t, "BtImg2", QStringLiteral("Nova Consulta"), {w - 5040, h - 840, 1560, 495}, {}, fundo);
        botao(t, "BtImg5", QStringLiteral("Imprimir"), {w - 3360, h - 840, 1560, 495}, {}, fundo);
        botao(t, "BtImg1", QStringLiteral("Voltar"), {w - 1680, h - 840, 1560, 495}, {}, fundo);
        const double pw = 6000, ph = 2880;
        painel(t, "FrCons", QStringLiteral("Consultar Sócios"), pw, ph);
        legenda(t, "FrCons", n, QStringLiteral("Desde o Sócio Nº"), {480, 600, 2000, 300});
        legenda(t, "FrCons", n, QStringLiteral("ao Sócio Nº"), {3360, 600, 2000, 300});
        t += {{"Quilla.Txt", "Txt1", {480, 900, 2000, 345}, Caixa(true, 2), -1, "FrCons"},
              {"Quilla.Txt", "Txt2", {3360, 900, 2000, 345}, Caixa(true, 2), -1, "FrCons"},
              {"VB.PictureBox", "Picture1", {480, 1440, pw - 960, 360}, {}, -1, "FrCons"}};
        botao(t, "BtImg3", QStringLiteral("Consultar"), {960, ph - 720, 1800, 495}, QStringLiteral("FrCons"));
        botao(t, "BtImg4", QStringLiteral("Cancelar"), {3240, ph - 720, 1800, 495}, QStringLiteral("FrCons"));
        painel(t, "FrPrint", QStringLiteral("Imprimir Relação"), pw, ph);
        legenda(t, "FrPrint", n, QStringLiteral("Impressora:"), {240, 690, 1100, 300});
        t.append({"Quilla.Txt", "Txt3", {1380, 660, 2900, 345}, Caixa(false, 0), -1, "FrPrint"});
        botao(t, "BtImg9", QStringLiteral("Alterar"), {4440, 630, 1320, 435}, QStringLiteral("FrPrint"));
        botao(t, "BtImg8", QStringLiteral("Ver Antes"), {360, ph - 720, 1700, 495}, QStringLiteral("FrPrint"));
        botao(t, "BtImg6", QStringLiteral("Imprimir"), {2150, ph - 720, 1700, 495}, QStringLiteral("FrPrint"));
        botao(t, "BtImg7", QStringLiteral("Cancelar"), {3940, ph - 720, 1700, 495}, QStringLiteral("FrPrint"));
        break;
    }
    case Familia::Bancos: {
        moldura(t, w, h, "topo", QString::fromUtf8(m_def.titulo), "Fundo");
        t.append({"Dunmar.LabelEscuro", "Frt", {120, h - 900, 4600, 600}, Painel(Face), -1, {}, L::Top});
        legenda(t, "Frt", n, QStringLiteral("Nº de Sócios Listados na Tabela..:"), {120, 150, 3000, 300});
        t.append({"Dunmar.LabelEscuro", "Label4", {3240, 120, 1100, 345}, Painel(Branco, "0", 0, 2), -1, "Frt"});
        botao(t, "Botao7", janela == u"soc512bka" ? QStringLiteral("Ver Ficha") : QStringLiteral("Ficha Sócio Nº"),
              {w - 6600, h - 840, 1560, 495}, {}, fundo);
        botao(t, "Botao2", QStringLiteral("Imprimir"), {w - 4980, h - 840, 1560, 495}, {}, fundo);
        botao(t, "Botao8", QStringLiteral(" Nova Consulta"), {w - 3360, h - 840, 1560, 495}, {}, fundo);
        botao(t, "Botao1", QStringLiteral("Voltar"), {w - 1740, h - 840, 1560, 495}, {}, fundo);
        const double pw = 7200, ph = 4320;
        painel(t, "FCons", QStringLiteral("Consultar Sócios"), pw, ph);
        double y = 600;
        legenda(t, "FCons", n, QStringLiteral("Do Sócio Nº"), {240, y + 30, 1500, 300});
        t.append({"Quilla.Txt", "Txt1", {1800, y, 1600, 345}, Caixa(true, 2), -1, "FCons"});
        legenda(t, "FCons", n, QStringLiteral("ao Nº"), {3600, y + 30, 800, 300});
        t.append({"Quilla.Txt", "Txt2", {4440, y, 1600, 345}, Caixa(true, 2), -1, "FCons"});
        // Steps down before it places a row, so the first list lands at 600 + 440 = 1040. With all
        // four lists the last lies at 2360 and ends at 2705, above the wait panel at 2820.
        const auto lista = [&](const char* nome, const QString& rotulo) {
            y += 440;
            legenda(t, "FCons", n, rotulo, {240, y + 30, 1500, 300});
            t.append({"VB.ComboBox", nome, {1800, y, 5160, 345}, {}, -1, "FCons"});
        };
        // The bank lists depend on the window: soc512bka has a first and a last bank, soc312bk a
        // single bank and soc312bw none. carregar() therefore tests whether each exists before it
        // fills it.
        if (janela != u"soc312bw")
            lista("Combo1", QStringLiteral("Do Banco"));
        if (janela == u"soc512bka")
            lista("Combo2", QStringLiteral("Ao Banco"));
        lista("Combo3", QStringLiteral("Da Sit. Mov.:"));
        lista("Combo4", QStringLiteral("À Sit. Mov...:"));
        botao(t, "Botao9", QStringLiteral("Consultar"), {1200, ph - 660, 2160, 495}, QStringLiteral("FCons"));
        botao(t, "Botao10", QStringLiteral("Cancelar"), {3840, ph - 660, 2160, 495}, QStringLiteral("FCons"));
        // Covers the space above the buttons while a query runs. Picture1, the progress picture,
        // is its child and so appears and goes with it.
        t += {{"Dunmar.LabelEscuro",
               "Frame2",
               {240, ph - 1500, pw - 480, 780},
               escondido(Painel(Face, "A consultar dados necessários... Aguarde.", 0, 2)),
               -1,
               "FCons"},
              {"VB.PictureBox", "Picture1", {120, 400, pw - 720, 300}, {}, -1, "Frame2"}};
        painel(t, "Frame1", QStringLiteral("Imprimir a Relação de Sócios"), pw, ph);
        y = 600;
        legenda(t, "Frame1", n, QStringLiteral("Impressora....:"), {240, y + 30, 1200, 300});
        t.append({"Dunmar.LabelEscuro", "Impre", {1440, y, 3600, 345}, Painel(Branco, {}, 0, 0), -1, "Frame1"});
        botao(t, "Botao6", janela == u"soc512bka" ? QStringLiteral("Alterar Impressora") : QStringLiteral("Alterar"),
              {5160, y - 60, 1800, 465}, QStringLiteral("Frame1"));
        y += 440;
        legenda(t, "Frame1", n, QStringLiteral("Letra....:"), {240, y + 30, 1200, 300});
        t += {{"Dunmar.LabelEscuro", "Letra", {1440, y, 2400, 345}, Painel(Branco, "Arial", 0, 0), -1, "Frame1"},
              {"Dunmar.LabelEscuro", "TLetra", {3900, y, 600, 345}, Painel(Branco, "10", 0, 2), -1, "Frame1"}};
        if (janela == u"soc312bk") {
            y += 440;
            legenda(t, "Frame1", n, QStringLiteral("Nº Bytes Ocupados Temporáriamente.:"), {150, y + 30, 3150, 300});
            t.append({"Dunmar.LabelEscuro", "Nbytes", {3300, y, 1400, 345}, Painel(Branco, "0", 0, 2), -1, "Frame1"});
        }
        botao(t, "Botao3", QStringLiteral("Ver Antes"), {480, ph - 660, 2000, 495}, QStringLiteral("Frame1"));
        botao(t, "Botao4", QStringLiteral("Imprimir"), {2600, ph - 660, 2000, 495}, QStringLiteral("Frame1"));
        botao(t, "Botao5", QStringLiteral("Cancelar"), {4720, ph - 660, 2000, 495}, QStringLiteral("Frame1"));
        // The print's counterpart of Frame2: Info names the page being composed and Esp draws the
        // progress. imprimir() shows it and takes it away.
        t += {{"Dunmar.LabelEscuro",
               "Aguarde",
               {240, ph - 1500, pw - 480, 780},
               escondido(Painel(Face, {}, 0, 2)),
               -1,
               "Frame1"},
              {"VB.Label", "Info", {120, 60, 4000, 300}, Legenda("A concluir a Página Nº"), -1, "Aguarde"},
              {"VB.PictureBox", "Esp", {120, 400, pw - 720, 300}, {}, -1, "Aguarde"}};
        break;
    }
    case Familia::Anulados: {
        moldura(t, w, h, "LB1", QString::fromUtf8(m_def.titulo), "LB2");
        botao(t, "BtImg1", QStringLiteral("Ajuda"), {w - 1500, 30, 1000, 315}, QStringLiteral("LB1"), L::Left);
        t.append({"Dunmar.LabelEscuro", "LB3", {120, h - 900, w - 240, 660}, Painel(Face), -1, {}, L::Top | L::Width});
        t.append({"VB.Label", "Label9", {120, 180, 3600, 300}, Legenda("Nº de Sócios Anulados.:0"), -1, "LB3"});
        // Four buttons 1620 apart, measured from the right end of LB3: with w = 12000 they start
        // at 5280, 6900, 8520 and 10140, and the last ends at 11700 of 11760.
        double x = w - 240 - 4 * 1620;
        for (const auto& [nome, texto] :
             {std::pair{"BtImg3", "   Nova   Consulta"}, std::pair{"Botao2", "Readmitir Sócio"},
              std::pair{"Botao3", "Imprimir"}, std::pair{"Botao1", "Voltar"}}) {
            botao(t, nome, QString::fromUtf8(texto), {x, 80, 1560, 495}, QStringLiteral("LB3"), L::Left);
            x += 1620;
        }
        const double pw = 7200, ph = 4320;
        painel(t, "Fr3", QStringLiteral("Consultar Sócios Anulados no Sistema"), pw, ph);
        t.append(
            {"Vindal.ChBx", "Check1", {240, 600, 4000, 345}, Marca("Ignorar critérios de selecção", false), -1, "Fr3"});
        double y = 1100;
        // The field names do not follow the order on screen: admission uses Txt4 and Txt5,
        // cancellation Txt2 and Txt3. consultar() reads them by these names, so exchanging them
        // would exchange the two filters.
        const auto datas = [&](const QString& rotulo, const char* a, const char* b) {
            legenda(t, "Fr3", n, rotulo, {240, y + 30, 1800, 300});
            t.append({"Quilla.Txt", a, {2100, y, 1600, 345}, Caixa(true, 2), -1, "Fr3"});
            legenda(t, "Fr3", n, QStringLiteral("e"), {3800, y + 30, 300, 300});
            t.append({"Quilla.Txt", b, {4200, y, 1600, 345}, Caixa(true, 2), -1, "Fr3"});
            y += 440;
        };
        datas(QStringLiteral("Admitido entre...:"), "Txt4", "Txt5");
        datas(QStringLiteral("Demitido entre...:"), "Txt2", "Txt3");
        // Combo3 and Combo4 limit the query; Combo1 and Combo2, on the print panel, limit what is
        // printed of the rows already listed.
        for (const auto& [nome, texto] :
             {std::pair{"Combo3", "Do Critério...........:"}, std::pair{"Combo4", "Ao Critério...........:"}}) {
            legenda(t, "Fr3", n, QString::fromUtf8(texto), {240, y + 30, 1800, 300});
            t.append({"VB.ComboBox", nome, {2100, y, 4800, 345}, {}, -1, "Fr3"});
            y += 440;
        }
        botao(t, "BtImg4", QStringLiteral("Consultar"), {1200, ph - 660, 2160, 495}, QStringLiteral("Fr3"));
        botao(t, "BtImg2", QStringLiteral("Cancelar"), {3840, ph - 660, 2160, 495}, QStringLiteral("Fr3"));

        painel(t, "FR1", QStringLiteral("Imprimir Relação de Sócios Anulados"), pw, ph);
        legenda(t, "FR1", n, QStringLiteral("Ordem de Impressão"), {240, 540, 2400, 300});
        // The position in this list gives OptionN its number, and the constructor turns that
        // number into a grid column. A change of order here needs the same change in Colunas
        // there.
        const char* ordens[] = {"Ordem Numérica", "Ordem Alfabética", "Data de Admissão", "Data Demissão", "Critério"};
        for (int i = 0; i < 5; ++i)
            t.append({"VB.OptionButton",
                      QStringLiteral("Option%1").arg(i + 1),
                      {360, 840 + i * 340.0, 2600, 300},
                      Opcao(QString::fromUtf8(ordens[i]), i == 0),
                      -1,
                      "FR1"});
        t.append({"Vindal.ChBx", "ChBx1", {3300, 840, 2400, 345}, Marca("Incluir Saldo C/c", false), -1, "FR1"});
        for (const auto& [nome, texto, topo] :
             {std::tuple{"Combo1", "Do Critério.....:", 1340.0}, std::tuple{"Combo2", "Ao Critério.....:", 1780.0}}) {
            legenda(t, "FR1", n, QString::fromUtf8(texto), {3300, topo - 120, 1600, 300});
            t.append({"VB.ComboBox", nome, {3300, topo + 180, 3600, 345}, {}, -1, "FR1"});
        }
        // The loop would put the second label at 1660, over the first list, which runs from 1520
        // to 1865. The last two entries, list and label, are moved to 2500 and 2200, so nothing
        // may be appended between the loop and these lines.
        t[t.size() - 1].lugar.moveTop(2500);
        t[t.size() - 2].lugar.moveTop(2200);
        botao(t, "Botao6", QStringLiteral("Ver Antes"), {480, ph - 660, 2000, 495}, QStringLiteral("FR1"));
        botao(t, "Botao5", QStringLiteral("Imprimir"), {2600, ph - 660, 2000, 495}, QStringLiteral("FR1"));
        botao(t, "Botao4", QStringLiteral("Cancelar"), {4720, ph - 660, 2000, 495}, QStringLiteral("FR1"));

        const double rw = 6600, rh = 2700;
        // In this family Frame1 is the readmission panel, while in the bank windows the same name
        // is the print panel. painelImpressao() tells them apart.
        painel(t, "Frame1", QStringLiteral("Recuperar a Ficha de Sócio"), rw, rh);
        legenda(t, "Frame1", n, QStringLiteral("Recuperar a Ficha do Sócio:"), {240, 540, 3000, 300});
        legenda(t, "Frame1", n, QStringLiteral("Nome do Sócio.:"), {240, 930, 1500, 300});
        t.append({"Quilla.Txt", "Txt1", {1800, 900, 4560, 345}, Caixa(false, 0), -1, "Frame1"});
        legenda(t, "Frame1", n, QStringLiteral("Nº a Atribuir.......:"), {240, 1370, 1500, 300});
        t.append({"Quilla.Txt", "Nsocio", {1800, 1340, 1600, 345}, Caixa(true, 2), -1, "Frame1"});
        botao(t, "Botao7", QStringLiteral("Recuperar"), {1080, rh - 660, 2000, 495}, QStringLiteral("Frame1"));
        botao(t, "Botao8", QStringLiteral("Cancelar"), {3480, rh - 660, 2000, 495}, QStringLiteral("Frame1"));
        break;
    }
    // The birthday table replaces the list as a whole; nothing has been added to it before this
    // case.
    case Familia::Aniversarios: t = tabelaAniversarios(); break;
    }
    return t;
}

// The order counts: the controls are built before they are looked up by name, the hidden labels
// exist before a click can use them, and carregar() comes last so that its changes reach the
// connections made here.
ListagemEspecial::ListagemEspecial(const Definicao& d, QWidget* parent)
    : WindowBase(QString::fromLatin1(d.janela), QString::fromUtf8(d.legenda), QSizeF(d.largura, d.altura), parent),
      m_def(d)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    const QString fundo = m_def.familia == Familia::Observacoes ? QStringLiteral("Fr1")
                          : m_def.familia == Familia::Anulados  ? QStringLiteral("LB2")
                                                                : QStringLiteral("Fundo");
    // Leaves a margin of 60 on each side of the background: in a window of 12000 by 9000 the grid
    // is 11640 by 7380 inside 11760 by 7500.
    m_grid1 =
        Grelha(*this, QStringLiteral("Grid1"), {60, 60, d.largura - 360, d.altura - 1620}, fundo, L::Width | L::Height);
    m_progresso = Controlo<ProgressPicture>(*this, QStringLiteral("Picture1"));
    m_esp = Controlo<ProgressPicture>(*this, QStringLiteral("Esp"));
    // Frame1 is named apart because the cancelled members' readmission panel is neither their
    // query nor their print panel. Where it is the print panel it comes round twice, which changes
    // nothing, and a name the window lacks is skipped.
    for (const QString& p : {painelConsulta(), painelImpressao(), QStringLiteral("Frame1")})
        if (QWidget* w = controlo(p)) {
            w->hide();
            Centrar(*this, *w);
        }
    // The caption of this label tells imprimir() where to send the print: "0" asks for the
    // preview, any other value for the printer.
    addHiddenLabel(QString::fromLatin1(d.gatilho), QStringLiteral("0"));
    if (m_def.familia == Familia::Bancos)
        for (const char* nome : {"aNT", "aNTK"})
            addHiddenLabel(QString::fromLatin1(nome), QStringLiteral("0"));
    addHiddenLabel(QStringLiteral("tBold"), Falso);
    addHiddenLabel(QStringLiteral("tItalic"), Falso);

    // A name without a control in this window is passed over, so one list of clicks can serve
    // windows whose controls differ.
    const auto clicar = [this](const QString& nome, std::function<void()> accao) {
        if (QWidget* c = controlo(nome))
            AoClicar(c, this, std::move(accao));
    };
    // The caption must be set before imprimir(), which takes no argument and reads the destination
    // from it.
    const auto gatilho = [this](const QString& valor) {
        hiddenLabel(QString::fromLatin1(m_def.gatilho))->setCaption(valor);
        imprimir();
    };
    switch (m_def.familia) {
    case Familia::Observacoes:
        // The rows are sized for the member's three lines and the text's wrapped lines.
        m_grid1->setWordWrap(true);
        clicar(QStringLiteral("BtImg1"), [this] { fechar(); });
        clicar(QStringLiteral("BtImg2"), [this] { abrirConsulta(); });
        clicar(QStringLiteral("BtImg5"), [this] { abrirImpressao(); });
        clicar(QStringLiteral("BtImg3"), [this] { consultar(); });
        clicar(QStringLiteral("BtImg4"), [this] { cancelarConsulta(); });
        clicar(QStringLiteral("BtImg9"), [this] { escolherImpressora(); });
        clicar(QStringLiteral("BtImg8"), [gatilho] { gatilho(QStringLiteral("0")); });
        clicar(QStringLiteral("BtImg6"), [gatilho] { gatilho(QStringLiteral("1")); });
        clicar(QStringLiteral("BtImg7"), [this] { EsconderPainel(*m_sb1, *controlo(painelImpressao())); });
        // The left button on the title row sorts by that column alone; on any other row it shows
        // the member's photo, which stays until the button is released.
        connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16 b, qint16, float, float) {
            if (b != 1)
                return;
            if (m_grid1->MouseRow() == 0)
                ordenarDe(m_grid1->MouseCol(), true);
            else
                fotografia(true);
        });
        connect(m_grid1, &MSFlexGrid::MouseUp, this, [this](qint16 b, qint16, float, float) {
            if (b == 1)
                fotografia(false);
        });
        break;
    case Familia::Bancos:
        clicar(QStringLiteral("Botao1"), [this] { fechar(); });
        clicar(QStringLiteral("Botao8"), [this] { abrirConsulta(); });
        clicar(QStringLiteral("Botao2"), [this] { abrirImpressao(); });
        clicar(QStringLiteral("Botao7"), [this] { verFicha(); });
        clicar(QStringLiteral("Botao9"), [this] { consultar(); });
        clicar(QStringLiteral("Botao10"), [this] { cancelarConsulta(); });
        clicar(QStringLiteral("Botao3"), [gatilho] { gatilho(QStringLiteral("0")); });
        clicar(QStringLiteral("Botao4"), [gatilho] { gatilho(QStringLiteral("1")); });
        clicar(QStringLiteral("Botao5"), [this] { EsconderPainel(*m_sb1, *controlo(painelImpressao())); });
        clicar(QStringLiteral("Botao6"), [this] { escolherImpressora(); });
        clicar(QStringLiteral("Impre"), [this] { escolherImpressora(); });
        clicar(QStringLiteral("Letra"), [this] { escolherFonte(); });
        clicar(QStringLiteral("TLetra"), [this] { escolherFonte(); });
        connect(m_grid1, &MSFlexGrid::Click, this, [this] {
            if (m_grid1->MouseRow() == 0)
                ordenarDe(m_grid1->MouseCol(), false);
        });
        connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] { legendaFicha(); });
        connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& k) { teclaGrelha(k); });
        connect(m_grid1, &MSFlexGrid::DblClick, this, [this] {
            m_grid1->setCol(0);
            verFicha();
        });
        // Of the bank windows only this one shows the photo while the button is held.
        if (QString::fromLatin1(m_def.janela) == u"soc512bka") {
            connect(m_grid1, &MSFlexGrid::MouseDown, this, [this](qint16 b, qint16, float, float) {
                if (b == 1)
                    fotografia(true);
            });
            connect(m_grid1, &MSFlexGrid::MouseUp, this, [this](qint16 b, qint16, float, float) {
                if (b == 1)
                    fotografia(false);
            });
        }
        // The connection exists before carregar() fills the list, so the first bank selected there
        // already sets the title. The print later takes its title from the same "topo".
        if (auto* bancos = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
            bancos && QString::fromLatin1(m_def.janela) == u"soc312bk")
            connect(bancos, &QComboBox::currentTextChanged, this, [this](const QString& banco) {
                escrever(QStringLiteral("topo"), ListagensEspeciais::TituloBanco(banco));
            });
        break;
    case Familia::Anulados:
        clicar(QStringLiteral("Botao1"), [this] { fechar(); });
        clicar(QStringLiteral("BtImg3"), [this] { abrirConsulta(); });
        clicar(QStringLiteral("Botao3"), [this] {
            abrirImpressao();
            controlo(QStringLiteral("Botao5"))->setFocus();
        });
        clicar(QStringLiteral("Botao2"), [this] { readmitir(); });
        clicar(QStringLiteral("BtImg4"), [this] { consultar(); });
        clicar(QStringLiteral("BtImg2"), [this] { cancelarConsulta(); });
        clicar(QStringLiteral("Botao6"), [gatilho] { gatilho(QStringLiteral("0")); });
        clicar(QStringLiteral("Botao5"), [gatilho] { gatilho(QStringLiteral("1")); });
        clicar(QStringLiteral("Botao4"), [this] {
            EsconderPainel(*m_sb1, *controlo(painelImpressao()));
            controlo(QStringLiteral("Botao1"))->setFocus();
        });
        clicar(QStringLiteral("Botao7"), [this] { recuperar(); });
        clicar(QStringLiteral("Botao8"), [this] {
            EsconderPainel(*m_sb1, *controlo(QStringLiteral("Frame1")));
            controlo(QStringLiteral("Botao1"))->setFocus();
        });
        clicar(QStringLiteral("BtImg1"), [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\anulados.rtf"), this); });
        // Each option sorts by a grid column. The two date options use the day numbers in the
        // hidden columns 6 and 7, because text in the form dd-mm-yyyy sorts by day first:
        // "01-12-2005" would come before "02-01-1999".
        for (int i = 1; i <= 5; ++i)
            if (auto* o = Controlo<QRadioButton>(*this, QStringLiteral("Option%1").arg(i)))
                connect(o, &QRadioButton::clicked, this, [this, i] {
                    static constexpr int Colunas[] = {1, 2, 6, 7, 5};
                    ordemAnulados(Colunas[i - 1]);
                });
        connect(m_grid1, &MSFlexGrid::Click, this, [this] {
            if (m_grid1->MouseRow() == 0)
                ordenarDe(m_grid1->MouseCol(), false);
        });
        // Enter readmits the member of the current row; other keys search the grid.
        connect(m_grid1, &MSFlexGrid::KeyPress, this, [this](qint16& k) {
            if (k == 13)
                readmitir();
            else
                teclaGrelha(k);
        });
        connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { readmitir(); });
        // The number is checked when the focus leaves Nsocio, or a child widget inside it that
        // held the focus. The test on Frame1 keeps the check from running when the panel is no
        // longer shown.
        onFocusChange([this](QWidget* antes, QWidget*) {
            QWidget* n = controlo(QStringLiteral("Nsocio"));
            if (antes && n && (antes == n || n->isAncestorOf(antes)) && controlo(QStringLiteral("Frame1"))->isVisible())
                verificarNumero();
        });
        break;
    case Familia::Aniversarios: ligarAniversarios(); break;
    }
    setWindowState(Qt::WindowMaximized);
    carregar();
}

ListagemEspecial::~ListagemEspecial()
{
    // However the window goes, the main window it disabled is usable again.
    if (m_def.familia == Familia::Anulados)
        if (soc* principal = soc::instance())
            principal->setEnabled(true);
    // A file named in m_grafico belongs to this window and is deleted with it.
    if (!m_grafico.isEmpty())
        QFile::remove(m_grafico);
}

QWidget* ListagemEspecial::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

QString ListagemEspecial::texto(const QString& nome) const { return TextoMostrado(controlo(nome)); }

void ListagemEspecial::escrever(const QString& nome, const QString& valor) { EscreverMostrado(controlo(nome), valor); }

// The birthday window leaves the switch and gets the name after it. The case is spelled out so
// that a compiler can warn about a new family left without a panel.
QString ListagemEspecial::painelConsulta() const
{
    switch (m_def.familia) {
    case Familia::Observacoes: return QStringLiteral("FrCons");
    case Familia::Bancos: return QStringLiteral("FCons");
    case Familia::Anulados: return QStringLiteral("Fr3");
    case Familia::Aniversarios: break;
    }
    return QStringLiteral("FramePri");
}

// The default covers the bank and birthday windows, whose print panel is Frame1.
QString ListagemEspecial::painelImpressao() const
{
    switch (m_def.familia) {
    case Familia::Observacoes: return QStringLiteral("FrPrint");
    case Familia::Anulados: return QStringLiteral("FR1");
    default: break;
    }
    return QStringLiteral("Frame1");
}

// The button that starts the query: abrirConsulta() gives it the focus and consultar() disables it
// while the query runs.
QString ListagemEspecial::botaoConsultar() const
{
    switch (m_def.familia) {
    case Familia::Observacoes: return QStringLiteral("BtImg3");
    case Familia::Bancos: return QStringLiteral("Botao9");
    case Familia::Anulados: return QStringLiteral("BtImg4");
    case Familia::Aniversarios: break;
    }
    return QStringLiteral("Botao8");
}

// Fills the grid's titles and the fields' first values. The inner block ends the wait pointer
// before the query panel is scheduled.
void ListagemEspecial::carregar()
{
    {
        const WaitCursor busy;
        if (soc* principal = soc::instance(); principal && !principal->Image4().isNull())
            for (const char* nome : {"Image1", "Image2", "Image3"})
                if (auto* img = Controlo<QLabel>(*this, QString::fromLatin1(nome)))
                    img->setPixmap(QPixmap::fromImage(principal->Image4()));
        m_grid1->setFixedCols(0);
        // One row remains, the titles. Throughout the class "no members" therefore means Rows() ==
        // 1, and the count is Rows() - 1.
        m_grid1->setRows(1);
        m_grid1->setFormatString(QString::fromUtf8(m_def.formato ? m_def.formato : ""));
        if (m_def.familia == Familia::Observacoes) {
            const ListagensEspeciais::JanelaObservacao* o = ListagensEspeciais::ObservacaoDaJanela(name());
            m_grid1->setFormatString(QStringLiteral("^Nº Sócio|<Sócio|<") + QString::fromUtf8(o->cabecalho) +
                                     QStringLiteral("|codint"));
        }
        // The widths follow the format text, since a format text defines the columns and can set
        // widths of its own.
        for (size_t c = 0; c < m_def.larguras.size(); ++c)
            m_grid1->setColWidth(int(c), m_def.larguras[c]);
        if (m_def.familia != Familia::Bancos)
            TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
        const QString impressora = currentPrinter().printerName();
        switch (m_def.familia) {
        case Familia::Observacoes:
            escrever(QStringLiteral("Txt1"), QStringLiteral("1"));
            escrever(QStringLiteral("Txt2"), Ultimosocio::UltimoSocio());
            escrever(QStringLiteral("Txt3"), impressora);
            break;
        case Familia::Bancos: {
            // Print and card stay disabled until a query lists at least one member.
            for (const char* nome : {"Botao2", "Botao7"})
                controlo(QString::fromLatin1(nome))->setEnabled(false);
            const QStringList situacoes = ListagensEspeciais::EntradasSituacao();
            for (const char* nome : {"Combo3", "Combo4"})
                Controlo<QComboBox>(*this, QString::fromLatin1(nome))->addItems(situacoes);
            // Qt selects the first entry when an empty list is filled, so Combo3 stays on the
            // first situation and Combo4 takes the last: the first query spans them all. Without
            // situations the index is -1, no selection.
            Controlo<QComboBox>(*this, QStringLiteral("Combo4"))->setCurrentIndex(int(situacoes.size()) - 1);
            if (auto* c1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"))) {
                const QStringList bancos = ListagensEspeciais::NomesBancos();
                c1->addItems(bancos);
                // Only the window with a bank range has Combo2; it starts on the last bank as
                // Combo1 starts on the first.
                if (auto* c2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"))) {
                    c2->addItems(bancos);
                    c2->setCurrentIndex(int(bancos.size()) - 1);
                }
                c1->setCurrentIndex(bancos.isEmpty() ? -1 : 0);
            }
            // The member range starts as 1 up to the last member.
            escrever(QStringLiteral("Txt1"), QStringLiteral("1"));
            escrever(QStringLiteral("Txt2"), Ultimosocio::UltimoSocio());
            escrever(QStringLiteral("Impre"), impressora);
            break;
        }
        case Familia::Anulados: carregarAnulados(); break;
        case Familia::Aniversarios: carregarAniversarios(); break;
        }
    }
    // The panel and its shadow once the window shows, laid out at its size.
    QTimer::singleShot(0, this, [this] { abrirConsulta(); });
}

void ListagemEspecial::abrirConsulta()
{
    MostrarPainel(*m_sb1, *controlo(painelConsulta()), *this);
    if (QWidget* b = controlo(botaoConsultar()))
        b->setFocus();
}

// Hides the panel at once but only asks a running query to stop: the progress callback sees
// m_parar at its next call. If no query runs, the flag has no effect, because consultar() clears
// it before it starts reading.
void ListagemEspecial::cancelarConsulta()
{
    EsconderPainel(*m_sb1, *controlo(painelConsulta()));
    m_parar = true;
}

// The observation windows put the focus on the preview button here; the cancelled members' window
// sets its own focus after this call.
void ListagemEspecial::abrirImpressao()
{
    const WaitCursor busy;
    MostrarPainel(*m_sb1, *controlo(painelImpressao()), *this);
    if (m_def.familia == Familia::Observacoes)
        controlo(QStringLiteral("BtImg8"))->setFocus();
}

// The cancelled members take a short path of their own, without progress or cancel. The other
// families share the rest: disable and hide what must not be used, read with progress, then show
// the rows and give the controls back.
void ListagemEspecial::consultar()
{
    WindowBase::LoopGuard guarda(*this);
    // A second "Consultar" while one runs is refused.
    if (!guarda.entered())
        return;
    // This query runs to its end inside one call, so it needs no wait panel and leaves m_parar
    // alone. The rows are read before the old ones are dropped, so a query that throws leaves the
    // previous listing in the grid.
    if (m_def.familia == Familia::Anulados) {
        SociosAnulados::Filtro f;
        f.ignorar = Controlo<ChBx>(*this, QStringLiteral("Check1"))->Pressed();
        f.demitidoDe = texto(QStringLiteral("Txt2"));
        f.demitidoAte = texto(QStringLiteral("Txt3"));
        f.admitidoDe = texto(QStringLiteral("Txt4"));
        f.admitidoAte = texto(QStringLiteral("Txt5"));
        f.criterioDe = texto(QStringLiteral("Combo3"));
        f.criterioAte = texto(QStringLiteral("Combo4"));
        std::vector<QStringList> linhas = SociosAnulados::Consultar(f);
        m_grid1->setRows(1);
        mostrarLinhas(linhas);
        escrever(QStringLiteral("Label9"), SociosAnulados::Contagem(m_grid1->Rows() - 1));
        // A new query that lists members can readmit again.
        controlo(QStringLiteral("Botao2"))->setEnabled(m_grid1->Rows() > 1);
        EsconderPainel(*m_sb1, *controlo(painelConsulta()));
        return;
    }
    // Cleared before events are handled below; a cancel left over from an earlier query would
    // otherwise stop this one at its first progress call.
    m_parar = false;
    QWidget* botao = controlo(botaoConsultar());
    RestoreOnThrow repor;  // a query that fails half way gives the button and the grid back
    repor.disable(botao);
    // A refused query states no count of the members it did not list.
    repor.blank(m_def.familia == Familia::Bancos         ? controlo(QStringLiteral("Label4"))
                : m_def.familia == Familia::Aniversarios ? controlo(QStringLiteral("Numtot"))
                                                         : nullptr);
    if (m_def.familia == Familia::Bancos) {
        // ... and offers no print of its empty list.
        repor.onThrow([this] {
            for (const char* nome : {"Botao2", "Botao7"})
                controlo(QString::fromLatin1(nome))->setEnabled(false);
        });
    }
    std::vector<QStringList> linhas;
    PackedRows aniversarios;
    {
        const WaitCursor busy;
        m_grid1->setRows(1);
        // Here the grid is hidden while the query runs and shown again after the rows are in; the
        // other two bank windows keep it in view, empty.
        const bool esconder =
            m_def.familia == Familia::Observacoes || m_def.familia == Familia::Aniversarios || name() == u"soc512bka";
        if (esconder)
            repor.hide(m_grid1);
        // Bank and birthday windows show a panel that holds the progress picture; the observation
        // windows show the picture alone.
        QWidget* espera = m_def.familia == Familia::Bancos         ? controlo(QStringLiteral("Frame2"))
                          : m_def.familia == Familia::Aniversarios ? controlo(QStringLiteral("LAB5"))
                                                                   : m_progresso;
        repor.show(espera);
        m_progresso->Cls();
        // Lets the wait panel and the disabled button be painted before the long read begins.
        QCoreApplication::processEvents();
        ProgressoFatiado fatiado(guarda, m_progresso, 2, 5);
        // Turns records read into segments of the picture: with 22 segments, 50 of 200 records
        // give 1100 / 200 = 5. A total of 0 gives 0 and avoids the division. m_parar is tested
        // after the call to `fatiado`, so a cancel that arrives during that call stops the query
        // at once.
        const auto progresso = [&](qint64 lidos, qint64 total) {
            const int segmentos = m_def.familia == Familia::Aniversarios ? 29 : 22;
            return fatiado(total > 0 ? int(segmentos * lidos / total) : 0) && !m_parar;
        };
        if (m_def.familia == Familia::Aniversarios) {
            aniversarios = Aniversarios::Consultar({texto(QStringLiteral("Txt1")), texto(QStringLiteral("Txt2")),
                                                    texto(QStringLiteral("Socio1")), texto(QStringLiteral("Socio2"))},
                                                   progresso);
            m_parar = false;
        } else if (m_def.familia == Familia::Observacoes) {
            linhas = ListagensEspeciais::ConsultarObservacoes(ListagensEspeciais::ObservacaoDaJanela(name())->campo,
                                                              texto(QStringLiteral("Txt1")),
                                                              texto(QStringLiteral("Txt2")), progresso);
        } else {
            // What remains here are the bank windows. The window's name selects the kind of query,
            // and with it which of the criteria count.
            ListagensEspeciais::CriteriosBanco c;
            c.de = texto(QStringLiteral("Txt1"));
            c.ate = texto(QStringLiteral("Txt2"));
            c.bancoDe = texto(QStringLiteral("Combo1"));
            c.bancoAte = texto(QStringLiteral("Combo2"));
            c.situacaoDe = texto(QStringLiteral("Combo3"));
            c.situacaoAte = texto(QStringLiteral("Combo4"));
            linhas = ListagensEspeciais::ConsultarBancos(tipoBanco(name()), c, progresso);
        }
        // The window is closing: the rows are dropped and no control is touched any more.
        if (guarda.stopRequested())
            return;
        espera->hide();
    }
    // `repor` acts only when an exception leaves the method, so the normal end gives back the
    // button, and further down the grid, by hand.
    botao->setEnabled(true);
    if (m_def.familia == Familia::Aniversarios)
        mostrarLinhas(std::move(aniversarios));
    else
        mostrarLinhas(linhas);
    m_grid1->show();
    EsconderPainel(*m_sb1, *controlo(painelConsulta()));
    // The buttons and the count are taken from the grid, because mostrarLinhas() has emptied
    // `linhas` by now.
    if (m_def.familia == Familia::Bancos) {
        const bool algum = m_grid1->Rows() > 1;
        for (const char* nome : {"Botao2", "Botao7"})
            controlo(QString::fromLatin1(nome))->setEnabled(algum);
        escrever(QStringLiteral("Label4"), QString::number(m_grid1->Rows() - 1));
        legendaFicha();
    }
    if (m_def.familia == Familia::Aniversarios) {
        escrever(QStringLiteral("Numtot"), QString::number(m_grid1->Rows() - 1));
        // A query that finds nobody leaves "Imprimir" as it was.
        if (m_grid1->Rows() > 1)
            controlo(QStringLiteral("Botao2"))->setEnabled(true);
        controlo(QStringLiteral("Botao1"))->setFocus();
    }
}

// Row i of the list goes to grid row i + 1, below the titles. The caller's list is emptied once
// the grid has the texts, so counts must be taken from the grid afterwards. In the observation
// windows the text in column 2 sets the height of its row.
void ListagemEspecial::mostrarLinhas(std::vector<QStringList>& linhas)
{
    const WaitCursor busy;
    const int n = int(linhas.size());
    m_grid1->setRows(n + 1);
    GridModel* modelo = m_grid1->gridModel();
    for (int i = 0; i < n; ++i) {
        modelo->setRowTexts(i + 1, linhas[size_t(i)]);
        if (m_def.familia == Familia::Observacoes)
            m_grid1->setRowHeight(i + 1, ListagensEspeciais::AlturaLinhaObservacao(linhas[size_t(i)].value(2)));
    }
    linhas.clear();
    // Row 1 exists only when something was listed, so an empty result leaves the current row
    // alone.
    if (n > 0)
        m_grid1->setRow(1);
}

void ListagemEspecial::mostrarLinhas(PackedRows&& linhas)
{
    const WaitCursor busy;
    // The rows go to the grid as the query packed them, without a copy.
    const int n = linhas.rows();
    // Replaces the rows from 1 on, so the titles in row 0 stay. The count is taken before the
    // move, after which `linhas` must not be relied on.
    m_grid1->replaceRowsFrom(1, std::move(linhas));
    if (n > 0)
        m_grid1->setRow(1);
}

// With fewer than three rows there is at most one member below the titles and nothing to sort. A
// negative column means that none was hit.
void ListagemEspecial::ordenarDe(int coluna, bool sozinha)
{
    if (m_grid1->Rows() < 3 || coluna < 0)
        return;
    const WaitCursor busy;
    m_grid1->setCol(coluna);
    // The sort keys run from the clicked column to the end of the selection. With `sozinha` that
    // is the one column; without it, a click on column 3 of the nine in Soc92 sorts by 3 and
    // settles ties by 4 up to 8.
    m_grid1->setColSel(sozinha ? coluna : m_grid1->Cols() - 1);
    m_grid1->sortColumns(coluna, sozinha ? coluna : m_grid1->Cols() - 1, GridRules::SortGenericAscending);
}

// Searches the grid for a typed character, taking the previous key and the row it led to into
// account. Codes below 32 and above 'z' are ignored and leave that memory unchanged.
void ListagemEspecial::teclaGrelha(qint16& tecla)
{
    if (tecla < 32 || tecla > 'z')
        return;
    // Kept aside because `tecla` is handed on by reference and the search may change it, while the
    // memory must hold the key that was typed.
    const qint16 codigo = tecla;
    HiddenLabel* ant = hiddenLabel(QStringLiteral("aNT"));
    HiddenLabel* antk = hiddenLabel(QStringLiteral("aNTK"));
    // Only the bank windows have these labels. There aNT holds the last key and aNTK the last row,
    // and they overrule the members on entry; both are written back after the search so that the
    // two copies agree.
    if (ant && antk) {
        m_ultimaTecla = ant->caption().toDouble();
        m_ultimaLinha = antk->caption().toDouble();
    }
    TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
    m_ultimaLinha = m_grid1->Row();
    m_ultimaTecla = codigo;
    if (ant && antk) {
        antk->setCaption(QString::number(m_grid1->Row()));
        ant->setCaption(QString::number(codigo));
    }
}

// Puts the number in column 0 of the current row on the card button. It runs at each change of row
// and after a query; with the titles alone in the grid the caption stays as it is.
void ListagemEspecial::legendaFicha()
{
    if (m_def.familia != Familia::Bancos || m_grid1->Rows() < 2)
        return;
    const QString etiqueta = name() == u"soc512bka" ? QStringLiteral("Ver Ficha Nº") : QStringLiteral("Ficha Sócio Nº");
    escrever(QStringLiteral("Botao7"), etiqueta + m_grid1->TextMatrix(m_grid1->Row(), 0));
}

// The card is found by the internal code in the hidden column, not by the member number shown. A
// code of 0 or less opens nothing.
void ListagemEspecial::verFicha()
{
    if (m_grid1->Rows() < 2)
        return;
    const double codInt = ConsultaSocios::Val(m_grid1->TextMatrix(m_grid1->Row(), m_def.colunaCodInt));
    if (codInt > 0)
        SociosFichas::ImprimirFichaModelo(codInt, -1, this);
}

// Hiding comes before the row test, so releasing the button takes the photo away even if the grid
// has been emptied meanwhile.
void ListagemEspecial::fotografia(bool mostrar)
{
    if (!mostrar) {
        FotoDaLinha::Esconder();
        return;
    }
    if (m_grid1->Rows() < 2)
        return;
    FotoDaLinha::Mostrar(m_grid1->TextMatrix(m_grid1->Row(), m_def.colunaCodInt));
}

void ListagemEspecial::escolherImpressora()
{
    // The printer chosen is the one this program prints on; the system's default stays.
    ImpreCxTxt::ConfigurarImpressora(this);
    // The name is read back from the current printer, so the field is right whether or not the
    // choice changed anything. Observation windows show it in Txt3, the others in Impre.
    escrever(m_def.familia == Familia::Observacoes ? QStringLiteral("Txt3") : QStringLiteral("Impre"),
             currentPrinter().printerName());
}

// Family and size come from the panel, bold and italic from m_fonte, since the panel has no field
// for them. Without a choice nothing changes; otherwise the fields and the hidden labels are
// updated together, because imprimir() reads those and not m_fonte.
void ListagemEspecial::escolherFonte()
{
    const std::optional<QFont> escolhida = EscolhaFonte::Escolher(
        this, EscolhaFonte::DoPainel(texto(QStringLiteral("Letra")), texto(QStringLiteral("TLetra")), 10,
                                     m_fonte.bold(), m_fonte.italic()));
    if (!escolhida)
        return;
    m_fonte = *escolhida;
    escrever(QStringLiteral("Letra"), m_fonte.family());
    escrever(QStringLiteral("TLetra"), EscolhaFonte::TextoTamanho(m_fonte.pointSizeF()));
    hiddenLabel(QStringLiteral("tBold"))->setCaption(m_fonte.bold() ? Verdadeiro : Falso);
    hiddenLabel(QStringLiteral("tItalic"))->setCaption(m_fonte.italic() ? Verdadeiro : Falso);
}

// Composes the listing into a spool file and hands it to the preview or the printer. The guard
// refuses a second print while one runs, because the progress lets clicks through.
void ListagemEspecial::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const bool previsao = hiddenLabel(QString::fromLatin1(m_def.gatilho))->caption() == u"0";
    const int linhas = m_grid1->Rows() - 1;
    // Reads the grid at the moment of the call, so the print shows the rows in the order they have
    // then, including a sort made while composing.
    const GridRules::CellText celula = [this](int r, int c) { return m_grid1->TextMatrix(r, c); };
    QWidget* aguarde = controlo(QStringLiteral("Aguarde"));
    const WaitCursor busy;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    if (aguarde)
        repor.show(aguarde);
    if (m_esp)
        m_esp->Cls();
    const QString titulo = m_def.familia == Familia::Aniversarios
                               ? QStringLiteral("Listagem de sócios por dia de aniversário")
                               : QString();
    // Passed to ImpressaoSpool, which supplies the spool path. It returns the number of pages, and
    // 0 when the window is being closed.
    const auto compor = [&](const QString& spool) {
        int paginas = 0;
        switch (m_def.familia) {
        case Familia::Observacoes: {
            FontMetricsMeasurer medidor;
            paginas = ListagensEspeciais::ImprimirObservacoes(
                QString::fromUtf8(ListagensEspeciais::ObservacaoDaJanela(name())->impressao), linhas, celula, spool,
                medidor);
            break;
        }
        // The sort acts on the grid in the window, so the rows stay in number order after the
        // print as well.
        case Familia::Bancos: {
            // The print follows the member numbers whatever sort the user chose.
            if (linhas > 1)
                m_grid1->sortColumns(0, 0, GridRules::SortGenericAscending);
            ListagensEspeciais::FonteListagem fonte;
            fonte.nome = texto(QStringLiteral("Letra"));
            // A size that cannot be read as a number prints at 10, the size the panel starts with.
            fonte.tamanho = Regional::parseNumber(texto(QStringLiteral("TLetra"))).value_or(10);
            fonte.negrito = hiddenLabel(QStringLiteral("tBold"))->caption() == Verdadeiro;
            fonte.italico = hiddenLabel(QStringLiteral("tItalic"))->caption() == Verdadeiro;
            const QString tituloBancos =
                name() == u"soc512bka"
                    ? QStringLiteral("Relação de Sócios que efectuam pagamento por Transferência Bancária.")
                    : texto(QStringLiteral("topo"));
            auto* info = Controlo<QLabel>(*this, QStringLiteral("Info"));
            ProgressoFatiado progresso(guarda, m_esp, 2, 6);
            int paginaActual = 0;
            escrever(QStringLiteral("Nbytes"), {});  // a print that fails states no size
            // The page label is set through this hook, before events are handled, so the repaint
            // shows the page that the last progress call reported.
            progresso.antesDosEventos = [&] {
                if (info)
                    info->setText(QStringLiteral("A concluir a Página Nº") + QString::number(paginaActual));
            };
            // The picture has 29 steps here: 50 of 200 rows give 1450 / 200 = 7. The divisor is at
            // least 1, which covers a list without rows. The page is stored before `progresso`
            // runs, because the hook reads it.
            paginas = ListagensEspeciais::ImprimirBancos(
                tipoBanco(name()), tituloBancos, linhas, celula, fonte, spool, [&](int feitas, int pagina) {
                    paginaActual = pagina;
                    return progresso(int(29 * qint64(feitas) / std::max(1, linhas)));
                });
            // The size is taken once the composing has ended; before that the file would still be
            // growing.
            if (name() == u"soc312bk")
                escrever(QStringLiteral("Nbytes"), QString::number(QFileInfo(spool).size()));
            break;
        }
        case Familia::Anulados:
            // The two lists of the print panel are read now, so a print can cover part of the
            // listed members without a new query.
            paginas =
                SociosAnulados::Imprimir(linhas, celula, Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed(),
                                         texto(QStringLiteral("Combo1")), texto(QStringLiteral("Combo2")), spool);
            break;
        case Familia::Aniversarios: paginas = imprimirAniversarios(spool); break;
        }
        // A window being closed shows nothing of what it was composing.
        return guarda.stopRequested() ? 0 : paginas;
    };
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(this, compor, ImpressaoSpool::Saida(previsao, titulo));
    if (guarda.stopRequested())
        return;
    // Only a print that went to the printer closes the panel; after a preview it stays open, ready
    // for the real print.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        EsconderPainel(*m_sb1, *controlo(painelImpressao()));
    // Done by hand on the normal way out, since `repor` takes the wait panel away only after an
    // exception.
    if (aguarde)
        aguarde->hide();
}

// Empties the grid and enables the main window again before unload(). The destructor enables it
// once more, for a window that goes without passing here.
void ListagemEspecial::fechar()
{
    m_grid1->setRows(1);
    if (m_def.familia == Familia::Aniversarios)
        fecharAniversarios();
    if (m_def.familia == Familia::Anulados)
        if (soc* principal = soc::instance())
            principal->setEnabled(true);
    unload();
}

void ListagemEspecial::Registar(WindowRegistry& registo)
{
    // Each factory keeps a reference to its table entry, not a copy. That holds because
    // Definicoes() returns a static table that does not change after it is built.
    for (const Definicao& d : Definicoes())
        registo.add(QString::fromLatin1(d.janela), [&d] { return new ListagemEspecial(d); });
}
