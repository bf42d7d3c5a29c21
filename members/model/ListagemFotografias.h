#pragma once
// "Relação de Sócios c/ Fotografia": the active members of a number range whose
// account balance lies in a range, with or without a photo, and the printed
// listing of them, seven entries a page with the photo at the left or right.
// The balances are the ledger's up to today (core/records/Saldos, one pass);
// the member file is then read once in file order.
#include "core/records/CoresListagem.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ListagemFotografias {

enum class Opcao { Todos, ComFoto, SemFoto };

struct Criterios {
    double socioDe = 1, socioAte = 0;    // member numbers, both included
    double saldoDe = 0, saldoAte = 999;  // balances, both included
    Opcao opcao = Opcao::ComFoto;
    QDate hoje;
};

struct Linha {
    QString numero;   // NumSocio, right-trimmed
    QString caminho;  // the photo's path when the member has one to show, else empty
    QString socio;    // name, address and locality on three lines
    QString categoria;
    QString admissao;  // "yyyy-mm-dd", or "dd-mm-yyyy" in the listing of members without photo
    QString saldo;     // "###,##0.00"
    double codInt = 0;
    bool negrito = false;  // the number cell in bold
};

// The highest numeric NumSocio among the active members; 0 when none.
double MaiorNumero();

// The rows, sorted by member number as numbers. `progresso` hears (records
// read, records in the file) after every member record. A member whose balance
// cannot be known is in no range of balances: when he passes every other
// criterion his number goes to `semSaldo`. Raises VbError when a file cannot
// be read.
std::vector<Linha> Consultar(const Criterios& c, const std::function<void(qint64, qint64)>& progresso = {},
                             QStringList* semSaldo = nullptr);

// The listing's name for the option chosen when the print panel opens.
QString NomeListagem(Opcao opcao);

struct Impressao {
    QString titulo;
    bool fotoEsquerda = false;
    bool linhas = true;
    bool cabecalho = true;
};

inline constexpr int EntradasPagina = 7;
inline const QString TituloPrevisao = QStringLiteral("Imprimir Album de Fotografias dos Sócios");

// Composes the members `codInts` (in order) into the spool; returns the pages.
// `progresso` hears (entries done, entries) after every entry. Raises VbError
// when the spool or the page header cannot be written.
int Compor(const std::vector<double>& codInts, const Impressao& opcoes, const CoresListagem& cores,
           const QString& spool, const std::function<void(int, int)>& progresso = {});

}  // namespace ListagemFotografias
