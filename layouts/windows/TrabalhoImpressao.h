#pragma once
// What the mass-printing windows share around a print job: composing a new
// spool (a composition that fails leaves no spool and tells the user why),
// then rendering it on the current printer or handing it to the preview; the
// access level that shows the designer buttons; and the designer's
// placeholder opened on a design file.
#include "core/print/ImpreCxTxtDesenho.h"
#include "layouts/model/ComposicaoModelos.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace TrabalhoImpressao {

// A new spool composed by `compor` (which returns the pages); empty after a
// failure, which the user has been told.
QString Compor(const std::function<int(const QString& spool)>& compor, int& paginas, QWidget* dono);

// Pages 1 to `paginas` on the current printer; `zoom100` draws them as the
// preview does (rounded rectangles included).
ImpreCxTxt::ResultadoImpressao Imprimir(const QString& spool, int paginas, bool zoom100 = false);

// The current printer's sheet of paper as a job places its boxes (from the
// top-left corner of the printable area), turned to `orientacao` when given.
ComposicaoModelos::PapelCm PapelImpressora(std::optional<QPageLayout::Orientation> orientacao = {});
// Tells, before the job prints, who was left out as the design states a
// balance his cannot be or as a picture his documents print cannot be read
// (named with its file), how many documents it could not place on the sheet
// and how many the paper's edge cuts; nothing when every one is whole.
void AvisarNaoColocados(QWidget* dono, const ComposicaoModelos::Trabalho& trabalho);
// The preview on pages 1 to `paginas`, under `titulo`; `paisagem`: "1" in its
// Portrait label (empty leaves the label alone).
void Prever(const QString& spool, int paginas, const QString& titulo, const QString& paisagem = {});

// The whole number a numeric box shows ("1", "1,00"); 0 when it shows none.
int Numero(const QString& texto);

// The main window's access level is 9 (every option open); true without a main window.
bool NivelTotal();

// Opens the layout designer on `ficheiro` with its captions (control name ->
// text), its "Aplicar Cabeçalho" button shown when asked, and shows it.
void AbrirDesenhador(const QString& ficheiro, const QList<std::pair<QString, QString>>& legendas,
                     bool aplicarCabecalho);

}  // namespace TrabalhoImpressao
