/*
 * Drives the MSFlexGrid widget and the TeclarMsFlexGrid helpers as a window would, through
 * properties, key clicks and mouse clicks, then reads back texts, colours, the current cell,
 * signals and drawn pixels. Small tests load a few names with fill; those that must scroll use
 * listing, which makes as many rows as asked. Tests that look at the screen show the grid first
 * and let pending events run before they measure. The helpers in the unnamed namespace turn a
 * point on the grid into the text seen there, so that what is drawn can be compared with what is
 * stored.
 */
#include "core/grid/TeclarMsFlexGrid.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/print/QStringPrinter.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Row 0 is left empty for the headings, hence one row more than there are names: names[r - 1] goes
// to column 1 of row r and its number to column 0. An empty list leaves just the heading row.
void fill(MSFlexGrid& g, const QStringList& names)
{
    g.setCols(2);
    g.setRows(names.size() + 1);
    for (int r = 1; r <= names.size(); ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, names[r - 1]);
    }
}

// A member listing as the windows show it: a heading row, the number column
// fixed, names from "A..." in the first rows to "Z..." in the last.
void listing(MSFlexGrid& g, int rows)
{
    g.setCols(8);
    g.setRows(rows + 1);
    // One part between bars for each of the eight columns; the mark before a heading sets the
    // alignment (^ centred, < left, > right) and is no part of its text.
    g.setFormatString(QStringLiteral("^Nº|<Nome|<Morada|<Localidade|^Postal|^Admissão|>Quota|<Telefone"));
    for (int r = 1; r <= rows; ++r) {
        // Multiplying before dividing spreads the initials: of 300 rows, row 1 gives 0, "A", row
        // 221 gives 220 * 26 / 300 = 19, "T", and row 300 gives 25, "Z". Dividing first would give
        // 0, "A", on every row.
        const QStringList t{QString::number(r), QStringLiteral("%1lves %2").arg(QChar('A' + (r - 1) * 26 / rows)).arg(r),
                            QStringLiteral("Rua %1").arg(r), QStringLiteral("Lisboa"), QStringLiteral("1000-%1").arg(r),
                            QStringLiteral("01-02-2003"), QStringLiteral("%1,50").arg(r), QStringLiteral("91%1").arg(r)};
        for (int c = 0; c < 8; ++c)
            g.setTextMatrix(r, c, t[c]);
    }
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only; the
// calling test goes on.
void showGrid(MSFlexGrid& g, QSize size)
{
    g.resize(size);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
}

int pixels(double twips) { return Twips::toPixels(twips); }

// What a user reads at a point of the grid: the cell under it in the view on top there.
QString shownAt(const MSFlexGrid& g, QPoint p)
{
    // childAt gives the innermost widget, which over cells is a table view's viewport, so the view
    // itself is the parent. The point must be moved into that viewport's coordinates before
    // indexAt can use it. "?" stands for a place with no table view.
    QWidget* w = g.childAt(p);
    auto* view = w ? qobject_cast<QTableView*>(w->parentWidget()) : nullptr;
    return view ? view->indexAt(w->mapFrom(&g, p)).data().toString() : QStringLiteral("?");
}

// The corner shows its heading, the heading strip the heading of every column
// shown below it, the fixed column the number of every row shown beside it.
void expectFixedCellsInPlace(const MSFlexGrid& g)
{
    // contentsRect leaves out the frame, and the viewport's rectangle is where the data cells
    // scroll; the fixed cells are looked for between the two.
    const QRect area = g.contentsRect();
    const QRect data = g.viewport()->geometry();
    const int headHeight = pixels(g.RowHeight(0)), numberWidth = pixels(g.ColWidth(0));
    EXPECT_EQ(shownAt(g, area.topLeft() + QPoint(numberWidth / 2, headHeight / 2)), g.TextMatrix(0, 0));
    QStringList shown, expected;
    // Starts 2 pixels past the number column to keep off the border. columnAt counts from the
    // viewport's left edge, not the grid's, so data.left() is taken off x; the loop over the rows
    // does the same with data.top().
    for (int x = area.left() + numberWidth + 2; x < data.right(); x += 15) {
        shown << shownAt(g, {x, area.top() + headHeight / 2});
        expected << g.TextMatrix(0, g.columnAt(x - data.left()));
    }
    for (int y = area.top() + headHeight + 2; y < data.bottom(); y += 7) {
        shown << shownAt(g, {area.left() + numberWidth / 2, y});
        expected << g.TextMatrix(g.rowAt(y - data.top()), 0);
    }
    EXPECT_EQ(shown, expected);
}
}  // namespace

