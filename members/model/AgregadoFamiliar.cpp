#include "members/model/AgregadoFamiliar.h"

#include "core/files/RecordIO.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QSaveFile>

namespace AgregadosFamiliares {
namespace {

// A birth-date field as either layout stores it: blank, or digits and date separators.
bool pareceData(QByteArrayView field)
{
    for (char c : field)
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '\0' && c != '-' && c != '/' && c != '.')
            return false;
    return true;
}

// Every birth-date field of every record, read with the given layout, looks like a date.
bool datasPlausiveis(const QByteArray& file, int length, int firstDate)
{
    if (file.size() % length != 0)
        return false;
    for (qsizetype r = 0; r < file.size(); r += length)
        for (int i = 0; i < AgregadoFamiliar::Familiares; ++i)
            if (!pareceData(QByteArrayView(file).sliced(r + firstDate + 10 * i, 10)))
                return false;
    return true;
}

bool gravarInteiro(const QString& name, const QByteArray& bytes)
{
    QSaveFile out(Paths::resolve(name));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

}  // namespace

Conversao ConverterLayoutAntigo()
{
    QFile in(Paths::resolve(AgregadoFamiliar::fileName));
    if (!in.exists())
        return Conversao::NadaAConverter;
    if (!in.open(QIODevice::ReadOnly))
        return Conversao::Falhou;
    const QByteArray old = in.readAll();
    in.close();
    if (old.isEmpty() || !datasPlausiveis(old, AgregadoFamiliarAntigo::length, 400)
        || datasPlausiveis(old, AgregadoFamiliar::length, 1000))
        return Conversao::NadaAConverter;

    QByteArray converted;
    converted.reserve(old.size() / AgregadoFamiliarAntigo::length * AgregadoFamiliar::length);
    for (qsizetype r = 0; r < old.size(); r += AgregadoFamiliarAntigo::length) {
        const auto antigo = recordFromBytes<AgregadoFamiliarAntigo>(QByteArrayView(old).sliced(r, AgregadoFamiliarAntigo::length));
        AgregadoFamiliar novo;
        novo.NomeFamiliar = antigo.NomeFamiliar;
        novo.DataNascFamiliar = antigo.DataNascFamiliar;
        novo.Parentesco = antigo.Parentesco;
        novo.Reservado = QByteArray(1000, ' ');
        converted += recordBytes(novo);
    }
    if (!gravarInteiro(ficheiroNovo, converted) || !gravarInteiro(AgregadoFamiliar::fileName, converted))
        return Conversao::Falhou;
    return Conversao::Convertido;
}

}  // namespace AgregadosFamiliares
