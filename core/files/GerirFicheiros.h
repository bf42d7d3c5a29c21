#pragma once
// Files and folders: existence, spool names, next free record, special folders,
// parts of paths, searches, free space, folder creation and the backup archive.
// Paths may use either separator; names match in any letter case.
#include "platform/fs/FileAccess.h"

#include <QString>

namespace GerirFicheiros {

// Whether the file (surrounding spaces removed; any letter case, either
// separator, relative to the data folder) is there to be read: true when it
// is, false when the system says there is no such entry. A name that is there
// but cannot be read as a file (a folder, no permission, an input/output
// error, a file another program holds) is never taken for a missing one, to be
// created or started blank over: it raises a RaisedFailure naming the file and
// the reason, which the event boundary shows.
bool FicheiroExiste(const QString& path);
// The same answer without raising, for the few callers that tell the three
// apart themselves (a member's photo that is there but cannot be shown).
FileAccess::Existence Existencia(const QString& path);
// The whole content of a file of the data folder (any letter case, either
// separator): empty, and saying so, when it is missing; a file that is there
// but cannot be read raises (a RaisedFailure naming it), never reads as empty.
FileAccess::Content LerFicheiro(const QString& name, qint64 limit = std::numeric_limits<qint32>::max() - 1);

// Creates a new, empty spool file "CRV<n>.tmp" in the user's private temporary
// folder (made exclusively, readable by the user alone) and returns its path;
// an empty text when none could be made.
QString FicheiroTemporario();

// The record to append at: length / recordLength + 1, halves to even; 0 when
// the record length is 0 or the length is unknown (negative).
qint32 ProximoRegisto(qint64 fileLength, double recordLength);

QString PastaDoCaminho(const QString& path);
QString NomeDoFicheiro(const QString& path);

// The program's per-user folders, with a separator at the end: PastaWindows is
// its data folder, PastaSistema the "system" folder inside it (the background
// picture path, ...), and PastaTemporaria the private folder of the spool files.
QString PastaWindows();
QString PastaSistema();
QString PastaTemporaria();

// Shell special folders by their identifier: 0 and 16 the desktop, 5 the
// documents folder, 26 the per-user data folder; an empty text otherwise.
QString PastaEspecial(qint32 id);
constexpr qint32 CSIDL_DESKTOP = 0;
constexpr qint32 CSIDL_PERSONAL = 5;
constexpr qint32 CSIDL_DESKTOPDIRECTORY = 16;
constexpr qint32 CSIDL_APPDATA = 26;

bool EPasta(const QString& path);
bool EPastaTexto(const QString& path);

// `base` gets its final separator in the caller's variable.
QString CaminhoRelativo(const QString& path, QString& base);

// Depth-first search for `name` below `folder`; hidden folders (on Windows also
// those with the read-only attribute) and links are not entered; the caller's
// folder gets its final separator; the path found uses "/". Errors are ignored.
QString ProcurarFicheiroPastas(QString& folder, const QString& name);
// Breadth-first search for the first path ending in `ending` (any case) below
// `root`, hidden folders included.
QString ProcurarFicheiroDisco(const QString& ending, const QString& root);

QString ComBarraFinal(QString& path);
QString ComBarraFinal2(QString path);

bool CriarFicheiroVazio(const QString& path);
void Esperar(qint32 ms);

// Free bytes of the drive (on Linux, of the file system of the data folder).
qint64 EspacoLivreBytes(const QString& driveLetter);
qint32 EspacoLivreMB(const QString& driveLetter);
// Label of the volume; the caller's drive text is completed to a root. Raises
// VbError with the system's error code on failure.
QString NomeDoVolume(QString& drive);

// Creates every missing folder of the path; raises VbError on failure.
void CriarPastas(const QString& path);

QString NomeAbreviado(const QString& name);

// Packs the data files ("*.d*", "*.i*" of the current folder, links left out)
// into the archive, which replaces any previous one only when it is whole.
// Returns the error text to show (also when there is nothing to pack), or an
// empty text.
QString CopiaSegurancaZip(const QString& zipPath);

}  // namespace GerirFicheiros

namespace EspacoEmDisco {
// Raise VbError when the path has no volume.
qint64 EspacoLivre(const QString& path);
qint64 TamanhoDisco(const QString& path);
}  // namespace EspacoEmDisco

namespace ProcurarFicheiro {
// As GerirFicheiros::ProcurarFicheiroPastas, but a folder that cannot be listed
// raises VbError to the caller.
QString ProcurarFicheiro(QString& folder, const QString& name);
QString ComBarraFinal(QString path);
bool EPasta(const QString& path);
}  // namespace ProcurarFicheiro
