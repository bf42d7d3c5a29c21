#pragma once
// Every window of the program by name, in one table: the windows built so far
// with their own classes, every other one as a placeholder that shows its
// caption and the labels handed to it, so each menu command opens something.
// A subsystem that builds its window replaces the placeholder's factory here.
// This is the one place that knows every subsystem: the program is composed
// here, down to the start-up work each subsystem hands the main window.
#include "core/startup/Arranque.h"

#include <QList>
#include <QString>
#include <QStringList>

class WindowRegistry;

namespace Registration {

struct Janela {
    QString nome;
    QString legenda;
    QStringList etiquetas;  // the hidden labels others write to
    // How the window shows itself: its load handler shows it, or writing "2"
    // into its mode label `PLiq` does.
    enum Mostra { PorQuemAbre, AoCarregar, PeloModo };
    Mostra mostra = PorQuemAbre;
};

// The placeholder windows.
const QList<Janela>& Janelas();

// The data files the program knows, by the names their record types give them.
QStringList FicheirosDeDados();
// Every file of the data folder the program reads by a name of its own: the
// data files, the counters, the lock, the lists, the settings and every design
// (the designs and print counters of each mass-printing mode and each page
// header, as the menu names them). What the start-up tries before the main
// window is used; a test makes each one unreadable in turn.
QStringList FicheirosDoPrograma();

// The data files of fixed-length records, with the length of their records:
// what the start-up checks for a cut last record.
QList<Arranque::FicheiroDeRegistos> RegistosDeDados();

// Registers every window: the placeholders, then the built windows.
void RegistarJanelas(WindowRegistry& registry);

}  // namespace Registration
