#include "core/dates/Idade.h"

#include "core/files/RecordIO.h"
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

// lerData's reading of "dd-mm-yyyy" on the stored bytes, a year below 100 being
// no date as there: none when the bytes are in another form (the general way
// must read them), an empty date when they are in this form but name no day.
std::optional<std::optional<Data>> lerDataGuardada(QByteArrayView texto)
{
    if (texto.size() != 10 || texto[2] != '-' || texto[5] != '-')
        return std::nullopt;
    const auto numero = [&](int inicio, int digitos) {
        int valor = 0;
        for (int i = inicio; i < inicio + digitos; ++i) {
            if (texto[i] < '0' || texto[i] > '9')
                return -1;
            valor = valor * 10 + (texto[i] - '0');
        }
        return valor;
    };
    const int dia = numero(0, 2), mes = numero(3, 2), ano = numero(6, 4);
    if (dia < 0 || mes < 0 || ano < 0)
        return std::nullopt;
    if (ano < 100 || !QDate::isValid(ano, mes, dia))
        return std::optional<Data>();
    return std::optional(Data{ano, mes, dia});
}

std::optional<int> idadeNaReferencia(const std::optional<Data>& nascimento, const QDate& referencia)
{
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

}  // namespace

std::optional<int> IdadeNaData(const QString& dataNascimento, const QDate& referencia)
{
    return idadeNaReferencia(lerData(QStringView(dataNascimento).trimmed()), referencia);
}

std::optional<int> IdadeNaData(QByteArrayView dataNascimento, const QDate& referencia)
{
    // The field's text is its bytes without the padding: in the usual form, plain
    // digits and dashes, that text is already trimmed and reads as lerData reads it.
    if (const auto guardada = lerDataGuardada(RecordReader::unpadded(dataNascimento)))
        return idadeNaReferencia(*guardada, referencia);
    return IdadeNaData(RecordReader::decodeText(dataNascimento), referencia);
}

int CalcIdade(const QString& dataNascimento) { return IdadeNaData(dataNascimento, Clock::today()).value_or(0); }

}  // namespace Idades
