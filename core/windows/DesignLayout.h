#pragma once
// The resize rule of a window, computed from design geometry: with dx = inner
// width - design width and dy = inner height - design height, each chosen
// control gets its design place plus dx or dy on the chosen edges. Because
// every resize starts again from the design, maximise then restore puts every
// control back where it was designed. Nothing moves while the first panel's
// design width plus dx would not fit the inner width.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

class DesignLayout {
public:
    enum Change { Left = 1, Top = 2, Width = 4, Height = 8 };

    void setDesignSize(QSize pixels) { m_design = pixels; }
    QSize designSize() const { return m_design; }
    void setFirstPanel(QWidget* panel);
    // Remembers the control's current geometry as its design place.
    void add(QWidget* control, int changes);
    // Anything else a window adapts (grid columns, centring), from dx and dy.
    void addStep(std::function<void(int dx, int dy)> step) { m_steps.push_back(std::move(step)); }

    // Applies the rule for the given inner size; false when it did not fit.
    bool apply(QSize inner);

private:
    struct Item {
        QPointer<QWidget> control;
        QRect design;
        int changes;
    };
    QSize m_design;
    QPointer<QWidget> m_firstPanel;
    int m_firstPanelWidth = 0;
    QList<Item> m_items;
    QList<std::function<void(int, int)>> m_steps;
};
