#pragma once
// Real message boxes closed the way a user closes them: while an instance
// lives, every message box that shows gets a key as soon as it shows, as a
// user's Enter reaches a box that has just come up. What each box said is kept. Unlike MessageRecorder nothing
// is intercepted: the box is built, shown, answered and destroyed as in the
// program, focus changes included.
#include "platform/widgets/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class RealMessageBoxes {
public:
    explicit RealMessageBoxes(Qt::Key key = Qt::Key_Return) : m_key(key)
    {
        MsgBox::setSink({});
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeShown(); });
        m_timer.start(10);
    }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    QStringList texts;                            // what the closed boxes said, in order
    QList<QMessageBox::StandardButton> defaults;  // the button Enter would press on each
    QList<QSize> sizes;                           // each box's size as shown, its frame included

private:
    void closeShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || m_closing.contains(box))
                continue;
            m_closing << box;
            texts << box->text();
            sizes << box->frameGeometry().size();
            QAbstractButton* byEnter = box->defaultButton();
            defaults << (byEnter ? box->standardButton(byEnter) : QMessageBox::NoButton);
            // The key goes where the user's key goes: to the box's focused
            // button once the platform has activated it, else to the box,
            // which hands Enter to its default button (a key pressed as the
            // box comes up).
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : static_cast<QWidget*>(box), m_key);
            return;  // one box a tick: the next may be the answer to this one
        }
    }

    Qt::Key m_key;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_closing;
};
