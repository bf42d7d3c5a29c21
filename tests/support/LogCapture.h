#pragma once
// Catches the log lines of one logging category while it lives (one capture
// at a time), for a test to read what the program logged.
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <utility>

class LogCapture {
public:
    explicit LogCapture(QByteArray category)
        : m_category(std::move(category)), m_previous(qInstallMessageHandler(&LogCapture::handle))
    {
        s_current = this;
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && s_current->m_category == context.category)
            s_current->lines << text;
    }
    static inline LogCapture* s_current = nullptr;
    QByteArray m_category;
    QtMessageHandler m_previous;
};
