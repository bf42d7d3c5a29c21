#include "platform/text/TextOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace TextOrder {

namespace {

// A collator serves one thread at a time: each thread keeps its own two.
const QCollator& collator(Qt::CaseSensitivity cs)
{
    const auto made = [](Qt::CaseSensitivity c) {
        QCollator k(QLocale(QLocale::Portuguese, QLocale::Portugal));
        k.setCaseSensitivity(c);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    };
    thread_local const QCollator insensitive = made(Qt::CaseInsensitive), sensitive = made(Qt::CaseSensitive);
    return cs == Qt::CaseSensitive ? sensitive : insensitive;
}

}  // namespace

int compare(QStringView a, QStringView b, Qt::CaseSensitivity cs) { return collator(cs).compare(a, b); }

QCollatorSortKey key(const QString& text, Qt::CaseSensitivity cs) { return collator(cs).sortKey(text); }

bool startsWithLetter(QStringView text, QChar letter)
{
    if (text.isEmpty())
        return false;
    // The first character without its accents: decomposed, its base comes first.
    const auto base = [](QChar c) { return QString(c).normalized(QString::NormalizationForm_D).at(0).toCaseFolded(); };
    return base(text.front()) == base(letter);
}

void sort(QStringList& texts) { std::stable_sort(texts.begin(), texts.end(), Before{}); }

}  // namespace TextOrder
