/*
 * Holds the main menu as constant tables and offers lookups over them. Small helpers each fill one
 * kind of Comando, construir() strings them together in display order, and Comandos() keeps the
 * single result that Procurar() searches. Atalhos(), BotoesOcultos() and MenusPrincipais() refer
 * to commands by name alone, so a renamed command must be renamed there too; the compiler sees
 * only strings. Nothing here opens a window: the action, window name and labels tell the caller
 * what to do. PaginaInicial() is the one value read from the settings.
 */
#include "core/menu/MenuPrincipal.h"

#include <QSettings>

namespace MenuPrincipal {

namespace {

Comando menu(const QString& pai, const QString& nome, const QString& legenda)
{
    // Comando is filled by position, here and in the helpers below. The two closing flags are
    // mostrar and ampulheta, both bool, so swapping them still compiles. The -1 is the index of
    // every command outside the MNUEXTRA group, and the default that Procurar() looks for.
    return Comando{pai, nome, -1, legenda, Accao::Submenu, {}, {}, true, false};
}

Comando abrir(const QString& pai, const QString& nome, const QString& legenda, const QString& janela)
{
    return Comando{pai, nome, -1, legenda, Accao::Abrir, janela, {}, true, false};
}

// Takes the command by value and returns the changed copy, so it can wrap an abrir() call inside
// the list.
Comando ampulheta(Comando c)
{
    c.ampulheta = true;
    return c;
}

// The entry has no window or labels but keeps its caption, its place and its name, so Procurar()
// still finds it and a shortcut can run it, as image 11 does with mnu083.
Comando naoDisponivel(const QString& pai, const QString& nome, const QString& legenda)
{
    return Comando{pai, nome, -1, legenda, Accao::NaoDisponivel, {}, {}, true, false};
}

// The page-header designer on a design file, under a title.
Comando cabecalho(const QString& pai, const QString& nome, const QString& legenda, const QString& ficheiro,
                  const QString& titulo)
{
    // Both header commands open the same window; OpFile alone decides which design is edited,
    // "soccab2.inf" for receipts or "soccab.inf" for listings.
    return Comando{pai, nome, -1, legenda, Accao::Cabecalho, QStringLiteral("CabDesigner"),
                   {{QStringLiteral("OpFile"), ficheiro}, {QStringLiteral("Lb6"), titulo}}, true, false};
}

// A mass-printing mode: the title, design button and print label captions
// (empty: kept as designed), the mode's file stem and name, and the card flag.
Comando impressao(const QString& pai, const QString& nome, const QString& legenda, const QString& titulo,
                  const QString& botao, const QString& etiqueta, const QString& modo, const QString& nomeModo,
                  bool cartao, bool mostrar)
{
    Comando c = abrir(pai, nome, legenda, QStringLiteral("SocList"));
    // Only the title is tested: the button and print captions travel with it, so a mode given a
    // button caption but no title would lose that caption as well.
    if (!titulo.isEmpty())
        c.etiquetas << Etiqueta{QStringLiteral("LB1"), titulo} << Etiqueta{QStringLiteral("Botao3"), botao}
                    << Etiqueta{QStringLiteral("Lab2"), etiqueta};
    // Added for every mode, since all of them share the SocList window and these two values tell
    // it which one it serves. They come after the captions, and the order matters because labels
    // are written in list order.
    c.etiquetas << Etiqueta{QStringLiteral("FileInf"), modo} << Etiqueta{QStringLiteral("OpName"), nomeModo};
    if (cartao) {
        // Both sides of the card get "verso" = "1", the front (mnu04111) as well as the back
        // (mnu04112), so this label does not tell the two apart; FileInf does.
        c.etiquetas << Etiqueta{QStringLiteral("verso"), QStringLiteral("1")};
        c.ampulheta = true;
    }
    // Replaces the true that abrir() set. Envelopes (mnu04092) and address labels (mnu04093) keep
    // true; the other modes pass false.
    c.mostrar = mostrar;
    return c;
}

QList<Comando> construir()
{
    // Names of the menus that hold most items; smaller submenus are written as literals. Note that
    // "mnu03" and "mnu3" are two different top menus, and that r ("mnu0401") is no top menu but a
    // submenu of c.
    const QString f = QStringLiteral("mnu01"), p = QStringLiteral("mnu02"), m = QStringLiteral("mnu03"),
                  t = QStringLiteral("mnu3"), c = QStringLiteral("mnu04"), r = QStringLiteral("mnu0401"),
                  a = QStringLiteral("mnu06"), u = QStringLiteral("mnu08");
    QList<Comando> l;
    l << menu({}, f, "Ficheiro");
    // Written out in full because abrir() would give it the plain Abrir action, and the member
    // file viewer needs FichaSocio so that the rules of BotoesOcultos() are applied after it
    // opens.
    l << Comando{f, "mnu011", -1, "Visualizar uma Ficha de Sócio", Accao::FichaSocio, "SOC12", {}, true, false};
    l << naoDisponivel(f, "mnu012", "Abrir Nova Ficha de Sócio");
    l << menu(f, "mnu013", "Bloco de Notas de Sócios");
    l << abrir("mnu013", "mnu0131", "De um Sócio", "SocNt1");
    l << abrir("mnu013", "mnu0132", "De todos os Sócios em Geral", "SocNota1");

    l << menu({}, p, "Parâmetros");
    l << naoDisponivel(p, "mnu021", "Definir Movimentos a Débito");
    l << naoDisponivel(p, "mnu022", "Definir Movimentos a Crédito");
    l << naoDisponivel(p, "mnu023", "Definir Modos de Pagamento");
    l << menu(p, "mnu024", "Definir Recibos");
    l << naoDisponivel("mnu024", "mnu0241", "Alterar Numeração ou Designação ");
    l << cabecalho("mnu024", "mnu0242", "Definir Cabeçalho nos Recibos", "soccab2.inf",
                   "Definir Cabeçalho dos Recibos");
    l << naoDisponivel(p, "mnu025", "Definir Categorias e tipos de quotas de Sócio");
    l << naoDisponivel(p, "mnu026", "Definir Nacionalidades");
    l << naoDisponivel(p, "mnu028", "Definir Tabela de Profissões");
    l << cabecalho(p, "mnu029", "Definir Cabeçalho da Colectividade nas Listagens", "soccab.inf",
                   "Definições do Cabeçalho nas Listagens");
    l << abrir(p, "mnu0291", "Definir Cores das Listagens", "Cores2010");
    l << naoDisponivel(p, "mnu0292", "Definir Palavras-Passe e Utilizadores");
    l << naoDisponivel(p, "mnu0293", "Definir Níveis de Acesso dos utilizadores");
    l << abrir(p, "mnu0294", "Definir Critérios de Anulação de Sócios", "SocCrit");
    l << naoDisponivel(p, "mnu0295", "Definir Campos Extra da Ficha de Sócio");
    l << abrir(p, "mnu0299", "Definir Imagem de Fundo do Sistema", "Soc298");

    l << menu({}, m, "Movimentos c/c");
    l << menu(m, "mnu031", "Lançamento de Quotas nas C/Correntes");
    l << naoDisponivel("mnu031", "mnu0311", "A um Sócio");
    l << naoDisponivel("mnu031", "mnu0312", "A Vários Sócios Automaticamente");
    l << naoDisponivel("mnu031", "mnu0313", "Automaticamente pelo Valor - Categoria");
    // The name really starts with "u": Procurar("mnu0314") returns null, and only "umnu0314" finds
    // this entry. Its action does nothing, unlike its neighbours, which show the notice.
    l << Comando{"mnu031", "umnu0314", -1, "Automaticamente pelo Valor - Ficha", Accao::Nenhuma, {}, {}, true, false};
    l << menu(m, "mnu032", "Lançamento de Outros Débitos nas C/Correntes");
    l << naoDisponivel("mnu032", "mnu0321", "A um Sócio");
    l << naoDisponivel("mnu032", "mnu0322", "A Vários Sócios Automaticamente");
    l << menu(m, "mnu033", "Lançamento de Créditos nas C/Correntes");
    l << naoDisponivel("mnu033", "mnu0331", "A um Sócio");
    l << naoDisponivel("mnu033", "mnu0332", "A Vários Sócios Automaticamente");
    l << abrir(m, "mnu034", "Efectuar Recebimento de Quotas", "Soc231B");

    l << menu({}, t, "Tranf. Bancárias");
    l << menu(t, "mnu31", "Relação de Sócios:");
    l << abrir("mnu31", "mnu311", "Pagantes por tranferência bancária", "soc512bka");
    l << abrir("mnu31", "mnu312", "De um determinado Banco", "soc312bk");
    l << abrir("mnu31", "mnu313", "Por situação de movimento", "soc312bw");
    l << abrir(t, "mnu32", "Exportação de Ficheiro Tipo [PS2] Quotas/Banco", "Soc814");
    l << abrir(t, "mnu33", "Importação de Ficheiro Tipo [PS2] Banco/Pagtºs", "Soc814R");
    l << abrir(t, "mnu39", "Definições de Situação de Movimentos", "Soc39");

    l << menu({}, c, "Consultas e Listagens");
    l << menu(c, r, "Relação de Sócios por:");
    l << abrir(r, "mnu040101", "Ordem Numérica", "soc311");
    l << abrir(r, "mnu040102", "Ordem Alfabética", "soc312");
    l << abrir(r, "mnu040103", "Data de Admissão", "soc313");
    l << abrir(r, "mnu040104", "Categoria de Sócio", "soc314");
    l << abrir(r, "mnu040105", "Morada e Localidade", "soc315");
    l << abrir(r, "mnu040106", "Localidade", "soc316");
    l << abrir(r, "mnu040107", "Nacionalidade", "soc317");
    l << abrir(r, "mnu040108", "Estado Cívil", "soc3191");
    l << abrir(r, "mnu040109bi", "Bilhete de Identidade", "soc3192BI");
    l << abrir(r, "mnu040108B", "Profissão", "soc314Prof");
    l << abrir(r, "mnu040109", "Idades", "soc3192");
    l << ampulheta(abrir(r, "mnu040110", "Sexo", "Soc314MFs"));
    l << menu(r, "mnu040111", "Fotografia");
    l << abrir("mnu040111", "mnu0401111", "Album", "FrFoto");
    l << abrir("mnu040111", "mnu0401112", "Listagem", "FrFoto2");
    l << abrir(r, "mnu040112", "Aniversariantes", "SocAniv");
    l << abrir(r, "mnu040113", "Sócios com Agregados", "soc57a");
    // Opens the same window as mnu311 in the bank transfer menu, and neither entry carries a label
    // that would tell the window which of the two was chosen.
    l << abrir(r, "mnu040114", "Sócios com dados Bancários", "soc512bka");
    l << abrir(r, "mnu040115", "Telefones de Contacto", "soc40115");
    l << menu(r, "mnu04011a", "Observações");
    l << abrir("mnu04011a", "mnu040117", "Louvores", "Soc40117");
    l << abrir("mnu04011a", "mnu040118", "Cargos", "Soc40118");
    l << abrir("mnu04011a", "mnu040119", "Castigos", "Soc40119");
    l << abrir("mnu04011a", "mnu040120", "Outras Observações", "Soc40120");
    // Fifteen entries share the name MNUEXTRA, so only name and index together identify one. The
    // index counts from 0 while the caption and the Marca label count from 1: i = 0 gives index 0,
    // "extra1" and Marca "1"; i = 14 gives index 14, "extra15" and Marca "15".
    for (int i = 0; i < 15; ++i) {
        Comando e = abrir(r, "MNUEXTRA", QStringLiteral("extra%1").arg(i + 1), "SocExtra");
        e.indice = i;
        e.etiquetas << Etiqueta{QStringLiteral("Marca"), QString::number(i + 1)};
        l << e;
    }
    l << abrir(c, "mnu0402", "Extracto de Conta de um Sócio", "soc32");
    l << menu(c, "mnu0403", "Documentos por Receber");
    l << abrir("mnu0403", "mnu04031", "De um Sócio", "soc331");
    l << abrir("mnu0403", "mnu04032", "De todos os Sócios", "soc332");
    l << abrir(c, "mnu0404", "Documentos Recebidos", "SOC37");
    l << abrir(c, "mnu0405", "Recibos Emitidos", "SocNtRec");
    l << ampulheta(abrir(c, "mnu0406", "Histórico de Movimentos", "soc341"));
    l << abrir(c, "mnu0407", "Balancete de Sócios", "Soc35");
    l << abrir(c, "mnu0408", "Pedidos de Liquidação", "Soc5903b");
    l << menu(c, "mnu04081", "Mapa de Cobrança");
    l << abrir("mnu04081", "mnu040811", "Geral p/ Saldos c/corrente", "Soc040811");
    l << abrir("mnu04081", "mnu040812", "Discriminado doc. a doc.", "soc040812");
    l << menu(c, "mnu0409", "Impressão de Endereços ");
    l << impressao("mnu0409", "mnu04091", "Imprimir Endereços numa Circular - A4",
                   "Colocação de Endereços Numa Circular A-4", "Definir Impressão", "Imprimir Endereços", "SocNCirc",
                   "Endereços", false, false);
    l << impressao("mnu0409", "mnu04092", "Imprimir Endereços num Envelope", "Impressão de Envelopes",
                   "Definir Envelopes", "Imprimir Envelopes", "socenv", "Envelopes", false, true);
    l << impressao("mnu0409", "mnu04093", "Impressão de Etiquetas", "Impressão de Etiquetas", "Definir Etiquetas",
                   "Imprimir Etiquetas", "soceti", "Etiquetas", false, true);
    l << abrir(c, "mnu0410", "Impressão de Uma Circular aos Sócios", "SocCirc");
    // Written out in full for its Email action and for mostrar = false, which abrir() would set to
    // true.
    l << Comando{c, "mnu04101", -1, "Enviar E-mail aos Sócios", Accao::Email, "socMail",
                 {{QStringLiteral("PLiq"), QStringLiteral("2")}}, false, false};
    l << abrir(c, "mnu04102", "Enviar SMS para o Telemóvel dos Sócios", "socSms");
    l << abrir(c, "mnu04103", "Enviar SMS Feliz aniversário aos Sócios", "SocSmsAniv");
    l << menu(c, "mnu0411", "Impressão de Cartões de Sócio");
    // The empty title leaves out all three captions, so the window keeps its designed ones and the
    // labels are just FileInf, OpName and verso.
    l << impressao("mnu0411", "mnu04111", "Cartões de Sócio c/Foto - Selecção", {}, {}, {}, "SocCrd", "Cartões", true,
                   false);
    Comando verso = impressao("mnu0411", "mnu04112", "Verso do Cartão de Sócio com Foto",
                              "Imprimir Verso do Cartão de Sócio", "Definir Verso", "Imprimir Verso do Cartão",
                              "SocCardVerso", "Verso do Cartão", true, false);
    // Put in front, so it is written before the captions that impressao() added. The full order
    // becomes BtImg10, LB1, Botao3, Lab2, FileInf, OpName, verso.
    verso.etiquetas.prepend(Etiqueta{QStringLiteral("BtImg10"), QStringLiteral("Imprimir Frente do Cartão")});
    l << verso;
    l << menu(c, "mnu0412", "Impressão de Quotas / Vinhetas");
    // The four quota modes share OpName, button and print captions; they differ in title and in
    // the FileInf stem, which must therefore stay distinct.
    l << impressao("mnu0412", "mnu04121", "Quotas - Anuais", "Imprimir Quotas Anuais", "Definir Quotas",
                   "Imprimir Quotas", "SocQuotaAnual", "Quotas", false, false);
    l << impressao("mnu0412", "mnu04122", "Quotas - Semestrais", "Imprimir Quotas Semestrais", "Definir Quotas",
                   "Imprimir Quotas", "SocQuotaSemestral", "Quotas", false, false);
    l << impressao("mnu0412", "mnu04123", "Quotas - Trimestrais", "Imprimir Quotas Trimestrais", "Definir Quotas",
                   "Imprimir Quotas", "SocQuotaTrimestral", "Quotas", false, false);
    l << impressao("mnu0412", "mnu04124", "Quotas - Mensais", "Imprimir Quotas Mensais", "Definir Quotas",
                   "Imprimir Quotas", "SocQuotaMensal", "Quotas", false, false);
    l << impressao(c, "mnu0413", "Impressão de Fichas de Sócio", "Imprimir Ficha de Sócio", "Definir Fichas",
                   "Imprimir Fichas", "SocFicha", "Fichas", false, false);
    l << abrir(c, "mnu0414", "Impressão de Propostas de Sócio", "SOC591");
    l << abrir(c, "mnu0415", "Impressão de Impressos para Transferência Bancária", "SocAk2");
    l << abrir(c, "mnu0416", "Evolução do  Nº Sócios ao Longo dos Ultimos Anos", "soc392");
    l << abrir(c, "mnu0417", "Estatística de movimentos p/ descrição", "soc367");
    l << abrir(c, "mnu0418", "Estatística de débitos cobrados e por cobrar", "soc367a");
    l << abrir(c, "mnu0419", "Estatística de Créditos descontados e p/desc.", "soc367B");
    l << abrir(c, "mnu0420", "Tabela e Gráfico de movimento Anual", "soc396");
    l << abrir(c, "mnu0421", "Tabela e Gráfico de Mov.  dos ult.10 anos", "soc369");

    l << menu({}, "mnuCbr", "Cobradores");
    l << abrir("mnuCbr", "mnuCbr01", "Cobradores ou Locais de Cobrança", "SocCob1");

    l << menu({}, "mnu5", "Gestão de Presenças");
    l << abrir("mnu5", "mnu51", "Relação de Sócios presentes num evento", "SocEventos");

    l << menu({}, a, "Anulações");
    l << naoDisponivel(a, "mnu061", "Anular uma Ficha de Sócio");
    l << naoDisponivel(a, "mnu063", "Anular Sócios C/Saldo Acima de:");
    l << naoDisponivel(a, "mnu062", "Anular um Registo no Diário");
    l << naoDisponivel(a, "mnu064", "Anular Registos em Massa");

    l << menu({}, u, "Utilitários");
    l << naoDisponivel(u, "mnu082", "Indexar Fichas de Sócios");
    l << naoDisponivel(u, "mnu083", "Efectuar Cópias de Segurança");
    l << naoDisponivel(u, "mnu084", "Reposição de Cópias de Segurança");
    l << abrir(u, "mnu085", "Renumerar Nº(s) de Sócio - Manualmente", "soc84");
    l << abrir(u, "mnu086", "Renumerar Nº(s) de Sócio - Automaticamente", "Soc841");
    l << abrir(u, "mnu087", "Alterar Letras no Ficheiro de Sócios", "Soc85");
    l << naoDisponivel(u, "mnu0813", "Localização das Fotos dos Sócios");
    l << abrir(u, "mnu089", "Relação de Sócios Anulados", "Soc92");
    l << naoDisponivel(u, "mnu814", "Eliminar Ficheiros de Dados");
    l << naoDisponivel(u, "mnu8141", "Base de dados das Contas Correntes");
    l << naoDisponivel(u, "mnu8142", "Base de Dados de Doc. Recebidos");

    // The empty parent places it directly on the menu bar, as a command and not as a menu; being
    // last in the list puts it at the end of the bar.
    l << Comando{{}, "NMUSAIR", -1, "SAIR", Accao::Sair, {}, {}, true, false};
    return l;
}

}  // namespace

const QList<Comando>& Comandos()
{
    // Built on the first call and never changed afterwards, so references to it and the pointers
    // Procurar() returns stay valid until the program's statics are destroyed.
    static const QList<Comando> comandos = construir();
    return comandos;
}

const Comando* Procurar(const QString& nome, int indice)
{
    // Letter case is ignored but the index must match exactly: "mnuextra" with index 3 finds
    // "extra4", while MNUEXTRA with the default -1 finds nothing. The first match in menu order
    // wins, and callers must check for null.
    for (const Comando& c : Comandos())
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0 && c.indice == indice)
            return &c;
    return nullptr;
}

