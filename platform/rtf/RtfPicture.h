#pragma once
// One picture of an RTF document while it is read: its kind, sizes and bytes,
// and the decoding that refuses what is too large before allocating it.
#include "platform/rtf/Rtf.h"

#include <QByteArray>
#include <QImage>

namespace Rtf {

struct PictureData {
    enum Kind { None, Png, Jpeg, Dib, Unsupported };
    Kind kind = None;
    int width = 0, height = 0;          // \picw, \pich
    int goalWidth = 0, goalHeight = 0;  // \picwgoal, \pichgoal (twips)
    int scaleX = 100, scaleY = 100;     // per cent
    QByteArray bytes;
    int nibble = -1;        // the first hex digit of a byte, while waiting for the second
    bool overflow = false;  // more bytes than a picture may have: the picture is dropped

    void appendHex(char c, qint64 limit);
    void appendRaw(QByteArrayView raw, qint64 limit);
};

// The picture, or a null image when it is not PNG, JPEG or a device-independent
// bitmap, is damaged, or exceeds the limits.
QImage decodePicture(const PictureData& picture, const Limits& limits);

}  // namespace Rtf
