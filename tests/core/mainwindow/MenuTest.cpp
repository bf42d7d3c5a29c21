// The menu bar as the user reads it, and every command's window: opened,
// closed with its close button and opened again.
#include "MainWindowSupport.h"
#include "OCX/frame/ControlBase.h"
#include "core/menu/MenuPrincipal.h"
#include "core/windows/ControlTable.h"
#include "core/windows/PlaceholderWindow.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/UserPath.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

// An expected or found menu entry. Equality is the defaulted one over all three strings, so a
// right command under the wrong parent, or with a changed space in its caption, counts as a
// difference. All three are needed to tell entries apart: fifteen of them share the parent mnu0401
// and the name MNUEXTRA and differ only in caption.
struct Entry {
    QString pai, nome, legenda;
    bool operator==(const Entry&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Entry. Without it a failed comparison would dump raw bytes. The first command of the member file
// prints as mnu01/mnu011 "Visualizar uma Ficha de Sócio".
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.pai.toStdString() << "/" << e.nome.toStdString() << " \"" << e.legenda.toStdString() << "\"";
}

// Every command in menu order as the menu list gives it: the menu it is in, its
// name and its caption, spaces as given.
const Entry MenuList[] = {
    {"", "mnu01", "Ficheiro"},
    {"mnu01", "mnu011", "Visualizar uma Ficha de Sócio"},
    {"mnu01", "mnu012", "Abrir Nova Ficha de Sócio"},
    {"mnu01", "mnu013", "Bloco de Notas de Sócios"},
    {"mnu013", "mnu0131", "De um Sócio"},
    {"mnu013", "mnu0132", "De todos os Sócios em Geral"},
    {"", "mnu02", "Parâmetros"},
    {"mnu02", "mnu021", "Definir Movimentos a Débito"},
    {"mnu02", "mnu022", "Definir Movimentos a Crédito"},
    {"mnu02", "mnu023", "Definir Modos de Pagamento"},
    {"mnu02", "mnu024", "Definir Recibos"},
    {"mnu024", "mnu0241", "Alterar Numeração ou Designação "},
    {"mnu024", "mnu0242", "Definir Cabeçalho nos Recibos"},
    {"mnu02", "mnu025", "Definir Categorias e tipos de quotas de Sócio"},
    {"mnu02", "mnu026", "Definir Nacionalidades"},
    {"mnu02", "mnu028", "Definir Tabela de Profissões"},
    {"mnu02", "mnu029", "Definir Cabeçalho da Colectividade nas Listagens"},
    {"mnu02", "mnu0291", "Definir Cores das Listagens"},
    {"mnu02", "mnu0292", "Definir Palavras-Passe e Utilizadores"},
    {"mnu02", "mnu0293", "Definir Níveis de Acesso dos utilizadores"},
    {"mnu02", "mnu0294", "Definir Critérios de Anulação de Sócios"},
    {"mnu02", "mnu0295", "Definir Campos Extra da Ficha de Sócio"},
    {"mnu02", "mnu0299", "Definir Imagem de Fundo do Sistema"},
    {"", "mnu03", "Movimentos c/c"},
    {"mnu03", "mnu031", "Lançamento de Quotas nas C/Correntes"},
    {"mnu031", "mnu0311", "A um Sócio"},
    {"mnu031", "mnu0312", "A Vários Sócios Automaticamente"},
    {"mnu031", "mnu0313", "Automaticamente pelo Valor - Categoria"},
    {"mnu031", "umnu0314", "Automaticamente pelo Valor - Ficha"},
    {"mnu03", "mnu032", "Lançamento de Outros Débitos nas C/Correntes"},
    {"mnu032", "mnu0321", "A um Sócio"},
    {"mnu032", "mnu0322", "A Vários Sócios Automaticamente"},
    {"mnu03", "mnu033", "Lançamento de Créditos nas C/Correntes"},
    {"mnu033", "mnu0331", "A um Sócio"},
    {"mnu033", "mnu0332", "A Vários Sócios Automaticamente"},
    {"mnu03", "mnu034", "Efectuar Recebimento de Quotas"},
    {"", "mnu3", "Tranf. Bancárias"},
    {"mnu3", "mnu31", "Relação de Sócios:"},
    {"mnu31", "mnu311", "Pagantes por tranferência bancária"},
    {"mnu31", "mnu312", "De um determinado Banco"},
    {"mnu31", "mnu313", "Por situação de movimento"},
    {"mnu3", "mnu32", "Exportação de Ficheiro Tipo [PS2] Quotas/Banco"},
    {"mnu3", "mnu33", "Importação de Ficheiro Tipo [PS2] Banco/Pagtºs"},
    {"mnu3", "mnu39", "Definições de Situação de Movimentos"},
    {"", "mnu04", "Consultas e Listagens"},
    {"mnu04", "mnu0401", "Relação de Sócios por:"},
    {"mnu0401", "mnu040101", "Ordem Numérica"},
    {"mnu0401", "mnu040102", "Ordem Alfabética"},
    {"mnu0401", "mnu040103", "Data de Admissão"},
    {"mnu0401", "mnu040104", "Categoria de Sócio"},
    {"mnu0401", "mnu040105", "Morada e Localidade"},
    {"mnu0401", "mnu040106", "Localidade"},
    {"mnu0401", "mnu040107", "Nacionalidade"},
    {"mnu0401", "mnu040108", "Estado Cívil"},
    {"mnu0401", "mnu040109bi", "Bilhete de Identidade"},
    {"mnu0401", "mnu040108B", "Profissão"},
    {"mnu0401", "mnu040109", "Idades"},
    {"mnu0401", "mnu040110", "Sexo"},
    {"mnu0401", "mnu040111", "Fotografia"},
    {"mnu040111", "mnu0401111", "Album"},
    {"mnu040111", "mnu0401112", "Listagem"},
    {"mnu0401", "mnu040112", "Aniversariantes"},
    {"mnu0401", "mnu040113", "Sócios com Agregados"},
    {"mnu0401", "mnu040114", "Sócios com dados Bancários"},
    {"mnu0401", "mnu040115", "Telefones de Contacto"},
    {"mnu0401", "mnu04011a", "Observações"},
    {"mnu04011a", "mnu040117", "Louvores"},
    {"mnu04011a", "mnu040118", "Cargos"},
    {"mnu04011a", "mnu040119", "Castigos"},
    {"mnu04011a", "mnu040120", "Outras Observações"},
    {"mnu0401", "MNUEXTRA", "extra1"},
    {"mnu0401", "MNUEXTRA", "extra2"},
    {"mnu0401", "MNUEXTRA", "extra3"},
    {"mnu0401", "MNUEXTRA", "extra4"},
    {"mnu0401", "MNUEXTRA", "extra5"},
    {"mnu0401", "MNUEXTRA", "extra6"},
    {"mnu0401", "MNUEXTRA", "extra7"},
    {"mnu0401", "MNUEXTRA", "extra8"},
    {"mnu0401", "MNUEXTRA", "extra9"},
    {"mnu0401", "MNUEXTRA", "extra10"},
    {"mnu0401", "MNUEXTRA", "extra11"},
    {"mnu0401", "MNUEXTRA", "extra12"},
    {"mnu0401", "MNUEXTRA", "extra13"},
    {"mnu0401", "MNUEXTRA", "extra14"},
    {"mnu0401", "MNUEXTRA", "extra15"},
    {"mnu04", "mnu0402", "Extracto de Conta de um Sócio"},
    {"mnu04", "mnu0403", "Documentos por Receber"},
    {"mnu0403", "mnu04031", "De um Sócio"},
    {"mnu0403", "mnu04032", "De todos os Sócios"},
    {"mnu04", "mnu0404", "Documentos Recebidos"},
    {"mnu04", "mnu0405", "Recibos Emitidos"},
    {"mnu04", "mnu0406", "Histórico de Movimentos"},
    {"mnu04", "mnu0407", "Balancete de Sócios"},
    {"mnu04", "mnu0408", "Pedidos de Liquidação"},
    {"mnu04", "mnu04081", "Mapa de Cobrança"},
    {"mnu04081", "mnu040811", "Geral p/ Saldos c/corrente"},
    {"mnu04081", "mnu040812", "Discriminado doc. a doc."},
    {"mnu04", "mnu0409", "Impressão de Endereços "},
    {"mnu0409", "mnu04091", "Imprimir Endereços numa Circular - A4"},
    {"mnu0409", "mnu04092", "Imprimir Endereços num Envelope"},
    {"mnu0409", "mnu04093", "Impressão de Etiquetas"},
    {"mnu04", "mnu0410", "Impressão de Uma Circular aos Sócios"},
    {"mnu04", "mnu04101", "Enviar E-mail aos Sócios"},
    {"mnu04", "mnu04102", "Enviar SMS para o Telemóvel dos Sócios"},
    {"mnu04", "mnu04103", "Enviar SMS Feliz aniversário aos Sócios"},
    {"mnu04", "mnu0411", "Impressão de Cartões de Sócio"},
    {"mnu0411", "mnu04111", "Cartões de Sócio c/Foto - Selecção"},
    {"mnu0411", "mnu04112", "Verso do Cartão de Sócio com Foto"},
    {"mnu04", "mnu0412", "Impressão de Quotas / Vinhetas"},
    {"mnu0412", "mnu04121", "Quotas - Anuais"},
    {"mnu0412", "mnu04122", "Quotas - Semestrais"},
    {"mnu0412", "mnu04123", "Quotas - Trimestrais"},
    {"mnu0412", "mnu04124", "Quotas - Mensais"},
    {"mnu04", "mnu0413", "Impressão de Fichas de Sócio"},
    {"mnu04", "mnu0414", "Impressão de Propostas de Sócio"},
    {"mnu04", "mnu0415", "Impressão de Impressos para Transferência Bancária"},
    {"mnu04", "mnu0416", "Evolução do  Nº Sócios ao Longo dos Ultimos Anos"},
    {"mnu04", "mnu0417", "Estatística de movimentos p/ descrição"},
    {"mnu04", "mnu0418", "Estatística de débitos cobrados e por cobrar"},
    {"mnu04", "mnu0419", "Estatística de Créditos descontados e p/desc."},
    {"mnu04", "mnu0420", "Tabela e Gráfico de movimento Anual"},
    {"mnu04", "mnu0421", "Tabela e Gráfico de Mov.  dos ult.10 anos"},
    {"", "mnuCbr", "Cobradores"},
    {"mnuCbr", "mnuCbr01", "Cobradores ou Locais de Cobrança"},
    {"", "mnu5", "Gestão de Presenças"},
    {"mnu5", "mnu51", "Relação de Sócios presentes num evento"},
    {"", "mnu06", "Anulações"},
    {"mnu06", "mnu061", "Anular uma Ficha de Sócio"},
    {"mnu06", "mnu063", "Anular Sócios C/Saldo Acima de:"},
    {"mnu06", "mnu062", "Anular um Registo no Diário"},
    {"mnu06", "mnu064", "Anular Registos em Massa"},
    {"", "mnu08", "Utilitários"},
    {"mnu08", "mnu082", "Indexar Fichas de Sócios"},
    {"mnu08", "mnu083", "Efectuar Cópias de Segurança"},
    {"mnu08", "mnu084", "Reposição de Cópias de Segurança"},
    {"mnu08", "mnu085", "Renumerar Nº(s) de Sócio - Manualmente"},
    {"mnu08", "mnu086", "Renumerar Nº(s) de Sócio - Automaticamente"},
    {"mnu08", "mnu087", "Alterar Letras no Ficheiro de Sócios"},
    {"mnu08", "mnu0813", "Localização das Fotos dos Sócios"},
    {"mnu08", "mnu089", "Relação de Sócios Anulados"},
    {"mnu08", "mnu814", "Eliminar Ficheiros de Dados"},
    {"mnu08", "mnu8141", "Base de dados das Contas Correntes"},
    {"mnu08", "mnu8142", "Base de Dados de Doc. Recebidos"},
    {"", "NMUSAIR", "SAIR"},
};

// Flattens a menu tree into the shape of MenuList by depth-first recursion. It appends to out and
// never clears it, so the caller passes an empty list. Visibility is not looked at: hidden entries
// are listed too, which is why the table keeps a row for each extra command whether or not the
// data folder shows it.
void walk(const QList<QAction*>& actions, const QString& pai, QList<Entry>& out)
{
    for (QAction* a : actions) {
        // Separators have no row in MenuList; letting one through would shift every later entry
        // and fail the comparison.
        if (a->isSeparator())
            continue;
        // The entry goes in before its submenu is walked, so a parent always precedes its
        // children: mnu013, then mnu0131 and mnu0132, and only then mnu02.
        out.push_back({pai, a->objectName(), a->text()});
        // The parent name handed down is the object name of the action that opens the submenu, not
        // that of the QMenu, so both levels are named from the same kind of object.
        if (a->menu())
            walk(a->menu()->actions(), a->objectName(), out);
    }
}

}  // namespace

