#include "bank/model/WholeFileSave.h"

#include <QSaveFile>

namespace BankWholeFile {

bool save(const QString& path, QByteArrayView bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // commit() alone can report success after a flush that failed, so the
    // write and the flush are checked here first.
    if (out.write(bytes.data(), bytes.size()) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace BankWholeFile