// The handler gives each search the previous key and row and updates both only afterwards, so a
// repeated letter can be told from a new one. M pressed four times visits the names in M, rows 1,
// 2 and 4, the accented one included, and then stays on 4 instead of starting again at the top.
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
    // A new letter is not held to the rows below: from row 4 it finds "Rui" above, in row 3.
    QTest::keyClick(&g, Qt::Key_R);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_FALSE(BusyPointer::isSet());
}

// The bands start afresh with each run of equal names in column 1: the two A rows get the colour
// and white, the single B stays at 0, and the two C rows begin with the colour again. The current
// row, 4 before the call, is 1 after it, so a caller who needs the old place must set it back.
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
    // The grouping left row 2 white and row 3 at 0, so the opposite values read below can only
    // come from this second pass, which paints over the earlier bands.
    TeclarMsFlexGrid::ZebrarLinhas(g, 0);
    g.setRow(2);
    EXPECT_EQ(g.CellBackColor(), 0u);
    g.setRow(3);
    EXPECT_EQ(g.CellBackColor(), white);
}

// Columns 0, 1 and 3 get no width, which leaves column 2 as the one column to be seen. The left
// column is set to the hidden 3 beforehand, and painting the heading must bring it back to 2.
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
    // The centring (4) belongs to the heading cell alone; the column keeps the 1 that came from
    // "<", so the data below stay aligned to the left.
    EXPECT_EQ(g.gridModel()->cellAlignment(0, 2), 4);
    EXPECT_EQ(g.gridModel()->colAlignment(2), 1);
    EXPECT_FALSE(g.gridModel()->cellPicture(0, 2).isNull());
    EXPECT_TRUE(g.gridModel()->cellPicture(0, 3).isNull());  // hidden column
    // The texture is set without naming a grid, so it would reach later tests in the same process;
    // an empty image takes it away.
    TeclarMsFlexGrid::DefinirTexturaCabecalho({});
}

TEST(MSFlexGrid, AddItemBeforeARowAndRemoveItem)
{
    MSFlexGrid g;
    fill(g, {"Ana", "Rui"});
    // Index 2 puts "Eva" before the row that was 2 and pushes "Rui" down to 3, while the call
    // without an index adds at the end. The grid has two columns, so the third part, "sobra", is
    // dropped.
    g.AddItem(QStringLiteral("9\tEva\tsobra"), 2);
    g.AddItem(QStringLiteral("7\tLuís"));
    QStringList names;
    for (int r = 1; r < g.Rows(); ++r)
        names << g.TextMatrix(r, 0) + g.TextMatrix(r, 1);
    EXPECT_EQ(names, (QStringList{"1Ana", "9Eva", "2Rui", "7Luís"}));
    // Five rows with the heading become four, and the rows below the removed one move up.
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "Eva");
    EXPECT_EQ(g.Rows(), 4);
}

// Items added at the end: empty parts keep their columns, parts beyond the
// columns are dropped, and what the rows above carry stays on them.
TEST(MSFlexGrid, AddItemAtTheEndKeepsTheRowsAbove)
{
    MSFlexGrid g;
    fill(g, {"Ana"});
    g.setCols(3);
    // These formats are set before any row is added, so the checks at the end show whether adding
    // disturbed them.
    g.gridModel()->setCellAlignment(1, 1, 4);
    g.gridModel()->setCellFontSize(1, 1, 14);
    g.AddItem(QStringLiteral("2\t\tLisboa"));
    g.AddItem(QStringLiteral("3\tRui\tPorto\tsobra"));
    // A null string still adds a row, with every cell empty. The leading tab of the next item
    // leaves column 0 empty and puts the text in column 1.
    g.AddItem(QString());
    g.AddItem(QStringLiteral("\tÉvora"));
    const QStringList rows = [&] {
        QStringList r;
        for (int row = 1; row < g.Rows(); ++row)
            r << g.TextMatrix(row, 0) + u'|' + g.TextMatrix(row, 1) + u'|' + g.TextMatrix(row, 2);
        return r;
    }();
    EXPECT_EQ(rows, (QStringList{"1|Ana|", "2||Lisboa", "3|Rui|Porto", "||", "|Évora|"}));
    EXPECT_EQ(g.gridModel()->cellAlignment(1, 1), 4);
    EXPECT_EQ(g.gridModel()->cellFontSize(1, 1), 14);
    EXPECT_EQ(g.gridModel()->cellFontSize(2, 1), g.gridModel()->cellFontSize(3, 1));  // none of its own
}

