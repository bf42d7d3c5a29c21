/*
 * Small helpers through which the designers' windows show their model in controls and ask the user
 * for choices. Writes made by the program run with the control's signals blocked, so they do not
 * come back as if the user had edited. The dialogs report a cancel as an empty result or false,
 * and the caller then leaves its design as it was.
 */
#include "core/windows/JanelaDesenho.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "platform/color/OleColor.h"
#include "platform/widgets/MsgBox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QSignalBlocker>

namespace JanelaDesenho {

// A null box is accepted and ignored.
void Escrever(Txt* caixa, const QString& texto)
{
    if (!caixa || caixa->Texto() == texto)
        return;
    const QSignalBlocker semEventos(caixa);
    caixa->writeTexto(texto);
}

// The cast is unchecked, here and in Marcada(): the widget passed must really be a ControlBase.
void Marcar(QWidget* chbx, bool marcada)
{
    const QSignalBlocker semEventos(chbx);
    static_cast<ControlBase*>(chbx)->writeMember(QStringLiteral("Pressed"), marcada);
}

bool Marcada(QObject* chbx) { return static_cast<ControlBase*>(chbx)->readMember(QStringLiteral("Pressed")).toBool(); }

std::optional<quint32> PedirCor(QWidget* dono, quint32 inicial)
{
    const QColor c = QColorDialog::getColor(OleColor::toQColor(inicial), dono);
    // An invalid colour is how QColorDialog reports a cancel.
    if (!c.isValid())
        return std::nullopt;
    return OleColor::fromQColor(c);
}

QString PedirFicheiro(QWidget* dono, const QString& pasta, const QString& nome, const QStringList& filtros)
{
    QFileDialog dialogo(dono, QString(), pasta);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters(filtros);
    if (!nome.isEmpty())
        dialogo.selectFile(nome);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

// True lets the caller open the other design. A save that fails returns false through gravar(), so
// the changes are not lost; any answer other than Yes or No also keeps the open design.
bool DeixarDesenho(QWidget* dono, const QString& aberto, const QString& outro, bool alterado,
                   const std::function<bool()>& gravar)
{
    if (!alterado)
        return true;
    switch (MsgBox::show(dono, QMessageBox::Question,
                         QStringLiteral("O documento %1 tem alterações que não foram gravadas. Deseja gravá-las "
                                        "antes de abrir %2?")
                             .arg(aberto, outro),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {}, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return gravar();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void AbrirEditor(Txt& editor, const ItemTexto& a, const QString& texto, const QRectF& lugar, double tamanho)
{
    editor.setGeometry(lugar.toRect());
    QFont f(a.FontName);
    f.setPointSizeF(tamanho);
    f.setItalic(a.FontItalic);
    f.setBold(a.FontBold);
    f.setUnderline(a.FontUnderline);
    editor.writeFont(f);
    editor.writeForeColor(a.ForeColor);
    // The focus colours equal the normal ones, so the text keeps the item's look while it is
    // edited.
    editor.writeForeColorFoco(a.ForeColor);
    editor.writeBackcolor(a.BackColor);
    editor.writeCorFoco(a.BackColor);
    Escrever(&editor, texto);
    editor.writeAlinhamento(a.Alignment);
    // Shown before taking the focus, because Qt gives no focus to a widget while it is hidden.
    editor.show();
    editor.raise();
    editor.box()->setFocus();
}

void FecharEditor(Txt& editor) { editor.hide(); }

}  // namespace JanelaDesenho
