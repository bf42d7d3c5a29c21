/*
 * Describes the controls of a family of member listing windows as a list that is chosen by window
 * name. Tabela finds the window's Desenho, lays out the title, the count strip and the bottom
 * buttons, then passes the same growing list through consulta, impressao and estatistica, which
 * append their panels and branch on the name. A parent is appended before its children, and some
 * steps reach entries by position, so the order of the appends matters. Captions share one name
 * and are told apart by index, with a separate starting number for each part that adds them.
 */
#include "listings/windows/PaineisListagem.h"

#include "core/windows/DesignLayout.h"
#include "core/windows/WindowParts.h"

#include <QHash>
#include <algorithm>

namespace PaineisListagem {

using namespace WindowParts;
using L = DesignLayout;

namespace {

// The query and print panels share this size, and their bottom rows are measured upwards from
// AlturaPainel.
constexpr double LarguraPainel = 7200, AlturaPainel = 4320;
// The distance from one row of fields to the next. The fields are 345 high, so 95 is left between
// two rows.
constexpr double Linha = 440;

// The buttons of the bottom row, as the windows caption them.
constexpr BotaoFundo Imprimir{"Botao2", "Imprimir"}, Voltar{"Botao1", "Voltar"}, VerFicha{"Botao7", "Ver Ficha"},
    FichaSocio{"Botao7", "Ficha Sócio Nº"}, Estatistica{"Botao11", "Estatística"},
    NovaConsulta{"Botao10", "Nova Consulta"}, NovaConsultaEspaco{"Botao10", " Nova Consulta"};

// The query panel with the buttons Botao8 (query), Botao9 (cancel) and Botao10 ("Nova Consulta").
Desenho botoes8a10(const char* painel, const char* progresso, QList<BotaoFundo> fundo)
{
    // Fixes what these windows have in common: the three button names and Numtot as the count
    // label. Only the panel, the progress box and the bottom row differ between them.
    return {painel, "Botao8", "Botao9", "Botao10", progresso, "Numtot", std::move(fundo)};
}

// The map is built on the first call and lives until the program ends, which lets DesenhoDe return
// references into it. Keys are compared with their case, so "Soc314MFs" must be written just so.
// The buttons in a row's list appear on screen from left to right in that order.
const QHash<QString, Desenho>& desenhos()
{
    const char* const FramePri = "FramePri";
    static const QHash<QString, Desenho> d = {
        {"soc311",
         {"FrCons", "BtImg1", "BtImg2", "BtImg3", "EDSp", "Numtot", {Imprimir, {"BtImg3", "Nova Consulta"}, Voltar}}},
        {"soc312",
         {"FrCons",
          "BtImg1",
          "BtImg2",
          "BtImg3",
          "Picture1",
          "Label9",
          {FichaSocio, Imprimir, {"BtImg3", " Nova Consulta"}, Voltar}}},
        {"soc313", botoes8a10(FramePri, "EDSp", {VerFicha, Imprimir, NovaConsultaEspaco, Voltar})},
        {"soc314Prof", botoes8a10("FrC", "EDS", {VerFicha, Imprimir, NovaConsultaEspaco, Voltar})},
        {"soc315", botoes8a10(FramePri, "EDS", {VerFicha, NovaConsultaEspaco, Imprimir, Voltar})},
        {"soc316", botoes8a10(FramePri, "EDS", {VerFicha, NovaConsultaEspaco, Imprimir, Voltar})},
        {"soc314", botoes8a10(FramePri, "EDSp",
                              {{"Botao11", "Estatística Categorias"}, VerFicha, NovaConsultaEspaco, Imprimir, Voltar})},
        {"soc317", botoes8a10(FramePri, "EDS", {Estatistica, VerFicha, NovaConsulta, Imprimir, Voltar})},
        {"soc3191", botoes8a10(FramePri, "EDS", {Estatistica, VerFicha, NovaConsulta, Imprimir, Voltar})},
        {"soc3192", botoes8a10(FramePri, "EDS", {Estatistica, VerFicha, Imprimir, NovaConsultaEspaco, Voltar})},
        {"soc3192BI", botoes8a10(FramePri, "EDS", {Imprimir, NovaConsultaEspaco, Voltar})},
        {"Soc314MFs", botoes8a10(FramePri, "EDS", {Estatistica, VerFicha, Imprimir, NovaConsultaEspaco, Voltar})},
        {"soc40115", botoes8a10(FramePri, "EDSp", {FichaSocio, Imprimir, NovaConsultaEspaco, Voltar})},
    };
    return d;
}

// The caption takes the current index and n moves on by one, so captions added through the same
// counter have different indices.
void legenda(QList<ControlDesenho>& t, const QString& painel, int& n, const char* texto, QRectF lugar)
{
    t.append({"VB.Label", "LbLegenda", lugar, Legenda(QString::fromUtf8(texto)), n++, painel});
}

// A pair of range fields on one line: caption, field, second caption, field.
void par(QList<ControlDesenho>& t, const QString& painel, int& n, double topo, const char* legenda1,
         const char* identificador, const char* nome1, const char* legenda2, const char* nome2, bool numero)
{
    // A field is 2200 wide unless the panel ends sooner. At x = 1940 it keeps the 2200 and ends at
    // 4140; at x = 5400 only 7200 - 120 - 5400 = 1680 is left. The numeric setting applies to
    // Quilla.Txt alone, so for a list the value of numero has no effect.
    const auto campo = [&](const char* nome, double x) {
        const PropertyBag bag = QByteArray(identificador) == "Quilla.Txt" ? Caixa(numero, 2) : PropertyBag{};
        // Within the panel's right edge.
        t.append({identificador, nome, {x, topo, std::min(2200.0, LarguraPainel - 120 - x), 345}, bag, -1, painel});
    };
    // The captions as wide as their words: the first starts nearer the edge,
    // the second ("à Categoria...:", "Até à Profissão") takes what the second
    // field leaves.
    legenda(t, painel, n, legenda1, {120, topo + 30, 1810, 300});
    campo(nome1, 1940);
    legenda(t, painel, n, legenda2, {4170, topo + 30, 1230, 300});
    campo(nome2, 5400);
}

// A caption and a list on a line of their own.
void linhaLista(QList<ControlDesenho>& t, const QString& painel, int& n, double topo, const char* texto,
                const char* nome)
{
    // The list spans the width that par divides between two fields, and starts at the same 1940 so
    // that the columns line up.
    legenda(t, painel, n, texto, {120, topo + 30, 1810, 300});
    t.append({"VB.ComboBox", nome, {1940, topo, 5220, 345}, {}, -1, painel});
}

// The member number range, then two lists (Combo1 and Combo2) on lines of their own.
void socioListas(QList<ControlDesenho>& t, const QString& painel, int& n, double topo, const char* desde, bool numero,
                 const char* lista1, const char* lista2)
{
    // Uses three rows counted from topo: with 600 they stand at 600, 1040 and 1480. The caller's
    // own row position is not moved, so anything added after this has to allow for the two extra
    // rows.
    par(t, painel, n, topo, desde, "Quilla.Txt", "Socio1", "Até", "Socio2", numero);
    linhaLista(t, painel, n, topo + Linha, lista1, "Combo1");
    linhaLista(t, painel, n, topo + 2 * Linha, lista2, "Combo2");
}

// The two windows that ask for an age range. Both consulta and impressao rely on it, so a name
// added here changes both panels.
bool comIdades(const QString& janela) { return janela == u"soc3192" || janela == u"soc3192BI"; }

// Appends the query panel: title, the fields that belong to the window, the two buttons and the
// hidden wait panel. The field names differ between windows even where the captions are alike; the
// first member number is Txt1 in soc311, Txt3 in soc312 and Socio1 in several others. A name that
// matches no branch gets the panel without fields.
void consulta(QList<ControlDesenho>& t, const QString& janela, const Desenho& d)
{
    const QString p = d.painelConsulta;
    const bool consultaDe = janela == u"soc315" || janela == u"soc316";
    const bool titulada = consultaDe || janela == u"soc3191" || comIdades(janela);
    t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           p + "Titulo",
           {60, 60, LarguraPainel - 120, 390},
           Painel(Escuro, titulada ? "Consulta de Sócios" : "Consultar Sócios", Branco),
           -1,
           p}};
    // Captions here count from 0, those of impressao from 100 and those of Tabela from 200. The
    // indices stay apart as long as a part adds fewer than a hundred captions.
    int n = 0;
    double y = 600;
    if (janela == u"soc311") {
        par(t, p, n, y, "Do Sócio Nº..:", "Quilla.Txt", "Txt1", "ao Sócio Nº", "Txt2", true);
        // y += Linha passes on the value after the step, so the rows of this window fall at 600,
        // 1040, 1480 and 1920. The first row is passed as plain y, and a row put in before it
        // would have to take over that role.
        par(t, p, n, y += Linha, "Da Categoria.:", "VB.ComboBox", "Combo2", "à Categoria...:", "Combo3", false);
        par(t, p, n, y += Linha, "Do Cobrador.:", "VB.ComboBox", "Combo6", "Ao Cobrador.:", "Combo7", false);
        par(t, p, n, y += Linha, "Com saldo de:", "Quilla.Txt", "Txt9", "até", "Txt10", true);
    } else if (janela == u"soc312") {
        par(t, p, n, y, "Do Sócio Nº...:", "Quilla.Txt", "Txt3", "->", "Txt4", true);
        par(t, p, n, y += Linha, "Do Nome.......:", "Quilla.Txt", "Txt1", "->", "Txt2", false);
        par(t, p, n, y += Linha, "Da Categoria.:", "VB.ComboBox", "Combo1", "->", "Combo2", false);
        par(t, p, n, y += Linha, "Do Cobrador.:", "VB.ComboBox", "Combo6", "->", "Combo7", false);
        par(t, p, n, y += Linha, "Com saldo de..:", "Quilla.Txt", "Txt9", "->", "Txt10", true);
    } else if (janela == u"soc313") {
        legenda(t, p, n, "Sócios Admitidos", {240, y + 30, 1700, 300});
        // The heading caption has the first row to itself, so the two date fields come on the
        // second, at 1040. They are text fields without the numeric setting.
        par(t, p, n, y += Linha, "Entre..:", "Quilla.Txt", "Desde", "Até", "Ate", false);
    } else if (janela == u"soc314Prof") {
        par(t, p, n, y, "Desde o Nº Sócio..:", "Quilla.Txt", "Socio1", "Até", "Socio2", true);
        par(t, p, n, y += Linha, "Desde a Profissão", "VB.ComboBox", "Combo1", "Até à Profissão", "Combo2", false);
    } else if (janela == u"soc314") {
        socioListas(t, p, n, y, "Desde o Nº Sócio..:", true, "Desde a Categoria", "Até à Categoria");
    } else if (janela == u"soc317") {
        socioListas(t, p, n, y, "Desde o Nº Sócio......:", true, "Da Nacionalidade.....:", "Até à Nacionalidade.:");
    } else if (janela == u"soc3191") {
        socioListas(t, p, n, y, "Desde o Nº Sócio......:", false,
                    "Do Estado Cívil.........:", "ao estado cívil..........:");
    } else if (janela == u"Soc314MFs") {
        socioListas(t, p, n, y, "Desde o Nº Sócio......:", false,
                    "Sócios do Sexo.........:", "até ao Sexo...............:");
    } else if (comIdades(janela)) {
        par(t, p, n, y, "Do Nº....:", "Quilla.Txt", "Socio1", "Até", "Socio2", true);
        // Left holding no number, a bound goes back to what it held on entry; a number shows whole.
        for (qsizetype i = t.size() - 3; i < t.size(); i += 2) {
            // par has just appended caption, field, caption, field, so the fields are the third
            // entry from the end and the last. With ten entries in the list these are 7 and 9. An
            // append placed between par and this loop would put the settings on the wrong
            // controls.
            t[i].bag.add(QStringLiteral("ValNum"), true);
            t[i].bag.add(QStringLiteral("FormatarNum"), QStringLiteral("0"));
        }
        // This row is placed by hand because it has a third caption, "anos", after the second
        // list. The lists are 1400 wide here, ending at 3340 and 5440, which leaves room for the
        // words between and after them.
        legenda(t, p, n, "Dos........:", {240, (y += Linha) + 30, 1700, 300});
        t.append({"VB.ComboBox", "Combo1", {1940, y, 1400, 345}, {}, -1, p});
        legenda(t, p, n, "aos", {3500, y + 30, 500, 300});
        t.append({"VB.ComboBox", "Combo2", {4040, y, 1400, 345}, {}, -1, p});
        legenda(t, p, n, "anos", {5540, y + 30, 600, 300});
        par(t, p, n, y += Linha, "Do sexo:", "VB.ComboBox", "Combo3", "ao", "Combo4", false);
        par(t, p, n, y += Linha, "Est.Civil.:", "VB.ComboBox", "Combo5", "a", "Combo6", false);
    } else if (consultaDe) {
        par(t, p, n, y, "Desde o Nº Sócio..:", "Quilla.Txt", "Socio1", "Até", "Socio2", true);
        // The street row exists only in soc315. The town row therefore stands at 1480 there and at
        // 1040 in soc316.
        if (janela == u"soc315") {
            legenda(t, p, n, "Residentes na Rua:", {240, (y += Linha) + 30, 1700, 300});
            t.append({"Quilla.Txt", "Rua", {1940, y, 5220, 345}, Caixa(false, 0), -1, p});
        }
        legenda(t, p, n, "Na Localidade de..:", {240, (y += Linha) + 30, 1700, 300});
        t.append({"Quilla.Txt", "Cidade", {1940, y, 5220, 345}, Caixa(false, 0), -1, p});
    }
    // The names come from the Desenho: soc311 and soc312 call these buttons BtImg1 and BtImg2, the
    // windows made with botoes8a10 call them Botao8 and Botao9.
    t += {{"Kestrin.BtImg", d.consultar, {1200, AlturaPainel - 660, 2160, 495}, Botao("Consultar"), -1, p},
          {"Kestrin.BtImg", d.cancelar, {3840, AlturaPainel - 660, 2160, 495}, Botao("Cancelar"), -1, p}};
    if (janela == u"soc315") {
        // Fits to the left of the query button: it ends at 1120 and the other begins at 1200. In
        // this window Botao11 is the help button, while in others the same name is the statistics
        // button of the bottom row.
        t.append({"Kestrin.BtImg", "Botao11", {120, AlturaPainel - 660, 1000, 495}, Botao("Ajuda"), -1, p});
        PropertyBag ajuda = Painel(Branco,
                                   "Ajuda:\n     Para consultar os Sócios de uma determinada rua, deverá escrever uma ou mais "
                                   "palavras que estejam incluidas dentro desse campo. Por exemplo: para consultar "
                                   "todos os sócios moradores na Rua 5 de Outubro de uma determinada localidade "
                                   "escrevemos na caixa de texto da rua a palavra \"Outubro\" e na caixa da localidade o "
                                   "nome da respectiva localidade; caso se ignore estes campos serão mostrados todos "
                                   "os sócios.",
                                   0, 0);
        // The help text starts hidden. Shown, it runs from 500 to 3400 and covers the fields, but
        // not the buttons, which start at 3660.
        ajuda.add(QStringLiteral("Visible"), false);
        t.append({"Dunmar.LabelEscuro", "Helip", {120, 500, LarguraPainel - 240, 2900}, ajuda, -1, p});
    }
    // The wait panel of the query, over the panel's lower part.
    PropertyBag espera = Painel(Face, "Aguarde a Leitura dos dados necessários", 0, 2);
    espera.add(QStringLiteral("Visible"), false);
    t.append({"Dunmar.LabelEscuro", "LAB5", {240, AlturaPainel - 1500, LarguraPainel - 480, 780}, espera, -1, p});
}

