/*
 * Looks up widgets and menu actions in a window by object name or by the text on them, then sends
 * the widgets QTest mouse and key events or triggers the action. findControl returns null silently
 * and leaves the report to its caller, while button and the two command functions record the test
 * failure themselves. Clicking and typing ignore a null widget, so a failed lookup passed straight
 * into them is not reported twice. Button captions are read through shown(), so both agree on what
 * a widget reads.
 */
#include "tests/support/UserPath.h"

#include "OCX/frame/ControlBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace UserPath {

namespace {

// Removes every ampersand, not just the accelerator mark: "&Abrir" becomes "Abrir", and an escaped
// "&&" disappears too, so an expected caption must be written without any.
QString withoutAccelerators(QString caption) { return caption.remove(u'&'); }

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

QWidget* findControl(const QWidget* window, const QString& name, int index)
{
    // A negative index takes the first widget of that name. A widget without an Index property
    // reads as 0, so index 0 also matches a control that belongs to no array.
    for (QWidget* w : window->findChildren<QWidget*>(name))
        if (index < 0 || w->property("Index").toInt() == index)
            return w;
    return nullptr;
}

QWidget* button(const QWidget* window, const QString& caption)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool isButton =
            qobject_cast<QAbstractButton*>(w) || (qobject_cast<ControlBase*>(w) && w->property("Caption").isValid());
        // Only visibility is required here: a disabled button is still returned, and click() then
        // reports it.
        if (isButton && w->isVisible() && withoutAccelerators(shown(w)) == caption)
            return w;
    }
    ADD_FAILURE() << "no shown button reads \"" << caption.toStdString() << "\"";
    return nullptr;
}

void click(QWidget* w)
{
    if (!w)
        return;
    if (!usable(w)) {
        ADD_FAILURE() << w->objectName().toStdString() << " cannot be clicked: hidden or disabled";
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void clickItem(QListWidget* list, const QString& text, bool twice)
{
    if (!list)
        return;
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) {
        ADD_FAILURE() << list->objectName().toStdString() << " has no row \"" << text.toStdString() << "\"";
        return;
    }
    // Scrolling comes first because visualItemRect gives viewport coordinates at the current
    // scroll position; a row out of view would otherwise be clicked outside the viewport.
    list->scrollToItem(items.first());
    const QPoint at = list->visualItemRect(items.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void type(QWidget* w, const QString& text)
{
    if (!w)
        return;
    if (!usable(w)) {
        ADD_FAILURE() << w->objectName().toStdString() << " cannot take typing: hidden or disabled";
        return;
    }
    w->setFocus();
    QTest::keyClicks(w, text);
}

namespace {

// Triggers `a` when the user could choose it: shown and enabled, in menus that are enabled.
bool choose(const QWidget* window, QAction* a, const std::string& what)
{
    // The user reaches it only through menus that are shown and enabled themselves.
    for (const QObject* p = a->parent(); p && p != window; p = p->parent())
        if (const auto* m = qobject_cast<const QMenu*>(p); m && !m->menuAction()->isEnabled()) {
            ADD_FAILURE() << "the menu holding " << what << " is disabled";
            return false;
        }
    if (!a->isVisible() || !a->isEnabled()) {
        ADD_FAILURE() << "the command " << what << " is hidden or disabled";
        return false;
    }
    a->trigger();
    return true;
}

}  // namespace

bool command(const QWidget* window, const QString& caption)
{
    // Actions that open a submenu are skipped, so a menu title cannot pass for a command. The
    // first match decides: if it is hidden or disabled the call fails, even when a later action
    // has the same caption.
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->menu() && withoutAccelerators(a->text()) == caption)
            return choose(window, a, "\"" + caption.toStdString() + "\"");
    ADD_FAILURE() << "no menu command reads \"" << caption.toStdString() << "\"";
    return false;
}

bool commandNamed(const QWidget* window, const QString& name, int index)
{
    for (QAction* a : window->findChildren<QAction*>(name))
        if (!a->menu() && (index < 0 || a->property("Index").toInt() == index))
            return choose(window, a, name.toStdString() + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    ADD_FAILURE() << "no menu command named " << name.toStdString();
    return false;
}

QString shown(const QWidget* w)
{
    if (!w)
        return {};
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    // The first property that exists wins, even when its text is empty, so Caption hides Text and
    // Texto.
    if (qobject_cast<const ControlBase*>(w))
        for (const char* member : {"Caption", "Text", "Texto"})
            if (const QVariant v = w->property(member); v.isValid())
                return v.toString();
    return {};
}

}  // namespace UserPath
