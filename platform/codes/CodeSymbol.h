#pragma once
// EAN-13, EAN-8 and QR symbols encoded in memory and drawn from their vector
// shapes: black bars, modules and digits on a white ground, complete with their
// quiet zones. Nothing is written to disk or loaded at run time.
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

class CodeSymbol {
public:
    CodeSymbol() = default;

    // EAN-13 for 13 digits, EAN-8 for 8, the last digit being the check digit;
    // any other code gives a null symbol.
    static CodeSymbol ean(const QString& digits);
    // The QR code of a text in UTF-8 (with its ECI); a null symbol for an empty
    // text or one too long.
    static CodeSymbol qrCode(const QString& text);

    bool isNull() const { return m_size.isEmpty(); }
    // Natural size in modules, quiet zones and digits included.
    QSizeF size() const { return m_size; }

    // Stretches the symbol over `box`, painting only its dark parts: on white
    // paper it shows black on white, and over a coloured box it darkens only
    // where the bars are, as a black-on-white picture combined by AND would.
    // With `whiteGround` the box is first filled white (the symbol covers what
    // was there).
    void paint(QPainter& painter, const QRectF& box, bool whiteGround = false) const;

    // The symbol as a picture, black on white, `pixelsPerModule` pixels to a module.
    QImage toImage(int pixelsPerModule = 4) const;

private:
    // Any warning or error of the encoder gives a null symbol (and a log line).
    static CodeSymbol encode(int symbology, const QByteArray& data, int option1, int eci);

    QList<QRectF> m_bars;  // in modules
    QPainterPath m_digits;
    QSizeF m_size;
};

// The bar code control of the never-shown form that the renderers draw with.
class ucBarcode_EAN {
public:
    // Draws an EAN-13 for 13 digits and an EAN-8 for 8; any other code (also
    // one whose check digit is wrong, which no scanner would read) is rejected:
    // false, and the picture is empty.
    bool GenerateBarcode(const QString& code);
    // The last code drawn, black on white; empty after a rejected code.
    QImage Image() const { return m_symbol.toImage(); }
    const CodeSymbol& symbol() const { return m_symbol; }

private:
    CodeSymbol m_symbol;
};
