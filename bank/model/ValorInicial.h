#pragma once
// The number a typed code starts with, the way the codes were always read: blanks
// before it are skipped, then its digits are taken; 0 when it starts with none.
// ("0035" is 35, "12ab" is 12, "" and "ab" are 0.)
#include <QStringView>

namespace BancoTexto {

inline double valorInicial(QStringView text)
{
    text = text.trimmed();
    double v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace BancoTexto
