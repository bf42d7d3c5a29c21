// What a print run reads whole before it calls anything done: a picture to be
// printed (cut short it still decodes, grey at the end) and a PDF it wrote
// (cut short by a full disk, Qt's engine says nothing).
#include "core/print/FicheiroImpresso.h"
#include "core/print/ImagensDoTrabalho.h"
#include "tests/support/ImagemCortada.h"
#include "tests/support/TempDataFolder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// Encodes a small single-colour picture in memory with Qt's own writer for the named format, so
// the cut cases start from bytes that were whole a moment before.
QByteArray gravada(const char* formato)
{
    QImage i(90, 70, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, formato);
    return b;
}

// A picture written as C source without its last `n` rows (the line that
// closes it kept).
QByteArray semUltimasLinhas(const QByteArray& fonte, int n)
{
    QList<QByteArray> linhas = fonte.split('\n');
    // A source that ends in a newline gives an empty last piece after the split, so the closing
    // line is looked for backwards from the end.
    qsizetype fecho = linhas.size() - 1;
    while (fecho > 0 && !linhas[fecho].contains("};"))
        --fecho;
    linhas.remove(fecho - n, n);
    return linhas.join('\n');
}

}  // namespace

// How much may be missing depends on the format: a JPEG without its 2-byte end marker and a PNG
// without its 12-byte end chunk are refused, but a GIF lacking only its 1-byte trailer is
// accepted. Bytes after a JPEG's end do no harm.
TEST(LeituraInteira, APictureCutShortCannotBeReadAndAWholeOneCan)
{
    const TempDataFolder pasta;
    const QByteArray jpeg = JpegInteiro(), bmp = gravada("BMP"), png = gravada("PNG"), ico = gravada("ICO"),
                     ppm = gravada("PPM"), xpm = gravada("XPM");
    const struct {
        const char* caso;
        QByteArray bytes;
        bool legivel;
    } casos[] = {
        {"a whole JPEG", jpeg, true},
        {"a JPEG cut inside its picture data", JpegCortado(), false},
        {"a JPEG cut inside its headers", jpeg.first(200), false},
        {"a JPEG lacking only its end marker", jpeg.chopped(2), false},
        {"a JPEG with bytes after its end", jpeg + QByteArray(300, '\0'), true},
        {"a whole BMP", bmp, true},
        {"a BMP cut short", bmp.chopped(500), false},
        {"a whole PNG", png, true},
        {"a PNG cut short", png.first(png.size() / 2), false},
        {"a PNG lacking its end chunk", png.chopped(12), false},
        {"a whole GIF", GifInteiro(), true},
        {"a GIF cut inside its picture data", GifCortado(), false},
        {"a GIF cut inside its colour table", GifInteiro().first(300), false},
        {"a GIF lacking only its trailer", GifInteiro().chopped(1), true},
        {"a whole icon", ico, true},
        {"an icon cut short", ico.chopped(40), false},
        {"a whole PPM", ppm, true},
        {"a PPM cut short", ppm.chopped(30), false},
        {"a whole XPM", xpm, true},
        {"an XPM lacking its last rows", semUltimasLinhas(xpm, 3), false},
        {"no picture", QByteArray(500, 'x'), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The bytes go under one .jpg name whatever their format, so a verdict taken from the
        // extension would fail the table.
        pasta.writeBytes("foto.jpg", c.bytes);
        const Failure f = ImagensDoTrabalho::lerInteira("foto.jpg");
        EXPECT_EQ(!f, c.legivel) << f.text.toStdString();
        if (f) {
            // A refusal has to quote the file's name, so that the message tells which picture is
            // damaged.
            EXPECT_TRUE(f.text.contains("\"foto.jpg\"")) << f.text.toStdString();
        }
    }
    EXPECT_FALSE(ImagensDoTrabalho::lerInteira("nao_existe.jpg")) << "a missing picture prints nothing, as before";
}

TEST(LeituraInteira, APdfIsWholeOnlyWithEveryObjectWhereItsTableSays)
{
    const TempDataFolder pasta;
    {
        QPdfWriter escritor(pasta.file("p.pdf"));
        // Declared after the writer, the painter is destroyed first, which ends the painting and
        // completes the document. The bytes are therefore read only after this block closes.
        QPainter p(&escritor);
        for (int i = 0; i < 3; ++i) {
            if (i)
                escritor.newPage();
            p.drawText(100, 100, QStringLiteral("Página %1").arg(i + 1));
        }
    }
    const QByteArray pdf = pasta.bytes("p.pdf");
    // Zeros over an object's first bytes, a third into the file: a write lost in the middle.
    QByteArray buraco = pdf;
    const qsizetype objecto = pdf.indexOf(" 0 obj", pdf.size() / 3);
    // Covers both a search that found nothing (-1) and a match too near the start for the 8 bytes
    // taken before it.
    ASSERT_GT(objecto, 8);
    // The 14 bytes are the 8 before the match, where the object's number stands, and the 6 of " 0
    // obj". Replacing 14 by 14 keeps the file's length, so the other objects stay where the table
    // says.
    buraco.replace(objecto - 8, 14, QByteArray(14, '\0'));
    const struct {
        const char* caso;
        QByteArray bytes;
        bool inteiro;
    } casos[] = {
        {"as written", pdf, true},
        {"with blank lines after its end", pdf + "\n\n", true},
        {"cut short", pdf.first(pdf.size() / 2), false},
        {"without its last bytes", pdf.chopped(8), false},
        {"a block of zeros inside", buraco, false},
        {"empty", {}, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PdfInteiro(c.bytes), c.inteiro) << c.caso;
}
