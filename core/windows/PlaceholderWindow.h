#pragma once
// A window that is not built yet: it shows its caption and the hidden labels
// other windows wrote to it, so every menu command opens something. It has the
// hidden labels the built window will have, and no others.
#include "core/windows/WindowBase.h"

class QLabel;

class PlaceholderWindow : public WindowBase {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& name, const QString& caption, const QStringList& labels,
                      QWidget* parent = nullptr);

    QString shownText() const;

private:
    void refresh();

    QLabel* m_text;
};