QStringList MenusPrincipais()
{
    // These are the submenus that construir() adds with an empty parent, with mnuCbr moved to the
    // end. NMUSAIR also sits on the bar but is not in this list. A new top menu has to be added
    // here as well.
    return {"mnu01", "mnu02", "mnu03", "mnu3", "mnu04", "mnu5", "mnu06", "mnu08", "mnuCbr"};
}

const QList<Atalho>& Atalhos()
{
    // The rows go by image index, not by place, and together fill each cell of the 6 by 3 panel
    // once. Rows that run their command leave the window empty, because the command supplies it
    // along with its labels: image 8 runs mnu04093, which hands SocList its mode. The other rows
    // repeat a window name from Comandos(), so a change there must be made here too. Image 15 has
    // no command and so depends on no menu state.
    static const QList<Atalho> atalhos = {
        {0, 1, 1, "mnu011", "mnu01", false, "SOC12", true, "Ficha de Sócio"},
        {1, 5, 1, "mnu034", "mnu03", true, {}, true, "Recebimentos"},
        {2, 3, 1, "mnu04032", {}, false, "soc332", true, "Documentos por Receber"},
        {3, 1, 2, "mnu0407", {}, false, "Soc35", true, "Balancete"},
        {4, 2, 1, "mnu04111", {}, true, {}, true, "Cartões de Sócio"},
        {5, 4, 1, "mnu0402", {}, false, "soc32", true, "Extracto de Conta"},
        {6, 6, 1, "mnu0414", {}, false, "SOC591", true, "Propostas"},
        {7, 3, 2, "mnu0408", {}, false, "Soc5903b", true, "Pedidos de Liquidação"},
        {8, 2, 2, "mnu04093", {}, true, {}, true, "Etiquetas"},
        {9, 4, 2, "mnu04092", {}, true, {}, true, "Envelopes"},
        {10, 5, 2, "mnu0404", {}, false, "SOC37", true, "Documentos Recebidos"},
        {11, 6, 2, "mnu083", {}, true, {}, true, "Cópias de Segurança"},
        {12, 1, 3, "mnu0410", {}, false, "SocCirc", true, "Circulares"},
        {13, 2, 3, "mnu040101", {}, false, "soc311", true, "Relação de Sócios"},
        {14, 3, 3, "mnu0405", {}, true, {}, false, "Recibos Emitidos"},
        {15, 4, 3, {}, {}, false, "SocPort", true, "Mapas de Localização"},
        {16, 5, 3, "mnu040112", {}, false, "SocAniv", true, "Aniversariantes"},
        {17, 6, 3, "mnu0299", {}, false, "Soc298", true, "Imagem de Fundo"},
    };
    return atalhos;
}

