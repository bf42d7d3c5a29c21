#pragma once
// The selection of the e-mail window ("Consultar"): the valid members in a
// number, category and collector range, with a usable address ("C/ E-mail") or
// without one ("S/ E-mail"), in file order. The stored address is cleaned
// first; a malformed one is offered for correction, and the answer is written
// back into the member's second record with its other bytes kept.
//
// The second records and the collectors are read in large blocks beside the
// member file, not one system call per member, so a query over a hundred
// thousand members costs about three file scans.
#include "platform/Failure.h"
#include "platform/text/PackedRows.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ConsultaEmail {

struct Criterios {
    double desdeNumero = 1, ateNumero = 0;
    int categoriaDe = 0, categoriaAte = 0;
    int cobradorDe = 0, cobradorAte = 0;
    bool comEmail = true;
};

// The columns of the recipients' grid. A listed row fills number, name,
// address, CodInt, its row number (from 1) and the address's server and domain
// parts; "Status" and "Mensagem" start empty.
enum Coluna {
    ColNumero = 0,
    ColNome,
    ColEmail,
    ColCodInt,
    ColStatus,
    ColMensagem,
    ColLinha,
    ColServidor,
    ColDominio,
    Colunas
};

// One recipient row: columns 0, 1, 2, 3 of the grid.
struct Linha {
    QString numSocio, nome, email;
    double codInt = 0;
};

// Asked for a malformed address: (member number, name, cleaned address) → the
// answer; none or empty keeps the record as it was.
using Correccao = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

struct Resultado {
    // The grid's rows, built as the grid keeps them, for it to take whole.
    PackedRows linhas;
    QList<Failure> falhas;  // corrections that could not be written (the records kept)
    // The members whose record in "socsave2.dbf" is damaged (the file ends
    // inside it, or its texts hold zeros), left out of either selection as
    // their address cannot be known, when they pass every other test: what
    // names them (FichasSocios::SegundasDanificadas). Empty otherwise.
    QString cortado;
};

// `progresso` gets (records read, records) after each record and returns
// false to stop after it.
Resultado Consultar(const Criterios& c, const Correccao& correccao,
                    const std::function<bool(qint64, qint64)>& progresso = {});

// One member as the selection "C/ E-mail" would list him, without the range
// tests (the member search): none when he is not valid or his address is not
// accepted. A failed write of a correction comes back in `falha`, and so does
// the message naming his damaged record of "socsave2.dbf" (none then).
std::optional<Linha> Socio(double codInt, const Correccao& correccao, Failure& falha);

// Writes `endereco` (cut to 100 characters) as the address of member `codInt`,
// the other fields of his second record unchanged; never over a damaged
// record (RegistosSocio::GravarRegisto), which is named.
Failure GravarEndereco(double codInt, const QString& endereco);

}  // namespace ConsultaEmail
