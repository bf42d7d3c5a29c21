#pragma once
// Every message the program shows goes through here: one place that tests can
// intercept (setSink). Message boxes carry no title of their own: they show
// the application's. A refusal carries the critical icon, a notice the
// information icon. The standard buttons read in Portuguese (QtPortuguese).
// A message shows the normal pointer while it waits for the answer, and the
// hourglass comes back after it when the work was showing it. The focus leaves
// a box before the box is destroyed.
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace MsgBox {

// Shows `text` with `icon` and `buttons` and returns the button chosen. A
// message the system gives a title of its own shows `title` instead.
// `defaultButton`, when given, is the one Enter presses.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QString& title = {},
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

void info(QWidget* parent, const QString& text);
// No icon: a control's own notice.
void plain(QWidget* parent, const QString& text);
void critical(QWidget* parent, const QString& text);
void exclamation(QWidget* parent, const QString& text);
bool yesNo(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Question,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// Abort, Retry or Ignore.
QMessageBox::StandardButton abortRetryIgnore(QWidget* parent, const QString& text);

// Where messages go instead of a message box (tests); an empty sink restores
// the boxes. The sink's answer is the button chosen.
using Sink =
    std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString&, QMessageBox::StandardButtons)>;
void setSink(Sink sink);

}  // namespace MsgBox
