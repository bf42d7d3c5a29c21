/*
 * Reads and rewrites the situation texts as one fixed-length record each, so that a text's place
 * in the list is also its place in the file.
 */
#include "bank/model/TabelaSituacoes.h"

#include "core/files/RecordFile.h"
#include "core/records/SituacaoMovimento.h"
#include "platform/fs/SaveWholeFile.h"

namespace TabelaSituacoes {

QStringList Ler()
{
    QStringList textos;
    RecordFile(SituacaoMovimento::fileName, SituacaoMovimento::length)
        .scanRecords<SituacaoMovimento>([&](qint64, const SituacaoMovimento& s) {
            // A blank record stays in the list as an empty text: dropping it would move the later
            // texts to other codes.
            textos << s.Descricao.trimmed();
            return true;
        });
    return textos;
}

Failure Gravar(const QStringList& textos)
{
    QByteArray bytes;
    bytes.reserve(textos.size() * SituacaoMovimento::length);
    for (const QString& t : textos)
        bytes += recordBytes(SituacaoMovimento{t});
    // A new file takes the lower-case name the record files are made with.
    return saveWholeFile(SituacaoMovimento::fileName.toLower(), bytes);
}

}  // namespace TabelaSituacoes