// Rows added at the end are told to the views in one go later; every way of
// reading the grid sees them at once, with no event loop in between.
TEST(MSFlexGrid, RowsAddedAreThereAtOnceOnEveryPath)
{
    struct Case {
        const char* path;
        std::function<void(MSFlexGrid&)> check;
    };
    const std::vector<Case> cases = {
        {"Rows and TextMatrix",
         [](MSFlexGrid& g) {
             EXPECT_EQ(g.Rows(), 41);
             EXPECT_EQ(g.TextMatrix(40, 1), "Nome 40");
         }},
        {"RowHeight", [](MSFlexGrid& g) { EXPECT_EQ(g.RowHeight(40), g.RowHeight(1)); }},
        {"setRowHeight",
         [](MSFlexGrid& g) {
             // Compared in pixels, since a height given in twips may come back rounded to whole
             // pixels.
             g.setRowHeight(40, 600);
             EXPECT_EQ(pixels(g.RowHeight(40)), pixels(600));
         }},
        {"Row and the current cell",
         [](MSFlexGrid& g) {
             g.setRow(40);
             EXPECT_EQ(g.Row(), 40);
             EXPECT_EQ(g.currentIndex().row(), 40);
         }},
        {"TopRow and RowIsVisible",
         [](MSFlexGrid& g) {
             g.setTopRow(20);
             EXPECT_EQ(g.TopRow(), 20);
             EXPECT_TRUE(g.RowIsVisible(20));
         }},
        {"the view's rows and a cell's place",
         [](MSFlexGrid& g) {
             EXPECT_EQ(g.model()->rowCount(), 41);
             EXPECT_EQ(g.verticalHeader()->count(), 41);
             EXPECT_FALSE(g.visualRect(g.model()->index(40, 1)).isEmpty());
         }},
        {"AddItem before a row added just now, RemoveItem",
         [](MSFlexGrid& g) {
             // Inserting at 30 moves "Nome 40" from row 40 to 41 and makes 42 rows; removing row
             // 41 brings them back to 41.
             g.AddItem(QStringLiteral("x\tAntes"), 30);
             EXPECT_EQ(g.TextMatrix(30, 1), "Antes");
             EXPECT_EQ(g.TextMatrix(41, 1), "Nome 40");
             g.RemoveItem(41);
             EXPECT_EQ(g.Rows(), 41);
             EXPECT_EQ(g.verticalHeader()->count(), 41);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case gets a fresh grid: a check that makes the grid tell its views about the new
        // rows would leave nothing pending for the next one. The grid is shown before rows are
        // added, so its views are already at work.
        MSFlexGrid g;
        g.setCols(3);
        g.setRows(1);
        showGrid(g, {420, 240});
        // Every change the views are told of keeps the model's counts true.
        const QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // With the heading these make the 41 rows the checks count on, "Nome 40" being the last.
        for (int r = 1; r <= 40; ++r)
            g.AddItem(QStringLiteral("%1\tNome %1\tRua").arg(r));
        c.check(g);
        QCoreApplication::processEvents();  // and the views agree once told
        EXPECT_EQ(g.verticalHeader()->count(), g.Rows());
        EXPECT_EQ(g.model()->rowCount(), g.Rows());
    }
}

// Each case puts the current cell somewhere, clicks one key, and checks the cell reached, the
// codes signalled and that the cell is in view. Rows stop at 1 and 300 and columns at 1 and 7, so
// the fixed cells are never entered.
TEST(MSFlexGrid, KeysMoveTheCurrentCellOverTheDataCells)
{
    MSFlexGrid g;
    listing(g, 300);
    g.setColWidth(4, 0);  // a hidden column
    showGrid(g, {420, 240});
    QList<qint16> downs, ups;
    QObject::connect(&g, &MSFlexGrid::KeyDown, [&](qint16& code, qint16) { downs << code; });
    QObject::connect(&g, &MSFlexGrid::KeyUp, [&](qint16& code, qint16) { ups << code; });
    // The paging cases are built from this count and so hold for any row height. With 8 rows a
    // page, PageDown from 296 stops at 300 and PageUp from 5 stops at 1. More than three rows
    // makes page / 2 at least 2, so those short cases still have to move.
    const int page = g.viewport()->height() / g.rowHeight(5);  // data rows one page shows
    ASSERT_GT(page, 3);
    const Qt::KeyboardModifiers none, ctrl = Qt::ControlModifier;
    const qint16 control = 17;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int fromRow, fromCol, row, col;
        QList<qint16> codes;
        bool keepsPlace = false;  // a whole page, the cell at the same place on screen
    } cases[] = {
        {Qt::Key_Down, none, 1, 1, 2, 1, {40}},
        {Qt::Key_Down, none, 300, 1, 300, 1, {40}},
        {Qt::Key_Up, none, 2, 3, 1, 3, {38}},
        {Qt::Key_Up, none, 1, 3, 1, 3, {38}},  // never onto the headings
        {Qt::Key_Right, none, 1, 3, 1, 5, {39}},  // over the hidden column
        {Qt::Key_Left, none, 1, 5, 1, 3, {37}},
        {Qt::Key_Left, none, 1, 1, 1, 1, {37}},  // never onto the number column
        {Qt::Key_Home, none, 5, 5, 5, 1, {36}},
        {Qt::Key_End, none, 5, 1, 5, 7, {35}},
        {Qt::Key_Home, ctrl, 50, 5, 1, 1, {control, 36}},
        {Qt::Key_End, ctrl, 1, 1, 300, 7, {control, 35}},
        {Qt::Key_PageDown, none, 1, 2, 1 + page, 2, {34}, true},
        {Qt::Key_PageDown, none, 300 - page / 2, 2, 300, 2, {34}},
        {Qt::Key_PageUp, none, 100, 2, 100 - page, 2, {33}, true},
        {Qt::Key_PageUp, none, 1 + page / 2, 2, 1, 2, {33}},
        {Qt::Key_F1, none, 3, 3, 3, 3, {112}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key | c.modifiers).toString()));
        g.setRow(c.fromRow);
        g.setCol(c.fromCol);
        // Read after the cell is placed, because setRow and setCol may scroll the grid themselves.
        const int top = g.TopRow();
        downs.clear();
        ups.clear();
        QTest::keyClick(&g, c.key, c.modifiers);
        EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(c.col, c.row));
        EXPECT_EQ(downs, c.codes);
        // QTest sends Ctrl as a key of its own, pressed first and released last: Ctrl+Home gives
        // 17, 36 going down and 36, 17 coming up, hence the reversed list.
        EXPECT_EQ(ups, QList<qint16>(c.codes.crbegin(), c.codes.crend()));
        EXPECT_TRUE(g.RowIsVisible(g.Row()) && g.ColIsVisible(g.Col()));
        if (c.keepsPlace) {
            // The top row must move by as many rows as the cell: with 8 rows a page, PageDown
            // takes the cell from 1 to 9 and the top row on by 8. For PageUp both differences are
            // negative.
            EXPECT_EQ(g.TopRow() - top, c.row - c.fromRow);
        }
    }
    // A handler that takes the key away leaves the current cell where it is.
    QObject::connect(&g, &MSFlexGrid::KeyDown, [](qint16& code, qint16) { code = 0; });
    // The code is passed by reference and the grid acts on what the handlers leave in it; 0 means
    // no key is left to act on.
    g.setRow(5);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 5);
}

