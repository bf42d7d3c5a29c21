#pragma once
// The one boundary between a window's handlers and the event loop. A VbError,
// a Failure, a std::bad_alloc or any other exception that escapes a handler
// (a click wired by AoClicar, an event of a WindowBase, anything else the
// application delivers) becomes the Portuguese message of the error texts
// over the window, the hourglass is cleared, and the event loop goes on: the
// program never ends on an exception, and no handler needs a try block of its
// own for the unforeseen.
#include <QString>
#include <exception>

class QWidget;

namespace EventBoundary {

// The message for an exception caught at the boundary: a VbError's number as
// the error texts give it, a Failure's own text, "out of memory" (7) for a
// failed allocation, "internal error" (51) for anything else.
QString Message(const std::exception_ptr& error);

// Shows the exception being handled over `window` (critical icon) and logs it
// (call it inside a catch block).
void ShowCurrent(QWidget* window) noexcept;

// Runs `action`; whatever it throws is shown over `window`. True when the
// action ended normally. A template, as it wraps every event of the program.
template <class Action> bool Run(QWidget* window, Action&& action) noexcept
{
    try {
        action();
        return true;
    } catch (...) {
        ShowCurrent(window);
        return false;
    }
}

}  // namespace EventBoundary
