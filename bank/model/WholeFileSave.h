#pragma once
// Saves a whole file so that a failure never passes for success: the bytes go
// to a temporary file beside the target, which is flushed and checked before it
// is renamed over the target. On any failure the old file stays byte-identical.
//
// A local stand-in for the shared whole-file save of platform/fs; the bank
// files switch to that one when it lands (same contract).
#include <QByteArrayView>
#include <QString>

namespace BankWholeFile {

// `path` as given (no case matching); false when anything failed.
[[nodiscard]] bool save(const QString& path, QByteArrayView bytes);

}  // namespace BankWholeFile
