#include "members/model/Idade.h"

#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

namespace Idades {

namespace {

// "mmdd" of a date written "dd-mm-yyyy".
QString chave(const QString& data) { return data.mid(3, 2) + data.left(2); }

}  // namespace

std::optional<int> IdadeNaData(const QString& dataNascimento, const QDate& referencia)
{
    const std::optional<QDate> nascimento = Regional::parseDate(dataNascimento.trimmed());
    if (!nascimento || !referencia.isValid())
        return std::nullopt;
    const QString n = Regional::formatDate(*nascimento), r = Regional::formatDate(referencia);
    int idade = referencia.year() - nascimento->year();
    if (chave(r) < chave(n))
        --idade;
    return idade;
}

int CalcIdade(const QString& dataNascimento) { return IdadeNaData(dataNascimento, Clock::today()).value_or(0); }

}  // namespace Idades
