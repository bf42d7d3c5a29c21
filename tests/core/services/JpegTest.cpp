/*
 * Saves pictures with SaveAsJPG::GravarJPG, reads them back, and checks the number and text of the
 * VbError a failed save raises. The names passed are relative and land in the data folder, so
 * TempDataFolder has to be made first.
 */
#include "core/images/SaveAsJPG.h"
#include "platform/VbError.h"
#include "tests/support/TempDataFolder.h"

#include <QImageReader>
#include <gtest/gtest.h>

TEST(SaveAsJPG, WritesAJpegAtTheGivenQuality)
{
    TempDataFolder data;
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    // These bytes are no JPEG, so the format check also fails if the old file is kept.
    data.writeBytes("vermelho.jpg", "old");  // replaced
    SaveAsJPG::GravarJPG(red, QStringLiteral("vermelho.jpg"), 80);
    QImageReader reader(data.file("vermelho.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(40, 20));
    // JPEG loses a little colour, hence the margin of 4.
    EXPECT_LE(std::abs(back.pixelColor(20, 10).red() - 200), 4);
    // Quality changes the file, so it really reached the encoder.
    QImage noisy(64, 64, QImage::Format_RGB32);
    // Noise compresses badly, which makes the two qualities differ clearly in size.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    SaveAsJPG::GravarJPG(noisy, QStringLiteral("q80.jpg"), 80);
    SaveAsJPG::GravarJPG(noisy, QStringLiteral("q20.jpg"), 20);
    EXPECT_GT(data.bytes("q80.jpg").size(), data.bytes("q20.jpg").size());
}

TEST(SaveAsJPG, FailuresRaiseTheirCause)
{
    TempDataFolder data;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const struct {
        QImage picture;
        QString name;
        int quality;
        int number;
        QString text;
    } cases[] = {
        {img, "nao-existe/pasta/x.jpg", 80, 76,
         "Não foi possível gravar o ficheiro \"nao-existe/pasta/x.jpg\": a pasta não existe."},
        {QImage(), "x.jpg", 80, 5, "Cannot save the image. GDI+ Error:2"},
        {img, "x.jpg", 101, 5, "Cannot save the image. GDI+ Error:2"},
    };
    // Quality 101 is one past the top of the scale and fails just like a null picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            SaveAsJPG::GravarJPG(c.picture, c.name, c.quality);
            ADD_FAILURE() << "no error";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, c.text);
        }
    }
    // Neither of the two refused saves to this name may leave a file.
    EXPECT_FALSE(QFile::exists(data.file("x.jpg")));
}