// All the steps run on one grid, each starting where the last one left it, so their order is part
// of the test. After every step the fixed cells must still match the data scrolled beside them.
// The window owns the grid and deletes it.
TEST(MSFlexGrid, FixedRowsAndColumnsStayInPlace)
{
    QWidget window;  // laid out in a window, as the windows hold their grids
    auto* layout = new QVBoxLayout(&window);
    MSFlexGrid& g = *new MSFlexGrid(&window);
    layout->addWidget(&g);
    listing(g, 300);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(g);
    window.resize(440, 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    g.setFocus();
    double lastKey = 0, lastRow = 0;
    QObject::connect(&g, &MSFlexGrid::KeyPress, [&](qint16& key) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(g, key, lastKey, lastRow);
        lastRow = g.Row();
        lastKey = key;
    });
    // Only "scrolled" may leave the current cell out of view, as it moves the view and not the
    // cell. The first name in "T" is in row 221, far below row 20, so reaching it has to scroll.
    // From column 1 the last column, 7, is six presses away; the seventh pushes against the edge.
    const struct {
        const char* name;
        std::function<void()> step;
        bool showsCurrent = true;  // the step brings the current cell into view
    } cases[] = {
        {"scrolled", [&] { g.setTopRow(100), g.setLeftCol(4); }, false},
        {"banded", [&] { g.setRow(150), TeclarMsFlexGrid::ZebrarLinhas(g, 14545136); }},
        {"row-20-col-6", [&] { g.setRow(20), g.setCol(6); }},
        {"type-ahead", [&] { g.setCol(1), QTest::keyClick(&g, Qt::Key_T); }},
        {"right-to-the-end", [&] { g.setRow(21), g.setCol(1); for (int i = 0; i < 7; ++i) QTest::keyClick(&g, Qt::Key_Right); }},
        {"ctrl-end", [&] { QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier); }},
        {"ctrl-home", [&] { QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier); }},
        {"taller-rows", [&] { g.setRowHeightMin(500), g.setRow(200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        QCoreApplication::processEvents();
        expectFixedCellsInPlace(g);
        if (c.showsCurrent) {
            EXPECT_TRUE(g.RowIsVisible(g.Row()) && g.ColIsVisible(g.Col())) << g.Row() << "," << g.Col();
        }
        // GRID_PNG_DIR must be a string literal, as it is joined to the name at compile time. The
        // picture is for looking at; no check depends on it being saved.
        g.grab().save(QStringLiteral(GRID_PNG_DIR "/grid-fixed-%1.png").arg(c.name));
    }
    // The last step ends on row 200 with rows at least 500 twips tall, and a window 260 pixels
    // high holds far fewer than 50 of those.
    EXPECT_GT(g.TopRow(), 150);  // the steps did scroll

    // A click on the number column chooses that row, as a click on its data would.
    int changes = 0;
    // Connected only now, so that the moves made by the steps above are not counted.
    QObject::connect(&g, &MSFlexGrid::RowColChange, [&] { ++changes; });
    const QRect data = g.viewport()->geometry();
    const QPoint number(g.contentsRect().left() + 5, data.center().y());
    const int row = g.rowAt(number.y() - data.top());
    // QTest gives the click to the very widget it is passed and does not look for a child under
    // the point, so the child is found first and the point moved into its coordinates.
    QWidget* under = g.childAt(number);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&g, number));
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(changes, 1);
}

