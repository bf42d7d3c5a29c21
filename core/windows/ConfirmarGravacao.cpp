/*
 * Puts a pending save through two checks in order: a refusal ends it at once, and only then is the
 * user asked about altered texts.
 */
#include "core/windows/ConfirmarGravacao.h"

#include "platform/widgets/MsgBox.h"

bool ConfirmarGravacao(QWidget* janela, const QList<TextoGravavel::Campo>& campos)
{
    if (const QString recusa = TextoGravavel::Recusa(campos); !recusa.isEmpty()) {
        MsgBox::critical(janela, recusa);
        return false;
    }
    // Enter keeps the data: "Não" is the default.
    const QString aviso = TextoGravavel::Aviso(campos);
    // An empty warning means there is nothing to ask, so the save goes ahead silently.
    return aviso.isEmpty() || MsgBox::yesNo(janela, aviso, QMessageBox::Warning, QMessageBox::No);
}
