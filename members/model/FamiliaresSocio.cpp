#include "members/model/FamiliaresSocio.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "members/model/RegistoSocio.h"

namespace AgregadosFamiliares {

Linhas Ler(double codInt)
{
    Linhas l;
    // Reading never creates the file.
    if (!(codInt > 0) || !GerirFicheiros::FicheiroExiste(AgregadoFamiliar::fileName))
        return l;
    const RecordFile f(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
    const auto r = f.read<AgregadoFamiliar>(qint64(codInt));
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
        r.NomeFamiliar[i] = l.nome.left(100);
        r.DataNascFamiliar[i] = l.dataNascimento.left(10);
        r.Parentesco[i] = l.parentesco.left(50);
    }
    return r;
}

Failure Gravar(double codInt, const Linhas& linhas)
{
    if (!(codInt > 0))
        return {0, QStringLiteral("Não há sócio a que gravar o agregado familiar.")};
    return RegistosSocio::GravarRegisto(AgregadoFamiliar::fileName, AgregadoFamiliar::length, qint64(codInt),
                                        recordBytes(Registo(linhas)), QStringLiteral("o agregado familiar"));
}

}  // namespace AgregadosFamiliares