// Repeats the check of the fixed cells at the far end of a very long listing, reached in one jump
// with Ctrl+End.
TEST(MSFlexGrid, TheCornerCellKeepsItsTextAtTheEndOfAHundredThousandRows)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    MSFlexGrid& g = *new MSFlexGrid(&window);
    layout->addWidget(&g);
    listing(g, 100000);
    window.resize(440, 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Row(), 100000);
    expectFixedCellsInPlace(g);
    g.grab().save(QStringLiteral(GRID_PNG_DIR "/grid-corner-100000.png"));
}

// Until its window shows, a child's isVisible() is false even when nothing has hidden it.
// Colouring that hid the grid while it worked and then put that answer back would leave it hidden
// for good. So each function runs before window.show(), once on a grid meant to show and once on
// one hidden on purpose, and neither may change.
TEST(MSFlexGrid, ColouringBeforeTheWindowShowsLeavesTheGridAsItWas)
{
    const double c = 14545136;
    const struct {
        const char* name;
        std::function<void(MSFlexGrid&)> colour;
    } cases[] = {
        {"ZebrarLinhas", [&](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarLinhas(g, c); }},
        {"ZebrarLinhasBranco", [&](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarLinhasBranco(g, c); }},
        {"ZebrarIntervalo", [&](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarIntervalo(g, 2, 0, 1, c); }},
        {"ZebrarPorGrupo", [&](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarPorGrupo(g, 1, c); }},
        {"ZebrarPorGrupoN", [&](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarPorGrupoN(g, 1, c); }},
    };
    for (const auto& k : cases)
        for (const bool hiddenByTheWindow : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (hiddenByTheWindow ? " hidden" : ""));
            QWidget window;
            auto* g = new MSFlexGrid(&window);
            fill(*g, {"A", "A", "B"});
            g->setHidden(hiddenByTheWindow);
            k.colour(*g);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_EQ(g->isVisible(), !hiddenByTheWindow);
        }
}

