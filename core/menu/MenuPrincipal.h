#pragma once
// The main window's menu as data: every command in menu order with its
// caption, its name, the menu it belongs to and what it does; the mass-printing
// modes; the shortcut images with the command each stands for; the shortcut
// bar's captions; and which buttons of the member file viewer follow which
// commands. The main window builds its menu bar from these tables and a test
// can walk them.
#include <QList>
#include <QString>
#include <QStringList>

namespace MenuPrincipal {

enum class Accao {
    Submenu,        // opens its submenu (a top menu or an item with items)
    Abrir,          // loads the window, writes the labels, shows it unless told not to
    FichaSocio,     // the member file viewer, then hides the buttons whose command is hidden
    Email,          // loads the e-mail window and writes "2" into its mode label
    Cabecalho,      // the page-header designer on the design file `OpFile` titled `Lb6` (etiquetas)
    NaoDisponivel,  // "Opção não disponível nesta versão."
    Nenhuma,        // does nothing
    Sair,           // unloads every window and ends the program
};

// A caption handed to the opened window, through its label of that name.
struct Etiqueta {
    QString nome;
    QString valor;
    bool operator==(const Etiqueta&) const = default;
};

struct Comando {
    QString pai;      // the menu it is in; empty for the menu bar itself
    QString nome;     // `MNUEXTRA` for the fifteen extra-field commands
    int indice = -1;  // the extra-field command's index, 0 to 14
    QString legenda;
    Accao accao = Accao::Submenu;
    QString janela;
    QList<Etiqueta> etiquetas;  // written in this order right after loading
    bool mostrar = true;        // show after writing (the mass-printing window shows itself)
    bool ampulheta = false;     // the hourglass until the window is loaded
};

// Every command in menu order, each after the menu it belongs to.
const QList<Comando>& Comandos();
// The command of that name (and index, for MNUEXTRA); null when none.
const Comando* Procurar(const QString& nome, int indice = -1);

inline const QString NaoDisponivel = QStringLiteral("Opção não disponível nesta versão.");

// The top menus the start makes visible and enabled.
QStringList MenusPrincipais();

// A shortcut image of the panel: its cell, the command that must be visible and
// enabled (none: it always acts), and whether it runs that command or opens the
// window directly.
struct Atalho {
    int indice;
    int coluna, linha;   // 1 to 6, 1 to 3
    QString comando;     // empty: acts whatever the menu state
    QString menuTopo;    // that top menu must be visible too
    bool executa;        // runs the command, else opens `janela`
    QString janela;
    bool processarEventos = true;
    QString legenda;     // drawn on the picture
};
const QList<Atalho>& Atalhos();

// The publisher's home page, opened by the shortcut bar: the setting "Web/PaginaInicial"
// (no address is built in; an association sets its own).
QString PaginaInicial();

// The shortcut bar's captions, index 0 to 6, spaces as stored.
const QStringList& LegendasBarra();

// Buttons of the member file viewer hidden after it opens from the menu, when
// any of the commands is hidden.
struct BotoesFicha {
    QStringList comandos;
    QStringList botoes;
};
const QList<BotoesFicha>& BotoesOcultos();

}  // namespace MenuPrincipal
