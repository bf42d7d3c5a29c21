/*
 * Pads typed or scanned codes and works out EAN-13 check digits. NormalizarEan13 passes its code
 * to CompletarEan13, which calls FormatarEan13, where the length decides whether a check digit is
 * computed. Padding goes through comZeros, and no state is kept between calls.
 */
#include "core/print/Codigo_de_barras.h"

#include "platform/regional/Regional.h"

namespace Codigo_de_barras {

namespace {

int digito(const QString& s, int posicao)
{
    // Positions count from 1; places past the end of a short text weigh nothing in the sum.
    if (posicao > s.size())
        return 0;
    const QChar c = s[posicao - 1];
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

int digitoControlo(const QString& doze)
{
    int soma = 0;
    for (int p = 1; p <= 12; ++p)
        soma += digito(doze, p) * (p % 2 == 0 ? 3 : 1);
    // The outer remainder turns 10 into 0: 560123456789 sums to 118 and gives 2, while a sum of
    // 120 gives 0.
    return (10 - soma % 10) % 10;
}

}  // namespace

QString comZeros(const QString& texto, int largura)
{
    const QString t = texto.trimmed();
    const bool soDigitos = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // Plain digits are padded as they are, exact at any length.
    if (soDigitos)
        return t.rightJustified(largura, u'0');
    if (const auto v = Regional::parseNumber(t))
        return Regional::formatNumber(*v, QString(largura, u'0'));
    return texto;
}

QString Ean13Completo(const QString& digitos)
{
    const QString doze = comZeros(digitos.left(12), 12);
    return doze + QString::number(digitoControlo(doze));
}

QString Ean13DigitoControlo(const QString& digitos)
{
    return QString::number(digitoControlo(comZeros(digitos.left(12), 12)));
}

QString FormatarEan13(const QString& codigo)
{
    const qsizetype n = codigo.size();
    const QString completo = (n < 8 || n == 12) ? Ean13Completo(comZeros(codigo, 12)) : codigo;
    return comZeros(completo, 13);
}

QString CompletarEan13(const QString& codigo)
{
    const QString r = FormatarEan13(codigo);
    return codigo.startsWith(u'2') ? comZeros(r.left(7), 13) : r;
}

QString NormalizarEan13(const QString& codigo)
{
    // At 13 characters FormatarEan13 adds no second check digit: 012345678905 becomes
    // 0012345678905.
    return CompletarEan13(codigo.size() == 12 && codigo.startsWith(u'0') ? u'0' + codigo : codigo);
}

}  // namespace Codigo_de_barras
