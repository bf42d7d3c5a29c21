/*
 * Three separate sets of text helpers: letter case, postal codes in a locality, and number keys.
 * ConverterMaiusculas cuts the text at blanks and hands each word to convertWord, which picks the
 * conversion by mode. Case is changed one Windows-1252 character at a time, so the length of a
 * text stays the same.
 */
#include "core/text/TextoUtil.h"

#include "platform/regional/KeyFilter.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QStringList>

namespace Conv_Maiusculas {

namespace {

const QStringList& particles()
{
    // No entry is longer than four characters, and properWord relies on that; a longer one would
    // also need its limit raised.
    static const QStringList p = {
        QStringLiteral("à"), QStringLiteral("á"), QStringLiteral("é"), "e",   "a",   "la",   "mit", "im",  "op",
        "or",  "du",  "oder", "in",  "et",  "of",  "au",  "aux",  "und", "des", "der", "avec", "met", "van", "von",
        "voor", "en", "no",   "de",  "ao",  "da",  "do",  "ou",   "em",  "com", "das", "dos"};
    return p;
}

QString upper(const QString& w)
{
    QString out = w;
    for (QChar& c : out)
        c = Cp1252::toUpper(c);
    return out;
}

QString lower(const QString& w)
{
    QString out = w;
    for (QChar& c : out)
        c = Cp1252::toLower(c);
    return out;
}

QString proper(const QString& w)
{
    QString out = lower(w);
    // Two blanks in a row send an empty word here, and out[0] needs a character.
    if (!out.isEmpty())
        out[0] = Cp1252::toUpper(out[0]);
    return out;
}

QString properWord(const QString& word)
{
    // Matched in any case and at any place in the text: "DA SILVA" gives "da Silva".
    if (word.size() <= 4 && particles().contains(word, Qt::CaseInsensitive))
        return lower(word);
    QString w = proper(word);
    // A word with a dot is taken as an abbreviation: "s.a." gives "S.A.".
    if (w.contains(u'.'))
        w = upper(w);
    // The character after a mark gets a capital too: in "ana-maria" the pair "-m" becomes "-M",
    // giving "Ana-Maria". A mark at the end of the word makes a pair of one character, which stays
    // as it is.
    for (QChar mark : {u'-', u'&', u'\'', u'"', u'('}) {
        const qsizetype pos = w.indexOf(mark);
        if (pos < 0)
            continue;
        w = proper(w);
        const QString pair = w.mid(pos, 2);
        w.replace(pair, upper(pair), Qt::CaseSensitive);
    }
    return w;
}

QString convertWord(const QString& word, qint16 mode)
{
    switch (mode) {
    case 1: return upper(word);
    case 2: return lower(word);
    case 3: return properWord(word);
    default: return word;
    }
}

}  // namespace

QString ConverterMaiusculas(const QString& text, qint16 mode)
{
    QString result, word;
    for (QChar c : text) {
        if (c == u' ') {
            result += convertWord(word, mode) + u' ';
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it, so it is converted here and none is added.
    result += convertWord(word, mode);
    return result;
}

}  // namespace Conv_Maiusculas

namespace LocalidadeSemCodPostal {

QString LocalidadeSemCodigo(const QString& locality)
{
    // Codes above 64 start at "A", so digits, blanks and "-" are skipped. The unsigned cast keeps
    // accented letters above 64: "É" is 201 but would be negative as a signed char. A character
    // the code page lacks encodes as "?", 63, and is skipped too.
    for (qsizetype i = 0; i < locality.size(); ++i)
        if (static_cast<unsigned char>(Cp1252::encodeChar(locality[i])) > 64)
            return locality.mid(i);
    return {};
}

QString CodigoPostal(const QString& locality)
{
    const qsizetype blank = locality.indexOf(u' ');
    // The blank stays with the code; a text without one has no code part and gives an empty
    // result.
    return blank < 0 ? QString() : locality.left(blank + 1);
}

}  // namespace LocalidadeSemCodPostal

namespace NumeroTextoBox {

qint16 TeclaNumerica(qint16& key, QChar decimalSeparator)
{
    // The caller's key is changed as well as returned, so a handler may use either.
    key = KeyFilter::numericKey(key, decimalSeparator);
    return key;
}

qint16 TeclaNumerica(qint16& key) { return TeclaNumerica(key, Regional::decimalSeparator()); }

qint16 TeclaNumerica(qint16& key, const QString& texto)
{
    key = KeyFilter::numericKey(key, texto);
    return key;
}

}  // namespace NumeroTextoBox
