#include "core/records/ObservacoesSocio.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "platform/fs/SaveWholeFile.h"

namespace ObservacoesSocios {

Criacao CriarFicheiroSeFaltar(Failure* motivo)
{
    if (GerirFicheiros::FicheiroExiste(ObservacoesSocio::fileName))
        return Criacao::JaExistia;
    if (!WholeFiles::mayCreate(ObservacoesSocio::fileName))
        return Criacao::SoLeitura;
    Failure falha;
    const std::optional<qint32> contador = ContadorCodInt::UltimoNum(&falha);
    if (!contador) {
        if (motivo)
            *motivo = falha;
        return Criacao::Falhou;
    }
    // No more records than the member file has: a counter far beyond it must
    // not fill the disk.
    const qint64 members =
        std::min<qint64>(*contador, RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount());
    if (members <= 0)
        return Criacao::SemSocios;
    // Made whole under another name and then put in place, so an interrupted
    // creation never leaves a short file that would count as made.
    WholeFileWriter out(ObservacoesSocio::fileName);
    constexpr qint64 perBlock = 256;
    QByteArray block;
    for (qint64 first = 1; first <= members; first += perBlock) {
        const qint64 count = std::min(perBlock, members - first + 1);
        block.fill('\0', count * ObservacoesSocio::length);
        for (qint64 i = 0; i < count; ++i) {
            RecordWriter w;
            w.f64(double(first + i));
            block.replace(i * ObservacoesSocio::length, 8, w.data());
        }
        if (!out.write(block))
            break;
    }
    if (const Failure f = out.commit(); f) {
        if (motivo)
            *motivo = f;
        return Criacao::Falhou;
    }
    return Criacao::Criado;
}

}  // namespace ObservacoesSocios
