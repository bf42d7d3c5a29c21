/*
 * Creates the observations file when it is missing, with one record for each code from 1 up to the
 * counter's last number. An existing file is left alone whatever its length.
 */
#include "members/model/ObservacoesSocio.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "members/model/FichaSocio.h"

namespace ObservacoesSocios {

Criacao CriarFicheiroSeFaltar()
{
    if (GerirFicheiros::FicheiroExiste(ObservacoesSocio::fileName))
        return Criacao::JaExistia;
    const qint64 members = qint64(ContadorCodInt::UltimoNum());
    if (members <= 0)
        return Criacao::SemSocios;
    RecordFile f(ObservacoesSocio::fileName, ObservacoesSocio::length);
    constexpr qint64 perBlock = 256;
    QByteArray block;
    for (qint64 first = 1; first <= members; first += perBlock) {
        // The last block may be shorter: 600 members go out as 256, 256 and 88 records.
        const qint64 count = std::min(perBlock, members - first + 1);
        block.fill('\0', count * ObservacoesSocio::length);
        for (qint64 i = 0; i < count; ++i) {
            RecordWriter w;
            w.f64(double(first + i));
            // Puts the record's own number in its first 8 bytes; the rest stays zero.
            block.replace(i * ObservacoesSocio::length, 8, w.data());
        }
        if (!f.writeRecords(first, block))
            return Criacao::Falhou;
    }
    return f.flush() ? Criacao::Criado : Criacao::Falhou;
}

}  // namespace ObservacoesSocios
