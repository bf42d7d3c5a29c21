/*
 * Checks the packed text store PackedRows and the GridModel that takes one over. The store is
 * filled cell by cell, by whole rows, from string views and from UTF-8 bytes, and each way must
 * read back the same and stay editable. The model test goes on from there to colours, alignments,
 * sorting and the replacing of rows, with Qt's model tester watching every change it signals.
 */
#include "platform/text/PackedRows.h"
#include "platform/widgets/grid/GridModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <array>
#include <gtest/gtest.h>

// Every edit is made both in the packed store and in a plain table of strings, and the two must
// agree at the end. The fixed seed gives the same edits on each run, so a failure can be repeated.
TEST(PackedRows, MatchesAPlainTableThroughEditsResizesAndCompaction)
{
    PackedRows packed;
    std::vector<std::vector<QString>> plain;
    auto setSize = [&](int rows, int cols) {
        packed.setCols(cols);
        packed.setRows(rows);
        plain.resize(rows);
        for (auto& r : plain)
            r.resize(cols);
    };
    setSize(200, 6);
    QRandomGenerator rng(7);
    // From empty to 20000 characters of two UTF-8 bytes each, so rewriting a cell often changes
    // its length greatly.
    const QString samples[] = {"", "Maria", "€ 1.234,56", QString(200, QChar('x')), QString(20000, QChar(0x00E9)),
                               "São João", QString(3, QChar(0x4E2D))};
    for (int i = 0; i < 20000; ++i) {
        if (i % 7 == 0) {  // a whole row at once, shorter or longer than the columns
            const int r = rng.bounded(int(plain.size()));
            QStringList linha;
            // Between 0 and 8 cells for 6 columns: cells not given become empty, and those past
            // the last column are dropped.
            for (int n = rng.bounded(9); n > 0; --n)
                linha << samples[rng.bounded(7)];
            packed.setRowTexts(r, linha);
            for (int c = 0; c < int(plain[r].size()); ++c)
                plain[r][c] = c < linha.size() ? linha[c] : QString();
            continue;
        }
        const int r = rng.bounded(int(plain.size())), c = rng.bounded(6);
        const QString& t = samples[rng.bounded(7)];
        packed.setText(r, c, t);
        plain[r][c] = t;
        // Step 10000 gets this far because 10000 % 7 is 4; a multiple of 7 would have left through
        // the continue above. Cells cut off by the smaller size must come back empty.
        if (i == 10000) {
            setSize(150, 4);  // dropped rows and columns are gone for good
            setSize(200, 6);
        }
    }
    for (int r = 0; r < int(plain.size()); ++r)
        for (int c = 0; c < 6; ++c)
            ASSERT_EQ(packed.text(r, c), plain[r][c]) << r << "," << c;
    // Many rewrites leave little waste behind.
    qint64 live = 0;
    // Live data is counted as UTF-8 bytes plus 3 for each cell; the store may use up to four times
    // that and 1 MiB more.
    for (const auto& r : plain)
        for (const QString& t : r)
            live += t.toUtf8().size() + 3;
    EXPECT_LT(packed.bytesUsed(), 4 * live + (1 << 20));
}

