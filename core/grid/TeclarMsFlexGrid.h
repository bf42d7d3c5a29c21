#pragma once
// What every grid window shares: type-ahead on the current
// column, the textured heading row, banded and grouped row colours, and
// pictures shown at a width in centimetres.
#include <QImage>
#include <QtGlobal>

class MSFlexGrid;
class QLabel;
class QWidget;

namespace TeclarMsFlexGrid {

// For a KeyPress handler: selects the next row whose text in the current
// column starts with the typed character. The caller keeps lastKey and
// lastRow between presses (or passes zeros to search from the top each time);
// the key pressed becomes lastKey, and the row it reached lastRow, so a
// repeated letter goes on to the next row with that letter.
void ProcurarLetraGrelha(MSFlexGrid& grid, qint16& keyAscii, double& lastKey, double& lastRow);

// The texture of every heading row; the main window sets it when it loads.
void DefinirTexturaCabecalho(const QImage& texture);
// Paints the texture into every shown heading cell and centres their texts.
// The scratch surface of the main window is not needed: the cell picture is
// composed in memory.
void PintarCabecalhoGrelha(MSFlexGrid& grid, QWidget* scratch = nullptr);

void ZebrarLinhas(MSFlexGrid& grid, double colour);
void ZebrarLinhasBranco(MSFlexGrid& grid, double colour);
void ZebrarIntervalo(MSFlexGrid& grid, double firstRow, double firstCol, double lastCol, double colour);
void ZebrarPorGrupo(MSFlexGrid& grid, double keyCol, double colour);
void ZebrarPorGrupoN(MSFlexGrid& grid, qint32 keyCol, double colour);

// The target shows the source's picture `widthCm` wide, height in proportion.
void EscalarImagem(const QImage& source, QLabel& target, double widthCm);

}  // namespace TeclarMsFlexGrid
