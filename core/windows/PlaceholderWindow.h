#pragma once
// A window that is not built yet: it shows its caption and the hidden labels
// other windows wrote to it, so every menu command opens something.
#include "core/windows/WindowBase.h"

class QLabel;

class PlaceholderWindow : public WindowBase {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Any name is accepted: the label is made when first used.
    HiddenLabel* hiddenLabel(const QString& name) override;

    QString shownText() const;

private:
    void refresh();

    QLabel* m_text;
};
