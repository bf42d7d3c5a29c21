/*
 * Decides which key codes may enter a number: the result is the code to use, or 0 for a refused
 * key. The overloads build on the first one; those given the text also refuse a second decimal
 * separator.
 */
#include "platform/regional/KeyFilter.h"

#include "platform/regional/Regional.h"

namespace KeyFilter {

qint16 numericKey(qint16 key, QChar decimalSeparator)
{
    if (key == 13 || key == 8 || key == 45)
        return key;
    // Where the separator is a comma, a typed point becomes one: 46 gives 44.
    if ((key == 46 || key == 44) && decimalSeparator == u',')
        return 44;
    if (key == 46 && decimalSeparator == u'.')
        return key;
    return key >= 48 && key <= 57 ? key : 0;
}

qint16 numericKey(qint16 key) { return numericKey(key, Regional::decimalSeparator()); }

qint16 numericKey(qint16 key, QStringView text, QChar decimalSeparator)
{
    const qint16 filtered = numericKey(key, decimalSeparator);
    return filtered == decimalSeparator.unicode() && text.contains(decimalSeparator) ? 0 : filtered;
}

qint16 numericKey(qint16 key, QStringView text) { return numericKey(key, text, Regional::decimalSeparator()); }

}  // namespace KeyFilter