// Compares the whole menu bar with MenuList in one go, so a missing, added, moved or renamed
// command fails here. Whoever changes the menu has to change the table with it.
TEST_F(MainWindowTest, MenuBarHoldsEveryCommandInOrderWithItsCaption)
{
    DataFolderBuilder b;
    b.extraField(1, "DATA DE ENTRADA  ").extraField(2, "quota", 0);
    // The folder must be written before start(), because the main window takes the captions of the
    // extra commands from it while starting.
    b.write();
    soc* w = start();
    // The table is const and shared, so the one caption that depends on the data folder is changed
    // in a copy.
    QList<Entry> expected(std::begin(MenuList), std::end(MenuList)), shown;
    // The search uses the complete entry, caption included, since parent and name alone would
    // match any of the fifteen extra commands.
    const auto extra1 = std::find(expected.begin(), expected.end(), Entry{"mnu0401", "MNUEXTRA", "extra1"});
    ASSERT_NE(extra1, expected.end());
    // The stored text "DATA DE ENTRADA  " is shown without its trailing spaces and with each word
    // capitalised. The second field was written with 0 and is not shown, so its row keeps the
    // caption "extra2".
    extra1->legenda = "Data De Entrada";  // from the folder's first extra field
    const auto* bar = w->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    walk(bar->actions(), {}, shown);
    // List equality covers length, order and content together.
    EXPECT_EQ(shown, expected);
}

