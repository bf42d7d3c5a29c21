/*
 * Shows the window title and one "name: caption" line per hidden label in a single text label,
 * which refresh rebuilds whole whenever one of the hidden labels changes.
 */
#include "core/windows/PlaceholderWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString& name, const QString& caption, const QStringList& labels,
                                     QWidget* parent)
    : WindowBase(name, caption, QSizeF(6000, 3000), parent), m_text(new QLabel(this))
{
    for (const QString& l : labels)
        connect(addHiddenLabel(l), &HiddenLabel::changed, this, &PlaceholderWindow::refresh);
    auto* layout = new QVBoxLayout(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Captions are written by other windows, so text that looks like markup must appear as
    // written.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text);
    // No label has changed yet; without this call the window would open with no text.
    refresh();
}

QString PlaceholderWindow::shownText() const { return m_text->text(); }

void PlaceholderWindow::refresh()
{
    QStringList lines{windowTitle()};
    for (const HiddenLabel* l : hiddenLabels())
        lines << QStringLiteral("%1: %2").arg(l->name(), l->caption());
    m_text->setText(lines.join(QLatin1Char('\n')));
}
