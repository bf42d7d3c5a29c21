#include "members/model/FamiliaresSocio.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "members/model/RegistoSocio.h"
#include "platform/text/ComposedText.h"

namespace AgregadosFamiliares {

Linhas Ler(double codInt, RecordSnapshot* lido)
{
    Linhas l;
    if (lido)
        *lido = {};
    if (!(codInt > 0))
        return l;
    // Reading never creates the file.
    const RecordSnapshot s = RecordSnapshot::take(AgregadoFamiliar::fileName, AgregadoFamiliar::length, qint64(codInt));
    if (lido)
        *lido = s;
    if (!GerirFicheiros::FicheiroExiste(AgregadoFamiliar::fileName) || s.bytes().size() != AgregadoFamiliar::length)
        return l;
    if (const Failure f = RegistosSocio::Cortado(
            AgregadoFamiliar::fileName, RecordFile(AgregadoFamiliar::fileName, AgregadoFamiliar::length),
            qint64(codInt), QStringLiteral("o agregado familiar deste sócio não pode ser mostrado nem gravado"),
            AgregadoFamiliarAntigo::length);
        f)
        throw RaisedFailure(f);
    const auto r = recordFromBytes<AgregadoFamiliar>(s.bytes());
    for (int i = 0; i < AgregadoFamiliar::Familiares; ++i)
        l[size_t(i)] = {r.NomeFamiliar[size_t(i)], r.DataNascFamiliar[size_t(i)], r.Parentesco[size_t(i)].trimmed()};
    return l;
}

AgregadoFamiliar Registo(const Linhas& linhas)
{
    AgregadoFamiliar r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        if (l.nome.trimmed().isEmpty())
            continue;
        r.NomeFamiliar[i] = ComposedText::cut(l.nome, 100);
        r.DataNascFamiliar[i] = ComposedText::cut(l.dataNascimento, 10);
        r.Parentesco[i] = ComposedText::cut(l.parentesco, 50);
    }
    return r;
}

Failure Gravar(double codInt, const Linhas& linhas)
{
    if (!(codInt > 0))
        return {0, QStringLiteral("Não há sócio a que gravar o agregado familiar.")};
    return RegistosSocio::GravarRegisto(AgregadoFamiliar::fileName, AgregadoFamiliar::length, qint64(codInt),
                                        recordBytes(Registo(linhas)), QStringLiteral("o agregado familiar"),
                                        AgregadoFamiliarAntigo::length);
}

}  // namespace AgregadosFamiliares
