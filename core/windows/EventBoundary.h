#pragma once
// The one boundary between a window's handlers and the event loop. A VbError,
// a Failure, a std::bad_alloc or any other exception that escapes a handler
// (a click wired by AoClicar, an event of a WindowBase, anything else the
// application delivers) becomes the Portuguese message of the error texts
// over the window, the hourglass is cleared, and the event loop goes on: the
// program never ends on an exception, and no handler needs a try block of its
// own for the unforeseen.
//
// The boundary also sees the failures of files raised during its event (see
// FailureLog in platform/Failure.h): one that a handler caught and neither
// showed nor declared tolerated would leave an empty list, a short one or
// zeros on the screen as if the file had been read. When the outermost event
// ends, each such failure is shown over the window after all.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>

namespace EventBoundary {

// The message for an exception caught at the boundary: a VbError's number as
// the error texts give it, a Failure's own text, "out of memory" (7) for a
// failed allocation, "internal error" (51) for anything else.
QString Message(const std::exception_ptr& error);

// Shows the exception being handled over `window` (critical icon) and logs it
// (call it inside a catch block).
void ShowCurrent(QWidget* window) noexcept;

// Around the outermost event of the main thread: Begin forgets what earlier
// events left in the failure log (and returns whether this is the outermost
// one); End shows each failure of a file left untold.
bool Begin() noexcept;
void End(const QPointer<QWidget>& window, bool outermost) noexcept;

// Tests: called with the text of each failure left untold at the end of an
// event, before it is shown; null for none.
void setUntoldHook(void (*hook)(const QString& text));

// Runs `action`; whatever it throws is shown over `window`. True when the
// action ended normally. A template, as it wraps every event of the program.
template <class Action> bool Run(QWidget* window, Action&& action) noexcept
{
    const QPointer<QWidget> over(window);  // the event may close it
    const bool outermost = Begin();
    bool normal = true;
    try {
        action();
    } catch (...) {
        ShowCurrent(window);
        normal = false;
    }
    End(over, outermost);
    return normal;
}

}  // namespace EventBoundary
