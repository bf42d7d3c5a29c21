#include "core/windows/MoneyBox.h"

#include "OCX/Quilla/Txt.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace MoneyBox {

namespace {

// Works on the line edit alone (whose text changes raise the control's Change),
// so that a box destroyed with the focus is never reached half gone.
class Leaving : public QObject {
public:
    explicit Leaving(QLineEdit& edit) : QObject(&edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || event->type() != QEvent::FocusOut)
            return false;
        // Switching to another application, or a popup menu, leaves the focus where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        double value = 0;
        if (!MoneyText::read(edit->text(), {}, value, MoneyText::Sign::Any)) {
            const QString written = Regional::formatNumber(value, u"0.00");
            if (written != edit->text())
                edit->setText(written);
        }
        return false;
    }
};

}  // namespace

void prepare(Txt& box)
{
    box.writeSoNumero(true);
    box.writeValNum(false);
    box.box()->installEventFilter(new Leaving(*box.box()));
}

}  // namespace MoneyBox
