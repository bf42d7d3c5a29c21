/*
 * Exercises the window shadow effects and the fitting of pictures to a printed page, judging both
 * by the pixels they leave. The switch test writes tagged records to a temporary data folder and
 * reads them through OpcoesEfeitos::Ler. The shadow tests apply Sombras to a small Scene of
 * coloured widgets and sample a grab of it. The data folder is made before an effect runs, because
 * the switch is looked up there and a folder without the file means on. The printing test needs
 * the pdftoppm program, which turns the PDF back into pixels.
 */
#include "core/effects/OpcoesEfeitos.h"
#include "core/effects/Sombras.h"
#include "core/files/RecordFile.h"
#include "tests/support/TempDataFolder.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {
// ASSERT_TRUE returns from this helper alone: after a failed write the calling test is marked as
// failed but still runs on.
void writeSwitch(const TaggedValue& v)
{
    RecordFile f(OpcoesEfeitos::Ficheiro);
    ASSERT_TRUE(f.writeTagged(OpcoesEfeitos::Registo, v));
}

// The window owns panel and box as child widgets, so both go with it. The box is created after the
// panel and so starts above it in Qt's stacking order; an effect that wants the shadow underneath
// has to change that.
struct Scene {
    QWidget window;
    QWidget* panel;
    QLabel* box;
    Scene()
    {
        window.setGeometry(0, 0, 400, 300);
        window.setAutoFillBackground(true);
        QPalette pal;
        pal.setColor(QPalette::Window, Qt::white);
        window.setPalette(pal);
        panel = new QWidget(&window);
        panel->setGeometry(50, 50, 200, 100);
        panel->setAutoFillBackground(true);
        pal.setColor(QPalette::Window, QColor(30, 60, 200));
        panel->setPalette(pal);
        box = new QLabel(&window);
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        box->setPalette(pal);
        box->setAutoFillBackground(true);
        // An explicitly hidden child stays hidden when its window is shown, so a visible box later
        // on is the work of the effect.
        box->hide();
        window.show();
    }
};
}  // namespace

// The type of the record does not matter, only its number: 2 switches off as a double or as 16
// bits, and the text "3" counts as 3. An empty record leaves the effects on.
TEST(OpcoesEfeitos, SwitchIsOnUnlessRecordSevenHoldsMoreThanOne)
{
    const struct {
        const char* name;
        std::optional<TaggedValue> value;  // none: no file
        bool on;
    } cases[] = {
        {"no file", std::nullopt, true},
        {"2", TaggedValue(double(2)), false},
        {"2 as 16-bit", TaggedValue(qint16(2)), false},
        {"1", TaggedValue(qint16(1)), true},
        {"empty", TaggedValue(std::monostate()), true},
        {"text 3", TaggedValue(QStringLiteral("3")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no record of the case before is read.
        TempDataFolder data;
        if (c.value)
            writeSwitch(*c.value);
        EXPECT_EQ(OpcoesEfeitos::Ler().efeitosLigados(), c.on);
        EXPECT_EQ(QFile::exists(data.file("pos2996.db_")), c.value.has_value());  // never created
    }
    TempDataFolder data;
    RecordFile short_(OpcoesEfeitos::Ficheiro);
    // The 5 would switch the effects off if it were taken for the switch, so "on" shows that a
    // file without that record counts as unset.
    ASSERT_TRUE(short_.writeTagged(3, TaggedValue(double(5))));  // no record 7
    EXPECT_TRUE(OpcoesEfeitos::Ler().efeitosLigados());
}

TEST(Sombras, PanelShadowLiesLeftAndBelowTintedByTheBox)
{
    TempDataFolder data;
    Scene s;
    Sombras::SombraPainel(*s.box, *s.panel, s.window);
    // At 96 dots to the inch a pixel is 15 twips: 100 / 15 = 6.67, rounded to 7. So x is 50 - 7 =
    // 43 and y is 50 + 7 = 57, with the panel's own size.
    EXPECT_EQ(s.box->geometry(), QRect(43, 57, 200, 100));  // 100 twips = 7 pixels
    EXPECT_TRUE(s.box->isVisible());
    const QImage shot = s.window.grab().toImage();
    shot.save(QStringLiteral(SERVICES_PNG_DIR "/shadow.png"));
    const QColor grey(128, 128, 128);
    // The panel covers x 50 to 249 and y 50 to 149, the box x 43 to 242 and y 57 to 156. Only x 43
    // to 49 and y 150 to 156 show the shadow, where 255 AND 128 gives 128.
    EXPECT_EQ(shot.pixelColor(46, 100), grey);             // left strip: white AND grey
    EXPECT_EQ(shot.pixelColor(150, 153), grey);            // bottom strip
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(30, 60, 200));  // the panel stays on top
    EXPECT_EQ(shot.pixelColor(246, 153), QColor(Qt::white));    // beyond the box
    EXPECT_EQ(shot.pixelColor(46, 53), QColor(Qt::white));      // above the box
}

TEST(Sombras, PanelShadowFollowsItsPanelAndHidesWithIt)
{
    // A window's resize rule centres an open panel again: the shadow goes
    // along, painted anew, and leaves no frozen copy where it stood.
    TempDataFolder data;
    Scene s;
    Sombras::SombraPainel(*s.box, *s.panel, s.window);
    s.panel->setGeometry(120, 150, 220, 110);
    QCoreApplication::processEvents();
    // The offset of 7 applies to the new place, 120 - 7 and 150 + 7, and the size follows the
    // panel too.
    EXPECT_EQ(s.box->geometry(), QRect(113, 157, 220, 110));
    const QImage shot = s.window.grab().toImage();
    const QColor grey(128, 128, 128);
    EXPECT_EQ(shot.pixelColor(46, 100), QColor(Qt::white));  // where the shadow was
    EXPECT_EQ(shot.pixelColor(116, 200), grey);              // its new left strip
    EXPECT_EQ(shot.pixelColor(200, 263), grey);              // and bottom strip
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(30, 60, 200));
    s.panel->hide();
    EXPECT_FALSE(s.box->isVisible());
}

