/*
 * Finds a bank return code's text by reading one record; a fraction is dropped, so 2.7 reads
 * record 3.
 */
#include "core/records/SituacaoMovimento.h"

#include "core/files/RecordFile.h"

#include <cmath>

namespace SituacoesMovimento {

QString TextoSituacao(double codigo)
{
    // Written negated so that NaN is refused too.
    if (!(codigo >= 0) || codigo > 1e9)
        return {};
    const RecordFile f(SituacaoMovimento::fileName, SituacaoMovimento::length);
    return f.read<SituacaoMovimento>(qint64(std::floor(codigo)) + 1).Descricao.trimmed();
}

}  // namespace SituacoesMovimento
