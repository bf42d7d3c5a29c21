#include "bank/model/DefinicoesPS2.h"

#include "platform/fs/SaveWholeFile.h"
#include "core/files/RecordIO.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <array>

namespace {

constexpr std::array<QString DefinicoesPS2::*, DefinicoesPS2::registos> Registos = {
    &DefinicoesPS2::CodBanco,        &DefinicoesPS2::CodBalcao, &DefinicoesPS2::NumConta,
    &DefinicoesPS2::DigitosControlo, &DefinicoesPS2::CodMoeda,  &DefinicoesPS2::CodEntidadeCredora};

QByteArray conteudo()
{
    QFile f(Paths::resolve(DefinicoesPS2::fileName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

DefinicoesPS2 DefinicoesPS2::Ler()
{
    DefinicoesPS2 d;
    const QByteArray bytes = conteudo();
    for (int i = 0; i < registos; ++i) {
        if (bytes.size() < qsizetype(i + 1) * length)
            break;
        const QByteArrayView registo = QByteArrayView(bytes).sliced(qsizetype(i) * length, length);
        if (registo.count('\0') == length)
            continue;
        d.*Registos[size_t(i)] = RecordReader::decodeText(registo);
    }
    return d;
}

bool DefinicoesPS2::Gravar() const
{
    QByteArray bytes;
    for (QString DefinicoesPS2::*campo : Registos)
        bytes += RecordWriter::encodeText(this->*campo, length);
    return !saveWholeFile(fileName, bytes + conteudo().mid(bytes.size()));
}
