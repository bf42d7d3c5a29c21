#pragma once
// The notes file "SocNotas.db_" as the two notes windows use it: the live
// notes of one member, the agenda of every member's live notes within a range
// of days, one note read whole, a note saved (appended at the next free record
// or rewritten in place) and a note annulled. Annulling writes the note's
// Estado alone, so a text saved meanwhile on another workstation is kept.
// The boxes hold line breaks as "\n"; the file keeps them as CR LF.
#include "core/files/Snapshot.h"
#include "core/records/NotaSocio.h"
#include "platform/Failure.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace NotasSocios {

// "\n" (or a lone CR) as CR LF, and back.
QString ParaFicheiro(const QString& caixa);
QString ParaCaixa(const QString& ficheiro);

// One line of a member's note list: the weekday's first three letters, the
// date "dd/mm/yyyy", the record number and the sort key "yyyy/mm/dd".
QStringList LinhaDoSocio(double numReg, const QString& dataNota);

// The lines of the member's live notes (Estado 0, that CodInt), in file order.
// Raises VbError when the file cannot be read.
std::vector<QStringList> DoSocio(double codInt);

// The note at record `numReg`, its text right-trimmed with "\n" line breaks;
// the record as read goes to `lida`, for the save to check.
NotaSocio Ler(double numReg, RecordSnapshot* lida = nullptr);

// What became of a note loaded into a window, checked under the lock before
// its save: as loaded, annulled meanwhile (the annulment wins: the save must
// not write), or otherwise changed by another workstation.
enum class Estado { ComoLida, Anulada, Alterada };
Estado Verificar(const RecordSnapshot& lida);
inline const QString TextoAnulada =
    QStringLiteral("Entretanto, outro posto de trabalho anulou esta nota.\nA anulação mantém-se: nada foi gravado.");

// Saves the note: at record `numReg` when above 0, else appended at the next
// free record. The caller holds the shared-workstation lock. The record number
// written comes back in `gravado`. A failed write leaves the file as it was
// (an append cut short is cut back) and says why.
[[nodiscard]] Failure Gravar(double numReg, double codInt, const QString& data, const QString& texto,
                             double* gravado = nullptr);

// Sets the note's Estado to 1 (annulled), writing those two bytes alone. A
// record beyond the end of the file is left alone.
[[nodiscard]] Failure Anular(double numReg);

// The agenda: one row per live note whose day lies in [de, ate] (day numbers),
// in the eleven columns of the notes-by-date list: NumReg, CodInt,
// "yyyy-mm-dd", weekday name, "dd-mm-yyyy", name, address, locality, phone,
// day number, member number. In file order. Raises VbError when a file cannot
// be read.
enum ColunaAgenda {
    ColNreg = 0,
    ColCodInt,
    ColDataIso,
    ColPara,
    ColData,
    ColNome,
    ColMorada,
    ColLocalidade,
    ColTelefone,
    ColDia,
    ColNumSocio,
    ColunasAgenda
};
std::vector<QStringList> Agenda(double de, double ate);

// The weekday colour of the list by the name's first three letters; invalid
// for another text.
QColor CorDiaSemana(const QString& diaSemana);

// A run of rows of the same weekday shows the name on its first row only: the
// names as shown, given the names of the rows in order.
QStringList DiasMostrados(const QStringList& nomes);

}  // namespace NotasSocios
