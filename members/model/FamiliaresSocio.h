#pragma once
// What the family window reads and saves of a member: ten rows of name, birth
// date and relationship. A row is in use when its name is not blank; a row
// without a name is stored blank (no date, no relationship), so nobody is
// recorded with the date its empty box showed.
#include "core/files/Snapshot.h"
#include "members/model/AgregadoFamiliar.h"
#include "platform/Failure.h"

#include <array>

namespace AgregadosFamiliares {

struct Linha {
    QString nome;
    QString dataNascimento;  // as typed or stored; "dd-mm-yyyy" for a date
    QString parentesco;
    bool operator==(const Linha&) const = default;
};
using Linhas = std::array<Linha, AgregadoFamiliar::Familiares>;

// The member's rows as the window shows them: names right-trimmed, dates as
// stored, relationships trimmed; all empty beyond the end of the file. A file
// still in the older layout is read as that layout (FicheiroFamilias). The
// record as read goes to `lido`, for the save to check that no other
// workstation changed it meanwhile. A file whose layout cannot be told, and a
// damaged record (the file ends inside it, or its texts hold zeros), raise,
// naming it (RegistosSocio::Danificado).
Linhas Ler(double codInt, RecordSnapshot* lido = nullptr);

// The record the rows make, built afresh: each text cut at its width, the
// reserved bytes zero, a row without a name blank.
AgregadoFamiliar Registo(const Linhas& linhas);

// Writes the rows' record at the member's number. A file not in the current
// layout is refused until it is converted (FicheiroFamilias::recusaEscrita),
// and so is a damaged record. A failed write leaves the file as it was and
// says why.
[[nodiscard]] Failure Gravar(double codInt, const Linhas& linhas);

}  // namespace AgregadosFamiliares
