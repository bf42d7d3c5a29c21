#pragma once
// Reads a printed PDF the way a user's viewer would: its page count (pdfinfo),
// the texts of a page in drawing order (pdftotext -raw), a page as a picture
// (pdftoppm) and the codes a scanner finds on it (zbarimg).
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace PdfReader {

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The words of page n (from 1), in the order they were drawn.
inline QStringList words(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    return run("pdftotext", {"-raw", "-f", n, "-l", n, pdf, "-"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

inline QImage picture(const QString& pdf, int page, int dpi = 150)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    run("pdftoppm", {"-r", QString::number(dpi), "-f", n, "-l", n, "-png", "-singlefile", pdf, dir.filePath("p")});
    return QImage(dir.filePath("p.png"));
}

// "EAN-13:4006381333931", "QR-Code:…": every code found on the picture, sorted.
inline QStringList codes(const QImage& image)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("codes.png");
    if (!image.save(png))
        return {};
    QStringList found = run("zbarimg", {"--quiet", png}).split(u'\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

}  // namespace PdfReader
