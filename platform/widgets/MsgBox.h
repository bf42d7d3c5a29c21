#pragma once
// Message boxes carry no title of their own: they show the application's. A
// refusal carries the critical icon, a notice the information icon.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace MsgBox {
void info(QWidget* parent, const QString& text);
void critical(QWidget* parent, const QString& text);
void exclamation(QWidget* parent, const QString& text);
bool yesNo(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Question);
// Abort, Retry or Ignore.
QMessageBox::StandardButton abortRetryIgnore(QWidget* parent, const QString& text);
}  // namespace MsgBox
