#include "members/model/Idade.h"

#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

namespace Idades {

namespace {

// A birth date as the member file keeps it, "dd-mm-yyyy", read at once: a listing
// works out 100,000 ages and the general reading would cost more than the rest.
// Any other form goes the general way, with the same answer.
struct Data {
    int ano, mes, dia;
};

std::optional<Data> lerData(QStringView texto)
{
    if (texto.size() == 10 && texto[2] == u'-' && texto[5] == u'-') {
        int partes[3] = {0, 0, 0};
        const int inicio[3] = {0, 3, 6}, digitos[3] = {2, 2, 4};
        bool numeros = true;
        for (int p = 0; p < 3 && numeros; ++p)
            for (int i = inicio[p]; i < inicio[p] + digitos[p]; ++i) {
                const char16_t c = texto[i].unicode();
                numeros = numeros && c >= u'0' && c <= u'9';
                partes[p] = partes[p] * 10 + (c - u'0');
            }
        if (numeros) {
            if (partes[2] < 100 || !QDate::isValid(partes[2], partes[1], partes[0]))
                return std::nullopt;
            return Data{partes[2], partes[1], partes[0]};
        }
    }
    const std::optional<QDate> d = Regional::parseDate(texto);
    return d ? std::optional(Data{d->year(), d->month(), d->day()}) : std::nullopt;
}

}  // namespace

std::optional<int> IdadeNaData(const QString& dataNascimento, const QDate& referencia)
{
    const std::optional<Data> nascimento = lerData(QStringView(dataNascimento).trimmed());
    if (!nascimento || !referencia.isValid())
        return std::nullopt;
    // A listing asks with one reference day for every member: its parts are worked out once.
    thread_local qint64 juliano = -1;
    thread_local int ano = 0, mes = 0, dia = 0;
    if (referencia.toJulianDay() != juliano) {
        referencia.getDate(&ano, &mes, &dia);
        juliano = referencia.toJulianDay();
    }
    // The birthday is reached when the reference's month and day ("mmdd") are not below the birth's.
    int idade = ano - nascimento->ano;
    if (mes * 100 + dia < nascimento->mes * 100 + nascimento->dia)
        --idade;
    return idade;
}

int CalcIdade(const QString& dataNascimento) { return IdadeNaData(dataNascimento, Clock::today()).value_or(0); }

}  // namespace Idades
