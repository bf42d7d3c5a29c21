#pragma once
// The print step of the two bank lists (the debits to export and the return):
// the list composed into a new temporary spool, then previewed, or printed on
// the program's printer. A list that cannot be composed is told, and nothing
// half-written is shown or printed.
#include <QPageLayout>
#include <QString>
#include <functional>

class QWidget;

namespace ImpressaoListaBanco {

struct Saida {
    QPageLayout::Orientation orientacao;
    bool previsao;            // true: the preview; false: the printer
    QString retratoPrevisao;  // the preview's "Portrait" caption
    QString tituloPrevisao;
};

// `compor` writes the list into the spool it is given and returns its pages.
// True when the list was shown or printed.
bool Imprimir(QWidget* janela, const std::function<int(const QString& spool)>& compor, const Saida& saida);

}  // namespace ImpressaoListaBanco
