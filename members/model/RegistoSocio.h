#pragma once
// Writing one member's record of a per-member file (observations, family) so
// that a failed write changes nothing the user could lose: the record is
// written whole at the member's record number; when the write fails part way,
// or after extending the file, the file is cut back to the length it had, and
// the reason comes back in Portuguese.
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QString>

namespace RegistosSocio {

// Writes `registo` (one whole record) at record `numero` of `ficheiro`, whose
// records are `comprimento` bytes long. `oQue` names what is being saved in
// the message ("as observações", "o agregado familiar").
[[nodiscard]] Failure GravarRegisto(const QString& ficheiro, int comprimento, qint64 numero, QByteArrayView registo,
                                    const QString& oQue);

}  // namespace RegistosSocio
