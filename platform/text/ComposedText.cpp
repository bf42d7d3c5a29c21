#include "platform/text/ComposedText.h"

#include <algorithm>

namespace ComposedText {

namespace {
// Below the combining marks nothing composes with what stands before it and
// nothing decomposes: most texts end their check here.
bool plain(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}
}  // namespace

QString composed(QStringView text) { return composed(text.toString()); }

QString composed(const QString& text)
{
    if (plain(text))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

bool isComposed(QStringView text) { return plain(text) || composed(text) == text; }

qsizetype positionInComposed(QStringView text, qsizetype position)
{
    return composed(text.first(std::clamp<qsizetype>(position, 0, text.size()))).size();
}

QString cut(QStringView text, qsizetype width)
{
    QString r = composed(text);
    qsizetype characters = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (characters == width) {
            r.truncate(i);
            break;
        }
        if (r[i].isHighSurrogate() && i + 1 < r.size() && r[i + 1].isLowSurrogate())
            ++i;
        ++characters;
    }
    return r;
}

}  // namespace ComposedText
