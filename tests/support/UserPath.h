#pragma once
// Drives a window the way its user does: finds each control by its system name
// (its objectName; `index` for a control array), clicks and types with QTest,
// triggers a menu command by the caption the user reads once it is enabled, and
// reads back what the user sees. A control that is missing, hidden or disabled
// where the user would need it fails the test.
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

class QAction;
class QListWidget;

namespace UserPath {

QWidget* findControl(const QWidget* window, const QString& name, int index = -1);

// The control named `name`, or null with a test failure.
template <class T = QWidget> T* control(const QWidget* window, const QString& name, int index = -1)
{
    T* c = qobject_cast<T*>(findControl(window, name, index));
    if (!c)
        ADD_FAILURE() << "no control " << name.toStdString() << (index >= 0 ? "(" + std::to_string(index) + ")" : "")
                      << " of that kind";
    return c;
}

// The shown button (a QAbstractButton or a control with a Caption) that reads `caption`.
QWidget* button(const QWidget* window, const QString& caption);

// A left click in the middle of `w`, which must be shown and enabled.
void click(QWidget* w);
// A click (or, with `twice`, a double click) on the row of `list` that reads `text`.
void clickItem(QListWidget* list, const QString& text, bool twice = false);
// Types `text` into `w` after giving it the focus.
void type(QWidget* w, const QString& text);

// The menu command of `window` whose caption reads `caption` (accelerator marks
// ignored): triggered when it is visible and enabled; false, with a test
// failure, when it is missing or the user could not choose it.
bool command(const QWidget* window, const QString& caption);
// The same for the command of system name `name` (`index` within a command array).
bool commandNamed(const QWidget* window, const QString& name, int index = -1);

// What the user reads on `w`: a label's, button's or text box's text, a
// control's Caption (or Text).
QString shown(const QWidget* w);

}  // namespace UserPath
