/*
 * Fetches web pages over the network and puts them into the text browser's document, keeping the
 * back and forward lists. Typed addresses, clicked links and history steps all pass through
 * open(), which starts the request; its finished signal leads to arrived(), which shows the answer
 * and moves m_current. Pictures take a second path: layout asks loadResource(), which starts a
 * request of its own, and imageArrived() stores the result and has the page laid out again.
 */
#include "platform/widgets/WebBrowser.h"

#include "platform/net/HttpTransfer.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

constexpr qint64 LargestPage = HttpTransfer::MaxPage;
// Counts time without any data, not the whole transfer: a slow page that keeps sending bytes may
// take longer than these 30 seconds.
constexpr int TimeoutMs = 30000;

QNetworkRequest pedido(const QUrl& url)
{
    QNetworkRequest r(url);
    r.setTransferTimeout(TimeoutMs);
    // Redirections are followed, but not from https down to http.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return r;
}

}  // namespace

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent), m_net(new QNetworkAccessManager(this))
{
    // QTextBrowser would otherwise load a clicked link itself, bypassing open() and the history
    // kept here.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Links of another scheme, such as mailto, do nothing. A relative link is resolved against
        // the page shown: b.htm on /docs/a.htm opens /docs/b.htm.
        if (link.scheme() == u"http" || link.scheme() == u"https" || link.isRelative())
            open(m_current.resolved(link), true);
    });
}

void WebBrowser::Navigate(const QString& address)
{
    // Text typed without a scheme, such as a bare host name, becomes an http URL.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isValid() && !address.trimmed().isEmpty())
        open(url, true);
}

void WebBrowser::GoBack()
{
    if (m_back.isEmpty())
        return;
    // At C with A and B behind it, this opens B and leaves A behind and C ahead. Passing false
    // keeps arrived() from recording the step again and emptying m_forward.
    m_forward.push_front(m_current);
    open(m_back.takeLast(), false);
}

void WebBrowser::GoForward()
{
    if (m_forward.isEmpty())
        return;
    m_back.push_back(m_current);
    open(m_forward.takeFirst(), false);
}

void WebBrowser::open(const QUrl& url, bool remember)
{
    if (m_page)
        m_page->abort();
    QNetworkReply* reply = m_net->get(pedido(url));
    m_page = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // Both numbers are tested because a server may announce no length; total is then -1 and
        // only the received count can stop the transfer.
        if (total > LargestPage || received > LargestPage) {
            reply->abort();
            return;
        }
        emit ProgressChange(qint32(received), qint32(std::max<qint64>(0, total)));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, remember] {
        reply->deleteLater();
        arrived(reply, url, remember);
    });
}

void WebBrowser::arrived(QNetworkReply* reply, const QUrl& url, bool remember)
{
    if (reply != m_page)
        return;  // a page the user has left
    m_page = nullptr;
    // An HTTP error still counts as an answer: a 404 has a status, so the server's own error page
    // is shown. Other schemes carry no status and must finish without error.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ||
                          (reply->error() == QNetworkReply::NoError && !url.scheme().startsWith(u"http"));
    if (!answered)
        return;  // nothing came: the page stays as it was
    const QByteArray body = reply->readAll();
    const QUrl shown = reply->url();  // after redirections
    // The first page has no predecessor to record, and loading the same address again leaves both
    // lists alone.
    if (remember && m_current.isValid() && shown != m_current) {
        m_back.push_back(m_current);
        m_forward.clear();
    }
    m_current = shown;
    document()->clear();  // the old page is not laid out again against the new address
    document()->setBaseUrl(shown);
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    // Tested before the xml branch, so image/svg+xml is treated as a picture and not as markup.
    if (type.startsWith(u"image/")) {
        QImage image = QImage::fromData(body);
        document()->addResource(QTextDocument::ImageResource, shown, image);
        setHtml(QStringLiteral("<img src=\"%1\">").arg(shown.toString().toHtmlEscaped()));
    } else if (type.isEmpty() || type.startsWith(u"text/html") || type.contains(u"xml")) {
        // The encoding is taken from the body's byte order mark or meta element; UTF-8 serves when
        // Qt has no decoder for the one named.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
        setHtml(decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body));
    } else if (type.startsWith(u"text/")) {
        setPlainText(QString::fromUtf8(body));
    } else {
        // A program or an archive: it is not shown, and never run.
        setHtml(QStringLiteral("<p>O endereço <b>%1</b> não é uma página que possa ser mostrada.</p>")
                    .arg(shown.toString().toHtmlEscaped()));
    }
    emit ProgressChange(qint32(body.size()), qint32(body.size()));
    emit NavigateComplete(shown);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name)
{
    // Style sheets and the like get nothing. The base class is not called, as it would look the
    // name up among local files.
    if (type != QTextDocument::ImageResource)
        return {};
    const QUrl url = document()->baseUrl().resolved(name);
    if (const auto it = m_images.constFind(url); it != m_images.constEnd())
        return *it;
    // Layout can ask for the same picture many times before it comes; m_fetching holds it to one
    // request.
    if ((url.scheme() == u"http" || url.scheme() == u"https") && !m_fetching.contains(url)) {
        m_fetching.insert(url);
        QNetworkReply* reply = m_net->get(pedido(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            imageArrived(reply, url);
        });
    }
    return {};
}

void WebBrowser::imageArrived(QNetworkReply* reply, const QUrl& url)
{
    m_fetching.remove(url);
    const QByteArray bytes = reply->read(LargestPage);
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image = QImage::fromData(bytes);
    // Must be stored before the new layout below, which calls loadResource() again and looks here.
    m_images.insert(url, image);  // a broken image is not asked for again
    if (image.isNull())
        return;
    // Lay the page out again, now with the picture.
    document()->markContentsDirty(0, document()->characterCount());
}