QString PaginaInicial()
{
    // Read afresh on each call, so a changed setting takes effect without a restart. A missing key
    // gives an empty string, which the caller must handle. The default QSettings relies on the
    // organisation and application names being set beforehand.
    return QSettings().value(QStringLiteral("Web/PaginaInicial")).toString();
}

const QStringList& LegendasBarra()
{
    // Captions are known by position, so inserting or reordering one shifts the meaning of every
    // later index. The blanks belong to the text, and a comparison has to include them.
    static const QStringList legendas = {" Espaço Internet  ", "Email aos Sócios ", "Mensagem SMS  ",
                                         "SMS Aniversário  ",  "Email Aniversário ", "Bloco Notas   ",
                                         "Instruções"};
    return legendas;
}

const QList<BotoesFicha>& BotoesOcultos()
{
    // One hidden command from the first list is enough to hide all buttons of the second. Some
    // rules name the enclosing menus too: mnu0311 lies in mnu031, which lies in mnu03, so hiding
    // any of the three removes Botao10. Others name just the command, such as mnu0402 for Botao3,
    // without its parent mnu04.
    static const QList<BotoesFicha> regras = {
        {{"mnu012"}, {"Botao12", "Botao11"}},
        {{"mnu0402"}, {"Botao3"}},
        {{"mnu04031"}, {"Botao8"}},
        {{"mnu034", "mnu03"}, {"Botao9"}},
        {{"mnu03", "mnu0311", "mnu031"}, {"Botao10"}},
        {{"mnu040113"}, {"Botao6"}},
        {{"mnu3"}, {"BtImg1"}},
        {{"mnu04011a"}, {"BtImg3"}},
        {{"mnu0413"}, {"Botao4"}},
    };
    return regras;
}

}  // namespace MenuPrincipal
