#include "platform/widgets/MsgBox.h"

#include "platform/Failure.h"
#include "platform/ui/BusyPointer.h"

#include <QApplication>
#include <optional>

namespace MsgBox {

namespace {
Sink g_sink;
}  // namespace

void setSink(Sink sink) { g_sink = std::move(sink); }

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons, const QString& title,
                                 QMessageBox::StandardButton defaultButton)
{
    // The user answers with the normal pointer, also in the middle of waiting work.
    std::optional<NormalCursor> answering;
    if (BusyPointer::isSet())
        answering.emplace();
    FailureLog::noteTold(text);  // a file's failure this message words is told
    if (g_sink)
        return g_sink(icon, text, buttons);
    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationName() : title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // The focus leaves the box while the box is whole: destroyed with the
    // focus on a button, the button would tell the window underneath of a
    // focus change from a widget half gone. The window's own focus comes back
    // as it is activated again.
    if (QWidget* f = QApplication::focusWidget(); f && (f == &box || box.isAncestorOf(f)))
        f->clearFocus();
    return answer;
}

void info(QWidget* parent, const QString& text) { show(parent, QMessageBox::Information, text, QMessageBox::Ok); }
void plain(QWidget* parent, const QString& text) { show(parent, QMessageBox::NoIcon, text, QMessageBox::Ok); }
void critical(QWidget* parent, const QString& text) { show(parent, QMessageBox::Critical, text, QMessageBox::Ok); }
void exclamation(QWidget* parent, const QString& text) { show(parent, QMessageBox::Warning, text, QMessageBox::Ok); }

bool yesNo(QWidget* parent, const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButton defaultButton)
{
    return show(parent, icon, text, QMessageBox::Yes | QMessageBox::No, {}, defaultButton) == QMessageBox::Yes;
}

QMessageBox::StandardButton abortRetryIgnore(QWidget* parent, const QString& text)
{
    return show(parent, QMessageBox::Critical, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
}

}  // namespace MsgBox
