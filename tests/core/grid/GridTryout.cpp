// A small window for trying the grid by hand, as a user meets it: 100,000
// members in ten columns, the heading row and the number column fixed, the
// heading textured, the rows banded, type-ahead on the current column. The line
// below the grid shows the current cell, the first row shown and the codes the
// last keys raised. Not part of the program: run it under any display.
#include "core/grid/TeclarMsFlexGrid.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // An argument that is no number reads as 0 rows. The fill loop then never runs, so its
    // division by rows is not reached.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Declared after app, so it is destroyed before it, as Qt asks of widgets. The label and the
    // layout are its children and are deleted with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Grelha — ensaio"));
    auto* grid = new MSFlexGrid(&window);
    grid->setObjectName(QStringLiteral("Grid1"));
    auto* status = new QLabel(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(status);

    grid->setCols(10);
    grid->setRows(rows + 1);
    // One part per column, split at the bars, so ten parts to match setCols(10). The leading sign
    // aligns the column: < left, ^ centre, > right.
    grid->setFormatString(QStringLiteral("^Nº|<Nome|<Morada|<Localidade|^Código Postal|^Admissão|>Quota|^Sexo|<Telefone|>Ref"));
    static const char* const names[] = {"Ana", "Bruno", "Carla", "Duarte", "Eva", "Filipe", "Gil", "Helena", "Inês", "João"};
    for (int r = 1; r <= rows; ++r) {
        // The names fall into ten equal blocks, so a typed letter has far to jump: with 100000
        // rows, row 10000 gives 99990 / 10000 = 9 tenths short of one, index 0, and row 10001
        // gives index 1. The last row gives 9, the last name. Days stop at 28, so each date exists
        // in its month.
        const QStringList t{QString::number(r),
                            QStringLiteral("%1 Silva %2").arg(QString::fromUtf8(names[(r - 1) * 10 / rows])).arg(r),
                            QStringLiteral("Rua das Flores, %1").arg(r % 500),
                            QStringLiteral("Lisboa"),
                            QStringLiteral("1000-%1").arg(r % 1000, 3, 10, QLatin1Char('0')),
                            QStringLiteral("%1-%2-19%3").arg(r % 28 + 1, 2, 10, QLatin1Char('0')).arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 90 + 10),
                            QStringLiteral("%1,50").arg(r * 37 % 250),
                            r % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                            QStringLiteral("91%1").arg(r, 7, 10, QLatin1Char('0')),
                            QString::number(r * 7 % 100000)};
        for (int c = 0; c < 10; ++c)
            grid->setTextMatrix(r, c, t[c]);
    }
    grid->setColWidth(1, 2400);
    grid->setColWidth(2, 2200);
    QImage texture(64, 16, QImage::Format_RGB32);
    QPainter p(&texture);
    QLinearGradient shade(0, 0, 0, 16);
    shade.setColorAt(0, QColor(235, 240, 250));
    shade.setColorAt(1, QColor(185, 200, 225));
    p.fillRect(texture.rect(), shade);
    p.end();
    // The texture is set without naming a grid, so it goes before the call that paints this grid's
    // heading.
    TeclarMsFlexGrid::DefinirTexturaCabecalho(texture);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*grid);
    TeclarMsFlexGrid::ZebrarLinhas(*grid, 14545136);

    double lastKey = 0, lastRow = 0;
    QString keys;
    auto show = [&] {
        status->setText(QStringLiteral("Linha %1, coluna %2; primeira linha mostrada %3; teclas: %4")
                            .arg(grid->Row()).arg(grid->Col()).arg(grid->TopRow()).arg(keys));
    };
    // The search needs the key and row of the press before, so both are updated after it, not
    // ahead of it.
    QObject::connect(grid, &MSFlexGrid::KeyPress, [&](qint16& key) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(*grid, key, lastKey, lastRow);
        lastRow = grid->Row();
        lastKey = key;
        show();
    });
    // A new key replaces the text and KeyUp appends to it, giving "KeyDown 40 (Shift 0), KeyUp
    // 40".
    QObject::connect(grid, &MSFlexGrid::KeyDown, [&](qint16& code, qint16 shift) {
        keys = QStringLiteral("KeyDown %1 (Shift %2)").arg(code).arg(shift);
    });
    QObject::connect(grid, &MSFlexGrid::KeyUp, [&](qint16& code, qint16) {
        keys += QStringLiteral(", KeyUp %1").arg(code);
        show();
    });
    QObject::connect(grid, &MSFlexGrid::RowColChange, show);
    show();
    window.resize(760, 420);
    window.show();
    grid->setFocus();
    return app.exec();
}
