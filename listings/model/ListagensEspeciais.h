#pragma once
// The special member listings that read more than the member file: the members
// with an observation text (praises, positions, punishments, other notes) and
// the members who pay by bank. Each query is a function from the data folder
// and the window's criteria to the grid's rows; each print composes the rows a
// window shows, in the order it shows them, into a spool. Nothing here writes
// a data file.
#include "platform/grid/GridRules.h"
#include "platform/text/TextMeasurer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ListagensEspeciais {

// After every member record read: (records read, record count); false stops the query.
using Progresso = std::function<bool(qint64 lidos, qint64 total)>;
using Linhas = std::vector<QStringList>;

// ---- Observations --------------------------------------------------------

enum class Observacao { Louvores, Cargos, Castigos, Outras };

struct JanelaObservacao {
    const char* janela;
    Observacao campo;
    const char* titulo;     // the title bar
    const char* cabecalho;  // the heading of the text column
    const char* impressao;  // the print title
};
const std::vector<JanelaObservacao>& JanelasObservacao();
const JanelaObservacao* ObservacaoDaJanela(const QString& janela);

// Rows "Nº Sócio", the member's name, address and locality on three lines, the
// text, CodInt: active members numbered from `de` to `ate` (numeric values of
// the typed texts) whose text, without trailing blanks, begins with a
// character above the blank. Sorted on the number when two rows or more.
Linhas ConsultarObservacoes(Observacao campo, const QString& de, const QString& ate, const Progresso& progresso = {});

// The grid row height of a text: 285 twips a line of 45 characters, four lines at least.
double AlturaLinhaObservacao(const QString& texto);

// The blocks of grid rows 1..linhas (text in column 2, CodInt in column 3) with
// each member's record and photo read anew, the text wrapped at 14 cm as
// `medidor` measures Arial 10 in centimetres; the page header on page 1 only.
// Returns the pages. Raises VbError when the spool cannot be written.
int ImprimirObservacoes(const QString& titulo, int linhas, const GridRules::CellText& texto, const QString& spool,
                        TextMeasurer& medidor);

// ---- Bank payers ---------------------------------------------------------

enum class TipoBanco {
    Todos,     // soc512bka: every account within a bank range, with its NIB
    UmBanco,   // soc312bk: one bank, with the NIB and the situation code
    Situacao,  // soc312bw: the situation code and text
};

// "nn-text" for every return situation with a text, the code being its record number − 1.
QStringList EntradasSituacao();
// The code an entry stands for: the numeric value of its first two characters.
double CodigoSituacao(const QString& entrada);
// The bank names of every bank record (cancelled members' too), blank ones left
// out, once each without regard to case (the first spelling met), in the text
// order.
QStringList NomesBancos();
// "Sócios que pagam pela " or "pelo " and the name: "pela" when the first
// word ends in an A, in either case.
QString TituloBanco(const QString& banco);

struct CriteriosBanco {
    QString de, ate;                  // member numbers, as typed
    QString bancoDe, bancoAte;        // soc512bka's range; soc312bk's one bank in bancoDe
    QString situacaoDe, situacaoAte;  // entries of EntradasSituacao (empty: code 0)
};

// The rows of the window `tipo`, in the columns of its grid (CodInt last),
// sorted on the member number.
Linhas ConsultarBancos(TipoBanco tipo, const CriteriosBanco& c, const Progresso& progresso = {});

struct FonteListagem {
    QString nome = QStringLiteral("Arial");
    double tamanho = 10;
    bool negrito = false, italico = false;
};

// 41 rows a page under the title and the five headings; the member number and
// name only where they change. `linhas` rows of the grid sorted on the number.
int ImprimirBancos(TipoBanco tipo, const QString& titulo, int linhas, const GridRules::CellText& texto,
                   const FonteListagem& fonte, const QString& spool,
                   const std::function<bool(int feitas, int pagina)>& progresso = {});

}  // namespace ListagensEspeciais
