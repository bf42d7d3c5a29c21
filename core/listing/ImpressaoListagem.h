#pragma once
// The print page of the member listings: the rows a query left in a listing's
// grid turned into print boxes, page by page. Every page carries the page
// header "soccab.inf", the title, an optional line stating the search, the
// column headings and up to 42 lines of rows and group headers, closed by
// "Página Nº p de t". The window hands the spool to the preview or the printer.
//
// A listing describes its page once (FolhaListagem); the grid is read through
// an accessor, so the composition needs no widget and is tested alone.
#include "core/records/CoresListagem.h"
#include "platform/grid/GridRules.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ImpressaoListagem {

enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

// What a printed column shows of its grid column.
enum class Conteudo {
    Texto,         // the cell without trailing blanks
    TextoIntacto,  // the cell as it is
    Data,          // the cell shown as "dd-mm-yyyy" when it is a date
    // The balance of the account totals (Saldos::DasContas) of the member
    // whose CodInt the cell holds, in currency; "danificado" when it cannot be known.
    Saldo,
};

struct Coluna {
    QString titulo;
    double esquerda = 0, direita = 0;  // cm
    int grelha = 0;                     // the grid column it prints
    int alinhamento = Esquerda;
    Conteudo conteudo = Conteudo::Texto;
    bool marcavel = false;  // written in red on a row that the marking picks
};

// A line of text above the column headings (the search made, the collector).
struct LinhaTexto {
    QString texto;
    double esquerda = 1, direita = 20, topo = 4.1, baixo = 4.5;
    int alinhamento = Direita;
    qint16 tamanho = 7;
    bool italico = true;
};

struct Grupo {
    int coluna = 0;                            // the key, taken untrimmed
    std::function<QString(const QString&)> texto;  // the header of a key
    int limiteLinhas = 42;                     // a header on this line ends the page
};

struct Fonte {
    QString nome = QStringLiteral("Arial");
    double tamanho = 8;  // printed at the whole number, halves to even
    bool negrito = false;
    bool italico = false;
};

struct FolhaListagem {
    QString titulo;
    double tituloEsquerda = 1, tituloTopo = 3.5, tituloBaixo = 4.5;
    bool tituloTransparente = false;
    std::vector<LinhaTexto> linhas;  // above the headings, on every page
    std::vector<Coluna> colunas;
    std::optional<Grupo> grupo;
    // The total the window announces (a page count it keeps); the pages the
    // rows take otherwise. The footer never shows fewer than the pages composed.
    std::optional<int> totalIndicado;
    // Rows (from 1) whose marked columns print in red.
    std::function<bool(int linha)> marcada;
    Fonte fonte;
    CoresListagem cores;
};

inline constexpr int LinhasPagina = 42;
inline constexpr double Branco = 16777215;
inline constexpr double Vermelho = 255;

// Composes grid rows 1..linhas (texts through `texto`) into a new spool at
// `spool`; returns the pages. `progresso` runs after every row with the rows
// done and the page; when it returns false the composition stops there (the
// window is closing) and 0 is returned. Raises VbError when the spool cannot
// be written; the spool is then deleted.
int Compor(const FolhaListagem& folha, int linhas, const GridRules::CellText& texto, const QString& spool,
           const std::function<bool(int feitas, int pagina)>& progresso = {});

// The pages the footers announce: the window's own count or the pages the
// rows take, never fewer than the pages the composition lays out.
int Total(const FolhaListagem& folha, int linhas, const GridRules::CellText& texto);

}  // namespace ImpressaoListagem
