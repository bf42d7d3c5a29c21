/*
 * Checks the segmented progress bar and the wait notice that carries one. Planear decides which
 * segments are new, DesenharBarra paints them on an image, and the count drawn last is remembered
 * between calls, whatever image they paint on. That shared count is why the drawing tests begin
 * each bar with a call for 0.
 */
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

using BarraProgresso::Planear;

TEST(BarraProgresso, PlansOnlyWhatIsNew)
{
    // Here remembered is the count drawn last, n the new one and left the bar's left position. One
    // more draws that segment alone, a bigger jump draws 1 to n, and a drop draws nothing but
    // still lowers the count. A plan without a count leaves the remembered one as it was.
    const struct {
        const char* name;
        int remembered, n, left;
        QList<int> drawn;
        std::optional<int> count;
    } cases[] = {
        {"same count", 4, 4, 5, {}, std::nullopt},
        {"one more", 4, 5, 5, {5}, 5},
        {"jump redraws all", 3, 10, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
        {"drop erases nothing", 10, 4, 5, {}, 4},
        {"new bar after a longer one", 12, 1, 5, {}, 1},
        {"negative count is 0", -3, 1, 5, {1}, 1},
        {"left -5, one segment", 0, 1, -5, {}, std::nullopt},
        {"left -5, a jump", 0, 5, -5, {}, std::nullopt},
        {"left -2 still draws", 0, 2, -2, {1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = Planear(c.remembered, c.n, c.left);
        EXPECT_EQ(plan.segmentos, c.drawn);
        EXPECT_EQ(plan.contagem, c.count);
    }
    // Progress 0, 1, ... 25 draws each segment exactly once.
    QList<int> drawn;
    int m = 0;
    for (int n = 0; n <= 25; ++n) {
        const auto plan = Planear(m, n, 5);
        drawn << plan.segmentos;
        // The plan for n = 0 has no count, since nothing changed, so m stays 0 and the next step
        // draws segment 1.
        m = plan.contagem.value_or(m);
    }
    QList<int> once;
    for (int i = 1; i <= 25; ++i)
        once << i;
    EXPECT_EQ(drawn, once);
}

TEST(BarraProgresso, SegmentsAndColoursOnTheRenderedBar)
{
    QImage img(120, 22, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Clears the count an earlier test may have left; otherwise 3 could pass for "same count" and
    // paint nothing.
    BarraProgresso::DesenharBarra(img, 0, 2, 5, 172, 0, 0);
    BarraProgresso::DesenharBarra(img, 3, 2, 5, 172, 0, 0);
    EXPECT_EQ(BarraProgresso::SegmentosDesenhados(), 3);
    // A second bar in a bright colour: edges are capped at 255.
    BarraProgresso::DesenharBarra(img, 0, 2, 5, 172, 0, 0);
    QImage bright(30, 22, QImage::Format_RGB32);
    bright.fill(Qt::white);
    BarraProgresso::DesenharBarra(bright, 1, 2, 5, 230, 230, 0);
    img.save(QStringLiteral(SERVICES_PNG_DIR "/bar.png"));

    const int y = 2;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Segments start 14 pixels apart: 5, 19 and 33.
        const int x = 5 + 14 * (i - 1);
        EXPECT_EQ(img.pixelColor(x + 5, y + 9), QColor(0, 172, 0));     // body
        // The colour arguments start with green, so 172, 0, 0 gives a green body. Light edges add
        // 40 to each channel, 172 + 40 = 212; dark ones take 40 off the green, 132, while the zero
        // channels still come out as 40. Highlight and shade do the same with 20.
        EXPECT_EQ(img.pixelColor(x + 5, y + 2), QColor(40, 212, 40));   // top edge
        EXPECT_EQ(img.pixelColor(x, y + 9), QColor(40, 212, 40));       // left edge
        EXPECT_EQ(img.pixelColor(x + 5, y + 16), QColor(40, 132, 40));  // bottom edge
        EXPECT_EQ(img.pixelColor(x + 10, y + 9), QColor(40, 132, 40));  // right edge
        EXPECT_EQ(img.pixelColor(x + 3, y + 4), QColor(20, 192, 20));   // highlight
        EXPECT_EQ(img.pixelColor(x + 9, y + 14), QColor(20, 152, 20));  // shade
        EXPECT_EQ(img.pixelColor(x + 12, y + 9), QColor(Qt::white));    // gap between segments
    }
    EXPECT_EQ(img.pixelColor(5 + 14 * 3 + 5, y + 9), QColor(Qt::white));  // no fourth segment
    // 230 + 40 = 270 is held at 255, and the zero channel rises to 40.
    EXPECT_EQ(bright.pixelColor(10, y + 2), QColor(255, 255, 40));

    // The single-segment variant keeps its darker edges unlifted.
    QImage one(30, 22, QImage::Format_RGB32);
    one.fill(Qt::white);
    BarraProgresso::DesenharSegmento(one, 1);
    EXPECT_EQ(one.pixelColor(2 + 5, 2 + 16), QColor(0, 132, 0));
    EXPECT_EQ(one.pixelColor(2 + 8, 2 + 13), QColor(0, 152, 0));
    // The 1 is what the bright bar left behind.
    EXPECT_EQ(BarraProgresso::SegmentosDesenhados(), 1);  // untouched by the single segment
}

TEST(BarraProgresso, WaitNoticeCentredOnItsOwnerWithItsText)
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    SeeEspera2* notice = BarraProgresso::MostrarAguarde(&owner, QStringLiteral("Aguarde, a preparar a listagem!..."));
    EXPECT_EQ(notice->Label1()->text(), "Aguarde, a preparar a listagem!...");
    EXPECT_EQ(notice->geometry().center(), owner.geometry().center());
    BarraProgresso::DesenharBarra(*notice->Picture1(), 0, 2, 5, 172, 0, 0);
    BarraProgresso::DesenharBarra(*notice->Picture1(), 32, 2, 5, 172, 0, 0);
    notice->grab().save(QStringLiteral(SERVICES_PNG_DIR "/aguarde.png"));
    // The body of segment 11: x is 5 + 14 * 10 + 5 = 150 and y is 2 + 9 = 11.
    EXPECT_EQ(notice->Picture1()->image().pixelColor(5 + 14 * 10 + 5, 11), QColor(0, 172, 0));
    notice->close();
}
