#pragma once
// A label no one sees, through which one window hands work to another: the
// caller writes the caption and the owner's `changed` handler runs at once,
// before setCaption returns, and only when the text really changed.
#include <QObject>
#include <QString>

class HiddenLabel : public QObject {
    Q_OBJECT
public:
    explicit HiddenLabel(const QString& name, QObject* parent = nullptr);

    QString name() const { return objectName(); }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

signals:
    void changed(const QString& caption);

private:
    QString m_caption;
};
