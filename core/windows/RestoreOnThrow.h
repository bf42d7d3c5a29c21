#pragma once
// What a long query or print loop takes from its window while it works (a grid
// hidden behind a wait panel, buttons disabled), given back when the work ends
// by an exception, so that the event boundary shows the error over a window
// that can be used again. A normal end (a stop the user asked for included)
// keeps its own handling: nothing is given back then.
//
// The figures the work would have stated (totals, counts, a grid's rows) are
// left blank on a throw: a refused query shows no zeros, and no figure of an
// earlier query as if it were this one's.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class RestoreOnThrow {
public:
    RestoreOnThrow();
    ~RestoreOnThrow();
    RestoreOnThrow(const RestoreOnThrow&) = delete;
    RestoreOnThrow& operator=(const RestoreOnThrow&) = delete;

    // Hides `w` now.
    void hide(QWidget* w);
    // Shows `w` now, above its siblings.
    void show(QWidget* w);
    // Disables `w` now.
    void disable(QWidget* w);
    // Something else to undo on a throw (a caption control's own Enabled).
    void onThrow(std::function<void()> undo);
    // On a throw, `w` shows no text (its Caption or Texto, a label's or a
    // line's text) and a grid no rows below its headings.
    void blank(QWidget* w);
    void blank(std::initializer_list<QWidget*> ws);

private:
    void keep(QWidget* w);

    struct Before {
        QPointer<QWidget> widget;
        bool hidden;
        bool enabled;
    };
    QList<Before> m_before;
    QList<std::function<void()>> m_undo;
    int m_exceptions;
};
