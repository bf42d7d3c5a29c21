#pragma once
// A window's controls as data, the way a form file holds them: each control's
// identifier, name, place in twips (in its container), property-bag values and
// index in a control array, the container it lies on, and how it follows the
// window's resize rule. One builder makes every window's controls: custom
// controls through the control registry ("Dunmar.LabelEscuro",
// "Kestrin.BtImg"), the host's own through a small table of its own
// ("VB.ComboBox", "VB.Label", "VB.Image", "VB.HScrollBar", "VB.VScrollBar",
// "VB.Frame", "VB.OptionButton", "VB.PictureBox", "VB.CommandButton",
// "VB.DriveListBox", "VB.DirListBox", "VB.FileListBox",
// "MSFlexGridLib.MSFlexGrid", "MSComctlLib.ProgressBar",
// "RichTextLib.RichTextBox").
// A window class then holds only its handlers and finds its controls by name.
#include "OCX/frame/PropertyBag.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

class DesignLayout;
class WindowBase;

struct ControlDesenho {
    QString identificador;
    QString nome;
    QRectF lugar;  // twips
    PropertyBag bag;
    int indice = -1;       // in a control array; -1 for a single control
    QString contentor;     // the control it lies on; empty for the window
    int redimensionar = 0; // DesignLayout::Change flags: what the resize rule adds dx and dy to
};

// Builds the table's controls on `janela`, in order (a container before what
// it holds), and gives the resize rule each control's design place. An
// identifier nobody registered is a programming fault (std::logic_error).
void ConstruirControlos(WindowBase& janela, const QList<ControlDesenho>& tabela);
// The same on a surface of a window other than the window itself (the main
// window's area under its menu bar), with that surface's resize rule.
void ConstruirControlos(QWidget& superficie, DesignLayout& disposicao, const QList<ControlDesenho>& tabela);

// The control of that name (and index) on `janela`, or null.
QWidget* Controlo(const QWidget& janela, const QString& nome, int indice = -1);
template <class T> T* Controlo(const QWidget& janela, const QString& nome, int indice = -1)
{
    return qobject_cast<T*>(Controlo(janela, nome, indice));
}

// What the user reads on a control: a text box's text, a list's current item,
// a caption, a label's text, or else its Caption property; empty for none.
QString TextoMostrado(const QWidget* controlo);
// Writes what the user reads on it: a caption, a text box's text, a label's
// text, or else its Caption property.
void EscreverMostrado(QWidget* controlo, const QString& texto);

// Runs `accao` on the Click of a custom control, whichever family raises it
// (the push buttons, or the labels and the check box). A control that raises
// no Click is a programming fault (std::logic_error), never a silent no-op.
// The action runs under the event boundary (EventBoundary::Run).
QMetaObject::Connection AoClicar(QWidget* controlo, const QObject* contexto, std::function<void()> accao);
inline QMetaObject::Connection AoClicar(const QWidget& janela, const QString& nome, const QObject* contexto,
                                        std::function<void()> accao, int indice = -1)
{
    return AoClicar(Controlo(janela, nome, indice), contexto, std::move(accao));
}
