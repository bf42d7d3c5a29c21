// Joining row stores built apart: the rows of each part follow in order with
// their cells and colours, whatever the part's buffer held besides them.
#include "platform/text/PackedRows.h"

#include "platform/text/Cp1252.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

QStringList linha(const PackedRows& p, int r)
{
    QStringList l;
    for (int c = 0; c < p.cols(); ++c)
        l << p.text(r, c);
    return l;
}

PackedRows parte(int cols, const QList<QStringList>& linhas)
{
    PackedRows p;
    p.setCols(cols);
    for (const QStringList& l : linhas)
        p.appendRow(l);
    return p;
}

}  // namespace

TEST(PackedRowsJuntar, PartsFollowInOrderWithTheirCellsAndColours)
{
    PackedRows todas = parte(3, {{"1", "Ana", "912345678"}, {"2", "", "João"}});

    // A part whose buffer holds dead bytes: a cell rewritten longer, another row removed.
    PackedRows reescrita = parte(3, {{"3", "Rui", "x"}, {"apagada"}, {"4", "Sá"}});
    reescrita.setText(0, 2, QStringLiteral("uma célula bem mais comprida do que era"));
    reescrita.removeRows(1, 1);
    reescrita.setForeColour(1, 1, 0x00FF0000u);

    // A part of more columns: the cells beyond ours go.
    PackedRows larga = parte(5, {{"5", "Zé", "", "quarta", "quinta"}});
    larga.setBackColour(0, 0, 0x0000FF00u);
    larga.setBackColour(0, 4, 0x000000FFu);

    todas.appendRows(std::move(reescrita));
    todas.appendRows(PackedRows());  // an empty part changes nothing
    todas.appendRows(parte(3, {{}, {"7"}}));
    todas.appendRows(std::move(larga));

    ASSERT_EQ(todas.rows(), 7);
    ASSERT_EQ(todas.cols(), 3);
    EXPECT_EQ(linha(todas, 0), (QStringList{"1", "Ana", "912345678"}));
    EXPECT_EQ(linha(todas, 1), (QStringList{"2", "", "João"}));
    EXPECT_EQ(linha(todas, 2), (QStringList{"3", "Rui", "uma célula bem mais comprida do que era"}));
    EXPECT_EQ(linha(todas, 3), (QStringList{"4", "Sá", ""}));
    EXPECT_EQ(linha(todas, 4), (QStringList{"", "", ""}));
    EXPECT_EQ(linha(todas, 5), (QStringList{"7", "", ""}));
    EXPECT_EQ(linha(todas, 6), (QStringList{"5", "Zé", ""}));
    EXPECT_EQ(todas.foreColour(3, 1), 0x00FF0000u);
    EXPECT_EQ(todas.backColour(6, 0), 0x0000FF00u);
    EXPECT_EQ(todas.backColour(3, 1), PackedRows::NoColour);
    EXPECT_EQ(todas.foreColour(0, 0), PackedRows::NoColour);

    // The joined rows are edited as any others.
    todas.setText(1, 1, QStringLiteral("Maria"));
    todas.setText(6, 2, QStringLiteral("961234567"));
    EXPECT_EQ(linha(todas, 1), (QStringList{"2", "Maria", "João"}));
    EXPECT_EQ(linha(todas, 6), (QStringList{"5", "Zé", "961234567"}));
    EXPECT_EQ(linha(todas, 2)[2], "uma célula bem mais comprida do que era");
}

