/*
 * Records what is changed on a window's widgets and acts on it in the destructor, only when the
 * scope is left by an exception. hide, show and disable save the state through keep before
 * changing it; blank and onThrow queue undo steps, which run before the saved states are given
 * back.
 */
#include "core/windows/RestoreOnThrow.h"

#include "platform/widgets/grid/MSFlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <exception>

// Counted here so that an exception already unwinding is not taken for one thrown in this scope:
// made at a count of 1, the guard acts only at 2 or more.
RestoreOnThrow::RestoreOnThrow() : m_exceptions(std::uncaught_exceptions()) {}

RestoreOnThrow::~RestoreOnThrow()
{
    if (std::uncaught_exceptions() <= m_exceptions)
        return;
    // Called while an exception unwinds: an undo that throws in turn is let go.
    for (qsizetype i = m_undo.size(); i-- > 0;) {
        try {
            m_undo[i]();
        } catch (...) {}
    }
    for (qsizetype i = m_before.size(); i-- > 0;) {
        const Before& b = m_before[i];
        if (!b.widget)
            continue;
        b.widget->setHidden(b.hidden);
        b.widget->setEnabled(b.enabled);
    }
}

void RestoreOnThrow::keep(QWidget* w)
{
    // The first state wins: after hide and then disable on one widget, the state from before hide
    // is what returns.
    for (const Before& b : m_before)
        if (b.widget == w)
            return;
    // isHidden is the widget's own flag, whereas isVisible would also be false under a hidden
    // parent.
    m_before.append({w, w->isHidden(), !w->testAttribute(Qt::WA_Disabled)});
}

void RestoreOnThrow::hide(QWidget* w)
{
    keep(w);
    w->hide();
}

void RestoreOnThrow::show(QWidget* w)
{
    keep(w);
    w->show();
    w->raise();
}

void RestoreOnThrow::disable(QWidget* w)
{
    keep(w);
    w->setEnabled(false);
}

void RestoreOnThrow::onThrow(std::function<void()> undo) { m_undo.append(std::move(undo)); }

void RestoreOnThrow::blank(QWidget* w)
{
    if (!w)
        return;
    // Nothing is cleared now; the guarded pointer turns null if the widget is deleted before the
    // undo runs.
    onThrow([p = QPointer<QWidget>(w)] {
        if (!p)
            return;
        if (auto* g = qobject_cast<MSFlexGrid*>(p.data()))
            g->setRows(g->FixedRows());
        else if (auto* l = qobject_cast<QLabel*>(p.data()))
            l->clear();
        else if (auto* e = qobject_cast<QLineEdit*>(p.data()))
            e->clear();
        else if (p->property("Texto").isValid())
            p->setProperty("Texto", QString());
        else if (p->property("Caption").isValid())
            p->setProperty("Caption", QString());
    });
}

void RestoreOnThrow::blank(std::initializer_list<QWidget*> ws)
{
    for (QWidget* w : ws)
        blank(w);
}
