#include "core/records/nibS.h"

#include <algorithm>
#include <span>

namespace nibS {
namespace {

// 10^(p-1) mod 97 for the places p = 22 .. 3 counted from the right end of the
// digits followed by "00": the weights of a 20-digit number, leftmost first. A
// shorter number weighs with the last ones (a NIB's 19 digits from 73 on).
constexpr std::array<int, 20> Pesos97 = {51, 73, 17, 89, 38, 62, 45, 53, 15, 50,
                                         5,  49, 34, 81, 76, 27, 90, 9,  30, 3};

constexpr std::array<int, 8> PesosNIF = {9, 8, 7, 6, 5, 4, 3, 2};

int digito(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return 0;
    const char16_t c = text[i].unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

bool soDigitos(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The MOD 97-10 check value of `digits` weighed from the given weights on.
int valorControlo(QStringView digits, std::span<const int> pesos)
{
    int soma = 0;  // below 16,300: 20 digits of at most 9 x 96
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += digito(digits, qsizetype(i)) * pesos[i];
    return 98 - soma % 97;
}

std::span<const int> ultimosPesos(size_t n) { return std::span<const int>(Pesos97).last(n); }

QString doisDigitos(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A whole number's digits without leading zeros, filled on the left to `width`.
QString comZeros(QStringView digits, int width)
{
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    return digits.sliced(first).toString().rightJustified(width, u'0');
}

int digitoNIF(QStringView oito)
{
    int soma = 0;
    for (size_t i = 0; i < PesosNIF.size(); ++i)
        soma += digito(oito, qsizetype(i)) * PesosNIF[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

}  // namespace

int ValidaNIB(const QString& nib)
{
    // Only exactly 21 digits can be a NIB; "0000" as bank code is below 10^17.
    if (nib.size() != 21 || !soDigitos(nib) || nib.startsWith(QLatin1String("0000")))
        return NIBForaDoIntervalo;
    const int banco = QStringView(nib).first(4).toInt();
    if (std::find(CodigosBancoNIB.begin(), CodigosBancoNIB.end(), banco) == CodigosBancoNIB.end())
        return NIBBancoDesconhecido;
    return DigitosNIB(nib) == QStringView(nib).sliced(19, 2).toInt() ? NIBValido : NIBDigitosErrados;
}

int DigitosNIB(const QString& digits) { return valorControlo(digits, ultimosPesos(19)); }

QString RefADC(QString& entity, const QString& reference)
{
    const QString entidade = entity.trimmed();
    if (soDigitos(entidade))
        entity = comZeros(entidade, 6);
    // Entity digits 1-6, then reference digits 1-9: a 15-digit number.
    QString juntos = entity.left(6).leftJustified(6, u' ') + reference.left(9);
    return reference + doisDigitos(valorControlo(juntos, ultimosPesos(15)));
}

QString DigitosRefMB(const QString& digits) { return doisDigitos(valorControlo(digits, ultimosPesos(20))); }

bool ValidaNIF(const QString& nif)
{
    if (nif.isEmpty() || !soDigitos(nif.right(1)))
        return false;
    return nif.right(1).toInt() == digitoNIF(nif);
}

QString GeraNIF(const QString& nif)
{
    const QStringView oito = QStringView(nif).first(std::min<qsizetype>(8, nif.size())).trimmed();
    qsizetype n = 0;
    while (n < oito.size() && oito[n] >= u'0' && oito[n] <= u'9')
        ++n;
    const QString numero = comZeros(n ? oito.first(n) : QStringView(u"0"), 8);
    return numero + QString::number(digitoNIF(numero));
}

}  // namespace nibS
