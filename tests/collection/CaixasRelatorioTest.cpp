// The page rule of the collection reports, without a spool: where each row
// lands, where each page closes, how many pages, and a stop halfway.
#include "collection/model/CaixasRelatorio.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One page's close as Paginar reports it. The defaulted comparison is exact on `y`, so an expected
// place must be the very double that the row steps add up to.
struct Fecho {
    int pagina;
    double y;
    bool ultima;
    bool operator==(const Fecho&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Fecho's namespace;
// without it a failed comparison would print raw bytes.
void PrintTo(const Fecho& f, std::ostream* os) { *os << "{" << f.pagina << ", " << f.y << ", " << f.ultima << "}"; }

struct Percurso {
    std::vector<int> topos;
    std::vector<double> primeiras;  // the place of each page's first row
    std::vector<Fecho> fechos;
    // Stays -1 until Paginar returns, as 0 is the result of a stopped run.
    int paginas = -1;
};

// `passo` more below every row, as a group heading moves its row down.
Percurso percorrer(int linhas, const CaixasRelatorio::Descida& d, double passo = 0, int pararEm = 0)
{
    Percurso p;
    int ultimaPagina = 0;
    // The last callback stops the run by returning false once `pararEm` rows are done; the default
    // 0 lets it reach the end.
    p.paginas = CaixasRelatorio::Paginar(
        linhas, d, [&](int pagina) { p.topos.push_back(pagina); },
        [&](int pagina, int, double& y) {
            // `y` is a reference, so the shift also lowers the rows that follow: with 0.25 each
            // row takes 0.75, and 27 rows reach 20.25, past the limit of 20.
            y += passo;
            // Pages count from 1, so the initial 0 makes page 1's first row register too.
            if (pagina != ultimaPagina)
                p.primeiras.push_back(y);
            ultimaPagina = pagina;
        },
        [&](int pagina, double y, bool ultima) {
            p.fechos.push_back({pagina, y, ultima});
        },
        [&](int feitas) { return feitas != pararEm; });
    return p;
}

}  // namespace

TEST(CaixasRelatorioTest, RowsGoDownHalfACentimetreAndAFullPageCloses)
{
    const struct {
        const char* what;
        int linhas;
        CaixasRelatorio::Descida d;
        double passo;
        int paginas;
        std::vector<double> primeiras;
        std::vector<Fecho> fechos;
    } cases[] = {
        {"no rows: one page, closed one row down", 0, {0, 0, 20}, 0, 1, {}, {{1, 0.5, true}}},
        {"39 rows fit", 39, {0, 0, 20}, 0, 1, {0}, {{1, 20.0, true}}},
        {"40 rows fill the page: the last page holds its close alone",
         40,
         {0, 0, 20},
         0,
         2,
         {0},
         {{1, 20.5, false}, {2, 0.5, true}}},
        {"a collector line: 39 rows fill it", 39, {0.5, 0.5, 20}, 0, 2, {0.5}, {{1, 20.5, false}, {2, 1.0, true}}},
        {"later pages start lower", 43, {0, 0.2, 21}, 0, 2, {0, 0.2}, {{1, 21.5, false}, {2, 1.2, true}}},
        {"rows moved down by their headings",
         30,
         {0, 0, 20},
         0.25,
         2,
         {0.25, 0.25},
         {{1, 20.75, false}, {2, 2.75, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Percurso p = percorrer(c.linhas, c.d, c.passo);
        EXPECT_EQ(p.paginas, c.paginas);
        // Each page must be opened exactly once, in ascending order, even one without rows.
        std::vector<int> topos;
        for (int k = 1; k <= c.paginas; ++k)
            topos.push_back(k);
        EXPECT_EQ(p.topos, topos);
        EXPECT_EQ(p.primeiras, c.primeiras);
        EXPECT_EQ(p.fechos, c.fechos);
    }
}

TEST(CaixasRelatorioTest, AStopReturnsNoPagesAndLeavesTheLastPageOpen)
{
    // Row 40 closes page 1 at 20.5; the stop at 45 falls inside page 2, which was opened but gets
    // no close.
    const Percurso p = percorrer(50, {0, 0, 20}, 0, 45);
    EXPECT_EQ(p.paginas, 0);
    EXPECT_EQ(p.fechos, (std::vector<Fecho>{{1, 20.5, false}}));
    EXPECT_EQ(p.topos, (std::vector<int>{1, 2}));
}
