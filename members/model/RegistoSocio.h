#pragma once
// Reading and writing one member's record of a per-member file (second
// record, extra fields, observations, family) so that nothing shown or saved
// rests on a record the file ends inside: that record, cut, is named (file and
// record) and none of its fields is shown, since a text cut short reads as a
// shorter one; and no write goes over it, or past it, since a whole record
// written there would pass the cut bytes off as sound. Writing is so that a
// failed write changes nothing the user could lose: the record is written
// whole at the member's record number; when the write fails part way, or
// after extending the file, the file is cut back to the length it had, and
// the reason comes back in Portuguese.
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QString>

class RecordFile;

namespace RegistosSocio {

// What is told of record `registo`, the last of `ficheiro`, cut: the file and
// the record, then `consequencia` ("as observações deste sócio não podem ser
// mostradas").
QString AvisoCortado(const QString& ficheiro, qint64 registo, const QString& consequencia);

// Record `numero` of `f` (the file `ficheiro`) when the file ends inside it:
// a failure naming it (AvisoCortado with `consequencia`); empty when the
// record is whole or lies beyond the end. A file whose length is a whole
// number of records of its older layout (`antigo`, "socfam.dbf" before its
// conversion) is in that layout, not cut, as the start-up judges it.
Failure Cortado(const QString& ficheiro, const RecordFile& f, qint64 numero, const QString& consequencia,
                int antigo = 0);

// Writes `registo` (one whole record) at record `numero` of `ficheiro`, whose
// records are `comprimento` bytes long. `oQue` names what is being saved in
// the message ("as observações", "o agregado familiar"). A file that ends
// inside record `numero` or one before it is refused, nothing written (a file
// in its older layout `antigo` is not cut, as for Cortado). A file that only
// this program appends to (the notes) holds no one else's record in its cut
// tail, only its own interrupted append: with `Acrescento::SobreOInterrompido`
// the next record is written over it.
enum class Acrescento { Recusa, SobreOInterrompido };
[[nodiscard]] Failure GravarRegisto(const QString& ficheiro, int comprimento, qint64 numero, QByteArrayView registo,
                                    const QString& oQue, int antigo = 0, Acrescento acrescento = Acrescento::Recusa);

}  // namespace RegistosSocio
