#pragma once
// The rules of the collectors file "SocCobra.db_". A new collector's code is
// the record count plus one at the moment it is saved, taken under the
// shared-workstation lock so that two workstations never hand out one code. A
// save writes the whole record afresh: the eight texts cut at their widths,
// Estado 0 and both reserved fields 0. A delete keeps the record with all its
// texts and only turns its Estado to 2, so codes are never reused.
#include "core/records/Cobrador.h"
#include "core/text/TextoGravavel.h"
#include "platform/Failure.h"

#include <QList>
#include <QStringList>
#include <array>

namespace Servidor {
class AvisoEspera;
}

namespace FicheiroCobradores {

// The texts of a collector in the order of the edit boxes: Nome, Morada,
// Morada2, Localidade, Telefone, Fax, Telemovel, Email.
using Textos = std::array<QString, 8>;
Textos TextosDe(const Cobrador& c);

// Every listed collector (active, code above 0) in record order. A file that
// is there but cannot be read raises (RaisedFailure): a short list would make
// a collector range of the office alone.
QList<Cobrador> LerActivos();

// The entries of a collector list: "00 - Secretaria", then every listed
// collector as code, " - " and the trimmed name.
QStringList Entradas();
QStringList Entradas(const QList<Cobrador>& activos);

// The rows of the collectors table: the code, then the right-trimmed Nome,
// Morada, Localidade, Morada2, Telefone, Fax and Telemovel, sorted on those
// seven columns left to right with the grid's generic ascending order.
QList<QStringList> LinhasTabela(const QList<Cobrador>& cobradores);

// Reads record `codigo` as it is, whatever its Estado.
Failure Ler(int codigo, Cobrador& cobrador);

// The texts as the save's question names them (ConfirmarGravacao), with their widths.
QList<TextoGravavel::Campo> CamposAGravar(const Textos& textos);

// Saves the texts as collector `codigo`; a code of 0 or less saves a new
// collector, and `codigo` then holds the code it was given. `aviso` shows the
// wait for the lock. On failure nothing was written.
Failure Gravar(int& codigo, const Textos& textos, Servidor::AvisoEspera* aviso = nullptr);

// Marks collector `codigo` deleted (Estado 2), its texts kept.
Failure Eliminar(int codigo);

}  // namespace FicheiroCobradores
