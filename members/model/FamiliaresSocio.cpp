/*
 * Converts between a member's family record and the rows of the window. FicheiroFamilias decides
 * the layout, so the record length and the field list used here come from it and not from a
 * constant. Ler raises on an unreadable file or a damaged record, while Gravar returns its failure
 * and rebuilds the record through Registo.
 */
#include "members/model/FamiliaresSocio.h"

#include "core/files/RecordFile.h"
#include "core/records/RegistoSocio.h"
#include "platform/text/ComposedText.h"

namespace AgregadosFamiliares {

Linhas Ler(double codInt, RecordSnapshot* lido)
{
    Linhas l;
    if (lido)
        *lido = {};
    if (!(codInt > 0))
        return l;
    // Reading never creates the file; one in the older layout is read as that layout.
    const FicheiroFamilias familias = FicheiroFamilias::Abrir();
    const QString consequencia = QStringLiteral("o agregado familiar deste sócio não pode ser mostrado nem gravado");
    // Checked before the record is taken, since its position and length depend on knowing the
    // layout.
    if (const Failure f = familias.ilegivel(consequencia); f)
        throw RaisedFailure(f);
    const RecordSnapshot s = familias.instantaneo(qint64(codInt));
    // Handed over before the damage check, so the caller has the bytes as read even when that
    // check raises.
    if (lido)
        *lido = s;
    if (!familias.existe() || s.bytes().size() != familias.comprimento())
        return l;
    if (const Failure f = RegistosSocio::Danificado(AgregadoFamiliar::fileName, familias.registos(), qint64(codInt),
                                                    familias.campos(), s.bytes(), consequencia);
        f)
        throw RaisedFailure(f);
    const AgregadoFamiliar r = familias.registo(s.bytes());
    for (int i = 0; i < AgregadoFamiliar::Familiares; ++i)
        l[size_t(i)] = {r.NomeFamiliar[size_t(i)], r.DataNascFamiliar[size_t(i)], r.Parentesco[size_t(i)].trimmed()};
    return l;
}

AgregadoFamiliar Registo(const Linhas& linhas)
{
    AgregadoFamiliar r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        // A skipped row keeps its place: rows are not moved up, so names in rows 1 and 3 leave row
        // 2 blank in the record.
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
    return FicheiroFamilias::Abrir().gravar(qint64(codInt), Registo(linhas), QStringLiteral("o agregado familiar"));
}

}  // namespace AgregadosFamiliares
