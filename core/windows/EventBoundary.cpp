/*
 * Turns exceptions from handlers into messages and reports file failures that nobody told the user
 * about. Begin and End bracket an event and count nesting in depth; only the outermost event of
 * the main thread clears the failure log and later shows what is left in it. ShowCurrent handles
 * an exception in between, with Message choosing the text.
 */
#include "core/windows/EventBoundary.h"

#include "core/text/ErrosNomes.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <new>

Q_LOGGING_CATEGORY(lcEventBoundary, "ledora.events")

namespace EventBoundary {

namespace {
constexpr qint16 OutOfMemory = 7;
constexpr qint16 InternalError = 51;

// One count per thread, so a worker's events don't disturb those of the main thread.
thread_local int depth = 0;
void (*untoldHook)(const QString&) = nullptr;

bool mainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}
}  // namespace

bool Begin() noexcept
{
    // The count rises first, whatever the thread, because End lowers it in every case.
    const bool outermost = depth++ == 0 && mainThread();
    if (outermost)
        FailureLog::clear();
    return outermost;
}

// Must receive the value that its own Begin returned. The window may be null by now if the event
// closed it.
void End(const QPointer<QWidget>& window, bool outermost) noexcept
{
    if (!outermost) {
        --depth;
        return;
    }
    // The depth stays up while the messages show: their own events are not
    // a new outermost event.
    try {
        for (const QString& text : FailureLog::takeUntold()) {
            qCWarning(lcEventBoundary).noquote() << "a failure of a file was caught and not told:" << text;
            if (untoldHook)
                untoldHook(text);
            MsgBox::critical(window, text);
        }
    } catch (...) {
        qCCritical(lcEventBoundary) << "a failure could not be shown";
    }
    --depth;
}

void setUntoldHook(void (*hook)(const QString& text)) { untoldHook = hook; }

QString Message(const std::exception_ptr& error)
{
    // Rethrowing lets the catch clauses sort the error by type; the first that matches wins, so
    // their order matters.
    try {
        std::rethrow_exception(error);
    } catch (const RaisedFailure& e) {
        return e.failure.text;  // a file and why, worded for the user already
    } catch (const VbError& e) {
        return ErrosNomes::Texto(e);
    } catch (const Failure& f) {
        return ErrosNomes::Texto(f);
    } catch (const std::bad_alloc&) {
        return ErrosNomes::NomeErro(OutOfMemory);
    } catch (...) {
        return ErrosNomes::NomeErro(InternalError);
    }
}

void ShowCurrent(QWidget* window) noexcept
{
    try {
        const std::exception_ptr error = std::current_exception();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            qCWarning(lcEventBoundary) << "a handler ended with" << typeid(e).name() << e.what();
        } catch (...) {
            qCWarning(lcEventBoundary) << "a handler ended with an unknown exception";
        }
        // Cleared before the message, which waits for the user.
        BusyPointer::clear();
        MsgBox::critical(window, Message(error));
    } catch (...) {
        // Even the message could not be shown (no memory left): the log is all there is.
        qCCritical(lcEventBoundary) << "a failure could not be shown";
    }
}

}  // namespace EventBoundary
