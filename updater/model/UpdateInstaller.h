#pragma once
// The work of the updater Novarel: installing the main program from the update
// archive "ledora2020.zip" in the current folder, wherever the program is
// installed, and saying how it went.
//
// The program goes to the folder where it is found (the current folder, else
// the first hit of the searches), and to the default installation folder when
// that exists; the archive's other files go beside the archive. Before anything
// changes the archive is checked whole (names, CRCs, sizes) and unpacked into a
// fresh staging folder beside it; then every file is replaced as one change
// (FileReplacement). On any failure every folder holds what it held, the
// archive stays, nothing is started, and the message names the step and the
// reason. The archive is deleted only once the program is in place.
#include "platform/Failure.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace UpdateInstaller {

QString NomeArquivo();  // "ledora2020.zip"

// Where the installed program is looked for after the current folder.
struct Roots {
    QString defaultFolder;  // the default installation folder: gets the program whenever it exists
    QStringList search;     // searched in order until the program is found
    // "Ledora_2020" in the home folder (any letter case), then the home folder
    // itself. Other drives are not searched: a program of that name on a
    // mounted stick would be overwritten and started.
    static Roots ofHome(const QString& home);
};

struct Outcome {
    enum Kind { NoArchive, Installed, Failed };
    Kind kind = NoArchive;
    QString text;     // the message to show
    QString program;  // the installed program to start, once installed
};

struct Hooks {
    std::function<void(const QString&)> status;  // the status label's new text; events may run there
    std::function<void()> fileStep;              // before each change on the disk
};

// What the window shows on loading: whether the archive is there and the size line.
struct Arquivo {
    bool existe = false;
    QString linhaTamanho;  // "Tamanho do Ficheiro.......: 1.234 bytes"
};
Arquivo EstadoArquivo(const QString& currentFolder);

Outcome install(const QString& currentFolder, const Roots& roots, const Hooks& hooks = {});

// Starts `program` once, detached, in its own folder (the main program's data
// folder); the reason when it did not start.
Failure start(const QString& program);

}  // namespace UpdateInstaller
