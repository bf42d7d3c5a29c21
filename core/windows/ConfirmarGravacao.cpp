#include "core/windows/ConfirmarGravacao.h"

#include "platform/widgets/MsgBox.h"

bool ConfirmarGravacao(QWidget* janela, const QList<TextoGravavel::Campo>& campos)
{
    const QString aviso = TextoGravavel::Aviso(campos);
    return aviso.isEmpty() || MsgBox::yesNo(janela, aviso, QMessageBox::Warning);
}
