#include "core/windows/MoneyBox.h"

#include "OCX/Quilla/Txt.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/widgets/MsgBox.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace MoneyBox {

namespace {

// The box's rule, kept on its line edit: its name and sign, and the writing on
// leaving. It works on the line edit alone (whose text changes raise the
// control's Change), so that a box destroyed with the focus is never reached
// half gone.
class Rule : public QObject {
public:
    Rule(QLineEdit& edit, QString name, MoneyText::Sign sign) : QObject(&edit), m_name(std::move(name)), m_sign(sign) {}

    Failure read(const QString& text, qint64& cents) const
    {
        return MoneyText::readOptionalCents(text, m_name, cents, m_sign);
    }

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
        qint64 cents = 0;
        if (!edit->text().trimmed().isEmpty() && !read(edit->text(), cents)) {
            const QString written = Regional::formatNumber(Cents::euros(cents), u"0.00");
            if (written != edit->text())
                edit->setText(written);
        }
        return false;
    }

private:
    const QString m_name;
    const MoneyText::Sign m_sign;
};

}  // namespace

void prepare(Txt& box, const QString& name, MoneyText::Sign sign)
{
    box.writeSoNumero(false);
    box.writeValNum(false);
    auto* rule = new Rule(*box.box(), name, sign);
    box.box()->installEventFilter(rule);
    box.setPasteCheck([&box, rule](const QString& text) {
        qint64 cents = 0;
        const Failure f = rule->read(text, cents);
        if (f)
            MsgBox::critical(box.window(), f.text);
        return !f;
    });
}

Failure read(const Txt& box, qint64& cents)
{
    for (const QObject* child : box.box()->children())
        if (const auto* rule = dynamic_cast<const Rule*>(child))
            return rule->read(box.Texto(), cents);
    Q_ASSERT_X(false, "MoneyBox::read", "a box not prepared");
    return MoneyText::readOptionalCents(box.Texto(), {}, cents);
}

Failure read(const Txt& box, double& value)
{
    qint64 cents = 0;
    const Failure f = read(box, cents);
    if (!f)
        value = Cents::euros(cents);
    return f;
}

namespace {

template <class T> bool lerOuAvisar(QWidget* owner, Txt& box, T& value)
{
    const Failure f = read(box, value);
    if (f) {
        MsgBox::exclamation(owner, f.text);
        box.setFocus();
    }
    return !f;
}

}  // namespace

bool readOrTell(QWidget* owner, Txt& box, double& value) { return lerOuAvisar(owner, box, value); }
bool readOrTell(QWidget* owner, Txt& box, qint64& cents) { return lerOuAvisar(owner, box, cents); }

}  // namespace MoneyBox