// Appends the print panel. The printer row, the font row and the three buttons are there for all
// the windows, with soc311 choosing its printer from a list instead of a label and a button. What
// stands between the font row and the buttons depends on the window; soc311, soc312 and soc40115
// have nothing there.
void impressao(QList<ControlDesenho>& t, const QString& janela)
{
    const QString p = QStringLiteral("Frame1");
    const bool numerica = janela == u"soc311";
    t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, AlturaPainel}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro", "Frame1Titulo", {60, 60, LarguraPainel - 120, 390},
           Painel(Escuro, numerica ? "Imprimir Listagem de Sócios" : "Imprimir a Relação de Sócios", Branco), -1, p}};
    int n = 100;
    double y = 600;
    if (numerica) {
        legenda(t, p, n, "Imprimir:", {240, y + 30, 1200, 300});
        const char* colunas[] = {"Nº de Sócio", "Nome do Sócio", "Morada", "Localidade", "Saldo C/c"};
        // Five boxes share the name Check1 and are told apart by index, three to a row. Index 4
        // falls in column 1 of row 1, at x = 1440 + 1900 = 3340 and y = 600 + 420 = 1020.
        for (int i = 0; i < 5; ++i)
            t.append({"Vindal.ChBx", "Check1", {1440 + (i % 3) * 1900.0, y + (i / 3) * 420.0, 1800, 345},
                      Marca(QString::fromUtf8(colunas[i]), true), i, p});
        // Moves two rows at once, to 1480, because the boxes above take two lines and end at 1365.
        legenda(t, p, n, "Impressora..:", {240, (y += 2 * Linha) + 30, 1200, 300});
        t.append({"VB.ComboBox", "Combo1", {1440, y, 5520, 345}, {}, -1, p});
    } else {
        legenda(t, p, n, "Impressora....:", {240, y + 30, 1200, 300});
        t.append({"Dunmar.LabelEscuro", "Impre", {1440, y, 3600, 345}, Painel(Branco, {}, 0, 0), -1, p});
        const char* alterar = janela == u"soc314Prof"                        ? "Alterar Propriedades da Impressora"
                              : janela == u"soc40115" || janela == u"soc314" ? "Alterar Impressora"
                                                                             : "Alterar";
        t.append({"Kestrin.BtImg", "Botao6", {5160, y - 60, 1800, 465}, Botao(QString::fromUtf8(alterar)), -1, p});
    }
    legenda(t, p, n, "Letra....:", {240, (y += Linha) + 30, 1200, 300});
    t += {{"Dunmar.LabelEscuro", "Letra", {1440, y, 2400, 345}, Painel(Branco, "Arial", 0, 0), -1, p},
          {"Dunmar.LabelEscuro", "TLetra", {3900, y, 600, 345},
           Painel(Branco, janela == u"soc40115" ? "10" : "8", 0, 2), -1, p}};
    // The windows whose balance choice is a plain check box with the full caption. soc3192 also
    // has an Assinala box, but with a list of fields beside it, so it is handled on its own below.
    const bool comSaldo = janela == u"soc317" || janela == u"soc3191" || janela == u"Soc314MFs";
    if (comSaldo || comIdades(janela)) {
        t += {{"Vindal.ChBx", "ChBx1", {4620, y, 430, 345}, Marca("B", false), -1, p},
              {"Vindal.ChBx", "ChBx2", {5080, y, 400, 345}, Marca("I", false), -1, p}};
        // soc3191 starts without the balance column.
        const bool sim = janela != u"soc3191";
        if (comSaldo) {
            legenda(t, p, n, "Adicionar Campo com Saldo C/Corrente do Sócio", {240, (y += Linha) + 30, 4200, 300});
            t.append({"Vindal.ChBx", "Assinala", {4620, y, 800, 345}, Marca(sim ? "Sim" : "Não", sim), -1, p});
        } else if (janela == u"soc3192") {
            legenda(t, p, n, "Adicionar Campo com?", {120, (y += Linha) + 30, 1890, 300});
            t.append({"VB.ComboBox", "Combo7", {2020, y, 2500, 345}, {}, -1, p});
            t.append({"Vindal.ChBx", "Assinala", {4620, y, 800, 345}, Marca("Sim", true), -1, p});
        }
        // Of the five windows that reach this point, soc3191, Soc314MFs and soc3192 get the page
        // count. Code that writes to Npag2 has to allow for its absence in the others.
        if (janela != u"soc317" && janela != u"soc3192BI") {
            legenda(t, p, n, "Nº de Páginas a imprimir..:", {240, (y += Linha) + 30, 2400, 300});
            t.append({"Dunmar.LabelEscuro", "Npag2", {2700, y, 800, 345}, Painel(Branco, "1", 0, 2), -1, p});
        }
    } else if (janela == u"soc315" || janela == u"soc316") {
        t += {{"Vindal.ChBx", "ChBx1", {4620, y, 430, 345}, Marca("B", false), -1, p},
              {"Vindal.ChBx", "ChBx2", {5080, y, 400, 345}, Marca("I", false), -1, p}};
        legenda(t, p, n,
                janela == u"soc315" ? "Adicionar Campo com Saldo C/c do Sócio"
                                    : "Adicionar Campo com Saldo C/Corrente do Sócio",
                {240, (y += Linha) + 30, 4200, 300});
        t.append({"Vindal.ChBx", "Assinala", {4620, y, 800, 345}, Marca("Sim", true), -1, p});
        legenda(t, p, n, "Ordenação....:", {240, (y += Linha) + 30, 1200, 300});
    } else if (janela == u"soc313") {
        legenda(t, p, n, "Destinguir Nº(s) de Sócio Fora da Sequência da Data.....:", {240, (y += Linha) + 30, 4800, 300});
        // Assinala is a label here and in soc314 and soc314Prof, but a check box in the windows
        // above. Code that fetches it by type must know which window it is in.
        t.append({"Dunmar.LabelEscuro", "Assinala", {5160, y, 800, 345}, Painel(Branco, "SIM", 0, 2), -1, p});
    } else if (janela == u"soc314Prof" || janela == u"soc314") {
        legenda(t, p, n, "Listagem Ordenada por:", {240, (y += Linha) + 30, 2400, 300});
        const char* marcas[] = {janela == u"soc314" ? "Categoria de Sócio" : "Profissão.................:",
                                "Numero de Sócio...:", "Nome de Sócio......:"};
        // Three labels named Assinala with indices 0 to 2, of which only the first starts as
        // "Sim". They stand at 1480, 1860 and 2240, closer together than Linha, so that the last
        // ends at 2585, above the wait panel at 2820.
        for (int i = 0; i < 3; ++i) {
            legenda(t, p, n, marcas[i], {2700, y + 30 + i * 380.0, 1900, 300});
            t.append({"Dunmar.LabelEscuro", "Assinala", {4620, y + i * 380.0, 800, 345},
                      Painel(Branco, i ? "Não" : "Sim", 0, 2), i, p});
        }
    }
    t += {{"Kestrin.BtImg", "Botao3", {480, AlturaPainel - 660, 2000, 495}, Botao("Ver Antes"), -1, p},
          {"Kestrin.BtImg", "Botao4", {2600, AlturaPainel - 660, 2000, 495}, Botao("Imprimir"), -1, p},
          {"Kestrin.BtImg", "Botao5", {4720, AlturaPainel - 660, 2000, 495},
           Botao(numerica ? "Voltar" : "Cancelar"), -1, p}};
    // Starts hidden in the band just above the buttons, from 2820 to 3600. Info is a child of
    // Aguarde, so it is hidden and shown along with it.
    PropertyBag aguarde = Painel(Face, {}, 0, 2);
    aguarde.add(QStringLiteral("Visible"), false);
    t += {{"Dunmar.LabelEscuro", "Aguarde", {240, AlturaPainel - 1500, LarguraPainel - 480, 780}, aguarde, -1, p},
          {"VB.Label", "Info", {120, 60, 4000, 300}, Legenda("A concluir a Página Nº"), -1, "Aguarde"}};
}

