#include "core/windows/WindowBase.h"

#include "core/windows/EventBoundary.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

WindowBase::WindowBase(const QString& name, const QString& caption, QSizeF designTwips, QWidget* parent)
    : QWidget(parent), m_designTwips(designTwips)
{
    setObjectName(name);
    setWindowTitle(caption);
    const QSize design(Twips::toPixels(designTwips.width()), Twips::toPixels(designTwips.height()));
    m_layout.setDesignSize(design);
    resize(design);
}

WindowBase::~WindowBase()
{
    // The window's own widgets are destroyed after this: a handler of the
    // derived window, gone by now, must not hear of their focus.
    for (const QMetaObject::Connection& c : std::as_const(m_focusHandlers))
        disconnect(c);
    releaseOwner();
}

void WindowBase::onFocusChange(FocusHandler handler)
{
    m_focusHandlers << connect(qApp, &QApplication::focusChanged, this,
                               [this, handler = std::move(handler)](QWidget* antes, QWidget* agora) {
                                   QWidget* de = ownWholeWidget(antes);
                                   QWidget* para = ownWholeWidget(agora);
                                   if (de || para)
                                       handler(de, para);
                               });
}

QWidget* WindowBase::ownWholeWidget(QWidget* w) const
{
    // isAncestorOf stops at a window's edge: a message box or a dialog over
    // this window is not one of its widgets, though it is one of its children.
    if (!w || !(w == this || isAncestorOf(w)))
        return nullptr;
    // While Qt destroys a widget's children it empties their places in its
    // list one by one: a widget whose parent (or any parent up to the window)
    // has an empty place is being destroyed with it.
    for (const QObject* o = w->parent(); o && o != this; o = o->parent())
        if (o->children().contains(nullptr))
            return nullptr;
    return w;
}

HiddenLabel* WindowBase::addHiddenLabel(const QString& name, const QString& caption)
{
    auto* label = new HiddenLabel(name, this);
    label->setCaption(caption);
    return label;
}

HiddenLabel* WindowBase::hiddenLabel(const QString& name)
{
    for (HiddenLabel* l : hiddenLabels())
        if (l->name().compare(name, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

QList<HiddenLabel*> WindowBase::hiddenLabels() const { return findChildren<HiddenLabel*>(Qt::FindDirectChildrenOnly); }

void WindowBase::openChild(WindowBase* child)
{
    if (!child || child == this)
        return;
    setEnabled(false);
    child->m_disabledOwner = this;
    child->show();
    child->raise();
    child->activateWindow();
}

void WindowBase::releaseOwner()
{
    if (QWidget* owner = m_disabledOwner) {
        m_disabledOwner = nullptr;
        owner->setEnabled(true);
        owner->raise();
        owner->activateWindow();
    }
}

bool WindowBase::event(QEvent* event)
{
    bool handled = true;
    EventBoundary::Run(this, [&] { handled = QWidget::event(event); });
    return handled;
}

void WindowBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())  // minimising is not leaving
        releaseOwner();
}

void WindowBase::closeEvent(QCloseEvent* event)
{
    if (m_busy > 0) {
        m_closePending = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Closing a window unloads it: the command that opens it next loads it
    // afresh, and a window that shows itself when loaded or given its mode
    // shows itself again.
    if (event->isAccepted())
        unload();
}

void WindowBase::unload()
{
    if (m_busy > 0) {
        m_unloadPending = true;
        return;
    }
    hide();
    emit unloaded();
    deleteLater();
}

void WindowBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_layout.apply(size());
}

WindowBase::LoopGuard::LoopGuard(WindowBase& window) : m_window(&window), m_entered(window.m_busy == 0)
{
    if (m_entered)
        ++window.m_busy;
}

WindowBase::LoopGuard::~LoopGuard()
{
    if (!m_entered || !m_window)
        return;
    WindowBase* w = m_window;
    if (--w->m_busy > 0)
        return;
    // What the user asked for during the loop happens now, from the event loop.
    if (w->m_unloadPending) {
        w->m_unloadPending = false;
        QTimer::singleShot(0, w, &WindowBase::unload);
    } else if (w->m_closePending) {
        w->m_closePending = false;
        QTimer::singleShot(0, w, &QWidget::close);
    }
}

bool WindowBase::LoopGuard::stopRequested() const
{
    return m_window && (m_window->m_closePending || m_window->m_unloadPending);
}
