#pragma once
// Blank direct-debit authorisation forms: the association's page header
// "soccab.inf", the title, lines for the holder and the bank, the
// authorisation text and the boxes for the account number, the association's
// reference, the bank's confirmation and the holder's signature. One form
// fills the top half of an A4 page; two may share a sheet, the second 14.85 cm
// lower, each then drawn a little tighter.
//
// A failure to read a file or to append a box raises VbError; the spool
// append has then deleted the partial spool.
#include "core/records/CoresListagem.h"

#include <QString>

namespace AutorizacaoDebito {

inline const QString Cabecalho = QStringLiteral("soccab.inf");
inline const QString TituloPrevisao = QStringLiteral("Imprimir Autorizações de Débito em Conta ");
constexpr double MeiaFolha = 14.85;

// `quantos` forms (none for 0 or less), one or two a sheet; returns the pages.
int Compor(int quantos, bool doisPorFolha, const CoresListagem& cores, const QString& spool);

}  // namespace AutorizacaoDebito
