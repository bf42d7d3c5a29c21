#pragma once
// Catches every message the program shows while it lives (through MsgBox's
// sink) and answers each with the next scripted button, or with the first
// button offered when the script is empty.
#include "platform/widgets/MsgBox.h"

#include <QList>
#include <QString>

struct ShownMessage {
    QMessageBox::Icon icon;
    QString text;
    QMessageBox::StandardButtons buttons;
};

class MessageRecorder {
public:
    MessageRecorder()
    {
        MsgBox::setSink([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
            shown.append({icon, text, buttons});
            if (!answers.isEmpty())
                return answers.takeFirst();
            for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
                if (buttons.testFlag(QMessageBox::StandardButton(b)))
                    return QMessageBox::StandardButton(b);
            return QMessageBox::Ok;
        });
    }
    ~MessageRecorder() { MsgBox::setSink({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage& m : shown)
            t << m.text;
        return t;
    }

    QList<ShownMessage> shown;
    QList<QMessageBox::StandardButton> answers;  // the buttons to choose, in order
};
