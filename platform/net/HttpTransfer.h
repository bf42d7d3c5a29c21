#pragma once
// HTTP over Qt Network, in place of the system's transfer control: a download
// into a local file and the short request that tells whether a site answers.
//
// A download counts only when the server answers 2xx and the body arrives
// whole (as long as its Content-Length, when one is sent). The body goes to a
// temporary file beside the target, renamed over it only then; otherwise the
// temporary file is removed and the target left as it was. The body is read
// in pieces of at most 1024 bytes, each reported as it is written. Events keep
// running while the transfer waits (the caller guards against re-entry).
#include <QString>
#include <QUrl>
#include <functional>

namespace HttpTransfer {

constexpr int Piece = 1024;
constexpr int DefaultTimeoutMs = 30000;  // without a byte for this long, the transfer ends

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
    QString error;           // Portuguese, when !ok
};

// GET `url` into `target` (a new or replaced file).
Result Download(const QUrl& url, const QString& target, const Observer& observer = {},
                int timeoutMs = DefaultTimeoutMs);

// Whether the host of `url` answers an HTTP request (any status) within the time.
bool Answers(const QUrl& url, int timeoutMs = 5000);

}  // namespace HttpTransfer
