#pragma once
// The recipient list of the e-mail window on paper ("Relação de Sócios por
// Endereço de Email") and as a text file.
//
// Paper: the rows in the grid's order, 42 lines of 0.5 cm a page from 5 cm
// down, each page with the header design "soccab.inf", the title and the
// column headings, closed by "Página Nº p de t" half a centimetre below its
// last line. The page total counts in whole numbers, so a list longer than
// the 16-bit row counts of the old engine still announces its true total.
//
// Text file: one line per row, "number;name;address;CodInt;Status", in
// Windows-1252 with CR LF.
#include "core/records/CoresListagem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace ListaEmail {

inline const QString Titulo = QStringLiteral("Relação de Sócios por Endereço de Email");
inline const QString TituloPrevisao = QStringLiteral("Listagem de Sócios por Endereço de E-mail");
constexpr int LinhasPagina = 42;

struct Linha {
    QString numSocio, nome, email, codInt, status;
};

struct Opcoes {
    QString fonte = QStringLiteral("Arial");
    double tamanho = 10;
    bool negrito = false;
    bool italico = false;
    CoresListagem cores = CoresListagem::Padrao();
};

// Pages the list takes: rows / 42 rounded up, at least 1.
int Paginas(qsizetype linhas);

// Composes the list into a new spool at `spool`; returns the pages.
// `progresso` gets (row, rows, page) after each row. Raises VbError when the
// spool cannot be written; the spool is then deleted.
int Compor(const QList<Linha>& linhas, const Opcoes& o, const QString& spool,
           const std::function<void(qsizetype, qsizetype, int)>& progresso = {});

QByteArray Exportar(const QList<Linha>& linhas);
// The rows of a file written by Exportar (a name holding ";" included); lines
// with fewer than five fields are skipped.
QList<Linha> Importar(const QByteArray& bytes);

}  // namespace ListaEmail
