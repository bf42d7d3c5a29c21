#pragma once
// The listing engine: one listing is a Listagem row (its grid, the fields it
// reads, its record filter and row builder, what it does with the rows after
// the query, its print page), and one query serves them all. The query reads
// the member file once with only the listing's fields, the ledger once when the
// listing shows balances, the category names once, and reports progress after
// every record, when the caller may stop it.
#include "core/files/RecordFields.h"
#include "core/grid/GridRules.h"
#include "listings/model/ImpressaoListagem.h"
#include "members/model/FichaSocio.h"
#include "platform/text/PackedRows.h"

#include <QDate>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ConsultaSocios {

// The texts of a window's query and print controls by control name (options
// and check boxes "True"/"False"; the marker its caption).
using Valores = QHash<QString, QString>;

// What the query hands each listing's row builder besides the record.
struct Contexto {
    const Valores& valores;
    const std::vector<double>& saldos;  // at today, by CodInt; empty unless the listing asks
    const std::vector<double>& cobradores;  // collector codes by CodInt; empty unless asked
    const std::vector<QString>& fotos;      // photo paths as stored, by CodInt; empty unless asked
    const std::array<QString, 31>& categorias;  // names of categories 1..30 ([0] empty)
    double hoje;
    QDate data;              // today
    QByteArrayView registo;  // the record's bytes, for a field whose padding matters
    double saldo(double codInt) const;
    double cobrador(double codInt) const;
    QString foto(double codInt) const;
    QString categoria(int numero) const { return numero >= 1 && numero <= 30 ? categorias[size_t(numero)] : QString(); }
    QString valor(const QString& nome) const { return valores.value(nome); }
    // The day number of a control's date, read once per query.
    double dia(const QString& nome) const;
    // A control's typed bound (Limite) and its leading number (Val), read once per query.
    std::optional<double> limite(const QString& nome) const;
    double val(const QString& nome) const;
    mutable QHash<QString, double> dias;
    mutable QHash<QString, std::optional<double>> limites;
    mutable QHash<QString, double> vals;
};

struct Resultado {
    PackedRows linhas;           // as many columns as the listing's grid
    std::vector<char> marcadas;  // by row: its marked cells show in red
    qint64 lidos = 0;
    bool parado = false;
};

struct Listagem {
    QString janela;
    QString titulo;
    QSizeF desenho;  // design client size, twips
    QString formato;
    std::vector<double> larguras;
    int colunaNumero = 0;
    int colunaCodInt = 0;
    QString etiquetaImpressao;
    QString etiquetaFicha;  // Botao7's tag; empty without a member sheet
    bool comSaldos = false;
    bool comCobradores = false;
    bool comFotos = false;
    Projection<FichaSocio> campos;
    // The row of a member whose record is in use and active, or none when the filters leave it out.
    std::function<std::optional<QStringList>(const FichaSocio&, const Contexto&)> linha;
    // Sorts, numbering and marking once the query has read what it read.
    std::function<void(Resultado&)> depois;
    std::vector<int> colunasMarcadas;
    bool marcaFundo = false;  // the marked cells get a red background, not red text
    // The heading click sorts case-sensitively; the click on one column sorts from another.
    std::function<int(int coluna)> colunaOrdenada;
    // Grid columns sorted in turn, one by one, before printing.
    std::function<std::vector<int>(const Valores&)> ordemImpressao;
    std::function<ImpressaoListagem::FolhaListagem(const Valores&, const GridRules::CellText&)> folha;
    QString tituloPrevisao;
};

// Reads the member file and builds the listing's rows; `progresso` runs after
// every record (records read, record count) and stops the query when it
// returns false: the rows read so far are kept and finished like a full result.
Resultado Consultar(const Listagem& l, const Valores& valores,
                    const std::function<bool(qint64 lidos, qint64 total)>& progresso = {});

// The balance of every member at `dia` from the ledger: debits less credits of
// the valid movements dated on or before it (a movement whose date is no date
// counts). Indexed by CodInt, as far as the highest code met.
std::vector<double> SaldosAte(double dia);

// The names of categories 1..30, trimmed.
std::array<QString, 31> NomesCategorias();

// The numeric value of a text read as VB's Val does: the leading number, 0 when there is none.
double Val(const QString& texto);
// A text read as a number the Portuguese way (Regional::parseNumber).
std::optional<double> Numero(QStringView texto);
// A typed range bound in the Portuguese way; none when it is no number.
std::optional<double> Limite(const QString& texto);
// Capitals per character, in the code page.
QString Maiusculas(const QString& texto);
QString SemEspacosFinais(QString texto);
// A text field of the record's bytes as stored, without its trailing spaces only
// (a field of NULs stays a text of NULs).
QString TextoGuardado(QByteArrayView registo, const Projection<FichaSocio>& campo);

// Rows sorted ascending on columns first..last in turn (the grid's generic sort).
void Ordenar(Resultado& r, int primeira, int ultima, int metodo = GridRules::SortGenericAscending);

}  // namespace ConsultaSocios
