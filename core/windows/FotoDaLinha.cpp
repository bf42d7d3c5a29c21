/*
 * Controls the photo window through its hidden label: writing a code there tells it which member
 * to show.
 */
#include "core/windows/FotoDaLinha.h"

#include "core/windows/HiddenLabel.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowRegistry.h"

namespace FotoDaLinha {

namespace {

const QString Janela = QStringLiteral("SocFt");
const QString Codigo = QStringLiteral("Socint");

}  // namespace

void Mostrar(const QString& codInt)
{
    if (WindowBase* ft = WindowRegistry::instance().load(Janela))
        if (HiddenLabel* socint = ft->hiddenLabel(Codigo))
            socint->setCaption(codInt);
}

void Esconder()
{
    // Uses find, not load, so a release never creates the window. The label is reset before hiding
    // so that the same code counts as a change next time.
    if (WindowBase* ft = WindowRegistry::instance().find(Janela)) {
        if (HiddenLabel* socint = ft->hiddenLabel(Codigo))
            socint->setCaption(QStringLiteral("0"));
        ft->hide();
    }
}

}  // namespace FotoDaLinha