// Runs each window-opening command twice through the user's path and checks the window, the mode
// written to it and the clean-up after closing. The main window stays loaded throughout, as every
// command is started from it.
TEST_F(MainWindowTest, EveryCommandOpensItsWindowAgainAfterItsCloseButton)
{
    DataFolderBuilder b;
    for (int n = 1; n <= 15; ++n)  // every extra command shown
        b.extraField(n, QStringLiteral("campo %1").arg(n));
    // Fields 1 to 15 match the fifteen MNUEXTRA rows, so that none of those commands is left
    // hidden when the loop reaches it.
    b.write();
    soc* w = start();
    for (const ControlBase* control : w->findChildren<ControlBase*>())
        EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
    // Counts commands, not windows, since several commands share a window such as SocList.
    int opened = 0;
    for (const MenuPrincipal::Comando& c : MenuPrincipal::Comandos()) {
        using MenuPrincipal::Accao;
        // Only these three actions are expected to leave a window open. Others cannot simply be
        // run in this loop: SAIR, for one, unloads every window, and w would be gone with them.
        if (c.accao != Accao::Abrir && c.accao != Accao::FichaSocio && c.accao != Accao::Email)
            continue;
        // The index is part of the trace because the name MNUEXTRA alone would not say which of
        // the extra commands failed.
        SCOPED_TRACE(c.nome.toStdString() + " " + std::to_string(c.indice));
        // The second pass shows that closing left nothing behind that stops the window from
        // loading again, and that its mode is written afresh each time.
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time == 1 ? "first time" : "after its close button");
            ASSERT_TRUE(UserPath::commandNamed(w, c.nome, c.indice));
            WindowBase* window = loaded(c.janela);
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->isVisible());
            // A shared window learns from its hidden labels which command opened it, so each label
            // the command table lists must exist and hold exactly the listed value.
            for (const MenuPrincipal::Etiqueta& e : c.etiquetas) {
                HiddenLabel* label = window->hiddenLabel(e.nome);
                ASSERT_TRUE(label) << e.nome.toStdString();
                EXPECT_EQ(label->caption(), e.valor) << e.nome.toStdString();
            }
            for (const ControlBase* control : window->findChildren<ControlBase*>())
                EXPECT_FALSE(control->objectName().isEmpty())  // every control is found by its system name
                    << control->metaObject()->className() << " at " << control->x() << "," << control->y();
            // A widget has a window handle only once its native window exists, so this is checked
            // before the handle is used.
            ASSERT_TRUE(window->windowHandle());
            window->windowHandle()->close();  // what the window's close button does
            EXPECT_FALSE(window->isVisible());
            // No event loop runs during the test, so deferred deletions have to be sent by hand.
            // The window may be destroyed here: the pointer must not be used afterwards, and the
            // next pass looks it up again by name.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the program's event loop does
        }
        // Messages are not cleared between commands, so one unexpected message also fails every
        // later command; the first trace reported names the one that caused it.
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(WindowRegistry::instance().loaded(), QStringList{"soc"});
        // The check above does not stop the test when it fails, so any leftover window is unloaded
        // here and the next command still starts with the main window alone.
        unloadAllBut("soc");
        ++opened;
    }
    // Guards against commands silently dropping out of the loop. Adding or removing a command that
    // opens a window means changing this number.
    EXPECT_EQ(opened, 88);

    // A few modes written, spelled out.
    ASSERT_TRUE(UserPath::commandNamed(w, "mnu04112"));
    WindowBase* list = loaded("SocList");
    const std::pair<const char*, const char*> captions[] = {{"BtImg10", "Imprimir Frente do Cartão"},
                                                            {"LB1", "Imprimir Verso do Cartão de Sócio"},
                                                            {"Botao3", "Definir Verso"},
                                                            {"Lab2", "Imprimir Verso do Cartão"}};
    // SocList serves several commands, so this one has to replace the captions of its controls as
    // well as the hidden labels.
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Controlo<ControlBase>(*list, name)->readMember("Caption").toString(), caption) << name;
    // The same label holds "SocCrd" when the window is opened from shortcut image 4, so the value
    // really depends on the command.
    EXPECT_EQ(list->hiddenLabel("FileInf")->caption(), "SocCardVerso");
    EXPECT_EQ(list->hiddenLabel("OpName")->caption(), "Verso do Cartão");
    EXPECT_TRUE(Controlo(*list, "BtImg10")->isVisible());
    ASSERT_TRUE(UserPath::commandNamed(w, "MNUEXTRA", 14));
    // The command index counts from 0 and the label from 1: index 14 is the fifteenth extra
    // command, so Marca reads "15".
    EXPECT_EQ(loaded("SocExtra")->hiddenLabel("Marca")->caption(), "15");
}
