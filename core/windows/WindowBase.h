#pragma once
// What every window of the system shares: its name, a design size in twips
// with the resize rule (DesignLayout), hidden labels for handing work between
// windows, the disable-self / enable-owner handshake that stands in for modal
// windows, a guard for handlers whose loops let events run, and the event
// boundary around every event the window gets, and the one way a window
// hears of focus changes.
#include "core/windows/DesignLayout.h"
#include "core/windows/HiddenLabel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class WindowBase : public QWidget {
    Q_OBJECT
public:
    WindowBase(const QString& name, const QString& caption, QSizeF designTwips, QWidget* parent = nullptr);
    ~WindowBase() override;

    QString name() const { return objectName(); }
    QSizeF designTwips() const { return m_designTwips; }
    DesignLayout& designLayout() { return m_layout; }

    HiddenLabel* addHiddenLabel(const QString& name, const QString& caption = {});
    // The window's hidden label of that name (any letter case), or null.
    virtual HiddenLabel* hiddenLabel(const QString& name);
    QList<HiddenLabel*> hiddenLabels() const;

    // Shows `child` while this window stays disabled; the child enables it
    // again when it is hidden or closed.
    void openChild(WindowBase* child);
    QWidget* disabledOwner() const { return m_disabledOwner; }

    // Hides and destroys the window, later when a guarded loop is running.
    // Closing the window (its close button) unloads it too.
    void unload();
    bool isBusy() const { return m_busy > 0; }

    // Calls `handler(antes, agora)` when the focus leaves or enters a widget
    // of this window (the handler checks its boxes as the user leaves them).
    // A widget of another window (a message box over this one, a dialog) and
    // a widget being destroyed are given as null, and a change between two
    // such is not heard at all: a message box closed while the window is
    // built, or while it takes a focus change, destroys its buttons while
    // they may hold the focus, and no handler may look at them. The handler
    // is heard until the window's destruction begins.
    using FocusHandler = std::function<void(QWidget* antes, QWidget* agora)>;
    void onFocusChange(FocusHandler handler);

    // Held by a handler whose loop lets events run. `entered()` is false when
    // the window is already busy (a second click): the handler returns at
    // once. While held, closing or unloading the window is put off until the
    // guard ends, and `stopRequested()` tells the loop the user wants out.
    class LoopGuard {
    public:
        explicit LoopGuard(WindowBase& window);
        ~LoopGuard();
        LoopGuard(const LoopGuard&) = delete;
        LoopGuard& operator=(const LoopGuard&) = delete;
        bool entered() const { return m_entered; }
        bool stopRequested() const;

    private:
        QPointer<WindowBase> m_window;
        bool m_entered;
    };

signals:
    void unloaded();

protected:
    // Every event of the window runs under the event boundary (EventBoundary).
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseOwner();
    // `w` when it is a whole widget of this window, else null.
    QWidget* ownWholeWidget(QWidget* w) const;

    QSizeF m_designTwips;
    DesignLayout m_layout;
    QPointer<QWidget> m_disabledOwner;
    int m_busy = 0;
    bool m_closePending = false;
    bool m_unloadPending = false;
    QList<QMetaObject::Connection> m_focusHandlers;
};