TEST(PackedRowsJuntar, IntoAnEmptyStoreTheRowsTakeItsColumns)
{
    const struct Caso {
        const char* nome;
        int colunas;  // of the empty store
        QStringList esperada;
    } casos[] = {
        {"as many", 2, {"a", "b"}},
        {"fewer", 1, {"a"}},
        {"more", 3, {"a", "b", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PackedRows vazia;
        vazia.setCols(c.colunas);
        vazia.appendRows(parte(2, {{"a", "b"}}));
        ASSERT_EQ(vazia.rows(), 1);
        EXPECT_EQ(vazia.cols(), c.colunas);
        EXPECT_EQ(linha(vazia, 0), c.esperada);
    }
}

// Cells set one by one, as a grid is filled: left to right (written in place
// at the end of the buffer), with columns skipped, accented and long texts,
// and a row taken up again after another row was started.
TEST(PackedRowsCelulas, CellsSetOneByOneReadBackAsSet)
{
    const QString longa = QString(200, u'ç') + QStringLiteral("fim");
    const struct {
        int row, col;
        QString text;
    } sets[] = {
        {0, 0, "1"},
        {0, 1, "Ana"},
        {0, 3, "Évora"},  // column 2 skipped
        {1, 0, "2"},
        {1, 2, longa},             // a length of more than one byte
        {0, 4, "fim da linha 0"},  // row 0 again, no longer last in the buffer
        {1, 3, ""},                // an empty cell past the stored ones
        {2, 1, "Zé"},
    };
    PackedRows p;
    p.setCols(5);
    p.setRows(3);
    for (const auto& s : sets)
        p.setText(s.row, s.col, s.text);
    EXPECT_EQ(linha(p, 0), (QStringList{"1", "Ana", "", "Évora", "fim da linha 0"}));
    EXPECT_EQ(linha(p, 1), (QStringList{"2", "", longa, "", ""}));
    EXPECT_EQ(linha(p, 2), (QStringList{"", "Zé", "", "", ""}));
}

// Rows handed over as bytes: cells of every length from none to past the
// short copies' range (and one that needs a longer length prefix), side by
// side, read back byte for byte.
TEST(PackedRowsCelulas, RowsGivenAsBytesReadBackAsGiven)
{
    PackedRows p;
    p.setCols(3);
    std::vector<QByteArray> dados;
    for (int n = 0; n <= 40; ++n) {
        QByteArray a(n, '\0'), b(40 - n, '\0');
        for (int i = 0; i < n; ++i)
            a[i] = char('a' + (i * 7 + n) % 26);
        for (int i = 0; i < b.size(); ++i)
            b[i] = char('A' + (i * 5 + n) % 26);
        dados.push_back(a);
        dados.push_back(b);
        dados.push_back(QByteArray(n * 10, char('0' + n % 10)));
    }
    for (size_t r = 0; r < dados.size(); r += 3) {
        const QByteArrayView celulas[3] = {dados[r], dados[r + 1], dados[r + 2]};
        p.appendRowUtf8(celulas, 3);
    }
    ASSERT_EQ(p.rows(), 41);
    for (int r = 0; r < p.rows(); ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p.cell(r, c), QByteArrayView(dados[size_t(r * 3 + c)])) << r << "," << c;
}

// Rows written in place, cell by cell, against the same cells handed over as
// bytes: each case written twice with a writer of its own (with no room made
// ahead, and with too little, so the buffer moves in the middle of a row),
// then all of them twice through one writer of many rows (its room grown
// between rows, and made once for all), all rows into one store so a row that
// overruns its room spoils the next, and a row added the plain way after
// them. Widened afterwards, a dropped cell beyond the columns must not come
// back.
TEST(PackedRowsCelulas, RowsWrittenInPlaceMatchRowsGivenAsBytes)
{
    enum Modo { Utf8, DeCp1252, NoEspaco };
    struct Celula {
        Modo modo;
        QByteArray bytes;
    };
    const QByteArray longa128(128, 'x'), longa16384(16384, 'y');
    const QByteArray longa16383 = QByteArray(16382, 'z') + "\xC3\xA7";  // ends in "ç"
    const struct Caso {
        const char* nome;
        std::vector<Celula> celulas;
    } casos[] = {
        {"plain", {{Utf8, "1"}, {NoEspaco, "Ana"}, {DeCp1252, "Rua A"}, {Utf8, "Lisboa"}}},
        {"empty cells between", {{Utf8, ""}, {NoEspaco, "b"}, {DeCp1252, ""}, {Utf8, "d"}}},
        {"trailing empties", {{Utf8, "a"}, {NoEspaco, ""}, {DeCp1252, ""}, {Utf8, ""}}},
        {"all empty", {{Utf8, ""}, {NoEspaco, ""}}},
        {"no cells", {}},
        {"one byte short of a long length", {{NoEspaco, QByteArray(127, 'a')}, {Utf8, "b"}}},
        {"long cells", {{Utf8, longa128}, {NoEspaco, longa16383}, {Utf8, longa16384}, {DeCp1252, "fim"}}},
        {"long from the code page", {{DeCp1252, QByteArray(100, '\xE7')}, {Utf8, "x"}}},
        {"more cells than columns", {{Utf8, "a"}, {Utf8, "b"}, {Utf8, "c"}, {Utf8, "d"}, {Utf8, "e"}, {NoEspaco, "f"}}},
        {"non-ASCII", {{DeCp1252, "\x80 \x8C\x91\x8E\x92\xFF"}, {Utf8, "Jo\xC3\xA3o"}, {NoEspaco, "\xE2\x82\xAC"}}},
    };
    constexpr int Colunas = 4;
    PackedRows escritas, dadas;
    escritas.setCols(Colunas);
    dadas.setCols(Colunas);
    std::vector<std::vector<QByteArray>> esperadas;
    // Writes a case's cells; gives them as UTF-8, as the other store takes them.
    const auto escrever = [](PackedRows::RowWriter& w, const Caso& c) {
        std::vector<QByteArray> utf8;
        for (const Celula& cel : c.celulas) {
            switch (cel.modo) {
            case Utf8: w.cell(cel.bytes); break;
            case DeCp1252: w.cellFromCp1252(cel.bytes); break;
            case NoEspaco: {
                char* const d = w.room(cel.bytes.size() + 7);
                std::memcpy(d, cel.bytes.constData(), size_t(cel.bytes.size()));
                w.done(d + cel.bytes.size());
                break;
            }
            }
            utf8.push_back(cel.modo == DeCp1252 ? Cp1252::decode(cel.bytes).toUtf8() : cel.bytes);
        }
        return utf8;
    };
    const auto dar = [&](const Caso& c, std::vector<QByteArray> utf8) {
        std::vector<QByteArrayView> vistas(utf8.begin(), utf8.end());
        dadas.appendRowUtf8(vistas.data(), int(vistas.size()));
        utf8.resize(Colunas + 2);
        std::fill(utf8.begin() + std::min<size_t>(c.celulas.size(), Colunas), utf8.end(), QByteArray());
        esperadas.push_back(utf8);
    };
    for (const qsizetype espaco : {0, 16}) {
        for (const Caso& c : casos) {
            PackedRows::RowWriter w = escritas.appendRowInPlace(espaco);
            dar(c, escrever(w, c));
            if (espaco)  // the other ends with the writer
                w.finish();
        }
    }
    for (const bool juntas : {false, true}) {
        if (juntas)  // room for every row of the pass made in one step
            escritas.reserve(int(std::size(casos)), 1 << 16);
        PackedRows::RowWriter w = escritas.appendRowsInPlace();
        for (const Caso& c : casos) {
            w.nextRow(juntas ? 0 : 16);
            dar(c, escrever(w, c));
        }
        if (juntas) {  // finished twice (and by its end): the last row is added once
            w.finish();
            w.finish();
        }
    }
    const int antes = escritas.rows();
    {
        PackedRows::RowWriter nenhuma = escritas.appendRowsInPlace();
        nenhuma.finish();
        PackedRows::RowWriter abandonada = escritas.appendRowsInPlace();
    }
    ASSERT_EQ(escritas.rows(), antes);  // no row begun, none added
    const Caso depois{"added after the writers", {{Utf8, "depois"}, {Utf8, longa128}}};
    std::vector<QByteArrayView> vistas;
    for (const Celula& cel : depois.celulas)
        vistas.push_back(cel.bytes);
    escritas.appendRowUtf8(vistas.data(), int(vistas.size()));
    dar(depois, std::vector<QByteArray>{"depois", longa128});
    escritas.setCols(Colunas + 2);
    dadas.setCols(Colunas + 2);
    ASSERT_EQ(escritas.rows(), int(esperadas.size()));
    ASSERT_EQ(dadas.rows(), int(esperadas.size()));
    for (int r = 0; r < escritas.rows(); ++r) {
        SCOPED_TRACE(size_t(r) < 4 * std::size(casos) ? casos[size_t(r) % std::size(casos)].nome : depois.nome);
        for (int c = 0; c < Colunas + 2; ++c) {
            EXPECT_EQ(escritas.cell(r, c), QByteArrayView(esperadas[size_t(r)][size_t(c)])) << r << "," << c;
            EXPECT_EQ(escritas.cell(r, c), dadas.cell(r, c)) << r << "," << c;
        }
    }
}
