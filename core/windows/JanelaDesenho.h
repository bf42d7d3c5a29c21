#pragma once
// What the two layout designers' windows (the page header's CabDesigner and
// the cards' CartoesDef) do alike with their controls: a box written without
// moving the caret of a user typing in it, their check boxes, the picture or
// design file asked for, the clicks on an item of the page, "Adicionar", and
// the editor that opens over a text item.
#include "core/headers/CabDesignerModelo.h"
#include "core/windows/WindowBase.h"
#include "platform/ui/BusyPointer.h"

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
class QWidget;
class Txt;

namespace JanelaDesenho {

// Writes a box's text only when it differs, so the caret of a box being typed in stays.
void Escrever(Txt* caixa, const QString& texto);
// A check box set or read without its Click.
void Marcar(QWidget* chbx, bool marcada);
bool Marcada(QObject* chbx);

// The colour dialog from `inicial`; nothing when cancelled.
std::optional<quint32> PedirCor(QWidget* dono, quint32 inicial);
// The file dialog for an existing file, from `pasta` with `nome` chosen; empty when cancelled.
QString PedirFicheiro(QWidget* dono, const QString& pasta, const QString& nome, const QStringList& filtros);

// Another design named while `aberto` is open in the designer: whether the
// open one may give way. Unchanged it may; with changes the user is asked:
// "Sim" saves them into their own file (`gravar`, true when saved), "Não"
// drops them, "Cancelar" keeps the open design.
bool DeixarDesenho(QWidget* dono, const QString& aberto, const QString& outro, bool alterado,
                   const std::function<bool()>& gravar);

// A click on an item of `tela` selects it; a double click may ask for its
// picture file (`escolherImagem` with the item's number). The window shows
// the model again after either.
template <class Tela, class Modelo> void LigarCliques(Tela* tela, QObject* janela, Modelo& modelo,
                                                      const std::function<void()>& mostrar,
                                                      const std::function<void(int n)>& escolherImagem)
{
    QObject::connect(tela, &Tela::Click, janela, [&modelo, mostrar](RefItem item) {
        modelo.clicar(item);
        mostrar();
    });
    QObject::connect(tela, &Tela::DblClick, janela, [&modelo, mostrar, escolherImagem](RefItem item) {
        if (modelo.duploClique(item))
            escolherImagem(item.n);
        mostrar();
    });
}

// "Adicionar": adding lets pending events run, so the window must outlive
// them; a second click meanwhile is refused.
template <class Modelo> void Adicionar(WindowBase& janela, Modelo& modelo)
{
    const WindowBase::LoopGuard guarda(janela);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    modelo.Adicionar();
}

// The text editor as the model has it: hidden while closed; at each new
// opening (the model counts them in `aberturas`, the window keeps the one
// it shows in `mostrada`) it takes `lugar`, the item's font at `tamanho`
// points, its colours, `texto` and its alignment, and the focus.
template <class Editor>
void MostrarEditor(Txt& editor, const Editor& e, int& mostrada, const QRectF& lugar, double tamanho);
void AbrirEditor(Txt& editor, const ItemTexto& aspecto, const QString& texto, const QRectF& lugar, double tamanho);
void FecharEditor(Txt& editor);

template <class Editor>
void MostrarEditor(Txt& editor, const Editor& e, int& mostrada, const QRectF& lugar, double tamanho)
{
    if (!e.visivel) {
        mostrada = 0;
        FecharEditor(editor);
    } else if (mostrada != e.aberturas) {
        mostrada = e.aberturas;
        AbrirEditor(editor, e.aspecto, e.texto, lugar, tamanho);
    }
}

}  // namespace JanelaDesenho
