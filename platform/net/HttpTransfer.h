#pragma once
// HTTP over Qt Network, in place of the system's transfer control: a download
// into a local file and the short request that tells whether a site answers.
//
// A download counts only when the server answers 2xx and the body arrives
// whole (as long as its Content-Length, when one is sent) and within the
// largest size allowed for its kind. The body goes to a file of its own in a
// work folder (the program's temporary folder), and is saved whole over the
// target only then; otherwise the partial body is removed and the target left
// as it was. A length announced above the limit stops the transfer before any
// byte is written; a body that grows past it stops it as soon as it does. The body is read
// in pieces of at most 1024 bytes, each reported as it is written. Events keep
// running while the transfer waits (the caller guards against re-entry).
#include <QString>
#include <QUrl>
#include <functional>

namespace HttpTransfer {

constexpr int Piece = 1024;
constexpr int DefaultTimeoutMs = 30000;  // without a byte for this long, the transfer ends

// The largest file of each kind the program downloads.
constexpr qint64 MaxHelpArchive = qint64(64) << 20;
constexpr qint64 MaxUpdateArchive = qint64(256) << 20;
constexpr qint64 MaxPage = qint64(16) << 20;

// The partial body's name in the work folder starts with this.
inline const QString PartialPrefix = QStringLiteral("ledora-transferencia-");

struct Observer {
    // The headers came: the announced length (0 when none or not a number).
    std::function<void(qint64 announced)> headers;
    // A piece was written: the bytes received so far. False stops the transfer.
    std::function<bool(qint64 received)> piece;
};

struct Result {
    bool ok = false;
    int status = 0;          // the HTTP status; 0 when no answer came
    qint64 announced = -1;   // Content-Length; -1 when none was sent
    qint64 received = 0;
    bool tooLarge = false;   // stopped at the size limit
    QString error;           // Portuguese, when !ok
};

// GET `url` into `target` (a new or replaced file), at most `maxBytes` long,
// receiving the body in `workFolder`.
Result Download(const QUrl& url, const QString& target, qint64 maxBytes, const QString& workFolder,
                const Observer& observer = {}, int timeoutMs = DefaultTimeoutMs);

// Whether the host of `url` answers an HTTP request (any status) within the time.
bool Answers(const QUrl& url, int timeoutMs = 5000);

}  // namespace HttpTransfer
