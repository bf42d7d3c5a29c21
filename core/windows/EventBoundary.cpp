#include "core/windows/EventBoundary.h"

#include "core/text/ErrosNomes.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QLoggingCategory>
#include <new>

Q_LOGGING_CATEGORY(lcEventBoundary, "ledora.events")

namespace EventBoundary {

namespace {
constexpr qint16 OutOfMemory = 7;
constexpr qint16 InternalError = 51;
}  // namespace

QString Message(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RaisedFailure& e) {
        return e.failure.text;  // a file and why, worded for the user already
    } catch (const VbError& e) {
        return ErrosNomes::NomeErro(qint16(e.number), e.description);
    } catch (const Failure& f) {
        return f ? f.text : ErrosNomes::NomeErro(qint16(f.number));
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
        BusyPointer::clear();
        MsgBox::critical(window, Message(error));
    } catch (...) {
        // Even the message could not be shown (no memory left): the log is all there is.
        qCCritical(lcEventBoundary) << "a failure could not be shown";
    }
}

}  // namespace EventBoundary
