#pragma once
// A member selection file (".crv"): one line per selected member, the
// internal code as a quoted decimal text and CR LF ("\"137\"\r\n"), in the
// rows' order; a member may stand on several lines. Writers always append.
// The circular letters read and write the same files.
//
// Reading follows the sequential-input rules: blanks before an item are
// skipped; an item that starts with a double quotation mark runs to the next
// one and the quotes are dropped; any other runs to the next comma or the end
// of the line. An item counts only when it is a whole number from 1 to the
// member file's record count; any other is skipped and counted, so a damaged
// or foreign file never reaches past the member file.
#include "platform/Failure.h"

#include <QList>
#include <QString>

namespace SeleccaoSocios {

// The lines of the codes, in order.
QByteArray Linhas(const QList<qint64>& codigos);

// Appends the lines to the file (created when missing). The file is replaced
// whole with its old bytes and the new lines, so a full disk leaves it as it
// was and the reason comes back.
[[nodiscard]] Failure Acrescentar(const QString& ficheiro, const QList<qint64>& codigos);

struct Lidos {
    QList<qint64> codigos;  // in file order
    int ignorados = 0;      // items that name no member record
    Failure falha;          // the file could not be read
};
// The codes of a selection's bytes, with the member file's record count.
Lidos Ler(QByteArrayView bytes, qint64 registos);
// The codes of a selection file.
Lidos LerFicheiro(const QString& ficheiro, qint64 registos);

// What the user is told about skipped items; empty when none was skipped.
QString AvisoIgnorados(int ignorados);

}  // namespace SeleccaoSocios
