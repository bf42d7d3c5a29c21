#pragma once
// Rich text as help topics and letters store it: an RTF reader into a
// QTextDocument and a writer from one. What they carry: fonts, sizes, bold,
// italic, underline, strike-out, raised and lowered text, text and highlight
// colours, paragraph alignment, indents, spacing, tab stops, bulleted and
// numbered paragraphs, line breaks, characters in code page 1252 (\'hh) and
// Unicode (\u), and PNG, JPEG and device-independent bitmap pictures.
// Metafiles, other pictures and every word the reader does not know are
// skipped.
//
// A file is outside input: the reader bounds the group depth, the bytes of one
// picture and of all pictures, the size of a decoded picture and every number,
// and never runs longer than one pass over its input. A malformed or cut file
// keeps what was read before the fault.
#include <QByteArray>
#include <QByteArrayView>

class QTextDocument;

namespace Rtf {

struct Limits {
    int groupDepth = 200;                       // nested groups
    qint64 pictureBytes = 16 * 1024 * 1024;     // decoded bytes of one picture
    qint64 allPictureBytes = 64 * 1024 * 1024;  // of every picture of the document
    qint64 picturePixels = 25'000'000;          // width x height of one decoded picture
    int pictureSide = 16384;                    // pixels along either side
};

// True when the bytes begin (after blanks) with "{\rtf".
bool isRtf(QByteArrayView bytes);

// Replaces the content of `doc` with the document in `bytes`. Bytes that are
// not RTF are read as plain text in code page 1252. False when the RTF was
// malformed (unbalanced, too deep, cut): the content read until then is kept.
bool read(QByteArrayView bytes, QTextDocument& doc, const Limits& limits = {});

// The document as RTF, code page 1252, pictures as PNG.
QByteArray write(const QTextDocument& doc);

}  // namespace Rtf