// The statistics panel: its title, the table (built by the window) on the left,
// the chart picture on the right, and the three buttons.
void estatistica(QList<ControlDesenho>& t, const QString& janela)
{
    // The title also decides whether there is a panel at all: a null one means the window has no
    // statistics and nothing is appended. To give a window this panel, it needs a title in
    // TituloEstatistica first.
    const char* titulo = TituloEstatistica(janela);
    if (!titulo)
        return;
    const QString p = QStringLiteral("Estatistica");
    t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraEstatistica, AlturaEstatistica}, Painel(Face), -1, {}},
          {"Dunmar.LabelEscuro",
           NomeTituloEstatistica(janela),
           {60, 60, LarguraEstatistica - 120, 390},
           Painel(Escuro, QString::fromUtf8(titulo), Branco),
           -1,
           p}};
    if (janela == u"soc3192")
        t.append({"VB.Label", "Label20", {120, 480, LarguraEstatistica - 240, 300}, Legenda("SÓCIOS", 8), -1, p});
    PropertyBag grafico = {{"Stretch", true}};
    // The picture starts 120 to the right of LugarTabela and takes its top and height, so it
    // follows the table when that rectangle changes. Its width is fixed at 4010.
    t.append({"VB.Image",
              "Picture1",
              {LugarTabela.right() + 120, LugarTabela.top(), 4010, LugarTabela.height()},
              grafico,
              -1,
              p});
    // Three buttons 2000 wide at a step of 2270, which leaves 270 between them.
    const double y = AlturaEstatistica - 600;
    t +=
        {{"Kestrin.BtImg", "Botao12", {840, y, 2000, 495}, Botao("Ver Antes"), -1, p},
         {"Kestrin.BtImg", "Botao13", {3110, y, 2000, 495}, Botao("Imprimir"), -1, p},
         {"Kestrin.BtImg", "Botao14", {5380, y, 2000, 495}, Botao(janela == u"soc314" ? "Voltar" : "Cancelar"), -1, p}};
}

}  // namespace

