/*
 * Text rules for SMS numbers and messages, working on strings alone with no shared state. Valido
 * expects a number already cleaned by Limpar, while ValidoManual trims its own input and removes
 * nothing inside it.
 */
#include "communication/model/NumerosSms.h"

namespace NumerosSms {

namespace {

// A whole number as typed: an optional sign, then digits only.
bool EhNumero(const QString& t)
{
    qsizetype i = 0;
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        i = 1;
    // Empty text or a sign alone is no number.
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!t[i].isDigit() || t[i].unicode() > 127)
            return false;
    return true;
}

bool PrefixoMovel(const QString& t)
{
    // A leading "-" passes EhNumero but is refused here.
    return t.startsWith(QStringLiteral("91")) || t.startsWith(QStringLiteral("92")) ||
           t.startsWith(QStringLiteral("93")) || t.startsWith(QStringLiteral("96")) || t.startsWith(u'+');
}

}  // namespace

bool Listavel(const QString& telemovel)
{
    qsizetype i = 0, fim = telemovel.size();
    while (i < fim && telemovel[i].isSpace())
        ++i;
    while (fim > i && telemovel[fim - 1].isSpace())
        --fim;
    // Inner blanks count: "91 234 56" has nine characters and is listed, though Limpar leaves
    // seven and Valido refuses it.
    return fim - i >= 9;
}

QString Limpar(const QString& telemovel)
{
    QString t = telemovel.trimmed();
    t.remove(u' ');
    t.remove(u',');
    t.remove(u'.');
    return t;
}

bool Valido(const QString& limpo)
{
    if (!EhNumero(limpo) || limpo.size() < 9 || !PrefixoMovel(limpo))
        return false;
    // "9123456789" is refused here, yet ValidoManual accepts it.
    return !(limpo.startsWith(u'9') && limpo.size() > 9);
}

bool ValidoManual(const QString& telemovel)
{
    const QString t = telemovel.trimmed();
    return EhNumero(t) && t.size() >= 9 && PrefixoMovel(t);
}

QString Internacional(const QString& numero, const QString& pais)
{
    const QString n = numero.trimmed();
    if (n.startsWith(u'+'))
        return n;
    QString p = pais;
    p.remove(u' ');
    return p + n;
}

QString Personalizar(const QString& mensagem, const QString& saldo, const QString& numSocio)
{
    // One pass: a value put in is never searched again.
    QString fora;
    qsizetype desde = 0;
    const QString& s = mensagem;
    fora.reserve(s.size());
    while (desde < s.size()) {
        const qsizetype saldoEm = s.indexOf(QStringLiteral("[Saldo]"), desde, Qt::CaseInsensitive);
        const qsizetype nEm = s.indexOf(QStringLiteral("[N]"), desde, Qt::CaseInsensitive);
        if (saldoEm < 0 && nEm < 0) {
            fora += s.mid(desde);
            break;
        }
        // The keyword that comes first is replaced first, so the text between is copied in order.
        if (nEm < 0 || (saldoEm >= 0 && saldoEm < nEm)) {
            fora += s.mid(desde, saldoEm - desde) + saldo;
            // 7 is the length of "[Saldo]", as 3 below is that of "[N]".
            desde = saldoEm + 7;
        } else {
            fora += s.mid(desde, nEm - desde) + numSocio;
            desde = nEm + 3;
        }
    }
    return fora;
}

}  // namespace NumerosSms
