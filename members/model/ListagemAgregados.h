#pragma once
// "Sócios com Agregados": for a range of member numbers, every family member
// whose age lies in a range of years, one row per family member, and the
// printed listing of those rows. The query reads the member file once in file
// order and each taking member's family record once by its number.
#include "core/records/CoresListagem.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace ListagemAgregados {

enum Coluna { ColNumero = 0, ColNome = 1, ColAgregado = 2, ColParentesco = 3, ColIdade = 4, ColCodInt = 5 };
using Linha = std::array<QString, 6>;

struct Criterios {
    double socioDe = 1, socioAte = 0;   // member numbers, both included
    double idadeDe = 1, idadeAte = 18;  // ages, both included
    QDate hoje;                         // the day the ages are taken on
};

// The rows in file order (member, then family member 1 to 10). `progresso`
// hears (members read, members in the file) after every member record and
// stops the query when it returns false (the rows so far come back). A family
// file in the older layout is read as that layout. Raises VbError when a file
// cannot be read, and when the family file's layout cannot be told. A damaged
// family record (cut, or its texts with zeros: RegistosSocio::Danificado)
// lists none of its family, and `aviso` names it; empty when none was.
std::vector<Linha> Consultar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso = {},
                             QString* aviso = nullptr);

// The members listed: one more at each change of member number from a row to the next.
int SociosListados(int linhas, const std::function<QString(int linha)>& numero);

struct Fonte {
    QString nome = QStringLiteral("Arial");
    double tamanho = 10;  // printed at its whole part
    bool negrito = false;
    bool italico = false;
};

inline constexpr int LinhasPagina = 42;
inline const QString TituloPrevisao = QStringLiteral("Listagem de sócios e agregados familiares");

// Composes rows 1..linhas (cells through `texto(linha, coluna)`, in display
// order) into the spool at `spool`; returns the pages. A member's number and
// name print only on the first of its rows, across page breaks too.
// `progresso` hears (rows done, page) after every row. Raises VbError when the
// spool or the page header cannot be written.
int Compor(int linhas, const std::function<QString(int linha, int coluna)>& texto, const Fonte& fonte,
           const CoresListagem& cores, const QString& spool, const std::function<void(int, int)>& progresso = {});

}  // namespace ListagemAgregados