// Each method sorts what the one before it left, so the expected orders depend on the order of the
// cases. Method 5 gets "c B b A" from method 8 and, with case ignored, keeps B before b: "A B b
// c". Method 0 leaves the order of method 6 as it is.
TEST(MSFlexGrid, SortTakesEveryMethodAndRefusesOthers)
{
    MSFlexGrid g;
    fill(g, {"b", "A", "c", "B"});
    auto names = [&] {
        QStringList n;
        for (int r = 1; r < g.Rows(); ++r)
            n << g.TextMatrix(r, 1);
        return n.join(' ');
    };
    g.setCol(1);
    // "b" before "B" but where case does not count (5, 6): there they keep their order.
    const struct {
        int method;
        const char* order;
    } cases[] = {{6, "c b B A"}, {0, "c b B A"}, {7, "A b B c"}, {8, "c B b A"},
                 {5, "A B b c"}, {2, "c B b A"}, {1, "A b B c"}};
    for (const auto& c : cases) {
        g.setSort(c.method);
        EXPECT_EQ(names(), c.order) << c.method;
    }
    // A refused method throws error 380 and must leave the rows as the last good sort, method 1,
    // put them.
    for (const int method : {9, -1, 10}) {
        try {
            g.setSort(method);
            ADD_FAILURE() << method << " sorted";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 380);
        }
        EXPECT_EQ(names(), "A b B c");
    }
}

TEST(MSFlexGrid, MergedHeadingsAndMemberColumnsDrawAsOneCell)
{
    MSFlexGrid g;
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
    showGrid(g, {420, 160});
    QCoreApplication::processEvents();
    // Ranges are in cells, as QRect(first column, first row, columns, rows): the 1 of member Ana
    // in row 3 belongs to QRect(0, 2, 1, 2), column 0 over rows 2 and 3. Asking from any cell of a
    // range gives the whole range.
    const struct {
        int row, col;
        QRect range;
    } ranges[] = {
        {0, 1, QRect(0, 0, 2, 1)}, {0, 3, QRect(2, 0, 2, 1)}, {3, 0, QRect(0, 2, 1, 2)},
        {2, 1, QRect(1, 2, 1, 2)}, {4, 1, QRect(1, 4, 1, 1)}, {1, 0, QRect(0, 1, 1, 1)},  // headings never merge down
    };
    for (const auto& r : ranges)
        EXPECT_EQ(g.mergedRange(r.row, r.col), r.range) << r.row << "," << r.col;
    const QImage merged = g.grab().toImage();
    merged.save(QStringLiteral(GRID_PNG_DIR "/grid-merged.png"));

    // A merged range looks like one cell as large as the range: the same grid
    // unmerged, with one row as tall as the range, then one column as wide.
    const QPoint origin = g.contentsRect().topLeft();
    // Measured before the heights and widths change below, since the picture of the merged grid
    // has these sizes.
    const int width = pixels(1500), head = pixels(g.RowHeight(0)), row = pixels(g.RowHeight(2));
    g.setMergeCells(0);
    // Row 2 takes the height of both rows and row 3 disappears, so the area of rows 2 and 3 stays
    // the same size. The columns must keep their widths until this picture is compared.
    g.setRowHeight(2, 2 * g.RowHeight(2));
    g.setRowHeight(3, 0);
    g.updateMerges();
    QCoreApplication::processEvents();
    const QRect member(origin + QPoint(0, 2 * head), QSize(2 * width, 2 * row));
    EXPECT_EQ(merged.copy(member), g.grab().toImage().copy(member));
    // Now the same across: column 0 at twice 1500 twips fills the place of columns 0 and 1. Only
    // the top heading row is compared, as the merge covered no more of the headings than that.
    g.setColWidth(0, 3000);
    g.setColWidth(1, 0);
    g.setTextMatrix(0, 0, "Sócio");
    QCoreApplication::processEvents();
    const QImage alike = g.grab().toImage();
    alike.save(QStringLiteral(GRID_PNG_DIR "/grid-merged-alike.png"));
    const QRect heading(origin, QSize(2 * width, head));
    EXPECT_EQ(merged.copy(heading), alike.copy(heading));
}

