#include "core/grid/TeclarMsFlexGrid.h"

#include "platform/grid/GridRules.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

namespace {
QImage& texture()
{
    static QImage t;
    return t;
}

GridRules::CellText textOf(const MSFlexGrid& grid)
{
    return [&grid](int r, int c) { return grid.TextMatrix(r, c); };
}

// Colours every cell of the rows in [firstCol, lastCol]; then row 1 becomes
// current. The grid repaints once: its model announces the colours as one change
// when control returns. Hiding the grid meanwhile would take its focus away and
// could not tell "not shown yet" from "hidden by the window".
template <class ColourOf> void paintRows(MSFlexGrid& grid, int firstRow, int firstCol, int lastCol, ColourOf colourOf)
{
    for (int r = std::max(0, firstRow); r < grid.Rows(); ++r)
        if (const std::optional<double> c = colourOf(r))
            grid.gridModel()->setRowBackColour(r, firstCol, lastCol, static_cast<quint32>(*c));
    grid.setRow(1);
}

void band(MSFlexGrid& grid, int firstRow, int firstCol, int lastCol, double colour, bool startWhite)
{
    const std::vector<double> colours = GridRules::bandColours(firstRow, grid.Rows(), colour, startWhite);
    paintRows(grid, firstRow, firstCol, lastCol,
              [&](int r) { return std::optional<double>(colours[size_t(r - firstRow)]); });
}
}  // namespace

namespace TeclarMsFlexGrid {

void ProcurarLetraGrelha(MSFlexGrid& grid, qint16& keyAscii, double& lastKey, double& lastRow)
{
    // Every key pressed becomes the last key, so that the next press of the
    // same letter goes on from the row this one reached.
    const qint16 key = keyAscii;
    const auto keep = qScopeGuard([&] { lastKey = key; });
    if (!GridRules::typeAheadKey(keyAscii))
        return;
    const WaitCursor busy;
    const int col = grid.Col();
    grid.setFocusRect(1);
    QCoreApplication::processEvents();
    const std::optional<int> row = GridRules::typeAheadRow(keyAscii, keyAscii == lastKey, static_cast<int>(lastRow),
                                                           grid.Rows(), col, textOf(grid));
    if (row) {
        grid.setRow(*row);
        grid.setTopRow(*row);
        lastRow = *row;
    }
    grid.setFocusRect(0);
}

void DefinirTexturaCabecalho(const QImage& t) { texture() = t; }

void PintarCabecalhoGrelha(MSFlexGrid& grid, QWidget*)
{
    if (grid.RowHeightMin() == 0)
        grid.setRowHeightMin(300);
    if (grid.Rows() == 0)
        return;
    const int keepRow = grid.Row(), keepCol = grid.Col();
    QList<int> widths;
    for (int c = 0; c < grid.Cols(); ++c) {
        widths << static_cast<int>(grid.ColWidth(c));
        if (grid.ColWidth(c) <= 0)
            continue;
        grid.setRow(0);
        grid.setCol(c);
        const int w = Twips::toPixels(grid.CellWidth()), h = Twips::toPixels(grid.CellHeight());
        grid.setCellAlignment(4);
        if (texture().isNull() || w <= 0 || h <= 0)
            continue;
        // The cell shows the top-left part of the texture stretched over ten
        // times its width and twice its height.
        QPixmap scratch(10 * w, 2 * h);
        scratch.fill(Qt::white);
        QPainter p(&scratch);
        p.drawImage(scratch.rect(), texture());
        p.end();
        grid.setCellPicture(scratch);
    }
    grid.setRow(keepRow);
    grid.setCol(keepCol);
    grid.setLeftCol(GridRules::headerLeftCol(widths, grid.LeftCol()));
    QCoreApplication::processEvents();
}

void ZebrarLinhas(MSFlexGrid& grid, double colour) { band(grid, 1, 0, grid.Cols() - 1, colour, false); }

void ZebrarLinhasBranco(MSFlexGrid& grid, double colour) { band(grid, 1, 0, grid.Cols() - 1, colour, true); }

void ZebrarIntervalo(MSFlexGrid& grid, double firstRow, double firstCol, double lastCol, double colour)
{
    band(grid, static_cast<int>(firstRow), static_cast<int>(firstCol), static_cast<int>(lastCol), colour, false);
}

void ZebrarPorGrupo(MSFlexGrid& grid, double keyCol, double colour)
{
    const std::vector<std::optional<double>> colours =
        GridRules::groupColours(grid.Rows(), static_cast<int>(keyCol), colour, textOf(grid));
    paintRows(grid, 1, 0, grid.Cols() - 1, [&](int r) { return colours[size_t(r - 1)]; });
}

void ZebrarPorGrupoN(MSFlexGrid& grid, qint32 keyCol, double colour) { ZebrarPorGrupo(grid, keyCol, colour); }

void EscalarImagem(const QImage& source, QLabel& target, double widthCm)
{
    const QSizeF twips = GridRules::scaledImageTwips(source.size(), widthCm);
    const QSize px(Twips::toPixels(twips.width()), Twips::toPixels(twips.height()));
    target.resize(px);
    target.setScaledContents(true);
    target.setPixmap(QPixmap::fromImage(source));
}

}  // namespace TeclarMsFlexGrid
