/*
 * Picks a caption's left edge by alignment.
 */
#include "OCX/frame/CaptionLayout.h"

namespace CaptionLayout {

double left(qint32 alignment, double W, double w, double leftAligned, double previous)
{
    switch (alignment) {
    case Left: return leftAligned;
    // W 3000 and w 1000 give 1920.
    case Right: return W - (w + 80);
    case Centre: return W / 2 - w / 2;
    default: return previous;
    }
}

}  // namespace CaptionLayout