namespace {
// How many columns of a cell's area hold ink darker than the background.
int inkedWidth(const QImage& image, const QRect& area)
{
    // Starts with the ends crossed, so the first dark pixel sets both and an area without ink
    // gives no positive width. The result runs from the leftmost ink to the rightmost, gaps
    // between letters included.
    int left = area.right(), right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}
}  // namespace

TEST(MSFlexGrid, ACellsOwnTypeSizeDrawsLargerAndMovesWithItsRow)
{
    MSFlexGrid g;
    QFont small = g.font();
    small.setPointSizeF(8);
    g.setFont(small);
    g.setCols(2);
    g.setRows(3);
    g.setFixedCols(0);
    g.setColWidth(0, 3000);
    // Row 1 gets "Sócio 2" and row 2 "Sócio 1", so sorting has to swap them. Both are bold and
    // almost the same text, which leaves the type size as the main difference in width.
    for (int r = 1; r <= 2; ++r) {
        g.setTextMatrix(r, 0, QStringLiteral("Sócio %1").arg(3 - r));
        g.gridModel()->setCellBold(r, 0, true);
    }
    g.setRow(2);
    g.setCol(0);
    EXPECT_DOUBLE_EQ(g.CellFontSize(), 8) << "a cell without a size of its own reads the grid's";
    g.setCellFontSize(10);
    EXPECT_DOUBLE_EQ(g.CellFontSize(), 10);
    g.setCol(1);  // the highlighted current cell away from the ones measured
    showGrid(g, {400, 120});
    QCoreApplication::processEvents();

    const QPoint origin = g.contentsRect().topLeft();
    const int width = pixels(3000), head = pixels(g.RowHeight(0)), row = pixels(g.RowHeight(1));
    // The rectangle stops short of the right and bottom edges, so that grid lines are not counted
    // as ink.
    const auto cell = [&](int r) { return QRect(origin + QPoint(0, head + (r - 1) * row), QSize(width - 2, row - 1)); };
    QImage shown = g.grab().toImage();
    // 10 points against 8 should be about 25% wider; asking for more than 15% (23 / 20) leaves
    // room for rounding in the glyphs.
    EXPECT_GT(inkedWidth(shown, cell(2)), inkedWidth(shown, cell(1)) * 23 / 20) << "10 points against 8";

    // The size belongs to "Sócio 1": sorted by name it comes first, and stays larger.
    g.sortColumns(0, 0, GridRules::SortStringAscending);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Sócio 1"));
    EXPECT_DOUBLE_EQ(g.gridModel()->cellFontSize(1, 0), 10);
    // The model holds 0 for a cell with no size of its own, where the grid's CellFontSize gives
    // the grid's 8.
    EXPECT_DOUBLE_EQ(g.gridModel()->cellFontSize(2, 0), 0);
    shown = g.grab().toImage();
    EXPECT_GT(inkedWidth(shown, cell(1)), inkedWidth(shown, cell(2)) * 23 / 20);

    // Setting the size back to 0 leaves the bold alone.
    g.setRow(1);
    g.setCol(0);
    g.setCellFontSize(0);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_DOUBLE_EQ(g.CellFontSize(), 8);
}