TEST(PackedRows, RowsAppendedFromViewsReadBackAsTyped)
{
    PackedRows packed;
    packed.setCols(4);
    // The trimmed view points into this string, which must stay alive until the row is appended.
    const QString nome = QStringLiteral("  São João  ");
    const QStringView uma[] = {u"12", QStringView(nome).trimmed(), {}, u"€ 3,50", u"além da última coluna"};
    // Five views for four columns: the last one is left out.
    packed.appendRowViews(uma);
    const QStringView outra[] = {{}, u"x\U0001D11E", {}, {}};  // a pair of surrogates; trailing empty cells
    packed.appendRowViews(outra);
    const QString longa = QString(300, QChar(0x00E9)) + QStringLiteral("fim");  // a length of more than one byte
    const QStringView comprida[] = {u"1", longa};
    packed.appendRowViews(comprida);
    // No views at all still append a row, with every cell empty.
    packed.appendRowViews({});
    ASSERT_EQ(packed.rows(), 4);
    const QStringList esperadas[] = {
        {"12", "São João", "", "€ 3,50"}, {"", "x\U0001D11E", "", ""}, {"1", longa, "", ""}, {"", "", "", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(packed.text(r, c), esperadas[r][c]) << r << "," << c;
    // Filling an empty cell at the end of a row must leave its neighbours and the other rows as
    // they were.
    packed.setText(1, 3, u"depois");  // such rows edit as any others
    EXPECT_EQ(packed.text(1, 3), "depois");
    EXPECT_EQ(packed.text(1, 1), QString::fromUtf8("x\xF0\x9D\x84\x9E"));
    EXPECT_EQ(packed.text(0, 1), "São João");
}

TEST(PackedRows, RowsAppendedAsUtf8BytesReadAndEditAsAnyOthers)
{
    PackedRows packed;
    packed.setCols(3);
    const QByteArray sao("S\xC3\xA3o Jo\xC3\xA3o");  // "São João" in UTF-8
    const QByteArray longo(300, 'x');                // a length of two bytes
    const struct {
        std::vector<QByteArrayView> cells;
        std::array<QString, 3> expected;
    } casos[] = {
        {{sao, "12,50", "1"}, {"São João", "12,50", "1"}},      {{"", "b", "", ""}, {"", "b", ""}},
        {{"a", "b", "c", "past the columns"}, {"a", "b", "c"}}, {{}, {"", "", ""}},
        {{longo, "", "z"}, {QString(300, u'x'), "", "z"}},
    };
    // Rows with more cells than the three columns lose the rest, and a row of no cells passes a
    // count of 0.
    for (const auto& caso : casos)
        packed.appendRowUtf8(caso.cells.data(), int(caso.cells.size()));
    ASSERT_EQ(packed.rows(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(packed.text(r, c), casos[r].expected[size_t(c)]) << r << "," << c;
    // Appended rows mix with the other ways of filling and editing.
    packed.appendRow({"d", "e"});
    // An empty cell between 300 bytes and "z" gets text; both neighbours are read again below to
    // show that neither was damaged.
    packed.setText(4, 1, u"meio");
    packed.setText(1, 2, u"fim");
    packed.setText(3, 0, u"vazia");
    EXPECT_EQ(packed.text(4, 0), QString(300, u'x'));
    EXPECT_EQ(packed.text(4, 1), "meio");
    EXPECT_EQ(packed.text(4, 2), "z");
    EXPECT_EQ(packed.text(1, 1), "b");
    EXPECT_EQ(packed.text(1, 2), "fim");
    EXPECT_EQ(packed.text(3, 0), "vazia");
    EXPECT_EQ(packed.text(5, 1), "e");
    EXPECT_EQ(packed.text(0, 0), "São João");
}

// The tester aborts the run when a change is signalled wrongly, so even steps with no check of
// their own are tested, such as the final shrinking to one cell.
TEST(GridModel, PassesTheModelTesterThroughTypicalUse)
{
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCols(3);
    model.setRows(6);
    const QStringList numbers{"100", "9", "10", "9", "abc"};
    for (int r = 1; r <= 5; ++r) {
        model.setText(r, 0, numbers[r - 1]);
        model.setText(r, 1, QString::number(r));
    }
    model.setBackColour(2, 0, 255);  // the "9" of row 2 is red
    model.setCellAlignment(2, 1, 4);
    // The new row 3 pushes "10" down to row 4, and the next call removes it there.
    model.insertRowAt(3, {"50", "x"});
    model.removeRowAt(4);
    model.sortRows(1, model.rows() - 1, 0, 1, 1);
    QStringList col0, col1;
    for (int r = 1; r < model.rows(); ++r) {
        col0 << model.text(r, 0);
        col1 << model.text(r, 1);
    }
    // Numbers sort by value and come before text; as plain text "100" would be first. The two rows
    // with "9" come out as 2 and then 4.
    EXPECT_EQ(col0, (QStringList{"9", "9", "50", "100", "abc"}));
    EXPECT_EQ(col1, (QStringList{"2", "4", "x", "1", "5"}));
    // Colour and alignment moved with their row.
    EXPECT_EQ(model.backColour(1, 0), 255u);
    EXPECT_EQ(model.cellAlignment(1, 1), 4);
    EXPECT_EQ(model.backColour(2, 0), PackedRows::NoColour);
    // Colours keep red in the lowest byte, so 255 is pure red, and 65280 below is pure green.
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // A query's rows handed over whole: the heading row stays with its
    // colour; the old rows, their colours and alignments go.
    model.setText(0, 0, "Nome");
    model.setBackColour(0, 1, 65280);
    PackedRows consulta;
    consulta.setCols(4);  // a wider store is cut to the grid's columns
    consulta.appendRow({"São João", "2", "", "cortada"});
    consulta.appendRow({});
    consulta.appendRow({"x"});
    // The store is moved into the model, so consulta is not to be used afterwards. Row 0 stays and
    // its three rows follow, which makes four.
    model.replaceRowsFrom(1, std::move(consulta));
    ASSERT_EQ(model.rows(), 4);
    EXPECT_EQ(model.text(0, 0), "Nome");
    EXPECT_EQ(model.backColour(0, 1), 65280u);
    EXPECT_EQ(model.text(1, 0), "São João");
    EXPECT_EQ(model.text(1, 1), "2");
    // Column 3 lies past the grid's three columns: "cortada" is gone, and reading there gives an
    // empty text.
    EXPECT_EQ(model.text(1, 3), "");
    EXPECT_EQ(model.text(2, 0), "");
    EXPECT_EQ(model.text(3, 0), "x");
    EXPECT_EQ(model.backColour(1, 0), PackedRows::NoColour);
    EXPECT_EQ(model.cellAlignment(1, 1), GridModel::AlignGeneral);
    model.setText(3, 1, "y");  // the handed-over rows edit as any others
    EXPECT_EQ(model.text(3, 1), "y");
    model.setCols(1);
    model.setRows(1);
}
