#pragma once
// The listing of the active members by the value of one extra field: the
// range the query panel offers at first (the field's values for a text, the
// earliest date up to today, the earliest time up to now, and from the
// smaller of 0 and the least value to the larger of 0 and the greatest for
// numbers and amounts), the rows within a range suited to the field's kind,
// and the printed listing with the association's page header. Texts compare
// in Portuguese alphabetical order without regard to letter case.
#include "core/records/CoresListagem.h"
#include "platform/text/PackedRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace ListagemCamposExtra {

struct Campo {
    int numero = 0;  // 1 to 15
    QString titulo;
    int tipo = 0;     // 0 text, 1 date, 2 time, 3 number, 4 currency; another kind lists nothing
    int largura = 0;  // in characters
    QString aviso;    // the message telling that the field's definition was damaged and corrected
};
// Field n as "subficha.par" defines it, within its ranges (LerDefinicoesSubFicha).
Campo LerCampo(int n);

struct Preparacao {
    QStringList valores;  // a text field: "" then every value once, in alphabetical order
    QString desde, ate;   // the other kinds: the range's boxes
};
Preparacao Preparar(const Campo& campo, const QDateTime& agora);

enum Coluna { ColCodInt = 0, ColNumero, ColNome, ColValor, ColIdade, Colunas };

// The rows of the active members whose value lies within the texts of the
// range boxes, in the order of the member file; ages on `hoje`. The rows are
// built as the grid keeps them, for it to take whole. Raises VbError when a
// file cannot be read.
PackedRows Consultar(const Campo& campo, const QString& desde, const QString& ate, const QDate& hoje);

// Whether two texts stand in that order (or are equal) in the text order, letter case ignored.
bool TextoAteOuIgual(const QString& a, const QString& b);

// The printed widths: the value column `w` and the left margin `m`, in cm.
struct Medidas {
    double w = 0, m = 0;
};
// `largura` in characters, `grelhaCm` the value column's width on screen; the
// row (number, name, value and, with `idade`, the age) always ends within 20.3 cm.
Medidas Larguras(int largura, double grelhaCm, bool idade);

inline constexpr int LinhasPagina = 42;

struct Impressao {
    QString titulo;     // the window's title line
    QString cabecalho;  // the value column's heading
    Medidas medidas;
    bool idade = false;
};

// Composes rows 1..linhas (cells through `texto(linha, coluna)`) into the
// spool; returns the pages. A page that fills closes even when no row
// follows. Raises VbError when the spool or the header cannot be written.
int Compor(int linhas, const std::function<QString(int, int)>& texto, const Impressao& imp, const CoresListagem& cores,
           const QString& spool);

}  // namespace ListagemCamposExtra