TEST(Sombras, SwitchedOffLeavesTheBoxAloneButStillRounds)
{
    TempDataFolder data;
    writeSwitch(double(2));
    Scene s;
    // An unlikely geometry, so that any placing by the two calls below would show.
    s.box->setGeometry(1, 1, 5, 5);
    Sombras::SombraPainel(*s.box, *s.panel, s.window);
    Sombras::FundoPainel(*s.box, *s.panel, s.window);
    EXPECT_FALSE(s.box->isVisible());
    EXPECT_EQ(s.box->geometry(), QRect(1, 1, 5, 5));

    Sombras::JanelaArredondada(s.window);
    QImage shot(400, 300, QImage::Format_RGB32);
    shot.fill(Qt::red);
    // Only the masked region is painted over the red. Without a mask render() would draw the whole
    // window, and the corner checks would find white.
    s.window.render(&shot, QPoint(), s.window.mask());
    shot.save(QStringLiteral(SERVICES_PNG_DIR "/round.png"));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));  // cut corners
    EXPECT_EQ(shot.pixelColor(399, 299), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(0, 150), QColor(Qt::white));  // straight edges are kept
    EXPECT_EQ(shot.pixelColor(200, 0), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(12, 12), QColor(Qt::white));
}

TEST(Efeitos, PictureFitsThePage)
{
    const QSizeF a4(210, 297), a4Landscape(297, 210);
    EXPECT_TRUE(Efeitos::Paisagem(QSizeF(2000, 1000)));
    EXPECT_FALSE(Efeitos::Paisagem(QSizeF(1000, 1000)));
    // The smaller of the two ratios decides: 297 / 2000 = 0.1485 against 210 / 1000 = 0.21, so the
    // height becomes 1000 * 0.1485 = 148.5. The last case shows that small pictures are enlarged
    // as well.
    EXPECT_EQ(Efeitos::TamanhoAjustado(QSizeF(2000, 1000), a4Landscape), QSizeF(297, 148.5));
    EXPECT_EQ(Efeitos::TamanhoAjustado(QSizeF(1000, 2000), a4), QSizeF(148.5, 297));
    EXPECT_EQ(Efeitos::TamanhoAjustado(QSizeF(100, 100), a4), QSizeF(210, 210));
}

// The picture fills the page whether the job starts here or the caller already
// prints on the printer with a painter of its own.
TEST(Efeitos, PictureFittedToThePageWithTheJobOpenOrNot)
{
    TempDataFolder pasta;
    QImage imagem(200, 100, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    for (const bool jaAberto : {false, true}) {
        const QString pdf = pasta.file(jaAberto ? "aberto.pdf" : "novo.pdf");
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        impressora.setPageOrientation(QPageLayout::Landscape);
        {
            // Destroyed at the end of this block, which ends the caller's print job and completes
            // the PDF before pdftoppm opens it.
            std::optional<QPainter> chamador;
            if (jaAberto)
                chamador.emplace(&impressora);
            Cap_Pictures_Screen_Mod::ImprimirImagemAjustada(impressora, imagem);
        }
        QProcess png;
        // With -singlefile the output is named exactly "p.png", without a page number; the second
        // pass writes over the first.
        png.start("pdftoppm", {"-r", "10", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, pasta.file("p")});
        ASSERT_TRUE(png.waitForFinished(30000));
        const QImage pagina(pasta.file("p.png"));
        ASSERT_FALSE(pagina.isNull()) << jaAberto;
        // A picture twice as wide as high on a landscape page: red from the top left across the width.
        const auto vermelho = [&pagina](int x, int y) {
            const QColor c = pagina.pixelColor(x, y);
            return c.red() > 240 && c.green() < 16 && c.blue() < 16;
        };
        // Scaled to the page width the picture is half as high as wide, so a quarter of the page
        // height lies well inside it.
        EXPECT_TRUE(vermelho(pagina.width() / 2, pagina.height() / 4)) << jaAberto;
        EXPECT_TRUE(vermelho(pagina.width() - 3, 3)) << jaAberto;
    }
}
