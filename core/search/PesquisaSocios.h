#pragma once
// The member search as rules, free of widgets: the list of valid members in
// the columns the search window shows, read from the two member files with the
// column widths their texts need; the text searches by name, address or
// locality with their scores, colours and order; the exact number lookup; and
// the version text of the member file that tells the window when to rebuild.
//
// The searches read the rows of the list as the window holds them (in its
// current order) through an accessor, and give row numbers of that list.
#include "platform/text/PackedRows.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace PesquisaSocios {

// Columns of the full list ("^Nº|<Nome|<Morada|<Localidade|codint|Email").
enum ColunaLista { ColNumero = 0, ColNome = 1, ColMorada = 2, ColLocalidade = 3, ColCodInt = 4, ColEmail = 5 };
constexpr int ColunasLista = 6;
// Columns of the results list beyond the first five: the row in the full list,
// the rank key, the tie-break text, the e-mail (not filled by the searches).
enum ColunaResultados { ColLinha = 5, ColChave = 6, ColDesempate = 7, ColEmailResultados = 8 };
constexpr int ColunasResultados = 9;

// Background colours of a result that passed the start-of-text test.
constexpr quint32 CorInicio = 11992062;       // red 254, green 251, blue 182
constexpr quint32 CorInicioFraca = 14545136;  // red 240, green 240, blue 221

// The member file's version as text: its modification time to the millisecond
// and its size, so that a save within the same second also tells. Every window
// that opens the search writes it into the search's VerData.
QString VerData();

// Column widths in twips. They only grow, to the widest text met.
struct Larguras {
    double nome = 1000, morada = 1000, localidade = 1000;  // columns 1 to 3 of both lists
    double emailLista = 3000;                              // column 5 of the full list
    double emailResultados = 1000;                         // column 8 of the results
    bool operator==(const Larguras&) const = default;
};

// The width of a text in twips as the search measures it (Arial 10 on the
// printer; 0 without a printer).
using Medida = std::function<double(const QString&)>;
Medida MedidaImpressora();

// Reads "socsave.dbf" in record order and gives every valid member (status 0,
// CodInt above 0) as a full-list row, with the e-mail of "socsave2.dbf" by
// record number CodInt, each text trimmed. While reading, the columns of name,
// address and locality grow to a text wider than the results list's column,
// and the e-mail columns grow as the window always had them: when an e-mail is
// wider than the results' column 8, the full list's column 5 takes its width
// and column 8 that plus 500. A text is measured only when it could be wider
// than its column. Missing files read as empty; read errors are ignored (what
// was read stays). The rows are kept as the grid keeps them, ready to hand over.
// A member file cut inside its last record leaves that record out, and so
// does a member record whose texts hold zeros, told in `aviso`
// (FichasSocios::AvisoRegistosDanificados), which is empty otherwise.
PackedRows LerSocios(Larguras& larguras, const Medida& medida, QString* aviso = nullptr);

enum class Campo { Nome = ColNome, Morada = ColMorada, Localidade = ColLocalidade };

// A query runs only when it sorts after a single space (not empty, not one space).
bool ConsultaValida(const QString& consulta);

struct Resultado {
    int linha = 0;        // the row of the full list
    int pontuacao = 0;    // bonus included
    bool inicio = false;  // the start-of-text test held
    QString desempate;    // the searched text, with three spaces in front when `inicio`
    QString chave() const { return QString::number(50 - pontuacao); }
    // The background of cells 0 to 3 (bold with it), or none.
    std::optional<quint32> cor(Campo campo) const;
};

// The searched texts of the full list upper-cased (ProcurarTextos::Maiusculas),
// row 1 first: what the searches compare, kept beside the list so that a search
// does not upper-case every text again.
using TextosMaiusculos = std::vector<QString>;

// The members of the full list whose searched text scores above 0, ranked as
// the results list shows them: the rank key and the tie-break text sorted
// together, as the grid sorts them (highest score first; among equal scores
// the start-of-text matches, then alphabetical). `texto(row)` reads the
// searched text of a row as the list shows it.
std::vector<Resultado> Procurar(Campo campo, const QString& consulta, const TextosMaiusculos& maiusculas,
                                const std::function<QString(int)>& texto);

// A number text runs a lookup only when it is a number above 0.
bool NumeroValido(const QString& numero);
// The first row whose number text equals `numero` exactly ("7" does not find
// "007"); 0 when none.
int LinhaDoNumero(const QString& numero, int linhas, const std::function<QString(int)>& numeroDaLinha);

}  // namespace PesquisaSocios
