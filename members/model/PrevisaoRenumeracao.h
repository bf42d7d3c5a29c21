#pragma once
// The printout "Renumeração de Sócios Automática (Previsão)": the proposed
// numbering of the automatic renumbering, row by row in the list's current
// order, composed as print boxes in a spool (centimetres, Arial, the listing
// colours), each page under the association's header "soccab.inf".
#include "core/records/CoresListagem.h"
#include "members/model/RenumeracaoSocios.h"

#include <functional>
#include <vector>

namespace PrevisaoRenumeracao {

inline const QString Titulo = QStringLiteral("Renumeração de Sócios Automática (Previsão)");
// The preview window's heading.
inline const QString TituloPrevisao = QStringLiteral("Renumeração de Sócios Automática");
constexpr int LinhasPagina = 42;

// Composes the rows into the spool at `spool` and returns the number of pages.
// `progresso` hears of every row composed. Errors of the spool or the header
// design reach the caller as VbError.
int Compor(const std::vector<RenumeracaoAutomatica::Linha>& linhas, const QString& spool,
           const CoresListagem& cores, const std::function<void(int linha)>& progresso = {});

}  // namespace PrevisaoRenumeracao