// Returns null for a window without statistics, so a caller must test the result before making a
// string of it. The texts are literals and need no freeing.
const char* TituloEstatistica(const QString& janela)
{
    if (janela == u"soc314")
        return "Estatística de Sócios por Categoria";
    if (janela == u"soc317")
        return "Estatística de Sócios por Nacionalidade";
    if (janela == u"soc3191")
        return "Estatística de Sócios por Estado Cívil";
    if (janela == u"soc3192")
        return "Estatística de Sócios por Idades";
    if (janela == u"Soc314MFs")
        return "Estatística de Sócios por Sexo";
    return nullptr;
}

// The title label has a different name in some windows, and code that looks it up must ask here. A
// window without statistics still gets the default name, so this function cannot tell whether the
// panel exists.
QString NomeTituloEstatistica(const QString& janela)
{
    if (janela == u"Soc314MFs")
        return QStringLiteral("La1");
    if (janela == u"soc317" || janela == u"soc3191")
        return QStringLiteral("Label16");
    return QStringLiteral("LabelEscuro1");
}

// An unknown name gives the same empty Desenho each time. It is static because the function
// returns a reference, which would otherwise outlive what it points to.
const Desenho& DesenhoDe(const QString& janela)
{
    static const Desenho nenhum;
    const auto i = desenhos().constFind(janela);
    return i == desenhos().cend() ? nenhum : *i;
}

