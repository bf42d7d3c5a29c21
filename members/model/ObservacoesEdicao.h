#pragma once
// What the observations window reads and saves of a member: the four texts in
// the window's order. The boxes hold line breaks as "\n"; the file keeps them
// as CR LF, the way every reader of "socobs.db_" expects them.
#include "core/files/Snapshot.h"
#include "platform/Failure.h"

#include <QString>
#include <array>

namespace ObservacoesSocios {

enum Texto { Louvores = 0, Cargos = 1, Castigos = 2, OutrasObservacoes = 3 };
using Textos = std::array<QString, 4>;  // indexed by Texto: Text1 .. Text4

// "\n" (or a lone CR) as CR LF, and back.
QString ParaFicheiro(const QString& caixa);
QString ParaCaixa(const QString& ficheiro);

// The member's texts, right-trimmed; empty for a record beyond the end of the
// file or a code not above 0. The record as read goes to `lido`, for the save
// to check that no other workstation changed it meanwhile. A damaged record
// (the file ends inside it, or its texts hold zeros) raises, naming it
// (RegistosSocio::Danificado).
Textos Ler(double codInt, RecordSnapshot* lido = nullptr);

// Replaces the member's four texts (each cut at 1000 characters once its line
// breaks are CR LF), keeping the record's stored CodInt, and writes the record
// back at its number. A failed write leaves the file as it was and says why.
[[nodiscard]] Failure Gravar(double codInt, const Textos& textos);

}  // namespace ObservacoesSocios
