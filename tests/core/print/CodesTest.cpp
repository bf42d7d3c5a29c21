/*
 * Draws codes with CodeSymbol and hands the pictures to the external zbarimg program, so a code
 * counts as right when a separate reader returns its text. One test scans pictures made by
 * toImage, another scans a page painted through QPainter and probes pixels beside the bars, and
 * the last checks which texts the bar code control refuses. The scanning tests need zbarimg on the
 * search path.
 */
#include "platform/codes/CodeSymbol.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What zbarimg reads from the picture ("EAN-13:4006381333931"), or an empty text.
QString decode(const QImage& image)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("code.png");
    if (!image.save(png))
        return {};
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", png});
    // False as well when zbarimg could not be started, so a missing program shows up as an empty
    // text and a failed comparison, not as a skipped test.
    if (!zbar.waitForFinished(20000))
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(Codes, DrawnCodesScanToTheirText)
{
    const struct { CodeSymbol symbol; const char* scanned; } cases[] = {
        {CodeSymbol::ean("4006381333931"), "EAN-13:4006381333931"},
        {CodeSymbol::ean("0000012345670"), "EAN-13:0000012345670"},
        {CodeSymbol::ean("12345670"), "EAN-8:12345670"},
        {CodeSymbol::qrCode("Sócio nº 137 - Associação"), "QR-Code:Sócio nº 137 - Associação"},
        // Characters outside Latin-1: the euro sign and the dash
        {CodeSymbol::qrCode("Sócio nº 137 — Quota 2024: 12,50 €"), "QR-Code:Sócio nº 137 — Quota 2024: 12,50 €"},
        {CodeSymbol::qrCode("Member 137"), "QR-Code:Member 137"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        ASSERT_FALSE(c.symbol.isNull());
        const QImage image = c.symbol.toImage(3);
        EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));  // a quiet zone all round
        EXPECT_EQ(decode(image), QString::fromUtf8(c.scanned));
    }
}

TEST(Codes, APrintedCodeDarkensOnlyItsBarsAndStretchesOverItsBox)
{
    const CodeSymbol code = CodeSymbol::ean("4006381333931");
    QImage page(700, 300, QImage::Format_RGB32);
    page.fill(qRgb(255, 255, 160));
    const QRectF box(20, 10, 650, 250);
    {
        QPainter p(&page);
        code.paint(p, box);
    }
    EXPECT_EQ(page.pixel(25, 15), qRgb(255, 255, 160));  // the quiet zone leaves the page as it was
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 160));     // nothing outside the box
    EXPECT_EQ(decode(page), "EAN-13:4006381333931");

    QImage covered(page.size(), QImage::Format_RGB32);
    covered.fill(Qt::red);
    {
        QPainter p(&covered);
        // With true as the last argument the quiet zone is painted white over the red.
        code.paint(p, box, true);
    }
    EXPECT_EQ(covered.pixel(25, 15), qRgb(255, 255, 255));
    EXPECT_EQ(covered.pixel(5, 5), qRgb(255, 0, 0));
}

TEST(Codes, TheBarCodeControlRejectsWhatIsNotAnEanCode)
{
    ucBarcode_EAN bar;
    // 4006381333939 ends in 9 where the check digit is 1, 0000000012345 ends in 5 where it is 8,
    // and the last text reaches thirteen characters only through a space.
    for (const char* code : {"4006381333939", "12345", "0000000012345", "1234567a", "", "400638133393 "}) {
        EXPECT_FALSE(bar.GenerateBarcode(code)) << code;
        EXPECT_TRUE(bar.Image().isNull()) << code;
    }
    ASSERT_TRUE(bar.GenerateBarcode("12345670"));
    EXPECT_FALSE(bar.Image().isNull());
    EXPECT_TRUE(CodeSymbol::qrCode("").isNull());
}
