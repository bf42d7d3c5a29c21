#pragma once
// What the program works out when it starts, before and beside the main
// window: the first-run installation of the configuration files, the captions
// of the fifteen extra-field listing commands, the birthday-today and
// note-today alerts, the main window's long date line and the desktop shortcut.
// The data folder is the current folder.
#include "platform/Failure.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>

namespace Arranque {

inline const QString ArquivoConfiguracao = QStringLiteral("dados_dos_socios.zip");
// Present from before the first file of the archive lands in the data folder
// until the archive is gone: a first run that was stopped part-way.
inline const QString InstalacaoEmCurso = QStringLiteral(".ledora-primeira-execucao");

struct Instalacao {
    enum Resultado {
        NaoEPrimeira,  // the data folder already holds data: nothing was done
        Instalada,     // every entry of the archive was unpacked; the archive is gone
        SemArquivo,    // first run without an archive
        Falhou,        // the archive could not be unpacked whole; it is kept
    };
    Resultado resultado = NaoEPrimeira;
    QString mensagem;  // what to tell the user; empty for NaoEPrimeira
};

// First run: neither "socsave.dbf" nor "sochis.db_" exists, or a first run
// was stopped part-way. The archive is unpacked into the data folder only when
// every entry stays inside it, and is deleted only when every entry was
// unpacked. The run marks itself (InstalacaoEmCurso) before the first entry
// lands and clears the mark after the archive is deleted, so a start that
// finds the mark unpacks the archive again over what the stopped run left,
// whatever files it already moved in, and removes the stopped run's staging.
Instalacao InstalarPrimeiraExecucao();

// A data file that is there but cannot be used: the reason as the user is told
// it, and whether it cannot even be read (else it can be read but not written).
struct FicheiroInutilizavel {
    QString nome;
    Failure razao;
    bool ilegivel = false;
};
// Tries each of the data files named (any letter case; the member file is
// always tried, first) and gives those that are there but cannot be read or
// written. A missing file is no fault (it reads as empty) and none is made.
QList<FicheiroInutilizavel> FicheirosInutilizaveis(const QStringList& nomes);
// The one message that names them at start-up; empty when there are none.
// It names the first eight and counts the rest, so that its box fits on the
// screen however many there are.
QString MensagemFicheiros(const QList<FicheiroInutilizavel>& ficheiros);
// A record file of the data folder and the length of its records.
struct FicheiroDeRegistos {
    QString nome;
    int comprimento = 0;
    // For a file that may still be in an older layout until it is converted:
    // its cut record (0: none) as the file's own opener tells it, in the layout
    // it is in. Empty for any other file.
    std::function<qint64()> cortado = nullptr;
};
// A record file that ends inside its last record (a copy or a write cut
// short): that record is damaged, and every reader takes it so.
struct FicheiroCortado {
    QString nome;
    qint64 registo = 0;  // the cut record
};
// Those of `ficheiros` that are there and end inside their last record. A
// file that cannot be read is FicheirosInutilizaveis' to name; none is made.
QList<FicheiroCortado> FicheirosCortados(const QList<FicheiroDeRegistos>& ficheiros);
// The member records lost: the numbers of the member slots that read as
// empty (a record of zeros, as a bad sector or a bad copy leaves it) while
// that member's account totals ("socccr.db_", same record number) are not
// all zeros. His account shows he existed, so the slot is no slot never
// written, and every list would leave him out without a word. Two scans of
// the member codes and of the totals; none when either file is not there.
// The same scan of the member file gives `danificadas` the member records
// whose texts hold zeros (FichasSocios::FichaDanificada), which the lists of
// members leave out.
QList<qint64> FichasPerdidas(QList<qint64>* danificadas = nullptr);
// The one message that names the damaged records at start-up (the files cut
// inside their last record, then the member records lost, then those whose
// texts hold zeros); empty when there are none.
QString MensagemRegistosDanificados(const QList<FicheiroCortado>& cortados, const QList<qint64>& fichasPerdidas,
                                    const QList<qint64>& fichasDanificadas = {});

// Whether the member file is among them, unreadable: the program cannot start.
bool SociosIlegiveis(const QList<FicheiroInutilizavel>& ficheiros);
// What the start says before it ends for an unreadable member file.
QString MensagemSociosIlegiveis(const QList<FicheiroInutilizavel>& ficheiros);

// One extra-field listing command (index 0 to 14).
struct ComandoExtra {
    enum Estado { ComoDesenhado, Visivel, Oculto };
    Estado estado = ComoDesenhado;
    QString legenda;  // for Visivel: the field's title, trimmed, in proper case
};
// From records 1 to 15 of "subficha.par"; a missing file hides all fifteen,
// and so does one that cannot be read (the start-up has named it).
std::array<ComandoExtra, 15> ComandosExtra();

// Every word's first letter capital, the others small; blanks kept.
QString MaiusculaInicial(const QString& text);

// Some valid member ("socsave.dbf") has the day and month of `hoje` as birthday.
// An alert only: a file that cannot be read gives no alert (the start-up has
// named it), as do the notes below.
bool HaAniversarios(const QDate& hoje);
// Some valid note ("SocNotas.db_") is dated `hoje`.
bool HaNotas(const QDate& hoje);

// "Sexta-Feira, 25 de Dezembro de 2020": the status bar's long date.
QString LinhaData(const QDate& dia);
// "HH:MM:SS" on a 24-hour clock.
QString LinhaHora(const QTime& hora);

// The program file the desktop shortcut starts ("Ledora.exe" on Windows,
// "Ledora" elsewhere).
QString FicheiroPrograma();

// Creates the shortcut `nome` to `alvo` in `pasta` (on Linux a desktop entry
// "<nome>.desktop"), unless that file already exists. True only when a new
// shortcut was written; every failure gives false.
bool CriarAtalho(const QString& alvo, const QString& pasta, const QString& nome, const QString& argumentos,
                 const QString& pastaTrabalho, qint16 estiloJanela, qint16 indiceIcone);

}  // namespace Arranque
