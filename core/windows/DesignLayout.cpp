/*
 * Keeps a list of controls with their design places and moves or stretches them on each resize.
 * The design size must be set first, since apply does nothing without a valid one, and controls
 * must be added while still at their design geometry.
 */
#include "core/windows/DesignLayout.h"

void DesignLayout::setFirstPanel(QWidget* panel)
{
    m_firstPanel = panel;
    m_firstPanelWidth = panel ? panel->width() : 0;
}

void DesignLayout::add(QWidget* control, int changes)
{
    if (control)
        m_items.push_back({control, control->geometry(), changes});
}

bool DesignLayout::apply(QSize inner)
{
    if (!m_design.isValid())
        return false;
    const int dx = inner.width() - m_design.width();
    const int dy = inner.height() - m_design.height();
    if (m_firstPanel && m_firstPanelWidth + dx > inner.width())
        return false;
    for (const Item& i : m_items) {
        // The QPointer is null once its control has been destroyed.
        if (!i.control)
            continue;
        QRect r = i.design;
        if (i.changes & Left)
            r.moveLeft(r.left() + dx);
        if (i.changes & Top)
            r.moveTop(r.top() + dy);
        // A control 100 wide with dx = -150 gets width 0, not -50.
        if (i.changes & Width)
            r.setWidth(std::max(0, r.width() + dx));
        if (i.changes & Height)
            r.setHeight(std::max(0, r.height() + dy));
        i.control->setGeometry(r);
    }
    // Steps run last, when the controls are already in place.
    for (const auto& step : m_steps)
        step(dx, dy);
    return true;
}
