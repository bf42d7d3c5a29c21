/*
 * Stores the new caption before emitting changed, so a handler that calls caption() already reads
 * the new text.
 */
#include "core/windows/HiddenLabel.h"

HiddenLabel::HiddenLabel(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

void HiddenLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit changed(m_caption);
}
