#include "core/grid/TeclarMsFlexGrid.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
void fill(MSFlexGrid& g, const QStringList& names)
{
    g.setCols(2);
    g.setRows(names.size() + 1);
    for (int r = 1; r <= names.size(); ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, names[r - 1]);
    }
}
}  // namespace

TEST(MSFlexGrid, TypeAheadFromAKeyPressHandler)
{
    MSFlexGrid g;
    fill(g, {"Maria", "Manuel", "Rui", "Mário"});
    g.setCol(1);
    double lastKey = 0, lastRow = 0;
    QObject::connect(&g, &MSFlexGrid::KeyPress, [&](qint16& key) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(g, key, lastKey, lastRow);
        lastRow = g.Row();
        lastKey = key;
    });
    QList<int> rows;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&g, Qt::Key_M, Qt::NoModifier);
        rows << g.Row();
    }
    EXPECT_EQ(rows, (QList<int>{1, 2, 4, 4}));
    QTest::keyClick(&g, Qt::Key_R);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_FALSE(BusyPointer::isSet());
}

TEST(MSFlexGrid, BandsAndGroupsOnTheGrid)
{
    MSFlexGrid g;
    fill(g, {"A", "A", "B", "C", "C"});
    const quint32 c = 14545136;
    g.setRow(4);
    TeclarMsFlexGrid::ZebrarPorGrupo(g, 1, c);
    EXPECT_EQ(g.Row(), 1);
    const quint32 white = 16777215;
    QList<quint32> got;
    for (int r = 1; r <= 5; ++r) {
        g.setRow(r);
        g.setCol(0);
        got << g.CellBackColor();
    }
    EXPECT_EQ(got, (QList<quint32>{c, white, 0, c, white}));
    TeclarMsFlexGrid::ZebrarLinhas(g, 0);
    g.setRow(2);
    EXPECT_EQ(g.CellBackColor(), 0u);
    g.setRow(3);
    EXPECT_EQ(g.CellBackColor(), white);
}

TEST(MSFlexGrid, HeaderPaintingCentresTexturesAndScrollsBack)
{
    MSFlexGrid g;
    g.resize(300, 200);
    g.setFormatString("^Nº|<Nome|<Morada|codint");
    g.setRows(3);
    g.setColWidth(0, 0);
    g.setColWidth(1, 0);
    g.setColWidth(3, 0);
    QImage tex(8, 8, QImage::Format_RGB32);
    tex.fill(QColor(10, 20, 200));
    TeclarMsFlexGrid::DefinirTexturaCabecalho(tex);
    g.setLeftCol(3);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(g);
    EXPECT_EQ(g.RowHeightMin(), 300);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(g.TextMatrix(0, 2), "Morada");
    EXPECT_EQ(g.gridModel()->cellAlignment(0, 2), 4);
    EXPECT_EQ(g.gridModel()->colAlignment(2), 1);
    EXPECT_FALSE(g.gridModel()->cellPicture(0, 2).isNull());
    EXPECT_TRUE(g.gridModel()->cellPicture(0, 3).isNull());  // hidden column
    TeclarMsFlexGrid::DefinirTexturaCabecalho({});
}

TEST(MSFlexGrid, FixedRowsStayOnTopWhileScrolling)
{
    MSFlexGrid g;
    g.resize(320, 200);
    g.setCols(3);
    g.setRows(500);
    g.setFormatString("^Nº|<Nome|>Saldo");
    for (int r = 1; r < 500; ++r)
        g.AddItem(QString("%1\tSócio %1\t%2").arg(r).arg(r * 1.5), r);
    g.setRows(500);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setTopRow(100);
    EXPECT_EQ(g.TopRow(), 100);
    const QImage shot = g.grab().toImage();
    shot.save(QStringLiteral(GRID_PNG_DIR "/grid-scrolled.png"));
    // The heading row is still drawn at the top, in the fixed colour.
    const QColor fixed = GridModel::toColor(0x8000000F);
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 4), fixed);
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "Sócio 2");
    EXPECT_EQ(g.Rows(), 499);
}

TEST(MSFlexGrid, MergedHeadingsAndMemberColumns)
{
    MSFlexGrid g;
    g.resize(420, 160);
    g.setCols(4);
    g.setRows(2);
    g.setFixedRows(2);
    g.setFixedCols(0);
    const QStringList top{"Sócio", "Sócio", "Movimentos", "Movimentos"}, second{"NºSócio", "Nome do Sócio", "Débitos", "Créditos"};
    for (int c = 0; c < 4; ++c) {
        g.setTextMatrix(0, c, top[c]);
        g.setTextMatrix(1, c, second[c]);
        g.setColWidth(c, 1500);
    }
    for (const char* row : {"1\tAna\t10,00\t0,00", "1\tAna\t5,00\t5,00", "2\tRui\t1,00\t0,00"})
        g.AddItem(QString::fromUtf8(row));
    g.setMergeCells(4);
    g.setMergeRow(0, true);
    g.setMergeCol(0, true);
    g.setMergeCol(1, true);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTRY_COMPARE(g.columnSpan(0, 0), 2);
    EXPECT_EQ(g.columnSpan(0, 2), 2);
    EXPECT_EQ(g.rowSpan(2, 0), 2);
    EXPECT_EQ(g.rowSpan(2, 1), 2);
    EXPECT_EQ(g.rowSpan(4, 1), 1);
    EXPECT_EQ(g.rowSpan(0, 0), 1);  // headings never merge down into the data
    g.grab().save(QStringLiteral(GRID_PNG_DIR "/grid-merged.png"));
}
