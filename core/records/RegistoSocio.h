#pragma once
// Reading and writing one member's record of a per-member file (second
// record, extra fields, observations, family) so that nothing shown, printed
// or saved rests on a damaged record. A record is damaged when the file ends
// inside it (cut), or when one of its text fields holds zero bytes among its
// other bytes: text then zeros, or zeros then text, as a block of zeros from a
// bad copy or a bad sector leaves the records it starts and ends in. This
// program pads every text with spaces, and a field never written is all
// zeros, so a field or a record wholly of zeros is no damage. A damaged record
// is named (file and record) and none of its fields is shown, since a text
// cut short or missing its first characters reads as another, sound text; and
// no write goes over it (nor past a cut one), since a whole record written
// there would pass the damaged bytes off as sound. Writing is so that a failed
// write changes nothing the user could lose: the record is written whole at
// the member's record number; when the write fails part way, or after
// extending the file, the file is cut back to the length it had, and the
// reason comes back in Portuguese.
#include "core/files/RecordFields.h"
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

class RecordFile;

namespace RegistosSocio {

// Whether a text field among `campos` of the record `registo` holds zero
// bytes among other bytes (a field wholly of zeros was never written).
bool TextosComZeros(const std::vector<FieldPlace>& campos, QByteArrayView registo);
template <class R> bool TextosComZeros(QByteArrayView registo) { return TextosComZeros(fieldPlaces<R>(), registo); }

// Why a record whose texts hold zeros is damaged, in the words every message
// of it uses.
inline const QString ZerosNoMeio = QStringLiteral("os seus textos têm zeros no meio (um bloco de zeros, de uma cópia "
                                                  "mal feita ou de um sector danificado do disco)");

// What is told of record `registo`, the last of `ficheiro`, cut: the file and
// the record, then `consequencia` ("as observações deste sócio não podem ser
// mostradas").
QString AvisoCortado(const QString& ficheiro, qint64 registo, const QString& consequencia);
// What is told of record `registo` of `ficheiro` whose texts hold zeros.
QString AvisoZeros(const QString& ficheiro, qint64 registo, const QString& consequencia);

// Record `numero` of `f` (the file `ficheiro`, opened with the length of its
// records, whose fields are `campos`), read as `registo`, when it is damaged:
// the file ends inside it, or its texts hold zeros. A failure naming it
// (AvisoCortado or AvisoZeros with `consequencia`); empty when the record is
// sound, never written, or lies beyond the end. The one judgement of a
// member's record: every reader that shows or prints one asks here.
Failure Danificado(const QString& ficheiro, const RecordFile& f, qint64 numero, const std::vector<FieldPlace>& campos,
                   QByteArrayView registo, const QString& consequencia);
template <class R>
Failure Danificado(const RecordFile& f, qint64 numero, QByteArrayView registo, const QString& consequencia)
{
    return Danificado(R::fileName, f, numero, fieldPlaces<R>(), registo, consequencia);
}

// Record `numero` of `ficheiro` as a print or a list that never shows a
// damaged record takes it: its bytes, or zeros (a record never written) when
// it is damaged (Danificado). Raises when the file cannot be read.
QByteArray LerSeInteiro(const QString& ficheiro, int comprimento, qint64 numero, const std::vector<FieldPlace>& campos);
template <class R> R LerSeInteiro(qint64 numero)
{
    return recordFromBytes<R>(LerSeInteiro(R::fileName, R::length, numero, fieldPlaces<R>()));
}

// Writes `registo` (one whole record) at record `numero` of `ficheiro`, whose
// records are `comprimento` bytes long and hold the fields `campos`. `oQue`
// names what is being saved in the message ("as observações", "o agregado
// familiar"). A file that ends inside record `numero` or one before it is
// refused, and so is a record `numero` whose texts hold zeros: nothing is
// written. A file that only this program appends to (the notes) holds no one
// else's record in its cut tail, only its own interrupted append: with
// `Acrescento::SobreOInterrompido` the next record is written over it.
enum class Acrescento { Recusa, SobreOInterrompido };
[[nodiscard]] Failure GravarRegisto(const QString& ficheiro, int comprimento, qint64 numero, QByteArrayView registo,
                                    const QString& oQue, const std::vector<FieldPlace>& campos,
                                    Acrescento acrescento = Acrescento::Recusa);
template <class R> [[nodiscard]] Failure GravarRegisto(qint64 numero, const R& registo, const QString& oQue,
                                                       Acrescento acrescento = Acrescento::Recusa)
{
    return GravarRegisto(R::fileName, R::length, numero, recordBytes(registo), oQue, fieldPlaces<R>(), acrescento);
}

}  // namespace RegistosSocio
