#pragma once
// The printed list of an imported return or payroll file: every row, only the
// collected debits, or only the refused ones, with the situation code and its
// icon, the reference and the amount (credited by the posting, or, for the
// refused rows, the amount that was to be debited), a running total carried
// from page to page, 43 rows to a portrait page. Composed as print boxes from
// the rows (never from the texts the grid shows).
#include "bank/model/ImportacaoRetorno.h"
#include "core/records/CoresListagem.h"

#include <QString>
#include <vector>

namespace ListaRetorno {

inline const QString TituloPagos = QStringLiteral("Listagem de sócios que pagaram por débito directo em ");
inline const QString TituloFaltas = QStringLiteral("Listagem de sócios que faltaram no débito directo em ");
inline const QString TituloPrevisao = QStringLiteral("Listagem de sócios que pagaram por débito directo");

constexpr int LinhasPagina = 43;

enum Modo { Todas = 0, Cobradas = 1, Recusadas = 2 };

struct Opcoes {
    Modo modo = Cobradas;
    QString data;  // the posting date, for the title
    QString fonte = QStringLiteral("Arial");
    double tamanho = 8;
    bool negrito = false;
    bool italico = false;
    CoresListagem cores = CoresListagem::Padrao();
};

int Paginas(const std::vector<LinhaRetorno>& linhas, Modo modo);

// Composes the list into a new spool; returns the pages. Raises VbError when
// the spool cannot be written; the spool is then deleted.
int Compor(const std::vector<LinhaRetorno>& linhas, const Opcoes& opcoes, const QString& spool);

}  // namespace ListaRetorno
