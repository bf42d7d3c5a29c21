/*
 * Fetches a URL into a partial file and copies it over the target only after every check has
 * passed; a HEAD request answers the shorter question whether a host replies. Download() waits in
 * a local event loop while its lambdas share `result`, `stopped` and `writeFailed`: one judges the
 * announced length, the other moves the body to disk in pieces. After the loop these are turned
 * into one error text, the reasons for stopping first. A Body object owns the partial file, so it
 * goes on each return path.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/fs/FileMaking.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <cerrno>
#include <memory>

namespace HttpTransfer {

namespace {

// Redirects are followed, but not from https to http. The timeout counts time without data, not
// the whole transfer.
QNetworkRequest request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest r(url);
    r.setTransferTimeout(timeoutMs);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return r;
}

// Without an HTTP answer the attribute is missing and converts to 0, which the callers take as "no
// answer".
int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A status outside 2xx goes before Qt's error code, since it says more: a 404 is shown with its
// number and phrase. Empty when there is neither a bad status nor an error.
QString reason(const QNetworkReply& reply, const QUrl& url, int status)
{
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("O servidor respondeu %1 %2.")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    switch (reply.error()) {
    case QNetworkReply::NoError: return {};
    // An expired transfer timeout may show as a cancelled operation. Aborts made by Download()
    // itself are sorted out before this function is asked.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError: return QStringLiteral("O servidor %1 não respondeu a tempo.").arg(url.host());
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Não foi possível ligar ao servidor %1.").arg(url.host());
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("A transferência foi interrompida.");
    default: return reply.errorString();
    }
}

QString tooLarge(qint64 maxBytes)
{
    // Rounded up to whole megabytes: a limit of 1048577 bytes is shown as 2 MB, not 1.
    return QStringLiteral("O ficheiro a transferir excede o tamanho máximo permitido (%1 MB). Nada foi gravado.")
        .arg((maxBytes + (1 << 20) - 1) >> 20);
}

// The body as it arrives: a new file of this account's alone in the work
// folder, made as every file is (FileMaking), removed when the transfer ends.
class Body : public QFile {
public:
    explicit Body(const QString& folder)
    {
        // Tries random names until a new file can be made. Only EEXIST and IsLink lead to another
        // name; other errors would come back with any name, so they end the loop, and Download()
        // reports errno.
        for (int attempt = 0; attempt < 100 && !isOpen(); ++attempt) {
            const QString name = QDir(folder).filePath(
                PartialPrefix + QString::number(QRandomGenerator::global()->bounded(1u << 30), 36));
            errno = 0;
            if (FileMaking::open(*this, name, FileMaking::Need::New, nullptr, FileMaking::Share::Private))
                m_name = name;
            else if (errno != EEXIST && errno != WholeFiles::IsLink)
                break;
        }
    }
    ~Body() override
    {
        // Closed first, as Windows does not remove a file that is still open. m_name is set only
        // after a successful open, so a file this object did not make is never removed.
        close();
        if (!m_name.isEmpty())
            QFile::remove(m_name);
    }
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

private:
    QString m_name;
};

// Copies the whole body over `target`.
Failure saveBody(QFile& body, const QString& target)
{
    // Cleared so that an old value is not taken for this failure; EIO serves when the system gives
    // no reason.
    errno = 0;
    if (!body.flush())
        return WholeFiles::fromSystemError(errno ? errno : EIO, target);
    // Writing left the position at the end of the body; the copy starts from the beginning.
    if (!body.seek(0))
        return WholeFiles::fromSystemError(EIO, target, true);
    WholeFileWriter out(target);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = body.read(buffer.data(), buffer.size());
        if (n < 0)
            return WholeFiles::fromSystemError(EIO, target, true);
        // A failed write leaves the loop as the end of the body does; the result is then what
        // commit() returns.
        if (n == 0 || !out.write(QByteArrayView(buffer.constData(), n)))
            break;
    }
    return out.commit();
}

}  // namespace

Result Download(const QUrl& url, const QString& target, qint64 maxBytes, const QString& workFolder,
                const Observer& observer, int timeoutMs)
{
    Result result;
    if (!url.isValid() || url.scheme().isEmpty()) {
        result.error = QStringLiteral("O endereço \"%1\" não é válido.").arg(url.toString());
        return result;
    }
    Body body(workFolder);
    if (!body.isOpen()) {
        result.error =
            WholeFiles::fromSystemError(errno ? errno : EACCES, QDir(workFolder).filePath(PartialPrefix)).text;
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest r = request(url, timeoutMs);
    // Asks for the whole body as a range; a server that honours it answers 206, which the 2xx
    // check below accepts.
    r.setRawHeader("Range", "bytes=0-");
    std::unique_ptr<QNetworkReply> reply(manager.get(r));
    QEventLoop loop;
    bool headersSeen = false, stopped = false;
    Failure writeFailed;

    auto onHeaders = [&] {
        // Both metaDataChanged and each pump() come here; the observer must hear of the headers
        // once.
        if (headersSeen)
            return;
        headersSeen = true;
        result.status = statusOf(*reply);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        result.announced = length.isValid() ? length.toLongLong() : -1;
        if (result.announced > maxBytes) {
            result.tooLarge = stopped = true;
            // Aborting finishes the reply, and that ends the event loop.
            reply->abort();
            return;
        }
        if (observer.headers)
            observer.headers(std::max<qint64>(0, result.announced));
    };
    // Whole pieces while the body arrives, the rest once it has all come.
    auto pump = [&](bool finished) {
        // The announced length is judged before any byte is written, even if no header signal came
        // first.
        onHeaders();
        // With 2500 bytes waiting, two pieces of 1024 are taken and 452 stay until more arrives or
        // the final call takes them.
        while (!stopped && (reply->bytesAvailable() >= Piece || (finished && reply->bytesAvailable() > 0))) {
            const QByteArray piece = reply->read(Piece);
            // Checked before writing, so the file never passes the limit: with 1024 bytes received
            // and a limit of 2000, a second full piece is not written.
            if (result.received + piece.size() > maxBytes) {
                result.tooLarge = stopped = true;
                break;
            }
            errno = 0;
            if (body.write(piece) != piece.size()) {
                writeFailed = WholeFiles::fromSystemError(errno ? errno : EIO, target);
                stopped = true;
                break;
            }
            result.received += piece.size();
            // `stopped` without a size or write failure is read below as a cancellation.
            if (observer.piece && !observer.piece(result.received))
                stopped = true;
        }
        if (stopped)
            reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, onHeaders);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] { pump(false); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would never quit the loop.
    if (!reply->isFinished())
        loop.exec();
    if (!stopped)
        pump(true);

    if (result.status == 0)
        result.status = statusOf(*reply);
    const bool answered = result.status >= 200 && result.status <= 299;
    // Without a Content-Length there is nothing to compare, so the length counts as right.
    const bool whole = result.announced < 0 || result.received == result.announced;
    // An abort also leaves an error in the reply, so the reasons for stopping come first;
    // otherwise a body that is too large would be reported as a server that did not answer in
    // time.
    if (result.tooLarge) {
        result.error = tooLarge(maxBytes);
    } else if (writeFailed) {
        result.error = writeFailed.text;
    } else if (stopped) {
        result.error = QStringLiteral("A transferência foi cancelada.");
    } else if (!answered || reply->error() != QNetworkReply::NoError) {
        result.error = reason(*reply, url, result.status);
        // reason() is empty when there was neither a status nor a Qt error, and a failure must
        // carry a text.
        if (result.error.isEmpty())
            result.error = QStringLiteral("A transferência falhou.");
    } else if (!whole) {
        result.error = QStringLiteral("A transferência foi interrompida: chegaram %1 de %2 bytes.")
                           .arg(result.received)
                           .arg(result.announced);
    } else if (const Failure f = saveBody(body, target); f) {
        result.error = f.text;
    } else {
        result.ok = true;
    }
    return result;  // the partial body goes with `body`
}

bool Answers(const QUrl& url, int timeoutMs)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QNetworkAccessManager manager;
    // HEAD asks for the headers alone, so no body is transferred; a 404 or 500 still proves that
    // the host answers.
    std::unique_ptr<QNetworkReply> reply(manager.head(request(url, timeoutMs)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return statusOf(*reply) != 0;
}

}  // namespace HttpTransfer
