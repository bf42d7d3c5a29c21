#pragma once
// The two renumberings of the member file. Both change NumSocio alone, never
// CodInt, and go through ReescritaSocios (backup, lock, whole-file save).
//
// By offset (soc84): every member in use, cancelled ones included, whose
// number lies in a range gets its number minus a value. It is refused, naming
// the number, when an active member would get the number of another active
// member outside the range, or any member a number of 0 or less.
//
// Automatic (Soc841): the active members get 1, 2, 3 ... in the order of the
// list: by current number (ties by admission date, then name) or by admission
// date (ties by current number). It is refused when the active members are
// no longer those of the list (another workstation changed the file).
#include "members/model/ReescritaSocios.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace RenumeracaoSocios {

// A member number as the renumberings read it: its numeric value, 0 for a
// text that is no number.
double ValorNumero(const QString& numSocio);
// A number written plainly ("98", "97,5") as NumSocio stores it: left-aligned,
// padded to 10 characters.
QString NumeroGravado(double valor);

// The new number of a member by offset, or none when its number lies outside
// [primeiro, ultimo].
std::optional<double> NovoNumero(double actual, double primeiro, double ultimo, double valor);

// The members a renumbering looks at: the fields it reads of each one in use.
struct Membro {
    double codInt = 0;
    QString numSocio;
    bool activo = false;
};
std::vector<Membro> Membros(QByteArrayView socios);

// Why no renumbering can be made on this member file: it has lost member
// records (FichasSocios::Perdidas), whose numbers might be given to others.
Failure VerificarFichasPerdidas(QByteArrayView socios);

// Why the offset renumbering cannot be made on these members, or nothing.
Failure VerificarColisoes(const std::vector<Membro>& membros, double primeiro, double ultimo, double valor);

// soc84's list: the active members' number and name (blanks removed at both
// ends), sorted by number (numbers by value).
using LinhaLista = std::array<QString, 2>;
std::vector<LinhaLista> ListaActivos();
// The first row whose number is at least `primeiro`; none when there is none.
std::optional<int> LinhaDesde(const std::vector<LinhaLista>& lista, double primeiro);

// soc84's change: the three boxes as typed.
class PorValor : public AlteracaoSocios {
public:
    PorValor(const QString& primeiro, const QString& ultimo, const QString& valor);
    Failure validar() const override;
    Failure verificar(QByteArrayView socios) const override;
    bool alterar(char* registo) override;

private:
    QString m_texto[3];
    double m_primeiro = 0, m_ultimo = 0, m_valor = 0;
};

}  // namespace RenumeracaoSocios

// The list of the automatic renumbering, as its grid shows it: one row per
// active member in file order, columns as below.
namespace RenumeracaoAutomatica {

enum Coluna {
    ColCodInt,          // "codint": CodInt as text
    ColNovoNum,         // "Novo Nº": the row's position, 1 to N
    ColNumAnterior,     // "Nº Anterior": NumSocio without trailing blanks
    ColDataOrdenavel,   // hidden "Data Admissão": "yyyy-mm-dd"
    ColNome,            // "Nome do Sócio"
    ColDataAdmissao,    // "Data Admissão": "dd-mm-yyyy"
    ColDT,              // "DT": the admission date's day number
    ColNR,              // "NR": NumSocio without trailing blanks
    Colunas
};
inline const QString Cabecalho =
    QStringLiteral("codint|Novo Nº|Nº Anterior|Data Admissão|Nome do Sócio|^Data Admissão|DT|NR");

using Linha = std::array<QString, Colunas>;

// The row of a member (column 1 left empty).
Linha LinhaDe(const FichaSocio& s);

// The proposal's orders (a click on a header) and the printout's orders
// (which sort without renumbering).
enum class Ordem { NumAnterior, DataAdmissao };
enum class OrdemImpressao { Numerica, Alfabetica, DataAdmissao };

class Lista {
public:
    // The active members of "socsave.dbf", in the order by current number, numbered.
    static Lista Carregar();
    explicit Lista(std::vector<Linha> linhas = {});

    const std::vector<Linha>& linhas() const { return m_linhas; }
    int size() const { return int(m_linhas.size()); }

    // Sorts (ascending; texts that are numbers by value) and numbers column 1 from 1.
    void ordenar(Ordem ordem);
    // Sorts for the printout only: the new numbers stay with their members.
    void ordenar(OrdemImpressao ordem);

private:
    void ordenarColunas(int primeira, int ultima);
    std::vector<Linha> m_linhas;
};

// Soc841's change: each member of the list gets its new number.
class NovaNumeracao : public AlteracaoSocios {
public:
    explicit NovaNumeracao(const Lista& lista);
    Failure validar() const override;
    Failure verificar(QByteArrayView socios) const override;
    bool alterar(char* registo) override;

private:
    std::vector<std::pair<qint64, QString>> m_novos;  // by CodInt
};

}  // namespace RenumeracaoAutomatica
