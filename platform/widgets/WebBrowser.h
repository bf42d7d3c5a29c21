#pragma once
// The web window's browser: pages fetched over HTTP with Qt Network and shown
// as rich text by QTextBrowser. No browser engine runs, so pages show without
// their scripts, and nothing a page names is ever run. Links navigate; the
// history goes back and forward; images come as they arrive.
#include <QHash>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;

class WebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    // Fetches the page and shows it when it has come; the history grows.
    void Navigate(const QString& address);
    void GoBack();
    void GoForward();
    QUrl LocationURL() const { return m_current; }
    bool busy() const { return m_page; }

signals:
    // While a page loads: bytes received of the bytes announced (0 when
    // unknown); when it has come, its length twice.
    void ProgressChange(qint32 progress, qint32 maximum);
    void NavigateComplete(const QUrl& url);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void open(const QUrl& url, bool remember);
    void arrived(QNetworkReply* reply, const QUrl& url, bool remember);
    void imageArrived(QNetworkReply* reply, const QUrl& url);

    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_page;
    QUrl m_current;
    QList<QUrl> m_back, m_forward;
    QHash<QUrl, QImage> m_images;
    QSet<QUrl> m_fetching;
};
