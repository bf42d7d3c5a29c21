#include "accounts/model/ExtensoFunc.h"

#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace ExtensoFunc {

namespace {

const char* const Unidades[] = {"", "UM", "DOIS", "TRÊS", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const char* const Dezenas[] = {"", "DEZ", "VINTE", "TRINTA", "QUARENTA", "CINQUENTA", "SESSENTA", "SETENTA",
                               "OITENTA", "NOVENTA"};
const char* const OnzeADezanove[] = {"ONZE", "DOZE", "TREZE", "CATORZE", "QUINZE", "DEZASSEIS", "DEZASSETE",
                                     "DEZOITO", "DEZANOVE"};
const char* const Centenas[] = {"", "CENTO", "DUZENTOS", "TREZENTOS", "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS",
                                "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// The cents of an amount, its whole millions (up to 999.999) and the two
// groups of its six lowest whole digits.
struct Partes {
    int milhoes = 0, milhares = 0, unidades = 0, centimos = 0;
    qint64 inteiro() const { return qint64(milhoes) * 1000000 + qint64(milhares) * 1000 + unidades; }
};

class Palavras {
public:
    Palavras& operator<<(const char* palavra)
    {
        m_lista << QString::fromUtf8(palavra);
        return *this;
    }
    QString texto() const { return m_lista.join(u' '); }

    // 1 to 99.
    void dezenas(int n)
    {
        if (n >= 11 && n <= 19) {
            *this << OnzeADezanove[n - 11];
            return;
        }
        const int d = n / 10, u = n % 10;
        if (d)
            *this << Dezenas[d];
        if (d && u)
            *this << "E";
        if (u)
            *this << Unidades[u];
    }

    // 1 to 999.
    void grupo(int g)
    {
        if (g == 100) {
            *this << "CEM";
            return;
        }
        const int c = g / 100, resto = g % 100;
        if (c)
            *this << Centenas[c];
        if (c && resto)
            *this << "E";
        if (resto)
            dezenas(resto);
    }

    // The whole part: millions, thousands, units. An amount says "MIL" for 1000
    // to 1999 and "DE" before the currency of whole millions; a plain number
    // says "UM MIL" and has no "DE".
    void inteiro(int m, int k, int u, bool moeda)
    {
        const qint64 w = qint64(m) * 1000000 + qint64(k) * 1000 + u;
        if (m) {
            // Thousands of millions: "MIL E QUINHENTOS MILHÕES", "DOIS MIL MILHÕES".
            const int mk = m / 1000, mu = m % 1000;
            if (mk) {
                if (!(moeda && mk == 1))
                    grupo(mk);
                *this << "MIL";
            }
            if (mu) {
                if (mk && (mu < 100 || mu % 100 == 0))
                    *this << "E";
                grupo(mu);
            }
            *this << (m == 1 ? "MILHÃO" : "MILHÕES");
            if (moeda && k == 0 && u == 0)
                *this << "DE";
        }
        if (k) {
            if (m && (k < 100 || k % 100 == 0))
                *this << "E";
            if (!(moeda && k == 1 && m == 0))
                grupo(k);
            *this << "MIL";
        }
        if (u) {
            if (w >= 1000 && (u < 100 || u % 100 == 0))
                *this << "E";
            grupo(u);
        }
    }

    // The hundredths, after E when there are whole units, then their word:
    // `singular` for one, with an S for more.
    void centesimas(const Partes& p, const char* singular)
    {
        if (!p.centimos)
            return;
        if (p.inteiro())
            *this << "E";
        dezenas(p.centimos);
        m_lista << QString::fromUtf8(singular) + (p.centimos == 1 ? QString() : QStringLiteral("S"));
    }

private:
    QStringList m_lista;
};

// The number rounded to cents as "000000000000.00" writes it (half a cent
// away from zero, from the decimal form). None for a negative or unreadable
// number and for one above Maximo, which has no words here.
std::optional<Partes> partes(double valor)
{
    if (!std::isfinite(valor) || valor < 0 || valor > Maximo)
        return std::nullopt;
    QString digitos = Regional::formatNumber(valor, u"000000000000.00");
    digitos.remove(Regional::decimalSeparator());
    if (digitos.size() != 14)
        return std::nullopt;
    Partes p;
    p.milhoes = digitos.mid(0, 6).toInt();
    p.milhares = digitos.mid(6, 3).toInt();
    p.unidades = digitos.mid(9, 3).toInt();
    p.centimos = digitos.mid(12, 2).toInt();
    return p;
}

}  // namespace

QString ValorPorExtenso(double valor)
{
    const std::optional<Partes> p = partes(valor);
    if (!p)
        return {};
    Palavras w;
    w.inteiro(p->milhoes, p->milhares, p->unidades, true);
    if (p->inteiro())
        w << (p->inteiro() == 1 ? "EURO" : "EUROS");
    const bool euro = Clock::today().year() >= 2002;
    w.centesimas(*p, euro ? "CÊNTIMO" : "CENTAVO");
    const QString texto = w.texto().toLower();
    return texto.isEmpty() ? texto : texto.front().toUpper() + texto.mid(1);
}

QString NumeroPorExtenso(double numero)
{
    const std::optional<Partes> p = partes(numero);
    if (!p)
        return {};
    Palavras w;
    w.inteiro(p->milhoes, p->milhares, p->unidades, false);
    w.centesimas(*p, "CENTÉSIMO");
    return w.texto().toLower();
}

}  // namespace ExtensoFunc