// Puts the whole table together for a window of the given size. The frame follows the width and
// height passed in, while the panels added at the end have sizes of their own.
QList<ControlDesenho> Tabela(const QString& janela, QSizeF tamanho)
{
    const Desenho& d = DesenhoDe(janela);
    const double w = tamanho.width(), h = tamanho.height();
    // Fundo2 must stay the fourth entry: the code below changes its width through t[3].
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro", "topo", {120, 120, w - 240, 375}, Painel(Escuro, {}, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "Fundo", {120, 600, w - 240, h - 1560}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Fundo2", {120, h - 840, 4200, 600}, Painel(Face), -1, {}, L::Top},
    };
    int n = 200;
    const bool numerica = janela == u"soc311";
    legenda(t, "Fundo2", n, janela == u"soc312" ? "Nº de Sócios Listados.:" : numerica ? "Nº Total de Sócios....:" : "Nº de Sócios..:",
            {120, 150, 1900, 300});
    // The count label is named by the Desenho: Label9 in soc312 and Numtot in the other windows of
    // the map. It ends at 2940, which still fits the narrowest strip of 3000.
    t.append({"Dunmar.LabelEscuro", d.totais, {2040, 120, 900, 345},
              Painel(Branco, janela == u"soc312" ? "0000" : "00000", 0, 2), -1, "Fundo2"});
    if (numerica) {
        // The strip grows from 4200 to 6600 to hold a second count, whose label ends at 5940.
        // soc311 has three bottom buttons, so the narrowing for five below does not undo this.
        t[3].lugar.setWidth(6600);
        legenda(t, "Fundo2", n, "Nº do último Sócio.....:", {3120, 150, 1900, 300});
        t.append({"Dunmar.LabelEscuro", "NumUlt", {5040, 120, 900, 345}, Painel(Branco, "00000", 0, 2), -1, "Fundo2"});
    }
    // Five buttons share the row with a narrower count strip, so neither covers the other.
    const bool cinco = d.fundo.size() >= 5;
    if (cinco)
        t[3].lugar.setWidth(3000);
    const double largura = cinco ? 1200 : 1560, passo = cinco ? 1260 : 1620;
    // The row is counted back from the right edge. With w = 12000, four buttons start at 12000 -
    // 120 - 6480 = 5400 and five at 12000 - 120 - 6300 = 5580. In both cases the last one ends at
    // 11820.
    double x = w - 120 - d.fundo.size() * passo;
    for (const BotaoFundo& b : d.fundo) {
        t.append({"Kestrin.BtImg",
                  b.nome,
                  {x, h - 780, largura, 495},
                  Botao(QString::fromUtf8(b.legenda)),
                  -1,
                  {},
                  L::Left | L::Top});
        x += passo;
    }
    // A child of the title strip, so its place is counted from there. The strip is w - 240 wide
    // and the button ends at w - 260, just inside it.
    if (janela == u"soc313")
        t.append({"Kestrin.BtImg", "BtImg8", {w - 1260, 30, 1000, 315}, Botao("Ajuda"), -1, "topo", L::Left});
    // The three panels come after the frame and after the changes to t[3]. estatistica adds
    // nothing for a window without a statistics title.
    consulta(t, janela, d);
    impressao(t, janela);
    estatistica(t, janela);
    return t;
}

}  // namespace PaineisListagem
